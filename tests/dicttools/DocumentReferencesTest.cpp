// The "Document References" dialog: adding by name, by file and by type question; renaming and
// retyping; selecting with Shift and Ctrl; deleting with renumbering, for own and team documents.

#include "DictWindowTestSupport.h"

#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/docrefs/DocRefTypes.h"
#include "dicttools/docrefs/TCodeTypeDlg.h"
#include "dicttools/docrefs/TDocumentReferences.h"

#include "../runtime/ModalHelper.h"

#include <QRadioButton>

namespace documentreferencestest {

using dictwindowtest::DictWindowFixture;

// A team file that records what the dialog asks of it.
class DocRefTeam : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { changes.emplace_back(code, id); }
    // Counting calls, rather than setting a flag, lets a test tell no freeze, one freeze and a
    // repeated freeze apart.
    void FreezeForOthers() override { ++freezes; }
    std::vector<std::pair<std::int16_t, std::int32_t>> changes;
    int freezes = 0;
};

// The dictionary window is made only when a test first asks for it, so tests can also work on a
// bare TDataDoc or check the dialog while no dictionary is open.
class DocumentReferencesTest : public DictWindowFixture {
protected:
    // Repeated calls in one test return the same document. The cast relies on newDictionary()
    // giving a window whose document is a TDataDoc.
    TDataDoc &dictionary()
    {
        if (!window)
            window = newDictionary();
        return *static_cast<TDataDoc *>(window->DictDocument());
    }
    void addReferences(TDictDoc &doc, const std::vector<std::pair<std::string, std::string>> &references)
    {
        // The pairs are added in the order given, so the first one becomes reference 1 in an empty
        // document; the row numbers and entry reference IDs in the tests count on this. AddDocRef
        // gets a fresh number and its own copy of the name for each pair, and what it leaves in
        // them is ignored.
        for (const auto &[name, type] : references) {
            std::int32_t number = 0;
            std::string added = name;
            doc.AddDocRef(number, added, type);
        }
    }
    // Joins each reference as name, colon, type, in list order, so one comparison checks content,
    // order and count together: a.dfd with type MDFD becomes "a.dfd:MDFD".
    static std::vector<std::string> names(const TDictDoc &doc)
    {
        std::vector<std::string> all;
        for (const DocumentReference &reference : doc.fDocumentReferences)
            all.push_back(reference.FileName + ":" + reference.FileType);
        return all;
    }
    // Gives the selected rows in ascending order, whatever order they were clicked in.
    static std::vector<int> selection(const TDocumentReferences &dialog)
    {
        std::vector<int> rows;
        // Rows count from 1, so the last row equals ReferenceCount() and must be included; element
        // n - 1 of fDocumentReferences belongs to row n.
        for (int n = 1; n <= dialog.ReferenceCount(); ++n)
            if (dialog.Selected(n))
                rows.push_back(n);
        return rows;
    }
    // Adds an entry that uses documents. Each item holds the number of the document reference, the
    // object type and the object's name: {2, 12, "Order"} points at the second document in the
    // list.
    static void entryReference(TDataDoc &doc, const std::string &name,
                               const std::vector<entryrefs::EntryReference> &references)
    {
        TDDEntry *entry = doc.AddEntry(name);
        ASSERT_NE(entry, nullptr);
        // The list gets its full length first and is then filled by position. Positions start at
        // 1, hence the i + 1 below.
        TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(references.size()), true);
        for (std::size_t i = 0; i < references.size(); ++i)
            entryrefs::SetEntryReference(list, static_cast<std::int64_t>(i + 1), references[i]);
        // The list must be in the entry before the type is worked out, because the type is derived
        // from entry->References and the local list has been moved away by then. Tests that
        // compare types before and after a change need this starting value to match the
        // references.
        entry->References = std::move(list);
        entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    }
    static std::vector<std::int16_t> referenceIDs(const TDataDoc &doc, const std::string &name)
    {
        std::vector<std::int16_t> ids;
        const TDDEntry *entry = doc.EntryAt(doc.FindEntryID(name));
        // A missing entry gives an empty result, so the caller's comparison fails with a readable
        // difference instead of the test reading through a null pointer.
        if (!entry)
            return ids;
        for (std::int64_t i = 1; i <= entryrefs::Count(entry->References, true); ++i)
            ids.push_back(entryrefs::GetEntryReference(entry->References, i).ReferenceID);
        return ids;
    }

    // Stays null until dictionary() is first called, which is how that method knows whether a
    // window has been made.
    TDictForm *window = nullptr;
};

