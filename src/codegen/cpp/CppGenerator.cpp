/*
 * Writes C++ source text from the entries of a data dictionary, and the standard includes such a
 * text needs. A registered request reaches GenerateCppClass, which makes a CppWriter for that one
 * call and lets Generate choose the work by fragment. Parsing an entry fills the dictionary's
 * current detail values, which get and HasQualifier then read; each parse replaces the values
 * before it, so the order of parses matters and values needed later are copied first. Classes are
 * written in passes, one for each access word, with access naming the word of the running pass.
 */
#include "codegen/cpp/CppGenerator.h"

#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/driver/ClassParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <array>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace {

constexpr MessageNumber kStatic = 2328;
constexpr MessageNumber kInline = 2329;
constexpr MessageNumber kVirtual = 2330;
constexpr MessageNumber kConst = 2331;
constexpr MessageNumber kPureVirtual = 2332;
constexpr MessageNumber kFriend = 2333;
constexpr MessageNumber kRegister = 2341;
constexpr MessageNumber kPascal = 2342;
constexpr MessageNumber kExtern = 2347;
constexpr MessageNumber kInner = 2356;

// The order here is the order of the sections in the class. The words are compared exactly with an
// entry's Access detail, so an access spelled otherwise matches no pass and is not written.
const std::array<const char *, 3> kAccessWords = {"public", "protected", "private"};

std::string beforeDollar(const std::string &name)
{
    // Entries ending in "Add$1" and "Add$2" both give "Add", so overloads can have separate names
    // in the dictionary and share one in the code.
    const std::size_t dollar = name.find('$');
    return dollar == std::string::npos ? name : name.substr(0, dollar);
}

std::string afterFirstUnderscore(const std::string &name)
{
    // Only the first underscore counts: "A_B_C" gives "B_C" here and "A" from
    // beforeFirstUnderscore. A name without one comes back whole from both.
    const std::size_t underscore = name.find('_');
    return underscore == std::string::npos ? name : name.substr(underscore + 1);
}

std::string beforeFirstUnderscore(const std::string &name)
{
    const std::size_t underscore = name.find('_');
    return underscore == std::string::npos ? name : name.substr(0, underscore);
}

std::string trimBlanks(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One call of the generator: the class being written and its pass.
class CppWriter {
public:
    CppWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
        : w(dictionary, output, fileName), doc(dictionary)
    {}

    void Generate(std::int32_t entryID, std::int16_t fragment);

private:
    CodeWriter w;
    TDataDoc &doc;
    // What stands before the lines of the class itself: empty, or two tabs for an inner class.
    // depth is the same level as a number, for the CodeWriter calls that take one;
    // classDeclaration sets both together.
    std::string indent;
    int depth = 0;
    // Empty means that an operation of any access is accepted, as when a single body is asked for.
    std::string access;
    bool labelWritten = false;
    // What one call has read of each member and class already: the passes run over the same
    // names once per access word, and a name of another access is passed over without parsing.
    std::unordered_map<std::string, std::string> knownAccess;
    // Kept because an operation's body needs both facts about its class after the operation's own
    // details have replaced them.
    struct ClassInfo {
        std::string Parameters;
        bool Inner = false;
    };
    std::unordered_map<std::string, ClassInfo> knownClasses;

    bool passOver(const std::string &name) const
    {
        // An empty known access means the name was already reported as incomplete; passing over it
        // keeps the user from being told again in each pass.
        const auto found = knownAccess.find(name);
        return found != knownAccess.end() && (found->second.empty() || (!access.empty() && found->second != access));
    }

    std::string get(int field) const { return doc.GetDetailValue(field); }
    void accessLabel();
    std::string openBrace(const std::string &head) const;
    void writeOpenedHead(const std::string &head);

    void classDeclaration(TDDEntry &entry);
    void member(const std::string &name);
    bool inClassValue(const std::string &dataType) const;
    void staticDefinitions(const TDDEntry &entry, const ClassParts &parts);
    void operationDeclaration(const std::string &name);
    std::string qualifierPrefix(const std::string &dataType) const;
    void operationBodies(TDDEntry &entry);
    void operationBody(const std::string &name);
    void function(TDDEntry &entry);
    void prototype(TDDEntry &entry);
    void forwardDeclaration(TDDEntry &entry);
};

void CppWriter::Generate(std::int32_t entryID, std::int16_t fragment)
{
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry || GenerationStopped)
        return;
    switch (fragment) {
    case kClassDeclaration:
        classDeclaration(*entry);
        break;
    case kOperationBodies:
        operationBodies(*entry);
        break;
    case kFunctionWithBody:
        function(*entry);
        break;
    case kFunctionPrototype:
        prototype(*entry);
        break;
    case kForwardClassDeclaration:
        forwardDeclaration(*entry);
        break;
    case kOneOperationBody:
        access.clear();
        operationBody(entry->Name);
        break;
    default:
        break;
    }
}

