// The text of a browse script and the read-back of its variables into the screen objects.

#include "screen/browse/BrowseScript.h"

#include "screen/browse/BrowseState.h"

#include "diagram/model/ShapeIterators.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/draw/Palette.h"
#include "screen/document/TScreenDoc.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLineSegment.h"

#include <algorithm>
#include <cctype>

namespace BrowseScriptFile {

// A variable's value; nothing when the script did not set it.
using Get = std::function<std::optional<std::string>(const std::string &name)>;

// Ends each line of the script, which is why BrowseLiteralIsSafe refuses a value that contains
// one.
constexpr char kCR = '\r';

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

// Counts bars plus one, so "a|b|c" gives 3 and "a||b" also gives 3, the blank item included. Empty
// text has to be tested first, or it would count as one item.
std::size_t countItems(const std::string &list)
{
    if (list.empty())
        return 0;
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), '|')) + 1;
}

// Keeps blank items: "a||b" gives "a", "" and "b". Unlike countItems, empty text yields one blank
// item here, so the caller skips blanks itself.
std::vector<std::string> splitItems(const std::string &text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // The "<=" lets the loop run once more when the text ends in a bar: for "a|" start is 2, equal
    // to the size, and a final blank item is added.
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return items;
}

// 1, 3 or 2 for the justifications -2 (left), -1 (right) and 1 (centre); 0 for none of them.
int justificationCode(std::int16_t justification)
{
    switch (justification) {
    case -2:
        return 1;
    case -1:
        return 3;
    case 1:
        return 2;
    default:
        return 0;
    }
}

// Reverses justificationCode: 1 gives -2, 3 gives -1, and 2 or any other number gives 1.
std::int16_t justificationFromCode(const std::string &code)
{
    const std::int32_t n = SafeAnsiStrToInt(code);
    return n == 1 ? -2 : n == 3 ? -1 : 1;
}

// Accepts digits with one point at most and an optional leading sign, so "-12.5" passes while
// "1.2.3", "1e5" and empty text fail. What passes is written into a statement without quotes.
bool isDecimal(const std::string &text)
{
    // A sign is skipped only when something follows it; a lone "-" stays in the loop and fails the
    // digit test.
    std::size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size())
        return false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point)
            point = true;
        else if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Writes the statements of one run; values and names the text cannot carry go to the presets.
class Writer {
public:
    explicit Writer(BrowseScript &script) : fScript(script) {}

    // The object's variables go through the presets when its name cannot stand in a statement.
    void SetObject(const std::string &name) { fDirect = !BrowseNameIsSafe(name); }

    // The digits and minus sign of std::to_string cannot break a statement, so numbers go in
    // without the literal check that Text and Color pass through.
    void Number(const std::string &name, long value) { statement(name, std::to_string(value), false); }
    void Text(const std::string &name, const std::string &value) { statement(name, value, true); }
    void Color(const std::string &name, SystemColor colour) { statement(name, ColorToText(colour), true); }
    // A number already in decimal form.
    void Literal(const std::string &name, const std::string &number) { statement(name, number, false); }
    // Goes into the text unchecked and ignores fDirect, so the caller must hand over a complete
    // line.
    void Raw(const std::string &line) { fScript.Text += line + kCR; }

private:
    void statement(const std::string &name, const std::string &value, bool quoted, const char *equals = " = ")
    {
        if (fDirect) {
            fScript.Presets.emplace_back(name, value);
            return;
        }
        std::string shown;
        if (!quoted)
            shown = value;
        else if (BrowseLiteralIsSafe(value))
            shown = "'" + value + "'";
        else {
            shown = kBrowseValuePrefix + std::to_string(fScript.Presets.size() + 1);
            fScript.Presets.emplace_back(shown, value);
        }
        fScript.Text += "%%SV\"" + name + equals + shown + "\"" + kCR;
    }

public:
    // A menu's index statement has two blanks before "=", which the engine reads like one.
    void MenuIndex(const std::string &name, long value) { statement(name, std::to_string(value), false, "  = "); }

private:
    // Held by reference, so the script must outlive the writer.
    BrowseScript &fScript;
    // Stays in force for all later statements until the next SetObject, so a new object has to be
    // announced before its first value.
    bool fDirect = false;
};

