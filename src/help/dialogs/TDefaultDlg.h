#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class HelpDialogWindow;
struct HelpDocument;

// "Defaults": the open help document's general settings. The command fills it from the document,
// shows it and, after OK, reads it back (THelpForm::DefaultsBtnClick). Two of its buttons act at
// once, whatever ends the dialog: "Windows Font" changes the document font and "Edit" edits the
// parameter file; both work on the help window the command gives the dialog.
class TDefaultDlg : public QDialog {
    Q_OBJECT
public:
    // Custom style entries: 0 is the header style (the document's entry 1), 1 to 9 the named styles.
    static constexpr int kStyleRows = 10;
    // A custom style name is at most this long.
    static constexpr int kStyleNameLength = 14;

    explicit TDefaultDlg(QWidget *parent = nullptr);

    HelpDialogWindow *HelpWindow = nullptr;

    // Every control from the document's settings; a colour that is not one of the 23 names shows
    // as "Black". `rememberLast` checks the (hidden) Reopen Last Project box.
    void fill(const HelpDocument &doc, bool rememberLast);
    // The settings the plain controls show, read back into the document in the order the command
    // takes them (the last help file, the write after a ReadOnly change and the layout are the
    // command's).
    void readSettings(HelpDocument &doc) const;
    // The three custom titles joined as the document keeps them.
    QString customTitles() const;

    // OK: taken only with a parameter file name that is plain (or none); otherwise the author is
    // told and the dialog stays.
    void OKBtnClick();
    // "Edit": the parameter file of the program's folder in the "Parameter File" editor.
    void EditParameterFileBtnClick();
    // "Windows Font": the document font, applied and saved at once.
    void FontBtnClick();

    QCheckBox *SaveRevisionsCheckBox = nullptr;
    QCheckBox *UnderlineLinksCheckBox = nullptr;
    QCheckBox *UnderlineActionsCheckBox = nullptr;
    QCheckBox *ReadOnlyCheckBox = nullptr;
    QCheckBox *HideIndexCheckBox = nullptr;
    QCheckBox *MacOSXIndexCheckBox = nullptr;
    QCheckBox *WindowsIndexCheckBox = nullptr;
    QCheckBox *NoResizeCheckBox = nullptr;
    QCheckBox *NoMinimizeCheckBox = nullptr;
    QRadioButton *FullScreenBtn = nullptr;
    QRadioButton *SizeBtn = nullptr;
    QSpinBox *HeightEdit = nullptr;
    QSpinBox *WidthEdit = nullptr;
    QRadioButton *CenterBtn = nullptr;
    QRadioButton *TopRightBtn = nullptr;
    QRadioButton *AtPositionBtn = nullptr;
    QSpinBox *TopEdit = nullptr;
    QSpinBox *LeftEdit = nullptr;
    QPushButton *WindowsFontBtn = nullptr;
    QLineEdit *MacFontEdit = nullptr;
    QLineEdit *MacSizeEdit = nullptr;
    QSpinBox *ImageSizeLimitEdit = nullptr;
    // Index 0 the header style, 1 to 9 the custom styles (the name of entry 0 is null).
    std::array<QLineEdit *, kStyleRows> NameEdits{};
    std::array<QCheckBox *, kStyleRows> BoldCheckBoxes{};
    std::array<QCheckBox *, kStyleRows> ItalicCheckBoxes{};
    std::array<QCheckBox *, kStyleRows> UnderlineCheckBoxes{};
    std::array<QComboBox *, kStyleRows> ColorComboBoxes{};
    QCheckBox *BackCheckBox = nullptr;
    QCheckBox *ForwardCheckBox = nullptr;
    QCheckBox *FindCheckBox = nullptr;
    QCheckBox *FontCheckBox = nullptr;
    QCheckBox *OpenCheckBox = nullptr;
    QCheckBox *PrintCheckBox = nullptr;
    QCheckBox *AboutCheckBox = nullptr;
    QLineEdit *CustomContents = nullptr;
    QLineEdit *CustomIndex = nullptr;
    QLineEdit *CustomSearch = nullptr;
    QLineEdit *ParameterFileEdit = nullptr;
    QPushButton *EditParameterFileBtn = nullptr;
    QCheckBox *ReopenLastProjectCheckBox = nullptr;
    QLabel *PreferencesLabel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
