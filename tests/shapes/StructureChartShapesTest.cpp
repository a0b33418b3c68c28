/*
 * Draws modules, stubs, links and couples on a recording canvas, and sends them through the binary
 * record, XML and the report. Drawing is checked in two ways: by the recorded calls and their
 * arguments, and by counting pixels once canvas.end() has closed the painting. Couples find their
 * link through the current document, so the second fixture puts a link with number 3 into one.
 * ColorDrawing and DiagramNumberPrefix are globals that change what a draw produces.
 */
#include "StructuredShapeSupport.h"
#include "ScriptNamesDrawn.h"

#include "runtime/messages/MyException.h"
#include "shapes/ShapeParts.h"
#include "shapes/common/ShapeHandles.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"

#include <cmath>

namespace {

class StructureChartShapes : public StructuredShapeTest {
protected:
    // Puts the box into both the module and the extent rectangle before CalcCenter, which needs
    // them in place. The coordinates expected in the tests refer to the default box, 100 to 200
    // across and 100 to 160 down.
    std::unique_ptr<TModule> module(std::int16_t type, const SRect &box = {100, 100, 200, 160})
    {
        auto m = make<TModule>(kModuleType);
        m->fModuleType = type;
        m->fModuleRect = box;
        m->fExtentRect = box;
        m->CalcCenter();
        return m;
    }
};

// A module's name in any script wraps on its letters, never inside a letter's stored reference.
TEST_F(StructureChartShapes, NamesOfEveryScriptWrapOnTheirLetters)
{
    for (const QString &name : scriptnames::kNames) {
        for (const int width : scriptnames::kWidths) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(width));
            // The width alone varies while the height stays at 160, so narrow boxes force the name
            // onto several lines.
            auto m = module(1, {100, 100, std::int16_t(100 + width), 260});
            m->SetDisplayName(scriptnames::stored(name));
            TextNotingCanvas canvas;
            DrawingStateScope drawing(&canvas);
            m->Draw();
            scriptnames::expectDrawnOnTheLetters(canvas, name);
        }
    }
}

TEST_F(StructureChartShapes, PictureModulesShowOnlyTheirIconAndNameAbove)
{
    std::vector<QImage> pictures;
    // These four types draw an icon instead of a box. Numbering, a number and an exploding type
    // are switched on below, so that their absence from the drawing is due to the module type.
    for (std::int16_t type = 7; type <= 10; ++type) {
        auto m = module(type);
        m->fNumberingOn = true;
        m->fNumber = 5;
        m->fExplosionType = kDesignExplosion;
        m->SetDisplayName("Main");
        TextNotingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        m->Draw();
        canvas.end();
        ASSERT_EQ(canvas.texts, std::vector<std::string>{"Main"}) << "no number, type " << type;
        // The name has to be the last thing drawn, so that nothing painted later covers it.
        EXPECT_EQ(canvas.calls[canvas.calls.size() - 1].what, "textOut");
        const auto text = canvas.named("textOut").front();
        EXPECT_EQ(text.args[2], PrinterFontSize(8)) << "the small unzoomed font";
        // The argument is the top of the text, which is 10 high. It starts at the box's top, 100,
        // and ends at 110, where the icon area begins.
        EXPECT_EQ(text.args[1] + 10, 110) << "the name's bottom sits on the icon area's top";
        EXPECT_TRUE(canvas.named("ellipse").empty());
        EXPECT_TRUE(canvas.named("roundRect").empty());
        EXPECT_EQ(canvas.named("rectangle").size(), 1u) << "the fill only: no frame, no indicator";
        EXPECT_GT(InkedPixels(canvas.image, 100, 110, 200, 160), 20) << "the icon, type " << type;
        EXPECT_EQ(canvas.Font.Size, 10) << "the font size comes back";
        // Copies the icon area alone; the name above it is the same for all four types and would
        // tell nothing about the icons.
        pictures.push_back(canvas.image.copy(100, 110, 100, 50));
    }
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[0]) << "each type has its own icon";
    EXPECT_EQ(ModuleTypeIcon(7), 1160);
    EXPECT_EQ(ModuleTypeIcon(8), 1157);
    EXPECT_EQ(ModuleTypeIcon(1), 0);
}

TEST_F(StructureChartShapes, NumberingWithNumberZeroShowsNoNumberButRaisesTheName)
{
    // Draws a fresh module and gives the y of its name, or -1 if no name was drawn. The calls are
    // searched by text because a number may be drawn as well.
    auto nameY = [&](bool numbering, std::int16_t number, std::vector<std::string> *texts = nullptr) {
        auto m = module(kFunctionModule);
        m->SetDisplayName("Name");
        m->fNumberingOn = numbering;
        m->fNumber = number;
        TextNotingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        m->Draw();
        if (texts)
            *texts = canvas.texts;
        for (const auto &call : canvas.named("textOut"))
            if (call.text == "Name")
                return call.args[1];
        return -1;
    };
    std::vector<std::string> texts;
    const int off = nameY(false, 0);
    const int zero = nameY(true, 0, &texts);
    EXPECT_EQ(texts, std::vector<std::string>{"Name"});
    // Taking 12 off the bottom of the text box moves its middle up by half of that, 6.
    EXPECT_EQ(off - zero, 6) << "the text box lost 12 at its bottom; the name stays centred in it";
    nameY(true, 4, &texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"4", "Name"}));
}

