/*
 * Makes dictionary documents creatable through the document factory and answers the diagram
 * editors' questions and requests about the current dictionary. Each diagram hook fetches the
 * current dictionary when it is called, so the answers follow a change of dictionary. With none
 * open the hooks return false or an empty list, or do nothing.
 */
#include "dictionary/DictionaryDocumentParts.h"

#include "app/core/DocumentFactory.h"
#include "app/services/DocumentServices.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/files/DocumentReferenceOffer.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "dictionary/view/TDictView.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>

namespace {

void registerDiagramHooks()
{
    DiagramEditServices &hooks = DiagramEditHooks;
    hooks.DictionaryReferencesDocument.Register([](const std::string &documentFileName) {
        const TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return false;
        // The lookup reports through its reference arguments: number still 0 afterwards means no
        // reference was found. The name and file type are not read again.
        std::int32_t number = 0;
        // The whole name: the list is searched for it as the list records it, cut where the list cuts.
        std::string name = documentFileName;
        std::string fileType;
        dictionary->FindDocumentReference(number, name, fileType);
        return number != 0;
    });
    hooks.DictionaryCaseSensitive.Register([] {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->fState.CaseSensitive;
    });
    hooks.AutoRenameEntries.Register([] {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->fDefaults.AutoRenameEntries;
    });
    // The mask arrives signed and is converted to unsigned with its bits unchanged, so -1 becomes
    // 0xFFFFFFFF, every bit set.
    hooks.EntryNamesOfKinds.Register([](std::int32_t kindMask) {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary ? EntryNamesOfKinds(*dictionary, static_cast<std::uint32_t>(kindMask))
                          : std::vector<std::string>();
    });
    hooks.DictionaryHasEntry.Register([](const std::string &name) {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->FindEntryID(name) != 0;
    });
    hooks.SaveLoadedEntryEdits.Register([] {
        if (TDataDoc *dictionary = CurrentDictionary()) {
            // The pending edit is saved before its flag is cleared.
            dictionary->SavePendingEntryEdit();
            dictionary->EntryEditPending = false;
        }
    });
    hooks.RenameEntry.Register([](const std::string &oldName, const std::string &newName, bool keepOldEntry) {
        TDataDoc *dictionary = CurrentDictionary();
        return dictionary && RenameShapeEntry(*dictionary, oldName, newName, keepOldEntry);
    });
    hooks.DefineObjectEntry.Register([](const std::string &name, std::int16_t dictionaryType,
                                        const std::string &fileName, const std::string &diagramTitle) {
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return false;
        std::int32_t id = 0;
        // The hook receives the file name before the diagram title, but this call takes the title
        // first; keep the swap when changing either signature.
        dictionary->DefineObjectEntry(name, dictionaryType, diagramTitle, fileName, id, false);
        // Success needs both an id filled in by the call and no error left in the program-wide
        // LastError.
        return id != 0 && LastError == 0;
    });
    hooks.SelectAndShowEntry.Register([](const std::string &name) {
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return;
        // The key follows the dictionary's own case rule, and the same key serves as both
        // arguments of the jump.
        const std::string key = MakeEntryKey(name, dictionary->fState.CaseSensitive);
        dictionary->GotoEntryByName(key, key);
        // The dictionary may have no view, in which case the entry is still made current but
        // nothing scrolls.
        if (TDictView *view = dictionary->DictView())
            view->ScrollToEntry(dictionary->FindEntryID(name));
    });
}

} // namespace

void RegisterDictionaryDocumentParts()
{
    // Both kinds share one factory function, so any difference between a team dictionary and a
    // plain one is not made at this point.
    RegisterDocumentKind(DocumentKind::Dictionary, MakeDataDictionary);
    RegisterDocumentKind(DocumentKind::TeamDictionary, MakeDataDictionary);
    registerDiagramHooks();
    // This hook works on the document passed in, not on the current dictionary, and offers the
    // ordinary references before the requirement ones.
    DocumentHooks.OfferDocumentReferences.Register([](TDocument &document) {
        OfferDocumentReferences(document);
        DictionaryCommandHooks.OfferRequirementReferences(document);
    });
}
