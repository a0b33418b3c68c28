// The stored forms of a class or entity box: the binary record of every file version, the XML
// element and the diagram report lines. Readers and writers sit side by side.

#include "shapes/classes/TEntity.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/IDList.h"
#include "runtime/records/ItemList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "app/options/AppOptions.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/RecordBytes.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/storage/XmlValues.h"

#include <array>
#include <charconv>

using namespace recordbytes;

namespace {

// Moves the fields of a class box between memory and three outside forms, with one writing path
// for each form and reading paths for binary and XML. The binary side is positional: the file
// version alone decides the record length, the field offsets and which blocks follow, so
// WriteToFileForVersion and ReadFromFile must branch at the same version numbers and in the same
// order. The XML side goes by name, one element per call of ReadFromXML, so order does not matter
// there. Interface names, rectangles and sides live in three parallel lists that share an index,
// and the code that reads or writes them has to keep them in step.
constexpr int kRecordBytes = 28;
// Length for versions 610 to 743: the record stops after fClassPresentation at bytes 16 and 17, so
// it has no child diagram.
constexpr int kRecord610Bytes = 18;
// Length for versions 744 to 909, which adds fChildDgm at bytes 18 and 19.
constexpr int kRecord744Bytes = 20;
// Length below version 610: the record stops after fClassType at bytes 8 and 9, without export
// control, persistence, concurrency or presentation.
constexpr int kOldRecordBytes = 10;
constexpr ListLayout kRectLayout{kRectsRec, 2, 2, 8, 32767};
constexpr MessageNumber kUnexpectedXmlData = 2743;

std::string cut255(const std::string &text)
{
    return platform::cutCp1252(text, 255); // never half a letter held as a reference
}

// Zero means there is no word for the value. Document tests for it and leaves the line out, so a
// stored 0 or 3 gives no persistence line even in a verbose report.
MessageNumber persistenceWord(std::int16_t v)
{
    return v == 1 ? pwPersistent : v == 2 ? pwTransient : 0;
}

MessageNumber concurrencyWord(std::int16_t v)
{
    switch (v) {
    case 1:
        return pwSequential;
    case 2:
        return pwGuarded;
    case 3:
        return pwSynchronous;
    case 4:
        return pwActive;
    default:
        return 0;
    }
}

// Values 1 to 5 and 6 have words of their own, while 101 to 109 are numbered rules found by
// offset: 103 gives pwPresentationRule1 + 2. The nine rule messages must therefore stay
// consecutive and in order. Other values give 0, and Document then writes no line.
MessageNumber presentationWord(std::int16_t v)
{
    switch (v) {
    case 1:
        return pwSuppressed;
    case 2:
        return pwNormal;
    case 3:
        return pwCustomized;
    case 4:
        return pwDescription;
    case 5:
        return pwPKandFK;
    case 6:
        return pwPKandAttrs;
    default:
        return v >= 101 && v <= 109 ? MessageNumber(pwPresentationRule1 + (v - 101)) : 0;
    }
}

// A list on one report line: the keyword, the count, and each entry quoted. The line is written
// whole, so a long list is not cut in the middle of an entry.
void reportListLine(MessageNumber keyword, const TypedBlock &list)
{
    // An empty list leaves no line at all, not a count of zero, and this holds in a verbose report
    // too.
    const std::int16_t count = ListNameCount(list);
    if (count <= 0)
        return;
    std::string line = "..." + ImportTermText(keyword) + "  " + std::to_string(count);
    for (std::int16_t i = 1; i <= count; ++i)
        line += "  " + QuoteShortString(GetListName(list, i));
    line += LineSeparator;
    ReportAppend(line);
}

} // namespace

// Report --------------------------------------------------------------------------------------------

