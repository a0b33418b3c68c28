/*
 * Runs the code generation commands of a class or data model diagram, from the menu command to the
 * written files. Doit prepares the dictionary: it offers to merge bases that are only drawn, keeps
 * a copy of the entries, and has attributes and operations typed for the language. It then writes
 * one file per class or opens a dialog that may lead to GenerateOneFile. Both ways go through
 * CollectClasses, which fills fClasses with named classes ahead of those that name them, and the
 * emitting methods read that list. GenerationStopped ends a run between steps, and LastError is
 * cleared after lookups whose failure is no error here.
 */
#include "codegen/classmodel/TERDGenerateCode.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/CodeGenerationDialogs.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/RelationshipEnds.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/dialogs/CustomizeCodeGeneration.h"
#include "codegen/dialogs/GenerateCodeDialogs.h"
#include "codegen/cpp/CppGenerator.h"
#include "codegen/driver/ClassParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/sql/SQLGenerator.h"
#include "codegen/sql/SQLNaming.h"
#include "codegen/templates/CodeTemplates.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/DictionaryFormApi.h"
#include "app/core/TCodeDoc.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/ForeignKeyColumns.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/merge/MergeDiagramObjects.h"
#include "dictionary/model/EntryRecord.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/FilePickers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/lines/TLine.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>

