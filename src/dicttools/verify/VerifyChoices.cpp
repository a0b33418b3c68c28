/*
 * Maps each verify check to the dictionary field that holds it, and lets the user edit the whole
 * set. The row tables give accessors that return references, so the same row serves
 * ReadVerifyChoices and WriteVerifyChoices. CustomizeVerifyReports copies the fields into a
 * VerifyChoices value, passes that to the registered dialog and copies it back only on OK. For a
 * team dictionary, this happens between ReadCommon and WriteCommon of its session.
 */
#include "dicttools/verify/VerifyChoices.h"

#include "app/core/AppGlobals.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "runtime/messages/MsgB.h"

const std::array<VerifyCheckRow, kVerifyChecks> &VerifyCheckRows()
{
// The lambda captures nothing, so it converts to the plain function pointer in VerifyCheckRow. The
// field argument may be a nested path, which lets rows reach into fDefaults as well as fState.
#define QV_CHECK(box, caption, field)                                                                                  \
    VerifyCheckRow                                                                                                     \
    {                                                                                                                  \
        box, caption, [](TDataDoc &d) -> bool & { return d.field; }                                                    \
    }
    // A row's position is its index in VerifyChoices and the number that VerifyTypesRow::Check
    // refers to. Inserting or moving a row shifts both, so the numbers in VerifyTypesRows must
    // follow.
    static const std::array<VerifyCheckRow, kVerifyChecks> rows = {
        QV_CHECK("UnusedEntryCheckBox", "Unused Entry", fDefaults.ErrUnusedEntry),
        QV_CHECK("UndefinedEntryInCompositionCheckBox", "Undefined Entry In Composition",
                 fDefaults.ErrUndefinedEntryNameInComposition),
        QV_CHECK("MismatchingObjectTypeCheckBox", "Mismatching Object Type", fDefaults.ErrMismatchingObjectType),
        QV_CHECK("EmptyDefinitionCheckBox", "Empty Definition Field", fDefaults.ErrEmptyDefinitionField),
        QV_CHECK("EntityWithRepeatingGroupCheckBox", "Entity With Repeating Group", fDefaults.ErrRepeatingGroup),
        QV_CHECK("EntityWithoutIdentifierCheckBox", "Entity Without Primary Key", fDefaults.ErrNoIdentifier),
        QV_CHECK("EntityWithoutNonIdentifierDataCheckBox", "Entity Without Non-Identifier Data",
                 fDefaults.ErrNoNonIdentifier),
        QV_CHECK("ClassWithUndefinedOperationCheckBox", "Class With Undefined Operation",
                 fDefaults.ErrUndefinedOperation),
        QV_CHECK("UnreferencedClassOperationCheckBox", "Unreferenced Class Operation",
                 fDefaults.ErrUnreferencedOperation),
        QV_CHECK("UnreferencedClassAttributeCheckBox", "Unreferenced Class Attribute",
                 fDefaults.ErrUnreferencedAttribute),
        QV_CHECK("EntryWithoutCodeCheckBox", "Entry Without Code", fDefaults.ErrEntryNoCode),
        QV_CHECK("EntryWithoutSpecCheckBox", "Entry Without Specification", fDefaults.ErrEntryNoSpec),
        QV_CHECK("EntryWithoutTestCheckBox", "Entry Without Test", fDefaults.ErrEntryNoTest),
        QV_CHECK("EntryWithoutDetailCheckBox", "Entry Without Detail", fDefaults.ErrEntryNoDetail),
        QV_CHECK("EntryWithoutNoteCheckBox", "Entry Without Notes", fDefaults.ErrEntryNoNote),
        QV_CHECK("SQLElementWithNoDescriptionCheckBox", "SQL Element With No Description",
                 fDefaults.ErrSQLElementNoDescription),
        QV_CHECK("SQLElementWithNoCodeCheckBox", "SQL Element With No Code", fDefaults.ErrSQLElementNoCode),
        QV_CHECK("EntryUndefinedNamespaceCheckBox", "Entry With Undefined Namespace",
                 fState.ErrEntryUndefinedNamespace),
    };
#undef QV_CHECK
    return rows;
}

const std::array<VerifyTypesRow, 5> &VerifyTypesRows()
{
    // The second value counts check rows from 0: 10 is "Entry Without Code" and 14 is "Entry
    // Without Notes".
    static const std::array<VerifyTypesRow, 5> rows = {{
        {"CodeTypesButton", 10, [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrCodeTypes; }},
        {"SpecTypesButton", 11, [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrSpecTypes; }},
        {"TestTypesButton", 12, [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrTestTypes; }},
        {"DetailTypesButton", 13, [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrDetailTypes; }},
        {"NoteTypesButton", 14, [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrNoteTypes; }},
    }};
    return rows;
}

// Returns a copy, so edits to the choices leave the dictionary alone until WriteVerifyChoices is
// called.
VerifyChoices ReadVerifyChoices(TDataDoc &dictionary)
{
    VerifyChoices choices{};
    for (std::size_t i = 0; i < choices.size(); ++i)
        choices[i] = VerifyCheckRows()[i].Field(dictionary);
    return choices;
}

// Overwrites every check field, changed or not; the change count is left to the caller.
void WriteVerifyChoices(TDataDoc &dictionary, const VerifyChoices &choices)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        VerifyCheckRows()[i].Field(dictionary) = choices[i];
}

void CustomizeVerifyReports(TDataDoc &dictionary)
{
    // Taken by reference, so the slot itself is tested and called. The test comes before any team
    // work, so a missing dialog leaves the shared state untouched.
    ServiceSlot<bool(TDataDoc &, VerifyChoices &)> &show = DictToolsWindowHooks.ShowCustomizeVerifyReports;
    if (!show.Available()) {
        ReportNotAvailable("Customize Verify Reports");
        return;
    }
    // Stays null for a dictionary of one user; the later steps use that to tell the two cases
    // apart.
    DictionaryTeamSessionApi *session = nullptr;
    if (dictionary.IsTeamDocument()) {
        session = dictionary.TeamSession();
        if (!session) {
            ReportNotAvailable("Sharing a team dictionary");
            return;
        }
        // The team layer has told the user why the shared state cannot be had now.
        if (!session->ReadCommon())
            return;
    }
    // Cleared so that the check after the dialog reports only an error raised from here on, not
    // one left by earlier work.
    LastError = 0;
    VerifyChoices choices = ReadVerifyChoices(dictionary);
    const bool ok = show(dictionary, choices);
    if (ok) {
        // Only a dictionary without a session counts the change here; for a team dictionary,
        // WriteCommon is told through its argument.
        if (!session)
            dictionary.BumpChangeCount();
        WriteVerifyChoices(dictionary, choices);
    }
    // Reset after showing, so the same error is not reported again by a later check.
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    if (TDictView *view = dictionary.DictView())
        view->Draw();
    // Runs on Cancel too, with false, so each successful ReadCommon is matched by a WriteCommon.
    // It must follow WriteVerifyChoices, so that the new choices are already in the dictionary.
    if (session)
        session->WriteCommon(ok);
}
