/*
 * Holds free text with its own font and draws it inside one of several framings, picked by
 * fCaptionStyle. AdjustExtentForText and Draw depend on each other: the margins the first adds
 * around the wrapped text are the room the second needs for borders and pointers, so a change in
 * one needs the same change in the other. Text coming through SetCaptionText is limited by its
 * stored size. Binary reading picks one of two record layouts by document version, and both then
 * share the same clean-up of fields and the same text block reader.
 */
#include "shapes/common/TCaption.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/TextDrawing.h"
#include "app/services/ShapeServices.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/common/NoteArtwork.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/RecordBytes.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace recordbytes;

namespace {

constexpr SystemColor kBlack = 0x000000;
constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kSilver = 0xC0C0C0;
constexpr int kRecord1300Bytes = 44;
// The older record is two bytes shorter: size, justification and font style each sit two bytes
// earlier than in the newer one.
constexpr int kRecord1201Bytes = 42;
// Serves both as the ceiling of the length byte in front of stored text and as the longest piece
// of text in one report line.
constexpr std::size_t kTextLengthByteCap = 225;
// Set when an import gives a caption more text than a document can store.
constexpr MessageNumber kTextTooLong = 2091; // "TOO MUCH TEXT"

// Pins a coordinate to the 16-bit range, so a box near the edge stops there instead of jumping to
// the opposite side.
std::int16_t c16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

// The font name as a short string of 32 bytes: a length byte and up to 31 characters.
void putFontName(std::uint8_t *b, const std::string &name)
{
    // Longer names are cut to 31 characters. Bytes after the name are left alone, so the caller
    // has to pass a zeroed buffer.
    const std::size_t n = std::min(name.size(), kMaxCaptionFontName);
    b[0] = std::uint8_t(n);
    std::copy_n(name.data(), n, b + 1);
}

std::string fontNameAt(const std::uint8_t *b)
{
    // The length byte comes from the document and can be as high as 255; the cap keeps the read
    // within the 32-byte field.
    const std::size_t n = std::min<std::size_t>(b[0], kMaxCaptionFontName);
    return std::string(reinterpret_cast<const char *>(b + 1), n);
}

void setCanvasFont(const std::string &name, std::uint8_t style, std::int16_t size)
{
    // There is no null test here: both callers return early when CurrentCanvas is not set.
    CanvasFont &f = CurrentCanvas->Font;
    f.Name = name;
    f.Bold = style & kFontBold;
    f.Italic = style & kFontItalic;
    f.Underline = style & kFontUnderline;
    f.StrikeOut = style & kFontStrikeOut;
    f.Size = PrinterFontSize(size);
}

} // namespace

std::string CaptionStyleReportValue(std::uint8_t style)
{
    std::string value = ImportTermText(pwPlain);
    // The order of this table fixes the order of the words in the report.
    const std::pair<std::uint8_t, MessageNumber> words[] = {{kFontBold, pwBold},
                                                            {kFontItalic, pwItalic},
                                                            {kFontUnderline, pwUnderline},
                                                            {kFontStrikeOut, pwOutline}};
    for (const auto &[bit, word] : words)
        if (style & bit)
            value += "  " + ImportTermText(word);
    if ((style & 0x0F) == 0)
        value += "  " + ImportTermText(pwPlain);
    return value;
}

// Joins the words of the set bits with single spaces: 5 gives "Bold Underline", and 0 gives an
// empty string. CaptionStyleFromXml turns the result back into the same bits.
std::string CaptionStyleXmlValue(std::uint8_t style)
{
    std::string value;
    const std::pair<std::uint8_t, const char *> words[] = {{kFontBold, "Bold"},
                                                           {kFontItalic, "Italic"},
                                                           {kFontUnderline, "Underline"},
                                                           {kFontStrikeOut, "Outline"}};
    for (const auto &[bit, word] : words)
        if (style & bit) {
            if (!value.empty())
                value += ' ';
            value += word;
        }
    return value;
}

