#pragma once

#include "app/core/WindowWithView.h"
#include "runtime/records/QvTypes.h"
#include "statemodel/document/StateTableWindowLink.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class TSTDDoc;

namespace statetablewindow {
class CellsModel;
}

// The state table window ("TableForm", caption "Table"): the current table of a state model in a
// grid, the entry-name and displayed-name fields of its current cell above it, and the list of the
// document's tables beside it. The grid asks only for the places it shows, so tables of 250 by
// 250 places scroll as fast as small ones.
class TTableForm : public QWidget, public StateTableWindowLink, public WindowWithView {
    Q_OBJECT
public:
    explicit TTableForm(TSTDDoc &document, QWidget *parent = nullptr);
    ~TTableForm() override;

    // The menus and commands go to the document's cells view while this window is active.
    TView *WindowView() const override;

    // StateTableWindowLink
    std::string EntryNameField() const override;
    std::string DisplayNameField() const override;
    void SetNameFields(const std::string &entryName, const std::string &displayName) override;
    void SetEchoName(bool on) override { fEchoName = on; }
    void SetGridSize(std::int32_t columns, std::int32_t rows) override;
    std::int16_t GridColumnWidth(std::int32_t column) const override;
    std::int16_t GridRowHeight(std::int32_t row) const override;
    void SetGridColumnWidth(std::int32_t column, std::int16_t width) override;
    void SetGridRowHeight(std::int32_t row, std::int16_t height) override;
    void SelectGridCell(std::int32_t row, std::int32_t column) override;
    bool GridSelectionHolds(std::int32_t row, std::int32_t column) const override;
    void ClearGridSelection() override;
    void ScrollGridTo(std::int32_t topRow, std::int32_t leftColumn) override;
    void SetCaption(const std::string &caption) override;
    std::string Caption() const override;
    void RefreshTableList(const std::string &title) override;
    void Repaint() override;
    void SelectAllPlaces() override;
    bool PasteIntoNameField(const std::string &text) override;
    void ShowTableList(bool shown, std::int32_t width) override;
    void EnableDictionaryButton(bool enabled) override;
    void DocumentGoing() override;

    // Stores the name fields into the current cell and makes the cell at that place current.
    void ChangeCurrentCell(std::int32_t column, std::int32_t row);
    // The used table slots in list order: by padded number, unnumbered first, else in slot order.
    static std::vector<std::int16_t> BuildList(const TSTDDoc &document);
    // The list's line of a table: the padded number and two blanks when it has one, then the title
    // ("untitled" when empty).
    static std::string ListLine(const TSTDDoc &document, std::int16_t slot);
    // Adds a row ("R") or a column ("C") to the current table, up to 250.
    void AddRowOrColumn(bool column);
    // The detached document forgets the window.
    void ForgetDocument();

    // A double-click on a place of the grid: with Alt the details of the cell's entry, with Ctrl
    // its code, else the entry itself (made when missing); then the last error is shown.
    void StringGridDblClick();
    // The pop-up menu's items take the enabled state of the main menu's items of their numbers
    // (Show Requirements made visible); Delete Table needs a second table, Table Parameters is
    // always offered.
    void PopupMenu1Popup();
    // A pop-up item goes where the main menu's item of that number goes.
    void CmdClick(CommandNumber number);
    // The dictionary's entry list; the chosen name goes into both name fields.
    void DDSpeedButtonClick();
    // After the user sized a column or row: a size unlike the table's counts as a change.
    void StringGridMouseUp();

    QLineEdit *EditName = nullptr;
    QLineEdit *DisplayName = nullptr;
    QListWidget *ListBox = nullptr;
    QTableView *StringGrid = nullptr;
    QPushButton *TableInfoBtn = nullptr;
    QPushButton *TableAddBtn = nullptr;
    QPushButton *TableDeleteBtn = nullptr;
    QPushButton *TableAddRow = nullptr;
    QPushButton *AddColumnBtn = nullptr;
    QPushButton *DDSpeedButton = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void nameKey(int key);
    void insertKey();
    void buildPopupMenu();
    void updateDictionaryButton();
    void sendToCells(std::int32_t command);
    void tableChosen(int line);

    TSTDDoc *fDocument;
    statetablewindow::CellsModel *fModel = nullptr;
    bool fEchoName = false;
    bool fFilling = false;
    std::vector<std::int16_t> fTableTitles;
};
