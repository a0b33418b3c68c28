/*
 * Extends a line with a list of the couples sitting on it and a flag for links to library modules.
 * The list holds shape IDs, so the report looks up each couple's name and position by its number,
 * while copying and storing pass on just the numbers. The flag matters to drawing, which may leave
 * the link out altogether.
 */
#include "shapes/structured/TLink.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"
#include "shapes/storage/XmlLists.h"

namespace {

constexpr std::size_t kMaxReportLine = 255;

} // namespace

void TLink::ILink(const SRect &itsExtent)
{
    ILine(itsExtent);
    // Set after ILine, so that no arrowhead is left whatever the line's own defaults are.
    fNode2Head = kHeadNone;
    fCoupleLst.reset();
    fLibraryLink = false;
}

std::unique_ptr<TDgmShape> TLink::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLine::CloneShape();
    auto &link = static_cast<TLink &>(*clone);
    link.fLibraryLink = fLibraryLink;
    // The clone gets its own list with the same IDs; the couples themselves are not cloned here.
    link.fCoupleLst = CopyTypedBlock(fCoupleLst, kIDlst);
    return clone;
}

bool TLink::IsShown() const
{
    if (!fLibraryLink || fHighlight)
        return true;
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->ShowLibLinks();
}

void TLink::Draw()
{
    if (IsShown())
        TLine::Draw();
}

void TLink::Document()
{
    TLine::Document();
    if (fCoupleLst.isNull())
        return;
    // Whole items only: an item cut in the middle would read back as another couple.
    std::string line = ImportTermText(kwCoupleList);
    // The separator counts towards the 255 characters: with a two-character separator, 253 remain
    // for the keyword and the items.
    const std::size_t room = kMaxReportLine - LineSeparator.size();
    const std::int16_t n = IDlstCount(fCoupleLst);
    // List positions count from 1. The first item that does not fit ends the loop, so the reported
    // couples are an unbroken run from the start of the list, even if a later, shorter one would
    // fit.
    for (std::int16_t i = 1; i <= n; ++i) {
        const std::int16_t id = GetIDlstItem(fCoupleLst, i);
        const std::string item = "  " + QuoteShortString(ShapeNameByID(id)) + "  " + ShapePositionText(id);
        if (line.size() + item.size() > room)
            break;
        line += item;
    }
    ReportAppend(line + LineSeparator);
}

void TLink::WriteToFile(BinaryStream &aFile)
{
    TLine::WriteToFile(aFile);
    aFile.writeUInt8(fLibraryLink ? 1 : 0);
    // Filler; with the flag it makes up the 2 bytes the reader asks for before the list.
    aFile.writeUInt8(0);
    WriteTypedBlock(fCoupleLst, kIDlst, aFile);
}

void TLink::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    aFile.requireBytes(2);
    fLibraryLink = aFile.readUInt8() != 0;
    (void)aFile.readUInt8(); // filler
    ReadTypedBlock(fCoupleLst, kIDlst, aFile);
}

void TLink::WriteToXML(TXMLNode *&DataNode)
{
    TLine::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameBoolValue("LibraryLink", fLibraryLink);
    WriteIDListToXML("CoupleListIDs", e, fCoupleLst);
}

void TLink::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (DataNode && NodeName == "LibraryLink")
        fLibraryLink = DataNode->GetBoolValue();
    else if (DataNode && NodeName == "CoupleListIDs")
        ReadIDListFromXML(DataNode, fCoupleLst);
    else
        TLine::ReadFromXML(NodeName, DataNode);
}
