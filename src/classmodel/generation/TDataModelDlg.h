#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QTimer;

// "Data Model From Dictionary": the entities and views to put on a data model diagram, its title
// and the white space between boxes. Every selection button closes the dialog with its own result
// (4 with the button's number in Tag, 6 Select All, 7 Deselect All); the command acts on it and
// shows the dialog again until OK (1) or Cancel (2).
class TDataModelDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDataModelDlg(QWidget *parent = nullptr);

    // The selection buttons' numbers in Tag with result 4.
    enum SelectionTag {
        kSelectAssociated = 1,
        kSelectWithRelationships = 2,
        kSelectInNamespace = 3,
        kSelectUnused = 4,
        kDeselectUsed = 5,
    };
    static constexpr int kSelectionResult = 4;
    static constexpr int kSelectAllResult = 6;
    static constexpr int kDeselectAllResult = 7;

    // "Selected Entities: checked of all", set only when it differs (Timer1 runs it each second).
    void Timer1Timer();

    int Tag = 0;
    QComboBox *DiagramEdit = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QLabel *NamespaceLabel = nullptr;
    QSlider *WhitespaceTrackBar = nullptr;
    QListWidget *EntityCheckListBox = nullptr;
    QLabel *SelectedEntitiesLabel = nullptr;
    QComboBox *ContainsTextCombo = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *DeselectAllBtn = nullptr;
    QPushButton *SelectUnusedBtn = nullptr;
    QPushButton *DeselectUsedBtn = nullptr;
    QPushButton *SelectEntityWithRelBtn = nullptr;
    QPushButton *SelectEntitiesInNamespaceBtn = nullptr;
    QPushButton *SelectAssociatedEntitiesBtn = nullptr;
    QCheckBox *DependentEntitiesCheckBox = nullptr;
    QCheckBox *ReferencedEntitiesCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QTimer *Timer1 = nullptr;

private:
    QPushButton *closingButton(const char *caption, const char *name, int result, int tag);
};
