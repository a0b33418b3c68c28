// The diagram import: the three passes, the per-kind statements, the limits of an outside text,
// the round trip of what our own writers write, undo, the dialog and the hooks of later parts.
#include "diagram/DiagramFileSupport.h"
#include "diagram/EditTestSupport.h"

#include "classmodel/import/ClassModelImportRules.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/import/TDiagramImport.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramImportServices.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ReportBuffer.h"
#include "objecttask/import/ObjectTaskImportRules.h"
#include "platform/CodePage.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/TEntity.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLine.h"
#include "shapes/lines/TLineSegment.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/states/TState.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TProcessShape.h"
#include "statemodel/import/StateImportRules.h"
#include "support/EncodedText.h"
#include "structured/import/StructuredImportRules.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace diagramtest;

namespace diagramimporttest {

// Feeds import texts to TDgmImportCmd and checks what comes back: the message number, the report
// and the state of the document. The fixture builds source documents in memory,
// DiagramImportTextOf turns them into import text, and diagramText renders one diagram so that
// source and imported copy can be compared as strings. Most failure cases start from a text that
// would import, spoil one point of it, and then check that the document holds no more than before.
// The hook table and the dialog runner are shared by the whole process, so they are reset around
// the tests, and the rules of the shape kinds are registered before a test body runs.
class DiagramImportTest : public DiagramFileFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the hook table is emptied before the rules register, so
        // nothing an earlier test installed is left in it and whatever a registration might put
        // there is not wiped out.
        DiagramFileFixture::SetUp();
        DiagramImportHooks = DiagramImportServices{};
        // The kinds whose shapes these documents hold read their statements by their own rules.
        RegisterStructuredImportRules();
        RegisterClassModelImportRules();
        RegisterObjectTaskImportRules();
        RegisterStateImportRules();
    }
    void TearDown() override
    {
        // A test may install hooks and runners that capture its own locals by reference. They are
        // dropped here, before a later test could call into variables that no longer exist, and
        // before the base fixture is taken down.
        DiagramImportHooks = DiagramImportServices{};
        SetDiagramImportDialogRunner(nullptr);
        DiagramFileFixture::TearDown();
    }

    // Gives an empty document of the kind the four-letter type names. Font and size are the ones
    // dfdHeader writes, Arial 10; with another font in the text an import would end with
    // kImportFontChanged instead of kImportComplete.
    static std::unique_ptr<edittest::EditTestDoc> newDoc(const std::string &type = "MDFD")
    {
        auto doc = std::make_unique<edittest::EditTestDoc>(type);
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        return doc;
    }

    // A shape of the program's class for the code, with its extent and names.
    static TDgmShape *place(TMultiDoc &doc, std::int16_t type, SRect extent, const std::string &name = {})
    {
        // The prototype is cloned, so changes to extent and names stay with this one shape.
        // Extents are given as top, left, bottom, right: {10, 10, 30, 200} is 20 high and 190
        // wide. CalcCenter must follow the extent, because joinLine starts and ends its lines at
        // fPos.
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        if (!name.empty()) {
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
        }
        shape->fMethod = doc.Method;
        // The raw pointer is taken before the call, since AddShapeToDiagram gets the owning
        // pointer by reference and may empty it. When the shape is not accepted the caller gets
        // null, as a shape still owned here dies with this function.
        TDgmShape *raw = shape.get();
        return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Puts a line between two placed shapes in two steps: it is added to the diagram with its
    // points running from centre to centre, then both ends are attached to their nodes. Null means
    // the line was not accepted; nothing is attached in that case.
    static TLine *joinLine(TMultiDoc &doc, std::int16_t type, TDgmShape &from, TDgmShape &to)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        auto *line = static_cast<TLine *>(shape.get());
        line->fMethod = doc.Method;
        line->SetPoints({from.fPos, to.fPos});
        line->CalcExtent();
        if (!doc.AddShapeToDiagram(shape, true))
            return nullptr;
        // AttachLine wants a command to work under. This one has number 0 and is neither done nor
        // undone here, so a test cannot take the joining back through it.
        TMultiCmd command(0, nullptr, &doc);
        // Copies of the two positions, so AttachLine works on these and not on the nodes' own
        // fPos.
        SPoint a = from.fPos, b = to.fPos;
        AttachLine(command, *line, from, true, a);
        AttachLine(command, *line, to, false, b);
        // Extent and centre are worked out again, since attaching may have changed the points they
        // were first taken from.
        line->CalcExtent();
        line->CalcCenter();
        return line;
    }

    // Extents as an edited document keeps them: fitted to the shapes' texts.
    static void refit(TMultiDoc &doc)
    {
        // As in joinLine, the command is there because the call takes one; it is not kept for
        // undo.
        TMultiCmd command(0, nullptr, &doc);
        RefitAllShapeText(command);
    }

    // A new document already holds one diagram, at index 1. Giving it a title lets diagramText
    // find it in a source document, and lets an imported diagram of the same title clash with it
    // in a target.
    static void titleFirstDiagram(TMultiDoc &doc, const std::string &title)
    {
        doc.Diagram(1)->DiagramTitle = title;
        doc.Diagram(1)->DiagramNumber = "1";
    }

    // Runs the passes straight on a text, without the dialog, the file and the message boxes that
    // Doit goes through. The command ends with this call, so tests that need undo or the object
    // count make their own command.
    static MessageNumber import(TMultiDoc &doc, const std::string &text, std::string *report = nullptr)
    {
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, &doc);
        const MessageNumber result = command.RunImport(text);
        if (report)
            *report = command.Report();
        return result;
    }

    // The text of one diagram as the writer writes it: its header and its shapes.
    static std::string diagramText(TMultiDoc &doc, const std::string &title)
    {
        // The lookup answers with two indexes, one for diagrams and one for tables; a zero d means
        // no diagram has the title. The marker text returned then differs from a real diagram's
        // text and shows the missing title in the failure message.
        std::int16_t d = 0, table = 0;
        doc.FindDiagramOrTableByName(title, d, table);
        if (!d)
            return "<no diagram " + title + ">";
        std::string out;
        // Document() has no parameters and writes into the global ReportBuffer, so this document
        // has to be the current one while its shapes write.
        CurrentShapeDocumentScope scope(&doc.ShapeApi());
        // The walk covers the diagram that CurrentLevel points to. The old level is put back at
        // the end, so a comparison leaves the document on the diagram it was on.
        const std::int16_t kept = doc.CurrentLevel;
        doc.CurrentLevel = d;
        AppendDiagramHeaderText(doc, d, out);
        // The buffer is shared: it is emptied first so that older text does not get into the
        // result, and emptied again after copying so that this text does not reach the next
        // writer.
        FreeReportBuffer();
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            shape->Document();
        out += ReportBuffer;
        FreeReportBuffer();
        doc.CurrentLevel = kept;
        return out;
    }

    // Counts the shapes of the whole document, not just of the current diagram, so a failed import
    // that left shapes on some other diagram would show. Records not in use and records without a
    // shape list count as nothing.
    static std::int32_t shapeCount(const TMultiDoc &doc)
    {
        std::int32_t n = 0;
        for (const DgmRec &record : doc.DgmArray)
            if (record.Used && record.ShapeList)
                n += record.ShapeList->Count();
        return n;
    }

    // The header of a data flow diagram that suits a new data flow document.
    static std::string dfdHeader(const std::string &title, const std::string &font = "Arial")
    {
        // Lines end with a bare carriage return and statements begin with three dots. Font and
        // size match newDoc. The zero sizes need not match the document, because differing data
        // flow sizes are no error.
        return "DiagramType DFD\r...Title \"" + title
               + "\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                 "...DFDDefaults 0 0 0 0 0 ConfineSizesOff \""
               + font + "\" 10 Unsmooth\r";
    }
};

