/*
 * Moves hand-written Ada fragments between an entry's Notes text, the dictionary's section buffers
 * and an edit field, and lists a package's types and operations for pickers. The buffers are the
 * meeting point: loading empties and refills them from Notes, showing and extracting exchange the
 * switched-on ones with the field, and storing writes the kind's whole set back. An entry must
 * therefore be loaded before it is stored, or the fragments of the entry loaded earlier would
 * replace its Notes. The package lists parse the details of other entries as they go, so they run
 * under a KeepDetailBuffers guard.
 */
#include "dictionary/composition/AdaCodeSections.h"

#include "dictionary/composition/MemberLists.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/StringLists.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTextEdit>

#include <array>

namespace {

constexpr std::int16_t kClassKind = 102;
constexpr std::int16_t kOperationKind = 103;
constexpr std::int16_t kAttributeKind = 105;
constexpr std::int16_t kAdaLanguage = 6;
// Field numbers for GetDetailValue; the physical field of a package entry supplies the name of its
// state type.
constexpr int kAccessField = 43;
constexpr int kConstraintField = 49;
constexpr int kPhysicalField = 51;
constexpr int kAliasField = 56;
constexpr const char *kNotesSection = "Notes";

// Indexed by section number minus kFirstAdaSection, so the order is fixed: moving a line would
// file a fragment under another section's marker. The closing $$$ keeps "$$$PACKAGESPEC$$$" from
// being found inside "$$$PACKAGESPECFILE$$$".
constexpr std::array<const char *, 12> kMarkers = {
    "$$$PACKAGESPECFILE$$$",
    "$$$PACKAGEBODYFILE$$$",
    "$$$PACKAGESPEC$$$",
    "$$$PACKAGEBODY$$$",
    "$$$ATTRIBUTEDECLARATION$$$",
    "$$$ATTRIBUTEPRIVATEPART$$$",
    "$$$SUBPROGRAMSUBUNITFILE$$$",
    "$$$SUBPROGRAMSPEC$$$",
    "$$$SUBPROGRAMBODY$$$",
    "$$$SUBPROGRAMSUBUNIT$$$",
    "$$$STATEATTRIBUTEDECLARATION$$$",
    "$$$STATEATTRIBUTEPRIVATEPART$$$",
};

// Guards the index into both kMarkers and the dictionary's buffers, which share the same offset.
bool validSection(int section)
{
    return section >= kFirstAdaSection && section <= kLastAdaSection;
}

// The section between the marker's two occurrences, without the line end after the first and the
// one before the second. False when the marker does not stand exactly twice.
bool readSection(const std::string &text, const std::string &marker, std::string &section)
{
    const std::size_t first = text.find(marker);
    if (first == std::string::npos)
        return false;
    const std::size_t second = text.find(marker, first + marker.size());
    // A third occurrence makes it unclear which pair encloses the text, so nothing is read.
    if (second == std::string::npos || text.find(marker, second + marker.size()) != std::string::npos)
        return false;
    const std::size_t start = first + marker.size();
    const std::size_t length = second - start;
    // The stored form puts one CR on either side of the text: "\rabc\r" has length 5 and gives the
    // 3 characters "abc". An empty section has a single CR between its markers, and the length
    // test keeps length - 2 from wrapping round there.
    section = length < 2 ? std::string() : text.substr(start + 1, length - 2);
    return true;
}

// The field's text with CR line ends, as entry texts keep them.
std::string fromEditField(const QTextEdit *field)
{
    const std::string text = platform::toCp1252(field->toPlainText());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF becomes the CR, so a pair gives one line
        // end. readSection strips exactly one character at each end and would leave a stray one
        // otherwise.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i] == '\n' ? '\r' : text[i]);
    }
    return out;
}

// The comparison is exact, and an unknown or empty access gives no prefix. "protected" is marked
// for types but not for operations.
std::string visibilityPrefix(const std::string &access, bool isType)
{
    if (access == "public")
        return "+";
    if (access == "private")
        return "-";
    if (access == "implementation")
        return "=";
    if (isType && access == "protected")
        return "#";
    return {};
}

