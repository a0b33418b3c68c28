/*
 * Checks how a dictionary entry leads to the files linked to it. A test gives a dictionary
 * document references and keys, opens fake editor windows, then runs the lookup, open, update or
 * menu functions and looks at what reached the windows, the message boxes and the hooks. Hooks,
 * document slots and the project folder are global state, so the fixture resets them around each
 * test. A hook must be replaced before the command that would call it, and the windows are held by
 * the fixture so that they outlive the call under test.
 */
#include "DictionaryTestSupport.h"

#include "../app/AppTestSupport.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/window/DataDocMenus.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace entry_files_test {

// A code or browse window as the dictionary sees it.
class FakeCodeWindow : public TDocument, public DictionaryCodeWindowApi {
public:
    FakeCodeWindow(const std::string &type, const std::string &file) : TDocument(type)
    {
        IDocument();
        // The tests give paths such as /p/Main.cpp while the dictionary refers to main.cpp, so a
        // window has to be matched by its file name without folder or letter case.
        fFilename = platform::FilePath::fromFileSystem(file);
    }
    TDataDoc *BoundDictionary() const override { return bound; }
    void BindDictionary(TDataDoc *dictionary) override { bound = dictionary; }
    std::int32_t SelectedClass() const override { return selectedClass; }
    void SetSelectedClass(std::int32_t id) override { selectedClass = id; }
    // Counts the calls and ignores the argument, so a test can tell one rebuild from none or two.
    void UpdateBrowseWindow(bool) override { ++rebuilt; }
    // Returning true tells the caller that the key was shown. The keys are kept in call order, so
    // a test sees both the text and how often it was sent.
    bool ShowKey(const std::string &key, bool) override
    {
        keysShown.push_back(key);
        return true;
    }
    // Not owned: the dictionary may be destroyed while the window lives on, and then something has
    // to clear or replace this pointer.
    TDataDoc *bound = nullptr;
    std::int32_t selectedClass = 0;
    int rebuilt = 0;
    std::vector<std::string> keysShown;
};

// Links a file to the dictionary and returns the number AddDocRef puts into its first argument.
// That number is what keyRef needs to tie an entry to the file.
std::int32_t docRef(TDataDoc &doc, const std::string &file, const std::string &type)
{
    std::int32_t number = 0;
    std::string name = file;
    doc.AddDocRef(number, name, type);
    return number;
}

// Ties an entry to a file reference. The number is narrowed to 16 bits, so it must fit there. Left
// out, the key is empty, and the lookup then uses the entry's own name.
void keyRef(TDataDoc &doc, TDDEntry &entry, std::int32_t ref, const std::string &key = {})
{
    doc.AddEntryReference(entry, static_cast<std::int16_t>(ref), kEntryKeyReference, key);
}

class EntryFiles : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the resets in between run
        // while its frame is up.
        FrameFixture::SetUp();
        ResetDocumentSlots();
        ResetDictionaryCommandHooks();
        savedProject = ProjectFolderPath;
        // With no project folder set, a linked file cannot be found by way of a folder left over
        // from elsewhere; a test that needs one sets its own.
        ProjectFolderPath = {};
    }
    void TearDown() override
    {
        // The fake windows are documents themselves, so they are destroyed before the slots are
        // reset and before the base fixture goes.
        windows.clear();
        ProjectFolderPath = savedProject;
        ResetDictionaryCommandHooks();
        ResetDocumentSlots();
        FrameFixture::TearDown();
    }
    // The returned reference stays valid when more windows are added: the vector may move its
    // pointers, but the windows stay where they are.
    FakeCodeWindow &window(const std::string &type, const std::string &file)
    {
        windows.push_back(std::make_unique<FakeCodeWindow>(type, file));
        return *windows.back();
    }
    std::vector<std::unique_ptr<FakeCodeWindow>> windows;
    platform::FilePath savedProject;
};