TEST_F(DocumentReferencesTest, TheExtensionGivesTheType)
{
    Options().CustomSpecEditor = false;
    Options().CustomTestEditor = false;
    // Besides one case for each known extension, the table covers mixed case, an unknown extension
    // and none at all, where the answer is four blanks and not an empty string. "/x.dd/y.c" shows
    // that a dot in a folder name does not count: the answer is not MDIC.
    const std::pair<const char *, const char *> cases[] = {
        {"a.sc", "DESD"},        {"b.DFD", "MDFD"},  {"c.Erd", "MERD"}, {"d.cls", "CLAS"}, {"e.std", "MSTD"},
        {"f.rqt", "MRQT"},       {"g.trq", "TRQT"},  {"h.dd", "MDIC"},  {"i.tdd", "TDIC"}, {"j.txt", "TEXT"},
        {"k.tsk", "MTSK"},       {"l.obj", "MOBJ"},  {"m.srn", "MFRM"}, {"n.spc", "SPEC"}, {"o.tst", "TEST"},
        {"p.htm", "HTML"},       {"q.HTML", "HTML"}, {"r.xyz", "    "}, {"noext", "    "}, {"/x.dd/y.c", "    "},
        {"C:\\m\\s.SC", "DESD"},
    };
    for (const auto &[path, type] : cases)
        EXPECT_EQ(FileTypeFromExtension(path), type) << path;

    // The custom editors' extensions count only while those editors are on.
    Options().SpecExtension = "*.SPX";
    // The options hold a pattern with a star and capitals, yet "a.spx" has to match it once the
    // editor is on.
    Options().TestExtension = "*.UT";
    EXPECT_EQ(FileTypeFromExtension("a.spx"), "    ");
    Options().CustomSpecEditor = true;
    Options().CustomTestEditor = true;
    EXPECT_EQ(FileTypeFromExtension("a.spx"), "SPEC");
    EXPECT_EQ(FileTypeFromExtension("a.ut"), "TEST");
    // Both switches go back off so that the custom extensions do not stay in force after this
    // test.
    Options().CustomSpecEditor = false;
    Options().CustomTestEditor = false;
}

// Picking a.dfd, b.txt and c.xyz adds two references and asks about the third; Cancel there
// adds nothing, Browse adds a browse document.
TEST_F(DocumentReferencesTest, FilesAreAddedByTypeAndAnUnknownTypeIsAsked)
{
    TDataDoc &doc = dictionary();
    TDocumentReferences dialog;
    dialog.Init(doc);
    std::vector<std::string> asked;
    std::string answer;
    // The stub stands in for the question box and captures answer by reference, so changing the
    // variable later changes the reply without setting a new handler. While it is empty it acts as
    // Cancel.
    dialog.AskFileType = [&](const std::string &name) {
        asked.push_back(name);
        return answer;
    };
    for (const char *file : {"/p/a.dfd", "/p/b.txt", "/p/c.xyz"})
        dialog.AddReferenceForFile(platform::FilePath::fromFileSystem(file), false, false);
    EXPECT_EQ(names(doc), (std::vector<std::string>{"a.dfd:MDFD", "b.txt:TEXT"}));
    // The question is asked once, for the one unknown extension, and it gets the bare file name
    // without its folder.
    EXPECT_EQ(asked, std::vector<std::string>{"c.xyz"});
    answer = "BROW";
    dialog.AddReferenceForFile(platform::FilePath::fromFileSystem("/p/c.xyz"), false, false);
    // The first flag marks the file as code. The stub would still answer BROW here, so the CODE
    // expected below shows that the flag decides and not the question.
    dialog.AddReferenceForFile(platform::FilePath::fromFileSystem("/p/d.xyz"), true, false);
    EXPECT_EQ(names(doc), (std::vector<std::string>{"a.dfd:MDFD", "b.txt:TEXT", "c.xyz:BROW", "d.xyz:CODE"}));
    EXPECT_EQ(dialog.DocID, 4) << "the reference added last is the current one";
    EXPECT_EQ(selection(dialog), std::vector<int>{4});
}

