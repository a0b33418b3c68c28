#include "codegen/xojo/XojoGenerator.h"

#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/CompositionNames.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A description longer than this goes on comment lines before its member; a shorter one trails it.
constexpr std::size_t kTrailingDescription = 80;

// Stereotype names carry a leading "_"; the code words are the names without it.
std::string stereotypeWord(const std::string &stereotype)
{
    return !stereotype.empty() && stereotype.front() == '_' ? stereotype.substr(1) : stereotype;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ",") + WithoutNamespace(name);
    return text;
}

// A class's Composition as Xojo reads it: only the last parent counts, aggregated classes are
// named in the head, names holding "$" are properties and every other name is an attribute.
struct XojoMembers {
    std::string Parent;
    std::vector<std::string> Interfaces;
    std::vector<std::string> Aggregates;
    std::vector<std::string> Properties;
    std::vector<std::string> Attributes;
};

XojoMembers readMembers(TDataDoc &dictionary, const TDDEntry &entry)
{
    XojoMembers members;
    const std::vector<std::string> names = ClassCompositionNames(dictionary, entry);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string &name = names[i];
        if (name == "^" || name == "!" || name == "&") {
            if (i + 1 >= names.size())
                break;
            const std::string &marked = names[++i];
            if (name == "^")
                members.Parent = marked;
            else
                (name == "!" ? members.Interfaces : members.Aggregates).push_back(marked);
        } else if (name.find('$') != std::string::npos) {
            members.Properties.push_back(name);
        } else {
            members.Attributes.push_back(name);
        }
    }
    return members;
}

class XojoWriter {
public:
    XojoWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
        : w(dictionary, output, fileName), doc(dictionary)
    {}

    void Generate(TDDEntry &entry);

private:
    CodeWriter w;
    TDataDoc &doc;

    std::string get(int field) const { return doc.GetDetailValue(field); }
    // A short description trails its member after one blank, and the comment brings a blank of its
    // own: without a description (or with description comments off) the lone blank is left.
    // The member's entry parsed, with "Public" for an empty Access (and, when asked, "Integer" for
    // an empty DataType in the same step), stored back; 0 when it is missing or the run stopped.
    std::int32_t memberStart(const std::string &name, bool defaultType = false);
    std::string trailing() const { return " " + w.TrailingDescriptionComment(); }

    void attribute(const std::string &name, bool menu);
    void property(const std::string &name);
    void propertyLine(const std::string &name, bool shortDescription);
    void event(const std::string &name);
    void operation(const std::string &name);
};

void XojoWriter::Generate(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    const std::string entryName = entry.Name;
    const XojoMembers members = readMembers(doc, entry);
    const std::vector<std::string> events = ParseEventNames(entry.Definition, true);
    const std::vector<std::string> operations = ParseOperationNames(entry.Definition, true);
    ParseEntryDetails(doc, id);
    const std::string stereotype = get(codefield::Stereotype);
    const std::string kind = stereotypeWord(stereotype);

    w.CodeSection(id, "InterfaceDeclarations", false, 0);
    w.DescriptionComment(0);
    w.CodeSection(id, "ExternalComments", false, 0);
    w.CodeSection(id, "ExternalDeclarations", false, 0);
    w.KeyLine(0, entryName, id);

    const std::string plain = WithoutNamespace(entryName);
    const std::size_t underscore = plain.find('_');
    std::string head = (stereotype.empty() ? std::string("Class") : kind) + " "
                       + (underscore == std::string::npos ? plain : plain.substr(underscore + 1));
    if (!members.Parent.empty())
        head += " inherits " + WithoutNamespace(members.Parent);
    if (!members.Aggregates.empty())
        head += " aggregates " + joined(members.Aggregates);
    if (!members.Interfaces.empty())
        head += " implements " + joined(members.Interfaces);
    w.Line(head);
    w.CodeSection(id, "InternalComments", false, 0);
    w.CodeSection(id, "InternalDeclarations", false, 0);

    const bool menu = kind == "Menu";
    if (!GenerationStopped) {
        for (const std::string &name : members.Attributes)
            attribute(name, menu);
    }
    if (!GenerationStopped) {
        for (const std::string &name : members.Properties)
            property(name);
    }
    if (!GenerationStopped) {
        for (const std::string &name : events)
            event(name);
    }
    if (!GenerationStopped) {
        for (const std::string &name : operations)
            operation(name);
    }
    const std::string end = stereotype.empty() ? std::string("End Class ") : "End " + kind + " ";
    w.Line(end + w.ClosingKey(plain));
    w.EndLine();
}

std::int32_t XojoWriter::memberStart(const std::string &name, bool defaultType)
{
    if (GenerationStopped)
        return 0;
    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return 0;
    if (get(codefield::Access).empty()) {
        doc.SetDetailValue(codefield::Access, "Public");
        if (defaultType && get(codefield::DataType).empty())
            doc.SetDetailValue(codefield::DataType, "Integer");
        w.StoreDefaultDetails(id);
    }
    return id;
}