// Two CODE references on one entry are a duplicate. Without interaction the last one wins, here
// b.cpp with KeyB; with interaction the hook is offered both names and its answer decides.
TEST_F(EntryFiles, DuplicateCodeKeysChooseInteractivelyOrTakeTheLast)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Account");
    keyRef(doc, *e, docRef(doc, "a.cpp", "CODE"), "KeyA");
    keyRef(doc, *e, docRef(doc, "b.cpp", "CODE"), "KeyB");
    EntryFileFind found = FindEntryFile(doc, false, e->ID, false, "CODE");
    EXPECT_TRUE(found.Found);
    EXPECT_TRUE(found.Duplicate);
    // The found name comes back in capitals, though the reference was made as b.cpp and the list
    // offered below keeps the original spelling.
    EXPECT_EQ(found.FileName, "B.CPP");
    EXPECT_EQ(found.Key, "KeyB");

    std::vector<std::string> offered;
    // The answer is an index into the offered names counted from zero, so 0 picks a.cpp and its
    // KeyA.
    DictionaryCommandHooks.SelectDuplicateTarget.Replace([&](const std::vector<std::string> &names) {
        offered = names;
        return 0;
    });
    found = FindEntryFile(doc, true, e->ID, false, "CODE");
    EXPECT_EQ(offered, (std::vector<std::string>{"a.cpp", "b.cpp"}));
    EXPECT_EQ(found.FileName, "A.CPP");
    EXPECT_EQ(found.Key, "KeyA");
}

// A BROW reference also answers a search for CODE but not one for SPEC. The fourth argument
// decides whether the key is wrapped in the prefix and suffix from the options.
TEST_F(EntryFiles, BrowseFileServesCodeOnlyAndKeysWrap)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Bank:Account");
    keyRef(doc, *e, docRef(doc, "bank.brw", "BROW"));
    Options().KeyPrefix = "/* &";
    Options().KeySuffix = "& */";
    EntryFileFind code = FindEntryFile(doc, false, e->ID, true, "CODE");
    EXPECT_TRUE(code.Found);
    EXPECT_EQ(code.Key, "/* &Account& */") << "no key name: the name without its namespace, wrapped";
    // Same search without wrapping: Bank:Account loses its namespace and gives the bare Account.
    EXPECT_EQ(FindEntryFile(doc, false, e->ID, false, "CODE").Key, "Account");
    EXPECT_FALSE(FindEntryFile(doc, false, e->ID, true, "SPEC").Found);
}

TEST_F(EntryFiles, TheCodeCommandWrapsTheKeyUnlessAnOutsideEditorSearchesForIt)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Account");
    keyRef(doc, *e, docRef(doc, "main.cpp", "CODE"));
    // With the window for main.cpp already open, the command can show the key there and needs no
    // such file on disk.
    FakeCodeWindow &code = window("CODE", "/p/main.cpp");
    Options().KeyPrefix = "/* &";
    Options().KeySuffix = "& */";
    Options().CustomCodeEditor = false;
    OpenEntryCode(doc, e->ID);
    EXPECT_EQ(code.keysShown, std::vector<std::string>{"/* &Account& */"});
    // Opening also binds the window to the dictionary the command was run for.
    EXPECT_EQ(code.bound, &doc);

    Options().CustomCodeEditor = true;
    OpenEntryCode(doc, e->ID);
    Options().CustomCodeEditor = false;
    // The count is still the 1 from the first call, so the second call sent nothing to the window.
    EXPECT_EQ(code.keysShown.size(), 1u) << "the outside editor gets the key on the clipboard";
    // The clipboard text is compared only if there is a clipboard. The key arrives bare, since an
    // outside editor searches for the text itself.
    if (QGuiApplication::clipboard()) {
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Account");
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(EntryFiles, NoCodeNamespaceRefusesCreatingAndOpening)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    // The record marks the namespace Lock as NoCode, and the entry falls under it through the
    // prefix of its name, Lock:Item.
    doc.StoreNamespaceRecord("Lock", "", "NoCode", "", "", "");
    TDDEntry *e = doc.AddEntry("Lock:Item");
    bool asked = false;
    // Only notes that it was asked. The refusal has to come before the user is offered a new file,
    // so asked must stay false.
    DictionaryCommandHooks.CreateEntryFile.Replace([&](TDataDoc &, DictionaryFileKind, const std::string &) {
        asked = true;
        return CreateFileAnswer{};
    });
    OpenEntryCode(doc, e->ID);
    EXPECT_FALSE(asked);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.requests()[0].text.find("denies write access"), std::string::npos);

    // Now the entry does have a code reference, so the command takes the opening path instead of
    // the creating one and refuses with a different message.
    keyRef(doc, *e, docRef(doc, "item.cpp", "CODE"));
    boxes.clear();
    OpenEntryCode(doc, e->ID);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.requests()[0].text.find("no code file exists"), std::string::npos);
}

