// The framework reaches a document of a higher kind only through the interface that the document
// answers. A kind without it gets "not available" (or the command does nothing visible where it
// never said anything); a kind with it is reached. ResetAllHooks leaves no slot registered.

#include "AppTestSupport.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/dialogs/VerifyScope.h"
#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentSlots.h"
#include "app/search/LinkedDocuments.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/search/ProjectFileSearch.h"
#include "app/services/AppHooks.h"
#include "app/services/DictionaryServices.h"
#include "app/services/DocumentServices.h"
#include "app/services/PrintServices.h"
#include "app/services/ProjectServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolScriptServices.h"
#include "app/services/ToolWindowServices.h"

#include <functional>

namespace {

using apptest::BoxRecorder;

// A diagram kind that answers the diagram interface itself and logs what it is asked.
class LoggingDiagram : public TDocument, public DiagramDocumentApi {
public:
    // The type code is handed in by the caller, while the other two logging kinds fix theirs.
    LoggingDiagram(std::string type, apptest::Log &log) : TDocument(std::move(type)), fLog(log) {}
    // Returning the document itself is what sets this kind apart from a plain TDocument. The
    // framework asks for the interface here and makes its later calls through the pointer it gets.
    DiagramDocumentApi *DiagramApi() override { return this; }

    void ApplyCurrentLanguage() override { fLog.push_back("language"); }
    // Logs the two switches as digits, the dictionary first, so a call with both off leaves "flags
    // 00".
    void SetReferenceFlags(bool byDictionary, bool byRqtDoc) override
    {
        fLog.push_back(std::string("flags ") + (byDictionary ? "1" : "0") + (byRqtDoc ? "1" : "0"));
    }
    // The fixed sizes and empty results from here on only satisfy the interface. The overrides
    // that the test follows are those that write to the log.
    SPoint ClipSize() override { return {10, 10}; }
    std::int16_t ScaleFactor() override { return 4; }
    void SetScaleTo100() override {}
    void ReadyHiddenModel(QWidget *) override {}
    DiagramPlace CurrentDiagram() override { return {}; }
    void SetFirstDiagram(std::int16_t, const std::string &) override {}
    void SetPageCount(std::int16_t, std::int16_t) override {}
    std::string GetSetting(const std::string &) override { return {}; }
    void SetSetting(const std::string &, const std::string &) override {}
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &, CommandNumber) override { return nullptr; }
    SRect AllShapesExtent() override { return {}; }
    void SelectAll(TView &) override {}
    // Knows one name only. "Context" gives 2 as the first number, which the caller is expected to
    // pass on to SetCurrentLevel, so the log reads "find Context" and then "level 2". Another name
    // gives a pair of zeros.
    std::pair<std::int16_t, std::int16_t> FindDiagramOrTableByName(const std::string &name) override
    {
        fLog.push_back("find " + name);
        return {name == "Context" ? 2 : 0, 0};
    }
    void SetCurrentLevel(std::int16_t number) override { fLog.push_back("level " + std::to_string(number)); }
    QWidget *StateTableWindow() override { return nullptr; }
    void ArrangeStateModelWindows() override {}
    void SelectStateTable(std::int16_t) override {}
    std::vector<PrintableItem> ListPrintableItems() override { return {}; }
    void PrintItem(const PrintableItem &, bool, MergedPrintJob *) override {}
    bool PageOrientation() override { return true; }
    void SetPageOrientation(bool) override {}
    void SetupPrinterPage() override {}
    void SetCaseSensitive(bool) override {}
    void ApplyDocumentSettings(const GeneratedDocumentSettings &) override {}

private:
    // Held by reference, so that several documents can write into one log and the order of calls
    // across them can be compared.
    apptest::Log &fLog;
};

// A requirement kind that answers the entry interface itself.
class LoggingRequirements : public TDocument, public EntryDocumentApi {
public:
    LoggingRequirements(apptest::Log &log) : TDocument("MRQT"), fLog(log) {}
    EntryDocumentApi *EntryApi() override { return this; }