// A document of several kinds written by our own writers and imported into an empty document of
// the same kind gives the same diagrams and shapes, line attachments included.
TEST_F(DiagramImportTest, RoundTripOfDataFlowDiagramWithEveryCommonKind)
{
    auto src = newDoc();
    titleFirstDiagram(*src, "Context");
    TDgmShape *process = place(*src, kProcessType, {100, 100, 160, 160}, "Check Order");
    TDgmShape *store = place(*src, kStoreType, {300, 80, 330, 200}, "Orders");
    TDgmShape *entity = place(*src, kExtEntityType, {100, 300, 140, 380}, "Customer");
    ASSERT_TRUE(process && store && entity);
    TLine *flow1 = joinLine(*src, kFlowType, *process, *store);
    TLine *flow2 = joinLine(*src, kFlowType, *entity, *process);
    ASSERT_TRUE(flow1 && flow2);
    flow1->SetEntryName("order");
    flow1->CalcExtent();
    // The line break and the double quotes in this text are the characters that clash with the
    // import text's own line ends and quoting, so they have to survive both the writer and the
    // reader.
    auto *caption = static_cast<TCaption *>(place(*src, kCaptionType, {10, 10, 30, 200}));
    caption->fCaptionText = "First line\r\nsecond \"quoted\" line";
    caption->fStyle = 3;
    auto *text = static_cast<TText *>(place(*src, kTextType, {400, 10, 420, 200}));
    text->fTextStr = "a note";
    // Colour, fill and code link are set on one shape, so the comparison also covers values beyond
    // names and extents.
    process->fColor = 0x2040FF;
    process->fFill = 5;
    process->fCodeLink = "src/check.c";
    // The extents above were set by hand without regard to the texts. They are fitted before
    // writing, so the comparison is made on settled extents.
    refit(*src);
    const std::string written = DiagramImportTextOf(*src);

    auto dst = newDoc();
    std::string report;
    ASSERT_EQ(import(*dst, written, &report), kImportComplete) << report;
    // Comparing the written form covers whatever the writer puts out, but not what it leaves out.
    // Line ends are therefore checked once more on the shapes themselves below.
    EXPECT_EQ(diagramText(*dst, "Context"), diagramText(*src, "Context"));

    // The target already had an untitled diagram, so the imported one is looked up by its title
    // rather than taken to be number 1.
    std::int16_t d = 0, table = 0;
    dst->FindDiagramOrTableByName("Context", d, table);
    dst->CurrentLevel = d;
    // ObjectIDs are written and read back, so the identifiers of the source shapes find their
    // copies in the other document.
    auto *flow = static_cast<TLine *>(dst->ShapeByID(flow1->fIdentifier));
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->fNode1ID, process->fIdentifier);
    EXPECT_EQ(flow->fNode2ID, store->fIdentifier);
    // Two lines meet at the process: flow1 starts there and flow2 ends there. Attachment has to be
    // recorded at the node as well as in the line.
    EXPECT_EQ(edittest::lineIDs(*dst->ShapeByID(process->fIdentifier)).size(), 2u);
}

TEST_F(DiagramImportTest, RoundTripOfClassAndStateDocuments)
{
    struct Case {
        const char *type;
        std::int16_t method;
    };
    // Source and target get the same Method. It takes part in what the header says: a CLAS
    // document with method 26 writes the word UML in its defaults and expects it when reading.
    for (const Case &c : {Case{"MERD", 26}, Case{"CLAS", 26}, Case{"MSTD", 17}, Case{"MOBJ", 1}}) {
        SCOPED_TRACE(c.type);
        auto src = newDoc(c.type);
        src->Method = c.method;
        titleFirstDiagram(*src, "Main");
        if (std::string(c.type) == "MSTD") {
            TDgmShape *a = place(*src, kStateType, {100, 100, 140, 180}, "Idle");
            TDgmShape *b = place(*src, kStateType, {300, 100, 340, 180}, "Busy");
            ASSERT_TRUE(joinLine(*src, kTransitionType, *a, *b));
        } else if (std::string(c.type) == "MOBJ") {
            auto *a = static_cast<TObj *>(place(*src, kObjType, {100, 100, 160, 200}, "Sensor"));
            auto *b = static_cast<TObj *>(place(*src, kObjType, {100, 400, 160, 500}, "Logger"));
            ASSERT_TRUE(a && b);
            // An object has a body rectangle besides its extent, and place() does not set it. Both
            // are made equal before the line is attached to them.
            a->fBodyRect = a->fExtentRect;
            b->fBodyRect = b->fExtentRect;
            ASSERT_TRUE(joinLine(*src, kObjConnectType, *a, *b));
        } else {
            auto *a = static_cast<TEntity *>(place(*src, kEntityType, {100, 100, 160, 200}, "Order"));
            TDgmShape *b = place(*src, kEntityType, {300, 100, 360, 200}, "Item");
            ASSERT_TRUE(a && b);
            a->SetStereoType("entity");
            ASSERT_TRUE(joinLine(*src, kConnectionType, *a, *b));
            place(*src, kIsAType, {400, 100, 420, 120}, "kind");
        }
        refit(*src);
        const std::string written = DiagramImportTextOf(*src);
        auto dst = newDoc(c.type);
        dst->Method = c.method;
        std::string report;
        ASSERT_EQ(import(*dst, written, &report), kImportComplete) << report << "\n" << written;
        EXPECT_EQ(diagramText(*dst, "Main"), diagramText(*src, "Main"));
    }
}