namespace {

namespace lang = codelanguage;

// The include guard of a header named `fileName` (the file system's name): an identifier, in the
// one encoding of the file. An ASCII character that is no letter or digit (a blank, a dot) becomes
// "_"; a letter beyond ASCII becomes "_u" and four hexadecimal digits of its code ("_U" and eight
// beyond the first plane), as C spells such a letter, so that the guard stays a macro name whatever
// the file is called and headers named in other letters get other guards.
std::string erdGenerateCodeIncludeGuard(const platform::FilePath &fileName)
{
    // Spells the name one code point at a time. Examples: "my list" gives "my_list", a name
    // holding U+00E9 gets "_u00E9" in its place, and U+1F600 gives "_U0001F600". The hexadecimal
    // digits are padded to a fixed width, so a letter or digit that follows cannot change how long
    // the code is.
    std::string guard;
    for (const char32_t ch : fileName.toQString().toUcs4()) {
        const bool asciiAlnum = (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9');
        if (asciiAlnum)
            guard += static_cast<char>(ch);
        else if (ch < 0x80)
            guard += '_';
        else if (ch <= 0xFFFF)
            guard += "_u"
                     + QStringLiteral("%1").arg(std::uint32_t(ch), 4, 16, QLatin1Char('0')).toUpper().toStdString();
        else
            guard += "_U"
                     + QStringLiteral("%1").arg(std::uint32_t(ch), 8, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    // A macro name may not start with a digit, so "2d" becomes "_2d"; an empty name becomes "_".
    if (guard.empty() || (guard[0] >= '0' && guard[0] <= '9'))
        guard.insert(guard.begin(), '_');
    return guard;
}

constexpr std::uint32_t kInterfaceKind = 0x2000000; // kind bit 25
constexpr std::uint32_t kEntityEntryKind = 0x1000;
constexpr std::uint32_t kViewEntryKind = 0x20000000;
// Shorter than kPathChars by 25, which leaves room for a suffix: ProposedPath cuts the diagram's
// name to 200 characters, adds the suffix, and then cuts the whole to 225.
constexpr std::size_t kProposedNameChars = 200;
constexpr std::size_t kPathChars = 225;
constexpr MessageNumber kInnerClassTerm = 2356;

std::string cut(const std::string &text, std::size_t chars)
{
    return text.size() > chars ? text.substr(0, chars) : text;
}

std::string message(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// The name of the file without folder, as Windows-1252 text (a letter beyond it as its reference).
std::string fileNameOf(const platform::FilePath &path)
{
    return path.fileName().inMessage();
}

// Gives the part before the first colon, at most 20 characters: "Shop:Order" gives "Shop". A name
// without a colon, or with nothing before it, gives an empty text, which InScope and ProposedPath
// take as having no namespace.
std::string namespacePrefix(const std::string &name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : cut(name.substr(0, colon), 20);
}

// Settings switched on for the length of a call and put back afterwards.
class SettingsForBody {
public:
    // The old values are read in the initializer list, before the body overwrites them. The object
    // holds references to the live settings, so both records must outlive it, and it should be
    // confined to a block around the call that needs the settings.
    SettingsForBody(TDataDoc &dd, LanguageSettingsRec &language)
        : fDefaults(dd.fDefaults), fLanguage(language), fSame(language.SameClassAndBodyFile),
          fSelected(dd.fDefaults.GenerateCodeSelected), fNewDoc(dd.fDefaults.GenerateCodeNewDoc)
    {
        language.SameClassAndBodyFile = true;
        dd.fDefaults.GenerateCodeSelected = true;
        dd.fDefaults.GenerateCodeNewDoc = true;
    }
    ~SettingsForBody()
    {
        fLanguage.SameClassAndBodyFile = fSame;
        fDefaults.GenerateCodeSelected = fSelected;
        fDefaults.GenerateCodeNewDoc = fNewDoc;
    }
    // A copy would have a destructor of its own and put the settings back a second time, possibly
    // after they were changed again.
    SettingsForBody(const SettingsForBody &) = delete;
    SettingsForBody &operator=(const SettingsForBody &) = delete;

private:
    DDDefaultsRec &fDefaults;
    LanguageSettingsRec &fLanguage;
    bool fSame, fSelected, fNewDoc;
};

// Returns the live record, not a copy, so SettingsForBody can change it in place. A language
// without a record of its own borrows the one for C++, which therefore has to exist.
LanguageSettingsRec &languageSettings(TDataDoc &dd)
{
    LanguageSettingsRec *settings = dd.LanguageSettings(CurrentLanguage);
    if (!settings)
        settings = dd.LanguageSettings(lang::Cpp);
    return *settings;
}

// The language as the user knows it.
std::string languageNameOf(std::int16_t language)
{
    return CodeLanguageName(language);
}

// PHP swallows the one line end after its closing tag; anything more would be sent as output by
// every page that includes the file (and then no header could be set).
constexpr const char *kPhpEnd = "?>\r";

// The Property of a class box that says it is abstract ("Abstract", the fifth of its list).
constexpr std::int16_t kAbstractClassProperty = 5;

bool isAda()
{
    return CurrentLanguage == lang::Ada;
}

} // namespace

namespace {

// A position's occupant as a 64-bit value; the sum over all positions identifies an order (up to
// a chance of 2^-64 that is then ruled out by comparing the orders themselves).
std::uint64_t placeValue(std::size_t position, std::size_t occupant)
{
    // Packs the position into the high half and the occupant into the low half, then scrambles the
    // bits. Without the scrambling the sums would say nothing: positions and occupants 0 and 1 add
    // up to 2^32 + 1 whether the order is [0, 1] or [1, 0]. Unsigned arithmetic wraps, so a place
    // can be subtracted and added again exactly.
    std::uint64_t x = (static_cast<std::uint64_t>(position) << 32) ^ static_cast<std::uint64_t>(occupant)
                      ^ 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Makes the key under which CollectClasses stores and looks up names; both sides must use it with
// the same flag. Folding covers a to z alone, so names that differ in the case of other letters
// stay different.
std::string nameKey(const std::string &name, bool caseSensitive)
{
    if (caseSensitive)
        return name;
    std::string key = name;
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return key;
}

} // namespace

void OrderByComposition(
    std::vector<TERDGenerateCode::ListedClass> &classes,
    const std::function<bool(const TERDGenerateCode::ListedClass &, const TERDGenerateCode::ListedClass &)> &names)
{
    // Turns the predicate into index lists: named[a] holds the index of each other class that a
    // names. The predicate is asked once for every ordered pair, n * (n - 1) calls, so a caller
    // that knows the names already does better to pass the lists itself.
    std::vector<std::vector<std::size_t>> named(classes.size());
    for (std::size_t a = 0; a < classes.size(); ++a)
        for (std::size_t b = 0; b < classes.size(); ++b)
            if (a != b && names(classes[a], classes[b]))
                named[a].push_back(b);
    OrderByComposition(classes, named);
}

// Puts named classes ahead of the classes that name them. Example: in [A, B, C], A names C and C
// names B. At position 0, A changes with C to give [C, B, A], then C with B to give [B, C, A]. B
// names nothing, C and A name nothing that stands after them, and the order is final.
void OrderByComposition(std::vector<TERDGenerateCode::ListedClass> &classes,
                        const std::vector<std::vector<std::size_t>> &named)
{
    // The order is the one the swapping passes give: the first class from the front that names a
    // class after it changes places with the first such class, and the passes start again; classes
    // that name each other in a cycle would swap for ever, so the swaps are bounded by what an
    // order without cycles can need (each pair at most once). A swap leaves the classes after the
    // front position the same set, so nothing before it can name a later class afterwards either:
    // the passes go on at that position rather than starting again, and the first named class
    // after it is found from where each named class stands.
    const std::size_t n = classes.size();
    // Without cycles, position `front` needs at most n - 1 - front swaps, as each brings forward a
    // class the previous one names and none can return. For n = 4 that is 3 + 2 + 1 = 6, and the
    // bound is 7, so an order without cycles ends with a swap to spare. With two classes that name
    // each other the bound is 2, and the two swaps give back the order they came in.
    std::size_t swapsLeft = n * (n - (n > 0 ? 1 : 0)) / 2 + 1;
    // The two arrays are inverses of each other: at[position] is the original index of the class
    // standing there, and where[index] is its present position. `order` is the sum of placeValue
    // over all positions. Whatever moves a class has to update all three, as swapPlaces does.
    std::vector<std::size_t> at(n), where(n);
    std::uint64_t order = 0;
    for (std::size_t k = 0; k < n; ++k) {
        at[k] = where[k] = k;
        order += placeValue(k, k);
    }
    // Returns a position, not a class index, and n when the class at `front` names nothing after
    // it. The nearest position wins, whatever the order in `named`. Lists may be fewer than
    // classes, and indexes outside the list of classes are passed over.
    const auto firstNamedAfter = [&](std::size_t front) {
        std::size_t first = n;
        if (at[front] < named.size())
            for (const std::size_t m : named[at[front]])
                if (m < n && where[m] > front && where[m] < first)
                    first = where[m];
        return first;
    };
    // The old places leave the sum before the swap and the new ones join it after, so the sum
    // stays right at a constant cost instead of being added up over all n positions again.
    const auto swapPlaces = [&](std::size_t front, std::size_t other) {
        order -= placeValue(front, at[front]) + placeValue(other, at[other]);
        std::swap(at[front], at[other]);
        where[at[front]] = front;
        where[at[other]] = other;
        order += placeValue(front, at[front]) + placeValue(other, at[other]);
    };
    for (std::size_t front = 0; front < n && swapsLeft > 0; ++front) {
        // Swaps at one position that come back to an order seen before go round that cycle until
        // the bound ends them; the order is kept now and then (after n, 2n, 4n ... swaps here), so
        // the length of such a round is found and the rest of the bound is counted off at once.
        std::vector<std::size_t> kept;
        std::uint64_t keptOrder = 0;
        std::size_t swapsHere = 0, sinceKept = 0, keepAt = n;
        for (;;) {
            const std::size_t other = firstNamedAfter(front);
            if (other == n)
                break;
            swapPlaces(front, other);
            if (--swapsLeft == 0)
                break;
            ++swapsHere;
            ++sinceKept;
            // The sum is compared first because it is cheap; comparing the orders themselves then
            // rules out a chance match. When both agree, sinceKept is the length of the round.
            if (!kept.empty() && order == keptOrder && at == kept) {
                // Whole rounds change nothing, so the remainder is all that has to be carried out.
                // With 10 swaps left and a round of 3, 10 % 3 = 1 more swap gives the order that
                // all 10 would.
                for (std::size_t more = swapsLeft % sinceKept; more > 0; --more) {
                    const std::size_t next = firstNamedAfter(front);
                    if (next == n)
                        break;
                    swapPlaces(front, next);
                }
                // Zero ends the loop over the positions as well: once a cycle has used up the
                // bound, later positions stay as the swaps left them.
                swapsLeft = 0;
                break;
            }
            if (swapsHere == keepAt) {
                kept = at;
                keptOrder = order;
                sinceKept = 0;
                keepAt *= 2;
            }
        }
    }
    // `at` holds each index exactly once, so each class is moved from just once and none is lost
    // or doubled.
    std::vector<TERDGenerateCode::ListedClass> ordered;
    ordered.reserve(n);
    for (const std::size_t k : at)
        ordered.push_back(std::move(classes[k]));
    classes = std::move(ordered);
}

// Takes whatever dictionary is current, which may be none; Doit tests for that before anything
// else uses fDataDoc. The command cannot be undone.
TERDGenerateCode::TERDGenerateCode(CommandNumber number, TERDView &view, bool classUnit)
    : TERDCommand(number, view), fDataDoc(CurrentDictionary()), fClassUnit(classUnit)
{
    fCanUndo = false;
    GenerationStopped = false;
}

// Runs the command from start to end. The order of the steps matters: drawn bases are merged
// first, the entries are kept next, and the typing that may alter them follows. The generated
// files are opened last, after the dictionary's change count is settled and a team dictionary is
// written back.
void TERDGenerateCode::Doit()
{
    fOpenList.clear();
    fOpenListKeys.clear();
    if (!fDataDoc) {
        ShowCodeGenerationMessage("Code generation needs an open data dictionary.");
        return;
    }
    // A language whose generator is not built writes no files that would hold only their frames.
    const std::int16_t language = CurrentLanguage;
    const bool laterLanguage = language == lang::Java || language == lang::PHP || language == lang::CSharp
                               || language == lang::Xojo;
    if (laterLanguage && !LanguageGeneratorRegistered(language)) {
        ShowCodeGenerationMessage("Generating code in the dictionary's language is not available yet.");
        return;
    }
    TDataDoc &dd = *fDataDoc;
    // A team dictionary shared with others is re-read first; while it is busy nothing happens.
    DictionaryTeamSessionApi *team = dd.IsTeamDocument() ? dd.TeamSession() : nullptr;
    if (team && !team->ReadCommon())
        return;
    // Remembered by name so that the entry the dictionary was showing can be shown again at the
    // end, whatever entries the run visited.
    const std::string shownEntry = dd.EntryNameByID(dd.CurrentEntry());
    BeginCodeGenerationRun();
    if (!OfferDrawnInheritance())
        return;
    // What the merge of drawn bases changed counts; the run's own carrying counts only when it
    // leaves an entry or a record other than it found them.
    const std::int16_t countBeforeRun = dd.fChangeCount;
    // Has to follow the merge of drawn bases and precede the typing. Kept earlier, the copies
    // would hold the entries as they were before the merge the user agreed to; kept later, they
    // would already hold the changes a refusal must take back.
    KeepRunEntries();
    // A refusal over attributes leaves the operations untouched. In either case the entries and
    // the change count go back to where they stood after the merge, and no file has been written.
    if (!TypeAttributes() || !TypeOperations()) {
        RestoreRunEntries();
        dd.fChangeCount = countBeforeRun;
        return;
    }
    if (fClassUnit) {
        // CollectClasses looks at this setting and not at fClassUnit, so a class unit run switches
        // it on for the length of the generation and then puts the user's choice back.
        const bool keptSelected = dd.fDefaults.GenerateCodeSelected;
        dd.fDefaults.GenerateCodeSelected = true;
        if (isAda())
            GenerateAdaFiles();
        else
            GenerateClassFiles();
        dd.fDefaults.GenerateCodeSelected = keptSelected;
    } else {
        RunBatchDialog();
    }
    if (!shownEntry.empty())
        dd.GotoEntryByName(shownEntry, shownEntry);
    // Settles the count both ways. A run that left the entries as they were must not make the
    // dictionary look changed, so the count goes back; a run that altered an entry without the
    // count moving adds one, so that the change is not overlooked.
    if (RunChangedNothing())
        dd.fChangeCount = countBeforeRun;
    else if (dd.fChangeCount == countBeforeRun)
        dd.BumpChangeCount();
    if (team)
        team->WriteCommon(true);
    for (const platform::FilePath &path : fOpenList)
        OpenGeneratedFile(path);
}

// Copies what the typing steps may alter: each class of the run and the attributes and operations
// it names. Each entry is kept as its Definition, its member record and its whole record as bytes.
// RestoreRunEntries uses the first two, and RunChangedNothing compares all three.
void TERDGenerateCode::KeepRunEntries()
{
    TDataDoc &dd = *fDataDoc;
    fKeptEntries.clear();
    fKeptRecordBytes.clear();
    fKeptRecords.clear();
    std::vector<std::int32_t> ids;
    // Skips names without an entry and entries already kept, since classes may share members. Each
    // entry adds one element to fKeptEntries and one to fKeptRecordBytes, so the same index means
    // the same entry in both.
    const auto keep = [&](std::int32_t id) {
        if (id > 0 && dd.EntryAt(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
            fKeptEntries.emplace_back(id, dd.EntryAt(id)->Definition);
            const TDDEntry *member = dd.EntryAt(id);
            // The record is copied by value, as the entry's own may be altered in place. An entry
            // without one is kept as nullopt, which lets RestoreRunEntries take away a record that
            // the run added.
            fKeptRecords[id] = member->Member ? std::optional<MemberRecord>(*member->Member) : std::nullopt;
            fKeptRecordBytes.emplace_back();
            AppendEntryRecord(*dd.EntryAt(id), fKeptRecordBytes.back());
        }
    };
    for (const auto &[shape, entryID] : ClassesOfRun()) {
        (void)shape;
        keep(entryID);
        const TDDEntry *entry = dd.EntryAt(entryID);
        for (const std::string &name : ParseAttributeNames(entry->Composition, false, true))
            keep(dd.FindEntryID(name));
        for (const std::string &name : ParseOperationNames(entry->Definition, true))
            keep(dd.FindEntryID(name));
    }
}

// Compares the entries with their kept copies; one that is gone counts as changed. After
// RestoreRunEntries the list of entries is empty and the member records alone are compared, so a
// refused Ada run counts as having changed nothing and Doit puts the change count back.
bool TERDGenerateCode::RunChangedNothing() const
{
    const TDataDoc &dd = *fDataDoc;
    for (const auto &[id, record] : fKeptRecords) {
        const TDDEntry *entry = dd.EntryAt(id);
        if (!entry || entry->Member.operator bool() != record.has_value() || (record && *entry->Member != *record))
            return false;
    }
    for (std::size_t i = 0; i < fKeptEntries.size(); ++i) {
        const TDDEntry *entry = dd.EntryAt(fKeptEntries[i].first);
        if (!entry || entry->Definition != fKeptEntries[i].second)
            return false;
        std::string bytes;
        AppendEntryRecord(*entry, bytes);
        if (i < fKeptRecordBytes.size() && bytes != fKeptRecordBytes[i])
            return false;
    }
    return true;
}

// Gives each entry a fresh copy of its kept member record, or none if it had none. A Definition is
// written back and noted for the team only where it differs, so untouched entries are not reported
// as changed.
void TERDGenerateCode::RestoreRunEntries()
{
    TDataDoc &dd = *fDataDoc;
    for (const auto &[id, record] : fKeptRecords)
        if (TDDEntry *entry = dd.EntryAt(id))
            entry->Member = record ? std::make_unique<MemberRecord>(*record) : nullptr;
    for (auto &[id, definition] : fKeptEntries)
        if (TDDEntry *entry = dd.EntryAt(id); entry && entry->Definition != definition) {
            entry->Definition = definition;
            dd.NoteEntryChangedForTeam(id);
        }
    fKeptEntries.clear();
}

// Lists the entity boxes the run covers, each with its dictionary entry. It tests fClassUnit
// itself because Doit calls it, through the preparing steps, before GenerateCodeSelected is
// switched on for a class unit. Boxes without a name or an entry are left out silently;
// CollectClasses asks about the latter later. A class drawn twice appears twice, so callers drop
// duplicates where they matter.
std::vector<std::pair<TDgmShape *, std::int32_t>> TERDGenerateCode::ClassesOfRun()
{
    TDataDoc &dd = *fDataDoc;
    const bool selectedOnly = fClassUnit || dd.fDefaults.GenerateCodeSelected;
    std::vector<std::pair<TDgmShape *, std::int32_t>> classes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fERDDoc, walk, shape)) {
        if (shape->Typ != kEntityType || (selectedOnly && !shape->fIsSelected) || !InScope(*shape))
            continue;
        const std::int32_t entryID = shape->EntryName().empty() ? 0 : dd.FindEntryID(shape->EntryName());
        if (entryID > 0 && dd.EntryAt(entryID))
            classes.emplace_back(shape, entryID);
    }
    return classes;
}

// Finds bases that the diagram shows but the class's Composition does not mark, and asks whether
// to merge them. False means the user cancelled and the run must end; No continues with the
// entries as they are, and Yes merges first, so that the entries kept afterwards include the
// bases.
bool TERDGenerateCode::OfferDrawnInheritance()
{
    // Only the class languages write bases; an Ada generalisation is a generic instantiation, and
    // SQL and the procedural languages have no bases to write.
    const std::int16_t language = CurrentLanguage;
    if (language != lang::Cpp && language != lang::Pascal && language != lang::Java && language != lang::CSharp
        && language != lang::PHP && language != lang::Xojo)
        return true;
    TDataDoc &dd = *fDataDoc;
    const bool caseSensitive = dd.fState.CaseSensitive;
    struct Unmerged {
        TDgmShape *Box;
        std::int32_t EntryID;
        std::vector<std::string> Bases;
    };
    std::vector<Unmerged> unmerged;
    // One walk over the document's lines serves every box of the run.
    const DiagramLineIndex drawnLines(fERDDoc);
    for (const auto &[shape, entryID] : ClassesOfRun()) {
        const TDDEntry *entry = dd.EntryAt(entryID);
        std::vector<std::string> bases;
        // Takes a base once per class, and only when the Composition does not mark it yet, so a
        // diagram already merged raises no question.
        auto note = [&](const std::string &base) {
            if (!base.empty() && !CompositionMarksClass(entry->Composition, base, caseSensitive)
                && std::find(bases.begin(), bases.end(), base) == bases.end())
                bases.push_back(base);
        };
        for (const TDgmShape *parent : DiagramSuperclasses(fERDDoc, *shape, drawnLines))
            note(parent->EntryName());
        // In the UML method a class box also lists interfaces by name, without a line to follow.
        // They are numbered from 1, so the loop runs up to and including the count.
        if (fERDDoc.Method == kUMLMethod)
            if (const auto *box = dynamic_cast<const TEntity *>(shape))
                for (std::int16_t i = 1; i <= box->InterfaceCount(); ++i)
                    note(box->InterfaceName(i));
        if (!bases.empty())
            unmerged.push_back({shape, entryID, std::move(bases)});
    }
    if (unmerged.empty())
        return true;
    std::vector<std::string> lines;
    for (const Unmerged &u : unmerged) {
        std::string line = u.Box->EntryName() + ": ";
        for (std::size_t i = 0; i < u.Bases.size(); ++i)
            line += (i == 0 ? "" : ", ") + u.Bases[i];
        lines.push_back(std::move(line));
    }
    // A question holds 255 characters: the list takes what the sentences leave.
    CustomMessage = "INHERITANCE NOT IN DICTIONARY" + MessageSeparator
                    + "Code takes a class's bases from its entry, and these are only drawn:"
                    + MessageLinesWithin(lines, 70)
                    + "\r\rMerge them into the dictionary first?  (No: code without them.)";
    bool yes = false, cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    LastError = 0;
    if (cancel)
        return false;
    if (!yes)
        return true;
    // The entry is looked up again by its ID rather than kept as a pointer, and one no longer
    // found is passed over.
    for (const Unmerged &u : unmerged)
        if (TDDEntry *entry = dd.EntryAt(u.EntryID))
            MergeObjectNames(dd, fERDDoc, *u.Box, *entry, &drawnLines);
    return true;
}

// Has the attributes of each class typed for the language and gathers those that could not be.
// False, after a message, means nothing may be generated, and Doit then restores the entries.
bool TERDGenerateCode::TypeAttributes()
{
    const std::int16_t language = CurrentLanguage;
    std::vector<std::string> untyped;
    std::vector<std::string> lines;
    for (const auto &[shape, entryID] : ClassesOfRun()) {
        (void)shape;
        // `untyped` holds the bare names so that an attribute shared by two classes is reported
        // once; `lines` holds the same attributes together with the reason for the message.
        for (const std::string &name : TypeClassAttributes(*fDataDoc, entryID, language))
            if (std::find(untyped.begin(), untyped.end(), name) == untyped.end()) {
                untyped.push_back(name);
                lines.push_back(name + ": " + AttributeTypeProblem(*fDataDoc, fDataDoc->FindEntryID(name), language));
            }
    }
    if (untyped.empty())
        return true;
    ShowCodeGenerationMessage("ATTRIBUTES WITHOUT A TYPE" + MessageSeparator + "These attributes have no type that "
                              + languageNameOf(language) + " can write (a field cannot be void):"
                              + MessageLinesWithin(lines, 300) + "\r\rGive each a " + languageNameOf(language)
                              + " type in its details.  No code was written.");
    return false;
}

// Does for operations what TypeAttributes does for attributes, and also looks for member names the
// language reserves. Both lists are gathered over the whole run before anything is shown. Reserved
// names are reported first and end the run, so operations without a signature come up once those
// names are changed.
bool TERDGenerateCode::TypeOperations()
{
    const std::int16_t language = CurrentLanguage;
    std::vector<std::string> unwritable;
    std::vector<std::string> reserved;
    std::vector<std::pair<std::int32_t, bool>> classes;
    for (const auto &[shape, entryID] : ClassesOfRun()) {
        for (const std::string &name : TypeClassOperations(*fDataDoc, entryID, language))
            if (std::find(unwritable.begin(), unwritable.end(), name) == unwritable.end())
                unwritable.push_back(name);
        for (const std::string &line : ReservedMemberNames(*fDataDoc, entryID, language))
            if (std::find(reserved.begin(), reserved.end(), line) == reserved.end())
                reserved.push_back(line);
        // The class box's Abstract property is the class's own word for it in a class model.
        const auto *box = dynamic_cast<const TEntity *>(shape);
        // A box that is no TEntity gives a null pointer and so counts as not abstract.
        classes.emplace_back(entryID, box && box->fClassProperty == kAbstractClassProperty);
    }
    if (!reserved.empty()) {
        ShowCodeGenerationMessage("RESERVED WORDS AS NAMES" + MessageSeparator + languageNameOf(language)
                                  + " reserves these names for itself:" + MessageLinesWithin(reserved, 300)
                                  + "\r\rRename them in the dictionary.  No code was written.");
        return false;
    }
    // Takes all classes in one call, after the loop has typed the operations of each. It also runs
    // when some operations cannot be written; in that case the false returned below makes Doit
    // restore the entries.
    CarryBindings(*fDataDoc, classes, language);
    if (unwritable.empty())
        return true;
    ShowCodeGenerationMessage("OPERATIONS WITHOUT A SIGNATURE" + MessageSeparator + "No " + languageNameOf(language)
                              + " form of their return or parameter types in their details for any language:"
                              + MessageLinesWithin(unwritable, 90)
                              + "\r\rGive each its return type and parameters in its details.  No code was written.");
    return false;
}

// Chooses the dialog and the shape of the output by language. Ada, Java and Xojo get files per
// class, C# and PHP get one file for the run, C++ and Pascal choose between declarations and
// bodies in a dialog that may come back, and the remaining languages use the script dialog.
void TERDGenerateCode::RunBatchDialog()
{
    TDataDoc &dd = *fDataDoc;
    const std::int16_t language = CurrentLanguage;
    if (language == lang::Ada) {
        TGenerateAdaCodeDlg dialog;
        dialog.Init(dd);
        if (RunModelDialog(dialog) == 1 && !NothingSelectedToGenerate())
            GenerateAdaFiles();
        return;
    }
    // These languages have one kind of file, so a single dialog is enough and the method returns
    // after it.
    const bool javaLike = language == lang::Java || language == lang::CSharp || language == lang::PHP
                          || language == lang::Xojo;
    if (javaLike) {
        TGenerateJavaCodeDlg dialog;
        dialog.Init(dd);
        if (RunModelDialog(dialog) != 1 || NothingSelectedToGenerate())
            return;
        if (language == lang::Java || language == lang::Xojo) {
            GenerateClassFiles();
        } else {
            const platform::FilePath path = GenerateOneFile(ProposedPath(languageSettings(dd).BodyFileSuffix), 1, 1);
            if (!path.empty() && !GenerationStopped && dd.fDefaults.OpenGeneratedCode
                && dd.fDefaults.GenerateCodeNewDoc)
                AddToOpenList(path);
        }
        return;
    }
    const bool headerAndBody = language == lang::Cpp || language == lang::Pascal;
    TGenerateCodeDlg codeDialog;
    TGenerateSQLDlg sqlDialog;
    if (headerAndBody)
        codeDialog.Init(dd);
    else
        sqlDialog.Init(dd);
    // Result 6 asks for the declarations and 7 for the bodies or the script; 1 and 2 end the loop.
    // Result 4 generates nothing and shows the dialog again, and any other result leaves. An empty
    // path means that no new file was written, so nothing is added to the list of files to open.
    for (;;) {
        const int result = headerAndBody ? RunModelDialog(codeDialog) : RunModelDialog(sqlDialog);
        const LanguageSettingsRec &settings = languageSettings(dd);
        platform::FilePath path;
        // SQL says itself why a script holds nothing.
        if ((result == 6 || result == 7) && headerAndBody && NothingSelectedToGenerate())
            break;
        if (result == 6 && headerAndBody) {
            path = GenerateOneFile(ProposedPath(settings.ClassFileSuffix), 6, 1);
        } else if (result == 7) {
            if (headerAndBody)
                path = GenerateOneFile(ProposedPath(settings.BodyFileSuffix), 7, 2);
            else
                path = GenerateOneFile(ProposedPath(".SQL"), 7, kTableLikeEntry);
        }
        if ((result == 6 || result == 7) && !path.empty() && !GenerationStopped && dd.fDefaults.OpenGeneratedCode
            && dd.fDefaults.GenerateCodeNewDoc)
            AddToOpenList(path);
        // The one-button dialog (SQL and the like) comes back after every run until Done; the
        // header-and-body dialog stops after its single Generate Code, unless the user cancelled
        // saving it, when it comes back for another choice.
        if (result == 1 || result == 2
            || (result == 7 && headerAndBody && languageSettings(dd).SameClassAndBodyFile && !path.empty()))
            break;
        if (result != 4 && result != 6 && result != 7)
            break;
    }
}

platform::FilePath TERDGenerateCode::DefaultFolder() const
{
    // Decided once a run: finding it looks for the project's, the diagram's and the dictionary's
    // folders on the disk, which is no work to repeat for every class written.
    if (!fDefaultFolderKnown) {
        fDefaultFolder = DefaultCodeFolder(fERDDoc.fFilename, fDataDoc ? fDataDoc->fFilename : platform::FilePath());
        fDefaultFolderKnown = true;
    }
    return fDefaultFolder;
}

// Resolves the folder recorded for the class against the run's default folder. LastError is
// cleared because a failed lookup is no error of the run.
platform::FilePath TERDGenerateCode::ClassFolder(std::int32_t entryID) const
{
    const EntryCodeFolder folder = fDataDoc->EntryCodeFolderOf(entryID);
    LastError = 0;
    return ResolveCodeFolder(folder.folder, DefaultFolder());
}

// Proposes where to save a file for several classes. The name is that of the diagram's file,
// unless exactly one shape is selected and it is a class box. Example: with just "Shop:Order"
// selected and the suffix ".cpp" the name is "Order.cpp", in the folder of the namespace Shop if
// the dictionary lists it. A selected line beside the box makes two shapes, and the diagram's name
// is used.
platform::FilePath TERDGenerateCode::ProposedPath(const std::string &suffix) const
{
    TDataDoc &dd = *fDataDoc;
    std::string name = QualifiedHead(cut(fileNameOf(fERDDoc.fFilename), kProposedNameChars));
    platform::FilePath folder = DefaultFolder();
    if (dd.fDefaults.GenerateCodeSelected) {
        int selected = 0;
        const TDgmShape *only = nullptr;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(fERDDoc, walk, shape)) {
            if (shape->fIsSelected) {
                ++selected;
                only = shape;
            }
        }
        // `only` is the last selected shape seen, so it is meaningful just when the count is one;
        // with a count of zero it is null, and the first test keeps it from being read.
        if (selected == 1 && only->Typ == kEntityType) {
            const std::string className = only->EntryName();
            name = WithoutNamespace(className);
            const std::string prefix = namespacePrefix(className);
            const std::int32_t record = prefix.empty() ? -1 : dd.NamespaceIndexOf(prefix);
            if (record >= 0)
                folder = ResolveCodeFolder(dd.GetNamespaceFolder(record), folder);
        }
    }
    if (name.empty())
        name = "Untitled";
    // The name is cut, never the folder: a folder cut short is another folder.
    return folder / platform::FilePath::fromRecorded(cut(name + suffix, kPathChars));
}

// Shows the message itself when it returns true, so callers just stop. A selected class that
// InScope refuses counts as not selected, since no code would come of it.
bool TERDGenerateCode::NothingSelectedToGenerate() const
{
    if (!fDataDoc->fDefaults.GenerateCodeSelected)
        return false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fERDDoc, walk, shape))
        if (shape->Typ == kEntityType && shape->fIsSelected && InScope(*shape))
            return false;
    ShowCodeGenerationMessage("No code was written: no class of the diagram is selected.  Select the classes first, "
                              "or choose All Diagrams.  The files of earlier runs are as they were.");
    return true;
}

// Decides by namespace and by diagram. A name with a prefix needs a namespace the dictionary lists
// and marks for generation; a name without one passes this test. With physical models chosen, a
// diagram that shows the logical model is left out. That second test reads the document's
// CurrentLevel, so the answer holds for the diagram that is current at the time of the call.
bool TERDGenerateCode::InScope(const TDgmShape &shape) const
{
    TDataDoc &dd = *fDataDoc;
    const std::string prefix = namespacePrefix(shape.EntryName());
    if (!prefix.empty()) {
        const std::int32_t record = dd.NamespaceIndexOf(prefix);
        if (record < 0 || static_cast<std::size_t>(record) >= dd.fNamespaces.size()
            || !dd.fNamespaces[static_cast<std::size_t>(record)].Generate)
            return false;
    }
    if (dd.fDefaults.GeneratePhysicalModels) {
        const DgmRec *diagram = fERDDoc.UsedDiagram(fERDDoc.CurrentLevel);
        if (diagram && diagram->ShowLogical)
            return false;
    }
    return true;
}

// Fills fClasses with the classes to generate and puts them in order of composition. False means
// the run was stopped; finding no class at all is still true with an empty list, so callers have
// to cope with that. An earlier list is dropped, as the batch dialog can run several generations
// in one command.
bool TERDGenerateCode::CollectClasses(std::int16_t partCode)
{
    TDataDoc &dd = *fDataDoc;
    fClasses.clear();
    // Where each class's name stands in the list: names compare as the diagram compares them.
    const bool caseSensitive = fERDDoc.CaseSensitive;
    std::unordered_map<std::string, std::size_t> positions;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fERDDoc, walk, shape)) {
        if (GenerationStopped)
            return false;
        if (shape->Typ != kEntityType || (dd.fDefaults.GenerateCodeSelected && !shape->fIsSelected) || !InScope(*shape))
            continue;
        const std::string name = shape->EntryName();
        if (name.empty())
            continue;
        const std::int32_t entryID = dd.FindEntryID(name);
        TDDEntry *entry = entryID > 0 ? dd.EntryAt(entryID) : nullptr;
        if (!entry) {
            // A box without an entry can be skipped, but the user has to agree; a refusal stops
            // the whole run and not just this class.
            const std::string question = message(2500) + "\r\r" + name + "\r\r" + message(2502);
            if (!AskCodeGenerationQuestion(question)) {
                GenerationStopped = true;
                return false;
            }
            continue;
        }
        // An interface has no bodies, so it is left out when bodies are collected and kept for
        // declarations.
        if (partCode == kOperationBodies && (static_cast<std::uint32_t>(entry->Type) & kInterfaceKind) != 0)
            continue;
        if (dd.fDefaults.GenerateCodeByNamespace && !dd.EntryInNamespace(entryID, dd.fDefaults.GenCodeForNamespace))
            continue;
        // The first box of a class wins, and later boxes of the same name are dropped. The index
        // stored is the place the class is about to take, so nothing may come between this test
        // and the push_back that could skip the class.
        if (!positions.emplace(nameKey(name, caseSensitive), fClasses.size()).second)
            continue;
        fClasses.push_back({name, shape->fIdentifier, entryID});
    }
    // The classes each class's Composition names, from the names it uses, read once per class.
    std::vector<std::vector<std::size_t>> named(fClasses.size());
    // Turns names into indexes of fClasses. Names of classes outside the run are ignored, and so
    // is a class that names itself, because neither says anything about the order. The indexes
    // refer to the list as collected, so the ordering must come after this loop.
    for (std::size_t k = 0; k < fClasses.size(); ++k) {
        TDDEntry *entry = dd.EntryAt(fClasses[k].EntryID);
        if (entry)
            for (const std::string &used : CachedCompositionNames(dd, *entry)) {
                const auto found = positions.find(nameKey(used, caseSensitive));
                if (found != positions.end() && found->second != k)
                    named[k].push_back(found->second);
            }
        LastError = 0;
    }
    OrderByComposition(fClasses, named);
    return true;
}

