// The name lookups of a diagram document: finders by entry and display name, the name conflicts
// between shape kinds, unique diagram titles, automatic line names and shared explosions.

#include "diagram/model/TMultiDoc.h"

#include "app/options/AppOptions.h"
#include "app/services/DictionaryServices.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeLinks.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/services/DiagramModelServices.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/lines/TLine.h"
#include "runtime/text/TextSearch.h"
#include "shapes/base/TDgmShape.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

constexpr std::size_t kSoughtNameMax = 201; // a longer name never equals a 200-character one
// Leaves room for a two-digit number within 200 characters: 198 + 2 = 200.
constexpr std::size_t kLineNameStem = 198;

// Works as a pair with candidateName: a sought name of 250 characters is cut to 201, while a
// shape's name of that length is cut to 200. The two lengths differ, so an over-long name finds
// nothing instead of matching a shape that shares only its first 200 characters.
std::string soughtName(const std::string &name)
{
    return name.size() > kNameMax ? name.substr(0, kSoughtNameMax) : name;
}

std::string candidateName(const TDgmShape &shape, bool display)
{
    std::string name = shape.Name(display);
    if (name.size() > kNameMax)
        name.resize(kNameMax);
    return name;
}

// MatchesUpperName on a view: `key` is in capitals already unless exact; only a-z of the name
// are raised.
bool matchesKey(const std::string &key, std::string_view name, bool exact)
{
    // Equal lengths are a precondition of the loop below, which indexes both strings with the same
    // i.
    if (key.size() != name.size())
        return false;
    if (exact)
        return key == name;
    for (std::size_t i = name.size(); i-- > 0;) {
        // Unsigned, so that bytes above 127 compare by value and pass through unraised.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        if (c != static_cast<unsigned char>(key[i]))
            return false;
    }
    return true;
}

constexpr std::size_t kShapesAhead = 16;

// Only a hint to the processor; results do not depend on it, and other compilers do nothing here.
void prefetch(const void *address)
{
#if defined(__GNUC__)
    if (address)
        __builtin_prefetch(address, 0);
#else
    (void)address;
#endif
}

// A type without a record takes part in no group.
const ShapeModelRules &modelRulesOf(std::int16_t type)
{
    // Static, because callers keep the returned reference after the call ends.
    static const ShapeModelRules none;
    const ShapeModelRules *rules = ShapeModelRulesOf(type);
    return rules ? *rules : none;
}

// Rule G: a shape C being named against a shape S of another kind.
bool ruleG(std::int16_t cType, const ShapeModelRules &c, std::int16_t sType, const ShapeModelRules &s)
{
    // Decided by the group of C; S contributes only its flags or its type. FindNameConflict gets
    // here only when S is neither module-like nor a screen widget, since those kinds are settled
    // before the call.
    switch (c.nameGroup) {
    case NameConflictGroup::ModuleLike:
        return !s.nameFreeBesideModules;
    case NameConflictGroup::ProcessLike:
        return true;
    case NameConflictGroup::StoreOrFlow:
        return s.nameClashesWithStoresAndFlows;
    case NameConflictGroup::OwnType:
    case NameConflictGroup::ScreenWidget:
        // Shapes of one type may share a name; another type may not reuse it.
        return sType != cType;
    case NameConflictGroup::None:
        break;
    }
    return false;
}

// Rule N: a new shape of type p about to be made on the current diagram against S.
bool ruleN(std::int16_t pType, std::int16_t sType, const ShapeModelRules &s, bool sOnCurrentDiagram)
{
    // No shape exists yet, so its type and the current diagram stand in for it. Unlike in rule G,
    // a screen widget clashes here with a shape of whatever type on the current diagram, and with
    // none elsewhere.
    switch (modelRulesOf(pType).nameGroup) {
    case NameConflictGroup::ModuleLike:
        return !s.nameFreeBesideModules && sOnCurrentDiagram;
    case NameConflictGroup::ProcessLike:
        return true;
    case NameConflictGroup::StoreOrFlow:
        return s.nameClashesWithStoresAndFlows;
    case NameConflictGroup::OwnType:
        return sType != pType;
    case NameConflictGroup::ScreenWidget:
        return sOnCurrentDiagram;
    case NameConflictGroup::None:
        break;
    }
    return false;
}

} // namespace

