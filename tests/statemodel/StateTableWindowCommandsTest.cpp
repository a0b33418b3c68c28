// The state table window inside the program's frame, as a user works it: a double-click on a cell
// with and without Alt and Ctrl, the grid's pop-up menu (cut and copy of cells among it), the main
// menu's commands while the table is the active window, the dictionary button, a sized column
// counting as a change, and Insert in the name fields.

#include "AppTestSupport.h"
#include "statemodel/view/TCellsView.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "runtime/services/ServiceSlot.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramLinkServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDView.h"
#include "statemodel/window/TTableForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace statetablewindowcommandstest {

// A State Transition Table of 12 rows by 8 columns: column 1 of a body row names a state.
constexpr std::int16_t kStateTransitionTable = 3;

// The fixture builds a real frame, document and table window, and replaces what would wait for a
// user: dialogs are recorded and answered by a runner, and message boxes go to the recorder. Tests
// drive the window with Qt events, menu actions or command numbers, then read the document, the
// recorders or the controls. The document must outlive the view and the window, both of which are
// built on it.
class StateTableWindowCommandsTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        // With the timer stopped, its ticks cannot run while a test is in progress.
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        // Each dialog is noted by its title and answered with 0, so none opens and blocks the
        // test.
        SetSTDDialogRunner([this](QDialog &dialog) {
            dialogsShown.push_back(dialog.windowTitle().toStdString());
            return 0;
        });
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->fFilename = platform::FilePath::fromFileSystem("Lamp.std");
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = std::make_unique<TSTDView>(doc.get());
        doc->SetPageCount(1, 1);
        doc->WriteTableHeadings();
        // The cell at (10,5) is the old corner named in the resize that follows, which takes the
        // table to 12 rows by 8 columns.
        doc->GetOrMakeTableCell(10, 5);
        doc->ResizeStateTable(CellKey(12, 8), CellKey(10, 5));
        doc->CurrentTable().TableType = kStateTransitionTable;
        put(3, 1, "Idle");
        put(4, 1, "Busy");
        doc->SelectTableCell(CellKey(3, 1));
        // The window is made with plain new because the sub-window takes ownership of it when it
        // is added to the MDI area.
        window = new TTableForm(*doc);
        QMdiSubWindow *sub = frame->MdiArea()->addSubWindow(window);
        sub->resize(700, 400);
        sub->show();
        // The main menu's commands go to the active view, so the table must be the active window
        // before any test sends one.
        frame->MdiArea()->setActiveSubWindow(sub);
        // Errors left by the setup are cleared, so a test that reads LastError sees just its own.
        LastError = 0;
    }
    void TearDown() override
    {
        SetSTDDialogRunner({});
        if (dictionary) {
            // The slots hold a plain pointer to the dictionary, so they are emptied before it is
            // destroyed.
            ResetDocumentSlots();
            dictionary.reset();
        }
        // Deleting the sub-window deletes the table window inside it. This comes first because the
        // window refers to the document, which is destroyed after the view.
        delete window->parentWidget();
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
        LastError = 0;
    }

    // Gives both names the same text, making the cell if there is none. The place must lie within
    // the table limits, because the result is used without a null check.
    void put(std::int16_t row, std::int16_t column, const std::string &name)
    {
        TCell *cell = doc->GetOrMakeTableCell(row, column);
        cell->fEntryName = name;
        cell->fDisplayName = name;
    }

    // A dictionary that lists the document and holds the entries.
    void useDictionary(const std::vector<std::string> &entries)
    {
        dictionary = std::make_unique<TDataDoc>("MDIC");
        for (const std::string &name : entries)
            dictionary->AddEntry(name);
        // The reference carries the document's own file name, Lamp.std, which ties the
        // dictionary's list to this document.
        AppendDocumentReference(references, "Lamp.std", "MSTD");
        ResetDocumentSlots();
        CurrentDictionarySlot = 1;
        // Registration gets the addresses of fixture members, which stay alive for the whole test.
        // A failed assertion leaves this helper only, with ListedInDictionary still unset, and the
        // calling test goes on.
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), &references));
        doc->ListedInDictionary = true;
    }

    // The user double-clicks the place with the keys held.
    void doubleClick(int row, int column, Qt::KeyboardModifiers keys)
    {
        // Table places count from 1 and the grid model from 0, so row 3, column 1 is index (2, 0).
        const QModelIndex index = window->StringGrid->model()->index(row - 1, column - 1);
        const QPoint at = window->StringGrid->visualRect(index).center();
        // The cell's rectangle is in viewport coordinates and the grid gets its mouse input
        // through the viewport, so the event is sent there and not to the grid.
        QWidget *viewport = window->StringGrid->viewport();
        QMouseEvent click(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          keys);
        // sendEvent delivers at once, so the click has been handled when this returns and the
        // caller can check the results directly.
        QCoreApplication::sendEvent(viewport, &click);
    }

    // A missing frame or a command without a menu item counts as disabled, so a false answer alone
    // does not prove that the item exists.
    static bool enabled(CommandNumber n)
    {
        const QAction *item = FrameForm ? FrameForm->MenuItemForCommand(n) : nullptr;
        return item && item->isEnabled();
    }

    // Items are found by object name, and the result is null when the menu or the item is missing.
    QAction *popupItem(const char *name) const
    {
        return window->PopupMenu1 ? window->PopupMenu1->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
    std::unique_ptr<TDataDoc> dictionary;
    TypedBlock references;
    TTableForm *window = nullptr;
    std::vector<std::string> dialogsShown;
};

