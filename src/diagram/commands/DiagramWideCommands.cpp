/*
 * Turns a menu's command number into a command object for the caller to post. IsDiagramWideCommand
 * decides which numbers are known, and MakeDiagramWideCommand checks it first, so a new command
 * has to be added to both functions. Some cases show a dialog before the command is made, and the
 * title block is edited on the spot with no command at all. A null answer can therefore mean an
 * unknown number, a cancelled dialog, a refusal or work already done.
 */
#include "diagram/commands/DiagramWideCommands.h"

#include "app/core/ReadOnlyGuard.h"
#include "app/core/TView.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/commands/TDgmParams.h"
#include "diagram/commands/TDoAlignment.h"
#include "diagram/commands/TDoColorBox.h"
#include "diagram/commands/TFrontBack.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TRecolorCmd.h"
#include "diagram/commands/TRenumberObjects.h"
#include "diagram/dialogs/TAlignForm.h"
#include "diagram/dialogs/TTitleBlockDlg.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/base/TDgmShape.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"

bool IsDiagramWideCommand(CommandNumber number)
{
    switch (number) {
    case kPickColorMenuCommand:
    case kFindNextCommand:
    case kFindCommand:
    case kTitleBlockCommand:
    case kBringToFrontCommand:
    case kSendToBackCommand:
    case kRenumberCommand:
    case kDiagramParametersCommand:
    case kCollapseCommand:
    case kAlignmentPaletteCommand:
    case kObjectSizePaletteCommand:
    case kDefaultColorCommand:
    case kRecolorCommand:
    case kBackgroundColorMenuCommand:
        return true;
    default:
        // Both ranges include their ends: 2010 to 2017 align and 2020 to 2025 size, while 2018 and
        // 2019 belong to neither.
        return (number >= kFirstAlignCommand && number <= kLastAlignCommand)
               || (number >= kFirstSizeCommand && number <= kLastSizeCommand);
    }
}

std::unique_ptr<TCommand> MakeDiagramWideCommand(CommandNumber number, TView *view, SystemColor colour)
{
    // A null view leaves doc null, so the test below ends the call before the view is used.
    TMultiDoc *doc = view ? AsMultiDoc(view->fDocument) : nullptr;
    if (!doc || !IsDiagramWideCommand(number))
        return nullptr;
    // The two ranges are settled ahead of the switch, whose labels name single numbers; here the
    // number itself tells the command which alignment to do.
    if (number >= kFirstAlignCommand && number <= kLastAlignCommand)
        return std::make_unique<TDoAlignment>(number, view);
    if (number >= kFirstSizeCommand && number <= kLastSizeCommand)
        return std::make_unique<TDoObjectSize>(number, view);
    switch (number) {
    case kRecolorCommand:
        return std::make_unique<TRecolorCmd>(colour, view);
    case kPickColorMenuCommand: {
        TColorPaletteDlg *raw = nullptr;
        std::unique_ptr<TColorPaletteDlg> palette(CreateDialogForm(raw));
        // Accepting the palette without a colour, an ID below 1, is treated like cancelling it.
        if (palette->exec() != QDialog::Accepted || palette->fColorID < 1)
            return nullptr;
        // The colour comes from the palette, and the `colour` argument plays no part here, unlike
        // in the 1832 case above.
        return std::make_unique<TRecolorCmd>(PaletteSystemColor(palette->fColorID), view);
    }
    case kBackgroundColorMenuCommand:
        return std::make_unique<TBackgroundColorCmd>(view);
    case kDefaultColorCommand:
        return std::make_unique<TDoColorBox>(number, view);
    case kBringToFrontCommand:
    case kSendToBackCommand:
        return std::make_unique<TFrontBack>(number, view);
    case kRenumberCommand:
        return std::make_unique<TRenumberObjects>(number, view);
    case kDiagramParametersCommand:
        return std::make_unique<TDgmParams>(number, view, false);
    case kFindCommand:
    case kFindNextCommand:
        return std::make_unique<TGotoCommand>(number, view);
    case kCollapseCommand:
        // The number is known, so its menu item may be enabled, yet the answer is null when the
        // command is not offered for this document.
        if (!TDgmCollapseCommand::Offered(*doc))
            return nullptr;
        return std::make_unique<TDgmCollapseCommand>(number, view);
    case kAlignmentPaletteCommand:
        // Posted also after Cancel (number 0): it then moves nothing.
        return std::make_unique<TDoAlignment>(AskAlignment(), view);
    case kObjectSizePaletteCommand:
        // The command receives the number chosen in the palette, not 907 itself.
        return std::make_unique<TDoObjectSize>(AskObjectSize(), view);
    case kTitleBlockCommand:
        // The dialog edits the title block, from the menu or a double click on it.
        if (RefuseChangeToReadOnly(doc))
            return nullptr;
        // The change count rises only when the dialog reports true, so leaving it otherwise does
        // not count as a change.
        if (RunTitleBlockDialog(*doc))
            doc->BumpChangeCount();
        return nullptr;
    default:
        return nullptr;
    }
}
