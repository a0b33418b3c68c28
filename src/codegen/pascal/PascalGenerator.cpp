/*
 * Writes Pascal or Delphi text for one dictionary entry; a fragment number, on which Generate
 * switches, chooses the piece. A class declaration goes through five visibility sections, and in
 * each it runs over the fields three times and over the operations once, writing a member only
 * where both its access and its kind fit. The members visibility, labelWritten and knownAccess
 * carry the state from pass to pass, and classOperations lets methodLine see overloads. The
 * details read by get and HasQualifier are those of the entry parsed last, so each method parses
 * its entry before it builds a line.
 */
#include "codegen/pascal/PascalGenerator.h"

#include "codegen/driver/ClassParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr MessageNumber kVirtual = 2330;
constexpr MessageNumber kAbstract = 2335;
constexpr MessageNumber kOverride = 2336;
constexpr MessageNumber kDynamic = 2337;
constexpr MessageNumber kConstructor = 2339;
constexpr MessageNumber kPascalStatic = 2328;
constexpr MessageNumber kPascalConst = 2331;
// The kinds of field, in the order a visibility section lists them: a field after "class var" or
// "const" would belong to the class too.
constexpr int kPascalObjectField = 0;
constexpr int kPascalClassConstant = 1;
constexpr int kPascalClassField = 2;
constexpr MessageNumber kDestructor = 2340;
constexpr MessageNumber kRegister = 2341;
constexpr MessageNumber kPascalConvention = 2342;
constexpr MessageNumber kCdecl = 2343;
constexpr MessageNumber kStdcall = 2344;
constexpr MessageNumber kMessage = 2345;

// The sections appear in this order. A member's stored access is compared with these words
// exactly, so case counts.
const std::array<const char *, 5> kVisibilityWords = {"automated", "private", "protected", "public", "published"};

class PascalWriter {
public:
    PascalWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
        : w(dictionary, output, fileName), doc(dictionary)
    {}

    void Generate(std::int32_t entryID, std::int16_t fragment);

private:
    CodeWriter w;
    TDataDoc &doc;
    // The section now being written, and whether its label is out yet; classDeclaration sets both
    // anew for each word.
    std::string visibility;
    bool labelWritten = false;
    // The visibility each member turned out to have ("" when it is incomplete): the five passes
    // run over the same names, and a name of another section is passed over without parsing.
    std::unordered_map<std::string, std::string> knownAccess;

    // A name not yet seen is never passed over, so its first parse fills the map. A public field
    // is parsed once under "automated", skipped under "private" and "protected", and parsed again
    // under "public". An incomplete member is stored as "", which equals no section word, so it is
    // reported once and not five times.
    bool passOver(const std::string &name) const
    {
        const auto found = knownAccess.find(name);
        return found != knownAccess.end() && found->second != visibility;
    }

    std::string get(int field) const { return doc.GetDetailValue(field); }
    std::string routineHead(const std::string &name) const;
    void methodLine(const std::string &memberName, bool declaration);
    // The operations of the class being declared.
    std::vector<std::string> classOperations;
    void sectionLabel();

    void classDeclaration(TDDEntry &entry);
    void field(const std::string &name, int kind);
    void methodDeclaration(const std::string &name);
    void methodBody(const std::string &name);
    void routine(TDDEntry &entry);
    void routineHeading(TDDEntry &entry, bool forward);
    void forwardClass(TDDEntry &entry);
};

void PascalWriter::Generate(std::int32_t entryID, std::int16_t fragment)
{
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry || GenerationStopped)
        return;
    switch (fragment) {
    case kClassDeclaration:
        classDeclaration(*entry);
        break;
    case kOperationBodies: {
        // Written once, ahead of all the bodies.
        w.CodeSection(entry->ID, "ImplementationDeclarations", false, 0);
        const ClassParts parts = ReadClassParts(doc, *entry);
        for (const std::string &operation : parts.Operations)
            methodBody(operation);
        break;
    }
    case kFunctionWithBody:
        routine(*entry);
        break;
    case kFunctionPrototype:
        routineHeading(*entry, false);
        break;
    case kForwardHeading:
        routineHeading(*entry, true);
        break;
    case kForwardClassDeclaration:
        forwardClass(*entry);
        break;
    case kOneOperationBody:
        visibility.clear();
        methodBody(entry->Name);
        break;
    default:
        break;
    }
}