// Tests the stop flag here, so loops over the classes can go on calling it after a stop without
// adding further text.
void TERDGenerateCode::GenerateEntry(std::int16_t partCode, CharBlock &block, const platform::FilePath &path,
                                     const ListedClass &listed)
{
    if (GenerationStopped)
        return;
    GenerateEntryCode(*fDataDoc, listed.Name, partCode, 0, 0, path, block);
}

void TERDGenerateCode::AddToOpenList(const platform::FilePath &path)
{
    // Listed paths are kept case-folded beside the list, so a run of many files looks each one up
    // once instead of comparing it with every path listed before.
    const QString key = path.toQString().toCaseFolded();
    if (fOpenListKeys.contains(key))
        return;
    fOpenListKeys.insert(key);
    fOpenList.push_back(path);
}

// Closes an open window of the file about to be written. False means the user wants to keep it,
// and the file must then be left alone. replaceAgreed is set on a Yes and otherwise left as it
// was, so the caller starts it at false and uses it to keep WriteGeneratedFile from asking the
// same question again.
bool TERDGenerateCode::ReleaseOpenWindow(const platform::FilePath &path, bool &replaceAgreed)
{
    TDocument *window = FindCodeWindowOf(path);
    if (!window)
        return true;
    // Unsaved edits in the window are never thrown away without asking, whatever the setting.
    const bool unsaved = window->HasChanges();
    if (fDataDoc->fDefaults.ConfirmCodeReplacement || unsaved) {
        std::string question = message(2683) + fileNameOf(path);
        if (unsaved)
            question += "\r\rThe window of this file has changes that were not saved; they will be lost.";
        if (!AskCodeGenerationQuestion(question))
            return false;
        replaceAgreed = true;
    }
    CloseWithoutSaving(*window);
    return true;
}

