/*
 * Writes the Java text of one class or interface entry into an output block. GenerateJavaClass
 * makes a short-lived JavaWriter, whose Generate writes the package line, the head and then the
 * members through attribute and operation. The dictionary document holds the parsed details of one
 * entry at a time: ParseEntryDetails or memberStart loads them, and get, HasQualifier and
 * GetQualifierValue read what was loaded last. The class head therefore has to be finished before
 * the first member is parsed. JavaPackageName stands apart from the writer and works from the root
 * paths and the file path alone.
 */
#include "codegen/java/JavaGenerator.h"

#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/driver/TypeMembers.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace {

// Terms for HasQualifier, which tests them against the details loaded last; the Java word for each
// is given where it is written.
constexpr MessageNumber kJavaGeneratorStatic = 2328;
constexpr MessageNumber kAbstract = 2335;
constexpr MessageNumber kFinal = 2348;
constexpr MessageNumber kNative = 2349;
constexpr MessageNumber kSynchronized = 2350;
constexpr MessageNumber kTransient = 2353;
constexpr MessageNumber kVolatile = 2354;
constexpr MessageNumber kJavaGeneratorInner = 2356;

// More dimensions than this are no array anyone declares; the line limit would cut them anyway.
constexpr int kMostArrayDimensions = 32;

using Words = std::initializer_list<std::pair<MessageNumber, const char *>>;

