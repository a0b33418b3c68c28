/*
 * Shows the members of a dictionary entry as rows and lets the user reorder them with the mouse,
 * rewriting the entry's text to match. Init parses the text into fMemberList, AdjustFrame derives
 * row count and height from it, and Draw renders the rows into the picture's bitmap, which
 * paintEvent copies to the screen. The picture passes mouse events to a press driver and calls
 * DragMember on moves once the press is no longer pending. A drag takes the member out of the text
 * first and then looks for its new place, so insertion points are counted in text without it.
 */
#include "dicttools/members/MemberListViews.h"

#include "app/core/AppGlobals.h"
#include "app/core/MousePressDriver.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr MessageNumber kDraggingNotAllowed = 2116;
constexpr std::size_t kNameMax = 200;
// Each view tests for only one of these codes: the Composition view treats a type other than 106
// as attributes, the Definition view a type other than 103 as events.
constexpr std::int16_t kProperties = 106;
constexpr std::int16_t kOperations = 103;

bool isMarkItem(const std::string &item)
{
    return item == "*" || item == "@";
}

// One row of the attribute list: the marks that stand before a name, and the name.
struct MarkedName {
    std::string marks;
    std::string name;
};

// Folds the flat list into one element per visible row, so that a 1-based selection can index it.
// The items "*", "Id", "Name" give two rows, "*" + "Id" and "" + "Name". Marks with no name after
// them are dropped.
std::vector<MarkedName> markedNames(const std::vector<std::string> &items)
{
    std::vector<MarkedName> rows;
    std::string marks;
    for (const std::string &item : items) {
        if (isMarkItem(item)) {
            marks += item;
        } else {
            rows.push_back({marks, item});
            marks.clear();
        }
    }
    return rows;
}

// Inverse of markedNames: each mark becomes an item of its own again, the form that AdjustFrame
// and markedNames expect in fMemberList.
std::vector<std::string> itemsOf(const std::vector<MarkedName> &rows)
{
    std::vector<std::string> items;
    for (const MarkedName &row : rows) {
        for (char mark : row.marks)
            items.emplace_back(1, mark);
        items.push_back(row.name);
    }
    return items;
}

std::string cutName(std::string name)
{
    if (name.size() > kNameMax)
        name.resize(kNameMax);
    return name;
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The position after the next line end at or after p, or the text's size when the last line has no
// end, so callers can use the result as an insertion point.
std::size_t afterLineEnd(const std::string &text, std::size_t p)
{
    const std::size_t end = text.find_first_of("\r\n", p);
    return end == std::string::npos ? text.size() : end + 1;
}

// The line of the Definition's member part (before the first line that begins with "#") that
// begins with the member's qualified name: its start and end (before its line end).
bool findMemberLine(const std::string &text, const std::string &qualified, bool caseSensitive, std::size_t &start,
                    std::size_t &end)
{
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t e = text.find_first_of("\r\n", p);
        if (e == std::string::npos)
            e = text.size();
        std::size_t first = p;
        while (first < e && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        // From the first "#" line on, the text is no longer searched, so a member's name that
        // begins a later line is not taken for the member itself.
        if (first < e && text[first] == '#')
            return false;
        const std::size_t length = qualified.size();
        // The character after the name must not be a name character; otherwise a search for
        // "Order.Add" would stop at the line of "Order.AddLine".
        if (e - first >= length && SameShortString(text.substr(first, length), qualified, caseSensitive)
            && (first + length == e || !IsNameChar(static_cast<unsigned char>(text[first + length])))) {
            // The start is that of the line, not of the name, so leading blanks move along with
            // the member.
            start = p;
            end = e;
            return true;
        }
        p = e < text.size() ? e + 1 : text.size() + 1;
    }
    return false;
}

} // namespace

// The picture ---------------------------------------------------------------------------------------

