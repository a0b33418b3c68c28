#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class TDataDoc;
class TERDDoc;

// "Class Model From Inheritance": the root class and the collapse, height and suppression limits
// of a class diagram generated from the dictionary's inheritance.
class TGenerateERDDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateERDDlg(QWidget *parent = nullptr);
    // Fills the controls from the document and the dictionary (null: no suppression settings).
    void Init(TERDDoc &document, TDataDoc *dictionary);
    // Writes them back (the command calls it on OK only).
    void Store(TERDDoc &document, TDataDoc *dictionary) const;
    void DDSpeedButtonClick();

    QComboBox *EntryName = nullptr;
    QPushButton *DDSpeedButton = nullptr;
    QCheckBox *CollapseCheckBox = nullptr;
    QSpinBox *CollapseLimitSpinEdit = nullptr;
    QCheckBox *HeightCheckBox = nullptr;
    QSpinBox *HeightLimitSpinEdit = nullptr;
    QCheckBox *SuppressClassCheckBox = nullptr;
    QSpinBox *SuppressionLimitSpinEdit = nullptr;
};

// "Class Model For Ada": the Ada packages to draw. Each selection button closes the dialog with
// its result; the command acts and shows it again until OK or Cancel.
class TClassModelForAdaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TClassModelForAdaDlg(QWidget *parent = nullptr);

    enum Result {
        kSelectInNamespace = 3,
        kSelectAssociated = 4,
        kSelectUnused = 5,
        kSelectAll = 6,
        kDeselectAll = 7,
        // The class model command of the Ada editor is to test this same number.
        kSelectNonExternal = 8,
    };
    void Timer1Timer();

    QLineEdit *DiagramEdit = nullptr;
    QListWidget *PackageCheckListBox = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QSlider *WhitespaceTrackBar = nullptr;
    QCheckBox *SuppressClassCheckBox = nullptr;
    QSpinBox *SuppressionLimitSpinEdit = nullptr;
    QLabel *SelectedClassesLabel = nullptr;
    QTimer *Timer1 = nullptr;
};
