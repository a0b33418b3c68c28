/*
 * Makes requirement documents and connects them to the rest of the program through hooks, so that
 * the framework, dictionary and diagram code can ask about them without knowing their class.
 * Registration installs the document maker first and then the hooks for the three groups. The
 * hooks look up the current requirement document when they are called, not when they are
 * registered, and answer with false, an empty value or no action when there is none. One of them
 * also offers a newly named document to the requirement document's references.
 */
#include "requirements/RequirementsParts.h"

#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentPaths.h"
#include "platform/CharacterReferences.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/RequirementServices.h"
#include "app/services/ToolWindowServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/files/DocumentReferenceOffer.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "requirements/dialogs/TTemplateForm.h"
#include "requirements/matrix/MatrixParts.h"
#include "requirements/document/TRqtDoc.h"
#include "requirements/references/RqtReferenceParts.h"
#include "runtime/messages/MsgB.h"
#include "dictionary/document/DictionaryCommandNumbers.h"

#include <algorithm>

namespace {

constexpr MessageNumber kTooManyRequirementDocuments = 195;

bool isRequirementType(const std::string &type)
{
    return type == "MRQT" || type == "TRQT";
}

// Does nothing for a document without a view. The scroll range is updated first, as the number of
// entries to show may have changed.
void redraw(TRqtDoc &document)
{
    if (TDictView *view = document.DictView()) {
        view->UpdateScrollRange();
        view->Draw();
    }
}

// A document saved under a new name is offered to the current requirement document's references
// as it is to the current dictionary's.
void offerToRequirements(TDocument &document)
{
    TRqtDoc *requirements = CurrentRqtDoc();
    // Requirement documents are not offered to one another here, and a document without a file
    // name has nothing to record.
    if (!requirements || isRequirementType(document.itsFileType) || document.fFilename.empty())
        return;
    std::string name;
    if (!RecordReferenceName(document.fFilename, "The requirement document's document references", name))
        return;
    std::int32_t number = 0;
    // The search gets a copy, so that the name added further down is the one RecordReferenceName
    // produced, whatever the search does with its argument.
    std::string found = name;
    std::string fileType;
    requirements->FindDocumentReference(number, found, fileType);
    if (number != 0)
        return;
    // Asked after the dictionary's question: this one names the requirement document.
    const std::string requirementsName = requirements->fFilename.empty()
                                             ? std::string("(not saved yet)")
                                             : DocumentFileName(requirements->fFilename).inMessage();
    CustomMessage = "Do you want to reference this new document from the open requirement document \""
                    + requirementsName + "\"?";
    if (!AskYesNo(kCustomMessage))
        return;
    // For a team document the common data is read before the reference is added and written after
    // it; when the read fails, the list is left as it was.
    DictionaryTeamSessionApi *team = requirements->IsTeamDocument() ? requirements->TeamSession() : nullptr;
    if (team && !team->ReadCommon())
        return;
    std::int32_t added = 0;
    // The qualified call runs the dictionary document's own AddDocRef, even if the requirement
    // document overrides it.
    requirements->TDictDoc::AddDocRef(added, name, document.itsFileType);
    if (team)
        team->WriteCommon(true);
}

void registerFrameworkHooks()
{
    RequirementHooks.RequirementDocIsCurrent.Register([] { return CurrentRqtDoc() != nullptr; });
    RequirementHooks.CurrentRequirementDocIsTeam.Register([] {
        const TRqtDoc *document = CurrentRqtDoc();
        return document && document->IsTeamDocument();
    });
    RequirementHooks.RequirementIsProtected.Register([](TDocument &requirements) {
        // The cast yields null for a document of another class, which then counts as not
        // protected.
        const auto *document = dynamic_cast<const TRqtDoc *>(&requirements);
        return document && document->fState.isProtected;
    });
}

void registerDictionaryHooks()
{
    // Which entries a namespace hides depends on the current dictionary.
    DictionaryCommandHooks.RefreshRequirementList.Register([] {
        if (TRqtDoc *document = CurrentRqtDoc()) {
            // Visibility has to be worked out before the redraw, or the view would still show the
            // old set of entries.
            document->UpdateAllEntryVisibility();
            redraw(*document);
        }
    });
    DictionaryCommandHooks.OfferRequirementReferences.Register(offerToRequirements);
    DictToolsWindowHooks.RequirementDocumentClosing.Register(
        [](TDictDoc &document) { MatrixDocumentClosing(document); });
    RegisterDictionaryMenuCommand(kDictionaryTemplateManagerCommand,
                                  [](TDictDoc &document) { RunTemplateManager(document); });
}

void registerDiagramHooks()
{
    DiagramWindowHooks.RequirementEntryLoaded.Register([] {
        const TRqtDoc *document = CurrentRqtDoc();
        // An ID alone is not enough: the entry must still exist under it.
        return document && document->CurrentEntryID != 0 && document->EntryAt(document->CurrentEntryID);
    });
    DiagramWindowHooks.SelectedRequirementEntries.Register([] {
        std::vector<std::int32_t> ids;
        const TRqtDoc *document = CurrentRqtDoc();
        if (!document)
            return ids;
        ids = document->SelectedIDs();
        // Ordered by place in the entry list, not by ID: if entry 7 is at position 2 and entry 3
        // at position 5, the result is 7, 3.
        std::sort(ids.begin(), ids.end(), [document](std::int32_t a, std::int32_t b) {
            return document->PositionOfEntry(a) < document->PositionOfEntry(b);
        });
        return ids;
    });
    DiagramWindowHooks.RequirementsFileType.Register([](const std::string &documentFileName) {
        const TRqtDoc *document = CurrentRqtDoc();
        if (!document)
            return std::string();
        std::int32_t number = 0;
        // The whole name: the list is searched for it as the list records it, cut where the list cuts.
        std::string name = documentFileName;
        std::string fileType;
        document->FindDocumentReference(number, name, fileType);
        // An empty type means either that no requirement document is current or that the file is
        // not among its references.
        return number != 0 ? fileType : std::string();
    });
    DiagramWindowHooks.ReselectRequirementEntries.Register([](const std::vector<std::int32_t> &entries) {
        TRqtDoc *document = CurrentRqtDoc();
        if (!document)
            return;
        // The given entries replace the selection. IDs without an entry are passed over, and the
        // flags are brought up to date once, after the whole chain is built and before the redraw.
        document->ClearSelectionChain();
        for (const std::int32_t id : entries) {
            if (document->EntryAt(id))
                document->AddToSelection(id);
        }
        document->UpdateSelectionFlags();
        redraw(*document);
        if (DictionaryFormApi *form = document->FormApi())
            form->BringToFront();
    });
}

} // namespace

