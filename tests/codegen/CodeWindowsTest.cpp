/*
 * Tests the code windows from the plain search functions up to whole windows driven by menu
 * commands and dialogs. The first tests call the text functions directly with tables of cases. The
 * others use a fixture that builds a frame, the options and a current dictionary, opens real files
 * from a temporary folder and compares the memo text, the selection, the recorded message boxes
 * and the dictionary's references. Modal dialogs are answered by a timer that has to be started
 * before the call that opens the dialog. Much of the state is global, such as options, slots,
 * hooks and the current language, so the fixture sets it up and puts it back around each test.
 */
#include "AppTestSupport.h"
#include "platform/Printing.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/CommandNumbers.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/core/TEditForm.h"
#include "app/options/AppOptions.h"
#include "app/services/RequirementServices.h"
#include "app/printing/PrinterSetup.h"
#include "codegen/CodeGenParts.h"
#include "codegen/codewindows/CodeTextSearch.h"
#include "codegen/codewindows/CodeWindowDialogs.h"
#include "codegen/codewindows/ParentAttachments.h"
#include "codegen/codewindows/RequirementDialogs.h"
#include "codegen/codewindows/TCodeForm.h"
#include "codegen/codewindows/TCodeView.h"
#include "codegen/codewindows/TCodeWindowDoc.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "entrydialogs/files/EntryFilesParts.h"
#include "diagram/DiagramTestSupport.h"
#include "runtime/records/IDList.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TypedBlock.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace code_windows_test {

// --- The search rules ---------------------------------------------------------------------------

struct FindCase {
    // The offsets count from 0 and refer to the text with one character per line end. The expected
    // position and length matter only when a match is expected.
    const char *what;
    std::string text;
    std::int64_t start;
    std::string find;
    bool caseSensitive, wildcards, wholeWords;
    bool found;
    std::int64_t at, length;
};

TEST(CodeTextSearch, FindSameFollowsTheSearchRules)
{
    // Some rows depend on exact offsets. In "abc def abc" a search from 1 misses the first abc and
    // reaches the one at 8. In "xcat" a whole-word search from 1 succeeds because the x before the
    // start is not looked at. In "x y x_y" the blank is no name character, so "x?y" first fits at
    // 4.
    const FindCase cases[] = {
        {"plain, from the caret", "abc def abc", 0, "abc", false, false, false, true, 0, 3},
        {"plain, after the selection", "abc def abc", 1, "abc", false, false, false, true, 8, 3},
        {"never wraps", "abc def", 5, "abc", false, false, false, false, 0, 0},
        {"ignoring case", "Hello hello", 1, "HELLO", false, false, false, true, 6, 5},
        {"case counted", "Hello hello", 1, "Hello", true, false, false, false, 0, 0},
        {"accented letters ignore case", "caf\xC9 ok", 0, "\xE9", false, false, false, true, 3, 1},
        {"whole words skip a word's tail", "xcat cat", 0, "cat", false, false, true, true, 5, 3},
        {"whole words: the start counts as a boundary", "xcat", 1, "cat", false, false, true, true, 1, 3},
        {"whole words: a letter after rejects", "cats", 0, "cat", false, false, true, false, 0, 0},
        {"line ends count one character", "one\ntwo\nthree", 0, "THREE", false, false, false, true, 8, 5},
        {"an empty find text is never found", "abc", 0, "", false, true, true, false, 0, 0},
        {"% any one character", "a1b a2b", 1, "a%b", false, true, false, true, 4, 3},
        {"? one name character", "x y x_y", 0, "x?y", false, true, false, true, 4, 3},
        {"* any run", "foo bar", 0, "b*", false, true, false, true, 4, 3},
        {"wildcards off: % is a character", "a1b a%b", 0, "a%b", false, false, false, true, 4, 3},
    };
    for (const FindCase &c : cases) {
        CodeSearchSettings settings{c.find, c.caseSensitive, c.wildcards, c.wholeWords};
        const CodeSearchHit hit = FindCodeText(c.text, c.start, settings);
        EXPECT_EQ(hit.Found, c.found) << c.what;
        // Position and length are compared only when both sides agree on a match, so a wrong Found
        // is reported once and not followed by meaningless offset failures.
        if (hit.Found && c.found) {
            EXPECT_EQ(hit.Start, c.at) << c.what;
            EXPECT_EQ(hit.Length, c.length) << c.what;
        }
    }
}

struct ReplaceCase {
    // The count is checked beside the text, because a replacement by nothing or by itself could
    // give the right text with a wrong number of steps.
    const char *what;
    std::string text, find, replacement;
    bool wildcards;
    std::string result;
    std::int64_t count;
};

TEST(CodeTextSearch, ReplaceAllEndsAndCountsEachOccurrenceOnce)
{
    // The search goes on behind the inserted text, so "aaa" with a replaced by "aa" ends after 3
    // replacements with six letters. A single * takes "abc" in one match, while % takes one
    // character at a time and so counts 2 in "ab".
    const ReplaceCase cases[] = {
        {"plain", "a b a", "a", "x", false, "x b x", 2},
        {"a replacement holding the find text", "aaa", "a", "aa", false, "aaaaaa", 3},
        {"not found", "abc", "z", "y", false, "abc", 0},
        {"an empty find text", "abc", "", "y", false, "abc", 0},
        {"* with nothing", "abc", "*", "", true, "", 1},
        {"% with nothing", "ab", "%", "", true, "", 2},
    };
    for (const ReplaceCase &c : cases) {
        CodeSearchSettings settings{c.find, false, c.wildcards, false};
        const CodeReplaceResult result = ReplaceAllCodeText(c.text, settings, c.replacement);
        EXPECT_EQ(result.Text, c.result) << c.what;
        EXPECT_EQ(result.Count, c.count) << c.what;
    }
}

