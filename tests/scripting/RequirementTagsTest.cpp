// Scripts that read a requirement document: its entries and their reference lines, a dictionary
// entry's references, and the requirement matrix window.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "requirements/RequirementsParts.h"
#include "runtime/records/CodeTables.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/services/ServiceTable.h"

#include <QTemporaryDir>

#include <memory>

namespace requirementtagstest {

using scriptrun::RunResult;

// The document number selects where the target lives: 0 is the requirement document itself, a
// positive number comes from AddDocRef, and the negative ones used below stand for an outside
// application and the dictionary. The name is the object within the target and may be empty.
struct Ref {
    std::int16_t document;
    std::string target;
    std::string name;
};

// No references give a null block instead of a list of length 0; requirement() relies on that when
// it fills Composition. List positions count from 1, hence i + 1.
TypedBlock targetList(const std::vector<Ref> &refs)
{
    if (refs.empty())
        return {};
    TypedBlock list = entryrefs::NewList(std::int64_t(refs.size()), false);
    for (std::size_t i = 0; i < refs.size(); ++i)
        entryrefs::SetTargetRef(list, std::int64_t(i + 1), {refs[i].document, refs[i].target, refs[i].name});
    return list;
}

class RequirementTagsTest : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        SetFactoryDefaults();
        App = &app;
        ResetDocumentSlots();
        kinds.Replace(RegisterDocumentKind, DocumentKind::Requirement, MakeRequirementDocument);
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
        dictionary->fFilename = platform::FilePath::fromRecorded("/model/Project.dic");
        app.AddDocument(dictionary.get());
        FindFreeRqtSlot();
        std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
        // The factory returns the base type, so ownership is released and taken over as TRqtDoc.
        // The cast is unchecked and holds only because the Requirement kind was asked for.
        requirements.reset(static_cast<TRqtDoc *>(made.release()));
        requirements->fFilename = platform::FilePath::fromRecorded("/model/Plan.RQT");
        app.AddDocument(requirements.get());
        // The slot and the application's document list hold raw pointers, while the fixture's
        // unique_ptr stays the owner. Both must be cleared before the document goes.
        RqtSlots[1].document = requirements.get();
        CurrentRqtSlot = 1;
    }
    // The order matters: the matrix was initialised with the requirement document and goes first,
    // then the slot and the document list drop their raw pointers, and only then is the document
    // destroyed. The dictionary lives on until the fixture's members are destroyed, when nothing
    // in the list points to it any more.
    void TearDown() override
    {
        matrix.reset();
        RqtSlots[1].document = nullptr;
        app.fDocumentList.clear();
        App = nullptr;
        requirements.reset();
        kinds.Restore();
        ResetDocumentSlots();
        ScriptRunTest::TearDown();
    }

    // Children are stored as a block in References, parents as the raw bytes of the same kind of
    // list in Composition. The returned pointer belongs to the document.
    TDDEntry *requirement(const std::string &name, const std::string &definition, const std::vector<Ref> &parents = {},
                          const std::vector<Ref> &children = {})
    {
        TDDEntry *entry = requirements->AddEntry(name);
        entry->Definition = definition;
        entry->References = targetList(children);
        const TypedBlock list = targetList(parents);
        // With no parents the list is null and Composition keeps its initial value, instead of
        // being assigned from a null block.
        if (!list.isNull())
            entry->Composition.assign(reinterpret_cast<const char *>(list.data()), std::size_t(list.allocatedSize()));
        return entry;
    }

    // Selections switch on the parts a script may loop over. Passing only "UseDD" shows what
    // happens to requirement loops when theirs is off.
    RunResult runWith(const std::string &script, std::vector<std::string> selections = {"UseDD", "UseRQT"})
    {
        return run(script, [&](ScriptInterpreter &s) {
            s.fDataDoc = dictionary.get();
            for (const std::string &selection : selections)
                s.SetSelection(selection);
        });
    }

    TApp app;
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TRqtDoc> requirements;
    std::unique_ptr<TMatrixForm> matrix;
    QTemporaryDir scripts;
    ServiceReplacement kinds;
};

} // namespace requirementtagstest

using namespace requirementtagstest;

