#include "diagram/commands/SharedEditCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/dialogs/TIconEditor.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"

bool CanDoSharedEditCommand(const TMultiView &view, CommandNumber number)
{
    switch (number) {
    case kPropertiesCommand:
        return view.MultiDoc && view.MultiDoc->SingleSelected && view.MultiDoc->SelectedShape;
    case kIconManagerCommand:
        return view.MultiDoc != nullptr;
    default:
        return false;
    }
}

bool DoSharedEditCommand(TMultiView &view, CommandNumber number)
{
    if (!CanDoSharedEditCommand(view, number))
        return false;
    if (number == kIconManagerCommand) {
        ManageIcons(view.Doc());
        return true;
    }
    auto command = std::make_unique<TAttrCmd>(number, &view);
    if (App) {
        App->PostCommand(std::move(command));
    } else {
        command->Doit();
        if (command->fDoneIt)
            command->Commit();
    }
    return true;
}