// The edited entry may be the package itself or one of its members: "Stack'Top" is cut at its
// first qualifier to "Stack" before the comparison. Both names become entry keys, so the
// dictionary's case setting decides whether they are equal.
bool samePackage(const TDataDoc &dictionary, const std::string &editedEntry, const std::string &package)
{
    const std::size_t q = FirstQualifier(editedEntry);
    const std::string classPart = q == std::string::npos ? editedEntry : editedEntry.substr(0, q);
    return MakeEntryKey(classPart, dictionary.fState.CaseSensitive)
           == MakeEntryKey(package, dictionary.fState.CaseSensitive);
}

// An ID of 0 means that the package has no entry; the strings are then empty too.
struct PackageInfo {
    std::int32_t ID = 0;
    std::string Alias;
    std::string Access;
    std::string StateType;
};

// GetDetailValue takes no entry and reads what ParseEntryDetails parsed last, so the values are
// copied out here before the callers parse the package's members.
PackageInfo packageInfo(TDataDoc &dictionary, const std::string &package)
{
    PackageInfo info;
    info.ID = dictionary.FindEntryID(package);
    if (info.ID != 0) {
        ParseEntryDetails(dictionary, info.ID);
        info.Alias = dictionary.GetDetailValue(kAliasField);
        info.Access = dictionary.GetDetailValue(kAccessField);
        info.StateType = dictionary.GetDetailValue(kPhysicalField);
    }
    return info;
}

// With the Alias "Stacks", a private type "Item" shows as "-Item" inside the package and as
// "-Stacks.Item" outside it.
std::string shownName(const TDataDoc &dictionary, const std::string &editedEntry, const std::string &package,
                      const PackageInfo &info, const std::string &name, const std::string &access, bool isType)
{
    const std::string qualified = samePackage(dictionary, editedEntry, package) ? name : info.Alias + "." + name;
    return visibilityPrefix(access, isType) + qualified;
}

void fillCombo(QComboBox *combo, const std::vector<std::string> &names)
{
    combo->clear();
    for (const std::string &name : names)
        combo->addItem(platform::fromCp1252(name));
    // Comes after the items are in, since the style is set by the contents.
    SetComboStyleByContents(combo);
}

} // namespace

std::string AdaSectionMarker(int section)
{
    return validSection(section) ? kMarkers[static_cast<std::size_t>(section - kFirstAdaSection)] : std::string();
}

// Each section belongs to one kind only, so reading one kind's text cannot overwrite another
// kind's buffers. Text building, reading and storing all follow this list.
std::vector<int> AdaSectionsOfKind(std::int16_t kind)
{
    switch (kind) {
    case kClassKind:
        return {8, 9, 10, 11, 18, 19};
    case kAttributeKind:
        return {12, 13};
    case kOperationKind:
        return {14, 15, 16, 17};
    default:
        return {};
    }
}

// A section out of range gives a shared scratch string, emptied on each such call, so the caller
// still gets a valid reference but what it writes there is not kept.
std::string &AdaSectionBuffer(TDataDoc &dictionary, int section)
{
    static std::string none;
    if (!validSection(section)) {
        none.clear();
        return none;
    }
    return dictionary.fAdaSectionBuffers[static_cast<std::size_t>(section - kFirstAdaSection)];
}

bool AdaSectionSwitchedOn(const TDataDoc &dictionary, int section)
{
    if (section < 1)
        return false;
    // Languages are numbered from 1 and the array from 0.
    const std::string &switches = dictionary.fLanguages[kAdaLanguage - 1].AddNotesToCode;
    int item = 1;
    std::size_t start = 0;
    // Skips one comma for each item before the wanted one. In "0,1,1" section 2 starts at offset 2
    // and is on; section 4 runs out of commas and counts as off.
    while (item < section) {
        const std::size_t comma = switches.find(',', start);
        if (comma == std::string::npos)
            return false;
        start = comma + 1;
        ++item;
    }
    const std::size_t end = switches.find(',', start);
    // The last item has no comma after it and runs to the end of the string. The item must be
    // exactly "1"; a blank beside it makes it off.
    return switches.compare(start, end == std::string::npos ? std::string::npos : end - start, "1") == 0;
}

