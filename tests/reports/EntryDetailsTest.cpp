// List Entry Details: the fields and sections the Definitions define, the stored orders, the
// filters, the sort (its progress and its ties), Add To Selection with its conditions and scripts,
// the Text and HTML reports, the set-ups and the dialog's rules.

#include "platform/FilePath.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/lists/EntryDetailsDialog.h"
#include "reports/lists/EntryDetailsReport.h"
#include "reports/text/TDDTextCom.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/records/ExchangeSort.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/services/ServiceTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace entrydetailstest {

// Tests the entry details report on three levels: the list model by itself, the dialog's controls
// without showing it, and command 553 as a whole, where an asker works the dialog in place of a
// user. Progress and scripts are replaced by recorders that write into logs kept by the fixture,
// because the recorders are made and dropped by the code under test. SetUp fills a requirement
// document with four entries shared by many of the tests. Options, handlers, slots and the report
// buffer are global and are reset around each test.
constexpr CommandNumber kEntryDetails = 553;

// Builds a definition as it is stored: a line with "#" and a name opens a block, "##" closes it,
// and the details are "Name: value" lines between them. With an empty description the whole block
// is left out, so the entry lacks the section instead of having an empty one.
std::string requirementText(const std::string &priority, const std::string &status, const std::string &description)
{
    std::string text = "#Details\rPriority: " + priority + "\rStatus: " + status + "\r##\r";
    if (!description.empty())
        text += "#Description\r" + description + "\r##\r";
    return text;
}

// What the progress of each step showed.
struct ProgressLog {
    std::vector<std::string> labels;
    std::vector<std::string> messages;
    int cancelAfter = -1; // cancel once this many messages were written
};

// Holds its log by reference, because the object is gone when the test looks at the results. The
// log has to outlive it.
class RecordingProgress : public EntryDetailsProgress {
public:
    explicit RecordingProgress(ProgressLog &log) : fLog(log) {}
    void Show(const std::string &label) override { fLog.labels.push_back(label); }
    void Message(const std::string &text) override { fLog.messages.push_back(text); }
    bool Cancelled() override
    {
        // A negative limit turns cancelling off. With a limit of 1 the first message is still
        // written and the next question is answered with yes.
        return fLog.cancelAfter >= 0 && static_cast<int>(fLog.messages.size()) >= fLog.cancelAfter;
    }

private:
    ProgressLog &fLog;
};

// Scripts that exist by name; a run answers through `answer` and records what it was handed.
struct ScriptLog {
    std::vector<std::string> existing;
    std::vector<std::string> asked;
    std::vector<std::string> handed;
    // The default answer is an empty text, which leaves an entry unchecked when a script is used
    // to select.
    std::function<std::string(const std::string &)> answer = [](const std::string &) { return std::string(); };
};

class FakeScripts : public EntryDetailsScripts {
public:
    explicit FakeScripts(ScriptLog &log) : fLog(log) {}
    bool Exists(const std::string &name) override
    {
        // The question is logged before the lookup, so a test can tell a name that was not found
        // from one that was never asked for. The comparison is exact, case included.
        fLog.asked.push_back(name);
        return std::find(fLog.existing.begin(), fLog.existing.end(), name) != fLog.existing.end();
    }
    std::string Run(const std::string &, const std::string &exchange) override
    {
        // The script name is ignored here; what the tests look at is the exchange text handed
        // over.
        fLog.handed.push_back(exchange);
        return fLog.answer(exchange);
    }

private:
    ScriptLog &fLog;
};

// Joins name and check mark, so a checked Status reads "Status+" and one comparison covers both
// order and marks.
std::vector<std::string> texts(const std::vector<CheckedName> &items)
{
    std::vector<std::string> out;
    for (const CheckedName &item : items)
        out.push_back(item.Text + (item.Checked ? "+" : ""));
    return out;
}

std::vector<std::string> names(const std::vector<EntryDetailsItem> &entries, bool checkedOnly = false)
{
    std::vector<std::string> out;
    for (const EntryDetailsItem &entry : entries)
        if (!checkedOnly || entry.Checked)
            out.push_back(entry.Name);
    return out;
}

// A team file that records what the command asks of it.
class RecordingTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    void AddChangeRec(std::int16_t, std::int32_t) override {}
    void FreezeForOthers() override {}
    bool ReadCommon() override
    {
        // Counts the attempt even when it is refused. With grant false the command is told that
        // the common state could not be read.
        ++reads;
        return grant;
    }
    // Keeps the flag of each call, so the list shows both how often the state was written and
    // whether it was bumped.
    void WriteCommon(bool bump) override { writes.push_back(bump); }
    bool grant = true;
    int reads = 0;
    std::vector<bool> writes;
};

class EntryDetailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog stores its state in the global options, so a test starts from factory values
        // and not from what the one before it chose.
        SetFactoryDefaults();
        // Boxes are recorded and answered with OK, so a message cannot leave a test waiting for a
        // user.
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Ok;
        });
        // Both makers capture this and fill the fixture's logs, so TearDown takes them out again
        // before the fixture goes.
        SetEntryDetailsTestSeams([this] { return std::make_unique<RecordingProgress>(progress); },
                                 [this] { return std::make_unique<FakeScripts>(scripts); });
        reportRoutines.Replace(RegisterTextReportRoutine, kEntryDetails, DoListEntryFieldsSections);
        FreeReportBuffer();
        ListToDisk = false;
        AppendTextToReport = false;
        // Added out of name order so that a list in name order shows real sorting. The entries
        // also differ in what they lack: REQ-2 has no Description and REQ-4 has neither Priority
        // nor Status. The text of REQ-1 ends in blanks and a line end, which the two report
        // formats treat differently.
        add(rqt, "REQ-3", requirementText("High", "Open", "Third <b> & more"));
        add(rqt, "REQ-1", requirementText("Low", "Done", "First\rsecond line   \r"));
        add(rqt, "REQ-2", requirementText("High", "Open", ""));
        add(rqt, "REQ-4", "#Comments\rnothing yet\r##\r");
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        SetEntryDetailsTestSeams(nullptr, nullptr);
        SetEntryDetailsDialogAsker(nullptr);
        SetEntryDetailsSetupAsker(nullptr);
        ResetTextReportRoutines();
        // A test may have registered a dictionary that was a local variable, and no slot may go on
        // pointing to it.
        ResetDocumentSlots();
        FreeReportBuffer();
        LastError = 0;
    }

    static TDDEntry *add(TDictDoc &document, const std::string &name, const std::string &definition)
    {
        TDDEntry *entry = document.AddEntry(name);
        if (entry)
            entry->Definition = definition;
        return entry;
    }

    // Makes a new recorder for each step that asks for one, all of them writing into the same log.
    EntryDetailsProgressMaker recorder()
    {
        return [this] { return std::make_unique<RecordingProgress>(progress); };
    }

    // The report the model writes for the checked entries into a fresh report.
    std::string write(const EntryDetailsList &list, const EntryDetailsChoice &choice,
                      EntryDetailsOutcome *outcome = nullptr)
    {
        FreeReportBuffer();
        // The model writes through the global report object, so one has to be made here. Whatever
        // an earlier step left is freed first, and deleting a null pointer does nothing.
        delete FastReport;
        FastReport = new TFastReport;
        FastReport->Init();
        const EntryDetailsOutcome result = list.WriteReport(choice, recorder());
        if (outcome)
            *outcome = result;
        FastReport->Finish();
        delete FastReport;
        // Cleared after the delete, or the delete at the start of the next call would free the
        // same object twice.
        FastReport = nullptr;
        return ReportBuffer;
    }

    // Runs command 553 on the document; the asker works the dialog.
    std::string run(TDictDoc &document, EntryDetailsDialogAsker asker)
    {
        // Has to be in place before Doit, which is where the command asks it to work the dialog.
        SetEntryDetailsDialogAsker(std::move(asker));
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&document, nullptr, kEntryDetails, nullptr);
        command.Doit();
        // Taken from the command before it goes out of scope, so that tests can tell a finished
        // report from an abandoned one.
        done = command.fDoneIt;
        return ReportBuffer;
    }

    TRqtDoc rqt;
    ProgressLog progress;
    ScriptLog scripts;
    std::vector<std::string> boxes;
    bool done = false;
    ServiceReplacement reportRoutines;
};

TEST_F(EntryDetailsTest, DefinitionsGiveFieldsSectionsAndTheirListsOnce)
{
    EntryDetailsList list(rqt);
    list.CollectFieldsAndSections();
    // Name leads the fields although no Definition contains it. Priority and Status stand in three
    // of the Definitions and are still listed once.
    EXPECT_EQ(texts(list.Fields), (std::vector<std::string>{"Name", "Priority", "Status"}));
    EXPECT_EQ(texts(list.Sections), (std::vector<std::string>{"Description", "Comments"}));
    // Sorting is offered by field only, while conditions may look at fields and sections, in that
    // order.
    EXPECT_EQ(list.SortFields, (std::vector<std::string>{"Name", "Priority", "Status"}));
    EXPECT_EQ(list.ConditionFields,
              (std::vector<std::string>{"Name", "Priority", "Status", "Description", "Comments"}));
}

TEST_F(EntryDetailsTest, StoredOrdersCheckAndLeadWhileMissingNamesChangeNothingElse)
{
    struct Case {
        std::string stored;
        std::vector<std::string> expected;
    };
    // Stored names move to the front in their stored order and are checked; the rest follow
    // unchecked in the order they had. With "Gone|Owner|Missing|Priority" the two unknown names
    // are passed over, leaving Owner and Priority in front of Name and Status.
    const Case cases[] = {
        {"", {"Name", "Priority", "Status", "Owner"}},
        {"Status|Name", {"Status+", "Name+", "Priority", "Owner"}},
        {"Gone|Owner|Missing|Priority", {"Owner+", "Priority+", "Name", "Status"}},
        {"Gone", {"Name", "Priority", "Status", "Owner"}},
    };
    for (const Case &c : cases) {
        // Built anew for each row, because ApplyStoredOrder rearranges the list it is given.
        std::vector<CheckedName> fields{{"Name"}, {"Priority"}, {"Status"}, {"Owner"}};
        EntryDetailsList::ApplyStoredOrder(fields, c.stored);
        EXPECT_EQ(texts(fields), c.expected) << c.stored;
    }
}

