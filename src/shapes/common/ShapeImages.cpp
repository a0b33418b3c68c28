#include "shapes/common/ShapeImages.h"

#include "app/core/BuiltInIcons.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"

namespace {

constexpr SystemColor kShapeImagesWhite = 0xFFFFFF;

// A document's icon: 128 bytes, 32 rows of four bytes, the first column in the top bit.
IconMask maskOfUserIcon(const std::uint8_t *bytes)
{
    IconMask mask{};
    for (int row = 0; row < kIconMaskSize; ++row)
        mask[std::size_t(row)] = std::uint32_t(bytes[row * 4]) << 24 | std::uint32_t(bytes[row * 4 + 1]) << 16
                                 | std::uint32_t(bytes[row * 4 + 2]) << 8 | std::uint32_t(bytes[row * 4 + 3]);
    return mask;
}

} // namespace

void DrawPictureInRect(std::int16_t PictureID, const SRect &r, const SRect *clip)
{
    if (ImageKindOf(PictureID) != ImageKind::Picture)
        return;
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    if (!doc)
        return;
    DrawBitmapInRect(doc->UserPicture(PictureID), r, doc->IconTransparency(), clip);
}

void DrawIconInRect(const TDgmShape &shape, std::int16_t IconNum, const SRect &r, bool AtTop, bool Filled)
{
    const ImageKind kind = ImageKindOf(IconNum);
    if (kind == ImageKind::None)
        return;
    const bool large = kind == ImageKind::Picture && shape.fIsLargeIcon;
    const SRect box = IconBoxInRect(r, large, AtTop);
    if (kind == ImageKind::Picture) {
        DrawPictureInRect(IconNum, box, &r);
        return;
    }
    IconMask mask{};
    if (kind == ImageKind::UserIcon) {
        const ShapeDocumentApi *doc = CurrentShapeDocument();
        const std::uint8_t *bytes = doc ? doc->UserIcon(IconNum) : nullptr;
        if (!bytes)
            return;
        mask = maskOfUserIcon(bytes);
    } else {
        const std::optional<IconMask> builtIn = GetBuiltInIcon(IconNum);
        if (!builtIn)
            return;
        mask = *builtIn;
    }
    const SystemColor background = ColorDrawing ? ShapeFillColor(shape) : kShapeImagesWhite;
    DrawIconMaskIn(mask, box, r, InkColor(shape.fColor), Filled, background);
}