TEST(CodeTextSearch, ParentAttachmentDirectionsFollowTheArrowHeads)
{
    // A head value of 1 means no arrow head; the values 2 and 3 both count as one. The process is
    // node 4, passed as the last argument, and node 7 is the shape at the other end of the line.
    const struct {
        std::int16_t head1, head2, node1, node2;
        const char *direction;
    } cases[] = {
        {1, 2, 7, 4, "in"},     // the head at end 2 points at the process (4)
        {1, 2, 4, 7, "out"},    // ... and away from it
        {3, 1, 4, 7, "in"},     // the head at end 1 points at the process
        {2, 1, 7, 4, "out"},    // ... and away
        {2, 3, 4, 7, "in/out"}, // heads at both ends
        {1, 1, 4, 7, ""},       // no head
    };
    for (const auto &c : cases)
        EXPECT_EQ(AttachmentDirection(c.head1, c.head2, c.node1, c.node2, 4), c.direction)
            << c.head1 << " " << c.head2 << " " << c.node1 << " " << c.node2;
}

TEST(CodeTextSearch, PasteCodeFragmentAndOfferFollowTheEntryKinds)
{
    // The kinds are single bits of an entry's type, looked up by name. A type of 0 has no kind bit
    // and still gets a fragment of its own.
    const std::uint32_t classKind = EntryKindBit("CLASS");
    const std::uint32_t entity = EntryKindBit("ENTITY");
    const std::uint32_t module = EntryKindBit("MODULE");
    const std::uint32_t operation = EntryKindBit("OPERATION");
    EXPECT_EQ(PasteCodeFragment(classKind), 1);
    EXPECT_EQ(PasteCodeFragment(entity), 8);
    EXPECT_EQ(PasteCodeFragment(module), 3);
    EXPECT_EQ(PasteCodeFragment(0), 7) << "a plain data entry";
    // What is offered depends on the kind and the fragment together: fragment 3 is offered for a
    // class but refused for an operation.
    EXPECT_TRUE(PasteCodeOffered(classKind, 3));
    EXPECT_FALSE(PasteCodeOffered(classKind, 9));
    EXPECT_TRUE(PasteCodeOffered(operation, 2));
    EXPECT_FALSE(PasteCodeOffered(operation, 3));
    EXPECT_TRUE(PasteCodeOffered(module, 1));
    EXPECT_FALSE(PasteCodeOffered(module, 8));
}

// --- The code window ------------------------------------------------------------------------------

// Clicks the named button of the next modal dialog of type D, after `fill` had its say.
template <typename D>
void answerNextDialog(const char *buttonName, std::function<void(D &)> fill = {})
{
    // A modal dialog blocks its caller, so the answer must be queued beforehand. The zero timer
    // fires inside the dialog's own event loop. The ASSERT macros leave only this lambda, not the
    // test that queued it.
    QTimer::singleShot(0, [buttonName, fill] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "no dialog";
        if (fill)
            fill(*dialog);
        // The button is found by its object name, so renaming a button in a dialog breaks the
        // tests that answer it.
        auto *button = dialog->template findChild<QPushButton *>(QString::fromLatin1(buttonName));
        ASSERT_TRUE(button);
        button->click();
    });
}