TEST_F(EntryDetailsTest, TypesFilterDictionariesOnlyAndNamespacesIgnoreCase)
{
    TDataDoc dictionary;
    add(dictionary, "Sales:Order", "")->Type = 1;
    add(dictionary, "sales:Invoice", "")->Type = 2;
    add(dictionary, "Stock:Item", "")->Type = 1;
    add(dictionary, "Plain", "")->Type = 4;
    add(dictionary, "Untyped", ""); // on no diagram: no kind
    EntryDetailsList list(dictionary);
    // Mask 1 takes the two entries of type 1. Types 2 and 4 do not match it, and Untyped has no
    // kind that could.
    list.FillEntries(1, true, {});
    EXPECT_EQ(names(list.Entries), (std::vector<std::string>{"Sales:Order", "Stock:Item"}));
    // Every kind chosen (the factory mask) lists the entries of no kind too.
    list.FillEntries(0x7FFFFFFF, true, {});
    EXPECT_EQ(names(list.Entries),
              (std::vector<std::string>{"Plain", "sales:Invoice", "Sales:Order", "Stock:Item", "Untyped"}));
    // With the flag for all namespaces off, the given names decide. SALES takes in both spellings,
    // and Plain and Untyped drop out because they have no namespace.
    list.FillEntries(0xFFFFFFFF, false, {"SALES"});
    EXPECT_EQ(names(list.Entries), (std::vector<std::string>{"sales:Invoice", "Sales:Order"}));
    // Without the flag and without a name nothing qualifies, so the list is empty and not
    // complete.
    list.FillEntries(0xFFFFFFFF, false, {});
    EXPECT_TRUE(list.Entries.empty());

    // Requirement documents have no entry types: the mask is not looked at.
    EntryDetailsList requirements(rqt);
    requirements.FillEntries(0, true, {});
    EXPECT_EQ(requirements.Entries.size(), 4u);
}

TEST_F(EntryDetailsTest, SortByDetailFieldUpperCasedKeepsTheExchangeSortTiesAndClearsChecks)
{
    // Written in lower case so that its key equals the others only once it is upper-cased.
    add(rqt, "REQ-0", requirementText("high", "Open", ""));
    EntryDetailsList list(rqt);
    list.FillEntries(0xFFFFFFFF, true, {});
    // Everything is checked beforehand, so the empty result at the end shows that sorting took the
    // marks away.
    for (EntryDetailsItem &entry : list.Entries)
        entry.Checked = true;
    ASSERT_TRUE(list.SortEntries("Priority", recorder()));
    // Keys: REQ-0 HIGH, REQ-1 LOW, REQ-2 HIGH, REQ-3 HIGH, REQ-4 "" (name order before the sort).
    std::vector<std::string> keys;
    for (const char *name : {"REQ-0", "REQ-1", "REQ-2", "REQ-3", "REQ-4"})
        keys.push_back(std::string(name) == "REQ-1" ? "LOW" : std::string(name) == "REQ-4" ? "" : "HIGH");
    std::vector<std::string> expected;
    // The order of the three equal HIGH keys depends on the exchange sort, so it is computed with
    // the same function instead of being written out. An index into the keys is also the number in
    // the entry's name, which turns index 4 into REQ-4.
    for (const std::uint32_t i : ExchangeSortOrder(keys))
        expected.push_back("REQ-" + std::to_string(i));
    EXPECT_EQ(names(list.Entries), expected);
    // These two places do not depend on ties: the empty key sorts before the others and LOW comes
    // after HIGH.
    EXPECT_EQ(expected.front(), "REQ-4");
    EXPECT_EQ(expected.back(), "REQ-1");
    EXPECT_TRUE(names(list.Entries, true).empty());
}

TEST_F(EntryDetailsTest, SortAndReportShowProgressOnlyPastTheirThresholds)
{
    struct Case {
        int entries;
        bool sortShown;
        bool reportShown;
    };
    // The two limits lie one entry apart. At 1001 entries the report shows its progress and the
    // sort does not yet, and at 1002 both do.
    const Case cases[] = {{1000, false, false}, {1001, false, true}, {1002, true, true}};
    for (const Case &c : cases) {
        TRqtDoc big;
        big.GrowEntryTable(c.entries + 10);
        // Starting at 100000 gives all names the same number of digits, so their order as text is
        // also their order as numbers.
        for (int i = 0; i < c.entries; ++i)
            add(big, "R" + std::to_string(100000 + i), requirementText(std::to_string(i % 7), "Open", ""));
        EntryDetailsList list(big);
        list.FillEntries(0xFFFFFFFF, true, {});
        ASSERT_EQ(list.Entries.size(), std::size_t(c.entries));
        // Empties the log and sets cancelAfter back to -1, so what is seen next belongs to the
        // next step alone.
        progress = {};
        ASSERT_TRUE(list.SortEntries("Priority", recorder()));
        EXPECT_EQ(!progress.labels.empty(), c.sortShown) << c.entries;
        if (c.sortShown) {
            EXPECT_EQ(progress.labels.front(), "Sorting Entries By Field");
        }
        progress = {};
        write(list, {{"Name"}, {}, EntryDetailsFormat::Text});
        EXPECT_EQ(!progress.labels.empty(), c.reportShown) << c.entries;
        if (c.reportShown) {
            EXPECT_EQ(progress.labels.front(), "Generating Report");
            // No entry is checked here, so none is written, yet the count still runs over the
            // whole list: for 1001 entries the last message is "...Listing entry 1001 of 1001".
            EXPECT_EQ(progress.messages.back(),
                      "...Listing entry " + std::to_string(c.entries) + " of " + std::to_string(c.entries));
        }
    }
}

