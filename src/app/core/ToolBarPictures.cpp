#include "app/core/ToolBarPictures.h"
#include "app/core/SizedIconEngine.h"

#include "app/core/MenuTable.h"

#include <QColorSpace>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <cstdint>
#include <cstring>

namespace {

// The pictures of one source (a standard picture of the style, or a built-in icon, as a tool bar
// entry names them) as its icon gives them for a request of the tool bar's size, in Normal mode
// and greyed (Disabled), row after row without padding.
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
    const std::uint32_t *disabledPixels;
};

// Made at build time by qv_make_tool_pictures: kToolPicturesQt (the version of Qt they were made
// with), kToolPicturesStyle (the style they were made in), kToolPicturesDisabledWindow (the
// palette's disabled window colour, which the style greys pictures towards) and kToolPictures,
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

QPixmap pixmapOf(const ToolPictureData &data, const std::uint32_t *pixels)
{
    // The pixels stay where the program keeps them: the image only reads them.
    QImage image(reinterpret_cast<const uchar *>(pixels), data.width, data.height,
                 qsizetype(data.width) * qsizetype(sizeof(std::uint32_t)), QImage::Format(data.format));
    if (data.primaries >= 0)
        image.setColorSpace(QColorSpace(QColorSpace::Primaries(data.primaries),
                                        QColorSpace::TransferFunction(data.transferFunction), data.gamma));
    return QPixmap::fromImage(image);
}

// A tool bar button's icon: at the tool bar's size, where nothing would draw them differently from
// when they were made, the prebuilt pictures; everything else as the icon MakeToolBarIcon makes,
// which is only made then.
class PrebuiltToolIconEngine : public SizedIconEngine {
public:
    PrebuiltToolIconEngine(const ToolButtonEntry &entry, const ToolPictureData &data)
        : fEntry(entry), fData(&data), fFollowsStyle(ToolPictureFollowsStyle(entry))
    {}

    QIconEngine *clone() const override { return new PrebuiltToolIconEngine(*this); }
    QString key() const override { return QStringLiteral("PrebuiltToolIcon"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }

private:
    // The icon to draw a picture of `size` device pixels from. The style's own pictures come from
    // an icon theme when there is one, and Qt's picture files too then (see LazyStandardIcon); the
    // greyed picture is the style's and follows the palette.
    QIcon &iconFor(const QSize &size) override
    {
        if (size != QSize(kToolBarIconSize, kToolBarIconSize))
            return made();
        const bool standard = fData->standardPixmap >= 0;
        if (standard && !QIcon::themeName().isEmpty())
            return made();
        const bool sameStyle = PictureStyleName() == QLatin1String(kToolPicturesStyle);
        if (fFollowsStyle && !sameStyle)
            return made();
        if (sameStyle
            && QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window).rgb()
                   == kToolPicturesDisabledWindow) {
            if (fGreyedToo.isNull()) {
                fGreyedToo.addPixmap(pixmapOf(*fData, fData->pixels), QIcon::Normal);
                fGreyedToo.addPixmap(pixmapOf(*fData, fData->disabledPixels), QIcon::Disabled);
            }
            return fGreyedToo;
        }
        // Qt greys the plain picture as it would the picture it scales to this size.
        if (fPlain.isNull())
            fPlain = QIcon(pixmapOf(*fData, fData->pixels));
        return fPlain;
    }

    QIcon &made()
    {
        if (fMade.isNull())
            fMade = MakeToolBarIcon(fEntry);
        return fMade;
    }

    ToolButtonEntry fEntry;
    QIcon fMade;
    const ToolPictureData *fData;
    bool fFollowsStyle;
    QIcon fPlain;     // the plain picture alone
    QIcon fGreyedToo; // the plain picture and the greyed one
};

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
    return QIcon(new PrebuiltToolIconEngine(entry, *data));
}
