// The stored forms of a class connection: the binary record of every file version, the XML
// element and the diagram report lines. Readers and writers sit side by side.

#include "shapes/classes/TConnection.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "app/options/AppOptions.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/classes/TEntity.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/RecordBytes.h"

#include <array>

using namespace recordbytes;

namespace {

// The fixed part is three 8-byte rectangles (24), four 16-bit numbers (8) and five more rectangles
// (40), 72 bytes in all. The old layout is simply its first 32 bytes, ending after the two
// properties, so the offsets below that point must stay the same for every version.
constexpr int kRecordBytes = 72;
constexpr int kOldRecordBytes = 32;

// Only the XML reader uses this, to bring an element's text down to 255 before it goes into a
// string block.
std::string cut255(const std::string &text)
{
    return platform::cutCp1252(text, 255); // never half a letter held as a reference
}

} // namespace

// Binary --------------------------------------------------------------------------------------------

void TConnection::WriteToFile(BinaryStream &aFile)
{
    WriteToFileForVersion(aFile, ProgramVersion);
}

// The record has no tags: the shape base, the line record, the fixed bytes and then the texts
// follow one another, and ReadFromFile finds each part by its position alone. Any change in order
// or size here needs the same change there, under a version test.
void TConnection::WriteToFileForVersion(BinaryStream &aFile, std::int16_t version)
{
    classshapes::WriteShapeBaseForVersion(*this, aFile, version);
    WriteLineRecord(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    putRect(&b[0], fDisplayNameRect);
    putRect(&b[8], fTerminationNameRect);
    putRect(&b[16], fCardinality2Rect);
    putBe16(&b[24], fNode1ExportControl);
    putBe16(&b[26], fNode2ExportControl);
    putBe16(&b[28], fNode1Property);
    putBe16(&b[30], fNode2Property);
    putRect(&b[32], fRole1NameRect);
    putRect(&b[40], fRole1QualifierRect);
    putRect(&b[48], fRole2NameRect);
    putRect(&b[56], fRole2QualifierRect);
    putRect(&b[64], fStereoTypeRect);
    // Layouts before 610 have no place for role texts, qualifiers or the stereotype, nor for their
    // rectangles. The five rectangles already put at bytes 32 to 71 are left out by the shorter
    // length, and just two texts follow.
    if (version < 610) {
        aFile.writeBytes(b.data(), kOldRecordBytes);
        WriteTypedBlock(fTerminationName, kStrBlock, aFile);
        WriteTypedBlock(fCardinality2Name, kStrBlock, aFile);
        return;
    }
    aFile.writeBytes(b.data(), kRecordBytes);
    // The two ends alternate: name 1, name 2, cardinality 1, cardinality 2 and so on. ReadFromFile
    // repeats this list, and since all the entries have one type, a swap in one of the two lists
    // would still compile and put texts in the wrong fields.
    for (TypedBlock *block :
         {&fTerminationName, &fCardinality2Name, &fRole1Name, &fRole2Name, &fRole1Cardinality, &fRole2Cardinality,
          &fRole1Constraint, &fRole2Constraint, &fRole1Qualifier, &fRole2Qualifier, &fStereoType})
        WriteTypedBlock(*block, kStrBlock, aFile);
}

// DocumentFileVersion, not an argument, selects the layout, so it must hold the version of the
// file being read before this is called.
void TConnection::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    const bool current = DocumentFileVersion >= 610;
    const int bytes = current ? kRecordBytes : kOldRecordBytes;
    // Zeroed in full, although an old file fills just the first 32 bytes.
    std::array<std::uint8_t, kRecordBytes> b{};
    aFile.requireBytes(bytes);
    aFile.readBytes(b.data(), bytes);
    fDisplayNameRect = rectAt(&b[0]);
    fTerminationNameRect = rectAt(&b[8]);
    fCardinality2Rect = rectAt(&b[16]);
    fNode1ExportControl = be16(&b[24]);
    fNode2ExportControl = be16(&b[26]);
    fNode1Property = be16(&b[28]);
    fNode2Property = be16(&b[30]);
    // For an old file the role rectangles, role texts and stereotype are not touched, so they keep
    // the values the object had before the read.
    if (current) {
        fRole1NameRect = rectAt(&b[32]);
        fRole1QualifierRect = rectAt(&b[40]);
        fRole2NameRect = rectAt(&b[48]);
        fRole2QualifierRect = rectAt(&b[56]);
        fStereoTypeRect = rectAt(&b[64]);
        for (TypedBlock *block :
             {&fTerminationName, &fCardinality2Name, &fRole1Name, &fRole2Name, &fRole1Cardinality, &fRole2Cardinality,
              &fRole1Constraint, &fRole2Constraint, &fRole1Qualifier, &fRole2Qualifier, &fStereoType})
            ReadTypedBlock(*block, kStrBlock, aFile);
    } else {
        ReadTypedBlock(fTerminationName, kStrBlock, aFile);
        ReadTypedBlock(fCardinality2Name, kStrBlock, aFile);
    }
    // Older files kept the first cardinality of other notations as the entry name.
    if (DocumentFileVersion < 720 && fMethod != kUMLMethod) {
        // This test is separate from the one at 610: a file of version 650 reads the full record
        // and still has its name moved here. The move replaces whatever display name was read, and
        // the reset makes sure the entry name ends empty, so the text does not show up in both
        // places.
        fDisplayName = std::move(fEntryName);
        fEntryName.reset();
    }
}