// A long comment is listed in lines of at most 225 characters, its double quotes as single ones and
// without line feeds, and the import joins the lines into the whole comment again.
TEST_F(DiagramImportTest, LongCommentsAreListedInPiecesAndImportedWhole)
{
    auto src = newDoc();
    titleFirstDiagram(*src, "Context");
    std::string comment;
    // Without line feeds the comment has 10 pieces of 16 characters and 30 of 17, together 670. At
    // 225 characters a line that takes at least three lines, which is why more than two are
    // expected below.
    for (int i = 0; i < 40; ++i)
        comment += "step " + std::to_string(i) + " says \"go\"\n";
    src->Diagram(1)->Comment = comment;
    const std::string written = DiagramImportTextOf(*src);
    std::size_t lines = 0;
    for (std::size_t at = written.find("...Comment  "); at != std::string::npos;
         at = written.find("...Comment  ", at + 1)) {
        const std::size_t end = written.find('\r', at);
        // The searched text "...Comment  " is 12 characters long, so the quoted piece starts 12
        // past the match and runs up to the carriage return. The limit allows 2 more characters
        // for the enclosing quotes.
        const std::string quoted = written.substr(at + 12, end - at - 12);
        EXPECT_LE(quoted.size(), 225u + 2) << quoted;
        ++lines;
    }
    EXPECT_GT(lines, 2u);

    auto dst = newDoc();
    std::string report;
    ASSERT_EQ(import(*dst, written, &report), kImportComplete) << report << "\n" << written;
    std::string expected;
    for (const char c : comment)
        if (c != '\n')
            expected += c == '"' ? '\'' : c;
    std::int16_t d = 0, table = 0;
    dst->FindDiagramOrTableByName("Context", d, table);
    ASSERT_NE(d, 0);
    EXPECT_EQ(dst->Diagram(d)->Comment, expected);
}

// Icons and pictures are written into the icon table and read back pixel for pixel.
TEST_F(DiagramImportTest, RoundTripOfIconsAndPictures)
{
    auto src = newDoc();
    titleFirstDiagram(*src, "Context");
    TypedBlock icon;
    ASSERT_TRUE(AllocBlock(icon, 128));
    // The product is cut to 8 bits. As 7 is odd, the 128 bytes all differ, so a lost, doubled or
    // swapped byte cannot go unnoticed.
    for (std::int64_t i = 0; i < 128; ++i)
        icon.data()[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(src->SetUserIcon(kFirstUserIcon, std::move(icon)));
    // Width and height differ, and the one odd pixel sits in the last column of the last row, so
    // swapped sides or a turned row order would change the result.
    std::unique_ptr<TMyBitmap> picture = CreateSizedBitmap(3, 2);
    ASSERT_TRUE(picture);
    picture->image().fill(QColor(10, 20, 30));
    picture->image().setPixelColor(2, 1, QColor(200, 100, 50));
    // Taken before the picture is moved into the document, because the local pointer is empty
    // afterwards. Both sides are converted to one format, so a different storage format alone does
    // not count as a difference.
    const QImage expected = picture->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(src->SetPicture(kFirstPicture, std::move(picture)));

    const std::string written = DiagramImportTextOf(*src);
    auto dst = newDoc();
    std::string report;
    ASSERT_EQ(import(*dst, written, &report), kImportComplete) << report << "\n" << written;
    const TypedBlock *readIcon = dst->UserIcon(kFirstUserIcon);
    ASSERT_TRUE(readIcon && !readIcon->isNull());
    // The length is given explicitly because the first byte of the icon is zero; without it the
    // strings would end there and compare as empty.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(readIcon->data()), 128),
              std::string(reinterpret_cast<const char *>(src->UserIcon(kFirstUserIcon)->data()), 128));
    const TMyBitmap *readPicture = dst->Picture(kFirstPicture);
    ASSERT_NE(readPicture, nullptr);
    EXPECT_EQ(readPicture->image().convertToFormat(QImage::Format_RGB32), expected);

    // A document with neither writes no icon table.
    auto plain = newDoc();
    titleFirstDiagram(*plain, "Plain");
    // Finding the word in the first text proves that the search term is right, so its absence from
    // the plain document means something.
    EXPECT_NE(written.find("IconTable"), std::string::npos);
    EXPECT_EQ(DiagramImportTextOf(*plain).find("IconTable"), std::string::npos);
}

TEST_F(DiagramImportTest, SyntaxErrorAddsNothingAndReportsTheGroup)
{
    auto doc = newDoc();
    // The extent stands in quotes, where four bare numbers belong. The report names the object as
    // "" because the group has no Name statement.
    const std::string text = dfdHeader("New")
                             + "\rObjectType Process\r...ExtentRectangle \"1,2,3,4\"\r"
                               "...ExplosionType NoExplosion \"\"\r";
    std::string report;
    EXPECT_EQ(import(*doc, text, &report), kImportFormatError);
    // The one diagram is the one a new document starts with. The error is found before anything is
    // created, although the header itself is good.
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_EQ(shapeCount(*doc), 0);
    EXPECT_NE(report.find("\rERROR... ExtentRectangle, Processing group \"Process\" in object \"\""), std::string::npos)
        << report;
}

TEST_F(DiagramImportTest, CheckFormatOnlyLeavesTheDocument)
{
    auto doc = newDoc();
    // The text is free of errors, yet the run stops after checking it: the result is
    // kImportFormatOk rather than kImportComplete, and the diagram "New" is not added.
    doc->DiagramImportCheckFormatOnly = true;
    const std::string text = dfdHeader("New") + "\rObjectType Store\r...ExtentRectangle 10,10,40,100\r";
    EXPECT_EQ(import(*doc, text), kImportFormatOk);
    EXPECT_EQ(doc->CountDiagrams(), 1);
}