// The entry loop in name order with each entry's data; the reference loops with the data of each
// reference line, by the kind of document it names.
TEST_F(RequirementTagsTest, EntriesAndTheirReferenceLines)
{
    // The child reference with document -102 is expected to show this name as its document type.
    AppOptions->CustomApp[1].Name = "Tracker";
    std::int32_t spec = 0;
    std::string specName = "Spec.SPC";
    // AddDocRef writes the number of the new reference into spec, which the Spec.SPC child below
    // uses as its document. The qualified call runs TDictDoc's own version.
    requirements->TDictDoc::AddDocRef(spec, specName, "SPEC");
    // Beta is added before Alpha, so the expected output, with Alpha first, can only come from
    // sorting by name.
    const TDDEntry *beta = requirement("Beta", "#Details\rPriority: Low\r##\r#Notes\rSee you.\r##\r");
    const TDDEntry *alpha = requirement("Alpha", "#Details\rPriority: High\r##\r", {{0, "Beta", ""}},
                                        {{0, "Beta", ""},
                                         {0, "Missing", ""},
                                         {-102, "T-7", ""},
                                         {-26, "Pump", "x"},
                                         {std::int16_t(spec), "Intro", "Part"}});

    struct Case {
        std::string script;
        std::string expected;
    };
    // AddEntry gives out the IDs, so the expected anchors are built from them rather than from
    // fixed numbers.
    const std::string a = std::to_string(alpha->ID), b = std::to_string(beta->ID);
    // In the second case each child shows one outcome. Beta exists and gets "#rqt" with its ID;
    // Missing has no entry, so its anchor is empty though the title is still Plan.RQT; T-7 and
    // Pump have neither anchor nor title; Intro points into the page of the linked file, with
    // Spec.SPC turned into spec_spc.html and the target into "#intro".
    const Case cases[] = {
        {"%%BEGINEACHRQTENTRY<%%RQTNAME %%RQTANCHOR %%RQTANCHORWITHFILENAME %%RQTDETAILFIELD\"Priority\" "
         "%%HASRQTDEFINITIONSECTION\"Notes\">%%ENDEACH",
         "<Alpha rqt" + a + " Plan.RQT-rqt" + a + " High 0><Beta rqt" + b + " Plan.RQT-rqt" + b + " Low 1>"},
        {"%%BEGINEACHRQTENTRY%%BEGINEACHRQTCHILDREF[%%RQTREFDOCUMENTTYPE|%%RQTREFTARGET|%%RQTREFTARGETOBJECT|"
         "%%RQTREFANCHOR|%%RQTREFDOCUMENTTITLE]%%ENDEACH%%ENDEACH",
         "[" + DocTypeTermText("MRQT") + "|Beta||#rqt" + b + "|Plan.RQT][" + DocTypeTermText("MRQT")
             + "|Missing|||Plan.RQT][Tracker|T-7|||][DICTIONARY|Pump|x||][" + DocTypeTermText("SPEC")
             + "|Intro|Part|spec_spc.html#intro|Spec.SPC]"},
        {"%%BEGINEACHRQTENTRY%%RQTNAME:%%BEGINEACHRQTPARENTREF(%%RQTREFTARGET)%%ENDEACH;%%ENDEACH",
         "Alpha:(Beta);Beta:;"},
        // Outside a loop there is no current requirement.
        {"[%%RQTNAME%%RQTREFTARGET]", "[]"},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(c.script);
        EXPECT_EQ(result.error, 0) << c.script << result.message;
        EXPECT_EQ(result.output, c.expected) << c.script;
    }
    // Without the requirement selection the loop runs not at all.
    EXPECT_EQ(runWith("%%BEGINEACHRQTENTRY*%%ENDEACH.", {"UseDD"}).output, ".");
}

// The tags that change a requirement change the entry and mark the document changed.
TEST_F(RequirementTagsTest, SettingSectionsAndFieldsChangesTheDocument)
{
    const TDDEntry *entry = requirement("Alpha", "#Details\rPriority: High\r##\r");
    // Read after the entry is added, so only the script's own edits can raise the count.
    const auto before = requirements->fChangeCount;
    // The last part of the field tag is an expression, here the variable v holding Low, while the
    // section tag takes its text literally. Alpha has no Notes section beforehand, so the second
    // tag also has to create one.
    const RunResult result = runWith("%%SV\"v='Low'\"%%BEGINEACHRQTENTRY%%SETRQTDETAILFIELD\"Details;Priority;v\""
                                     "%%SETRQTDEFINITIONSECTION\"Notes;Checked.\"%%ENDEACH");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_NE(entry->Definition.find("Priority: Low"), std::string::npos) << entry->Definition;
    bool found = false;
    EXPECT_EQ(GetEntrySection(*requirements, entry->ID, "Notes", found), "Checked.");
    EXPECT_TRUE(found);
    EXPECT_GT(requirements->fChangeCount, before);
}

