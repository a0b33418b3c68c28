/*
 * Keeps the state of a screen organizer and moves it between memory, the binary screen file, XML
 * and the text report. ITable gives the starting values, and a reader then replaces those its
 * source holds. The one text fFieldList stands behind rows, table columns and panels alike: it is
 * split anew at each call and nothing is cached, so a change to it takes effect at once. Table
 * cells live apart from it in fBrowseSample, a comma-joined text whose layout depends on the
 * current column count. The binary form is read by position and the XML form by element name, so a
 * field added to either must be added to its writer and its reader together.
 */
#include "screen/widgets/TOrganizerShape.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"

#include <QString>

#include <algorithm>

// Indexed directly by the transition code, so code 0 is the first caption. A caption moved within
// the list would change what stored numbers mean.
const std::array<const char *, 9> kOrganizerTransitions{"Instant Transition", "Slide Left",        "Paint Right",
                                                        "Paint Down",         "Slide Up",          "Slide Left Framed",
                                                        "Paint Right Framed", "Paint Down Framed", "Slide Up Framed"};
// Types count from 1 while the array counts from 0: the starting type 2 is element 1, "Top Tab
// Panel".
const std::array<const char *, 10> kPanelOrganizerTypes{
    "Group Box",  "Top Tab Panel",     "Bottom Tab Panel",     "Left Tab Panel", "Right Tab Panel",
    "Page Panel", "Top Tab No Border", "Bottom Tab No Border", "Dialog",         "Popover"};
// Frame codes count from 1 too, so code 1 is element 0, "Rectangle".
const std::array<const char *, 6> kBackgroundFrames{"Rectangle", "Bold Rectangle", "Round Rectangle",
                                                    "Shadowed",  "Screen Frame",   "Filled Screen Frame"};

namespace {

// Passed when the entry name and the display name are written and again when they are read, so
// both sides have to use the same value.
constexpr std::int16_t kTypedName = 1;
// Counted in bytes, not characters. It limits names and rows in XML and quoted texts in the
// report; the binary file gets its texts uncut.
constexpr std::size_t kShortText = 255;

using Record = std::array<std::uint8_t, TTable::kRecordSize>;

// Low byte first, whatever the machine's own order: 300 (0x012C) is stored as 2C 01. The change to
// unsigned comes before the shift so that a negative value gives its plain bit pattern, -1
// becoming FF FF.
void putInt16(Record &r, std::size_t at, std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    r[at] = static_cast<std::uint8_t>(u & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// Both bytes are joined as an unsigned number and only then taken as signed, which brings negative
// values back: FE FF is 0xFFFE and gives -2.
std::int16_t getInt16(const Record &r, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)));
}

std::string cut(const std::string &s)
{
    return s.substr(0, std::min(s.size(), kShortText));
}

// Gives one part more than there are separators and keeps empty parts: "a;;b" gives "a", "" and
// "b". Even an empty text gives one empty part, so the result is never empty; Facts relies on that
// when it calls front().
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Blanks around the number are accepted; text that is not a number gives 0 and raises no error.
std::int16_t xmlInt(const TXMLNode *node)
{
    bool ok = false;
    const int value = QString::fromStdString(node->GetValue()).trimmed().toInt(&ok);
    return ok ? static_cast<std::int16_t>(value) : 0;
}

// A row is hidden when its second field starts with "-". A row with one field, or with an empty
// second field, is visible.
bool hiddenRow(const std::string &row)
{
    const std::vector<std::string> fields = TTable::Fields(row);
    return fields.size() > 1 && !fields[1].empty() && fields[1][0] == '-';
}

