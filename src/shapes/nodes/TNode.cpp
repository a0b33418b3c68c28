/*
 * Keeps the state shared by shapes that lines attach to and, on top of it, the link of a node that
 * explodes into a diagram or an external target. Each class level sets up, clones and reports its
 * own fields and calls the level below first. Names, line lists, file names and keys are held in
 * typed blocks, so cloning copies them block by block, while plain values are assigned. The report
 * path runs from Document through DocumentExplosion, which takes the explosion type as an argument
 * and turns it into a keyword.
 */
#include "shapes/nodes/TNode.h"

#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"
#include "shapes/storage/XmlLists.h"

#include <algorithm>
#include <cstring>

void TNode::INode(const SRect &itsExtent)
{
    IShape(itsExtent);
    fLinelst.reset();
    fBorder = true;
}

std::unique_ptr<TDgmShape> TNode::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    // The cast relies on the base clone being an object of the same class as this one, so each
    // subclass can fill in its own fields on the way back up.
    auto &node = static_cast<TNode &>(*clone);
    node.fLinelst = CopyTypedBlock(fLinelst, kIDlst);
    node.fBorder = fBorder;
    return clone;
}

void TNode::WriteNameBlocks(BinaryStream &aFile)
{
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
}

void TNode::ReadNameBlocks(BinaryStream &aFile)
{
    // The reads must follow the order of the writes. Entry name and display name share one block
    // kind, so swapping them could not be noticed by kind.
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
}

void TNode::WriteNamesToXML(TXMLNode *element)
{
    element->CreateChildNodeNameValue("EntryName", EntryName());
    element->CreateChildNodeNameValue("DisplayName", DisplayName());
    WriteIDListToXML("LineListIDs", element, fLinelst);
}

// Answering false leaves the element to the caller, which can then test it against the keys of its
// own class.
bool TNode::ReadNameKeyFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (NodeName == "EntryName")
        SetEntryName(DataNode->GetValue());
    else if (NodeName == "DisplayName")
        SetDisplayName(DataNode->GetValue());
    else if (NodeName == "LineListIDs")
        ReadIDListFromXML(DataNode, fLinelst);
    else
        return false;
    return true;
}

MessageNumber ExplosionKeyword(std::int16_t explosionType)
{
    switch (explosionType) {
    case kNoExplosion:
        return pwNoExplosion;
    case kDFDExplosion:
        return pwDFDExplosion;
    case kDescriptionExplosion:
        return pwDescriptionExplosion;
    case kDesignExplosion:
        return pwDesignExplosion;
    case kERDExplosion:
        return pwERDExplosion;
    case kSTDExplosion:
        return pwSTDExplosion;
    case kTaskExplosion:
        return pwTaskExplosion;
    case kObjectExplosion:
        return pwObjectExplosion;
    case kPathExplosion:
        return pwPathExplosion;
    case kExternalExplosion:
        return pwExternalExplosion;
    case kScreenExplosion:
        return pwScreenExplosion;
    default:
        return 0;
    }
}

void TExplodeNode::IExplodeNode(const SRect &itsExtent)
{
    INode(itsExtent);
    fExplosionType = kNoExplosion;
    fChildDgm = 0;
    fFileName.reset();
    fFileNumber = 0;
    fKey.reset();
    fNumber = 0;
    std::memset(fFileType, 0, sizeof fFileType);
}

std::unique_ptr<TDgmShape> TExplodeNode::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    // fLinelst and fBorder were already copied by TNode::CloneShape; a field added to this class
    // has to be added here too, or clones keep its default.
    auto &node = static_cast<TExplodeNode &>(*clone);
    node.fExplosionType = fExplosionType;
    node.fChildDgm = fChildDgm;
    node.fFileNumber = fFileNumber;
    node.fNumber = fNumber;
    std::memcpy(node.fFileType, fFileType, sizeof fFileType);
    node.fFileName = CopyTypedBlock(fFileName, kStrBlock);
    node.fKey = CopyTypedBlock(fKey, kStrBlock);
    return clone;
}

std::string TExplodeNode::FileName() const
{
    return StrBlockText(fFileName);
}

std::string TExplodeNode::Key() const
{
    return StrBlockText(fKey);
}

void TExplodeNode::SetFileName(const std::string &name)
{
    AssignStrBlock(fFileName, name);
}

void TExplodeNode::SetKey(const std::string &key)
{
    AssignStrBlock(fKey, key);
}

void TExplodeNode::SetFileType(const std::string &type)
{
    // The four bytes carry no terminator. A shorter type is padded with zero bytes and a longer
    // one is cut: "12" is kept as '1', '2', 0, 0.
    std::memset(fFileType, 0, sizeof fFileType);
    std::memcpy(fFileType, type.data(), std::min(type.size(), sizeof fFileType));
}

bool TExplodeNode::HasExplosionTarget() const
{
    if (FileName().empty())
        return false;
    const std::string type = FileType();
    // FileType gives exactly four characters, so type[3] can be read without a length test. With a
    // file name set, "0003" is enough by itself, while "0000" or "0010" still needs a key.
    if (type.compare(0, 3, "000") == 0 && type[3] >= '1' && type[3] <= '9')
        return true;
    return !Key().empty();
}

void TExplodeNode::Document()
{
    DocumentExplosion(fExplosionType);
}

void TExplodeNode::DocumentExplosion(std::int16_t explosionType)
{
    TDgmShape::Document();
    const bool verbose = CurrentDocumentVerbose();
    // Bars and simple modules get no explosion line, but they go on to the path line below.
    if (Typ != kCBarType && Typ != kSimpleModuleType) {
        const MessageNumber term = ExplosionKeyword(explosionType);
        // Term 0 means that the type has no keyword, so it is not looked up and the line starts
        // with an empty one.
        const std::string keyword = term ? ImportTermText(term) : std::string();
        // An external explosion leads out of the document, so fChildDgm is not used to find a
        // title.
        const std::string title = explosionType == kExternalExplosion ? std::string() : DiagramTitleByNumber(fChildDgm);
        ReportKeywordLine(kwExplosionType, keyword + "  " + QuoteShortString(title));
    }
    const std::string file = FileName(), key = Key();
    if (verbose || !file.empty() || !key.empty())
        ReportKeywordLine(kwSpecificationPath, QuoteShortString(file) + "  " + QuoteShortString(key));
    // Outside a verbose report a number of 0 counts as not set and is left out; the four types
    // named here never report one.
    if ((verbose || fNumber != 0) && Typ != kCBarType && Typ != kPathType && Typ != kButtonType && Typ != kMenuType)
        ReportIntLine(kwNumber, fNumber);
}