void CppWriter::accessLabel()
{
    // The label waits for the first member of its access, so an unused access leaves no empty
    // section. Attributes and operations run in separate passes, so "public :" may stand twice in
    // a class, which C++ allows.
    if (labelWritten)
        return;
    w.Line(indent + "\t" + access + " :");
    labelWritten = true;
}

void CppWriter::writeOpenedHead(const std::string &head)
{
    if (w.Settings.OperationBlockStyle) {
        w.Line(head);
        w.Line(indent + "{");
    } else {
        w.Line(head + " {");
    }
}

void CppWriter::classDeclaration(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    const std::string name = entry.Name;
    const ClassParts parts = ReadClassParts(doc, entry);

    std::vector<std::string> bases;
    for (const std::string &base : parts.Bases) {
        std::string written = WithoutNamespace(base);
        const std::int32_t baseID = doc.FindEntryID(base);
        if (baseID != 0) {
            // A base Stack with parameters "class T, int N" is written "Stack<T, N>", which relies
            // on the derived class naming its own parameters alike. A base the dictionary does not
            // hold is written by name alone.
            ParseEntryDetails(doc, baseID);
            const std::string parameters = get(codefield::Parameters);
            if (!parameters.empty())
                written += "<" + TemplateParameterNames(parameters) + ">";
        }
        bases.push_back(written);
    }

    // Reading the bases replaced the details, so the class is parsed again; otherwise its
    // parameters and qualifiers could be those of the last base.
    ParseEntryDetails(doc, id);
    const std::string parameters = get(codefield::Parameters);
    const std::string constraint = get(codefield::Constraint);
    const bool inner = HasQualifier(doc, kInner);
    indent = inner ? "\t\t" : "";
    depth = inner ? 2 : 0;

    w.CodeSection(id, "InterfaceDeclarations", false, 0);
    w.DescriptionComment(depth);
    w.CodeSection(id, "ExternalComments", false, depth);
    w.CodeSection(id, "ExternalDeclarations", false, depth);
    w.KeyLine(depth, name, id);

    // Only an inner class drops its outer class's name ("Outer_Inner" declares "Inner"); any
    // other class keeps its underscores, as its bodies and its users name it.
    const std::string plain = WithoutNamespace(name);
    std::string head = indent + "class " + (constraint.empty() ? "" : constraint + " ")
                       + (inner ? afterFirstUnderscore(plain) : plain);
    if (!parameters.empty())
        w.Line(indent + "template <" + parameters + ">");
    // Bases Shape and Named of a class Circle give "class Circle : public Shape, public Named";
    // inheritance is public throughout.
    if (!bases.empty()) {
        head += " :";
        for (std::size_t i = 0; i < bases.size(); ++i)
            head += " public " + bases[i] + (i + 1 < bases.size() ? "," : "");
    }
    writeOpenedHead(head);
    w.CodeSection(id, "InternalComments", false, depth + 1);
    w.CodeSection(id, "InternalDeclarations", false, depth + 1);

    // The attributes are walked once for each access word before the operations get passes of
    // their own, so attributes stand first in the class. A stop ends the passes, but the closing
    // brace below is still written.
    for (const char *word : kAccessWords) {
        if (GenerationStopped)
            break;
        access = word;
        labelWritten = false;
        for (const std::string &member : parts.Members)
            this->member(member);
    }
    for (const char *word : kAccessWords) {
        if (GenerationStopped)
            break;
        access = word;
        labelWritten = false;
        for (const std::string &operation : parts.Operations)
            operationDeclaration(operation);
    }

    w.Text(indent + "};" + w.ClosingKey(plain));
    if (indent.empty()) {
        w.EndLine();
        w.EndLine();
    }
}

