/*
 * Exercises a dictionary document as its window uses it: asking before closing, saving, locking,
 * menu states, menu commands and titles. The tests drive `doc` or a document of their own, then
 * read the result from its state, from files on disk, from the fixture's `form`, or from `boxes`,
 * which holds the texts of the message boxes shown. Replies are set in `answers` before the call
 * that asks, and `boxes` is cleared wherever earlier texts would spoil a count. Team documents get
 * a FakeTeam through SetTeamApi, so shared-state traffic can be refused or recorded without a real
 * team file.
 */
#include "DictFormTestSupport.h"
#include "support/TestSupport.h"

#include "app/documents/DocumentPaths.h"

#include "app/core/DocumentFactory.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryParts.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/services/ServiceTable.h"

#include <QFile>
#include <QWidget>
#include <QFileInfo>

#include <algorithm>
#include <QWidget>
#include <gtest/gtest.h>

namespace dictdoclifecycletest {

using dictformtest::DictFormFixture;

// A team object that keeps the team file's data and records the change log.
class FakeTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { changes.push_back({code, id}); }
    void FreezeForOthers() override {}
    bool WriteData(BinaryStream &) override { return true; }
    bool DoTeamRead(BinaryStream &) override { return true; }
    // The result decides whether a change to shared state may go on. With allowEdits false the
    // tree command leaves fState.TreeStructure alone and no WriteCommon follows.
    bool ReadCommon() override
    {
        ++reads;
        return allowEdits;
    }
    // Keeping each flag in a vector lets one comparison check both how many writes were made and
    // what they passed.
    void WriteCommon(bool bump) override { writes.push_back(bump); }

    std::vector<std::pair<std::int16_t, std::int32_t>> changes;
    bool allowEdits = true;
    int reads = 0;
    std::vector<bool> writes;
};

class DictDocLifeCycle : public DictFormFixture {
protected:
    // Null means the document does not list the command at all, which differs from listing it
    // disabled: the application's own state then stands. The pointer refers into `items`, so it
    // must not outlive that vector; with a temporary it is good only within the same full
    // expression. Callers that dereference it directly rely on the command being listed.
    const DictMenuItemState *item(const std::vector<DictMenuItemState> &items, CommandNumber number)
    {
        const auto found = std::find_if(items.begin(), items.end(),
                                        [number](const DictMenuItemState &i) { return i.number == number; });
        return found == items.end() ? nullptr : &*found;
    }
};