// With "Replace Duplicate Diagrams" off, a title that exists is an error of the creation pass;
// the group's shapes must not land on the current diagram and the document stays as it was.
TEST_F(DiagramImportTest, DuplicateTitleWithReplaceOffAddsNoShapes)
{
    auto doc = newDoc();
    titleFirstDiagram(*doc, "Main");
    place(*doc, kStoreType, {10, 10, 40, 100}, "Kept");
    doc->DiagramImportUpdateDuplicates = false;
    // "Other" is a valid new diagram placed before the clashing "Main", so the creation pass has
    // already had work to do when it meets the duplicate.
    const std::string text = dfdHeader("Other") + "\rObjectType Store\r...ExtentRectangle 10,10,40,100\r"
                             + dfdHeader("Main")
                             + "\rObjectType Store\r...Name \"Intruder\"\r"
                               "...ExtentRectangle 50,10,80,100\r";
    std::string report;
    EXPECT_EQ(import(*doc, text, &report), kImportCreationError);
    EXPECT_NE(report.find("ERROR... Duplicate Diagram Name"), std::string::npos) << report;
    // A count of 1 shows that "Other" is gone too: one failing group takes back the whole import,
    // not just its own part.
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_EQ(shapeCount(*doc), 1);
    EXPECT_EQ(doc->FindDocumentShapeByEntryName("Intruder"), nullptr);

    // The same text passes once replacing is allowed. The imported diagram takes the place of the
    // old "Main", so "Intruder" is there and "Kept" went with the old contents.
    doc->DiagramImportUpdateDuplicates = true;
    EXPECT_EQ(import(*doc, text), kImportComplete);
    EXPECT_NE(doc->FindDocumentShapeByEntryName("Intruder"), nullptr);
    EXPECT_EQ(doc->FindDocumentShapeByEntryName("Kept"), nullptr);
}

TEST_F(DiagramImportTest, HeaderErrorsOfTheSyntaxPass)
{
    struct Row {
        const char *what;
        std::string text;
        const char *docType;
        MessageNumber result;
        const char *reportPart;
    };
    // A store without its ExtentRectangle statement, for the row that expects a required statement
    // to be missed.
    const std::string store = "\rObjectType Store\r...Name \"S\"\r";
    // Each row is wrong in one point. Sizes are treated differently by kind: the design row fails
    // because its numbers do not suit the document, while a data flow diagram with other sizes is
    // accepted.
    const std::vector<Row> rows = {
        {"same title twice", dfdHeader("A") + dfdHeader("A"), "MDFD", kImportTwice,
         "The same diagram or table cannot be imported twice."},
        {"kind of another document", dfdHeader("A"), "CLAS", kImportFormatError, "ERROR... DiagramType"},
        {"missing extent", dfdHeader("A") + store, "MDFD", kImportFormatError, "Required Statement Missing"},
        {"unknown object type", dfdHeader("A") + "\rObjectType Attribute\r", "MDFD", kImportFormatError,
         "Unexpected Object Type"},
        {"garbage between statements", dfdHeader("A") + "\rObjectType Store\r...ExtentRectangle 1,1,9,9\r 12\r", "MDFD",
         kImportFormatError, "Garbage Text Found"},
        {"smoothing",
         "DiagramType DFD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
         "...DFDDefaults 0 0 0 0 0 ConfineSizesOff \"Arial\" 10 Smooth\r",
         "MDFD", kImportFormatError, "Incompatible Smoothing Default"},
        {"font",
         "DiagramType DFD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
         "...DFDDefaults 0 0 0 0 0 ConfineSizesOff 10 Unsmooth\r",
         "MDFD", kImportFormatError, "Invalid Standard Font or Size"},
        {"design defaults",
         "DiagramType DESIGN\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
         "...DesignDefaults 9 9 9 9 HeadersOn \"Arial\" 10 Unsmooth\r",
         "DESD", kImportFormatError, "Incompatible Design Defaults"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh document for each row, so its diagram count of 1 cannot be influenced by the row
        // before.
        auto doc = newDoc(row.docType);
        std::string report;
        EXPECT_EQ(import(*doc, row.text, &report), row.result);
        EXPECT_NE(report.find(row.reportPart), std::string::npos) << report;
        EXPECT_EQ(doc->CountDiagrams(), 1);
    }
}

// Diagram titles are looked up ignoring case: with case-sensitive names on, a second title that
// differs only in case would replace the diagram the import has just filled.
TEST_F(DiagramImportTest, TitlesThatDifferOnlyInCaseAreImportedOnce)
{
    auto doc = newDoc();
    doc->CaseSensitive = true;
    const std::string store = "\rObjectType Store\r...ExtentRectangle 1,1,9,9\r";
    // The clash is found before anything is created, so even the first "Main" is not added, and
    // neither is its store.
    EXPECT_EQ(import(*doc, dfdHeader("Main") + store + dfdHeader("MAIN") + store), kImportTwice);
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_EQ(shapeCount(*doc), 0);
}

// Data flow sizes that differ are no error; with ConfineObjects the shapes take the defaults.
TEST_F(DiagramImportTest, DataFlowDefaultsThatDifferResizeShapes)
{
    auto doc = newDoc();
    // The document's own store size, 90 by 36, is to win over the extent in the text, which is 300
    // wide (100 to 400) and 200 high (100 to 300).
    doc->ConfineObjects = true;
    doc->sizes[DefaultSizeKey::StoreWidth] = 90;
    doc->sizes[DefaultSizeKey::StoreHeight] = 36;
    const std::string text = "DiagramType DFD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                             "...DFDDefaults 0 0 0 20 20 ConfineSizesOn \"Arial\" 10 Unsmooth\r"
                             "\rObjectType Store\r...ExtentRectangle 100,100,300,400\r";
    EXPECT_EQ(import(*doc, text), kImportComplete);
    const TDgmShape *store = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The import brings a single shape, so the last one the walk hands out is the store.
    while (EachDocumentShapeDo(*doc, walk, shape))
        store = shape;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->fExtentRect.Right - store->fExtentRect.Left, 90);
}

TEST_F(DiagramImportTest, AnotherStandardFontCompletesWithMessage2057)
{
    auto doc = newDoc();
    // A standard font that differs is no failure: the diagram is added beside the one the document
    // had, which makes two, and the special result tells the user about the font. A header without
    // a font name is an error instead.
    EXPECT_EQ(import(*doc, dfdHeader("A", "Courier New")), kImportFontChanged);
    EXPECT_EQ(doc->CountDiagrams(), 2);
}

