/*
 * Checks how pictures become hex text and return, and how icon masks, blending, stored blocks,
 * drawing and palette colours behave at their edges. A pixel takes six digits, in red-green-blue
 * or blue-green-red order depending on the function, so writer and reader must be paired. Text of
 * the wrong length gives a white picture, while an impossible size gives no picture and a message.
 * The drawing tests work through globals such as CurrentCanvas, Printing and the print scales,
 * with a DrawingStateScope alive around each change.
 */
#include "RecordingCanvas.h"

#include "runtime/messages/MsgB.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/PixelText.h"

#include <gtest/gtest.h>

namespace {

// Records the boxes shown while a test runs.
struct BoxRecorder {
    std::vector<BoxRequest> shown;
    MessageBoxHandler previous;
    // Clears the message globals first, so LastError and similar values come from the test itself.
    // The handler captures this object, so a recorder must stay where it was built until its
    // destructor restores the previous handler.
    BoxRecorder()
    {
        ResetMessageGlobals();
        previous = SetMessageBoxHandler([this](const BoxRequest &r) {
            shown.push_back(r);
            return BoxAnswer::Ok;
        });
    }
    ~BoxRecorder() { SetMessageBoxHandler(previous); }
};

TMyBitmap onePixel(QImage::Format format, QRgb rgb)
{
    QImage image(1, 1, format);
    image.setPixel(0, 0, rgb);
    return TMyBitmap(image);
}

// With red 12, green 34 and blue 56, the two pixel-wise writers give "123456" and BitmapToHex
// gives "563412", blue first.
TEST(PixelText, TheThreeFormsOfOnePixel)
{
    TMyBitmap bitmap = onePixel(QImage::Format_RGB32, qRgb(0x12, 0x34, 0x56));
    std::string text;
    BitmapToHexByPixels(bitmap, text);
    EXPECT_EQ(text, "123456");
    bitmap.GetPixelString(text);
    EXPECT_EQ(text, "123456");
    BitmapToHex(bitmap, text);
    EXPECT_EQ(text, "563412");
    // Checked after BitmapToHex has run; the picture made from a 32-bit image then counts as
    // 24-bit.
    EXPECT_EQ(bitmap.bitsPerPixel(), 24);
}

TEST(PixelText, ReadersExpandRunsAndKeepByteOrder)
{
    // F[6] stands for six F in total, the one before the bracket included, so the text expands to
    // 0000FF FFFFFF. Read as blue, green, red, the first pixel is pure red.
    auto bgr = HexToBitmap(2, 1, "0000FFF[6]");
    ASSERT_TRUE(bgr);
    EXPECT_EQ(bgr->image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bgr->image().pixel(1, 0), qRgb(255, 255, 255));

    // This reader takes red first. Full and empty channels are used because they survive the
    // reduction to 16 bits exactly.
    auto rgb = HexToBitmap16(2, 1,
                             "FF0000"
                             "0000FF");
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->bitsPerPixel(), 16);
    EXPECT_EQ(rgb->image().pixel(0, 0), qRgb(0xFF, 0, 0));
    EXPECT_EQ(rgb->image().pixel(1, 0), qRgb(0, 0, 0xFF));
}

