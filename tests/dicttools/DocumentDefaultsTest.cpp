// "Document Defaults" of a dictionary and of a requirement document: what OK stores and in which
// order, what Cancel leaves alone, and the namespace changes that wait for OK.

#include "DictWindowTestSupport.h"

#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/EntryWalk.h"
#include "dicttools/defaults/TDictDocumentDefaults.h"
#include "dicttools/defaults/TNamespaceDialogs.h"
#include "dicttools/defaults/TRqtDfltsDlg.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace dictwindowtest {

namespace {

// Codes as stored in fDefaults.Language. They are not rows of the language list, so chooseLanguage
// converts them first.
constexpr std::int16_t kJava = 3;
constexpr std::int16_t kCSharp = 11;
constexpr std::int16_t kPHP = 4;

void setDataType(TDictDocumentDefaults &dialog, int row, const char *text)
{
    // The grid takes ownership of the new item and deletes the one it replaces.
    dialog.DataTypesGrid->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(text)));
}

void chooseLanguage(TDictDocumentDefaults &dialog, std::int16_t code)
{
    // Changing the row makes the dialog put away what was typed for the language being left and
    // load the settings of the new one, so this has to come before any edit meant for `code`.
    dialog.LanguageListBox->setCurrentRow(TDictDocumentDefaults::ItemIndexOfLanguage(code));
}

// Answers every folder dialog with the given paths, one per dialog; empty: cancelled.
class Folders {
public:
    // The handler holds a pointer to this object, so it may be in place only while the object
    // lives. The destructor puts the former handler back, which is why the tests keep a Folders in
    // a small block around the clicks.
    explicit Folders(std::vector<QString> answers) : fAnswers(std::move(answers))
    {
        fOld = SetFileDialogHandler([this](const FileDialogRequest &) {
            // Once the answers run out, every further folder dialog counts as cancelled, just as
            // with an empty answer.
            if (fAnswers.empty())
                return QStringList();
            const QString next = fAnswers.front();
            fAnswers.erase(fAnswers.begin());
            return next.isEmpty() ? QStringList() : QStringList{next};
        });
    }
    ~Folders() { SetFileDialogHandler(fOld); }

private:
    std::vector<QString> fAnswers;
    FileDialogHandler fOld;
};

// A team file that records what the dialog asks of it.
class RecordingTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    // Keeps code and entry ID in the order of the calls, so that a test can search for one exact
    // pair.
    void AddChangeRec(std::int16_t code, std::int32_t id) override { changes.emplace_back(code, id); }
    void FreezeForOthers() override {}
    bool ReadCommon() override { return true; }
    // One element for each call, so the vector shows how often the common data was written as well
    // as whether a new time stamp was asked for.
    void WriteCommon(bool bump) override { writes.push_back(bump); }
    std::vector<std::pair<std::int16_t, std::int32_t>> changes;
    std::vector<bool> writes;
};

} // namespace

// Gives each test a fresh data dictionary without a window, on top of the window fixture. The base
// is set up first and torn down last, so the document lives entirely within it.
class DocumentDefaultsTest : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        doc = std::make_unique<TDataDoc>();
        doc->SetNewDocumentDefaults();
        // The code base path from which relative namespace paths are taken: c:\work\src shows in
        // the grid as \src.
        doc->fNamespaces[0].WindowsPath = "c:\\work";
        // Without this option the dialog leaves out the SQL tab, as a later test checks by
        // switching it off.
        Options().ShowDataModels = true;
    }
    void TearDown() override
    {
        doc->fChangeCount = 0;
        doc.reset();
        DictWindowFixture::TearDown();
    }
    // The Edit Namespace dialog answered by `edit` (false: Cancel); the Namespace Change dialog
    // by `change`.
    void answerDialogs(TDictDocumentDefaults &dialog, std::function<bool(TEditCodeFolderDlg &)> edit,
                       std::function<bool(TNamespaceChangeDlg &)> change = {})
    {
        dialog.RunEditDialog = std::move(edit);
        // Counts each Namespace Change dialog. With no `change` given it answers OK and leaves the
        // dialog's own settings as they are. `change` is copied because the hook runs after
        // answerDialogs has returned.
        dialog.RunChangeDialog = [this, change](TNamespaceChangeDlg &d) {
            ++changeDialogs;
            return change ? change(d) : true;
        };
    }

    std::unique_ptr<TDataDoc> doc;
    // Runs on across the dialogs of a test; a test that wants a fresh count resets it.
    int changeDialogs = 0;
};

