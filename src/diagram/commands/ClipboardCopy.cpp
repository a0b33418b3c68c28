/*
 * Copies the selected shapes of a diagram into a separate clipboard document and hands that
 * document's view to the application. CopySelectionToClipboard runs the steps in order: heading,
 * origin, paper size, clones, contents size, hand-over. The picture switches are globals shared by
 * these steps, so one guard object holds them for the whole copy. A paper size, when wanted, is
 * set before the contents are measured, because measuring gives way to a size already there.
 */
#include "diagram/commands/ClipboardCopy.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/view/DiagramPictureSwitches.h"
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

CopyPictureSwitches::CopyPictureSwitches() : fPaperSize(ImageCmdMakePaperSize), fTitleBlock(ImageCmdTitleBlock)
{
    // Shift can only turn the switches on; without it they keep the values they had.
    if (EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
        ImageCmdMakePaperSize = ImageCmdTitleBlock = true;
}

CopyPictureSwitches::~CopyPictureSwitches()
{
    ImageCmdMakePaperSize = fPaperSize;
    ImageCmdTitleBlock = fTitleBlock;
}

std::pair<const DgmRec *, DgmRec *> CopyDiagramHeading(TMultiDoc &source, TMultiDoc &clip)
{
    const DgmRec *from = source.UsedDiagram(source.CurrentLevel);
    DgmRec *target = clip.UsedDiagram(clip.CurrentLevel);
    if (!from || !target)
        return {nullptr, nullptr};
    target->DiagramNumber = from->DiagramNumber;
    target->DiagramTitle = from->DiagramTitle;
    target->HPages = from->HPages;
    target->VPages = from->VPages;
    return {from, target};
}

SPoint ClipboardOrigin(TMultiView &clipView, const SRect &extent)
{
    SPoint origin{0, 0};
    ScopedDrawingState saved;
    clipView.CalcDrawOrigin(extent, false, false, origin);
    return origin;
}

// Leaves `paper` untouched and returns false when the source has no current diagram.
bool CopyPaperSize(const TMultiDoc &source, SPoint &paper)
{
    const DgmRec *from = source.UsedDiagram(source.CurrentLevel);
    if (!from)
        return false;
    // The product is taken in 32 bits and then clamped to what an SPoint holds: 3 pages of 12000
    // make 36000, stored as 32767. Zero pages give 1, so a paper size is never mistaken for the
    // unset width 0.
    const auto side = [](std::int32_t pages, std::int16_t page) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(pages * page, 1, 32767));
    };
    paper = {side(from->HPages, source.PageWide), side(from->VPages, source.PageHigh)};
    return true;
}

void CloneIntoClipboard(const std::vector<TDgmShape *> &chosen, TMultiDoc &clip, SPoint origin,
                        const CopiedShapeRepair &adjust)
{
    for (TDgmShape *original : chosen) {
        std::unique_ptr<TDgmShape> copy = original->CloneShape();
        copy->fIsSelected = copy->fWasSelected = false;
        copy->fInvisible = copy->fWasInvisible = false;
        // Runs before the move, so the callback sees the copy still at the original's position.
        if (adjust)
            adjust(*original, *copy);
        copy->Move(origin);
        // Taken before the add, since `copy` may no longer hold the shape afterwards.
        TDgmShape *raw = copy.get();
        if (clip.AddShapeToDiagram(copy, false))
            clip.SetShapeTableEntry(raw);
    }
}

void SizeClipboardToContents(TMultiDoc &clip)
{
    DgmRec *clipDiagram = clip.UsedDiagram(clip.CurrentLevel);
    // A non-zero width means the paper size was already chosen, and it stands.
    if (!clipDiagram || clip.ClipSize.X != 0)
        return;
    // Measured from 0,0 to the farthest right and bottom edges: shapes ending at 80,40 and 60,90
    // give 80 by 90.
    SRect held{0, 0, 0, 0};
    for (const std::unique_ptr<TDgmShape> &shape : clipDiagram->ShapeList->Shapes()) {
        held.Right = std::max(held.Right, shape->GetExtent().Right);
        held.Bottom = std::max(held.Bottom, shape->GetExtent().Bottom);
    }
    clip.ClipSize = {held.Right, held.Bottom};
}

void HandClipboardToApp(std::unique_ptr<TMultiDoc> clip, std::unique_ptr<TMultiView> clipView, TMultiView &sourceView,
                        const std::string &typeCode)
{
    // The application owns the clipboard's view from here, and the view its document.
    TMultiView *clipViewRaw = clipView.release();
    clip.release();
    // The source window may close while the clipboard stays: it lends its title block only while
    // the picture is made.
    TMultiView *const savedSource = PictureTitleBlockSource;
    if (ImageCmdTitleBlock)
        PictureTitleBlockSource = &sourceView;
    if (App)
        App->SetClipboard(clipViewRaw, typeCode);
    PictureTitleBlockSource = savedSource;
}

SPoint CopySelectionToClipboard(TMultiDoc &source, TMultiView &sourceView, std::unique_ptr<TMultiDoc> clip,
                                std::unique_ptr<TMultiView> clipView, const std::string &typeCode,
                                const CopiedShapeRepair &adjust, const CopiedShapeFilter &wanted)
{
    // Must outlive the hand-over below, which still reads the title block switch.
    const CopyPictureSwitches switches;
    std::int16_t count = 0;
    SRect extent{};
    source.GetSelectionExtent(true, count, extent);
    CopyDiagramHeading(source, *clip);
    const SPoint origin = ClipboardOrigin(*clipView, extent);
    if (SPoint paper; ImageCmdMakePaperSize && CopyPaperSize(source, paper))
        clip->ClipSize = paper;
    // Sized by the source's highest ID before any clone is entered in the table.
    clip->SetShapeTableSize(source.MaxID);

    std::vector<TDgmShape *> chosen;
    for (TDgmShape *shape : CurrentDiagramShapes(source))
        if (shape->fIsSelected && (!wanted || wanted(*shape)))
            chosen.push_back(shape);
    CloneIntoClipboard(chosen, *clip, origin, adjust);
    SizeClipboardToContents(*clip);
    HandClipboardToApp(std::move(clip), std::move(clipView), sourceView, typeCode);
    return origin;
}

bool IsShapeSelected(const TMultiDoc &document, std::int16_t id)
{
    const TDgmShape *shape = document.ShapeByID(id);
    return shape && shape->fIsSelected;
}

// Drops from `node` the lines that are not selected in `source`. The IDs are looked up in the
// source, so the node's list must still use its numbering.
void KeepCopiedLines(const TMultiDoc &source, TNode &node)
{
    std::vector<std::int16_t> kept;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, node.fLinelst, id))
        if (IsShapeSelected(source, id))
            kept.push_back(id);
    // The survivors were gathered first because this empties the list they came from.
    node.fLinelst.reset();
    for (std::int16_t line : kept)
        AddToIDlst(node.fLinelst, line, true);
}
