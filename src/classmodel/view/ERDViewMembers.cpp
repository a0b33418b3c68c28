// The member lists of the class and entity boxes: taken from the current dictionary at idle time,
// filtered by the presentation rules and given their detail texts. A class is refreshed only when
// its diagram's mark no longer equals the dictionary's change count and its own sequence number
// no longer equals its entry's change counter, so an idle tick with nothing changed does no more
// than compare two numbers.

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/members/ClassMemberTexts.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/records/NameList.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

namespace DS = RuntimeDictionaryServices;

constexpr int kDataTypeField = 41;
constexpr int kArgumentsField = 42;
constexpr int kAccessField = 43;
constexpr int kQualifyField = 44;
constexpr int kConstraintField = 49;
constexpr int kPhysicalField = 51;
constexpr int kComputedField = 59;
constexpr std::int16_t kAdaLanguage = 6;
constexpr MessageNumber kVariableTerm = 2361;
constexpr MessageNumber kConstantTerm = 2362;
constexpr MessageNumber kDeferredConstantTerm = 2363;
constexpr MessageNumber kNamedNumberTerm = 2364;

// A detail list must run parallel to its member list, and a list item cannot be empty: a line
// without a detail of its own (a key marker, a member without an entry) carries one blank.
constexpr const char *kNoDetail = " ";

// Adding and then deleting a name leaves a list that exists but holds no names. That differs from
// a default TypedBlock, which is null and stands for no list at all.
TypedBlock emptyNameList()
{
    TypedBlock list;
    AddListName(list, "x");
    DeleteListName(list, 1);
    return list;
}

TypedBlock nameList(const std::vector<std::string> &names)
{
    TypedBlock list = emptyNameList();
    for (const std::string &name : names)
        AddListName(list, name);
    return list;
}

// The position starts at 1 and is moved on by NextListName until no name is left.
std::vector<std::string> namesOf(const TypedBlock &list)
{
    std::vector<std::string> names;
    std::int16_t position = 1;
    std::string name;
    while (NextListName(position, list, name))
        names.push_back(name);
    return names;
}

bool sameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts are needed because toupper is undefined for negative char values, which
    // letters beyond ASCII can have.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The names of the new list that the old compartment list holds, in the new list's order and
// spelled as the compartment spelled them. A class without a compartment list keeps none.
void rebuildCompartment(TypedBlock &compartment, const TypedBlock &names, bool caseSensitive)
{
    if (compartment.isNull())
        return;
    // For example, an old compartment of "NAME", "Age" and new names "age", "Name", "Size" give
    // "Age", "NAME" when case is ignored. "Size" stays out because it was not chosen before.
    const std::vector<std::string> chosen = namesOf(compartment);
    std::vector<std::string> kept;
    for (const std::string &name : namesOf(names)) {
        const auto found = std::find_if(chosen.begin(), chosen.end(),
                                        [&](const std::string &c) { return sameName(c, name, caseSensitive); });
        if (found != chosen.end())
            kept.push_back(*found);
    }
    compartment = nameList(kept);
}

// The kind is the separator that also joins class and member in entry names: ' for attributes, .
// for operations, $ for properties and, through the default case, - for events. A text of at most
// one character gives an empty list without parsing.
TypedBlock parsedNames(TDataDoc &dictionary, const CharBlock &text, char kind)
{
    if (text.size() <= 1)
        return emptyNameList();
    switch (kind) {
    case '\'':
        return nameList(DS::ParseAttributeNames(&dictionary, text, 1, 0));
    case '.':
        return nameList(DS::ParseOperationNames(&dictionary, text, 0));
    case '$':
        return nameList(DS::ParsePropertyNames(&dictionary, text, 0));
    default:
        return nameList(DS::ParseEventNames(&dictionary, text, 0));
    }
}

// Markers are items of their own in the attribute list and stand before the attribute they
// describe: "*" for a primary key, "@" for a foreign key.
bool isKeyMarker(const std::string &name)
{
    return name == "*" || name == "@";
}

// Members are entered under the class name, the separator and their own name, so attribute Total
// of class Order is looked up as Order'Total. Callers take 0 as no entry.
std::int32_t memberEntry(TDataDoc &dictionary, const std::string &className, char separator, const std::string &name)
{
    return dictionary.FindEntryID(className + separator + name);
}