// A file in any script is referenced by its whole name, each letter beyond Windows-1252 as its
// reference, and the list shows the letters themselves. A name the list cannot hold whole is
// refused with a message: cut short it would name another file.
TEST_F(DocumentReferencesTest, FilesOfEveryScriptAreRecordedWholeOrRefused)
{
    TDataDoc &doc = dictionary();
    TDocumentReferences dialog;
    dialog.Init(doc);
    dialog.AskFileType = [](const std::string &) { return std::string("TEXT"); };
    // The folder has letters outside Windows-1252 too, which shows that only the file name goes
    // into the reference.
    const QString folder = QStringLiteral("/home/u/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438/");
    dialog.AddReferenceForFile(platform::FilePath::fromQString(folder + QStringLiteral("\u041f\u043b\u0430\u043d.txt")),
                               false, false);
    dialog.AddReferenceForFile(platform::FilePath::fromQString(folder + QStringLiteral("\u6771\u4eac.dfd")), false,
                               false);
    // The references are decimal code points: U+041F is 1055 and U+6771 is 26481. Letters that
    // Windows-1252 has, such as those of the extension, stay as they are.
    EXPECT_EQ(names(doc),
              (std::vector<std::string>{"&#1055;&#1083;&#1072;&#1085;.txt:TEXT", "&#26481;&#20140;.dfd:MDFD"}));
    EXPECT_TRUE(boxes.seen.empty()) << messages();

    // 40 Cyrillic letters take 280 bytes as references: more than the 225 the list holds.
    const QString longName = QString(40, QChar(0x0416)) + QStringLiteral(".txt");
    dialog.AddReferenceForFile(platform::FilePath::fromQString(folder + longName), false, false);
    EXPECT_EQ(doc.fDocumentReferences.size(), 2u) << "nothing cut short is added";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("PATH NOT RECORDED"), std::string::npos) << messages();

    // A name typed into the field that the list cannot hold is refused the same way.
    boxes.seen.clear();
    // Row 2 has to be current first, since the edited name is stored into the current reference.
    dialog.ClickRow(2, Qt::NoModifier);
    EXPECT_EQ(dialog.FileNameEdit->text(), QStringLiteral("\u6771\u4eac.dfd")) << "the field shows the letters";
    dialog.FileNameEdit->setText(longName);
    dialog.StoreEditedReference();
    EXPECT_EQ(doc.fDocumentReferences.size(), 2u);
    EXPECT_EQ(doc.fDocumentReferences[1].FileName, "&#26481;&#20140;.dfd") << "the current reference keeps its name";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("NAME NOT RECORDED"), std::string::npos) << messages();
    // After the refusal the field shows the stored name again, so field and list agree.
    EXPECT_EQ(dialog.FileNameEdit->text(), QStringLiteral("\u6771\u4eac.dfd"));
}