// No requirement document: the entry loop says so once and the run goes on without it.
TEST_F(RequirementTagsTest, AMissingRequirementDocumentIsToldAndPassedOver)
{
    // Only the slot is emptied; the document stays in the application's list. The loop must
    // therefore take its document from the slot.
    RqtSlots[1].document = nullptr;
    const RunResult result = runWith("a%%BEGINEACHRQTENTRY*%%ENDEACH.b");
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.output, "a.b");
    // An ASSERT, because the next line indexes boxes[0]. The count of one also shows that the
    // message is not repeated.
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_NE(result.boxes[0].text.find("requirement document was not found"), std::string::npos);
}

// A dictionary entry's reference lines: the document's type and title, the target ("File" for a
// file), the object kind (a class or an entity by the document's type).
TEST_F(RequirementTagsTest, DictionaryEntryReferences)
{
    std::int32_t classes = 0, data = 0;
    std::string className = "Shop.cls", dataName = "Shop.erd";
    dictionary->AddDocRef(classes, className, "CLAS");
    dictionary->AddDocRef(data, dataName, "MERD");
    TDDEntry *entry = dictionary->AddEntry("Order");
    // Both references carry object kind 13, so the different terms expected below can come only
    // from the documents' types, CLAS and MERD. The third reference has document 0 and therefore
    // an empty title, and its target is shown as "File" instead of notes.txt.
    dictionary->AddEntryReference(*entry, std::int16_t(classes), 13, "Orders");
    dictionary->AddEntryReference(*entry, std::int16_t(data), 13, "Tables");
    dictionary->AddEntryReference(*entry, 0, 99, "notes.txt");
    // The expected terms are read from the message table, so the test does not depend on their
    // wording.
    std::string classTerm, entityTerm;
    GetMessageText(1265, classTerm);
    GetMessageText(321, entityTerm);
    const RunResult result = runWith(
        "%%BEGINEACHDDENTRY%%BEGINEACHENTRYREF[%%ENTRYREFDOCUMENTTITLE|%%ENTRYREFTARGET|%%ENTRYREFOBJECTTYPE]"
        "%%ENDEACH%%ENDEACH");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(
        result.output, "[Shop.cls|Orders|" + classTerm + "][Shop.erd|Tables|" + entityTerm + "][|File|" + [] {
            // The expected kind is the name of 99 in capitals, or UNKNOWN if it has none. The cast
            // to unsigned char is needed because toupper is undefined for negative values.
            std::string kind = ObjectKindName(99);
            for (char &c : kind)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            return kind.empty() ? std::string("UNKNOWN") : kind;
        }() + "]");
}

