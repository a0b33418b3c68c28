/*
 * Decides which diagram shapes have a dictionary entry, opens that entry in a fitting dialog, and
 * carries renames and deletions over to path shapes and requirement references. Several decisions
 * start from the type recorded for the document in the current dictionary's reference list, then
 * weigh the shape's kind number and the qualifier in its entry name. Dictionary, dialog and
 * requirement work goes through hooks, each tested with Available() before it is called. When an
 * entry is neither found nor made, the reason stays in LastError and CustomMessage for the caller.
 */
#include "diagram/links/ShapeEntries.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/nodes/TNode.h"

namespace {

constexpr MessageNumber kUndefinedEntry = 138;
constexpr MessageNumber kCreateEntry = 96;
constexpr std::int16_t kCSharpLanguage = 11;
// Four blanks equal none of the type strings compared below, so an unlisted document falls through
// to the default branches.
const std::string kNoType = "    ";

// Walks the reference list of the table's current slot and answers the type beside the first name
// that matches the document's file. Both names are compared without a folder, so a listing made
// from another folder still matches.
std::string typeFromSlot(const DocumentSlotArray &table, std::int16_t current, const TMultiDoc &document)
{
    // Taken() comes first because it guards the table access, and the references pointer must be
    // non-null before it is dereferenced below.
    if (!table.Taken(current) || !table[current].references || document.fFilename.empty())
        return kNoType;
    const TypedBlock &list = *table[current].references;
    // The list records the name as text, in whichever form the build that listed it wrote.
    const platform::FilePath fileName = DocumentFileName(document.fFilename);
    const int count = DocumentReferenceCount(list);
    for (int i = 0; i < count; ++i)
        if (RecordedNameIsFile(RecordedNameWithoutFolder(DocumentReferenceName(list, i)), fileName))
            return DocumentReferenceType(list, i);
    return kNoType;
}

bool classLike(std::int16_t kind)
{
    return kind == 102 || kind == 107 || kind == 108 || kind == 109;
}

// Turns the number from QualifierKind into the character the callers compare with. Any other
// number gives 0, which equals none of those characters, so such a name is judged by its kind
// alone.
char qualifierOf(const std::string &name)
{
    switch (QualifierKind(name)) {
    case 2:
        return '\'';
    case 3:
        return '.';
    case 4:
        return '$';
    case 5:
        return '-';
    default:
        return 0;
    }
}

// Without the hook the answer is no, and EditShapeEntry then treats a MERD document as a plain
// data model.
bool enhancedDataModel()
{
    DiagramLinkServices &hooks = DiagramLinkHooks;
    return hooks.EnhancedDataModel.Available() && hooks.EnhancedDataModel();
}

bool dictionaryIsCurrent()
{
    return CurrentDictionaryDocument() != nullptr;
}

// Works on its own copy, so the caller keeps the full name; the kind that StripQualifierHead
// reports is dropped.
std::string withoutQualifierHead(std::string name)
{
    std::int16_t kind = 0;
    StripQualifierHead(name, kind);
    return name;
}

} // namespace

std::string RecordedNameWithoutFolder(const std::string &recorded)
{
    // Either separator counts, whichever comes last: "C:\work/a.dfd" gives "a.dfd". A name ending
    // in a separator gives an empty string.
    const std::size_t slash = recorded.find_last_of("/\\");
    return slash == std::string::npos ? recorded : recorded.substr(slash + 1);
}

std::string DictionaryFileType(const TMultiDoc &document)
{
    return typeFromSlot(DictionarySlots, CurrentDictionarySlot, document);
}

std::string RequirementsFileType(const TMultiDoc &document)
{
    // The hook's answer is final when it is available: an empty one becomes the four blanks, and
    // the requirement slots are not searched as well.
    if (DiagramWindowHooks.RequirementsFileType.Available()) {
        const std::string type = DiagramWindowHooks.RequirementsFileType(RecordedDocumentName(document.fFilename));
        return type.empty() ? kNoType : type;
    }
    return typeFromSlot(RqtSlots, CurrentRqtSlot, document);
}

std::int16_t ShapeEntryKind(const TMultiDoc &document, const TDgmShape &shape)
{
    // A rule registered for the shape's type takes precedence and also receives the document's
    // recorded type, so the same shape can get different kinds in different documents.
    const ShapeModelRules *rules = ShapeModelRulesOf(shape.Typ);
    if (rules && rules->entryKind)
        return rules->entryKind(shape, DictionaryFileType(document));
    return shape.GetDictionaryType();
}

