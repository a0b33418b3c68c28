/*
 * Checks the wiring of the program's services by running it as start-up does and then asking which
 * hook slots, language generators, dialogs and shape prototypes are registered, trying some of
 * them on real documents. Each hook structure is wrapped in a HookObject, so that
 * WiringCheckProgram can empty, rewire and restore them all in the same way. The names of the
 * slots come from scanning the source text and their states from walking the live objects; the
 * slot test joins the two by type name and position. Hooks, tables and document slots are shared
 * by the whole process, so the fixture must exist before a test looks at them, and its destructor
 * puts the earlier state back.
 */
#include "quorvane/wiring/ProgramWiring.h"

#include "AppTestSupport.h"
#include "apps/HookSlotWalk.h"
#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/WindowHistory.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/services/AppHooks.h"
#include "app/services/DictionaryServices.h"
#include "app/services/DocumentServices.h"
#include "entrydialogs/services/EntryDialogCodeServices.h"
#include "reports/services/ReportsStateModelServices.h"
#include "scripting/services/ScreenBrowseServices.h"
#include "scripting/services/ScriptModelServices.h"
#include "app/services/PrintServices.h"
#include "app/services/ProjectServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/ShapeServices.h"
#include "runtime/services/ServiceTable.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolScriptServices.h"
#include "app/services/ToolWindowServices.h"
#include "classmodel/model/TERDDoc.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "classmodel/view/TERDView.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramFileServices.h"
#include "diagram/services/DiagramImportServices.h"
#include "diagram/services/DiagramLinkServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "dictionary/services/ReferenceNavigationServices.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/text/HeaderTemplate.h"
#include "runtime/services/HeaderTemplateServices.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/services/DialogServices.h"
#include "runtime/services/ExternalToolServices.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "runtime/services/ServiceSlot.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Uses the services wiring alone, with no frame and no temporary home. The prototypes are built
// after the wiring and compared one by one with the table that describes them.
TEST(ProgramWiring, TheShapesGiveAPrototypeOfEveryTypeCode)
{
    WireProgramServices();
    BuildShapePrototypes();
    for (const PrototypeSpec &spec : ShapePrototypeTable()) {
        SCOPED_TRACE(spec.typeCode);
        EXPECT_TRUE(ShapePrototypeRegistered(spec.typeCode));
        const TDgmShape *prototype = ShapePrototype(spec.typeCode);
        // Fatal, because the two checks after it dereference the pointer.
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->Typ, spec.typeCode);
        EXPECT_EQ(prototype->fExtentRect, spec.extent);
    }
    FreeShapePrototypes();
}