MemberListPicture::MemberListPicture(QWidget *parent) : QWidget(parent)
{
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself, also where the bitmap is missing or smaller than the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

MemberListPicture::~MemberListPicture()
{
    delete fMouse;
}

// The driver is bound to one view, so it is replaced together with the view. With a null view
// there is no driver either, and the mouse handlers return at once.
void MemberListPicture::SetView(TMemberListView *view)
{
    fView = view;
    delete fMouse;
    fMouse = view ? new MousePressDriver(view) : nullptr;
}

void MemberListPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!fBitmap.isNull())
        painter.drawPixmap(0, 0, fBitmap);
}

void MemberListPicture::mousePressEvent(QMouseEvent *event)
{
    if (!fMouse || event->button() != Qt::LeftButton)
        return;
    fDragging = false;
    fMouse->Press(ToSPoint(event->position().toPoint()));
}

void MemberListPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (!fMouse || !(event->buttons() & Qt::LeftButton))
        return;
    fMouse->Move(ToSPoint(event->position().toPoint()));
    // While the press is pending the row under it is not yet selected, so a drag now would move
    // the previously selected member.
    if (fMouse->PressPending() || !fView || fView->fSelectionIndex == 0)
        return;
    if (!fDragging) {
        fDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
    // Runs on each further move, so the list is reordered while the mouse travels. DragMember
    // makes the target row the selection, which turns more moves within that row into no-ops.
    fView->DragMember();
}

void MemberListPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (!fMouse || event->button() != Qt::LeftButton)
        return;
    fMouse->Release(ToSPoint(event->position().toPoint()));
    if (fDragging)
        unsetCursor();
    fDragging = false;
    // Called after the driver has completed the press, so the callback gets the final row, or 0
    // when the press cleared the selection.
    if (fView && OnSelectionChanged)
        OnSelectionChanged(fView->fSelectionIndex);
}

// The common view ------------------------------------------------------------------------------------

TMemberListView::TMemberListView(TDataDoc *dictionary, MemberListPicture *picture)
    : TView(dictionary, picture), fDataDict(dictionary), fPicture(picture)
{
    if (picture)
        picture->SetView(this);
}

TMemberListView::~TMemberListView()
{
    // The picture may have been given to another view in the meantime, and that view must stay
    // attached. fPicture is a QPointer, so it is null if the picture was destroyed first.
    if (fPicture && fPicture->View() == this)
        fPicture->SetView(nullptr);
}

std::int32_t TMemberListView::RowAt(int y)
{
    // With rows of 16 pixels, y 0 to 15 is row 1 and y 16 is row 2. A drag above the picture gives
    // a negative y, which is held at row 1.
    return std::max(y / kRowHeight + 1, 1);
}

// Mark items do not count as rows, so fMaxIndex can be smaller than fMemberList.size(). 24 rows
// just fill the minimum height of 384; 25 rows make the picture 400 high. Call it before Draw,
// which sizes the bitmap from fPictureHeight.
void TMemberListView::AdjustFrame()
{
    fPictureHeight = kMinimumHeight;
    fMaxIndex = 0;
    if (fDataDict && !fMemberList.empty()) {
        fMaxIndex = std::int32_t(std::count_if(fMemberList.begin(), fMemberList.end(),
                                               [](const std::string &item) { return !isMarkItem(item); }));
        fPictureHeight = std::max(fPictureHeight, kRowHeight * fMaxIndex);
    }
    if (fPicture) {
        fPicture->resize(fPicture->width(), fPictureHeight);
        fPicture->setMinimumHeight(fPictureHeight);
    }
}

std::vector<std::string> TMemberListView::RowTexts() const
{
    return fMemberList;
}

std::string TMemberListView::drawnText(std::size_t, const std::string &text) const
{
    return text;
}