TEST_F(DocumentReferencesTest, TheTypeQuestionAnswersCodeBrowseOrNothing)
{
    const std::pair<const char *, const char *> buttons[] = {{"CodeBtn", "CODE"},
                                                             {"BrowseBtn", "BROW"},
                                                             {"CancelBtn", ""}};
    for (const auto &[button, type] : buttons) {
        // The handler is set before the question is asked, because the call does not return until
        // the box is closed. The capture makes a QString of its own from the name, which findChild
        // can use later.
        OnNextModal([button = QString::fromLatin1(button)](QWidget *modal) {
            modal->findChild<QPushButton *>(button)->click();
        });
        EXPECT_EQ(AskCodeOrBrowseType("c.xyz"), type) << button;
    }
}

// Names are unique without regard to case, for a new name and for a rename.
TEST_F(DocumentReferencesTest, ANameInAnotherCaseIsRefused)
{
    TDataDoc &doc = dictionary();
    TDocumentReferences dialog;
    dialog.Init(doc);
    dialog.FileNameEdit->setText(QStringLiteral("Orders.ERD"));
    dialog.NewBtnClick();
    dialog.FileNameEdit->setText(QStringLiteral("Plan.dfd"));
    dialog.NewBtnClick();
    dialog.FileNameEdit->setText(QStringLiteral("orders.erd"));
    dialog.NewBtnClick();
    EXPECT_NE(messages().find("Duplicate name: ORDERS.ERD"), std::string::npos) << messages();
    // This stops the test when the count is wrong, since element 1 is read further down.
    ASSERT_EQ(doc.fDocumentReferences.size(), 2u);

    // The first refusal has already left a "Duplicate name" message. Without clearing it, the
    // check after the rename would pass even if the rename gave no message.
    boxes.seen.clear();
    dialog.ClickRow(2, Qt::NoModifier);
    // Row 2 is Plan.dfd, so the new name clashes with row 1, Orders.ERD, and not with the row's
    // own name.
    dialog.FileNameEdit->setText(QStringLiteral("ORDERS.erd"));
    dialog.OKBtnClick();
    EXPECT_NE(messages().find("Duplicate name"), std::string::npos) << messages();
    EXPECT_EQ(doc.fDocumentReferences[1].FileName, "Plan.dfd") << "the rename was refused";
}

// New keeps the type the user chose: names typed one after another take it, until another is
// chosen; a row clicked shows its own.
TEST_F(DocumentReferencesTest, NewKeepsTheChosenTypeForTheNextName)
{
    TDataDoc &doc = dictionary();
    TDocumentReferences dialog;
    dialog.Init(doc);
    dialog.CheckTypeButton("CODE");
    for (const char *name : {"main.cpp", "util.cpp"}) {
        dialog.FileNameEdit->setText(QString::fromLatin1(name));
        dialog.NewBtnClick();
    }
    dialog.CheckTypeButton("CLAS");
    dialog.FileNameEdit->setText(QStringLiteral("Shop.cls"));
    dialog.NewBtnClick();
    // Here the name comes before the type, and OK adds the reference without New being pressed.
    // Shop.cls, added just before, must keep CLAS although the type button changes.
    dialog.FileNameEdit->setText(QStringLiteral("Plan.txt"));
    dialog.CheckTypeButton("TEXT");
    dialog.OKBtnClick();
    EXPECT_EQ(names(doc),
              (std::vector<std::string>{"main.cpp:CODE", "util.cpp:CODE", "Shop.cls:CLAS", "Plan.txt:TEXT"}));
}