TEST_F(DocumentDefaultsTest, OKStoresEveryTabAndAReopenedDictionaryShowsIt)
{
    // This test uses a dictionary with a window, not the fixture's `doc`, because it is saved,
    // closed and opened again through the frame.
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    auto *dictionary = dynamic_cast<TDataDoc *>(window->DictDocument());
    ASSERT_NE(dictionary, nullptr);
    {
        TDictDocumentDefaults dialog;
        dialog.Init(*dictionary);
        dialog.Box("ConfirmDeletesCheckBox")->setChecked(false);
        dialog.Box("MergeDialogsCheckBox")->setChecked(true);
        dialog.ColonKeywordBtn->setChecked(true);
        dialog.AutoRenameBtn->setChecked(true);
        // The language comes first because the key prefix and the data types below are kept per
        // language and go to the one selected at the time.
        chooseLanguage(dialog, kJava);
        dialog.PrefixEdit->setText(QStringLiteral("/*<<"));
        setDataType(dialog, 0, "Money");
        dialog.RootPathMemo->setPlainText(QStringLiteral("C:\\Java\\Src"));
        dialog.TruncateSpin->setValue(31);
        dialog.RoutineTemplateMemo->setPlainText(QStringLiteral("BEGIN\nEND"));
        answerDialogs(dialog, [](TEditCodeFolderDlg &d) {
            // The quotes are dropped from a description, so "Sales code" is what the file must
            // hold. The name is left alone, which shows the default NS1 further down.
            d.DescriptionEdit->setPlainText(QStringLiteral("Sales \"code\""));
            return true;
        });
        dialog.NewBtnClick();
        dialog.OKBtnClick();
    }
    const std::string file = path("Defaults.DD");
    dictionary->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    // From here on neither `window` nor `dictionary` is used: everything below is read from the
    // reopened document.
    window->parentWidget()->close();
    settle();
    frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    settle();
    // Exactly one window shows that the old one is gone, so windows()[0] is the reopened
    // dictionary.
    ASSERT_EQ(windows().size(), 1u);
    auto *reopened = dynamic_cast<TDataDoc *>(windows()[0]->DictDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->fState.ConfirmDeletes);
    EXPECT_TRUE(reopened->fState.MergeDialogs);
    // Choosing the colon style is stored as the percent style being off.
    EXPECT_FALSE(reopened->fState.PercentKeywordStyle);
    EXPECT_TRUE(reopened->fDefaults.AutoRenameEntries);
    EXPECT_EQ(reopened->fDefaults.Language, kJava);
    EXPECT_EQ(reopened->LanguageSettings(kJava)->KeyPrefix, "/*<<");
    EXPECT_EQ(reopened->LanguageSettings(kJava)->DataTypes[0], "Money");
    // Root paths are stored in lower case, whatever was typed.
    EXPECT_EQ(reopened->fRootPaths[0].WindowsPath, "c:\\java\\src");
    EXPECT_EQ(reopened->fDefaults.SQLNamesTruncate, 31);
    // Line breaks of the memo are stored as a carriage return.
    EXPECT_EQ(reopened->fDefaults.SQLProcedureTemplate, "BEGIN\rEND");
    ASSERT_EQ(reopened->NumberOfCodeFolders(), 1);
    EXPECT_EQ(reopened->fNamespaces[1].Name, "NS1");
    EXPECT_EQ(reopened->fNamespaces[1].Description, "Sales code");
    // Both switches are on for a new namespace; the answered dialog did not touch them.
    EXPECT_TRUE(reopened->fNamespaces[1].Generate);
    EXPECT_TRUE(reopened->fNamespaces[1].VisibleEntries);
}

