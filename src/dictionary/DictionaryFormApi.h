#pragma once

#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "runtime/records/QvTypes.h"

#include <functional>
#include <optional>
#include <string>

class TDataDoc;
class TDictDoc;

// What the dictionary document asks of its window's entry form, of the team layer's shared state
// and of the inheritance windows: the parts built above the dictionary implement these and attach
// them to one document (the form as its window, the team object as its team file). A document
// without them has no such window, and the commands that need one say that they are not available.

// The entry form on the right of the dictionary window: the Name field, the Composition,
// Definition and References fields, the Save and Delete buttons and the name history. The window
// makes its entry list with TDictDoc::MakeEntryListView.
class DictionaryFormApi : public DictionaryWindowApi {
public:
    // The Name field as typed.
    virtual std::string NameText() const = 0;
    virtual void SetNameText(const std::string &name) = 0;
    // Fills the Composition, References and Definition fields (CR line ends; the form shows them
    // as it likes).
    virtual void SetEntryFormTexts(const EntryFormTexts &texts) = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;
    virtual void SetDeleteEnabled(bool enabled) = 0;
    virtual void FocusNameField() = 0;
    // The Composition, Definition and References fields show their first lines.
    virtual void ScrollFieldsToTop() = 0;
    // Records a name in the window's back/forward history.
    virtual void HistoryAdd(const std::string &name) = 0;
    // Opens the window's entry-name dialog (requirement documents ask for a new entry's name).
    virtual void DoEntryNameBtnClick() = 0;
    // Clears the window's "changed" mark after an entry was loaded.
    virtual void ClearChangedMark() {}
    // The Definition field is edited only through the definition dialog (requirement documents
    // with NamedSectionDialog on).
    virtual void SetDefinitionReadOnly(bool /*readOnly*/) {}
    // Restores the window when minimised and brings it to the front.
    virtual void BringToFront() {}

    // The Edit menu on the focused field ---------------------------------------------------------
    struct EditFieldState {
        bool isEditField = false; // the focused control is the Name field or a text field
        bool canUndo = false;
        bool hasSelection = false;
        bool canPaste = false; // the clipboard holds text
    };
    virtual EditFieldState ActiveEditField() const = 0;
    // The selected text of the focused field when that field is the Composition or the Definition
    // (Show Entry takes an entry name from it); none while any other control has the focus.
    virtual std::optional<std::string> SelectedEntryFieldText() const = 0;
    // Undo (101), Cut (103), Copy (104), Paste (105), Delete (106) or Select All (110) on the
    // focused field.
    virtual void RunEditCommand(CommandNumber number) = 0;
};

// The shared state of a team document, beside the team file of DictionaryTeamApi: the team
// object implements both.
class DictionaryTeamSessionApi {
public:
    virtual ~DictionaryTeamSessionApi() = default;
    // Re-reads the shared common state before an edit; false: editing is not allowed now.
    virtual bool ReadCommon() = 0;
    // Writes the common state back, bumping its time stamp when asked.
    virtual void WriteCommon(bool bumpTimeStamp) = 0;
};

// An open inheritance window of a data dictionary.
class DictionaryInheritanceWindowApi {
public:
    virtual ~DictionaryInheritanceWindowApi() = default;
    // The dictionary changed: the window lists its classes again.
    virtual void UpdateClassList() = 0;
    // The dictionary's window closes: the inheritance window closes and frees itself (its slot
    // was already emptied).
    virtual void CloseWindow() {}
};

// True while the model conversion of the dictionary tools runs; member deletion then asks nothing.
extern bool ConversionInProgress;

// The menu commands of the dictionary window that the dictionary's command, namespace and import
// parts carry out (402 Replace, 406 Find, 408 Apply Namespace, 524 and 531 Import, 854 Document
// Defaults, 857 Template, 863 Document References, 1863 Namespace Visibility). The document
// enables them by its own rule; one that nobody registered says that it is not available.
using DictionaryMenuHandler = std::function<void(TDictDoc &)>;
void RegisterDictionaryMenuCommand(CommandNumber number, DictionaryMenuHandler handler);
void UnregisterDictionaryMenuCommand(CommandNumber number);
// The registered handler; empty when none.
DictionaryMenuHandler DictionaryMenuCommand(CommandNumber number);

// Puts the slots, the registered menu commands and ConversionInProgress back (tests).
void ResetDictionaryWindowHooks();
