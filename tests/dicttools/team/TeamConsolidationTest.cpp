/*
 * Exercises saving one team file from several stations, where a save both stores a station's
 * pending changes and brings in what the others stored. The fixture answers a save's conflict
 * questions, corrections and free space requests in place of a user and a disk, and its helpers
 * make an edit together with its change record. The tests compare the entries of the open
 * documents with those a newly opened one reads from the file. Several tests start this program
 * again as a separate process that runs a DISABLED_ test and reports by its exit code.
 */
#include "TeamTestSupport.h"

#include "dictionary/DictFormTestSupport.h"

#include "app/core/AppGlobals.h"
#include "dicttools/team/TeamMessages.h"
#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>

#include <map>
#include <optional>
#include <set>
#include <random>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Every entry of a document: name and Definition.
std::map<std::string, std::string> entriesOf(const TDataDoc &doc)
{
    std::map<std::string, std::string> entries;
    // IDs start at 1 and may have gaps, for which EntryAt gives null. Two entries of one name
    // would share a single place in the map, so a caller that must notice duplicates has to
    // compare the map's size with NumberOfEntries.
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        if (const TDDEntry *e = doc.EntryAt(id))
            entries[e->Name] = e->Definition;
    }
    return entries;
}

// Stands in for the user and the disk during a save: three process-wide hooks are replaced for the
// length of a test. Their handlers read the members below when they are called, so a test can
// change keepOwn, edited or freeBytes between two saves and the next save sees the new value.
class Consolidation : public TeamFile {
protected:
    void SetUp() override
    {
        TeamFile::SetUp();
        previousPrompt = SetConsolidationPrompt([this](const ConsolidationQuestion &q) {
            questions.push_back(q);
            ConsolidationAnswer answer;
            answer.KeepOwn = keepOwn;
            // The station's own texts are the starting point, as in a dialog left untouched; a
            // test that sets edited replaces all three of them at once.
            answer.Own = q.Own;
            if (edited)
                answer.Own = *edited;
            return answer;
        });
        previousCorrection = SetConsolidationCorrection([this](const std::string &message, const std::string &) {
            corrections.push_back(message);
            return std::string();
        });
        // The path is ignored, so one figure holds for whatever volume a save asks about.
        previousProbe = SetTeamFreeSpaceProbe([this](const platform::FilePath &) { return freeBytes; });
    }
    void TearDown() override
    {
        // The handlers capture this, so the earlier hooks have to be back before the fixture is
        // destroyed; a handler left in place would be called on a dead object by a later test.
        SetConsolidationPrompt(previousPrompt);
        SetConsolidationCorrection(previousCorrection);
        SetTeamFreeSpaceProbe(previousProbe);
        TeamFile::TearDown();
    }

    // An edit as the entry commands make it: the change is recorded with the entry present.
    static void add(TDataDoc &doc, const std::string &name, const std::string &definition)
    {
        TDDEntry *e = doc.AddEntry(name);
        // A failed ASSERT returns from this helper alone. The calling test goes on with the
        // failure noted, so the lines after a call still run.
        ASSERT_NE(e, nullptr) << name;
        e->Definition = definition;
        team(doc).AddChangeRec(DictionaryTeamApi::kAdded, e->ID);
        doc.BumpChangeCount();
    }
    static void change(TDataDoc &doc, const std::string &name, const std::string &definition)
    {
        const std::int32_t id = doc.FindEntryID(name);
        ASSERT_NE(id, 0) << name;
        // The change record is made while the entry still has its old definition, the reverse of
        // add, where the text is set first. Code that alters an entry directly in a test has to
        // make its record as well, or the save has no pending change for it.
        team(doc).AddChangeRec(DictionaryTeamApi::kChanged, id);
        doc.EntryAt(id)->Definition = definition;
        doc.BumpChangeCount();
    }
    static void remove(TDataDoc &doc, const std::string &name)
    {
        const std::int32_t id = doc.FindEntryID(name);
        ASSERT_NE(id, 0) << name;
        // The record refers to the entry by its ID, so it is made before RemoveEntry takes the
        // entry away.
        team(doc).AddChangeRec(DictionaryTeamApi::kDeleted, id);
        doc.RemoveEntry(name);
        doc.BumpChangeCount();
    }
    bool save(TDataDoc &doc)
    {
        // The save command gives no result of its own here, so success is read from the flag,
        // which must be cleared first or an earlier refused save would count against this one.
        WriteFailedFlag() = false;
        doc.Save1Click();
        return !WriteFailedFlag();
    }

    // The side taken in a conflict: true keeps the saving station's version, false takes the one
    // already stored in the file.
    bool keepOwn = true;
    // When set, replaces the station's own texts in the answer to a question. The second of the
    // three is the one that ends up as the entry's Definition.
    std::optional<std::array<std::string, 3>> edited;
    // Both lists grow over the whole test. A test that counts questions over several cases has to
    // clear them between the cases.
    std::vector<ConsolidationQuestion> questions;
    std::vector<std::string> corrections;
    // 2 to the power of 40 bytes, far more than a save here asks for, so that space matters only
    // to a test that lowers it. A test that does so for one save has to raise it again for the
    // next.
    std::int64_t freeBytes = 1LL << 40;
    ConsolidationPrompt previousPrompt;
    ConsolidationCorrection previousCorrection;
    FreeSpaceProbe previousProbe;
};