void CppWriter::member(const std::string &name)
{
    if (name == "*" || name == "@" || GenerationStopped || passOver(name))
        return;
    const std::int32_t id = w.ParseMember(name, true);
    if (id == 0)
        return;
    const std::string memberAccess = get(codefield::Access);
    // Stored before the tests, so that later passes know the access even when this one writes
    // nothing.
    knownAccess[name] = memberAccess;
    if (memberAccess.empty()) {
        w.ReportIncomplete(name);
        return;
    }
    if (memberAccess != access)
        return;
    accessLabel();

    const std::string dataType = get(codefield::DataType);
    const std::string memberName = MemberPart(name);
    // An inner class leaves only an empty stub here, between a key line and a closing key that use
    // the same name, with quotes turned into underscores. Its qualifiers and first value are not
    // looked at.
    if (dataType == "innerclass") {
        std::string stub = WithoutNamespace(name);
        for (char &c : stub) {
            if (c == '\'')
                c = '_';
        }
        w.KeyLine(depth + 2, stub, id, true);
        w.Line(indent + "\t\tclass " + memberName + "{");
        w.Line(indent + "\t\t};" + w.ClosingKey(stub));
        w.EndLine();
        return;
    }

    std::string trailing;
    // A description of up to 60 characters stands behind the attribute on its line; a longer one
    // goes above, so it has to be written before the attribute.
    if (get(codefield::Describe).size() < 61) {
        trailing = w.TrailingDescriptionComment();
    } else {
        w.DescriptionComment(2);
    }
    // "static,const" becomes "static const ", with a blank to part it from the type. A list ending
    // in a comma has that blank already.
    std::string qualifiers = get(codefield::Qualify);
    for (char &c : qualifiers) {
        if (c == ',')
            c = ' ';
    }
    if (!qualifiers.empty() && qualifiers.back() != ' ')
        qualifiers += ' ';
    // An attribute's first value (its Initialize detail) stands in the class, except that a static
    // attribute other than an integral constant takes it where the body defines it.
    const std::string initial = get(codefield::Initialize);
    const std::string initialiser = !initial.empty() && inClassValue(dataType) ? " = " + initial : std::string();
    // C++ puts array bounds after the name: type "char[20]" and name "fCode" give "char
    // fCode[20]". Cutting at the first bracket keeps the bounds of "int[2][3]" together.
    const std::size_t bracket = dataType.find('[');
    if (bracket != std::string::npos)
        w.Line(indent + "\t\t" + qualifiers + dataType.substr(0, bracket) + " " + memberName + dataType.substr(bracket)
               + initialiser + ";" + trailing);
    else
        w.Line(indent + "\t\t" + qualifiers + dataType + " " + memberName + initialiser + ";" + trailing);
}

bool CppWriter::inClassValue(const std::string &dataType) const
{
    // A non-static attribute gives true whatever its type, and so does a static const int. A
    // static const std::string or a plain static int gives false and takes its value in
    // staticDefinitions.
    return !HasQualifier(doc, kStatic) || (HasQualifier(doc, kConst) && IntegralType(dataType));
}

// A type the user wrote as "const std::string &" is const already: a second "const" before it is
// refused by every compiler.
bool TypeIsConst(const std::string &dataType)
{
    // const has to be a whole word: "const char *" is accepted, "constexpr int" is not, because a
    // letter follows. The size test accepts "const" alone and keeps the index in range.
    const std::size_t start = dataType.find_first_not_of(" \t");
    return start != std::string::npos && dataType.compare(start, 5, "const") == 0
           && (start + 5 == dataType.size()
               || !(std::isalnum(static_cast<unsigned char>(dataType[start + 5])) || dataType[start + 5] == '_'));
}

