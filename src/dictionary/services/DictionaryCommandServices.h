#pragma once

#include "app/services/NotAvailable.h"
#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDictDoc;
class TDocument;

// What the dictionary's commands ask of the subsystems above it: the dictionary dialogs and the
// team layer (dictionary windows and tools), the entry detail dialogs and pickers, the code
// windows' Find Entry and code generation settings, the requirement documents' duplicate-target
// choice and the text reports. Each is registered by its subsystem at start-up; until then the
// commands it serves are disabled and say "not available".

// The detail dialogs that the details command chooses among.
enum class DetailDialog : std::int16_t {
    None,
    EditEntity,     // TEditEntityDlog "Entity Attributes"
    EnhancedEntity, // TEnhancedEntityDlog "Entity Attributes"
    ViewAttributes, // TViewAttrDlg "View Attributes"
    EditClass,      // TEditClassDlog "Class Attributes & Operations"
    Flow,           // TFlowDetailsDlg, captions "Flow Details: " ...
    Store,          // TFlowDetailsDlg "Store Details: "
    External,       // TFlowDetailsDlg "External Details: "
    CPlusAttribute,
    CSharpAttribute,
    JavaAttribute,
    REALbasicAttribute,
    PhpAttribute,
    SQLAttribute,
    AdaAttribute,
    StdAttribute,
    CPlusOperation,
    CSharpOperation,
    JavaOperation,
    REALbasicOperation,
    PhpOperation,
    AdaOperation,
    StdOperation,
    SQLProcedure,
    CSharpProperty,
    CSharpEvent,
    Trigger,
    PropertyEvent, // TPropEventDtlDlg "Generic Property/Event Details"
    Relation,
    CausalTransition,
    CausalState,
    CustomDetail,
};

// One showing of a detail dialog.
struct DetailDialogRequest {
    DetailDialog Dialog = DetailDialog::None;
    std::int32_t EntryID = 0;
    std::string EntryName;
    std::string Caption;
    bool Constructor = false; // operation dialogs
    bool Destructor = false;
    bool Editable = true;        // the class dialog's name field
    int TemplateNumber = 0;      // the custom-field template of CustomDetail
    std::int16_t MemberKind = 0; // 105, 103, 106 or 100 when the dialog steps through members
};

struct DetailDialogResult {
    bool Accepted = false;
    std::string OldName; // the class and entity dialogs' fOldName
};

// The Notes dialog of an entry: place and size in and out (options NotesDlgTop ...).
struct NotesDialogRequest {
    std::string Caption;
    std::string Text;
    int Top = 0, Left = 0, Height = 0, Width = 0;
};

// What the create-file dialogs ("Create Code File", "Create Specification File", "Create Test
// File") answer.
struct CreateFileAnswer {
    enum class Choice { Cancel, OpenDocument, NewDocument, ExistingDocument } Action = Choice::Cancel;
    std::string FileName;     // OpenDocument: the listed document's file name; otherwise the file chosen
    bool CodeDocument = true; // "Code Document" rather than a browse document
};

enum class DictionaryFileKind : std::int16_t { Code, Specification, Test, HTML };

