#include "diagram/services/DiagramEditServices.h"

#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryServices.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"

DiagramEditServices DiagramEditHooks;

bool CurrentDictionaryReferences(const TDocument &document)
{
    DiagramEditServices &hooks = DiagramEditHooks;
    if (hooks.DictionaryReferencesDocument.Available()) {
        // Asked by the name as the dictionary's list records it, a letter beyond Windows-1252 as its
        // reference: the raw name of a file named in another script is never listed.
        return hooks.DictionaryReferencesDocument(RecordedDocumentName(document.fFilename));
    }
    if (!DictionarySlots.Taken(CurrentDictionarySlot))
        return false;
    return TApp::IsMyDocReferenced(&document, DictionarySlots[CurrentDictionarySlot].references);
}

bool CurrentDictionaryHasEntryNamed(const std::string &name)
{
    DiagramEditServices &hooks = DiagramEditHooks;
    if (hooks.DictionaryHasEntry.Available())
        return hooks.DictionaryHasEntry(name);
    return DictionaryHooks.CurrentDictionaryHasEntry.Available() && DictionaryHooks.CurrentDictionaryHasEntry(name);
}