namespace programwiringtest {

// A hook structure of the program, walked member by member: its type and the object the code
// names it by, and what each slot answers now.
struct HookObject {
    // The bare name in the structure's declaration, since it is the key under which
    // declaredSlots() files the slot names.
    std::string typeName;
    // Forms the "Object.member" keys, such as "DialogHooks.chooseFolder", that the two lists of
    // exceptions use.
    std::string objectName;
    // Gives one answer per slot in the order of the walk. It looks at the live object at each
    // call, so the same HookObject answers differently before and after the wiring.
    std::function<std::vector<bool>()> registered;
    std::function<void()> unregisterAll;
    // Puts back what was registered before. For the runtime's option readers that is the set which
    // unregisterAll took out, so restore must follow unregisterAll there.
    std::function<void()> restore;
};

// Wraps a global hook structure in the common form. The closures hold a reference to it, so the
// structure must outlive the HookObject.
template <typename Hooks>
HookObject hookObject(const char *typeName, const char *objectName, Hooks &hooks)
{
    // The copy is taken here, so the HookObject must be made before the structure is emptied. It
    // is held by a shared pointer so that copies of the HookObject, and of the std::function that
    // restores it, share the one saved state.
    auto kept = std::make_shared<Hooks>(hooks);
    return {typeName, objectName,
            [&hooks] {
                std::vector<bool> states;
                // The position in this vector is all that ties an answer to a slot's name later,
                // so the walk has to visit the members in declaration order.
                hookwalk::ForEachSlot(hooks, [&states](const auto &slot) { states.push_back(slot.Available()); });
                return states;
            },
            [&hooks] { hookwalk::ForEachSlot(hooks, [](auto &slot) { slot.Unregister(); }); },
            [&hooks, kept] { hooks = *kept; }};
}

// The runtime's option readers, which the options record installs as one set when it is made.
HookObject runtimeOptionQueries()
{
    // Starts empty and is filled by unregisterAll, which swaps an empty set in and keeps the one
    // it gets back. A restore without that step would install the empty set.
    auto kept = std::make_shared<RuntimeOptionQueries>();
    return {"RuntimeOptionQueries", "RuntimeOptionQueries",
            [] {
                // The installed set is obtained by replacing it, as the setter returns the
                // previous one. It goes back at once, so that asking for the states leaves the
                // readers as they were.
                RuntimeOptionQueries installed = SetRuntimeOptionQueries({});
                SetRuntimeOptionQueries(installed);
                std::vector<bool> states;
                hookwalk::ForEachSlot(installed, [&states](const auto &slot) { states.push_back(slot.Available()); });
                return states;
            },
            [kept] { *kept = SetRuntimeOptionQueries({}); }, [kept] { SetRuntimeOptionQueries(*kept); }};
}

// Every hook structure there is. A structure that the source declares and this list lacks fails
// the test below, so the list cannot fall behind silently.
std::vector<HookObject> programHooks()
{
    // Each call saves the present registrations as the state to restore, so it has to run before
    // anything is emptied. The first string is the type's name in the source and need not resemble
    // the object's: the object Hooks is of type AppHooks, while RuntimeDictionaryHooks is of a
    // type that is itself called Hooks. Swapping the two strings would look up the wrong
    // declaration.
    return {hookObject("AppHooks", "Hooks", Hooks),
            hookObject("DocumentServices", "DocumentHooks", DocumentHooks),
            hookObject("DialogServices", "DialogHooks", DialogHooks),
            hookObject("PictureServices", "PictureHooks", PictureHooks),
            hookObject("ExternalToolServices", "ExternalToolHooks", ExternalToolHooks),
            hookObject("HeaderTemplateUi", "HeaderTemplateHooks", HeaderTemplateHooks),
            hookObject("ToolScriptServices", "ToolScriptHooks", ToolScriptHooks),
            hookObject("OptionFileServices", "OptionFileHooks", OptionFileHooks),
            hookObject("Hooks", "RuntimeDictionaryHooks", RuntimeDictionaryHooks),
            runtimeOptionQueries(),
            hookObject("DictionaryServices", "DictionaryHooks", DictionaryHooks),
            hookObject("PrintServices", "PrintHooks", PrintHooks),
            hookObject("ProjectServices", "ProjectHooks", ProjectHooks),
            hookObject("RequirementServices", "RequirementHooks", RequirementHooks),
            hookObject("ScriptingServices", "ScriptingHooks", ScriptingHooks),
            hookObject("TeamServices", "TeamHooks", TeamHooks),
            hookObject("ToolWindowServices", "ToolWindowHooks", ToolWindowHooks),
            hookObject("DiagramCommandServices", "DiagramCommandHooks", DiagramCommandHooks),
            hookObject("DiagramEditServices", "DiagramEditHooks", DiagramEditHooks),
            hookObject("DiagramFileServices", "DiagramFileHooks", DiagramFileHooks),
            hookObject("DiagramImportServices", "DiagramImportHooks", DiagramImportHooks),
            hookObject("DiagramLinkServices", "DiagramLinkHooks", DiagramLinkHooks),
            hookObject("DiagramWindowServices", "DiagramWindowHooks", DiagramWindowHooks),
            hookObject("DictionaryWindowServices", "DictionaryWindowHooks", DictionaryWindowHooks),
            hookObject("ReferenceNavigationServices", "ReferenceNavigationHooks", ReferenceNavigationHooks),
            hookObject("DictionaryCodeServices", "DictionaryCodeHooks", DictionaryCodeHooks),
            hookObject("DictionaryCommandServices", "DictionaryCommandHooks", DictionaryCommandHooks),
            hookObject("DictionaryNamespaceServices", "DictionaryNamespaceHooks", DictionaryNamespaceHooks),
            hookObject("DictionaryTeamServices", "DictionaryTeamHooks", DictionaryTeamHooks),
            hookObject("DictToolsWindowServices", "DictToolsWindowHooks", DictToolsWindowHooks),
            hookObject("EntryDialogCodeServices", "EntryDialogCodeHooks", EntryDialogCodeHooks),
            hookObject("ReportsStateModelServices", "ReportsStateModelHooks", ReportsStateModelHooks),
            hookObject("ScriptModelServices", "ScriptModelHooks", ScriptModelHooks),
            hookObject("ScreenBrowseServices", "ScreenBrowseHooks", ScreenBrowseHooks)};
}

// The slots the program may leave unregistered: each waits for the subsystem named beside it,
// which is not built yet. A slot whose subsystem is built is registered in the same change and
// leaves this list.
const std::map<std::string, std::string> &unbuiltSubsystemSlots()
{
    // Every subsystem is built: nothing waits.
    static const std::map<std::string, std::string> waiting{};
    // While the map is empty, no slot is excused as waiting, and the loop that looks for outdated
    // entries has nothing to do. An entry would have the form "Object.member" with the subsystem's
    // name, which is used only in failure messages.
    return waiting;
}

// The slots that no part of the program registers: each has a built-in answer that stands while it
// is empty, and tests put in their own to see what the caller does with another.
const std::map<std::string, std::string> &builtInDefaultSlots()
{
    // The key must match objectName, a dot and the member's name exactly. An entry is checked both
    // ways: the slot must still be empty after the wiring, and it must exist, so a renamed slot
    // has to be renamed here too.
    static const std::map<std::string, std::string> standing{
        {"DialogHooks.paletteColor", "the drawing layer's palette"},
        {"DialogHooks.chooseFolder", "the file dialog's folder mode (the help program registers its own)"},
        {"OptionFileHooks.desktopBrowser", "xdg-open found on the search path"},
        {"HeaderTemplateHooks.askFileName", "the runtime's own File Name dialog"},
        {"RuntimeOptionQueries.projectFolderPath", "the global ProjectFolderPath"},
        {"RuntimeOptionQueries.expandFolderMacros", "the runtime's ExpandFolderMacros"}};
    return standing;
}

// The slots the source declares, structure by structure, in declaration order.
std::map<std::string, std::vector<std::string>> declaredSlots()
{
    // Works on the text of the source, not on a parsed program, so it relies on how hook
    // structures are written: a plain struct head, and each slot's name as the last word before
    // its semicolon.
    std::map<std::string, std::vector<std::string>> declared;
    // The path is made by joining string literals and is read when the test runs, so the source
    // tree has to be present then. If the folder is missing, the iterator finds no file and the
    // map stays empty, which the slot test reports first.
    const QString sourceRoot = QStringLiteral(QV_TEST_DATA_DIR "/../src");
    QDirIterator files(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // Line comments are removed before the search, so that a brace or a ServiceSlot< mentioned in
    // one neither upsets the counting of braces nor adds a name.
    const std::regex comment(R"(//[^\n]*)");
    // Only the name followed directly by the opening brace matches. A forward declaration is
    // passed over, and so is a struct with a base class; a hook structure must keep the plain form
    // to be found here.
    const std::regex structHead(R"(\bstruct\s+(\w+)\s*\{)");
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::string text = std::regex_replace(file.readAll().toStdString(), comment, "");
        // The search goes on just after each opening brace, not after the whole body, so a struct
        // nested in another is met as a head of its own.
        for (auto head = std::sregex_iterator(text.begin(), text.end(), structHead); head != std::sregex_iterator();
             ++head) {
            const std::size_t bodyStart = static_cast<std::size_t>(head->position(0) + head->length(0));
            std::size_t bodyEnd = bodyStart;
            // The depth starts at 1 because the matched head already includes the opening brace.
            // For a body such as "{ } }" it goes 1, 2, 1, 0, and bodyEnd stops just past the brace
            // that closes the struct, or at the end of the text.
            for (int depth = 1; bodyEnd < text.size() && depth > 0; ++bodyEnd)
                depth += text[bodyEnd] == '{' ? 1 : text[bodyEnd] == '}' ? -1 : 0;
            const std::string body = text.substr(bodyStart, bodyEnd - bodyStart);
            std::vector<std::string> names;
            // Finds each slot by its type and then reads the name backwards from the semicolon,
            // which avoids having to parse the template argument. In "ServiceSlot<bool(int)> Ask
            // ;" last steps back over the space to the end of "Ask", and first steps back over its
            // letters to the space before it, giving "Ask".
            for (std::size_t at = body.find("ServiceSlot<"); at != std::string::npos;
                 at = body.find("ServiceSlot<", at + 1)) {
                const std::size_t end = body.find(';', at);
                std::size_t last = end;
                while (last > at && std::isspace(static_cast<unsigned char>(body[last - 1])))
                    --last;
                std::size_t first = last;
                while (first > at
                       && (std::isalnum(static_cast<unsigned char>(body[first - 1])) || body[first - 1] == '_'))
                    --first;
                names.push_back(body.substr(first, last - first));
            }
            // Structs without slots are left out, since the slot test demands that every structure
            // in this map is walked. The bare name is the key, so a hook structure's name must be
            // unique in the source: a second one of the same name would replace the first.
            if (!names.empty())
                declared[(*head)[1].str()] = names;
        }
    }
    return declared;
}

// The program as main() wires it, in a temporary home; every hook structure is first emptied, so
// that only the wiring's registrations count, and put back afterwards.
class WiringCheckProgram {
public:
    // The members are initialised before this body runs, so fHooks has saved the registrations and
    // the temporary home exists before anything is emptied. Services are wired before the frame is
    // made, commands after it.
    WiringCheckProgram()
    {
        for (HookObject &hooks : fHooks)
            hooks.unregisterAll();
        // Does for the keyed registration tables what the loop above does for the hook structures;
        // its counterpart is the last step of the destructor.
        SetAsideServiceTables();
        // Must come before the wiring, so that the refusals read at the end belong to this wiring
        // and not to an earlier test.
        ClearRefusedServiceRegistrations();
        apptest::ResetFramework();
        AppOptions.reset();
        ResetDocumentSlots();
        // Lives until the constructor ends, and so covers both wiring steps and the making of the
        // frame.
        FirstStartQuestionsTurnedDown firstStart;
        WireProgramServices();
        frame = std::make_unique<TFrameForm>();
        // Keeps the timer from firing between the steps of a test.
        frame->Timer1()->stop();
        WireProgramCommands();
        // Read after both wiring calls, so that a refusal in either is included, and stored, so
        // that nothing a test registers later is counted.
        refused = RefusedServiceRegistrations();
    }
    // Takes things down in the reverse direction: windows, frame and documents go while the
    // program's hooks are still in place, and only then do the earlier registrations return.
    ~WiringCheckProgram()
    {
        if (frame) {
            // The list is returned by value, so deleting the windows does not disturb the loop.
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
                delete sub;
        }
        frame.reset();
        // Objects given to deleteLater() wait for an event loop, and none runs here. Sending the
        // events now destroys them under the wiring they were made with, not during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetDocumentSlots();
        apptest::ResetFramework();
        AppOptions.reset();
        for (HookObject &hooks : fHooks)
            hooks.restore();
        PutBackServiceTables();
    }