void TEntity::Document()
{
    TExplodeNode::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (verbose || fClassType != kSimpleClass) {
        if (const MessageNumber word = ClassStyleKeywordNumber(fClassType))
            ReportWordLine(kwClassType, word);
    }
    // The range test applies to verbose reports as well, so AccessTermNumber is only asked about 1
    // to 4 and a stored 0 gives no line.
    if ((verbose || fClassExportControl != 1) && fClassExportControl >= 1 && fClassExportControl <= 4)
        ReportWordLine(kwClassExportControl, AccessTermNumber(fClassExportControl));
    if (verbose || fClassPersistence != 2) {
        if (const MessageNumber word = persistenceWord(fClassPersistence))
            ReportWordLine(kwClassPersistence, word);
    }
    if (verbose || fClassConcurrency != 1) {
        if (const MessageNumber word = concurrencyWord(fClassConcurrency))
            ReportWordLine(kwClassConcurrency, word);
    }
    if (verbose || fClassFormalParameter)
        ReportWordLine(kwParameterization, fClassFormalParameter ? pwFormal : pwActual);
    if (verbose || fClassProperty != 1)
        ReportWordLine(kwProperty, PropertyTermNumber(fClassProperty));
    // The four texts share one rule: a verbose report shows them even when empty, as an empty
    // quoted text, and a short one leaves the empty ones out.
    const std::pair<MessageNumber, std::string> texts[] = {{kwClassParameters, StrBlockText(fClassParameters)},
                                                           {kwClassCardinality, StrBlockText(fClassCardinality)},
                                                           {kwClassSpace, StrBlockText(fClassSpace)},
                                                           {kwStereoType, StereoTypeText()}};
    for (const auto &[keyword, text] : texts)
        if (verbose || !text.empty())
            ReportQuotedLine(keyword, text);
    // Presentation does not depend on verbose: it is written whenever the value has a word.
    if (const MessageNumber word = presentationWord(fClassPresentation))
        ReportWordLine(kwClassPresentation, word);
    if (fAutoSizeOverride)
        ReportWordLine(kwAutoSizeOverride, pwOn);
    // Everything below, from compartments to multiplicity, is reported for the UML method only.
    // Boxes of other methods end here even when their lists hold data.
    if (fMethod != kUMLMethod)
        return;
    reportListLine(kwAttributeCompartment, fAttrCompartmentStr);
    reportListLine(kwOperationCompartment, fOperCompartmentStr);
    reportListLine(kwPropertyCompartment, fPropertyCompartmentStr);
    reportListLine(kwEventCompartment, fEventCompartmentStr);
    reportListLine(kwInterfaceLollipop, fInterfaceStrs);
    if (!fInterfaceRects.isNull()) {
        // The number of pairs comes from the rectangles, not from the names, and is capped at
        // kMaxInterfaces. The capped count is the one written, so it agrees with the rectangle and
        // side lines that follow it.
        const std::int16_t rects = std::min<std::int16_t>(RectArrayCount(fInterfaceRects), kMaxInterfaces);
        ReportIntLine(kwNumInterfaceRect, rects);
        for (std::int16_t i = 1; i <= rects; ++i) {
            ReportKeywordLine(kwInterfaceRectangle, RectValueText(RectArrayItem(fInterfaceRects, i)));
            ReportIntLine(kwInterfaceSide, GetIDlstItem(fInterfaceSides, i));
        }
    }
    reportListLine(kwPort, fPortStrs);
    if (fMultiplicity != 0)
        ReportIntLine(kwMultiplicity, fMultiplicity);
}

// Binary --------------------------------------------------------------------------------------------

void TEntity::WriteToFile(BinaryStream &aFile)
{
    WriteToFileForVersion(aFile, ProgramVersion);
}

