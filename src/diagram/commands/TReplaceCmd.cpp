#include "diagram/commands/TReplaceCmd.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "diagram/commands/CommandView.h"
#include "diagram/model/DocumentImages.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/view/TMultiView.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPict.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

constexpr MessageNumber kNoPictureSelected = 2889;

TMultiView *multiView(TView *view)
{
    return dynamic_cast<TMultiView *>(view);
}

// The explosion kinds that open a child diagram of the same document.
bool opensChildDiagram(std::int16_t kind)
{
    return kind == kDFDExplosion || (kind >= kDesignExplosion && kind <= kObjectExplosion) || kind == kScreenExplosion;
}

int replaceTruncatingDiv(int a, int b)
{
    return a / b;
}

} // namespace

std::int32_t CountUsedObjectIDs(const TMultiDoc &document)
{
    const std::vector<TDgmShape *> &table = document.ShapeTable();
    return static_cast<std::int32_t>(std::count_if(table.begin(), table.end(), [](TDgmShape *s) { return s; }));
}

TReplaceCmd::TReplaceCmd(CommandNumber number, TView *view) : TMultiCmd(number, view) {}

TReplaceCmd::TReplaceCmd(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document) {}

TReplaceCmd::~TReplaceCmd()
{
    if (fMultiDoc && fMultiDoc->PendingCommand == this)
        fMultiDoc->PendingCommand = nullptr;
    SetReplacing(false);
    // What a paste still lists was never given to the diagram (undone, refused or never committed).
    fNewShapes.reset();
}

void TReplaceCmd::SetReplacing(bool replacing)
{
    fCutMark = replacing;
    if (TMultiView *view = multiView(fView))
        view->fCutInEffect = replacing;
}

bool TReplaceCmd::Replacing() const
{
    if (TMultiView *view = multiView(fView))
        return view->fCutInEffect;
    return fCutMark;
}

void TReplaceCmd::SetPasting(bool pasting)
{
    if (TMultiView *view = multiView(fView))
        view->PasteInEffect = pasting;
}

void TReplaceCmd::SetPending(bool pending)
{
    if (!fMultiDoc)
        return;
    if (pending)
        fMultiDoc->PendingCommand = this;
    else if (fMultiDoc->PendingCommand == this)
        fMultiDoc->PendingCommand = nullptr;
}

void TReplaceCmd::BeginReplace()
{
    SetReplacing(fCommandNumber != kCopyCmd);
    SetPending(true);
    if (fMultiDoc)
        fMultiDoc->UpdateSelectionState();
}

void TReplaceCmd::Undoit()
{
    SetReplacing(false);
    if (TMultiView *view = multiView(fView))
        view->ToggleReplacedShapes();
    SetPending(false);
    if (fMultiDoc)
        fMultiDoc->UpdateSelectionState();
}

void TReplaceCmd::Redoit()
{
    SetReplacing(fCommandNumber != kCopyCmd);
    if (TMultiView *view = multiView(fView))
        view->ToggleReplacedShapes();
    SetPending(true);
    if (fMultiDoc)
        fMultiDoc->UpdateSelectionState();
}