// Gives each test a frame with the code window parts registered, an options object and an empty
// dictionary that is the current one. Files are created in a temporary folder, and the windows
// opened on them belong to the frame until TearDown deletes them.
class CodeWindows : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        // The frame comes first because windows and commands hang on it. The slots are emptied
        // before the dictionary enters them, and its slot number is looked up only after
        // InitDocRef has succeeded.
        FrameFixture::SetUp();
        ResetDocumentSlots();
        AppOptions.reset();
        CreateAppOptions();
        InstallDocumentCommands();
        RegisterCodeGenParts();
        CurrentLanguage = 1;
        dictionary = std::make_unique<TDataDoc>();
        dictionary->IDocument();
        ASSERT_TRUE(dictionary->InitDocRef());
        CurrentDictionarySlot = std::int16_t(DictionarySlots.SlotOf(dictionary.get()));
        dictionary->SetNewDocumentDefaults();
    }
    void TearDown() override
    {
        // The windows go before the dictionary, since a bound window points to it through
        // fDataDict. subWindowList returns a list of its own, so deleting the windows during the
        // loop does not disturb it.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        dictionary.reset();
        // The registrations are global and would otherwise still be there when the next test
        // registers its parts. Text is in the list too, because one test registers further parts
        // itself.
        for (auto kind : {DocumentKind::Text, DocumentKind::Code, DocumentKind::Browse, DocumentKind::Specification,
                          DocumentKind::Test})
            UnregisterDocumentKind(kind);
        for (auto kind : {DocumentWindowKind::Code, DocumentWindowKind::Browse, DocumentWindowKind::Specification,
                          DocumentWindowKind::Test})
            UnregisterDocumentWindowKind(kind);
        ResetDictionaryCommandHooks();
        ResetDocumentSlots();
        CurrentLanguage = 1;
        AppOptions.reset();
        FrameFixture::TearDown();
    }

    // A code window on a file of that name holding the text.
    TCodeWindowDoc &openCode(const std::string &name, const QByteArray &text)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file is closed before the frame opens it, so the text has left the write buffer and
        // can be read back in full.
        file.close();
        // The path goes through code page 1252, the form in which recorded file names are kept,
        // before it becomes a FilePath again.
        frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), false);
        auto *form = qobject_cast<TCodeForm *>(frame->ActiveDocumentWindow());
        EXPECT_TRUE(form) << "the file opens in a code window";
        return *CodeWindowDocumentOf(form->Document());
    }
    TCodeView &viewOf(TCodeWindowDoc &document)
    {
        // The unchecked casts rely on the document having come from openCode, which has tested
        // that its form is a code form.
        return *static_cast<TCodeView *>(static_cast<TEditForm *>(document.fMainForm)->View());
    }
    void setFind(const std::string &find, const std::string &replacement = {})
    {
        AppOptions->FindEdit = find;
        AppOptions->ReplaceEdit = replacement;
        // Clears all three search switches, so a test that wants wildcards or whole words must set
        // them after this call.
        AppOptions->FindCaseSensitive = AppOptions->FindWildcards = AppOptions->FindWholeWords = false;
    }
    // Links the dictionary to the file as a code file and binds the window.
    void bind(TCodeWindowDoc &document)
    {
        std::int32_t number = 0;
        std::string name = RecordedDocumentName(document.fFilename);
        dictionary->AddDocRef(number, name, "CODE");
        // The binding itself happens in DoSetupMenus. The file must already be listed in the
        // dictionary and fEvaluateDict must be set, so that the window looks for its dictionary
        // again; the assertion below confirms that it found it.
        document.fEvaluateDict = true;
        document.DoSetupMenus();
        ASSERT_EQ(document.fDataDict, dictionary.get());
    }
    std::int64_t keyReferences(const TDDEntry &entry)
    {
        std::int64_t count = 0;
        // References are numbered from 1, so the loop runs up to and including the count. Only
        // those with the key object type are added up, since an entry can hold other references as
        // well.
        for (std::int64_t i = 1, n = entryrefs::Count(entry.References, true); i <= n; ++i)
            count += entryrefs::GetEntryReference(entry.References, i).ObjectType == kEntryKeyReference;
        return count;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDataDoc> dictionary;
};

TEST_F(CodeWindows, ReplaceAllCountsAndUndoesAndRedoes)
{
    apptest::BoxRecorder boxes;
    TCodeWindowDoc &code = openCode("a.cpp", "cat hat\r\ncat");
    setFind("cat", "dog");
    viewOf(code).DoReplaceAll();
    EXPECT_EQ(code.fMemo->toPlainText(), "dog hat\ndog");
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen.back().text, "2 replacements made.");
    // Undo has a single step that works both ways: the first command takes back the whole Replace
    // All, and the second brings it back.
    frame->DispatchCommand(cmdUndo);
    EXPECT_EQ(code.fMemo->toPlainText(), "cat hat\ncat");
    frame->DispatchCommand(cmdUndo);
    EXPECT_EQ(code.fMemo->toPlainText(), "dog hat\ndog") << "Redo";

    setFind("zebra", "x");
    viewOf(code).DoReplaceAll();
    EXPECT_NE(boxes.seen.back().text.find("Text string not found."), std::string::npos);
    // The failed search must also drop the old undo step. Otherwise this command would switch the
    // text back to "cat hat\ncat".
    frame->DispatchCommand(cmdUndo);
    EXPECT_EQ(code.fMemo->toPlainText(), "dog hat\ndog") << "nothing to undo";

    // A pattern that matches everything with an empty replacement ends.
    AppOptions->FindEdit = "*";
    // The pattern can match again at the end of the text, and an empty replacement does not move
    // the position forward. The test passes only if the loop ends on its own.
    AppOptions->ReplaceEdit.clear();
    AppOptions->FindWildcards = true;
    viewOf(code).DoReplaceAll();
    EXPECT_EQ(code.fMemo->toPlainText(), "");
}

TEST_F(CodeWindows, FindSameSelectsTheNextMatchAndReplaceSameTheSelectedOne)
{
    apptest::BoxRecorder boxes;
    TCodeWindowDoc &code = openCode("b.cpp", "alpha beta\r\nbeta gamma");
    setFind("beta", "B");
    // Command 401 repeats the search with the stored settings. "beta" stands at 6, and the next
    // one at 6 + 4 + 1 = 11, where the 1 is the line end.
    frame->DispatchCommand(401);
    EXPECT_EQ(code.fMemo->textCursor().selectionStart(), 6);
    frame->DispatchCommand(401);
    EXPECT_EQ(code.fMemo->textCursor().selectionStart(), 11) << "line ends count one character";
    frame->DispatchCommand(403);
    EXPECT_EQ(code.fMemo->toPlainText(), "alpha beta\nB gamma") << "the selected occurrence, not the next";
    // The first "beta" at 6 is still in the text, but the search runs forward from the replaced
    // word and so reports that it found nothing.
    frame->DispatchCommand(401);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen.back().text, "Search string 'beta' not found.");
}