// A line whose end is not within 2 pixels of the node it names is an error of the reference
// pass, and the whole import is taken back.
TEST_F(DiagramImportTest, LineAttachmentBeyondTwoPixelsIsUndefinedAndUndone)
{
    auto doc = newDoc();
    const std::string nodes = "\rObjectType Store\r...Name \"S\"\r...ExtentRectangle 100,100,130,200\r"
                              "\rObjectType Process\r...Name \"P\"\r...ExtentRectangle 100,300,160,360\r"
                              "...ExplosionType NoExplosion \"\"\r";
    // Builds the flow with a chosen start point. Points are x,y while extents are
    // top,left,bottom,right, so the fixed end 330,130 is the centre of the process, which spans
    // 300 to 360 across and 100 to 160 down.
    const auto flow = [](const char *start) {
        return std::string("\rObjectType Flow\r...PointList ") + start + " 330,130\r...LineAttachments \"S\" \"P\"\r";
    };
    std::string report;
    // The store's right edge is at x 200. A start at x 202 is 2 past it and is refused; the run
    // below starts at 201, 1 past the edge, and attaches.
    EXPECT_EQ(import(*doc, dfdHeader("A") + nodes + flow("202,115"), &report), kImportReferenceError);
    EXPECT_NE(report.find("ERROR... Undefined Node Reference"), std::string::npos) << report;
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_EQ(shapeCount(*doc), 0);

    // The same document is used again, so this also shows that the failed run left nothing in the
    // way. The three shapes are the two nodes and the flow.
    EXPECT_EQ(import(*doc, dfdHeader("A") + nodes + flow("201,115"), &report), kImportComplete) << report;
    EXPECT_EQ(shapeCount(*doc), 3);
}

// A node name that appears twice: the later shape in the diagram's order wins.
TEST_F(DiagramImportTest, LaterNodeOfTheSameNameWins)
{
    auto doc = newDoc();
    // The flow starts at 130,100. That is on the top edge of process 5 and inside process 6, whose
    // top is at 90, so the position suits both and the order decides, not the closer edge. The
    // empty second name leaves the other end unattached.
    const std::string text =
        dfdHeader("A")
        + "\rObjectType Process\r...ObjectID 5\r...Name \"P\"\r...ExtentRectangle 100,100,160,160\r"
          "...ExplosionType NoExplosion \"\"\r"
          "\rObjectType Process\r...ObjectID 6\r...Name \"P\"\r...ExtentRectangle 90,90,170,170\r"
          "...ExplosionType NoExplosion \"\"\r"
          "\rObjectType Flow\r...ObjectID 7\r...PointList 130,100 130,20\r"
          "...LineAttachments \"P\" \"\"\r";
    ASSERT_EQ(import(*doc, text), kImportComplete);
    EXPECT_EQ(static_cast<TLine *>(doc->ShapeByID(7))->fNode1ID, 6);
}

TEST_F(DiagramImportTest, ObjectLimitCountsPastThe16BitRange)
{
    auto doc = newDoc();
    std::string text = dfdHeader("A");
    // 32,800 groups: a 16-bit count would wrap to a negative number and pass the check.
    for (int i = 0; i < 32800; ++i)
        text += "\rObjectType Store\r...ExtentRectangle 1,1,9,9\r";
    std::string report;
    // The command is made here instead of through import(), because the object count has to be
    // read from it after the run.
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, doc.get());
    EXPECT_EQ(command.RunImport(text), kImportFormatError);
    // In 16 bits with a sign this count would read 32800 - 65536 = -32736, which is below whatever
    // limit it is compared with.
    EXPECT_EQ(command.ObjectCount(), 32800);
    EXPECT_NE(command.Report().find("TOO MANY OBJECTS"), std::string::npos);
    EXPECT_EQ(shapeCount(*doc), 0);
}

TEST_F(DiagramImportTest, CaptionStyleWords)
{
    struct Row {
        const char *words;
        MessageNumber result;
        std::uint8_t style;
    };
    // The words add up as bits: Bold and Italic give 3, Underline gives 4. Plain clears what was
    // collected before it, so "Bold Plain" gives 0. An unknown word is found in the creation pass,
    // not in the syntax pass, hence the different error.
    for (const Row &row : {Row{"Bold Italic", kImportComplete, 3}, Row{"Underline", kImportComplete, 4},
                           Row{"Bold Plain", kImportComplete, 0}, Row{"Bold Shadow", kImportCreationError, 0}}) {
        SCOPED_TRACE(row.words);
        auto doc = newDoc();
        const std::string text = dfdHeader("A")
                                 + "\rObjectType Caption\r...ObjectID 3\r...ExtentRectangle 1,1,20,90\r"
                                   "...Characters \"Hi\"\r...Style "
                                 + row.words + "\r";
        ASSERT_EQ(import(*doc, text), row.result);
        // The failed row is skipped because its import is taken back and there is no caption to
        // look at.
        if (row.result == kImportComplete) {
            EXPECT_EQ(static_cast<TCaption *>(doc->ShapeByID(3))->fStyle, row.style);
        }
    }
}

TEST_F(DiagramImportTest, ModuleGridPositionAndCoupleRelativePosition)
{
    auto doc = newDoc("DESD");
    // The grid size packs two bytes into one number: the low byte is the width of a cell, 90, and
    // the high byte its height, 60.
    doc->GridSize = static_cast<std::int16_t>(90 | (60 << 8));
    const std::string header = "DiagramType DESIGN\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                               "...DesignDefaults 0 0 10 6 HeadersOn \"Arial\" 10 Unsmooth\r";
    const std::string module = "\rObjectType Module\r...ObjectID 4\r...ExtentRectangle 0,0,40,80\r"
                               "...ExplosionType NoExplosion \"\"\r...GridPosition ";
    std::string report;
    // Grid positions are separated by a space, unlike the comma-separated extents, so "2,3" is a
    // format error.
    EXPECT_EQ(import(*doc, header + module + "2,3\r", &report), kImportFormatError);
    EXPECT_NE(report.find("ERROR... GridPosition"), std::string::npos) << report;
    ASSERT_EQ(import(*doc, header + module + "2 3\r", &report), kImportComplete) << report;
    // The module is centred in its cell, and cells count from 1. Column 2 gives 1 * 90 + 45 = 135
    // and row 3 gives 2 * 60 + 30 = 150; the position of the extent in the text does not matter.
    EXPECT_EQ(doc->ShapeByID(4)->fPos.X, 135);
    EXPECT_EQ(doc->ShapeByID(4)->fPos.Y, 150);

    auto couples = newDoc("DESD");
    couples->GridSize = doc->GridSize;
    ASSERT_EQ(import(*couples, header
                                   + "\rObjectType Couple\r...ObjectID 9\r...ExtentRectangle 1,1,9,9\r"
                                     "...Characteristics Data Left Up UniDirectional Control\r"
                                     "...RelativePosition 50\r"),
              kImportComplete);
    auto *couple = static_cast<TCouple *>(couples->ShapeByID(9));
    // The text gives the position in percent and the shape keeps it as a fraction, so 50 becomes
    // 0.5.
    EXPECT_FLOAT_EQ(couple->fRelativeLinkPos, 0.5F);
    EXPECT_EQ(couple->fCoupleType, 1);
}

