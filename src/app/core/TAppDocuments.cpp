// The application's list of open documents, the document factory and the choice of the current
// dictionary and requirement document.

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/files/TypedBlock.h"

#include <algorithm>

namespace {

constexpr std::size_t kFileNameLimit = 225;
constexpr MessageNumber kUnsupportedDocumentType = 518;

bool isRqtType(const std::string &type)
{
    return type == "MRQT" || type == "TRQT";
}

bool isDictionaryType(const std::string &type)
{
    return type == "MDIC" || type == "TDIC";
}

// The running choice of the best dictionary (requirement document) among the open ones: a
// referencing one beats any that does not reference; within a class the later activation wins, and
// ties keep the first seen (the newer document).
struct BestChoice {
    // Points into the slot array given to consider, not at a copy, so a BestChoice is only good
    // while those slots stay put. bestSlot holds the same entry's number, which callers store as
    // the current slot.
    const DocumentSlot *best = nullptr;
    int bestSlot = 0;
    bool bestReferences = false;
    bool seenReferencing = false;
    // Becomes true at the second referencing candidate; documents that don't reference never set
    // it, however many are open.
    bool multiple = false;

    // Example: A (not referencing, activated 30), then B (referencing, 10), then C (referencing,
    // 20). A is taken as the first, B replaces it because it references, and C replaces B with 20
    // > 10 and sets multiple. A's later activation no longer counts once B is the best.
    void consider(const DocumentSlotArray &slotArray, const TDocument *candidate, const TDocument *target)
    {
        const int number = slotArray.SlotOf(candidate);
        // SlotOf gives 0 for a document without a slot; such a document takes no part in the
        // choice.
        if (number == 0)
            return;
        const DocumentSlot &slot = slotArray[number];
        const bool references = TApp::IsMyDocReferenced(target, slot.references);
        if (references && seenReferencing)
            multiple = true;
        bool take = false;
        if (!best)
            take = true;
        else if (references && !bestReferences)
            take = true;
        else if (references == bestReferences && slot.lastActivated > best->lastActivated)
            take = true;
        if (take) {
            best = &slot;
            bestSlot = number;
            bestReferences = references;
        }
        seenReferencing = seenReferencing || references;
    }
};

} // namespace

// Returns null after a message both for a number that names no kind and for a known kind that has
// no maker, so callers must test the result. The caller owns the new document; this method does
// not put it into fDocumentList.
std::unique_ptr<TDocument> TApp::DoMakeDocument(TDocument *source, std::int16_t kind)
{
    if (!DocumentKindClassName(kind)) {
        // An unknown kind is a fault of the caller; the program and its other documents go on.
        LastError = kUnsupportedDocumentType;
        ShowLastError();
        LastError = 0;
        return nullptr;
    }
    const DocumentMaker maker = DocumentKindMaker(kind);
    if (!maker) {
        ReportNotAvailable(std::string("Documents of this kind (") + DocumentKindClassName(kind) + ")",
                           FeatureCount::Several);
        return nullptr;
    }
    // The source is passed on only for clipboard kinds; for any other kind the maker gets null
    // even when the caller gave a source.
    return maker(IsClipboardKind(kind) ? source : nullptr, kind);
}