// Writes the geometry of any named shape, then the values of the first class that matches: field,
// button, menu or table. The suffixes must stay the same as those in readWidget and
// ReadBackBrowseValues, since a renamed one would no longer be found on the way back.
void writeNamed(Writer &w, TDgmShape &shape, const std::string &n, std::int16_t hover, bool tableCells)
{
    const SRect &r = shape.fExtentRect;
    w.Number(n + ".Top", r.Top);
    w.Number(n + ".Left", r.Left);
    // Size is written instead of the right and bottom edges; the read-back adds it to Left and Top
    // to get those edges again.
    w.Number(n + ".Height", long(r.Bottom) - r.Top);
    w.Number(n + ".Width", long(r.Right) - r.Left);
    // Shapes that do not react to hovering get no Hover variable at all, rather than a 0.
    if (shape.fRunScriptOnHover)
        w.Number(n + ".Hover", hover);
    const long visible = shape.fBrowseVisible ? 1 : 0;
    if (auto *field = dynamic_cast<TField *>(&shape)) {
        switch (field->fStyleValue) {
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
            w.Text(n, field->fBrowseSample);
            break;
        default:
            // A number style; a sample that is no plain number goes in as the number it reads as,
            // so that it cannot end the statement.
            if (isDecimal(field->fBrowseSample))
                w.Literal(n, field->fBrowseSample);
            else
                w.Number(n, SafeAnsiStrToInt(field->fBrowseSample));
            break;
        }
        w.Number(n + ".Visible", visible);
        // Code 0 means a justification the scripts have no number for. Leaving the statement out
        // keeps justificationFromCode from turning it into centre through this run.
        if (const int code = justificationCode(field->fJustification); code != 0)
            w.Number(n + ".Justification", code);
        w.Color(n + ".Color", field->fColor);
    } else if (auto *button = dynamic_cast<TButtonShape *>(&shape)) {
        if (button->fStyleValue == 4 || button->fStyleValue == 5) {
            // A click in browse mode changes the check box's browse value only; written from
            // fChecked, the read-back would undo every click of a box that has a script.
            const bool checked = button->fBrowseSample == "CHECKED"     ? true
                                 : button->fBrowseSample == "UNCHECKED" ? false
                                                                        : button->fChecked;
            w.Text(n, checked ? "CHECKED" : "UNCHECKED");
        } else
            w.Text(n, button->fBrowseSample);
        w.Number(n + ".Visible", visible);
        w.Number(n + ".Mode", button->fMode);
        w.Number(n + ".Period", button->fPeriod);
        w.Color(n + ".Color", button->fColor);
    } else if (auto *menu = dynamic_cast<TMenuShape *>(&shape)) {
        w.Text(n, menu->fBrowseSample);
        w.Number(n + ".Visible", visible);
        w.MenuIndex(n + ".Index", menu->fIndex);
        w.Color(n + ".Color", menu->fColor);
    } else if (auto *table = dynamic_cast<TTable *>(&shape)) {
        // A table's own variable just holds its name; readWidget does not read it back.
        w.Text(n, n);
        switch (table->fTableStyle) {
        case 3:
        case 4:
        case 6:
        case 7:
        case 8:
            w.Number(n + ".Index", table->fIndex);
            break;
        case 5:
            w.Number(n + ".Index", table->fIndex);
            w.Number(n + ".Transition", table->fTransition);
            break;
        case 2:
            // Style 2 keeps its position in the selected row instead of fIndex, and readWidget
            // makes the same distinction.
            w.Number(n + ".Index", table->fSelectedBrowseRow);
            break;
        case 1:
            if (tableCells) {
                // Cells are named column first, then row, both from 1: Grid.2.3 is column 2, row
                // 3. CellTextGet takes them the other way round, row first.
                const std::size_t columns = countItems(table->fFieldList);
                for (std::size_t c = 1; c <= columns; ++c)
                    for (long row = 1; row <= table->fNumRows; ++row)
                        w.Text(n + "." + std::to_string(c) + "." + std::to_string(row),
                               table->CellTextGet(c16(row), c16(static_cast<long>(c))));
            }
            break;
        default:
            break;
        }
        // Count informs the script only; a changed value is not read back.
        if (table->fTableStyle != 9)
            w.Number(n + ".Count", static_cast<long>(countItems(table->fFieldList)));
        w.Number(n + ".Visible", visible);
        w.Color(n + ".Color", table->fColor);
    }
}