// XML -----------------------------------------------------------------------------------------------

void TConnection::WriteToXML(TXMLNode *&DataNode)
{
    TLine::WriteToXML(DataNode);
    // The base call takes the pointer by reference and may change it, so the node is picked up
    // only afterwards.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameRectValue("DisplayNameRectangle", fDisplayNameRect);
    e->CreateChildNodeNameRectValue("TerminationNameRectangle", fTerminationNameRect);
    e->CreateChildNodeNameRectValue("Cardinality2Rectangle", fCardinality2Rect);
    e->CreateChildNodeNameIntValue("Node1ExportControl", fNode1ExportControl);
    e->CreateChildNodeNameIntValue("Node2ExportControl", fNode2ExportControl);
    e->CreateChildNodeNameIntValue("Node1Property", fNode1Property);
    e->CreateChildNodeNameIntValue("Node2Property", fNode2Property);
    e->CreateChildNodeNameRectValue("Role1NameRectangle", fRole1NameRect);
    e->CreateChildNodeNameRectValue("Role1QualifierRectangle", fRole1QualifierRect);
    e->CreateChildNodeNameRectValue("Role2NameRectangle", fRole2NameRect);
    e->CreateChildNodeNameRectValue("Role2QualifierRectangle", fRole2QualifierRect);
    e->CreateChildNodeNameRectValue("StereoTypeRectangle", fStereoTypeRect);
    // The tags are the contract with ReadFromXML, which compares them letter for letter. A tag
    // changed on one side only would no longer match there and would go to TLine instead of its
    // field.
    const std::pair<const char *, const TypedBlock *> texts[] = {{"TerminationName", &fTerminationName},
                                                                 {"Cardinality2Name", &fCardinality2Name},
                                                                 {"Role1Name", &fRole1Name},
                                                                 {"Role2Name", &fRole2Name},
                                                                 {"Role1Cardinality", &fRole1Cardinality},
                                                                 {"Role2Cardinality", &fRole2Cardinality},
                                                                 {"Role1Constraint", &fRole1Constraint},
                                                                 {"Role2Constraint", &fRole2Constraint},
                                                                 {"Role1Qualifier", &fRole1Qualifier},
                                                                 {"Role2Qualifier", &fRole2Qualifier},
                                                                 {"Stereotype", &fStereoType}};
    // Empty texts are passed on as well; none is skipped.
    for (const auto &[tag, block] : texts)
        e->CreateChildNodeNameValue(tag, StrBlockText(*block));
}

