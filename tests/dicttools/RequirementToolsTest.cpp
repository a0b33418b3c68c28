// The requirement tools of the entry window: the reference lines that Add Reference builds, the
// removal of the line at the caret, and the split and composition of entry names.

#include "DictWindowTestSupport.h"

#include "app/core/DocumentFactory.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dicttools/rqttools/RequirementReferenceLines.h"
#include "runtime/services/ServiceTable.h"

namespace requirementtoolstest {

using dictwindowtest::DictWindowFixture;

class RequirementToolsTest : public DictWindowFixture {
protected:
    // Requirement documents are made by their own subsystem; a plain requirement document stands
    // in for it here.
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        kinds.Replace(RegisterDocumentKind, DocumentKind::Requirement,
                      [](TDocument *, std::int16_t) -> std::unique_ptr<TDocument> {
                          return std::make_unique<TDictDoc>("MRQT");
                      });
    }
    void TearDown() override
    {
        kinds.Restore();
        DictToolsWindowHooks.AskAddReference.Unregister();
        DictToolsWindowHooks.AskEntryName.Unregister();
        DictToolsWindowHooks.AskRequirementDefinition.Unregister();
        DictWindowFixture::TearDown();
    }
    TDictForm *requirements(const std::string &file)
    {
        frame->NewChild("NewRqtCmd");
        TDictForm *window = windows().empty() ? nullptr : windows().back();
        if (window && window->DictDocument())
            window->DictDocument()->fFilename = platform::FilePath::fromFileSystem(path(file));
        return window;
    }
    static void saveEntry(TDictForm &window, const std::string &name)
    {
        window.NameEdit->setText(QString::fromStdString(name));
        window.DictDocument()->EntryEditPending = true;
        DoEntryCommand(*window.DictDocument(), kEntrySaveCommand);
    }

    ServiceReplacement kinds;
};

