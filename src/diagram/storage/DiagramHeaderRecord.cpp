/*
 * Converts a diagram document's settings to and from a fixed 580-byte big-endian record. Tables
 * pair byte offsets with header members, and both directions loop over the same tables, so a plain
 * word or switch is described once; points, rectangles, colours, the font and reserved bytes are
 * placed by hand in each function and must be changed in both. The Writer and Reader helpers do
 * the byte order and check no bounds. Values are not judged here: TMultiDoc::DoRead range-checks
 * counts and scale after the conversion.
 */
#include "diagram/storage/DiagramHeaderRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// One length byte at 150 plus 31 characters at 151 to 181; the next word field starts at 182.
constexpr int kFontBytes = 32;

class Writer {
public:
    explicit Writer(std::uint8_t *bytes) : fBytes(bytes) {}
    void word(int at, std::int16_t value)
    {
        // High byte first, through an unsigned value so a negative word keeps its bit pattern: -2
        // is stored as FF FE, 300 as 01 2C.
        fBytes[at] = std::uint8_t(std::uint16_t(value) >> 8);
        fBytes[at + 1] = std::uint8_t(value);
    }
    void byte(int at, std::uint8_t value) { fBytes[at] = value; }
    void flag(int at, bool value) { fBytes[at] = value ? 1 : 0; }
    void point(int at, SPoint p)
    {
        // The file holds Y before X, the reverse of SPoint's member order, so Reader::point swaps
        // them back.
        word(at, p.Y);
        word(at + 2, p.X);
    }
    void rect(int at, const SRect &r)
    {
        word(at, r.Top);
        word(at + 2, r.Left);
        word(at + 4, r.Bottom);
        word(at + 6, r.Right);
    }
    void colour(int at, const RGBColor &c)
    {
        // Channels are unsigned 16-bit but pass through the signed word; the bits survive, so
        // 65535 travels as -1 and reads back as 65535.
        word(at, std::int16_t(c.red));
        word(at + 2, std::int16_t(c.green));
        word(at + 4, std::int16_t(c.blue));
    }

private:
    std::uint8_t *fBytes;
};

class Reader {
public:
    explicit Reader(const std::uint8_t *bytes) : fBytes(bytes) {}
    // The bytes join as a non-negative int, and the narrowing restores the sign: FF FE gives
    // 65534, then -2.
    std::int16_t word(int at) const { return std::int16_t((fBytes[at] << 8) | fBytes[at + 1]); }
    std::uint8_t byte(int at) const { return fBytes[at]; }
    // Any non-zero byte counts as on, while the writer stores only 0 or 1, so a stored 7 becomes 1
    // at the next save.
    bool flag(int at) const { return fBytes[at] != 0; }
    SPoint point(int at) const { return SPoint{word(at + 2), word(at)}; }
    // Stored order is top, left, bottom, right; SRect is built as left, top, right, bottom.
    SRect rect(int at) const { return SRect{word(at + 2), word(at), word(at + 6), word(at + 4)}; }
    RGBColor colour(int at) const
    {
        return RGBColor{std::uint16_t(word(at)), std::uint16_t(word(at + 2)), std::uint16_t(word(at + 4))};
    }

private:
    const std::uint8_t *fBytes;
};

// The one-byte settings from offset 82 and from 114, in stored order.
struct FlagField {
    int offset;
    // A pointer to member lets one loop assign or read each switch on whichever header is passed.
    bool DiagramDocHeader::*field;
};