// Only the text is lowered, so the prefix has to be given in lower case. The cast to unsigned char
// is needed because std::tolower is undefined for negative values other than EOF, which a plain
// char above 0x7F can be.
bool startsWithNoCase(const std::string &text, const char *prefix)
{
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

// The scheme's length (7 or 8) marks where the host must begin. The test looks at the form alone
// and does not check that the host exists.
bool IsWebAddress(const std::string &text)
{
    std::size_t scheme = 0;
    if (startsWithNoCase(text, "http://"))
        scheme = 7;
    else if (startsWithNoCase(text, "https://"))
        scheme = 8;
    else
        return false;
    if (text.size() <= scheme || text[scheme] == '/')
        return false;
    // The whole text is checked, the double quote and DEL being refused along with blanks.
    // Comparing as unsigned char lets bytes from 0x80 up pass; as signed values they would count
    // as below a blank.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == 0x7F; });
}

bool IsLocalHtml(const std::string &text)
{
    // Any text with this prefix is accepted, whatever its ending.
    if (startsWithNoCase(text, "file:"))
        return true;
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto endsWith = [&lower](const char *suffix) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        // The length must exceed the suffix, so a bare ".html" with no name before it does not
        // count.
        return lower.size() > n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    return endsWith(".htm") || endsWith(".html");
}

// Starts a table with one row and no columns: the field list is emptied, and GetColCount stays 0
// until rows are put into it. The emptying also matters to ReadFromXML, which appends to the list.
void TTable::ITable(const SRect &itsExtent)
{
    IShape(itsExtent);
    Typ = kTypeCode;
    fNumber = 0;
    fFieldList.clear();
    fNumRows = 1;
    fTableStyle = TableStyle;
    fHScrollbar = fVScrollbar = false;
    fScrollerStyle = 1;
    fFrameIcon = true;
    fColorIcon = false;
    fScaleImage = true;
    fImageFilename.clear();
    fOrganizerType = 2;
    fComment.clear();
    fCalculations.clear();
    fShowInBrowser = false;
    fIndex = fLastIndex = fTransitionStep = 1;
    fTransition = 0;
    fTransitionOriginal = 0;
    fScrollLeftOffset = fScrollTopOffset = 0;
    fTransparentWhite = fHideOutsideArea = fAllScreens = false;
    fSelectedBrowseRow = fSelectedBrowseCol = 0;
    fHierarchicalVisibleItem.clear();
}

// The base class makes the copy and this method adds the organizer's own fields. The last index,
// original transition, transition step, scroll offsets, selected cell and visible-row marks are
// not copied here and stay as the base clone has them. A new field that copies should share needs
// its own line below.
std::unique_ptr<TDgmShape> TTable::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    auto *t = dynamic_cast<TTable *>(clone.get());
    // If the base made some other kind of shape there is nothing to fill in, and it is returned as
    // it came.
    if (!t)
        return clone;
    t->fNumber = fNumber;
    t->fFieldList = fFieldList;
    t->fNumRows = fNumRows;
    t->fTableStyle = fTableStyle;
    t->fHScrollbar = fHScrollbar;
    t->fVScrollbar = fVScrollbar;
    t->fScrollerStyle = fScrollerStyle;
    t->fFrameIcon = fFrameIcon;
    t->fColorIcon = fColorIcon;
    t->fScaleImage = fScaleImage;
    t->fImageFilename = fImageFilename;
    t->fOrganizerType = fOrganizerType;
    t->fComment = fComment;
    t->fCalculations = fCalculations;
    t->fShowInBrowser = fShowInBrowser;
    t->fTransition = fTransition;
    t->fBrowseVisible = fBrowseVisible;
    t->fTransparentWhite = fTransparentWhite;
    t->fHideOutsideArea = fHideOutsideArea;
    t->fAllScreens = fAllScreens;
    t->fIndex = fIndex;
    return clone;
}

// Each axis is judged by itself, and a delta that breaks a limit is dropped whole, not shortened
// to fit. At a width of 100, a delta X of -90 would leave 10, below kMinSide, so X becomes 0 and
// the width stays 100 while Y may still apply.
void TTable::LimitResizeDelta(SPoint &delta) const
{
    const int width = fExtentRect.Right - fExtentRect.Left + delta.X;
    const int height = fExtentRect.Bottom - fExtentRect.Top + delta.Y;
    if (width < kMinSide || width > kMaxSide)
        delta.X = 0;
    if (height < kMinSide || height > kMaxSide)
        delta.Y = 0;
}

void TTable::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // Limits come first so that the base class moves the edges by the permitted delta only. The
    // delta is a copy, so the caller's own value does not change.
    LimitResizeDelta(delta);
    TDgmShape::Resize(delta, WhichKnob);
}

// Rows, cells and panels --------------------------------------------------------------------------

std::vector<std::string> TTable::Rows() const
{
    // Without this test split would answer one empty row, and an empty list would count as one
    // column or panel.
    if (fFieldList.empty())
        return {};
    return split(fFieldList, '|');
}

std::vector<std::string> TTable::Fields(const std::string &row)
{
    return split(row, ';');
}

