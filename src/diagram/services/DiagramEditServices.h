#pragma once

#include "app/services/NotAvailable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TDgmShape;
class TDocument;
class TMultiDoc;

// What the shared editing commands (properties, cut and paste) need of the subsystems above the
// diagram framework, with no document of theirs at hand: the current data dictionary, the
// requirement references, the stereotype picker and the object editor's operation entries.
// Each slot is registered by its subsystem at start-up; unregistered, the command goes on as the
// comment of the slot says (a name change then changes the shape only).
struct DiagramEditServices {
    // Dictionary ---------------------------------------------------------------------------------
    // True when a dictionary is current and lists the document (by its file name without folder)
    // among its document references. Unregistered: false (no dictionary is open).
    // The document's file name without folder, as a reference list records it (RecordedDocumentName).
    ServiceSlot<bool(const std::string &documentFileName)> DictionaryReferencesDocument;
    // The current dictionary's settings.
    ServiceSlot<bool()> DictionaryCaseSensitive;
    ServiceSlot<bool()> AutoRenameEntries;
    ServiceSlot<bool(const std::string &name)> DictionaryHasEntry;
    // Before entries change: saves the loaded entry's unsaved edits (asking first when the
    // dictionary's UnsavedEntryWarning is on) and marks it unedited.
    ServiceSlot<void()> SaveLoadedEntryEdits;
    // Renames the entry `oldName` to `newName`: the texts of every entry follow, the new entry
    // takes the old one's definition, composition and references (or an entry of the new name
    // stays as it is), team change records are written. With `keepOldEntry` the old entry stays,
    // because something still refers to it. Answers whether anything changed.
    ServiceSlot<bool(const std::string &oldName, const std::string &newName, bool keepOldEntry)> RenameEntry;
    // Replaces the old text by the new one in the names and fields of all entries (classes and
    // objects rename their entry group this way); false when nothing matched.
    ServiceSlot<bool(const std::string &newText, const std::string &oldText)> ReplaceTextInEntries;
    // Finds or creates the entry of the name with the dictionary type and adds a reference to the
    // document file and diagram title. False with the last-error word set on failure.
    ServiceSlot<bool(const std::string &name, std::int16_t dictionaryType, const std::string &fileName,
                     const std::string &diagramTitle)>
        DefineObjectEntry;
    // The names of the current dictionary's entries whose kind has a bit of the mask (the
    // dialogs' name lists). Unregistered: none.
    ServiceSlot<std::vector<std::string>(std::int32_t kindMask)> EntryNamesOfKinds;
    // Selects the entry in the dictionary window and shows it.
    ServiceSlot<void(const std::string &name)> SelectAndShowEntry;

    // Entry detail dialogs -----------------------------------------------------------------------
    // "Select Stereotype", opened on the text; the chosen text, or none on Cancel.
    ServiceSlot<std::optional<std::string>(const std::string &current)> SelectStereotype;

    // Object editor ------------------------------------------------------------------------------
    // Offers the entries of an object's operations after its entry was defined.
    ServiceSlot<void(TMultiDoc &document, TDgmShape &object)> AddObjectOperationEntries;
    // Renames the operation calls on the messages of a renamed object.
    ServiceSlot<void(TMultiDoc &document, TDgmShape &object, const std::string &oldName)> RenameOperationCalls;

    // Requirements -------------------------------------------------------------------------------
    // Offers to update the requirement references to a removed shape's name when it was the last
    // shape of that name.
    ServiceSlot<void(TMultiDoc &document, TDgmShape &shape)> CheckRqtReferencesOnDelete;
};

extern DiagramEditServices DiagramEditHooks;

// Whether the current dictionary lists the document among its document references: the
// registered slot, else the framework's own record of the open dictionaries and their references.
bool CurrentDictionaryReferences(const TDocument &document);
// Whether the current dictionary has an entry of the name: the registered slot, else the
// framework's dictionary hook; false when neither answers.
bool CurrentDictionaryHasEntryNamed(const std::string &name);
