/*
 * Draws, reports and stores a structure chart module: a body rectangle, an optional header
 * rectangle with its own name, and lists of the IDs of related shapes. The module type steers the
 * drawing: Draw fills the body, writes the texts and leaves the outline to DrawOutlineOfType,
 * except for types shown as an icon, where it returns early. One table gives both the icon and the
 * report word, and types read from storage are checked against it. The rectangles are state beside
 * the base shape's, so moving and cloning must include them.
 */
#include "shapes/structured/TModule.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"

#include <array>
#include <cmath>

namespace {

// The fixed part of the record: 2 bytes for the number, 8 for each of the two rectangles, 1 for
// each of the two flags and 2 for each of the explosion type, child diagram and module type, so 2
// + 16 + 2 + 6 = 26. The blocks after it are not counted.
constexpr int kModuleRecordBytes = 26;
// Shared by the fill and the outline of the rounded types, so that the two follow the same
// corners.
constexpr std::int16_t kRoundCorner = 25;
constexpr std::int16_t kIndicatorOffset = 8;

// An icon of 0 means that the type is drawn with an outline instead of a picture.
struct ModuleTypeRow {
    MessageNumber word;
    std::int16_t icon;
};

// Types 1 to 12: the report word and, for the four drawn as pictures, the built-in icon.
constexpr std::array<ModuleTypeRow, 12> kModuleTypes{{
    {pwFunctionModule, 0},
    {pwLibraryModule, 0},
    {pwClassModule, 0},
    {pwSubsystemModule, 0},
    {pwGlobalDataModule, 0},
    {pwISRModule, 0},
    {pwMainProgramModule, 1160},
    {pwSpecificationModule, 1157},
    {pwBodyModule, 1158},
    {pwBodyAndSpecification, 1159},
    {pwFunctionLoop, 0},
    {pwFunctionDecision, 0},
}};

// Types count from 1 and rows from 0, so type 7 is row 6, the main program with icon 1160. Types 0
// and 13 fall outside the table and give null.
const ModuleTypeRow *rowOf(std::int16_t moduleType)
{
    if (moduleType < 1 || moduleType > std::int16_t(kModuleTypes.size()))
        return nullptr;
    return &kModuleTypes[std::size_t(moduleType - 1)];
}

// A type read from a file or an element: one that names no module type draws and reports as a
// function module, which every reader of the report understands.
std::int16_t checkedModuleType(std::int16_t moduleType)
{
    return rowOf(moduleType) ? moduleType : std::int16_t(kFunctionModule);
}

} // namespace

MessageNumber ModuleTypeWord(std::int16_t moduleType)
{
    const ModuleTypeRow *row = rowOf(moduleType);
    return row ? row->word : 0;
}

// Gives 0 both for a number outside the table and for a type without a picture; Draw treats the
// two alike and goes on to the outline.
std::int16_t ModuleTypeIcon(std::int16_t moduleType)
{
    const ModuleTypeRow *row = rowOf(moduleType);
    return row ? row->icon : 0;
}

void TModule::IModule(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fChldlst.reset();
    fPrntlst.reset();
    fStubLinklst.reset();
    fLinelst.reset();
    fModuleType = kFunctionModule;
    fNumberingOn = false;
    fHeadType = false;
    fHeadName.reset();
    // Set after the base initialiser, so a new module starts with a description explosion whatever
    // that one chose.
    fExplosionType = kDescriptionExplosion;
}

std::unique_ptr<TDgmShape> TModule::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    // The cast relies on the base clone creating an object of this same class. The lists copied
    // below hold IDs, so the clone refers to the same related shapes as its source.
    auto &m = static_cast<TModule &>(*clone);
    m.fHeadType = fHeadType;
    m.fModuleType = fModuleType;
    m.fNumberingOn = fNumberingOn;
    m.fModuleRect = fModuleRect;
    m.fHeadRect = fHeadRect;
    m.fChldlst = CopyTypedBlock(fChldlst, kIDlst);
    m.fPrntlst = CopyTypedBlock(fPrntlst, kIDlst);
    m.fStubLinklst = CopyTypedBlock(fStubLinklst, kIDlst);
    m.fHeadName = CopyTypedBlock(fHeadName, kStrBlock);
    return clone;
}

void TModule::PreparePrototype(const PrototypeSpec &spec)
{
    TExplodeNode::PreparePrototype(spec);
    // Only a prototype that asks for module defaults turns numbering on; IModule leaves it off.
    if (spec.moduleDefaults) {
        fHeadType = false;
        fNumberingOn = true;
    }
}

void TModule::Move(SPoint delta)
{
    TDgmShape::Move(delta);
    // Both rectangles hold absolute positions that the base class does not know of. Left out, the
    // drawn box would stay behind while the shape's own position moved.
    MoveRect(fModuleRect, delta.X, delta.Y);
    MoveRect(fHeadRect, delta.X, delta.Y);
}