// The key flags come from the caller, because they are known only from the markers in the list and
// not from the entry. Without an entry, entryType keeps its default.
MemberFacts factsOf(TDataDoc &dictionary, std::int32_t id, bool primary, bool foreign)
{
    MemberFacts facts;
    if (const TDDEntry *entry = dictionary.EntryAt(id))
        facts.entryType = static_cast<std::uint32_t>(entry->Type);
    facts.access = dictionary.GetEntryDetails(id, "Access");
    facts.qualify = dictionary.GetEntryDetails(id, "Qualify");
    facts.stereotype = dictionary.GetEntryDetails(id, "Stereotype");
    facts.primaryKey = primary;
    facts.foreignKey = foreign;
    return facts;
}

MemberDetailValues parsedValues(TDataDoc &dictionary, std::int32_t id)
{
    // GetDetailValue takes only a field number and reads what the last parse left in the
    // dictionary object, so the parse must come first and no other entry may be parsed before the
    // values are copied.
    ParseEntryDetails(dictionary, id);
    MemberDetailValues values;
    values.dataType = dictionary.GetDetailValue(kDataTypeField);
    values.arguments = dictionary.GetDetailValue(kArgumentsField);
    values.access = dictionary.GetDetailValue(kAccessField);
    values.constraint = dictionary.GetDetailValue(kConstraintField);
    return values;
}

} // namespace

// Brings the member lists in step with the current dictionary, or removes them when the dictionary
// does not reference the document. With no current diagram, or with all four member kinds switched
// off, it leaves everything as it is.
void TERDView::UpdateClassMembers()
{
    fMembersTouched = 0;
    TERDDoc &doc = *fERDDoc;
    const ERDDocRec &r = doc.Rec;
    DgmRec *current = CurrentDiagram();
    if (!current || !(r.ShowAttributes || r.ShowOperations || r.ShowProperties || r.ShowEvents))
        return;
    TDataDoc *dictionary = CurrentDictionary();
    bool changed = false;
    if (dictionary && doc.ReferencedByDictionary()) {
        if (dictionary != fMemberDictionary) {
            // Another dictionary: its change counters say nothing about the lists of the last.
            fMemberDictionary = dictionary;
            doc.ResetSequenceMarks();
        }
        // The mark belongs to the diagram, so each diagram is refreshed when it is the current
        // one, even if another has already taken up the same dictionary change.
        if (current->WorkMark != dictionary->fChangeCount) {
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            while (EachDiagramShapeDo(doc, walk, shape)) {
                if (auto *entity = dynamic_cast<TEntity *>(shape)) {
                    RefreshClassMembers(*entity, *dictionary);
                    // Counts the classes visited, including those whose own sequence number lets
                    // RefreshClassMembers return early.
                    ++fMembersTouched;
                    changed = true;
                }
            }
            fMembersMayExist = true;
        }
    } else if (fMembersMayExist || fStripChangeCount != doc.fChangeCount) {
        // Without the dictionary's record the boxes show no members; once stripped, the walk
        // runs again only when the document changed (a paste may bring lists along).
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(doc, walk, shape)) {
            // Here only classes that really lost a list are counted and cause a redraw.
            if (auto *entity = dynamic_cast<TEntity *>(shape); entity && StripClassMembers(*entity)) {
                ++fMembersTouched;
                changed = true;
            }
        }
        doc.ResetSequenceMarks();
        // With no dictionary remembered, the next pass that has one takes the branch for another
        // dictionary and resets the marks again.
        fMemberDictionary = nullptr;
        fMembersMayExist = false;
        fStripChangeCount = doc.fChangeCount;
    }
    if (changed) {
        ForceRedraw();
        current->WorkMark = -1;
        // Stored after the walk, so the next idle pass finds the mark equal and skips the shapes
        // until the dictionary changes again.
        if (dictionary)
            current->WorkMark = dictionary->fChangeCount;
    }
}