TEST_F(DocumentDefaultsTest, CancelStoresNothingButTheMarksOfLanguagesLeftAndPutsTheCodeBaseBack)
{
    doc->fDefaults.Language = kJava;
    // Taken before the dialog opens, to compare the document with after Cancel.
    const DDDefaultsRec defaults = doc->fDefaults;
    const DictDocState state = doc->fState;
    const auto roots = doc->fRootPaths;
    TDictDocumentDefaults dialog;
    dialog.Init(*doc);
    dialog.Box("ConfirmDeletesCheckBox")->setChecked(!state.ConfirmDeletes);
    dialog.RootPathMemo->setPlainText(QStringLiteral("c:\\other"));
    dialog.PrefixEdit->setText(QStringLiteral("JV"));
    setDataType(dialog, 0, "JavaType");
    // Leaving Java writes its mark and data types into the document at once. That is why they
    // outlive the Cancel at the end.
    chooseLanguage(dialog, kCSharp);
    dialog.PrefixEdit->setText(QStringLiteral("CS"));
    chooseLanguage(dialog, kJava);
    EXPECT_EQ(dialog.PrefixEdit->text(), QStringLiteral("JV"));
    chooseLanguage(dialog, kCSharp);
    EXPECT_EQ(dialog.PrefixEdit->text(), QStringLiteral("CS")) << "the mark typed for C# came back";
    {
        Folders folders({QStringLiteral("D:\\Elsewhere")});
        boxes.answers.push_back(BoxAnswer::No); // keep relative paths
        dialog.CodeBaseBtnClick();
    }
    EXPECT_EQ(doc->fNamespaces[0].WindowsPath, "d:\\elsewhere") << "the code base changes at once";
    answerDialogs(dialog, [](TEditCodeFolderDlg &) { return true; });
    // The new namespace exists only in the dialog's grid until OK, so the document still counts 0
    // code folders after Cancel.
    dialog.NewBtnClick();
    dialog.CancelBtnClick();

    // The new code base was written to the document straight away, so Cancel has to restore the
    // old path actively.
    EXPECT_EQ(doc->fNamespaces[0].WindowsPath, "c:\\work");
    EXPECT_EQ(doc->NumberOfCodeFolders(), 0);
    EXPECT_EQ(doc->fState.ConfirmDeletes, state.ConfirmDeletes);
    EXPECT_EQ(doc->fRootPaths, roots);
    // The choice of language itself waits for OK, unlike the settings typed for each language.
    EXPECT_EQ(doc->fDefaults.Language, kJava);
    // The languages switched away from keep what was typed for them.
    EXPECT_EQ(doc->LanguageSettings(kJava)->KeyPrefix, "JV");
    EXPECT_EQ(doc->LanguageSettings(kJava)->DataTypes[0], "JavaType");
    // C# is the selected language when Cancel comes, but it had been left once before, on the way
    // back to Java, and its mark was stored then.
    EXPECT_EQ(doc->LanguageSettings(kCSharp)->KeyPrefix, "CS");
}

TEST_F(DocumentDefaultsTest, LanguageTabClosesUpTypesCleansRootPathsAndShowsWhatTheLanguageHas)
{
    doc->fDefaults.Language = kJava;
    LanguageSettingsRec *java = doc->LanguageSettings(kJava);
    java->DataTypes.fill({});
    // A single type after three empty slots, to show that it moves up to row 0 in the grid.
    java->DataTypes[3] = "Late";
    TDictDocumentDefaults dialog;
    dialog.Init(*doc);
    EXPECT_EQ(dialog.DataTypesGrid->item(0, 0)->text(), QStringLiteral("Late")) << "gaps close up on loading";
    dialog.DataTypesGrid->clearContents();
    // Rows 0, 4 and 8 are filled and must be stored in slots 0, 1 and 2.
    setDataType(dialog, 0, "A");
    setDataType(dialog, 4, "B");
    // Type names are cut to 30 characters, which here leaves the text up to and including
    // "Thirty".
    setDataType(dialog, 8, "ThisTypeNameIsLongerThanThirtyCharacters");
    EXPECT_FALSE(dialog.RootPathMemo->isHidden());
    // Four lines, two of them blank, and then 100 more. Blank lines are dropped, which leaves 102
    // paths for 100 places: slot n holds line n - 2 of the loop, so slot 99 ends with 97.
    QStringList lines{QStringLiteral("C:\\Java\\One"), QString(), QStringLiteral("  "), QStringLiteral("C:\\Two")};
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("c:\\more\\%1").arg(i);
    dialog.RootPathMemo->setPlainText(lines.join(QLatin1Char('\n')));
    dialog.OKBtnClick();
    EXPECT_EQ(java->DataTypes[0], "A");
    EXPECT_EQ(java->DataTypes[1], "B");
    EXPECT_EQ(java->DataTypes[2], "ThisTypeNameIsLongerThanThirty");
    EXPECT_TRUE(java->DataTypes[3].empty());
    EXPECT_EQ(doc->fRootPaths[0].WindowsPath, "c:\\java\\one");
    EXPECT_EQ(doc->fRootPaths[1].WindowsPath, "c:\\two");
    EXPECT_EQ(doc->fRootPaths[99].WindowsPath, "c:\\more\\97") << "lines past the hundredth are dropped";

    TDictDocumentDefaults other;
    other.Init(*doc);
    // Types and root paths are shown only for a language that has them: PHP hides both, and going
    // back to Java brings the types grid back.
    chooseLanguage(other, kPHP);
    EXPECT_TRUE(other.DataTypesGrid->isHidden());
    EXPECT_TRUE(other.RootPathMemo->isHidden());
    chooseLanguage(other, kJava);
    EXPECT_FALSE(other.DataTypesGrid->isHidden());
    other.CancelBtnClick();
}

