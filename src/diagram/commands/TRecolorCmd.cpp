#include "diagram/commands/TRecolorCmd.h"

#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/dialogs/TChooseBackgroundColorDlg.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <utility>

namespace {

constexpr MessageNumber kPictureColourRefused = 505;

void deselectAll(TMultiCmd &command)
{
    if (command.fMultiDoc && command.fMultiDoc->fViewLink)
        command.fMultiDoc->fViewLink->DeselectAll();
}

} // namespace

TRecolorCmd::TRecolorCmd(SystemColor colour, TView *view) : TMultiCmd(kRecolorCommand, view), fColor(colour) {}

TRecolorCmd::TRecolorCmd(SystemColor colour, TView *view, TMultiDoc *document)
    : TMultiCmd(kRecolorCommand, view, document), fColor(colour)
{}

void TRecolorCmd::Doit()
{
    if (!fMultiDoc)
        return;
    fChanged.clear();
    bool pictureRefused = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fMultiDoc, walk, shape)) {
        if (shape->fIsSelected) {
            if (shape->Typ == kPictType) {
                pictureRefused = true;
            } else {
                shape->fOldColor = shape->fColor;
                shape->fColor = fColor;
                fChanged.push_back(shape->fIdentifier);
            }
        }
        shape->fWasSelected = shape->fIsSelected;
    }
    // One message however many pictures were selected: the user learns the rule once.
    if (pictureRefused) {
        LastError = kPictureColourRefused;
        ShowLastError();
        LastError = 0;
    }
    fMultiDoc->BumpChangeCount();
    RedrawView();
}

void TRecolorCmd::restoreSelection()
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fMultiDoc, walk, shape))
        shape->fIsSelected = shape->fWasSelected;
    fMultiDoc->UpdateSelectionState();
}

void TRecolorCmd::Undoit()
{
    if (!fMultiDoc)
        return;
    deselectAll(*this);
    for (std::int16_t id : fChanged)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id))
            shape->fColor = shape->fOldColor;
    restoreSelection();
    if (!fChanged.empty())
        RedrawView();
}

void TRecolorCmd::Redoit()
{
    if (!fMultiDoc)
        return;
    deselectAll(*this);
    for (std::int16_t id : fChanged)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id)) {
            shape->fOldColor = shape->fColor;
            shape->fColor = fColor;
        }
    restoreSelection();
    RedrawView();
}

TBackgroundColorCmd::TBackgroundColorCmd(TView *view) : TMultiCmd(kRecolorCommand, view) {}

TBackgroundColorCmd::TBackgroundColorCmd(TView *view, TMultiDoc *document) : TMultiCmd(kRecolorCommand, view, document)
{}

void TBackgroundColorCmd::Doit()
{
    std::int16_t item = 0;
    if (AskBackgroundColor(item) == kModalCancel) {
        fDoneIt = false;
        fCanUndo = false;
        return;
    }
    ApplyFill(item);
}

void TBackgroundColorCmd::ApplyFill(std::int16_t fill)
{
    fChanged.clear();
    if (!fMultiDoc || !fMultiDoc->CurrentShapeList()) {
        fDoneIt = false;
        fCanUndo = false;
        return;
    }
    fDoneIt = true;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fMultiDoc, walk, shape)) {
        if (!shape->fIsSelected)
            continue;
        shape->fOldFill = shape->fFill;
        shape->fFill = fill;
        fChanged.push_back(shape->fIdentifier);
    }
    fMultiDoc->BumpChangeCount();
    RedrawView();
}

void TBackgroundColorCmd::swapFills()
{
    if (!fMultiDoc)
        return;
    for (std::int16_t id : fChanged)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id))
            std::swap(shape->fFill, shape->fOldFill);
    RedrawView();
}

void TBackgroundColorCmd::Undoit()
{
    swapFills();
}

void TBackgroundColorCmd::Redoit()
{
    swapFills();
}
