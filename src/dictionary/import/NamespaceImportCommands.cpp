/*
 * Routes four command numbers of the dictionary document to the namespace functions or to a new
 * TImportDict, and answers whether their menu items may be used. The three functions list the same
 * four numbers separately, so a further command has to be added to each of them; other numbers
 * give false throughout.
 */
#include "dictionary/import/NamespaceImportCommands.h"

#include "dictionary/import/TImportDict.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/ApplyNamespace.h"

bool IsNamespaceImportCommand(CommandNumber number)
{
    return number == kApplyNamespaceCommand || number == kImportDictionaryCommand
           || number == kImportRequirementsCommand || number == kNamespaceVisibilityCommand;
}

bool DoNamespaceImportCommand(TDictDoc &document, CommandNumber number)
{
    switch (number) {
    case kApplyNamespaceCommand:
        ApplyNamespace(document);
        return true;
    case kNamespaceVisibilityCommand:
        ShowNamespaceVisibility(document);
        return true;
    // Both imports run the same class. The constructor of TImportDict takes the kind of import
    // from the document, not from the number.
    case kImportDictionaryCommand:
    case kImportRequirementsCommand:
        RunDictionaryCommand(std::make_unique<TImportDict>(document, number));
        return true;
    default:
        return false;
    }
}

bool NamespaceImportCommandEnabled(const TDictDoc &document, CommandNumber number)
{
    switch (number) {
    case kApplyNamespaceCommand:
        return document.HasSelection && ApplyNamespaceAvailable();
    case kNamespaceVisibilityCommand:
        return CurrentDictionary() && document.fState.TreeStructure && NamespaceVisibilityAvailable();
    case kImportDictionaryCommand:
        return document.IsDataDictionary() && !document.fState.isProtected && TImportDict::Available();
    case kImportRequirementsCommand:
        return !document.IsDataDictionary() && !document.fState.isProtected && TImportDict::Available();
    default:
        return false;
    }
}