std::string lowered(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold for accented CP1252 letters.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A stored or local path in the local form, with "/" between folders (a trailing one kept).
std::string localForm(const std::string &path)
{
    return platform::toCp1252(platform::localPath(platform::fromCp1252(path)));
}

class JavaWriter {
public:
    JavaWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
        : w(dictionary, output, fileName), doc(dictionary)
    {}

    void Generate(TDDEntry &entry, const std::string &filePath);

private:
    CodeWriter w;
    TDataDoc &doc;
    // Indent and level move together: "" and 1 for a top-level class, one tab and 2 for an inner
    // one. Level is the depth of the members, so the class's own lines use level - 1.
    std::string indent;
    int level = 1;

    std::string get(int field) const { return doc.GetDetailValue(field); }
    // The words come out in the order of the list given, not in the order stored. Each brings its
    // own trailing space, so the result can be joined straight to the next word, and no match
    // gives an empty string.
    std::string qualifiers(Words words) const
    {
        std::string text;
        for (const auto &[term, word] : words) {
            if (HasQualifier(doc, term))
                text += std::string(word) + " ";
        }
        return text;
    }
    std::int32_t memberStart(const std::string &name, std::string &access);
    std::string arraySuffix() const;

    void attribute(const std::string &name);
    void operation(const std::string &name);
};

void JavaWriter::Generate(TDDEntry &entry, const std::string &filePath)
{
    const std::int32_t id = entry.ID;
    const std::string entryName = entry.Name;
    // Recording the key line's reference recomputes the entry's kind bits: read them first.
    const bool isInterface = (static_cast<std::uint32_t>(entry.Type) & entrykind::Interface) != 0;
    const TypeMembers members = ReadTypeMembers(doc, entry);
    // Loads the class's own details once the member lists are read; each get and HasQualifier down
    // to the end of the head depends on this load.
    ParseEntryDetails(doc, id);
    const bool inner = HasQualifier(doc, kJavaGeneratorInner);
    if (inner) {
        indent = "\t";
        level = 2;
    } else if (const std::string package = JavaPackageName(doc, filePath); !package.empty()) {
        w.Line("package " + package + ";");
        w.EndLine();
    }
    w.CodeSection(id, "InterfaceDeclarations", false, 0);
    w.DescriptionComment(level - 1);
    w.CodeSection(id, "ExternalComments", false, level - 1);
    w.CodeSection(id, "ExternalDeclarations", false, level - 1);
    w.KeyLine(level - 1, entryName, id);

    std::string head = indent;
    const std::string access = get(codefield::Access);
    // Another stored word adds nothing to the head, which Java reads as package access.
    if (access == "public" || access == "protected" || access == "private")
        head += access + " ";
    head += qualifiers({{kAbstract, "abstract"}, {kFinal, "final"}});
    head += isInterface ? "interface " : "class ";
    head += DeclaredClassName(entryName, inner);
    // Bases A and B give " extends A, B"; an empty list adds no keyword at all. The interfaces
    // below are joined in the same way.
    for (std::size_t i = 0; i < members.Bases.size(); ++i)
        head += (i == 0 ? " extends " : ", ") + WithoutNamespace(members.Bases[i]);
    for (std::size_t i = 0; i < members.Interfaces.size(); ++i)
        head += (i == 0 ? " implements " : ", ") + WithoutNamespace(members.Interfaces[i]);
    if (w.Settings.OperationBlockStyle) {
        w.Line(head);
        w.Line("{");
    } else {
        w.Line(head + " {");
    }
    w.CodeSection(id, "InternalComments", false, level);
    w.CodeSection(id, "InternalDeclarations", false, level);

    if (!GenerationStopped) {
        for (const std::string &member : members.Attributes)
            attribute(member);
    }
    // Tested again because a run can be stopped while the attributes are written. The closing
    // brace below is written in either case.
    if (!GenerationStopped) {
        for (const std::string &member : members.Operations)
            operation(member);
    }

    std::string end = indent + "}" + w.ClosingKey(WithoutNamespace(entryName));
    // An empty indent marks a top-level class: the first line end closes the brace's line and the
    // second leaves a blank line after it.
    if (indent.empty())
        end += std::string(2, kCodeLineEnd);
    w.Text(end);
}

// Loads one member's details and returns its entry ID, or 0 when the run is stopped or the member
// cannot be parsed; the caller then writes nothing. The access is read after DefaultMemberDetails,
// so that what this call sets counts, and is handed back with a trailing space, or empty when it
// is not one of Java's three words.
std::int32_t JavaWriter::memberStart(const std::string &name, std::string &access)
{
    if (GenerationStopped)
        return 0;
    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return 0;
    DefaultMemberDetails(doc, id);
    const std::string word = get(codefield::Access);
    access = (word == "public" || word == "protected" || word == "private") ? word + " " : std::string();
    return id;
}

// Turns the "arraydim" value of the loaded member into brackets: " 2" gives "[][]". Leading spaces
// are skipped by hand because std::from_chars accepts none. A value that is empty, does not start
// with a number or is too large for an int leaves dimensions at 0, and so gives no suffix.
std::string JavaWriter::arraySuffix() const
{
    const std::string value = GetQualifierValue(doc, "arraydim");
    const std::size_t first = value.find_first_not_of(' ');
    int dimensions = 0;
    if (first != std::string::npos)
        std::from_chars(value.data() + first, value.data() + value.size(), dimensions);
    std::string suffix;
    for (int i = 0; i < std::min(dimensions, kMostArrayDimensions); ++i)
        suffix += "[]";
    return suffix;
}

void JavaWriter::attribute(const std::string &name)
{
    // These two names can stand in the attribute list, but no field is written for them.
    if (name == "*" || name == "@")
        return;
    std::string access;
    const std::int32_t id = memberStart(name, access);
    if (id == 0)
        return;
    const std::string member = MemberPart(name);
    const std::string dataType = get(codefield::DataType);
    // A member of either type is written as an empty stub. Dropping the five letters of "inner"
    // leaves the Java keyword: "innerinterface" becomes "interface".
    if (dataType == "innerclass" || dataType == "innerinterface") {
        std::string stubName = WithoutNamespace(doc.EntryAt(id)->Name);
        // Replaced before the key line is written, so that the opening key and the closing key
        // below carry the same name.
        std::replace(stubName.begin(), stubName.end(), '\'', '_');
        w.KeyLine(level, stubName, id, true);
        w.Line(indent + "\t" + dataType.substr(5) + " " + member + "{");
        w.Line(indent + "\t}" + w.ClosingKey(stubName));
        w.EndLine();
        return;
    }
    const std::string describe = get(codefield::Describe);
    // A description of up to 80 bytes follows the field on its line; from 81 on it goes above, and
    // then has to be written before the key line.
    const bool trailing = describe.size() <= 80;
    if (!trailing)
        w.DescriptionComment(level);
    w.KeyLine(level, name, id);
    const std::string initial = GetQualifierValue(doc, "initial");
    // A final field needs its value where it is declared (no constructor written here gives it
    // one): without a value it is written as a plain field, and the user is told.
    const bool blankFinal = initial.empty() && HasQualifier(doc, kFinal);
    // The words are read before the message: while its box is up the window may load another
    // entry's details, and the field would lose its static with the final.
    std::string line = indent + "\t" + access
                       + (blankFinal ? qualifiers(
                              {{kJavaGeneratorStatic, "static"}, {kTransient, "transient"}, {kVolatile, "volatile"}})
                                     : qualifiers({{kJavaGeneratorStatic, "static"},
                                                   {kFinal, "final"},
                                                   {kTransient, "transient"},
                                                   {kVolatile, "volatile"}}))
                       + dataType + arraySuffix() + " " + member;
    if (blankFinal)
        ShowCodeGenerationMessage("CONSTANT WITHOUT A VALUE" + MessageSeparator + name
                                  + " is final without an initial value: it is written without final.  Give it an "
                                    "initial value in its details.");
    // A private static int with one dimension and the initial value null comes out as "private
    // static int[] sizes = null;".
    if (!initial.empty())
        line += " = " + initial;
    line += ";";
    if (trailing)
        line += " " + w.TrailingDescriptionComment();
    w.Line(line);
    w.EndLine();
}

void JavaWriter::operation(const std::string &name)
{
    std::string access;
    const std::int32_t id = memberStart(name, access);
    if (id == 0)
        return;
    w.DescriptionComment(level);
    w.KeyLine(level, name, id);
    std::string member = MemberPart(name);
    // Cuts the mark that tells overloads apart: "add$2" becomes "add". A name without "$" stays
    // whole, since find then returns npos.
    member = member.substr(0, member.find('$'));
    std::string head = access
                       + qualifiers({{kAbstract, "abstract"},
                                     {kJavaGeneratorStatic, "static"},
                                     {kFinal, "final"},
                                     {kNative, "native"},
                                     {kSynchronized, "synchronized"}})
                       + get(codefield::DataType) + arraySuffix() + " " + member + "(" + get(codefield::Arguments)
                       + ")";
    const std::string throws = GetQualifierValue(doc, "throws");
    if (!throws.empty())
        head += " throws " + throws;
    // Java allows no body for an abstract or native method, so the head ends in ";" and the steps
    // for the body are left out.
    if (HasQualifier(doc, kAbstract) || HasQualifier(doc, kNative)) {
        w.Line(indent + "\t" + head + ";");
        w.EndLine();
        return;
    }
    if (w.Settings.OperationBlockStyle) {
        w.Line(indent + "\t" + head);
        w.Line(indent + "\t{");
    } else {
        w.Line(indent + "\t" + head + " {");
    }
    w.ImplementComments(level);
    // A body the user did not write still has to compile: it returns the type's default.
    if (!w.NotesSection(id, level)) {
        // The array suffix is part of the type asked about, so a method returning int[] gets the
        // default of an array and not that of int. An empty answer writes no line.
        const std::string fallback = DefaultReturnStatement(get(codefield::DataType) + arraySuffix(),
                                                            codelanguage::Java);
        if (!fallback.empty())
            w.Line(indent + "\t\t" + fallback);
    }
    w.Line(indent + "\t}");
    w.EndLine();
}

} // namespace

