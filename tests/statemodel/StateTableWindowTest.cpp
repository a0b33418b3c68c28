// The state table window over a document: the list of tables (order and lines), the displayed name
// following the entry name until typed into, moving with Enter and the arrows at the grid's edges,
// the name fields stored into cells, and the R and C buttons at the table's maximum.

#include "StateModelTestSupport.h"

#include "app/services/DiagramDocumentApi.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/window/TSTDForm.h"
#include "statemodel/window/TTableForm.h"
#include "statemodel/window/TableWindowPlacement.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace statetablewindowtest {

class StateTableWindowTest : public statemodeltest::StateModelFixture {
protected:
    void SetUp() override
    {
        StateModelFixture::SetUp();
        make();
        window = std::make_unique<TTableForm>(*doc);
    }
    void TearDown() override
    {
        window.reset();
        StateModelFixture::TearDown();
    }

    static void key(QWidget *field, Qt::Key k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
    }
    // Types the text into the field as the user would, key by key.
    static void type(QWidget *field, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
        }
    }

    std::unique_ptr<TTableForm> window;
};

TEST_F(StateTableWindowTest, TablesAreListedByPaddedNumberWithUnnumberedFirst)
{
    StateTableRec &first = doc->CurrentTable();
    first.Number.clear();
    first.Title.clear();
    struct Made {
        const char *number;
        const char *title;
    };
    for (const Made &m : {Made{"10", "Ten"}, Made{"2", "Two"}, Made{"1.1", "One"}}) {
        const std::int16_t slot = doc->NewStateTable(false);
        ASSERT_NE(slot, 0);
        doc->Table(slot)->Number = m.number;
        doc->Table(slot)->Title = m.title;
    }
    window->RefreshTableList("");
    std::vector<std::string> lines;
    for (int i = 0; i < window->ListBox->count(); ++i)
        lines.push_back(window->ListBox->item(i)->text().toStdString());
    EXPECT_EQ(lines, (std::vector<std::string>{"untitled", "01.01  One", "02  Two", "10  Ten"}));
}

TEST_F(StateTableWindowTest, DisplayedNameFollowsTheEntryNameUntilTypedInto)
{
    window->ChangeCurrentCell(2, 2);
    for (const bool strip : {true, false}) {
        RuntimeOptionQueries queries;
        queries.stripNamespaceOnDisplayName.Replace([strip] { return strip; });
        const RuntimeOptionQueries kept = SetRuntimeOptionQueries(queries);
        window->ChangeCurrentCell(3, 3);
        type(window->EditName, QStringLiteral("Ns:Go"));
        EXPECT_EQ(window->DisplayName->text().toStdString(), strip ? "Go" : "Ns:Go") << strip;
        window->EditName->clear();
        window->DisplayName->clear();
        SetRuntimeOptionQueries(kept);
    }
    window->ChangeCurrentCell(4, 4);
    type(window->DisplayName, QStringLiteral("Mine"));
    type(window->EditName, QStringLiteral("Other"));
    EXPECT_EQ(window->DisplayName->text().toStdString(), "Mine");
}

TEST_F(StateTableWindowTest, NamesAreStoredWhenMovingAndKeysStopAtTheEdges)
{
    const SRect bounds = doc->CurrentTable().BoundsRectangle;
    window->ChangeCurrentCell(1, bounds.Bottom);
    window->EditName->setText(QStringLiteral("Idle"));
    key(window->EditName, Qt::Key_Return);
    EXPECT_EQ(doc->CurrentTable().EditRow, bounds.Bottom);
    key(window->EditName, Qt::Key_Left);
    EXPECT_EQ(doc->CurrentTable().EditColumn, 1);
    key(window->EditName, Qt::Key_Up);
    EXPECT_EQ(doc->CurrentTable().EditRow, bounds.Bottom - 1);
    const TCell *stored = doc->GetTableCell(bounds.Bottom, 1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->fEntryName, "Idle");
}