void TMemberListView::Draw()
{
    if (!fPicture)
        return;
    const int width = std::max(1, fPicture->width());
    QPixmap &bitmap = fPicture->Bitmap();
    bitmap = QPixmap(width, fPictureHeight);
    bitmap.fill(Qt::white);
    if (fDataDict && !fMemberList.empty()) {
        QPainter painter(&bitmap);
        const QPalette palette = fPicture->palette();
        const std::vector<std::string> rows = RowTexts();
        // y is the bottom edge of the row being drawn, so row i covers y - kRowHeight up to y.
        int y = kRowHeight;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool selected = std::int32_t(i + 1) == fSelectionIndex;
            if (selected) {
                painter.fillRect(QRect(0, y - kRowHeight, width, kRowHeight), palette.color(QPalette::Highlight));
                painter.setPen(palette.color(QPalette::HighlightedText));
            } else {
                painter.setPen(Qt::black);
            }
            const QString text = platform::fromCp1252(drawnText(i, rows[i]));
            painter.drawText(QRect(10, y - kRowHeight, width - 10, kRowHeight), Qt::AlignLeft | Qt::AlignBottom, text);
            y += kRowHeight;
        }
    }
    fPicture->update();
}

void TMemberListView::DoMouseCommand(SPoint point)
{
    const std::int32_t row = RowAt(point.Y);
    fSelectionIndex = row > fMaxIndex ? 0 : row;
    Draw();
}

std::int32_t TMemberListView::dragTargetRow() const
{
    // The upper bound is at least 1 because std::clamp requires that it is not below the lower
    // one, which an empty list with fMaxIndex 0 would break.
    return std::clamp(RowAt(LastMousePoint.Y), std::int32_t(1), std::max<std::int32_t>(fMaxIndex, 1));
}

std::string TMemberListView::className() const
{
    const TDDEntry *entry = fDataDict ? fDataDict->EntryAt(fClassID) : nullptr;
    return entry ? entry->Name.str() : std::string();
}

// The Composition list ------------------------------------------------------------------------------

void TEditCompositionMemberView::Init(TDataDoc *dictionary, std::int32_t entryID, std::int16_t memberType)
{
    fDataDict = dictionary;
    fDocument = dictionary;
    fClassID = entryID;
    fMemberType = memberType;
    fSelectionIndex = 0;
    fLeaderStr.clear();
    fMemberList.clear();
    if (const TDDEntry *entry = dictionary ? dictionary->EntryAt(entryID) : nullptr;
        entry && !entry->Composition.empty())
        fMemberList = memberType == kProperties ? ParsePropertyNames(entry->Composition, false)
                                                : ParseAttributeNames(entry->Composition, true, false);
    AdjustFrame();
    Draw();
}

std::vector<std::string> TEditCompositionMemberView::RowTexts() const
{
    std::vector<std::string> rows;
    for (const MarkedName &row : markedNames(fMemberList))
        rows.push_back(row.marks + row.name);
    return rows;
}

// For a selected row "*Id" and the leader "@" this gives "@Id". A row made of marks alone shows
// just the leader.
std::string TEditCompositionMemberView::drawnText(std::size_t row, const std::string &text) const
{
    if (std::int32_t(row + 1) != fSelectionIndex || fLeaderStr.empty())
        return text;
    // The row text carries the name's own key marks; the leader takes their place, so the marks
    // the dialog is editing show once.
    const std::size_t name = text.find_first_not_of("*@");
    return fLeaderStr + (name == std::string::npos ? std::string() : text.substr(name));
}

