#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TMenuShape;
class TScreenAttrCmd;

// "Menu Properties": edits one menu for the screen Properties command, which keeps the before and
// after copies for undo. The commands are edited in a grid of 200 rows; commands beyond the grid
// (from XML or the import) are kept unchanged after the grid's rows.
class TMenuProperty : public QDialog {
public:
    static constexpr int kRows = 200;

    TMenuProperty(QWidget *parent, TScreenAttrCmd &command);

    // OK: writes everything into the menu; the command is accepted unless a name warning ended it.
    void Apply();

    // The row buttons on the selected row (1-based; 0 when none).
    void CloneCmd();
    void DeleteCmd();
    void UpCmd();
    void DownCmd();
    void SelectRow(int row);
    int SelectedRow() const;
    // The command list the grid holds now (rows with a Command cell, then the commands beyond it).
    std::string GridCommandList();

    QComboBox *NameEdit = nullptr;
    QLineEdit *DisplayName = nullptr;
    QLineEdit *LeftEdit = nullptr, *TopEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr;
    QCheckBox *VisibleCheckBox = nullptr, *BorderCheckBox = nullptr, *CompressedCheckBox = nullptr;
    QTabWidget *PageControl1 = nullptr;
    std::array<QRadioButton *, 5> LayoutRadios{};
    QComboBox *CloneMasterPopup = nullptr;
    QTableWidget *CmdListBox = nullptr;
    QComboBox *CmdActionPopup = nullptr;
    QComboBox *CmdScreenPopup = nullptr;
    QLineEdit *CmdDescription = nullptr;
    QPushButton *CloneCmdBtn = nullptr, *DeleteCmdBtn = nullptr;
    QToolButton *UpCmdBtn = nullptr, *DownCmdBtn = nullptr;
    QCheckBox *RunScriptOnHoverCheckbox = nullptr;
    QPlainTextEdit *CalculationsEdit = nullptr;
    QPlainTextEdit *CommentsEdit = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

    // The action and title of each row, 1 to 200 (index 0 unused).
    std::array<std::string, kRows + 1> fActions;
    std::array<std::string, kRows + 1> fTitles;

private:
    struct RowContent {
        std::string command, submenu, action, title;
    };
    void fill();
    void drawCommands();
    void loadActionTitle();
    void saveActionTitle();
    void enableBtns();
    RowContent rowContent(int row) const;
    void setRowContent(int row, const RowContent &content);
    std::string cell(int row, int column) const;
    void setCell(int row, int column, const std::string &text);

    TScreenAttrCmd &fCommand;
    TMenuShape &fMenu;
    bool fCtrlEnabled = false;
    std::string fWorkingCommandList;
    std::vector<std::string> fCommandsBeyondGrid;
    bool fBlankDisplayName = false;
    bool fFirstTimeEdit = false;
    int fLastSelectedRow = 0;
    std::vector<QLabel *> fRowEditorLabels;
};

// Shows the dialog for the command's menu; true when OK changed it.
bool ShowMenuProperties(TScreenAttrCmd &command);