// A protected document (one opened read-only) keeps its tables: names typed into a cell are
// refused with the read-only message once, when the cell is left, and the fields show the cell as
// it is again; the window's Create Table button is refused the same way.
TEST_F(StateTableWindowTest, AProtectedDocumentRefusesTypedNamesAndNewTables)
{
    doc->fCellsView = std::make_unique<TCellsView>(*doc);
    put(3, 2, "Idle");
    doc->Protected = true;
    const std::string before = doc->GetTableCell(3, 2)->fEntryName;
    const std::int16_t changes = doc->fChangeCount;
    const std::int16_t tables = doc->CountStateTables();
    window->ChangeCurrentCell(2, 3);
    EXPECT_EQ(window->EditName->text().toStdString(), "Idle");
    // The records with this cell current (the current cell is stored with the table).
    const QByteArray records = [this] {
        EXPECT_TRUE(save(*doc, path("before.std")));
        return bytes(path("before.std"));
    }();
    boxes.clear();
    window->EditName->clear();
    type(window->EditName, QStringLiteral("Busy"));
    key(window->EditName, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("READONLY DOCUMENT"), std::string::npos) << boxes[0];
    EXPECT_EQ(doc->GetTableCell(3, 2)->fEntryName, before);
    // Moving on from a cell left as it was says nothing more.
    key(window->EditName, Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 1u);

    boxes.clear();
    window->TableAddBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("READONLY DOCUMENT"), std::string::npos) << boxes[0];
    EXPECT_EQ(doc->CountStateTables(), tables);

    EXPECT_EQ(doc->fChangeCount, changes);
    window->ChangeCurrentCell(2, 3);
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(save(*doc, path("after.std")));
    EXPECT_EQ(bytes(path("after.std")), records);
}

// A document read from a file has a current cell before its window exists; the window shows its
// names, so that moving on keeps them.
TEST_F(StateTableWindowTest, AWindowOpensOnTheCurrentCellsNamesAndMovingOnKeepsThem)
{
    window.reset();
    TCell *cell = doc->GetOrMakeTableCell(3, 1);
    cell->fEntryName = "Idle";
    cell->fDisplayName = "Waiting";
    doc->SelectTableCell(CellKey(3, 1));
    window = std::make_unique<TTableForm>(*doc);
    EXPECT_EQ(window->EditName->text().toStdString(), "Idle");
    EXPECT_EQ(window->DisplayName->text().toStdString(), "Waiting");
    window->ChangeCurrentCell(1, 4);
    ASSERT_NE(doc->GetTableCell(3, 1), nullptr);
    EXPECT_EQ(doc->GetTableCell(3, 1)->fEntryName, "Idle");
    EXPECT_EQ(doc->GetTableCell(3, 1)->fDisplayName, "Waiting");
}

TEST_F(StateTableWindowTest, AddRowAndColumnStopAtTheMaximum)
{
    StateTableRec &table = doc->CurrentTable();
    const SRect before = table.BoundsRectangle;
    window->AddRowOrColumn(false);
    window->AddRowOrColumn(true);
    EXPECT_EQ(table.BoundsRectangle.Bottom, before.Bottom + 1);
    EXPECT_EQ(table.BoundsRectangle.Right, before.Right + 1);
    doc->ResizeStateTable(CellKey(kMaxTableRows, kMaxTableColumns),
                          CellKey(table.BoundsRectangle.Bottom, table.BoundsRectangle.Right));
    window->AddRowOrColumn(true);
    window->AddRowOrColumn(false);
    EXPECT_EQ(table.BoundsRectangle.Right, kMaxTableColumns);
    EXPECT_EQ(table.BoundsRectangle.Bottom, kMaxTableRows);
}