std::uint8_t CaptionStyleFromXml(const std::string &value)
{
    std::uint8_t style = 0;
    const std::pair<std::uint8_t, const char *> words[] = {{kFontBold, "Bold"},
                                                           {kFontItalic, "Italic"},
                                                           {kFontUnderline, "Underline"},
                                                           {kFontStrikeOut, "Outline"}};
    // A search for each word, so order and separators do not matter but case does. "Underline
    // Bold" gives 4 | 1 = 5, and unknown words are ignored.
    for (const auto &[bit, word] : words)
        if (value.find(word) != std::string::npos)
            style |= bit;
    return style;
}

void TCaption::ICaption(const SRect &itsExtent)
{
    IShape(itsExtent);
    fCaptionText.clear();
    // The application-wide defaults are used where they are usable; an empty font name or a size
    // of zero or less falls back to a fixed value.
    fFont = DefaultCaptionFont.empty() ? std::string("Courier New") : DefaultCaptionFont;
    // The binary record has room for 31 characters, so a longer name would not survive a save.
    if (fFont.size() > kMaxCaptionFontName)
        fFont.resize(kMaxCaptionFontName);
    fStyle = std::uint8_t(DefaultCaptionStyle & 0x0F);
    fSize = DefaultCaptionSize > 0 ? DefaultCaptionSize : std::int16_t(8);
    // 1 means centred; the report writes -2 as left and -1 as right.
    fJustification = 1;
    fCaptionStyle = 0;
    fSizeToFitText = true;
}

std::unique_ptr<TDgmShape> TCaption::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    // Relies on the base clone being a TCaption too. The values kept for browse mode are left out
    // on purpose.
    auto &c = static_cast<TCaption &>(*clone);
    c.fFont = fFont;
    c.fStyle = fStyle;
    c.fSize = fSize;
    c.fCaptionText = fCaptionText;
    c.fJustification = fJustification;
    c.fCaptionStyle = fCaptionStyle;
    c.fSizeToFitText = fSizeToFitText;
    return clone;
}

std::string TCaption::Name(bool) const
{
    return fCaptionText.substr(0, std::min<std::size_t>(225, fCaptionText.size()));
}

std::string_view TCaption::NameView(bool NameType, std::string &scratch) const
{
    scratch = Name(NameType);
    // The returned view refers to scratch and ends with it.
    return scratch;
}

bool TCaption::SetCaptionText(const std::string &text)
{
    // Line ends are stored as one character, so the stored size is what counts.
    std::string stored;
    AnsiToTextBlock(text, stored);
    // Measured on the stored form, yet the member keeps the text as given, with its two-character
    // line ends.
    if (stored.size() <= kMaxCaptionText) {
        fCaptionText = text;
        return true;
    }
    // Cut the text where its stored form reaches the limit.
    std::size_t kept = 0, counted = 0;
    while (kept < text.size() && counted < kMaxCaptionText) {
        // A CR LF pair advances kept by two but counted by one, so "A\r\nB" counts as 3 and the
        // cut never falls between CR and LF.
        if (text[kept] == '\r' && kept + 1 < text.size() && text[kept + 1] == '\n')
            ++kept;
        ++kept;
        ++counted;
    }
    fCaptionText = text.substr(0, kept);
    LastError = kTextTooLong;
    return false;
}

// Drawing -------------------------------------------------------------------------------------------

