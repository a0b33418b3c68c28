#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDocument;

// What a code, browse, specification or test window (built above the dictionary) offers the
// dictionary that serves it. The window's document derives from this; a document that does not
// is no code window to the dictionary.
class DictionaryCodeWindowApi {
public:
    virtual ~DictionaryCodeWindowApi() = default;
    // fDataDict: the dictionary the window serves (null: none). Binding a browse window also makes
    // its class list show that dictionary (null: the window's own document).
    virtual TDataDoc *BoundDictionary() const = 0;
    virtual void BindDictionary(TDataDoc *dictionary) = 0;
    // Browse windows: the entry selected in the class list (0: none), its attribute and operation
    // selections, and the rebuilding of the lists.
    virtual std::int32_t SelectedClass() const { return 0; }
    virtual void SetSelectedClass(std::int32_t /*entryID*/) {}
    virtual void ClearAttrOperSelects() {}
    virtual void UpdateBrowseWindow(bool /*refresh*/) {}
    // Brings the window to the front (restoring it when minimised), finds the key from the start
    // of the text and selects it; false when the key is not there.
    virtual bool ShowKey(const std::string &key, bool caseSensitive) = 0;
    // Browse windows select the entry in their lists.
    virtual void PositionBrowseLists(std::int32_t /*entryID*/) {}
    // "Paste Key" at the caret; false when the user declines.
    virtual bool DoPasteKey(const std::string & /*key*/) { return false; }
};

// The open documents that are code windows to the dictionary, oldest first.
std::vector<TDocument *> OpenCodeWindows();
DictionaryCodeWindowApi *CodeWindowOf(TDocument *document);

// Whether the window's file (its name without folder) is one of the dictionary's document
// references of kind BROW, CODE, SPEC or TEST. The dictionary being updated decides, so that a
// second open dictionary never binds or unbinds the windows of the first.
bool IsDictionaryCodeFile(const TDataDoc &dictionary, const TDocument &window);
// Whether the dictionary references the document (by file name without folder, any kind).
bool DictionaryReferencesDocument(const TDataDoc &dictionary, const TDocument &document);

// Binds every open code window the dictionary references as a code file, unbinds the others it
// references, and rebuilds the browse windows' lists.
void UpdateCodeWindows(TDataDoc &dictionary, bool refresh);
// Forgets the class, attribute and operation selections of the dictionary's browse windows.
void ClearCodeWindowSelections(TDataDoc &dictionary);
// A browse window (any) whose class selection is oldID selects newID instead.
void ReplaceCodeWindowEntry(std::int32_t oldID, std::int32_t newID);
// The dictionary's browse windows drop a class selection whose entry is gone.
void DropDeletedCodeWindowEntries(TDataDoc &dictionary);
// Every code window forgets its dictionary (a dictionary is going away); browse windows also drop
// their class selection and rebuild their lists.
void UnbindAllCodeWindows();
