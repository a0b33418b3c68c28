/*
 * Encodes small painted pictures in five file formats and decodes the bytes again to compare
 * pixels. BMP, GIF and JPEG go through Qt's readers; for EMF and WMF the helpers walk the records
 * by hand, check headers and sizes, and hand the embedded bitmap to Qt's BMP reader. Pixels are
 * compared exactly where the format can keep them, and by mean channel difference where it cannot.
 * WritePictureFile reports failures through the globals LastError and CustomMessage, so LastError
 * is cleared before a failure is provoked.
 */
#include "runtime/messages/MsgB.h"
#include "runtime/draw/PictureFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <set>

namespace {

// A diagram-like picture: white ground, a black frame, a coloured fill and some text.
QImage samplePicture(int w = 83, int h = 41)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel more than its width, so this one ends
    // at column w - 3 and leaves a two-pixel white margin on every side.
    p.drawRect(2, 2, w - 5, h - 5);
    p.fillRect(10, 10, 20, 12, QColor(255, 0, 0));
    p.fillRect(40, 10, 20, 12, QColor(0, 0, 255));
    p.drawText(8, h - 8, QStringLiteral("Order"));
    return image;
}

// A picture with far more than 256 colours, so that GIF has to reduce them.
QImage gradientPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    // Red depends only on x and green only on y, so all 4096 pixels differ in colour. The largest
    // value is 63 * 4 = 252, which stays inside a channel.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    return image;
}