// Writes one file for each class of the run. The text is built completely in a block before
// WriteGeneratedFile is called, so a stop halfway leaves the file of the current class untouched
// while those written before it remain. The function header loaded ahead of the loop is released
// after it, which is why a stop breaks out of the loop and does not return.
void TERDGenerateCode::GenerateClassFiles()
{
    TDataDoc &dd = *fDataDoc;
    if (!CollectClasses(1))
        return;
    LanguageSettingsRec &settings = languageSettings(dd);
    const std::int16_t language = CurrentLanguage;
    LoadFunctionHeader(dd);
    for (const ListedClass &listed : fClasses) {
        if (GenerationStopped)
            break;
        TDDEntry *entry = dd.EntryAt(listed.EntryID);
        if (!entry)
            continue;
        const bool interface = (static_cast<std::uint32_t>(entry->Type) & kInterfaceKind) != 0;
        // HasQualifier is given no entry: it answers from what was parsed last, so the parse of
        // this class has to come directly before it.
        ParseEntryDetails(dd, listed.EntryID);
        if (HasQualifier(dd, kInnerClassTerm)) {
            // An inner class gets no file of its own; its code goes into the window of the class
            // around it.
            InsertInnerClass(listed);
            continue;
        }
        // The name is made of the entry's (Windows-1252) name; the user may answer with any name.
        platform::FilePath name = platform::FilePath::fromRecorded(
            cut(WithoutNamespace(listed.Name) + settings.BodyFileSuffix, kPathChars));
        if (settings.PromptForFile) {
            name = AskFileName(name);
            // Leaving the name empty ends the run for all remaining classes, whereas leaving the
            // folder empty below skips this class and goes on with the next.
            if (name.empty())
                break;
        }
        const std::string fileName = name.inMessage();
        if (!CheckCodeFileName(fileName))
            continue;
        platform::FilePath folder = ClassFolder(listed.EntryID);
        if (settings.PromptForFolder) {
            folder = SelectFolder(folder, true);
            if (folder.empty())
                continue;
        }
        const platform::FilePath path = folder / name;
        bool replaceAgreed = false;
        if (!ReleaseOpenWindow(path, replaceAgreed))
            continue;

        CharBlock block;
        LoadFileHeader(dd, block);
        ExpandTemplateMacros(dd, block, 0, listed.Name, path.inMessage(), listed.EntryID);
        // Remembers the place after the file header. The includes depend on the finished text and
        // can be worked out only at the end, but they have to stand here. Later steps just append,
        // so the position stays good.
        const std::size_t includesAt = block.size();
        if (language == lang::Pascal)
            block += "UNIT " + QualifiedHead(fileName) + ";\r\rINTERFACE\r\rTYPE\r\r";
        else if (language == lang::PHP)
            block += "<?php\r\r";
        GenerateEntry(1, block, path, listed);
        if (!interface) {
            if (language == lang::Pascal)
                block += "IMPLEMENTATION\r\r";
            if (language == lang::Cpp || language == lang::Pascal) {
                // Lives until the end of this block, so the settings are changed for the bodies
                // alone and are back before the next class is generated.
                SettingsForBody body(dd, settings);
                GenerateEntry(2, block, path, listed);
            }
            if (language == lang::Pascal)
                block += "END.\r";
            else if (language == lang::PHP)
                block += kPhpEnd;
        }
        // The block may be incomplete after a stop, so it is dropped before anything is written.
        if (GenerationStopped)
            break;
        if (language == lang::Cpp)
            block.insert(includesAt, CppStandardIncludes(block));
        if (WriteGeneratedFile(path, block, dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed)
            && dd.fDefaults.OpenGeneratedCode)
            AddToOpenList(path);
    }
    ReleaseFunctionHeader(dd);
}

