#pragma once

#include "dictionary/services/DictionaryCommandServices.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// Which detail dialog suits an entry: its kind bits first (tables, classes, flows, stores,
// externals, modules, SQL relations, events, states), then the qualifier of its name (a member's
// name is its class, a qualifier and the member: ' attribute, . operation, $ property, - event),
// then a fitting custom-field template. Dialog None: nothing fits.
DetailDialogRequest ChooseEntryDetailDialog(TDataDoc &dictionary, std::int32_t entryID, std::int16_t language);

// The dialog of a member by its name alone, for callers that name a member.
DetailDialogRequest AttributeDialogFor(const std::string &name, std::int16_t language);
DetailDialogRequest OperationDialogFor(const std::string &name, std::int16_t language);
DetailDialogRequest PropertyDialogFor(const std::string &name, std::int16_t language);
DetailDialogRequest EventDialogFor(const std::string &name, std::int16_t language);

// The details command (886): shows the chosen dialog for the entry, saving the entry form's edits
// first and showing the loaded entry again afterwards; auto-save waits while the dialog is open.
// False when nothing was shown (no fitting dialog, or the dialogs are not available: then the user
// is told).
bool ShowEntryDetails(TDataDoc &dictionary, std::int32_t entryID);

// Shows one dialog and, for member dialogs, steps through the class's members while the dialog is
// closed by its Up or Down button.
DetailDialogResult RunDetailDialog(TDataDoc &dictionary, DetailDialogRequest request);

// The member dialogs by name; nothing for a name that is no entry, except operations (138).
void ShowAttributeDetails(TDataDoc &dictionary, const std::string &name);
void ShowOperationDetails(TDataDoc &dictionary, const std::string &name);
void ShowPropertyDetails(TDataDoc &dictionary, const std::string &name);
void ShowEventDetails(TDataDoc &dictionary, const std::string &name);

// The other entry dialogs by name or ID; nothing for a name that is no entry (or ID 0), and the
// custom-field dialog only when a template fits the entry.
void ShowPropEventDetails(TDataDoc &dictionary, const std::string &name);
void ShowFlowDetails(TDataDoc &dictionary, const std::string &name);
void ShowStoreDetails(TDataDoc &dictionary, const std::string &name);
void ShowExternalEntityDetails(TDataDoc &dictionary, const std::string &name);
void ShowRelationDetails(TDataDoc &dictionary, const std::string &name);
void ShowCausalTransitionDetails(TDataDoc &dictionary, std::int32_t entryID);
void ShowCausalStateDetails(TDataDoc &dictionary, std::int32_t entryID);
void ShowCustomFieldNames(TDataDoc &dictionary, std::int32_t entryID);

// The class and entity dialogs; their fOldName. Afterwards the code windows are refreshed and the
// dictionary counts one more change.
std::string ShowClassDetails(TDataDoc &dictionary, std::int32_t entryID, bool editable);
std::string ShowEntityDetails(TDataDoc &dictionary, std::int32_t entryID);

// The pickers that dialogs call.
std::string ChooseDataType(TDataDoc &dictionary, const std::string &current);
void ChooseStereotype(std::string &name);
std::string ChooseAdaPackage(TDataDoc &dictionary, const std::string &className);

// The Notes dialog of an entry: its "Notes" section, stored on OK; its place kept in the options.
void EditEntryNotes(TDataDoc &dictionary, std::int32_t entryID);

// Whether the details (886) and notes (903), code (887), specification (889), HTML (894) and test
// (904) commands apply to the entry loaded in the dictionary window.
bool CanShowEntryDetails(TDataDoc &dictionary, CommandNumber command);

// Runs Details, Code, Specification, HTML, Notes or Test (the commands on one entry) for the entry
// a window names: the dictionary window, the browse lists and the inheritance graph answer them
// alike, each giving its own entry. False, doing nothing, for any other number.
bool RunEntryCommand(TDataDoc &dictionary, std::int32_t entryID, CommandNumber number);

// The data type picker keeps its start value here (cut to 20 characters).
extern std::string DataTypeStartValue;