TEST_F(EntryDetailsTest, CancelledSortKeepsTheOrderAndCancelledReportWritesNothing)
{
    TRqtDoc big;
    big.GrowEntryTable(1200);
    // The priorities run against the names, so a completed sort would change the order and the
    // comparison with the old one has something to detect. With 1100 entries the sort is past its
    // limit for showing progress, which gives it a progress object to ask about cancelling.
    for (int i = 0; i < 1100; ++i)
        add(big, "R" + std::to_string(1000 + i), requirementText(std::to_string(1099 - i), "Open", ""));
    EntryDetailsList list(big);
    list.FillEntries(0xFFFFFFFF, true, {});
    const std::vector<std::string> before = names(list.Entries);
    progress.cancelAfter = 1;
    EXPECT_FALSE(list.SortEntries("Priority", recorder()));
    EXPECT_EQ(names(list.Entries), before);

    for (EntryDetailsItem &entry : list.Entries)
        entry.Checked = true;
    progress = {};
    // Lets the report get through several entries first, so that it is cancelled on its way and
    // not at the start.
    progress.cancelAfter = 10;
    // Starts as Done so that Cancelled can come only from the call.
    EntryDetailsOutcome outcome = EntryDetailsOutcome::Done;
    write(list, {{"Name"}, {}, EntryDetailsFormat::Text}, &outcome);
    EXPECT_EQ(outcome, EntryDetailsOutcome::Cancelled);
}