void TEditCompositionMemberView::DragMember(bool classPrefix)
{
    if (fMemberList.empty() || !fDataDict)
        return;
    const std::int32_t target = dragTargetRow();
    std::vector<MarkedName> rows = markedNames(fMemberList);
    // The selection indexes the folded rows, not fMemberList, whose mark items would shift the
    // count. Dropping on the selected row changes nothing.
    if (target == fSelectionIndex || fSelectionIndex < 1 || fSelectionIndex > std::int32_t(rows.size()))
        return;
    TDDEntry *entry = fDataDict->EntryAt(fClassID);
    if (!entry)
        return;
    if (IsComplexComposition(*entry)) {
        LastError = kDraggingNotAllowed;
        ShowLastError();
        LastError = 0;
        return;
    }
    // Each name keeps its own marks: they stand before it in the list and in the text.
    const MarkedName dragged = rows[std::size_t(fSelectionIndex - 1)];
    const char qualifier = fMemberType == kProperties ? '$' : '\'';
    // The same cut name is used to find, remove and reinsert the member, so the three steps agree
    // on names longer than kNameMax.
    const std::string stored = cutName(classPrefix ? className() + qualifier + dragged.name : dragged.name);
    const bool caseSensitive = fDataDict->fState.CaseSensitive;
    // A name the text does not hold is not moved, so that the text never gains a second copy.
    if (!RemoveNameFromComposition(*entry, stored, {}, true, caseSensitive, {}))
        return;
    // The target is the row the member has after the move. Dragging row 1 of A, B, C to row 3
    // leaves B, C and inserts at index 2, giving B, C, A. No return follows this point, so a
    // refused drag keeps the list and the selection.
    rows.erase(rows.begin() + (fSelectionIndex - 1));
    rows.insert(rows.begin() + (target - 1), dragged);
    fMemberList = itemsOf(rows);

    fDataDict->MarkEntryChanged(fClassID);
    RemoveNameFromComposition(*entry, stored, {}, false, caseSensitive, {});
    // A target past the last "+" is the end of the text, so blanks left there by the removal would
    // come between the last name and the new " +\r".
    entry->Composition.edit([](std::string &text) { TrimBlockEnd(text); });
    // Properties stand after the attributes in the same text, so the attribute items have to be
    // passed before property rows are counted. For an attribute drag there is nothing to pass.
    const std::size_t attributes = fMemberType == kProperties
                                       ? ParseAttributeNames(entry->Composition, false, false).size()
                                       : 0;
    const std::size_t at = CompositionInsertionPoint(entry->Composition, target, attributes);
    // In row 1 the member goes before its successor and brings the separator after it; in later
    // rows it goes after its predecessor and brings the separator in front. Either way exactly one
    // "+" is added. CompositionInsertionPoint returns the position that fits each form.
    const std::string item = target == 1 ? dragged.marks + stored + " +\r" : " +\r" + dragged.marks + stored;
    entry->Composition.insert(at, item);
    entry->DropCompositionNames();
    fSelectionIndex = target;
    Draw();
}

// In "A +\rB +\rC", row 2 passes the "+" at 2 and steps back over it and the blank to 1, so that
// inserting " +\rX" gives "A +\rX +\rB +\rC". Row 4 finds no third "+" and returns the end, 9. Row
// 1 returns the start of the first item.
std::size_t CompositionInsertionPoint(const std::string &text, std::int32_t targetRow, std::size_t attributeItemsToPass)
{
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || isLineEnd(text[p])))
            ++p;
    };
    skipBlanks();
    // The classes the entry inherits from and the interfaces it implements stay first.
    while (p < text.size() && (text[p] == '^' || text[p] == '!')) {
        p = afterLineEnd(text, p);
        skipBlanks();
    }
    for (std::size_t i = 0; i < attributeItemsToPass && p < text.size(); ++i) {
        const std::size_t plus = text.find('+', p);
        if (plus == std::string::npos) {
            p = text.size();
            break;
        }
        p = afterLineEnd(text, plus + 1);
    }
    for (std::int32_t row = 1; row < targetRow && p < text.size(); ++row) {
        const std::size_t plus = text.find('+', p);
        p = plus == std::string::npos ? text.size() : plus + 1;
    }
    // Step back in front of the separator just passed, since the inserted text brings its own "+"
    // and the existing one then serves the next name.
    if (p > 0 && text[p - 1] == '+') {
        --p;
        while (p > 0 && text[p - 1] == ' ')
            --p;
    }
    return p;
}