TEST_F(DocumentDefaultsTest, CaseAndDataModelOnlyForAnEmptyDictionaryAndTheSQLTabOnlyWithDataModels)
{
    {
        TDictDocumentDefaults dialog;
        dialog.Init(*doc);
        EXPECT_TRUE(dialog.Box("CaseSensitiveCheckBox")->isEnabled());
        EXPECT_TRUE(dialog.Box("EnhancedDataModelCheckBox")->isEnabled());
        dialog.CancelBtnClick();
    }
    // One entry, together with the count below, is enough to lock both boxes that were enabled for
    // the empty dictionary.
    doc->AddEntry("Order");
    doc->fState.NumberOfEntries = 1;
    // Set before the dialog is built, which then has no SQL tab: indexOf gives -1 for a page that
    // is not in the tab widget.
    Options().ShowDataModels = false;
    doc->fDefaults.SQLNamesTruncate = 20;
    TDictDocumentDefaults dialog;
    dialog.Init(*doc);
    EXPECT_FALSE(dialog.Box("CaseSensitiveCheckBox")->isEnabled());
    EXPECT_FALSE(dialog.Box("EnhancedDataModelCheckBox")->isEnabled());
    EXPECT_EQ(dialog.Pages->indexOf(dialog.SQLTab), -1);
    // setChecked works on a disabled box too, so this shows that OK itself passes over the
    // setting. The spin box on the missing tab is tried the same way.
    dialog.Box("CaseSensitiveCheckBox")->setChecked(true);
    dialog.TruncateSpin->setValue(50);
    dialog.OKBtnClick();
    EXPECT_FALSE(doc->fState.CaseSensitive);
    EXPECT_EQ(doc->fDefaults.SQLNamesTruncate, 20) << "a hidden tab stores nothing";
}