TEST_F(CodeWindows, CodeFilesExpandTabsOnSaveByTheirOwnOption)
{
    // The two options are set to opposite values, here and again below with the roles swapped, so
    // a window that read the wrong one would fail in one of the halves.
    AppOptions->CodeTabsToSpacesOnSave = true;
    AppOptions->TextTabsToSpacesOnSave = false;
    TCodeWindowDoc &code = openCode("tabs.cpp", "\tx\r\ny");
    // Changes the text so that there is something to save. It also shows the line ends: the memo
    // separates lines with one character, while the saved file has "\r\n" before the z.
    code.fMemo->appendPlainText(QStringLiteral("z"));
    code.Save1Click();
    QFile saved(dir.filePath(QStringLiteral("tabs.cpp")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_FALSE(bytes.contains('\t')) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("y\r\nz"));
    EXPECT_FALSE(code.fMemo->toPlainText().contains(QLatin1Char('\t'))) << "the window shows the blanks too";

    AppOptions->CodeTabsToSpacesOnSave = false;
    AppOptions->TextTabsToSpacesOnSave = true;
    TCodeWindowDoc &kept = openCode("kept.cpp", "\tx");
    kept.fMemo->appendPlainText(QStringLiteral("z"));
    kept.Save1Click();
    QFile other(dir.filePath(QStringLiteral("kept.cpp")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_TRUE(other.readAll().startsWith("\tx")) << "code follows its own option, not the text option";
}

TEST_F(CodeWindows, PasteKeyWritesTheKeyAndRecordsOneReference)
{
    TCodeWindowDoc &code = openCode("acct.cpp", "");
    bind(code);
    TDDEntry *attribute = dictionary->AddEntry("Account'balance");
    // The name has a class part and an attribute part, divided by the apostrophe. Which of them
    // goes into the key depends on the language.
    dictionary->CurrentEntryID = attribute->ID;
    dictionary->LanguageSettings(1)->KeyPrefix = "/*<";
    dictionary->LanguageSettings(1)->KeySuffix = ">*/";

    answerNextDialog<TKeyDlg>("OKBtn", [](TKeyDlg &dialog) {
        EXPECT_EQ(dialog.NameEdit->text(), "Account") << "C++ keys an attribute by its class";
    });
    EXPECT_TRUE(code.DoPasteKeyFor(attribute->ID));
    EXPECT_EQ(code.fMemo->toPlainText(), "/*<Account>*/");
    EXPECT_EQ(keyReferences(*attribute), 1);

    // The second paste goes through the dialog again without changing anything in it. The
    // reference found for this key must be used again and not added a second time.
    answerNextDialog<TKeyDlg>("OKBtn");
    EXPECT_TRUE(code.DoPasteKeyFor(attribute->ID));
    EXPECT_EQ(keyReferences(*attribute), 1) << "the same key twice records one reference";

    // In both languages the "Bank:" part would be left out of the key. Language 3 keeps what
    // follows the apostrophe, and language 1 cuts it off.
    EXPECT_EQ(TKeyDlg::KeyTextFor("Bank:Account'balance", 3), "Account'balance") << "Java keeps the attribute";
    EXPECT_EQ(TKeyDlg::KeyTextFor("Account'balance", 1), "Account");

    // Cancelling makes the paste return false, so the caller can tell that no key was written.
    answerNextDialog<TKeyDlg>("CancelBtn");
    EXPECT_FALSE(code.DoPasteKeyFor(attribute->ID));
}

TEST_F(CodeWindows, RemoveReferencesTakesEveryReferenceToTheWindowsFile)
{
    apptest::BoxRecorder boxes;
    TCodeWindowDoc &code = openCode("pay.cpp", "pay();");
    TDictDoc requirements("MRQT");
    requirements.fDocumentReferences.push_back({"Other.cpp", "CODE"});
    requirements.fDocumentReferences.push_back({"Pay.cpp", "CODE"});
    TDDEntry *fast = requirements.AddEntry("Fast");
    fast->References = entryrefs::NewList(2, false);
    // The first number of a target reference is the place of its file in fDocumentReferences,
    // counted from 1. Reference 1 therefore means Other.cpp and must stay; reference 2 means
    // Pay.cpp, which matches the window's pay.cpp although the case differs.
    entryrefs::SetTargetRef(fast->References, 1, {1, "", "keep"});
    entryrefs::SetTargetRef(fast->References, 2, {2, "", "pay"});

    answerNextDialog<TRemoveRqtRefDlg>("OKBtn", [](TRemoveRqtRefDlg &dialog) {
        EXPECT_TRUE(dialog.ObjectsGroupBox->isHidden()) << "a text window has no diagrams to choose";
        dialog.AllRqtRadio->setChecked(true);
    });
    viewOf(code).DoRemoveRqtReference(requirements);
    ASSERT_EQ(entryrefs::Count(fast->References, false), 1);
    EXPECT_EQ(entryrefs::GetTargetRef(fast->References, 1).Name, "keep");
    ASSERT_FALSE(boxes.seen.empty());
    // The first number counts the requirements that were changed, and the second the references
    // taken out of them. Here one entry lost one of its two references.
    EXPECT_EQ(boxes.seen.back().text, "Modified Requirements: 1\r\rRemoved References: 1");
}

// Remove References works on the current requirement document, and only when that lists the file.
TEST_F(CodeWindows, RemoveReferencesNeedsTheCurrentRequirementDocumentToListTheFile)
{
    apptest::BoxRecorder boxes;
    TCodeWindowDoc &code = openCode("pay.cpp", "pay();");
    TDictDoc requirements("MRQT");
    requirements.fDocumentReferences.push_back({"Pay.cpp", "CODE"});
    TDDEntry *fast = requirements.AddEntry("Fast");
    fast->References = entryrefs::NewList(1, false);
    entryrefs::SetTargetRef(fast->References, 1, {1, "", "pay"});
    TypedBlock listed;
    bool opened = false;
    // Queued once for three commands. The first two open no dialog and so run no event loop, which
    // leaves the timer waiting until the third. The flag captured by reference shows when the
    // dialog really came.
    answerNextDialog<TRemoveRqtRefDlg>("OKBtn", [&](TRemoveRqtRefDlg &dialog) {
        opened = true;
        dialog.AllRqtRadio->setChecked(true);
    });

    viewOf(code).DoMenuCommand(910);
    EXPECT_FALSE(opened) << "no requirement document";
    FindFreeRqtSlot();
    // The slot keeps pointers to both local objects, the document and its list of files. The free
    // slot is searched for first, because the registration puts them there.
    ASSERT_TRUE(RegisterRqtSlot(&requirements, &listed));
    // The hook answers that the document is not protected, so that protection cannot be the reason
    // why the dialog stays away.
    RequirementHooks.RequirementIsProtected.Replace([](TDocument &) { return false; });
    viewOf(code).DoMenuCommand(910);
    EXPECT_FALSE(opened) << "the requirement document does not list the file";

    // The document's own fDocumentReferences has held Pay.cpp from the start. The command goes by
    // the list registered with the slot, so it works only once the file is added here.
    AppendDocumentReference(listed, "pay.cpp", "CODE");
    viewOf(code).DoMenuCommand(910);
    EXPECT_TRUE(opened);
    EXPECT_EQ(entryrefs::Count(fast->References, false), 0);
    // Both the hook and the slots are global. The slots would otherwise go on pointing to the
    // document and the list, which end with this test.
    RequirementHooks.RequirementIsProtected.Unregister();
    ResetDocumentSlots();
}

TEST_F(CodeWindows, FindKeyThroughTheCodeInterfaceSelectsTheKey)
{
    TCodeWindowDoc &code = openCode("keys.cpp", "int a;\r\n// [Order]\r\nvoid f();");
    AppOptions->KeyPrefix = "// [";
    AppOptions->KeySuffix = "]";
    // The key marks are set both in the options and for language 1, so the result does not depend
    // on which of the two the search reads.
    dictionary->LanguageSettings(1)->KeyPrefix = "// [";
    dictionary->LanguageSettings(1)->KeySuffix = "]";
    ASSERT_TRUE(code.CodeApi());
    // The caller passes the bare key and the search adds the marks. The selection therefore covers
    // "// [Order]" as a whole and not only the word.
    code.CodeApi()->FindKey("order");
    EXPECT_EQ(code.fMemo->textCursor().selectedText(), "// [Order]") << "keys are found ignoring case";
}

TEST_F(CodeWindows, SQLAndVisualBasicDictionariesInsertNoCode)
{
    apptest::BoxRecorder boxes;
    TCodeWindowDoc &code = openCode("gen.sql", "");
    bind(code);
    TDDEntry *entry = dictionary->AddEntry("Customer");
    entry->Type = static_cast<std::int32_t>(EntryKindBit("ENTITY"));
    // The language is changed after the window has been bound to its dictionary. CurrentLanguage
    // is global, and TearDown sets it back to 1.
    for (const std::int16_t language : {std::int16_t(5), std::int16_t(8)}) {
        CurrentLanguage = language;
        code.DoPasteCode(entry->ID);
        EXPECT_TRUE(code.fMemo->toPlainText().isEmpty()) << language;
    }
}

TEST_F(CodeWindows, ShowEntryJoinsTheSelectedWordsIntoOneName)
{
    apptest::BoxRecorder boxes;
    TCodeWindowDoc &code = openCode("show.cpp", "Order Line");
    bind(code);
    code.fMemo->selectAll();
    // DoDefine asks before it creates an entry, and the answer has to be waiting when the box
    // appears. The blank between the selected words is dropped, so "Order Line" asks for and
    // creates OrderLine.
    boxes.answers.push_back(BoxAnswer::Ok);
    viewOf(code).DoDefine();
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("OrderLine"), std::string::npos) << "asked first";
    EXPECT_NE(dictionary->FindEntryID("OrderLine"), 0) << "created";
    // The plus sign is neither a blank to be dropped nor allowed in a name, so this selection is
    // refused with a message.
    code.fMemo->setPlainText(QStringLiteral("a+b"));
    code.fMemo->selectAll();
    viewOf(code).DoDefine();
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("INVALID ENTRY NAME"), std::string::npos);
}

TEST_F(CodeWindows, TheDictionaryPastesTheKeyThroughItsHook)
{
    TCodeWindowDoc &code = openCode("hook.cpp", "");
    TDDEntry *entry = dictionary->AddEntry("Invoice");
    dictionary->CurrentEntryID = entry->ID;
    ASSERT_TRUE(DictionaryCommandHooks.PasteKeyInWindow.Available());
    answerNextDialog<TKeyDlg>("OKBtn");
    // The window is found by its file name regardless of case. This test does not call bind, so
    // the hook itself must connect the window to the dictionary, as the next check shows. With no
    // window on the named file it returns false.
    EXPECT_TRUE(DictionaryCommandHooks.PasteKeyInWindow(*dictionary, "HOOK.CPP"));
    EXPECT_EQ(code.fDataDict, dictionary.get());
    EXPECT_TRUE(code.fMemo->toPlainText().contains(QStringLiteral("Invoice")));
    EXPECT_FALSE(DictionaryCommandHooks.PasteKeyInWindow(*dictionary, "missing.cpp"));
}

} // namespace code_windows_test