namespace {

// A plain comment line above an inner class's stub: it holds "/*" with nothing of a name before it,
// and it is no key line of its own.
bool plainCommentLine(const QString &line, const QString &keyPrefix)
{
    const qsizetype comment = line.indexOf(QLatin1String("/*"));
    if (comment < 0)
        return false;
    for (qsizetype i = 0; i < comment; ++i)
        if (line.at(i).isLetterOrNumber() || line.at(i) == QLatin1Char('_'))
            return false;
    return keyPrefix.isEmpty() || !line.contains(keyPrefix);
}

} // namespace

// Replaces the stub of an inner class in the code window of the class around it, and for C++ and
// Pascal adds its bodies at the end. The text is changed in the window only; the file is not
// written here. The parent's file must be recorded in the dictionary and hold both key lines,
// otherwise an error is shown and nothing is changed.
void TERDGenerateCode::InsertInnerClass(const ListedClass &listed)
{
    TDataDoc &dd = *fDataDoc;
    LanguageSettingsRec &settings = languageSettings(dd);
    // The parent is what stands before the first underscore: "Outer_Inner" belongs to "Outer", and
    // "Outer_Inner_Deep" does too. A name without an underscore is looked up as it is.
    const std::size_t underscore = listed.Name.find('_');
    const std::string parentName = underscore == std::string::npos ? listed.Name : listed.Name.substr(0, underscore);
    const std::int32_t parentID = dd.FindEntryID(parentName);
    platform::FilePath path;
    if (parentID > 0) {
        const EntryFileFind file = FindEntryFile(dd, false, parentID, false, "CODE");
        LastError = 0;
        if (file.Found && IsPlainFileName(file.FileName)) {
            // The inner class's own place is tried first and the parent's second. If neither gives
            // a file, the path stays empty and the error below is shown.
            std::string located = LocateEntryCodeFile(dd, listed.EntryID, file.FileName);
            if (located.empty())
                located = LocateEntryCodeFile(dd, parentID, file.FileName);
            // The reference keeps the name in capitals; the file is the one the local path helper
            // matches without case.
            if (!located.empty())
                path = ExpandToLocalPath(located);
            LastError = 0;
        }
    }
    TDocument *window = path.empty() ? nullptr : FindCodeWindowOf(path);
    // Opening a file may fail, so the window is looked up again instead of being taken for
    // granted; a null window fails the cast below.
    if (!window && !path.empty()) {
        OpenGeneratedFile(path);
        window = FindCodeWindowOf(path);
    }
    auto *code = dynamic_cast<TCodeDoc *>(window);
    if (!code || !code->fMemo) {
        LastError = 2682;
        ShowLastError();
        LastError = 0;
        return;
    }
    const QString key = platform::fromCp1252(settings.KeyPrefix + WithoutNamespace(listed.Name) + settings.KeySuffix);
    // The closing key is the opening key with each "&" turned into "#": with "&" as both prefix
    // and suffix, "&Inner&" is closed by "#Inner#".
    QString endKey = key;
    endKey.replace(QLatin1Char('&'), QLatin1Char('#'));
    const Qt::CaseSensitivity cs = fERDDoc.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString text = code->fMemo->toPlainText();
    const qsizetype start = key.isEmpty() ? -1 : text.indexOf(key, 0, cs);
    const qsizetype end = endKey.isEmpty() ? -1 : text.indexOf(endKey, 0, cs);
    // Both keys are needed, in the right order; without them there is no telling which text to
    // replace, so the window is left as it is.
    if (start < 0 || end < 0 || end < start) {
        LastError = 2684;
        ShowLastError();
        LastError = 0;
        return;
    }
    CharBlock block;
    GenerateEntry(1, block, path, listed);
    if (GenerationStopped)
        return;
    const std::int16_t language = CurrentLanguage;
    const qsizetype back = language == lang::Java || language == lang::CSharp || language == lang::Xojo ? 1 : 2;
    // The selection never starts before the text does.
    qsizetype from = std::max<qsizetype>(0, start - back);
    const qsizetype to = end + endKey.size();
    const QString keyPrefix = platform::fromCp1252(settings.KeyPrefix);
    for (;;) {
        // Zero is tested first because lastIndexOf takes -1 as the last character and would search
        // the whole text from its end. The same holds for lineStart in the line after the test.
        const qsizetype lineStart = from == 0 ? -1 : text.lastIndexOf(QLatin1Char('\n'), from - 1);
        if (lineStart < 0)
            break;
        const qsizetype previousStart = lineStart == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), lineStart - 1) + 1;
        const QString line = text.mid(previousStart, lineStart - previousStart);
        if (!plainCommentLine(line, keyPrefix))
            break;
        from = previousStart;
    }
    QString replacement = platform::fromCp1252(block);
    // The pair has to go before the single CR; the other way round each pair would become two line
    // breaks.
    replacement.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    replacement.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(code->fMemo->document());
    cursor.setPosition(static_cast<int>(from));
    // Moving with KeepAnchor selects the range, and insertText then replaces it. The positions
    // were found in `text`, so the memo must not be edited between reading that text and this
    // point.
    cursor.setPosition(static_cast<int>(std::min<qsizetype>(to, text.size())), QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    if (language == lang::Cpp || language == lang::Pascal) {
        CharBlock body;
        {
            // The inner block ends the changed settings before the window is touched.
            SettingsForBody forBody(dd, settings);
            GenerateEntry(2, body, path, listed);
        }
        if (!body.empty() && !GenerationStopped) {
            QString bodyText = platform::fromCp1252(body);
            bodyText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            QTextCursor atEnd(code->fMemo->document());
            atEnd.movePosition(QTextCursor::End);
            atEnd.insertText(bodyText);
        }
    }
}