// Checks the folding of change codes without a file. The codes are 1 for added, 2 for changed and
// 3 for deleted, and 0 means that nothing is left to do.
TEST(TeamReduction, EachNameFoldsIntoOneNetChange)
{
    struct Row {
        std::vector<std::int16_t> codes;
        std::int16_t net;
    };
    // An entry added and then deleted, {1, 3}, folds to 0, while one deleted and added again, {3,
    // 1}, folds to 2, since the file still has the old one to be replaced. {1, 2, 3} agrees with
    // the pairs: 1 and 2 give 1, and that with 3 gives 0.
    const std::vector<Row> table{
        {{1, 2}, 1}, {{2, 1}, 2}, {{3, 1}, 2}, {{3, 2}, 2}, {{2, 3}, 3},    {{1, 3}, 0},
        {{1, 1}, 1}, {{2, 2}, 2}, {{3, 3}, 3}, {{1}, 1},    {{2, 2, 2}, 2}, {{1, 2, 3}, 0},
    };
    for (const Row &row : table) {
        std::vector<TeamChangeRec> changes;
        // Records of a second name are put between those under test, so folding has to work on
        // records that are not neighbours. For {1, 3} the list is Order 1, Other 2, order 3, Other
        // 2, and the result must begin with 0 and 2.
        for (std::size_t i = 0; i < row.codes.size(); ++i) {
            TeamChangeRec r;
            r.ChangeCode = row.codes[i];
            r.StationID = std::int16_t(i + 1);
            r.Name = i % 2 ? "order" : "Order"; // one name, whatever the case
            changes.push_back(r);
            TeamChangeRec other;
            other.ChangeCode = 2;
            other.Name = "Other";
            changes.push_back(other);
        }
        const std::vector<TeamChangeRec> reduced = ListReduction(changes, false);
        EXPECT_EQ(reduced[0].ChangeCode, row.net) << testing::PrintToString(row.codes);
        EXPECT_EQ(reduced[0].StationID, 1) << "the slot is a copy of the first record";
        EXPECT_EQ(reduced[1].ChangeCode, 2) << "another name keeps its own net change";
        // A name's net change sits in the slot of its first record. Slots after the first two
        // belong to repeated names and must hold 0, so that no change is carried out twice.
        for (std::size_t i = 2; i < reduced.size(); ++i)
            EXPECT_EQ(reduced[i].ChangeCode, 0);
    }
    // Had the two names been folded, as they are without the flag, 1 and 3 would give 0 and the
    // second slot would be empty. The 3 found there shows that they were kept apart.
    std::vector<TeamChangeRec> cased(2);
    cased[0].ChangeCode = 1;
    cased[0].Name = "Order";
    cased[1].ChangeCode = 3;
    cased[1].Name = "ORDER";
    EXPECT_EQ(ListReduction(cased, true)[1].ChangeCode, 3) << "a case-sensitive dictionary tells them apart";
}

// Both documents are opened before either is edited, so each save after the first meets records
// that its station has not seen. The edits touch different entries, which is why no question may
// be asked.
TEST_F(Consolidation, TwoStationsEditingApartAndTogetherEndWithTheSameEntries)
{
    const std::string file = created();
    auto ann = opened(file);
    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);

    add(*ann, "Product", "Sold by Ann\r");
    change(*ann, "Order", "Changed by Ann\r");
    ASSERT_TRUE(save(*ann));
    EXPECT_TRUE(team(*ann).PendingChanges().empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 56853098) << "saved in place";

    // Bob's document still shows the file as it was before Ann's save. His own save has to store
    // his two edits and bring in her Product and her changed Order in one go.
    remove(*bob, "Invoice");
    add(*bob, "Supplier", "Bob's\r");
    ASSERT_TRUE(save(*bob));
    EXPECT_TRUE(questions.empty());
    const std::map<std::string, std::string> expected{{"Customer", "Definition of Customer\r"},
                                                      {"Order", "Changed by Ann\r"},
                                                      {"Product", "Sold by Ann\r"},
                                                      {"Supplier", "Bob's\r"}};
    EXPECT_EQ(entriesOf(*bob), expected);
    // Ann has nothing pending by now, so this save serves only to fetch Bob's changes into her
    // open document.
    ASSERT_TRUE(save(*ann));
    EXPECT_EQ(entriesOf(*ann), expected);

    auto cid = opened(file, "Cid Third");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(entriesOf(*cid), expected);
    // Ann's two records took the numbers 1 and 2 and Bob's two took 3 and 4, so the next is 5. The
    // stored list counts from 0, which makes index 2 Bob's first record.
    EXPECT_EQ(stateIn(file).NextChangeID, 5);
    EXPECT_EQ(team(*cid).StoredChanges()[2].StationID, 2) << "each record names its station";
}

// A station's window as its user sees it after a save that brought in another station's entries:
// every row the list draws can be clicked, scrolled to with End and Down, and the entry the user
// had loaded is loaded again.
TEST_F(Consolidation, EntriesBroughtInBySaveCanBeSelectedAndTheLoadedEntryStays)
{
    dictformtest::FakeForm form; // outlives the document that shows in it
    const std::string file = created();
    auto ann = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    ann->SetWindowApi(&form);
    TDictView *view = ann->MakeEntryListView(nullptr);
    view->Image()->resize(300, ann->RowHeight * 2); // two rows in view: the list must scroll
    // The entry is loaded through the selection and the load command, the way a user would do it,
    // so that the document holds a loaded entry when the save changes the list beneath it.
    ann->ClearSelectionChain();
    ann->AddToSelection(ann->FindEntryID("Order"));
    DoEntryCommand(*ann, kEntryLoadCommand);
    ASSERT_EQ(form.name, "Order");

    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    add(*bob, "Zulu", "Added by Bob\r");
    add(*bob, "Yankee", "Added by Bob\r");
    ASSERT_TRUE(save(*bob));
    // This is the save under test: Ann has no edits of her own, and the two entries come in while
    // her window is showing Order. Three entries from the start and two from Bob make five.
    ASSERT_TRUE(save(*ann));
    ASSERT_EQ(ann->fState.NumberOfEntries, 5);

    EXPECT_EQ(form.name, "Order") << "the loaded entry is loaded again";
    // The form shows the stored text with its own line ends.
    EXPECT_EQ(form.texts.Definition.rfind("Definition of Order\r", 0), 0u) << form.texts.Definition;
    EXPECT_EQ(ann->CurrentEntryID, ann->FindEntryID("Order"));

    // Every row: scrolled into view one step at a time with Down, then clicked.
    const std::vector<std::string> names{"Customer", "Invoice", "Order", "Yankee", "Zulu"};
    QScrollBar *bar = view->Image()->ScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        if (i > 0)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // Down
        // The scroll position counts rows, and the first row drawn begins 6 pixels down. With the
        // list scrolled by 1, row 2 begins at RowHeight + 6, which is the second of the two rows
        // in view. A row outside the view would give a negative value or one past the view's
        // height, and a click there would prove nothing.
        const int top = (int(i) - view->ScrollPosition()) * ann->RowHeight + 6;
        ASSERT_GE(top, 0);
        ASSERT_LT(top, ann->RowHeight * 2);
        view->Click(QPoint(60, top + ann->RowHeight / 2), false, false);
        EXPECT_EQ(form.name, names[i]);
        EXPECT_EQ(ann->SelectedEntryID, ann->FindEntryID(names[i]));
    }
    // End shows the last row, and it is selectable there.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // Goes to the top first, so that the end is reached in one jump and not merely kept from the
    // last step of the loop above.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    const int last = (int(names.size()) - 1 - view->ScrollPosition()) * ann->RowHeight + 6;
    ASSERT_LT(last, ann->RowHeight * 2);
    view->Click(QPoint(60, last + ann->RowHeight / 2), false, false);
    EXPECT_EQ(form.name, "Zulu");
}

