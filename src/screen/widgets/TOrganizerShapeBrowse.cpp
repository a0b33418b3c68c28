// What an organizer does when it is clicked while browse mode runs.

#include "screen/widgets/OrganizerBrowseControls.h"
#include "screen/widgets/OrganizerPictures.h"
#include "screen/widgets/TOrganizerShape.h"

#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "screen/widgets/ScreenBrowseHost.h"

#include <QString>

#include <algorithm>

namespace {

// The object that does the work outside the organizer: cell editing, web pages, video and screen
// lookup. It is held without ownership and may be null, so each use below tests it first. Whoever
// installs one must replace it, or set null, before destroying it.
OrganizerBrowseControls *gControls = nullptr;
// Must stay equal to the row height used for drawing, or clicks select other rows than the ones
// shown.
constexpr int kRowHeight = 18;
constexpr int kImageStep = 20;

// The right and bottom edges lie outside, so two cells sharing an edge cannot both claim a click:
// with cells from 106 to 178 and 178 to 220, X 178 belongs to the second.
bool inRect(long left, long top, long right, long bottom, SPoint p)
{
    return p.X >= left && p.X < right && p.Y >= top && p.Y < bottom;
}

// The size is the third field, read as a number of characters. A missing field or text that is no
// number gives 0, and the upper bound of 5000 keeps the width sums small.
int columnSize(const std::vector<std::string> &fields)
{
    if (fields.size() < 3)
        return 0;
    bool ok = false;
    const int size = QString::fromStdString(fields[2]).trimmed().toInt(&ok);
    return ok ? std::clamp(size, 0, 5000) : 0;
}

// Clamps instead of wrapping, so 40000 becomes 32767 and not a negative coordinate.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

OrganizerBrowseControls *ActiveOrganizerBrowseControls()
{
    return gControls;
}

// Returns the previous object so that a caller can put it back when its own is done.
OrganizerBrowseControls *SetOrganizerBrowseControls(OrganizerBrowseControls *controls)
{
    OrganizerBrowseControls *previous = gControls;
    gControls = controls;
    return previous;
}

// Runs the organizer's script first and then the action of its style, which may replace the note
// shown to the user. A style without an action here, such as BackgroundStyle, leaves the note as
// the comment.
void TTable::Browse(SPoint theMouse)
{
    ScreenBrowseHost *host = ActiveScreenBrowseHost();
    if (!host || !fBrowseVisible)
        return;
    // The organizer holds the input from now on: the next click elsewhere ends it, which takes a
    // typed cell back and puts a shown web page away.
    host->SetBrowseFocus(this);
    // Copied before the script runs, so this is the comment as it stood at the click.
    std::string note = fComment;
    ResetDrawingState();
    // The script gets the click relative to the organizer's corner: with Left at 100, a click at X
    // 130 is passed as 30.
    host->RunBrowseScript(*this, fCalculations,
                          {c16(long(theMouse.X) - fExtentRect.Left), c16(long(theMouse.Y) - fExtentRect.Top)}, 0);
    switch (fTableStyle) {
    case TableStyle:
        BrowseTable(theMouse);
        break;
    case ListStyle:
        // Unlike the toolbar, web and video notes, this one replaces the comment even when it is
        // empty.
        note = BrowseList(theMouse);
        break;
    case HorizontalToolbarStyle:
    case VerticalToolbarStyle: {
        const std::string said = BrowseToolbar(theMouse, fTableStyle == HorizontalToolbarStyle);
        if (!said.empty())
            note = said;
        break;
    }
    case ImageStyle:
        BrowseImage(theMouse);
        break;
    case InternetStyle: {
        const std::string said = BrowseInternet();
        if (!said.empty())
            note = said;
        break;
    }
    case VideoStyle: {
        const std::string said = BrowseVideo();
        if (!said.empty())
            note = said;
        break;
    }
    case PanelStyle:
        if (PanelCount() > 0)
            note = BrowseTableOrganizer();
        break;
    default:
        break;
    }
    host->SetBrowseNote(note);
}

std::string TTable::BrowseTable(SPoint theMouse)
{
    // The first row of cells is found from the same sums as in drawTable: a title moves everything
    // down by 18, and the column headings take the band before row 1.
    long T = fExtentRect.Top;
    if (!DisplayName().empty())
        T += 18;
    const long L = fExtentRect.Left, R = fExtentRect.Right, B = fExtentRect.Bottom;
    // The text typed into the previous cell has to be stored before the selection is cleared,
    // since the row and column say where it belongs.
    if (fSelectedBrowseRow != 0 && fSelectedBrowseCol != 0 && gControls)
        CellTextSet(fSelectedBrowseRow, fSelectedBrowseCol, gControls->EditedCellText());
    fSelectedBrowseRow = fSelectedBrowseCol = 0;
    // X > R - 24 means the last 23 pixels, the strip that drawTable leaves to the scroll bar. A
    // click there ends with no cell selected.
    if ((fVScrollbar && theMouse.X > R - 24) || (fHScrollbar && theMouse.Y > B - 24))
        return {};
    // For a table each entry of Rows() describes a column; the number of table rows comes from
    // fNumRows.
    const std::vector<std::string> rows = Rows();
    for (long k = 1; k <= fNumRows; ++k) {
        const long bandTop = T + kRowHeight * k;
        long x = L + 6;
        for (std::size_t col = 0; col < rows.size(); ++col) {
            // Six pixels a character plus 12: a column of size 10 is 72 wide, so with L at 100 it
            // covers 106 to 178.
            const long width = columnSize(Fields(rows[col])) * 6L + 12;
            if (inRect(x, bandTop, x + width, bandTop + kRowHeight, theMouse)) {
                fSelectedBrowseRow = c16(k);
                fSelectedBrowseCol = c16(static_cast<long>(col) + 1);
                // The box stands where the hit test put the cell, 8 pixels narrower.
                if (gControls)
                    gControls->EditCell(*this, {c16(x), c16(bandTop + 2), c16(x + width - 8), c16(bandTop + 18)},
                                        CellTextGet(fSelectedBrowseRow, fSelectedBrowseCol));
                return {};
            }
            x += width;
        }
    }
    return {};
}

std::string TTable::BrowseList(SPoint theMouse)
{
    const long T = fExtentRect.Top, B = fExtentRect.Bottom, R = fExtentRect.Right;
    // The bar has no thumb to drag: its upper half steps back and its lower half steps forward,
    // leaving the selection alone.
    if (fVScrollbar && theMouse.X > R - 24) {
        if (theMouse.Y < (T + B) / 2)
            GotoVisiblePrev();
        else
            GotoVisibleNext();
        return fComment;
    }
    std::vector<std::string> rows = Rows();
    // Turns the click into a band number from 1: with T at 50, Y 90 gives 40 / 18 + 1 = 3.
    const long wanted = (theMouse.Y - T) / kRowHeight + 1;
    fSelectedBrowseRow = 0;
    long seen = 0;
    for (std::size_t i = std::max<long>(0, fScrollTopOffset); i < rows.size() && wanted >= 1; ++i) {
        if (!RowDrawnVisible(i))
            continue;
        // Only rows that RowDrawnVisible accepts are counted, so band 3 may be row 6 when rows
        // between are folded away. The selection keeps the row's place among all rows, counted
        // from 1.
        if (++seen == wanted) {
            fSelectedBrowseRow = c16(static_cast<long>(i) + 1);
            break;
        }
    }
    if (fSelectedBrowseRow == 0)
        return {};
    const std::size_t row = static_cast<std::size_t>(fSelectedBrowseRow - 1);
    const std::vector<std::string> fields = Fields(rows[row]);
    const std::string note = fields.size() > 2 ? fields[2] : std::string();
    const auto markOf = [](const std::string &r) -> char {
        const std::vector<std::string> f = Fields(r);
        return f.size() > 1 && !f[1].empty() ? f[1][0] : '\0';
    };
    const char own = markOf(rows[row]);
    // A clicked row without a mark acts as a heading: the run of '-' and '+' rows right below it
    // is flipped, folding or unfolding the group. The run ends at the first unmarked row.
    if (row + 1 < rows.size() && own != '-' && own != '+') {
        bool changed = false;
        for (std::size_t i = row + 1; i < rows.size(); ++i) {
            std::vector<std::string> f = Fields(rows[i]);
            const char mark = markOf(rows[i]);
            if (mark != '-' && mark != '+')
                break;
            // f[1] cannot be empty here, because markOf found a mark in it.
            f[1][0] = mark == '-' ? '+' : '-';
            std::string joined;
            for (std::size_t n = 0; n < f.size(); ++n)
                joined += (n ? ";" : "") + f[n];
            rows[i] = joined;
            changed = true;
        }
        if (changed) {
            std::string list;
            for (std::size_t i = 0; i < rows.size(); ++i)
                list += (i ? "|" : "") + rows[i];
            // The list is put together again with ';' between fields and '|' between rows, so the
            // new marks last until the next click.
            fFieldList = list;
        }
    }
    return note;
}

std::string TTable::BrowseToolbar(SPoint theMouse, bool horizontal)
{
    // Entries are hit where they are drawn: 31 pixels apart, counting every entry, and only an
    // entry with an icon can be hit.
    const std::vector<std::string> rows = Rows();
    const long L = fExtentRect.Left, T = fExtentRect.Top;
    long hit = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> fields = Fields(rows[i]);
        if (fields.size() < 4 || fields[3].empty())
            continue;
        const long at = 31L * static_cast<long>(i);
        // Squares are 32 wide but 31 apart, so neighbours share a pixel line. The loop does not
        // stop at a hit, which gives that line to the later entry.
        const bool inside = horizontal ? inRect(L + at, T, L + at + 32, T + 32, theMouse)
                                       : inRect(L, T + at, L + 32, T + at + 32, theMouse);
        if (inside)
            hit = static_cast<long>(i);
    }
    if (hit < 0)
        return {};
    const std::vector<std::string> fields = Fields(rows[static_cast<std::size_t>(hit)]);
    const std::string action = fields.size() > 1 ? fields[1] : std::string();
    const std::string target = fields.size() > 2 ? fields[2] : std::string();
    // Step 2 together with fIndex makes drawToolbar flash this entry when icons are framed.
    fTransitionStep = 2;
    fIndex = c16(hit + 1);
    ScreenBrowseHost *host = ActiveScreenBrowseHost();
    if (action == "Perform Command")
        return "Perform Command " + target;
    if (action == "Last Active Screen") {
        if (host) {
            const std::int16_t screen = host->PopScreenHistory();
            if (screen != host->CurrentScreen())
                host->GotoScreen(screen);
        }
        return "Goto Last Active Screen";
    }
    if (action == "Goto Screen") {
        // Without controls the lookup counts as failed, like a name that is not found.
        const std::int16_t screen = gControls ? gControls->FindScreen(target) : 0;
        if (screen <= 0)
            return "Cannot Goto Screen " + target + ".  It does not exist";
        if (host && screen != host->CurrentScreen()) {
            // The current screen is pushed before leaving it, so that "Last Active Screen" can pop
            // it again. Going to the screen already shown leaves the history alone.
            host->PushScreenHistory(host->CurrentScreen());
            host->GotoScreen(screen);
        }
        return "Goto Screen " + target;
    }
    return {};
}