// A static attribute is declared in the class and defined once, in the body, with its first value.
void CppWriter::staticDefinitions(const TDDEntry &entry, const ClassParts &parts)
{
    bool any = false;
    for (const std::string &name : parts.Members) {
        if (name == "*" || name == "@" || GenerationStopped)
            continue;
        const std::int32_t id = doc.FindEntryID(name);
        if (id <= 0 || !doc.EntryAt(id))
            continue;
        // This replaces the details of the class, so the caller has to test the class before
        // calling.
        ParseEntryDetails(doc, id);
        const std::string dataType = get(codefield::DataType);
        if (!HasQualifier(doc, kStatic) || dataType.empty() || dataType == "innerclass")
            continue;
        const std::string initial = get(codefield::Initialize);
        const bool valueInClass = !initial.empty() && inClassValue(dataType);
        // A constant whose value the class gives needs no definition since C++17.
        if (valueInClass)
            continue;
        // A constant defined without a value is refused by the compiler: it is declared only, and
        // the user is told which member lacks its value.
        if (initial.empty() && (HasQualifier(doc, kConst) || TypeIsConst(dataType))) {
            ShowCodeGenerationMessage("CONSTANT WITHOUT A VALUE" + MessageSeparator + name
                                      + " is a static constant without a first value: its definition is left out "
                                        "of the body.  Give it an initial value in its details.");
            continue;
        }
        // The definition names the type the declaration gives: its const and volatile too.
        const std::string qualify = "," + get(codefield::Qualify) + ",";
        // const is left out when the type already carries it. The commas put around the qualifier
        // list let volatile match as its first or last word too.
        const std::string prefix = std::string(HasQualifier(doc, kConst) && !TypeIsConst(dataType) ? "const " : "")
                                   + (qualify.find(",volatile,") != std::string::npos ? "volatile " : "");
        // Attribute fCount of class Shape with type int and value 0 gives "int Shape::fCount =
        // 0;". static is not repeated, since C++ refuses it on a definition outside the class.
        const std::string qualified = WithoutNamespace(entry.Name) + "::" + MemberPart(name);
        const std::size_t bracket = dataType.find('[');
        const std::string declared = bracket == std::string::npos
                                         ? dataType + " " + qualified
                                         : dataType.substr(0, bracket) + " " + qualified + dataType.substr(bracket);
        w.Line(prefix + declared + (initial.empty() ? "" : " = " + initial) + ";");
        any = true;
    }
    if (any)
        w.EndLine();
}

std::string CppWriter::qualifierPrefix(const std::string &dataType) const
{
    // const here qualifies the returned type, as the prefix stands before it. virtual is written
    // once even if both virtual qualifiers are set; for a pure virtual operation it follows const,
    // an order C++ accepts as well. inline is left out because a body inside the class is inline
    // without the word.
    const bool pureVirtual = HasQualifier(doc, kPureVirtual);
    std::string prefix;
    if (HasQualifier(doc, kStatic))
        prefix += "static ";
    if (!pureVirtual && HasQualifier(doc, kVirtual))
        prefix += "virtual ";
    if (HasQualifier(doc, kConst) && !TypeIsConst(dataType))
        prefix += "const ";
    if (pureVirtual)
        prefix += "virtual ";
    if (HasQualifier(doc, kFriend))
        prefix += "friend ";
    if (HasQualifier(doc, kExtern))
        prefix += "extern ";
    if (HasQualifier(doc, kRegister))
        prefix += "register ";
    if (HasQualifier(doc, kPascal))
        prefix += "pascal ";
    return prefix;
}

