#include "app/options/TitleBlock.h"

#include "runtime/files/ByteOrder.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A picture larger than this on either side is not a title block logo but a damaged file.
constexpr int kMaxPictureSide = 4096;

// The value as a 16-bit number; false (field untouched) when it is not one.
bool smallValue(const TXMLNode &node, std::int16_t &out)
{
    try {
        const std::int32_t v = node.GetBigIntValue();
        if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
            return false;
        out = std::int16_t(v);
        return true;
    } catch (const XmlConversionError &) {
        return false;
    }
}

// The value when it lies from `least` to `most`; false (field untouched) otherwise, so a row, cell
// or parameter index read from a file stays what the dialogs and the drawing can hold.
bool rangedValue(const TXMLNode &node, std::int16_t &out, int least, int most)
{
    std::int16_t v = 0;
    if (!smallValue(node, v) || v < least || v > most)
        return false;
    out = v;
    return true;
}

// A count of rows in use; false (field untouched) beyond what the record holds, so nothing that
// walks the rows can index past them.
bool countValue(const TXMLNode &node, std::int16_t &out, int most)
{
    return rangedValue(node, out, 0, most);
}

int colourComponent(const TXMLNode &node, const char *name)
{
    TXMLNode probe;
    probe.SetValue(node.Attribute(name));
    std::int16_t value = 0;
    smallValue(probe, value);
    return std::clamp<int>(value, 0, 255);
}

void writeCell(TXMLNode &columns, const TitleBlockCell &cell)
{
    columns.CreateChildNodeNameIntValue("Width", cell.Width);
    columns.CreateChildNodeNameIntValue("FieldType", cell.FieldType);
    columns.CreateChildNodeNameIntValue("Field", cell.Field);
    columns.CreateChildNodeNameValue("Text", cell.Text);
    columns.CreateChildNodeNameValue("MacintoshFontName", cell.MacintoshFontName);
    columns.CreateChildNodeNameIntValue("MacintoshFontSize", cell.MacintoshFontSize);
    columns.CreateChildNodeNameValue("WindowsFontName", cell.WindowsFontName);
    columns.CreateChildNodeNameIntValue("WindowsFontSize", cell.WindowsFontSize);
    columns.CreateChildNodeNameValue("LinuxFontName", cell.LinuxFontName);
    columns.CreateChildNodeNameIntValue("LinuxFontSize", cell.LinuxFontSize);
    RGBColor rgb;
    ColorToRGBColor(cell.Color, rgb);
    TXMLNode *color = columns.CreateChildNodeNameValue("Color", {});
    color->SetAttribute("Red", ByteValueText(rgb.red >> 8));
    color->SetAttribute("Green", ByteValueText(rgb.green >> 8));
    color->SetAttribute("Blue", ByteValueText(rgb.blue >> 8));
    columns.CreateChildNodeNameBoolValue("Bold", cell.Bold);
    columns.CreateChildNodeNameBoolValue("Wrap", cell.Wrap);
    columns.CreateChildNodeNameIntValue("Justification", cell.Justification);
}

void readCells(const TXMLNode &columns, TitleBlockRow &row)
{
    std::size_t c = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (columns.IterateChildren(position, child) && c < row.Columns.size()) {
        TitleBlockCell &cell = row.Columns[c];
        const std::string name = child->Tag();
        if (name == "Width")
            rangedValue(*child, cell.Width, kTitleBlockMinCellWidth, kTitleBlockMaxCellWidth);
        else if (name == "FieldType")
            smallValue(*child, cell.FieldType);
        else if (name == "Field")
            rangedValue(*child, cell.Field, 0, kDiagramParameters - 1);
        else if (name == "Text")
            cell.Text = child->GetValue();
        else if (name == "MacintoshFontName")
            cell.MacintoshFontName = child->GetValue();
        else if (name == "MacintoshFontSize")
            smallValue(*child, cell.MacintoshFontSize);
        else if (name == "WindowsFontName")
            cell.WindowsFontName = child->GetValue();
        else if (name == "WindowsFontSize")
            smallValue(*child, cell.WindowsFontSize);
        else if (name == "LinuxFontName")
            cell.LinuxFontName = child->GetValue();
        else if (name == "LinuxFontSize")
            smallValue(*child, cell.LinuxFontSize);
        else if (name == "Color") {
            const RGBColor rgb{std::uint16_t(colourComponent(*child, "Red") << 8),
                               std::uint16_t(colourComponent(*child, "Green") << 8),
                               std::uint16_t(colourComponent(*child, "Blue") << 8)};
            cell.Color = RGBColorToColor(rgb);
        } else if (name == "Bold")
            cell.Bold = child->GetBoolValue();
        else if (name == "Wrap")
            cell.Wrap = child->GetBoolValue();
        else if (name == "Justification") {
            smallValue(*child, cell.Justification);
            ++c; // the last field of a cell
        }
    }
}

