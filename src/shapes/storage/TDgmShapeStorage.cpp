// The base part of a shape's three stored forms: the binary record of a diagram document, the XML
// element, and the report lines of the diagram import language. Readers and writers of each form
// sit side by side.

#include "shapes/base/TDgmShape.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeBaseRecord.h"
#include "shapes/storage/XmlValues.h"

namespace {

constexpr MessageNumber kUnexpectedXmlData = 2743;

// Red is the lowest byte of the colour, then green, then blue; ReadFromXML puts them together in
// the same order.
int red(SystemColor c)
{
    return int(c & 0xFF);
}
int green(SystemColor c)
{
    return int((c >> 8) & 0xFF);
}
int blue(SystemColor c)
{
    return int((c >> 16) & 0xFF);
}

// A read shape is never new, hidden or remembered as selected, whatever it was when written.
void settleReadShape(TDgmShape &shape)
{
    shape.fWasSelected = false;
    shape.fInvisible = false;
    shape.fWasInvisible = false;
    shape.fFirstTime = false;
}

// Only the report shortens links this way; the binary and XML writers pass them on whole.
std::string cut255(const std::string &text)
{
    return text.size() > kShortStringMax ? text.substr(0, kShortStringMax) : text;
}

} // namespace

// Binary -------------------------------------------------------------------------------------------

void TDgmShape::WriteToFile(BinaryStream &aFile)
{
    // The record goes out with its type code in front, while ReadFromFile starts behind that code.
    // The four links follow in a fixed order that the reader repeats.
    const auto bytes = ShapeBaseRecord::FromShape(*this).ToBytes();
    aFile.writeBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    WriteStringBlock(fCodeLink, aFile);
    WriteStringBlock(fSpecLink, aFile);
    WriteStringBlock(fHTMLLink, aFile);
    WriteStringBlock(fTestLink, aFile);
}

// The two-byte type code must already have been taken from the stream: only the bytes after it are
// read here, and Typ is left alone. DocumentFileVersion must be set before the call, as it decides
// the record length and which parts are present.
void TDgmShape::ReadFromFile(BinaryStream &aFile)
{
    const bool withOrganizer = DocumentFileVersion >= kVersionWithOrganizer;
    const int count = withOrganizer ? ShapeBaseRecord::kBytesAfterType : ShapeBaseRecord::kOldBytesAfterType;
    // Sized for the longer form; an older record fills 26 bytes, and FromBytesAfterType does not
    // look at the rest when given that count.
    std::uint8_t bytes[ShapeBaseRecord::kBytesAfterType] = {};
    aFile.requireBytes(count);
    aFile.readBytes(bytes, count);

    // Fields an older record lacks keep the values the shape was made with.
    ShapeBaseRecord record = ShapeBaseRecord::FromShape(*this);
    record.FromBytesAfterType(bytes, count);
    fExtentRect = record.fExtentRect;
    fIsSelected = record.fIsSelected;
    fIsLargeIcon = record.fIsLargeIcon;
    fIdentifier = record.fIdentifier;
    fPos = record.fPos;
    fMyLevel = record.fMyLevel;
    fColor = record.fColor;
    fFill = record.fFill;
    if (withOrganizer) {
        fParentOrganizerID = record.fParentOrganizerID;
        fParentOrganizerPanel = record.fParentOrganizerPanel;
        fBrowseVisible = record.fBrowseVisible;
        fRunScriptOnHover = record.fRunScriptOnHover;
    } else {
        // For an older record both organizer fields become 0 instead of keeping their values,
        // while the two browse and hover flags are left untouched.
        fParentOrganizerID = 0;
        fParentOrganizerPanel = 0;
    }
    settleReadShape(*this);
    // Has to come after the record was copied, because the fill word is part of the older record
    // too and would otherwise overwrite the 0.
    if (DocumentFileVersion < kVersionWithFill)
        fFill = 0;
    // The test is strict: version 1000 has no links and 1001 has them. Reading blocks that are not
    // there, or leaving out ones that are, would put the stream in the wrong place for whatever
    // follows.
    if (DocumentFileVersion > kVersionWithLinks) {
        ReadStringBlock(aFile, fCodeLink);
        ReadStringBlock(aFile, fSpecLink);
        ReadStringBlock(aFile, fHTMLLink);
        ReadStringBlock(aFile, fTestLink);
    }
}