// Writes the box as a file of the given version would hold it. Data the version has no place for
// is dropped without notice: below 1000 the multiplicity and ports are lost, below 910 the
// property and event compartments, below 700 the interfaces. The order is shape base, fixed
// record, name blocks, then typed blocks, and ReadFromFile consumes them in that same order.
void TEntity::WriteToFileForVersion(BinaryStream &aFile, std::int16_t version)
{
    classshapes::WriteShapeBaseForVersion(*this, aFile, version);
    // Starts as all zeros, so the bytes no field uses, such as 23, 26 and 27 of the long record,
    // go to the file as 0 and not as leftover memory.
    std::array<std::uint8_t, kRecordBytes> b{};
    int bytes = kRecordBytes;
    putBe16(&b[0], fExplosionType);
    b[2] = fRoundedClass ? 1 : 0;
    b[3] = fShowAttributes ? 1 : 0;
    b[4] = fShowOperations ? 1 : 0;
    if (version >= 910) {
        // From 910 on, two more flags sit at bytes 5 and 6, which moves all later fields up by
        // two: fClassType is at 10 here but at 8 in the older layout. Offsets cannot be shared
        // between the branches.
        b[5] = fShowProperties ? 1 : 0;
        b[6] = fShowEvents ? 1 : 0;
        b[7] = fClassFormalParameter ? 1 : 0;
        putBe16(&b[8], fClassProperty);
        putBe16(&b[10], fClassType);
        putBe16(&b[12], fClassExportControl);
        putBe16(&b[14], fClassPersistence);
        putBe16(&b[16], fClassConcurrency);
        putBe16(&b[18], fClassPresentation);
        putBe16(&b[20], fChildDgm);
        // The byte is present in every record from 910 on but carries the flag only from 1200.
        // Older targets get 0, and the reader ignores it for them as well.
        b[22] = version >= 1200 && fAutoSizeOverride ? 1 : 0;
        putBe16(&b[24], version >= 1000 ? fMultiplicity : std::int16_t(0));
    } else {
        b[5] = fClassFormalParameter ? 1 : 0;
        putBe16(&b[6], fClassProperty);
        putBe16(&b[8], fClassType);
        putBe16(&b[10], fClassExportControl);
        putBe16(&b[12], fClassPersistence);
        putBe16(&b[14], fClassConcurrency);
        putBe16(&b[16], fClassPresentation);
        putBe16(&b[18], fChildDgm);
        // The older layouts are prefixes of one another, so the whole buffer is filled once and
        // only its first part is written. For version 700 that is 18 bytes, and the fChildDgm just
        // stored at 18 is left off.
        bytes = version < 610 ? kOldRecordBytes : version < 744 ? kRecord610Bytes : kRecord744Bytes;
    }
    aFile.writeBytes(b.data(), bytes);
    WriteNameBlocks(aFile);
    // The blocks from here on are told apart by position alone. Adding, removing or swapping one
    // for some version needs the same change in ReadFromFile, or every later block is read into
    // the wrong field.
    WriteTypedBlock(fFileName, kStrBlock, aFile);
    WriteTypedBlock(fKey, kStrBlock, aFile);
    WriteTypedBlock(fClassParameters, kStrBlock, aFile);
    if (version < 610)
        return;
    WriteTypedBlock(fClassCardinality, kStrBlock, aFile);
    WriteTypedBlock(fClassSpace, kStrBlock, aFile);
    WriteTypedBlock(fStereoType, kStrBlock, aFile);
    WriteTypedBlock(fAttrCompartmentStr, kKeyStrlst, aFile);
    WriteTypedBlock(fOperCompartmentStr, kKeyStrlst, aFile);
    if (version < 700)
        return;
    if (version >= 800) {
        WriteTypedBlock(fInterfaceStrs, kKeyStrlst, aFile);
    } else {
        // Files before 800 kept interface names of 100 characters.
        TypedBlock shortNames;
        const std::int16_t n = ListNameCount(fInterfaceStrs);
        // The list is rebuilt as a count in the first two bytes followed by slots of equal size,
        // entry i starting at 2 + (i - 1) * kStr101Bytes. With no names, or if the allocation
        // fails, shortNames stays unallocated, but the block is still written so that the
        // rectangles and sides after it keep their places.
        if (!fInterfaceStrs.isNull() && AllocBlock(shortNames, 2 + std::int64_t(n) * kStr101Bytes)) {
            shortNames.setInt16At(0, n);
            for (std::int16_t i = 1; i <= n; ++i)
                shortNames.setShortStringAt(2 + std::int64_t(i - 1) * kStr101Bytes, kStr101Bytes,
                                            GetListName(fInterfaceStrs, i));
        }
        WriteTypedBlock(shortNames, kOldKeyStrlst, aFile);
    }
    WriteTypedBlock(fInterfaceRects, kRectsRec, aFile);
    WriteTypedBlock(fInterfaceSides, kIDlst, aFile);
    if (version < 910)
        return;
    WriteTypedBlock(fPropertyCompartmentStr, kKeyStrlst, aFile);
    WriteTypedBlock(fEventCompartmentStr, kKeyStrlst, aFile);
    if (version >= 1000)
        WriteTypedBlock(fPortStrs, kKeyStrlst, aFile);
}