TEST_F(DiagramImportTest, PolygonPassesOverUnknownStatementsAndEntityKeepsItsExplosion)
{
    auto doc = newDoc();
    // "Rotate" is not a statement the polygon knows. It is passed over, and the PointList behind
    // it must still be read for the import to complete.
    ASSERT_EQ(import(*doc, dfdHeader("A")
                               + "\rObjectType Polygon\r...ObjectID 2\r...PolygonType 1\r"
                                 "...Rotate 4\r...PointList 1,1 50,50 1,50\r"),
              kImportComplete);
    EXPECT_EQ(static_cast<TLineSegment *>(doc->ShapeByID(2))->fPolygonType, 1);

    auto erd = newDoc("MERD");
    const std::string header = "DiagramType ERD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                               "...ERDDefaults 0 0 0 0 0 0 ConfineSizesOff \"Arial\" 10 Unsmooth Logical\r";
    const std::string child = "DiagramType ERD\r...Title \"Child\"\r...DiagramNumber \"2\"\r...hvPages 1 1\r"
                              "...ERDDefaults 0 0 0 0 0 0 ConfineSizesOff \"Arial\" 10 Unsmooth Logical\r";
    ASSERT_EQ(import(*erd, header
                               + "\rObjectType Entity\r...ObjectID 3\r...ExtentRectangle 1,1,40,90\r"
                                 "...ExplosionType ERDExplosion \"Child\"\r"
                               + child),
              kImportComplete);
    auto *entity = static_cast<TEntity *>(erd->ShapeByID(3));
    // The kind of explosion is kept from the text, while fChildDgm stays 0 even though a diagram
    // titled "Child" comes in with the same text.
    EXPECT_EQ(entity->fExplosionType, kERDExplosion);
    EXPECT_EQ(entity->fChildDgm, 0);
}

// Counts inside a group stay within what was declared; icons and pictures are checked against
// their sizes.
TEST_F(DiagramImportTest, DeclaredCountsAndImageSizesAreChecked)
{
    auto erd = newDoc("MERD");
    const std::string header = "DiagramType ERD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                               "...ERDDefaults 0 0 0 0 0 0 ConfineSizesOff \"Arial\" 10 Unsmooth Logical\r"
                               "\rObjectType Entity\r...ExtentRectangle 1,1,40,90\r"
                               "...ExplosionType NoExplosion \"\"\r";
    // Without NumInterfaceRect the declared count is zero, so the very first rectangle is one too
    // many. The next text declares one and gives two; the last declares one and gives one, and
    // passes.
    EXPECT_EQ(import(*erd, header + "...InterfaceRectangle 1,1,5,5\r"), kImportCreationError);
    EXPECT_EQ(import(*erd, header
                               + "...NumInterfaceRect 1\r...InterfaceRectangle 1,1,5,5\r...InterfaceSide 2\r"
                                 "...InterfaceRectangle 1,1,5,5\r"),
              kImportCreationError);
    EXPECT_EQ(import(*erd, header + "...NumInterfaceRect 1\r...InterfaceRectangle 1,1,5,5\r...InterfaceSide 2\r"),
              kImportComplete);

    auto doc = newDoc();
    // An icon takes 128 bytes, which is 256 hex digits. 200 digits make 100 bytes and are too few;
    // the good text below adds a second line of 56 digits, each line with its own $ sign.
    const std::string shortIcon = "DiagramType IconTable\r...Icon 10001\r...HexData\r$" + std::string(200, 'F') + "\r";
    std::string report;
    EXPECT_EQ(import(*doc, shortIcon, &report), kImportFormatError);
    EXPECT_EQ(doc->UserIcon(10001), nullptr);
    const std::string icon = "DiagramType IconTable\r...Icon 10001\r...HexData\r$" + std::string(200, 'F') + "\r$"
                             + std::string(56, 'A') + "\r";
    EXPECT_EQ(import(*doc, icon, &report), kImportComplete) << report;
    EXPECT_NE(doc->UserIcon(10001), nullptr);

    // Picture data is itself a text, written as hex digits: "2|" becomes $327C. The loop variable
    // is unsigned, because a negative char would shift to a negative index into the digits.
    auto hex = [](const std::string &s) {
        static const char *digits = "0123456789ABCDEF";
        std::string out = "$";
        for (unsigned char c : s) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    };
    // Both texts announce a size their data cannot fill: 2|2 with six digits behind it, and
    // 9999|9999 with two. They have to be refused in the syntax pass, before a picture is made.
    EXPECT_EQ(import(*doc, "DiagramType IconTable\r...Icon 11002\r...HexData " + hex("2|2|FFFFFF") + "\r"),
              kImportFormatError);
    EXPECT_EQ(import(*doc, "DiagramType IconTable\r...Icon 11002\r...HexData " + hex("9999|9999|00") + "\r"),
              kImportFormatError);
    EXPECT_EQ(doc->Picture(11002), nullptr);
}