// An index of 0, a negative one or a column past the end gives an empty text, which looks the same
// as a field that is present but empty. With "A;x|B;y", index 2 and n 1 give "y".
std::string TTable::RowField(std::int16_t index, std::size_t n) const
{
    const std::vector<std::string> rows = Rows();
    if (index < 1 || static_cast<std::size_t>(index) > rows.size())
        return {};
    const std::vector<std::string> fields = Fields(rows[static_cast<std::size_t>(index - 1)]);
    return n < fields.size() ? fields[n] : std::string();
}

// Each row of the field list describes one column of the table, which is why the number of table
// rows is kept separately in fNumRows. The cap keeps the count within 16 bits.
std::int16_t TTable::GetColCount() const
{
    return static_cast<std::int16_t>(std::min<std::size_t>(Rows().size(), 32767));
}

// For a panel organizer the same field list rows stand for panels, so the two counts are one.
std::int16_t TTable::PanelCount() const
{
    return GetColCount();
}

// Fills the sample row by row, each cell holding its own position: 2 rows and 3 columns give
// "1-1,1-2,1-3,2-1,2-2,2-3". CellTextGet and CellTextSet depend on this order. Any earlier cell
// texts are lost, and with no rows or no columns the sample stays empty.
void TTable::EmptyTableSampleData()
{
    fBrowseSample.clear();
    const int columns = GetColCount();
    for (int r = 1; r <= fNumRows; ++r)
        for (int c = 1; c <= columns; ++c)
            fBrowseSample += std::to_string(r) + "-" + std::to_string(c) + ",";
    // The comma after the last cell has to go, as split would take it for one more, empty cell.
    if (!fBrowseSample.empty())
        fBrowseSample.pop_back();
}

std::string TTable::CellTextGet(std::int16_t Row, std::int16_t Col) const
{
    if (fBrowseSample.empty() || Row < 1 || Col < 1)
        return {};
    // Cells are numbered from 1 along the rows: with 3 columns, row 2, column 1 is 1 + 3 * 1 = 4,
    // found at cells[3]. The column count is the present one, so the sample has to be rebuilt when
    // the field list gains or loses rows.
    const long field = Col + static_cast<long>(GetColCount()) * (Row - 1);
    const std::vector<std::string> cells = split(fBrowseSample, ',');
    return field >= 1 && static_cast<std::size_t>(field) <= cells.size() ? cells[static_cast<std::size_t>(field - 1)]
                                                                         : std::string();
}

// Changes one cell by splitting the sample, replacing the part and joining it again. It does not
// create a sample: until one exists, or for a cell outside it, the value is dropped silently.
void TTable::CellTextSet(std::int16_t Row, std::int16_t Col, const std::string &Value)
{
    if (fBrowseSample.empty() || Row < 1 || Col < 1)
        return;
    const long field = Col + static_cast<long>(GetColCount()) * (Row - 1);
    std::vector<std::string> cells = split(fBrowseSample, ',');
    if (field < 1 || static_cast<std::size_t>(field) > cells.size())
        return;
    // A comma would split the cell in two.
    std::string text = Value;
    // The commas are removed, not replaced, so "1,5" is stored as "15".
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    cells[static_cast<std::size_t>(field - 1)] = text;
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Commas go between cells only, which keeps the cell count the same however often a cell
        // is set.
        if (i > 0)
            joined += ',';
        joined += cells[i];
    }
    fBrowseSample = joined;
}

// Moves the top row down at least one and on past hidden rows. With rows 0 and 2 visible and row 1
// hidden, offset 0 becomes 2. At the last row it stays there.
void TTable::GotoVisibleNext()
{
    const std::vector<std::string> rows = Rows();
    if (rows.empty()) {
        fScrollTopOffset = 0;
        return;
    }
    const int last = static_cast<int>(rows.size()) - 1;
    const std::int16_t old = fScrollTopOffset;
    // The offset may date from a longer list, so it is brought into the present range before it is
    // used as an index.
    int top = std::clamp<int>(fScrollTopOffset, 0, last);
    do
        top = std::min(last, top + 1);
    while (top < last && hiddenRow(rows[static_cast<std::size_t>(top)]));
    // The search ran to the end and found hidden rows only, so the list stays where it was.
    if (top == last && hiddenRow(rows[static_cast<std::size_t>(top)]))
        top = old;
    fScrollTopOffset = static_cast<std::int16_t>(top);
}