namespace code_windows_test {

TEST_F(CodeWindows, FindAndReplaceDialogsStoreTheSettingsOnlyWhenConfirmed)
{
    setFind("before", "kept");
    {
        // The dialog is used without being shown, so its buttons can be clicked directly and no
        // timer is needed. The inner block destroys it before the options are checked.
        TFindDlg find;
        find.FindEdit->setText(QStringLiteral("after"));
        find.WholeWordsCheckBox->setChecked(true);
        find.CancelBtn->click();
    }
    EXPECT_EQ(AppOptions->FindEdit, "before") << "Cancel keeps the former settings";
    EXPECT_FALSE(AppOptions->FindWholeWords);

    TCodeWindowDoc &code = openCode("dlg.cpp", "one two one");
    answerNextDialog<TReplaceDlg>("ReplaceAll", [](TReplaceDlg &dialog) {
        dialog.FindEdit->setText(QStringLiteral("one"));
        dialog.ReplaceEdit->setText(QStringLiteral("1"));
    });
    // Replace All ends with a message box that gives the count. The recorder takes it, so the test
    // does not wait for someone to close it.
    apptest::BoxRecorder boxes;
    viewOf(code).DoReplace();
    EXPECT_EQ(AppOptions->FindEdit, "one") << "Replace All stores the edited settings before replacing";
    EXPECT_EQ(code.fMemo->toPlainText(), "1 two 1");
}

// Answers the next modal dialog when it is a D (filled, then the named button clicked); any
// other dialog is refused and closed, so that a wrong dialog fails the test instead of blocking it.
template <typename D>
void answerDialogOfType(const char *buttonName, std::function<void(D &)> fill)
{
    QTimer::singleShot(0, [buttonName, fill] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<D *>(modal);
        if (!dialog) {
            // ADD_FAILURE marks the test as failed and lets the lambda go on, which is needed here
            // so that the unexpected dialog can still be rejected.
            ADD_FAILURE() << "another dialog: " << (modal ? modal->objectName().toStdString() : "none");
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        // Unlike answerNextDialog, fill is called without a check, so each caller has to pass one.
        fill(*dialog);
        dialog->template findChild<QPushButton *>(QString::fromLatin1(buttonName))->click();
    });
}

struct WindowKindCase {
    // One row for each kind of window: the file to create, the type it is opened with and the
    // words its title must start with.
    const char *file;
    const char *type;
    const char *titleWord;
};

// Every window that has Find (text and report windows, code, browse, specification and test
// windows) searches by the same rules and offers the same text commands.
TEST_F(CodeWindows, EveryTextWindowKindSearchesAndReplacesByTheSameRules)
{
    RegisterEntryFilesParts();
    apptest::BoxRecorder boxes;
    const WindowKindCase kinds[] = {
        {"report.TXT", "TEXT", "TEXT : "}, {"notes.TXT", "TEXT", "TEXT : "},         {"shop.cpp", "CODE", "CODE : "},
        {"shop.brw", "BROW", "BROWSE : "}, {"shop.spc", "SPEC", "SPECIFICATION : "}, {"shop.tst", "TEST", "TEST : "},
    };
    // The expected positions come from this text: "cat" stands at 0 and 11, inside "concat" at 7
    // and inside "catalog" at 15, and "c.t" stands at 23. The line end at 14 counts as one
    // character.
    const QString original = QStringLiteral("cat concat cat\ncatalog c.t");
    for (const WindowKindCase &kind : kinds) {
        SCOPED_TRACE(kind.file);
        const QString path = dir.filePath(QString::fromLatin1(kind.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cat concat cat\r\ncatalog c.t");
        file.close();
        // The type is passed explicitly, so the window kind follows from the table row and does
        // not rest on the file extension alone.
        frame->OpenOldByType(platform::FilePath::fromRecorded(platform::toCp1252(path)), kind.type, false);
        auto *form = qobject_cast<TEditForm *>(frame->ActiveDocumentWindow());
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->windowTitle().startsWith(QString::fromLatin1(kind.titleWord)))
            << form->windowTitle().toStdString();
        QPlainTextEdit *memo = form->Memo;
        ASSERT_EQ(memo->toPlainText(), original);
        const auto selection = [memo] {
            const QTextCursor cursor = memo->textCursor();
            // Gives the start and the length, not the two ends, so that results can be compared
            // directly with a position and the length of the find text.
            return std::pair{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
        };
        const auto caretAt = [memo](int position) {
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(position);
            memo->setTextCursor(cursor);
        };

        // Find with whole words: "concat" and "catalog" are passed over.
        caretAt(0);
        answerDialogOfType<TFindDlg>("OKBtn", [](TFindDlg &dialog) {
            dialog.FindEdit->setText(QStringLiteral("cat"));
            dialog.CaseSensitiveCheckBox->setChecked(false);
            dialog.UseWildcardsCheckBox->setChecked(false);
            dialog.WholeWordsCheckBox->setChecked(true);
        });
        // Command 406 opens the Find dialog and, once confirmed, searches from the caret. Command
        // 401 then goes on with the settings stored by the dialog, without asking again.
        frame->DispatchCommand(406);
        EXPECT_EQ(selection(), (std::pair{0, 3}));
        frame->DispatchCommand(401);
        EXPECT_EQ(selection(), (std::pair{11, 3})) << "the tail of concat is no whole word";

        // F3 past the last one finds nothing and never wraps to the start.
        boxes.seen.clear();
        // The event is a key release, sent straight to the memo, because that is where the window
        // reacts to F3.
        QKeyEvent f3(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
        QCoreApplication::sendEvent(memo, &f3);
        EXPECT_EQ(selection(), (std::pair{11, 3})) << "no wrap";
        ASSERT_FALSE(boxes.seen.empty());
        EXPECT_EQ(boxes.seen.back().text, "Search string 'cat' not found.");

        // Wildcards: "%" is any one character.
        AppOptions->FindEdit = "c%t";
        AppOptions->FindWildcards = true;
        AppOptions->FindWholeWords = false;
        // Position 16 is just behind the c of "catalog". The "cat" at 15 would fit the pattern
        // too, so starting here makes "c.t" at 23 the next match.
        caretAt(16);
        frame->DispatchCommand(401);
        EXPECT_EQ(selection(), (std::pair{23, 3}));

        // Replace All through the Replace dialog, and one Undo takes all of it back.
        answerDialogOfType<TReplaceDlg>("ReplaceAll", [](TReplaceDlg &dialog) {
            dialog.FindEdit->setText(QStringLiteral("cat"));
            dialog.ReplaceEdit->setText(QStringLiteral("dog"));
            // The step before left wildcards on and whole words off in the stored options, so both
            // boxes are set explicitly and do not rely on what the dialog shows at first.
            dialog.UseWildcardsCheckBox->setChecked(false);
            dialog.WholeWordsCheckBox->setChecked(true);
        });
        // The selection still stands at 23, yet both words before it are replaced: Replace All
        // covers the whole text and not just the part after the caret.
        frame->DispatchCommand(402);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("dog concat dog\ncatalog c.t"));
        frame->DispatchCommand(cmdUndo);
        EXPECT_EQ(memo->toPlainText(), original) << "Replace All is undone in one step";
        frame->DispatchCommand(cmdUndo);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("dog concat dog\ncatalog c.t")) << "and redone";

        // The text commands of the code window: Shift Right, Size and Location, Paste Data Types.
        frame->MenuClick();
        for (const CommandNumber number : {900, 901, 902, 853, 906})
            EXPECT_TRUE(frame->MenuItemForCommand(number)->isEnabled()) << number;
        caretAt(0);
        frame->DispatchCommand(902);
        // The test accepts a tab as well as a blank, since it is concerned with the shift and not
        // with the character used for it.
        EXPECT_TRUE(memo->toPlainText().at(0).isSpace()) << "shifted right: " << memo->toPlainText().toStdString();
    }
}

TEST_F(CodeWindows, SizeAndLocationReportsTheFileAndItsLength)
{
    TCodeWindowDoc &code = openCode("size.cpp", "ab\r\ncd");
    // The box is filled when it is constructed, so its labels can be read without showing it.
    // "ab", one line end and "cd" make 2 + 1 + 2 = 5 characters in two lines.
    TTextDocSize box(code);
    EXPECT_EQ(box.LocationStr->text(), code.fFilename.toQString());
    EXPECT_EQ(box.NumChars->text(), "5") << "a line end counts one character";
    EXPECT_EQ(box.NumLines->text(), "2");
}

TEST_F(CodeWindows, PasteDataTypesListsTypesAndPastesTheirCode)
{
    TCodeWindowDoc &code = openCode("types.cpp", "");
    const std::uint32_t type = EntryKindBit("TYPE");
    for (const char *name : {"Money", "_Hidden", "NoCode"}) {
        TDDEntry *entry = dictionary->AddEntry(name);
        entry->Type = static_cast<std::int32_t>(type);
        if (std::string(name) != "NoCode")
            entry->Definition = "#DataTypeCode\r  typedef long " + std::string(name) + ";  \r##";
    }
    TPasteDataTypesDlg dialog(code, *dictionary);
    ASSERT_EQ(dialog.DataTypeListBox->count(), 2) << "a name beginning with _ is never listed";
    EXPECT_EQ(dialog.DataTypeListBox->item(0)->text(), "Money");
    EXPECT_EQ(dialog.DataTypeListBox->item(1)->text(), "NoCode");
    EXPECT_TRUE(dialog.NamespaceLabel->isHidden()) << "a dictionary without namespaces shows no namespace box";
    dialog.SelectAllBtn->click();
    dialog.OKBtn->click();
    // The blanks around the declaration and its own line end are trimmed, and one line end is put
    // after it. "  typedef long Money;  " thus becomes "typedef long Money;" and a new line.
    EXPECT_EQ(code.fMemo->toPlainText(), "typedef long Money;\n") << "an entry without the section adds nothing";
}

} // namespace code_windows_test

namespace code_windows_test {

TEST_F(CodeWindows, PrintWritesTheLinesThroughThePrintDialogsPrinter)
{
    TCodeWindowDoc &code = openCode("print.cpp", "int a;\r\n\tint b;\r\nint c;");
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    bool asked = false;
    // Takes the place of the print dialog and directs the printer to a PDF file; returning true
    // stands for a confirmed dialog. The handler holds local variables by reference, so the former
    // one must be put back before the test ends.
    const PrinterDialogHandler before = SetPrintDialogHandler([&](platform::Printer &printer) {
        asked = true;
        printer.setOutputFormat(platform::Printer::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    code.DoPrint();
    SetPrintDialogHandler(before);
    EXPECT_TRUE(asked);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters, which shows that a document was really
    // written. The layout of the lines is not checked.
    EXPECT_TRUE(file.read(4) == "%PDF");
}

} // namespace code_windows_test

namespace code_windows_test {

// Parent Attachments in a specification window: with a process selected on a data flow diagram,
// each line attached to it gives its name, "data" or "control" and its direction; a flow with heads
// at both ends is "in/out".
TEST_F(CodeWindows, ParentAttachmentsListTheLinesOfTheSelectedProcess)
{
    // The shape classes are registered first, because the prototypes are made from them and
    // CloneShapeOfType in turn copies a prototype.
    RegisterShapeParts();
    BuildShapePrototypes();
    {
        // The inner block makes the diagram and its shapes end before the prototypes are freed and
        // the shape classes are unregistered.
        diagramtest::TestDiagramDoc diagram("MDFD");
        std::unique_ptr<TDgmShape> made = CloneShapeOfType(kProcessType);
        made->SetEntryName("Take Order");
        // The plain pointer is taken before the shape is handed over to the diagram, since made is
        // used again for the next shape.
        TDgmShape *process = made.get();
        ASSERT_TRUE(diagram.AddShapeToDiagram(made, true));
        made = CloneShapeOfType(kExtEntityType);
        made->SetEntryName("Customer");
        TDgmShape *customer = made.get();
        ASSERT_TRUE(diagram.AddShapeToDiagram(made, true));
        made = CloneShapeOfType(kFlowType);
        made->SetEntryName("orders");
        made->SetDisplayName("orders");
        auto *flow = dynamic_cast<TLine *>(made.get());
        ASSERT_TRUE(flow);
        ASSERT_TRUE(diagram.AddShapeToDiagram(made, true));
        // A connection is recorded on both sides: the line holds the identifiers of its two nodes,
        // and each node lists the identifier of the line. The identifiers are read after the
        // shapes have joined the diagram.
        flow->fNode1ID = customer->fIdentifier;
        flow->fNode2ID = process->fIdentifier;
        // The value 2 counts as an arrow head, as in the table of directions above. With heads at
        // both ends the order of the two nodes does not matter and the direction is "in/out".
        flow->fNode1Head = 2;
        flow->fNode2Head = 2;
        AddToIDlst(static_cast<TNode *>(customer)->fLinelst, flow->fIdentifier, true);
        AddToIDlst(static_cast<TNode *>(process)->fLinelst, flow->fIdentifier, true);
        process->fIsSelected = true;
        // Setting fIsSelected alone does not tell the rest of the program. This call works out
        // SingleSelectedShape from the flags, and the command relies on it to know which process
        // is meant.
        diagram.UpdateSelectionState();
        ASSERT_EQ(SingleSelectedShape, process);

        // A specification window is the framework's text window over a code window document.
        const QString file = dir.filePath(QStringLiteral("Order.SPC"));
        // Creates an empty file. The unnamed QFile is destroyed at the end of the statement, which
        // closes the file before the frame opens it.
        QFile(file).open(QIODevice::WriteOnly);
        frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(file)), false);
        auto *window = qobject_cast<TEditForm *>(frame->ActiveDocumentWindow());
        ASSERT_TRUE(window);
        TCodeWindowDoc *spec = CodeWindowDocumentOf(window->Document());
        ASSERT_TRUE(spec);
        ASSERT_EQ(spec->itsFileType, "SPEC");
        // The command writes one line for the single flow attached to the process: its name, the
        // word for its kind and its direction, ending with a line end.
        frame->DispatchCommand(866);
        EXPECT_EQ(spec->fMemo->toPlainText(), QStringLiteral("orders : data in/out\n"));
        // The selection is taken back while the process still exists, so that SingleSelectedShape
        // does not go on pointing to a shape that ends with the diagram.
        process->fIsSelected = false;
        diagram.UpdateSelectionState();
    }
    // Undoes the registrations in the reverse order: first the prototype objects, then their
    // registration, then the classes from code 1 up to and including the last one.
    FreeShapePrototypes();
    UnregisterShapePrototypes();
    for (std::int16_t code = 1; code <= kLastShapeTypeCode; ++code)
        UnregisterShapeClass(code);
}

} // namespace code_windows_test