std::string JavaPackageName(const TDataDoc &dictionary, const std::string &filePath)
{
    // Without a single filled root there can be no package, and the path conversions are spared.
    const bool anyRoot = std::any_of(dictionary.fRootPaths.begin(), dictionary.fRootPaths.end(),
                                     [](const RootPathRec &root) { return !root.IsEmpty(); });
    if (!anyRoot)
        return {};
    const std::string file = localForm(filePath);
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return {};
    const std::string folder = lowered(file.substr(0, slash));
    const std::string path = lowered(file);
    // Roots are tried in their stored order and the first that the file's path begins with
    // decides, even if a later one is longer.
    for (const RootPathRec &root : dictionary.fRootPaths) {
        const std::string &stored = root.LinuxPath.empty() ? root.WindowsPath : root.LinuxPath;
        if (stored.empty())
            continue;
        const std::string rootPath = lowered(localForm(stored));
        if (rootPath.empty() || path.compare(0, rootPath.size(), rootPath) != 0)
            continue;
        // The last separator at or before the root's end: a root without a trailing one
        // contributes its own last folder.
        const std::size_t from = std::min(rootPath.size(), folder.size());
        // Take the folder "/work/src/app/ui". The root "/work/src/" is 10 long, the search from 9
        // finds the slash at 9, and the package is "app.ui". The root "/work/src" is 9 long, the
        // search from 8 finds the slash at 5, and it is "src.app.ui". A file directly under "/"
        // has an empty folder, for which from - 1 would wrap around; the test for 0 prevents that
        // and the package is empty.
        const std::size_t cut = from == 0 ? std::string::npos : folder.rfind('/', from - 1);
        std::string package = cut == std::string::npos ? folder : folder.substr(cut + 1);
        std::replace(package.begin(), package.end(), '/', '.');
        return package;
    }
    return {};
}

// Writes nothing when the run is stopped or the ID has no entry. The writer gets only the name
// part of the path, while Generate needs the full path to find the package.
void GenerateJavaClass(TDataDoc &dictionary, std::int32_t entryID, const std::string &filePath, CharBlock &output)
{
    if (GenerationStopped)
        return;
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    JavaWriter writer(dictionary, output, CodeFileNamePart(filePath));
    writer.Generate(*entry, filePath);
}

void RegisterJavaGenerator()
{
    // The request's fragment is not passed on: whichever is asked for, the answer is the text of
    // the whole class.
    RegisterLanguageGenerator(codelanguage::Java, [](const LanguageRequest &request) {
        GenerateJavaClass(request.Dictionary, request.EntryID, request.FilePath, request.Output);
    });
}