// A data model turned class model turns entity references to it into class references, and
// back; the entries' types follow.
TEST_F(DocumentReferencesTest, ChangingDataModelToClassModelCarriesTheEntries)
{
    TDataDoc &doc = dictionary();
    addReferences(doc, {{"shop.erd", "MERD"}, {"flows.dfd", "MDFD"}});
    // The first item points into shop.erd and the second into flows.dfd, so retyping the first
    // document must change one item and leave the other alone.
    entryReference(doc, "Customer", {{1, 13, "Customer"}, {2, 12, "Order"}});
    const std::uint32_t before = static_cast<std::uint32_t>(doc.EntryAt(doc.FindEntryID("Customer"))->Type);
    TDocumentReferences dialog;
    dialog.Init(doc);
    dialog.ClickRow(1, Qt::NoModifier);
    dialog.TypeButtons[static_cast<std::size_t>(DocRefTypeButtonOf("CLAS"))]->click();
    // The name in the field is unchanged, so this stores the new type in reference 1 and adds
    // nothing.
    dialog.NewBtnClick();
    EXPECT_EQ(doc.fDocumentReferences[0].FileType, "CLAS");
    const TDDEntry *entry = doc.EntryAt(doc.FindEntryID("Customer"));
    EXPECT_EQ(entryrefs::GetEntryReference(entry->References, 1).ObjectType, 102);
    EXPECT_EQ(entryrefs::GetEntryReference(entry->References, 2).ObjectType, 12) << "another document's target stays";
    // The entry's type is a set of bits worked out from its references: once object type 13 has
    // become 102, the entity bit must go and the class bit appear.
    EXPECT_TRUE(static_cast<std::uint32_t>(entry->Type) & entrykind::Class);
    EXPECT_FALSE(static_cast<std::uint32_t>(entry->Type) & entrykind::Entity);
    EXPECT_NE(static_cast<std::uint32_t>(entry->Type), before);

    dialog.ClickRow(1, Qt::NoModifier);
    dialog.TypeButtons[static_cast<std::size_t>(DocRefTypeButtonOf("MERD"))]->click();
    dialog.OKBtnClick();
    EXPECT_EQ(entryrefs::GetEntryReference(entry->References, 1).ObjectType, 13);
    // The way back must restore the full type value, not just the entity bit.
    EXPECT_EQ(static_cast<std::uint32_t>(entry->Type), before);

    // A click and a commit that leave the buttons alone keep a code they do not show.
    doc.SetDocumentReference(2, "flows.dfd", "XXXX");
    boxes.seen.clear();
    // Clicking row 1 makes the dialog leave row 2, which is when an edited reference would be
    // stored. No button stands for XXXX, so storing whatever the buttons show would lose it.
    dialog.ClickRow(2, Qt::NoModifier);
    dialog.ClickRow(1, Qt::NoModifier);
    EXPECT_EQ(doc.fDocumentReferences[1].FileType, "XXXX");
    doc.SetDocumentReference(2, "flows.dfd", "MDFD");

    // A non-text document that entries use keeps its type.
    boxes.seen.clear();
    // The entry Customer still refers to Order in flows.dfd, so this document is in use and the
    // change to TEXT must be refused.
    dialog.ClickRow(2, Qt::NoModifier);
    dialog.TypeButtons[static_cast<std::size_t>(DocRefTypeButtonOf("TEXT"))]->click();
    dialog.OKBtnClick();
    EXPECT_EQ(doc.fDocumentReferences[1].FileType, "MDFD");
    EXPECT_NE(messages().find("Entries reference this non-text document type"), std::string::npos) << messages();
}

TEST_F(DocumentReferencesTest, ShiftSelectsARangeAndCtrlTogglesOneRow)
{
    TDataDoc &doc = dictionary();
    for (int i = 1; i <= 8; ++i)
        addReferences(doc, {{"doc" + std::to_string(i) + ".txt", "TEXT"}});
    TDocumentReferences dialog;
    dialog.Init(doc);
    EXPECT_FALSE(dialog.DeleteBtn->isEnabled());
    // Rows are kRowHeight high and start at 0 in pixels, so five heights plus 3 falls just inside
    // the sixth row.
    dialog.ImageMouseDown(5 * DocRefListImage::kRowHeight + 3, Qt::NoModifier); // row 6
    EXPECT_EQ(selection(dialog), std::vector<int>{6});
    // The range runs from the row clicked before, 6, up to 2; both ends are included and the
    // direction does not matter.
    dialog.ClickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(selection(dialog), (std::vector<int>{2, 3, 4, 5, 6}));
    dialog.ClickRow(4, Qt::ControlModifier);
    EXPECT_EQ(selection(dialog), (std::vector<int>{2, 3, 5, 6}));
    dialog.ClickRow(8, Qt::ControlModifier);
    EXPECT_EQ(selection(dialog), (std::vector<int>{2, 3, 5, 6, 8}));
    EXPECT_TRUE(dialog.DeleteBtn->isEnabled());
    dialog.ClickRow(40, Qt::NoModifier);
    EXPECT_EQ(selection(dialog), std::vector<int>{8}) << "a click below the list takes the last row";
    EXPECT_EQ(platform::toCp1252(dialog.FileNameEdit->text()), "doc8.txt");
}