// XML ----------------------------------------------------------------------------------------------

void TDgmShape::WriteToXML(TXMLNode *&DataNode)
{
    TXMLNode *element = DataNode->CreateChildNode(0, kXmlElement);
    element->SetAttribute("Name", ShapeXmlTag(Typ));
    element->SetAttribute("IsSelected", BoolText(fIsSelected));
    element->SetAttribute("IsLargeIcon", BoolText(fIsLargeIcon));
    element->SetAttribute("ID", std::to_string(fIdentifier));
    element->SetAttribute("DiagramID", std::to_string(fMyLevel));
    // The colour is split into three decimal values: 0x563412 is written as Red 18, Green 52 and
    // Blue 86.
    element->SetAttribute("Red", std::to_string(red(fColor)));
    element->SetAttribute("Green", std::to_string(green(fColor)));
    element->SetAttribute("Blue", std::to_string(blue(fColor)));
    // H holds the X coordinate and V the Y coordinate.
    element->SetAttribute("H", std::to_string(fPos.X));
    element->SetAttribute("V", std::to_string(fPos.Y));
    element->SetAttribute("Top", std::to_string(fExtentRect.Top));
    element->SetAttribute("Left", std::to_string(fExtentRect.Left));
    element->SetAttribute("Bottom", std::to_string(fExtentRect.Bottom));
    element->SetAttribute("Right", std::to_string(fExtentRect.Right));
    element->SetAttribute("Fill", std::to_string(fFill));
    element->SetAttribute("Code", fCodeLink);
    element->SetAttribute("Spec", fSpecLink);
    element->SetAttribute("HTML", fHTMLLink);
    element->SetAttribute("Test", fTestLink);
    element->SetAttribute("OrganizerID", std::to_string(fParentOrganizerID));
    element->SetAttribute("OrganizerPanel", std::to_string(fParentOrganizerPanel));
    // Hands the new element back through the reference, so a caller that goes on writing adds to
    // this shape's element and not to its parent.
    DataNode = element;
}

// NodeName is only checked for being a known shape tag. Typ is not set from it, so the object must
// already have the right type when this is called.
void TDgmShape::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (ShapeTypeOfXmlTag(NodeName) == 0 || !DataNode) {
        LastError = kUnexpectedXmlData;
        return;
    }
    // Every value is converted before any field changes, so a failed read leaves the shape whole.
    const std::int16_t id = RequiredInt16Attribute(DataNode, "ID");
    const std::int16_t level = RequiredInt16Attribute(DataNode, "DiagramID");
    // The range 0 to 255 keeps each component within its own byte when the three are shifted
    // together below.
    const std::int32_t r = RequiredIntAttribute(DataNode, "Red", 0, 255);
    const std::int32_t g = RequiredIntAttribute(DataNode, "Green", 0, 255);
    const std::int32_t b = RequiredIntAttribute(DataNode, "Blue", 0, 255);
    const SPoint pos{RequiredInt16Attribute(DataNode, "H"), RequiredInt16Attribute(DataNode, "V")};
    SRect extent;
    extent.Top = RequiredInt16Attribute(DataNode, "Top");
    extent.Left = RequiredInt16Attribute(DataNode, "Left");
    extent.Bottom = RequiredInt16Attribute(DataNode, "Bottom");
    extent.Right = RequiredInt16Attribute(DataNode, "Right");
    const std::int16_t fill = RequiredInt16Attribute(DataNode, "Fill");
    const std::int16_t organizer = RequiredInt16Attribute(DataNode, "OrganizerID");
    const std::int16_t panel = RequiredInt16Attribute(DataNode, "OrganizerPanel");

    fIsSelected = BoolAttribute(DataNode, "IsSelected");
    fIsLargeIcon = BoolAttribute(DataNode, "IsLargeIcon");
    fIdentifier = id;
    fMyLevel = level;
    fColor = SystemColor(r) | (SystemColor(g) << 8) | (SystemColor(b) << 16);
    fPos = pos;
    fExtentRect = extent;
    fFill = fill;
    fCodeLink = DataNode->Attribute("Code");
    fSpecLink = DataNode->Attribute("Spec");
    fHTMLLink = DataNode->Attribute("HTML");
    fTestLink = DataNode->Attribute("Test");
    fParentOrganizerID = organizer;
    fParentOrganizerPanel = panel;
    // Clears the remembered selection but not fIsSelected, which keeps the value just read.
    settleReadShape(*this);
}