std::string TModule::HeadName() const
{
    return StrBlockText(fHeadName);
}

void TModule::SetHeadName(const std::string &text)
{
    AssignStrBlock(fHeadName, platform::cutCp1252(text, kShortStringMax));
}

// Drawing -------------------------------------------------------------------------------------------

void TModule::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect &m = fModuleRect;
    const SystemColor fill = BodyFillColor(*this);

    // The fill comes first, since texts and outline go over it. Its form has to match the outline
    // chosen later: a square fill would show outside the rounded corners or the oval.
    if (fModuleType == kClassModule || fModuleType == kGlobalDataModule)
        PaintRoundRectZoomed(m, kRoundCorner, kRoundCorner, fill);
    else if (fModuleType == kISRModule)
        PaintOvalZoomed(m, fill);
    else
        PaintRectZoomed(m, fill);
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    c.Brush.Style = BrushStyle::Clear;
    // Only the header's fill and text are done here; its frame or dividing line, for the types
    // that have one, comes from DrawOutlineOfType.
    if (fHeadType) {
        PaintRectZoomed(fHeadRect, fill);
        DrawTextInRect(HeadName(), fHeadRect, kJustifyCentre, true);
    }

    if (const std::int16_t icon = ModuleTypeIcon(fModuleType)) {
        // The picture types show the icon and the name above it, nothing else.
        DrawIconInRect(*this, icon, {m.Left, Clamp16(m.Top + 10L), m.Right, m.Bottom}, false, false);
        const std::string name = Name(true);
        if (!name.empty()) {
            // Restores the font when this block ends, so the small size applies to this name
            // alone.
            CanvasFontKeeper keep;
            c.Font.Size = PrinterFontSize(8);
            const std::int32_t w = TextWidthPadded(name);
            DrawShortStringZoomed(fPos.X - w / 2, m.Top + 10, name);
        }
        c.Pen.Color = 0;
        // Leaving here also skips the number, the outline and the child diagram indicator.
        return;
    }

    SRect textBox = m;
    // The bottom strip is kept free whenever numbering is on, even while there is no number yet,
    // so the name does not shift once one is assigned. With the body's bottom at 100, the number
    // is placed at 98 and the name's box ends at 88.
    if (fNumberingOn) {
        if (fNumber > 0) {
            const std::string number = NodeNumberText(fNumber, fExplosionType == kDesignExplosion);
            const std::int32_t w = TextWidthPadded(number);
            // The measured width is scaled back and cut to a whole number before halving: a width
            // of 41 at a factor of 0.5 gives 20, and so a half of 10.
            const std::int32_t half = std::int32_t(std::trunc(double(w) * UnzoomFactor)) / 2;
            DrawShortStringZoomed(fPos.X - half, m.Bottom - 2, number);
        }
        textBox.Bottom = Clamp16(textBox.Bottom - 12L);
    }
    const std::string name = DisplayName();
    if (!name.empty()) {
        // Without a header the outline of these three types runs along the top of the body, so the
        // name gives way by 5 pixels. With one, the outline starts at the header's top and the
        // name can use the full height.
        const bool lowered = fModuleType == kClassModule || fModuleType == kSubsystemModule
                             || fModuleType == kISRModule;
        if (lowered && !fHeadType)
            textBox.Top = Clamp16(textBox.Top + 5L);
        DrawTextInRect(name, textBox, kJustifyCentre, true);
    }

    DrawOutlineOfType(m);
    c.Pen.Color = 0;
}