bool ShapeKeepsEntry(TMultiDoc &document, const TDgmShape &shape)
{
    if (!document.ListedInDictionary)
        return false;
    const std::int16_t kind = shape.GetDictionaryType();
    const std::string name = shape.EntryName();
    const char qualifier = qualifierOf(name);
    const std::string type = DictionaryFileType(document);
    // These kinds keep an entry in a listed document of whatever type; the tests that follow can
    // only add to them, never take one away.
    const bool kept = classLike(kind) || kind == 2 || kind == 13 || kind == 30 || kind == 33 || kind == 103
                      || kind == 105 || kind == 110;
    // For types other than MERD and CLAS, one extra case each is added for MDFD, MOBJ and MSTD. A
    // kind 11 shape, for example, keeps an entry under MDFD but not under MOBJ, unless its name
    // has the '.' qualifier there.
    if (type != "MERD" && type != "CLAS") {
        if (type == "MDFD" && (kind == 10 || kind == 11 || kind == 12))
            return true;
        if (type == "MOBJ" && qualifier == '.')
            return true;
        if (type == "MSTD" && document.Method == 29 && (kind == 18 || kind == 19))
            return true;
        return kept;
    }
    if (qualifier == '\'' || qualifier == '.')
        return true;
    if (CurrentLanguage == kCSharpLanguage && (qualifier == '$' || qualifier == '-'))
        return true;
    // An enhanced data model gives an entry to a shape of whatever kind, but only while a
    // dictionary document is current.
    if (type == "MERD" && dictionaryIsCurrent() && enhancedDataModel())
        return true;
    return kept;
}

bool SelectedHasEntry(TMultiDoc &document)
{
    if (!dictionaryIsCurrent())
        return false;
    DiagramLinkServices &hooks = DiagramLinkHooks;
    // With templates enabled the selection is not looked at, so the answer is yes even with
    // nothing selected.
    if (hooks.DictionaryEnableTemplates.Available() && hooks.DictionaryEnableTemplates())
        return true;
    return document.SingleSelected && document.SelectedShape && ShapeKeepsEntry(document, *document.SelectedShape);
}

std::int16_t SelectedNamespaceAccess(TMultiDoc &document)
{
    if (!document.SingleSelected || !document.SelectedShape)
        return 4;
    const std::string name = document.SelectedShape->EntryName();
    if (name.find(':') == std::string::npos)
        return 4;
    // At most the first 20 characters of the prefix are passed on to the hook.
    const std::string prefix = NamespacePrefix(name).substr(0, 20);
    if (prefix.empty())
        return 4;
    DiagramLinkServices &hooks = DiagramLinkHooks;
    // A prefix whose access cannot be asked for gets 1, unlike the 4 given to a name without a
    // prefix.
    if (!document.ListedInDictionary || !dictionaryIsCurrent() || !hooks.NamespaceAccess.Available())
        return 1;
    const std::int16_t access = hooks.NamespaceAccess(prefix);
    // An answer outside 1 to 4 is replaced, so 0 or 7 becomes 1 and callers can rely on the range.
    return access >= 1 && access <= 4 ? access : 1;
}

// Picks the dialog from the document type first, then from kind and qualifier; the order of the
// tests settles names that fit two of them. An unknown type or an unmatched kind ends at
// CustomFields. redrawAfter is reset on entry and becomes true only for kind 12 in an MDFD
// document.
EntryDetailDialog ChooseEntryDetailDialog(const std::string &type, std::int16_t method, std::int16_t k,
                                          const std::string &name, bool &redrawAfter)
{
    using D = EntryDetailDialog;
    redrawAfter = false;
    const char q = qualifierOf(name);
    if (type == "MERD") {
        if (k == 105 || q == '\'')
            return D::Attribute;
        if (k == 103 || q == '.')
            return D::Operation;
        if (k == 14)
            return D::Relation;
        return D::Entity;
    }
    if (type == "CLAS") {
        if (k == 105 || q == '\'')
            return D::Attribute;
        // Tested before the class kinds, so a kind 13 shape whose name has the '.' qualifier opens
        // as an operation, not as a class.
        if (q == '.')
            return D::Operation;
        if (classLike(k) || k == 13)
            return D::Class;
        if (q == '$')
            return D::Property;
        if (q == '-')
            return D::Event;
        return D::CustomFields;
    }
    if (type == "DESD" || type == "MTSK") {
        if (k == 2 || k == 33 || k == 103)
            return D::Operation;
        if (k == 30)
            return D::Class;
        return D::CustomFields;
    }
    if (type == "MOBJ") {
        // Kind 30 is split by its qualifier: with '.' it is an operation, otherwise the next test
        // makes it a class.
        if (k == 2 || k == 103 || (k == 30 && q == '.'))
            return D::Operation;
        if (k == 30)
            return D::Class;
        return D::CustomFields;
    }
    if (type == "MSTD") {
        // Methods 31 to 33 are settled before the kind is looked at, so even kind 2 opens the
        // custom fields there.
        if (method >= 31 && method <= 33)
            return D::CustomFields;
        if (k == 2 || k == 33 || k == 103)
            return D::Operation;
        if (k == 13 || k == 30)
            return D::Class;
        if (k == 18)
            return D::CausalState;
        if (k == 19)
            return D::CausalTransition;
        if (k == 105)
            return D::Attribute;
        return D::CustomFields;
    }
    if (type == "MDFD") {
        if (k == 12) {
            redrawAfter = true;
            return D::Flow;
        }
        if (k == 10)
            return D::Store;
        if (k == 11)
            return D::ExternalEntity;
    }
    return D::CustomFields;
}