// The counterpart of GotoVisibleNext: up at least one row and on past hidden ones, so with row 1
// hidden offset 2 becomes 0. At the top the offset stays 0.
void TTable::GotoVisiblePrev()
{
    const std::vector<std::string> rows = Rows();
    if (rows.empty()) {
        fScrollTopOffset = 0;
        return;
    }
    int top = std::clamp<int>(fScrollTopOffset, 0, static_cast<int>(rows.size()) - 1);
    do
        top = std::max(0, top - 1);
    while (top > 0 && hiddenRow(rows[static_cast<std::size_t>(top)]));
    fScrollTopOffset = static_cast<std::int16_t>(top);
}

// A snapshot: the names are copied out of the field list, so later changes to the organizer do not
// reach it. The first field of each row is the panel's name.
OrganizerFacts TTable::Facts() const
{
    OrganizerFacts facts;
    facts.type = fOrganizerType;
    facts.style = fTableStyle;
    facts.shownPanel = fIndex;
    facts.allScreens = fAllScreens;
    facts.hideOutside = fHideOutsideArea;
    for (const std::string &row : Rows())
        facts.panelNames.push_back(Fields(row).front());
    // Capped in the same way as GetColCount, so this count agrees with PanelCount.
    facts.panelCount = static_cast<std::int16_t>(std::min<std::size_t>(facts.panelNames.size(), 32767));
    return facts;
}

platform::FilePath TTable::ResolvePath(const std::string &name) const
{
    const platform::FilePath named = platform::FilePath::fromRecorded(name);
    // An empty name, or one with a slash of either kind, is used as recorded; only a bare file
    // name is looked for beside the document.
    if (name.empty() || name.find('\\') != std::string::npos || name.find('/') != std::string::npos)
        return named;
    const ShapeDocumentApi *api = CurrentShapeDocument();
    platform::FilePath path;
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    // The shape knows its document only through the current document interface, so the open
    // documents are searched for the one that owns this very object, compared by address. Without
    // an interface or an application the loop does not run and the path stays empty.
    while (api && App && App->ForAllDocumentsDo(cursor, document))
        if (auto *diagram = dynamic_cast<TMultiDoc *>(document); diagram && &diagram->ShapeApi() == api)
            path = diagram->fFilename;
    return FolderOfPath(path) / named;
}

// The binary record -------------------------------------------------------------------------------

std::array<std::uint8_t, TTable::kRecordSize> TTable::PackRecord() const
{
    // Zero-filled at the start, so that byte 19, which no field uses, is written as 0.
    Record r{};
    // The flags take bytes 0 to 7 in this order, which UnpackRecord repeats. Reordering one list
    // alone would swap flags on loading, and reordering both would misread files already saved.
    const bool flags[8] = {fAllScreens, fColorIcon,     fFrameIcon,        fHideOutsideArea,
                           fHScrollbar, fShowInBrowser, fTransparentWhite, fVScrollbar};
    for (std::size_t i = 0; i < 8; ++i)
        r[i] = flags[i] ? 1 : 0;
    putInt16(r, 8, fIndex);
    putInt16(r, 10, fLastIndex);
    putInt16(r, 12, fNumber);
    putInt16(r, 14, fNumRows);
    putInt16(r, 16, fOrganizerType);
    // This flag takes byte 18 alone; the next number starts at 20. The last one, at 28, ends the
    // 30 bytes.
    r[18] = fScaleImage ? 1 : 0;
    putInt16(r, 20, fScrollerStyle);
    putInt16(r, 22, fTableStyle);
    putInt16(r, 24, fTransition);
    putInt16(r, 26, fTransitionOriginal);
    putInt16(r, 28, fTransitionStep);
    return r;
}

void TTable::UnpackRecord(const std::array<std::uint8_t, kRecordSize> &r)
{
    // Pointers to the fields in the order PackRecord writes them, so one loop can set them all.
    // Any byte other than 0 counts as true.
    bool *flags[8] = {&fAllScreens, &fColorIcon,     &fFrameIcon,        &fHideOutsideArea,
                      &fHScrollbar, &fShowInBrowser, &fTransparentWhite, &fVScrollbar};
    for (std::size_t i = 0; i < 8; ++i)
        *flags[i] = r[i] != 0;
    fIndex = getInt16(r, 8);
    fLastIndex = getInt16(r, 10);
    fNumber = getInt16(r, 12);
    fNumRows = getInt16(r, 14);
    fOrganizerType = getInt16(r, 16);
    fScaleImage = r[18] != 0;
    fScrollerStyle = getInt16(r, 20);
    fTableStyle = getInt16(r, 22);
    fTransition = getInt16(r, 24);
    fTransitionOriginal = getInt16(r, 26);
    fTransitionStep = getInt16(r, 28);
}

