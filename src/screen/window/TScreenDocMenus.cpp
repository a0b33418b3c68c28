// The screen document's menus and what it makes above itself: its view, its clipboard commands and
// the edit rules the shared mouse commands ask. They stand with the window, since they reach the
// view, the commands and the dialogs the document itself knows nothing of.

#include "screen/document/TScreenDoc.h"

#include "app/core/CommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/commands/TReplaceCmd.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "screen/view/ScreenCommands.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/view/ScreenEditRules.h"
#include "screen/view/TScreenView.h"

// Menus ---------------------------------------------------------------------------------------------

namespace {

// Null when the document has no view or one of another kind; the menu cases then do nothing.
TScreenView *screenView(TScreenDoc &document)
{
    return dynamic_cast<TScreenView *>(document.fViewLink);
}

// Passes ownership to the application. A null command is ignored, and without an application the
// command is destroyed unposted.
void post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

} // namespace

void TScreenDoc::DoSetupMenus()
{
    // The base sets its items first, so the calls below have the last word on the commands they
    // enable.
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    EnableCommand(kDocumentDefaultsCmd, true);
    EnableCommand(kCustomizeReportsCmd, true);
    EnableDiagramReportCommands(*this, {kVerifyReferencesCommand, cmdMerge},
                                {kVerifyDiagramCommand, kListDiagramsCommand},
                                "The reports of screen models are not available in this version of Quorvane.");
}

// A number is offered to the shared report and levelled-document handlers first, then to the
// switch, and to the base only if none of them took it. A new case here is therefore never reached
// for a number that one of the shared handlers already answers.
void TScreenDoc::DoMenuCommand(CommandNumber number)
{
    // Parent Diagram is the diagram document's.
    if (DoDiagramReportCommand(*this, number,
                               {kVerifyReferencesCommand, cmdMerge, kVerifyDiagramCommand,
                                kVerifyRequirementReferencesCommand, kListDiagramsCommand})
        || DoLevelledDocumentCommand(*this, number, ParentDiagramShown::ByDocument))
        return;
    switch (number) {
    case kSizeAndLocationCmd:
        // The pending command is settled before the dialog opens. This case calls the dialog
        // directly, while the two below post a command.
        if (App)
            App->CommitLastCommand();
        ShowScreenDocSize(*this);
        return;
    case kCustomizeReportsCmd:
        // Without a screen view nothing is posted, yet the case still returns, so the base does
        // not see the number.
        if (TScreenView *view = screenView(*this))
            post(std::make_unique<TScreenErrDlog>(*view));
        return;
    case kDocumentDefaultsCmd:
        if (TScreenView *view = screenView(*this))
            post(std::make_unique<TScreenDefaults>(*view));
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TScreenView> TScreenDoc::MakeView()
{
    return MakeKindView<TScreenView>(*this);
}

// The same view as MakeView, handed over as the base type for callers that do not know the kind.
std::unique_ptr<TView> TScreenDoc::MakeModelView()
{
    return MakeView();
}

// The caller owns the command. A view that is no screen view gives null, so the result has to be
// tested before use.
std::unique_ptr<TCommand> TScreenDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *screen = dynamic_cast<TScreenView *>(&view);
    if (!screen)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        // Copy and Delete share this class and differ in the command number passed, kCopyCmd or
        // kClearCmd; Clear has a class of its own.
        return std::make_unique<TScreenCutCopyCmd>(kCopyCmd, *screen);
    case ClipboardCommand::Paste:
        // The flag is inverted on the way: a transfer passes false, an ordinary paste true.
        return std::make_unique<TScreenPasteCmd>(*screen, !transfer);
    case ClipboardCommand::Clear:
        return std::make_unique<TScreenClearCmd>(*screen);
    case ClipboardCommand::Delete:
        // The selection goes to a clipboard document and off the diagram.
        return std::make_unique<TScreenCutCopyCmd>(kClearCmd, *screen);
    }
    return nullptr;
}

// Kind hooks ----------------------------------------------------------------------------------------

DiagramEditRules *TScreenDoc::EditRules()
{
    // Made on the first call and kept, so later calls return the same object. The document owns it
    // and the caller must not delete it; the rules refer back to this document.
    if (!fEditRules)
        fEditRules = std::make_unique<ScreenEditRules>(*this);
    return fEditRules.get();
}