TEST_F(StateTableWindowCommandsTest, ADoubleClickedCellShowsItsEntryWithAltItsDetailsWithCtrlItsCode)
{
    useDictionary({"Idle", "Busy"});
    std::vector<std::string> done;
    // The hooks that would open dictionary entries, details or files are replaced by recorders, so
    // each double-click leaves one line in done that tells which route it took.
    DiagramEditHooks.DefineObjectEntry.Replace(
        [&](const std::string &name, std::int16_t, const std::string &file, const std::string &) {
            done.push_back("entry " + name + " in " + file);
            return true;
        });
    DiagramEditHooks.SelectAndShowEntry.Replace([](const std::string &) {});
    DiagramEditHooks.DictionaryHasEntry.Replace(
        [this](const std::string &name) { return dictionary->FindEntryID(name) != 0; });
    DiagramLinkHooks.OpenEntryDetails.Replace(
        [&](EntryDetailDialog, const std::string &name) { done.push_back("details " + name); });
    DiagramWindowHooks.OpenEntryFile.Replace([&](const std::string &name, EntryFileKind kind) {
        done.push_back(std::string(kind == EntryFileKind::Code ? "code " : "file ") + name);
        return true;
    });
    struct Case {
        int row;
        Qt::KeyboardModifiers keys;
        const char *done;
    };
    // Going from row 3 to row 4 and back makes every double-click also move the current cell,
    // which the EditRow check relies on.
    const Case cases[] = {
        {3, Qt::NoModifier, "entry Idle in Lamp.std"},
        {4, Qt::AltModifier, "details Busy"},
        {3, Qt::ControlModifier, "code Idle"},
    };
    for (const Case &c : cases) {
        done.clear();
        boxes->seen.clear();
        doubleClick(c.row, 1, c.keys);
        EXPECT_EQ(doc->CurrentTable().EditRow, c.row);
        // Comparing the whole list also catches a click that sets off a second action besides the
        // expected one.
        EXPECT_EQ(done, std::vector<std::string>{c.done}) << c.done;
        EXPECT_TRUE(boxes->seen.empty()) << c.done << ": " << (boxes->seen.empty() ? "" : boxes->seen[0].text);
    }
    // A state's place without a cell has no entry to show: message 55, shown once.
    done.clear();
    doubleClick(6, 1, Qt::NoModifier);
    EXPECT_TRUE(done.empty());
    ASSERT_EQ(boxes->seen.size(), 1u);
    // The expected text is read from the message table, so the check holds if the wording of
    // message 55 changes.
    std::string invalid;
    GetMessageText(55, invalid);
    EXPECT_NE(boxes->seen.front().text.find(invalid), std::string::npos);
    EXPECT_EQ(LastError, 0);
}