TEST_F(DictDocLifeCycle, ClosingAsksOnlyForChangesAndCancelKeepsThem)
{
    // Only the name is set. No file exists yet, so the later existence checks tell whether a save
    // took place.
    doc->fFilename = platform::FilePath::fromFileSystem(path("Orders.dd"));
    // A change count of 0 means there is nothing to lose, so closing is allowed and no question
    // appears.
    doc->fChangeCount = 0;
    EXPECT_TRUE(doc->SaveBeforeClosing());
    EXPECT_TRUE(boxes.empty());

    add("Order");
    doc->BumpChangeCount();
    answers = {BoxAnswer::Cancel};
    // False tells the caller to stay open. Cancel must leave both sides untouched: the count is
    // still non-zero and no file has been written.
    EXPECT_FALSE(doc->SaveBeforeClosing());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Orders.dd"), std::string::npos) << boxes[0];
    EXPECT_NE(doc->fChangeCount, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Orders.dd"))));

    // No: closes without saving.
    answers = {BoxAnswer::No};
    EXPECT_TRUE(doc->SaveBeforeClosing());
    // No sets the count to 0 although nothing was written, so the Yes case below has to bump it
    // again or no question would come.
    EXPECT_EQ(doc->fChangeCount, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Orders.dd"))));

    // Yes: saves, then closes.
    doc->BumpChangeCount();
    answers = {BoxAnswer::Yes};
    EXPECT_TRUE(doc->SaveBeforeClosing());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("Orders.dd"))));

    // A read-only document with changes asks too, since they can go only to another file (Save
    // As); No closes it and writes nothing.
    const QByteArray saved = [&] {
        // The lambda's QFile closes when it returns, so the document does not meet an open handle
        // on its own file in the steps that follow.
        QFile file(QString::fromStdString(path("Orders.dd")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    doc->BumpChangeCount();
    doc->fReadOnly = true;
    // The earlier questions are still in the list; without clearing, a size of 1 would not prove
    // that the read-only case asked once.
    boxes.clear();
    answers = {BoxAnswer::No};
    EXPECT_TRUE(doc->SaveBeforeClosing());
    EXPECT_EQ(boxes.size(), 1u);
    QFile file(QString::fromStdString(path("Orders.dd")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
}

TEST_F(DictDocLifeCycle, SelectAllSelectsTheFieldTextOrEveryEntry)
{
    doc->MakeEntryListView(nullptr);
    // While an edit field has the focus, command 110 belongs to its text: the document hands the
    // number on to the form and leaves its own selection alone.
    form.field.isEditField = true;
    doc->DoMenuCommand(110);
    EXPECT_EQ(form.editCommands, std::vector<CommandNumber>{110});
    EXPECT_FALSE(doc->HasSelection);

    // On an empty dictionary the chain stays empty.
    form.field.isEditField = false;
    doc->DoMenuCommand(110);
    // fState.SelectionID is the head of the chain, and -1 there means that nothing is selected.
    EXPECT_EQ(doc->fState.SelectionID, -1);
    EXPECT_FALSE(doc->HasSelection);

    // On the empty dictionary these entries get the IDs 1, 2 and 3. Select All then links them as
    // 3, 2, 1: the head is 3, each entry's SelectionID names the next one, and entry 1 holds the
    // closing -1.
    for (const char *name : {"A", "B", "C"})
        add(name);
    doc->DoMenuCommand(110);
    // The chain runs from the highest ID down and ends with -1.
    EXPECT_EQ(doc->SelectedIDs(), (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(doc->EntryAt(1)->SelectionID, -1);
    EXPECT_TRUE(doc->HasSelection);
    EXPECT_FALSE(doc->SingleSelection);
    EXPECT_TRUE(doc->SelectionChainIsSound());
    // With three entries selected there is no single entry to save from the form, but the
    // selection can still be deleted.
    EXPECT_FALSE(form.saveEnabled);
    EXPECT_TRUE(form.deleteEnabled);
}

TEST_F(DictDocLifeCycle, ExpandAndCollapseAllFollowTheTreeAndHiddenNamespaces)
{
    // Expanding (1861) and collapsing (1862) mean something only in the tree, so both are off
    // without it, while 1860, which switches the tree on, stays available.
    doc->fState.TreeStructure = false;
    auto items = doc->MenuItemStates(false, false, false, false);
    EXPECT_FALSE(item(items, 1861)->enabled);
    EXPECT_FALSE(item(items, 1862)->enabled);
    EXPECT_TRUE(item(items, 1860)->enabled);
    EXPECT_FALSE(item(items, 1860)->checked);

    doc->DoMenuCommand(1860);
    EXPECT_TRUE(doc->fState.TreeStructure);
    // The states are worked out at the time of the call, so they are fetched again after the
    // command; the old vector would still show the tree as off.
    items = doc->MenuItemStates(false, false, false, false);
    EXPECT_TRUE(item(items, 1861)->enabled);
    EXPECT_TRUE(item(items, 1860)->checked);

    // The entry named "Order'date" is a member of the class "Order", which makes Order an owner
    // that can collapse. The pointers are used after further entries are added, so the test relies
    // on entries staying where they are.
    TDDEntry *order = add("Order", entrykind::Class);
    TDDEntry *date = add("Order'date", entrykind::Attribute);
    TDDEntry *plain = add("Note");
    TDDEntry *hidden = add("Hidden:Thing");
    hidden->ListStatus = kListHiddenNamespace;

    // Collapsing marks the owner and hides its member. An entry without members stays plain, and
    // one hidden through its namespace keeps that status, so the two reasons for hiding do not
    // overwrite each other here.
    doc->DoMenuCommand(1862);
    EXPECT_EQ(order->ListStatus, kListCollapsedOwner);
    EXPECT_EQ(date->ListStatus, kListHiddenMember);
    EXPECT_EQ(plain->ListStatus, kListPlain);
    EXPECT_EQ(hidden->ListStatus, kListHiddenNamespace);

    // Something is selected first so that the last check can show that expanding empties the
    // selection.
    doc->AddToSelection(plain->ID);
    doc->DoMenuCommand(1861);
    EXPECT_EQ(order->ListStatus, kListExpandedOwner);
    EXPECT_EQ(date->ListStatus, kListPlain);
    // Shown until the namespaces' visibility is worked out again.
    EXPECT_EQ(hidden->ListStatus, kListPlain);
    EXPECT_EQ(doc->fState.SelectionID, -1);
}

TEST_F(DictDocLifeCycle, TreeStructureOfATeamDocumentGoesThroughTheSharedState)
{
    auto team = makeDictionary("TDIC", false);
    FakeTeam shared;
    team->SetTeamApi(&shared);
    // The command asks ReadCommon before it changes anything. A refusal must leave the local flag
    // as it was and write nothing, or this document would differ from what the team shares.
    shared.allowEdits = false;
    team->DoMenuCommand(1860);
    EXPECT_FALSE(team->fState.TreeStructure);
    EXPECT_TRUE(shared.writes.empty());
    shared.allowEdits = true;
    team->DoMenuCommand(1860);
    EXPECT_TRUE(team->fState.TreeStructure);
    // Exactly one write, with the bump flag set. The refused attempt before it added none.
    EXPECT_EQ(shared.writes, std::vector<bool>{true});
    // A team document's Save stays enabled while unchanged; Save As keeps the application's state.
    team->fChangeCount = 0;
    const auto items = team->MenuItemStates(false, false, false, false);
    EXPECT_TRUE(item(items, 30)->enabled);
    EXPECT_EQ(item(items, 32), nullptr);
}

// A read-only document offers Save As (writing another file is what read-only allows) and, while
// it holds changes, Save, which says why they cannot go to its file.
TEST_F(DictDocLifeCycle, AReadOnlyDocumentOffersSaveAsAndSaveWhileItHoldsChanges)
{
    // LeftToTheApplication means that item 32 is missing from the list, so it is tested with a
    // null check and not through the enabled flag.
    enum SaveAs { Enabled, Disabled, LeftToTheApplication };
    // In these rows Save follows the change count, except for a writable team document, whose Save
    // is on even when unchanged. That same row is the one where Save As is left out; a read-only
    // TDIC lists it like the other types.
    const struct {
        const char *type;
        bool readOnly;
        bool changed;
        bool save;
        SaveAs saveAs;
    } cases[] = {
        {"MDIC", true, false, false, Enabled},  {"MDIC", true, true, true, Enabled},
        {"MDIC", false, false, false, Enabled}, {"MDIC", false, true, true, Enabled},
        {"MRQT", true, true, true, Enabled},    {"TDIC", true, false, false, Enabled},
        {"TDIC", true, true, true, Enabled},    {"TDIC", false, false, true, LeftToTheApplication},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, for example "MDIC read-only changed", because the
        // assertions are the same for every row.
        SCOPED_TRACE(std::string(c.type) + (c.readOnly ? " read-only" : "") + (c.changed ? " changed" : ""));
        auto d = makeDictionary(c.type, false);
        d->fReadOnly = c.readOnly;
        d->fChangeCount = c.changed ? 1 : 0;
        const auto items = d->MenuItemStates(false, false, false, false);
        ASSERT_NE(item(items, 30), nullptr);
        EXPECT_EQ(item(items, 30)->enabled, c.save);
        if (c.saveAs == LeftToTheApplication) {
            EXPECT_EQ(item(items, 32), nullptr);
        } else {
            ASSERT_NE(item(items, 32), nullptr);
            EXPECT_EQ(item(items, 32)->enabled, c.saveAs == Enabled);
        }
        d->fChangeCount = 0;
    }
}

TEST_F(DictDocLifeCycle, MenuEnablingRule)
{
    // The starting point is an unchanged, writable dictionary with nothing selected: Save is off
    // and Save As is on.
    doc->fChangeCount = 0;
    auto items = doc->MenuItemStates(false, false, false, false);
    EXPECT_FALSE(item(items, 30)->enabled);
    EXPECT_TRUE(item(items, 32)->enabled);
    EXPECT_FALSE(item(items, 408)->enabled);
    EXPECT_TRUE(item(items, 2604)->enabled);
    EXPECT_FALSE(item(items, 2633)->enabled);
    for (CommandNumber always : {553, 110, 527, 406, 402, 538, 857, 854, 853, 863})
        EXPECT_TRUE(item(items, always)->enabled) << always;
    // The edit items keep the application's state unless a field has the focus.
    EXPECT_EQ(item(items, 101), nullptr);

    doc->BumpChangeCount();
    add("A");
    // The ID 1 belongs to the entry just added. The flags are worked out from the chain in a
    // separate step, so they are updated before the menu states are asked for.
    doc->AddToSelection(1);
    doc->UpdateSelectionFlags();
    // The first argument says that a field has the focus, which brings the edit items into the
    // list. The third enables 103; the two false ones leave 101 and 105 listed but disabled.
    items = doc->MenuItemStates(true, false, true, false);
    EXPECT_TRUE(item(items, 30)->enabled);
    EXPECT_TRUE(item(items, 408)->enabled);
    EXPECT_FALSE(item(items, 101)->enabled);
    EXPECT_TRUE(item(items, 103)->enabled);
    EXPECT_FALSE(item(items, 105)->enabled);
    // Namespace Visibility needs a current data dictionary and the tree.
    doc->fState.TreeStructure = true;
    EXPECT_TRUE(item(doc->MenuItemStates(false, false, false, false), 1863)->enabled);
    // Emptying the document slots takes away the current data dictionary. The tree is still on, so
    // this shows that the tree alone does not enable 1863.
    ResetDocumentSlots();
    EXPECT_FALSE(item(doc->MenuItemStates(false, false, false, false), 1863)->enabled);

    // Read-only with changes: Save says why they stay, Save As writes them in another file.
    doc->fReadOnly = true;
    items = doc->MenuItemStates(false, false, false, false);
    EXPECT_TRUE(item(items, 30)->enabled);
    EXPECT_TRUE(item(items, 32)->enabled);
}

TEST_F(DictDocLifeCycle, PrintingAndUnbuiltCommandsSaySo)
{
    doc->DoMenuCommand(178);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("To print, use the List Requirements"), std::string::npos) << boxes[0];
    // None of these has a registered handler here, so each one shows exactly one box. That holds
    // for enabled items too, such as 402. Clearing inside the loop keeps the count per command.
    for (CommandNumber number : {402, 406, 408, 524, 527, 553, 853, 854, 857, 863, 1863}) {
        boxes.clear();
        doc->DoMenuCommand(number);
        ASSERT_EQ(boxes.size(), 1u) << number;
        EXPECT_NE(boxes[0].find("not available"), std::string::npos) << boxes[0];
    }
    // A registered command runs instead.
    int ran = 0;
    // The lambda holds a reference to `ran`, which is declared first and so outlives this
    // registration.
    const auto listRequirements = ReplaceFor(RegisterDictionaryMenuCommand, 402, [&ran](TDictDoc &) { ++ran; });
    boxes.clear();
    doc->DoMenuCommand(402);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DictDocLifeCycle, RequirementTitlesAndReadOnlyMark)
{
    TDictDoc requirement("MRQT");
    requirement.fFilename = platform::FilePath::fromFileSystem("/projects/Specs/Plant.rqt");
    // The title is put together only when StuffTitle runs. Changing the name, the read-only flag
    // or the option has no effect on WindowTitle until it is called again.
    requirement.StuffTitle();
    EXPECT_EQ(requirement.WindowTitle(), "REQUIREMENT : Plant.rqt");
    requirement.fReadOnly = true;
    requirement.StuffTitle();
    EXPECT_EQ(requirement.WindowTitle(), "REQUIREMENT : Plant.rqt[READONLY]");
    Options().FullFileNameInWindowTitles = true;
    requirement.StuffTitle();
    EXPECT_EQ(requirement.WindowTitle(), "REQUIREMENT : /projects/Specs/Plant.rqt[READONLY]");
    // The option belongs to the application and not to `requirement`, so it would outlast this
    // test and change the titles expected elsewhere.
    Options().FullFileNameInWindowTitles = false;
}

// A file name of letters outside the code page shows in the window's title as it is named.
TEST_F(DictDocLifeCycle, TitlesShowNonLatinFileNamesAsTheyAre)
{
    QWidget window;
    TDictDoc dictionary("MDIC");
    dictionary.fMainForm = &window;
    // The escapes spell Cyrillic and Greek letters, which code page 1252 does not have. The name
    // therefore goes in as a QString, and the title is read from the widget, which keeps Unicode.
    dictionary.fFilename = platform::FilePath::fromQString(
        QStringLiteral("/projects/\u0417\u0430\u043a\u0430\u0437 \u03b1\u03b2.DD"));
    dictionary.StuffTitle();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" : \u0417\u0430\u043a\u0430\u0437 \u03b1\u03b2.DD")))
        << window.windowTitle().toStdString();
    dictionary.fReadOnly = true;
    dictionary.StuffTitle();
    // The suffix goes after the read-only mark, so StuffTitle has to run first.
    dictionary.AppendToTitle(" [1 of 2]");
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("\u03b1\u03b2.DD[READONLY] [1 of 2]")))
        << window.windowTitle().toStdString();
    // Detaches the local window, so that the dictionary's destructor finds no form to work on.
    dictionary.fMainForm = nullptr;
}