bool AdaCodeSectionsEnabled(const TDataDoc &dictionary)
{
    for (int section = 8; section <= 17; ++section)
        if (AdaSectionSwitchedOn(dictionary, section))
            return true;
    return false;
}

void LoadAdaCodeSections(TDataDoc &dictionary, std::int32_t entryID, std::int16_t kind)
{
    // Reading leaves the buffer of a section it cannot find untouched, so without this the
    // previous entry's fragments would show up in this one.
    dictionary.fAdaSectionBuffers.fill({});
    bool found = false;
    const std::string notes = GetEntrySection(dictionary, entryID, kNotesSection, found);
    // Switched-off sections are read as well, because storing writes every section of the kind and
    // would otherwise blank them.
    if (!notes.empty())
        ReadAdaCodeSections(dictionary, notes, kind, true);
}

// For an attribute with "x" in section 12 and nothing in 13 the result is marker 12, CR, x, CR,
// marker 12, CR, marker 13, CR, marker 13. An empty section keeps its marker pair, so reading it
// back empties the buffer.
std::string AdaCodeSectionsText(TDataDoc &dictionary, std::int16_t kind, bool onlySwitchedOn)
{
    std::string text;
    for (const int section : AdaSectionsOfKind(kind)) {
        if (onlySwitchedOn && !AdaSectionSwitchedOn(dictionary, section))
            continue;
        const std::string marker = AdaSectionMarker(section);
        const std::string &body = AdaSectionBuffer(dictionary, section);
        if (!text.empty())
            text += '\r';
        text += marker;
        text += '\r';
        if (!body.empty()) {
            text += body;
            text += '\r';
        }
        text += marker;
    }
    return text;
}

void StoreAdaCodeSections(TDataDoc &dictionary, std::int32_t entryID, std::int16_t kind)
{
    // A kind without sections would give an empty text and wipe the entry's Notes.
    if (AdaSectionsOfKind(kind).empty())
        return;
    SetEntrySection(dictionary, entryID, kNotesSection, AdaCodeSectionsText(dictionary, kind, false), false);
}

void ReadAdaCodeSections(TDataDoc &dictionary, const std::string &text, std::int16_t kind, bool all)
{
    for (const int section : AdaSectionsOfKind(kind)) {
        if (!all && !AdaSectionSwitchedOn(dictionary, section))
            continue;
        std::string body;
        if (readSection(text, AdaSectionMarker(section), body))
            AdaSectionBuffer(dictionary, section) = body;
    }
}

void ShowAdaCodeSections(TDataDoc &dictionary, QTextEdit *field, std::int16_t kind)
{
    if (!field)
        return;
    // The markers are shown along with the text, because extraction finds the sections by them.
    std::string text = AdaCodeSectionsText(dictionary, kind, true);
    for (char &c : text)
        if (c == '\r')
            c = '\n';
    field->setPlainText(platform::fromCp1252(text));
}

void ExtractAdaCodeSections(TDataDoc &dictionary, QTextEdit *field, std::int16_t kind, bool all)
{
    // Without a field the buffers stay as they are.
    if (field)
        ReadAdaCodeSections(dictionary, fromEditField(field), kind, all);
}