// Reads the fixed record of files before 910. recordBytes must be one of the three old lengths, as
// the buffer holds no more than kRecord744Bytes. Fields that the given length does not reach are
// not assigned and keep the values they had before the call.
void TEntity::readOldRecord(BinaryStream &aFile, int recordBytes)
{
    std::array<std::uint8_t, kRecord744Bytes> b{};
    aFile.requireBytes(recordBytes);
    aFile.readBytes(b.data(), recordBytes);
    fExplosionType = be16(&b[0]);
    fRoundedClass = b[2] != 0;
    fShowAttributes = b[3] != 0;
    fShowOperations = b[4] != 0;
    fClassFormalParameter = b[5] != 0;
    fClassProperty = be16(&b[6]);
    fClassType = be16(&b[8]);
    // A 10-byte record ends with fClassType. Without this test the zeros of the unfilled buffer
    // would overwrite the four fields with 0.
    if (recordBytes >= kRecord610Bytes) {
        fClassExportControl = be16(&b[10]);
        fClassPersistence = be16(&b[12]);
        fClassConcurrency = be16(&b[14]);
        fClassPresentation = be16(&b[16]);
    }
    if (recordBytes >= kRecord744Bytes)
        fChildDgm = be16(&b[18]);
}

// Reads the three parallel interface lists in the order they were written. longNames is true from
// version 800; earlier files hold the names in the shorter slots, which ReadShortNameList turns
// into the list kept in memory.
void TEntity::readInterfacesBlock(BinaryStream &aFile, bool longNames)
{
    if (longNames)
        ReadTypedBlock(fInterfaceStrs, kKeyStrlst, aFile);
    else
        ReadShortNameList(fInterfaceStrs, aFile);
    ReadTypedBlock(fInterfaceRects, kRectsRec, aFile);
    ReadTypedBlock(fInterfaceSides, kIDlst, aFile);
}