// Rebuilds the lists of one class in a fixed order: parse the names, rebuild the compartments,
// apply the rule, then build the details. A class without a name or an entry loses all its member
// and detail lists but keeps its compartment choices.
void TERDView::RefreshClassMembers(TEntity &entity, TDataDoc &dictionary)
{
    const std::string className = entity.EntryName();
    const std::int32_t id = className.empty() ? 0 : dictionary.FindEntryID(className);
    const TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry) {
        entity.fSequenceNumber = 0;
        for (TypedBlock *list :
             {&entity.fAttributeStrs, &entity.fOperationStrs, &entity.fPropertyStrs, &entity.fEventStrs,
              &entity.fAttributeDetails, &entity.fOperationDetails, &entity.fPropertyDetails, &entity.fEventDetails})
            *list = TypedBlock();
        return;
    }
    // Nothing has changed in the entry since the last rebuild. Code that needs a rebuild anyway
    // must first change the shape's number, as the rules dialog does with -1.
    if (entity.fSequenceNumber == entry->ChangeCount)
        return;
    const ERDDocRec &r = fERDDoc->Rec;
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    // A kind that is switched off is not parsed, and its old list stays as it was.
    if (r.ShowAttributes) {
        entity.fAttributeStrs = parsedNames(dictionary, entry->Composition, '\'');
        rebuildCompartment(entity.fAttrCompartmentStr, entity.fAttributeStrs, caseSensitive);
    }
    if (r.ShowOperations) {
        entity.fOperationStrs = parsedNames(dictionary, entry->Definition, '.');
        if (entity.fMethod == Notation::UML)
            rebuildCompartment(entity.fOperCompartmentStr, entity.fOperationStrs, caseSensitive);
    }
    if (r.ShowProperties) {
        entity.fPropertyStrs = parsedNames(dictionary, entry->Composition, '$');
        rebuildCompartment(entity.fPropertyCompartmentStr, entity.fPropertyStrs, caseSensitive);
    }
    if (r.ShowEvents) {
        entity.fEventStrs = parsedNames(dictionary, entry->Definition, '-');
        rebuildCompartment(entity.fEventCompartmentStr, entity.fEventStrs, caseSensitive);
    }
    // The rule runs after the compartments are rebuilt, so hiding a member does not delete it from
    // the user's choice there. It runs before the details, which are built line by line from the
    // filtered names.
    ApplyPresentationRule(entity, dictionary);
    if (entity.fMethod == Notation::UML)
        BuildUMLMemberDetails(entity, dictionary);
    if (fERDDoc->itsFileType == "MERD")
        BuildERAttributeDetails(entity, dictionary);
    // Written last, when all lists match this state of the entry.
    entity.fSequenceNumber = entry->ChangeCount;
}

// Clears the four name lists and reports whether there was one to clear. The compartment lists
// stay, so a later refresh can still match the members chosen in them.
bool TERDView::StripClassMembers(TEntity &entity)
{
    bool had = false;
    for (TypedBlock *list :
         {&entity.fAttributeStrs, &entity.fOperationStrs, &entity.fPropertyStrs, &entity.fEventStrs}) {
        if (!list->isNull()) {
            had = true;
            *list = TypedBlock();
        }
    }
    return had;
}

void TERDView::ApplyPresentationRule(TEntity &entity, TDataDoc &dictionary)
{
    // Codes above 100 name a rule: 103 gives rule 3, found at index 2. Other codes leave the lists
    // unfiltered.
    const int number = entity.fClassPresentation - 100;
    if (number < 1 || number > kPresentationRuleCount)
        return;
    const RuleData &rule = fERDDoc->Rules()[static_cast<std::size_t>(number - 1)];
    const std::string className = entity.EntryName();

    bool primary = false;
    bool foreign = false;
    std::vector<std::string> kept;
    for (const std::string &name : namesOf(entity.fAttributeStrs)) {
        // Markers are held back until their attribute is judged, so they stay or go with it. With
        // "*", "Id", "@", "CustNo", "Note" and a rule that matches Id and Note, the result is "*",
        // "Id", "Note".
        if (name == "*") {
            primary = true;
            continue;
        }
        if (name == "@") {
            foreign = true;
            continue;
        }
        const std::int32_t id = memberEntry(dictionary, className, '\'', name);
        // A member without an entry has no facts to test and is hidden.
        if (id != 0 && RuleMatches(rule, factsOf(dictionary, id, primary, foreign))) {
            if (primary)
                kept.push_back("*");
            if (foreign)
                kept.push_back("@");
            kept.push_back(name);
        }
        // The flags hold for one attribute only; left set, they would mark the next one as a key
        // too.
        primary = foreign = false;
    }
    // A null list stays null instead of becoming an empty one.
    if (!entity.fAttributeStrs.isNull())
        entity.fAttributeStrs = nameList(kept);

    struct Kind {
        TypedBlock *list;
        char separator;
    };
    for (const Kind &kind :
         {Kind{&entity.fOperationStrs, '.'}, Kind{&entity.fPropertyStrs, '$'}, Kind{&entity.fEventStrs, '-'}}) {
        if (kind.list->isNull())
            continue;
        std::vector<std::string> members;
        for (const std::string &name : namesOf(*kind.list)) {
            const std::int32_t id = memberEntry(dictionary, className, kind.separator, name);
            if (id != 0 && RuleMatches(rule, factsOf(dictionary, id, primary, foreign)))
                members.push_back(name);
        }
        *kind.list = nameList(members);
    }
}