TEST_F(StateTableWindowCommandsTest, ThePopupMenuFollowsTheMainMenuAndCutsAndCopiesCells)
{
    ASSERT_NE(window->PopupMenu1, nullptr);
    // The popup handler sets which items are enabled, so it is called again below after each
    // change to the document.
    window->PopupMenu1Popup();
    for (const char *name : {"CutCmd", "CopyCmd", "PasteCmd", "SelectAllCmd", "ObjectDetailsCmd", "ObjectCodeCmd",
                             "ObjectSpecCmd", "RequirementShowRequirementsCmd", "ObjectHTMLCmd", "ObjectNotesCmd",
                             "ObjectTestCmd", "ObjectDefineCmd", "ApplyNamespaceCmd", "ColorGreenCmd", "ColorBlackCmd",
                             "CreateTableCmd", "DuplicateTableCmd", "DeleteTableCmd", "TableParametersCmd"})
        EXPECT_NE(popupItem(name), nullptr) << name;
    ASSERT_NE(popupItem("CopyCmd"), nullptr);
    EXPECT_TRUE(popupItem("CopyCmd")->isEnabled());
    EXPECT_TRUE(popupItem("CutCmd")->isEnabled());
    EXPECT_TRUE(popupItem("ColorRedCmd")->isEnabled());
    EXPECT_TRUE(popupItem("RequirementShowRequirementsCmd")->isVisible());
    EXPECT_FALSE(popupItem("ObjectCodeCmd")->isEnabled()) << "no dictionary: no code";
    EXPECT_FALSE(popupItem("DeleteTableCmd")->isEnabled()) << "the only table";
    EXPECT_TRUE(popupItem("TableParametersCmd")->isEnabled());

    // Copy, then Cut of the selected place.
    window->SelectGridCell(3, 1);
    popupItem("CopyCmd")->trigger();
    // Copy must leave something of type CELL on the program's clipboard. This is checked before
    // Cut, which could otherwise have put it there.
    EXPECT_TRUE(App->GetClipboard("CELL"));
    popupItem("CutCmd")->trigger();
    const TCell *cut = doc->GetTableCell(3, 1);
    // Cutting may either remove the cell or mark it deleted, and both count as gone.
    EXPECT_TRUE(!cut || cut->fDeleted);

    // A protected document greys Cut as the main menu does.
    doc->Protected = true;
    window->PopupMenu1Popup();
    EXPECT_FALSE(popupItem("CutCmd")->isEnabled());
    doc->Protected = false;
    // A document keeps at least one table, so Delete is offered once a second exists.
    const std::int16_t second = doc->NewStateTable(true);
    ASSERT_NE(second, 0);
    window->PopupMenu1Popup();
    EXPECT_TRUE(popupItem("DeleteTableCmd")->isEnabled());
}

TEST_F(StateTableWindowCommandsTest, TheMainMenuOffersRequirementsSizesKnobsAndPicturesForTheTable)
{
    std::vector<TMultiDoc *> requirementsShown;
    DiagramWindowHooks.ShowRequirements.Replace([&](TMultiDoc &d) { requirementsShown.push_back(&d); });
    doc->ListedInRequirements = true;
    // If another view were active, the commands below would be tested against the wrong target.
    ASSERT_EQ(FrameForm->GetActiveView(), doc->fCellsView.get());
    FrameForm->MenuClick();
    for (CommandNumber n : {888, 853, 706, 1013, 1014, 1016, 1017, 1018})
        EXPECT_TRUE(enabled(n)) << n;
    EXPECT_FALSE(FrameForm->MenuItemForCommand(706)->isChecked());

    // The command switches the knobs on in the document at once, while the menu tick follows when
    // MenuClick next updates the items.
    FrameForm->DispatchCommand(706);
    EXPECT_TRUE(doc->ShowAttachmentKnobs);
    FrameForm->MenuClick();
    EXPECT_TRUE(FrameForm->MenuItemForCommand(706)->isChecked());

    FrameForm->DispatchCommand(888);
    EXPECT_EQ(requirementsShown, std::vector<TMultiDoc *>{doc.get()});

    // The fixture's runner has recorded the title, which shows that the command reached this
    // dialog and opened no other.
    FrameForm->DispatchCommand(853);
    EXPECT_EQ(dialogsShown, std::vector<std::string>{"Size & Location"});

    // A document no requirement document lists has none to show.
    doc->ListedInRequirements = false;
    FrameForm->MenuClick();
    EXPECT_FALSE(enabled(888));
}