// The same station with the keyboard: after a save brought in another station's entries, End
// reaches and loads the last of them, Up and Down walk every row, Home the first.
TEST_F(Consolidation, ListKeysReachEveryEntryBroughtInBySave)
{
    dictformtest::FakeForm form; // outlives the document that shows in it
    const std::string file = created();
    auto ann = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    ann->SetWindowApi(&form);
    TDictView *view = ann->MakeEntryListView(nullptr);
    view->Image()->resize(300, ann->RowHeight * 2); // two rows in view: the keys must scroll
    QScrollBar *bar = view->Image()->ScrollBar();
    // The keys go straight to the scroll bar. sendEvent delivers before it returns, so the event
    // can live on the stack and the form can be checked right after the call.
    auto press = [bar](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };
    // Nothing is loaded yet, so the first Down loads the first entry. This gives the save a loaded
    // entry to keep.
    press(Qt::Key_Down);
    ASSERT_EQ(form.name, "Customer");

    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    add(*bob, "Zulu", "Added by Bob\r");
    add(*bob, "Yankee", "Added by Bob\r");
    ASSERT_TRUE(save(*bob));
    ASSERT_TRUE(save(*ann));
    ASSERT_EQ(ann->fState.NumberOfEntries, 5);

    const std::vector<std::string> names{"Customer", "Invoice", "Order", "Yankee", "Zulu"};
    // PositionOfEntry counts from 1, and a row counts as in view only if all of it fits. Zulu has
    // position 5: scrolled by 3 it would begin at RowHeight + 6 and end 6 pixels below the view,
    // so the list has to be scrolled by 4.
    auto inView = [&](const std::string &name) {
        const int top = (view->PositionOfEntry(ann->FindEntryID(name)) - 1 - view->ScrollPosition()) * ann->RowHeight
                        + 6;
        return top >= 0 && top + ann->RowHeight <= ann->RowHeight * 2;
    };
    press(Qt::Key_End);
    EXPECT_EQ(form.name, "Zulu");
    EXPECT_EQ(ann->SelectedEntryID, ann->FindEntryID("Zulu"));
    EXPECT_TRUE(inView("Zulu"));
    // The test lowers i before the body runs, so from 4 the body sees 3, 2, 1 and 0: the first Up
    // has to leave Zulu for Yankee.
    for (std::size_t i = names.size() - 1; i-- > 0;) {
        press(Qt::Key_Up);
        EXPECT_EQ(form.name, names[i]);
        EXPECT_TRUE(inView(names[i])) << names[i];
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
        press(Qt::Key_Down);
        EXPECT_EQ(form.name, names[i]);
        EXPECT_TRUE(inView(names[i])) << names[i];
    }
    press(Qt::Key_Home);
    EXPECT_EQ(form.name, "Customer");
    EXPECT_EQ(view->ScrollPosition(), 0);
}

// Five records boil down to one write of content: Brief is added and deleted, which folds to
// nothing, and three changes of Order fold to one. The records themselves are all stored.
TEST_F(Consolidation, NetChangesWriteContentOncePerEntryAndKeepEveryRecord)
{
    const std::string file = created();
    auto ann = opened(file);
    ann->fState.SaveHistory = true;
    add(*ann, "Brief", "soon gone\r");
    remove(*ann, "Brief");
    change(*ann, "Order", "one\r");
    change(*ann, "Order", "two\r");
    change(*ann, "Order", "three\r");
    const TeamDocState before = stateIn(file);
    ASSERT_TRUE(save(*ann));
    const TeamDocState after = stateIn(file);
    EXPECT_EQ(after.NextChangeID, 6) << "all five records are appended";
    auto cid = opened(file, "Cid Third");
    EXPECT_EQ(cid->FindEntryID("Brief"), 0);
    EXPECT_EQ(entriesOf(*cid)["Order"], "three\r");
    const std::vector<TeamChangeRec> &stored = team(*cid).StoredChanges();
    ASSERT_EQ(stored.size(), 5u);
    std::set<std::int32_t> histories;
    // Indexes 2 to 4 are the three changes of Order, after the two records of Brief. A set drops
    // equal offsets, so three elements mean three separate histories.
    for (std::size_t i = 2; i < 5; ++i)
        histories.insert(stored[i].HistoryOffset);
    EXPECT_EQ(histories.size(), 3u) << "each change keeps its own history";
    // The size stays the same because what was written fits in the room the file already had.
    EXPECT_EQ(before.DataForkSize, after.DataForkSize);
}