// Mirrors WriteToFileForVersion, but takes the version from DocumentFileVersion, which must be set
// before any shape is read. A wrong value there shifts all that follows, since neither the record
// nor the blocks are checked against the version here.
void TEntity::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    const std::int16_t version = DocumentFileVersion;
    if (version >= 910) {
        std::array<std::uint8_t, kRecordBytes> b{};
        aFile.requireBytes(kRecordBytes);
        aFile.readBytes(b.data(), kRecordBytes);
        fExplosionType = be16(&b[0]);
        fRoundedClass = b[2] != 0;
        fShowAttributes = b[3] != 0;
        fShowOperations = b[4] != 0;
        fShowProperties = b[5] != 0;
        fShowEvents = b[6] != 0;
        fClassFormalParameter = b[7] != 0;
        fClassProperty = be16(&b[8]);
        fClassType = be16(&b[10]);
        fClassExportControl = be16(&b[12]);
        fClassPersistence = be16(&b[14]);
        fClassConcurrency = be16(&b[16]);
        fClassPresentation = be16(&b[18]);
        fChildDgm = be16(&b[20]);
        // Files from 910 to 1199 have this byte too, but it has no meaning there, so the flag is
        // set to false whatever the byte holds. The multiplicity is treated the same way below
        // 1000.
        fAutoSizeOverride = version >= 1200 && b[22] != 0;
        fMultiplicity = version >= 1000 ? be16(&b[24]) : std::int16_t(0);
    } else {
        readOldRecord(aFile, version < 610 ? kOldRecordBytes : version < 744 ? kRecord610Bytes : kRecord744Bytes);
    }
    ReadNameBlocks(aFile);
    ReadTypedBlock(fFileName, kStrBlock, aFile);
    ReadTypedBlock(fKey, kStrBlock, aFile);
    ReadTypedBlock(fClassParameters, kStrBlock, aFile);
    // The nested tests follow the early returns of the writer: 610 adds the texts and two
    // compartments, 700 the interfaces, 910 two more compartments and 1000 the ports. A file of
    // version 750 thus ends with the interface sides.
    if (version >= 610) {
        ReadTypedBlock(fClassCardinality, kStrBlock, aFile);
        ReadTypedBlock(fClassSpace, kStrBlock, aFile);
        ReadTypedBlock(fStereoType, kStrBlock, aFile);
        ReadTypedBlock(fAttrCompartmentStr, kKeyStrlst, aFile);
        ReadTypedBlock(fOperCompartmentStr, kKeyStrlst, aFile);
        if (version >= 700)
            readInterfacesBlock(aFile, version >= 800);
    }
    if (version >= 910) {
        ReadTypedBlock(fPropertyCompartmentStr, kKeyStrlst, aFile);
        ReadTypedBlock(fEventCompartmentStr, kKeyStrlst, aFile);
        if (version >= 1000)
            ReadTypedBlock(fPortStrs, kKeyStrlst, aFile);
    }
    // Runs only after all three lists are in, since they belong together by index. One list being
    // present is enough, so a file with, say, names but no rectangles is settled too.
    if (!fInterfaceStrs.isNull() || !fInterfaceRects.isNull() || !fInterfaceSides.isNull())
        settleInterfaces();
}

// XML -----------------------------------------------------------------------------------------------