TEST_F(StructureChartShapes, ExplodingModuleShowsItsNumberWithStarAndTheIndicator)
{
    // The prefix goes in front of the number and the star behind it, so the second round shows
    // "2.5*".
    for (const std::string prefix : {"", "2."}) {
        DiagramNumberPrefix = prefix;
        auto m = module(kFunctionModule);
        m->fNumberingOn = true;
        m->fNumber = 5;
        m->fExplosionType = kDesignExplosion;
        TextNotingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        m->Draw();
        canvas.end();
        ASSERT_EQ(canvas.texts.size(), 1u);
        // The module has no display name, so its number is the one text on the canvas.
        EXPECT_EQ(canvas.texts[0], prefix + "5*");
        const auto call = canvas.named("textOut").front();
        // The box ends at 160. Less 2 that is 158 for the text's bottom, and less the text height
        // of 10 it is 148 for its top.
        EXPECT_EQ(call.args[1], 158 - 10) << "its bottom at the box's bottom less 2";
        // The square lies 3 pixels in from the box's lower right corner at (200, 160). All 25
        // pixels must be black.
        EXPECT_EQ(PixelsOf(canvas.image, 192, 152, 197, 157, 0xFF000000), 25) << "the 5 by 5 indicator";
    }
    // The prefix is global and would otherwise appear in the numbers of later drawings.
    DiagramNumberPrefix.clear();
    // Keeps the explosion type a new module has, so neither the star nor the black square may
    // appear.
    auto plain = module(kFunctionModule);
    plain->fNumberingOn = true;
    plain->fNumber = 5;
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    plain->Draw();
    canvas.end();
    EXPECT_EQ(canvas.texts, std::vector<std::string>{"5"}) << "no star for a description";
    EXPECT_EQ(PixelsOf(canvas.image, 192, 152, 197, 157, 0xFF000000), 0);
}

TEST_F(StructureChartShapes, SubsystemShadowRunsAlongHeaderAndBody)
{
    auto m = module(kSubsystemModule);
    m->fHeadType = true;
    // The header sits directly on the module box: it ends at y 100, where the box begins, so the
    // two share one outline from 80 down to 160.
    m->fHeadRect = {100, 80, 200, 100};
    m->SetHeadName("Head");
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    m->Draw();
    // The outline of header and body together, drawn one pixel in: (100, 80) to (198, 158).
    bool framed = false;
    for (const auto &r : canvas.named("rectangle"))
        framed = framed || r.args == std::vector<int>{100, 80, 198, 158};
    EXPECT_TRUE(framed);
    // The shadow: from (O.left + 2, O.bottom) right and up to (O.right, O.top + 2), O = (101, 81, 199, 159).
    const auto moves = canvas.named("moveTo");
    const auto lines = canvas.named("lineTo");
    // The shadow is drawn last, so its calls are read from the end of the lists. The two size
    // checks must come first, because the index size() - 3 would wrap round on a shorter list.
    ASSERT_GE(moves.size(), 2u);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(moves.back().args, (std::vector<int>{103, 159}));
    EXPECT_EQ(lines[lines.size() - 2].args, (std::vector<int>{199, 159}));
    EXPECT_EQ(lines.back().args, (std::vector<int>{199, 83}));
    EXPECT_EQ(lines[lines.size() - 3].args, (std::vector<int>{196, 100})) << "the header's lower line";
    EXPECT_EQ(canvas.texts, std::vector<std::string>{"Head"});
}

TEST_F(StructureChartShapes, EveryModuleTypeDrawsItsOutline)
{
    struct Case {
        std::int16_t type;
        const char *figure;
        int count;
    };
    // The count is the number of times the figure is drawn. Most types draw theirs twice, while
    // the decision module draws a single polygon.
    const Case cases[] = {
        {kFunctionModule, "rectangle", 2},       {kLibraryModule, "rectangle", 2}, {kClassModule, "roundRect", 2},
        {kGlobalDataModule, "roundRect", 2},     {kISRModule, "ellipse", 2},       {kFunctionLoopModule, "ellipse", 2},
        {kFunctionDecisionModule, "polygon", 1},
    };
    for (const Case &c : cases) {
        auto m = module(c.type);
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        m->Draw();
        EXPECT_EQ(int(canvas.named(c.figure).size()), c.count) << "type " << c.type;
        // A module that left its own pen on the canvas would change whatever is drawn after it.
        EXPECT_EQ(canvas.Pen, CanvasPen{}) << "the pen comes back, type " << c.type;
    }
}