// Ann always saves first, so it is Bob's save that meets the stored change and has to settle it.
// Each row gives what both did to Order, how Bob answers and what must be left in the end.
TEST_F(Consolidation, ConflictsAreSettledAsTheUserAnswers)
{
    struct Case {
        const char *what;
        int ann; // 2 change, 3 delete
        int bob;
        // Has no effect in the rows where no question is asked, since the prompt is not called
        // there.
        bool bobKeepsOwn;
        bool asked;
        bool otherSideEmpty;
        std::optional<std::string> result; // Order's definition at the end; none: deleted
    };
    const std::vector<Case> cases{
        {"both deleted", 3, 3, true, false, false, std::nullopt},
        {"both changed alike", 2, 2, true, false, false, "same\r"},
        {"both changed, Bob keeps his", 2, 2, true, true, false, "Bob's\r"},
        {"both changed, Bob takes Ann's", 2, 2, false, true, false, "Ann's\r"},
        {"Bob changed what Ann deleted, keeps his", 3, 2, true, true, true, "Bob's\r"},
        {"Bob changed what Ann deleted, takes the deletion", 3, 2, false, true, true, std::nullopt},
        {"Bob deleted what Ann changed, keeps the deletion", 2, 3, true, true, false, std::nullopt},
        {"Bob deleted what Ann changed, takes Ann's", 2, 3, false, true, false, "Ann's\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        questions.clear();
        // The row's index is part of the name, so each case starts from a file of its own, such as
        // Conflict0.tdd for the first row.
        const std::string file = created(std::string("Conflict") + std::to_string(&c - cases.data()) + ".tdd");
        auto ann = opened(file);
        auto bob = opened(file, "Bob Other");
        // Two changes that raise no question can only be equal ones, so that row is given the same
        // text on both sides. In the other rows the texts name their station, which shows whose
        // version won.
        const bool alike = c.ann == 2 && c.bob == 2 && !c.asked;
        if (c.ann == 2)
            change(*ann, "Order", alike ? "same\r" : "Ann's\r");
        else
            remove(*ann, "Order");
        ASSERT_TRUE(save(*ann));
        if (c.bob == 2)
            change(*bob, "Order", alike ? "same\r" : "Bob's\r");
        else
            remove(*bob, "Order");
        keepOwn = c.bobKeepsOwn;
        ASSERT_TRUE(save(*bob));
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(questions[0].EntryName, "Order");
            EXPECT_EQ(questions[0].OtherLabel,
                      std::string(c.ann == 2 ? "Modified by " : "Deleted by ") + "Ann Example");
            // The other side in Bob's question is Ann's stored version, so its definition is empty
            // exactly in the rows where she deleted the entry.
            EXPECT_EQ(questions[0].Other[1].empty(), c.otherSideEmpty);
        }
        // Bob comes first because his document must be right straight after his save. Ann's still
        // holds her own version until she saves again and the outcome reaches her.
        for (TDataDoc *station : {bob.get(), ann.get()}) {
            if (station == ann.get()) {
                ASSERT_TRUE(save(*ann));
            }
            const std::map<std::string, std::string> entries = entriesOf(*station);
            EXPECT_EQ(entries.count("Order") ? std::optional(entries.at("Order")) : std::nullopt, c.result);
        }
        auto cid = opened(file, "Cid Third");
        const std::map<std::string, std::string> entries = entriesOf(*cid);
        EXPECT_EQ(entries.count("Order") ? std::optional(entries.at("Order")) : std::nullopt, c.result);
        if (c.ann == 3 && c.bob == 2 && c.bobKeepsOwn) {
            EXPECT_EQ(team(*cid).StoredChanges().back().ChangeCode, 1) << "kept against a deletion: a new entry";
        }
        // Both stations made a deletion record, but after Ann's is stored there is nothing left
        // for Bob's to delete.
        if (c.ann == 3 && c.bob == 3) {
            EXPECT_EQ(team(*cid).StoredChanges().size(), 1u) << "Bob's own deletion record is dropped";
        }
    }
}

TEST_F(Consolidation, EditedConflictTextsAreTakenOver)
{
    const std::string file = created();
    auto ann = opened(file);
    auto bob = opened(file, "Bob Other");
    change(*ann, "Order", "Ann's\r");
    ASSERT_TRUE(save(*ann));
    change(*bob, "Order", "Bob's\r");
    // keepOwn stays true, so Bob's side wins, but with these texts in place of those he had typed.
    // Finding Merged in the file shows that the answer is what gets stored, not the definition in
    // his document.
    edited = std::array<std::string, 3>{"Customer + Date\r", "Merged\r", ""};
    ASSERT_TRUE(save(*bob));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].OwnEditable);
    auto cid = opened(file, "Cid Third");
    EXPECT_EQ(entriesOf(*cid)["Order"], "Merged\r");
}

TEST_F(Consolidation, AnEntryWhoseIDAnotherStationTookMovesToAFreeOne)
{
    const std::string file = created();
    auto ann = opened(file);
    auto bob = opened(file, "Bob Other");
    add(*ann, "Alpha", "Ann's new\r");
    add(*bob, "Beta", "Bob's new\r");
    // Both documents were opened from the same state of the file and each picked an ID without
    // knowing of the other. The one that saves second has to give way, because the stored ID may
    // already be known to other stations.
    const std::int32_t shared = ann->FindEntryID("Alpha");
    ASSERT_EQ(bob->FindEntryID("Beta"), shared) << "both stations gave their new entry the same ID";
    ASSERT_TRUE(save(*ann));
    ASSERT_TRUE(save(*bob));
    EXPECT_EQ(bob->FindEntryID("Alpha"), shared) << "the stored entry keeps its ID";
    EXPECT_GT(bob->FindEntryID("Beta"), shared) << "the lowest ID nobody claims";
    EXPECT_TRUE(bob->EntryTreeIsSound());
    auto cid = opened(file, "Cid Third");
    EXPECT_EQ(entriesOf(*cid)["Alpha"], "Ann's new\r");
    EXPECT_EQ(entriesOf(*cid)["Beta"], "Bob's new\r");
    // The move must reach the file as well as Bob's document, or later change records would mean
    // different entries at different stations.
    EXPECT_EQ(cid->FindEntryID("Beta"), bob->FindEntryID("Beta"));
}

TEST_F(Consolidation, TheChangeArrayMovesOnlyWhenItOutgrowsItsRoom)
{
    // The array has room for 1000 records and begins with 990. Ten more fill it exactly, leaving
    // the next number at 1001, so it stays where it is. Twenty would make 1010, so it has to move
    // to a place with room for 2000.
    for (const int later : {10, 20}) {
        SCOPED_TRACE(later);
        auto doc = newTeam();
        TDDEntry *e = doc->AddEntry("Order");
        for (int i = 0; i < 990; ++i)
            team(*doc).AddChangeRec(DictionaryTeamApi::kChanged, e->ID);
        const std::string file = path("Grow" + std::to_string(later) + ".tdd");
        doc->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        ASSERT_FALSE(WriteFailed);
        doc.reset();
        const TeamDocState first = stateIn(file);
        auto ann = opened(file);
        for (int i = 0; i < later; ++i)
            change(*ann, "Order", "v" + std::to_string(i) + "\r");
        ASSERT_TRUE(save(*ann));
        const TeamDocState s = stateIn(file);
        EXPECT_EQ(s.NextChangeID, 991 + later);
        if (later == 10) {
            EXPECT_EQ(s.MaxChangeID, 1000);
            EXPECT_EQ(s.ChangeArrayOffset, first.ChangeArrayOffset);
        } else {
            EXPECT_EQ(s.MaxChangeID, 2000);
            EXPECT_GE(s.ChangeArrayOffset, ContentAreaStart(s));
            // The list of free slots holds NextEmptyID - 1 items of 8 bytes, each beginning with
            // its offset. An offset of 0 is passed over. One that lies before the content area
            // would let a later save place a record outside it.
            const std::string freeSlots = readAt(file, s.EmptyArrayOffset, std::int64_t(s.NextEmptyID - 1) * 8);
            bool handedOut = false;
            for (std::size_t i = 0; i + 8 <= freeSlots.size(); i += 8)
                handedOut |= le32(freeSlots, i) != 0 && le32(freeSlots, i) < ContentAreaStart(s);
            EXPECT_FALSE(handedOut) << "records are only ever placed in the content area";
        }
        auto cid = opened(file, "Cid Third");
        EXPECT_EQ(team(*cid).StoredChanges().size(), std::size_t(990 + later));
        EXPECT_EQ(entriesOf(*cid)["Order"], "v" + std::to_string(later - 1) + "\r");
        change(*cid, "Order", "after the move\r");
        ASSERT_TRUE(save(*cid)) << "a later save reads the moved array";
        ASSERT_TRUE(save(*ann));
        EXPECT_EQ(entriesOf(*ann)["Order"], "after the move\r");
        // Cid's change adds one record to the 990 + later already stored. Ann's save after it adds
        // none, since she has nothing pending.
        EXPECT_EQ(stateIn(file).NextChangeID, 992 + later);
    }
}

