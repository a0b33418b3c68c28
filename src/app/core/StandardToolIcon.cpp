#include "app/core/StandardToolIcon.h"
#include "app/core/SizedIconEngine.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

struct PictureFiles {
    QStyle::StandardPixmap picture;
    const char *stem;
};

// The common style's pictures that come in three sizes; the others come in one and are taken from
// the style whole.
constexpr std::array<PictureFiles, 7> kPictureFiles = {{
    {QStyle::SP_DialogOpenButton, "standardbutton-open"},
    {QStyle::SP_DialogSaveButton, "standardbutton-save"},
    {QStyle::SP_DialogApplyButton, "standardbutton-apply"},
    {QStyle::SP_FileDialogNewFolder, "newdirectory"},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed"},
    {QStyle::SP_FileDialogContentsView, "filecontents"},
    {QStyle::SP_FileIcon, "file"},
}};
constexpr std::array<int, 3> kSides = {16, 32, 128};

const char *stemOf(QStyle::StandardPixmap picture)
{
    for (const PictureFiles &files : kPictureFiles)
        if (files.picture == picture)
            return files.stem;
    return nullptr;
}

// The size the style's whole icon would draw from for a request of `side` pixels: the smallest one
// at least as large, else the largest.
int sideFor(int side)
{
    for (const int available : kSides)
        if (available >= side)
            return available;
    return kSides.back();
}

class LazyStandardIconEngine : public SizedIconEngine {
public:
    explicit LazyStandardIconEngine(QStyle::StandardPixmap picture) : fPicture(picture) {}

    QIconEngine *clone() const override { return new LazyStandardIconEngine(*this); }
    QString key() const override { return QStringLiteral("LazyStandardIcon"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (stemOf(fPicture) && QIcon::themeName().isEmpty()) {
            QList<QSize> sizes;
            for (const int side : kSides)
                sizes << QSize(side, side);
            return sizes;
        }
        return whole().availableSizes(mode, state);
    }

private:
    QIcon &whole()
    {
        if (!fWhole) {
            fIcon = QApplication::style()->standardIcon(fPicture);
            fWhole = true;
        }
        return fIcon;
    }

    // The icon to draw a picture of `size` device pixels from, with the file of that size read.
    // A desktop with an icon theme gets the style's own icon, which follows the theme.
    QIcon &iconFor(const QSize &size) override
    {
        if (fWhole || !stemOf(fPicture) || !QIcon::themeName().isEmpty())
            return whole();
        const int side = sideFor(std::max(size.width(), size.height()));
        const auto bit = std::size_t(std::find(kSides.begin(), kSides.end(), side) - kSides.begin());
        if (!(fRead & (1u << bit))) {
            // Read at the picture's own size: some are narrower than they are high.
            fIcon.addFile(StandardPictureFile(fPicture, side));
            fRead |= 1u << bit;
        }
        return fIcon;
    }

    QStyle::StandardPixmap fPicture;
    QIcon fIcon;
    unsigned fRead = 0; // the sizes read, one bit each in the order of kSides
    bool fWhole = false;
};

} // namespace

QString StandardPictureFile(QStyle::StandardPixmap picture, int side)
{
    const char *stem = stemOf(picture);
    if (!stem)
        return {};
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(stem)).arg(side);
}

QIcon LazyStandardIcon(QStyle::StandardPixmap picture)
{
    return QIcon(new LazyStandardIconEngine(picture));
}