TEST_F(StructureChartShapes, PrintedInBlackTheModuleKeepsItsFillWhite)
{
    auto m = module(kLibraryModule);
    // Red sits in the low byte of a shape's colour, so 0x0000FF is pure red and matches qRgb(255,
    // 0, 0) below.
    m->fColor = 0x0000FF;
    m->fFill = 5;
    ColorDrawing = false;
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    m->Draw();
    canvas.end();
    // The area stays 10 pixels inside the box, clear of the frame, so any ink found there would be
    // fill.
    EXPECT_EQ(InkedPixels(canvas.image, 110, 110, 190, 150), 0) << "white inside";
    // This area reaches 5 pixels beyond the box, so red in the frame would be noticed as well.
    EXPECT_EQ(PixelsOf(canvas.image, 95, 95, 205, 165, qRgb(255, 0, 0)), 0) << "nothing red";
    EXPECT_GT(PixelsOf(canvas.image, 95, 95, 205, 165, 0xFF000000), 300) << "a thick black frame";
}

TEST_F(StructureChartShapes, StubsShowTheirNumberInTheCircle)
{
    auto stub = make<TStub>(kStubType);
    EXPECT_FALSE(stub->fBorder);
    stub->fStubRect = {100, 100, 130, 130};
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        stub->Draw();
        // The drawing leaves out a stub number of 0, but the report below still writes it.
        EXPECT_TRUE(canvas.texts.empty()) << "0 shows none";
        EXPECT_EQ(canvas.named("ellipse").size(), 2u);
    }
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    std::string report = CapturedReport([&] { stub->Document(); });
    EXPECT_NE(report.find("...Number  0\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("StubRectangle"), std::string::npos);
    // Rectangles appear in the report when the document asks for verbose output.
    doc.verbose = true;
    report = CapturedReport([&] { stub->Document(); });
    EXPECT_NE(report.find("...StubRectangle  100,100,130,130\r"), std::string::npos) << report;

    stub->fStubNumber = 12;
    // A negative direction, so that the record also shows how signed numbers are stored.
    stub->fFanDirection = -3;
    AddToIDlst(stub->fLinelst, 7, false);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    stub->Draw();
    EXPECT_EQ(canvas.texts, std::vector<std::string>{"12"});

    auto same = [&](const TStub &back) {
        EXPECT_EQ(back.fStubNumber, 12);
        EXPECT_EQ(back.fFanDirection, -3);
        EXPECT_EQ(back.fStubRect, stub->fStubRect);
        EXPECT_TRUE(IDlstContains(back.fLinelst, 7));
    };
    same(*binaryRoundTrip(*stub));
    same(*xmlRoundTrip(*stub));
    QByteArray bytes;
    binaryRoundTrip(*stub, &bytes);
    QByteArray base;
    {
        ShapeMemoryStream out;
        // The qualified call writes the base part alone. Its length is the position at which the
        // stub's own record starts in the full bytes.
        stub->TDgmShape::WriteToFile(out.stream);
        base = out.data;
    }
    const QByteArray record = bytes.mid(base.size(), 16);
    // The number 12 is 000c and the direction -3 is fffd. Four zero bytes follow, and then the
    // rectangle as 100, 100, 130, 130; the blank inside the literal is taken out before comparing.
    EXPECT_EQ(record.toHex(), QByteArray("000cfffd00000000006400640082008 2").replace(" ", ""));
}

TEST_F(StructureChartShapes, ModuleRecordKeepsItsFieldsAndBlockOrder)
{
    auto m = module(kFunctionDecisionModule);
    m->fNumber = 42;
    m->fHeadRect = {100, 80, 200, 100};
    m->fNumberingOn = true;
    m->fHeadType = true;
    m->fExplosionType = kDesignExplosion;
    m->fChildDgm = 3;
    m->SetEntryName("entry");
    m->SetDisplayName("display");
    m->SetFileName("child.sc");
    m->SetKey("key1");
    m->SetHeadName("head");
    AddToIDlst(m->fChldlst, 4, false);
    AddToIDlst(m->fPrntlst, 5, false);
    AddToIDlst(m->fLinelst, 6, false);
    AddToIDlst(m->fStubLinklst, 9, false);
    m->fGridPosition = {2, 3};

    auto clone = m->CloneShape();
    auto &copy = static_cast<TModule &>(*clone);
    EXPECT_TRUE(IDlstContains(copy.fStubLinklst, 9)) << "copied";
    // The clone and the stored forms differ in what they keep. A clone takes the stub links but
    // not the grid position, while the stub links never reach a file.
    EXPECT_EQ(copy.fGridPosition, (SPoint{})) << "not copied";

    QByteArray bytes;
    // Compares a module that was read back with the one written; the form's name goes into each
    // message to tell the binary and XML runs apart.
    auto check = [&](const TModule &back, const char *form) {
        EXPECT_EQ(back.fNumber, 42) << form;
        EXPECT_EQ(back.fModuleRect, m->fModuleRect) << form;
        EXPECT_EQ(back.fHeadRect, m->fHeadRect) << form;
        EXPECT_TRUE(back.fNumberingOn) << form;
        EXPECT_TRUE(back.fHeadType) << form;
        EXPECT_EQ(back.fModuleType, kFunctionDecisionModule) << form;
        EXPECT_EQ(back.fExplosionType, kDesignExplosion) << form;
        EXPECT_EQ(back.fChildDgm, 3) << form;
        EXPECT_EQ(back.EntryName(), "entry") << form;
        EXPECT_EQ(back.DisplayName(), "display") << form;
        EXPECT_EQ(back.FileName(), "child.sc") << form;
        EXPECT_EQ(back.Key(), "key1") << form;
        EXPECT_EQ(back.HeadName(), "head") << form;
        EXPECT_TRUE(IDlstContains(back.fChldlst, 4)) << form;
        EXPECT_TRUE(IDlstContains(back.fPrntlst, 5)) << form;
        EXPECT_TRUE(IDlstContains(back.fLinelst, 6)) << form;
        EXPECT_TRUE(back.fStubLinklst.isNull()) << "never stored, " << form;
    };
    check(*binaryRoundTrip(*m, &bytes), "binary");
    check(*xmlRoundTrip(*m), "XML");

    QByteArray base;
    {
        ShapeMemoryStream out;
        m->TDgmShape::WriteToFile(out.stream);
        base = out.data;
    }
    const QByteArray record = bytes.mid(base.size(), 26);
    // 002a is the number 42. The two rectangles follow as top, left, bottom, right: 100, 100, 160,
    // 200 for the box and 80, 100, 100, 200 for the header. Then come one byte for each of the two
    // flags, the explosion type 4, the child diagram 3 and the module type 12, 26 bytes in all.
    EXPECT_EQ(record.toHex(), QByteArray("002a0064006400a000c8005000640064 00c8 0101 0004 0003 000c").replace(" ", ""));
    EXPECT_LT(bytes.indexOf("display"), bytes.indexOf("entry")) << "the display name comes first";
    // The header name is stored behind the key, so the order of the strings has to stay as it is
    // for existing records to read correctly.
    EXPECT_LT(bytes.indexOf("key1"), bytes.indexOf("head"));

    // A type that names no module reads as a function module in both forms.
    QByteArray damaged = bytes;
    // The module type is the last number of the 26-byte record, at offsets 24 and 25 with the high
    // byte first. The rest of the record stays good, so the read succeeds and just this field is
    // replaced.
    damaged[base.size() + 24] = char(0x00);
    damaged[base.size() + 25] = char(99);
    ShapeMemoryStream in(damaged);
    in.stream.readInt16();
    auto back = make<TModule>(kModuleType);
    back->ReadFromFile(in.stream);
    EXPECT_EQ(back->fModuleType, kFunctionModule);

    // Every cut short of the whole record fails the read rather than reading past it.
    for (int cut : {2, int(base.size()) + 10, int(base.size()) + 27, int(bytes.size()) - 1}) {
        ShapeMemoryStream shortIn(bytes.left(cut));
        shortIn.stream.readInt16();
        auto partial = make<TModule>(kModuleType);
        EXPECT_THROW(partial->ReadFromFile(shortIn.stream), MyException) << "cut at " << cut;
    }
}

TEST_F(StructureChartShapes, ThePrototypesAreTheProgramsClasses)
{
    // The order matters: the parts are registered before the prototypes are built, and a prototype
    // can be looked up once it has been built.
    RegisterShapeParts();
    BuildShapePrototypes();
    // dynamic_cast gives null for an object of another class, so this checks the class behind the
    // type code and not just that a prototype exists.
    const auto *module = dynamic_cast<TModule *>(ShapePrototype(kModuleType));
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->fNumberingOn) << "modules are numbered from the start";
    EXPECT_FALSE(module->fHeadType);
    EXPECT_EQ(module->fExplosionType, kDescriptionExplosion);
    for (std::int16_t code : {kLinkType, kCoupleType, kStubType, kProcessType, kStoreType, kExtEntityType, kFlowType})
        EXPECT_NO_THROW(CloneShapeOfType(code)) << code;
    auto link = CloneShapeOfType(kLinkType);
    link->fPos = {5, 6};
    // The cast relies on kLinkType giving a TLink, as the clone comes back as the base type.
    static_cast<TLink &>(*link).SetPoints({{0, 0}, {10, 10}});
    EXPECT_EQ(HandleCentres(*link).size(), 3u) << "its position and both points";
    // Prototypes are shared by the whole program. They are freed before their registration is
    // undone, so that later tests start without them.
    FreeShapePrototypes();
    UnregisterShapePrototypes();
}