// Tables and screen widgets belong to later parts: until they register, their groups fail with a
// clear report line and nothing is added; registered, the cell takes its colour in the cell form.
TEST_F(DiagramImportTest, StateTableCellsGoThroughTheHooks)
{
    const std::string text =
        "DiagramType TABLE\r...Title \"T\"\r...DiagramNumber \"1\"\r...TableType StateTransitionTable\r"
        "...ColumnMarkers 1 2 3 4 5 6 7 8 9 10\r...CellWidths 50 60\r...CellHeights 20 20 20\r"
        "...Cell \"Start\"\r...hvPosition 2,3\r...DisplayedAs \"Go\"\r...Color -256 -32768 32512\r";
    auto doc = newDoc("MSTD");
    std::string report;
    // No table hook is installed yet, so the table is refused in the creation pass with a report
    // line instead of being dropped silently.
    EXPECT_EQ(import(*doc, text, &report), kImportCreationError);
    EXPECT_NE(report.find("State tables are not available"), std::string::npos) << report;

    // The hooks below write into these variables by reference, so they are declared first and
    // outlive the import.
    ImportedTableHeader seen;
    std::vector<std::string> cells;
    RGBColor colour;
    // Zero means that no table of this title exists, which leads the import to ask NewStateTable
    // for one. The 1 returned there is the index of the new table.
    DiagramImportHooks.FindStateTable.Replace([](TMultiDoc &, const std::string &) { return std::int16_t(0); });
    DiagramImportHooks.SelectStateTable.Replace([](TMultiDoc &, std::int16_t) { return true; });
    DiagramImportHooks.NewStateTable.Replace([&](TMultiDoc &, std::int16_t, const ImportedTableHeader &h) {
        seen = h;
        return std::int16_t(1);
    });
    DiagramImportHooks.PutTableCell.Replace([&](TMultiDoc &, std::int16_t column, std::int16_t row,
                                                const std::string &name, const std::string &shown, RGBColor c) {
        cells.push_back(std::to_string(column) + "," + std::to_string(row) + " " + name + " " + shown);
        colour = c;
        // Zero stands for no error; the import goes on to kImportComplete.
        return MessageNumber(0);
    });
    ASSERT_EQ(import(*doc, text, &report), kImportComplete) << report;
    EXPECT_EQ(seen.Kind, 3);
    EXPECT_EQ(seen.CellWidths.size(), 2u);
    EXPECT_EQ(seen.CellHeights.size(), 3u);
    ASSERT_EQ(cells, std::vector<std::string>{"2,3 Start Go"});
    // The colour parts are written as signed 16-bit numbers and read as unsigned ones: -256 is
    // 65536 - 256 = 0xFF00, -32768 is 0x8000 and 32512 is 0x7F00.
    EXPECT_EQ(colour, (RGBColor{0xFF00, 0x8000, 0x7F00}));
}

TEST_F(DiagramImportTest, ScreenWidgetsWithoutTheirPartAreReportedNotAvailable)
{
    auto doc = newDoc("MFRM");
    const std::string text = "DiagramType SCREEN\r...Title \"S\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                             "...ScreenDefaults \"Arial\" 10\r\rObjectType Field\r...ExtentRectangle 1,1,20,90\r"
                             "...FieldStyle 2\r";
    std::string report;
    const MessageNumber result = import(*doc, text, &report);
    // Either pass may refuse the widget. What the test holds on to is the report line and that
    // neither the screen nor a shape is left behind.
    EXPECT_TRUE(result == kImportFormatError || result == kImportCreationError) << result;
    EXPECT_NE(report.find("ERROR... Screen widgets are not available"), std::string::npos) << report;
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_EQ(shapeCount(*doc), 0);
}

TEST_F(DiagramImportTest, UndoPutsTheDocumentBackAndRedoImportsAgain)
{
    auto doc = newDoc();
    titleFirstDiagram(*doc, "Main");
    place(*doc, kStoreType, {10, 10, 40, 100}, "Old");
    const std::string text = dfdHeader("Main") + "\rObjectType Store\r...Name \"New\"\r...ExtentRectangle 1,1,30,90\r"
                             + dfdHeader("Second");
    // One command is kept through the whole test, because undo and redo work on what it remembers
    // from its run.
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, doc.get());
    ASSERT_EQ(command.RunImport(text), kImportComplete);
    EXPECT_NE(doc->FindDocumentShapeByEntryName("New"), nullptr);
    // "Main" is replaced in place and "Second" is new, so the count goes from 1 to 2, back to 1 on
    // undo and to 2 again on redo.
    EXPECT_EQ(doc->CountDiagrams(), 2);
    command.Undoit();
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_NE(doc->FindDocumentShapeByEntryName("Old"), nullptr);
    EXPECT_EQ(doc->FindDocumentShapeByEntryName("New"), nullptr);
    command.Redoit();
    EXPECT_EQ(doc->CountDiagrams(), 2);
    EXPECT_NE(doc->FindDocumentShapeByEntryName("New"), nullptr);
    EXPECT_EQ(doc->FindDocumentShapeByEntryName("Old"), nullptr);
}

TEST_F(DiagramImportTest, DialogShowsAndStoresTheSixOptions)
{
    auto doc = newDoc();
    doc->DiagramImportAbortFirstError = true;
    doc->DiagramImportReplaceDuplicateIcons = false;
    // The dialog reads its options from the document when it is made, so the two settings above
    // have to come first. The third box checked below was not set here and shows the default of a
    // new document.
    TDiagramImport dialog(*doc);
    EXPECT_TRUE(dialog.AbortFirstErrorCheckBox->isChecked());
    EXPECT_FALSE(dialog.ReplaceDuplicateIconsCheckBox->isChecked());
    EXPECT_TRUE(dialog.ReplaceDuplicateDgmCheckBox->isChecked());
    dialog.FormatOnlyCheckBox->setChecked(true);
    dialog.ImportFromDiskCheckBox->setChecked(true);
    // Cancel must not store the boxes just ticked. They stay ticked in the dialog, so the click on
    // OK afterwards stores the same choice and shows the difference between the two buttons.
    dialog.CancelBtn->click();
    EXPECT_FALSE(doc->DiagramImportCheckFormatOnly);
    dialog.OKBtn->click();
    EXPECT_TRUE(doc->DiagramImportCheckFormatOnly);
    EXPECT_TRUE(doc->DiagramImportFromDisk);
    EXPECT_FALSE(doc->DiagramImportErrorsToDisk);
}

TEST_F(DiagramImportTest, ImportFromAFileThatDoesNotExistSaysSo)
{
    auto doc = newDoc();
    doc->DiagramImportFromDisk = true;
    // Doit asks the dialog runner before it reads the file. A runner that answers true stands for
    // a user who pressed OK.
    SetDiagramImportDialogRunner([](TMultiDoc &) { return true; });
    AppOptions->ListImportFilePath = path("missing.txt");
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, doc.get());
    command.Doit();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing.txt"), std::string::npos) << boxes[0];
    EXPECT_EQ(doc->CountDiagrams(), 1);
}

} // namespace diagramimporttest