// The order is the format: base data, the fixed record, the two names, then the four texts.
// ReadFromFile makes the matching calls in the same order, and a text added or moved here must be
// added or moved there.
void TTable::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    const Record record = PackRecord();
    aFile.writeBytes(record.data(), kRecordSize);
    WriteTypedBlock(fEntryName, kTypedName, aFile);
    WriteTypedBlock(fDisplayName, kTypedName, aFile);
    WriteStringBlock(fCalculations, aFile);
    WriteStringBlock(fFieldList, aFile);
    WriteStringBlock(fComment, aFile);
    WriteStringBlock(fImageFilename, aFile);
}

void TTable::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kRecordSize);
    Record record{};
    aFile.readBytes(record.data(), kRecordSize);
    // The whole record is read into a buffer first, so the fields change only once the read has
    // returned.
    UnpackRecord(record);
    ReadTypedBlock(fEntryName, kTypedName, aFile);
    ReadTypedBlock(fDisplayName, kTypedName, aFile);
    ReadStringBlock(aFile, fCalculations);
    ReadStringBlock(aFile, fFieldList);
    ReadStringBlock(aFile, fComment);
    ReadStringBlock(aFile, fImageFilename);
}

// XML -----------------------------------------------------------------------------------------------

void TTable::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call because DataNode is passed by reference, and the base class may
    // set it to another node.
    TXMLNode *n = DataNode;
    n->CreateChildNodeNameValue("EntryName", EntryName());
    n->CreateChildNodeNameValue("DisplayName", DisplayName());
    n->CreateChildNodeNameIntValue("Number", fNumber);
    n->CreateChildNodeNameIntValue("Rows", fNumRows);
    n->CreateChildNodeNameIntValue("Style", fTableStyle);
    n->CreateChildNodeNameValue("Comment", fComment);
    n->CreateChildNodeNameValue("Calculations", fCalculations);
    // An empty field list writes no FieldList element. Rows become separate elements, each cut to
    // 255 bytes, so a longer row is whole only in the binary file. The current index, last index,
    // original transition and transition step are not written here, though the binary record holds
    // them.
    const std::vector<std::string> rows = Rows();
    if (!rows.empty()) {
        TXMLNode *list = n->CreateChildNodeNameValue("FieldList", {});
        list->SetAttribute("Name", "FieldList");
        list->SetAttribute("Count", std::to_string(rows.size()));
        for (const std::string &row : rows)
            list->CreateChildNodeNameValue("Field", cut(row));
    }
    n->CreateChildNodeNameBoolValue("HScroller", fHScrollbar);
    n->CreateChildNodeNameBoolValue("VScroller", fVScrollbar);
    n->CreateChildNodeNameIntValue("ScrollerStyle", fScrollerStyle);
    n->CreateChildNodeNameBoolValue("FrameIcon", fFrameIcon);
    n->CreateChildNodeNameBoolValue("ColorIcon", fColorIcon);
    n->CreateChildNodeNameBoolValue("ScaleImage", fScaleImage);
    n->CreateChildNodeNameValue("ImageFilename", fImageFilename);
    n->CreateChildNodeNameIntValue("OrganizerType", fOrganizerType);
    n->CreateChildNodeNameBoolValue("ShowInBrowser", fShowInBrowser);
    n->CreateChildNodeNameIntValue("Transition", fTransition);
    n->CreateChildNodeNameBoolValue("BrowseVisible", fBrowseVisible);
    n->CreateChildNodeNameBoolValue("TransparentWhite", fTransparentWhite);
    n->CreateChildNodeNameBoolValue("HideOutsideArea", fHideOutsideArea);
    n->CreateChildNodeNameBoolValue("AllScreens", fAllScreens);
    n->CreateChildNodeNameBoolValue("RunScriptOnHover", fRunScriptOnHover);
}