TEST_F(StructureChartShapes, ModuleReportLines)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto m = module(kBodyAndSpecificationModule);
    std::string report = CapturedReport([&] { m->Document(); });
    EXPECT_NE(report.find("...ModuleType  BodyAndSpecification\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("HeaderName"), std::string::npos);
    EXPECT_EQ(report.find("TextRectangle"), std::string::npos);
    // Quotation marks inside a name must not suppress the header line; how they are written is
    // left open here.
    m->SetHeadName("Top \"one\"");
    report = CapturedReport([&] { m->Document(); });
    EXPECT_NE(report.find("...HeaderName  "), std::string::npos) << report;
    doc.verbose = true;
    report = CapturedReport([&] { m->Document(); });
    // Rectangles are reported as top, left, bottom, right, so the box from (100, 100) to (200,
    // 160) reads 100,100,160,200. The header rectangle was never set and reads as zeros.
    EXPECT_NE(report.find("...TextRectangle  100,100,160,200\r...HeaderRectangle  0,0,0,0\r"), std::string::npos)
        << report;
    // Module types run from 1 to 12. Each needs a report word, and 0 stands for a type that has
    // none.
    for (std::int16_t type = 1; type <= 12; ++type)
        EXPECT_NE(ModuleTypeWord(type), 0) << type;
    EXPECT_EQ(ModuleTypeWord(13), 0);
}

// Links and couples ---------------------------------------------------------------------------------

class Couples : public StructureChartShapes {
protected:
    // Sets up a vertical link from (100, 50) to (100, 250). The points are given before
    // CalcExtent, which works from them, and the link is entered under 3, the number that the
    // couples below refer to. The document receives a plain pointer, so the fixture keeps
    // ownership.
    void SetUp() override
    {
        StructureChartShapes::SetUp();
        link = make<TLink>(kLinkType);
        link->fIdentifier = 3;
        link->SetPoints({{100, 50}, {100, 250}});
        link->CalcExtent();
        doc.shapes[3] = link.get();
    }

    // A couple beside the link as the document's placement would leave it.
    std::unique_ptr<TCouple> couple(std::int16_t type)
    {
        // The figures agree with the link: halfway along it is 50 + 0.5 * 200 = 150, and the
        // couple lies 10 to its right. The tips are 14 below and above that, at 164 and 136, with
        // arrowheads 4 wide to either side and 6 long.
        auto k = make<TCouple>(kCoupleType);
        k->fLinkID = 3;
        k->fCoupleType = type;
        k->fPos = {110, 150};
        k->fCoupleRect = {106, 136, 114, 144};
        k->fTip = {110, 164};
        k->fTipLeft = {106, 158};
        k->fTipRight = {114, 158};
        k->fTip2 = {110, 136};
        k->fTip2Left = {106, 142};
        k->fTip2Right = {114, 142};
        k->fNamePos = {120, 154};
        k->fExceptionRec = {{110, 144}, {116, 150}, {110, 156}, {104, 150}};
        k->fRelativeLinkPos = 0.5f;
        return k;
    }

    StructuredDocument doc;
    std::unique_ptr<TLink> link;
};

TEST_F(Couples, LibraryLinksShowOnlyWhenTheChartShowsThemOrHighlighted)
{
    CurrentShapeDocumentScope scope(&doc);
    link->fLibraryLink = true;
    // Makes a new canvas on every call, so a count covers one drawing. The area is a strip of 10
    // pixels to either side of the link at x 100.
    auto inked = [&] {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        link->Draw();
        canvas.end();
        return InkedPixels(canvas.image, 90, 40, 110, 260);
    };
    EXPECT_EQ(inked(), 0);
    link->fHighlight = true;
    EXPECT_GT(inked(), 100);
    link->fHighlight = false;
    doc.showLibLinks = true;
    EXPECT_GT(inked(), 100);
    // With the library mark gone the link must show even though the document's setting is off
    // again.
    link->fLibraryLink = false;
    doc.showLibLinks = false;
    EXPECT_GT(inked(), 100);
    {
        // Hides the outer document for this block. The draw must cope with having no document at
        // all, and treats the link as if library links were switched off.
        CurrentShapeDocumentScope none(nullptr);
        link->fLibraryLink = true;
        EXPECT_EQ(inked(), 0) << "without a document the setting reads as off";
    }
    EXPECT_EQ(link->fNode2Head, kHeadNone);
}

TEST_F(Couples, CoupleListReportAndStorage)
{
    CurrentShapeDocumentScope scope(&doc);
    std::string report = CapturedReport([&] { link->Document(); });
    EXPECT_EQ(report.find("CoupleList"), std::string::npos) << "no list, no line";

    ASSERT_TRUE(AllocBlock(link->fCoupleLst, 2)); // a list of no couples, as a file can hold it
    ASSERT_EQ(IDlstCount(link->fCoupleLst), 0);
    report = CapturedReport([&] { link->Document(); });
    EXPECT_NE(report.find("\rCoupleList\r"), std::string::npos) << report;
    // No list and a list without couples are different states, since the report writes a line for
    // the second, so a round trip must keep them apart.
    EXPECT_TRUE(binaryRoundTrip(*link)->fCoupleLst.isNull() == false) << "an empty list stays a list";

    auto k = couple(kDataCouple);
    k->fIdentifier = 5;
    k->SetEntryName("total");
    doc.shapes[5] = k.get();
    AddToIDlst(link->fCoupleLst, 5, false);
    // Number 0 names no couple. It still takes its place in the list, and the report shows it with
    // an empty name at 0,0.
    AddToIDlst(link->fCoupleLst, 0, true);
    link->fLibraryLink = true;
    report = CapturedReport([&] { link->Document(); });
    EXPECT_NE(report.find("\rCoupleList  \"total\"  110,150  \"\"  0,0\r"), std::string::npos) << report;

    auto same = [&](const TLink &back) {
        EXPECT_TRUE(back.fLibraryLink);
        // Both numbers are kept, the 0 included, so the list does not close up when it is stored.
        EXPECT_EQ(IDlstCount(back.fCoupleLst), 2);
        EXPECT_EQ(back.Points(), link->Points());
    };
    same(*binaryRoundTrip(*link));
    same(*xmlRoundTrip(*link));
}

TEST_F(Couples, EachCoupleTypeDrawsItsFigure)
{
    CurrentShapeDocumentScope scope(&doc);
    struct Case {
        std::int16_t type;
        int ellipses, polygons, lines;
    };
    // lines: every lineTo, the shaft included.
    const Case cases[] = {
        {kDataCouple, 2, 0, 3},     {kControlCouple, 2, 0, 3},       {kExceptionCouple, 0, 1, 3},
        {kSimpleMessage, 0, 1, 3},  {kSynchronousMessage, 0, 1, 2},  {kBalkingMessage, 0, 1, 3},
        {kTimeoutMessage, 2, 1, 3}, {kAsynchronousMessage, 0, 0, 2}, {2, 0, 0, 1},
    };
    for (const Case &c : cases) {
        auto k = couple(c.type);
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        k->Draw();
        EXPECT_EQ(int(canvas.named("ellipse").size()), c.ellipses) << "type " << c.type;
        EXPECT_EQ(int(canvas.named("polygon").size()), c.polygons) << "type " << c.type;
        EXPECT_EQ(int(canvas.named("lineTo").size()), c.lines) << "type " << c.type;
    }
    auto bidirectional = couple(kDataCouple);
    bidirectional->fBidirectional = true;
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    bidirectional->Draw();
    // The shaft is the first thing drawn, so the first moveTo and lineTo are its two ends.
    EXPECT_EQ(canvas.named("moveTo").front().args, (std::vector<int>{110, 164}));
    EXPECT_EQ(canvas.named("lineTo").front().args, (std::vector<int>{110, 136})) << "shaft from tip to tip";
    // One line for the shaft and two for each of the two arrowheads.
    EXPECT_EQ(canvas.named("lineTo").size(), 5u) << "both heads";
}

TEST_F(Couples, ACoupleWithoutItsLinkDrawsNothing)
{
    auto k = couple(kControlCouple);
    k->SetEntryName("flag");
    // Three ways of having no link: the number 0, a number the document does not know, and the
    // number of a shape that is a stub and not a link. In the last case the class has to be
    // checked before the shape is used as a link.
    for (std::int16_t linkID : {std::int16_t(0), std::int16_t(99), std::int16_t(5)}) {
        StructuredDocument other;
        auto node = make<TStub>(kStubType);
        other.shapes[5] = node.get();
        CurrentShapeDocumentScope scope(&other);
        k->fLinkID = linkID;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        k->Draw();
        EXPECT_TRUE(canvas.calls.empty()) << "link " << linkID;
    }
}

TEST_F(Couples, ControlCouplePrintedInBlackHasABlackDot)
{
    CurrentShapeDocumentScope scope(&doc);
    auto k = couple(kControlCouple);
    k->fColor = 0x0000FF;
    // The circle is enlarged from 8 to 20 pixels across, so that the 12 by 12 area counted below
    // lies inside it. That area has 144 pixels, of which more than 100 must have the expected
    // colour.
    k->fCoupleRect = {100, 130, 120, 150};
    for (bool colour : {true, false}) {
        ColorDrawing = colour;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        k->Draw();
        canvas.end();
        const QRgb expected = colour ? qRgb(255, 0, 0) : qRgb(0, 0, 0);
        EXPECT_GT(PixelsOf(canvas.image, 104, 134, 116, 146, expected), 100) << "colour " << colour;
        // Searches the whole canvas: red must occur somewhere when drawing in colour and nowhere
        // when printing in black.
        EXPECT_EQ(PixelsOf(canvas.image, 0, 0, 400, 300, qRgb(255, 0, 0)) > 0, colour);
    }
}

TEST_F(Couples, LabelsWithSequenceAndFrames)
{
    CurrentShapeDocumentScope scope(&doc);
    auto k = couple(kDataCouple);
    k->fDataType = kObjectInstanceCarried;
    // With this switch off the label is made from the display name alone, so the entry name must
    // not appear.
    k->fShowNameToDescription = false;
    k->SetEntryName("hidden");
    k->SetDisplayName("Order");
    EXPECT_EQ(k->LabelText(), "Order");
    // A sequence number above 0 goes in front of the label with a colon.
    k->fMessageSequence = 3;
    EXPECT_EQ(k->LabelText(), "3:Order");
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        k->Draw();
        EXPECT_EQ(canvas.texts, std::vector<std::string>{"3:Order"});
        ASSERT_EQ(canvas.named("roundRect").size(), 1u);
        // The label is anchored at (120, 154). The frame starts 2 to the left of that, at 118, and
        // ends at 154; 8 is the rounding of its corners.
        const auto frame = canvas.named("roundRect").front().args;
        EXPECT_EQ(frame[0], 118);
        EXPECT_EQ(frame[3], 154);
        EXPECT_EQ(frame[4], 8);
    }
    // With the switch on, the label joins the entry name and the display name. For an operation
    // the part up to the dot is dropped, so "Order.ship" and "()" give "ship()".
    k->fShowNameToDescription = true;
    k->fDataType = kObjectOperationCarried;
    k->SetEntryName("Order.ship");
    k->SetDisplayName("()");
    k->fMessageSequence = 0;
    EXPECT_EQ(k->LabelText(), "ship()") << "an operation loses its class";
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    k->Draw();
    EXPECT_TRUE(canvas.named("roundRect").empty());
    EXPECT_TRUE(canvas.named("rectangle").empty()) << "no label frame for operations";

    k->fDataType = kProcedureCarried;
    EXPECT_EQ(k->GetDictionaryType(), kCoupleType);
    k->fDataType = kObjectOperationCarried;
    EXPECT_EQ(k->GetDictionaryType(), 103);
    k->fDataType = kLocalProcedureCarried;
    EXPECT_EQ(k->GetDictionaryType(), 0);
    // Method 5 answers 12 although the data type set last gave 0, so the method is decided on
    // before the data type.
    k->fMethod = 5;
    EXPECT_EQ(k->GetDictionaryType(), 12);
    EXPECT_EQ(k->Name(true), k->EntryName());
}