// Ann's purge empties the list of changes, from which other stations would learn what they missed.
// Bob opened the file before it, so he cannot catch up and his saves have to be refused.
TEST_F(Consolidation, APurgeFreezesTheOtherStations)
{
    const std::string file = created();
    auto ann = opened(file);
    auto bob = opened(file, "Bob Other");
    change(*ann, "Order", "Ann's\r");
    team(*ann).SetDoPurge(true);
    ASSERT_TRUE(save(*ann));
    TeamDocState s = stateIn(file);
    // The next change number is back at 1 and the next station number is 2, so no records are left
    // and Ann is the one station still listed.
    EXPECT_EQ(s.NextChangeID, 1);
    EXPECT_EQ(s.NextStation, 2);
    EXPECT_EQ(s.StationTable[0].UserName, "Ann Example");
    EXPECT_NE(s.FreezeTimeStamp, 0);

    change(*bob, "Customer", "Bob's\r");
    const std::string before = readAt(file, 0, 5000000);
    boxes.clear();
    EXPECT_FALSE(save(*bob));
    EXPECT_TRUE(shown("Save not allowed due to purge command or document reference change by user, Ann Example"));
    // The contents are compared inside EXPECT_TRUE, because EXPECT_EQ would print both strings of
    // 5000000 bytes on a failure.
    EXPECT_TRUE(readAt(file, 0, 5000000) == before) << "the file is untouched";
    EXPECT_EQ(team(*bob).PendingChanges().size(), 1u) << "the edit is kept";
    EXPECT_EQ(entriesOf(*bob)["Customer"], "Bob's\r");
    EXPECT_TRUE(save(*ann)) << "the purging station goes on";

    // The frozen station can still keep its work in a file of its own.
    WriteFailed = false;
    bob->SaveAsFile(platform::FilePath::fromFileSystem(path("Bob's own.tdd")), false);
    EXPECT_FALSE(WriteFailedFlag());
    auto reader = opened(path("Bob's own.tdd"), "Cid Third");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(entriesOf(*reader)["Customer"], "Bob's\r");
}

TEST_F(Consolidation, RefusedSavesWriteNothingAndKeepThePendingChanges)
{
    struct Case {
        const char *what;
        std::int64_t free;
        const char *message;
    };
    // Each case stops the save for a different reason: too few free bytes, a probe that answers
    // -1, a state that contradicts itself, and a lock held by another station.
    for (const Case &c :
         {Case{"little space", 5000000, "Insufficient disk space to safely use team document."},
          Case{"no volume", -1, "Required volume not available."}, Case{"damaged file", 1LL << 40, "DAMAGED TEAM FILE"},
          Case{"locked", 1LL << 40, "This Team document is currently locked by another user."}}) {
        SCOPED_TRACE(c.what);
        const std::string file = created(std::string(c.what) + ".tdd");
        auto ann = opened(file);
        auto bob = opened(file, "Bob Other");
        change(*ann, "Order", "Ann's\r");
        // Set once the file is created and both stations are open, so that the shortage meets
        // nothing but the save under test.
        freeBytes = c.free;
        if (std::string(c.what) == "damaged file") {
            TeamDocState s = stateIn(file);
            // The next change number is put beyond the room of the array, which no sound file can
            // have. It is written straight into the file, past both open documents.
            s.NextChangeID = s.MaxChangeID + 5;
            putState(file, s);
        }
        if (std::string(c.what) == "locked") {
            // ReadCommon leaves Bob holding the lock, and he keeps it until his WriteCommon below.
            // That has to come after the checks, since Ann's save is to find the lock taken.
            ASSERT_TRUE(team(*bob).ReadCommon());
        }
        const std::string before = readAt(file, 0, 5000000);
        boxes.clear();
        EXPECT_FALSE(save(*ann));
        EXPECT_TRUE(shown(c.message));
        EXPECT_EQ(boxes.size(), 1u) << "one message says why";
        EXPECT_TRUE(readAt(file, 0, 5000000) == before) << "the file is untouched";
        EXPECT_EQ(team(*ann).PendingChanges().size(), 1u);
        EXPECT_TRUE(ann->HasChanges());
        if (std::string(c.what) == "locked")
            team(*bob).WriteCommon(false);
        // The next case creates and opens a file of its own, which needs the room back.
        freeBytes = 1LL << 40;
    }
}

// The part a started process plays for the test below: another station that takes the document's
// lock and lets it go again. Exit codes: 3 the lock was taken, 4 another process holds it.
constexpr const char *kLockTakerVariable = "QV_TEAM_LOCK_TAKER";

// The prefix keeps the test out of a normal run; the parent names it in a filter and asks for
// disabled tests too. _Exit ends the process at once, so the exit code is the code given here and
// not the test framework's own.
TEST_F(Consolidation, DISABLED_LockTaker)
{
    const QString lock = qEnvironmentVariable(kLockTakerVariable);
    ASSERT_FALSE(lock.isEmpty());
    if (platform::takeLock(lock) != platform::LockResult::Taken)
        std::_Exit(4);
    platform::releaseLock(lock);
    std::_Exit(3);
}

