#pragma once

#include "platform/FilePath.h"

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
class TScreenAttrCmd;
class TTable;

// "Organizer Properties": edits one organizer for the screen Properties command, which keeps the
// before and after copies for undo. One tab per kind holds that kind's rows in a grid of 200; the
// field list is rebuilt once, at OK, from the grid of the kind then chosen.
class TOrganizerProperty : public QDialog {
public:
    static constexpr int kGridRows = 200;

    // The kinds' tabs in order, and the grid of each (null for the background).
    enum Tab { TableTab, ListTab, ToolbarTab, ImageTab, InternetTab, VideoTab, OrganizerTab, BackgroundTab };

    TOrganizerProperty(QWidget *parent, TScreenAttrCmd &command);

    // The tab that shows an organizer style.
    static Tab tabOfStyle(std::int16_t style);

    // OK: writes everything into the organizer. False when the document refuses changes.
    bool Apply();
    // The grid of a tab (null for the background), and the tab in front.
    QTableWidget *Grid(Tab tab) const;
    Tab FrontTab() const;
    void SetFrontTab(Tab tab);
    // The row buttons of the front tab's grid, on the row the buttons act on (1 to 200).
    void CloneRow();
    void DeleteRow();
    void MoveRow(bool up);
    void SelectRow(int row);
    int LastSelectedRow() const { return fLastSelectedRow; }
    // What a click on a cell of the table, list or panel grid fills in.
    void FillDefaultCells(Tab tab, int row);
    // The field list OK would build from the front tab.
    std::string BuildFieldList() const;

    QComboBox *NameEdit = nullptr;
    QLineEdit *DisplayName = nullptr;
    QLineEdit *LeftEdit = nullptr, *TopEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr;
    QCheckBox *VisibleCheckBox = nullptr, *HScrollbarCheckBox = nullptr, *VScrollbarCheckBox = nullptr;
    QComboBox *ScrollerStylePopup = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *StyleTabPanel = nullptr;
    QLineEdit *RowsEdit = nullptr, *TabNumberEdit = nullptr;
    QRadioButton *HorizontalScrollerRadio = nullptr, *VerticalScrollerRadio = nullptr;
    QCheckBox *FrameIconCheckBox = nullptr, *ColorIconCheckBox = nullptr;
    QCheckBox *FrameImageCheckBox = nullptr, *ScaleImageCheckBox = nullptr, *TransparentWhiteCheckBox = nullptr;
    QComboBox *TransitionPopupMenu = nullptr;
    QCheckBox *FramePageCheckBox = nullptr, *ShowInBrowserCheckBox = nullptr;
    QCheckBox *FrameVideoCheckBox = nullptr;
    QComboBox *OrganizerPopup = nullptr;
    QLineEdit *BackgroundImageEdit = nullptr;
    QPushButton *SelectBtn = nullptr;
    QComboBox *BackgroundFramePopup = nullptr;
    QCheckBox *FrameBackgroundCheckBox = nullptr, *BackgroundScaleImageCheckBox = nullptr;
    QCheckBox *HideOutsideAreaCheckBox = nullptr, *AllScreensCheckBox = nullptr;
    QPlainTextEdit *CalculationsEdit = nullptr;
    QCheckBox *RunScriptOnHoverCheckbox = nullptr;
    QPlainTextEdit *CommentsEdit = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    std::array<QPushButton *, 8> CloneBtns{}, DeleteBtns{}, UpBtns{}, DownBtns{};

private:
    void fill();
    void enableBtns();
    void refreshIcons();
    void tabChanged();
    void cellClicked(Tab tab, int row, int column);
    platform::FilePath chooseFile(bool video) const;
    // The chosen file as the organizer names it: its bare name when it lies beside the document.
    platform::FilePath fileForDocument(const platform::FilePath &path) const;

    TScreenAttrCmd &fCommand;
    TTable &fTable;
    bool fCtrlEnabled = false;
    bool fBlankDisplayName = false;
    int fLastSelectedRow = 0;
    // Field-list rows beyond the grid's 200, kept for OK to put back after the grid's rows.
    std::vector<std::string> fRowsBeyondGrid;
};

// Shows the dialog for the command's organizer; true when OK changed it.
bool ShowOrganizerProperties(TScreenAttrCmd &command);