TEST_F(Couples, RelativePositionThroughEveryForm)
{
    CurrentShapeDocumentScope scope(&doc);
    auto k = couple(kDataCouple);
    // The forms differ in precision. The report shows whole hundredths, here 12, while XML and the
    // binary record hold ten-thousandths, here 1234, so the last digit of 0.12345 is cut off and
    // not rounded up.
    k->fRelativeLinkPos = 0.12345f;
    std::string report = CapturedReport([&] { k->Document(); });
    EXPECT_NE(report.find("...RelativePosition  12\r"), std::string::npos) << report;
    std::string xml;
    auto fromXml = xmlRoundTrip(*k, &xml);
    EXPECT_NE(xml.find("<RelativeLinkPosition>1234</RelativeLinkPosition>"), std::string::npos) << xml;
    QByteArray bytes;
    auto fromFile = binaryRoundTrip(*k, &bytes);
    QByteArray base;
    {
        ShapeMemoryStream out;
        k->TDgmShape::WriteToFile(out.stream);
        base = out.data;
    }
    // The position is a four-byte number at offset 12 of the couple's own record; 04d2 is 1234.
    EXPECT_EQ(bytes.mid(base.size() + 12, 4).toHex(), QByteArray("000004d2"));
    EXPECT_NEAR(fromXml->fRelativeLinkPos, 0.1234, 1e-6);
    EXPECT_NEAR(fromFile->fRelativeLinkPos, 0.1234, 1e-6);

    // A position that single precision cannot hold exactly keeps its value through any number of
    // saves instead of losing a ten-thousandth each time.
    k->fRelativeLinkPos = 0.29f;
    for (int i = 0; i < 5; ++i) {
        k = binaryRoundTrip(*k);
        k = xmlRoundTrip(*k);
    }
    EXPECT_NEAR(k->fRelativeLinkPos, 0.29, 1e-6);
    report = CapturedReport([&] { k->Document(); });
    EXPECT_NE(report.find("...RelativePosition  29\r"), std::string::npos) << report;

    // Read from any form, a position stays within 0 to 1.
    struct Case {
        std::int32_t stored;
        float expected;
    };
    // The stored numbers stand for ten-thousandths. 20000 would be 2.0 and is held at 1, negative
    // numbers are held at 0 down to nearly the smallest 32-bit value, and 7500 passes through as
    // 0.75.
    for (const Case c : {Case{20000, 1.0f}, Case{-5, 0.0f}, Case{-2147483647, 0.0f}, Case{7500, 0.75f}}) {
        TXMLNode parsed(kXmlDocument);
        parsed.ReadXMLFromText("<RelativeLinkPosition>" + std::to_string(c.stored) + "</RelativeLinkPosition>");
        ASSERT_TRUE(parsed.ChildAt(1));
        auto read = make<TCouple>(kCoupleType);
        read->ReadFromXML("RelativeLinkPosition", parsed.ChildAt(1));
        EXPECT_FLOAT_EQ(read->fRelativeLinkPos, c.expected) << c.stored;

        QByteArray damaged = bytes;
        // Writes the number into a good record, high byte first, so the position is the one field
        // that differs. The unsigned cast keeps the shifts well defined for the negative cases.
        for (int i = 0; i < 4; ++i)
            damaged[base.size() + 12 + i] = char((std::uint32_t(c.stored) >> (24 - 8 * i)) & 0xFF);
        ShapeMemoryStream in(damaged);
        in.stream.readInt16();
        auto fromDamaged = make<TCouple>(kCoupleType);
        fromDamaged->ReadFromFile(in.stream);
        EXPECT_FLOAT_EQ(fromDamaged->fRelativeLinkPos, c.expected) << c.stored;
    }
}