// Offsets 87 to 113 are absent because reserved flags, the margin and reserved bytes lie there.
// Moving an entry's offset changes the file format, and nothing detects two entries sharing a
// byte.
constexpr FlagField kFlags[] = {
    {82, &DiagramDocHeader::ShowObjectIDs},
    {83, &DiagramDocHeader::HorizontalLines},
    {84, &DiagramDocHeader::ClingAboveHorizontal},
    {85, &DiagramDocHeader::SortContentsByDiagramNumber},
    {86, &DiagramDocHeader::FormatContents},
    {114, &DiagramDocHeader::AutoNumbering},
    {115, &DiagramDocHeader::PageNumbers},
    {116, &DiagramDocHeader::Protected},
    {117, &DiagramDocHeader::DoubleClickDescriptions},
    {118, &DiagramDocHeader::AttrPrompts},
    {119, &DiagramDocHeader::GotoType},
    {120, &DiagramDocHeader::AutoEntry},
    {121, &DiagramDocHeader::WholeMatch},
    {122, &DiagramDocHeader::FullNumbering},
    {123, &DiagramDocHeader::CaseSensitive},
    {124, &DiagramDocHeader::ShowDiagramTitles},
    {125, &DiagramDocHeader::ObjectNumbering},
    {126, &DiagramDocHeader::HalfScale},
    {127, &DiagramDocHeader::GridOn},
    {128, &DiagramDocHeader::ConfineObjects},
    {129, &DiagramDocHeader::MinimalMargins},
    {130, &DiagramDocHeader::CenterAttachments},
    {131, &DiagramDocHeader::NamesCling},
    {132, &DiagramDocHeader::PerpendicularLines},
    {133, &DiagramDocHeader::PromptGlobalRename},
    {134, &DiagramDocHeader::DiagramReportToDisk},
    {135, &DiagramDocHeader::DiagramVerifyToDisk},
    {136, &DiagramDocHeader::DiagramBalanceToDisk},
    {137, &DiagramDocHeader::DiagramListToDisk},
    {138, &DiagramDocHeader::Verbose},
    {139, &DiagramDocHeader::DiagramImportFromDisk},
    {140, &DiagramDocHeader::DiagramImportCheckFormatOnly},
    {141, &DiagramDocHeader::DiagramImportAbortFirstError},
    {142, &DiagramDocHeader::DiagramImportUpdateDuplicates},
    {143, &DiagramDocHeader::DiagramImportErrorsToDisk},
    {144, &DiagramDocHeader::UseParentReferences},
    {145, &DiagramDocHeader::UseChildReferences},
    {146, &DiagramDocHeader::DiagramImportReplaceDuplicateIcons},
    {147, &DiagramDocHeader::Smoothing},
    {148, &DiagramDocHeader::PageOrientation},
};

// The flags of the long form's tail.
constexpr FlagField kTailFlags[] = {
    {568, &DiagramDocHeader::ShowPackageList},    {569, &DiagramDocHeader::ShowPageBreaks},
    {570, &DiagramDocHeader::SelectedDiagram},    {571, &DiagramDocHeader::ErrUndefinedNamespace},
    {572, &DiagramDocHeader::OpaqueLineNames},    {573, &DiagramDocHeader::ShowAttachmentKnobs},
    {574, &DiagramDocHeader::CenterJustifyNames}, {578, &DiagramDocHeader::ShowGridLines},
};

struct WordField {
    int offset;
    std::int16_t DiagramDocHeader::*field;
};

// The jump from 36 to 182 leaves room for the points, rectangles, switches and caption font, which
// are handled separately.
constexpr WordField kWords[] = {
    {0, &DiagramDocHeader::FileVersion},
    {2, &DiagramDocHeader::LastID},
    {4, &DiagramDocHeader::ReservedWordA},
    {6, &DiagramDocHeader::LevelsDeep},
    {8, &DiagramDocHeader::ReservedWordB},
    {10, &DiagramDocHeader::CurrentLevel},
    {12, &DiagramDocHeader::MaxID},
    {14, &DiagramDocHeader::NumberOfLevels},
    {16, &DiagramDocHeader::GotoShapeType},
    {18, &DiagramDocHeader::ReservedWord18},
    {20, &DiagramDocHeader::GridSize},
    {22, &DiagramDocHeader::Head1Default},
    {24, &DiagramDocHeader::Head2Default},
    {26, &DiagramDocHeader::LineStyleDefault},
    {28, &DiagramDocHeader::NumberOfIcons},
    {30, &DiagramDocHeader::ShowWhichRequirements},
    {32, &DiagramDocHeader::Method},
    {34, &DiagramDocHeader::PageHigh},
    {36, &DiagramDocHeader::PageWide},
    {182, &DiagramDocHeader::DefaultLanguage},
    {184, &DiagramDocHeader::DefaultCaptionSize},
    {186, &DiagramDocHeader::DefaultCaptionJustification},
    {188, &DiagramDocHeader::NumberOfPictures},
    {190, &DiagramDocHeader::ReservedWordC},
    {192, &DiagramDocHeader::DefaultCaptionNoteStyle},
};

} // namespace