// Each call handles one element by its name, so the order of elements in the file does not matter,
// and a field whose element is absent keeps its value. The three tables group the tags by value
// type, and the first match ends the call.
void TConnection::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // The tables below read through DataNode, so a null node has to leave before them; the base
    // class decides what to do with it.
    if (!DataNode) {
        TLine::ReadFromXML(NodeName, DataNode);
        return;
    }
    const std::pair<const char *, SRect *> rects[] = {
        {"DisplayNameRectangle", &fDisplayNameRect},       {"TerminationNameRectangle", &fTerminationNameRect},
        {"Cardinality2Rectangle", &fCardinality2Rect},     {"Role1NameRectangle", &fRole1NameRect},
        {"Role1QualifierRectangle", &fRole1QualifierRect}, {"Role2NameRectangle", &fRole2NameRect},
        {"Role2QualifierRectangle", &fRole2QualifierRect}, {"StereoTypeRectangle", &fStereoTypeRect}};
    for (const auto &[tag, field] : rects)
        if (NodeName == tag) {
            *field = DataNode->GetRectValue();
            return;
        }
    const std::pair<const char *, std::int16_t *> ints[] = {{"Node1ExportControl", &fNode1ExportControl},
                                                            {"Node2ExportControl", &fNode2ExportControl},
                                                            {"Node1Property", &fNode1Property},
                                                            {"Node2Property", &fNode2Property}};
    // The number is stored as read, with no range check, which is why exportWord has to cope with
    // values outside 1 to 4.
    for (const auto &[tag, field] : ints)
        if (NodeName == tag) {
            *field = DataNode->GetSmallIntValue();
            return;
        }
    const std::pair<const char *, TypedBlock *> texts[] = {{"TerminationName", &fTerminationName},
                                                           {"Cardinality2Name", &fCardinality2Name},
                                                           {"Role1Name", &fRole1Name},
                                                           {"Role2Name", &fRole2Name},
                                                           {"Role1Cardinality", &fRole1Cardinality},
                                                           {"Role2Cardinality", &fRole2Cardinality},
                                                           {"Role1Constraint", &fRole1Constraint},
                                                           {"Role2Constraint", &fRole2Constraint},
                                                           {"Role1Qualifier", &fRole1Qualifier},
                                                           {"Role2Qualifier", &fRole2Qualifier},
                                                           {"Stereotype", &fStereoType}};
    for (const auto &[tag, field] : texts)
        if (NodeName == tag) {
            AssignStrBlock(*field, cut255(DataNode->GetValue()));
            return;
        }
    // Names not found in the tables belong to the base line. Since this comes last, a tag listed
    // above never reaches TLine.
    TLine::ReadFromXML(NodeName, DataNode);
}

// Report --------------------------------------------------------------------------------------------

namespace {

// Only 1 to 4 go to the access term lookup. Anything else, such as the default 0 or a 5 read from
// a file, is reported with the undefined term.
std::string exportWord(std::int16_t v)
{
    return ImportTermText(v >= 1 && v <= 4 ? MessageNumber(AccessTermNumber(v)) : MessageNumber(pwUndefined));
}

std::string propertyWord(std::int16_t v)
{
    return ImportTermText(MessageNumber(PropertyTermNumber(v)));
}

} // namespace

