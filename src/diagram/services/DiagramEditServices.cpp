#include "diagram/services/DiagramEditServices.h"

#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryServices.h"
#include "app/core/TDocument.h"

DiagramEditServices DiagramEditHooks;

bool CurrentDictionaryReferences(const TDocument &document)
{
    DiagramEditServices &hooks = DiagramEditHooks;
    if (hooks.DictionaryReferencesDocument.Available()) {
        const std::string &path = document.fFilename;
        const std::size_t slash = path.find_last_of("/\\");
        return hooks.DictionaryReferencesDocument(slash == std::string::npos ? path : path.substr(slash + 1));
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