namespace {

// A shape drawn before its document made entries has none yet: as Show Entry does, the user may
// create it here (with a reference to the document and diagram).
enum class EntryOffer { Made, Declined, NotMade };

// Asks the user, has the dictionary hook define the entry, then looks it up again. Declined is
// kept apart from NotMade so that EditShapeEntry stays silent after a refusal but reports a
// failure.
EntryOffer offerShapeEntry(TMultiDoc &document, const std::string &name, std::int16_t kind)
{
    DiagramEditServices &edit = DiagramEditHooks;
    if (name.empty() || !edit.DefineObjectEntry.Available())
        return EntryOffer::NotMade;
    std::string text;
    GetMessageText(kCreateEntry, text);
    // The question is shown by way of kCustomMessage, so its text must be in place before
    // AskOkCancel runs.
    CustomMessage = text + " " + name;
    if (!AskOkCancel(kCustomMessage))
        return EntryOffer::Declined;
    // Cleared so that a non-zero value after DefineObjectEntry can only come from this attempt,
    // not from an earlier error.
    LastError = 0;
    const DgmRec *diagram = document.UsedDiagram(document.CurrentLevel);
    const std::string title = diagram ? diagram->DiagramTitle.substr(0, 220) : std::string();
    const std::string fileName = RecordedDocumentName(document.fFilename);
    const bool defined = edit.DefineObjectEntry(name, kind, fileName, title);
    if (LastError != 0)
        return EntryOffer::NotMade; // the dictionary's own message says why
    // The hook's yes is not enough: the entry must also be found under the name, since the caller
    // goes on to open it.
    return defined && CurrentDictionaryHasEntryNamed(name) ? EntryOffer::Made : EntryOffer::NotMade;
}

} // namespace

// Finds or makes the entry, then opens it. Edits held for the loaded entry are saved before the
// lookup. Apart from the early return for an unlisted document, each path ends any text edit on
// the diagram.
void EditShapeEntry(TMultiDoc &document, const std::string &name, std::int16_t kind,
                    const std::function<void(const std::string &entryName)> &prepare)
{
    if (!document.ListedInDictionary)
        return;
    DiagramEditServices &edit = DiagramEditHooks;
    if (edit.SaveLoadedEntryEdits.Available())
        edit.SaveLoadedEntryEdits();
    const std::string type = DictionaryFileType(document);
    const bool plainDataModel = type == "MERD" && !enhancedDataModel();
    // A plain data model looks up, creates and opens the entry without the qualifier head; with
    // the enhanced model the full name is used.
    const std::string searched = plainDataModel ? withoutQualifierHead(name) : name;
    const EntryOffer offer = CurrentDictionaryHasEntryNamed(searched) ? EntryOffer::Made
                                                                      : offerShapeEntry(document, searched, kind);
    if (offer == EntryOffer::Declined) {
        // The user chose not to create it: nothing more to say.
    } else if (offer == EntryOffer::NotMade) {
        // An error already set by the dictionary is more precise, so the general undefined-entry
        // message is written only when there is none.
        if (LastError == 0) {
            std::string text;
            GetMessageText(kUndefinedEntry, text);
            CustomMessage = text + " " + name;
            LastError = kCustomMessage;
        }
    } else if (!DiagramLinkHooks.OpenEntryDetails.Available()) {
        ReportNotAvailable("The entry detail dialogs", FeatureCount::Several);
    } else {
        if (prepare)
            prepare(searched);
        bool redraw = false;
        // The dialog is chosen by the full name while the entry is opened by the searched one. In
        // a plain MERD document a name with the '\'' qualifier thus still gets the Attribute
        // dialog after its head was stripped.
        const EntryDetailDialog dialog = ChooseEntryDetailDialog(type, document.Method, kind, name, redraw);
        DiagramLinkHooks.OpenEntryDetails(dialog, searched);
        if (redraw && document.fViewLink)
            document.fViewLink->Redraw();
    }
    document.EndTextEdit(false);
}