// Report -------------------------------------------------------------------------------------------

void TDgmShape::Document()
{
    // Verbose reports also print the optional lines whose value is empty or zero; otherwise those
    // lines are left out.
    const bool verbose = CurrentDocumentVerbose();
    ReportObjectTypeLine(ShapeTypeKeyword(Typ));
    ReportIntLine(kwObjectID, fIdentifier);

    const std::string entry = EntryName();
    const std::string display = DisplayName();
    // The two lambdas hold the rule for leaving out empty names, so the switch below only decides
    // which name lines a type may have.
    auto nameLine = [&] {
        if (verbose || !entry.empty())
            ReportQuotedLine(kwName, entry);
    };
    auto displayLine = [&] {
        if (verbose || !display.empty())
            ReportQuotedLine(kwDisplayedAs, display);
    };
    switch (Typ) {
    case kCaptionType:
    case kLinkType:
    case kUserSymbolType:
    case kConnectionType:
    case kRectangleType:
    case kPictType:
        break;
    case kStubType:
        // A stub gets its name line in both modes, with the displayed name standing in for an
        // empty entry name.
        ReportQuotedLine(kwName, entry.empty() ? display : entry);
        break;
    case kLineSegmentType:
        // A segment's displayed text is reported only when its polygon type is not 0.
        if (GetPolygonType() != 0)
            displayLine();
        break;
    case kPageShapeType:
    case kIsAType:
    case kFieldType:
    case kTableType:
    case kTaskConnectType:
        nameLine();
        break;
    default:
        nameLine();
        // Types not listed above get both name lines, except a flow, which gets the entry name
        // alone.
        if (Typ != kFlowType)
            displayLine();
        break;
    }

    // A module is the one type whose extent is left out of a report that is not verbose.
    if (Typ != kModuleType || verbose)
        ReportKeywordLine(kwExtentRectangle, RectValueText(fExtentRect));
    if (verbose)
        ReportKeywordLine(kwhvPosition, PointValueText(fPos));
    // Pictures get no colour or fill line, not even in a verbose report.
    if (Typ != kPictType) {
        // The mask ignores the top byte, so 0x01000000 counts as black and is left out unless the
        // report is verbose.
        if (verbose || (fColor & 0xFFFFFF) != 0)
            ReportKeywordLine(kwColor, ColorValueText(fColor));
        if (verbose || fFill != 0)
            ReportIntLine(kwFill, fFill);
    }
    // Pairs each keyword with a pointer to its link, so the strings are not copied and the lines
    // come out in this order.
    const std::pair<MessageNumber, const std::string *> links[] = {{kwCodeLink, &fCodeLink},
                                                                   {kwSpecLink, &fSpecLink},
                                                                   {kwHTMLLink, &fHTMLLink},
                                                                   {kwTestLink, &fTestLink}};
    for (const auto &[keyword, link] : links)
        if (verbose || !link->empty())
            ReportQuotedLine(keyword, cut255(*link));
    // The organizer lines are written in both modes, even when the values are 0.
    ReportIntLine(kwOrganizerID, fParentOrganizerID);
    ReportIntLine(kwOrganizerPanel, fParentOrganizerPanel);
}