// Looks for the table that carries a many-to-many relationship: the first candidate name whose
// table has foreign key columns to both sides. It searches the classes of the run, or the whole
// dictionary when outsideTheRun is set. Zero means there is none.
std::int32_t TERDGenerateCode::AssociativeTable(const std::string &relationship, std::int32_t first,
                                                std::int32_t second, bool outsideTheRun) const
{
    TDataDoc &dd = *fDataDoc;
    TDDEntry *firstEntry = dd.EntryAt(first);
    TDDEntry *secondEntry = dd.EntryAt(second);
    if (!firstEntry || !secondEntry)
        return 0;
    const std::vector<std::string> names = AssociativeTableNames(WithoutNamespace(firstEntry->Name),
                                                                 WithoutNamespace(secondEntry->Name),
                                                                 relationship.empty() ? std::string()
                                                                                      : WithoutNamespace(relationship));
    // A matching name is not enough: the table must hold columns for the keys of both sides, and
    // it may not be one of the two sides itself.
    const auto holdsBothKeys = [&](std::int32_t id) {
        TDDEntry *table = id == first || id == second ? nullptr : dd.EntryAt(id);
        // Outside the run only an entity is a table.
        if (!table || (outsideTheRun && (static_cast<std::uint32_t>(table->Type) & kEntityEntryKind) == 0))
            return false;
        ForeignKeyRequest toFirst, toSecond;
        toFirst.Referenced = firstEntry;
        toSecond.Referenced = secondEntry;
        const std::vector<ForeignKeyColumns> found = MatchTableForeignKeys(dd, *table, {toFirst, toSecond});
        // The results stand in the order of the requests, the first for `first` and the second for
        // `second`.
        return !found[0].Child.empty() && !found[1].Child.empty();
    };
    for (const std::string &name : names) {
        if (outsideTheRun) {
            const std::string prefix = NamespacePrefix(firstEntry->Name);
            // In the dictionary a name is tried bare and then in the namespace of the first table:
            // "ORDER_ITEM", then "Shop:ORDER_ITEM". Without a namespace the second name is empty
            // and is skipped.
            for (const std::string &full : {name, prefix.empty() ? std::string() : prefix + ":" + name})
                if (const std::int32_t id = full.empty() ? 0 : dd.FindEntryID(full); id > 0 && holdsBothKeys(id))
                    return id;
            continue;
        }
        for (const ListedClass &listed : fClasses)
            if (SameShortString(WithoutNamespace(listed.Name), name, dd.fState.CaseSensitive)
                && holdsBothKeys(listed.EntryID))
                return listed.EntryID;
    }
    return 0;
}

// Collects the foreign keys one table has to carry, in three passes: lines drawn to it, diamonds
// that make it the dependent side, and many-to-many relationships carried by it. Relationships for
// which no table is found in the script go to LeftOut with the reason. The many-to-many pass must
// come last, because it checks what the first two found.
void TERDGenerateCode::RelatedTables(const ListedClass &listed, SQLScriptObject &object)
{
    TDataDoc &dd = *fDataDoc;
    std::vector<std::int32_t> &tables = object.Referenced;
    std::vector<std::int32_t> &relations = object.Relations;
    std::vector<std::string> &names = object.RelationNames;
    // One foreign key per relationship: two relationships between the same two tables are two
    // keys, and a table may reference itself (a manager who is an employee).
    const auto add = [&](std::int32_t table, std::int32_t relation, const std::string &name) {
        for (std::size_t k = 0; k < tables.size(); ++k)
            if (tables[k] == table && relations[k] == relation && names[k] == name)
                return;
        tables.push_back(table);
        relations.push_back(relation);
        names.push_back(name);
    };
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fERDDoc, walk, shape)) {
        const auto *line = dynamic_cast<const TLine *>(shape);
        if (!line)
            continue;
        // The key belongs to the table opposite the referenced end, so a line counts when this
        // table is at one end and the other end's head marks it as referenced. For a line from a
        // table to itself both ends match the shape, and the heads decide which branch is taken.
        // Zero means that the line gives this table no key.
        std::int16_t other = 0;
        if (line->fNode1ID == listed.ShapeID && fERDDoc.IsReferencedEnd(line->fNode2Head))
            other = line->fNode2ID;
        else if (line->fNode2ID == listed.ShapeID && fERDDoc.IsReferencedEnd(line->fNode1Head))
            other = line->fNode1ID;
        const TDgmShape *related = other != 0 ? fERDDoc.ShapeByID(other) : nullptr;
        if (!related || related->Typ != kEntityType)
            continue;
        const std::int32_t table = dd.FindEntryID(related->EntryName());
        if (table <= 0)
            continue;
        const std::string relationName = line->EntryName();
        const std::int32_t relation = relationName.empty() ? 0 : dd.FindEntryID(relationName);
        // A named line without an entry still stands for its foreign key.
        add(table, std::max<std::int32_t>(relation, 0), relation > 0 ? std::string() : relationName);
    }
    // A relationship drawn as a diamond says in its Relation Details which entity depends on
    // which: the dependent one takes the referenced one's keys. Details that name no entity take
    // them from the diamond's lines, as Details (Ctrl+E) on the diamond proposes them.
    ShapeWalk diamonds;
    while (EachDiagramShapeDo(fERDDoc, diamonds, shape)) {
        if (shape->Typ != kRelationType || shape->EntryName().empty())
            continue;
        const std::int32_t relation = dd.FindEntryID(shape->EntryName());
        std::string child, childColumns, parent, parentColumns;
        if (relation > 0) {
            SplitNameAndArguments(GetEntryDetailValue(dd, relation, detailfield::Child), child, childColumns);
            SplitNameAndArguments(GetEntryDetailValue(dd, relation, detailfield::Parent), parent, parentColumns);
        }
        // Fills in just the side the details leave empty, so a side named in the details takes
        // precedence over the drawing.
        if (child.empty() || parent.empty()) {
            const RelationshipEnds ends = RelationshipEndsOf(fERDDoc, *shape);
            if (ends && child.empty())
                child = ends.Dependent->EntryName();
            if (ends && parent.empty())
                parent = ends.Referenced->EntryName();
        }
        // The key is recorded with the dependent table only; when the other table's turn comes,
        // the same diamond is passed over.
        if (child.empty() || dd.FindEntryID(child) != listed.EntryID)
            continue;
        const std::int32_t table = parent.empty() ? 0 : dd.FindEntryID(parent);
        if (table <= 0)
            continue;
        add(table, std::max<std::int32_t>(relation, 0), relation > 0 ? std::string() : shape->EntryName());
    }
    // Many-to-many relationships: no column of either table can hold the other's keys.
    const std::size_t drawn = tables.size();
    ShapeWalk manyToMany;
    while (EachDiagramShapeDo(fERDDoc, manyToMany, shape)) {
        const ManyToManyEnds ends = ManyToManyEndsOf(fERDDoc, *shape);
        if (!ends)
            continue;
        const std::int32_t first = dd.FindEntryID(ends.First->EntryName());
        const std::int32_t second = dd.FindEntryID(ends.Second->EntryName());
        if (first <= 0 || second <= 0)
            continue;
        const std::string name = shape->EntryName().empty() ? WithoutNamespace(ends.First->EntryName()) + "_"
                                                                  + WithoutNamespace(ends.Second->EntryName())
                                                            : WithoutNamespace(shape->EntryName());
        const std::int32_t associative = AssociativeTable(shape->EntryName(), first, second);
        if (associative != 0 && associative == listed.EntryID) {
            // Each side is a key of the table of its own, unless a relationship drawn to that
            // table already gives it.
            for (const std::int32_t side : {first, second}) {
                if (std::find(tables.begin(), tables.begin() + static_cast<std::ptrdiff_t>(drawn), side)
                    != tables.begin() + static_cast<std::ptrdiff_t>(drawn))
                    continue;
                const TDDEntry *sideEntry = dd.EntryAt(side);
                // The key has no dictionary entry of its own, so it gets relation 0 and a name
                // made of relationship and side: "Takes" between STUDENT and COURSE gives
                // "Takes_STUDENT" and "Takes_COURSE".
                add(side, 0, name + "_" + (sideEntry ? WithoutNamespace(sideEntry->Name) : std::string()));
            }
        } else if (associative == 0 && listed.EntryID == first) {
            const TDDEntry *other = dd.EntryAt(second);
            // A table of its own elsewhere in the dictionary (the one Physical Model made) holds
            // the keys in the script of its diagram.
            if (const TDDEntry *elsewhere = dd.EntryAt(AssociativeTable(shape->EntryName(), first, second, true))) {
                object.LeftOut.push_back({name, other ? other->Name.str() : std::string(),
                                          "a many-to-many relationship is written through a table of its own, and "
                                          "its table "
                                              + WithoutNamespace(elsewhere->Name)
                                              + " is not in this script; the script of the diagram that shows it "
                                                "(the physical model) holds its keys"});
                continue;
            }
            object.LeftOut.push_back(
                {name, other ? other->Name.str() : std::string(),
                 "a many-to-many relationship is written through a table of its own that holds both tables' keys "
                 "(named "
                     + WithoutNamespace(ends.First->EntryName()) + "_" + WithoutNamespace(ends.Second->EntryName())
                     + " or after the relationship), and the model has none; Generate > Data Model > Physical "
                       "Model makes one"});
        }
    }
    LastError = 0;
}