// Deleting references 2 and 3 of 5 leaves the former 4 and 5 as 2 and 3 in the list and in the
// entries, with no row selected. Cancel deletes nothing.
TEST_F(DocumentReferencesTest, DeletingTwoOfFiveRenumbersTheRest)
{
    TDataDoc &doc = dictionary();
    addReferences(doc, {{"a.dfd", "MDFD"}, {"b.dfd", "MDFD"}, {"c.dfd", "MDFD"}, {"d.dfd", "MDFD"}, {"e.dfd", "MDFD"}});
    // The entry uses references 1, 2, 4 and 5 but not 3. Deleting 2 and 3 must drop its item for 2
    // and lower 4 and 5 by two, which leaves 1, 2, 3.
    entryReference(doc, "Flow", {{1, 12, "Flow"}, {2, 12, "Flow"}, {4, 12, "Flow"}, {5, 12, "Flow"}});
    TDocumentReferences dialog;
    dialog.Init(doc);
    dialog.ClickRow(2, Qt::NoModifier);
    dialog.ClickRow(3, Qt::ControlModifier);
    // Answers are queued before the click because the box is answered while DeleteBtnClick is
    // running.
    boxes.answers = {BoxAnswer::Cancel};
    dialog.DeleteBtnClick();
    EXPECT_EQ(doc.fDocumentReferences.size(), 5u);

    boxes.answers = {BoxAnswer::Ok};
    // No row is clicked again here, so this also shows that Cancel left rows 2 and 3 selected.
    dialog.DeleteBtnClick();
    EXPECT_EQ(names(doc), (std::vector<std::string>{"a.dfd:MDFD", "d.dfd:MDFD", "e.dfd:MDFD"}));
    EXPECT_EQ(referenceIDs(doc, "Flow"), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_TRUE(selection(dialog).empty());
    EXPECT_FALSE(dialog.ForceTeamSave());
}

// In a team document a reference from before this command is deleted for all stations only on
// Yes to 2153; one added during the command goes without the question.
TEST_F(DocumentReferencesTest, ATeamNoKeepsThatReferenceAndDoesNotSave)
{
    TDataDoc doc("TDIC");
    DocRefTeam team;
    doc.SetTeamApi(&team);
    addReferences(doc, {{"old.dfd", "MDFD"}, {"new.dfd", "MDFD"}});
    // The marks follow the list from index 0: old.dfd was there before the command, new.dfd was
    // added during it.
    doc.NewReferenceMarks = {false, true};
    TDocumentReferences dialog;
    dialog.Init(doc);
    dialog.ClickRow(1, Qt::NoModifier);
    dialog.ClickRow(2, Qt::ControlModifier);
    // Ok confirms the deletion as a whole and No answers the team question about old.dfd. As
    // new.dfd brings no question, exactly two boxes are expected.
    boxes.answers = {BoxAnswer::Ok, BoxAnswer::No};
    dialog.DeleteBtnClick();
    EXPECT_EQ(names(doc), std::vector<std::string>{"old.dfd:MDFD"});
    EXPECT_FALSE(dialog.ForceTeamSave());
    EXPECT_EQ(team.freezes, 0);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[1].text.find("prevent other"), std::string::npos);

    dialog.ClickRow(1, Qt::NoModifier);
    boxes.answers = {BoxAnswer::Ok, BoxAnswer::Yes};
    dialog.DeleteBtnClick();
    EXPECT_TRUE(doc.fDocumentReferences.empty());
    EXPECT_TRUE(dialog.ForceTeamSave()) << "the document is saved when the dialog closes";
    EXPECT_EQ(team.freezes, 1) << "the other stations are frozen out";
    // The team object is declared after the document and so is destroyed first. Detaching it keeps
    // the document from holding a pointer to a dead object.
    doc.SetTeamApi(nullptr);
}

