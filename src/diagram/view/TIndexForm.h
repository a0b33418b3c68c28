#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class TMultiDoc;

// The state tables of a state-model document as the Diagram Manager's table mode sees them. The
// state document's table window implements it; numbers run from 1 to TableCount().
class DiagramManagerTables {
public:
    virtual ~DiagramManagerTables() = default;
    virtual std::int16_t TableCount() const = 0;
    virtual bool TableUsed(std::int16_t table) const = 0;
    virtual std::string TableNumber(std::int16_t table) const = 0;
    virtual std::string TableName(std::int16_t table) const = 0;
    virtual std::int16_t CurrentTable() const = 0;
    virtual void MakeTableCurrent(std::int16_t table) = 0;
    // A new table with its layout's headings and its "Table Parameters" dialog.
    virtual void CreateTable() = 0;
    virtual void ShowTableParameters(std::int16_t table) = 0;
    virtual void DeleteTable(std::int16_t table) = 0;
    virtual void PrintTable(std::int16_t table, bool showDialog) = 0;
    virtual void RefreshTableWindow() = 0;
};

// The "Diagram Manager" dialog: the diagrams of a diagram document (or, in table mode, the state
// tables of a state document) sorted by padded number, to make one current, create one, open its
// parameters, delete several and print several. Everything acts on the document at once.
class TIndexForm : public QDialog {
    Q_OBJECT
public:
    TIndexForm(TMultiDoc &document, DiagramManagerTables *tables, QWidget *parent = nullptr);

    // Fills fDgmTitles (item numbers in list order) and fMaxList.
    void BuildSortedList();
    // Sorts again and rebuilds the list box, selecting the current diagram's (table's) line.
    void FillList();

    void ShowBtnClick();
    void CreateBtnClick();
    void InfoBtnClick();
    void DeleteBtnClick();
    void PrintBtnClick();
    void ListBoxClick();
    void ListBoxDblClick();

    QListWidget *ListBox = nullptr;
    QPushButton *ShowBtn = nullptr;
    QPushButton *CreateBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *InfoBtn = nullptr;
    QPushButton *PrintBtn = nullptr;

    TMultiDoc *fDocument = nullptr;
    DiagramManagerTables *fTables = nullptr;
    bool fIsTable = false;
    std::vector<std::int16_t> fDgmTitles;
    std::int32_t fMaxList = 0;

private:
    std::string itemNumber(std::int16_t item) const;
    std::string itemTitle(std::int16_t item) const;
    void makeCurrent(std::int16_t item);
    std::int16_t focusedItem() const;
    std::vector<int> selectedRows() const;
    bool fPrinting = false;
};

// The line of one diagram in the list: the number and two blanks (none without a number), the
// title ("untitled" without one) and, for diagrams, "  [" pages across "x" pages down "]".
std::string DiagramManagerLine(const std::string &number, const std::string &title, bool withPages, std::int16_t across,
                               std::int16_t down);
// Shows the dialog modally on the document (diagram mode).
void ShowDiagramManager(TMultiDoc &document);
