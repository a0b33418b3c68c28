/*
 * Writes the PHP text of a class or interface entry with its members, or of one free function.
 * Class writes the head, then the attributes, then one method for each operation name, since PHP
 * knows no overloads. Before it calls operation it gathers the parameter lists of that name from
 * the class and its bases, and passes the result on through overloaded, mergedArguments and
 * ownOverloads. Operation writes the merged signature, and overloadBodies then chooses among the
 * bodies by the number of arguments. Details are read from the entry parsed last, so the head must
 * be complete before the first member is parsed.
 */
#include "codegen/php/PhpGenerator.h"

#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/driver/TypeMembers.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr MessageNumber kStatic = 2328;
constexpr MessageNumber kConst = 2331;
constexpr MessageNumber kAbstract = 2335;
constexpr MessageNumber kFinal = 2348;

// PHP knows three access words; anything else stored ("default", or "Public" from another tool)
// declares no access, which PHP reads as public.
bool isAccessWord(const std::string &word)
{
    return word == "public" || word == "protected" || word == "private";
}

class PhpWriter {
public:
    PhpWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
        : w(dictionary, output, fileName), doc(dictionary)
    {}

    void Class(TDDEntry &entry);
    void Function(TDDEntry &entry);

private:
    CodeWriter w;
    TDataDoc &doc;
    // Set by Class before any member is written; operation reads it to decide whether a method may
    // have a body.
    bool isInterface = false;

    std::string get(int field) const { return doc.GetDetailValue(field); }
    std::int32_t memberStart(const std::string &name);
    void openBlock(const std::string &head, const std::string &tabs);

    void attribute(const std::string &name);
    void operation(const std::string &name);
    // The parameters of the one method that stands for the overloads of a name, and this class's
    // overloads of it.
    bool overloaded = false;
    std::string mergedArguments;
    std::vector<std::string> ownOverloads;
    // Writes the bodies of the overloads in the one method, each run for the number of arguments
    // its overload takes and under its own parameter names; false when at most one has a body.
    bool overloadBodies();
};

// The names of a PHP parameter list ("int $a, &$b = 1" gives a, b).
std::vector<std::string> phpParameterNames(const std::string &arguments)
{
    std::vector<std::string> names;
    for (std::size_t at = arguments.find('$'); at != std::string::npos; at = arguments.find('$', at + 1)) {
        std::size_t end = at + 1;
        // A name ends at the first byte that is no letter, digit or underscore. The cast keeps
        // std::isalnum defined for bytes above 127.
        while (end < arguments.size()
               && (std::isalnum(static_cast<unsigned char>(arguments[end])) != 0 || arguments[end] == '_'))
            ++end;
        // A "$" with no name character after it adds nothing.
        if (end > at + 1)
            names.push_back(arguments.substr(at + 1, end - at - 1));
    }
    return names;
}