    bool ShowVerifyRqtDialog() override
    {
        fLog.push_back("verify dialog");
        return true;
    }
    // This and VerifyEntry answer without logging, so the scope checks show up in their results
    // and not in the list of calls.
    VerifyRangeSettings VerifyRange() override { return {2, 0, false}; }
    // The first fact is true for entry 1 alone. With it the test expects EntryPassesScope to
    // accept entry 1 and to refuse entry 2.
    VerifyEntryFacts VerifyEntry(std::int32_t entry) override { return {entry == 1, false, "R1"}; }
    // Turns "R1" into entry 1 and any other name into 0. The caller is expected to hand the number
    // to ShowEntry, which logs "entry 1".
    std::int32_t FindEntryID(const std::string &name) override { return name == "R1" ? 1 : 0; }
    void ShowEntry(std::int32_t entry) override { fLog.push_back("entry " + std::to_string(entry)); }
    void SetCaseSensitive(bool) override {}
    void AddDocRef(const std::string &, const std::string &) override {}

private:
    apptest::Log &fLog;
};

// A dictionary kind that answers the dictionary interface itself.
class LoggingDictionary : public TDocument, public DictionaryDocumentApi {
public:
    LoggingDictionary(apptest::Log &log) : TDocument("MDIC"), fLog(log) {}
    DictionaryDocumentApi *DictionaryApi() override { return this; }

    std::vector<std::string> NamespaceFolders() override { return {}; }
    std::int16_t FindNamespaceIndex(const std::string &) override { return -1; }
    bool NamespaceReadOnly(std::int16_t) override { return false; }
    std::int32_t CurrentEntry() override { return 0; }
    EntryCodeFolder GetEntryCodeFolder(std::int32_t) override { return {}; }
    void SelectObjectsNamed(TDocument &, const std::string &, std::int16_t) override {}
    void SelectCellsNamed(TDocument &, const std::string &) override {}
    // The preselected name may be absent, which is logged as "-". The answer "Order" differs in
    // case from what the test passes in, so the test can see that the caller took over the chosen
    // name.
    bool ShowEntriesDialog(const std::string *preselect, std::string &chosen) override
    {
        fLog.push_back("entries dialog " + (preselect ? *preselect : std::string("-")));
        chosen = "Order";
        return true;
    }
    std::string EntryDetailsText(const std::string &name) override
    {
        fLog.push_back("details " + name);
        return {};
    }
    // Describes the name as a plain entry with no further makeup, so expanding "Order" to its
    // primitives is expected to yield just "Order".
    EntryMakeup EntryMakeupOf(const std::string &name) override
    {
        fLog.push_back("makeup " + name);
        return {EntryMakeup::Kind::Entry, nullptr, {}, {}};
    }
    void ConfigureNewDictionary(std::int16_t, bool, bool) override {}

private:
    apptest::Log &fLog;
};

// Gives each test a frame with empty dictionary slots and fresh options, and keeps the documents
// that the test opens. Slots, options and the active document are global, so TearDown has to clear
// them before the next test starts.
class DocumentApis : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The slots and options are set up after the base fixture and cleared before it in
        // TearDown, so they live only inside the frame's lifetime.
        ResetDocumentSlots();
        CreateAppOptions();
    }
    void TearDown() override
    {
        // Walks a copy of the list, because RemoveDocument works on the list itself and could
        // upset the iteration.
        for (TDocument *document : std::vector<TDocument *>(App->fDocumentList))
            App->RemoveDocument(document);
        // The active document may be one that this fixture owns, and the pointer must not outlast
        // it.
        ActiveDocument = nullptr;
        ResetDocumentSlots();
        AppOptions.reset();
        FrameFixture::TearDown();
    }
    // An open document under that path, in the application's list.
    template <typename Document>
    Document &open(std::unique_ptr<Document> document, const std::string &path)
    {
        document->fFilename = platform::FilePath::fromFileSystem(path);
        // The reference is taken before the move, since the unique_ptr is empty afterwards. The
        // document itself stays where it is, so the reference remains good for as long as the
        // fixture keeps it.
        Document &opened = *document;
        App->AddDocument(&opened);
        owned.push_back(std::move(document));
        return opened;
    }

    // The application is given plain pointers, so ownership stays here. The documents live until
    // the fixture is destroyed, which comes after TearDown has taken them off the application's
    // list.
    std::vector<std::unique_ptr<TDocument>> owned;
};