TEST(PixelText, ShortOrRaggedTextGivesABlankPicture)
{
    BoxRecorder boxes;
    // Two pixels need 12 digits. These texts have 0, 5 and 8 digits, then 12 with a G among them,
    // and last 0[2]00FF, which expands to just six. Even where the first pixel is complete, both
    // pixels must come out white.
    const std::string cases[] = {"", "00000", "0000FF00", "0000FFGGFFFF", "0[2]00FF"};
    for (const std::string &text : cases) {
        std::unique_ptr<TMyBitmap> both[] = {HexToBitmap(2, 1, text), HexToBitmap16(2, 1, text)};
        for (const auto &bitmap : both) {
            ASSERT_TRUE(bitmap) << text;
            EXPECT_EQ(bitmap->image().pixel(0, 0), qRgb(255, 255, 255)) << text;
            EXPECT_EQ(bitmap->image().pixel(1, 0), qRgb(255, 255, 255)) << text;
        }
    }
    // Bad text is passed over silently, unlike the impossible sizes in the next test.
    EXPECT_TRUE(boxes.shown.empty());

    TMyBitmap target(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_FALSE(HexToBitmapPixels("123456123456123456", target)); // three pixels of four
    // A new QImage has undefined pixels, so the white was written by the failed call: the target
    // does not keep its earlier content.
    EXPECT_EQ(target.image().pixel(0, 0), qRgb(255, 255, 255));
}

TEST(PixelText, ImpossibleSizesAreRefusedWithTheMemoryMessage)
{
    BoxRecorder boxes;
    // 30000 x 30000 pixels times six digits is 5400000000, so the text fits the size and the
    // refusal is due to the size itself.
    EXPECT_EQ(HexToBitmap(30000, 30000, "F[5400000000]"), nullptr);
    EXPECT_EQ(LastError, 2837);
    // Empty text would match zero pixels, but a width of 0 is refused all the same.
    EXPECT_EQ(HexToBitmap16(0, 5, ""), nullptr);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(PixelText, PixelsRoundTripThroughTheRgbText)
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(1, 2, 3),    qRgb(250, 0, 9),   qRgb(0, 128, 255),
                            qRgb(17, 34, 51), qRgb(255, 255, 0), qRgb(7, 7, 7)};
    // Fills row by row: i = 5 lands in column 2, row 1.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    const TMyBitmap source(image);
    std::string text;
    source.GetPixelString(text);
    // Six pixels of six digits each.
    ASSERT_EQ(text.size(), 36u);

    TMyBitmap copy(QImage(3, 2, QImage::Format_RGB32));
    ASSERT_TRUE(HexToBitmapPixels(text, copy));
    EXPECT_EQ(copy.image(), image); // every column, the last one included

    TMyBitmap bgr(image);
    BitmapToHex(bgr, text);
    auto back = HexToBitmap(3, 2, text);
    ASSERT_TRUE(back);
    // QImage also compares formats, so the picture read back is converted to the source's format
    // first.
    EXPECT_EQ(back->image().convertToFormat(QImage::Format_RGB32), image);
}

TEST(PixelText, IconMasks)
{
    IconMask mask{};
    // The highest bit of a row's word is its leftmost pixel. A set bit is written as 000000 and a
    // clear one as FFFFFF, so the text starts with one black group followed by a white one.
    mask[0] = 0x80000000u;
    std::string text;
    IconMaskToHex(mask, text);
    ASSERT_EQ(text.size(), kIconMaskTextLength);
    EXPECT_EQ(text.substr(0, 12), "000000FFFFFF");
    // Searching from digit 6 shows that no second pixel became black.
    EXPECT_EQ(text.find("000000", 6), std::string::npos);

    IconMask back{};
    ASSERT_TRUE(HexToIconMask(text, back));
    EXPECT_EQ(back, mask);

    std::string groups(kIconMaskTextLength, 'F');
    groups.replace(0, 6, "F0F0F0");  // clear
    groups.replace(6, 6, "FFFFFE");  // clear: only the 1st, 3rd and 5th digits count
    groups.replace(12, 6, "0FFFFF"); // set
    ASSERT_TRUE(HexToIconMask(groups, back));
    EXPECT_FALSE(IconMaskBit(back, 0, 0));
    EXPECT_FALSE(IconMaskBit(back, 1, 0));
    EXPECT_TRUE(IconMaskBit(back, 2, 0));

    // A stray bit is put in first, so the check below proves that a failed read clears the whole
    // mask. The text is cut to 6000 digits, or 1000 groups.
    back[5] = 1;
    EXPECT_FALSE(HexToIconMask(text.substr(0, 6000), back));
    EXPECT_EQ(back, IconMask{});
}

TEST(PixelText, IconMaskDrawsOnePixelPerSetBit)
{
    IconMask mask{};
    SetIconMaskBit(mask, 0, 0, true);
    SetIconMaskBit(mask, 31, 31, true);
    SetIconMaskBit(mask, 10, 4, true);
    // Made before the test changes CurrentCanvas, Printing and the print scales, none of which it
    // sets back itself.
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    // Red is the low byte of a colour value, so this is pure red, qRgb(255, 0, 0) in the picture.
    CurrentCanvas->Pen.Color = 0x0000FF;
    DrawIconMask({100, 100, 132, 132}, 4, BrushStyle::Clear, 0, &mask);
    // A null mask is accepted and adds no red pixel to the count.
    DrawIconMask({0, 0, 32, 32}, 4, BrushStyle::Clear, 0, nullptr);
    const QImage &pic = image.picture();
    int red = 0;
    // Scans the whole picture so that pixels drawn outside the two rectangles would be counted
    // too. Bit (10, 4) of the rectangle at 100, 100 is expected at (110, 104).
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            red += pic.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 3);
    EXPECT_EQ(pic.pixel(110, 104), qRgb(255, 0, 0));

    RecordingCanvas printer;
    CurrentCanvas = &printer;
    Printing = true;
    PrintScaleX = PrintScaleY = 4;
    DrawIconMask({10, 10, 42, 42}, 4, BrushStyle::Solid, 0xFFFF00, &mask);
    const auto fills = printer.named("fillRect");
    ASSERT_EQ(fills.size(), 4u); // the background, then a 4 x 4 block per bit
    // The arguments are corners, not a size: 10 * 4 = 40 and 42 * 4 = 168.
    EXPECT_EQ(fills[0].args, (std::vector<int>{40, 40, 168, 168}));
    // Bits are drawn in row order, not in the order they were set, so (10, 4) comes before (31,
    // 31). Its block starts at 40 + 10 * 4 = 80 and 40 + 4 * 4 = 56.
    EXPECT_EQ(fills[2].args, (std::vector<int>{40 + 40, 40 + 16, 84, 60}));
}

