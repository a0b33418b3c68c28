/*
 * Sets up open documents by type and file name and checks how the application makes, lists, finds
 * and walks them, and how it picks the current dictionary and requirement document.
 * App->fDocumentList holds the newest document first, and several expected results follow from
 * that order. Dictionaries and requirement documents also take a slot, which ties the document to
 * its list of referenced files and an activation stamp; SetActiveDDandRqt() chooses by those two.
 * The slots are shared state, so the fixture resets them before and after each test.
 */
#include "AppTestSupport.h"

#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/TCodeDoc.h"
#include "app/services/DiagramDocumentApi.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/services/ServiceTable.h"

#include <map>

using namespace apptest;

namespace {

// Owns the documents and reference lists of a test, because the slots are handed bare pointers to
// both. Pointers returned by open() stay good until TearDown().
class DocumentList : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
    }
    void TearDown() override
    {
        // Documents go before the lists they were registered with, and the slots are reset before
        // the base fixture is taken down.
        owned.clear();
        lists.clear();
        ResetDocumentSlots();
        FrameFixture::TearDown();
    }
    TDocument *open(const std::string &type, const std::string &file)
    {
        auto document = std::make_unique<apptest::ScriptedDocument>(type);
        document->IDocument(); // an initialised document is untitled
        document->fFilename = platform::FilePath::fromFileSystem(file);
        owned.push_back(std::move(document));
        return owned.back().get();
    }
    // A dictionary (or requirement document) in the next free slot, referencing the given files.
    TDocument *openReferencing(const std::string &type, const std::string &file,
                               std::vector<std::pair<std::string, std::string>> references, std::int64_t activated)
    {
        TDocument *document = open(type, file);
        // Each list is allocated on its own, so the pointer given to a slot stays valid when the
        // vector grows.
        lists.push_back(std::make_unique<TypedBlock>());
        for (const auto &[name, code] : references)
            AppendDocumentReference(*lists.back(), name, code);
        // MRQT and TRQT go to the requirement slots; whatever other type is passed goes to the
        // dictionary slots.
        const bool rqt = type == "MRQT" || type == "TRQT";
        // The search must come first: it moves the current slot number to a free slot, and the
        // registration below is given no number of its own.
        rqt ? FindFreeRqtSlot() : FindFreeDictionarySlot();
        EXPECT_TRUE(rqt ? RegisterRqtSlot(document, lists.back().get())
                        : RegisterDictionarySlot(document, lists.back().get()));
        // Stamped after registering, because the slot is found through the document. Small numbers
        // chosen by the test replace the clock, so the order of activation is exact.
        StampSlotActivation(document, activated);
        return document;
    }
    std::vector<std::unique_ptr<TDocument>> owned;
    std::vector<std::unique_ptr<TypedBlock>> lists;
};

} // namespace

TEST_F(DocumentList, UnknownKindIsRefusedWithItsMessageAndTheProgramGoesOn)
{
    BoxRecorder boxes;
    EXPECT_EQ(App->DoMakeDocument(nullptr, 77), nullptr);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("UNSUPPORTED DOCUMENT TYPE"), std::string::npos);
    // The refusal is complete once the box is shown; no error code may stay behind for the next
    // operation.
    EXPECT_EQ(LastError, 0);
    // A kind whose subsystem has not registered says so instead.
    EXPECT_EQ(App->DoMakeDocument(nullptr, DocumentKind::ProcessModel), nullptr);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[1].text.find("TDFDDoc"), std::string::npos);
    EXPECT_TRUE(App->fDocumentList.empty());
}

TEST_F(DocumentList, TextKindsAreMadeAndTheFirstTextDocumentIsShared)
{
    const std::map<std::int16_t, std::string> types = {
        {14, "TEXT"}, {71, "CODE"}, {72, "BROW"}, {76, "SPEC"}, {78, "TEST"}};
    // Keeps the documents alive during the loop, as the list and SharedTextDocument refer to them.
    std::vector<std::unique_ptr<TDocument>> made;
    // The map is walked in rising key order, so kind 14 is made first and made.front() is the TEXT
    // document checked below.
    for (const auto &[kind, type] : types) {
        made.push_back(App->DoMakeDocument(nullptr, kind));
        ASSERT_NE(made.back(), nullptr) << kind;
        EXPECT_EQ(made.back()->itsFileType, type);
        EXPECT_EQ(App->fDocumentList.front(), made.back().get()) << "newest first";
    }
    EXPECT_EQ(SharedTextDocument, made.front().get());
    auto second = App->DoMakeDocument(nullptr, DocumentKind::Text);
    EXPECT_EQ(SharedTextDocument, made.front().get());
    // The shared pointer is cleared when its document goes. It does not pass to the second text
    // document, which is still open here.
    made.front().reset();
    EXPECT_EQ(SharedTextDocument, nullptr);
}