// Writes the position of every shape it is given, and further properties for captions, texts and
// line segments that have a polygon type. Other shapes end with Top and Left.
void writeUnnamed(Writer &w, TDgmShape &shape, const std::string &n)
{
    const SRect &r = shape.fExtentRect;
    w.Number(n + ".Top", r.Top);
    w.Number(n + ".Left", r.Left);
    // Class and type number must both match, so a shape derived from TCaption under another type
    // number is not treated as a caption.
    if (auto *caption = dynamic_cast<TCaption *>(&shape); caption && shape.Typ == kCaptionType) {
        w.Text(n, caption->fCaptionText);
        w.Color(n + ".Color", caption->fColor);
        w.Number(n + ".Fill", caption->fFill);
        w.Text(n + ".FontName", caption->fFont);
        w.Number(n + ".FontSize", caption->fSize);
        w.Number(n + ".Bold", (caption->fStyle & kFontBold) ? 1 : 0);
        w.Number(n + ".Italic", (caption->fStyle & kFontItalic) ? 1 : 0);
        w.Number(n + ".Underline", (caption->fStyle & kFontUnderline) ? 1 : 0);
        if (const int code = justificationCode(caption->fJustification); code != 0)
            w.Number(n + ".Justification", code);
        // Scripts count border styles from 1, so style 0 is written as 1; readUnnamed subtracts
        // the 1 again.
        w.Number(n + ".BorderStyle", long(caption->fCaptionStyle) + 1);
    } else if (auto *text = dynamic_cast<TText *>(&shape); text && shape.Typ == kTextType) {
        w.Text(n, text->fTextStr);
        w.Color(n + ".Color", text->fColor);
    } else if (shape.Typ == kLineSegmentType && shape.GetPolygonType() != 0) {
        w.Number(n + ".Height", long(r.Bottom) - r.Top);
        w.Number(n + ".Width", long(r.Right) - r.Left);
        w.Text(n, shape.DisplayName());
        w.Color(n + ".Color", shape.fColor);
        w.Number(n + ".Fill", shape.fFill);
    }
}

// The variable name of a shape without an entry name: identifier 42 gives ObjectID42. Writing and
// reading both build it here, so the two cannot drift apart.
std::string objectIDName(const TDgmShape &shape)
{
    return "ObjectID" + std::to_string(shape.fIdentifier);
}

} // namespace BrowseScriptFile

// Refuses what would end the literal, the statement or the line. Empty text passes and is written
// as two single quotes.
bool BrowseLiteralIsSafe(const std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"' || c == '\r' || c == '\n' || c == '\0')
            return false;
        // A single percent sign is allowed: "50% off" passes, "50%% off" does not. The length test
        // keeps a percent sign at the very end from looking past the text.
        if (c == '%' && i + 1 < text.size() && text[i + 1] == '%')
            return false;
    }
    return true;
}

// Letters, digits, underscore, point and bytes from 0x80 up are accepted. The point is needed
// because composed names such as Price.HotspotX are tested as well. A name like "My Field" fails
// on its blank, and its variables then travel as presets.
bool BrowseNameIsSafe(const std::string &name)
{
    if (name.empty())
        return false;
    for (const char ch : name) {
        // std::isalnum is undefined for negative values, which a plain char can hold for bytes
        // from 0x80 up.
        const auto c = static_cast<unsigned char>(ch);
        if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80))
            return false;
    }
    return true;
}

// "255.128.0" gives those three parts, and "300.0.-5" is held to 255, 0, 0.
std::optional<SystemColor> BrowseColorFromText(const std::string &text)
{
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> p;
        std::size_t start = 0;
        for (;;) {
            const std::size_t dot = text.find('.', start);
            p.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        return p;
    }();
    if (parts.size() != 3)
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp<std::int32_t>(SafeAnsiStrToInt(parts[static_cast<std::size_t>(i)]), 0, 255);
    return MakeSystemColor(rgb[0], rgb[1], rgb[2]);
}