// Builds the heading from the details loaded last, so the caller must have parsed the routine.
// With the data type Integer and the arguments "A: Integer" it gives "function Add(A: Integer):
// Integer;", and with neither of them "procedure Add;". The closing semicolon is included, so
// directives can be appended directly.
std::string PascalWriter::routineHead(const std::string &name) const
{
    const std::string dataType = get(codefield::DataType);
    const std::string arguments = get(codefield::Arguments);
    // A single space stored as the data type counts as no result, just like an empty one.
    const bool result = !dataType.empty() && dataType != " ";
    const std::string withResult = arguments.empty() ? ": " + dataType + ";" : "(" + arguments + "): " + dataType + ";";
    const std::string withoutResult = arguments.empty() ? ";" : "(" + arguments + ");";
    std::string word;
    if (HasQualifier(doc, kConstructor))
        word = "constructor";
    else if (HasQualifier(doc, kDestructor))
        word = "destructor";
    if (!word.empty())
        return word + " " + name + (result ? withResult : withoutResult);
    if (result)
        return "function " + name + withResult;
    return "procedure " + name + withoutResult;
}

// Writes the heading of a method in one of two forms. A declaration is indented, carries the bare
// member name and is followed by its directives. A body's heading keeps the class part of the name
// and gets no directives.
void PascalWriter::methodLine(const std::string &memberName, bool declaration)
{
    // Overloads are told apart by their parameters: the mark after "$" is the dictionary's own.
    std::string name = WithoutNamespace(memberName);
    name = name.substr(0, name.find('$'));
    if (!declaration) {
        w.Line(routineHead(name));
        return;
    }
    std::string line = "\t\t" + routineHead(MemberPart(name));
    // Delphi wants every method of a name that a class declares more than once marked overload.
    const std::string own = MemberPart(name);
    const auto sameName = [&](const std::string &other) {
        const std::string part = MemberPart(other);
        return part.substr(0, part.find('$')) == own;
    };
    // The method itself is in the list and counts as one, so only a count of two or more means an
    // overload. The count relies on classDeclaration having filled classOperations.
    const bool overload = std::count_if(classOperations.begin(), classOperations.end(), sameName) > 1;
    // Directives are written in the order of this table, whatever the order in which they are
    // stored.
    const std::pair<MessageNumber, const char *> directives[] = {
        {kVirtual, "virtual"},   {kOverride, "override"},       {kMessage, "message"},
        {kRegister, "register"}, {kPascalConvention, "pascal"}, {kCdecl, "cdecl"},
        {kStdcall, "stdcall"},   {kAbstract, "abstract"},       {kDynamic, "dynamic"},
    };
    for (const auto &[term, word] : directives) {
        if (!HasQualifier(doc, term))
            continue;
        line += std::string(" ") + word;
        // This directive alone takes an operand: the value WM_PAINT gives " message WM_PAINT;".
        if (term == kMessage)
            line += " " + GetQualifierValue(doc, "message");
        line += ";";
    }
    if (overload)
        line += " overload;";
    w.Line(line);
}

// Called just before a member is written, so that a section in which nothing is written gets no
// label.
void PascalWriter::sectionLabel()
{
    if (labelWritten)
        return;
    w.Line("\t" + visibility);
    labelWritten = true;
}