TEST_F(DocumentDefaultsTest, RegenerateAllWaitsForOKAndAProtectedDictionaryKeepsEverything)
{
    TDDEntry *entity = doc->AddEntry("Order Line");
    entity->Type = 0x1000;
    // Put back before each case, so that a physical name made in one case cannot show up in the
    // next.
    const std::string before = entity->Definition;
    constexpr int kPhysicalName = 51;
    // The details are parsed anew on each call, because GetDetailValue reads what the last parse
    // left and the definition changes between calls.
    const auto physicalName = [this] {
        ParseEntryDetails(*doc, doc->FindEntryID("Order Line"));
        return doc->GetDetailValue(kPhysicalName);
    };
    // `answer` is given to the question of the Regenerate All button, `ok` tells how the dialog is
    // then closed, and `regenerated` whether the entry ends up with a physical name.
    struct Case {
        BoxAnswer answer;
        bool ok;
        bool isProtected;
        bool regenerated;
    };
    const Case cases[] = {
        {BoxAnswer::No, false, false, false},    // No, then Cancel: nothing
        {BoxAnswer::Cancel, true, false, false}, // Cancel asks for nothing
        {BoxAnswer::No, true, false, false},     // only names that exist are regenerated
        {BoxAnswer::Yes, true, true, false},     // protected: nothing at all
        {BoxAnswer::Yes, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        doc->EntryAt(doc->FindEntryID("Order Line"))->Definition = before;
        doc->fState.isProtected = c.isProtected;
        // Switched on in the document and off in the dialog, so that the protected case can show
        // that OK left an ordinary option alone too.
        doc->fState.ConfirmDeletes = true;
        boxes.seen.clear();
        TDictDocumentDefaults dialog;
        dialog.Init(*doc);
        dialog.Box("ConfirmDeletesCheckBox")->setChecked(false);
        boxes.answers.push_back(c.answer);
        dialog.RegenerateAllBtnClick();
        if (c.ok)
            dialog.OKBtnClick();
        else
            dialog.CancelBtnClick();
        // The entry starts without a physical name, so any name found now comes from this case.
        EXPECT_EQ(!physicalName().empty(), c.regenerated);
        if (c.isProtected) {
            EXPECT_TRUE(doc->fState.ConfirmDeletes);
            // The first box is the question of the button, the second the refusal on OK.
            ASSERT_EQ(boxes.seen.size(), 2u);
            EXPECT_NE(boxes.seen[1].text.find("No changes to this document will be allowed."), std::string::npos);
        }
    }
}

TEST_F(DocumentDefaultsTest, NamespaceRenamesWaitForOKAndCancelLeavesNamesAndTableAgreeing)
{
    doc->fNamespaces[1].Name = "Old";
    doc->fNamespaces[1].Generate = true;
    doc->fDefaults.NumberOfCodeFolders = 1;
    doc->AddEntry("Old:Invoice");
    // Makes an answer for the Edit Namespace dialog that types `name` and presses OK. Only the
    // pointer is captured, so `name` has to outlive the answer, as a literal does.
    const auto renameTo = [](const char *name) {
        return [name](TEditCodeFolderDlg &d) {
            d.NamespaceEdit->setText(QString::fromLatin1(name));
            return true;
        };
    };
    // Cancel goes first: it must leave everything as it was, so the second pass starts from the
    // same "Old" and then renames it for good.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TDictDocumentDefaults dialog;
        dialog.Init(*doc);
        dialog.SelectRow(0);
        answerDialogs(dialog, renameTo("New"));
        EXPECT_TRUE(dialog.EditBtnClick());
        EXPECT_NE(doc->FindEntryID("Old:Invoice"), 0) << "nothing renamed before OK";
        if (ok)
            dialog.OKBtnClick();
        else
            dialog.CancelBtnClick();
        EXPECT_EQ(doc->fNamespaces[1].Name, ok ? "New" : "Old");
        // The entry has to follow its namespace: after OK it is found as New:Invoice, after Cancel
        // still as Old:Invoice.
        EXPECT_EQ(doc->FindEntryID(ok ? "New:Invoice" : "Old:Invoice") != 0, true);
    }
    // One Namespace Change dialog in each pass, shown when the name is edited and not on OK.
    EXPECT_EQ(changeDialogs, 2);

    // A description-only edit asks nothing; a name the table has is refused with 2672.
    doc->fNamespaces[2].Name = "Other";
    doc->fDefaults.NumberOfCodeFolders = 2;
    changeDialogs = 0;
    TDictDocumentDefaults dialog;
    dialog.Init(*doc);
    dialog.SelectRow(0);
    answerDialogs(dialog, [](TEditCodeFolderDlg &d) {
        // Brackets and the line break are dropped and nothing takes their place, so the two words
        // run together in the result.
        d.DescriptionEdit->setPlainText(QStringLiteral("[Invoices]\nand more"));
        return true;
    });
    dialog.EditBtnClick();
    EXPECT_EQ(changeDialogs, 0);
    EXPECT_EQ(dialog.fGrid.Description(0), "Invoicesand more");
    boxes.seen.clear();
    answerDialogs(dialog, renameTo("Other"));
    dialog.EditBtnClick();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("already in use"), std::string::npos);
    // The refused name leaves the row as it was. "New" is the name stored by the OK pass of the
    // loop above.
    EXPECT_EQ(dialog.fGrid.At(0)[NamespaceGrid::kName], "New");

    // Delete with "Apply namespace change to dictionary entries".
    dialog.RunChangeDialog = [](TNamespaceChangeDlg &d) {
        d.DoRenameRqts->setChecked(false);
        d.DoRenameObjects->setChecked(false);
        return true;
    };
    // Row 0 is still the selected one, so this deletes "New".
    dialog.DeleteBtnClick();
    dialog.OKBtnClick();
    EXPECT_EQ(doc->NumberOfCodeFolders(), 1);
    // The rows close up: "Other" moves from slot 2 to slot 1.
    EXPECT_EQ(doc->fNamespaces[1].Name, "Other");
    // Deleting the namespace takes the prefix off its entries, so New:Invoice is now plain
    // Invoice.
    EXPECT_NE(doc->FindEntryID("Invoice"), 0);
}