TEST_F(DocumentList, ClipboardKindsGetTheirSourceAndStayOutOfTheList)
{
    TDocument *source = open("MSTD", "/a/b.STD");
    TDocument *seen = nullptr;
    ServiceReplacement clipboardKind;
    // Stands in for the maker of kind 1040 and notes which source document it was handed.
    clipboardKind.Replace(RegisterDocumentKind, 1040, [&seen](TDocument *from, std::int16_t) {
        seen = from;
        auto copy = std::make_unique<TDocument>("MSTD");
        // Set before IDocument(), so that the initialisation already sees a clipboard copy.
        copy->fForClipboard = true;
        copy->IDocument();
        return copy;
    });
    auto copy = App->DoMakeDocument(source, 1040);
    // The replacement refers to the local variable seen, so it is taken out before an ASSERT can
    // end the test early.
    clipboardKind.Restore();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(seen, source);
    // The one entry is the source; the copy is still alive but not listed.
    EXPECT_EQ(App->fDocumentList.size(), 1u);
}

TEST_F(DocumentList, FindOpenDocumentIgnoresFoldersAndCaseAndAnswersTheOldest)
{
    TDocument *oldest = open("TEXT", "/one/Notes.TXT");
    open("TEXT", "/two/notes.txt");
    open("TEXT", "/two/other.txt");
    // Both /one/Notes.TXT and /two/notes.txt match. With the newest first in the list, the answer
    // has to be the last match, not the first.
    EXPECT_EQ(App->FindOpenDocument("C:\\Elsewhere\\NOTES.TXT"), oldest);
    EXPECT_EQ(App->FindOpenDocument("missing.txt"), nullptr);
}

TEST_F(DocumentList, CursorIterationsVisitEveryDocumentAndEndAtZero)
{
    // Starts beyond the end of an empty list: the call must fail and still put the cursor back to
    // zero.
    std::int16_t cursor = 5;
    TDocument *document = nullptr;
    EXPECT_FALSE(App->ForAllDocumentsDo(cursor, document));
    EXPECT_EQ(cursor, 0);

    open("TEXT", "a.txt");
    TDocument *rqt = open("MRQT", "r.RQT");
    open("MDIC", "d.DD");
    TDocument *team = open("TRQT", "t.TRQ");
    std::vector<TDocument *> all;
    // The walk needs a cursor of zero, which the failed call above left. Its own last call does
    // the same for the requirement walk that follows.
    while (App->ForAllDocumentsDo(cursor, document))
        all.push_back(document);
    EXPECT_EQ(all, App->fDocumentList);
    EXPECT_EQ(cursor, 0);
    std::vector<TDocument *> rqts;
    while (App->ForAllRqtDocsDo(cursor, document))
        rqts.push_back(document);
    // Personal and team requirement documents both count; the team one was opened later and so
    // comes first.
    EXPECT_EQ(rqts, (std::vector<TDocument *>{team, rqt}));
    EXPECT_EQ(cursor, 0);
}

TEST_F(DocumentList, ReferenceTestMatchesNamesInCapitalsAndDataModelsAsClassModels)
{
    TypedBlock list;
    AppendDocumentReference(list, "Orders.ERD", "CLAS");
    AppendDocumentReference(list, "flow.dfd", "MDFD");
    struct Case {
        const char *type;
        const char *file;
        bool referenced;
    } cases[] = {
        {"MERD", "/x/ORDERS.erd", true}, // a data model listed as a class model
        {"CLAS", "/x/Orders.ERD", true}, {"MDFD", "C:\\m\\FLOW.DFD", true},
        {"MSTD", "/x/flow.dfd", false}, // same name, other type
        {"MDFD", "/x/flow2.dfd", false},
    };
    for (const Case &c : cases) {
        TDocument document(c.type);
        document.fFilename = platform::FilePath::fromFileSystem(c.file);
        EXPECT_EQ(TApp::IsMyDocReferenced(&document, &list), c.referenced) << c.type << " " << c.file;
    }
    // The equivalence runs one way only: a MERD document matches a CLAS entry, but a CLAS document
    // does not match a MERD entry.
    TypedBlock reversed;
    AppendDocumentReference(reversed, "Orders.CLS", "MERD");
    TDocument classModel("CLAS");
    classModel.fFilename = platform::FilePath::fromFileSystem("Orders.CLS");
    EXPECT_FALSE(TApp::IsMyDocReferenced(&classModel, &reversed));
    // A missing list counts as one without references.
    EXPECT_FALSE(TApp::IsMyDocReferenced(&classModel, nullptr));
}