void PascalWriter::classDeclaration(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    const ClassParts parts = ReadClassParts(doc, entry);
    // Has to be kept before the first method is declared, because methodLine counts overloads in
    // it.
    classOperations = parts.Operations;
    // Loads the class's own details after the member lists are read; the constraint and the
    // comments ahead of the head come from them.
    ParseEntryDetails(doc, id);
    const std::string constraint = get(codefield::Constraint);

    w.CodeSection(id, "InterfaceDeclarations", false, 0);
    w.DescriptionComment(0);
    w.CodeSection(id, "ExternalComments", false, 0);
    w.CodeSection(id, "ExternalDeclarations", false, 0);
    w.KeyLine(0, entry.Name, id);

    // The constraint, if there is one, goes in front of the name. Without it, TShape with the base
    // TFigure gives "TShape = class(TFigure)", and without a base "TShape = class".
    std::string head = (constraint.empty() ? "" : constraint + " ") + WithoutNamespace(entry.Name);
    // Single inheritance: of several bases the last one counts.
    if (!parts.Bases.empty())
        head += " = class(" + WithoutNamespace(parts.Bases.back()) + ")";
    else
        head += " = class";
    w.Line(head);
    w.CodeSection(id, "InternalComments", false, 1);
    w.CodeSection(id, "InternalDeclarations", false, 1);

    for (const char *word : kVisibilityWords) {
        if (GenerationStopped)
            break;
        visibility = word;
        labelWritten = false;
        for (const int kind : {kPascalObjectField, kPascalClassConstant, kPascalClassField})
            for (const std::string &member : parts.Members)
                field(member, kind);
        // Operations follow the fields of their section, because Delphi accepts no plain field
        // after a method there.
        for (const std::string &operation : parts.Operations)
            methodDeclaration(operation);
    }
    // Reached even when a stopped run leaves the loop early, so a class that was begun is closed.
    w.Line("END;");
    w.EndLine();
}

// Writes the field only in the pass whose visibility and kind are both its own; in the other
// passes it returns without output. Such a field is parsed anew in each of the three kind passes
// of its section, since the map remembers its access but not its kind.
void PascalWriter::field(const std::string &name, int kind)
{
    if (name == "*" || name == "@" || GenerationStopped || passOver(name))
        return;
    const std::int32_t id = w.ParseMember(name, true);
    if (id == 0)
        return;
    const std::string dataType = get(codefield::DataType);
    // Without a data type the field is stored as "" even if it has an access, and so the later
    // passes leave it alone.
    knownAccess[name] = dataType.empty() ? std::string() : get(codefield::Access);
    if (dataType.empty()) {
        w.ReportIncomplete(name);
        return;
    }
    if (get(codefield::Access) != visibility)
        return;
    const bool isProperty = get(codefield::Qualify) == "property";
    const std::string initial = GetQualifierValue(doc, "initial");
    // The first test that holds decides. A property counts as an object field whatever its other
    // qualifiers. A const needs an initial value to become a constant: one with the value 10 is
    // written "const Limit = 10;", while one without falls through to the static test and becomes
    // a class var or a plain field.
    const int ownKind = isProperty                                            ? kPascalObjectField
                        : HasQualifier(doc, kPascalConst) && !initial.empty() ? kPascalClassConstant
                        : HasQualifier(doc, kPascalStatic)                    ? kPascalClassField
                                                                              : kPascalObjectField;
    if (ownKind != kind)
        return;
    sectionLabel();
    std::string trailing;
    // Up to 60 bytes the description follows the field on its line; from 61 on it is written
    // above.
    if (get(codefield::Describe).size() < 61)
        trailing = w.TrailingDescriptionComment();
    else
        w.DescriptionComment(2);
    const std::string fieldName = MemberPart(name);
    // No colon is added here, so the stored data type has to hold the rest of the property's
    // declaration. One that starts with "[" is an index and joins the name without a space:
    // "property Items[Index: Integer]: string;". Calling front() needs a filled string, which the
    // return above for an empty data type ensures.
    if (isProperty)
        w.Line("\t\tproperty " + fieldName + (dataType.front() == '[' ? dataType : " " + dataType) + ";" + trailing);
    else if (kind == kPascalClassConstant)
        w.Line("\t\tconst " + fieldName + " = " + initial + ";" + trailing);
    else
        w.Line("\t\t" + std::string(kind == kPascalClassField ? "class var " : "") + fieldName + ": " + dataType + ";"
               + trailing);
}