TEST_F(EntryDetailsTest, ConditionsCompareLowerCasedWithWordsPatternsAndNegation)
{
    struct Case {
        const char *condition;
        const char *text;
        const char *value;
        bool holds;
    };
    // Text and value are compared without regard to case, and *, % and ? work as wildcards, so
    // High equals "h*" and "h%gh". The word forms need a word boundary at both ends: motor is no
    // word in "motorway", but it is one in "motor, stops". A pattern has to fit a word too, so
    // "m*r" fails on "motorway" and holds for "a motor way". The "not" forms turn the result
    // round, and an unknown condition does not hold even for equal texts.
    const Case cases[] = {
        {"equals", "High", "high", true},
        {"equals", "Higher", "high", false},
        {"not equal", "Higher", "high", true},
        {"equals", "High", "h*", true},
        {"equals", "High", "h%gh", true},
        {"contains", "The motor stops", "MOTOR", true},
        {"contains", "The motorway", "motor", true},
        {"contains word", "The motorway", "motor", false},
        {"contains word", "The motor, stops", "motor", true},
        {"not contain word", "The motorway", "motor", true},
        {"not contain", "The motorway", "motor", false},
        {"contains", "The motorway", "m?tor", true},
        {"contains word", "a motorway", "m*r", false},
        {"contains word", "a motor way", "m*r", true},
        {"unknown", "High", "high", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryConditionHolds(c.condition, c.text, c.value), c.holds)
            << c.condition << " '" << c.text << "' '" << c.value << "'";
}

TEST_F(EntryDetailsTest, AddToSelectionReadsSectionsBeforeFieldsAndNeverClearsChecks)
{
    EntryDetailsList list(rqt);
    list.FillEntries(0xFFFFFFFF, true, {});
    // Checked by hand first, so its mark after both calls shows that a selection adds to what is
    // there.
    list.Entries.back().Checked = true; // REQ-4
    // REQ-2 and REQ-3 have the priority High. The script argument may be null because this
    // condition runs no script.
    ASSERT_EQ(list.AddToSelection("Priority", "equals", "HIGH", nullptr), EntryDetailsOutcome::Done);
    EXPECT_EQ(names(list.Entries, true), (std::vector<std::string>{"REQ-2", "REQ-3", "REQ-4"}));
    // Only REQ-1 has the word, and it stands on the second line of its Description, so the whole
    // section is searched.
    ASSERT_EQ(list.AddToSelection("Description", "contains word", "second", nullptr), EntryDetailsOutcome::Done);
    EXPECT_EQ(names(list.Entries, true), (std::vector<std::string>{"REQ-1", "REQ-2", "REQ-3", "REQ-4"}));
}

TEST_F(EntryDetailsTest, RunScriptChecksWhatTheScriptAnswersAndRefusesPathsBeforeLooking)
{
    EntryDetailsList list(rqt);
    list.FillEntries(0xFFFFFFFF, true, {});
    FakeScripts fake(scripts);
    // The only script that exists has a name in lower case, while the call below asks for
    // "Pick.HS".
    scripts.existing = {"pick.hs"};
    scripts.answer = [](const std::string &exchange) { return exchange == "REQ-3" ? "yes" : ""; };
    // FakeScripts compares names exactly, so the value must reach it in lower case for the script
    // to be found. An entry is checked when the answer is not empty, which here holds for REQ-3.
    EXPECT_EQ(list.AddToSelection("Name", kRunScriptCondition, "Pick.HS", &fake), EntryDetailsOutcome::Done);
    EXPECT_EQ(names(list.Entries, true), (std::vector<std::string>{"REQ-3"}));
    // The field is Name, so the text handed over is the name of the entry, with one run per entry
    // in list order.
    EXPECT_EQ(scripts.handed, (std::vector<std::string>{"REQ-1", "REQ-2", "REQ-3", "REQ-4"}));

    struct Case {
        const char *value;
        EntryDetailsOutcome outcome;
    };
    // A script has to be named by a plain file name. Both kinds of slash, a drive colon, ".." and
    // an empty value are refused, whereas "gone.hs" is well formed and merely absent.
    const Case cases[] = {
        {"gone.hs", EntryDetailsOutcome::MissingScript},
        {"../pick.hs", EntryDetailsOutcome::RefusedScriptName},
        {"sub/pick.hs", EntryDetailsOutcome::RefusedScriptName},
        {"..\\pick.hs", EntryDetailsOutcome::RefusedScriptName},
        {"c:pick.hs", EntryDetailsOutcome::RefusedScriptName},
        {"..", EntryDetailsOutcome::RefusedScriptName},
        {"", EntryDetailsOutcome::RefusedScriptName},
    };
    for (const Case &c : cases) {
        // The logs grow over the whole test, so they are emptied before each row to count that row
        // alone.
        scripts.asked.clear();
        scripts.handed.clear();
        EXPECT_EQ(list.AddToSelection("Name", kRunScriptCondition, c.value, &fake), c.outcome) << c.value;
        EXPECT_TRUE(scripts.handed.empty()) << c.value;
        // A refused name is never even looked up; a missing one is looked up once, not per entry.
        EXPECT_EQ(scripts.asked.size(), c.outcome == EntryDetailsOutcome::MissingScript ? 1u : 0u) << c.value;
    }
}

TEST_F(EntryDetailsTest, TextReportListsCheckedFieldsAndSectionsOfCheckedEntries)
{
    EntryDetailsList list(rqt);
    list.FillEntries(0xFFFFFFFF, true, {});
    // The list is in name order whatever order the entries were added in, so index 0 is REQ-1 and
    // index 3 is REQ-4.
    list.Entries[0].Checked = true; // REQ-1
    list.Entries[3].Checked = true; // REQ-4
    // What an entry lacks is left out together with its label: REQ-4 has no Priority, Status or
    // Description, so its name is followed directly by its Comments.
    const std::string report =
        write(list, {{"Name", "Priority", "Status"}, {"Description", "Comments"}, EntryDetailsFormat::Text});
    // A section's text as it stands (its own line ends kept), then a line end and the empty line.
    EXPECT_EQ(report, "Name: REQ-1\rPriority: Low\rStatus: Done\rDescription:\rFirst\rsecond line   \r\r\r\r"
                      "Name: REQ-4\rComments:\rnothing yet\r\r\r");
}

TEST_F(EntryDetailsTest, HtmlReportHeadsEachEntryWithItsFirstValueAndEscapesTexts)
{
    // Name and priority both hold characters that HTML reserves, so escaping is checked in the
    // heading as well as in a list item.
    add(rqt, "A<B>&C", requirementText("Top & <1>", "Open", ""));
    EntryDetailsList list(rqt);
    list.FillEntries(0xFFFFFFFF, true, {});
    for (EntryDetailsItem &entry : list.Entries)
        entry.Checked = entry.Name == "A<B>&C" || entry.Name == "REQ-3" || entry.Name == "REQ-4";
    // Priority is listed first, so it heads the entries that have one and Name becomes an item
    // below it. REQ-4 has no priority, so its name moves up into the heading and its list stays
    // empty.
    const std::string report = write(list, {{"Priority", "Name"}, {"Description"}, EntryDetailsFormat::HTML});
    EXPECT_EQ(report, "<HTML>\r"
                      // The first field with a value heads the entry, whichever field it is.
                      "<B>Entry: </B>Top &amp; &lt;1&gt;\r<UL>\r<LI><B>Name: </B>A&lt;B&gt;&amp;C\r</UL>\r\r"
                      "<B>Entry: </B>High\r<UL>\r<LI><B>Name: </B>REQ-3\r"
                      "<LI><B>Description: </B><BR>\rThird &lt;b&gt; &amp; more\r</UL>\r\r"
                      // No value of any checked field: no "<UL>" line, but still the "</UL>".
                      "<B>Entry: </B>REQ-4\r<UL>\r</UL>\r\r"
                      "</HTML>\r");

    // Sections lose trailing blanks and line ends and break with <BR>; an entry without a field
    // value still closes its list.
    for (EntryDetailsItem &entry : list.Entries)
        entry.Checked = entry.Name == "REQ-1" || entry.Name == "REQ-4";
    EXPECT_EQ(write(list, {{"Priority"}, {"Description", "Comments"}, EntryDetailsFormat::HTML}),
              "<HTML>\r<B>Entry: </B>Low\r<UL>\r<LI><B>Description: </B><BR>\rFirst<BR>\rsecond line\r</UL>\r\r"
              "<LI><B>Comments: </B><BR>\rnothing yet\r</UL>\r\r</HTML>\r");
}

TEST_F(EntryDetailsTest, ReportSkipsEntriesThatNoLongerExist)
{
    EntryDetailsList list(rqt);
    list.FillEntries(0xFFFFFFFF, true, {});
    for (EntryDetailsItem &entry : list.Entries)
        entry.Checked = true;
    // Changed in the list alone. The document still holds REQ-2, but the report looks entries up
    // by name and finds none, as if the entry had been deleted after the list was filled.
    list.Entries[1].Name = "REQ-gone";
    EXPECT_EQ(write(list, {{"Name"}, {}, EntryDetailsFormat::Text}), "Name: REQ-1\r\rName: REQ-3\r\rName: REQ-4\r\r");
}

TEST_F(EntryDetailsTest, ShowInBrowserNeedsToDiskAndHtml)
{
    TListEntryFieldsSectionsDlg dialog(nullptr);
    dialog.Init(rqt);
    struct Case {
        bool toDisk;
        QRadioButton *format;
        bool enabled;
    };
    const Case cases[] = {
        {true, dialog.HTMLFormatBtn, true},
        {false, dialog.HTMLFormatBtn, false},
        {true, dialog.TextFormatBtn, false},
        {true, dialog.ScriptFormatBtn, false},
    };
    for (const Case &c : cases) {
        // Each row starts with the box enabled and checked, so a box found disabled or cleared
        // afterwards is the work of that row.
        dialog.ToDiskCheckBox->setChecked(true);
        dialog.HTMLFormatBtn->setChecked(true);
        dialog.FormatOrDiskClick();
        dialog.ShowBrowserCheckBox->setChecked(true);
        dialog.ToDiskCheckBox->setChecked(c.toDisk);
        c.format->setChecked(true);
        // Called by hand, because setChecked does not send the clicked signal that a user's click
        // would.
        dialog.FormatOrDiskClick();
        EXPECT_EQ(dialog.ShowBrowserCheckBox->isEnabled(), c.enabled);
        // Disabled means unchecked; enabled keeps the check mark it had.
        EXPECT_EQ(dialog.ShowBrowserCheckBox->isChecked(), c.enabled);
    }
    // The option alone does not check it when the rule disables it.
    Options().ListFieldSectionShowBrowser = true;
    Options().ListFieldSectionToDisk = false;
    // 2 is the number of the HTML form, the same value that a saved set-up holds when the HTML
    // button is checked. The format would thus allow the browser, and only the missing disk output
    // rules it out.
    Options().ListFieldSectionFormat = 2;
    dialog.Init(rqt);
    EXPECT_FALSE(dialog.ShowBrowserCheckBox->isChecked());
    // A requirement document has no entry types to choose from. The dialog is never shown, so
    // isVisible() would be false for all its controls; isVisibleTo asks whether the button would
    // appear if the dialog did.
    EXPECT_FALSE(dialog.EntryTypesBtn->isVisibleTo(&dialog));
}

TEST_F(EntryDetailsTest, SetupsSaveTheDialogStateAndLoadItBack)
{
    TListEntryFieldsSectionsDlg dialog(nullptr);
    dialog.Init(rqt);
    dialog.FieldListBox->item(2)->setCheckState(Qt::Checked);   // Status
    dialog.SectionListBox->item(1)->setCheckState(Qt::Checked); // Comments
    dialog.HTMLFormatBtn->setChecked(true);
    dialog.ValueEdit->setText(QStringLiteral("high"));
    dialog.ScriptEdit->setText(QStringLiteral("list.hs"));
    dialog.EntryListSortComboBox->setCurrentText(QStringLiteral("Priority"));
    dialog.SaveSetup(3);
    // Set-ups are numbered from 1 and stored from index 0, so number 3 lies at index 2.
    const ListEntryDetailsSetupRec &saved = Options().ListEntryDetailsSetup[2];
    EXPECT_EQ(saved.Fields, "Status");
    EXPECT_EQ(saved.Sections, "Comments");
    EXPECT_EQ(saved.Format, 2);
    EXPECT_EQ(saved.FieldValue, "high");
    EXPECT_EQ(saved.Script, "list.hs");
    EXPECT_EQ(saved.EntrySort, "Priority");
    EXPECT_EQ(dialog.fSelectedSetup, 3);

    dialog.SaveSetup(0); // no radio button checked: nothing is copied
    // The dialog is changed and saved under another number before loading, so the values seen
    // afterwards must come from set-up 3 and not from what was still in the controls.
    dialog.TextFormatBtn->setChecked(true);
    dialog.ValueEdit->setText(QStringLiteral("low"));
    dialog.FieldListBox->item(0)->setCheckState(Qt::Checked);
    dialog.SaveSetup(1);
    dialog.LoadSetup(3);
    EXPECT_TRUE(dialog.HTMLFormatBtn->isChecked());
    EXPECT_EQ(dialog.ValueEdit->text(), QStringLiteral("high"));
    EXPECT_EQ(dialog.EntryListSortComboBox->currentText(), QStringLiteral("Priority"));
    // The stored order brings the checked field first.
    EXPECT_EQ(dialog.FieldListBox->item(0)->text(), QStringLiteral("Status"));
    EXPECT_EQ(dialog.FieldListBox->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.FieldListBox->item(1)->checkState(), Qt::Unchecked);
    // The sort by Priority put the entries with an empty value first.
    EXPECT_EQ(dialog.EntryListBox->item(0)->text(), QStringLiteral("REQ-4"));

    // The set-up dialog: typing a name chooses its set-up; OK stores the five names.
    TListEntryDetailsSetupDlg setups;
    setups.Init(2);
    EXPECT_EQ(setups.WhichSetup(), 2);
    // A set-up that has not been named shows a default name with its number, here 5 for the edit
    // at index 4.
    EXPECT_EQ(setups.SetupEdits[4]->text(), QStringLiteral("Untitled Setup 5"));
    setups.SetupEdits[4]->setText(QStringLiteral("Weekly"));
    // Qt sends textEdited for typing but not for setText, so the signal is sent by hand to stand
    // for the user.
    emit setups.SetupEdits[4]->textEdited(QStringLiteral("Weekly"));
    EXPECT_EQ(setups.WhichSetup(), 5);
    setups.Save();
    EXPECT_EQ(Options().ListEntryDetailsSetup[4].SetupName, "Weekly");
}

TEST_F(EntryDetailsTest, TheCommandWritesTheReportFromTheDialogAndCancelWritesNothing)
{
    // The asker does what a user would do, and its result tells the command whether to write the
    // report. OKBtnClick supplies that result, so a choice the dialog refuses also ends without a
    // report.
    const std::string report = run(rqt, [](TListEntryFieldsSectionsDlg &dialog) {
        dialog.FieldSectionComboBox->setCurrentText(QStringLiteral("Status"));
        dialog.ConditionComboBox->setCurrentText(QStringLiteral("equals"));
        dialog.ValueEdit->setText(QStringLiteral("open"));
        dialog.AddToSelectionBtnClick();
        dialog.FieldListBox->item(0)->setCheckState(Qt::Checked);
        dialog.TextFormatBtn->setChecked(true);
        return dialog.OKBtnClick();
    });
    EXPECT_TRUE(done);
    // REQ-2 and REQ-3 have the status Open, which "open" matches. The checked field at index 0 is
    // Name, so each entry gives one line and an empty one.
    EXPECT_EQ(report, "Name: REQ-2\r\rName: REQ-3\r\r");
    // OK also stores the choices in the options, where the next dialog finds them.
    EXPECT_EQ(Options().ListFieldSectionFields, "Name");
    EXPECT_EQ(Options().ListFieldSectionFieldName, "Status");

    EXPECT_EQ(run(rqt, [](TListEntryFieldsSectionsDlg &) { return false; }), "");
    EXPECT_FALSE(done);
}

TEST_F(EntryDetailsTest, AMissingScriptIsReportedOncePerRunAndTheScriptFormHandsItsExchange)
{
    run(rqt, [](TListEntryFieldsSectionsDlg &dialog) {
        dialog.ConditionComboBox->setCurrentText(QString::fromLatin1(kRunScriptCondition));
        dialog.ValueEdit->setText(QStringLiteral("absent.hs"));
        dialog.AddToSelectionBtnClick();
        return false;
    });
    // There are four entries and still one box, since the script is looked up once for the whole
    // selection.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not be found in your HTML Scripts folder"), std::string::npos);
    EXPECT_EQ(LastError, 0);

    boxes.clear();
    scripts.existing = {"export.hs"};
    scripts.answer = [](const std::string &exchange) { return "script saw " + exchange; };
    rqt.fFilename = platform::FilePath::fromRecorded("/models/Plant.RQT");
    const std::string report = run(rqt, [](TListEntryFieldsSectionsDlg &dialog) {
        // Rows 1 and 2 are REQ-2 and REQ-3. Below, field 1 is Priority and section 0 is
        // Description, which are the names that reappear in the exchange.
        dialog.EntryListBox->item(1)->setCheckState(Qt::Checked);
        dialog.EntryListBox->item(2)->setCheckState(Qt::Checked);
        dialog.FieldListBox->item(1)->setCheckState(Qt::Checked);
        dialog.SectionListBox->item(0)->setCheckState(Qt::Checked);
        dialog.ScriptFormatBtn->setChecked(true);
        dialog.ScriptEdit->setText(QStringLiteral("export.hs"));
        return dialog.OKBtnClick();
    });
    EXPECT_TRUE(done);
    EXPECT_TRUE(boxes.empty());
    // The exchange has four parts divided by "$|~": the document's file name, the entries, the
    // fields and the sections. Within a part the names are divided by "|", as in "REQ-2|REQ-3".
    // The script's answer becomes the report as it is.
    EXPECT_EQ(report, "script saw /models/Plant.RQT$|~REQ-2|REQ-3$|~Priority$|~Description");

    // A script form naming a folder runs nothing and says why.
    scripts.handed.clear();
    run(rqt, [](TListEntryFieldsSectionsDlg &dialog) {
        dialog.ScriptFormatBtn->setChecked(true);
        dialog.ScriptEdit->setText(QStringLiteral("../export.hs"));
        return dialog.OKBtnClick();
    });
    // OKBtnClick turns the name down, so the command ends undone although "export.hs" itself
    // exists.
    EXPECT_FALSE(done);
    EXPECT_TRUE(scripts.handed.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("HTML Scripts folder"), std::string::npos);
}

TEST_F(EntryDetailsTest, TeamDocumentsReadTheCommonStateFirstAndBumpItOnlyForAReport)
{
    struct Case {
        bool grant;
        bool generate;
        bool dialogShown;
        std::vector<bool> writes;
    };
    // A refused read stops the command before the dialog, and nothing is written back. Once the
    // read is granted there is one write in either case: without a bump when the dialog ends
    // without a report, and with a bump when a report was made.
    const Case cases[] = {
        {false, true, false, {}},
        {true, false, true, {false}},
        {true, true, true, {true}},
    };
    for (const Case &c : cases) {
        TDataDoc team("TDIC");
        add(team, "Shared", "#UserDetails\rOwner: Ops\r##\r");
        RecordingTeam file;
        file.grant = c.grant;
        team.SetTeamApi(&file);
        bool shown = false;
        run(team, [&](TListEntryFieldsSectionsDlg &dialog) {
            shown = true;
            // Stands for a cancelled dialog: the common state has been read by now, but no report
            // follows.
            if (!c.generate)
                return false;
            dialog.SelectAllBtn->click();
            dialog.FieldListBox->item(0)->setCheckState(Qt::Checked);
            return dialog.OKBtnClick();
        });
        EXPECT_EQ(file.reads, 1);
        EXPECT_EQ(shown, c.dialogShown);
        EXPECT_EQ(file.writes, c.writes);
        EXPECT_EQ(done, c.grant && c.generate);
        // Both objects are local and file was declared later, so it is destroyed first. Without
        // this line the document would still point to it while being destroyed itself.
        team.SetTeamApi(nullptr);
    }
}

TEST_F(EntryDetailsTest, UpAndDownMoveTheSelectedItemWithItsCheckMark)
{
    TListEntryFieldsSectionsDlg dialog(nullptr);
    dialog.Init(rqt);
    QListWidget *fields = dialog.FieldListBox;
    const auto order = [fields] {
        std::vector<std::string> out;
        for (int i = 0; i < fields->count(); ++i)
            out.push_back(fields->item(i)->text().toStdString()
                          + (fields->item(i)->checkState() == Qt::Checked ? "+" : ""));
        return out;
    };
    // Nothing selected: neither button.
    EXPECT_FALSE(dialog.FieldUpBtn->isEnabled());
    EXPECT_FALSE(dialog.FieldDownBtn->isEnabled());
    fields->item(0)->setCheckState(Qt::Checked);
    fields->setCurrentRow(0);
    // Row 0 is the top, so there is no place above it and only Down is offered. The last row
    // mirrors this below.
    EXPECT_FALSE(dialog.FieldUpBtn->isEnabled());
    EXPECT_TRUE(dialog.FieldDownBtn->isEnabled());
    dialog.FieldDownBtn->click();
    // The selection moves with the item, so the second click takes Name on from row 1 to row 2
    // instead of moving its neighbour.
    dialog.FieldDownBtn->click();
    EXPECT_EQ(order(), (std::vector<std::string>{"Priority", "Status", "Name+"}));
    EXPECT_EQ(fields->currentRow(), 2);
    EXPECT_TRUE(dialog.FieldUpBtn->isEnabled());
    EXPECT_FALSE(dialog.FieldDownBtn->isEnabled());
    dialog.FieldUpBtn->click();
    EXPECT_EQ(order(), (std::vector<std::string>{"Priority", "Name+", "Status"}));
    // The order is what Generate Report stores.
    fields->item(2)->setCheckState(Qt::Checked);
    dialog.StoreState();
    // Only checked names are stored, in list order and divided by "|". Priority comes first in the
    // list but is unchecked, so it is missing here.
    EXPECT_EQ(Options().ListFieldSectionFields, "Name|Status");
}

TEST_F(EntryDetailsTest, TheNamespaceListFiltersTheEntriesAndIsStored)
{
    TDataDoc dictionary;
    dictionary.fNamespaces.resize(3);
    dictionary.fNamespaces[0].Name = "Root";
    dictionary.fNamespaces[1].Name = "stock";
    dictionary.fNamespaces[2].Name = "Sales";
    dictionary.fDefaults.NumberOfCodeFolders = 2;
    for (const char *name : {"Sales:Order", "Stock:Item", "Stock:Bin", "Loose"})
        add(dictionary, name, "");
    ResetDocumentSlots();
    // The document is entered as an open dictionary and made the current one before the dialog
    // starts, since Init is to find its namespaces.
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, nullptr));
    CurrentDictionarySlot = static_cast<std::int16_t>(DictionarySlots.SlotOf(&dictionary));
    // Stored in capitals although the namespace is spelled "stock" and the entries say "Stock", so
    // three spellings have to meet.
    Options().ListFieldSectionNamespace = "STOCK";

    TListEntryFieldsSectionsDlg dialog(nullptr);
    dialog.Init(dictionary);
    QListWidget *namespaces = dialog.NamespaceListBox;
    // The dialog is not shown, so the test asks whether the list was hidden on purpose, which
    // isHidden answers.
    ASSERT_FALSE(namespaces->isHidden());
    std::vector<std::string> shown;
    for (int i = 0; i < namespaces->count(); ++i)
        shown.push_back(namespaces->item(i)->text().toStdString()
                        + (namespaces->item(i)->checkState() == Qt::Checked ? "+" : ""));
    // "All Namespaces" first, then the names in the dictionary's order; the stored name checks its
    // item whatever its case.
    EXPECT_EQ(shown, (std::vector<std::string>{"All Namespaces", "Root", "Sales", "stock+"}));
    EXPECT_EQ(names(dialog.Model().Entries), (std::vector<std::string>{"Stock:Bin", "Stock:Item"}));
    // Sales:Order belongs to another namespace and Loose to none, which leaves 2 of the 4 entries.
    EXPECT_EQ(dialog.EntryCountLabel->text(), QStringLiteral("Showing 2 of 4 entries."));

    namespaces->item(2)->setCheckState(Qt::Checked); // Sales: the click refills the list
    EXPECT_EQ(names(dialog.Model().Entries), (std::vector<std::string>{"Sales:Order", "Stock:Bin", "Stock:Item"}));
    // The choice is stored at once, without OK, and in the spelling and order of the list, so
    // "STOCK" has become "Sales|stock".
    EXPECT_EQ(Options().ListFieldSectionNamespace, "Sales|stock");
    namespaces->item(0)->setCheckState(Qt::Checked);
    // All Namespaces lifts the filter altogether, which brings back Loose, an entry that no single
    // namespace would list.
    EXPECT_EQ(dialog.Model().Entries.size(), 4u);
}

} // namespace entrydetailstest