TEST_F(RequirementToolsTest, TheReferenceLineOfEachTarget)
{
    TDictDoc doc("MRQT");
    std::int32_t number = 0;
    std::string name = "main.cpp";
    doc.AddDocRef(number, name, "CODE");
    name = "view.py";
    doc.AddDocRef(number, name, "BROW");
    Options().CustomSpecEditor = false;
    Options().CustomCodeEditor = true;
    struct Case {
        std::int16_t target;
        const char *selected;
        const char *line;
    };
    const Case cases[] = {
        {-1, "Shop.cls|Order", R"(CLASS "Shop.cls" "Order" "")"},
        {-5, "Shop.erd|Order|Line", R"(ERD "Shop.erd" "Order|Line" "")"},
        {-7, "Plan.sc", R"(DESIGN "Plan.sc" "" "")"},
        {-12, "Checkout", R"(INCLUDE "Checkout" "" "")"},
        {-21, "api.spc", R"(SPEC "api.spc" "" "")"},
        {-23, "main.cpp", R"(CODE "main.cpp" "Parse" "")"},
        {-23, "view.py", R"(BROWSE "view.py" "" "")"},
        {-23, "unlisted.c", R"(BROWSE "unlisted.c" "" "")"},
        {-24, "page.html", R"(HTML "page.html" "" "")"},
        {-25, "B.RQT|R7", R"(RQT "B.RQT" "R7" "")"},
        {-26, "SYS:Order", R"(DICTIONARY "SYS:Order" "" "")"},
        {-102, "sheet.xls", R"(Calc "sheet.xls" "Parse" "")"},
        {-104, "x.bin", ""},
        {-9, "x", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildRequirementReferenceLine(doc, {c.target, c.selected, "Parse"}, {"Edit", "Calc"}), c.line)
            << c.target << " " << c.selected;
    Options().CustomCodeEditor = false;
    // Long lines are kept whole: a cut one would lose its closing quotes and its object.
    EXPECT_EQ(RequirementReferenceLine("CLASS", std::string(300, 'a'), "", "x"),
              "CLASS \"" + std::string(300, 'a') + "\" \"\" \"x\"");
    std::string document;
    std::string object;
    SplitDocumentAndObject(std::string(230, 'd') + "|x", document, object);
    EXPECT_EQ(document, std::string(230, 'd'));
    EXPECT_EQ(object, "x") << "the object of a long choice is not lost";
}

TEST_F(RequirementToolsTest, LinesAreAddedOnceAndDeletedAtTheCaret)
{
    std::string text;
    EXPECT_TRUE(AppendReferenceLineOnce(text, "A \"1\" \"\" \"\""));
    EXPECT_TRUE(AppendReferenceLineOnce(text, "B \"2\" \"\" \"\""));
    EXPECT_FALSE(AppendReferenceLineOnce(text, "A \"1\" \"\" \"\""));
    EXPECT_TRUE(AppendReferenceLineOnce(text, "A \"1\" \"\""));
    EXPECT_EQ(text, "A \"1\" \"\" \"\"\rB \"2\" \"\" \"\"\rA \"1\" \"\"");

    const std::string lines = "one\rtwo\rthree";
    const std::pair<std::size_t, const char *> cases[] = {
        {0, "two\rthree"}, {2, "two\rthree"}, {3, "two\rthree"}, {4, "one\rthree"},
        {9, "one\rtwo"},   {13, "one\rtwo"},  {99, "one\rtwo"},
    };
    for (const auto &[caret, left] : cases)
        EXPECT_EQ(DeleteLineAt(lines, caret), left) << caret;
    EXPECT_EQ(DeleteLineAt("only", 2), "");
}

TEST_F(RequirementToolsTest, EntryNamesSplitAndCompose)
{
    struct Case {
        const char *name;
        bool owns;
        const char *ns;
        const char *group;
        const char *local;
    };
    const Case cases[] = {
        {"SYS:Power.Supply", false, "SYS", "Power", "Supply"},
        {"Power", true, kNoNamespace, "Power", ""},
        {"Power", false, kNoNamespace, "", "Power"},
        {"A.B.C", false, kNoNamespace, "A", "B.C"},
        {"", false, kNoNamespace, "", ""},
    };
    for (const Case &c : cases) {
        const EntryNameParts parts = SplitEntryName(c.name, c.owns);
        EXPECT_EQ(parts.Namespace, c.ns) << c.name;
        EXPECT_EQ(parts.Group, c.group) << c.name;
        EXPECT_EQ(parts.Local, c.local) << c.name;
        EXPECT_EQ(ComposeEntryName(parts), c.name) << "a split name composes back";
    }
    EXPECT_EQ(ComposeEntryName({kNoNamespace, "G", "L"}), "G.L");
    EXPECT_EQ(ComposeEntryName({"SYS", "G", ""}), "SYS:G");
    EXPECT_EQ(ComposeEntryName({"", "", "L"}), "L");
}

// Add Reference needs the dictionary; its dialog comes with the requirement documents, and until
// then the button says so. A line picked twice is there once, and the entry is saved either way.
TEST_F(RequirementToolsTest, AddAndDeleteReferenceInTheWindow)
{
    TDictForm *window = requirements("A.RQT");
    ASSERT_NE(window, nullptr);
    TDictDoc &doc = *window->DictDocument();
    saveEntry(*window, "R1");
    ASSERT_NE(doc.FindEntryID("R1"), 0);
    window->AddReferenceClick();
    EXPECT_NE(messages().find("The Dictionary document must be open"), std::string::npos) << messages();

    newDictionary();
    ASSERT_NE(CurrentDictionary(), nullptr);
    boxes.seen.clear();
    window->AddReferenceClick();
    EXPECT_NE(messages().find("not available"), std::string::npos) << messages();

    bool answer = true;
    DictToolsWindowHooks.AskAddReference.Replace([&](TDictDoc &, TDataDoc &, RequirementReferenceChoice &choice) {
        choice = {-24, "page.html", ""};
        return answer;
    });
    window->AddReferenceClick();
    window->AddReferenceClick();
    const std::string line = R"(HTML "page.html" "" "")";
    EXPECT_EQ(platform::toCp1252(window->ReferencesMemo->toPlainText()), line);
    answer = false;
    window->ReferencesMemo->setPlainText(QString::fromStdString(line + "\nkept"));
    window->AddReferenceClick();
    const TDDEntry *entry = doc.EntryAt(doc.FindEntryID("R1"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->Definition + entry->Composition + platform::toCp1252(window->ReferencesMemo->toPlainText()), "");
    EXPECT_FALSE(doc.EntryEditPending) << "Cancel still saves the entry";

    QTextCursor cursor = window->ReferencesMemo->textCursor();
    cursor.setPosition(2);
    window->ReferencesMemo->setTextCursor(cursor);
    window->DeleteReferenceClick();
    EXPECT_EQ(platform::toCp1252(window->ReferencesMemo->toPlainText()), "kept");
    EXPECT_FALSE(doc.EntryEditPending);
}

// A reference to an entry of another open requirement document writes the reverse "RQT" line
// into that entry's other field and saves it.
TEST_F(RequirementToolsTest, AnExternalRequirementGetsTheReverseLine)
{
    TDictForm *b = requirements("B.RQT");
    ASSERT_NE(b, nullptr);
    saveEntry(*b, "R7");
    TDictForm *a = requirements("A.RQT");
    ASSERT_NE(a, nullptr);
    saveEntry(*a, "R1");
    newDictionary();
    DictToolsWindowHooks.AskAddReference.Replace([](TDictDoc &, TDataDoc &, RequirementReferenceChoice &choice) {
        choice = {-25, "B.RQT|R7", ""};
        return true;
    });
    a->AddReferenceClick(); // into the Child field
    EXPECT_EQ(platform::toCp1252(a->ReferencesMemo->toPlainText()), R"(RQT "B.RQT" "R7" "")");
    EXPECT_EQ(platform::toCp1252(b->NameEdit->text()), "R7") << "R7 is loaded in its window";
    EXPECT_EQ(platform::toCp1252(b->CompositionMemo->toPlainText()), R"(RQT "A.RQT" "R1" "")");
    EXPECT_FALSE(b->DictDocument()->EntryEditPending) << "and saved";
    EXPECT_TRUE(b->ReferencesMemo->toPlainText().isEmpty());
}

// The name builder composes the name from the dialog's parts; a chosen template fills only an
// empty Definition, and the dialog is offered no template when the Definition holds text.
TEST_F(RequirementToolsTest, TheNameBuilderComposesTheNameAndFillsAnEmptyDefinition)
{
    TDictForm *window = requirements("A.RQT");
    ASSERT_NE(window, nullptr);
    TDictDoc &doc = *window->DictDocument();
    EXPECT_FALSE(window->RunEntryNameBuilder(nullptr));
    EXPECT_NE(messages().find("not available"), std::string::npos) << messages();

    doc.SetTextTemplate(3, "Std", "Shall %%VALUE[be] tested.\r");
    doc.SetTextTemplate(5, "Other", "Not this.");
    EntryNameRequest seen;
    DictToolsWindowHooks.AskEntryName.Replace([&](TDictDoc &, EntryNameRequest &request) {
        seen = request;
        request.Parts = {kNoNamespace, "G", "L"};
        request.Template = "Std";
        request.OnNew = !request.OnNew;
        return true;
    });
    window->NameEdit->setText(QStringLiteral("SYS:Power.Supply"));
    const bool onNew = doc.fState.EntryNameDialogOnNew;
    EXPECT_TRUE(window->RunEntryNameBuilder(nullptr));
    EXPECT_EQ(seen.Parts.Namespace, "SYS");
    EXPECT_EQ(seen.Parts.Group, "Power");
    EXPECT_EQ(seen.Parts.Local, "Supply");
    EXPECT_TRUE(seen.Namespaces.empty()) << "no dictionary: no namespaces";
    EXPECT_EQ(seen.Templates, (std::vector<std::string>{kNoTemplate, "Std", "Other"}));
    EXPECT_EQ(window->NameEdit->text(), "G.L");
    EXPECT_EQ(window->DefinitionMemo->toPlainText(), "Shall be tested.\n");
    ASSERT_NE(doc.FindEntryID("G.L"), 0) << "the entry was saved";
    EXPECT_NE(doc.fState.EntryNameDialogOnNew, onNew);

    // With a Definition the template is not offered and the text stays.
    window->DefinitionMemo->setPlainText(QStringLiteral("Own text"));
    window->NameEdit->setText(QStringLiteral("G.L"));
    EXPECT_TRUE(window->RunEntryNameBuilder(nullptr));
    EXPECT_TRUE(seen.DefinitionHasText);
    EXPECT_TRUE(seen.Templates.empty());
    EXPECT_EQ(window->DefinitionMemo->toPlainText(), "Own text");
}

// The Definition goes through the "Requirement Definition" dialog, which the requirement
// documents register; its text is taken and the entry saved.
TEST_F(RequirementToolsTest, TheDefinitionDialogEditsAndSaves)
{
    TDictForm *window = requirements("A.RQT");
    ASSERT_NE(window, nullptr);
    TDictDoc &doc = *window->DictDocument();
    saveEntry(*window, "R1");
    EXPECT_FALSE(window->DoNamedSectionDlg({}, false));
    EXPECT_NE(messages().find("The Requirement Definition dialog"), std::string::npos) << messages();

    RequirementDefinitionRequest seen;
    bool answer = false;
    DictToolsWindowHooks.AskRequirementDefinition.Replace([&](TDictDoc &, RequirementDefinitionRequest &request) {
        seen = request;
        request.Text = "Purpose:\rKeep it.";
        return answer;
    });
    window->DefinitionMemo->setPlainText(QStringLiteral("Old\nlines"));
    EXPECT_FALSE(window->DoNamedSectionDlg("Purpose", true));
    EXPECT_EQ(seen.Caption, "Requirement Definition: R1");
    EXPECT_EQ(seen.Text, "Old\rlines");
    EXPECT_EQ(seen.FieldName, "Purpose");
    EXPECT_TRUE(seen.BasedOnMatrixView);
    EXPECT_EQ(window->DefinitionMemo->toPlainText(), "Old\nlines") << "Cancel keeps the text";
    answer = true;
    EXPECT_TRUE(window->DoNamedSectionDlg({}, false));
    EXPECT_EQ(window->DefinitionMemo->toPlainText(), "Purpose:\nKeep it.");
    EXPECT_FALSE(doc.EntryEditPending) << "the entry was saved";
}

} // namespace requirementtoolstest