TEST_F(DocumentDefaultsTest, PickAndNewInTheGridAndAFullTable)
{
    TDictDocumentDefaults dialog;
    dialog.Init(*doc);
    {
        // One answer for each of the three Add clicks: a folder, a cancelled dialog, and the same
        // folder once more.
        Folders folders({QStringLiteral("C:\\Work\\Src"), QString(), QStringLiteral("C:\\Work\\Src")});
        dialog.AddBtnClick();
        dialog.AddBtnClick(); // cancelled: the new row goes again
        dialog.SelectRow(1);
        dialog.AddBtnClick();
    }
    EXPECT_EQ(dialog.fGrid.At(0)[NamespaceGrid::kName], "src");
    // The picked path lies under the code base c:\work, so only the rest is kept, in lower case.
    EXPECT_EQ(dialog.fGrid.WindowsPath(0), "\\src");
    // The name comes from the last folder of the path. As "src" is taken by row 0, the last letter
    // gives way to a number.
    EXPECT_EQ(dialog.fGrid.At(1)[NamespaceGrid::kName], "sr1");
    EXPECT_FALSE(dialog.fGrid.HasName(2));
    // Dragging a row by its number moves the whole row; the header keeps its plain order.
    dialog.CodeFolderGrid->verticalHeader()->moveSection(1, 0);
    EXPECT_EQ(dialog.fGrid.At(0)[NamespaceGrid::kName], "sr1");
    EXPECT_EQ(dialog.fGrid.WindowsPath(0), "\\src");
    EXPECT_EQ(dialog.fGrid.At(1)[NamespaceGrid::kName], "src");
    EXPECT_EQ(dialog.CodeFolderGrid->verticalHeader()->logicalIndex(0), 0);
    answerDialogs(dialog, [](TEditCodeFolderDlg &) { return false; });
    dialog.NewBtnClick();
    EXPECT_EQ(dialog.fGrid.FilledRows(), 2u) << "a cancelled New leaves no row";

    // Fills the table directly, without the dialogs, with N0 to N4999, so that no free row is
    // left.
    for (std::size_t r = 0; r < NamespaceGrid::kRows; ++r)
        dialog.fGrid.At(r)[NamespaceGrid::kName] = "N" + std::to_string(r);
    boxes.seen.clear();
    dialog.NewBtnClick();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("5000"), std::string::npos) << boxes.seen[0].text;
    // The refused New must not have overwritten the last row.
    EXPECT_EQ(dialog.fGrid.At(NamespaceGrid::kRows - 1)[NamespaceGrid::kName], "N4999");
    dialog.CancelBtnClick();
}

TEST_F(DocumentDefaultsTest, TheEditNamespaceFieldsKeepOnlyWhatANameAndDescriptionMayHold)
{
    TEditCodeFolderDlg dialog;
    dialog.NamespaceEdit->setText(QStringLiteral("Sa les:Ä~_1\"[x]"));
    // Blanks, the colon, the umlaut, quotes and brackets are dropped, while ~, _ and digits stay.
    // A colon could not be part of a name, as it separates the namespace from the entry name, as
    // in Old:Invoice.
    EXPECT_EQ(dialog.NamespaceEdit->text(), QStringLiteral("Sales~_1x"));
    dialog.DescriptionEdit->setPlainText(QStringLiteral("a \"quoted\" [b]\nc") + QString(300, QLatin1Char('z')));
    EXPECT_EQ(dialog.DescriptionEdit->toPlainText().left(14), QStringLiteral("a quoted bc") + QStringLiteral("zzz"));
    // Without the quotes, brackets and line break the text has 11 + 300 = 311 characters, which
    // are then cut to 225.
    EXPECT_EQ(dialog.DescriptionEdit->toPlainText().size(), 225);
}