TEST_F(DocumentReferencesTest, PickFilesNeedsACurrentDictionary)
{
    ASSERT_EQ(CurrentDictionary(), nullptr);
    TDataDoc loose;
    {
        TDocumentReferences dialog;
        dialog.Init(loose);
        EXPECT_FALSE(dialog.PickFilesBtn->isEnabled());
        bool picked = false;
        dialog.PickFiles = [&](TDictDoc &, std::vector<platform::FilePath> &, bool &, bool &) { return picked = true; };
        // The handler is called directly, past the disabled button, so the method itself must
        // refuse when there is no current dictionary.
        dialog.PickFilesBtnClick();
        EXPECT_FALSE(picked);
    }
    TDataDoc &doc = dictionary();
    TDocumentReferences dialog;
    dialog.Init(doc);
    EXPECT_TRUE(dialog.PickFilesBtn->isEnabled());
}

// Pick Files hands its checked files back; undecided types take the designation chosen there.
TEST_F(DocumentReferencesTest, PickFilesAddsTheCheckedFilesWithTheirDesignation)
{
    TDataDoc &doc = dictionary();
    TDocumentReferences dialog;
    dialog.Init(doc);
    // The stub plays a user who checked three files and chose browse for the undecided ones;
    // returning true means the choice was confirmed. The extension of notes.txt already gives
    // TEXT, so the designation does not touch it.
    dialog.PickFiles = [](TDictDoc &, std::vector<platform::FilePath> &paths, bool &asCode, bool &asBrowse) {
        paths = {platform::FilePath::fromFileSystem("/src/main.cpp"),
                 platform::FilePath::fromFileSystem("/src/notes.txt"),
                 platform::FilePath::fromFileSystem("/src/util.h")};
        asCode = false;
        asBrowse = true;
        return true;
    };
    dialog.AskFileType = [](const std::string &) -> std::string {
        // ADD_FAILURE is used because this lambda returns a string, and the fatal assertions work
        // only in functions returning void.
        ADD_FAILURE() << "a designation was chosen: nothing is asked";
        return {};
    };
    dialog.PickFilesBtnClick();
    EXPECT_EQ(names(doc), (std::vector<std::string>{"main.cpp:BROW", "notes.txt:TEXT", "util.h:BROW"}));
}

// The dictionary's command shows the dialog; a name typed and Done adds the reference.
TEST_F(DocumentReferencesTest, TheMenuCommandShowsTheDialog)
{
    TDataDoc &doc = dictionary();
    ASSERT_TRUE(DictionaryCommandHooks.DocumentReferences.Available());
    // The handler must be waiting before the command runs, since DoMenuCommand returns only after
    // the dialog has closed. The cast gives null if some other window comes up, and the assertion
    // then leaves the handler before using it.
    OnNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TDocumentReferences *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->FileNameEdit->setText(QStringLiteral("spec.txt"));
        dialog->TypeButtons[static_cast<std::size_t>(DocRefTypeButtonOf("TEXT"))]->setChecked(true);
        dialog->OKBtn->click();
    });
    doc.DoMenuCommand(863);
    EXPECT_EQ(names(doc), std::vector<std::string>{"spec.txt:TEXT"});
}

} // namespace documentreferencestest