void TCaption::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    const SystemColor fill = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    if (ColorDrawing) {
        c.Brush.Color = fill;
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    const long L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    // Takes diagram coordinates; each point is zoomed as a copy and then converted to device
    // units.
    auto polygon = [&](std::initializer_list<SPoint> pts) {
        std::vector<QPoint> d;
        for (SPoint p : pts) {
            SPoint z = p;
            ZoomPoint(z);
            d.push_back(ToDevice(z.X, z.Y));
        }
        c.polygon(d);
    };
    switch (fCaptionStyle) {
    case 1:
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fill;
        // The outline skips the top right corner, running from 9 left of it to 9 below it. The two
        // lines that follow draw the folded flap.
        polygon({{c16(R - 9), c16(T)}, {c16(L), c16(T)}, {c16(L), c16(B)}, {c16(R), c16(B)}, {c16(R), c16(T + 9)}});
        c.Brush.Style = BrushStyle::Clear;
        MoveToZoomed(R - 9, T);
        LineToZoomed(R - 9, T + 9);
        LineToZoomed(R, T + 9);
        break;
    case 2: {
        c.Brush.Style = BrushStyle::Clear;
        c.Pen.Color = kBlack;
        FrameRectZoomed(fExtentRect);
        c.Pen.Color = InkColor(fColor);
        SRect r = fExtentRect;
        // The silver panel starts 1 inside the outer frame and the inner frame 3 inside: with Left
        // 10 they lie at 11 and 13.
        ShrinkRect(r, 1, 1);
        PaintRectZoomed(r, kSilver);
        ShrinkRect(r, 2, 2);
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fill;
        FrameRectZoomed(r);
        break;
    }
    case 3:
        c.Pen.Color = InkColor(fColor);
        // Three sides of a bracket, open to the right, with arms 18 long.
        MoveToZoomed(L + 18, T);
        LineToZoomed(L, T);
        LineToZoomed(L, B);
        LineToZoomed(L + 18, B);
        break;
    case 4:
    case 5:
        DrawNoteArtwork(fCaptionStyle == 4 ? NoteArtwork::Pinned : NoteArtwork::Stapled, fExtentRect);
        break;
    case 6:
    case 7: {
        // The pointer follows fPos.X, not the box, so fPos has to be current before drawing;
        // AdjustExtentForText sets it to the middle of the box.
        const long x = fPos.X;
        SRect body = fExtentRect;
        // The body gives up 9 at the side of the pointer, and the triangle, 18 wide, fills that
        // strip with its tip on the edge of the extent.
        if (fCaptionStyle == 6)
            body.Bottom = c16(B - 9);
        else
            body.Top = c16(T + 9);
        PaintRectZoomed(body, fill);
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fill;
        // The pen takes the fill colour, so no line shows where the triangle meets the body.
        c.Pen.Color = fill;
        if (fCaptionStyle == 6)
            polygon({{c16(x - 9), c16(B - 9)}, {c16(x), c16(B)}, {c16(x + 9), c16(B - 9)}, {c16(x - 9), c16(B - 9)}});
        else
            polygon({{c16(x - 9), c16(T + 9)}, {c16(x), c16(T)}, {c16(x + 9), c16(T + 9)}, {c16(x - 9), c16(T + 9)}});
        c.Pen.Color = InkColor(fColor);
        break;
    }
    default:
        break;
    }

    if (!fCaptionText.empty()) {
        setCanvasFont(fFont, fStyle, fSize);
        if (ZoomLevel != kDefaultZoomLevel)
            c.Font.Size = std::max(1, int(std::lround(c.Font.Size * ZoomFactor)) - 1);
        SRect box = fExtentRect;
        // The 4 on each side matches the 8 that AdjustExtentForText adds to width and height for
        // these styles.
        if (fCaptionStyle >= 1 && fCaptionStyle <= 3)
            ShrinkRect(box, 4, 4);
        // These styles have no fill, or have artwork behind the text, which a solid brush would
        // paint over.
        if (fCaptionStyle == 0 || fCaptionStyle == 3 || fCaptionStyle == 4 || fCaptionStyle == 5)
            c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(fCaptionText, box, fJustification, true);
        c.Brush.Style = BrushStyle::Solid;
    }
    // Leaves neutral colours behind for the next shape on this canvas.
    c.Pen.Color = kBlack;
    c.Brush.Color = kWhite;
}