void CppWriter::operationDeclaration(const std::string &name)
{
    if (GenerationStopped || passOver(name))
        return;
    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return;
    const std::string operationAccess = get(codefield::Access);
    knownAccess[name] = operationAccess;
    if (operationAccess.empty()) {
        w.ReportIncomplete(name);
        return;
    }
    if (operationAccess != access)
        return;
    accessLabel();
    w.DescriptionComment(2);
    const std::string dataType = get(codefield::DataType);
    const std::string prefix = qualifierPrefix(dataType);
    const std::string type = dataType.empty() ? "" : dataType + " ";
    const std::string operation = beforeDollar(MemberPart(name));
    const std::string arguments = get(codefield::Arguments);
    // A pure virtual operation ends here, before its Initialize detail or an inline qualifier
    // could give it a body in the class.
    if (HasQualifier(doc, kPureVirtual)) {
        w.Line(indent + "\t\t" + prefix + type + operation + "(" + arguments + ") = 0;");
        return;
    }
    const std::string signature = indent + "\t\t" + prefix + type + operation + "(" + arguments + ")";
    // The Initialize text follows the closing parenthesis as it stands and no semicolon is added,
    // so it has to complete the declaration itself: " : fX(0) {}" on Point() gives "Point() :
    // fX(0) {}". operationBody writes nothing for such an operation.
    const std::string initialize = get(codefield::Initialize);
    if (!initialize.empty()) {
        w.Line(signature + initialize);
    } else if (HasQualifier(doc, kInline)) {
        if (w.Settings.OperationBlockStyle) {
            w.Line(signature);
            w.Line(indent + "\t\t{");
        } else {
            w.Line(signature + " {");
        }
        w.ImplementComments(depth + 3);
        w.NotesSection(id, depth + 3);
        w.Line(indent + "\t\t}");
        w.EndLine();
    } else {
        w.Line(signature + ";");
    }
}

void CppWriter::operationBodies(TDDEntry &entry)
{
    w.CodeSection(entry.ID, "ImplementationDeclarations", false, 0);
    const ClassParts parts = ReadClassParts(doc, entry);
    // Parsed after the parts are read, because the next test needs the details of the class
    // itself.
    ParseEntryDetails(doc, entry.ID);
    // staticDefinitions names the class plainly, without template arguments or an outer class, so
    // it is called only where that name is enough.
    if (get(codefield::Parameters).empty() && !HasQualifier(doc, kInner))
        staticDefinitions(entry, parts);
    for (const char *word : kAccessWords) {
        access = word;
        for (const std::string &operation : parts.Operations)
            operationBody(operation);
    }
}

void CppWriter::operationBody(const std::string &name)
{
    if (GenerationStopped || passOver(name))
        return;
    // The class is looked up before the operation is parsed, since that parse replaces the
    // details. The answer, even an empty one for a class the dictionary lacks, is kept for the
    // other operations.
    const std::size_t q = FirstQualifier(name);
    const std::string classPart = q == std::string::npos ? std::string() : name.substr(0, q);
    auto known = knownClasses.find(classPart);
    if (known == knownClasses.end()) {
        ClassInfo info;
        if (const std::int32_t classID = doc.FindEntryID(classPart); classID != 0) {
            ParseEntryDetails(doc, classID);
            info.Parameters = get(codefield::Parameters);
            info.Inner = HasQualifier(doc, kInner);
        }
        known = knownClasses.emplace(classPart, std::move(info)).first;
    }
    const std::string classParameters = known->second.Parameters;
    const bool innerClass = known->second.Inner;
    const std::string operation = beforeDollar(MemberPart(name));
    std::string qualified = WithoutNamespace(classPart);
    if (!classParameters.empty())
        qualified += "<" + TemplateParameterNames(classParameters) + ">";
    qualified += "::" + operation;
    // For class Outer_Inner and operation Run, "Outer_Inner::Run" is cut to "Inner::Run" and gets
    // "Outer" in front: "Outer::Inner::Run".
    if (innerClass)
        qualified = beforeFirstUnderscore(WithoutNamespace(name)) + "::" + afterFirstUnderscore(qualified);

    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return;
    const std::string operationAccess = get(codefield::Access);
    knownAccess[name] = operationAccess;
    if (operationAccess.empty()) {
        w.ReportIncomplete(name);
        return;
    }
    if (!access.empty() && operationAccess != access)
        return;
    // No separate body is due for these: inline and initialized operations have theirs in the
    // class, and a friend is only declared there.
    if (HasQualifier(doc, kFriend) || HasQualifier(doc, kInline) || !get(codefield::Initialize).empty())
        return;

    w.DescriptionComment(depth);
    w.DirectivesLine();
    w.FunctionHeader(name, id);
    w.KeyLine(0, name, id);
    // static, virtual and default arguments belong to the declaration; C++ refuses them again on a
    // definition outside the class, so the head is built without qualifierPrefix.
    const std::string dataType = get(codefield::DataType);
    if (!classParameters.empty())
        w.Line("template <" + classParameters + ">");
    // The declaration puts "const " before the type; the definition must name the same type.
    const std::string head = std::string(HasQualifier(doc, kConst) && !TypeIsConst(dataType) ? "const " : "")
                             + (dataType.empty() ? "" : dataType + " ") + qualified + "("
                             + ArgumentsWithoutDefaults(get(codefield::Arguments)) + ")";
    // Bodies start at the left margin, so the brace from writeOpenedHead must not take an indent;
    // the saved one is put back afterwards.
    const std::string saved = indent;
    indent.clear();
    writeOpenedHead(head);
    indent = saved;
    w.ImplementComments(depth + 1);
    w.NotesSection(id, depth + 1);
    w.Line("}");
    w.EndLine();
}

