/*
 * Registers the class and data model commands by number, each with a function that builds the
 * command on the document's open view. Most go through one template that runs the command on the
 * spot and then drops it. Foreign key generation is handed to the application instead, and the
 * parent attachments command is registered with the view, which receives it built but not yet run.
 */
#include "classmodel/doccommands/ModelGenerationCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/doccommands/ModelDocumentCommands.h"
#include "classmodel/generation/TDataModelFromDD.h"
#include "classmodel/generation/TGenerateDgm.h"
#include "classmodel/generation/TGenerateForeignKeys.h"
#include "classmodel/generation/TGeneratePhysicalModel.h"
#include "classmodel/generation/TModelFromAda.h"
#include "classmodel/generation/TModelFromDictionary.h"
#include "classmodel/generation/TModelFromNamespace.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "runtime/messages/MsgB.h"

#include <memory>

namespace {

// Runs a command that needs the document's view; a document without one (no window) says so.
template <class Command, class... Arguments>
void RunWithView(TERDDoc &document, CommandNumber, Arguments... arguments)
{
    // The cast gives null both when no view is linked and when the linked view is of another kind,
    // so one test covers both.
    auto *view = dynamic_cast<TERDView *>(document.fViewLink);
    if (!view) {
        CustomMessage = "This command is not available: the document has no open window.";
        LastError = kCustomMessage;
        ShowLastError();
        // The global error is cleared once shown, so later code does not take this notice for a
        // failure of its own.
        LastError = 0;
        return;
    }
    // The command lives only until Doit returns, so nothing may keep a pointer to it.
    Command command(*view, arguments...);
    command.Doit();
}

} // namespace

void RegisterModelGenerationCommands()
{
    RegisterERDDocumentCommand(TDataModelFromDD::kNumber, RunWithView<TDataModelFromDD>);
    RegisterERDDocumentCommand(TModelFromNamespace::kNumber, RunWithView<TModelFromNamespace>);
    RegisterERDDocumentCommand(TGenerateDgm::kNumber, RunWithView<TGenerateDgm>);
    RegisterERDDocumentCommand(TModelFromDictionary::kNumber, RunWithView<TModelFromDictionary>);
    RegisterERDDocumentCommand(TModelFromAda::kNumber, RunWithView<TModelFromAda>);
    RegisterERDDocumentCommand(TGeneratePhysicalModel::kNumber, RunWithView<TGeneratePhysicalModel>);
    // Foreign Keys can be undone: it stays the last command.
    RegisterERDDocumentCommand(TGenerateForeignKeys::kNumber, [](TERDDoc &document, CommandNumber) {
        auto *view = dynamic_cast<TERDView *>(document.fViewLink);
        if (!view) {
            // Called only for its message: without a view the template returns before it builds a
            // command.
            RunWithView<TGenerateForeignKeys>(document, TGenerateForeignKeys::kNumber, true);
            return;
        }
        auto command = std::make_unique<TGenerateForeignKeys>(*view, true);
        if (App) {
            // Ownership passes to the application here; `command` is empty afterwards and must not
            // be used.
            App->PostCommand(std::move(command));
            App->CompleteCommand(LastMousePoint);
        } else {
            command->Doit();
        }
    });
    RegisterERDDocumentCommand(TERDDefaults::kNumber, RunWithView<TERDDefaults>);
    RegisterERDDocumentCommand(TERDErrDlog::kNumber, RunWithView<TERDErrDlog>);
    RegisterERDViewCommand(TConnectionsFromParent::kNumber,
                           [](TERDView &view, CommandNumber, bool) -> std::unique_ptr<TCommand> {
                               return std::make_unique<TConnectionsFromParent>(view);
                           });
}