void TCaption::AdjustExtentForText(std::int16_t BoxWidth)
{
    if (BoxWidth < 10)
        BoxWidth = 10;
    // With no text or no canvas there is nothing to measure, and the present box is kept.
    if (fCaptionText.empty() || !CurrentCanvas)
        return;
    // Taken off the wrapping width here and added to the right edge again below, so the framing
    // fits within BoxWidth. For style 1 and BoxWidth 100 the text wraps at 92, and 92 + 8 is 100
    // again.
    int reduce = 0;
    switch (fCaptionStyle) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
        reduce = 8;
        break;
    case 4:
    case 5:
        reduce = 20;
        break;
    default:
        break;
    }
    // Style 4 with the smallest BoxWidth gives 10 - 20 = -10, which is raised to 1 so the wrap
    // gets a positive width.
    const auto width = std::int16_t(std::max(1, BoxWidth - reduce));
    CanvasFontKeeper keepFont;
    setCanvasFont(fFont, fStyle, fSize);
    SRect r{fExtentRect.Left, fExtentRect.Top, c16(fExtentRect.Left + width), fExtentRect.Top};
    DrawWrappedText(fCaptionText, r, width);
    switch (fCaptionStyle) {
    case 1:
    case 2:
    case 3:
        r.Right = c16(r.Right + 8L);
        r.Bottom = c16(r.Bottom + 8L);
        break;
    case 4:
    case 5:
        r.Right = c16(r.Right + 20L);
        r.Bottom = c16(r.Bottom + 30L);
        break;
    case 6:
        r.Right = c16(r.Right + 8L);
        // 8 for the margin plus 9 for the pointer below the body.
        r.Bottom = c16(r.Bottom + 17L);
        break;
    case 7:
        r.Right = c16(r.Right + 8L);
        r.Bottom = c16(r.Bottom + 8L);
        // The pointer of this style sits on top, so its 9 go above the text.
        r.Top = c16(r.Top - 9L);
        break;
    default:
        break;
    }
    fExtentRect = r;
    fPos = {c16(r.Left + (long(r.Right) - r.Left) / 2), c16(r.Top + (long(r.Bottom) - r.Top) / 2)};
}

// Report --------------------------------------------------------------------------------------------

void TCaption::Document()
{
    TDgmShape::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (!fCaptionText.empty()) {
        std::string text;
        text.reserve(fCaptionText.size());
        for (char ch : fCaptionText) {
            // Dropping LF leaves CR as the single mark for a line end within the quoted text.
            if (ch == '\n')
                continue;
            // A double quote inside the text would clash with the quotes around the reported
            // value.
            text += ch == '"' ? '\'' : ch;
        }
        // Long text is spread over several lines with the same keyword: 500 characters give pieces
        // of 225, 225 and 50.
        for (std::size_t at = 0; at < text.size(); at += kTextLengthByteCap)
            ReportQuotedLine(kwCharacters, text.substr(at, kTextLengthByteCap));
    }
    ReportQuotedLine(kwFont, fFont);
    ReportKeywordLine(kwStyle, CaptionStyleReportValue(fStyle));
    ReportIntLine(kwSize, fSize);
    ReportIntLine(kwCaptionStyle, fCaptionStyle);
    ReportKeywordLine(kwSizeToFitText, BoolWordText(fSizeToFitText));
    if (verbose || fJustification != 1) {
        // A value other than -2 or -1 is reported as centred.
        const MessageNumber word = fJustification == -2 ? pwLeft : fJustification == -1 ? pwRight : pwCenter;
        ReportWordLine(kwJustification, word);
    }
}

// Binary --------------------------------------------------------------------------------------------

void TCaption::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    // Zeroed first, because bytes 32, 34, 35 and 43 are not set below and would otherwise reach
    // the document undefined.
    std::array<std::uint8_t, kRecord1300Bytes> b{};
    // Copies, since the mapping for saving changes its arguments and the caption on screen must
    // keep its own font and size.
    std::string font = fFont;
    std::int16_t size = fSize;
    MapFontForSaving(font, size);
    putFontName(b.data(), font);
    b[33] = fSizeToFitText ? 1 : 0;
    // The one little-endian field of the record.
    b[36] = std::uint8_t(fCaptionStyle & 0xFF);
    b[37] = std::uint8_t(std::uint16_t(fCaptionStyle) >> 8);
    putBe16(&b[38], size);
    putBe16(&b[40], fJustification);
    b[42] = fStyle;
    aFile.writeBytes(b.data(), kRecord1300Bytes);

    std::string block;
    AnsiToTextBlock(fCaptionText, block);
    // One byte cannot hold the length of a long text, so it stops at 225; the block's own size
    // carries the real length. The longest text makes a block of 32766 + 1 = 32767 bytes.
    block.insert(block.begin(), char(std::min(fCaptionText.size(), kTextLengthByteCap)));
    WriteRawBlock(block.data(), std::int64_t(block.size()), aFile);
}