bool TERDGenerateCode::DrawnAsTable(const ListedClass &listed) const
{
    // An entity box of a data model stands for a table whichever way its entry was made; a view
    // box keeps its own kind.
    const TDDEntry *entry = fDataDoc->EntryAt(listed.EntryID);
    // An entry whose kind already says entity or view needs no help from the drawing, so false
    // here does not mean that it is no table.
    if (!entry || (static_cast<std::uint32_t>(entry->Type) & (kEntityEntryKind | kViewEntryKind)) != 0)
        return false;
    const auto *box = dynamic_cast<const TEntity *>(fERDDoc.ShapeByID(listed.ShapeID));
    return box && box->Typ == kEntityType && box->fClassType != kViewClass;
}

// Words the reason for an empty script, from the most basic cause to the least: no objects at all,
// then objects of the wrong kind, and the settings when neither applies. The caller must have
// found the script empty, as the last case is reached by elimination.
std::string TERDGenerateCode::NothingGeneratedReason(const SQLScriptRun &run, bool noObjects) const
{
    std::string text = "No SQL script was written: ";
    if (noObjects) {
        text += fDataDoc->fDefaults.GenerateCodeSelected
                    ? "no entity of the diagram is selected. Select the tables first, or choose All Diagrams."
                    : "the diagram has no entity with a dictionary entry in the chosen scope.";
        return text;
    }
    if (!run.NeitherTableNorView.empty()) {
        text += "the dictionary entries of these objects are neither entities (tables) nor views:"
                + MessageLinesWithin(run.NeitherTableNorView, 400)
                + "\r\rTables and views come from the entity and view boxes of a data model.";
        return text;
    }
    return text + "the Customize SQL Code Generation settings leave every statement out.";
}

namespace {

// Whether the text names the identifier as a word of its own.
bool namesWord(const std::string &text, const std::string &word)
{
    // An empty word would be found at every position, so it is refused first.
    if (word.empty())
        return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // beyond ASCII can have.
    const auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    // Goes on to the next match when one is only part of a longer name. For "Item" in "OrderItem
    // a, Item b" the first match has "r" in front and is passed over, and the second counts. A
    // colon in front also rules a match out, so "Other::Item" does not count as "Item".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && (identifier(text[at - 1]) || text[at - 1] == ':');
        const bool after = at + word.size() < text.size() && identifier(text[at + word.size()]);
        if (!before && !after)
            return true;
    }
    return false;
}

} // namespace

// Returns the indexes of classes that need a forward declaration. Example: with Order before Item,
// an Order member of type "Item*" gives index 1; with Item first the result is empty, since only
// classes after the current one are searched. It relies on the order CollectClasses left in
// fClasses.
std::vector<std::size_t> TERDGenerateCode::ClassesUsedBeforeDeclared() const
{
    TDataDoc &dd = *fDataDoc;
    const std::string section = LanguageDetailsName(CurrentLanguage) + "Details";
    std::vector<bool> needed(fClasses.size(), false);
    for (std::size_t k = 0; k < fClasses.size(); ++k) {
        TDDEntry *entry = dd.EntryAt(fClasses[k].EntryID);
        if (!entry)
            continue;
        // Reading the parts may set LastError, so the value pending from the generation is put
        // back instead of being cleared.
        const MessageNumber pending = LastError;
        const ClassParts parts = ReadClassParts(dd, *entry);
        LastError = pending;
        std::string used;
        for (const std::vector<std::string> *names : {&parts.Members, &parts.Operations})
            for (const std::string &name : *names) {
                const std::int32_t id = dd.FindEntryID(name);
                const TDDEntry *member = id > 0 ? dd.EntryAt(id) : nullptr;
                // The blanks keep the end of one text from running into the start of the next,
                // which would hide or invent a name for namesWord.
                if (member)
                    used += " " + ExtractNamedSection("DataType", section, member->Definition) + " "
                            + ExtractNamedSection("Arguments", section, member->Definition);
            }
        for (std::size_t later = k + 1; later < fClasses.size(); ++later)
            if (!needed[later] && namesWord(used, WithoutNamespace(fClasses[later].Name)))
                needed[later] = true;
    }
    std::vector<std::size_t> forwards;
    for (std::size_t k = 0; k < needed.size(); ++k)
        if (needed[k])
            forwards.push_back(k);
    return forwards;
}

// Appends the code of all collected classes to the block. C++ and Pascal declarations may get
// forward declarations first; SQL is generated as one script for all tables, and partCode plays no
// part in it. A failure is passed on through GenerationStopped, so the caller has to test that
// before writing.
void TERDGenerateCode::EmitClasses(std::int16_t partCode, const platform::FilePath &path, CharBlock &block)
{
    TDataDoc &dd = *fDataDoc;
    const std::int16_t language = CurrentLanguage;
    if (partCode == 1 && (language == lang::Cpp || language == lang::Pascal)) {
        // Without the setting, the declarations still say what they need to compile: the classes
        // that a member's type or parameters name before their own declaration are declared first.
        std::vector<std::size_t> forwards;
        if (dd.fDefaults.GenerateForwards) {
            for (std::size_t k = 0; k < fClasses.size(); ++k)
                forwards.push_back(k);
        } else {
            forwards = ClassesUsedBeforeDeclared();
        }
        if (!forwards.empty()) {
            block += dd.GetCommentStart() + " Forward Declarations " + dd.GetCommentEnd() + "\r";
            for (const std::size_t k : forwards)
                GenerateEntry(kForwardClassDeclaration, block, path, fClasses[k]);
            block += "\r";
        }
    }
    if (language == lang::SQL) {
        std::vector<SQLScriptObject> objects;
        SQLScriptRun run;
        const bool dataModel = fERDDoc.DictionaryFileType() == "MERD";
        // Each table is handed over with its foreign keys already worked out from the diagram. For
        // a data model, boxes drawn as entities are also marked to be taken as tables even where
        // the entry does not say so.
        for (const ListedClass &listed : fClasses) {
            SQLScriptObject object;
            object.EntryID = listed.EntryID;
            RelatedTables(listed, object);
            objects.push_back(std::move(object));
            if (dataModel && DrawnAsTable(listed))
                run.TakenAsEntities.insert(listed.EntryID);
        }
        run.ReportMissingEntry = [](const std::string &name) {
            return AskCodeGenerationQuestion(message(2500) + "\r\r" + name + "\r\r" + message(2502));
        };
        const std::string script = GenerateSQLScript(dd, run, objects, fileNameOf(path));
        // This case and the next two leave the block without the script and set GenerationStopped,
        // so GenerateOneFile writes no file and a file already there keeps its contents.
        if (!run.DuplicateColumns.empty()) {
            ShowCodeGenerationMessage("No SQL script was written: these tables have two columns of one name, "
                                      "which every database refuses:"
                                      + MessageLinesWithin(run.DuplicateColumns, 600)
                                      + "\r\rRename one of the two in the table's Entity Attributes, or give it "
                                        "another physical name.");
            GenerationStopped = true;
            return;
        }
        if (run.Stopped) {
            GenerationStopped = true;
            return;
        }
        if (run.WroteNothing) {
            // A script of its banner alone would pass for the model's DDL.
            ShowCodeGenerationMessage(NothingGeneratedReason(run, objects.empty()));
            GenerationStopped = true;
            return;
        }
        block += script;
        // From here on the script stands in the block. The messages that follow only inform and do
        // not stop the run.
        if (!run.ReservedNamesDelimited.empty())
            ShowCodeGenerationMessage("These names are reserved words in " + SQLDialectName(dd)
                                      + ", which refuses them as bare names; the script writes them delimited:"
                                      + MessageLinesWithin(run.ReservedNamesDelimited, 400)
                                      + "\r\rStatements of your own (checks, views, queries) must delimit them "
                                        "the same way, or rename them in the dictionary.");
        // A name typed with blanks on the diagram lost them in the dictionary (entry names hold
        // none): the script's name is not the one the user sees.
        std::vector<std::string> blanksDropped;
        for (const ListedClass &listed : fClasses) {
            const TDgmShape *box = fERDDoc.ShapeByID(listed.ShapeID);
            const TDDEntry *table = dd.EntryAt(listed.EntryID);
            if (!box || !table || box->DisplayName().find(' ') == std::string::npos)
                continue;
            const std::string written = MakeSQLName(dd, table->Name, false, false);
            // Example: a box shown as "ORDER ITEM" and written as "ORDERITEM" is reported; one
            // whose written name still holds a blank is not.
            if (written.find(' ') == std::string::npos)
                blanksDropped.push_back(box->DisplayName() + " is written " + written);
        }
        if (!blanksDropped.empty())
            ShowCodeGenerationMessage("Dictionary names hold no blanks, so these tables are written without the "
                                      "blanks of their names on the diagram:"
                                      + MessageLinesWithin(blanksDropped, 400)
                                      + "\r\rGive a table another physical name in its Entity Attributes (such as "
                                        "ORDER_ITEM) to write it so.");
        if (!run.ForeignKeysLeftOut.empty())
            ShowCodeGenerationMessage("These foreign keys were left out of the script (each has a comment in "
                                      "its place):"
                                      + MessageLinesWithin(run.ForeignKeysLeftOut, 600)
                                      + "\r\rName the columns in each relationship's Relation Details, or mark "
                                        "the dependent table's column \"@\" and name it like the referenced "
                                        "table's key (CUST_ID) or after the table (CUSTOMER_ID for CUSTOMER's ID).");
        return;
    }
    for (const ListedClass &listed : fClasses)
        GenerateEntry(partCode, block, path, listed);
}