TEST_F(Couples, EveryFieldThroughFileAndXmlWithBothCornerSpellings)
{
    auto k = couple(kExceptionCouple);
    k->fLeftRight = false;
    k->fUpDown = false;
    k->fInverted = true;
    k->fBidirectional = true;
    k->fDataType = kProcedureCarried;
    k->fMessageSequence = 7;
    // Set so that its loss can be seen: the mark belongs to a paste in progress, and neither the
    // stored forms nor a clone may carry it.
    k->fClipCopy = true;
    k->SetEntryName("err");
    k->SetDisplayName("shown");
    // Used for all three readings, so the binary record, the XML and the XML with the other
    // spelling are held to the same list of fields.
    auto same = [&](const TCouple &b, const char *form) {
        EXPECT_FALSE(b.fLeftRight) << form;
        EXPECT_FALSE(b.fUpDown) << form;
        EXPECT_TRUE(b.fInverted) << form;
        EXPECT_TRUE(b.fBidirectional) << form;
        EXPECT_EQ(b.fCoupleType, kExceptionCouple) << form;
        EXPECT_EQ(b.fLinkID, 3) << form;
        EXPECT_EQ(b.fDataType, kProcedureCarried) << form;
        EXPECT_EQ(b.fMessageSequence, 7) << form;
        EXPECT_EQ(b.fTip, k->fTip) << form;
        EXPECT_EQ(b.fTipLeft, k->fTipLeft) << form;
        EXPECT_EQ(b.fTipRight, k->fTipRight) << form;
        EXPECT_EQ(b.fTip2, k->fTip2) << form;
        EXPECT_EQ(b.fTip2Left, k->fTip2Left) << form;
        EXPECT_EQ(b.fTip2Right, k->fTip2Right) << form;
        EXPECT_EQ(b.fCoupleRect, k->fCoupleRect) << form;
        EXPECT_EQ(b.fNamePos, k->fNamePos) << form;
        EXPECT_EQ(b.fExceptionRec.P1, k->fExceptionRec.P1) << form;
        EXPECT_EQ(b.fExceptionRec.P4, k->fExceptionRec.P4) << form;
        EXPECT_FLOAT_EQ(b.fRelativeLinkPos, 0.5f) << form;
        EXPECT_EQ(b.EntryName(), "err") << form;
        EXPECT_EQ(b.DisplayName(), "shown") << form;
        EXPECT_FALSE(b.fClipCopy) << form;
    };
    QByteArray bytes;
    same(*binaryRoundTrip(*k, &bytes), "binary");
    std::string xml;
    same(*xmlRoundTrip(*k, &xml), "XML");
    EXPECT_NE(xml.find("<fExceptionPoint1 H=\"110\" V=\"144\""), std::string::npos) << xml;

    // The other spelling of the corners reads the same.
    std::string other = xml;
    // Erasing one letter turns "fExceptionPoint" into "ExceptionPoint", which no longer matches,
    // so the loop ends once the opening and closing tags have all been changed.
    for (std::size_t at; (at = other.find("fExceptionPoint")) != std::string::npos;)
        other.erase(at, 1);
    TXMLNode root(kXmlDocument);
    root.ReadXMLFromText(other);
    auto fromOther = make<TCouple>(kCoupleType);
    readXml(*fromOther, root.ChildAt(1));
    same(*fromOther, "XML without f");

    auto clone = k->CloneShape();
    EXPECT_FALSE(static_cast<TCouple &>(*clone).fClipCopy) << "a paste mark is not copied";

    // One cut falls near the start and the other three bytes before the end, so the last part of
    // the record is checked for its length too.
    for (int cut : {10, int(bytes.size()) - 3}) {
        ShapeMemoryStream in(bytes.left(cut));
        in.stream.readInt16();
        auto partial = make<TCouple>(kCoupleType);
        EXPECT_THROW(partial->ReadFromFile(in.stream), MyException);
    }
}