TEST_F(StateTableWindowTest, ShowingATableMakesItCurrentAndRefusesUnusedSlots)
{
    const std::int16_t second = doc->NewStateTable(true);
    ASSERT_NE(second, 0);
    ShowStateTable(*doc, 1);
    EXPECT_EQ(doc->Rec.CurrentTableID, 1);
    EXPECT_EQ(window->ListBox->currentRow(), 0);
    for (const std::int16_t unused : {std::int16_t(0), std::int16_t(999), std::int16_t(1001)}) {
        ShowStateTable(*doc, unused);
        EXPECT_EQ(doc->Rec.CurrentTableID, 1) << unused;
    }
}

TEST_F(StateTableWindowTest, ADraggedRangeStaysSelectedWhileTheCurrentPlaceFollows)
{
    QItemSelectionModel *selection = window->StringGrid->selectionModel();
    QAbstractItemModel *model = window->StringGrid->model();
    // A drag from place (2, 1) to (3, 2): the view selects the range and moves the current place.
    selection->select(QItemSelection(model->index(1, 0), model->index(2, 1)), QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(model->index(2, 1), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(doc->CurrentTable().EditRow, 3);
    EXPECT_EQ(doc->CurrentTable().EditColumn, 2);
    for (const auto &[row, column] : {std::pair{2, 1}, std::pair{2, 2}, std::pair{3, 1}, std::pair{3, 2}})
        EXPECT_TRUE(window->GridSelectionHolds(row, column)) << row << "," << column;
    // A move from the keys selects the one place again.
    key(window->EditName, Qt::Key_Down);
    EXPECT_FALSE(window->GridSelectionHolds(2, 1));
    EXPECT_TRUE(window->GridSelectionHolds(4, 2));
}

TEST_F(StateTableWindowTest, TheDocumentAnswersForItsTableWindowAndTables)
{
    DiagramDocumentApi *api = doc->DiagramApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->StateTableWindow(), window.get());
    const std::int16_t second = doc->NewStateTable(true);
    ASSERT_NE(second, 0);
    api->SelectStateTable(1);
    EXPECT_EQ(doc->Rec.CurrentTableID, 1);
    api->SelectStateTable(second);
    EXPECT_EQ(doc->Rec.CurrentTableID, second);
    api->SelectStateTable(500);
    EXPECT_EQ(doc->Rec.CurrentTableID, second) << "an unused slot is refused";
}

TEST_F(StateTableWindowTest, TheWindowLetsGoOfADocumentFreedBeforeIt)
{
    ASSERT_NE(window->WindowView(), nullptr);
    // The diagram window frees the document while the frame may still ask the table window.
    doc.reset();
    EXPECT_EQ(window->WindowView(), nullptr);
    EXPECT_EQ(window->StringGrid->model()->rowCount({}), 0);
    window->ChangeCurrentCell(2, 2);
    window->AddRowOrColumn(true);
}

TEST(TableWindowPlacementTest, TheWindowIsKeptInsideASmallFrame)
{
    struct Case {
        QSize wanted;
        QPoint proposed;
        QSize area;
        QRect placed;
    };
    const Case cases[] = {
        {{640, 360}, {20, 20}, {1200, 800}, {20, 20, 640, 360}},    // room enough: left alone
        {{640, 360}, {300, 200}, {800, 500}, {160, 140, 640, 360}}, // moved in from the edges
        {{640, 360}, {30, 30}, {500, 300}, {0, 0, 500, 300}},       // shrunk to the area
        {{640, 360}, {-10, -5}, {800, 500}, {0, 0, 640, 360}},
        {{640, 360}, {30, 30}, {0, 0}, {30, 30, 640, 360}}, // not laid out yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceInsideArea(c.wanted, c.proposed, c.area), c.placed) << c.proposed.x() << "," << c.area.width();

    QMdiArea area;
    area.resize(420, 260);
    area.show();
    QMdiSubWindow *sub = area.addSubWindow(new QWidget);
    sub->setGeometry(200, 150, 640, 360);
    sub->show();
    KeepInsideArea(*sub);
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()));
}

} // namespace statetablewindowtest