// Generates the whole run into one file or into a code window already open. Mode 6 makes the
// declarations, 7 the bodies or a script, and 1 a file with a single part. The result is the path
// when a new file was written; it is empty after a cancelled dialog, a stop, a failed write, and
// also after text was put into a window.
platform::FilePath TERDGenerateCode::GenerateOneFile(const platform::FilePath &proposedPath, int mode,
                                                     std::int16_t partCode)
{
    TDataDoc &dd = *fDataDoc;
    const std::int16_t language = CurrentLanguage;
    const bool newDocument = dd.fDefaults.GenerateCodeNewDoc;
    const bool confirm = dd.fDefaults.ConfirmCodeReplacement;
    LanguageSettingsRec &settings = languageSettings(dd);
    GenerationStopped = false;
    LastError = 0;

    platform::FilePath path;
    std::string guard;
    std::string includeGuard;
    if (newDocument) {
        FileDialogRequest request;
        request.mode = FileDialogMode::SaveFile;
        request.title = QStringLiteral("Save Code As");
        request.folder = proposedPath.folder().toQString();
        request.fileName = proposedPath.fileName().toQString();
        request.filter = QStringLiteral("CODE (*.*)|*.*");
        const QStringList chosen = RunFileDialog(request);
        // The user chose not to save: nothing failed, and the generation dialog comes back.
        if (chosen.isEmpty())
            return {};
        path = platform::FilePath::fromQString(chosen.first());
        // A compiler finds an included header by the bytes the file system names it by, so the
        // code names the header so; the guard spells every letter of that name as an identifier.
        guard = QualifiedHead(cut(path.fileName().bytes(), kProposedNameChars));
        includeGuard = erdGenerateCodeIncludeGuard(platform::FilePath::fromFileSystem(guard));
        if (QFileInfo::exists(chosen.first())) {
            TDocument *window = FindCodeWindowOf(path);
            const bool unsaved = window && window->HasChanges();
            // The question is asked when the settings want it or when the file's window has
            // unsaved changes. The window is closed only once that is settled, and the write below
            // then passes false, so the user is not asked a second time.
            if (confirm || unsaved) {
                std::string question = message(2809);
                if (unsaved)
                    question += "\r\rThe window of this file has changes that were not saved; they will be lost.";
                if (!AskCodeGenerationQuestion(question)) {
                    GenerationStopped = true;
                    return {};
                }
            }
            if (window)
                CloseWithoutSaving(*window);
        }
    }

    // Comes after the file dialog and before the function header is loaded, so the early returns
    // up to here have nothing to release. From the load on, both ways out release it.
    if (!CollectClasses(partCode)) {
        LastError = 506;
        ShowLastError();
        LastError = 0;
        return {};
    }
    LoadFunctionHeader(dd);
    CharBlock block;
    // npos means that no includes are wanted; the C++ cases that hold declarations set a real
    // position.
    std::size_t includesAt = std::string::npos;
    if (newDocument) {
        LoadFileHeader(dd, block);
        ExpandTemplateMacros(dd, block, 0, guard, path.inMessage(), 0);
        if (mode == 6 && language == lang::Cpp) {
            block += "#ifndef " + includeGuard + "_included\r#define " + includeGuard + "_included\r\r";
            includesAt = block.size();
        } else if (mode == 7 && language == lang::Cpp) {
            if (settings.SameClassAndBodyFile) {
                // With one file for both parts the declarations go into the body file ahead of the
                // bodies, and the includes have to stand before them. With two files the body
                // includes its header by name instead.
                includesAt = block.size();
                EmitClasses(1, path, block);
            } else
                block += "#include \"" + guard + ".h\"\r\r";
        } else if (mode == 7 && language == lang::Pascal) {
            if (settings.SameClassAndBodyFile) {
                block += "UNIT " + guard + ";\r\rINTERFACE\r\rTYPE\r\r";
                EmitClasses(1, path, block);
            } else {
                block += "{$I " + guard + ".inc}\r\r";
            }
            block += "IMPLEMENTATION\r\r";
        }
    }
    if (mode == 1) {
        if (language == lang::PHP)
            block += "<?php\r\r";
        // Mode 1 is emitted here for a new file and for a window alike, so the branches below
        // leave it out; otherwise its code would appear twice.
        EmitClasses(1, path, block);
    }
    if (newDocument) {
        if (mode == 6 || mode == 7) {
            EmitClasses(partCode, path, block);
        }
        if (language == lang::SQL)
            AppendFileFooter(dd, block);
        if (mode != 6) {
            if (language == lang::Pascal && settings.SameClassAndBodyFile)
                block += "END.\r";
            else if (language == lang::PHP)
                block += kPhpEnd;
        } else if (language == lang::Cpp) {
            block += "#endif /* " + includeGuard + "_included */\r";
        }
        // The declarations name the standard types they use; their headers come first.
        if (includesAt != std::string::npos)
            block.insert(includesAt, CppStandardIncludes(block));
        bool written = false;
        if (!GenerationStopped)
            written = WriteGeneratedFile(path, block, false);
        ReleaseFunctionHeader(dd);
        return written ? path : platform::FilePath();
    }
    if (!GenerationStopped) {
        path = ChooseOpenCodeWindow();
        if (!path.empty()) {
            // The window is chosen before the remaining modes generate anything, so cancelling the
            // choice saves the work and leaves the windows unchanged.
            if (mode != 1)
                EmitClasses(partCode, path, block);
            if (!GenerationStopped)
                InsertIntoCodeWindow(path, block);
        }
    }
    ReleaseFunctionHeader(dd);
    return {};
}

// Ties the commands to the document. The command object lives on the stack and is carried out
// directly through Doit, so it is gone when the handler returns. Both generation commands share
// one handler, and the number tells whether the class unit is meant.
void RegisterClassModelCodeGeneration()
{
    auto run = [](TERDDoc &document, CommandNumber number) {
        auto *view = dynamic_cast<TERDView *>(document.fViewLink);
        if (!view) {
            ShowCodeGenerationMessage("Code generation needs the diagram's window to be open.");
            return;
        }
        if (App)
            App->CommitLastCommand();
        TERDGenerateCode command(number, *view, number == TERDGenerateCode::kClassUnit);
        command.Doit();
    };
    RegisterERDDocumentCommand(TERDGenerateCode::kBatch, run);
    RegisterERDDocumentCommand(TERDGenerateCode::kClassUnit, run);
    RegisterERDDocumentCommand(547, [](TERDDoc &, CommandNumber) {
        if (TDataDoc *dd = CurrentDictionary())
            CustomizeCodeGeneration(*dd, CurrentLanguage == codelanguage::Ada);
        else
            ShowCodeGenerationMessage("Customizing code generation needs an open data dictionary.");
    });
}

// Starts each item with a CR, so callers append the result directly after their sentence. The
// first item is shown even if it exceeds the room, and the closing count is not charged to it.
// Example: three items of 10 characters with room for 25 take 11 and then 22; the third would make
// 33, so the text ends with "... and 1 more".
std::string MessageLinesWithin(const std::vector<std::string> &items, std::size_t room)
{
    std::string text;
    std::size_t shown = 0;
    for (const std::string &item : items) {
        if (shown > 0 && text.size() + item.size() + 1 > room)
            break;
        text += "\r" + item;
        ++shown;
    }
    if (shown < items.size())
        text += "\r... and " + std::to_string(items.size() - shown) + " more";
    return text;
}
