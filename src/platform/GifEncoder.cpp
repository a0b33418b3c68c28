#include "platform/GifEncoder.h"

#include <QLibrary>
#include <QStringList>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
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
    F(GifMakeMapObject)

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

// A box of distinct colours for the median cut, with how many pixels each stands for.
struct ColourBox {
    size_t first = 0, last = 0; // into the colour list, last excluded
    int spread = 0;             // widest channel range
    int channel = 0;            // the channel of that range: 0 red, 1 green, 2 blue
    quint64 pixels = 0;
};

int channelOf(QRgb colour, int channel)
{
    return channel == 0 ? qRed(colour) : channel == 1 ? qGreen(colour) : qBlue(colour);
}

struct WeightedColour {
    QRgb colour;
    quint64 count;
};

ColourBox measuredBox(const std::vector<WeightedColour> &colours, size_t first, size_t last)
{
    ColourBox box;
    box.first = first;
    box.last = last;
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (size_t k = first; k < last; ++k) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channelOf(colours[k].colour, c));
            high[c] = std::max(high[c], channelOf(colours[k].colour, c));
        }
        box.pixels += colours[k].count;
    }
    for (int c = 0; c < 3; ++c) {
        if (high[c] - low[c] > box.spread) {
            box.spread = high[c] - low[c];
            box.channel = c;
        }
    }
    return box;
}

// Up to `limit` colours standing for `colours` at full precision (median cut weighted by pixels):
// each box's colour is the mean of the pixels it holds.
std::vector<QRgb> medianCut(std::vector<WeightedColour> colours, size_t limit)
{
    std::vector<QRgb> palette;
    if (colours.empty() || limit == 0)
        return palette;
    std::vector<ColourBox> boxes{measuredBox(colours, 0, colours.size())};
    while (boxes.size() < limit) {
        // The box whose colours lie furthest apart, weighted a little by its pixels, splits next.
        auto widest = boxes.end();
        double best = 0;
        for (auto box = boxes.begin(); box != boxes.end(); ++box) {
            if (box->last - box->first < 2 || box->spread == 0)
                continue;
            const double score = double(box->spread) * std::sqrt(double(box->pixels));
            if (score > best) {
                best = score;
                widest = box;
            }
        }
        if (widest == boxes.end())
            break;
        const ColourBox box = *widest;
        std::sort(colours.begin() + ptrdiff_t(box.first), colours.begin() + ptrdiff_t(box.last),
                  [&](const WeightedColour &a, const WeightedColour &b) {
                      return channelOf(a.colour, box.channel) < channelOf(b.colour, box.channel);
                  });
        // Split at the pixel median, keeping at least one colour on each side.
        quint64 seen = 0;
        size_t split = box.first + 1;
        for (size_t k = box.first; k < box.last - 1; ++k) {
            seen += colours[k].count;
            split = k + 1;
            if (seen * 2 >= box.pixels)
                break;
        }
        *widest = measuredBox(colours, box.first, split);
        boxes.push_back(measuredBox(colours, split, box.last));
    }
    for (const ColourBox &box : boxes) {
        double sum[3] = {0, 0, 0};
        for (size_t k = box.first; k < box.last; ++k)
            for (int c = 0; c < 3; ++c)
                sum[c] += double(channelOf(colours[k].colour, c)) * double(colours[k].count);
        const double n = double(std::max<quint64>(box.pixels, 1));
        palette.push_back(
            qRgb(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n))));
    }
    return palette;
}

// More than 256 colours: the most used ones (a diagram's ground, lines and fills, with white and
// black whenever present) stay exact, and a median cut at full precision stands for the rest;
// every other colour takes its nearest palette entry.
void reducedPalette(const QImage &rgb, IndexedPicture &out)
{
    std::unordered_map<QRgb, quint64> histogram;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[line[x] & 0xFFFFFF];
    }
    std::vector<WeightedColour> byUse;
    byUse.reserve(histogram.size());
    for (const auto &[colour, count] : histogram)
        byUse.push_back({colour, count});
    std::sort(byUse.begin(), byUse.end(), [](const WeightedColour &a, const WeightedColour &b) {
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });

    // Exact: white and black, then the colours that each cover a noticeable share of the picture
    // (at least 1 in 2000 pixels), at most half the palette.
    constexpr size_t kExactSlots = 128;
    const quint64 total = quint64(rgb.width()) * quint64(rgb.height());
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, GifByteType> index;
    auto keep = [&](QRgb colour) {
        if (index.count(colour) == 0) {
            index.emplace(colour, GifByteType(palette.size()));
            palette.push_back(colour);
        }
    };
    for (const QRgb plain : {QRgb(0xFFFFFF), QRgb(0x000000)})
        if (histogram.count(plain))
            keep(plain);
    for (const WeightedColour &entry : byUse) {
        if (palette.size() >= kExactSlots || entry.count * 2000 < total)
            break;
        keep(entry.colour);
    }
    std::vector<WeightedColour> rest;
    for (const WeightedColour &entry : byUse)
        if (index.count(entry.colour) == 0)
            rest.push_back(entry);
    for (const QRgb colour : medianCut(std::move(rest), 256 - palette.size()))
        if (index.count(colour) == 0 && palette.size() < 256)
            keep(colour);

    // Each distinct colour is matched once.
    std::unordered_map<QRgb, GifByteType> nearest = index;
    auto lookup = [&](QRgb colour) {
        const auto found = nearest.find(colour);
        if (found != nearest.end())
            return found->second;
        int best = 0;
        long bestDistance = -1;
        for (size_t k = 0; k < palette.size(); ++k) {
            const long dr = qRed(colour) - qRed(palette[k]);
            const long dg = qGreen(colour) - qGreen(palette[k]);
            const long db = qBlue(colour) - qBlue(palette[k]);
            const long distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = int(k);
            }
        }
        nearest.emplace(colour, GifByteType(best));
        return GifByteType(best);
    };
    out.pixels.resize(size_t(total));
    size_t at = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.pixels[at++] = lookup(line[x] & 0xFFFFFF);
    }
    out.colours.clear();
    for (const QRgb colour : palette)
        out.colours.push_back(
            GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))});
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
    if (!exactPalette(rgb, picture)) {
        picture = IndexedPicture{};
        reducedPalette(rgb, picture);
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