TEST_F(DocumentDefaultsTest, RequirementDefaultsStoreInOrderAndLeaveTemplatesAlone)
{
    TDictDoc rqt("MRQT");
    // An arbitrary mark in a template; it must still be there after OK, since the dialog has no
    // business with templates.
    rqt.fState.DetailTemplate[0].Types = 7;
    rqt.AddEntry("R1");
    // The document is not empty, so the case option is locked, as it is for a dictionary.
    rqt.fState.NumberOfEntries = 1;
    TRqtDfltsDlg dialog;
    dialog.Init(rqt);
    EXPECT_FALSE(dialog.Box("CaseSensitiveCheckBox")->isEnabled());
    EXPECT_FALSE(dialog.Box("ShowRequirementsDialogCheckBox")->isEnabled())
        << "a document that keeps no requirement switches cannot have them set";
    EXPECT_FALSE(dialog.TeamGroup->isVisibleTo(&dialog));
    dialog.Box("NamedSectionDialogCheckBox")->setChecked(false);
    dialog.Box("UnsavedEntryWarningCheckBox")->setChecked(true);
    dialog.OKBtnClick();
    EXPECT_FALSE(rqt.fState.NamedSectionDialog);
    EXPECT_TRUE(rqt.fState.UnsavedEntryWarning);
    EXPECT_EQ(rqt.fState.DetailTemplate[0].Types, 7);

    TDictDoc kept("MRQT");
    // OK on a protected document stores nothing and says so. Here that is the only box, because no
    // question came before it.
    kept.fState.isProtected = true;
    TRqtDfltsDlg other;
    other.Init(kept);
    other.Box("ConfirmDeletesCheckBox")->setChecked(false);
    boxes.seen.clear();
    other.OKBtnClick();
    EXPECT_TRUE(kept.fState.ConfirmDeletes);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("No changes to this document will be allowed."), std::string::npos);
    kept.fChangeCount = 0;
    rqt.fChangeCount = 0;
}

TEST_F(DocumentDefaultsTest, ATeamDictionaryIsReleasedEitherWayAndRecordsRegeneratedNames)
{
    TDataDoc team("TDIC");
    team.SetNewDocumentDefaults();
    RecordingTeam file;
    // The document keeps a pointer to `file`, which is declared later and so destroyed first. The
    // pointer is therefore taken away again at the end of the test.
    team.SetTeamApi(&file);
    TDDEntry *entity = team.AddEntry("Order Line");
    entity->Type = 0x1000;
    const std::int32_t id = entity->ID;
    {
        TDictDocumentDefaults dialog;
        dialog.Init(team);
        EXPECT_FALSE(dialog.TeamGroup->isHidden());
        dialog.CancelBtnClick();
        EXPECT_EQ(file.writes, std::vector<bool>{false}) << "Cancel releases without a new time stamp";
    }
    // Monitoring has to be off beforehand, since the notice checked below comes when the dialog
    // switches it on. The records are cleared so that the Cancel above does not count.
    team.fState.MonitorStatus = false;
    file.writes.clear();
    file.changes.clear();
    boxes.seen.clear();
    {
        TDictDocumentDefaults dialog;
        dialog.Init(team);
        dialog.Box("MonitorStatusCheckBox")->setChecked(true);
        boxes.answers.push_back(BoxAnswer::Yes);
        dialog.RegenerateAllBtnClick();
        dialog.OKBtnClick();
    }
    // A single write, this time with a new time stamp, even though options and a regenerated name
    // were stored together.
    EXPECT_EQ(file.writes, std::vector<bool>{true});
    EXPECT_TRUE(team.fState.MonitorStatus);
    // The question of the button comes first, then the notice about monitoring on OK.
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[1].text.find("will not appear in user list"), std::string::npos) << boxes.seen[1].text;
    const std::pair<std::int16_t, std::int32_t> changed{DictionaryTeamApi::kChanged, id};
    EXPECT_NE(std::find(file.changes.begin(), file.changes.end(), changed), file.changes.end())
        << "the entry whose physical name was set is recorded as changed";

    // The protected option does not hold for a team document: OK clears it and stores nothing.
    team.fState.isProtected = true;
    boxes.seen.clear();
    TDictDocumentDefaults dialog;
    dialog.Init(team);
    // The box is set to the opposite of the stored value, so that a change stored by mistake would
    // show.
    dialog.Box("ConfirmDeletesCheckBox")->setChecked(!team.fState.ConfirmDeletes);
    const bool confirm = team.fState.ConfirmDeletes;
    dialog.OKBtnClick();
    // Unlike with an ordinary dictionary, the flag does not survive OK. The edits of that OK are
    // lost all the same, and the only box is the one that explains it.
    EXPECT_FALSE(team.fState.isProtected);
    EXPECT_EQ(team.fState.ConfirmDeletes, confirm);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("not supported for a team document"), std::string::npos);
    team.SetTeamApi(nullptr);
    team.fChangeCount = 0;
}

} // namespace dictwindowtest
