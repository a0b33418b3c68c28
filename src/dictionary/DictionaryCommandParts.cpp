/*
 * Connects diagram windows and the dictionary window's menu to the code that carries out their
 * requests. The diagram hooks receive entry names, look up the current dictionary at the moment of
 * the call and turn the name into an id, where 0 means no such entry. The menu handlers work on
 * the document they are given instead of the current one.
 */
#include "dictionary/DictionaryCommandParts.h"

#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/import/NamespaceImportCommands.h"
#include "dictionary/view/TDictView.h"

namespace {

// True means that the entry was found and its opener was called, not that a file was opened; the
// openers report nothing back here.
bool openEntryFile(const std::string &name, EntryFileKind kind)
{
    TDataDoc *dictionary = CurrentDictionary();
    // A missing dictionary also gives id 0, so the one test below covers both cases before the
    // pointer is dereferenced.
    const std::int32_t id = dictionary ? dictionary->FindEntryID(name) : 0;
    if (id == 0)
        return false;
    switch (kind) {
    case EntryFileKind::Code:
        OpenEntryCode(*dictionary, id);
        break;
    case EntryFileKind::Specification:
        OpenEntrySpec(*dictionary, id);
        break;
    case EntryFileKind::Test:
        OpenEntryTest(*dictionary, id);
        break;
    case EntryFileKind::HTML:
        OpenEntryHTML(*dictionary, id);
        break;
    case EntryFileKind::Notes:
        EditEntryNotes(*dictionary, id);
        break;
    }
    return true;
}

} // namespace

void RegisterDictionaryCommandParts()
{
    DiagramWindowHooks.OpenEntryFile.Register(openEntryFile);
    DiagramWindowHooks.EntryHasSpecification.Register([](const std::string &name, bool &found) {
        TDataDoc *dictionary = CurrentDictionary();
        const std::int32_t id = dictionary ? dictionary->FindEntryID(name) : 0;
        found = id != 0;
        // The two results differ: false with found set means the entry exists but has no SPEC
        // file, false with found clear means there is no entry.
        return found && FindEntryFile(*dictionary, false, id, false, "SPEC").Found;
    });
    // The dictionary window's commands that these parts carry out, for every dictionary document
    // (a data dictionary also reaches them through its own menus first).
    for (const CommandNumber number : {CommandNumber(402), CommandNumber(406), CommandNumber(854), CommandNumber(863)})
        RegisterDictionaryMenuCommand(number, [number](TDictDoc &document) {
            RunDictionaryCommand(MakeDictionaryCommand(number, document.DictView(), document));
        });
    RegisterDictionaryMenuCommand(857, [](TDictDoc &document) { PasteTemplateIntoDefinition(document); });
    // The number is captured by value because the loop variable is gone by the time a handler
    // runs.
    for (const CommandNumber number : {CommandNumber(408), CommandNumber(524), CommandNumber(531), CommandNumber(1863)})
        RegisterDictionaryMenuCommand(number,
                                      [number](TDictDoc &document) { DoNamespaceImportCommand(document, number); });
    DiagramEditHooks.ReplaceTextInEntries.Register([](const std::string &newText, const std::string &oldText) {
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return false;
        // Both here and in the hook the new text comes before the old one; two strings swapped by
        // mistake would still compile.
        return ReplaceTextInEntries(*dictionary, newText, oldText, true, false, false, true, true).AnyMatched;
    });
}