void TTable::BrowseImage(SPoint theMouse)
{
    const long L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    // Offsets stop at the picture's size instead of running on until they wrap.
    const QImage picture = OrganizerPicture(ResolvePath(RowField(std::max<std::int16_t>(1, fIndex), 0)));
    // A picture 500 wide in an organizer 200 wide can move 300 pixels; a smaller one gives 0 and
    // stays put.
    const long maxLeft = std::max(0L, static_cast<long>(picture.width()) - (R - L));
    const long maxTop = std::max(0L, static_cast<long>(picture.height()) - (B - T));
    if (fVScrollbar && theMouse.X > R - 24) {
        // Comparing twice Y with T + B finds the half that was clicked without rounding the
        // middle.
        const long top = 2L * theMouse.Y >= T + B ? fScrollTopOffset + kImageStep : fScrollTopOffset - kImageStep;
        fScrollTopOffset = c16(std::clamp(top, 0L, std::max(maxTop, 0L)));
    }
    if (fHScrollbar && theMouse.Y > B - 24) {
        const long left = 2L * theMouse.X >= L + R ? fScrollLeftOffset + kImageStep : fScrollLeftOffset - kImageStep;
        fScrollLeftOffset = c16(std::clamp(left, 0L, std::max(maxLeft, 0L)));
    }
}