// Terse reports leave out what still has its default, while verbose ones print it all. The
// notation decides where names appear: before the export and property lines for the others, after
// them in DocumentUML for UML.
void TConnection::Document()
{
    TLineWithTermination::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (fMethod != kUMLMethod) {
        const std::string entry = EntryName(), display = DisplayName(), second = SecondCardinality();
        // One non-empty text opens the whole group, so the lines for its empty neighbours and both
        // rectangles are printed with it.
        if (verbose || !entry.empty() || !display.empty() || !second.empty() || !TerminationName().empty()) {
            ReportQuotedLine(kwName, entry);
            ReportQuotedLine(kwDisplayedAs, display);
            ReportQuotedLine(kwCardinalityTwo, second);
            ReportKeywordLine(kwCardinalityOneRectangle, RectValueText(fDisplayNameRect));
            ReportKeywordLine(kwCardinalityTwoRectangle, RectValueText(fCardinality2Rect));
        }
    }
    // Both ends share one line, end 1 first as stored, not by which lies left. With values 0 and 2
    // the line holds the undefined term, two spaces and the access term for 2.
    if (verbose || fNode1ExportControl != 0 || fNode2ExportControl != 0)
        ReportKeywordLine(kwExportControl, exportWord(fNode1ExportControl) + "  " + exportWord(fNode2ExportControl));
    // The default property is 1, not 0, so a connection with 1 at both ends gets no line in a
    // terse report.
    if (verbose || fNode1Property != 1 || fNode2Property != 1)
        ReportKeywordLine(kwProperties, propertyWord(fNode1Property) + "  " + propertyWord(fNode2Property));
    if (fMethod == kUMLMethod)
        DocumentUML();
}

void TConnection::DocumentUML()
{
    const bool verbose = CurrentDocumentVerbose();
    const std::string entry = EntryName(), display = DisplayName();
    if (verbose || !entry.empty())
        ReportQuotedLine(kwName, entry);
    if (verbose || !display.empty()) {
        ReportQuotedLine(kwDisplayedAs, display);
        ReportKeywordLine(kwTextRectangle, RectValueText(fDisplayNameRect));
    }
    std::string role1, role2;
    GetRoleStr(role1, role2);
    // The members are references, so the table copies nothing and is valid only while role1, role2
    // and this object live. It is filled by position, and neighbours share a type, so reordering
    // members without the initialisers below would mislabel lines with no compile error.
    struct Role {
        const std::string &text;
        const TypedBlock &name, &cardinality, &constraint, &qualifier;
        const SRect &nameRect, &qualifierRect;
        MessageNumber kwName, kwCardinality, kwConstraint, kwNameRect, kwQualifier, kwQualifierRect;
    };
    const Role roles[] = {{role1, fRole1Name, fRole1Cardinality, fRole1Constraint, fRole1Qualifier, fRole1NameRect,
                           fRole1QualifierRect, kwRoleOneName, kwRoleOneCardinality, kwRoleOneConstraint,
                           kwRoleOneNameRectangle, kwRoleOneQualifier, kwRoleOneQualifierRectangle},
                          {role2, fRole2Name, fRole2Cardinality, fRole2Constraint, fRole2Qualifier, fRole2NameRect,
                           fRole2QualifierRect, kwRoleTwoName, kwRoleTwoCardinality, kwRoleTwoConstraint,
                           kwRoleTwoNameRectangle, kwRoleTwoQualifier, kwRoleTwoQualifierRectangle}};
    for (const Role &r : roles) {
        // The test uses the combined text from GetRoleStr, which follows the display switches, but
        // the lines print the stored name, cardinality and constraint. Once an end has text to
        // show, all three appear, including any that is empty or switched off.
        if (verbose || !r.text.empty()) {
            ReportQuotedLine(r.kwName, StrBlockText(r.name));
            ReportQuotedLine(r.kwCardinality, StrBlockText(r.cardinality));
            ReportQuotedLine(r.kwConstraint, StrBlockText(r.constraint));
            ReportKeywordLine(r.kwNameRect, RectValueText(r.nameRect));
        }
    }
    // A second pass keeps the report order: role one, role two, then qualifier one, qualifier two.
    // Qualifiers are tested on their own stored text, so one is reported even when its end has no
    // role text.
    for (const Role &r : roles) {
        const std::string qualifier = StrBlockText(r.qualifier);
        if (verbose || !qualifier.empty()) {
            ReportQuotedLine(r.kwQualifier, qualifier);
            ReportKeywordLine(r.kwQualifierRect, RectValueText(r.qualifierRect));
        }
    }
    const std::string stereotype = StereoTypeText();
    if (verbose || !stereotype.empty()) {
        ReportQuotedLine(kwStereoType, stereotype);
        ReportKeywordLine(kwStereotypeRectangle, RectValueText(fStereoTypeRect));
    }
}