TEST(PixelText, SmallConversions)
{
    EXPECT_EQ(ByteValueText(256), "255");
    // A negative value also gives 255, not 0.
    EXPECT_EQ(ByteValueText(-1), "255");
    EXPECT_EQ(ByteValueText(7), "7");
    EXPECT_EQ(ByteToHexPair(0xAB), "AB");
    EXPECT_EQ(HexPairValue("7F"), 127);
    EXPECT_EQ(HexDigitChar(11), 'B');
    // The code of 'a' is 97, and 97 - 55 = 42, where the same offset makes 'A' 10. Lower case is
    // not folded here, although HexToBytes below reads "0a" as 10.
    EXPECT_EQ(HexDigitValue('a'), 42);
    EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201u);
    unsigned char bytes[2] = {9, 9};
    // One digit is half a byte: the call fails and leaves the buffer as it was.
    EXPECT_FALSE(HexToBytes("A", bytes, 1));
    EXPECT_EQ(bytes[0], 9);
    EXPECT_TRUE(HexToBytes("0aFF", bytes, 2));
    EXPECT_EQ(bytes[0], 10);

    std::string runs = "AF[12]B0[3]";
    ExpandHexRuns(runs);
    EXPECT_EQ(runs, "AFFFFFFFFFFFFB000");
    // A bracket without a number is no run and stays in the text.
    std::string malformed = "A[x]B";
    ExpandHexRuns(malformed);
    EXPECT_EQ(malformed, "A[x]B");
    std::string bomb = "F[999999999999]";
    // The second argument caps the length, so a huge count stops at 100 digits instead of filling
    // memory.
    ExpandHexRuns(bomb, 100);
    EXPECT_EQ(bomb.size(), 100u);
}

TEST(Bitmaps, BlendingNeedsTwentyFourBitPicturesOfOneSize)
{
    QImage a(2, 2, QImage::Format_BGR888), b(2, 2, QImage::Format_BGR888);
    a.fill(QColor(100, 100, 100));
    b.fill(QColor(200, 200, 200));
    const TMyBitmap first(a), second(b);
    // The numbers are weights: (1 * 100 + 3 * 200) / 4 = 175.
    auto mixed = first.Tween(1, second, 3);
    EXPECT_EQ(mixed->image().pixel(1, 1), qRgb(175, 175, 175));
    // The weights add up to 0, which can't serve as a divisor. The call must still return a
    // picture of the right size; its pixels are left unchecked.
    auto unset = first.Tween(0, second, 0);
    EXPECT_EQ(unset->image().size(), QSize(2, 2));

    // Differs in size as well as format, so the message also shows that the format is tested
    // first.
    const TMyBitmap eightBit(QImage(3, 3, QImage::Format_Indexed8));
    try {
        first.Tween(1, eightBit, 1);
        FAIL() << "no error";
    } catch (const ETweenError &e) {
        EXPECT_STREQ(e.what(), "Tween:  PixelFormats must be pf24fit");
    }
    const TMyBitmap wide(QImage(3, 2, QImage::Format_BGR888));
    try {
        first.Tween(1, wide, 1);
        FAIL() << "no error";
    } catch (const ETweenError &e) {
        EXPECT_STREQ(e.what(), "Tween:  Bitmap dimensions are not the same");
    }
}