// Builds one detail line for each name, in the same order, so that the nth detail belongs to the
// nth name. It must therefore run after the names have their final content.
void TERDView::BuildUMLMemberDetails(TEntity &entity, TDataDoc &dictionary)
{
    const ERDDocRec &r = fERDDoc->Rec;
    const std::string className = entity.EntryName();
    const bool ada = CurrentLanguage == kAdaLanguage;
    std::string classAccess;
    if (ada)
        classAccess = dictionary.GetEntryDetails(dictionary.FindEntryID(className), "Access");

    // When a compartment is not shown, its details are left untouched. The separator selects both
    // the entry lookup and the way the text is formed.
    auto build = [&](bool shown, const TypedBlock &names, TypedBlock &details, char separator) {
        if (!shown)
            return;
        details = emptyNameList();
        for (const std::string &name : namesOf(names)) {
            // Only the attribute list carries key markers; in the other lists such a name is an
            // ordinary member.
            if (separator == '\'' && isKeyMarker(name)) {
                AddListName(details, kNoDetail);
                continue;
            }
            const std::int32_t id = memberEntry(dictionary, className, separator, name);
            if (id == 0) {
                AddListName(details, kNoDetail);
                continue;
            }
            const MemberDetailValues values = parsedValues(dictionary, id);
            std::string text;
            switch (separator) {
            case '\'':
                if (ada) {
                    AdaAttributeFacts facts;
                    facts.classAccess = classAccess;
                    if (values.constraint == "Type") {
                        bool found = false;
                        facts.dataTypeCode = GetEntrySection(dictionary, id, "DataTypeCode", found);
                    }
                    // HasQualifier gets no entry id, so these calls rely on this member's details
                    // having been parsed just above by parsedValues.
                    facts.variable = HasQualifier(dictionary, kVariableTerm);
                    facts.constant = HasQualifier(dictionary, kConstantTerm);
                    facts.deferredConstant = HasQualifier(dictionary, kDeferredConstantTerm);
                    facts.namedNumber = HasQualifier(dictionary, kNamedNumberTerm);
                    text = UMLAdaAttributeDetail(values, facts, r.ShowAttributeDataType);
                } else {
                    text = UMLAttributeDetail(values, r.ShowAttributeDataType);
                }
                break;
            case '.':
                text = UMLOperationDetail(values, r.ShowOperationSignature, ada);
                break;
            case '$':
                text = UMLTypedMemberDetail(values, r.ShowPropertyDataType);
                break;
            default:
                text = UMLTypedMemberDetail(values, r.ShowEventDataType);
                break;
            }
            // A member with nothing to show still takes up a line; skipping it would shift the
            // details after it onto the wrong names.
            AddListName(details, text.empty() ? kNoDetail : text);
        }
    };
    build(entity.ShowAttrCompartment(), entity.fAttributeStrs, entity.fAttributeDetails, '\'');
    build(entity.ShowOperCompartment(), entity.fOperationStrs, entity.fOperationDetails, '.');
    build(entity.ShowPropertyCompartment(), entity.fPropertyStrs, entity.fPropertyDetails, '$');
    build(entity.ShowEventCompartment(), entity.fEventStrs, entity.fEventDetails, '-');
}

