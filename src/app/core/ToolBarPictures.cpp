#include "app/core/ToolBarPictures.h"

#include "app/core/MenuTable.h"
#include "app/core/StandardToolIcon.h"

#include <QColorSpace>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <cstring>

namespace {

// The picture of one source (a standard picture of the style, or a built-in icon, as a tool bar
// entry names them) as its icon gives it for a request of the tool bar's size in Normal mode, row
// after row without padding.
struct ToolPictureData {
    int standardPixmap;
    int icon;
    int width;
    int height;
    int format; // a QImage::Format of 32 bits a pixel
    // The picture's colour space, as it was read from its file: QColorSpace::Primaries (-1 for
    // none), QColorSpace::TransferFunction and gamma.
    int primaries;
    int transferFunction;
    float gamma;
    const std::uint32_t *pixels;
};

// Made at build time by qv_make_tool_pictures: kToolPicturesQt (the version of Qt they were made
// with), kToolPicturesStyle (the style the style's own pictures were taken from) and kToolPictures,
// one for each picture the tool bar's table names.
#include "app/core/ToolBarPictureData.inc"

const ToolPictureData *prebuiltPicture(const ToolButtonEntry &entry)
{
    if (!ToolBarPicturesPrebuilt())
        return nullptr;
    const int icon = entry.standardPixmap >= 0 ? 0 : entry.icon;
    for (const ToolPictureData &data : kToolPictures)
        if (data.standardPixmap == entry.standardPixmap && data.icon == icon)
            return &data;
    return nullptr;
}

QImage imageOf(const ToolPictureData &data)
{
    // The pixels stay where the program keeps them: the image only reads them.
    QImage image(reinterpret_cast<const uchar *>(data.pixels), data.width, data.height,
                 qsizetype(data.width) * qsizetype(sizeof(std::uint32_t)), QImage::Format(data.format));
    if (data.primaries >= 0)
        image.setColorSpace(QColorSpace(QColorSpace::Primaries(data.primaries),
                                        QColorSpace::TransferFunction(data.transferFunction), data.gamma));
    return image;
}

} // namespace

bool ToolBarPicturesPrebuilt()
{
    static const bool sameQt = std::strcmp(qVersion(), kToolPicturesQt) == 0;
    return sameQt;
}

QIcon ToolBarIcon(const ToolButtonEntry &entry)
{
    const ToolPictureData *data = prebuiltPicture(entry);
    if (!data)
        return MakeToolBarIcon(entry);
    if (entry.standardPixmap >= 0) {
        PrebuiltStandardPicture prebuilt{imageOf(*data), QSize(kToolBarIconSize, kToolBarIconSize),
                                         ToolPictureFollowsStyle(entry) ? QString::fromLatin1(kToolPicturesStyle)
                                                                        : QString()};
        return LazyStandardIcon(QStyle::StandardPixmap(entry.standardPixmap), std::move(prebuilt));
    }
    // A built-in picture is one pixmap of the tool bar's size, as MakeToolBarIcon makes it.
    return QIcon(QPixmap::fromImage(imageOf(*data)));
}