std::unique_ptr<TDocument> MakeRequirementDocument(TDocument * /*source*/, std::int16_t kind)
{
    // The team kind gets the type "TRQT"; whatever other kind is passed becomes "MRQT".
    auto document = std::make_unique<TRqtDoc>(kind == DocumentKind::TeamRequirement ? "TRQT" : "MRQT");
    document->IRqtDoc();
    document->IDocument();
    // The framework made a free slot current before asking; all ten taken, no document is made.
    if (!document->InitDocRef()) {
        // LastError carries the message number to ShowLastError and is cleared again, so that
        // later code does not take it for an error of its own. The document made so far is
        // destroyed on return.
        LastError = kTooManyRequirementDocuments;
        ShowLastError();
        LastError = 0;
        return nullptr;
    }
    // A team is attached only once the document holds its slot. Without the hook a team document
    // is still returned, just without that step.
    if (kind == DocumentKind::TeamRequirement && DictionaryTeamHooks.AttachTeam.Available())
        DictionaryTeamHooks.AttachTeam(*document);
    return document;
}

void RegisterRequirementsParts()
{
    // Both kinds share one maker, which tells them apart by its kind argument.
    RegisterDocumentKind(DocumentKind::Requirement, MakeRequirementDocument);
    RegisterDocumentKind(DocumentKind::TeamRequirement, MakeRequirementDocument);
    registerFrameworkHooks();
    registerDictionaryHooks();
    registerDiagramHooks();
    RegisterMatrixParts();
    RegisterRequirementReferences();
}