    // Declared first, so that the copies for restoring are made before the other members and the
    // constructor body act.
    std::vector<HookObject> fHooks = programHooks();
    // What the wiring registered over a registration made before it, in a slot or a keyed table.
    std::vector<std::string> refused;
    // Declared before the frame, so that the home outlasts it.
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

} // namespace programwiringtest

using namespace programwiringtest;

// Compares both ways: each walked structure must be declared in the source with the same number of
// slots, and each declared one must be walked. The exception lists are checked against the slots
// that were met.
TEST(ProgramWiring, EveryHookSlotIsRegisteredButThoseOfUnbuiltSubsystems)
{
    WiringCheckProgram program;
    const std::map<std::string, std::vector<std::string>> declared = declaredSlots();
    // Reports a wrong source path as such; otherwise the first structure would be blamed for
    // having no declaration.
    ASSERT_FALSE(declared.empty()) << "no source found at " << QV_TEST_DATA_DIR "/../src";
    std::set<std::string> walkedTypes;
    std::set<std::string> seen;
    for (const HookObject &hooks : program.fHooks) {
        SCOPED_TRACE(hooks.typeName);
        walkedTypes.insert(hooks.typeName);
        const auto names = declared.find(hooks.typeName);
        ASSERT_NE(names, declared.end()) << "the source declares no slots of this structure";
        const std::vector<bool> registered = hooks.registered();
        // Names and states are paired by index below. With six declared names and five walked
        // members, each name after the gap would be paired with its neighbour's state, so a
        // difference in size ends the test.
        ASSERT_EQ(registered.size(), names->second.size()) << "a member of the structure is not a slot";
        for (std::size_t i = 0; i < registered.size(); ++i) {
            const std::string slot = hooks.objectName + "." + names->second[i];
            seen.insert(slot);
            // A slot falls into one of three cases: it stands on a built-in answer, it waits for a
            // subsystem, or it must be registered. Both kinds of exception must be empty, so
            // registering such a slot without taking it off its list fails too.
            const bool mayWait = unbuiltSubsystemSlots().count(slot) != 0;
            if (builtInDefaultSlots().count(slot))
                EXPECT_FALSE(registered[i]) << slot << " is registered now: take it off the list of built-in answers";
            else if (mayWait)
                EXPECT_FALSE(registered[i]) << slot << " is registered now: take it off the list of unbuilt subsystems";
            else
                EXPECT_TRUE(registered[i]) << slot << " is registered by nothing in the program's wiring";
        }
    }
    // The opposite direction: a new hook structure in the source that nobody added to
    // programHooks() is caught here.
    for (const auto &[typeName, names] : declared)
        EXPECT_TRUE(walkedTypes.count(typeName)) << typeName << " holds hook slots that this test does not walk";
    // Catches entries left behind when a slot is renamed or removed, which would otherwise excuse
    // nothing and go unnoticed.
    for (const auto &[slot, subsystem] : unbuiltSubsystemSlots())
        EXPECT_TRUE(seen.count(slot)) << slot << " (waiting for " << subsystem << ") is no slot of the program";
    for (const auto &[slot, answer] : builtInDefaultSlots())
        EXPECT_TRUE(seen.count(slot)) << slot << " (answered by " << answer << ") is no slot of the program";
}

// A slot, or a key of a registration table, takes one registration: no part of the program
// registers over another's, so no answer depends on the order in which the parts are wired.
TEST(ProgramWiring, NoSlotIsRegisteredTwice)
{
    WiringCheckProgram program;
    // Adds a failure that does not end the test, so one run lists every refused registration.
    for (const std::string &signature : program.refused)
        ADD_FAILURE() << "a second registration of a slot of signature " << signature << " was refused";
}

// Code generation reaches the C/C++, Pascal/Delphi, Java, PHP, Ada, SQL, Fortran, Basic, C# and
// Xojo generators through the language table that the program fills.
TEST(ProgramWiring, TheProgramFillsTheCodeGenerationLanguageTable)
{
    // Made before the program, so the entries are cleared ahead of the wiring and this object is
    // destroyed only after the program has been taken down.
    ServiceReplacement emptied;
    emptied.Replacing([] {
        // Registering a null generator clears the entry, so a language found registered afterwards
        // owes it to the wiring. The codes must be the same as in the loop below, or a language
        // would be checked without having been cleared first.
        for (const std::int16_t language : {1, 2, 3, 4, 6, 8, 9, 10, 11, 13})
            RegisterLanguageGenerator(language, nullptr);
    });
    WiringCheckProgram program;
    for (const std::int16_t language : {1, 2, 3, 4, 6, 8, 9, 10, 11, 13})
        EXPECT_TRUE(LanguageGeneratorRegistered(language)) << language;
}

// The window history records the diagram a diagram window shows and brings it back by its title.
TEST(ProgramWiring, TheWindowHistoryRecordsAndBringsBackADiagram)
{
    WiringCheckProgram program;
    // The model is set up by hand, without a window of the frame, so its file type and file name
    // have to be given here.
    auto model = std::make_unique<TERDDoc>("CLAS");
    model->IERDDoc(0);
    model->itsFileType = "CLAS";
    model->fFilename = platform::FilePath::fromQString(program.home.filePath("work/Orders.CLS"));
    std::unique_ptr<TERDView> view = model->MakeView();
    model->SetPageCount(1, 1);
    model->Diagram(1)->DiagramTitle = "Overview";
    const std::int16_t detail = model->AddDiagram(1, "Detail", 1);
    // The diagram must differ from diagram 1, or switching between the two below would prove
    // nothing.
    ASSERT_GT(detail, 1);
    model->SetCurrentLevel(detail);
    view->RecordWindowHistory();
    // The newest entry is at index 0, and it names the diagram that was current when the history
    // was recorded.
    EXPECT_EQ(WindowHistory[0].Target, "Detail");

    // Leaves the recorded diagram, so that the return to it can only be the work of the hook.
    model->SetCurrentLevel(1);
    EXPECT_TRUE(Hooks.ShowWindowHistoryTarget(*model, "detail")) << "titles match ignoring case";
    EXPECT_EQ(model->CurrentLevel, detail);
    EXPECT_FALSE(Hooks.ShowWindowHistoryTarget(*model, "Missing"));
    // A title that is not found must leave the current diagram alone as well as return false.
    EXPECT_EQ(model->CurrentLevel, detail);
    // The view goes before the model it was made from.
    view.reset();
    model.reset();
}

// "SQL Elements..." is the dictionary tools' command, offered while a dictionary is open, and an
// enhanced entity's Details has its dialog.
TEST(ProgramWiring, TheSQLDialogsAreWired)
{
    WiringCheckProgram program;
    ASSERT_NE(App, nullptr);
    // Asked before and after a dictionary is opened, which shows that the command depends on the
    // dictionary and is not simply always handled.
    EXPECT_FALSE(App->HandlesCommand(cmdSQLElements)) << "no dictionary is open";
    program.frame->NewChild("NewDDCmd");
    ASSERT_NE(CurrentDictionary(), nullptr);
    EXPECT_TRUE(App->HandlesCommand(cmdSQLElements));
    EXPECT_TRUE(DetailDialogRegistered(DetailDialog::EnhancedEntity));
    for (const DetailDialog dialog :
         {DetailDialog::Trigger, DetailDialog::SQLProcedure, DetailDialog::ViewAttributes, DetailDialog::Relation})
        EXPECT_TRUE(DetailDialogRegistered(dialog)) << DetailDialogTitle(dialog);
}

// File > New > Requirement makes a requirement document, which becomes the current one.
TEST(ProgramWiring, NewRequirementMakesTheCurrentRequirementDocument)
{
    WiringCheckProgram program;
    // The baseline: with no document yet, the hook has to answer false, so the true below is due
    // to the new document.
    EXPECT_FALSE(RequirementHooks.RequirementDocIsCurrent());
    program.frame->NewChild("NewRqtCmd");
    // Fatal, because the last check dereferences the current document.
    ASSERT_NE(CurrentRqtDoc(), nullptr);
    EXPECT_TRUE(RequirementHooks.RequirementDocIsCurrent());
    EXPECT_FALSE(RequirementHooks.CurrentRequirementDocIsTeam());
    EXPECT_EQ(CurrentRqtDoc()->fState.TextTemplate[0].Name, "Standard");
}

// A document saved under a new name is offered to the current dictionary's references and then to
// the current requirement document's: one registration makes both offers, in that order, whatever
// order the parts are wired in.
TEST(ProgramWiring, ASavedDocumentIsOfferedToTheDictionaryThenTheRequirementDocument)
{
    WiringCheckProgram program;
    // Both documents must be open before the offer is made, as each is asked about in its own
    // question.
    program.frame->NewChild("NewDDCmd");
    program.frame->NewChild("NewRqtCmd");
    TDataDoc *dictionary = CurrentDictionary();
    TRqtDoc *requirements = CurrentRqtDoc();
    ASSERT_NE(dictionary, nullptr);
    ASSERT_NE(requirements, nullptr);
    ASSERT_TRUE(DocumentHooks.OfferDocumentReferences.Available());

    apptest::BoxRecorder boxes;
    // One answer for each of the two expected questions; Yes makes the document take up the
    // reference.
    boxes.answers = {BoxAnswer::Yes, BoxAnswer::Yes};
    TDocument model("MCLS");
    // The document has no window and is not written to the disk; the offer is made with just its
    // type and this file name.
    model.fFilename = platform::FilePath::fromQString(program.home.filePath("work/Orders.CLS"));
    DocumentHooks.OfferDocumentReferences(model);
    EXPECT_EQ(boxes.seen.size(), 2u) << "one question for each document";
    // The casts give both pointers their common base type, which the braced list needs to have a
    // single element type.
    for (const TDictDoc *document :
         {static_cast<const TDictDoc *>(dictionary), static_cast<const TDictDoc *>(requirements)}) {
        // The search is by name: number goes in as 0 and type as an empty string, and both are
        // filled in by the call. A number still 0 afterwards means that the reference was not
        // found.
        std::int32_t number = 0;
        std::string name = "Orders.CLS";
        std::string type;
        document->FindDocumentReference(number, name, type);
        EXPECT_NE(number, 0) << document->itsFileType;
        EXPECT_EQ(type, "MCLS") << document->itsFileType;
    }
}