// Both pictures are brought to one format first, and the mask drops the top byte, so a difference
// in alpha or in storage does not count. Sizes are compared before any pixel is read, which also
// makes a picture that failed to decode, and so is null, compare as different.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            if ((ra.pixel(x, y) & 0xFFFFFF) != (rb.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Mean difference per colour channel: lossy formats blur sharp edges a little everywhere.
double meanChannelDifference(const QImage &a, const QImage &b)
{
    // The loops follow the size of a and read b at the same places, so callers assert equal sizes
    // first. The result is in channel steps from 0 to 255; an empty picture would divide by zero.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

QImage readWithQt(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    // Keeps the given format name in force instead of letting the contents overrule it. The buffer
    // need not be opened here, as QImageReader opens a closed device itself. A failed read gives a
    // null picture.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

// Reads at any byte offset, aligned or not. There is no bounds check, so the caller must know that
// four bytes follow at.
std::uint32_t le32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
std::uint16_t le16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

// The device-independent bitmap inside a metafile record, read back by Qt's BMP reader once a
// bitmap file header is put in front of it.
QImage bitmapFromDib(const QByteArray &dib)
{
    QByteArray file("BM");
    const std::uint32_t header = 14;
    // These 12 bytes follow "BM" to make the 14-byte file header: the file size first, four bytes
    // left zero, then the offset of the pixels.
    QByteArray head(12, '\0');
    qToLittleEndian<std::uint32_t>(std::uint32_t(header + dib.size()), head.data());
    // The bitmap's first field is the length of its own header, so a 40-byte header puts the
    // pixels at 14 + 40 = 54. This holds only when no colour table stands between header and
    // pixels.
    qToLittleEndian<std::uint32_t>(header + le32(dib, 0), head.data() + 8);
    file += head;
    file += dib;
    return readWithQt(file, "BMP");
}

// Walks the records of an enhanced metafile, checking that they tile the file exactly, and gives
// back the picture of its stretch-bits record.
QImage pictureOfEnhancedMetafile(const QByteArray &emf, QSize *frameMm100 = nullptr)
{
    EXPECT_GE(emf.size(), 88);
    EXPECT_EQ(le32(emf, 0), 1u);
    EXPECT_EQ(le32(emf, 40), 0x464D4520u);
    EXPECT_EQ(le32(emf, 48), std::uint32_t(emf.size()));
    // The frame's right and bottom edges are inclusive and in hundredths of a millimetre, so one
    // is added to get a length. Left and top are not read: the result is the size only for a frame
    // that starts at 0.
    if (frameMm100)
        *frameMm100 = QSize(std::int32_t(le32(emf, 32)) + 1, std::int32_t(le32(emf, 36)) + 1);
    const std::uint32_t records = le32(emf, 52);
    QImage picture;
    qsizetype at = 0;
    std::uint32_t seen = 0, last = 0;
    // A record starts with its type and its size in bytes, four bytes each, so fewer than 8
    // remaining bytes cannot hold another one.
    while (at + 8 <= emf.size()) {
        last = le32(emf, at);
        const std::uint32_t size = le32(emf, at + 4);
        EXPECT_EQ(size % 4, 0u);
        EXPECT_LE(at + size, emf.size());
        // The expectations above record a failure but do not stop the walk. Without this break a
        // size of 0 would loop forever, and an oversized record would be read past the end.
        if (size < 8 || at + size > emf.size())
            break;
        if (last == 81) { // stretch bits
            // Both offsets count from the start of the record, not of the file. The pixels must
            // follow the bitmap header directly, because the two are cut out below as one run of
            // bytes.
            const std::uint32_t offBmi = le32(emf, at + 48), cbBmi = le32(emf, at + 52);
            const std::uint32_t offBits = le32(emf, at + 56), cbBits = le32(emf, at + 60);
            EXPECT_EQ(offBits, offBmi + cbBmi);
            picture = bitmapFromDib(emf.mid(at + offBmi, cbBmi + cbBits));
        }
        at += size;
        ++seen;
    }
    // The walk lands exactly on the end only if the record sizes add up to the file size; a gap,
    // an overlap or an early break shows here.
    EXPECT_EQ(at, emf.size());
    EXPECT_EQ(seen, records);
    EXPECT_EQ(last, 14u); // end of file
    return picture;
}

QImage pictureOfStandardMetafile(const QByteArray &wmf, int *unitsPerInch = nullptr)
{
    EXPECT_EQ(le32(wmf, 0), 0x9AC6CDD7u);
    // The checksum is the exclusive-or of the first ten 16-bit words, bytes 0 to 19, and is stored
    // right behind them at byte 20.
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= le16(wmf, i * 2);
    EXPECT_EQ(le16(wmf, 20), checksum);
    if (unitsPerInch)
        *unitsPerInch = le16(wmf, 14);
    // The leading header takes 22 bytes. The rest is a metafile of its own, whose sizes count
    // 16-bit words: a header of 9 words means that the first record starts at byte 18.
    const QByteArray body = wmf.mid(22);
    EXPECT_EQ(le16(body, 2), 9);
    EXPECT_EQ(le32(body, 6) * 2, std::uint32_t(body.size()));
    QImage picture;
    qsizetype at = 18;
    std::uint16_t function = 0xFFFF;
    std::uint32_t largest = 0;
    while (at + 6 <= body.size()) {
        const std::uint32_t words = le32(body, at);
        function = le16(body, at + 4);
        largest = std::max(largest, words);
        EXPECT_GE(words, 3u);
        // The smallest record is 3 words: two for its size and one for its function. Anything
        // smaller would stall the walk or misread it, so it ends here, as the expectation alone
        // would not stop it.
        if (words < 3 || at + words * 2 > body.size())
            break;
        if (function == 0x0F43)
            picture = bitmapFromDib(body.mid(at + 28, words * 2 - 28));
        at += qsizetype(words) * 2;
    }
    EXPECT_EQ(at, body.size());
    EXPECT_EQ(function, 0);
    // The header also states the size of the largest record in words, which must match the largest
    // one met on the walk.
    EXPECT_EQ(le32(body, 12), largest);
    return picture;
}

TEST(PictureFile, BitmapGifAndJpegReadBackWithQtsReaders)
{
    const QImage picture = samplePicture();
    const QImage bmp = readWithQt(EncodePictureFile(picture, PictureFileFormat::BMP, 0), "BMP");
    EXPECT_TRUE(samePixels(bmp, picture));

    const QImage gif = readWithQt(EncodePictureFile(picture, PictureFileFormat::GIF, 0), "GIF");
    EXPECT_TRUE(samePixels(gif, picture)) << "a picture of few colours keeps them exactly";

    const QImage jpeg = readWithQt(EncodePictureFile(picture, PictureFileFormat::JPEG, 100), "JPEG");
    ASSERT_EQ(jpeg.size(), picture.size());
    // none
    EXPECT_LT(meanChannelDifference(jpeg.convertToFormat(QImage::Format_RGB32), picture), 4.0);
}

// The bitmap writer streams its rows to the file; what it writes is what Qt's own writer gives,
// for widths of every row padding, and see-through pixels come out white.
TEST(PictureFile, BitmapsAreWhatQtWritesAndTransparencyShowsWhite)
{
    // At three bytes a pixel, widths 1, 2, 3 and 4 give rows of 3, 6, 9 and 12 bytes, which need
    // 1, 2, 3 and 0 bytes to reach a multiple of four.
    for (const int width : {1, 2, 3, 4, 83}) {
        QImage picture = samplePicture(83, 41).copy(0, 0, width, 41);
        // The two resolutions differ so that swapping them would change the bytes compared below.
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(5000);
        QByteArray qt;
        QBuffer buffer(&qt);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "BMP").write(picture));
        EXPECT_EQ(EncodePictureFile(picture, PictureFileFormat::BMP, 0), qt) << width;
    }

    QImage seeThrough(5, 3, QImage::Format_ARGB32);
    seeThrough.fill(Qt::transparent);
    seeThrough.setPixel(1, 1, qRgba(255, 0, 0, 255));
    // This pixel is blue but fully transparent: it must come out white, so its hidden colour may
    // not leak into the file.
    seeThrough.setPixel(2, 1, qRgba(0, 0, 255, 0));
    QTemporaryDir dir;
    for (const auto format : {PictureFileFormat::BMP, PictureFileFormat::JPEG}) {
        const QString path = dir.filePath(format == PictureFileFormat::BMP ? "t.BMP" : "t.JPG");
        ASSERT_TRUE(WritePictureFile(seeThrough, format, path, 100));
        const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), seeThrough.size());
        if (format == PictureFileFormat::BMP) {
            EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(back.pixel(2, 1) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(back.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
        } else {
            // JPEG is lossy, so only near-white is asked for, at a pixel well away from the red
            // one.
            EXPECT_GT(qGray(back.pixel(4, 0)), 240) << "white, not black";
        }
    }
}