// Replaces the attribute details for data models. When UML details were built just before, these
// overwrite them, except on a logical diagram, where the method returns before it touches the
// list.
void TERDView::BuildERAttributeDetails(TEntity &entity, TDataDoc &dictionary)
{
    const DgmRec *current = CurrentDiagram();
    if (!current || current->ShowLogical)
        return;
    const ERDDocRec &r = fERDDoc->Rec;
    const bool enhanced = dictionary.fDefaults.EnhancedDataModel;
    const std::string className = entity.EntryName();
    entity.fAttributeDetails = emptyNameList();
    for (const std::string &name : namesOf(entity.fAttributeStrs)) {
        if (isKeyMarker(name)) {
            AddListName(entity.fAttributeDetails, kNoDetail);
            continue;
        }
        // In the enhanced data model an attribute has an entry under its entity, such as
        // Order'Total; otherwise it is looked up by its own name alone, such as Total.
        const std::int32_t id = enhanced ? memberEntry(dictionary, className, '\'', name)
                                         : dictionary.FindEntryID(name);
        if (id == 0) {
            AddListName(entity.fAttributeDetails, kNoDetail);
            continue;
        }
        ParseEntryDetails(dictionary, id);
        ERAttributeValues values;
        values.physical = dictionary.GetDetailValue(kPhysicalField);
        values.dataType = dictionary.GetDetailValue(kDataTypeField);
        values.qualify = dictionary.GetDetailValue(kQualifyField);
        values.computed = dictionary.GetDetailValue(kComputedField);
        AddListName(entity.fAttributeDetails,
                    ERAttributeDetail(values, r.TruncateMultiWordDataTypes, r.ShowNotNullAfterDataType));
    }
}

// Gives each class on the current diagram its calculated size and then reattaches its lines. The
// work is done in two passes, because a line may join two classes that both change size.
void TERDView::AutoSizeClasses()
{
    TERDDoc &doc = *fERDDoc;
    if (!doc.Rec.AutoSizeEntities || !CurrentDiagram() || !doc.ReferencedByDictionary())
        return;
    std::vector<TEntity *> sized;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        auto *entity = dynamic_cast<TEntity *>(shape);
        if (!entity)
            continue;
        const SRect calculated = entity->fCalculatedExtentRect;
        // Copied before the extent is overwritten, since the line ends are compared with the old
        // edges further down.
        const SRect old = entity->fExtentRect;
        const bool differs = calculated.Left != old.Left || calculated.Top != old.Top || calculated.Right != old.Right
                             || calculated.Bottom != old.Bottom;
        // A class already at its calculated size, one whose calculated bottom is 0 and one that
        // does not support autosizing keep their rectangle and lose the autosized flag.
        if (!differs || calculated.Bottom == 0 || !entity->SupportsAutosize()) {
            entity->fAutoSized = false;
            continue;
        }
        entity->fExtentRect = calculated;
        entity->fAutoSized = true;
        std::int16_t position = 1;
        std::int16_t id = 0;
        while (NextIDlstItem(position, entity->fLinelst, id)) {
            auto *line = dynamic_cast<TLine *>(doc.ShapeByID(id));
            if (!line || line->CountPoints() == 0)
                continue;
            // Moves an end from the old top or bottom edge to the new one and keeps X. If the
            // bottom goes from 200 to 260, an end at Y 200 moves to 260, while one at Y 150 on the
            // side stays.
            auto follow = [&](SPoint p) {
                if (p.Y == old.Top)
                    p.Y = calculated.Top;
                else if (p.Y == old.Bottom)
                    p.Y = calculated.Bottom;
                return p;
            };
            if (line->fNode1ID == entity->fIdentifier)
                line->SetPrntNodePos(follow(line->PrntNodePos()));
            // Both ends are tested separately, so a line from a class to itself has both of them
            // moved.
            if (line->fNode2ID == entity->fIdentifier)
                line->SetChldNodePos(follow(line->ChldNodePos()));
        }
        sized.push_back(entity);
    }
    if (sized.empty())
        return;
    if (App)
        App->CommitLastCommand();
    const int keptCursor = CurrentScreenCursor();
    SetScreenCursor(kCursorHourglass);
    // A local command used only for its ReattachLinesOfNode; it is not handed to the application
    // and ends with this method.
    TMultiCmd scratch(kRubberBandCommand, this);
    // Runs only after every class has its new rectangle, so a line between two resized classes is
    // attached to final sizes at both ends.
    for (TEntity *entity : sized)
        scratch.ReattachLinesOfNode(*entity, false, true);
    ForceRedraw();
    SetScreenCursor(keptCursor);
}