TEST_F(DocumentList, CurrentDictionaryIsTheLatestReferencingOneOrElseTheLatest)
{
    TDocument *diagram = open("MDFD", "/p/flow.DFD");
    TDocument *first = openReferencing("MDIC", "/p/a.DD", {{"flow.DFD", "MDFD"}}, 100);
    TDocument *second = openReferencing("MDIC", "/p/b.DD", {{"FLOW.dfd", "MDFD"}}, 200);
    TDocument *unrelated = openReferencing("MDIC", "/p/c.DD", {}, 300);

    // Stamps are 100, 200 and 300. The third dictionary is the latest but does not list flow.DFD,
    // so the choice is between the first two and 200 wins.
    App->SetActiveDDandRqt(diagram);
    EXPECT_EQ(CurrentDictionaryDocument(), second);
    EXPECT_TRUE(MultipleDictionariesFlag);
    App->SetActiveDDandRqt(diagram);
    EXPECT_EQ(CurrentDictionaryDocument(), second) << "activating again changes nothing";

    // 400 now beats 200 among the two that reference the diagram.
    StampSlotActivation(first, 400);
    App->SetActiveDDandRqt(diagram);
    EXPECT_EQ(CurrentDictionaryDocument(), first);

    TDocument *other = open("MERD", "/p/none.ERD");
    App->SetActiveDDandRqt(other);
    EXPECT_EQ(CurrentDictionaryDocument(), first) << "none references it: the latest activated";
    // Three dictionaries are open, yet the flag is off: it depends on how many reference the
    // active document, here none.
    EXPECT_FALSE(MultipleDictionariesFlag);
    StampSlotActivation(unrelated, 500);
    App->SetActiveDDandRqt(other);
    EXPECT_EQ(CurrentDictionaryDocument(), unrelated);
    App->SetActiveDDandRqt(diagram);
    EXPECT_EQ(CurrentDictionaryDocument(), first) << "a referencing one beats a later one that does not";
}

TEST_F(DocumentList, SameSecondActivationsKeepTheNewerDocument)
{
    TDocument *diagram = open("MERD", "/p/m.ERD");
    // Both stamps are 100, so the stamp cannot decide and the document opened later must win.
    openReferencing("MRQT", "/p/a.RQT", {}, 100);
    TDocument *newer = openReferencing("MRQT", "/p/b.RQT", {}, 100);
    App->SetActiveDDandRqt(diagram);
    EXPECT_EQ(CurrentRqtDocument(), newer);
    EXPECT_FALSE(MultipleRqtDocsFlag);

    TDocument *teamDictionary = nullptr;
    TDocument *teamRqt = nullptr;
    // The two open MRQT documents are not team documents, so both answers stay null.
    App->SetTopmostTeamDDandTeamRqt(teamDictionary, teamRqt);
    EXPECT_EQ(teamDictionary, nullptr);
    EXPECT_EQ(teamRqt, nullptr);
    // Its stamp of 50 is older than both others, but only team documents compete.
    TDocument *team = openReferencing("TRQT", "/p/t.TRQ", {}, 50);
    App->SetTopmostTeamDDandTeamRqt(teamDictionary, teamRqt);
    EXPECT_EQ(teamRqt, team);
}

TEST_F(DocumentList, NoOpenDictionaryLeavesTheSlotAndAnEleventhFindsNoFreeSlot)
{
    // With no dictionary open there is nothing to choose, so the number must be left as it was.
    CurrentDictionarySlot = 4;
    TDocument *diagram = open("MDFD", "/p/flow.DFD");
    App->SetActiveDDandRqt(diagram);
    EXPECT_EQ(CurrentDictionarySlot, 4);

    CurrentDictionarySlot = 1;
    for (int i = 0; i < kDocumentSlotCount; ++i)
        openReferencing("MDIC", "/p/d" + std::to_string(i) + ".DD", {}, i);
    // With every slot taken the search finds nothing and must leave 7 alone; registering is then
    // refused.
    CurrentDictionarySlot = 7;
    FindFreeDictionarySlot();
    EXPECT_EQ(CurrentDictionarySlot, 7);
    EXPECT_FALSE(RegisterDictionarySlot(diagram, nullptr));
    // Freeing slot 3 makes it the only free one, so the search must move from 7 to 3.
    ReleaseDocumentSlot(DictionarySlots[3].document);
    FindFreeDictionarySlot();
    EXPECT_EQ(CurrentDictionarySlot, 3);
}

TEST_F(DocumentList, ReferenceFlagsOfTheActiveDiagramFollowTheCurrentSlots)
{
    TDocument *diagram = open("MDFD", "/p/flow.DFD");
    openReferencing("MDIC", "/p/a.DD", {{"flow.DFD", "MDFD"}}, 1);
    std::vector<std::pair<bool, bool>> flags;
    apptest::Diagram.SetReferenceFlags.Replace([&flags](TDocument &, bool d, bool r) { flags.push_back({d, r}); });
    // Without an active document the service must not be called at all.
    ActiveDocument = nullptr;
    App->SetDictEnables();
    EXPECT_TRUE(flags.empty());
    ActiveDocument = diagram;
    App->SetDictEnables();
    // Cleared before the fixture destroys the diagram it points to.
    ActiveDocument = nullptr;
    // One call in all: the dictionary lists the diagram, and no requirement document is open.
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(DocumentList, CodeAndSpecificationWindowsCountAsNonTextDocuments)
{
    open("TEXT", "a.txt");
    EXPECT_FALSE(App->NonTextDocOpen());
    // The text document stays open; one specification beside it is enough to change the answer.
    open("SPEC", "a.spc");
    EXPECT_TRUE(App->NonTextDocOpen());
}
