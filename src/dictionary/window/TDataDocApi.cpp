// What the framework asks of a data dictionary document through its DictionaryDocumentApi: members
// of TDataDoc that reach the composition, details and navigation, so they stand in window/.
#include "app/services/NotAvailable.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "runtime/messages/MsgB.h"

std::vector<std::string> TDataDoc::NamespaceFolders()
{
    std::vector<std::string> folders;
    for (std::int32_t i = 0; i <= NumberOfCodeFolders(); ++i)
        folders.push_back(GetNamespaceFolder(i));
    return folders;
}

std::int16_t TDataDoc::FindNamespaceIndex(const std::string &prefix)
{
    return static_cast<std::int16_t>(NamespaceIndexOf(prefix));
}

bool TDataDoc::NamespaceReadOnly(std::int16_t ns)
{
    if (ns < 0 || ns > NumberOfCodeFolders())
        return false;
    return NamespaceRecordAccess(fNamespaces[static_cast<std::size_t>(ns)]) == kAccessReadOnly;
}

EntryCodeFolder TDataDoc::GetEntryCodeFolder(std::int32_t entry)
{
    return EntryCodeFolderOf(entry);
}

void TDataDoc::SelectObjectsNamed(TDocument &diagram, const std::string &name, std::int16_t kind)
{
    if (TMultiDoc *document = AsMultiDoc(&diagram))
        SelectShapesNamed(*document, name, kind);
}

void TDataDoc::SelectCellsNamed(TDocument &stateModel, const std::string &name)
{
    ::SelectCellsNamed(stateModel, name);
}

bool TDataDoc::ShowEntriesDialog(const std::string *preselect, std::string &chosen)
{
    // The dialog belongs to the dictionary windows.
    if (!DictionaryWindowHooks.ShowEntriesDialog.Available()) {
        ReportNotAvailable("The Dictionary Entries dialog");
        return false;
    }
    return DictionaryWindowHooks.ShowEntriesDialog(*this, preselect, chosen);
}

std::string TDataDoc::EntryDetailsText(const std::string &name)
{
    return EntryDetailsTextOf(*this, name);
}

EntryMakeup TDataDoc::EntryMakeupOf(const std::string &name)
{
    EntryMakeup makeup;
    const std::int32_t id = FindEntryID(name);
    TDDEntry *entry = EntryAt(id);
    if (!entry)
        return makeup; // undefined
    TDocument *other = nullptr;
    std::string otherName;
    if (FindReferencedDictionary(id, other, otherName)) {
        makeup.kind = EntryMakeup::Kind::Alias;
        makeup.aliasDictionary = other;
        makeup.aliasName = name;
        return makeup;
    }
    makeup.kind = EntryMakeup::Kind::Entry;
    if (entry->Composition.empty())
        return makeup; // a primitive
    // The names come as the entry keeps them parsed, marks included (the expansion skips those).
    // A parse error is the composition's own business, not the expansion's: it stays unreported.
    const MessageNumber pending = LastError;
    makeup.names = CachedCompositionNames(*this, *entry);
    LastError = pending;
    return makeup;
}

void TDataDoc::ConfigureNewDictionary(std::int16_t language, bool dataModels, bool classModels)
{
    fDefaults.Language = language;
    // Data models are checked for the faults a table design has; without class models, checks of
    // operations and attributes would only report what no model holds.
    if (dataModels) {
        fDefaults.ErrRepeatingGroup = true;
        fDefaults.ErrNoIdentifier = true;
        fDefaults.ErrNoNonIdentifier = true;
    }
    if (!classModels) {
        fDefaults.ErrUndefinedOperation = false;
        fDefaults.ErrUnreferencedOperation = false;
        fDefaults.ErrUnreferencedAttribute = false;
    }
}
