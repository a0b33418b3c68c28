#include "classmodel/commands/TERDCutCopyCmd.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/commands/TERDPasteCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/ClipboardCopy.h"
#include "diagram/commands/DiagramPictureSwitches.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr std::int16_t kClipboardDocumentCommand = 1017;

} // namespace

std::unique_ptr<TERDDoc> MakeERDClipboardDocument(const TERDDoc &source)
{
    auto clip = std::make_unique<TERDDoc>(source.itsFileType);
    clip->IERDDoc(kClipboardDocumentCommand);
    // The settings are the source's; the counts that describe the clipboard's own tables stay.
    const DiagramDocHeader own = *clip;
    static_cast<DiagramDocHeader &>(*clip) = source;
    clip->FileVersion = own.FileVersion;
    clip->LastID = own.LastID;
    clip->CurrentLevel = own.CurrentLevel;
    clip->MaxID = own.MaxID;
    clip->NumberOfLevels = own.NumberOfLevels;
    clip->NumberOfIcons = own.NumberOfIcons;
    clip->NumberOfPictures = own.NumberOfPictures;
    clip->Protected = false;
    clip->Rec = source.Rec;
    clip->SetRulesText(source.RulesText());
    clip->itsFileType = source.itsFileType;
    clip->fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont;
    clip->fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
    return clip;
}

TERDCutCopyCmd::TERDCutCopyCmd(CommandNumber number, TERDView &view)
    : TReplaceCmd(number, &view), fERDView(view), fERDDoc(view.ERDDoc())
{}

void TERDCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    fERDView.SaveSelectionState(!copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    // With Shift held the picture is the whole drawing area, as on paper, with the title block;
    // the switches are the copy's alone and come back as they were, an image command's included.
    const bool savedPaperSize = ImageCmdMakePaperSize;
    const bool savedTitleBlock = ImageCmdTitleBlock;
    const auto restoreSwitches = qScopeGuard([&] {
        ImageCmdMakePaperSize = savedPaperSize;
        ImageCmdTitleBlock = savedTitleBlock;
    });
    // Copy comes from the menu or the keyboard as often as from a press on the diagram: the key
    // is read as it is now, beside the modifiers of the last mouse event.
    if (EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
        ImageCmdMakePaperSize = ImageCmdTitleBlock = true;
    std::unique_ptr<TERDDoc> made = MakeERDClipboardDocument(fERDDoc);
    TERDDoc *clip = made.get();
    std::int16_t count = 0;
    SRect extent{};
    fERDDoc.GetSelectionExtent(true, count, extent);
    std::unique_ptr<TERDView> clipView = clip->MakeView();
    if (DgmRec *source = fERDDoc.UsedDiagram(fERDDoc.CurrentLevel))
        if (DgmRec *target = clip->UsedDiagram(clip->CurrentLevel)) {
            target->DiagramNumber = source->DiagramNumber;
            target->DiagramTitle = source->DiagramTitle;
            target->HPages = source->HPages;
            target->VPages = source->VPages;
            target->ShowLogical = source->ShowLogical;
        }
    SPoint origin{0, 0};
    {
        // The offset moves the copies to the clipboard's corner; the print offset it passes
        // through is the drawing state's and comes back as it was.
        ScopedDrawingState saved;
        clipView->CalcDrawOrigin(extent, false, false, origin);
    }
    // A picture of paper size is the diagram's pages, the copies centred on them when asked.
    if (ImageCmdMakePaperSize)
        if (const DgmRec *source = fERDDoc.UsedDiagram(fERDDoc.CurrentLevel)) {
            const auto side = [](std::int32_t pages, std::int16_t page) {
                return static_cast<std::int16_t>(std::clamp<std::int32_t>(pages * page, 1, 32767));
            };
            const SPoint paper{side(source->HPages, fERDDoc.PageWide), side(source->VPages, fERDDoc.PageHigh)};
            if (ImageCmdCenterOnPaper) {
                origin.X = static_cast<std::int16_t>(origin.X + (paper.X - (extent.Right - extent.Left)) / 2);
                origin.Y = static_cast<std::int16_t>(origin.Y + (paper.Y - (extent.Bottom - extent.Top)) / 2);
            }
            clip->ClipSize = paper;
        }
    LastERDCopyOffset = origin;
    clip->SetShapeTableSize(fERDDoc.MaxID);

    std::vector<TDgmShape *> chosen;
    if (fERDDoc.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(fERDDoc, walk, shape))
            if (shape->fIsSelected)
                chosen.push_back(shape);
    }
    for (TDgmShape *source : chosen) {
        std::unique_ptr<TDgmShape> copyOf = source->CloneShape();
        copyOf->fIsSelected = copyOf->fWasSelected = false;
        copyOf->fInvisible = copyOf->fWasInvisible = false;
        switch (copyOf->Typ) {
        case kUserSymbolType:
        case kPictType:
            CopyShapeImage(*source, *clip);
            break;
        case kEntityType:
        case kRelationType:
        case kPageShapeType:
        case kIsAType:
            if (auto *node = dynamic_cast<TNode *>(copyOf.get()))
                KeepCopiedLines(fERDDoc, *node);
            break;
        case kConnectionType:
            if (auto *line = dynamic_cast<TConnection *>(copyOf.get())) {
                auto detach = [&](std::int16_t &id) {
                    if (id == 0 || IsShapeSelected(fERDDoc, id))
                        return;
                    if (NameUnattachedEnds) {
                        if (const TDgmShape *node = fERDDoc.ShapeByID(id)) {
                            line->SetTerminationName(node->EntryName());
                            line->AdjustExtentForText(
                                static_cast<std::int16_t>(line->fDisplayNameRect.Right - line->fDisplayNameRect.Left),
                                static_cast<std::int16_t>(line->fCardinality2Rect.Right - line->fCardinality2Rect.Left),
                                static_cast<std::int16_t>(line->fTerminationNameRect.Right
                                                          - line->fTerminationNameRect.Left));
                        }
                    }
                    id = 0;
                };
                detach(line->fNode1ID);
                detach(line->fNode2ID);
                line->PosTermination();
                line->CalcExtent();
            }
            break;
        default:
            break;
        }
        copyOf->Move(origin);
        TDgmShape *raw = copyOf.get();
        if (clip->AddShapeToDiagram(copyOf, false))
            clip->SetShapeTableEntry(raw);
    }

    TERDView *clipViewRaw = clipView.release();
    made.release();
    // The source window may close while the clipboard stays: it lends its title block only while
    // the picture is made.
    TMultiView *const savedSource = PictureTitleBlockSource;
    if (ImageCmdTitleBlock)
        PictureTitleBlockSource = &fERDView;
    App->SetClipboard(clipViewRaw, "MERD");
    PictureTitleBlockSource = savedSource;
    BeginReplace();
    if (!copy) {
        RedrawView();
        fERDDoc.BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

TERDClearCmd::TERDClearCmd(TERDView &view) : TReplaceCmd(kClearCmd, &view), fERDView(view) {}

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
