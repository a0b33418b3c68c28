/*
 * Picks the customize dialog for the language, runs it on the dictionary and counts a change if it
 * was accepted. For a team dictionary ReadCommon comes before the dialog and WriteCommon after it,
 * whether or not anything was stored. The speed buttons are set up again on both ways out.
 */
#include "codegen/dialogs/CustomizeCodeGeneration.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/ada/TCustomAdaDlg.h"
#include "entrydialogs/codesettings/TCustomCSharpJavaDlg.h"

TCustomCDlg::TCustomCDlg(QWidget *parent)
    : TCustomLanguageDlg(codelanguage::Cpp, QStringLiteral("Customize C++ Code Generation"), 10038, parent)
{}

namespace {

// Init must load the dictionary's settings before the dialog is shown. The result 1 is the
// accepted one; anything else counts as not stored.
template <class Dialog>
bool runCustomize(TDataDoc &dataDoc)
{
    Dialog dialog;
    dialog.Init(dataDoc);
    return RunModelDialog(dialog) == 1;
}

} // namespace

void CustomizeCodeGeneration(TDataDoc &dataDoc, bool ada)
{
    namespace lang = codelanguage;
    // A team dictionary is re-read first; when that fails no dialog opens.
    DictionaryTeamSessionApi *team = dataDoc.IsTeamDocument() ? dataDoc.TeamSession() : nullptr;
    if (team && !team->ReadCommon()) {
        if (FrameForm)
            FrameForm->SetupSpeedBtns();
        return;
    }
    bool stored = false;
    // The ada flag overrides the current language.
    switch (ada ? lang::Ada : CurrentLanguage) {
    case lang::Ada:
        stored = runCustomize<TCustomAdaDlg>(dataDoc);
        break;
    case lang::SQL:
        stored = runCustomize<TCustomSQLDlg>(dataDoc);
        break;
    case lang::Pascal:
        stored = runCustomize<TCustomPascalDlg>(dataDoc);
        break;
    case lang::Fortran:
    case lang::Basic:
        stored = runCustomize<TCustomBFDlg>(dataDoc);
        break;
    case lang::Java:
    case lang::Xojo:
        stored = runCustomize<TCustomJavaDlg>(dataDoc);
        break;
    case lang::PHP:
        stored = runCustomize<TCustomPhpDlg>(dataDoc);
        break;
    case lang::CSharp:
        stored = runCustomize<TCustomCSharpDlg>(dataDoc);
        break;
    default:
        stored = runCustomize<TCustomCDlg>(dataDoc);
        break;
    }
    if (stored)
        dataDoc.BumpChangeCount();
    // Also runs after Cancel, to complete what ReadCommon began.
    if (team)
        team->WriteCommon(false);
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}