TEST(PictureFile, GifOfManyColoursIsReducedNotRefused)
{
    const QImage picture = gradientPicture();
    const QImage gif = readWithQt(EncodePictureFile(picture, PictureFileFormat::GIF, 0), "GIF");
    ASSERT_EQ(gif.size(), picture.size());
    EXPECT_LT(meanChannelDifference(gif.convertToFormat(QImage::Format_RGB32), picture), 8.0);
}

TEST(PictureFile, GifOfManyColoursKeepsWhiteBlackAndTheDiagramsOwnColoursExact)
{
    // A diagram drawn with smoothing: white ground, black lines, its own fills and hundreds of
    // blended edge colours, so the palette has to be reduced.
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.3));
        for (int k = 0; k < 40; ++k)
            p.drawLine(QPointF(5 + k * 5.7, 5), QPointF(235 - k * 3.1, 145));
        // Whole-number rectangles have no blended edges, so each fill is one flat colour over 80
        // by 50 pixels, and the points checked later lie well inside.
        p.fillRect(20, 20, 80, 50, QColor(255, 255, 192));
        p.fillRect(130, 20, 80, 50, QColor(201, 229, 117));
        p.fillRect(20, 90, 80, 50, QColor(123, 45, 211));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 239, 159);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 30, 40), 2.2));
        p.drawEllipse(QRectF(125.5, 85.5, 90, 60));
    }
    // Red equals x, so the band alone adds 240 distinct colours with only ten pixels each. They
    // compete with the large flat fills for places in the palette.
    for (int x = 0; x < 240; ++x) // a smooth band of its own
        for (int y = 150; y < 160; ++y)
            picture.setPixel(x, y, qRgb(x, 255 - x, (x * 7) % 256));
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y) & 0xFFFFFF);
    // With 256 colours or fewer the palette would need no reduction, and the checks below would
    // prove nothing.
    ASSERT_GT(colours.size(), 256U);

    const QImage gif =
        readWithQt(EncodePictureFile(picture, PictureFileFormat::GIF, 0), "GIF").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(gif.size(), picture.size());
    struct Case {
        const char *name;
        QPoint at;
    } const cases[] = {
        {"white ground", {1, 1}},  {"black line", {5, 5}},     {"pale yellow fill", {60, 45}},
        {"green fill", {170, 45}}, {"purple fill", {60, 115}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gif.pixel(c.at) & 0xFFFFFF, picture.pixel(c.at) & 0xFFFFFF) << c.name;
    // Every other colour comes out near its own, not rounded to a coarse grid.
    int worst = 0;
    // The largest single error is tracked beside the mean, because a few badly wrong pixels would
    // vanish in an average over 38,400.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y), b = gif.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 40);
    EXPECT_LT(meanChannelDifference(gif, picture), 2.0);
}