void readRows(const TXMLNode &rows, TitleBlockRec &record)
{
    std::size_t r = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (rows.IterateChildren(position, child) && r < record.Rows.size()) {
        const std::string name = child->Tag();
        if (name == "Height")
            rangedValue(*child, record.Rows[r].Height, kTitleBlockMinRowHeight, kTitleBlockMaxRowHeight);
        else if (name == "ColCount")
            rangedValue(*child, record.Rows[r].ColCount, 1, kTitleBlockColumns);
        else if (name == "Columns") {
            readCells(*child, record.Rows[r]);
            ++r;
        }
    }
}

void readParameters(const TXMLNode &parameters, TitleBlockRec &record)
{
    std::size_t k = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (parameters.IterateChildren(position, child) && k < std::size_t(kDiagramParameters)) {
        const std::string name = child->Tag();
        if (name == "Field")
            record.DiagramParameterField[k] = child->GetValue();
        else if (name == "Sample")
            record.DiagramParameterSample[k] = child->GetValue();
        else if (name == "Choice")
            record.DiagramParameterChoice[k++] = child->GetValue();
    }
}

// The picture text is kept only with a picture of its size: a text that does not fill
// `width` x `height` pixels exactly (six hex digits each) would be saved beside a picture of
// another size, and the binary file would then drop both. Such a picture is refused as a whole.
void takePicture(std::string text, std::int16_t width, std::int16_t height, TitleBlockRec &record)
{
    record.PictureStr.clear();
    record.PictureImage.reset();
    if (text.empty())
        return;
    const bool sized = width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
    if (!sized || std::int64_t(text.size()) != std::int64_t(width) * height * 6)
        return;
    auto picture = CreateSizedBitmap(width, height);
    if (!picture || picture->isNull() || !HexToBitmapPixels(text, *picture))
        return;
    record.PictureStr = std::move(text);
    record.PictureImage = std::move(picture);
}

} // namespace

TitleBlockRec::TitleBlockRec()
{
    SetTitleBlockDefaults(*this);
}

TitleBlockRec::~TitleBlockRec() = default;
TitleBlockRec::TitleBlockRec(TitleBlockRec &&) noexcept = default;
TitleBlockRec &TitleBlockRec::operator=(TitleBlockRec &&) noexcept = default;

void SetTitleBlockDefaults(TitleBlockRec &record)
{
    std::array<std::string, kDiagramParameters> choices = std::move(record.DiagramParameterChoice);
    std::unique_ptr<TMyBitmap> picture = std::move(record.PictureImage);
    record.RowCount = 0;
    record.Position = 4;
    record.EachPage = true;
    record.FramePage = record.FrameDiagram = false;
    record.BackgroundColor = 16;
    record.PicturePosition = 0;
    record.PictureWidth = 20;
    record.PictureMarginT = record.PictureMarginL = record.PictureMarginB = record.PictureMarginR = 2;
    record.PictureStr.clear();
    record.Rows = {};
    for (int k = 0; k < kDiagramParameters; ++k) {
        record.DiagramParameterField[std::size_t(k)] = "Field " + std::to_string(k + 1);
        record.DiagramParameterSample[std::size_t(k)] = "Value " + std::to_string(k + 1);
    }
    record.DiagramParameterChoice = std::move(choices);
    // The picture goes with the record's other contents (it is owned, so nothing leaks).
    picture.reset();
}

void CopyTitleBlock(const TitleBlockRec &source, TitleBlockRec &destination)
{
    if (&source == &destination)
        return;
    destination.PictureImage.reset();
    destination.RowCount = source.RowCount;
    destination.Position = source.Position;
    destination.EachPage = source.EachPage;
    destination.FramePage = source.FramePage;
    destination.FrameDiagram = source.FrameDiagram;
    destination.BackgroundColor = source.BackgroundColor;
    destination.PicturePosition = source.PicturePosition;
    destination.PictureWidth = source.PictureWidth;
    destination.PictureMarginT = source.PictureMarginT;
    destination.PictureMarginL = source.PictureMarginL;
    destination.PictureMarginB = source.PictureMarginB;
    destination.PictureMarginR = source.PictureMarginR;
    destination.PictureStr = source.PictureStr;
    destination.Rows = source.Rows;
    destination.DiagramParameterField = source.DiagramParameterField;
    destination.DiagramParameterSample = source.DiagramParameterSample;
    destination.DiagramParameterChoice = source.DiagramParameterChoice;
    if (source.PictureImage) {
        destination.PictureImage = CreateSizedBitmap(source.PictureImage->width(), source.PictureImage->height());
        HexToBitmapPixels(destination.PictureStr, *destination.PictureImage);
    }
}

bool SameTitleBlock(const TitleBlockRec &a, const TitleBlockRec &b)
{
    // Field for field as CopyTitleBlock copies them.
    const auto pictureSize = [](const TitleBlockRec &r) {
        return r.PictureImage ? std::pair(r.PictureImage->width(), r.PictureImage->height()) : std::pair(0, 0);
    };
    return a.RowCount == b.RowCount && a.Position == b.Position && a.EachPage == b.EachPage
           && a.FramePage == b.FramePage && a.FrameDiagram == b.FrameDiagram && a.BackgroundColor == b.BackgroundColor
           && a.PicturePosition == b.PicturePosition && a.PictureWidth == b.PictureWidth
           && a.PictureMarginT == b.PictureMarginT && a.PictureMarginL == b.PictureMarginL
           && a.PictureMarginB == b.PictureMarginB && a.PictureMarginR == b.PictureMarginR
           && a.PictureStr == b.PictureStr && pictureSize(a) == pictureSize(b) && a.Rows == b.Rows
           && a.DiagramParameterField == b.DiagramParameterField && a.DiagramParameterSample == b.DiagramParameterSample
           && a.DiagramParameterChoice == b.DiagramParameterChoice;
}