// Plain TDocument objects carry the right type codes but answer none of the three interfaces.
// Commands that speak to the user must show one message naming the feature; the others must fail
// quietly.
TEST_F(DocumentApis, AKindWithoutTheInterfaceGetsNotAvailableForEachPerDocumentCommand)
{
    // The paths end in upper case while the commands below ask for "flow.dfd" and "needs.rqt", so
    // the lookup also has to match names without regard to case.
    TDocument &diagram = open(std::make_unique<TDocument>("MDFD"), "/p/flow.DFD");
    TDocument &requirements = open(std::make_unique<TDocument>("MRQT"), "/p/needs.RQT");
    TDocument &dictionary = open(std::make_unique<TDocument>("MDIC"), "/p/data.DD");
    // The dictionary commands below name no document. The dictionary is put in a slot first, so
    // that what they lack is the interface and not a dictionary.
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, nullptr));
    std::string picked;
    // Pairs the feature name that the message must contain with the command that should raise it.
    // The commands capture different locals, so std::function gives them one common type.
    const struct {
        const char *feature;
        std::function<void()> command;
    } cases[] = {
        {"Showing diagrams of linked documents", [] { OpenLinkedDocument("flow.dfd", "MDFD", "Context", "", 0); }},
        {"Showing requirement entries", [] { OpenLinkedDocument("needs.rqt", "MRQT", "R1", "", 0); }},
        {"Verify Requirements", [&requirements] { ShowVerifyRqtDialog(&requirements); }},
        {"Clipboard files", [&diagram] { WriteClipboardDoc("MDFD", "/nowhere/clipDoc.dfd", diagram); }},
        {"The Dictionary Entries dialog", [&picked] { PickDictionaryEntry(picked); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.feature);
        // A new recorder for each case keeps the messages of earlier commands out of the count.
        BoxRecorder boxes;
        c.command();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("NOT AVAILABLE"), std::string::npos);
        // Looking for the feature as well as the heading catches a command that reports some other
        // feature as missing.
        EXPECT_NE(boxes.seen[0].text.find(c.feature), std::string::npos);
    }

    // The calls that never spoke to the user stay quiet: nothing is in range, no flags are set.
    BoxRecorder boxes;
    EXPECT_FALSE(EntryPassesScope(&requirements, nullptr, 1));
    // SetDictEnables takes no document, so the diagram is made the active one for it to work on.
    ActiveDocument = &diagram;
    App->SetDictEnables();
    std::vector<std::string> primitives;
    EXPECT_FALSE(ExpandEntryToPrimitives("Order", primitives));
    LoadEntryDetailsText("Order");
    EXPECT_TRUE(boxes.seen.empty());
}

// The same commands as in the test before, now with kinds that answer their interfaces. Both the
// results and the shared log are checked, and no message may appear.
TEST_F(DocumentApis, AKindWithTheInterfaceIsReached)
{
    apptest::Log calls;
    LoggingDiagram &diagram = open(std::make_unique<LoggingDiagram>("MDFD", calls), "/p/flow.DFD");
    LoggingRequirements &requirements = open(std::make_unique<LoggingRequirements>(calls), "/p/needs.RQT");
    LoggingDictionary &dictionary = open(std::make_unique<LoggingDictionary>(calls), "/p/data.DD");
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, nullptr));
    BoxRecorder boxes;

    OpenLinkedDocument("flow.dfd", "MDFD", "Context", "", 0);
    OpenLinkedDocument("needs.rqt", "MRQT", "R1", "", 0);
    EXPECT_TRUE(ShowVerifyRqtDialog(&requirements));
    EXPECT_TRUE(EntryPassesScope(&requirements, nullptr, 1));
    EXPECT_FALSE(EntryPassesScope(&requirements, nullptr, 2));
    ActiveDocument = &diagram;
    App->SetDictEnables();
    ActiveDocument = nullptr;
    // Lower case on purpose: the dialog is expected to receive "ORDER", and the caller to get back
    // the dictionary's own spelling, "Order".
    std::string picked = "order";
    EXPECT_TRUE(PickDictionaryEntryPreselected(picked));
    EXPECT_EQ(picked, "Order");
    LoadEntryDetailsText("Order");
    std::vector<std::string> primitives;
    EXPECT_TRUE(ExpandEntryToPrimitives("Order", primitives));
    EXPECT_EQ(primitives, std::vector<std::string>{"Order"});

    // Compares the whole list, so a missing, extra or reordered call fails. The name "Context"
    // leads to level 2 and "R1" to entry 1, which shows that the looked-up numbers are passed on.
    EXPECT_EQ(calls, (apptest::Log{"find Context", "level 2", "entry 1", "verify dialog", "flags 00",
                                   "entries dialog ORDER", "details Order", "makeup Order"}));
    EXPECT_TRUE(boxes.seen.empty());
}