void PascalWriter::methodDeclaration(const std::string &name)
{
    if (GenerationStopped || passOver(name))
        return;
    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return;
    const std::string access = get(codefield::Access);
    knownAccess[name] = access;
    // For a method it is the missing access that makes it incomplete; a missing data type just
    // means a procedure.
    if (access.empty()) {
        w.ReportIncomplete(name);
        return;
    }
    if (access != visibility)
        return;
    sectionLabel();
    w.DescriptionComment(2);
    methodLine(name, true);
}

// Works without regard to visibility, so methods of each access get their bodies in the order the
// class lists them.
void PascalWriter::methodBody(const std::string &name)
{
    if (GenerationStopped)
        return;
    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return;
    // An abstract method has a declaration only, and Pascal accepts no body for it.
    if (HasQualifier(doc, kAbstract))
        return;
    w.DescriptionComment(0);
    w.DirectivesLine();
    w.FunctionHeader(name, id);
    w.KeyLine(0, name, id);
    methodLine(name, false);
    w.Line("BEGIN");
    w.ImplementComments(0);
    // The result is not used: BEGIN and END are written with or without notes, so a method without
    // a body of its own still gets an empty block.
    w.NotesSection(id, 0);
    w.Line("END;");
    w.EndLine();
}

void PascalWriter::routine(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    ParseEntryDetails(doc, id);
    const std::string name = WithoutNamespace(entry.Name);
    w.DescriptionComment(0);
    w.DirectivesLine();
    w.FunctionHeader(name, id);
    w.KeyLine(0, entry.Name, id);
    // The calling convention stands behind the heading's own semicolon and brings another:
    // "procedure Run; cdecl;".
    std::string convention;
    const std::pair<MessageNumber, const char *> conventions[] = {{kRegister, "register"},
                                                                  {kPascalConvention, "pascal"},
                                                                  {kCdecl, "cdecl"},
                                                                  {kStdcall, "stdcall"}};
    for (const auto &[term, word] : conventions) {
        if (HasQualifier(doc, term))
            convention += std::string(" ") + word + ";";
    }
    w.Line(routineHead(name) + convention);
    w.Line("BEGIN");
    w.ImplementComments(0);
    w.NotesSection(id, 0);
    w.Line("END;");
    w.EndLine();
}

// Writes a single line without comments or keys, such as "procedure Run; FORWARD;" or, with
// forward off, "procedure Run;".
void PascalWriter::routineHeading(TDDEntry &entry, bool forward)
{
    ParseEntryDetails(doc, entry.ID);
    w.Line(routineHead(WithoutNamespace(entry.Name)) + (forward ? " FORWARD;" : ""));
}

// Gives a line such as "TNode = class;", which lets other types name the class ahead of its full
// declaration. The constraint is put in front just as in classDeclaration, so both begin alike.
void PascalWriter::forwardClass(TDDEntry &entry)
{
    ParseEntryDetails(doc, entry.ID);
    const std::string constraint = get(codefield::Constraint);
    w.Line((constraint.empty() ? "" : constraint + " ") + WithoutNamespace(entry.Name) + " = class;");
}

} // namespace

// Each call makes a new writer, so the remembered accesses never outlive a request and a changed
// entry is read afresh.
void GeneratePascalClass(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &fileName,
                         CharBlock &output)
{
    if (GenerationStopped)
        return;
    PascalWriter writer(dictionary, output, fileName);
    writer.Generate(entryID, fragment);
}

void RegisterPascalGenerator()
{
    // Passes the fragment on, as the handler serves declarations, bodies and headings alike.
    RegisterLanguageGenerator(codelanguage::Pascal, [](const LanguageRequest &request) {
        GeneratePascalClass(request.Dictionary, request.EntryID, request.Fragment, request.FileName, request.Output);
    });
}
