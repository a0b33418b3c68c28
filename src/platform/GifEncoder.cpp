#include "platform/GifEncoder.h"

#include <gif_lib.h>

#include <unordered_map>
#include <vector>

namespace platform {

namespace {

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
    if (GifQuantizeBuffer(unsigned(rgb.width()), unsigned(rgb.height()), &size, red.data(), green.data(), blue.data(),
                          out.pixels.data(), out.colours.data())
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
    GifFileType *gif = EGifOpen(&bytes, appendToArray, &status);
    if (!gif) {
        setError(error, QString::fromLatin1(GifErrorString(status)));
        return {};
    }
    ColorMapObject *map = GifMakeMapObject(1 << bits, picture.colours.data());
    bool ok = map && EGifPutScreenDesc(gif, rgb.width(), rgb.height(), bits, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < rgb.height(); ++y)
        ok = EGifPutLine(gif, picture.pixels.data() + size_t(y) * size_t(rgb.width()), rgb.width()) == GIF_OK;
    if (!ok)
        setError(error, QString::fromLatin1(GifErrorString(gif->Error)));
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &status) != GIF_OK && ok) {
        ok = false;
        setError(error, QString::fromLatin1(GifErrorString(status)));
    }
    return ok ? bytes : QByteArray();
}

} // namespace platform