TEST(PictureFile, JpegQualityChangesTheFile)
{
    const QImage picture = gradientPicture();
    EXPECT_GT(EncodePictureFile(picture, PictureFileFormat::JPEG, 100).size(),
              EncodePictureFile(picture, PictureFileFormat::JPEG, 20).size());
}

TEST(PictureFile, MetafilesHoldThePictureAtItsSizeAndResolution)
{
    // Odd widths exercise the row padding of the bitmap inside.
    for (const QSize size : {QSize(83, 41), QSize(1, 1), QSize(4, 3), QSize(130, 7)}) {
        QImage picture = samplePicture(std::max(size.width(), 1), std::max(size.height(), 1)).scaled(size);
        // 384 / 0.0254 is 15118.1 and is stored as the whole number 15118. Turned back it is
        // 383.997 dots per inch, so the encoder has to round rather than truncate to give the 384
        // expected below.
        picture.setDotsPerMeterX(int(std::lround(384 / 0.0254)));
        picture.setDotsPerMeterY(int(std::lround(384 / 0.0254)));
        QSize frame;
        const QImage emf = pictureOfEnhancedMetafile(EncodePictureFile(picture, PictureFileFormat::EMF, 0), &frame);
        EXPECT_TRUE(samePixels(emf, picture)) << size.width() << "x" << size.height();
        // 384 dots per inch: 100 pixels are 6.6 mm.
        EXPECT_NEAR(frame.width(), size.width() * 2540.0 / 384, 1.0);

        int unitsPerInch = 0;
        const QImage wmf = pictureOfStandardMetafile(EncodePictureFile(picture, PictureFileFormat::WMF, 0),
                                                     &unitsPerInch);
        EXPECT_TRUE(samePixels(wmf, picture)) << size.width() << "x" << size.height();
        EXPECT_EQ(unitsPerInch, 384);
    }
}

TEST(PictureFile, StandardMetafileRefusesWhatItsCoordinatesCannotHold)
{
    // WMF coordinates are signed 16-bit numbers that end at 32767, so a width of 40000 must give
    // an empty result, not a wrapped one. EMF uses 32-bit coordinates and takes the same picture.
    // Its pixels are never set, as only emptiness is checked.
    const QImage wide(40000, 1, QImage::Format_RGB32);
    EXPECT_TRUE(EncodePictureFile(wide, PictureFileFormat::WMF, 0).isEmpty());
    EXPECT_FALSE(EncodePictureFile(wide, PictureFileFormat::EMF, 0).isEmpty());
}

TEST(PictureFile, WritingReplacesTheFileAndAFailedWriteReportsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Diagram.GIF");
    ASSERT_TRUE(WritePictureFile(samplePicture(), PictureFileFormat::GIF, path, 0));
    EXPECT_TRUE(samePixels(QImage(path, "GIF"), samplePicture()));

    LastError = 0;
    // The folder does not exist, so the file cannot be created. The message has to name the file,
    // not just report an error.
    EXPECT_FALSE(WritePictureFile(samplePicture(), PictureFileFormat::BMP, dir.filePath("no/such/folder/x.BMP"), 0));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("x.BMP"), std::string::npos);

    LastError = 0;
    // A null picture fails in the same way and must leave no file behind.
    EXPECT_FALSE(WritePictureFile(QImage(), PictureFileFormat::EMF, dir.filePath("e.EMF"), 0));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_FALSE(QFile::exists(dir.filePath("e.EMF")));
    LastError = 0;
}

// A disk that fills up while the picture is written: the export says so and the old file stays.
TEST(PictureFile, AFullDiskKeepsTheOldFileAndReportsTheFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Diagram.BMP");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older picture");
    old.close();

    LastError = 0;
    // Starts as the opposite of the expected result, so the check below depends on the assignment
    // in the block.
    bool written = true;
    {
        // 41 rows of 252 bytes are far more than the 100 allowed, so the write fails partway. The
        // inner block ends the limit before the checks run.
        qvtest::ScopedFileSizeLimit full(100);
        written = WritePictureFile(samplePicture(), PictureFileFormat::BMP, path, 0);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(LastError, kCustomMessage);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old bytes survive only if the target is left untouched until the new picture has been
    // written in full.
    EXPECT_EQ(old.readAll(), "older picture");
    LastError = 0;
}

} // namespace