std::string TTable::BrowseInternet()
{
    const std::string url = RowField(fIndex, 0);
    // Only a real web address reaches the desktop, and only when the organizer asks for the
    // browser: any other text in a document could name a program that the desktop's open verb
    // would run. Otherwise the page shows inside the screen window, over the organizer.
    if (IsWebAddress(url) && fShowInBrowser) {
        if (gControls)
            gControls->OpenWebAddress(url);
        return "Opened " + url + " in the web browser";
    }
    if (IsWebAddress(url)) {
        if (gControls)
            gControls->ShowWebPage(fExtentRect, url);
        return {};
    }
    // A page on disk is shown in the same way, but its name must first be resolved to a full path.
    if (IsLocalHtml(url)) {
        if (gControls)
            gControls->ShowWebPage(fExtentRect, ResolvePath(url).inMessage());
        return {};
    }
    return "No Internet or http URL";
}

std::string TTable::BrowseVideo()
{
    const std::string name = RowField(fIndex, 0);
    const platform::FilePath path = ResolvePath(name);
    const std::string extension = lowerCase(path.extension());
    // The extension is compared with its dot and in lower case, so "CLIP.AVI" is accepted.
    if (extension != ".wmv" && extension != ".avi" && extension != ".wav") {
        CustomMessage = "Unsupported Video Format: \r\n\r\n" + name;
        LastError = kCustomMessage;
        ShowLastError();
        // The error is cleared once shown, so later code does not find it still set.
        LastError = 0;
        return {};
    }
    // This depends on the exact wording VideoNotice returns. If that text changes, a missing file
    // goes on to PlayVideo.
    if (VideoNotice(path) == "Video File Not Found")
        return "Video File Not Found";
    if (gControls)
        gControls->PlayVideo(fExtentRect, path);
    return {};
}

std::string TTable::BrowseTableOrganizer() const
{
    return RowField(fIndex, 1);
}