// The walk runs to its end without stopping at a match, so among shapes of equal name the last one
// walked is returned; null when none matches. The other three finders behave the same way.
TDgmShape *TMultiDoc::FindShapeByDisplayName(const std::string &name)
{
    const std::string sought = soughtName(name);
    TDgmShape *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*this, walk, shape))
        if (SameShortString(candidateName(*shape, true), sought, CaseSensitive))
            found = shape;
    return found;
}

TDgmShape *TMultiDoc::FindShapeByEntryName(const std::string &name)
{
    const std::string sought = soughtName(name);
    TDgmShape *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*this, walk, shape))
        if (SameShortString(candidateName(*shape, false), sought, CaseSensitive))
            found = shape;
    return found;
}

// Differs from FindShapeByEntryName only in the walk, which is the document one instead of the
// diagram one.
TDgmShape *TMultiDoc::FindDocumentShapeByEntryName(const std::string &name)
{
    const std::string sought = soughtName(name);
    TDgmShape *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape))
        if (SameShortString(candidateName(*shape, false), sought, CaseSensitive))
            found = shape;
    return found;
}

TDgmShape *TMultiDoc::FindDocumentShapeOfType(const std::string &name, std::int16_t type)
{
    // The walk keeps its own place among the pending shapes, so a walk of the caller that is
    // under way is not disturbed.
    const std::string sought = soughtName(name);
    TDgmShape *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The type is compared first, which spares building the name of shapes that cannot match.
    while (EachDocumentShapeDo(*this, walk, shape))
        if (shape->Typ == type && SameShortString(candidateName(*shape, false), sought, CaseSensitive))
            found = shape;
    return found;
}

// A positive identifier is the shape being renamed; zero or less is the negated type of a shape
// about to be made, so -12 asks for type 12. `which` selects entry names when 0, display names
// otherwise. `found` reports that another shape bears the name, the result whether the rules
// forbid sharing it, so `found` can be true while the result is false.
bool TMultiDoc::FindNameConflict(std::int16_t which, const std::string &name, bool &found, std::int16_t identifier)
{
    found = false;
    if (name.empty())
        return false;
    const bool display = which != 0;
    // Capitals are made once, ahead of the loop, because matchesKey raises only the shape's side.
    std::string key = name;
    if (!CaseSensitive)
        UpperShortString(key);

    const TDgmShape *c = identifier > 0 ? ShapeByID(identifier) : nullptr;
    const std::int16_t newType = identifier > 0 ? 0 : static_cast<std::int16_t>(-identifier);
    bool conflict = false;
    std::string scratch;
    const std::size_t count = RelIDTable.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Every shape and its name block is read: fetch them a few shapes ahead (the shape first,
        // then, once it is near, its block), so that the reads overlap.
        if (i + kShapesAhead < count && RelIDTable[i + kShapesAhead])
            prefetch(RelIDTable[i + kShapesAhead]);
        // At i = 0 the shape in slot 16 is fetched; at i = 8 that same shape is near enough to
        // read the address of its name from it.
        if (i + kShapesAhead / 2 < count) {
            if (const TDgmShape *near = RelIDTable[i + kShapesAhead / 2])
                prefetch((display ? near->fDisplayName : near->fEntryName).data());
        }
        const TDgmShape *s = RelIDTable[i];
        // Slots can be empty, and a shape never conflicts with its own name.
        if (!s || s == c)
            continue;
        // Through the shape: captions, texts, paths and control bars answer their own text.
        if (!matchesKey(key, s->NameView(display, scratch), CaseSensitive))
            continue;
        found = true;
        const std::int16_t st = s->Typ;
        const ShapeModelRules &sRules = modelRulesOf(st);
        bool here = false;
        // The order of these tests matters: a name taken everywhere overrides the rest, a new
        // shape has no C to inspect, and the kind of S is weighed before rule G looks at the group
        // of C.
        if (sRules.nameTakenEverywhere) {
            here = true;
        } else if (!c) {
            here = ruleN(newType, st, sRules, s->fMyLevel == CurrentLevel);
        } else if (sRules.nameGroup == NameConflictGroup::ModuleLike) {
            const ShapeModelRules &cRules = modelRulesOf(c->Typ);
            if (c->fMyLevel != s->fMyLevel)
                here = !cRules.nameSharedWithModulesElsewhere;
            else
                here = !cRules.nameFreeBesideModules;
        } else if (sRules.nameGroup == NameConflictGroup::ScreenWidget) {
            // Only two screen widgets on different diagrams may share a name; every other pairing
            // with a widget conflicts.
            here = !(c->fMyLevel != s->fMyLevel && modelRulesOf(c->Typ).nameGroup == NameConflictGroup::ScreenWidget);
        } else {
            here = ruleG(c->Typ, modelRulesOf(c->Typ), st, sRules);
        }
        // One conflicting shape is enough; later harmless matches do not clear it.
        conflict = conflict || here;
    }
    return conflict;
}