bool PhpWriter::overloadBodies()
{
    // With the notes switched off there are no bodies to choose between, and operation goes on as
    // for a plain method.
    if (!w.Settings.InsertOperationNotes)
        return false;
    struct Body {
        std::int32_t id;
        std::vector<std::string> names;
    };
    std::vector<Body> bodies;
    for (const std::string &overload : ownOverloads) {
        const std::int32_t id = doc.FindEntryID(overload);
        bool found = false;
        // Only overloads with stored notes take part, each with the names from its own parameter
        // list, whose number decides the branch it gets.
        if (id > 0 && !GetEntrySection(doc, id, "Notes", found).empty())
            bodies.push_back({id, phpParameterNames(GetEntryDetailValue(doc, id, codefield::Arguments))});
    }
    // With fewer than two bodies no test on the arguments is needed; nothing has been written yet,
    // so operation can still write its own notes section.
    if (bodies.size() < 2)
        return false;
    // The tests below use "<=", so the shorter lists have to come first or a longer one would
    // catch their calls. The sort is stable, so that of two bodies with equally many parameters
    // the one listed first stays first and is the one kept.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Body &a, const Body &b) { return a.names.size() < b.names.size(); });
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body &body = bodies[i];
        if (i > 0 && bodies[i - 1].names.size() == body.names.size()) {
            // Two bodies for one number of arguments: PHP cannot tell the calls apart.
            ShowCodeGenerationMessage("PHP OVERLOADS" + MessageSeparator + doc.EntryNameByID(body.id)
                                      + " takes as many " + "parameters as " + doc.EntryNameByID(bodies[i - 1].id)
                                      + ": PHP has one method for both, which runs the first one's body.");
            continue;
        }
        // Bodies with 1, 2 and 3 parameters give "if (func_num_args() <= 1)", "elseif
        // (func_num_args() <= 2)" and a plain "else", which also takes calls with more arguments.
        const bool last = i + 1 == bodies.size();
        const std::string count = std::to_string(body.names.size());
        if (i == 0)
            w.Line("\t\tif (func_num_args() <= " + count + ") {");
        else if (!last)
            w.Line("\t\t} elseif (func_num_args() <= " + count + ") {");
        else
            w.Line("\t\t} else {");
        // The method's own parameters are the longest overload's; the others take their names
        // from the arguments given.
        if (!last && !body.names.empty()) {
            std::string list;
            for (std::size_t n = 0; n < body.names.size(); ++n)
                list += (n == 0 ? "$" : ", $") + body.names[n];
            // For the names x and y this writes "[$x, $y] = array_pad(func_get_args(), 2, null);".
            // The branch runs for at most that many arguments, so padding gives exactly one value
            // for each name, with null for those left out.
            w.Line("\t\t\t[" + list + "] = array_pad(func_get_args(), " + count + ", null);");
        }
        // Depth 3 stands for class, method and branch.
        w.NotesSection(body.id, 3);
    }
    w.Line("\t\t}");
    return true;
}

// The head comes already indented; tabs is used only for a brace on a line of its own.
void PhpWriter::openBlock(const std::string &head, const std::string &tabs)
{
    if (w.Settings.OperationBlockStyle) {
        w.Line(head);
        w.Line(tabs + "{");
    } else {
        w.Line(head + " {");
    }
}