TEST_F(Couples, ReportCharacteristicsAndMove)
{
    CurrentShapeDocumentScope scope(&doc);
    auto k = couple(kBalkingMessage);
    k->fDataType = kObjectInstanceCarried;
    k->fLeftRight = false;
    k->fBidirectional = true;
    std::string report = CapturedReport([&] { k->Document(); });
    // The words come in a fixed order: what is carried, left or right, up or down, both
    // directions, and the message type. "Down" appears without the test setting fUpDown.
    EXPECT_NE(report.find("...Characteristics  ObjectInstance  Left  Down  BiDirectional  Balking\r"),
              std::string::npos)
        << report;
    // A sequence of 0 means that there is none, so its line is left out, just as the label drops
    // the prefix.
    EXPECT_EQ(report.find("Sequence"), std::string::npos);
    k->fMessageSequence = 4;
    report = CapturedReport([&] { k->Document(); });
    EXPECT_NE(report.find("...Sequence  \"4\"\r"), std::string::npos) << report;

    // A couple stores its points as absolute coordinates, so a move has to shift all of them
    // alike. By (5, -5) the tip goes from (110, 164) to (115, 159) and the circle's top left
    // corner from (106, 136) to (111, 131); a point left behind would pull the figure apart.
    k->Move({5, -5});
    EXPECT_EQ(k->fTip, (SPoint{115, 159}));
    EXPECT_EQ(k->fTip2Right, (SPoint{119, 137}));
    EXPECT_EQ(k->fExceptionRec.P3, (SPoint{115, 151}));
    EXPECT_EQ(k->fCoupleRect, (SRect{111, 131, 119, 139}));
    EXPECT_EQ(k->fNamePos, (SPoint{125, 149}));
}

} // namespace