TEST_F(EntryFiles, LinkedFileFoundNowhereAndNamesThatLeaveTheirFolder)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Item");
    // No window shows gone.cpp and no project folder is set, so the search runs out and ends in a
    // single message.
    keyRef(doc, *e, docRef(doc, "gone.cpp", "CODE"));
    OpenEntryCode(doc, e->ID);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.requests()[0].text.find("not found"), std::string::npos);

    // A shared dictionary naming a file outside the folders: refused with the name, nothing opened.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("project");
    // The outside file really exists. An empty result below therefore comes from refusing the name
    // and not from a file that is missing.
    QFile outside(dir.path() + "/secret.cpp");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ProjectFolderPath = platform::FilePath::fromQString((dir.path() + "/project"));
    TDDEntry *bad = doc.AddEntry("Bad");
    // Joined to the project folder this would lead one level up, straight to the file just made.
    keyRef(doc, *bad, docRef(doc, "../secret.cpp", "CODE"));
    EXPECT_EQ(LocateEntryCodeFile(doc, bad->ID, "../secret.cpp"), "");
    boxes.clear();
    OpenEntryCode(doc, bad->ID);
    ASSERT_EQ(boxes.count(), 1u);
    // The message names the file in capitals, as the lookup returns it, so the user can see which
    // reference was refused.
    EXPECT_NE(boxes.requests()[0].text.find("../SECRET.CPP"), std::string::npos);

    // A plain name has no slash, backslash or colon, is not the parent folder and is not empty.
    // Each of these breaks one of those rules.
    for (const char *name : {"a/b.cpp", "a\\b.cpp", "..", "c:x.cpp", ""})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    EXPECT_TRUE(IsPlainFileName("Order.spc"));
}

TEST_F(EntryFiles, ProposedNamesAndHTMLAnchors)
{
    EXPECT_EQ(ProposedEntryFileName("Order", DictionaryFileKind::Specification), "Order.spc");
    EXPECT_EQ(ProposedEntryFileName("Order", DictionaryFileKind::Test), "Order.Test");
    // Traced by character: the leading dot becomes an underscore, the second dot stays, and both
    // slashes become underscores, so ../x/y gives _._x_y before the extension.
    EXPECT_EQ(ProposedEntryFileName("../x/y", DictionaryFileKind::Test), "_._x_y.Test");
    // A 300-character name is not taken over whole: the proposal is 205 characters in all.
    EXPECT_EQ(ProposedEntryFileName(std::string(300, 'n'), DictionaryFileKind::Specification).size(), 205u);

    std::string clip;
    // A key that starts with # is an anchor and is joined to the page name, leaving clip
    // untouched. Any other key cannot be part of the address, so the page is returned alone and
    // the key goes to clip.
    EXPECT_EQ(HTMLTargetOf("page.htm", "#top", clip), "page.htm#top");
    EXPECT_EQ(clip, "");
    EXPECT_EQ(HTMLTargetOf("page.htm", "top", clip), "page.htm");
    EXPECT_EQ(clip, "top");
    EXPECT_EQ(HTMLTargetOf("page.htm", "", clip), "page.htm");
}