void TEntity::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call because DataNode is passed by reference and the base may have set
    // it to the element that the children belong under.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    e->CreateChildNodeNameIntValue("ChildDiagramID", fChildDgm);
    e->CreateChildNodeNameBoolValue("RoundedClass", fRoundedClass);
    e->CreateChildNodeNameBoolValue("AutoSizeOverride", fAutoSizeOverride);
    e->CreateChildNodeNameBoolValue("ClassFormalParameter", fClassFormalParameter);
    e->CreateChildNodeNameIntValue("ClassProperty", fClassProperty);
    e->CreateChildNodeNameIntValue("ClassType", fClassType);
    // The tag is the short form. ReadFromXML accepts this and the longer ClassExportControl for
    // the same field, and does likewise for persistence and concurrency.
    e->CreateChildNodeNameIntValue("ExportControl", fClassExportControl);
    e->CreateChildNodeNameIntValue("Persistence", fClassPersistence);
    e->CreateChildNodeNameIntValue("Concurrency", fClassConcurrency);
    e->CreateChildNodeNameIntValue("ClassPresentation", fClassPresentation);
    WriteNamesToXML(e);
    e->CreateChildNodeNameValue("ClassParameters", StrBlockText(fClassParameters));
    e->CreateChildNodeNameValue("ClassCardinality", StrBlockText(fClassCardinality));
    e->CreateChildNodeNameValue("ClassSpace", StrBlockText(fClassSpace));
    e->CreateChildNodeNameValue("ClassStereoType", StereoTypeText());
    e->CreateChildNodeNameIntValue("Multiplicity", fMultiplicity);
    WriteStringListToXML("AttributeCompartmentStrings", e, fAttrCompartmentStr);
    WriteStringListToXML("OperationCompartmentStrings", e, fOperCompartmentStr);
    WriteStringListToXML("PropertyCompartmentStrings", e, fPropertyCompartmentStr);
    WriteStringListToXML("EventCompartmentStrings", e, fEventCompartmentStr);
    WriteStringListToXML("PortStrings", e, fPortStrs);
    // With no interfaces the element is left out altogether, so readInterfacesXml is not called
    // when such a box is read back.
    const std::int16_t n = InterfaceCount();
    if (n <= 0)
        return;
    TXMLNode *list = e->CreateChildNode(0, kXmlElement);
    list->SetAttribute("Name", "Interfaces");
    // The reader treats this count as the upper limit on the children it accepts, so it has to
    // match the number of items written below.
    list->SetAttribute("Count", std::to_string(n));
    for (std::int16_t i = 1; i <= n; ++i) {
        const SRect r = InterfaceRect(i);
        TXMLNode *item = list->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "Interface");
        item->SetAttribute("String", InterfaceName(i));
        item->SetAttribute("Top", std::to_string(r.Top));
        item->SetAttribute("Left", std::to_string(r.Left));
        item->SetAttribute("Bottom", std::to_string(r.Bottom));
        item->SetAttribute("Right", std::to_string(r.Right));
        item->SetAttribute("Side", std::to_string(InterfaceSide(i)));
    }
}

// "Interfaces" holds at most what a box can: a count outside 0 to 100, or more children than the
// count, is cut to what fits and noted as unexpected data. Only interfaces that are present are
// made, so a short list leaves no blank lollipops behind.
void TEntity::readInterfacesXml(const TXMLNode *element)
{
    const std::string countText = element->Attribute("Count");
    long count = 0;
    const auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (error != std::errc() || end != countText.data() + countText.size()) {
        // Digits too large for a long are still a number, so they are treated as a count over the
        // limit: 101, which the next test cuts to 100. Empty text, trailing characters as in
        // "12x", or a negative number too large to hold are refused with an exception.
        if (error == std::errc::result_out_of_range && !countText.empty() && countText[0] != '-')
            count = kMaxInterfaces + 1L;
        else
            throw XmlConversionError("Interfaces: the attribute \"Count\" is not a number");
    }
    // A count of 150 becomes 100 and a count of -3 becomes 0, and LastError is set in both cases.
    // Reading goes on, so the rest of the document is not lost.
    if (count < 0 || count > kMaxInterfaces) {
        LastError = kUnexpectedXmlData;
        count = std::clamp<long>(count, 0, kMaxInterfaces);
    }
    struct Read {
        std::string name;
        SRect rect;
        std::int16_t side;
    };
    // Everything is parsed into this vector before the members are touched. An exception on the
    // way leaves the interfaces the box already had as they were.
    std::vector<Read> items;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (element->IterateChildren(position, child)) {
        if (child->fNodeType != kXmlElement || child->Tag() != "Interface")
            continue;
        // Tested before the child is examined: with a count of 2, a third Interface child sets
        // LastError and ends the loop. Skipped nameless children were never added to items, so
        // they do not use up the count.
        if (long(items.size()) >= count) {
            LastError = kUnexpectedXmlData;
            break;
        }
        Read r;
        r.name = child->Attribute("String");
        if (r.name.empty())
            continue; // a nameless interface is none, and would put the lists out of step
        r.name = platform::cutCp1252(r.name, 200);
        r.rect.Top = RequiredInt16Attribute(child, "Top");
        r.rect.Left = RequiredInt16Attribute(child, "Left");
        r.rect.Bottom = RequiredInt16Attribute(child, "Bottom");
        r.rect.Right = RequiredInt16Attribute(child, "Right");
        r.side = RequiredInt16Attribute(child, "Side");
        items.push_back(std::move(r));
    }
    // The old lists are dropped together and refilled in one loop, one entry to each list per
    // interface, so index i means the same interface in all three. Adding to just one of them
    // would pair names with the wrong rectangles and sides.
    fInterfaceStrs.reset();
    fInterfaceRects.reset();
    fInterfaceSides.reset();
    itemlist::create(fInterfaceRects, kRectLayout);
    itemlist::create(fInterfaceSides, listlayout::ids);
    for (const Read &r : items) {
        AddListName(fInterfaceStrs, r.name);
        AddToRectArray(fInterfaceRects, r.rect);
        AddToIDlst(fInterfaceSides, r.side, true);
    }
}

