// What the framework asks of a data dictionary document through its DictionaryDocumentApi.
#include "app/services/ServiceSlot.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDictDoc.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "diagram/model/TMultiDoc.h"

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

bool TDataDoc::ShowEntriesDialog(const std::string * /*preselect*/, std::string & /*chosen*/)
{
    // The dialog belongs to the dictionary windows, which are not built yet.
    ReportNotAvailable("The Dictionary Entries dialog");
    return false;
}

std::string TDataDoc::EntryDetailsText(const std::string &name)
{
    return EntryDetailsTextOf(*this, name);
}

EntryMakeup TDataDoc::EntryMakeupOf(const std::string &name)
{
    EntryMakeup makeup;
    const std::int32_t id = FindEntryID(name);
    const TDDEntry *entry = EntryAt(id);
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
    // An entry without a Composition is a primitive; reading a Composition's notation into names
    // is not built yet, and the expansion says so rather than call the entry a primitive.
    makeup.kind = entry->Composition.empty() ? EntryMakeup::Kind::Entry : EntryMakeup::Kind::NotAvailable;
    return makeup;
}

void TDataDoc::ConfigureNewDictionary(std::int16_t /*language*/, bool /*dataModels*/, bool /*classModels*/)
{
    // The language and the verify checks are settings of the dictionary's defaults record.
    ReportNotAvailable("Setting the language and checks of a new dictionary");
}