std::array<std::uint8_t, kDiagramHeaderBytes> DiagramHeaderToBytes(const DiagramDocHeader &h)
{
    // Zero-filled so that the unused end of the font field is stored as zeros and equal settings
    // give equal bytes.
    std::array<std::uint8_t, kDiagramHeaderBytes> bytes{};
    Writer w(bytes.data());
    for (const WordField &f : kWords)
        w.word(f.offset, h.*f.field);
    // Four bytes a point: the space from 38 to ClipSize at 58 fits five.
    for (std::size_t i = 0; i < h.ReservedPoints.size(); ++i)
        w.point(38 + 4 * int(i), h.ReservedPoints[i]);
    w.point(58, h.ClipSize);
    std::copy(h.ReservedBytes62.begin(), h.ReservedBytes62.end(), bytes.begin() + 62);
    w.rect(66, h.ReservedRectA);
    w.rect(74, h.ReservedRectB);
    for (const FlagField &f : kFlags)
        w.flag(f.offset, h.*f.field);
    std::copy(h.ReservedFlags.begin(), h.ReservedFlags.end(), bytes.begin() + 87);
    w.rect(98, h.Margin);
    std::copy(h.ReservedBytes106.begin(), h.ReservedBytes106.end(), bytes.begin() + 106);
    w.byte(149, h.DefaultCaptionStyle);
    // A name over 31 bytes is cut, so a 40-byte name stores length 31 and cannot run into the word
    // at 182.
    const std::size_t fontLength = std::min<std::size_t>(h.DefaultCaptionFont.size(), kFontBytes - 1);
    w.byte(150, std::uint8_t(fontLength));
    std::memcpy(bytes.data() + 151, h.DefaultCaptionFont.data(), fontLength);
    for (std::size_t i = 0; i < h.ReservedWords.size(); ++i)
        w.word(194 + 2 * int(i), h.ReservedWords[i]);
    // Six bytes a slot: the default colours have 180 bytes from 208 to 387, enough for 30 slots,
    // and the background colours start where the short record ends.
    for (int i = 0; i < kDefaultColorSlots; ++i) {
        w.colour(208 + 6 * i, h.DefaultColor[std::size_t(i)]);
        w.colour(388 + 6 * i, h.BackgroundColor[std::size_t(i)]);
    }
    for (const FlagField &f : kTailFlags)
        w.flag(f.offset, h.*f.field);
    w.byte(575, h.ReservedFlag575);
    // Has to stay two bytes long, since 578 already holds a switch written by the loop above and
    // 579 the scale.
    std::copy(h.ReservedBytes576.begin(), h.ReservedBytes576.end(), bytes.begin() + 576);
    w.byte(579, h.ScaleFactor);
    return bytes;
}

// Fills the header in place, so the caller supplies whatever a short record should leave standing.
// At least 388 bytes must be readable whatever the count says, because the first part is read
// without consulting it.
void DiagramHeaderFromBytes(const std::uint8_t *bytes, int count, DiagramDocHeader &h)
{
    const Reader r(bytes);
    for (const WordField &f : kWords)
        h.*f.field = r.word(f.offset);
    for (std::size_t i = 0; i < h.ReservedPoints.size(); ++i)
        h.ReservedPoints[i] = r.point(38 + 4 * int(i));
    h.ClipSize = r.point(58);
    std::copy(bytes + 62, bytes + 66, h.ReservedBytes62.begin());
    h.ReservedRectA = r.rect(66);
    h.ReservedRectB = r.rect(74);
    for (const FlagField &f : kFlags)
        h.*f.field = r.flag(f.offset);
    // The fixed ranges here must match the sizes of the reserved arrays, which the writer copies
    // whole; a smaller array would be overrun.
    std::copy(bytes + 87, bytes + 98, h.ReservedFlags.begin());
    h.Margin = r.rect(98);
    std::copy(bytes + 106, bytes + 114, h.ReservedBytes106.begin());
    h.DefaultCaptionStyle = r.byte(149);
    // A damaged length byte such as 200 is taken as 31, which keeps the read within bytes 151 to
    // 181.
    const std::size_t fontLength = std::min<std::size_t>(r.byte(150), kFontBytes - 1);
    h.DefaultCaptionFont.assign(reinterpret_cast<const char *>(bytes + 151), fontLength);
    for (std::size_t i = 0; i < h.ReservedWords.size(); ++i)
        h.ReservedWords[i] = r.word(194 + 2 * int(i));
    for (int i = 0; i < kDefaultColorSlots; ++i)
        h.DefaultColor[std::size_t(i)] = r.colour(208 + 6 * i);
    // Everything below lies at 388 or beyond. Any count under 580 stops here, so a partly longer
    // record is treated as a short one.
    if (count < kDiagramHeaderBytes)
        return;
    for (int i = 0; i < kDefaultColorSlots; ++i)
        h.BackgroundColor[std::size_t(i)] = r.colour(388 + 6 * i);
    for (const FlagField &f : kTailFlags)
        h.*f.field = r.flag(f.offset);
    h.ReservedFlag575 = r.byte(575);
    std::copy(bytes + 576, bytes + 578, h.ReservedBytes576.begin());
    // Stored as read, even 0; DoRead replaces it for header formats below 5 and resets values
    // outside 1 to 8 to 4.
    h.ScaleFactor = r.byte(579);
}