// The matrix window read row by row and column by column, with its counts, view and query.
TEST_F(RequirementTagsTest, TheMatrixWindowRowByRowAndColumnByColumn)
{
    AppOptions->ScriptPath = scripts.path().toStdString();
    AppOptions->LastMatrixViewName = "All Data";
    AppOptions->LastMatrixQueryName = "All Requirements";
    // Login is added before Audit, yet Audit is expected in row 1: the window's rows come in name
    // order.
    for (const auto &[name, priority] :
         std::vector<std::pair<std::string, std::string>>{{"Login", "High"}, {"Audit", "Low"}})
        requirement(name, "#Details\rPriority: " + priority + "\r##\r");
    // Without the window shown the counts are 0 and the loops do nothing.
    EXPECT_EQ(runWith("%%RQTMATRIXROWCOUNT%%BEGINEACHRQTMATRIXROW*%%ENDEACH").output, "0");

    // Created only after the run above, which needs the window to be absent. As a fixture member
    // it is destroyed in TearDown before the document, even when an ASSERT leaves the test early.
    matrix = std::make_unique<TMatrixForm>();
    matrix->Init(requirements.get());
    matrix->show();
    // The column total is taken from the model, as the view may have more columns than the two
    // checked by name.
    const std::size_t columns = matrix->Model().Columns.size();
    ASSERT_GE(columns, 2u);
    const RunResult result = runWith(
        "%%RQTMATRIXROWCOUNT/%%RQTMATRIXCOLUMNCOUNT %%RQTMATRIXVIEW %%RQTMATRIXQUERY"
        "%%BEGINEACHRQTMATRIXROW<%%RQTMATRIXROW:%%RQTNAME"
        "%%BEGINEACHRQTMATRIXCOLUMN"
        "[%%RQTMATRIXCOLUMNNAME(%%RQTMATRIXCOLUMNTYPE)=%%RQTMATRIXCELL]%%ENDEACH>%%ENDEACH");
    EXPECT_EQ(result.error, 0) << result.message;
    // Each row starts with '<', so the text before the first one is the counts, view and query
    // alone.
    EXPECT_EQ(result.output.substr(0, result.output.find('<')),
              "2/" + std::to_string(columns) + " All Data All Requirements");
    // The searched text stops after the Priority cell without the closing '>', so further columns
    // may follow it.
    EXPECT_NE(result.output.find("<1:Audit[Name(String)=Audit][Priority(String)=Low]"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("<2:Login[Name(String)=Login][Priority(String)=High]"), std::string::npos)
        << result.output;
}

// A reference to a diagram of an open document anchors the report's picture of that diagram; a
// diagram without a picture, or a document that is not open, gives no anchor.
TEST_F(RequirementTagsTest, AReferenceToADiagramAnchorsItsPicture)
{
    auto flow = std::make_unique<diagramtest::TestDiagramDoc>("MDFD");
    // All diagrams are emptied first, so that only the two set up below count as used.
    for (DgmRec &record : flow->DgmArray) {
        record.Used = false;
        record.ShapeList.reset();
    }
    for (const auto &[number, title] : std::vector<std::pair<std::int16_t, std::string>>{{1, "Top"}, {2, "Detail"}}) {
        // Diagram numbers start at 1 and the array at 0: Detail, number 2, sits in DgmArray[1].
        DgmRec &record = flow->DgmArray[std::size_t(number - 1)];
        record.Used = true;
        record.ShapeList = std::make_unique<TDgmShapeList>();
        record.DiagramTitle = title;
    }
    flow->NumberOfLevels = 2;
    flow->fFilename = platform::FilePath::fromRecorded("/model/Flow.dfd");
    // The list gets a raw pointer to a document this test owns, so the pointer has to come out
    // again before flow is destroyed at the end of the test.
    app.fDocumentList.push_back(flow.get());
    std::int32_t flowRef = 0, closedRef = 0;
    std::string flowName = "Flow.dfd", closedName = "Closed.dfd";
    requirements->TDictDoc::AddDocRef(flowRef, flowName, "MDFD");
    // Closed.dfd has a reference number but no open document behind it, so its title "Top" cannot
    // be looked up and the anchor stays empty.
    requirements->TDictDoc::AddDocRef(closedRef, closedName, "MDFD");
    requirement("Alpha", "", {},
                {{std::int16_t(flowRef), "Detail", ""},
                 {std::int16_t(flowRef), "Top", ""},
                 {std::int16_t(closedRef), "Top", ""}});
    // Uses run directly, since the image list has to be filled before the script starts. Detail is
    // referenced before Top, which gives "#image2" ahead of "#image1": the anchors follow the
    // references and not the order of the pictures.
    const RunResult result = run("%%BEGINEACHRQTENTRY%%BEGINEACHRQTCHILDREF[%%RQTREFANCHOR]%%ENDEACH%%ENDEACH",
                                 [](ScriptInterpreter &s) {
                                     s.SetSelection("UseRQT");
                                     s.fImageList.Add({"Flow.dfd", 1, "flow_1.png", 100, 80});
                                     s.fImageList.Add({"Flow.dfd", 2, "flow_2.png", 100, 80});
                                 });
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[#image2][#image1][]");
    std::erase(app.fDocumentList, flow.get());
}

// Inside the loops over dictionaries and requirement documents DOCUMENTXMLROOT keeps the current
// document's XML tree, which the script then reads like any other tree.
TEST_F(RequirementTagsTest, DocumentXMLRootKeepsTheTreesOfDictionariesAndRequirementDocuments)
{
    dictionary->AddEntry("Pump");
    requirement("Alpha", "#Details\rPriority: High\r##\r");
    // The quoted name is the one under which the tree is kept. The lookups write it in lower case,
    // "plan" for "Plan", so the names must match regardless of case. The trees are read after both
    // loops have ended, so they have to outlast the loop that made them.
    const RunResult result = runWith("%%BEGINEACHDDDOCUMENT%%DOCUMENTXMLROOT\"Dictionary\"%%ENDEACH"
                                     "%%BEGINEACHRQTDOCUMENT%%DOCUMENTXMLROOT\"Plan\"%%ENDEACH"
                                     "[%%GetXMLStr\"dictionary;Quorvane.DDDocument.Entries.Entry.Name\"]"
                                     "[%%GetXMLStr\"plan;Quorvane.RQTDocument.Entries.Entry.Name\"]");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[Pump][Alpha]");
}