// Relies on Draw for a canvas that is not null and for the pen colour. Each case that changes the
// pen's width or style has to undo it, because the indicator at the end and later shapes use the
// same canvas.
void TModule::DrawOutlineOfType(const SRect &m)
{
    Canvas &c = *CurrentCanvas;
    const SRect &hd = fHeadRect;
    const SystemColor fill = BodyFillColor(*this);
    // The outer outline: it starts as the body, and some types stretch it upwards to take in the
    // header.
    SRect o = m;
    switch (fModuleType) {
    case kFunctionModule:
    case kFunctionLoopModule:
    case kFunctionDecisionModule: {
        if (fHeadType)
            FrameRectOnly(hd);
        FrameRectOnly(m);
        const long r = m.Right, b = m.Bottom;
        if (fModuleType == kFunctionLoopModule) {
            // The loop sign straddles the bottom edge, so its fill must come after the frame to
            // hide the edge behind it. With r = 100 and b = 50 the oval runs from (64, 41) to (91,
            // 59).
            const SRect loop{Clamp16(r - 36), Clamp16(b - 9), Clamp16(r - 9), Clamp16(b + 9)};
            PaintOvalZoomed(loop, fill);
            FrameOvalOnly(loop);
            c.Pen.Width = 2;
            const long cx = ((r - 36) + (r - 9)) / 2;
            // The upper arrowhead points right and the lower one left, so the loop reads
            // clockwise.
            PolylineZoomed(
                {{Clamp16(cx), Clamp16(b - 11)}, {Clamp16(cx + 6), Clamp16(b - 8)}, {Clamp16(cx), Clamp16(b - 5)}});
            PolylineZoomed(
                {{Clamp16(cx), Clamp16(b + 5)}, {Clamp16(cx - 6), Clamp16(b + 8)}, {Clamp16(cx), Clamp16(b + 11)}});
            c.Pen.Width = 1;
        } else if (fModuleType == kFunctionDecisionModule) {
            // Centred on (r - 27, b - 1) and reaching 9 pixels each way: with r = 100 and b = 50,
            // from 64 to 82 across and from 40 to 58 down. Like the loop sign, it covers part of
            // the frame drawn before it.
            const SPoint diamond[] = {{Clamp16(r - 27), Clamp16(b - 10)},
                                      {Clamp16(r - 18), Clamp16(b - 1)},
                                      {Clamp16(r - 27), Clamp16(b + 8)},
                                      {Clamp16(r - 36), Clamp16(b - 1)}};
            PolygonZoomed(diamond, fill);
        }
        break;
    }
    case kLibraryModule:
        c.Pen.Width = ThickPenWidth();
        if (fHeadType)
            FrameRectOnly(hd);
        FrameRectOnly(m);
        c.Pen.Width = 1;
        break;
    case kClassModule:
        c.Pen.Style = PenStyle::Dot;
        if (fHeadType) {
            // The line parts header from body; raising the top then lets a single rounded outline
            // enclose both.
            LineZoomed({hd.Left, hd.Bottom}, {Clamp16(hd.Right - 2L), hd.Bottom});
            o.Top = hd.Top;
        }
        FrameRoundRectOnly(o, kRoundCorner, kRoundCorner);
        // Ends the dotted style before the indicator is drawn.
        ResetDrawingState();
        break;
    case kSubsystemModule: {
        if (fHeadType)
            o.Top = hd.Top;
        // Copied only after the top was raised; otherwise the thin frame would leave out the
        // header that the thick stroke takes in.
        SRect framed = o;
        ShrinkRect(framed, 1, 1);
        MoveRect(framed, -1, -1);
        FrameRectOnly(framed);
        ShrinkRect(o, 1, 1);
        if (fHeadType)
            LineZoomed({hd.Left, hd.Bottom}, {Clamp16(hd.Right - 4L), hd.Bottom});
        c.Pen.Width = ThickPenWidth();
        // The thick stroke follows just the bottom and right edges, like a shadow. It starts 2
        // pixels in from the left and stops 2 pixels short of the top, which leaves those two ends
        // open.
        PolylineZoomed({{Clamp16(o.Left + 2L), o.Bottom}, {o.Right, o.Bottom}, {o.Right, Clamp16(o.Top + 2L)}});
        c.Pen.Width = 1;
        break;
    }
    case kGlobalDataModule:
        c.Pen.Width = ThickPenWidth();
        if (fHeadType) {
            LineZoomed({hd.Left, hd.Bottom}, {Clamp16(hd.Right - 2L), hd.Bottom});
            o.Top = hd.Top;
        }
        FrameRoundRectOnly(o, kRoundCorner, kRoundCorner);
        c.Pen.Width = 1;
        break;
    case kISRModule:
        if (fHeadType)
            o.Top = hd.Top;
        // One oval spans header and body, with no line between them.
        FrameOvalOnly(o);
        break;
    // Draw has already returned for the types that show an icon.
    default:
        break;
    }
    // Placed by o, not m, so that it goes with the outline as drawn, header included.
    if (fExplosionType == kDesignExplosion)
        DrawChildDiagramIndicator(o, kIndicatorOffset, InkColor(fColor));
}

// Report --------------------------------------------------------------------------------------------

void TModule::Document()
{
    TExplodeNode::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (verbose) {
        ReportKeywordLine(kwTextRectangle, RectValueText(fModuleRect));
        ReportKeywordLine(kwHeaderRectangle, RectValueText(fHeadRect));
    }
    const std::string head = HeadName();
    if (verbose || !head.empty())
        ReportQuotedLine(kwHeaderName, head);
    const MessageNumber word = ModuleTypeWord(fModuleType);
    // A type without a report word is given as its plain number, so the line is never left without
    // a value.
    ReportKeywordLine(kwModuleType, word ? ImportTermText(word) : std::to_string(fModuleType));
}

// Binary record -------------------------------------------------------------------------------------