void TCaption::readTextBlock(BinaryStream &aFile)
{
    std::string block;
    ReadRawBlock(aFile, block);
    std::string text = TextBlockToAnsi(block);
    // The first character is the old length byte, whatever it holds.
    if (!text.empty())
        text.erase(0, 1);
    fCaptionText = std::move(text);
}

// Has to run after font, size and justification are read: an unknown justification becomes
// centred, and the font is mapped for display as the counterpart of the mapping done when saving.
void TCaption::settleReadFields()
{
    if (fJustification != 1 && fJustification != -2 && fJustification != -1)
        fJustification = 1;
    MapFontForDisplay(fFont, fSize);
}

void TCaption::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // The base part comes first in both layouts, so it is read before the branch.
    if (DocumentFileVersion < 1300) {
        ReadFromFile1201(aFile);
        return;
    }
    std::array<std::uint8_t, kRecord1300Bytes> b{};
    aFile.requireBytes(kRecord1300Bytes);
    aFile.readBytes(b.data(), kRecord1300Bytes);
    fFont = fontNameAt(b.data());
    fSizeToFitText = b[33] != 0;
    // Low byte first, unlike the neighbouring fields: bytes 3 and 0 give style 3.
    fCaptionStyle = std::int16_t(std::uint16_t(b[36] | (b[37] << 8)));
    fSize = be16(&b[38]);
    fJustification = be16(&b[40]);
    // Only the four known style bits are kept.
    fStyle = std::uint8_t(b[42] & 0x0F);
    settleReadFields();
    readTextBlock(aFile);
}

// Expects the stream to stand just after the base part, where ReadFromFile leaves it.
void TCaption::ReadFromFile1201(BinaryStream &aFile)
{
    std::array<std::uint8_t, kRecord1201Bytes> b{};
    aFile.requireBytes(kRecord1201Bytes);
    aFile.readBytes(b.data(), kRecord1201Bytes);
    fFont = fontNameAt(b.data());
    const bool flagA = b[33] != 0, flagB = b[34] != 0;
    // The old record has two flags instead of a style number: both set give the bracket (3), the
    // second alone the folded note (1), the first alone the framed panel (2), neither the plain
    // text (0).
    fCaptionStyle = flagA && flagB ? 3 : flagB ? 1 : flagA ? 2 : 0;
    fSize = be16(&b[36]);
    fJustification = be16(&b[38]);
    fStyle = std::uint8_t(b[40] & 0x0F);
    settleReadFields();
    readTextBlock(aFile);
}

// XML -----------------------------------------------------------------------------------------------

void TCaption::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameValue("FontName", fFont);
    e->CreateChildNodeNameValue("FontStyle", CaptionStyleXmlValue(fStyle));
    e->CreateChildNodeNameIntValue("FontSize", fSize);
    // "Style" is the number of the framing, whereas "FontStyle" holds the words for bold, italic
    // and so on.
    e->CreateChildNodeNameIntValue("Style", fCaptionStyle);
    e->CreateChildNodeNameBoolValue("SizeToFitText", fSizeToFitText);
    e->CreateChildNodeNameIntValue("Justification", fJustification);
    e->CreateChildNodeNameValue("Text", fCaptionText);
}

void TCaption::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node has no value to read, so it goes to the base before the names are compared.
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "FontName")
        fFont = DataNode->GetValue().substr(0, kMaxCaptionFontName);
    else if (NodeName == "FontStyle")
        fStyle = CaptionStyleFromXml(DataNode->GetValue());
    else if (NodeName == "FontSize")
        fSize = DataNode->GetSmallIntValue();
    else if (NodeName == "Style")
        fCaptionStyle = DataNode->GetSmallIntValue();
    else if (NodeName == "SizeToFitText")
        fSizeToFitText = DataNode->GetBoolValue();
    else if (NodeName == "Justification")
        fJustification = DataNode->GetSmallIntValue();
    else if (NodeName == "Text")
        SetCaptionText(DataNode->GetValue());
    else
        TDgmShape::ReadFromXML(NodeName, DataNode);
}