// The disk space warning may stay up as long as the user leaves it: meanwhile another station, in
// a process of its own, can take the lock, and the next save with room on the disk goes through.
TEST_F(Consolidation, TheLockIsFreeWhileTheDiskSpaceWarningIsUp)
{
    const std::string file = created();
    auto ann = opened(file);
    change(*ann, "Order", "Ann's\r");
    freeBytes = 5000000;
    std::vector<int> takerExits;
    // Runs in the middle of the save, while the warning is up. It starts the other station and
    // waits for its end before it answers, so the lock is tried at just that moment. It also has
    // to note the text in boxes, which the checks below read.
    SetMessageBoxHandler([&](const BoxRequest &request) {
        boxes.push_back(request.text);
        QProcess taker;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A shard setting passed on could assign the one wanted test to another shard, so that the
        // child would run nothing, and an output setting would have it write over the report of
        // this run.
        for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
            environment.remove(QLatin1String(name));
        environment.insert(QLatin1String(kLockTakerVariable),
                           LockFileName(platform::FilePath::fromFileSystem(file)).toQString());
        taker.setProcessEnvironment(environment);
        taker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        taker.setStandardOutputFile(QProcess::nullDevice());
        taker.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Consolidation.DISABLED_LockTaker"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        const bool ended = taker.waitForFinished(120'000);
        // A taker that hangs or crashes counts as -1, which can be mistaken for neither of its two
        // answers.
        takerExits.push_back(ended && taker.exitStatus() == QProcess::NormalExit ? taker.exitCode() : -1);
        return BoxAnswer::Yes;
    });
    EXPECT_FALSE(save(*ann));
    EXPECT_TRUE(shown("Insufficient disk space to safely use team document."));
    ASSERT_EQ(takerExits.size(), 1u);
    EXPECT_EQ(takerExits[0], 3) << "the other station could not take the lock while the warning was up";
    EXPECT_FALSE(ann->HoldsLock());
    EXPECT_EQ(team(*ann).PendingChanges().size(), 1u);

    // With room again, the same pending change must go through without a word, which shows that
    // the refused save left nothing behind that blocks a later one.
    freeBytes = 1LL << 40;
    boxes.clear();
    EXPECT_TRUE(save(*ann));
    EXPECT_FALSE(ann->HoldsLock());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes.front());
    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(entriesOf(*bob)["Order"], "Ann's\r");
}

TEST_F(Consolidation, StationsEditingAtRandomEndWithTheSameEntries)
{
    const std::string file = created();
    std::vector<std::unique_ptr<TDataDoc>> stations;
    for (const char *user : {"Ann Example", "Bob Other", "Cid Third"})
        stations.push_back(opened(file, user));
    // The fixed seed gives the same edits in every run, so a failure can be repeated. Adding or
    // removing a draw anywhere below changes all the edits that follow it.
    std::mt19937 random(20261214);
    for (int round = 0; round < 6; ++round) {
        for (std::size_t s = 0; s < stations.size(); ++s) {
            TDataDoc &doc = *stations[s];
            for (int edit = 0; edit < 5; ++edit) {
                // Twelve names for three stations with five edits a round make clashes frequent:
                // the same name is added, changed or deleted at several stations between their
                // saves.
                const std::string name = "E" + std::to_string(random() % 12);
                // Station, round and edit make each text unique, so equal entries at the end
                // cannot come from two stations that happened to write the same.
                const std::string text = std::to_string(s) + "/" + std::to_string(round) + "/" + std::to_string(edit);
                if (doc.FindEntryID(name) == 0)
                    add(doc, name, text);
                else if (random() % 3 == 0)
                    remove(doc, name);
                else
                    change(doc, name, text);
            }
            keepOwn = random() % 2 == 0;
            ASSERT_TRUE(save(doc)) << round << " " << s;
        }
    }
    // After the last round, the first two stations still lack what was saved after them. Saving
    // without new edits brings them level, and the second pass checks that one more save disturbs
    // nothing.
    for (int pass = 0; pass < 2; ++pass)
        for (auto &doc : stations)
            ASSERT_TRUE(save(*doc));
    auto fresh = opened(file, "Dee Fourth");
    const std::map<std::string, std::string> expected = entriesOf(*fresh);
    for (auto &doc : stations) {
        EXPECT_EQ(entriesOf(*doc), expected);
        EXPECT_TRUE(doc->EntryTreeIsSound());
    }
}

// Stations of one team file in processes of their own (this program started again with a
// station's part to play), adding and changing entries at the same time and ending while they
// hold the document's lock.
constexpr int kTeamStations = 3;
constexpr int kTeamRounds = 3;
constexpr const char *kTeamStationVariable = "QV_TEAM_STATION";

// Station 2 in round 1 gets S2E1. No two stations share a name, so their saves raise no question
// and the final content can be worked out in advance.
std::string stationEntry(int station, int round)
{
    return "S" + std::to_string(station) + "E" + std::to_string(round);
}

// Starts this program again with its role in an environment variable and returns without waiting.
// The caller owns the process and has to collect it, because destroying a QProcess kills one that
// is still running.
std::unique_ptr<QProcess> startTeamStation(const std::string &file, int station)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.remove(QStringLiteral("GTEST_OUTPUT"));
    // The child splits this text at the bar and insists on two parts, so the path itself must not
    // contain one.
    environment.insert(QLatin1String(kTeamStationVariable),
                       QString::fromStdString(file) + QLatin1Char('|') + QString::number(station));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=Consolidation.DISABLED_TeamStation"),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
    return process;
}