// The order of the text matters: object values first, then hotspot and timer count, then the
// widget's own items, which can thus use or overwrite them, and last the tag that starts the
// read-back.
BrowseScript BuildBrowseScript(TScreenDoc &document, const BrowseScriptRequest &request)
{
    using namespace BrowseScriptFile;
    BrowseScript script;
    Writer w(script);
    w.Raw("%%NoDictionaryNeeded");
    w.Raw("%%NoBrowserImagesText");
    w.Raw("%%NoOutput");

    // The widget's own items: "%%TableCells" only turns on the cell statements.
    std::vector<std::string> items;
    bool tableCells = false;
    for (const std::string &item : splitItems(request.Statements)) {
        if (item.empty())
            continue;
        // Taken out of the items, so this switch does not itself appear in the script.
        if (item == "%%TableCells")
            tableCells = true;
        else
            items.push_back(item);
    }

    // Named shapes are always written; unnamed ones need this setting, and paths without a name
    // are left out even then. ReadBackBrowseValues applies the same conditions.
    const bool useShapeIDs = document.Settings.On(ScreenSettingBlock::BrowseUseShapeIDs);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        const std::string entry = shape->EntryName();
        if (!entry.empty()) {
            w.SetObject(entry);
            writeNamed(w, *shape, entry, request.Hover, tableCells);
        } else if (useShapeIDs && shape->Typ != kPathType) {
            const std::string name = objectIDName(*shape);
            w.SetObject(name);
            writeUnnamed(w, *shape, name);
        }
    }

    const std::string widget = request.Widget ? request.Widget->EntryName() : std::string();
    // One test covers both hotspot variables, since their suffixes differ only in a letter that is
    // allowed either way.
    w.SetObject(widget + ".HotspotX");
    w.Number(widget + ".HotspotX", request.Hotspot.X);
    w.Number(widget + ".HotspotY", request.Hotspot.Y);
    // Needed because a widget name that failed the test would otherwise send the timer count to
    // the presets as well.
    w.SetObject("BrowseTimerCount");
    w.Number("BrowseTimerCount", request.TimerCount);
    // An item that starts with "%%" is already a complete tag and goes in as it is; any other is
    // wrapped, so Total = 5 becomes %%SV"Total = 5".
    for (const std::string &item : items)
        w.Raw(item.compare(0, 2, "%%") == 0 ? item : "%%SV\"" + item + "\"");
    // Must stay last, as the read-back should see the results of all statements before it.
    w.Raw(kRefreshBrowseScreenTag);
    return script;
}