// Looks for another shape on the same level with the same entry name and returns at the first one
// found, because the references still have a bearer. A shape without an entry name has nothing to
// check.
void CheckRqtReferencesOnDelete(TMultiDoc &document, const TDgmShape &shape)
{
    const std::string name = shape.EntryName();
    if (name.empty())
        return;
    const bool cut = document.fViewLink && document.fViewLink->CutInEffect();
    for (const TDgmShape *other : document.ShapeTable()) {
        if (!other || other == &shape || other->fMyLevel != shape.fMyLevel)
            continue;
        // During a cut, shapes that were selected or are invisible do not count as remaining
        // bearers; otherwise two cut shapes of one name would each keep the other's references
        // alive.
        if (cut && (other->fWasSelected || other->fInvisible))
            continue;
        if (other->EntryName() == name)
            return;
    }
    const DgmRec *diagram = document.Diagram(shape.fMyLevel);
    // Mode 2 stands for an object, and the missing new name says it is deleted, not renamed.
    ShowAffectedRqtReferences(document, 2, diagram ? diagram->DiagramTitle : std::string(), std::nullopt, name);
}

void ShowAffectedRqtReferences(TMultiDoc &document, std::int16_t mode, const std::string &diagramTitle,
                               const std::optional<std::string> &newName, const std::string &oldName)
{
    // A rename to the same name changes nothing. A deletion has no value in newName, so it always
    // passes this test.
    if (newName && *newName == oldName)
        return;
    DiagramLinkServices &hooks = DiagramLinkHooks;
    if (!hooks.UpdateAffectedRqtReferences.Available())
        return; // no requirement document can hold references before the requirements register
    AffectedRqtChange change;
    change.fileName = RecordedDocumentName(document.fFilename);
    change.fileType = document.itsFileType;
    change.newName = newName;
    change.oldName = oldName;
    change.diagramTitle = diagramTitle;
    change.mode = mode;
    hooks.UpdateAffectedRqtReferences(change);
}

// A path shape's key is a diagram title, optionally followed by "|" and an object name. Shapes are
// matched by file and by diagramTitle in both modes, so for mode 1 diagramTitle must be the title
// from before the rename, as the keys still hold it.
void RenamePathReferencesIn(const std::vector<TMultiDoc *> &documents, const TMultiDoc &document, std::int16_t mode,
                            const std::string &diagramTitle, const std::string &newName, const std::string &oldName)
{
    if (newName == oldName)
        return;
    const platform::FilePath file = DocumentFileName(document.fFilename);
    for (TMultiDoc *open : documents) {
        if (!open)
            continue;
        bool changed = false;
        for (TDgmShape *shape : open->ShapeTable()) {
            auto *path = dynamic_cast<TExplodeNode *>(shape);
            if (!path || path->Typ != kPathType
                || !RecordedNameIsFile(RecordedNameWithoutFolder(path->FileName()), file))
                continue;
            const std::string link = path->Key();
            // Split at the first bar: "Orders|Customer" gives "Orders" and "Customer". Without a
            // bar, substr(0, npos) takes the whole key as the diagram title and the object part is
            // empty.
            const std::size_t bar = link.find('|');
            const std::string diagramPart = link.substr(0, bar);
            const std::string objectPart = bar == std::string::npos ? std::string() : link.substr(bar + 1);
            if (diagramPart != diagramTitle)
                continue;
            if (mode == 1) {
                // Only the title is exchanged: "Orders|Customer" renamed to "Sales" becomes
                // "Sales|Customer". An empty new title clears the key, object part included, since
                // the diagram is gone.
                path->SetKey(newName.empty()      ? std::string()
                             : objectPart.empty() ? newName
                                                  : newName + "|" + objectPart);
                changed = true;
            } else if (mode == 2 && !objectPart.empty() && objectPart == oldName) {
                // When the object is deleted the link falls back to its diagram: "Orders|Customer"
                // becomes "Orders".
                path->SetKey(newName.empty() ? diagramTitle : diagramTitle + "|" + newName);
                changed = true;
            }
        }
        // Counted once per document however many of its shapes changed, and not at all for a
        // document left as it was.
        if (changed)
            open->BumpChangeCount();
    }
}

// Collects the open documents that are diagrams and hands them to RenamePathReferencesIn. The
// document itself may be among them, so links within one file are updated too; without an App the
// list stays empty and nothing changes.
void RenamePathReferences(TMultiDoc &document, std::int16_t mode, const std::string &diagramTitle,
                          const std::string &newName, const std::string &oldName)
{
    std::vector<TMultiDoc *> documents;
    if (App) {
        std::int16_t cursor = 0;
        TDocument *open = nullptr;
        while (App->ForAllDocumentsDo(cursor, open))
            if (TMultiDoc *diagram = AsMultiDoc(open))
                documents.push_back(diagram);
    }
    RenamePathReferencesIn(documents, document, mode, diagramTitle, newName, oldName);
}