// The part a started station plays: station -1 only opens the file and ends holding its lock;
// the others add an entry each round and change the one of the round before, saving each round
// until the save goes through, and end holding the lock. Exit codes: 3 as planned, 4 the file
// never opened, 5 a save never went through.
TEST_F(Consolidation, DISABLED_TeamStation)
{
    const QStringList role = qEnvironmentVariable(kTeamStationVariable).split(QLatin1Char('|'));
    ASSERT_EQ(role.size(), 2);
    const std::string file = role[0].toStdString();
    const int station = role[1].toInt();
    // Waits 3 milliseconds between tries whatever time is asked for, so that stations competing
    // for the lock do not drag out the test.
    SetLockRetryWaiter([](int) { ::usleep(3000); });
    std::unique_ptr<TDataDoc> doc;
    for (int attempt = 0; attempt < 2000 && !doc; ++attempt) {
        // The file may be busy with another station, so a failed open is an expected event. Its
        // document is dropped and a new one is tried after a short pause.
        auto tried = opened(file, "Station " + std::to_string(station));
        if (OpenSucceeded)
            doc = std::move(tried);
        else
            ::usleep(2000);
    }
    if (!doc)
        std::_Exit(4);
    for (int round = 0; station >= 0 && round < kTeamRounds; ++round) {
        add(*doc, stationEntry(station, round), stationEntry(station, round) + " added\r");
        // Round 1 changes the entry of round 0 and round 2 that of round 1. The entry of the last
        // round is left as it was added.
        if (round > 0)
            change(*doc, stationEntry(station, round - 1), stationEntry(station, round - 1) + " changed\r");
        bool saved = false;
        // The edits are made once, outside this loop. A refused save keeps them pending, so trying
        // again neither loses nor repeats them.
        for (int attempt = 0; attempt < 2000 && !saved; ++attempt) {
            saved = save(*doc);
            if (!saved)
                ::usleep(2000);
        }
        if (!saved) {
            // The child's standard output is discarded, while its error channel reaches the
            // parent, so the messages are printed there.
            for (const std::string &box : boxes)
                std::fprintf(stderr, "station %d: %s\n", station, box.c_str());
            std::_Exit(5);
        }
    }
    for (int attempt = 0; attempt < 2000 && !team(*doc).ReadCommon(true); ++attempt)
        ::usleep(2000);
    // _Exit runs no destructors, so the lock is still held when the process is gone. Code 6 means
    // that the lock could not be had in the end.
    std::_Exit(doc->HoldsLock() ? 3 : 6);
}