void TReplaceCmd::Commit()
{
    TMultiDoc *doc = fMultiDoc;
    TDgmShapeList *list = doc ? doc->CurrentShapeList() : nullptr;
    if (doc && list && Replacing()) {
        // The shapes the command took away, and their identifiers for the detaching below.
        std::vector<TDgmShape *> removed;
        std::vector<bool> gone(static_cast<std::size_t>(kMaxShapeID) + 1, false);
        for (const std::unique_ptr<TDgmShape> &shape : list->Shapes()) {
            if (!shape->fWasSelected && !shape->fInvisible)
                continue;
            removed.push_back(shape.get());
            if (shape->fIdentifier > 0 && shape->fIdentifier <= kMaxShapeID)
                gone[static_cast<std::size_t>(shape->fIdentifier)] = true;
        }
        auto isGone = [&](std::int16_t id) {
            return id > 0 && id <= kMaxShapeID && gone[static_cast<std::size_t>(id)];
        };

        // Every shape that stays lets go of the removed ones, whatever its kind: no line keeps the
        // identifier of a freed node, no node the identifier of a freed line.
        for (const std::unique_ptr<TDgmShape> &shape : list->Shapes()) {
            if (shape->fWasSelected || shape->fInvisible)
                continue;
            if (auto *line = dynamic_cast<TLine *>(shape.get())) {
                if (isGone(line->fNode1ID))
                    line->fNode1ID = 0;
                if (isGone(line->fNode2ID))
                    line->fNode2ID = 0;
            }
            if (auto *node = dynamic_cast<TNode *>(shape.get()); node && !node->fLinelst.isNull()) {
                std::vector<std::int16_t> drop;
                std::int16_t position = 1, id = 0;
                while (NextIDlstItem(position, node->fLinelst, id))
                    if (isGone(id))
                        drop.push_back(id);
                for (std::int16_t lineID : drop)
                    RemoveFromIDlst(node->fLinelst, lineID);
            }
        }

        std::vector<std::unique_ptr<TDgmShape>> freed;
        freed.reserve(removed.size());
        for (TDgmShape *shape : removed)
            if (std::unique_ptr<TDgmShape> taken = doc->RemoveShape(shape))
                freed.push_back(std::move(taken));

        // A removed node's child diagram stays in the document; it only loses this parent (another
        // node exploding to it becomes the parent). The nodes are out of the table by now, so none
        // of them is taken as the new parent.
        TDgmShape *kept = fShape;
        for (const std::unique_ptr<TDgmShape> &shape : freed) {
            auto *node = dynamic_cast<TExplodeNode *>(shape.get());
            if (!node || !opensChildDiagram(node->fExplosionType))
                continue;
            if (node->Typ == kPageShapeType && fCommandNumber == kPasteCmd)
                continue;
            fShape = node;
            SetNodeExplosion(*this, kNoExplosion, 0);
        }
        fShape = kept == nullptr
                         || std::any_of(freed.begin(), freed.end(),
                                        [kept](const std::unique_ptr<TDgmShape> &s) { return s.get() == kept; })
                     ? nullptr
                     : kept;
        freed.clear();
    }
    SetReplacing(false);
    SetPending(false);
    TMultiCmd::Commit();
}

void TReplaceCmd::AddClipboardIcons(TDgmShapeList &clipShapes, const TMultiDoc &clipboardDocument)
{
    if (!fMultiDoc)
        return;
    std::vector<TDgmShape *> shapes;
    shapes.reserve(static_cast<std::size_t>(clipShapes.Count()));
    for (const std::unique_ptr<TDgmShape> &shape : clipShapes.Shapes())
        shapes.push_back(shape.get());
    AddImagesFromDocument(*fMultiDoc, clipboardDocument, shapes);
}

void TReplaceCmd::CopyShapeImage(const TDgmShape &shape, TMultiDoc &targetDocument) const
{
    if (!fMultiDoc)
        return;
    const std::int16_t number = shape.fIconNum;
    if (number >= kFirstPicture) {
        const TMyBitmap *picture = fMultiDoc->Picture(number);
        if (picture && !targetDocument.Picture(number)) {
            auto copy = std::make_unique<TMyBitmap>(picture->image());
            copy->Transparent = picture->Transparent;
            copy->TransparentColor = picture->TransparentColor;
            targetDocument.SetPicture(number, std::move(copy));
            targetDocument.NumberOfPictures = std::max<std::int16_t>(targetDocument.NumberOfPictures,
                                                                     std::int16_t(number - kFirstPicture + 1));
        }
    } else if (number >= kFirstUserIcon) {
        const TypedBlock *icon = fMultiDoc->UserIcon(number);
        if (icon && !targetDocument.UserIcon(number)) {
            targetDocument.SetUserIcon(number, CopyTypedBlock(*icon, kIconType));
            targetDocument.NumberOfIcons = std::max<std::int16_t>(targetDocument.NumberOfIcons,
                                                                  std::int16_t(number - kFirstUserIcon + 1));
        }
    }
}