namespace BrowseScriptFile {

// Moves an object to a new top-left; a panel organizer's members come along.
void moveObject(TScreenDoc &document, TDgmShape &shape, long top, long left)
{
    // The shift is the target less the present position, held to 16 bits: from Left 10 to Left 25
    // gives X 15. The same shift is applied to the panel's members, so they keep their places
    // relative to it.
    const SPoint delta{c16(left - shape.fExtentRect.Left), c16(top - shape.fExtentRect.Top)};
    if (delta.X == 0 && delta.Y == 0)
        return;
    shape.Move(delta);
    shape.CalcCenter();
    auto *table = dynamic_cast<TTable *>(&shape);
    if (!table || table->fTableStyle != TTable::PanelStyle)
        return;
    ShapeWalk walk;
    TDgmShape *member = nullptr;
    while (EachDocumentShapeDo(document, walk, member)) {
        // The test against 0 matters when the panel's own identifier is 0; without it every shape
        // that belongs to no organizer would count as a member.
        if (member != &shape && member->fParentOrganizerID == shape.fIdentifier && member->fParentOrganizerID != 0) {
            member->Move(delta);
            member->CalcCenter();
        }
    }
}

// Only the exact text "1" shows the object and any other value hides it. Without the variable the
// present state stays.
void readVisible(const Get &get, TDgmShape &shape, const std::string &n)
{
    if (const auto v = get(n + ".Visible"))
        shape.fBrowseVisible = *v == "1";
}

// A missing variable or a text that is not three parts leaves the colour unchanged.
void readColor(const Get &get, SystemColor &colour, const std::string &n)
{
    if (const auto v = get(n + ".Color"))
        if (const auto c = BrowseColorFromText(*v))
            colour = *c;
}

// Counterpart of writeNamed without the geometry, which ReadBackBrowseValues handles. Each
// property changes only if its variable exists, so a script that sets nothing for it leaves it
// alone.
void readWidget(const Get &get, TDgmShape &shape, const std::string &n, BrowseTimers &timers, std::int32_t timerCount)
{
    if (auto *field = dynamic_cast<TField *>(&shape)) {
        if (const auto v = get(n))
            field->fBrowseSample = *v;
        readVisible(get, shape, n);
        readColor(get, field->fColor, n);
        if (const auto v = get(n + ".Justification"))
            field->fJustification = justificationFromCode(*v);
    } else if (auto *button = dynamic_cast<TButtonShape *>(&shape)) {
        if (const auto v = get(n)) {
            button->fBrowseSample = *v;
            // Keeps the check box state in step with the browse value; any text other than
            // "CHECKED" clears it.
            if (button->fStyleValue == 4 || button->fStyleValue == 5)
                button->fChecked = *v == "CHECKED";
        }
        readVisible(get, shape, n);
        readColor(get, button->fColor, n);
        if (const auto v = get(n + ".Mode")) {
            std::int32_t mode = SafeAnsiStrToInt(*v);
            // A mode outside 0 to 2 turns the button's mode off instead of being held to the
            // nearest limit: 7 becomes 0, not 2.
            if (mode < 0 || mode > 2)
                mode = 0;
            // Has to be compared before the new mode is stored. Going from 0 to 2 restarts the
            // period, while 1 to 2 or an unchanged 1 lets it run on; otherwise each read-back
            // would begin the period anew.
            if (button->fMode == 0 && mode != 0)
                timers.Restart(*button, timerCount);
            button->fMode = static_cast<std::int16_t>(mode);
        }
        // Held to 1 through 600, so a script cannot set a period of zero.
        if (const auto v = get(n + ".Period"))
            button->fPeriod = static_cast<std::int16_t>(std::clamp<std::int32_t>(SafeAnsiStrToInt(*v), 1, 600));
    } else if (auto *menu = dynamic_cast<TMenuShape *>(&shape)) {
        if (const auto v = get(n))
            menu->fBrowseSample = *v;
        readVisible(get, shape, n);
        readColor(get, menu->fColor, n);
        if (const auto v = get(n + ".Index"))
            menu->SetBrowseIndex(SafeAnsiStrToInt(*v));
    } else if (auto *table = dynamic_cast<TTable *>(&shape)) {
        if (const auto v = get(n + ".Index")) {
            const std::int16_t count = table->PanelCount();
            // Positions run from 1 to the panel count, so with 5 panels "9" gives 5 and "0" gives
            // 1. With none the index is 0; that case is split off because std::clamp requires its
            // lower limit not to exceed the upper one.
            const std::int16_t index = count < 1 ? 0 : c16(std::clamp<long>(SafeAnsiStrToInt(*v), 1, count));
            if (table->fTableStyle == 2)
                table->fSelectedBrowseRow = index;
            else
                table->fIndex = index;
        }
        if (const auto v = get(n + ".Transition"))
            table->fTransition = c16(std::clamp<long>(SafeAnsiStrToInt(*v), 0, 8));
        readColor(get, table->fColor, n);
        // Cells are looked up whether or not this run wrote them, so a script can fill a cell
        // without "%%TableCells". Those it did not set keep their text.
        if (table->fTableStyle == 1) {
            const std::size_t columns = countItems(table->fFieldList);
            for (std::size_t c = 1; c <= columns; ++c)
                for (long row = 1; row <= table->fNumRows; ++row)
                    if (const auto v = get(n + "." + std::to_string(c) + "." + std::to_string(row)))
                        table->CellTextSet(c16(row), c16(static_cast<long>(c)), *v);
        }
        readVisible(get, shape, n);
    }
}

// Counterpart of writeUnnamed; position and size are again left to ReadBackBrowseValues.
void readUnnamed(const Get &get, TDgmShape &shape, const std::string &n)
{
    if (auto *caption = dynamic_cast<TCaption *>(&shape); caption && shape.Typ == kCaptionType) {
        if (const auto v = get(n))
            caption->SetCaptionText(*v);
        readColor(get, caption->fColor, n);
        if (const auto v = get(n + ".Fill"))
            caption->fFill = c16(SafeAnsiStrToInt(*v));
        // Longer font names are cut to kMaxCaptionFontName characters.
        if (const auto v = get(n + ".FontName"))
            caption->fFont = v->substr(0, kMaxCaptionFontName);
        if (const auto v = get(n + ".FontSize"))
            caption->fSize = c16(std::clamp<long>(SafeAnsiStrToInt(*v), 1, 999));
        const std::pair<const char *, std::uint8_t> bits[] = {{".Bold", kFontBold},
                                                              {".Italic", kFontItalic},
                                                              {".Underline", kFontUnderline}};
        // Each style bit has its own variable and is set or cleared alone, so the other bits of
        // fStyle survive. The casts are needed because the bit operators work in int.
        for (const auto &[suffix, bit] : bits) {
            if (const auto v = get(n + suffix)) {
                if (SafeAnsiStrToInt(*v) != 0)
                    caption->fStyle = static_cast<std::uint8_t>(caption->fStyle | bit);
                else
                    caption->fStyle = static_cast<std::uint8_t>(caption->fStyle & ~bit);
            }
        }
        if (const auto v = get(n + ".Justification"))
            caption->fJustification = justificationFromCode(*v);
        // Takes off the 1 that writeUnnamed added, then holds the result to 0 through 7: "3" gives
        // style 2, and "0" gives -1, which becomes 0.
        if (const auto v = get(n + ".BorderStyle"))
            caption->fCaptionStyle = c16(std::clamp<long>(long(SafeAnsiStrToInt(*v)) - 1, 0, 7));
    } else if (auto *text = dynamic_cast<TText *>(&shape); text && shape.Typ == kTextType) {
        if (const auto v = get(n))
            text->SetText(*v);
        readColor(get, text->fColor, n);
    } else if (shape.Typ == kLineSegmentType) {
        if (const auto v = get(n))
            shape.SetDisplayName(*v);
        readColor(get, shape.fColor, n);
        if (const auto v = get(n + ".Fill"))
            shape.fFill = c16(SafeAnsiStrToInt(*v));
    }
}

} // namespace BrowseScriptFile