void CppWriter::function(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    ParseEntryDetails(doc, id);
    // A function without a return type becomes void and public, and this is stored in the entry,
    // so generating a body can change the dictionary. prototype only reports the same gap, so its
    // result depends on whether a body was generated before.
    if (get(codefield::DataType).empty()) {
        doc.SetDetailValue(codefield::DataType, "void");
        doc.SetDetailValue(codefield::Access, "public");
        w.StoreDefaultDetails(id);
    }
    const std::string name = WithoutNamespace(entry.Name);
    w.DescriptionComment(0);
    w.DirectivesLine();
    w.FunctionHeader(name, id);
    // The key line takes the full entry name, while the code drops the namespace and whatever
    // follows a dollar sign.
    w.KeyLine(0, entry.Name, id);
    const std::string parameters = get(codefield::Parameters);
    if (!parameters.empty())
        w.Line("template <" + parameters + ">");
    indent.clear();
    // The prototype of the header (or of the file's start) gives the default values.
    writeOpenedHead(get(codefield::DataType) + " " + beforeDollar(name) + "("
                    + ArgumentsWithoutDefaults(get(codefield::Arguments)) + ")");
    w.ImplementComments(0);
    w.NotesSection(id, 0);
    w.Line("}");
    w.EndLine();
}

void CppWriter::prototype(TDDEntry &entry)
{
    ParseEntryDetails(doc, entry.ID);
    const std::string dataType = get(codefield::DataType);
    if (dataType.empty()) {
        w.ReportIncomplete(entry.Name);
        return;
    }
    const std::string parameters = get(codefield::Parameters);
    if (!parameters.empty())
        w.Line("template <" + parameters + ">");
    // Default arguments stay in here, since function leaves them out of the definition and C++
    // allows them to be given only once.
    w.Line(std::string(doc.fDefaults.ExternDeclarations ? "extern " : "") + dataType + " "
           + beforeDollar(WithoutNamespace(entry.Name)) + "(" + get(codefield::Arguments) + ");");
}

void CppWriter::forwardDeclaration(TDDEntry &entry)
{
    ParseEntryDetails(doc, entry.ID);
    const std::string constraint = get(codefield::Constraint);
    w.Line("class " + (constraint.empty() ? "" : constraint + " ") + WithoutNamespace(entry.Name) + ";");
}

} // namespace

std::string TemplateParameterNames(const std::string &parameters)
{
    std::string names;
    std::size_t at = 0;
    // For "class T, int N" the items are "class T" and "int N", and the last word of each gives
    // "T, N", so an item has to end in its name. The last item has no comma: comma becomes the
    // size, at moves one past it and the loop stops. Empty items are skipped, and an empty text
    // gives an empty result.
    while (at <= parameters.size()) {
        const std::size_t comma = std::min(parameters.find(',', at), parameters.size());
        const std::string item = trimBlanks(parameters.substr(at, comma - at));
        if (!item.empty()) {
            const std::size_t blank = item.find_last_of(' ');
            if (!names.empty())
                names += ", ";
            names += blank == std::string::npos ? item : item.substr(blank + 1);
        }
        at = comma + 1;
    }
    return names;
}