// A tool-script run that does nothing, so that a registered factory can be told from none.
class IdleRun : public ToolScriptRun {
public:
    std::string InitStructures() override { return {}; }
    void GenerateReport() override {}
    void AskBeforeProgramsOf(const std::string &) override {}
};

// Hooks are global and would carry over into later tests. Each row of the table registers one hook
// and can tell whether it is registered, before and after the common reset.
TEST(ResetAllHooksTest, LeavesEverySlotUnregistered)
{
    // One registration in each hook structure the framework holds, and each seen undone.
    const struct {
        const char *name;
        std::function<void()> registerOne;
        // Most rows ask the hook itself. The last two go through the public calls instead: without
        // a hook, CreateToolScriptRun must give null and RunTimerDrivenMethod must return false.
        std::function<bool()> registered;
    } hooks[] = {
        {"AppHooks", [] { Hooks.NewChild.Replace([](const std::string &) {}); },
         [] { return Hooks.NewChild.Available(); }},
        {"DocumentServices", [] { DocumentHooks.ReadTeamTemplate.Replace([](TDocument &) { return true; }); },
         [] { return DocumentHooks.ReadTeamTemplate.Available(); }},
        {"ProjectServices", [] { ProjectHooks.NewDocument.Replace([](const std::string &) { return nullptr; }); },
         [] { return ProjectHooks.NewDocument.Available(); }},
        {"PrintServices", [] { PrintHooks.PrintNamespace.Replace([] { return std::string(); }); },
         [] { return PrintHooks.PrintNamespace.Available(); }},
        {"DictionaryServices", [] { DictionaryHooks.DictionaryIsCurrent.Replace([] { return true; }); },
         [] { return DictionaryHooks.DictionaryIsCurrent.Available(); }},
        {"TeamServices", [] { TeamHooks.RefreshTeamWindow.Replace([] {}); },
         [] { return TeamHooks.RefreshTeamWindow.Available(); }},
        {"RequirementServices", [] { RequirementHooks.RequirementDocIsCurrent.Replace([] { return true; }); },
         [] { return RequirementHooks.RequirementDocIsCurrent.Available(); }},
        {"ScriptingServices", [] { ScriptingHooks.TimerScriptTick.Replace([] {}); },
         [] { return ScriptingHooks.TimerScriptTick.Available(); }},
        {"ToolWindowServices", [] { ToolWindowHooks.ShowCompareDictionary.Replace([] {}); },
         [] { return ToolWindowHooks.ShowCompareDictionary.Available(); }},
        {"OptionFileHooks", [] { OptionFileHooks.askToConfigureBrowser.Replace([] {}); },
         [] { return OptionFileHooks.askToConfigureBrowser.Available(); }},
        {"ToolScriptServices",
         [] { ToolScriptHooks.MakeToolScriptRun.Replace([] { return std::make_unique<IdleRun>(); }); },
         [] { return CreateToolScriptRun() != nullptr; }},
        {"TimerDrivenMethodRunner",
         [] { ToolScriptHooks.RunTimerDrivenMethod.Replace([](QObject *, const std::string &) {}); },
         [] { return RunTimerDrivenMethod(nullptr, "m"); }},
    };
    // Seeing each hook registered first gives the later check its meaning; a test function that
    // returned false regardless would otherwise pass.
    for (const auto &h : hooks) {
        h.registerOne();
        EXPECT_TRUE(h.registered()) << h.name;
    }
    ResetAllHooks();
    for (const auto &h : hooks)
        EXPECT_FALSE(h.registered()) << h.name << " is still registered";
    // This test has no fixture to tidy up after it, so it resets the shared framework state
    // itself.
    apptest::ResetFramework();
}

} // namespace