void TModule::WriteToFile(BinaryStream &aFile)
{
    // Goes straight to TDgmShape and then writes the node's fields, such as number, names and key,
    // in the module's own order. ReadFromFile has to mirror each step.
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fNumber);
    aFile.writeRect(fModuleRect);
    aFile.writeRect(fHeadRect);
    aFile.writeUInt8(fNumberingOn ? 1 : 0);
    aFile.writeUInt8(fHeadType ? 1 : 0);
    aFile.writeInt16(fExplosionType);
    aFile.writeInt16(fChildDgm);
    aFile.writeInt16(fModuleType);
    WriteTypedBlock(fChldlst, kIDlst, aFile);
    WriteTypedBlock(fPrntlst, kIDlst, aFile);
    // Display name before entry name, with the line list between the names and the file name. The
    // string blocks are all of one kind, so an order changed in just one of the two methods would
    // swap texts without a kind mismatch to reveal it.
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
    WriteTypedBlock(fFileName, kStrBlock, aFile);
    WriteTypedBlock(fKey, kStrBlock, aFile);
    WriteTypedBlock(fHeadName, kStrBlock, aFile);
}

void TModule::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // Asks once for all the fixed fields, down to the module type.
    aFile.requireBytes(kModuleRecordBytes);
    fNumber = aFile.readInt16();
    fModuleRect = aFile.readRect();
    fHeadRect = aFile.readRect();
    fNumberingOn = aFile.readUInt8() != 0;
    fHeadType = aFile.readUInt8() != 0;
    fExplosionType = aFile.readInt16();
    fChildDgm = aFile.readInt16();
    // An unknown number becomes a function module here, so the table lookups in Draw and Document
    // find a row.
    fModuleType = checkedModuleType(aFile.readInt16());
    ReadTypedBlock(fChldlst, kIDlst, aFile);
    ReadTypedBlock(fPrntlst, kIDlst, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
    ReadTypedBlock(fFileName, kStrBlock, aFile);
    ReadTypedBlock(fKey, kStrBlock, aFile);
    ReadTypedBlock(fHeadName, kStrBlock, aFile);
}

// XML -----------------------------------------------------------------------------------------------

void TModule::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call, which receives the pointer by reference and may set it.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("Number", fNumber);
    e->CreateChildNodeNameRectValue("ModuleRectangle", fModuleRect);
    e->CreateChildNodeNameRectValue("HeaderRectangle", fHeadRect);
    e->CreateChildNodeNameBoolValue("NumberingOn", fNumberingOn);
    e->CreateChildNodeNameIntValue("ModuleType", fModuleType);
    e->CreateChildNodeNameBoolValue("HeaderType", fHeadType);
    e->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    e->CreateChildNodeNameIntValue("ChildDiagramID", fChildDgm);
    WriteIDListToXML("ChildListIDs", e, fChldlst);
    WriteIDListToXML("ParentListIDs", e, fPrntlst);
    WriteIDListToXML("LineListIDs", e, fLinelst);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("FileName", FileName());
    e->CreateChildNodeNameValue("Key", Key());
    e->CreateChildNodeNameValue("HeaderName", HeadName());
}

void TModule::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TExplodeNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    // The file name and key are cut to kShortStringMax in their branches, while SetHeadName cuts
    // the header name itself. Elements that match no branch are offered to ReadNameKeyFromXML, and
    // what that does not take goes to TExplodeNode.
    if (NodeName == "Number")
        fNumber = DataNode->GetSmallIntValue();
    else if (NodeName == "ModuleRectangle")
        fModuleRect = DataNode->GetRectValue();
    else if (NodeName == "HeaderRectangle")
        fHeadRect = DataNode->GetRectValue();
    else if (NodeName == "NumberingOn")
        fNumberingOn = DataNode->GetBoolValue();
    else if (NodeName == "ModuleType")
        fModuleType = checkedModuleType(DataNode->GetSmallIntValue());
    else if (NodeName == "HeaderType")
        fHeadType = DataNode->GetBoolValue();
    else if (NodeName == "ExplosionType")
        fExplosionType = DataNode->GetSmallIntValue();
    else if (NodeName == "ChildDiagramID")
        fChildDgm = DataNode->GetSmallIntValue();
    else if (NodeName == "ChildListIDs")
        ReadIDListFromXML(DataNode, fChldlst);
    else if (NodeName == "ParentListIDs")
        ReadIDListFromXML(DataNode, fPrntlst);
    else if (NodeName == "FileName")
        SetFileName(DataNode->GetValue().substr(0, kShortStringMax));
    else if (NodeName == "Key")
        SetKey(DataNode->GetValue().substr(0, kShortStringMax));
    else if (NodeName == "HeaderName")
        SetHeadName(DataNode->GetValue());
    else if (!ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