// The Definition list -------------------------------------------------------------------------------

void TEditDefinitionMemberView::Init(TDataDoc *dictionary, std::int32_t entryID, std::int16_t memberType)
{
    fDataDict = dictionary;
    fDocument = dictionary;
    fClassID = entryID;
    fMemberType = memberType;
    fSelectionIndex = 0;
    fMemberList.clear();
    if (const TDDEntry *entry = dictionary ? dictionary->EntryAt(entryID) : nullptr;
        entry && !entry->Definition.empty())
        fMemberList = memberType == kOperations ? ParseOperationNames(entry->Definition, false)
                                                : ParseEventNames(entry->Definition, false);
    AdjustFrame();
    Draw();
}

void TEditDefinitionMemberView::DragMember()
{
    if (fMemberList.empty() || !fDataDict)
        return;
    const std::int32_t target = dragTargetRow();
    if (target == fSelectionIndex || fSelectionIndex < 1 || fSelectionIndex > std::int32_t(fMemberList.size()))
        return;
    TDDEntry *entry = fDataDict->EntryAt(fClassID);
    if (!entry)
        return;
    const std::string name = fMemberList[std::size_t(fSelectionIndex - 1)];
    const std::string qualified = cutName(className() + (fMemberType == kOperations ? "." : "-") + name);
    // Edits a copy and stores it once at the end, so the positions found below refer to this
    // string and not to the entry.
    std::string text = entry->Definition;
    std::size_t start = 0;
    std::size_t end = 0;
    // The member's whole line moves (its parameter list included); a member the text does not
    // hold is not moved.
    if (!findMemberLine(text, qualified, fDataDict->fState.CaseSensitive, start, end))
        return;
    const std::string line = text.substr(start, end - start);
    fMemberList.erase(fMemberList.begin() + (fSelectionIndex - 1));
    fMemberList.insert(fMemberList.begin() + (target - 1), name);

    fDataDict->MarkEntryChanged(fClassID);
    // The line goes together with one line end. The last line has none after it, so the one before
    // it is taken, or an empty line would remain at the end.
    if (end < text.size())
        text.erase(start, end - start + 1);
    else
        text.erase(start > 0 ? start - 1 : start, end - (start > 0 ? start - 1 : start));
    // Events are listed after the operations, whose lines are passed first. For operations the
    // count starts at the top of the text.
    const std::size_t operations = fMemberType == kOperations ? 0 : ParseOperationNames(text, false).size();
    std::size_t at = DefinitionInsertionPoint(text, target, operations);
    const std::string item = target == 1 ? line + "\r" : "\r" + line;
    text.insert(at, item);
    entry->Definition = text;
    fSelectionIndex = target;
    Draw();
}

// In "C.B\rC.C", row 2 passes the line end at 3 and steps back to it, so inserting "\rC.A" gives
// "C.B\rC.A\rC.C". Row 3 finds no further line end and returns the end, 7.
std::size_t DefinitionInsertionPoint(const std::string &text, std::int32_t targetRow, std::size_t linesToPass)
{
    std::size_t p = 0;
    for (std::size_t i = 0; i < linesToPass && p < text.size(); ++i)
        p = afterLineEnd(text, p);
    // The first row is the line after the lines passed; a later row goes after the line end that
    // ends the row before it.
    bool moved = false;
    for (std::int32_t row = 1; row < targetRow && p < text.size(); ++row) {
        const std::size_t stop = text.find_first_of("\r\n#", p);
        p = stop == std::string::npos ? text.size() : stop + 1;
        moved = true;
    }
    // Only a later row steps back, because its text begins with a line end. For row 1 after a
    // passed line "C.Op\r" the position must stay at 5; at 4 the new line would be joined to
    // "C.Op".
    if (moved && p > 0 && (isLineEnd(text[p - 1]) || text[p - 1] == '#'))
        --p;
    return p;
}