// Called with one named element at a time, it tries the tables of integers, flags and lists, then
// the name and key reader, then the single texts. Names not claimed here go on to TExplodeNode.
// Fields whose element is absent are not touched, so they keep their earlier values.
void TEntity::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // The branches below all use DataNode, so a null one is handed to the base class before any of
    // them can run.
    if (!DataNode) {
        TExplodeNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    // Two tags may point at one field, so if an element has both, the one read last wins.
    const std::pair<const char *, std::int16_t *> ints[] = {
        {"ExplosionType", &fExplosionType},         {"ChildDiagramID", &fChildDgm},
        {"ClassProperty", &fClassProperty},         {"ClassType", &fClassType},
        {"ExportControl", &fClassExportControl},    {"ClassExportControl", &fClassExportControl},
        {"Persistence", &fClassPersistence},        {"ClassPersistence", &fClassPersistence},
        {"Concurrency", &fClassConcurrency},        {"ClassConcurrency", &fClassConcurrency},
        {"ClassPresentation", &fClassPresentation}, {"Multiplicity", &fMultiplicity}};
    for (const auto &[tag, field] : ints)
        if (NodeName == tag) {
            *field = DataNode->GetSmallIntValue();
            return;
        }
    const std::pair<const char *, bool *> flags[] = {{"RoundedClass", &fRoundedClass},
                                                     {"AutoSizeOverride", &fAutoSizeOverride},
                                                     {"ClassFormalParameter", &fClassFormalParameter}};
    for (const auto &[tag, field] : flags)
        if (NodeName == tag) {
            *field = DataNode->GetBoolValue();
            return;
        }
    const std::pair<const char *, TypedBlock *> lists[] = {{"AttributeCompartmentStrings", &fAttrCompartmentStr},
                                                           {"OperationCompartmentStrings", &fOperCompartmentStr},
                                                           {"PropertyCompartmentStrings", &fPropertyCompartmentStr},
                                                           {"EventCompartmentStrings", &fEventCompartmentStr},
                                                           {"PortStrings", &fPortStrs}};
    for (const auto &[tag, field] : lists)
        if (NodeName == tag) {
            ReadStringListFromXML(DataNode, *field);
            return;
        }
    // True means the element was one of the name or key elements and has been consumed. It must
    // then stop here, or the base class would be given it a second time.
    if (ReadNameKeyFromXML(NodeName, DataNode))
        return;
    // Each text is cut to 255 before it is stored, the limit that cut255 applies to all four.
    if (NodeName == "ClassParameters")
        AssignStrBlock(fClassParameters, cut255(DataNode->GetValue()));
    else if (NodeName == "ClassCardinality")
        AssignStrBlock(fClassCardinality, cut255(DataNode->GetValue()));
    else if (NodeName == "ClassSpace")
        AssignStrBlock(fClassSpace, cut255(DataNode->GetValue()));
    else if (NodeName == "ClassStereoType")
        SetStereoType(cut255(DataNode->GetValue()));
    else if (NodeName == "Interfaces")
        readInterfacesXml(DataNode);
    else
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
