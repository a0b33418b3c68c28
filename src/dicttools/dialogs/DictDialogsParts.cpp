/*
 * Connects the dictionary dialogs to the hooks of the command, namespace, window and diagram
 * services, so callers reach a dialog through a hook and need not include its class. It has to run
 * before a command tries to open one of them, because a hook can be asked whether it is Available
 * and callers may skip or disable the feature when it is not.
 */
#include "dicttools/dialogs/DictDialogsParts.h"

#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dicttools/defaults/TDictDocumentDefaults.h"
#include "dicttools/dialogs/TApplyNamespaceDlg.h"
#include "dicttools/dialogs/TDDDefaultColors.h"
#include "dicttools/dialogs/TDictionaryDialog.h"
#include "dicttools/dialogs/TDictionarySize.h"
#include "dicttools/dialogs/TImportEntriesDlg.h"
#include "dicttools/dialogs/TReplaceEntry.h"
#include "dicttools/dialogs/TSelectTemplateDlg.h"
#include "dicttools/dialogs/TVisibleNamespaceDlg.h"

void RegisterDictionaryDialogs()
{
    RegisterDocumentDefaultsDialogs();
    DictionaryCommandHooks.DefaultColors.Register(AskDictionaryDefaultColors);
    DictionaryCommandHooks.ReplaceEntry.Register(AskReplaceEntry);
    DictionaryCommandHooks.SelectTemplate.Register(AskSelectTemplate);
    // The document argument is dropped because the dialog lists the namespaces of
    // CurrentDictionary() itself.
    DictionaryNamespaceHooks.AskApplyNamespace.Register(
        [](TDictDoc &, bool showDiagramsOption, std::string &nameSpace, bool &diagrams) {
            return AskApplyNamespaceForDictionary(showDiagramsOption, nameSpace, diagrams);
        });
    // Here too the document is dropped: the names and check states passed in are all the dialog
    // receives.
    DictionaryNamespaceHooks.AskVisibleNamespaces.Register(
        [](TDictDoc &, const std::vector<std::string> &names, std::vector<bool> &checks) {
            return AskVisibleNamespaces(names, checks);
        });
    DictionaryNamespaceHooks.AskImportEntries.Register(AskImportEntries);
    DiagramWindowHooks.AskApplyNamespace.Register(AskApplyNamespaceForDiagram);
    DictionaryWindowHooks.ShowSizeAndLocation.Register(ShowDictionarySize);
    DictionaryWindowHooks.ShowEntriesDialog.Register(AskDictionaryEntry);
}