void WriteTitleBlockToXML(TXMLNode &parent, const TitleBlockRec &record)
{
    TXMLNode *block = parent.CreateChildNodeNameValue("TitleBlock", {});
    block->CreateChildNodeNameIntValue("RowCount", record.RowCount);
    block->CreateChildNodeNameIntValue("Position", record.Position);
    block->CreateChildNodeNameBoolValue("EachPage", record.EachPage);
    block->CreateChildNodeNameBoolValue("FramePage", record.FramePage);
    block->CreateChildNodeNameBoolValue("FrameDiagram", record.FrameDiagram);
    block->CreateChildNodeNameIntValue("BackgroundColor", record.BackgroundColor);
    block->CreateChildNodeNameIntValue("PicturePosition", record.PicturePosition);
    block->CreateChildNodeNameIntValue("PictureWidth", record.PictureWidth);
    block->CreateChildNodeNameIntValue("PictureMarginT", record.PictureMarginT);
    block->CreateChildNodeNameIntValue("PictureMarginL", record.PictureMarginL);
    block->CreateChildNodeNameIntValue("PictureMarginB", record.PictureMarginB);
    block->CreateChildNodeNameIntValue("PictureMarginR", record.PictureMarginR);
    block->CreateChildNodeNameIntValue("PicHeight", record.PictureImage ? record.PictureImage->height() : 0);
    block->CreateChildNodeNameIntValue("PicWidth", record.PictureImage ? record.PictureImage->width() : 0);
    block->CreateChildNodeNameValue("PictureStr", record.PictureStr);

    TXMLNode *parameters = block->CreateChildNodeNameValue("DiagramParameters", {});
    parameters->SetAttribute("Count", std::to_string(kDiagramParameters));
    for (std::size_t k = 0; k < std::size_t(kDiagramParameters); ++k) {
        parameters->CreateChildNodeNameValue("Field", record.DiagramParameterField[k]);
        parameters->CreateChildNodeNameValue("Sample", record.DiagramParameterSample[k]);
        parameters->CreateChildNodeNameValue("Choice", record.DiagramParameterChoice[k]);
    }

    TXMLNode *rows = block->CreateChildNodeNameValue("Rows", {});
    rows->SetAttribute("Count", std::to_string(kTitleBlockRows));
    for (const TitleBlockRow &row : record.Rows) {
        rows->CreateChildNodeNameIntValue("Height", row.Height);
        rows->CreateChildNodeNameIntValue("ColCount", row.ColCount);
        TXMLNode *columns = rows->CreateChildNodeNameValue("Columns", {});
        columns->SetAttribute("Count", std::to_string(kTitleBlockColumns));
        for (const TitleBlockCell &cell : row.Columns)
            writeCell(*columns, cell);
    }
}

void ReadTitleBlockFromXML(const TXMLNode &element, TitleBlockRec &record)
{
    std::int16_t picHeight = 0;
    std::int16_t picWidth = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (element.IterateChildren(position, child)) {
        const std::string name = child->Tag();
        if (name == "RowCount")
            countValue(*child, record.RowCount, kTitleBlockRows);
        else if (name == "Position")
            smallValue(*child, record.Position);
        else if (name == "EachPage")
            record.EachPage = child->GetBoolValue();
        else if (name == "FramePage")
            record.FramePage = child->GetBoolValue();
        else if (name == "FrameDiagram")
            record.FrameDiagram = child->GetBoolValue();
        else if (name == "BackgroundColor")
            smallValue(*child, record.BackgroundColor);
        else if (name == "PicturePosition")
            smallValue(*child, record.PicturePosition);
        else if (name == "PictureWidth")
            smallValue(*child, record.PictureWidth);
        else if (name == "PictureMarginT")
            smallValue(*child, record.PictureMarginT);
        else if (name == "PictureMarginL")
            smallValue(*child, record.PictureMarginL);
        else if (name == "PictureMarginB")
            smallValue(*child, record.PictureMarginB);
        else if (name == "PictureMarginR")
            smallValue(*child, record.PictureMarginR);
        else if (name == "PicHeight")
            smallValue(*child, picHeight);
        else if (name == "PicWidth")
            smallValue(*child, picWidth);
        else if (name == "PictureStr") {
            // At the size given before it: the writer puts the size first.
            takePicture(child->GetValue(), picWidth, picHeight, record);
        } else if (name == "DiagramParameters")
            readParameters(*child, record);
        else if (name == "Rows")
            readRows(*child, record);
    }
}