void GenerateCppClass(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &fileName,
                      CharBlock &output)
{
    if (GenerationStopped)
        return;
    // A new writer for each call keeps the remembered access words and classes from outliving a
    // change to the dictionary.
    CppWriter writer(dictionary, output, fileName);
    writer.Generate(entryID, fragment);
}

namespace {

struct StandardHeader {
    const char *header;
    // A row with fewer than six names leaves the rest null, which a loop over them has to test.
    std::array<const char *, 6> names; // unqualified, as they follow "std::"
};

constexpr std::array kStandardHeaders{
    StandardHeader{"cstddef", {"size_t", "ptrdiff_t", "nullptr_t", "byte"}},
    StandardHeader{"cstdint", {"int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t"}},
    StandardHeader{"cstdint", {"uint32_t", "uint64_t", "intptr_t", "uintptr_t"}},
    StandardHeader{"string", {"string", "wstring", "u16string", "u32string"}},
    StandardHeader{"string_view", {"string_view"}},
    StandardHeader{"vector", {"vector"}},
    StandardHeader{"list", {"list"}},
    StandardHeader{"deque", {"deque"}},
    StandardHeader{"map", {"map", "multimap"}},
    StandardHeader{"set", {"set", "multiset"}},
    StandardHeader{"unordered_map", {"unordered_map"}},
    StandardHeader{"unordered_set", {"unordered_set"}},
    StandardHeader{"array", {"array"}},
    StandardHeader{"memory", {"unique_ptr", "shared_ptr", "weak_ptr"}},
    StandardHeader{"functional", {"function"}},
    StandardHeader{"optional", {"optional"}},
    StandardHeader{"utility", {"pair"}},
    StandardHeader{"tuple", {"tuple"}},
};

bool nameChar(char c)
{
    // isalnum is undefined for most negative values, which a plain char can hold, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether the code uses the standard name: "std::name", or for the fixed-width integers also the
// bare name, as a whole word.
bool usesStandardName(const std::string &code, const std::string &name, bool bareToo)
{
    for (const std::string &written : {"std::" + name, bareToo ? name : std::string()}) {
        if (written.empty())
            continue;
        for (std::size_t at = code.find(written); at != std::string::npos; at = code.find(written, at + 1)) {
            const std::size_t end = at + written.size();
            // "std::string" is not found in "std::string_view", where an underscore follows, and a
            // bare "int32_t" is not taken from "my::int32_t", where a colon stands before it.
            const bool wordStart = at == 0 || (!nameChar(code[at - 1]) && code[at - 1] != ':');
            if (wordStart && (end == code.size() || !nameChar(code[end])))
                return true;
        }
    }
    return false;
}

} // namespace

std::string CppStandardIncludes(const std::string &code)
{
    std::string includes;
    for (const StandardHeader &standard : kStandardHeaders) {
        const std::string line = std::string("#include <") + standard.header + ">";
        // Skips a header the code already includes in this exact form, and one added by an earlier
        // row: cstdint has two rows but gets one line.
        if (code.find(line) != std::string::npos || includes.find(line) != std::string::npos)
            continue;
        const bool fixedWidth = std::string_view(standard.header) == "cstdint";
        for (const char *name : standard.names) {
            // One name is enough for the header. The search runs over plain text, so a name in a
            // comment or a string counts as well.
            if (name && usesStandardName(code, name, fixedWidth)) {
                includes += line + "\r";
                break;
            }
        }
    }
    // The extra CR sets the includes off with an empty line; when none is needed, nothing at all
    // is returned.
    return includes.empty() ? includes : includes + "\r";
}

void RegisterCppGenerator()
{
    // Requests for C++ can find this generator only after the registration has run.
    RegisterLanguageGenerator(codelanguage::Cpp, [](const LanguageRequest &request) {
        GenerateCppClass(request.Dictionary, request.EntryID, request.Fragment, request.FileName, request.Output);
    });
}