TEST_F(StateTableWindowCommandsTest, TheDictionaryButtonPutsTheChosenEntryIntoBothNameFields)
{
    EXPECT_FALSE(window->DDSpeedButton->isEnabled()) << "no dictionary";
    useDictionary({"Idle", "Heater"});
    // Stands in for the user's choice: it hands back Heater, a name that no cell holds, so its
    // arrival in the fields can come only from the button.
    DictionaryWindowHooks.ShowEntriesDialog.Replace([](TDataDoc &, const std::string *, std::string &chosen) {
        chosen = "Heater";
        return true;
    });
    // The arguments are column then row, the reverse of CellKey: this goes to row 4 of column 1, a
    // state's place. Moving there also updates the button for the dictionary just added.
    window->ChangeCurrentCell(1, 4);
    EXPECT_TRUE(window->DDSpeedButton->isEnabled());
    window->DDSpeedButton->click();
    EXPECT_EQ(window->EditName->text().toStdString(), "Heater");
    EXPECT_EQ(window->DisplayName->text().toStdString(), "Heater");
    // The heading row names no entry.
    window->ChangeCurrentCell(1, 1);
    EXPECT_FALSE(window->DDSpeedButton->isEnabled());
}

TEST_F(StateTableWindowCommandsTest, SizingAColumnOrRowCountsAChangeOnlyWhenASizeDiffers)
{
    // Stores the present sizes as the base that later releases of the mouse are compared with.
    doc->SaveGridSizes();
    QHeaderView *columns = window->StringGrid->horizontalHeader();
    QHeaderView *rows = window->StringGrid->verticalHeader();
    // Sizes are compared when the mouse button is released over a header, so the tests resize a
    // section in code and then send this release.
    const auto release = [](QHeaderView *header) {
        const QPoint at(2, 2);
        QMouseEvent up(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &up);
    };
    const std::int32_t unchanged = doc->fChangeCount;
    release(columns);
    EXPECT_EQ(doc->fChangeCount, unchanged);
    columns->resizeSection(1, columns->sectionSize(1) + 40);
    release(columns);
    EXPECT_GT(doc->fChangeCount, unchanged);

    // A new base is taken so that the wider column no longer differs, and the next change can come
    // from the row alone.
    doc->SaveGridSizes();
    const std::int32_t stored = doc->fChangeCount;
    rows->resizeSection(2, rows->sectionSize(2) + 10);
    release(rows);
    EXPECT_GT(doc->fChangeCount, stored);
}

TEST_F(StateTableWindowCommandsTest, InsertStoresTheTypedNamesAndKeepsThePlace)
{
    // Column 1, row 3: the place that holds Idle, so the typed name replaces an existing one.
    window->ChangeCurrentCell(1, 3);
    window->EditName->setText(QStringLiteral("Waiting"));
    window->DisplayName->setText(QStringLiteral("Waiting"));
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    // The key goes to the name field itself, as when the user is typing there. It must store both
    // names, leave the current place where it is and keep the typed text.
    QCoreApplication::sendEvent(window->EditName, &insert);
    const TCell *cell = doc->GetTableCell(3, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->fEntryName, "Waiting");
    EXPECT_EQ(doc->CurrentTable().EditRow, 3);
    EXPECT_EQ(doc->CurrentTable().EditColumn, 1);
    EXPECT_EQ(window->EditName->text().toStdString(), "Waiting") << "the key deletes nothing";
}

} // namespace statetablewindowcommandstest