std::vector<std::string> AdaPackageTypes(TDataDoc &dictionary, const std::string &editedEntry,
                                         const std::string &package)
{
    KeepDetailBuffers keep(dictionary);
    std::vector<std::string> types;
    const PackageInfo info = packageInfo(dictionary, package);
    if (info.ID == 0)
        return types;
    bool hasState = false;
    const std::string composition = dictionary.EntryAt(info.ID)->Composition;
    for (const std::string &member : ParseAttributeNames(composition, false, false)) {
        // Attribute entries are named package'member; a member without an entry has no Constraint
        // to test and is skipped.
        const std::int32_t id = dictionary.FindEntryID(package + "'" + member);
        if (id == 0)
            continue;
        ParseEntryDetails(dictionary, id);
        const std::string constraint = dictionary.GetDetailValue(kConstraintField);
        if (constraint == "Type")
            types.push_back(shownName(dictionary, editedEntry, package, info, member,
                                      dictionary.GetDetailValue(kAccessField), true));
        // State members are not listed themselves; one or more of them brings in the package's
        // state type once, after the loop.
        hasState = hasState || constraint == "State";
    }
    QStringList sorted;
    for (const std::string &type : types)
        sorted.append(platform::fromCp1252(type));
    // The visibility prefix and the Alias are part of the strings by now and take part in the
    // sort.
    SortStrings(sorted, false);
    types.clear();
    for (const QString &type : sorted)
        types.push_back(platform::toCp1252(type));
    // Added after the sort so that the state type stays last. Its prefix comes from the package's
    // own access, not from a member's.
    if (hasState && !info.StateType.empty())
        types.push_back(shownName(dictionary, editedEntry, package, info, info.StateType, info.Access, true));
    return types;
}

std::vector<std::string> AdaPackageOperations(TDataDoc &dictionary, const std::string &editedEntry,
                                              const std::string &package, bool genericOnly)
{
    KeepDetailBuffers keep(dictionary);
    std::vector<std::string> operations;
    const PackageInfo info = packageInfo(dictionary, package);
    if (info.ID == 0)
        return operations;
    const std::string definition = dictionary.EntryAt(info.ID)->Definition;
    for (const std::string &operation : ParseOperationNames(definition, false)) {
        const std::int32_t id = dictionary.FindEntryID(package + "." + operation);
        if (id == 0)
            continue;
        // An operation's details are parsed just for this filter; without it the entry need only
        // exist.
        if (genericOnly) {
            ParseEntryDetails(dictionary, id);
            if (dictionary.GetDetailValue(kConstraintField) != "Generic")
                continue;
        }
        // The prefix comes from the package's access, so the operations of one package share it.
        operations.push_back(shownName(dictionary, editedEntry, package, info, operation, info.Access, false));
    }
    return operations;
}

void FillAdaTypeCombo(QComboBox *combo, const std::string &editedEntry, const std::string &package)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!combo || !dictionary)
        return;
    // The built-in types have no package entry to look up, so the general data type list serves
    // them.
    if (package == kPredefinedAdaTypes) {
        FillDataTypeCombo(combo);
        return;
    }
    fillCombo(combo, AdaPackageTypes(*dictionary, editedEntry, package));
}

void FillAdaTypeMenu(QMenu *menu, const std::string &editedEntry, const std::string &package,
                     const std::function<void(const std::string &type)> &onChosen)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!menu || !dictionary)
        return;
    if (package == kPredefinedAdaTypes) {
        FillDataTypeMenu(menu, onChosen);
        return;
    }
    menu->clear();
    for (const std::string &type : AdaPackageTypes(*dictionary, editedEntry, package)) {
        QAction *action = menu->addAction(platform::fromCp1252(type));
        // The lambda holds copies of the callback and the type name, because it runs long after
        // this loop has ended. With the menu as context object the connection ends when the menu
        // is destroyed.
        QObject::connect(action, &QAction::triggered, menu, [onChosen, type] {
            if (onChosen)
                onChosen(type);
        });
    }
}

void FillAdaOperationCombo(QComboBox *combo, const std::string &editedEntry, const std::string &package,
                           bool genericOnly)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!combo || !dictionary)
        return;
    if (package == kPredefinedAdaTypes) {
        // The built-in package offers no operations, and the names of a package chosen before must
        // not remain.
        combo->clear();
        SetComboStyleByContents(combo);
        return;
    }
    fillCombo(combo, AdaPackageOperations(*dictionary, editedEntry, package, genericOnly));
}
