#include "diagram/commands/ClipboardCopy.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/DiagramPictureSwitches.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/nodes/TNode.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

SPoint CopySelectionToClipboard(TMultiDoc &source, TMultiView &sourceView, std::unique_ptr<TMultiDoc> clip,
                                std::unique_ptr<TMultiView> clipView, const std::string &typeCode,
                                const CopiedShapeRepair &adjust, const CopiedShapeFilter &wanted)
{
    const bool savedPaperSize = ImageCmdMakePaperSize;
    const bool savedTitleBlock = ImageCmdTitleBlock;
    const auto restoreSwitches = qScopeGuard([&] {
        ImageCmdMakePaperSize = savedPaperSize;
        ImageCmdTitleBlock = savedTitleBlock;
    });
    // Copy comes from the menu and the keyboard as often as from a press: the key is read as it is
    // now, beside the modifiers of the last mouse event.
    if (EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
        ImageCmdMakePaperSize = ImageCmdTitleBlock = true;

    std::int16_t count = 0;
    SRect extent{};
    source.GetSelectionExtent(true, count, extent);
    if (DgmRec *from = source.UsedDiagram(source.CurrentLevel))
        if (DgmRec *target = clip->UsedDiagram(clip->CurrentLevel)) {
            target->DiagramNumber = from->DiagramNumber;
            target->DiagramTitle = from->DiagramTitle;
            target->HPages = from->HPages;
            target->VPages = from->VPages;
        }
    SPoint origin{0, 0};
    {
        ScopedDrawingState saved;
        clipView->CalcDrawOrigin(extent, false, false, origin);
    }
    if (ImageCmdMakePaperSize)
        if (const DgmRec *from = source.UsedDiagram(source.CurrentLevel)) {
            const auto side = [](std::int32_t pages, std::int16_t page) {
                return static_cast<std::int16_t>(std::clamp<std::int32_t>(pages * page, 1, 32767));
            };
            clip->ClipSize = {side(from->HPages, source.PageWide), side(from->VPages, source.PageHigh)};
        }
    clip->SetShapeTableSize(source.MaxID);

    std::vector<TDgmShape *> chosen;
    if (source.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(source, walk, shape))
            if (shape->fIsSelected && (!wanted || wanted(*shape)))
                chosen.push_back(shape);
    }
    for (TDgmShape *original : chosen) {
        std::unique_ptr<TDgmShape> copy = original->CloneShape();
        copy->fIsSelected = copy->fWasSelected = false;
        copy->fInvisible = copy->fWasInvisible = false;
        if (adjust)
            adjust(*original, *copy);
        copy->Move(origin);
        TDgmShape *raw = copy.get();
        if (clip->AddShapeToDiagram(copy, false))
            clip->SetShapeTableEntry(raw);
    }
    if (DgmRec *clipDiagram = clip->UsedDiagram(clip->CurrentLevel); clipDiagram && clip->ClipSize.X == 0) {
        // Without a paper-size picture the clipboard is as large as what it holds.
        SRect held{0, 0, 0, 0};
        for (const std::unique_ptr<TDgmShape> &shape : clipDiagram->ShapeList->Shapes()) {
            held.Right = std::max(held.Right, shape->GetExtent().Right);
            held.Bottom = std::max(held.Bottom, shape->GetExtent().Bottom);
        }
        clip->ClipSize = {held.Right, held.Bottom};
    }

    // The application owns the clipboard's view from here, and the view its document.
    TMultiView *clipViewRaw = clipView.release();
    clip.release();
    TMultiView *const savedSource = PictureTitleBlockSource;
    if (ImageCmdTitleBlock)
        PictureTitleBlockSource = &sourceView;
    if (App)
        App->SetClipboard(clipViewRaw, typeCode);
    PictureTitleBlockSource = savedSource;
    return origin;
}

bool IsShapeSelected(const TMultiDoc &document, std::int16_t id)
{
    const TDgmShape *shape = document.ShapeByID(id);
    return shape && shape->fIsSelected;
}

void KeepCopiedLines(const TMultiDoc &source, TNode &node)
{
    std::vector<std::int16_t> kept;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, node.fLinelst, id))
        if (IsShapeSelected(source, id))
            kept.push_back(id);
    node.fLinelst.reset();
    for (std::int16_t line : kept)
        AddToIDlst(node.fLinelst, line, true);
}