struct DictionaryCommandServices {
    // Dictionary windows and tools --------------------------------------------------------------
    // "Default Colors": true on OK with the colours chosen.
    ServiceSlot<bool(TDictDoc &, std::array<SystemColor, 35> &chosen)> DefaultColors;
    // "Replace Entry": true on OK, having set DictionaryFindText, the options' ReplaceEdit and the
    // document's WholeMatch and EntryGroup.
    ServiceSlot<bool(TDictDoc &)> ReplaceEntry;
    // "Document Defaults" of a data dictionary or a requirement document.
    ServiceSlot<void(TDictDoc &)> DocumentDefaults;
    // "Document References": true when the document is to be saved afterwards.
    ServiceSlot<bool(TDictDoc &)> DocumentReferences;
    // "Document To XML" for a dictionary or requirement document exported without a file name:
    // the file to write (proposed name given), empty when nothing is to be written.
    ServiceSlot<platform::FilePath(TDictDoc &, const platform::FilePath &proposedName)> AskDictionaryToXML;
    // "Select Template": true on OK with the chosen text template's number (1 to 100).
    ServiceSlot<bool(TDictDoc &, int &templateNumber)> SelectTemplate;
    // "Custom Details Templates".
    ServiceSlot<void(TDictDoc &)> CustomDetailsTemplates;
    // "Customize Verify Reports" (command 538).
    ServiceSlot<void(TDataDoc &)> CustomizeVerifyReports;
    // "Verify Requirements" on a dictionary or requirement document: the range and the report's
    // delivery chosen; true on OK.
    ServiceSlot<bool(TDictDoc &)> ShowVerifyRqtDialog;
    // The team layer's common state: re-read before a team command (false refuses it), written
    // back after it with the time stamp bumped.
    ServiceSlot<bool(TDictDoc &)> ReadTeamCommon;
    ServiceSlot<void(TDictDoc &)> WriteTeamCommon;

    // Entry detail dialogs ----------------------------------------------------------------------
    ServiceSlot<DetailDialogResult(TDataDoc &, const DetailDialogRequest &)> ShowDetailDialog;
    ServiceSlot<bool(TDataDoc &, NotesDialogRequest &)> ShowNotesDialog;
    // "Select Data Type": the chosen name, empty on Cancel.
    ServiceSlot<std::string(TDataDoc &, const std::string &current)> SelectDataType;
    // "Select Stereotype": true on OK with the name replaced.
    ServiceSlot<bool(std::string &name)> SelectStereotype;
    // "Select Ada Package": the chosen class name, empty on Cancel.
    ServiceSlot<std::string(TDataDoc &, const std::string &className)> SelectAdaPackage;
    // "Create Code File" and its specification and test forms, with the label "Entry: " + name.
    ServiceSlot<CreateFileAnswer(TDataDoc &, DictionaryFileKind, const std::string &label)> CreateEntryFile;
    // "Select HTML File": the index of the chosen path, -1 on Cancel.
    ServiceSlot<int(const std::string &label, const std::vector<std::string> &names)> SelectHTMLFile;

    // Code windows and code generation ----------------------------------------------------------
    // "Find Entry" for a dictionary or requirement document.
    ServiceSlot<void(TDictDoc &)> FindEntry;
    // The code generation settings (command 547; Ada or the other languages).
    ServiceSlot<void(TDataDoc &, bool ada)> CustomizeCodeGeneration;
    // A new, empty code, browse, specification or test window saved under a name the user
    // chooses (proposed name given); the file name without folder, empty when cancelled.
    ServiceSlot<std::string(TDataDoc &, const std::string &fileType, const std::string &proposedName)>
        NewEntryFileWindow;
    // The code window's "Paste Key": false when the user declines.
    ServiceSlot<bool(TDataDoc &, const std::string &fileName)> PasteKeyInWindow;

    // Requirement documents -----------------------------------------------------------------------
    // "Duplicate References, Select Target": the index of the chosen name, -1 on Cancel.
    ServiceSlot<int(const std::vector<std::string> &names)> SelectDuplicateTarget;
    // Recomputes the current requirement document's list after a dictionary came or went.
    ServiceSlot<void()> RefreshRequirementList;
    // The current requirement document's part of the offer to reference a document saved under
    // a new name, made after the dictionary's own.
    ServiceSlot<void(TDocument &document)> OfferRequirementReferences;

    // Text reports ----------------------------------------------------------------------------------
    // The dictionary text reports 522 and 523 in the text window.
    ServiceSlot<void(TDataDoc &, CommandNumber)> TextReport;
};

extern DictionaryCommandServices DictionaryCommandHooks;

// Puts the slots back to unregistered (tests).
void ResetDictionaryCommandHooks();
