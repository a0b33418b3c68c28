#include "platform/GifEncoder.h"

#include <QLibrary>
#include <QStringList>

#include <gif_lib.h>

#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// libgif is loaded when a GIF picture is first written: a start that writes none does not load it.
// Its functions are called through this table, each typed as gif_lib.h declares it.
#define QV_GIF_FUNCTIONS(F)                                                                                            \
    F(EGifCloseFile)                                                                                                   \
    F(EGifOpen)                                                                                                        \
    F(EGifPutImageDesc)                                                                                                \
    F(EGifPutLine)                                                                                                     \
    F(EGifPutScreenDesc)                                                                                               \
    F(GifErrorString)                                                                                                  \
    F(GifFreeMapObject)                                                                                                \
    F(GifMakeMapObject)                                                                                                \
    F(GifQuantizeBuffer)

struct GifLibrary {
#define QV_GIF_POINTER(name) decltype(&::name) name = nullptr;
    QV_GIF_FUNCTIONS(QV_GIF_POINTER)
#undef QV_GIF_POINTER
    QString error; // empty once every function was found
};

const GifLibrary &gifLibrary()
{
    static const GifLibrary library = [] {
        GifLibrary loaded;
        // Kept for the life of the process, as a linked library would be.
        static QLibrary file;
        file.setFileName(QStringLiteral(QV_LIBGIF_SONAME));
        file.setLoadHints(QLibrary::PreventUnloadHint);
        if (!file.load()) {
            loaded.error = QStringLiteral("The GIF library could not be loaded (%1).").arg(file.errorString());
            return loaded;
        }
        QStringList missing;
#define QV_GIF_RESOLVE(name)                                                                                           \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(file.resolve(#name));                                        \
    if (!loaded.name)                                                                                                  \
        missing << QStringLiteral(#name);
        QV_GIF_FUNCTIONS(QV_GIF_RESOLVE)
#undef QV_GIF_RESOLVE
        if (!missing.isEmpty())
            loaded.error = QStringLiteral("The GIF library %1 lacks %2.")
                               .arg(QStringLiteral(QV_LIBGIF_SONAME), missing.join(QStringLiteral(", ")));
        return loaded;
    }();
    return library;
}

int appendToArray(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct IndexedPicture {
    std::vector<GifColorType> colours;
    std::vector<GifByteType> pixels;
};

// Exact colours when there are at most 256 of them; false otherwise.
bool exactPalette(const QImage &rgb, IndexedPicture &out)
{
    std::unordered_map<QRgb, GifByteType> index;
    out.pixels.resize(size_t(rgb.width()) * size_t(rgb.height()));
    size_t at = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = line[x] & 0xFFFFFF;
            auto found = index.find(colour);
            if (found == index.end()) {
                if (index.size() == 256)
                    return false;
                found = index.emplace(colour, GifByteType(index.size())).first;
                out.colours.push_back(
                    GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))});
            }
            out.pixels[at++] = found->second;
        }
    }
    return true;
}

bool quantised(const QImage &rgb, IndexedPicture &out)
{
    const size_t count = size_t(rgb.width()) * size_t(rgb.height());
    std::vector<GifByteType> red(count), green(count), blue(count);
    size_t at = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x, ++at) {
            red[at] = GifByteType(qRed(line[x]));
            green[at] = GifByteType(qGreen(line[x]));
            blue[at] = GifByteType(qBlue(line[x]));
        }
    }
    int size = 256;
    out.colours.assign(256, GifColorType{0, 0, 0});
    out.pixels.resize(count);
    if (gifLibrary().GifQuantizeBuffer(unsigned(rgb.width()), unsigned(rgb.height()), &size, red.data(), green.data(),
                                       blue.data(), out.pixels.data(), out.colours.data())
        != GIF_OK)
        return false;
    out.colours.resize(size_t(size));
    return true;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QByteArray encodeGif(const QImage &image, QString *error)
{
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF) {
        setError(error, QStringLiteral("The picture is empty or too large for a GIF file."));
        return {};
    }
    if (!gifLibrary().error.isEmpty()) {
        setError(error, gifLibrary().error);
        return {};
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    IndexedPicture picture;
    if (!exactPalette(rgb, picture) && !quantised(rgb, picture)) {
        setError(error, QStringLiteral("The picture's colours could not be reduced for a GIF file."));
        return {};
    }
    // A colour map holds a power of two entries, at least two.
    int bits = 1;
    while ((1 << bits) < int(picture.colours.size()))
        ++bits;
    picture.colours.resize(size_t(1) << bits, GifColorType{0, 0, 0});

    QByteArray bytes;
    int status = 0;
    GifFileType *gif = gifLibrary().EGifOpen(&bytes, appendToArray, &status);
    if (!gif) {
        setError(error, QString::fromLatin1(gifLibrary().GifErrorString(status)));
        return {};
    }
    ColorMapObject *map = gifLibrary().GifMakeMapObject(1 << bits, picture.colours.data());
    bool ok = map && gifLibrary().EGifPutScreenDesc(gif, rgb.width(), rgb.height(), bits, 0, map) == GIF_OK
              && gifLibrary().EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < rgb.height(); ++y)
        ok = gifLibrary().EGifPutLine(gif, picture.pixels.data() + size_t(y) * size_t(rgb.width()), rgb.width())
             == GIF_OK;
    if (!ok)
        setError(error, QString::fromLatin1(gifLibrary().GifErrorString(gif->Error)));
    gifLibrary().GifFreeMapObject(map);
    if (gifLibrary().EGifCloseFile(gif, &status) != GIF_OK && ok) {
        ok = false;
        setError(error, QString::fromLatin1(gifLibrary().GifErrorString(status)));
    }
    return ok ? bytes : QByteArray();
}

} // namespace platform