// Numbers below 1 count as unique, while an unused diagram or an empty title does not. Titles are
// compared exactly, whatever CaseSensitive says, so "Main" and "main" can stand side by side.
bool TMultiDoc::IsDiagramNameUnique(std::int16_t d)
{
    if (d < 1)
        return true;
    const DgmRec *record = UsedDiagram(d);
    if (!record || record->DiagramTitle.empty())
        return false;
    const std::string &title = record->DiagramTitle;
    for (std::int16_t other = 1; other <= static_cast<std::int32_t>(DgmArray.size()); ++other) {
        const DgmRec *o = UsedDiagram(other);
        if (other != d && o && o->DiagramTitle == title)
            return false;
    }
    // State tables share the titles with diagrams, so a table of the same name also makes the
    // title not unique.
    if (StateTableNames *tables = StateTables()) {
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t) && tables->StateTableName(t) == title)
                return false;
    }
    return true;
}

// Takes the numbered name from MakeLineEntryName and, if it carries no namespace, borrows one from
// an end of the line. An empty name is passed on as it is.
std::string TMultiDoc::AutomaticLineEntryName(const TDgmShape &line)
{
    constexpr std::size_t kMaxEntryName = 201;
    std::string name;
    MakeLineEntryName(line, name);
    if (name.empty())
        return name;
    if (name.find(':') == std::string::npos)
        if (const auto *connection = dynamic_cast<const TLine *>(&line))
            for (const std::int16_t end : {connection->fNode2ID, connection->fNode1ID}) {
                const TDgmShape *node = end != 0 ? ShapeByID(end) : nullptr;
                const std::string nodeName = node ? node->EntryName() : std::string();
                const std::size_t colon = nodeName.find(':');
                if (colon != std::string::npos) {
                    name = nodeName.substr(0, colon) + ":" + name;
                    break;
                }
            }
    if (name.size() > kMaxEntryName)
        name.resize(kMaxEntryName);
    return name;
}