// Follows the whole path for an entry without a specification: the first hook chooses a new
// document, the second opens a window under the proposed name, and the name it returns is linked
// to the entry.
TEST_F(EntryFiles, CreateAndLinkANewSpecification)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Order");
    std::string proposed;
    DictionaryCommandHooks.CreateEntryFile.Replace([&](TDataDoc &, DictionaryFileKind kind, const std::string &label) {
        EXPECT_EQ(kind, DictionaryFileKind::Specification);
        EXPECT_EQ(label, "Entry: Order");
        CreateFileAnswer answer;
        answer.Action = CreateFileAnswer::Choice::NewDocument;
        return answer;
    });
    DictionaryCommandHooks.NewEntryFileWindow.Replace(
        [&](TDataDoc &, const std::string &type, const std::string &name) {
            proposed = name;
            // The window has to exist when the hook returns, because the command goes on to bind
            // it to the dictionary.
            window(type, "/p/" + name);
            return name;
        });
    OpenEntrySpec(doc, e->ID);
    EXPECT_EQ(proposed, "Order.spc");
    // Looking the file up again shows that the reference was stored in the dictionary and not just
    // used once to open the window.
    const EntryFileFind found = FindEntryFile(doc, false, e->ID, false, "SPEC");
    EXPECT_TRUE(found.Found);
    EXPECT_EQ(found.FileName, "ORDER.SPC");
    EXPECT_EQ(doc.CurrentEntryID, e->ID);
    EXPECT_EQ(windows.back()->bound, &doc) << "the entry's window serves the dictionary";
}

TEST_F(EntryFiles, CodeWindowsFollowTheDictionaryThatUpdatesThem)
{
    TDataDoc first;
    TDataDoc second;
    FakeCodeWindow &code = window("CODE", "/p/Main.cpp");
    FakeCodeWindow &browse = window("BROW", "/p/Main.brw");
    FakeCodeWindow &other = window("CODE", "/p/Other.cpp");
    docRef(first, "main.cpp", "CODE");
    docRef(first, "MAIN.BRW", "BROW");
    // The reference has the type TEXT while the open window for that file is a CODE window.
    docRef(second, "other.cpp", "TEXT");
    UpdateCodeWindows(first, true);
    EXPECT_EQ(code.bound, &first);
    EXPECT_EQ(browse.bound, &first);
    EXPECT_EQ(browse.rebuilt, 1);
    // Bound by hand to the first dictionary, so that the update run for the second one has a
    // foreign binding to respect.
    other.bound = &first;
    UpdateCodeWindows(second, true);
    EXPECT_EQ(other.bound, &first) << "the window another dictionary binds stays bound";

    browse.selectedClass = 5;
    // Only a window whose selection equals the old ID changes: 5 becomes 9, and the next call for
    // 6 leaves the 9 alone.
    ReplaceCodeWindowEntry(5, 9);
    EXPECT_EQ(browse.selectedClass, 9);
    ReplaceCodeWindowEntry(6, 7);
    EXPECT_EQ(browse.selectedClass, 9);
    // The browse window is bound to this dictionary, so its selection falls back to 0, which means
    // no class.
    ClearCodeWindowSelections(first);
    EXPECT_EQ(browse.selectedClass, 0);
}

// Both dictionaries are held by pointer so that one can be destroyed in the middle of the test.
// Each gets its slot from InitDocRef, so SlotOf is asked only after that call.
TEST_F(EntryFiles, ReleasingANonCurrentDictionaryEmptiesOnlyItsSlot)
{
    auto current = std::make_unique<TDataDoc>();
    current->IDocument();
    ASSERT_TRUE(current->InitDocRef());
    const int currentSlot = DictionarySlots.SlotOf(current.get());
    auto other = std::make_unique<TDataDoc>();
    other->IDocument();
    ASSERT_TRUE(other->InitDocRef());
    const int otherSlot = DictionarySlots.SlotOf(other.get());
    // Set explicitly, so the dictionary destroyed below is certainly not the current one.
    CurrentDictionarySlot = static_cast<std::int16_t>(currentSlot);
    docRef(*current, "main.cpp", "CODE");
    FakeCodeWindow &code = window("CODE", "/p/Main.cpp");
    UpdateCodeWindows(*current, true);
    // Points the window at the dictionary about to go; its destruction must not leave this pointer
    // behind.
    code.bound = other.get();

    other.reset();
    EXPECT_FALSE(DictionarySlots.Taken(otherSlot));
    EXPECT_TRUE(DictionarySlots.Taken(currentSlot));
    EXPECT_EQ(CurrentDictionary(), current.get());
    EXPECT_EQ(code.bound, current.get()) << "unbound, then bound again by the dictionary that stays";
}

