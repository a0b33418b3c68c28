/*
 * Copies, cuts and clears the selected shapes of a class model. Cut and Copy share one Doit: it
 * builds a clipboard document with the source's settings, clones the selected shapes into it,
 * adjusts lines and images, and hands document and view to the application. Only then does
 * BeginReplace run, so a cut still finds its shapes when they are cloned. Clear goes through the
 * same replace steps without a clipboard.
 */
#include "classmodel/commands/TERDCutCopyCmd.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/commands/TERDPasteCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/ClipboardCopy.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <memory>
#include <vector>

std::unique_ptr<TERDDoc> MakeERDClipboardDocument(const TERDDoc &source)
{
    auto clip = std::make_unique<TERDDoc>(source.itsFileType);
    clip->IERDDoc(kERDClipboardKind);
    // The settings are the source's; the counts that describe the clipboard's own tables stay.
    const DiagramDocHeader own = *clip;
    // The cast assigns just the header part, but that overwrites the clipboard's own counts and
    // IDs as well, so they are saved in own and written back below.
    static_cast<DiagramDocHeader &>(*clip) = source;
    clip->FileVersion = own.FileVersion;
    clip->LastID = own.LastID;
    clip->CurrentLevel = own.CurrentLevel;
    clip->MaxID = own.MaxID;
    clip->NumberOfLevels = own.NumberOfLevels;
    clip->NumberOfIcons = own.NumberOfIcons;
    clip->NumberOfPictures = own.NumberOfPictures;
    // A copy taken from a protected document is not protected itself.
    clip->Protected = false;
    clip->Rec = source.Rec;
    clip->SetRulesText(source.RulesText());
    clip->itsFileType = source.itsFileType;
    clip->fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont;
    clip->fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
    return clip;
}

// Frees the line ends whose node stays behind, since the clipboard would otherwise refer to a
// shape it does not hold. An end with ID 0 is already free, and one on a selected node keeps its
// link.
void TERDCutCopyCmd::detachUncopiedEnds(TConnection &line) const
{
    auto detach = [&](std::int16_t &id) {
        if (id == 0 || IsShapeSelected(fERDDoc, id))
            return;
        if (NameUnattachedEnds) {
            if (const TDgmShape *node = fERDDoc.ShapeByID(id)) {
                line.SetTerminationName(node->EntryName());
                // Passes the present widths back in, so the text boxes keep their widths with the
                // new name.
                line.AdjustExtentForText(
                    static_cast<std::int16_t>(line.fDisplayNameRect.Right - line.fDisplayNameRect.Left),
                    static_cast<std::int16_t>(line.fCardinality2Rect.Right - line.fCardinality2Rect.Left),
                    static_cast<std::int16_t>(line.fTerminationNameRect.Right - line.fTerminationNameRect.Left));
            }
        }
        id = 0;
    };
    detach(line.fNode1ID);
    detach(line.fNode2ID);
    // Runs after the IDs are cleared, so the termination text is placed for the ends as they now
    // are.
    line.PosTermination();
    line.CalcExtent();
}

TERDCutCopyCmd::TERDCutCopyCmd(CommandNumber number, TERDView &view)
    : TReplaceCmd(number, &view), fERDView(view), fERDDoc(view.ERDDoc())
{}

void TERDCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    fERDView.SaveSelectionState(!copy);
    // Without an application there is no clipboard to hand the copy to, so the command is
    // cancelled.
    if (!App) {
        fCancelled = true;
        return;
    }
    // With Shift held the picture is the whole drawing area, as on paper, with the title block.
    const CopyPictureSwitches switches;
    std::unique_ptr<TERDDoc> clip = MakeERDClipboardDocument(fERDDoc);
    std::int16_t count = 0;
    SRect extent{};
    fERDDoc.GetSelectionExtent(true, count, extent);
    std::unique_ptr<TERDView> clipView = clip->MakeView();
    if (const auto [from, target] = CopyDiagramHeading(fERDDoc, *clip); target)
        target->ShowLogical = from->ShowLogical;
    SPoint origin = ClipboardOrigin(*clipView, extent);
    // A picture of paper size is the diagram's pages, the copies centred on them when asked.
    if (SPoint paper; ImageCmdMakePaperSize && CopyPaperSize(fERDDoc, paper)) {
        if (ImageCmdCenterOnPaper) {
            // Half the spare room is added to the origin: paper 800 wide and a selection 200 wide
            // shift it by 300. A selection wider than the paper gives a negative shift.
            origin.X = static_cast<std::int16_t>(origin.X + (paper.X - (extent.Right - extent.Left)) / 2);
            origin.Y = static_cast<std::int16_t>(origin.Y + (paper.Y - (extent.Bottom - extent.Top)) / 2);
        }
        clip->ClipSize = paper;
    }
    LastERDCopyOffset = origin;
    // Sized from the source's highest ID before cloning begins.
    clip->SetShapeTableSize(fERDDoc.MaxID);

    std::vector<TDgmShape *> chosen;
    for (TDgmShape *shape : CurrentDiagramShapes(fERDDoc))
        if (shape->fIsSelected)
            chosen.push_back(shape);
    TERDDoc &clipDoc = *clip;
    CloneIntoClipboard(chosen, clipDoc, origin, [&](const TDgmShape &source, TDgmShape &copyOf) {
        switch (copyOf.Typ) {
        case kUserSymbolType:
        case kPictType:
            CopyShapeImage(source, clipDoc);
            break;
        case kEntityType:
        case kRelationType:
        case kPageShapeType:
        case kIsAType:
            if (auto *node = dynamic_cast<TNode *>(&copyOf))
                KeepCopiedLines(fERDDoc, *node);
            break;
        case kConnectionType:
            if (auto *line = dynamic_cast<TConnection *>(&copyOf))
                detachUncopiedEnds(*line);
            break;
        default:
            break;
        }
    });
    // The class model's clipboard keeps the size it was made with: no fitting to what it holds.
    HandClipboardToApp(std::move(clip), std::move(clipView), fERDView, "MERD");
    BeginReplace();
    // A plain copy leaves the diagram as it was, so just a cut redraws and counts as a change.
    if (!copy) {
        RedrawView();
        fERDDoc.BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

TERDClearCmd::TERDClearCmd(TERDView &view) : TReplaceCmd(kClearCmd, &view), fERDView(view) {}

// Saves the selection as a cut does, then removes it. The document's selection flags are reset
// before the redraw, since the selected shapes have gone.
void TERDClearCmd::Doit()
{
    fERDView.SaveSelectionState(true);
    BeginReplace();
    if (fMultiDoc) {
        fMultiDoc->AnySelected = fMultiDoc->SingleSelected = false;
        RedrawView();
        fMultiDoc->BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}