// Leaves the name empty for methods other than those listed. Otherwise joins stem, both end names
// and the first free number: ends "ns:Open" and "ns:Close" without a stem of their own type give
// "ns:TransitionOpenClose1", provided CleanName changes nothing.
void TMultiDoc::MakeLineEntryName(const TDgmShape &line, std::string &name)
{
    name.clear();
    if (!(Method == 1 || Method == 6 || Method == 7 || Method == 26 || Method == 29))
        return;
    std::int16_t node1 = 0, node2 = 0;
    GetLineEnds(line, node1, node2);
    const TDgmShape *first = ShapeByID(node1);
    const TDgmShape *second = ShapeByID(node2);
    const std::string a = first ? first->EntryName() : std::string();
    const std::string b = second ? second->EntryName() : std::string();
    const std::string ns = NamespacePrefix(a);

    const char *stem = modelRulesOf(line.Typ).lineNameStem;
    std::string text = (stem ? stem : "Transition") + StripNamespacePrefix(a) + StripNamespacePrefix(b);
    CleanName(text);
    // Inner colons go before the namespace is added, because AutomaticLineEntryName reads a colon
    // as the sign that a namespace is present.
    text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
    if (!ns.empty())
        text = ns + ":" + text;
    else if (!Options().DefaultNamespace.empty())
        text = Options().DefaultNamespace + text;
    if (text.size() > kLineNameStem)
        text.resize(kLineNameStem);

    // Only entry names that hold the stem can hold the stem and a number.
    std::vector<std::string> rivals;
    // The line itself is not skipped, so a number it already holds in this table counts as taken.
    for (const TDgmShape *shape : RelIDTable) {
        if (!shape)
            continue;
        std::string entry = shape->EntryName();
        if (TextMatches(text, entry, false, CaseSensitive))
            rivals.push_back(std::move(entry));
    }
    const bool dictionary = DictionaryHooks.CurrentDictionaryHasEntry.Available();
    // Counting starts at 1 and gaps are filled: with 1 and 3 in use, 2 is chosen.
    for (long n = 1;; ++n) {
        std::string candidate = text + std::to_string(n);
        // Clipped before the tests, so that the name checked is exactly the name handed out.
        ClipToNameLength(candidate);
        const bool taken = std::any_of(rivals.begin(), rivals.end(), [&](const std::string &entry) {
            return TextMatches(candidate, entry, WholeMatch, CaseSensitive);
        });
        if (taken || (dictionary && DictionaryHooks.CurrentDictionaryHasEntry(candidate)))
            continue;
        name = candidate;
        return;
    }
}

// Looks at shapes of the same type and entry name that have an explosion. Mode 1 copies theirs to
// the node, a later one replacing an earlier; mode 2 changes nothing and reports whether one of
// them leads to the node's own diagram.
bool TMultiDoc::ShareExplosionWithSameNamed(std::int16_t mode, TDgmShape &node)
{
    bool noted = false;
    bool anyNoted = false;
    const std::string entry = node.EntryName();
    for (const TDgmShape *s : RelIDTable) {
        if (!s || s == &node || s->Typ != node.Typ)
            continue;
        if (!SameShortString(s->EntryName(), entry, CaseSensitive))
            continue;
        std::int16_t kind = 0, child = 0;
        if (!GetShapeExplosion(*s, kind, child) || kind == 0 || kind == 3)
            continue;
        if (mode == 1) {
            // Copying this one would make the node explode into the diagram it lies on.
            if (child == node.fMyLevel) {
                noted = false;
            } else {
                SetShapeExplosion(node, kind, child);
                noted = true;
            }
        } else if (mode == 2) {
            if (child == node.fMyLevel)
                noted = true;
        }
        anyNoted = anyNoted || noted;
    }
    // Follows anyNoted, not the result: in mode 1 the last shape considered can reset `noted`
    // after an earlier one has already changed the node.
    if (anyNoted && fViewLink)
        fViewLink->Redraw();
    return noted;
}

// True for a used diagram without a parent, in an "MDFD" document of a method other than 23, that
// holds exactly one context process whose number is zero or less.
bool TMultiDoc::IsContextDiagram(std::int16_t d)
{
    if (itsFileType != "MDFD" || Method == 23 || d <= 0)
        return false;
    const DgmRec *record = UsedDiagram(d);
    if (!record || record->ParentDiagramID != 0 || !record->ShapeList)
        return false;
    const TDgmShape *process = nullptr;
    int processes = 0;
    for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes()) {
        if (modelRulesOf(shape->Typ).contextProcess) {
            ++processes;
            process = shape.get();
        }
    }
    // The count is tested first, which guarantees that `process` is set when its number is read.
    return processes == 1 && process->GetNumber() <= 0;
}
