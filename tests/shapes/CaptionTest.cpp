/*
 * Exercises captions and user symbols by setting their fields directly and then sizing, drawing,
 * reporting or storing them. Expected text sizes come from calling DrawWrappedText on the same
 * canvas, so they follow the drawing code instead of fixed numbers. Storage is checked by round
 * trips that return a second shape to compare, and by bytes picked from or built into a record.
 * Several results pass through globals such as LastError, WriteFailed, DocumentFileVersion and
 * Printing, which have to be set before the call that uses them.
 */
#include "CommonShapeSupport.h"

#include "runtime/RecordingCanvas.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/common/NoteArtwork.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TUserSymbol.h"

namespace {

class Captions : public CommonShapeTest {};

// In each case, reduce is how much narrower than the asked width the text wraps, wider and higher
// are what the frame adds around the wrapped text, and rises is how far the top moves up. Style 7
// at width 120 wraps at 112, then adds 8 to the width and 17 to the height, and its top goes from
// 200 to 191.
TEST_F(Captions, AdjustExtentForTextPerFramingStyle)
{
    RecordingCanvas canvas; // every character 10 wide, every line 10 high
    DrawingStateScope drawing(&canvas);
    const std::string text = "one two three four five six";
    struct Case {
        std::int16_t style;
        int reduce, wider, higher, rises;
    };
    const Case cases[] = {{0, 0, 0, 0, 0},    {1, 8, 8, 8, 0},    {2, 8, 8, 8, 0},  {3, 8, 8, 8, 0},
                          {4, 20, 20, 30, 0}, {5, 20, 20, 30, 0}, {6, 8, 8, 17, 0}, {7, 8, 8, 17, 9}};
    for (const Case &c : cases) {
        auto caption = make<TCaption>(kCaptionType, {100, 200, 400, 300});
        caption->fCaptionText = text;
        caption->fCaptionStyle = c.style;
        caption->AdjustExtentForText(120);
        // Starts without any size at the caption's top left corner; DrawWrappedText fills in the
        // right and bottom sides.
        SRect fitted{100, 200, 100, 200};
        DrawWrappedText(text, fitted, std::int16_t(120 - c.reduce));
        EXPECT_EQ(caption->fExtentRect.Left, 100) << c.style;
        EXPECT_EQ(caption->fExtentRect.Top, 200 - c.rises) << c.style;
        EXPECT_EQ(caption->fExtentRect.Right, fitted.Right + c.wider) << c.style;
        // Heights are compared, not bottoms, because style 7 also moves the top.
        EXPECT_EQ(caption->fExtentRect.Bottom - caption->fExtentRect.Top, fitted.Bottom - fitted.Top + c.higher)
            << c.style;
        // The position has to follow the new extent as its centre, or the caption would be
        // anchored where the old box was.
        EXPECT_EQ(caption->fPos.X, (caption->fExtentRect.Left + caption->fExtentRect.Right) / 2);
    }
    auto narrow = make<TCaption>(kCaptionType, {0, 0, 50, 50});
    narrow->fCaptionText = "ab cd";
    narrow->AdjustExtentForText(3);
    SRect fitted{0, 0, 0, 0};
    DrawWrappedText("ab cd", fitted, 10);
    EXPECT_EQ(narrow->fExtentRect, fitted) << "a width below 10 wraps at 10";

    // Without text there is nothing to fit, and the extent keeps its size instead of shrinking to
    // a point.
    auto empty = make<TCaption>(kCaptionType, {1, 2, 3, 4});
    empty->AdjustExtentForText(100);
    EXPECT_EQ(empty->fExtentRect, (SRect{1, 2, 3, 4}));
}

TEST_F(Captions, TheNewRecordAndLongTexts)
{
    auto caption = make<TCaption>(kCaptionType);
    caption->fCaptionStyle = 5;
    caption->fFont = "Arial";
    caption->fSize = 12;
    caption->fJustification = -1;
    caption->fStyle = kFontBold | kFontItalic;
    caption->fSizeToFitText = false;
    // 150 + 2 + 148 makes 300 characters, more than the 225 that the length byte in the record can
    // announce, so the whole text can only come back if it is also stored outside that field.
    caption->fCaptionText = std::string(150, 'a') + "\r\n" + std::string(148, 'b');
    QByteArray bytes;
    auto back = binaryRoundTrip(*caption, &bytes);
    // The caption's own fields begin at byte 50. That puts the style at bytes 86 and 87 and the
    // length byte at 96.
    const int record = 34 + 16;
    EXPECT_EQ(quint8(bytes[record + 36]), 5) << "the caption style is little-endian";
    EXPECT_EQ(quint8(bytes[record + 37]), 0);
    // The cast matters: QByteArray holds plain chars, and where these are signed 225 would read as
    // -31.
    EXPECT_EQ(quint8(bytes[record + 44 + 2]), 225) << "the length byte holds at most 225";
    EXPECT_EQ(back->fCaptionText, caption->fCaptionText) << "a long text comes back whole";
    EXPECT_EQ(back->fCaptionStyle, 5);
    EXPECT_EQ(back->fFont, "Arial");
    EXPECT_EQ(back->fSize, 12);
    EXPECT_EQ(back->fJustification, -1);
    EXPECT_EQ(back->fStyle, kFontBold | kFontItalic);
    EXPECT_FALSE(back->fSizeToFitText);
}

// Builds an old record by hand: a two-byte type, 26 base bytes, four links of four bytes, 42
// caption bytes and then the text block. The old form has two flags in place of a style; the first
// counts 2 and the second 1, so both together give style 3.
TEST_F(Captions, TheOldRecordAndItsFlags)
{
    struct Case {
        bool a, b;
        std::int16_t style;
    };
    const Case cases[] = {{true, true, 3}, {false, true, 1}, {true, false, 2}, {false, false, 0}};
    for (const Case &c : cases) {
        ShapeMemoryStream out;
        out.stream.writeInt16(kCaptionType);
        std::uint8_t base[26] = {};
        out.stream.writeBytes(base, 26);
        for (int link = 0; link < 4; ++link)
            out.stream.writeInt32(0);
        std::uint8_t record[42] = {};
        // The font name is a length byte followed by its characters, here 5 and "Arial".
        record[0] = 5;
        std::copy_n("Arial", 5, reinterpret_cast<char *>(record + 1));
        record[33] = c.a;
        record[34] = c.b;
        record[37] = 10; // size
        record[39] = 7;  // a justification that does not exist
        out.stream.writeBytes(record, 42);
        // The literal is split because a hex escape takes every hex digit that follows, and a, b
        // and c are hex digits. The first byte is the length of the text.
        const std::string text = "\x03"
                                 "abc";
        WriteRawBlock(text.data(), std::int64_t(text.size()), out.stream);

        // Makes the reader take the old layout, so it must be set before ReadFromFile.
        DocumentFileVersion = 1250;
        ShapeMemoryStream in(out.data);
        // The type is taken off first, since ReadFromFile starts with the bytes behind it.
        in.stream.readInt16();
        auto caption = make<TCaption>(kCaptionType);
        caption->ReadFromFile(in.stream);
        EXPECT_EQ(caption->fCaptionStyle, c.style) << c.a << c.b;
        EXPECT_TRUE(caption->fSizeToFitText);
        EXPECT_EQ(caption->fSize, 10);
        // The stored 7 is replaced by 1 and not passed on to the drawing code.
        EXPECT_EQ(caption->fJustification, 1);
        EXPECT_EQ(caption->fCaptionText, "abc");
        // The reader must end exactly at the end of the text block; in a real document the next
        // shape begins there.
        EXPECT_EQ(in.stream.bytesLeft(), 0);
    }
}

TEST_F(Captions, TextIsHeldToWhatADocumentCanStore)
{
    auto caption = make<TCaption>(kCaptionType);
    LastError = 0;
    EXPECT_TRUE(caption->SetCaptionText(std::string(kMaxCaptionText, 'x')));
    EXPECT_EQ(LastError, 0);
    // A text over the limit returns false and sets LastError to 2091, and the caption still holds
    // exactly kMaxCaptionText characters.
    EXPECT_FALSE(caption->SetCaptionText(std::string(40000, 'y')));
    EXPECT_EQ(caption->fCaptionText.size(), kMaxCaptionText);
    EXPECT_EQ(LastError, 2091);
    // The flag is global, so it is cleared to make sure that a failure seen afterwards comes from
    // this write.
    WriteFailed = false;
    auto back = binaryRoundTrip(*caption);
    EXPECT_FALSE(WriteFailed) << "the longest text still fits its block";
    EXPECT_EQ(back->fCaptionText, caption->fCaptionText);

    // From XML, as an import would give it.
    TXMLNode element;
    element.SetAttribute("Name", "Text");
    element.SetValue(std::string(20000, 'a') + std::string(20000, '\r'));
    caption->ReadFromXML("Text", &element);
    EXPECT_LE(caption->fCaptionText.size(), kMaxCaptionText);
}

TEST_F(Captions, ReportAndXml)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto caption = make<TCaption>(kCaptionType);
    caption->fCaptionText = "say \"hi\"";
    std::string report = CapturedReport([&] { caption->Document(); });
    EXPECT_NE(report.find("...Style  Plain  Plain\r"), std::string::npos) << report;
    // Double quotes in the text become single ones, because the report itself puts the text
    // between double quotes.
    EXPECT_NE(report.find("...Characters  \"say 'hi'\"\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...SizeToFitText  On\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("Justification"), std::string::npos);
    caption->fStyle = kFontBold | kFontItalic;
    caption->fJustification = -2;
    report = CapturedReport([&] { caption->Document(); });
    // "Plain" stays as the first word even with other styles set, which is why a caption without
    // any reports it twice.
    EXPECT_NE(report.find("...Style  Plain  Bold  Italic\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...Justification  Left\r"), std::string::npos) << report;

    caption->fStyle = kFontUnderline | kFontStrikeOut;
    caption->fCaptionStyle = 6;
    auto back = xmlRoundTrip(*caption);
    EXPECT_EQ(back->fStyle, kFontUnderline | kFontStrikeOut);
    EXPECT_EQ(back->fCaptionStyle, 6);
    EXPECT_EQ(back->fCaptionText, caption->fCaptionText);
    // Strike-out is written with the word "Outline", so reading has to map that word back to
    // kFontStrikeOut for the round trip above to hold.
    EXPECT_EQ(CaptionStyleXmlValue(kFontBold | kFontStrikeOut), "Bold Outline");
    // A word that is not recognised is skipped and the others still count: "bold" is lost,
    // "Italic" is kept.
    EXPECT_EQ(CaptionStyleFromXml("bold Italic"), kFontItalic) << "case matters";
}

TEST_F(Captions, NotesBlendOverWhatLiesBelow)
{
    QImage image(200, 200, QImage::Format_RGB32);
    // On pure blue, any red in a pixel must come from the paper and strong blue must come from the
    // background, so one pixel shows whether the two were mixed.
    image.fill(QColor(0, 0, 255));
    {
        Canvas canvas(&image);
        DrawingStateScope drawing(&canvas);
        auto caption = make<TCaption>(kCaptionType, {0, 0, 200, 200});
        caption->fCaptionStyle = 4;
        caption->Draw();
        canvas.end();
    }
    ASSERT_FALSE(NoteArtworkImage(NoteArtwork::Pinned).isNull());
    ASSERT_EQ(NoteArtworkImage(NoteArtwork::Pinned).size(), QSize(211, 230));
    ASSERT_EQ(NoteArtworkImage(NoteArtwork::Stapled).size(), QSize(391, 395));
    const QColor middle = image.pixelColor(100, 120);
    EXPECT_GT(middle.red(), 80) << "the yellow paper shows";
    EXPECT_GT(middle.blue(), 80) << "and so does the blue below it";
    EXPECT_EQ(image.pixelColor(0, 199), QColor(0, 0, 255)) << "see-through outside the sheet";

    // A target that cannot be read back gets the same look at half opacity.
    QImage other(200, 200, QImage::Format_RGB32);
    other.fill(QColor(0, 0, 255));
    {
        Canvas canvas(&other);
        DrawingStateScope drawing(&canvas);
        // Printing selects the path for targets that cannot be read back. Scales of 1 keep the
        // coordinates the same, so the pixel at 100,120 shows the same spot in both images.
        Printing = true;
        PrintScaleX = PrintScaleY = 1;
        auto caption = make<TCaption>(kCaptionType, {0, 0, 200, 200});
        caption->fCaptionStyle = 4;
        caption->Draw();
        canvas.end();
    }
    const QColor half = other.pixelColor(100, 120);
    EXPECT_NEAR(half.red(), middle.red(), 12);
    EXPECT_NEAR(half.blue(), middle.blue(), 12);
}

TEST_F(Captions, UserSymbolsSizeToTheirImage)
{
    auto symbol = make<TUserSymbol>(kUserSymbolType);
    symbol->fPos = {100, 100};
    symbol->fIsLargeIcon = true;
    symbol->fIconNum = 11003;
    // The extent is centred on fPos and sized by the image. Number 11003 gives 64 by 64, so 100 -
    // 32 = 68 to 132; number 10003 gives 32 by 32, so 84 to 116, although fIsLargeIcon stays true.
    symbol->SetExtent();
    EXPECT_EQ(symbol->fExtentRect, (SRect{68, 68, 132, 132}));
    symbol->fIconNum = 10003;
    symbol->SetExtent();
    EXPECT_EQ(symbol->fExtentRect, (SRect{84, 84, 116, 116}));

    symbol->fIconNum = 11003;
    EXPECT_EQ(xmlRoundTrip(*symbol)->fIconNum, 0) << "pictures are not carried in XML";
    symbol->fIconNum = 1005;
    EXPECT_EQ(xmlRoundTrip(*symbol)->fIconNum, 1005);
    // Numbers outside the accepted ranges come back as 0. 12000 is the first above the upper end,
    // as 11999 below survives, and 999 lies just under 1000, which the next test draws as a
    // built-in icon.
    for (std::int16_t number : {std::int16_t(12000), std::int16_t(-4), std::int16_t(999)}) {
        symbol->fIconNum = number;
        EXPECT_EQ(binaryRoundTrip(*symbol)->fIconNum, 0) << number;
    }
    symbol->fIconNum = 11999;
    EXPECT_EQ(binaryRoundTrip(*symbol)->fIconNum, 11999);

    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    symbol->fIconNum = 1005;
    const std::string report = CapturedReport([&] { symbol->Document(); });
    EXPECT_NE(report.find("...Icon  1005\r...LargeIcon  On\r"), std::string::npos) << report;
}

TEST_F(Captions, SymbolsDrawNothingForNumbersWithoutASlot)
{
    // 11500 is less than 11999, which a file keeps, so passing the range check alone is not enough
    // for a symbol to draw.
    for (std::int16_t number : {std::int16_t(12000), std::int16_t(-1), std::int16_t(500), std::int16_t(11500)}) {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        FakeShapeDocument doc;
        CurrentShapeDocumentScope scope(&doc);
        auto symbol = make<TUserSymbol>(kUserSymbolType, {10, 10, 42, 42});
        symbol->fIconNum = number;
        symbol->Draw();
        canvas.end();
        // The scan goes 18 pixels beyond the symbol on the right and below, so marks outside its
        // extent are caught too. ASSERT stops at the first one instead of reporting every pixel.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(canvas.image.pixel(x, y), qRgb(255, 255, 255)) << number;
    }
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto symbol = make<TUserSymbol>(kUserSymbolType, {10, 10, 42, 42});
    // The counterpart to the blank canvases above: with a number that has an icon, the same extent
    // does get ink.
    symbol->fIconNum = 1000;
    symbol->Draw();
    canvas.end();
    int inked = 0;
    for (int y = 10; y < 42; ++y)
        for (int x = 10; x < 42; ++x)
            inked += canvas.image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 0) << "a built-in icon draws";
}

TEST_F(Captions, LongTextsReportInPieces)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto caption = make<TCaption>(kCaptionType);
    // The text is cut after 225 characters. The second piece holds the 5 letters left over, the
    // line break as a bare carriage return and the ten b's.
    caption->fCaptionText = std::string(230, 'a') + "\r\n" + std::string(10, 'b');
    const std::string report = CapturedReport([&] { caption->Document(); });
    EXPECT_NE(report.find("...Characters  \"" + std::string(225, 'a') + "\"\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...Characters  \"aaaaa\rbbbbbbbbbb\"\r"), std::string::npos) << "line feeds dropped";
}

} // namespace