TEST(Bitmaps, BlocksAndResolution)
{
    TMyBitmap bitmap = onePixel(QImage::Format_RGB32, qRgb(10, 20, 30));
    // Dots per inch become dots per metre: 96 / 0.0254 is about 3779.5, stored as 3780, and 300
    // gives 11811.
    SetBitmapResolution(bitmap, 96);
    EXPECT_EQ(bitmap.image().dotsPerMeterX(), 3780);
    SetBitmapResolution(bitmap, 300);
    EXPECT_EQ(bitmap.image().dotsPerMeterY(), 11811);

    std::string block;
    std::int32_t length = 0;
    bitmap.SaveToBlock(block, length);
    // The headers of a BMP file take 14 + 40 bytes, so a longer block holds pixels too.
    ASSERT_GT(length, 54);
    EXPECT_EQ(block.substr(0, 2), "BM");
    std::unique_ptr<TMyBitmap> loaded;
    LoadBitmapFromBlock(block, length, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->image().pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(loaded->image().dotsPerMeterX(), 11811);

    LoadBitmapFromBlock(block, 0, loaded);
    EXPECT_FALSE(loaded);
    // Given a picture beforehand, so the check shows that a failed load resets the pointer rather
    // than leaving the old picture.
    loaded = std::make_unique<TMyBitmap>();
    LoadBitmapFromBlock("BM not a picture at all", 23, loaded);
    EXPECT_FALSE(loaded);
    LoadBitmapFromBlock(block.substr(0, 30), 5000, loaded); // length beyond the block
    EXPECT_FALSE(loaded);

    TMyBitmap none;
    // The block still holds the earlier picture; saving an empty bitmap must clear it.
    none.SaveToBlock(block, length);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(block.empty());
}

TEST(Bitmaps, TransparentColourLeavesTheTargetOnScreen)
{
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    PaintRectZoomed({0, 0, 100, 100}, 0x00FF00);
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 255, 255));
    source.setPixel(1, 0, qRgb(0, 0, 255));
    TMyBitmap bitmap(source);
    bitmap.Transparent = true;
    // Two source pixels are stretched over x 10 to 30, so x = 12 lies in the white half, which
    // lets the green through, and x = 25 in the blue half.
    bitmap.MyDraw(*CurrentCanvas, {10, 10, 30, 20});
    const QImage &pic = image.picture();
    EXPECT_EQ(pic.pixel(12, 12), qRgb(0, 255, 0));
    EXPECT_EQ(pic.pixel(25, 12), qRgb(0, 0, 255));
}

TEST(Bitmaps, PrintedPicturesAreBackedWithTheShapeColour)
{
    RecordingCanvas printer(200, 200);
    DrawingStateScope scope(&printer);
    Printing = PrinterPrinting = true;
    PrintScaleX = PrintScaleY = 2;
    ShapeBackgroundColor = 0xFFFFFF;
    QImage source(1, 1, QImage::Format_RGB32);
    source.fill(Qt::white);
    TMyBitmap bitmap(source);
    bitmap.Transparent = true;
    // Scaled by 2, the rectangle covers 20 to 40. The point 25 lies inside it and 45 outside,
    // where the paper stays pure white. A white background is printed as 254, 254, 254, so the two
    // can be told apart.
    bitmap.MyDraw(printer, {10, 10, 20, 20});
    printer.end();
    EXPECT_EQ(printer.image.pixel(25, 25), qRgb(254, 254, 254));
    EXPECT_EQ(printer.image.pixel(45, 45), qRgb(255, 255, 255));

    ShapeBackgroundColor = 0x0000FF;
    bitmap.MyDraw(printer, {10, 10, 20, 20});
    printer.end();
    EXPECT_EQ(printer.image.pixel(25, 25), qRgb(255, 0, 0));
}

TEST(Palette, EntriesAndEdges)
{
    struct Case {
        int index;
        SystemColor color;
    };
    // Indexes 0, 33 and -1 lie outside the colours and give white instead of failing.
    const Case cases[] = {{0, 0xFFFFFF}, {33, 0xFFFFFF}, {-1, 0xFFFFFF}, {1, 0},        {2, 0x000060},
                          {7, 0x606000}, {16, 0xFFFFFF}, {32, 0xE1E1E1}, {26, 0xFFFFC6}};
    for (const Case &c : cases)
        EXPECT_EQ(PaletteColor(c.index), c.color) << c.index;
    // The mean is cut, not rounded: 255 / 2 gives 127.
    EXPECT_EQ(MixColors(0, 0xFFFFFF), MakeSystemColor(127, 127, 127));
    EXPECT_EQ(MixColors(MakeSystemColor(255, 0, 0), MakeSystemColor(0, 0, 255)), MakeSystemColor(127, 0, 127));
    EXPECT_EQ(ColorToText(0), "0.0.0");
    EXPECT_EQ(ColorToText(MakeSystemColor(255, 128, 0)), "255.128.0");
    EXPECT_EQ(NearWhiteColor(), MakeSystemColor(254, 254, 254));
}

} // namespace