bool TReplaceCmd::TooManyObjects(TMultiDoc &clipboardDocument) const
{
    if (!fMultiDoc)
        return true;
    const TDgmShapeList *clip = clipboardDocument.CurrentShapeList();
    const std::int32_t incoming = clip ? clip->Count() : 0;
    return CountUsedObjectIDs(*fMultiDoc) + incoming > kMaxUsedObjectIDs;
}

void TReplaceCmd::CheckRemovedShapeReferences()
{
    if (fMultiDoc && Replacing() && DiagramEditHooks.CheckRqtReferencesOnDelete.Available()) {
        if (TDgmShapeList *list = fMultiDoc->CurrentShapeList()) {
            std::vector<TDgmShape *> removed;
            for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
                if (shape->fWasSelected || shape->fInvisible)
                    removed.push_back(shape.get());
            for (TDgmShape *shape : removed)
                DiagramEditHooks.CheckRqtReferencesOnDelete(*fMultiDoc, *shape);
        }
    }
    if (EventControlDown)
        SaveClipboardDoc();
}

bool TReplaceCmd::PastePicture()
{
    QImage image;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        image = clipboard->image();
    return PastePicture(image);
}

bool TReplaceCmd::PastePicture(const QImage &image)
{
    if (!fMultiDoc || !fMultiDoc->CurrentShapeList())
        return false;
    if (image.isNull() || image.width() < 1 || image.height() < 1 || image.width() > kMaxPictureSide
        || image.height() > kMaxPictureSide || std::int64_t(image.width()) * image.height() > kMaxPicturePixels) {
        LastError = kNoPictureSelected;
        fCancelled = true;
        return false;
    }
    fNoRemap = true;
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kPictType);
    auto *picture = dynamic_cast<TPict *>(shape.get());
    if (!picture)
        return false;
    picture->fPictType = kBitmapPicture;
    picture->fPicture = std::make_unique<TMyBitmap>(image.convertToFormat(QImage::Format_RGB32));
    const std::int16_t width = static_cast<std::int16_t>(image.width());
    const std::int16_t height = static_cast<std::int16_t>(image.height());
    picture->fExtentRect = {0, 0, width, height};
    picture->fPos = {static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)};

    // Centred in the visible part of the window (the paper when there is no window).
    SRect visible = PaperRect(*this);
    if (TMultiView *view = multiView(fView))
        visible = view->GetVisibleRect();
    const SPoint offset{static_cast<std::int16_t>(std::max(0, (visible.Left + visible.Right - width) / 2)),
                        static_cast<std::int16_t>(std::max(0, (visible.Top + visible.Bottom - height) / 2))};
    fNewShapes = std::make_unique<TDgmShapeList>();
    fNewShapes->Append(std::move(shape));
    ShowNewShapes(offset);
    return true;
}

void TReplaceCmd::ShowNewShapes(SPoint offset)
{
    SetPasting(true);
    if (fNewShapes && fMultiDoc) {
        for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes()) {
            if (offset.X != 0 || offset.Y != 0)
                shape->Move(offset);
            shape->fIsSelected = shape->fWasSelected = true;
            shape->fInvisible = shape->fWasInvisible = false;
            shape->fMyLevel = fMultiDoc->CurrentLevel;
            shape->fMethod = fMultiDoc->Method;
        }
    }
    SetReplacing(false);
    fCancelled = false;
    SetPending(true);
    RedrawView();
}

void TReplaceCmd::SnapShapesToGrid(SPoint &pastePoint, const TDgmShapeList &shapes) const
{
    if (!fMultiDoc || !fMultiDoc->GridOn)
        return;
    const int gx = GridSpacingX(fMultiDoc->GridSize), gy = GridSpacingY(fMultiDoc->GridSize);
    for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
        if (!shape->DecendentOfNode())
            continue;
        // As a drag does: the extent's top-left corner lands on the grid.
        const SRect e = shape->GetExtent();
        pastePoint.X = static_cast<std::int16_t>(replaceTruncatingDiv(pastePoint.X + e.Left, gx) * gx - e.Left);
        pastePoint.Y = static_cast<std::int16_t>(replaceTruncatingDiv(pastePoint.Y + e.Top, gy) * gy - e.Top);
    }
}
