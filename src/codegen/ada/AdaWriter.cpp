/*
 * Writes the Ada specification or body of a class, with the classes it holds by value as nested
 * packages. Generate parses the relations once, buildTree turns them into a tree of nodes, and the
 * specification and body walk that tree, appending to the output in w. Attributes go through
 * declarations, and those placed after another one through positioned; operations go through
 * subprogramHead for both their declarations and their bodies. Two things are shared by the whole
 * run: missingNames, which leads to the closing marker, and GenerationStopped, which the loops
 * test so that a No from the user ends the work early.
 */
#include "codegen/ada/AdaWriter.h"
#include "platform/FilePath.h"

#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/driver/ClassParts.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/messages/MsgB.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

constexpr MessageNumber kContinue = 2502;
constexpr MessageNumber kNoGenericParent = 2788;
constexpr MessageNumber kInvalidOperation = 2789;
constexpr MessageNumber kInvalidAttributeAccess = 2790;
constexpr MessageNumber kAttributeKindMissing = 2776;
constexpr MessageNumber kIncompleteType = 2792;
constexpr MessageNumber kPositionLoop = 2796;
constexpr MessageNumber kRegenerateFile = 2683;
constexpr std::size_t kLoopMessageLimit = 250;

std::string message(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

std::string trimAll(const std::string &text)
{
    const char *blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool sameNoCase(const std::string &a, const std::string &b)
{
    return lower(a) == lower(b);
}

bool contains(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// Tabs before every line of the text, the first included; no line end after it.
std::string indented(const std::string &text, int tabs)
{
    // Tabs follow every line end, even one at the end of the text. Callers therefore pass text
    // without a final line end where they can, and end the line themselves.
    const std::string indent = CodeTabs(tabs);
    std::string out = indent;
    for (const char c : text) {
        out += c;
        if (c == kCodeLineEnd)
            out += indent;
    }
    return out;
}

std::string sectionText(const TDataDoc &doc, std::int32_t entryID, const std::string &name)
{
    // The found flag is not passed on: callers look at whether the text is empty, so a section of
    // blanks counts as no section.
    bool found = false;
    return ToCodeLineEnds(trimAll(GetEntrySection(doc, entryID, name, found)));
}

bool isOperationKind(const std::string &kind)
{
    return kind == "Standard" || kind == "Generic" || kind == "Instantiated" || kind == "Misc";
}

bool isOperationAccess(const std::string &access)
{
    return access == "public" || access == "private" || access == "implementation";
}

bool isAttributeKind(const std::string &kind)
{
    return kind == "State" || kind == "Type" || kind == "Object" || kind == "Exception" || kind == "Misc";
}

bool isAttributeAccess(const std::string &access)
{
    return access == "public" || access == "private" || access == "protected" || access == "implementation";
}

std::string headKind(const std::string &kind)
{
    // An operation without a kind gets the Standard form. subprogramDecl refuses an empty kind, so
    // this matters for bodies, where the kind is not checked.
    return kind.empty() ? std::string("Standard") : kind;
}

std::string lastPart(const std::string &name)
{
    // Nested packages are declared by their simple name, so "Shop.Orders" becomes "Orders".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The declared name of a member: after the namespace and the first qualifier mark.
std::string declaredName(const std::string &member)
{
    return MemberPart(WithoutNamespace(member));
}

} // namespace

std::string AdaDesignator(const std::string &memberName, const std::string &physical)
{
    // An operator is declared by its quoted symbol: a physical name of + gives "+" in quotes.
    // Otherwise the member name is used, cut at the dollar sign that tells overloads apart, so
    // "scale$2" is written as "scale" and Ada separates the two by their parameters.
    std::string designator = physical.empty() ? declaredName(memberName) : "\"" + physical + "\"";
    const std::size_t dollar = designator.find('$');
    if (dollar != std::string::npos)
        designator.erase(dollar);
    return designator;
}

std::string ExtractAdaNotesSection(const std::string &notes, const std::string &divider)
{
    // An empty divider would be found at position 0, so it is refused together with one that does
    // not occur. The section runs from the end of the divider to the next occurrence of the same
    // divider.
    const std::size_t first = notes.find(divider);
    if (divider.empty() || first == std::string::npos)
        return {};
    const std::size_t start = first + divider.size();
    const std::size_t next = notes.find(divider, start);
    const std::string field = notes.substr(start, next == std::string::npos ? std::string::npos : next - start);
    if (field.size() <= 1)
        return {};
    // The first and last characters are the line ends beside the two dividers. A field of five
    // characters, a line end, "abc" and a line end, gives "abc".
    return field.substr(1, field.size() - 2);
}

AdaWriter::AdaWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
    : doc(dictionary), w(dictionary, output, fileName)
{}

void AdaWriter::Generate(std::int32_t classID, std::int16_t fragment)
{
    if (!doc.EntryAt(classID))
        return;
    // The block may already hold text from the caller, and this position marks where the text of
    // this call begins.
    const std::size_t start = w.Out.size();
    relations = std::make_unique<AdaRelations>(doc);
    if (fragment == 1)
        spec(classID);
    else
        body(classID);
    // Added before the line ends are padded, so that the marker's own lines are padded like the
    // rest.
    if (!missingNames.empty())
        w.Out += std::string(1, kCodeLineEnd) + "*** INCOMPLETE CODE ***" + kCodeLineEnd;
    if (doc.fDefaults.GenerateHardCR) {
        // Only this call's text: what the caller's block held before was padded by its own call.
        CharBlock own = w.Out.substr(start);
        PadLineEnds(own);
        w.Out.replace(start, std::string::npos, own);
    }
}

// ---- shared state -------------------------------------------------------------------------

bool AdaWriter::ask(int number, const std::string &text)
{
    // Callers pass over the answer and go on: after a No, GenerationStopped ends their loops at
    // the next test. LastError is cleared because the question has been dealt with by then.
    CustomMessage = message(static_cast<MessageNumber>(number)) + text + message(kContinue);
    LastError = kCustomMessage;
    const bool yes = AskYesNo(kCustomMessage);
    LastError = 0;
    if (!yes)
        GenerationStopped = true;
    return yes;
}

void AdaWriter::noteMissing(const std::string &name)
{
    // A name is listed once, in the order met. The list also serves as a memory of what the user
    // was already asked, through listedMissing.
    if (!listedMissing(name))
        missingNames.push_back(name);
}

bool AdaWriter::listedMissing(const std::string &name) const
{
    return std::find(missingNames.begin(), missingNames.end(), name) != missingNames.end();
}

void AdaWriter::missing(const std::string &name)
{
    w.ReportMissing(name);
    noteMissing(name);
}

AdaEntry AdaWriter::findMember(const std::string &name)
{
    // Reports a missing member and returns an entry with ID 0, which the callers test. Methods
    // that merely look ahead, such as hasStateComponents and bodyNeeded, use FindEntryID and skip
    // a missing member silently, leaving the report to the pass that writes it.
    const std::int32_t id = doc.FindEntryID(name);
    if (id == 0) {
        missing(name);
        return {};
    }
    return ReadAdaEntry(doc, id);
}

AdaWriter::Members AdaWriter::members(std::int32_t classID)
{
    Members m;
    TDDEntry *entry = doc.EntryAt(classID);
    if (!entry)
        return m;
    // Reading the parts may change LastError, so the value from before is put back and an earlier
    // error is not lost.
    const MessageNumber pending = LastError;
    ClassParts parts = ReadClassParts(doc, *entry);
    LastError = pending;
    m.Attributes = std::move(parts.Members);
    m.Operations = std::move(parts.Operations);
    // Of several bases, the last one listed counts as the generic that an Actual Parameterized
    // class instantiates.
    if (!parts.Bases.empty())
        m.GenericParent = parts.Bases.back();
    return m;
}

std::string AdaWriter::classKind(std::int32_t classID)
{
    // Read as a class whatever kinds its references give it now: writing the code adds a code
    // file reference to the entry, after which its kinds are worked out again.
    return AdaClassKind(ReadAdaEntry(doc, classID).Constraint);
}

std::string AdaWriter::packageName(const AdaEntry &cls, int depth) const
{
    const std::string name = AdaPackageName(cls);
    return depth > 0 ? lastPart(name) : name;
}

void AdaWriter::section(std::int32_t entryID, const std::string &name, int tabs, bool blankFirst)
{
    w.EntrySection(entryID, name, blankFirst, tabs);
}

// ---- notes --------------------------------------------------------------------------------

void AdaWriter::Notes(std::int32_t entryID, int place, int tabs)
{
    // Places 8 and 9 are the two views of the state record. They share the switches of places 3
    // and 4, a declaration and its completion, but take other sections of the notes.
    const int item = place <= 7 ? place : (place == 8 ? 3 : 4);
    if (!AdaSectionSwitchedOn(doc, item))
        return;
    const std::string notes = sectionText(doc, entryID, "Notes");
    if (notes.empty())
        return;
    auto on = [&](int n) { return AdaSectionSwitchedOn(doc, n); };
    auto get = [&](int n) { return ExtractAdaNotesSection(notes, AdaSectionMarker(n)); };
    // The first switched-on divider of the list gives the section ("otherwise" follows the switches).
    auto first = [&](std::initializer_list<int> items) -> std::string {
        // The first item that is switched on decides, even if its section is empty: there is no
        // fall through to the next one.
        for (const int n : items)
            if (on(n))
                return get(n);
        return {};
    };
    auto append = [&](const std::string &text) {
        if (text.empty())
            return;
        w.Out += indented(text, tabs);
        w.EndLine();
    };
    switch (place) {
    // The second text has a rule of its own. With item 10 on, section 10 is taken, empty or not.
    // With only item 11 on, section 11 is taken, and if that is empty, section 10 stands in for it
    // although its switch is off.
    case 1: {
        append(first({8, 9}));
        std::string text;
        if (on(10)) {
            text = get(10);
        } else if (on(11)) {
            text = get(11);
            if (text.empty())
                text = get(10);
        }
        append(text);
        break;
    }
    // The body asks for the same pairs in the opposite order. With both 8 and 9 on, the
    // specification gets section 8 and the body section 9; with only one of them on, both get that
    // one.
    case 2:
        append(first({9, 8}));
        append(first({11, 10}));
        break;
    case 3:
        append(first({12, 13}));
        break;
    case 4:
        append(first({13, 12}));
        break;
    case 5:
        append(first({15, 16, 17}));
        break;
    case 6:
        append(first({16, 17, 15}));
        break;
    case 7:
        if (on(14))
            append(get(14));
        append(first({17, 16, 15}));
        break;
    case 8:
        append(first({18, 19}));
        break;
    case 9:
        append(first({19, 18}));
        break;
    default:
        break;
    }
}

// ---- class tree and relations -------------------------------------------------------------

AdaWriter::Node AdaWriter::buildTree(std::int32_t classID)
{
    // The path starts with the class itself, so a class nested further down cannot take it in
    // again. addNested then fills in the children.
    Node root;
    root.ID = classID;
    root.First = ReadAdaEntry(doc, classID).When;
    std::vector<std::int32_t> path{classID};
    addNested(AdaEntryName(doc, classID), root, path);
    return root;
}

// Adds a child for each class this one holds by value and goes on with the child's own parts.
// First is the name of the member the child is to be written after, empty when it has no position,
// and Second is the export in lower case, to be compared with the name of a package part. Only
// classes on the current path are barred, so a class may appear in two separate branches.
void AdaWriter::addNested(const std::string &className, Node &node, std::vector<std::int32_t> &path)
{
    for (const std::size_t i : relations->Of(className)) {
        const AdaRelation &r = relations->All()[i];
        const bool atOne = r.Object1 == className;
        const std::string &kind = atOne ? r.Relation1 : r.Relation2;
        if (kind != "Aggregation-Value")
            continue;
        const std::int32_t other = FindAdaClass(doc, atOne ? r.Object2 : r.Object1);
        // A containment cycle reaches here when nothing validated the design: a class already on
        // the path from the root is not nested again, so the tree stays finite.
        if (other == 0 || std::find(path.begin(), path.end(), other) != path.end())
            continue;
        Node child;
        child.ID = other;
        child.First = ReadAdaEntry(doc, other).When;
        child.Second = lower(atOne ? r.Export1 : r.Export2);
        path.push_back(other);
        addNested(AdaEntryName(doc, other), child, path);
        path.pop_back();
        node.Children.push_back(std::move(child));
    }
    // The children are sorted while the part after the hash sign is still there, since it orders
    // children placed after the same member. "Add#1" comes before "Add#2", and both are then cut
    // to "Add" so that nestedAfter can compare them with the declared name. Cutting first would
    // lose that order.
    std::stable_sort(node.Children.begin(), node.Children.end(),
                     [](const Node &a, const Node &b) { return a.First < b.First; });
    for (Node &child : node.Children) {
        const std::size_t hash = child.First.find('#');
        if (hash != std::string::npos)
            child.First.erase(hash);
    }
}

bool AdaWriter::exportIs(std::int32_t a, std::int32_t b, int mode, const std::string &word, bool dependency) const
{
    const std::string nameA = AdaEntryName(doc, a);
    const std::string nameB = AdaEntryName(doc, b);
    for (const std::size_t i : relations->Of(nameA)) {
        const AdaRelation &r = relations->All()[i];
        const bool aAtOne = r.Object1 == nameA && r.Object2 == nameB;
        const bool aAtTwo = r.Object2 == nameA && r.Object1 == nameB;
        if (!aAtOne && !aAtTwo)
            continue;
        // For a dependency, the mode chooses the export at one end and the relation kind at the
        // opposite end: mode 1 reads Export1 with Relation2, mode 2 Export2 with Relation1. Both
        // calls in contextClauses pass the class at end 1 as the first argument. Without a
        // dependency the mode has no effect, and the export at the end of the first class is
        // compared.
        if (dependency) {
            const std::string &exp = mode == 1 ? r.Export1 : r.Export2;
            const std::string &rel = mode == 1 ? r.Relation2 : r.Relation1;
            if (sameNoCase(exp, word) && rel == "Dependency")
                return true;
        } else {
            const std::string &exp = aAtOne ? r.Export1 : r.Export2;
            if (sameNoCase(exp, word) && r.Relation1 != "Dependency" && r.Relation2 != "Dependency")
                return true;
        }
    }
    return false;
}

// Writes a "with" line for each class the root depends on with the given export, "Public" for the
// specification and "Implementation" for the body. The dependency is named at the other class's
// end and the export at the root's own end, which is why the two branches use different modes.
// Packages are named in full here, and sorting without case makes the order follow the names and
// not the relation IDs.
void AdaWriter::contextClauses(const Node &root, const std::string &word)
{
    const std::string name = AdaEntryName(doc, root.ID);
    std::vector<std::string> withs;
    for (const std::size_t i : relations->Of(name)) {
        const AdaRelation &r = relations->All()[i];
        if (r.Object1 == name) {
            const std::int32_t x = FindAdaClass(doc, r.Object2);
            if (x != 0 && r.Relation2 == "Dependency" && exportIs(root.ID, x, 1, word, true))
                withs.push_back(packageName(ReadAdaEntry(doc, x), 0));
        } else {
            const std::int32_t x = FindAdaClass(doc, r.Object1);
            if (x != 0 && r.Relation1 == "Dependency" && exportIs(x, root.ID, 2, word, true))
                withs.push_back(packageName(ReadAdaEntry(doc, x), 0));
        }
    }
    std::stable_sort(withs.begin(), withs.end(),
                     [](const std::string &a, const std::string &b) { return lower(a) < lower(b); });
    for (const std::string &with : withs)
        w.Line("with " + with + ";");
}

// ---- specification ------------------------------------------------------------------------

void AdaWriter::spec(std::int32_t classID)
{
    const Node root = buildTree(classID);
    const std::string kind = classKind(classID);
    Notes(classID, 1, 0);
    section(classID, "SpecAboveContextCode", 0, true);
    // standardUnits inserts its clause at this position, so it has to be taken after the text
    // above the context and before the first "with" line.
    const std::size_t context = w.Out.size();
    contextClauses(root, "Public");
    section(classID, "SpecBelowContextCode", 0, true);
    if (kind == "Actual Parameterized")
        instantiation(classID, 0);
    else
        packageSpec(root, 0, kind == "Formal Parameterized");
    w.EndLine();
    // Has to come last, since it searches the finished text for uses of the unit.
    standardUnits(context);
}

void AdaWriter::standardUnits(std::size_t context)
{
    // Text attributes carried from other languages are unbounded strings; their unit must be named
    // in a context clause for the package to compile.
    static const std::string unit = "Ada.Strings.Unbounded";
    const std::string clause = "with " + unit + ";";
    // Nothing is inserted when the text already has the clause, for instance in a hand-written
    // context section, so the line is not doubled.
    if (w.Out.find(unit + ".", context) != std::string::npos && w.Out.find(clause) == std::string::npos)
        w.Out.insert(context, clause + kCodeLineEnd);
}

void AdaWriter::nestedPackage(const Node &child, int depth)
{
    const std::string kind = classKind(child.ID);
    if (kind == "Actual Parameterized")
        instantiation(child.ID, depth);
    else
        packageSpec(child, depth, kind == "Formal Parameterized");
}

void AdaWriter::packageSpec(const Node &node, int depth, bool formal)
{
    const Members m = members(node.ID);
    const AdaEntry cls = ReadAdaEntry(doc, node.ID);
    const std::string tabs = CodeTabs(depth);
    if (depth > 0)
        Notes(cls.ID, 1, doc.fDefaults.LeftJustifyComments ? 0 : depth);
    w.KeyLine(depth, cls.Name, cls.ID);
    if (formal) {
        w.Line(tabs + "generic");
        w.EndLine();
        genericParameters(cls.ID, depth, false);
        w.EndLine();
        w.EndLine();
    }
    const std::string name = packageName(cls, depth);
    w.Line(tabs + (cls.Property == "Private" ? "private " : "") + "package " + name + " is");
    // Children without a position come first, ahead of the package's own declarations, which can
    // then refer to them. A child with a position is written by nestedAfter, right after its
    // member.
    for (const Node &child : node.Children) {
        if (GenerationStopped)
            break;
        if (child.First.empty() && exportIs(cls.ID, child.ID, 1, "Public", false)) {
            w.EndLine();
            nestedPackage(child, depth + 1);
        }
    }
    // Pass 0 writes everything but the exceptions, and pass 1 the exceptions, after the
    // subprograms. Types thus stand before the subprograms whose parameters use them, as Ada
    // requires a name to be declared before its use.
    declarations(cls, m, "public", depth, node, 0);
    subprogramDecls("public", m, depth, node);
    declarations(cls, m, "public", depth, node, 1);
    // The word "private" is written only when something belongs under it. This test and the lines
    // in the block below must agree: a new kind of private declaration has to be added to
    // privatePartNeeded too, or it is dropped whenever nothing else calls for a private part.
    if (privatePartNeeded(cls, m, node)) {
        w.EndLine();
        section(cls.ID, "SpecAbovePrivateCode", depth, false);
        w.Line(tabs + "private");
        for (const Node &child : node.Children) {
            if (GenerationStopped)
                break;
            if (child.First.empty() && exportIs(cls.ID, child.ID, 1, "Private", false)) {
                w.EndLine();
                nestedPackage(child, depth + 1);
            }
        }
        declarations(cls, m, "private", depth, node, 0);
        subprogramDecls("private", m, depth, node);
        declarations(cls, m, "private", depth, node, 1);
    }
    w.EndLine();
    w.Line(tabs + "end " + name + ";");
}

bool AdaWriter::privatePartNeeded(const AdaEntry &cls, const Members &m, const Node &node)
{
    bool hasState = false;
    for (const std::string &name : m.Attributes) {
        if (GenerationStopped)
            return false;
        const std::int32_t id = doc.FindEntryID(name);
        if (id == 0)
            continue;
        const AdaEntry a = ReadAdaEntry(doc, id);
        // State attributes do not count one by one. They become components of a single record
        // whose place follows from the access of the class, so they are judged together after the
        // loop.
        if (a.Constraint == "State") {
            hasState = true;
            continue;
        }
        if (a.Access == "private" || a.Access == "protected")
            return true;
        // A public type defined as private shows only its name in the visible part, so its full
        // definition needs a private part. The same holds for a deferred constant below, whose
        // value is given there.
        if (a.Constraint == "Type" && a.Access == "public" && contains(sectionText(doc, id, "DataTypeCode"), "private"))
            return true;
        if (a.Constraint == "Object" && sameNoCase(trimAll(a.Qualify), "deferredconstant"))
            return true;
    }
    if (hasState && (cls.Access == "private" || cls.Access == "protected"))
        return true;
    for (const std::string &name : m.Operations) {
        const std::int32_t id = doc.FindEntryID(name);
        if (id != 0 && ReadAdaEntry(doc, id).Access == "private")
            return true;
    }
    for (const Node &child : node.Children)
        if (child.First.empty() && exportIs(cls.ID, child.ID, 1, "Private", false))
            return true;
    return false;
}

// Writes a class of kind "Actual Parameterized" as an instance of its generic parent, such as
// "package Int_List is new Lists" followed by the actual parameters in parentheses and a
// semicolon. The new package takes its simple name, while the parent is named in full. Without a
// parent, or with one that has no entry, nothing is written and the name is noted as missing.
void AdaWriter::instantiation(std::int32_t classID, int depth)
{
    const AdaEntry cls = ReadAdaEntry(doc, classID);
    const Members m = members(classID);
    if (m.GenericParent.empty()) {
        ask(kNoGenericParent, cls.Alias + ".");
        noteMissing(cls.Name);
        return;
    }
    const std::int32_t parent = doc.FindEntryID(m.GenericParent);
    if (parent == 0) {
        AskMissingEntry(m.GenericParent);
        noteMissing(m.GenericParent);
        return;
    }
    const std::string tabs = CodeTabs(depth);
    if (depth > 0)
        Notes(classID, 1, depth);
    w.KeyLine(depth, cls.Name, classID);
    w.Line(tabs + "package " + lastPart(packageName(cls, 0)) + " is new " + packageName(ReadAdaEntry(doc, parent), 0));
    // genericParameters leaves its last line open, so the semicolon of the next line lands right
    // behind the closing parenthesis.
    genericParameters(classID, depth, true);
    w.Line(";");
}

// Writes the children placed after the member just declared. Position and part must both match, so
// a child with a private export is not written after the public view of the same type, but waits
// for the private part.
void AdaWriter::nestedAfter(const std::string &member, const Node &node, int depth, const std::string &part)
{
    for (const Node &child : node.Children) {
        if (GenerationStopped)
            break;
        if (child.First == member && child.Second == part) {
            w.EndLine();
            nestedPackage(child, depth + 1);
        }
    }
}

// ---- declarations -------------------------------------------------------------------------

void AdaWriter::declarations(const AdaEntry &cls, const Members &m, const std::string &part, int depth,
                             const Node &node, int pass)
{
    const std::string stateType = cls.Physical;
    // All State attributes together make one record, written where the first of them stands in the
    // list. This flag keeps the later ones from writing it again.
    bool stateWritten = false;
    std::vector<std::string> anchors;
    for (const std::string &name : m.Attributes) {
        if (GenerationStopped)
            break;
        if (name == "*" || name == "@")
            continue;
        const AdaEntry a = findMember(name);
        if (a.ID == 0)
            continue;
        bool anchor = false;
        bool stateAnchor = false;
        if (a.Constraint != "State") {
            // In the private part, an attribute with a Reference waits until the member it names
            // has been written, and positioned then places it. The other parts ignore the
            // Reference and keep the list order.
            const bool inPlace = a.Reference.empty() || part != "private";
            const bool passFits = pass == 0 ? a.Constraint != "Exception" : a.Constraint == "Exception";
            // A type is offered to every part, whatever its access, because a public private type
            // also has a completion in the private part; typeDeclaration decides what to write.
            // The call stands first in the condition so that it runs in each part, while only the
            // private part makes anchors.
            if (inPlace && (a.Access == part || a.Constraint == "Type") && passFits)
                anchor = declaration(a, part, depth, node) && part == "private";
        } else if (pass == 0 && !stateWritten) {
            // A class with private access shows "type T is private;" in the public part and the
            // full record in the private part, through the branch below. With protected access,
            // only the private part gets the record.
            if (part == "public" && cls.Access == "private" && hasStateComponents(m)) {
                stateRecord(cls, m, depth, true);
                nestedAfter(stateType, node, depth, part);
                stateWritten = true;
            } else if ((cls.Access == part || (part == "private" && cls.Access == "protected")) && cls.Reference.empty()
                       && hasStateComponents(m)) {
                stateRecord(cls, m, depth, false);
                nestedAfter(stateType, node, depth, part);
                stateWritten = true;
                stateAnchor = true;
            }
        }
        // The public part has already written this constant without its value. The line with the
        // value follows here, unless a Reference leaves it to positioned.
        if (pass == 0 && part == "private" && a.Reference.empty() && a.Constraint == "Object"
            && HasAdaQualifier(a.Qualify, "deferredconstant"))
            deferredCompletion(a, depth);
        if (anchor)
            positioned(declaredName(a.Name), cls, m, part, depth, node, anchors, 0);
        if (stateAnchor)
            positioned(stateType, cls, m, part, depth, node, anchors, 0);
    }
}

// Returns whether other members may be placed after this one. That is so for an Object or Misc
// attribute even if it had nothing to write, but not for a type that has no text in this part.
// State attributes do not come through here, as declarations gathers them into the record.
bool AdaWriter::declaration(const AdaEntry &a, const std::string &part, int depth, const Node &node)
{
    const std::string tabs = CodeTabs(depth + 1);
    const std::string name = declaredName(a.Name);
    const std::string &kind = a.Constraint;
    if (kind == "Type")
        return typeDeclaration(a, part, depth, node);
    if (kind == "Exception") {
        w.EndLine();
        Notes(a.ID, 3, depth + 1);
        w.Line(tabs + name + " : exception;");
        return true;
    }
    bool written = true;
    if (kind == "Object") {
        // Ada wants "aliased" in front of "constant", but the stored data type begins with it. The
        // eight characters of "aliased " are cut, so "aliased Node" becomes " : aliased constant
        // Node". A variable needs no such change and takes the data type as stored.
        const bool aliased = a.DataType.rfind("aliased ", 0) == 0;
        const std::string constantType = aliased ? " : aliased constant " + a.DataType.substr(8)
                                                 : " : constant " + a.DataType;
        std::string head;
        bool initial = true;
        if (HasAdaQualifier(a.Qualify, "variable")) {
            head = name + " : " + a.DataType;
        } else if (HasAdaQualifier(a.Qualify, "constant")) {
            head = name + constantType;
        } else if (HasAdaQualifier(a.Qualify, "deferredconstant")) {
            head = name + constantType;
            // A deferred constant is declared without a value, and deferredCompletion supplies it
            // in the private part.
            initial = false;
        } else if (HasAdaQualifier(a.Qualify, "namednumber")) {
            // A named number has no type in Ada, so a value of 10 gives "Max : constant := 10;".
            head = name + " : constant";
        }
        if (!head.empty()) {
            w.EndLine();
            Notes(a.ID, 3, depth + 1);
            w.Text(tabs + head);
            if (initial)
                initialValue(a.ID, depth + 2);
            w.Line(";");
        }
    } else if (kind == "Misc") {
        const std::string text = sectionText(doc, a.ID, "DataTypeCode");
        if (!text.empty()) {
            w.EndLine();
            Notes(a.ID, 3, depth + 1);
            w.Out += indented(text, depth + 1);
            w.EndLine();
        }
    } else {
        written = false;
    }
    nestedAfter(name, node, depth, part);
    return written;
}

void AdaWriter::initialValue(std::int32_t entryID, int tabs)
{
    // The value is appended to the open declaration line. One of several lines starts on a line of
    // its own, and every line gets the given tabs. The caller writes the semicolon.
    const std::string text = sectionText(doc, entryID, "DataTypeCode");
    if (text.empty())
        return;
    w.Out += " := ";
    const bool several = text.find(kCodeLineEnd) != std::string::npos;
    if (several) {
        w.EndLine();
        w.Out += indented(text, tabs);
    } else {
        w.Out += text;
    }
}

bool AdaWriter::typeDeclaration(const AdaEntry &a, const std::string &part, int depth, const Node &node)
{
    bool found = false;
    // sectionText is not used here because it would trim a leading tab, and a tab followed by "("
    // is how a record with discriminants is recognised below. Only blanks and line ends are taken
    // off the front.
    std::string d = ToCodeLineEnds(GetEntrySection(doc, a.ID, "DataTypeCode", found));
    while (!d.empty() && (d.back() == ' ' || d.back() == '\t' || d.back() == kCodeLineEnd || d.back() == '\n'))
        d.pop_back();
    while (!d.empty() && (d.front() == ' ' || d.front() == kCodeLineEnd || d.front() == '\n'))
        d.erase(0, 1);
    const std::string name = declaredName(a.Name);
    if (d.empty()) {
        ask(kIncompleteType, a.Name);
        noteMissing(a.Name);
        return false;
    }
    std::string keyword = "type ";
    // The keyword "subtype" and the blank after it make eight characters. "subtype Integer range 1
    // .. 9" under the name Small gives "subtype Small is", with "Integer range 1 .. 9;" on the
    // next line.
    if (d.size() >= 7 && d.rfind("subtype", 0) == 0) {
        keyword = "subtype ";
        d = d.size() > 8 ? d.substr(8) : std::string();
    }
    const std::string &access = a.Access;
    const bool same = access == part;
    const bool visible = access == "public" && part == "public";
    const bool completion = access == "public" && part == "private";
    const bool record = contains(d, "record");
    // The access of the type, the part being written and the words in the definition choose the
    // form. 0 writes nothing in this part, 1 the definition as stored, 2 a private view and 3 a
    // limited private view. 4 and 5 write the completions of 3 and 2. A public type stored as
    // "private range 1 .. 10" is 2 in the public part and 5 in the private part. The tests go from
    // the longest phrase to the shortest, since "limited private record" also contains the others.
    int kase = 0;
    if (contains(d, "limited private record"))
        kase = visible ? 3 : (completion ? 4 : 0);
    else if (record && !contains(d, "private record"))
        kase = same ? 1 : 0;
    else if (record)
        kase = visible ? 2 : (completion ? 5 : 0);
    else if (contains(d, "limited private"))
        kase = visible ? 3 : (completion ? 4 : 0);
    else if (!contains(d, "private"))
        kase = same ? 1 : 0;
    else
        kase = visible ? 2 : (completion ? 5 : 0);
    if (kase == 0)
        return false;

    const std::string tabs = CodeTabs(depth + 1);
    w.EndLine();
    Notes(a.ID, kase == 4 || kase == 5 ? 4 : 3, depth + 1);
    w.Text(tabs + keyword + name);
    // With discriminants the word "is" comes after the closing parenthesis and is already in the
    // stored text, so it is not written here.
    const bool openDiscriminant = record && d.size() > 1 && d[0] == '\t' && d[1] == '(';
    if (!openDiscriminant)
        w.Out += " is ";
    const std::string partial = kase == 2 ? "private;" : "limited private;";
    if ((kase == 2 || kase == 3) && !record) {
        w.Line(partial);
    } else if (kase == 2 || kase == 3) {
        // The private view shows the discriminants but not the components. The text up to "is" is
        // copied and the view closed: from "(Size : Natural) is private record" comes "(Size :
        // Natural) is private;".
        if (d.size() > 1 && d[1] == '(') {
            std::size_t is = d.find("is limited private record");
            if (is == std::string::npos)
                is = d.find("is private record");
            if (is == std::string::npos)
                is = d.find("is record");
            w.EndLine();
            w.Out += indented(d.substr(0, is), depth + 1);
            w.Out += "is ";
        }
        w.Line(partial);
    } else {
        // The completion must not say "private" again, so the word and the blank after it are
        // taken out. "private range 1 .. 10" becomes "range 1 .. 10", and "private record" becomes
        // "record". In a record, the word is searched for, because discriminants may stand before
        // it.
        if (kase == 4 || kase == 5) {
            const std::string word = kase == 4 ? "limited private" : "private";
            const std::size_t at = record ? d.find(word) : 0;
            if (at != std::string::npos)
                d.erase(at, std::min(d.size() - at, word.size() + 1));
        }
        w.EndLine();
        w.Out += indented(d, record ? depth + 1 : depth + 2);
        // The stored definition may or may not end with a semicolon; one is added only if needed.
        if (d.back() != ';')
            w.Out += ";";
        w.EndLine();
    }
    nestedAfter(name, node, depth, part);
    return true;
}

bool AdaWriter::hasStateComponents(const Members &m)
{
    for (const std::string &name : m.Attributes) {
        const std::int32_t id = doc.FindEntryID(name);
        if (id == 0)
            continue;
        const AdaEntry a = ReadAdaEntry(doc, id);
        // Discriminants alone do not make a record: at least one ordinary component with a data
        // type is needed. Without one, no state type is written and none serves as an anchor.
        if (a.Constraint == "State" && !a.DataType.empty() && !HasAdaQualifier(a.Qualify, "discriminant"))
            return true;
    }
    return false;
}

void AdaWriter::checkAttributeDetails(const Members &m)
{
    for (const std::string &name : m.Attributes) {
        if (GenerationStopped)
            return;
        const std::int32_t id = doc.FindEntryID(name);
        // A name already listed was asked about before, and the record may be written in two
        // views, so it is passed over here.
        if (id == 0 || listedMissing(name))
            continue;
        const AdaEntry a = ReadAdaEntry(doc, id);
        const bool badAccess = !isAttributeAccess(a.Access);
        if (!badAccess && isAttributeKind(a.Constraint))
            continue;
        // An invalid access is named before a missing kind, so an attribute with both faults leads
        // to one question.
        ask(badAccess ? kInvalidAttributeAccess : kAttributeKindMissing, name);
        noteMissing(name);
    }
}

// Adds one component to the text in out, or does nothing if the attribute belongs to the other
// group. stateRecord goes over the attributes once for discriminants and once for the rest. The
// first discriminant also opens the parenthesis, and later ones see the flag cleared. A component
// without a data type is reported and left out.
void AdaWriter::recordComponent(const AdaEntry &a, int tabs, bool &first, bool discriminants, std::string &out)
{
    if (a.Constraint != "State" || !isAttributeAccess(a.Access))
        return;
    if (HasAdaQualifier(a.Qualify, "discriminant") != discriminants)
        return;
    if (a.DataType.empty()) {
        w.ReportIncomplete(a.Name);
        noteMissing(a.Name);
        return;
    }
    w.AddBrowseReference(a.ID);
    out += CodeTabs(tabs);
    if (first) {
        out += "(";
        first = false;
    }
    out += declaredName(a.Name) + " : " + a.DataType;
    CharBlock value;
    {
        // initialValue can write only to the end of the output, while this component is being
        // collected elsewhere. The value is therefore written there, copied from the mark on, and
        // removed again, which leaves the output as it was.
        CharBlock &kept = w.Out;
        const std::size_t mark = kept.size();
        initialValue(a.ID, tabs + 1);
        value = kept.substr(mark);
        kept.erase(mark);
    }
    out += value + ";" + kCodeLineEnd;
}

void AdaWriter::stateRecord(const AdaEntry &cls, const Members &m, int depth, bool privateView)
{
    const int e = depth + 1;
    const std::string tabs = CodeTabs(e);
    checkAttributeDetails(m);
    // Discriminants are collected before the type line is written, because their presence decides
    // whether "is" follows the name directly or comes after the closing parenthesis.
    std::string discriminants;
    bool first = true;
    for (const std::string &name : m.Attributes) {
        const std::int32_t id = doc.FindEntryID(name);
        if (id != 0)
            recordComponent(ReadAdaEntry(doc, id), e, first, true, discriminants);
    }
    w.EndLine();
    // Place 9 belongs to the full record of a class with private access, which completes an
    // earlier view. A private view, or a record that is declared only once, takes the notes of
    // place 8.
    Notes(cls.ID, privateView || cls.Access != "private" ? 8 : 9, e);
    const std::string ending = privateView ? "is private;" : "is record";
    if (discriminants.empty()) {
        w.Line(tabs + "type " + cls.Physical + " " + ending);
    } else {
        w.Line(tabs + "type " + cls.Physical);
        // Cuts the last semicolon and the line end after it, as Ada puts semicolons between
        // discriminants but not after the last. "(A : T;" and "B : U;" thus end as "B : U" with
        // the closing parenthesis behind it.
        discriminants.erase(discriminants.rfind(';'));
        w.Out += indented(discriminants, 1);
        w.Line(")");
        w.Line(tabs + ending);
    }
    if (privateView)
        return;
    std::string components;
    bool none = false;
    // The second round starts with the flag already false, so that no parenthesis is opened for
    // the ordinary components.
    for (const std::string &name : m.Attributes) {
        const std::int32_t id = doc.FindEntryID(name);
        if (id != 0)
            recordComponent(ReadAdaEntry(doc, id), e + 1, none, false, components);
    }
    w.Out += components;
    w.Line(tabs + "end record;");
}

void AdaWriter::deferredCompletion(const AdaEntry &a, int depth)
{
    // Repeats the declaration, this time with its value, and takes the notes of a completion,
    // place 4. Ada expects the same type in both, so this line and the deferred case in
    // declaration must be changed together.
    const std::string tabs = CodeTabs(depth + 1);
    w.EndLine();
    Notes(a.ID, 4, depth + 1);
    const bool aliased = a.DataType.rfind("aliased ", 0) == 0;
    w.Text(tabs + declaredName(a.Name)
           + (aliased ? " : aliased constant " + a.DataType.substr(8) : " : constant " + a.DataType));
    initialValue(a.ID, depth + 1);
    w.Line(";");
}

// Writes the members whose Reference names the anchor, each followed by the ones placed after it.
// If B is placed after A and C after B, writing A leads to B and then to C before the caller's
// list goes on. The anchors list is shared by one whole call of declarations, not just by one
// chain, so that a second visit is noticed from wherever it comes.
void AdaWriter::positioned(const std::string &anchor, const AdaEntry &cls, const Members &m, const std::string &part,
                           int depth, const Node &node, std::vector<std::string> &anchors, int level)
{
    if (GenerationStopped)
        return;
    // An anchor met a second time in one call (a member listed twice, or positions that lead back)
    // would write its followers again: that is the loop the user is told about.
    const bool repeated = std::any_of(anchors.begin(), anchors.end(),
                                      [&](const std::string &seen) { return sameNoCase(seen, anchor); });
    anchors.push_back(anchor);
    // A chain that uses each attribute once, plus the state record, stays within this level. A
    // higher one means that the positions go round in a circle.
    if (repeated || level > static_cast<int>(m.Attributes.size()) + 1) {
        std::string text = message(kPositionLoop);
        bool cut = false;
        for (const std::string &name : anchors) {
            // Names are added, each with a comma, while the message stays under the limit of 250
            // characters. If one does not fit, dots mark the cut; otherwise the last comma is
            // removed.
            if (text.size() + name.size() + 1 >= kLoopMessageLimit) {
                cut = true;
                break;
            }
            text += name + ",";
        }
        if (cut)
            text += "...";
        else if (!text.empty() && text.back() == ',')
            text.pop_back();
        CustomMessage = text;
        LastError = kCustomMessage;
        GenerationStopped = true;
        return;
    }
    // The state record can have a position too, given by the Reference of the class. Once written,
    // its type name becomes an anchor for others.
    if ((cls.Access == part || (part == "private" && cls.Access == "protected")) && hasStateComponents(m)
        && !cls.Reference.empty() && cls.Reference == anchor) {
        stateRecord(cls, m, depth, false);
        nestedAfter(cls.Physical, node, depth, part);
        positioned(cls.Physical, cls, m, part, depth, node, anchors, level + 1);
    }
    // Only the private part holds attributes back for their Reference. In the other parts they
    // were already written in list order, and going on would write them twice.
    if (part != "private")
        return;
    for (const std::string &name : m.Attributes) {
        if (GenerationStopped)
            return;
        const std::int32_t id = doc.FindEntryID(name);
        if (id == 0)
            continue;
        const AdaEntry a = ReadAdaEntry(doc, id);
        if (a.Reference.empty() || a.Reference != anchor)
            continue;
        const std::string declared = declaredName(a.Name);
        // Such a constant was declared in the public part, so only its completion is placed here.
        // Anything else gets its normal declaration, and followers come after it only if it
        // produced an anchor.
        if (a.Constraint == "Object" && HasAdaQualifier(a.Qualify, "deferredconstant")) {
            deferredCompletion(a, depth);
            nestedAfter(declared, node, depth, part);
            positioned(declared, cls, m, part, depth, node, anchors, level + 1);
        } else if (declaration(a, part, depth, node)) {
            positioned(declared, cls, m, part, depth, node, anchors, level + 1);
        }
    }
}

// ---- subprograms --------------------------------------------------------------------------

void AdaWriter::subprogramDecls(const std::string &part, const Members &m, int depth, const Node &node)
{
    for (const std::string &operation : m.Operations) {
        if (GenerationStopped)
            break;
        subprogramDecl(operation, depth + 1, part, node);
    }
}

void AdaWriter::subprogramDecl(const std::string &operation, int tabs, const std::string &part, const Node &node)
{
    const AdaEntry op = findMember(operation);
    if (op.ID == 0)
        return;
    // Checked before the part is compared, so a wrong access, which would match no part, is still
    // brought to the user's notice. Since this runs again for each part, the name is noted to keep
    // the question from coming back.
    if (!isOperationKind(op.Constraint) || !isOperationAccess(op.Access)) {
        if (!listedMissing(operation)) {
            ask(kInvalidOperation, operation);
            noteMissing(operation);
        }
        return;
    }
    if (op.Access != part)
        return;
    w.EndLine();
    // Left-justified comments apply to Standard and Generic operations only; the notes of the
    // others keep the indentation of the code.
    const bool column1 = doc.fDefaults.LeftJustifyComments
                         && (op.Constraint == "Standard" || op.Constraint == "Generic");
    Notes(op.ID, 5, column1 ? 0 : tabs);
    subprogramHead(op, operation, false, tabs);
    // nestedPackage works with the depth of the enclosing package, which is one less than the tabs
    // of its members.
    nestedAfter(declaredName(operation), node, tabs - 1, part);
}

// Writes a subprogram's head for a declaration or a body. A data type makes it a function,
// otherwise it is a procedure. A declaration ends with a semicolon. A body leaves its line open
// after "is", so that the caller can add " separate;" for a stub or end the line and go on with
// "begin". The generic part is written with the declaration only, since Ada does not repeat it at
// the body.
void AdaWriter::subprogramHead(const AdaEntry &op, const std::string &member, bool bodyForm, int n)
{
    const std::string tabs = CodeTabs(n);
    const std::string kind = headKind(op.Constraint);
    const std::string designator = AdaDesignator(member, op.Physical);
    const bool function = !op.DataType.empty();
    if (kind == "Generic" && !bodyForm) {
        w.Line(tabs + "generic");
        genericParameters(op.ID, n, false);
        w.EndLine();
    }
    if (kind == "Instantiated") {
        // The alias names the generic that is instantiated, as in "procedure Sort is new
        // Generic_Sort", and the actual parameters follow in parentheses.
        w.Line(tabs + (function ? "function " : "procedure ") + designator + " is new " + op.Alias);
        genericParameters(op.ID, n, true);
    } else if (kind == "Standard" || kind == "Generic") {
        w.Text(tabs + (function ? "function " : "procedure ") + designator);
        arguments(op.ID, n);
        if (function) {
            w.EndLine();
            w.Text(tabs + "\treturn " + op.DataType);
        }
    }
    // A Misc operation is free text kept in its generic parameters section. It is copied as it
    // stands, without a semicolon added.
    if (kind == "Misc") {
        const std::string text = sectionText(doc, op.ID, "GenericParametersCode");
        if (!text.empty()) {
            w.Out += indented(text, n);
            w.EndLine();
        }
    } else if (!bodyForm) {
        w.Line(";");
    } else {
        w.EndLine();
        w.Text(tabs + "\tis");
    }
}

void AdaWriter::arguments(std::int32_t entryID, int tabs)
{
    const std::string text = sectionText(doc, entryID, "ArgumentsCode");
    // Ada has no empty parameter list, so the parentheses are left out when there are no
    // arguments.
    if (text.empty())
        return;
    w.EndLine();
    w.Out += indented("(" + text + ")", tabs + 1);
}

void AdaWriter::genericParameters(std::int32_t entryID, int tabs, bool parentheses)
{
    const std::string text = sectionText(doc, entryID, "GenericParametersCode");
    if (text.empty())
        return;
    // Formal parameters of a generic stand bare, while actual ones are put in parentheses. No line
    // end is added, so callers can close the statement on the same line.
    w.Out += indented(parentheses ? "(" + text + ")" : text, tabs + 1);
}

// ---- body ---------------------------------------------------------------------------------

namespace {

// Whether another operation of the class shares the operation's Ada name (overloads "scale" and
// "scale$2"): Ada gives each stub of a package body a name of its own, so an overloaded
// subprogram's body stays in the package body rather than in a subunit.
bool overloadedInAda(const std::vector<std::string> &operations, const std::string &operation)
{
    const auto adaName = [](const std::string &name) {
        std::string member = MemberPart(name);
        // Without a dollar sign, find returns npos and min turns it into the size, so nothing is
        // erased. The name is put in lower case because Ada does not tell "Scale" from "scale".
        member.erase(std::min(member.find('$'), member.size()));
        std::transform(member.begin(), member.end(), member.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return member;
    };
    // The operation itself is in the list and is counted too, so only a count above one means an
    // overload.
    const std::string own = adaName(operation);
    return std::count_if(operations.begin(), operations.end(),
                         [&](const std::string &other) { return adaName(other) == own; })
           > 1;
}

} // namespace

void AdaWriter::body(std::int32_t classID)
{
    const Node root = buildTree(classID);
    // Runs before the kind is looked at and before the package body is written. Names found
    // missing here are already listed when the body is written, and the closing marker covers
    // both.
    if (doc.fDefaults.SeparateOperationFiles)
        subunitFiles(root, classID);
    const std::string kind = classKind(classID);
    if (kind != "Simple" && kind != "Utility" && kind != "Formal Parameterized")
        return;
    const Members m = members(classID);
    if (!bodyNeeded(m, root))
        return; // no body: the caller's block keeps what it held
    Notes(classID, 2, 0);
    section(classID, "BodyAboveContextCode", 0, true);
    const std::size_t context = w.Out.size();
    contextClauses(root, "Implementation");
    section(classID, "BodyBelowContextCode", 0, true);
    packageBody(root, 0);
    standardUnits(context);
}

// Looks for something to put into a body: a Standard or Generic operation, an attribute with
// implementation access, or a nested class that needs a body itself. Ada rejects a body for a
// library package that does not require one, so an empty body must not be written. An instantiated
// class has no body of its own and is not asked.
bool AdaWriter::bodyNeeded(const Members &m, const Node &node)
{
    for (const std::string &name : m.Operations) {
        const std::int32_t id = doc.FindEntryID(name);
        if (id == 0)
            continue;
        const std::string kind = ReadAdaEntry(doc, id).Constraint;
        if (kind == "Standard" || kind == "Generic")
            return true;
    }
    for (const std::string &name : m.Attributes) {
        const std::int32_t id = doc.FindEntryID(name);
        if (id != 0 && ReadAdaEntry(doc, id).Access == "implementation")
            return true;
    }
    for (const Node &child : node.Children) {
        if (GenerationStopped)
            return false;
        if (classKind(child.ID) != "Actual Parameterized" && bodyNeeded(members(child.ID), child))
            return true;
    }
    return false;
}

void AdaWriter::packageBody(const Node &node, int depth)
{
    const Members m = members(node.ID);
    if (!bodyNeeded(m, node))
        return;
    const AdaEntry cls = ReadAdaEntry(doc, node.ID);
    const std::string tabs = CodeTabs(depth);
    const std::string name = packageName(cls, depth);
    if (depth > 0) {
        w.EndLine();
        Notes(cls.ID, 2, doc.fDefaults.LeftJustifyComments ? 0 : depth);
    }
    w.Line(tabs + "package body " + name + " is");
    for (const Node &child : node.Children) {
        if (GenerationStopped)
            break;
        // This writes the specification of a child that is visible only inside the body. Its own
        // body follows in the second loop, after the declarations.
        if (child.First.empty() && exportIs(cls.ID, child.ID, 1, "Implementation", false)) {
            w.EndLine();
            nestedPackage(child, depth + 1);
        }
    }
    // Declarations of the implementation part come before any operation's body, so bodies can use
    // these types and call these subprograms whatever their order.
    declarations(cls, m, "implementation", depth, node, 0);
    subprogramDecls("implementation", m, depth, node);
    for (const Node &child : node.Children) {
        if (GenerationStopped)
            break;
        if (classKind(child.ID) != "Actual Parameterized")
            packageBody(child, depth + 1);
    }
    declarations(cls, m, "implementation", depth, node, 1);
    for (const std::string &operation : m.Operations) {
        if (GenerationStopped)
            break;
        // With separate files on, a stub stands here and the body goes to a subunit. An overloaded
        // operation keeps its body here, and subunitFiles skips it by the same test, so both
        // places must be changed together.
        subprogramBody(operation, depth,
                       doc.fDefaults.SeparateOperationFiles && !overloadedInAda(m.Operations, operation), 0);
    }
    section(cls.ID, "BodyBelowStubsCode", depth + 1, true);
    const bool elaboration = !sectionText(doc, cls.ID, "BodyElaborationCode").empty();
    const bool handler = !sectionText(doc, cls.ID, "BodyExceptionHandlerCode").empty();
    // An exception handler needs a "begin" in front of it and Ada wants at least one statement
    // between the two. When there is a handler but no elaboration code, NULL is that statement.
    if (elaboration || handler) {
        w.EndLine();
        section(cls.ID, "BodyAboveElaboration", depth + 1, false);
        w.Line(tabs + "begin");
        w.EndLine();
        if (elaboration)
            section(cls.ID, "BodyElaborationCode", depth + 1, false);
        else
            w.Line(CodeTabs(depth + 1) + "NULL;");
    }
    if (handler) {
        w.EndLine();
        w.Line(tabs + "exception");
        w.EndLine();
        section(cls.ID, "BodyExceptionHandlerCode", depth + 1, false);
    }
    w.EndLine();
    w.Line(tabs + "end " + name + ";");
}

// Writes a body in the package body (mode 0), a stub for it (mode 0 with separate on), or the text
// of a subunit file (mode 1). An operation marked "nobody" gets nothing, and neither does an
// Instantiated or Misc one, which is complete with its declaration.
void AdaWriter::subprogramBody(const std::string &operation, int a, bool separate, int mode)
{
    if (GenerationStopped)
        return;
    const AdaEntry op = findMember(operation);
    if (op.ID == 0)
        return;
    if (op.Directives == "nobody" || op.Constraint == "Instantiated" || op.Constraint == "Misc")
        return;
    std::string parent;
    if (mode == 1) {
        // A subunit has to name its parent in full, as in "separate (Shop.Orders)". The owner is
        // found from the part of the operation's name before the first qualifier.
        const std::size_t q = FirstQualifier(operation);
        const std::int32_t owner = q == std::string::npos ? 0 : doc.FindEntryID(operation.substr(0, q));
        if (owner != 0) {
            const AdaEntry cls = ReadAdaEntry(doc, owner);
            parent = packageName(cls, 0);
        }
    }
    const bool subunit = separate && mode == 1;
    if (subunit) {
        // Reading the owner has replaced the parsed details with those of the class, so the
        // operation is parsed again before its header is written.
        ParseEntryDetails(doc, op.ID);
        w.FunctionHeader(operation, op.ID);
    }
    if (mode == 0)
        w.EndLine();
    const std::string kind = headKind(op.Constraint);
    const bool column1 = doc.fDefaults.LeftJustifyComments && (kind == "Standard" || kind == "Generic");
    Notes(op.ID, subunit ? 7 : 6, column1 ? 0 : (subunit ? a : a + 1));
    // When subunit files are in use, the key line goes into the file with the body, and the stub
    // has none. With SeparateSubprogramGeneration at 0 no file is written, so the stub carries it.
    if (!(separate && mode == 0 && doc.fDefaults.SeparateSubprogramGeneration != 0))
        w.KeyLine(mode == 0 ? a + 1 : 0, operation, op.ID);
    const std::string designator = AdaDesignator(operation, op.Physical);
    if (separate && mode == 0) {
        subprogramHead(op, operation, true, a + 1);
        w.Line(" separate;");
        return;
    }
    const int inner = mode == 0 ? a + 1 : a;
    if (mode == 1)
        w.Line("separate (" + parent + ")");
    subprogramHead(op, operation, true, inner);
    w.EndLine();
    w.Line((mode == 0 ? CodeTabs(inner) : std::string()) + "begin");
    // ImplementComments works from the details parsed last, so those of the operation are loaded
    // again first.
    ParseEntryDetails(doc, op.ID);
    w.ImplementComments(inner);
    // Ada does not allow an empty statement list, so NULL holds the place until there is code.
    w.Line(CodeTabs(inner) + "NULL;");
    // A function body needs a return statement to compile; until the user writes one, a call
    // raises Program_Error whatever the result type is.
    if (!op.DataType.empty())
        w.Line(CodeTabs(inner) + "return (raise Program_Error);");
    w.Line((mode == 0 ? CodeTabs(inner) : std::string()) + "end " + designator + ";");
}

// Writes one file for each operation that has a stub in the body, nested classes first.
// SeparateSubprogramGeneration decides how: 0 writes no files, 1 writes only those that do not
// exist yet, and any other value replaces existing ones too. An operation without an entry is
// reported before that setting is looked at.
void AdaWriter::subunitFiles(const Node &node, std::int32_t topClass)
{
    const Members m = members(node.ID);
    for (const Node &child : node.Children) {
        if (GenerationStopped)
            return;
        if (classKind(child.ID) != "Actual Parameterized")
            subunitFiles(child, topClass);
    }
    const AdaEntry cls = ReadAdaEntry(doc, node.ID);
    const LanguageSettingsRec &settings = w.Settings;
    const std::int16_t mode = doc.fDefaults.SeparateSubprogramGeneration;
    for (const std::string &operation : m.Operations) {
        if (GenerationStopped)
            return;
        const std::int32_t id = doc.FindEntryID(operation);
        if (id == 0) {
            missing(operation);
            continue;
        }
        const AdaEntry op = ReadAdaEntry(doc, id);
        // A subprogram without a body of its own here gets no subunit file either.
        if (op.Constraint == "Instantiated" || op.Constraint == "Misc" || op.Directives == "nobody")
            continue;
        if (mode == 0 || overloadedInAda(m.Operations, operation))
            continue;
        const std::string package = packageName(cls, 0);
        // The operation Add of package Shop.Orders with the suffix ".adb" gives
        // "shop-orders-add.adb".
        const std::string memberName = MemberPart(operation);
        // Only the file name is lower-cased: the folder keeps its case on this file system.
        const std::string fileName = AdaFileName(package + "." + memberName, settings.BodyFileSuffix);
        // A package or operation name may hold a path separator or two dots, which would lead out
        // of the code folder. Such a name is explained to the user; one that only
        // CheckCodeFileName refuses is skipped without a message from here.
        if (package.find_first_of("/\\") != std::string::npos || memberName.find_first_of("/\\") != std::string::npos
            || package.find("..") != std::string::npos || memberName.find("..") != std::string::npos
            || !CheckCodeFileName(fileName)) {
            if (package.find_first_of("/\\") != std::string::npos
                || memberName.find_first_of("/\\") != std::string::npos || package.find("..") != std::string::npos
                || memberName.find("..") != std::string::npos)
                ShowCodeGenerationMessage("The subunit file name \"" + fileName
                                          + "\" would leave the code folder; no subunit is written for it.");
            continue;
        }
        // The folder is that of the class being generated, not of the nested one, so the subunits
        // of the whole tree end up together.
        const EntryCodeFolder folder = doc.EntryCodeFolderOf(topClass);
        LastError = 0;
        const platform::FilePath path = ResolveCodeFolder(folder.folder,
                                                          DefaultCodeFolder(platform::FilePath(), doc.fFilename))
                                        / platform::FilePath::fromRecorded(fileName);
        const bool exists = QFileInfo::exists(path.toQString());
        // Keeps an existing file, and with it what the user has written in the body since.
        if (mode == 1 && exists)
            continue;

        CharBlock block;
        LoadFileHeader(doc, block);
        // The header is put in the block and its macros are expanded before the writer adds code,
        // so the expansion does not touch the generated text.
        ExpandTemplateMacros(doc, block, 0, operation, fileName, cls.ID);
        {
            // A second writer is needed because the output block and the file name differ. It
            // starts from the relations, missing names and reports collected so far and gives the
            // last two back, so the user is not asked again about the same entry and the closing
            // marker takes account of what was found here.
            AdaWriter sub(doc, block, fileName);
            sub.relations = std::make_unique<AdaRelations>(*relations);
            sub.missingNames = missingNames;
            sub.w.Reported = w.Reported;
            sub.subprogramBody(operation, 0, true, 1);
            missingNames = sub.missingNames;
            w.Reported = sub.w.Reported;
        }
        // A No during the subunit ends the run before this file is written; files finished earlier
        // remain.
        if (GenerationStopped)
            return;
        // Generate pads line ends for its own output only, and the subunit was written without
        // going through it, so the padding is done here.
        if (doc.fDefaults.GenerateHardCR)
            PadLineEnds(block);
        if (doc.fDefaults.ReplaceTabsWithSpaces)
            TabsToBlanks(block);
        // A file open in a code window is replaced only with the user's consent, as the window's
        // copy is then dropped unsaved. A No stops the whole run, not just this file.
        if (TDocument *window = FindCodeWindowOf(path)) {
            if (!AskCodeGenerationQuestion(message(kRegenerateFile) + fileName)) {
                GenerationStopped = true;
                return;
            }
            // The new text is in place before the window's copy goes, so a failed write loses nothing.
            if (WriteGeneratedFile(path, block, false))
                CloseWithoutSaving(*window);
            continue;
        }
        WriteGeneratedFile(path, block, exists);
    }
}