namespace diagramimporttest {

// An error names what is wrong, the line it was found on and what the text should have said.
TEST_F(DiagramImportTest, ErrorsNameTheStatementTheLineAndWhatWasExpected)
{
    auto src = newDoc("CLAS");
    src->Method = 26;
    titleFirstDiagram(*src, "Main");
    std::string written = DiagramImportTextOf(*src);
    // The notation word of the defaults left out.
    const std::size_t defaults = written.find("ClassDefaults");
    ASSERT_NE(defaults, std::string::npos) << written;
    // Searched for from the defaults statement on, so an earlier match cannot be taken. The four
    // characters erased include the space before the word, which leaves the rest of the line well
    // formed.
    const std::size_t word = written.find(" UML", defaults);
    ASSERT_NE(word, std::string::npos) << written;
    written.erase(word, 4);
    // A line number is one more than the carriage returns before the position. The text is
    // captured by reference, so the same function counts correctly in the second text assigned
    // below.
    const auto lineOf = [&written](std::size_t at) {
        return 1 + std::count(written.begin(), written.begin() + std::ptrdiff_t(at), '\r');
    };
    auto dst = newDoc("CLAS");
    // With the same method the target expects the UML word, so its absence is what gets reported.
    dst->Method = 26;
    std::string report;
    EXPECT_EQ(import(*dst, written, &report), kImportFormatError);
    EXPECT_NE(report.find("ERROR... ClassDefaults, Processing group \"CLASS\" in diagram \"Main\" - line "
                          + std::to_string(lineOf(defaults)) + ": expected the notation word \"UML\""),
              std::string::npos)
        << report;

    // A statement missing from an object group: the line where the group starts.
    auto doc = newDoc();
    written = dfdHeader("A") + "\rObjectType Store\r...Name \"S\"\r";
    EXPECT_EQ(import(*doc, written, &report), kImportFormatError);
    EXPECT_NE(report.find("ERROR... Required Statement Missing, Processing group \"Store\" in object \"S\" - line "
                          + std::to_string(lineOf(written.find("ObjectType")))
                          + ": expected the statement \"ExtentRectangle\""),
              std::string::npos)
        << report;
}

// A finished import is told in an information box, not a warning.
TEST_F(DiagramImportTest, ASuccessfulImportIsToldAsInformation)
{
    auto doc = newDoc();
    doc->DiagramImportFromDisk = true;
    SetDiagramImportDialogRunner([](TMultiDoc &) { return true; });
    const std::string file = path("import.txt");
    {
        // The file lives in its own block, so it is closed and fully written before the command
        // opens it.
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            QByteArray::fromStdString(dfdHeader("New") + "\rObjectType Store\r...ExtentRectangle 10,10,40,100\r"));
    }
    AppOptions->ListImportFilePath = file;
    std::vector<BoxRequest> seen;
    // This test needs the kind of the box as well as its text, so a handler of its own collects
    // the whole request.
    const MessageBoxHandler kept = SetMessageBoxHandler([&seen](const BoxRequest &box) {
        seen.push_back(box);
        return BoxAnswer::Ok;
    });
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, doc.get());
    command.Doit();
    // The earlier handler is put back before the assertions, because a failing ASSERT returns at
    // once and would leave a handler that refers to a local list.
    SetMessageBoxHandler(kept);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, BoxKind::Information);
    EXPECT_NE(seen[0].text.find("IMPORT COMPLETE"), std::string::npos) << seen[0].text;
}

} // namespace diagramimporttest

namespace diagramimporttest {

// An import text another program saved comes in as it was written, in every encoding: the diagram
// is found under its title in any script; a text of no known encoding is refused, its file and line
// named, and nothing is imported.
TEST_F(DiagramImportTest, ImportTextsOfEveryEncodingKeepTheirTitles)
{
    // The first four titles hold characters that code page 1252 lacks, and the sign in the fourth
    // needs two units in UTF-16. The last title fits the code page.
    const QString titles[] = {QStringLiteral("\u041a\u0438\u0457\u0432 \u0417\u0432\u0456\u0442\u0438"),
                              QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"), QStringLiteral("\u6771\u4eac"),
                              QStringLiteral("Plan \U0001F600"), QStringLiteral("Caf\u00e9 J\u00f6rg")};
    // The same text in five forms: UTF-8 without and with its three-byte mark, two forms of
    // UTF-16, and code page 1252 by the program's own conversion.
    const std::function<std::string(const QString &)> encodings[] = {
        [](const QString &t) { return t.toStdString(); },
        [](const QString &t) { return "\xEF\xBB\xBF" + t.toStdString(); },
        [](const QString &t) { return qvtest::utf16Bytes(t, false); },
        [](const QString &t) { return qvtest::utf16Bytes(t, true); },
        [](const QString &t) { return platform::toCp1252(t); },
    };
    SetDiagramImportDialogRunner([](TMultiDoc &) { return true; });
    // Report > Import > Diagrams from a file of these bytes; true when the file was written.
    const auto importFile = [this](TMultiDoc &doc, const std::string &name, const std::string &bytes) {
        const std::string file = path(name);
        QFile out(QString::fromStdString(file));
        // The written length is compared with the wanted one, so a partly written file ends the
        // test here instead of looking like an import error.
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::fromStdString(bytes)) != qint64(bytes.size()))
            return false;
        out.close();
        doc.DiagramImportFromDisk = true;
        AppOptions->ListImportFilePath = file;
        // Emptied before the run, so the box checked afterwards belongs to this import.
        boxes.clear();
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, &doc);
        command.Doit();
        return true;
    };
    for (const QString &title : titles) {
        for (std::size_t e = 0; e < std::size(encodings); ++e) {
            SCOPED_TRACE(title.toStdString() + " in encoding " + std::to_string(e));
            auto doc = newDoc();
            // The header as this program writes it, turned into the text another program keeps.
            QString text = platform::fromCp1252(dfdHeader(platform::toCp1252(title))
                                                + "\rObjectType Store\r...ExtentRectangle 10,10,40,100\r");
            // Other programs commonly end lines with CR LF where the writer uses a bare CR, so the
            // import has to take both.
            text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
            ASSERT_TRUE(importFile(*doc, "import " + std::to_string(e) + ".txt", encodings[e](text)));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("IMPORT COMPLETE"), std::string::npos) << boxes[0];
            std::int16_t d = 0, table = 0;
            // The document keeps titles in the program's own form, so the title is converted the
            // same way before it is looked up.
            doc->FindDiagramOrTableByName(platform::toCp1252(title), d, table);
            EXPECT_NE(d, 0) << "the diagram is found under its title";
        }
    }
    // UTF-16 without its mark.
    auto doc = newDoc();
    ASSERT_TRUE(importFile(*doc, "unmarked.txt", qvtest::unmarkedUtf16Bytes(dfdHeader("New"))));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("unmarked.txt"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("line 1 "), std::string::npos) << boxes[0];
    EXPECT_EQ(doc->CountDiagrams(), 1);
}

} // namespace diagramimporttest