// Handles one element per call: the name is looked up among numbers, flags and texts, then the
// special cases, and whatever is left goes to the base class. Elements may therefore come in any
// order, and a missing one leaves its field as it was.
void TTable::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A call without a node is left to the base class, since everything below reads the node's
    // value.
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    const std::string &text = DataNode->GetValue();
    const std::pair<const char *, std::int16_t *> ints[] = {{"Number", &fNumber},
                                                            {"Rows", &fNumRows},
                                                            {"Style", &fTableStyle},
                                                            {"ScrollerStyle", &fScrollerStyle},
                                                            {"OrganizerType", &fOrganizerType},
                                                            {"Transition", &fTransition}};
    for (const auto &[name, field] : ints)
        if (NodeName == name) {
            *field = xmlInt(DataNode);
            return;
        }
    // These names must match those in WriteToXML letter for letter; a name missing here would pass
    // to the base class and leave the field unset.
    const std::pair<const char *, bool *> flags[] = {{"HScroller", &fHScrollbar},
                                                     {"VScroller", &fVScrollbar},
                                                     {"FrameIcon", &fFrameIcon},
                                                     {"ColorIcon", &fColorIcon},
                                                     {"ScaleImage", &fScaleImage},
                                                     {"ShowInBrowser", &fShowInBrowser},
                                                     {"BrowseVisible", &fBrowseVisible},
                                                     {"TransparentWhite", &fTransparentWhite},
                                                     {"HideOutsideArea", &fHideOutsideArea},
                                                     {"AllScreens", &fAllScreens},
                                                     {"RunScriptOnHover", &fRunScriptOnHover}};
    // Only the exact text "true" sets a flag; "True" or "1" clears it.
    for (const auto &[name, field] : flags)
        if (NodeName == name) {
            *field = text == "true";
            return;
        }
    const std::pair<const char *, std::string *> texts[] = {{"Comment", &fComment},
                                                            {"Calculations", &fCalculations},
                                                            {"ImageFilename", &fImageFilename}};
    for (const auto &[name, field] : texts)
        if (NodeName == name) {
            *field = text;
            return;
        }
    if (NodeName == "EntryName") {
        SetEntryName(cut(text));
    } else if (NodeName == "DisplayName") {
        SetDisplayName(cut(text));
    } else if (NodeName == "FieldList") {
        // Rows are added to what fFieldList already holds, so it has to be empty beforehand, as
        // ITable leaves it. Elements "A;1" and "B;2" give "A;1|B;2".
        std::int32_t at = 0;
        TXMLNode *row = nullptr;
        while (DataNode->IterateChildren(at, row)) {
            // A row with markup characters comes back as a CDATA element.
            if (row->fNodeType != kXmlElement && row->fNodeType != kXmlCDATA)
                continue;
            // The separator goes before each later row and not after each one; a "|" at the end
            // would read back as an extra empty row.
            if (!fFieldList.empty())
                fFieldList += '|';
            fFieldList += row->GetValue();
        }
    } else {
        TDgmShape::ReadFromXML(NodeName, DataNode);
    }
}

// The report ------------------------------------------------------------------------------------------

void TTable::Document()
{
    // The base class reports first, so the organizer's lines follow the common ones.
    TDgmShape::Document();
    ReportIntLine(kwNumber, fNumber);
    ReportIntLine(kwOrganizerStyle, fTableStyle);
    ReportIntLine(kwRows, fNumRows);
    ReportIntLine(kwScrollerStyle, fScrollerStyle);
    const std::pair<MessageNumber, bool> flags[] = {{kwHScroller, fHScrollbar},
                                                    {kwVScroller, fVScrollbar},
                                                    {kwFrameIcon, fFrameIcon},
                                                    {kwColorIcon, fColorIcon},
                                                    {kwScaleImage, fScaleImage},
                                                    {kwShowInBrowser, fShowInBrowser},
                                                    {kwBrowseVisible, fBrowseVisible},
                                                    {kwTransparentWhite, fTransparentWhite},
                                                    {kwHideOutsideArea, fHideOutsideArea},
                                                    {kwAllScreens, fAllScreens}};
    for (const auto &[keyword, on] : flags)
        ReportKeywordLine(keyword, BoolWordText(on));
    // Quoted texts are cut to 255 bytes for the report only; the fields themselves keep their full
    // length.
    ReportQuotedLine(kwImageFilename, cut(fImageFilename));
    ReportIntLine(kwOrganizerType, fOrganizerType);
    ReportQuotedLine(kwComment, cut(fComment));
    ReportQuotedLine(kwCalculations, cut(fCalculations));
    ReportIntLine(kwImageTransition, fTransition);
    // One line for each field list row, with its ";" separators left in. An empty list adds no
    // line.
    for (const std::string &row : Rows())
        ReportQuotedLine(kwCommandName, cut(row));
    ReportKeywordLine(kwRunScriptOnHover, BoolWordText(fRunScriptOnHover));
}