TEST_F(EntryFiles, MenusEnableOnlyWhatIsThere)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Order");
    e->Type = static_cast<std::int32_t>(entrykind::Class);
    // An ID of 0 means that no entry is loaded, which disables the commands on the loaded entry.
    doc.CurrentEntryID = 0;
    EXPECT_FALSE(DataDocCommandEnabled(doc, 887)) << "nothing loaded";
    doc.CurrentEntryID = e->ID;
    EXPECT_TRUE(DataDocCommandEnabled(doc, 887));
    EXPECT_FALSE(DataDocCommandEnabled(doc, 886)) << "no detail dialogs registered";
    EXPECT_FALSE(DataDocCommandEnabled(doc, 522));
    // A registered hook is what makes the detail command available. The result it returns does not
    // matter, as the dialog is never opened here.
    DictionaryCommandHooks.ShowDetailDialog.Replace(
        [](TDataDoc &, const DetailDialogRequest &) { return DetailDialogResult{}; });
    EXPECT_TRUE(DataDocCommandEnabled(doc, 886));
    // True means the command was handled, even though all it did was tell the user that it is not
    // available.
    EXPECT_TRUE(DataDocMenuCommand(doc, 522));
    EXPECT_NE(boxes.requests().back().text.find("not available"), std::string::npos);
    EXPECT_FALSE(DataDocMenuCommand(doc, 2002)) << "left to the dictionary document";
}

// The commands on one entry, as the dictionary window, the browse lists and the inheritance graph
// run them for the entry each names: every number reaches its own action, for the entry given
// (not the dictionary's loaded one), and any other number is left to the window.
TEST_F(EntryFiles, EachEntryCommandRunsItsOwnActionForTheEntryGiven)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *loaded = doc.AddEntry("Loaded");
    TDDEntry *named = doc.AddEntry("Order");
    named->Type = static_cast<std::int32_t>(entrykind::Class);
    std::vector<std::string> asked;
    // The array is indexed by the numeric value of the file kind, so its order has to follow that
    // of the enumeration.
    DictionaryCommandHooks.CreateEntryFile.Replace([&](TDataDoc &, DictionaryFileKind kind, const std::string &label) {
        const char *kinds[] = {"code", "specification", "test", "html"};
        asked.push_back(std::string(kinds[static_cast<int>(kind)]) + " " + label);
        return CreateFileAnswer{};
    });
    DictionaryCommandHooks.SelectHTMLFile.Replace([&](const std::string &label, const std::vector<std::string> &) {
        asked.push_back("html " + label);
        // An index of -1 chooses no file, so the command ends after asking.
        return -1;
    });
    DictionaryCommandHooks.ShowNotesDialog.Replace([&](TDataDoc &, NotesDialogRequest &request) {
        asked.push_back("notes " + request.Caption);
        return false;
    });
    DictionaryCommandHooks.ShowDetailDialog.Replace([&](TDataDoc &, const DetailDialogRequest &request) {
        asked.push_back("details " + request.EntryName);
        return DetailDialogResult{};
    });
    // Both the file creation hook and the HTML selection hook would log command 894 with the same
    // text, so that case does not tell which of them was asked.
    const struct {
        CommandNumber number;
        const char *action;
    } cases[] = {{886, "details Order"},     {887, "code Entry: Order"}, {889, "specification Entry: Order"},
                 {904, "test Entry: Order"}, {894, "html Entry: Order"}, {903, "notes Notes: Order"}};
    for (const auto &c : cases) {
        // Set again for each case, in case the previous command changed the loaded entry. A
        // command that used the loaded entry would log Loaded instead of Order.
        doc.CurrentEntryID = loaded->ID;
        asked.clear();
        EXPECT_TRUE(RunEntryCommand(doc, named->ID, c.number)) << c.number;
        // Comparing the whole list also catches a command that runs a second action besides its
        // own.
        EXPECT_EQ(asked, std::vector<std::string>{c.action}) << c.number;
    }
    asked.clear();
    for (const CommandNumber other : {864, 888, 2002})
        EXPECT_FALSE(RunEntryCommand(doc, named->ID, other)) << other;
    EXPECT_TRUE(asked.empty());
}

} // namespace entry_files_test