// ActiveDocument is cleared whether or not the window has a document in the list. The entry leaves
// the list before the document is freed, so code that runs during the freeing and walks the list
// does not meet a half-destroyed document.
void TApp::DeleteDocument(QWidget *window)
{
    ActiveDocument = nullptr;
    const auto found = std::find_if(fDocumentList.begin(), fDocumentList.end(),
                                    [window](const TDocument *d) { return d->fMainForm == window; });
    if (found != fDocumentList.end()) {
        TDocument *document = *found;
        fDocumentList.erase(found);
        // A document window that still holds this document lets go of it through DropDocument;
        // deleting it here as well would free it twice. The direct delete is for a form of another
        // class or a window that holds a different document.
        if (auto *documentWindow = qobject_cast<TDocumentWindow *>(window);
            documentWindow && documentWindow->Document() == document)
            documentWindow->DropDocument();
        else
            delete document;
    }
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

// The cursor is the index of the next document, so removing an entry at or before the one just
// returned makes the walk skip a document. A caller that stops early must set the cursor back to 0
// itself before the next walk.
bool TApp::ForAllDocumentsDo(std::int16_t &cursor, TDocument *&document) const
{
    if (cursor >= 0 && std::size_t(cursor) < fDocumentList.size()) {
        document = fDocumentList[std::size_t(cursor)];
        ++cursor;
        return true;
    }
    cursor = 0;
    return false;
}

// Shares the cursor with ForAllDocumentsDo: after a hit it stands just past the requirement
// document found, and the inner walk resets it to 0 at the end. On false, `document` keeps its
// former value.
bool TApp::ForAllRqtDocsDo(std::int16_t &cursor, TDocument *&document) const
{
    TDocument *candidate = nullptr;
    while (ForAllDocumentsDo(cursor, candidate)) {
        if (isRqtType(candidate->itsFileType)) {
            document = candidate;
            return true;
        }
    }
    return false;
}

TDocument *TApp::FindOpenDocument(const platform::FilePath &path) const
{
    const QString wanted = DocumentFileName(path).toQString();
    TDocument *match = nullptr;
    for (TDocument *document : fDocumentList) {
        // No early exit: the list runs newest first, so the last match is the oldest document.
        if (DocumentFileName(document->fFilename).toQString().compare(wanted, Qt::CaseInsensitive) == 0)
            match = document;
    }
    return match;
}

TDocument *TApp::FindOpenDocument(const std::string &recordedName) const
{
    // The record's own file name: a record may still hold the Windows separator.
    const std::string cut = recordedName.substr(0, kFileNameLimit);
    const auto slash = cut.find_last_of("\\/");
    // A recorded "C:\proj\Orders.dic" is looked up as "Orders.dic"; a name without a separator is
    // used whole.
    const std::string wanted = slash == std::string::npos ? cut : cut.substr(slash + 1);
    TDocument *match = nullptr;
    for (TDocument *document : fDocumentList) {
        if (RecordedNameIsFile(wanted, DocumentFileName(document->fFilename)))
            match = document;
    }
    return match;
}

// An entry must match in both name and type; one with the right name but another type does not end
// the search. A null document or list counts as not referenced.
bool TApp::IsMyDocReferenced(const TDocument *document, const TypedBlock *list)
{
    if (!document || !list)
        return false;
    const platform::FilePath name = DocumentFileName(document->fFilename);
    const int count = DocumentReferenceCount(*list);
    for (int i = 0; i < count; ++i) {
        // The list records names as document text; the document's own name is the file system's.
        if (!RecordedNameIsFile(DocumentReferenceName(*list, i), name))
            continue;
        const std::string type = DocumentReferenceType(*list, i);
        // A document of type MERD is also accepted under an entry recorded as CLAS; the reverse
        // does not hold.
        if (type == document->itsFileType || (document->itsFileType == "MERD" && type == "CLAS"))
            return true;
    }
    return false;
}

// Both flags start afresh on each call, but a current slot number changes only when some open
// document of its type has a slot; otherwise the earlier number stays. SetDictEnables therefore
// checks that the slot is taken before using it.
void TApp::SetActiveDDandRqt(const TDocument *document)
{
    MultipleDictionariesFlag = false;
    MultipleRqtDocsFlag = false;
    BestChoice dictionary;
    BestChoice requirement;
    for (const TDocument *candidate : fDocumentList) {
        if (isRqtType(candidate->itsFileType)) {
            requirement.consider(RqtSlots, candidate, document);
            MultipleRqtDocsFlag = requirement.multiple;
            if (requirement.best)
                CurrentRqtSlot = std::int16_t(requirement.bestSlot);
        } else if (isDictionaryType(candidate->itsFileType)) {
            dictionary.consider(DictionarySlots, candidate, document);
            MultipleDictionariesFlag = dictionary.multiple;
            if (dictionary.best)
                CurrentDictionarySlot = std::int16_t(dictionary.bestSlot);
        }
    }
}

void TApp::SetTopmostTeamDDandTeamRqt(TDocument *&teamDictionary, TDocument *&teamRqt) const
{
    teamDictionary = nullptr;
    teamRqt = nullptr;
    std::int64_t dictionaryTime = 0;
    std::int64_t rqtTime = 0;
    // A candidate without a slot counts as activated at 0: it is still returned when it is the
    // first of its type, but gives way to any later one with a time above 0. Equal times keep the
    // first seen, the newer document.
    auto consider = [](const DocumentSlotArray &slotArray, TDocument *candidate, TDocument *&result,
                       std::int64_t &time) {
        const int number = slotArray.SlotOf(candidate);
        const std::int64_t activated = number ? slotArray[number].lastActivated : 0;
        if (!result || activated > time) {
            result = candidate;
            time = activated;
        }
    };
    for (TDocument *candidate : fDocumentList) {
        if (candidate->itsFileType == "TRQT")
            consider(RqtSlots, candidate, teamRqt, rqtTime);
        else if (candidate->itsFileType == "TDIC")
            consider(DictionarySlots, candidate, teamDictionary, dictionaryTime);
    }
}

// Does nothing unless the active document is a diagram. It reads the current slot numbers, so
// SetActiveDDandRqt has to run first when the choice may have changed.
void TApp::SetDictEnables()
{
    DiagramDocumentApi *diagram = ActiveDocument && IsDiagramDocument(ActiveDocument) ? ActiveDocument->DiagramApi()
                                                                                      : nullptr;
    if (!diagram)
        return;
    auto referencedBy = [](const DocumentSlotArray &slotArray, std::int16_t current) {
        // Order matters: the slot's references are read only once Taken has confirmed the slot.
        return slotArray.Taken(current) && IsMyDocReferenced(ActiveDocument, slotArray[current].references);
    };
    diagram->SetReferenceFlags(referencedBy(DictionarySlots, CurrentDictionarySlot),
                               referencedBy(RqtSlots, CurrentRqtSlot));
}

void TApp::RetitleWindows()
{
    for (TDocument *document : fDocumentList)
        document->StuffTitle();
}

void TApp::RepeatDoWriteToXML(const platform::FilePath &fileName)
{
    const platform::FilePath written = DocumentFileName(fileName);
    // A document's export may open or close others: work on a copy, skip the ones that went.
    const std::vector<TDocument *> documents = fDocumentList;
    for (TDocument *document : documents) {
        // Only the pointer's value is compared here; the document is not touched until it is found
        // in the live list, as a copied pointer may belong to one already freed.
        const bool open = std::find(fDocumentList.begin(), fDocumentList.end(), document) != fDocumentList.end();
        if (open && DocumentFileName(document->fFilename) != written)
            document->WriteToXML(std::string());
    }
    XMLRepeatPending = false;
}