TEST_F(DictDocLifeCycle, SavingSavesAPendingEntryEditFirst)
{
    add("Order");
    load("Order");
    form.texts.Definition = "What a customer asks for";
    // The new text is so far only in the form. This flag tells the save that the entry still has
    // to take it over.
    doc->EntryEditPending = true;
    // With the warning off the edit is accepted without a question, hence the empty `boxes`
    // afterwards.
    doc->fState.UnsavedEntryWarning = false;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Pending.dd")), false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(doc->EntryEditPending);
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition, "What a customer asks for");
    EXPECT_EQ(doc->fChangeCount, 0);

    // With the warning on, No keeps the entry as it was and still saves the document.
    form.texts.Definition = "Changed again";
    doc->EntryEditPending = true;
    doc->fState.UnsavedEntryWarning = true;
    doc->BumpChangeCount();
    answers = {BoxAnswer::No};
    doc->Save1Click();
    ASSERT_EQ(boxes.size(), 1u);
    // No discards only the form's text. The count of 0 shows that the document itself was still
    // written.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition, "What a customer asks for");
    EXPECT_EQ(doc->fChangeCount, 0);
}

TEST_F(DictDocLifeCycle, LockNestingTakesOneLockFile)
{
    auto team = makeDictionary("TDIC", false);
    FakeTeam shared;
    // Without a team layer or a file name there is nothing to lock.
    EXPECT_FALSE(team->AcquireDocumentLock(false));
    team->SetTeamApi(&shared);
    EXPECT_FALSE(team->AcquireDocumentLock(false));

    // The first save of a new team document writes and releases the count it started with.
    EXPECT_EQ(team->EntryLockCount, 1);
    team->SaveAsFile(platform::FilePath::fromFileSystem(path("Shared.tdd")), false);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(team->EntryLockCount, 0);
    // The lock file's name is derived from fFilename, so it can be worked out only after the save
    // has given the document a name.
    const QString lockFile = LockFileName(team->fFilename).toQString();
    EXPECT_FALSE(QFileInfo::exists(lockFile));

    // The first call creates the lock file and makes the count 1; the second only raises it to 2.
    // The refused call below adds nothing, so two releases bring the count back to 0, and only the
    // last one removes the file.
    ASSERT_TRUE(team->AcquireDocumentLock(false));
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    EXPECT_TRUE(team->AcquireDocumentLock(false));
    EXPECT_EQ(team->EntryLockCount, 2);
    // With errors ignored a held lock is refused.
    EXPECT_FALSE(team->AcquireDocumentLock(true));
    team->ReleaseDocumentLock();
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    team->ReleaseDocumentLock();
    EXPECT_EQ(team->EntryLockCount, 0);
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

TEST_F(DictDocLifeCycle, ASaveWhileAnotherStationHoldsTheLockFailsAndKeepsTheChanges)
{
    auto team = makeDictionary("TDIC", false);
    FakeTeam shared;
    team->SetTeamApi(&shared);
    team->SaveAsFile(platform::FilePath::fromFileSystem(path("Shared.tdd")), false);
    ASSERT_EQ(team->fChangeCount, 0);
    const std::string before = qvtest::readFileBytes(QString::fromStdString(path("Shared.tdd")));

    // Another station's lock: a lock file this document did not take, whose process still runs
    // (this one).
    const QString lockFile = LockFileName(team->fFilename).toQString();
    // Made directly and not through AcquireDocumentLock, so EntryLockCount stays 0 and the
    // document takes the lock for someone else's.
    ASSERT_EQ(platform::createLockFile(lockFile), platform::LockResult::Taken);
    // The replacement returns at once, so the retries cost no waiting time. The earlier waiter is
    // kept and put back right after the save.
    const LockRetryWaiter kept = SetLockRetryWaiter([](int) {});
    team->AddEntry("Added");
    team->BumpChangeCount();
    boxes.clear();
    team->Save1Click();
    SetLockRetryWaiter(kept);
    // A failed save must lose nothing: the changes still count as unsaved, the file's bytes are
    // the same, and the failed attempt leaves no lock counted.
    EXPECT_NE(team->fChangeCount, 0);
    EXPECT_GE(boxes.size(), 1u);
    EXPECT_EQ(qvtest::readFileBytes(QString::fromStdString(path("Shared.tdd"))), before);
    EXPECT_EQ(team->EntryLockCount, 0);
    QFile::remove(lockFile);
    // LastError is shared and keeps the failure's code until it is reset, so it is cleared before
    // the retry.
    LastError = 0;

    // Once the lock is free the retry saves.
    boxes.clear();
    team->Save1Click();
    EXPECT_EQ(team->fChangeCount, 0);
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

TEST_F(DictDocLifeCycle, TheFactoryMakesDictionariesOnceThePartsAreRegistered)
{
    RegisterDictionaryParts();
    EXPECT_TRUE(DocumentKindAvailable(DocumentKind::Dictionary));
    EXPECT_TRUE(DocumentKindAvailable(DocumentKind::TeamDictionary));
    // The registrations are global and would carry over into later tests, so the kinds and hooks
    // are taken out again.
    UnregisterDocumentKind(DocumentKind::Dictionary);
    UnregisterDocumentKind(DocumentKind::TeamDictionary);
    ResetAllHooks();
}

} // namespace dictdoclifecycletest