void PhpWriter::Class(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    const std::string entryName = entry.Name;
    // Recording the key line's reference recomputes the entry's kind bits: read them first.
    isInterface = (static_cast<std::uint32_t>(entry.Type) & entrykind::Interface) != 0;
    const TypeMembers members = ReadTypeMembers(doc, entry);
    // Loads the class's own details after its member lists are read; the sections, the comments
    // and the head below depend on it.
    ParseEntryDetails(doc, id);

    w.CodeSection(id, "InterfaceDeclarations", false, 0);
    w.DescriptionComment(0);
    w.CodeSection(id, "ExternalComments", false, 0);
    w.CodeSection(id, "ExternalDeclarations", false, 0);
    w.KeyLine(0, entryName, id);

    const std::string access = get(codefield::Access);
    std::string head = isAccessWord(access) ? access + " " : std::string();
    if (HasQualifier(doc, kAbstract))
        head += "abstract ";
    if (HasQualifier(doc, kFinal))
        head += "final ";
    head += isInterface ? "interface " : "class ";
    const std::string plain = WithoutNamespace(entryName);
    const std::size_t underscore = plain.find('_');
    // What stands before the first underscore is left out of the declared name, and the underscore
    // with it: "App_View_Main" is declared as "View_Main". The closing key at the end still uses
    // the whole name.
    head += underscore == std::string::npos ? plain : plain.substr(underscore + 1);
    // Bases A and B give " extends A, B", and an empty list adds nothing; the interfaces are
    // handled likewise.
    for (std::size_t i = 0; i < members.Bases.size(); ++i)
        head += (i == 0 ? " extends " : ", ") + WithoutNamespace(members.Bases[i]);
    for (std::size_t i = 0; i < members.Interfaces.size(); ++i)
        head += (i == 0 ? " implements " : ", ") + WithoutNamespace(members.Interfaces[i]);
    openBlock(head, "");
    w.CodeSection(id, "InternalComments", false, 1);
    w.CodeSection(id, "InternalDeclarations", false, 1);

    if (!GenerationStopped) {
        for (const std::string &member : members.Attributes)
            attribute(member);
    }
    if (!GenerationStopped) {
        // PHP has no overloads: the overloads of a name are one method, written where the first
        // stands, that takes the parameters of each.
        std::vector<std::string> written;
        for (const std::string &member : members.Operations) {
            // The name up to the overload mark: "add" and "add$2" both give "add" and so become
            // one method.
            const std::string own = MemberPart(member).substr(0, MemberPart(member).find('$'));
            if (std::find(written.begin(), written.end(), own) != written.end())
                continue;
            written.push_back(own);
            // A method PHP finds in a base class too must take what the base's takes.
            std::vector<std::string> lists;
            std::size_t ownCount = 0;
            std::vector<std::string> classes{entryName};
            // The list grows while it is walked: the class stands at index 0, its direct bases
            // follow, then theirs. A base already listed is not added again, so a shared or
            // circular base is visited once, and no more than 64 classes are looked at.
            for (std::size_t next = 0; next < classes.size() && next < 64; ++next) {
                const std::int32_t classID = doc.FindEntryID(classes[next]);
                const TDDEntry *classEntry = classID > 0 ? doc.EntryAt(classID) : nullptr;
                if (!classEntry)
                    continue;
                // The class's own members are already at hand; only the bases have to be read.
                const TypeMembers found = next == 0 ? members : ReadTypeMembers(doc, *classEntry);
                for (const std::string &other : found.Operations)
                    if (MemberPart(other).substr(0, MemberPart(other).find('$')) == own) {
                        const std::int32_t otherID = doc.FindEntryID(other);
                        // An operation without an entry still adds an empty list, so that it
                        // counts in the test on lists.size() below.
                        lists.push_back(otherID > 0 ? GetEntryDetailValue(doc, otherID, codefield::Arguments)
                                                    : std::string());
                        ownCount += next == 0 ? 1 : 0;
                    }
                for (const std::string &base : found.Bases)
                    if (std::find(classes.begin(), classes.end(), base) == classes.end())
                        classes.push_back(base);
            }
            // True when the class itself has two or more overloads, or has one and a base has the
            // name as well. One method here and one in a base give ownCount 1 and two lists, so
            // the parameters are merged; one here and none above give 1 and 1, and the stored
            // arguments are used as they are.
            overloaded = ownCount > 1 || (ownCount == 1 && lists.size() > 1);
            mergedArguments = overloaded ? PhpMergedArguments(lists) : std::string();
            // Holds the overloads of this class only: bases lend their parameters to the
            // signature, but not their bodies.
            ownOverloads.clear();
            for (const std::string &other : members.Operations)
                if (MemberPart(other).substr(0, MemberPart(other).find('$')) == own)
                    ownOverloads.push_back(other);
            operation(member);
            // Reset at once, so that the merged parameters serve only the method they were built
            // for.
            overloaded = false;
        }
    }
    w.Line("}" + w.ClosingKey(plain));
    w.EndLine();
}

// Returns 0 when the run is stopped or the member cannot be parsed, and the caller then writes
// nothing. Otherwise the member's details are loaded, with DefaultMemberDetails applied before
// anything is read from them.
std::int32_t PhpWriter::memberStart(const std::string &name)
{
    if (GenerationStopped)
        return 0;
    const std::int32_t id = w.ParseMember(name);
    if (id != 0)
        DefaultMemberDetails(doc, id);
    return id;
}