// Begins with a lock whose holder is gone, then lets three stations work at once. Each of them
// also ends holding the lock, so the others have to take it over to finish.
TEST_F(Consolidation, StationsInProcessesOfTheirOwnKeepEveryChangeAndOutliveEndedHolders)
{
    const std::string file = created();
    // A station that ended while it held the lock, before the others began.
    {
        auto first = startTeamStation(file, -1);
        ASSERT_TRUE(first->waitForFinished(120'000));
        ASSERT_EQ(first->exitCode(), 3);
    }
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 0; s < kTeamStations; ++s)
        stations.push_back(startTeamStation(file, s));
    // A bound on the whole run, so that a station that waits for ever fails the test instead of
    // hanging it; far beyond what the run needs.
    const QDeadlineTimer deadline(240'000);
    std::vector<bool> done(stations.size(), false);
    std::size_t ended = 0;
    // Polled in turn, so that each station is collected as it ends.
    while (ended < stations.size() && !deadline.hasExpired()) {
        for (std::size_t s = 0; s < stations.size(); ++s) {
            // The wait of 20 milliseconds keeps one slow station from holding up the rest, and
            // done keeps a station already collected from being waited for or counted again.
            if (done[s] || !stations[s]->waitForFinished(20))
                continue;
            done[s] = true;
            ++ended;
            EXPECT_EQ(stations[s]->exitStatus(), QProcess::NormalExit) << "station " << s;
            EXPECT_EQ(stations[s]->exitCode(), 3) << "station " << s;
        }
    }
    for (std::size_t s = 0; s < stations.size(); ++s) {
        EXPECT_TRUE(done[s]) << "station " << s << " hangs";
        if (!done[s]) {
            // Killed and collected here, so that no child goes on working on the file after the
            // test has failed.
            stations[s]->kill();
            stations[s]->waitForFinished();
        }
    }

    // Every station ended holding the lock; a new one takes it over and finds every change.
    SetLockRetryWaiter([](int) { ::usleep(3000); });
    auto fresh = opened(file, "Checker");
    ASSERT_TRUE(OpenSucceeded);
    std::map<std::string, std::string> expected{{"Customer", "Definition of Customer\r"},
                                                {"Invoice", "Definition of Invoice\r"},
                                                {"Order", "Definition of Order\r"}};
    // With three rounds, the entries of rounds 0 and 1 were changed in the round after them, while
    // that of round 2 still has its added text.
    for (int s = 0; s < kTeamStations; ++s)
        for (int round = 0; round < kTeamRounds; ++round)
            expected[stationEntry(s, round)] = stationEntry(s, round)
                                               + (round + 1 < kTeamRounds ? " changed\r" : " added\r");
    EXPECT_EQ(entriesOf(*fresh), expected);
    EXPECT_TRUE(fresh->EntryTreeIsSound());
}

// A station killed while it writes the team file: its process ends after the k-th region of its
// save, without a word and holding the lock, as `kill -9` ends it. Exit codes: 9 ended as planned,
// 3 the save finished before that region, 4 the file never opened.
constexpr const char *kKilledStationVariable = "QV_TEAM_KILLED_STATION";

// Makes two edits, one added entry and one changed, so that the parent can tell a save that took
// effect whole from one that did so in part.
TEST_F(Consolidation, DISABLED_KilledWhileWriting)
{
    const QStringList role = qEnvironmentVariable(kKilledStationVariable).split(QLatin1Char('|'));
    ASSERT_EQ(role.size(), 2);
    const int region = role[1].toInt();
    SetLockRetryWaiter([](int) { ::usleep(3000); });
    auto doc = opened(role[0].toStdString(), "Killed Station");
    if (!OpenSucceeded)
        std::_Exit(4);
    add(*doc, "Killed" + std::to_string(region), "Added before the kill\r");
    change(*doc, "Order", "Changed before kill " + std::to_string(region) + "\r");
    int written = 0;
    // The counter rises with each call during the save, so region 1 ends the process at the first
    // one. If the save makes fewer calls than that, it returns and the code below reports 3.
    SetTeamWriteObserver([&written, region] {
        if (++written == region)
            std::_Exit(9);
    });
    save(*doc);
    std::_Exit(3);
}

// A kill at any point of a save leaves the file as it was before the save or as the save made it:
// without the journal, a station killed after the entry records were written left records that
// point past the content area, which the next station had to offer to clear.
TEST_F(Consolidation, AStationKilledWhileItWritesLeavesASoundFileThatTheOthersGoOnWith)
{
    const std::string file = created();
    SetLockRetryWaiter([](int) { ::usleep(3000); });
    // The temporary document is closed at the end of this statement, before the first station is
    // started.
    std::map<std::string, std::string> expected = entriesOf(*opened(file, "Checker"));
    ASSERT_TRUE(OpenSucceeded);
    int killedMidSave = 0;
    int countedFrom = 0;
    int killedAfterItCounted = 0;
    // Each pass kills one region later than the pass before, on the same file, so the damage of
    // one kill would show up in all the passes after it. The loop ends at the first save that
    // finishes, with 40 as its limit.
    for (int region = 1; region <= 40; ++region) {
        SCOPED_TRACE(region);
        QProcess station;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
            environment.remove(QLatin1String(name));
        environment.insert(QLatin1String(kKilledStationVariable),
                           QString::fromStdString(file) + QLatin1Char('|') + QString::number(region));
        station.setProcessEnvironment(environment);
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.setStandardOutputFile(QProcess::nullDevice());
        station.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=Consolidation.DISABLED_KilledWhileWriting"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(station.waitForFinished(120'000));
        ASSERT_TRUE(station.exitCode() == 9 || station.exitCode() == 3) << station.exitCode();
        const bool finished = station.exitCode() == 3;
        killedMidSave += finished ? 0 : 1;

        // The next station takes the dead station's lock over and finds a sound file: every entry
        // of the saves before, each once; of the killed save at most its own changes.
        boxes.clear();
        auto checker = opened(file, "Checker");
        ASSERT_TRUE(OpenSucceeded);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_TRUE(checker->EntryTreeIsSound());
        std::map<std::string, std::string> found = entriesOf(*checker);
        // Two entries of one name fall together in the map, so an entry stored twice shows up as a
        // count higher than the map's size.
        EXPECT_EQ(checker->fState.NumberOfEntries, std::int32_t(found.size()));
        // Of the killed save all or nothing: its added entry and its changed one come together, and
        // once a save counts at one kill point it counts at every later one.
        const std::string killed = "Killed" + std::to_string(region);
        const bool counted = found.count(killed) == 1;
        EXPECT_EQ(found["Order"], counted ? "Changed before kill " + std::to_string(region) + "\r" : expected["Order"]);
        // A save that ran to its end must have taken effect, while one cut short may have gone
        // either way.
        EXPECT_TRUE(counted || !finished);
        EXPECT_TRUE(counted || countedFrom == 0) << "counted from kill point " << countedFrom;
        if (counted && countedFrom == 0)
            countedFrom = region;
        killedAfterItCounted += counted && !finished ? 1 : 0;
        // With the added entry taken out and Order set back, both traces of the killed save are
        // gone, and everything else must be as it was before.
        found.erase(killed);
        found["Order"] = expected["Order"];
        EXPECT_EQ(found, expected);

        // It saves a change of its own, and a station opening afterwards has it all.
        add(*checker, "Check" + std::to_string(region), "After the kill\r");
        ASSERT_TRUE(save(*checker));
        // Taken from the checker after its save, so that it includes the killed station's changes
        // if they counted. The next pass then starts from what the file really holds.
        expected = entriesOf(*checker);
        checker.reset();
        auto fresh = opened(file, "Fresh");
        ASSERT_TRUE(OpenSucceeded);
        EXPECT_EQ(entriesOf(*fresh), expected);
        EXPECT_TRUE(fresh->EntryTreeIsSound());
        // A later kill point would not be reached either, so further passes would show nothing
        // new.
        if (finished)
            break;
    }
    // At least four kill points must fall inside a save, or the loop would have tested hardly any
    // state of a half-written file.
    EXPECT_GT(killedMidSave, 3) << "a save writes several regions";
    // A save that counted before its station was killed was finished by the next one.
    EXPECT_GT(killedAfterItCounted, 0);
}

} // namespace

namespace {

// The name of the first parameter is the one thing that varies, so two versions of the record
// differ in a single field, and a comparison fails if an old one is kept.
MemberRecord findRecord(const char *firstParameter)
{
    MemberRecord record;
    record.Name = "Order.find";
    record.Operation = true;
    record.Type = "Order *";
    record.Parameters = {{firstParameter, "string", "const", "\"x\""}, {"exact", "bool", "", "false"}};
    record.Access = "public";
    record.Views = {{1, "0123456789abcdef"}};
    return record;
}

// Returns a copy, so the result does not depend on the document staying open. A name that is not
// found and an entry without a record both give no value.
std::optional<MemberRecord> recordOf(const TDataDoc &doc, const char *name)
{
    const TDDEntry *e = doc.EntryAt(doc.FindEntryID(name));
    if (!e || !e->Member)
        return std::nullopt;
    return *e->Member;
}

} // namespace

// A class member's record is part of its entry in the team file: a member added at one station
// reaches the other with its record through the change records, a record changed there comes
// back the same way, and a third station opening the file finds every record in the entries.
TEST_F(Consolidation, AMembersRecordTravelsBetweenStationsWithItsEntry)
{
    const std::string file = created();
    auto ann = opened(file);
    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);

    add(*ann, "Order.find", "#CPlusDetails\rArguments: const std::string & key = \"x\", bool exact = false\r##");
    // The record is attached after add has made the change record and before the save, so the test
    // relies on the save taking it from the entry as it stands then.
    ann->EntryAt(ann->FindEntryID("Order.find"))->Member = std::make_unique<MemberRecord>(findRecord("key"));
    ASSERT_TRUE(save(*ann));
    ASSERT_TRUE(save(*bob));
    EXPECT_EQ(recordOf(*bob, "Order.find"), findRecord("key"));

    const std::int32_t id = bob->FindEntryID("Order.find");
    // Written out instead of using change, because the definition is to stay as it is: a
    // difference in the record alone must be enough to travel.
    team(*bob).AddChangeRec(DictionaryTeamApi::kChanged, id);
    bob->EntryAt(id)->Member = std::make_unique<MemberRecord>(findRecord("name"));
    bob->BumpChangeCount();
    ASSERT_TRUE(save(*bob));
    ASSERT_TRUE(save(*ann));
    EXPECT_EQ(recordOf(*ann, "Order.find"), findRecord("name"));

    auto cid = opened(file, "Cid Third");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(recordOf(*cid, "Order.find"), findRecord("name"));
    EXPECT_EQ(recordOf(*cid, "Order"), std::nullopt) << "an entry without a record takes none";
    EXPECT_TRUE(cid->EntryAt(cid->FindEntryID("Order.find"))->References.isNull())
        << "the list written only to carry the record is no list";
}