void XojoWriter::attribute(const std::string &name, bool menu)
{
    if (GenerationStopped || name == "*" || name == "@")
        return;
    const std::int32_t id = memberStart(name);
    if (id == 0)
        return;
    const bool shortDescription = get(codefield::Describe).size() <= kTrailingDescription;
    if (!shortDescription)
        w.DescriptionComment(0);
    const std::string kind = stereotypeWord(get(codefield::Stereotype));
    w.KeyLine(0, name, id);
    const std::string member = MemberPart(name);
    if (menu) {
        w.Line("MenuItem " + member);
        return;
    }
    // Without a stereotype there is no block kind to open: a plain attribute (one made in another
    // language among them) is a property of its type.
    if (kind.empty()) {
        propertyLine(name, shortDescription);
        return;
    }
    w.Line(get(codefield::Access) + " " + kind + " " + member);
    w.EntrySection(id, "Notes", false, 0);
    // Each line is cut on its own, so a long stereotype cannot swallow the line ends.
    w.Line("End " + kind);
    w.Line(shortDescription ? trailing() : std::string());
    w.EndLine();
}

void XojoWriter::property(const std::string &name)
{
    if (GenerationStopped || name == "*" || name == "@")
        return;
    const std::int32_t id = memberStart(name, true);
    if (id == 0)
        return;
    const bool shortDescription = get(codefield::Describe).size() <= kTrailingDescription;
    if (!shortDescription)
        w.DescriptionComment(0);
    w.KeyLine(0, name, id);
    propertyLine(name, shortDescription);
}

void XojoWriter::propertyLine(const std::string &name, bool shortDescription)
{
    std::string member = MemberPart(name);
    std::string type = get(codefield::DataType);
    // An array bound written before the type belongs to the name: (10) String declares name(10).
    if (!type.empty() && type.front() == '(') {
        const std::size_t close = type.find(')');
        if (close != std::string::npos) {
            member += type.substr(0, close + 1);
            type.erase(0, close + 1);
        }
    }
    // A class-wide property is Shared; a constant with its value is a Const of the class.
    bool shared = false, constant = false;
    std::string initial;
    const std::string qualify = get(codefield::Qualify);
    for (std::size_t at = 0; at <= qualify.size();) {
        const std::size_t comma = std::min(qualify.find(',', at), qualify.size());
        const std::string item = qualify.substr(at, comma - at);
        const std::string word = item.substr(0, item.find(':'));
        shared = shared || word == "shared" || word == "static";
        constant = constant || word == "const";
        if (word == "initial" && item.find(':') != std::string::npos)
            initial = item.substr(item.find(':') + 1);
        at = comma + 1;
    }
    std::string line = constant && !initial.empty()
                           ? get(codefield::Access) + " Const " + member + " As " + type + " = " + initial
                           : get(codefield::Access) + (shared ? " Shared" : "") + " Property " + member + " As " + type
                                 + (initial.empty() ? "" : " = " + initial);
    if (shortDescription)
        line += trailing();
    w.Line(line);
    w.EndLine();
}

void XojoWriter::event(const std::string &name)
{
    const std::int32_t id = memberStart(name);
    if (id == 0)
        return;
    w.DescriptionComment(0);
    w.KeyLine(0, name, id);
    const std::string type = get(codefield::DataType);
    const std::string call = MemberPart(name) + "(" + get(codefield::Arguments) + ")";
    if (type.empty())
        w.Line(get(codefield::Access) + " Event Sub " + call);
    else
        w.Line(get(codefield::Access) + " Event Function " + call + " As " + type);
    w.ImplementComments(0);
    w.NotesSection(id, 0);
    w.Line(type.empty() ? "End Sub" : "End Function");
    w.EndLine();
}

void XojoWriter::operation(const std::string &name)
{
    const std::int32_t id = memberStart(name);
    if (id == 0)
        return;
    w.DescriptionComment(0);
    w.KeyLine(0, name, id);
    const std::string type = get(codefield::DataType);
    const std::string stereotype = get(codefield::Stereotype);
    // Overloads are told apart by their parameters: the mark after "$" is the dictionary's own.
    const std::string member = MemberPart(name).substr(0, MemberPart(name).find('$'));
    const std::string arguments = get(codefield::Arguments);
    std::string line = get(codefield::Access) + " ";
    const bool external = stereotype == "_ExternalMethod";
    const bool delegate = stereotype == "_DelegateDeclaration";
    if (external) {
        // The library clause is the user's text, copied: "Soft " in front asks for a soft declare.
        std::string directives = get(codefield::Directives);
        if (directives.compare(0, 5, "Soft ") == 0) {
            line += "Soft Declare ";
            directives.erase(0, 5);
        } else {
            line += "Declare ";
        }
        line += (type.empty() ? "Sub " : "Function ") + member + " " + directives + " (" + arguments + ")";
    } else {
        line += (type.empty() ? "Sub " : "Function ") + member + "(" + arguments + ")";
    }
    if (!type.empty())
        line += " As " + type;
    if (delegate)
        line = "Delegate " + line;
    w.Line(line);
    if (external || delegate)
        return;
    w.ImplementComments(0);
    w.NotesSection(id, 0);
    w.Line(type.empty() ? "End Sub" : "End Function");
    w.EndLine();
}

} // namespace

void GenerateXojoClass(TDataDoc &dictionary, std::int32_t entryID, const std::string &filePath, CharBlock &output)
{
    // A stopped run still gets the class frame; only the members wait.
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    XojoWriter writer(dictionary, output, CodeFileNamePart(filePath));
    writer.Generate(*entry);
}

void RegisterXojoGenerator()
{
    RegisterLanguageGenerator(codelanguage::Xojo, [](const LanguageRequest &request) {
        GenerateXojoClass(request.Dictionary, request.EntryID, request.FilePath, request.Output);
    });
}