void PhpWriter::attribute(const std::string &name)
{
    if (GenerationStopped || name == "*" || name == "@")
        return;
    const std::int32_t id = memberStart(name);
    if (id == 0)
        return;
    // Up to 80 bytes the description ends the field's line; a longer one goes above it and so must
    // be written before the key line.
    const bool trailing = get(codefield::Describe).size() <= 80;
    if (!trailing)
        w.DescriptionComment(1);
    w.KeyLine(1, name, id);
    const std::string access = get(codefield::Access);
    const bool isConst = HasQualifier(doc, kConst);
    const bool isStatic = HasQualifier(doc, kStatic);
    // "var" stands alone in PHP: a static attribute without access word is declared by "static".
    std::string declaration = isAccessWord(access) ? access + " " : std::string(isStatic ? "" : "var ");
    // Replaces the access word or "var" chosen above, and the name below then loses its "$": a
    // constant comes out as "const LIMIT = 10;".
    if (isConst)
        declaration = "const ";
    // With public this gives "public static $count;" and without an access word "static $count;";
    // a field that is not static and has no access becomes "var $count;".
    if (isStatic)
        declaration += "static ";
    declaration += (isConst ? "" : "$") + MemberPart(name);
    const std::string initial = GetQualifierValue(doc, "initial");
    if (!initial.empty())
        declaration += " = " + initial;
    std::string line = "\t" + declaration + ";";
    if (trailing)
        line += " " + w.TrailingDescriptionComment();
    w.Line(line);
    w.EndLine();
}

void PhpWriter::operation(const std::string &name)
{
    const std::int32_t id = memberStart(name);
    if (id == 0)
        return;
    w.DescriptionComment(1);
    w.KeyLine(1, name, id);
    const std::string access = get(codefield::Access);
    std::string signature = isAccessWord(access) ? access + " " : std::string();
    if (HasQualifier(doc, kAbstract))
        signature += "abstract ";
    if (HasQualifier(doc, kStatic))
        signature += "static ";
    // Put in front of everything gathered so far: "final public static function".
    if (HasQualifier(doc, kFinal))
        signature = "final " + signature;
    const std::string own = MemberPart(name).substr(0, MemberPart(name).find('$'));
    // A merged method takes the joint parameters of its overloads, any other one its own as
    // stored.
    signature += "function " + own + "(" + (overloaded ? mergedArguments : get(codefield::Arguments)) + ")";
    // An interface method, and an abstract one, is declared only: PHP refuses a body for either.
    if (isInterface || HasQualifier(doc, kAbstract)) {
        w.Line("\t" + signature + ";");
        // Interface methods follow each other without a blank line between them.
        if (!isInterface)
            w.EndLine();
        return;
    }
    openBlock("\t" + signature, "\t");
    w.ImplementComments(1);
    // The overloads are asked for only when the parameters were merged. If overloadBodies returns
    // false it has written nothing, and the method's own notes section is used, as for a method
    // that merely shares its name with one in a base.
    if (!overloaded || !overloadBodies())
        w.NotesSection(id, 1);
    w.Line("\t}");
    w.EndLine();
}

void PhpWriter::Function(TDDEntry &entry)
{
    if (GenerationStopped)
        return;
    const std::string entryName = entry.Name;
    const std::string name = WithoutNamespace(entryName);
    const std::int32_t id = doc.FindEntryID(entryName);
    // An entry whose name cannot be found is reported and gets no text, not even an empty
    // function.
    if (id == 0) {
        w.ReportMissing(name);
        return;
    }
    // Loads the function's details, from which the comment and the arguments below are read.
    ParseEntryDetails(doc, id);
    w.DescriptionComment(0);
    w.FunctionHeader(name, id);
    w.KeyLine(0, entryName, id);
    openBlock("function " + name + "(" + get(codefield::Arguments) + ")", "");
    w.ImplementComments(1);
    w.NotesSection(id, 1);
    w.Line("}");
    w.EndLine();
}

} // namespace

void GeneratePhpClass(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &filePath,
                      CharBlock &output)
{
    // A stopped run still gets the class frame; only its members and free functions wait.
    if (fragment != kClassDeclaration && fragment != kFunctionWithBody)
        return;
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    // The writer is given the name part of the path only; the folder plays no role in the PHP
    // text.
    PhpWriter writer(dictionary, output, CodeFileNamePart(filePath));
    if (fragment == kClassDeclaration)
        writer.Class(*entry);
    else
        writer.Function(*entry);
}

void RegisterPhpGenerator()
{
    // Every fragment is passed on, and GeneratePhpClass writes nothing for those other than a
    // class declaration or a function with its body.
    RegisterLanguageGenerator(codelanguage::PHP, [](const LanguageRequest &request) {
        GeneratePhpClass(request.Dictionary, request.EntryID, request.Fragment, request.FilePath, request.Output);
    });
}