void ReadBackBrowseValues(TScreenDoc &document, const BrowseVariableLookup &lookup, BrowseTimers &timers,
                          std::int32_t timerCount)
{
    using namespace BrowseScriptFile;
    // Turns the lookup's flag and output parameter into an optional, so that a variable set to
    // empty text differs from one that does not exist. An empty lookup finds nothing, and no
    // object changes.
    const Get get = [&lookup](const std::string &name) -> std::optional<std::string> {
        std::string value;
        if (!lookup || !lookup(name, value))
            return std::nullopt;
        return value;
    };
    const bool useShapeIDs = document.Settings.On(ScreenSettingBlock::BrowseUseShapeIDs);
    // The walk visits the pending shapes of a paste too; a move may not disturb the walk, so the
    // shapes are gathered first.
    std::vector<TDgmShape *> shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        shapes.push_back(shape);
    for (TDgmShape *object : shapes) {
        const std::string entry = object->EntryName();
        // Remains empty for an unnamed path, and for any unnamed shape while shape IDs are off;
        // the test further down then skips the geometry.
        std::string n = entry;
        if (!entry.empty())
            readWidget(get, *object, entry, timers, timerCount);
        else if (useShapeIDs && object->Typ != kPathType) {
            n = objectIDName(*object);
            readUnnamed(get, *object, n);
        }
        // Members of an organizer take their values but not their geometry. Their Top and Left
        // variables can still hold the place from before the panel moved, and applying them could
        // undo the shift that moveObject gave them.
        if (n.empty() || object->fParentOrganizerID != 0)
            continue;
        const auto top = get(n + ".Top");
        const auto left = get(n + ".Left");
        // If the script side has just one of the two, the other coordinate stays where it is.
        const long newTop = top ? SafeAnsiStrToInt(*top) : object->fExtentRect.Top;
        const long newLeft = left ? SafeAnsiStrToInt(*left) : object->fExtentRect.Left;
        if (top || left)
            moveObject(document, *object, newTop, newLeft);
        const auto width = get(n + ".Width");
        const auto height = get(n + ".Height");
        // Counted from the Left that the move has just set: Left 20 and Width 50 put Right at 70.
        // Bottom follows from Top in the same way.
        if (width)
            object->fExtentRect.Right = c16(long(object->fExtentRect.Left) + SafeAnsiStrToInt(*width));
        if (height)
            object->fExtentRect.Bottom = c16(long(object->fExtentRect.Top) + SafeAnsiStrToInt(*height));
        // The edges were changed directly, so the centre has to be worked out again; moveObject
        // did that for the position only.
        if (width || height)
            object->CalcCenter();
    }
}
