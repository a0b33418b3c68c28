/*
 * Hands the framework the factories for class model editing: one for clipboard documents, one for
 * the drawing sketch, and one for each editing command number. Registration builds no command or
 * document; a factory makes a new object when it is called.
 */
#include "classmodel/commands/ClassModelCommands.h"

#include "app/core/DocumentFactory.h"
#include "classmodel/model/TERDDoc.h"

#include "classmodel/commands/TERDAttrCmd.h"
#include "classmodel/commands/TERDCutCopyCmd.h"
#include "classmodel/commands/TERDPasteCmd.h"
#include "classmodel/commands/TERDSketch.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "runtime/dialogs/EditCommandNumbers.h"

void RegisterClassModelCommands()
{
    // Clipboard copies of class and data models (read back from clipboard files too).
    RegisterDocumentKind(kERDClipboardKind, [](TDocument *source, std::int16_t) -> std::unique_ptr<TDocument> {
        // A source of another type, or none, gives an empty "MERD" document, as when a clipboard
        // file is to be read in.
        if (auto *erd = dynamic_cast<TERDDoc *>(source))
            return MakeERDClipboardDocument(*erd);
        auto clip = std::make_unique<TERDDoc>("MERD");
        clip->IERDDoc(kERDClipboardKind);
        return clip;
    });
    RegisterERDSketch([](TERDView &view, std::unique_ptr<TDgmShape> newShape) -> std::unique_ptr<TCommand> {
        // With neither a new shape nor a line in progress there is nothing to sketch, so no
        // command is made.
        if (!newShape && !view.LineInProgress)
            return nullptr;
        return std::make_unique<TERDSketch>(view, std::move(newShape));
    });
    // Both property numbers share this factory; the number passed on tells the command which
    // dialog to open.
    auto properties = [](TERDView &view, CommandNumber number, bool) -> std::unique_ptr<TCommand> {
        return std::make_unique<TERDAttrCmd>(number, view);
    };
    RegisterERDViewCommand(855, properties);
    RegisterERDViewCommand(893, properties);
    auto cutCopy = [](TERDView &view, CommandNumber number, bool internalTransfer) -> std::unique_ptr<TCommand> {
        auto command = std::make_unique<TERDCutCopyCmd>(number, view);
        // On an internal transfer, line ends whose node is not copied take that node's name.
        command->NameUnattachedEnds = internalTransfer;
        return command;
    };
    RegisterERDViewCommand(kCutCmd, cutCopy);
    RegisterERDViewCommand(kCopyCmd, cutCopy);
    RegisterERDViewCommand(kClearCmd, [](TERDView &view, CommandNumber, bool) -> std::unique_ptr<TCommand> {
        return std::make_unique<TERDClearCmd>(view);
    });
    RegisterERDViewCommand(kPasteCmd,
                           [](TERDView &view, CommandNumber, bool internalTransfer) -> std::unique_ptr<TCommand> {
                               return std::make_unique<TERDPasteCmd>(view, internalTransfer);
                           });
}
