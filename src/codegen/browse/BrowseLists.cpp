/*
 * Runs the lists of a browse window: one of dictionary entries and two of the members of the
 * selected class. A click is turned into a row and then into a selection, and the browse document
 * is told when the class changes or a member is first picked. The class list leaves its drawing to
 * a dictionary entry list, into which it copies its own mask, selection and count before a
 * repaint. The member lists draw themselves through a handler set on their picture, from a list of
 * strings in which key marks are mixed with names. Rows count from 1 and 0 means no selection;
 * after the strings change, the count, the selection and the picture height must be adjusted
 * again.
 */
#include "codegen/browse/BrowseLists.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "codegen/browse/TBrowseDoc.h"
#include "codegen/browse/TFindEntry.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Canvas.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Painting and hit testing both rely on this offset; changing it in one place alone would make
// clicks select the wrong row.
constexpr int kRowOffset = 6;
constexpr int kTextLeft = 10;
constexpr int kUnboundRowHeight = 16;
// Browse By Type: the class list shows the entries of the chosen kinds.
constexpr CommandNumber kBrowseByTypeCommand = 1843;

// The commands both browse lists answer alike: Show Entry, Browse By Type and the code window's
// Size and Location. Anything else goes to the browse document. The lists answer their entry's
// commands themselves, as each finds its entry its own way.
void answerBrowseCommand(TBrowseDoc &browse, CommandNumber number)
{
    switch (number) {
    case kShowEntryCommand:
        browse.DoBrowseDefine();
        return;
    case kBrowseByTypeCommand:
        browse.DoBrowseByType();
        return;
    case kSizeAndLocationCmd:
        // The qualified call bypasses virtual dispatch, so TCodeView's own handling runs even
        // where the view's class overrides it. Without a text view the command is dropped.
        if (browse.fTextView)
            browse.fTextView->TCodeView::DoMenuCommand(number);
        return;
    default:
        browse.DoMenuCommand(number);
    }
}
constexpr std::size_t kNameLength = 200;
constexpr MessageNumber kUndefinedEntry = 138;
// This mask stands for no filtering: entries without a kind bit are then counted too, and
// scrolling is left to the entry list's own method.
constexpr std::uint32_t kAllKinds = 0x7FFFFFFF;

// Colour numbers (1-based) of the dictionary's table: the member colour, and the one taken when
// it is black.
QColor memberColour(const TDataDoc &dictionary, bool attributes)
{
    // The indexes are 0-based: attributes take index 0 (colour number 1) and fall back to index 25
    // (number 26); operations take 1 and fall back to 26.
    const auto &colors = dictionary.fState.DefaultColors;
    const std::size_t first = attributes ? 0 : 1;
    const std::size_t second = attributes ? 25 : 26;
    return toQColor(colors[first] != 0 ? colors[first] : colors[second]);
}

// The point size follows the row height so that the text fits: a row of 16 gives 10 points, while
// a row of 10 gives the lower bound of 6 instead of 4.
QFont dictionaryFont(const TDataDoc &dictionary)
{
    const std::string name = dictionary.fDocInfo.WindowsStdTextFont;
    QFont font(name.empty() ? QStringLiteral("Arial") : platform::fromCp1252(name));
    font.setPointSize(std::max(6, dictionary.RowHeight - 6));
    return font;
}

// The scroll box a member list's picture sits in (the picture's parent is the box's viewport).
QScrollArea *scrollBoxOf(QWidget *picture)
{
    // Null is passed through at both steps, and the cast gives null for a grandparent that is no
    // scroll area, so callers must test the result.
    QWidget *viewport = picture ? picture->parentWidget() : nullptr;
    return qobject_cast<QScrollArea *>(viewport ? viewport->parentWidget() : nullptr);
}

} // namespace

bool IsBrowseMarker(const std::string &item)
{
    // The whole item is compared, so a name that merely begins with "*" still counts as a row.
    return item == "*" || item == "@" || item == "\xAE";
}

std::int16_t BrowseRowCount(const std::vector<std::string> &items)
{
    // The count is held to the 16-bit maximum before the cast, as a longer list would otherwise
    // wrap to a wrong or negative row count.
    const auto rows = std::count_if(items.begin(), items.end(),
                                    [](const std::string &s) { return !IsBrowseMarker(s); });
    return std::int16_t(std::min<std::ptrdiff_t>(rows, INT16_MAX));
}

int BrowseItemOfRow(const std::vector<std::string> &items, int row)
{
    if (row < 1)
        return -1;
    // k counts names while i counts items. With the items "*", "@", "Id", "Name", row 1 gives
    // index 2, row 2 gives index 3 and row 3 gives -1.
    int k = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (IsBrowseMarker(items[i]))
            continue;
        if (++k == row)
            return int(i);
    }
    return -1;
}

std::string BrowseRowMarks(const std::vector<std::string> &items, int row)
{
    const int item = BrowseItemOfRow(items, row);
    std::string marks;
    // Walks back from the name to the previous name and inserts at the front, which keeps the
    // marks in list order: "*", "@", "Id" gives "*@". For a row that does not exist item is -1, so
    // the loop never starts and the result is empty.
    for (int i = item - 1; i >= 0 && IsBrowseMarker(items[std::size_t(i)]); --i)
        marks.insert(0, items[std::size_t(i)]);
    return marks;
}

std::int16_t BrowseRowAt(int y, int rowHeight, int rows)
{
    if (rows <= 0 || rowHeight <= 0)
        return 0;
    // With a row height of 16, y = 21 gives 15 / 16 + 1 = row 1 and y = 22 gives row 2. A y below
    // the last name is clamped to the last row, so a click there selects it.
    const int row = (y - kRowOffset) / rowHeight + 1; // C++ division truncates towards zero
    return std::int16_t(std::clamp(row, 1, rows));
}

// Class "Shape", qualifier '.' and member "Area" give "Shape.Area". The cut is made on bytes,
// after the parts are joined, so a long name loses its end.
std::string BrowseMemberEntryName(const std::string &className, char qualifier, const std::string &member)
{
    // A Composition may name its member already qualified; that name is the entry's.
    std::string name = FirstQualifier(member) != std::string::npos ? member : className + qualifier + member;
    if (name.size() > kNameLength)
        name.resize(kNameLength);
    return name;
}

// The member list picture -----------------------------------------------------------------------

BrowseListImage::BrowseListImage(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background of a widget with this attribute, so paintEvent has to fill
    // the whole rectangle itself before the handler draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and OnMove would miss
    // plain hovering.
    setMouseTracking(true);
}

void BrowseListImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (OnPaint)
        OnPaint(painter);
}

void BrowseListImage::mousePressEvent(QMouseEvent *event)
{
    if (OnPress)
        OnPress(event);
}

void BrowseListImage::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMove)
        OnMove(event);
}

void BrowseListImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnRelease)
        OnRelease(event);
}

void BrowseListImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (OnDoubleClick)
        OnDoubleClick(event);
}

// The class list ------------------------------------------------------------------------------------

ClassListImage::ClassListImage(QWidget *parent) : DictListImage(parent) {}

void ClassListImage::resizeEvent(QResizeEvent *)
{
    const int barWidth = ScrollBar()->sizeHint().width();
    // The bar is placed at the right edge before OnResize runs, so the handler already finds the
    // new geometry.
    ScrollBar()->setGeometry(width() - barWidth, 0, barWidth, height());
    if (OnResize)
        OnResize();
}

TClassView::TClassView(TBrowseDoc *browse, DictListImage *image)
    : TView(browse, image), fCodeDoc(browse), fListImage(image)
{}

TClassView::~TClassView()
{
    // The picture belongs to the window; the entry list must not take it along.
    fEntryList.reset();
}

void TClassView::Bind(TDataDoc *dictionary)
{
    // Binding the same dictionary again changes nothing, so a type mask set since the first bind
    // survives.
    if (dictionary == fDictionary && (fEntryList || !dictionary))
        return;
    // The entry list was built on the old dictionary, so it goes before the new one is taken over.
    fEntryList.reset();
    fDictionary = dictionary;
    // With no dictionary bound, the browse document serves as the view's document.
    fDocument = dictionary ? static_cast<TDocument *>(dictionary) : static_cast<TDocument *>(fCodeDoc);
    if (!dictionary) {
        // The selection is an ID of the dictionary being released and has no meaning without it.
        fSelectedID = 0;
        fCount = 0;
        Draw();
        return;
    }
    fEntryList = std::make_unique<TDictView>(dictionary, fListImage);
    fEntryList->UsesTreeStructure = false;
    // A newly bound dictionary brings its own default mask. It must be set before
    // UpdateClassScroller, which counts by it, and the count must be ready before Draw hands it
    // on.
    fTypeMask = dictionary->fDefaults.BrowseByType;
    UpdateClassScroller();
    Draw();
}

void TClassView::Draw()
{
    // The view's own fields are the master copy: they overwrite the entry list's values before
    // each repaint is requested.
    if (fEntryList) {
        fEntryList->TypeMask = fTypeMask;
        fEntryList->HighlightID = fSelectedID;
        fEntryList->RowCount = fCount;
    }
    if (fListImage)
        fListImage->update();
}

void TClassView::UpdateClassScroller()
{
    if (!fDictionary || !fEntryList)
        return;
    // Counted here rather than by the entry list's own count, which retitles the dictionary's
    // window with the browser's numbers.
    const auto mask = std::uint32_t(fTypeMask);
    fCount = 0;
    // IDs start at 1 and may have gaps, for which EntryAt gives null.
    for (std::int32_t id = 1; id <= fDictionary->MaxID(); ++id) {
        const TDDEntry *e = fDictionary->EntryAt(id);
        if (!e)
            continue;
        const auto kinds = std::uint32_t(e->Type);
        // An entry with no kind bits can never meet a mask, so it is let in separately when the
        // mask is kAllKinds. Either way the entry must also be listed by the dictionary.
        if (((kinds & mask) != 0 || (mask == kAllKinds && kinds == 0)) && fDictionary->EntryListed(*e))
            ++fCount;
    }
    fEntryList->TypeMask = fTypeMask;
    fEntryList->RowCount = fCount;
    if (!fListImage)
        return;
    const int rowHeight = std::max<int>(1, fDictionary->RowHeight);
    // The bar counts rows, not pixels. 100 entries in a height of 320 with rows of 16 give 100 -
    // 20 + 3 = 83, which leaves some blank rows at the end; 10 entries give -7, held to 0.
    fListImage->ScrollBar()->setMaximum(std::max(0, fCount - fListImage->ListHeight() / rowHeight + 3));
}

void TClassView::GetVisibleRange(std::int32_t &first, std::int32_t &last) const
{
    if (!fDictionary || fCount == 0 || !fListImage) {
        first = last = 0;
        return;
    }
    const int rowHeight = std::max<int>(1, fDictionary->RowHeight);
    // The bar's value is the number of rows scrolled off the top. The extra row in last covers one
    // that is partly visible: value 5, height 330 and rows of 16 give 6 to 27, or less when the
    // list ends earlier.
    first = fListImage->ScrollBar()->value() + 1;
    last = std::min(first + fListImage->ListHeight() / rowHeight + 1, fCount);
}

std::int32_t TClassView::EntryAtY(int y) const
{
    if (!fDictionary || fCount == 0 || !fListImage)
        return 0;
    const int rowHeight = std::max<int>(1, fDictionary->RowHeight);
    // Value 5, y = 40 and rows of 16 give 5 + 34 / 16 + 1 = position 8. Unlike in the member
    // lists, a position past the end is not clamped but gives 0, so a click below the entries
    // clears the selection.
    const std::int32_t position = fListImage->ScrollBar()->value() + (y - kRowOffset) / rowHeight + 1;
    if (position < 1 || position > fCount)
        return 0;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    std::int32_t hit = 0;
    // Both bounds are the same position, so the walk is limited to the entry wanted; hit stays 0
    // if it yields none.
    while (fDictionary->EachVisible(walk, fDictionary->fState.StartID, e, std::uint32_t(fTypeMask), position, position))
        hit = e->ID;
    return hit;
}

void TClassView::DoMouseCommand(SPoint point)
{
    LastError = 0;
    const std::int32_t before = fSelectedID;
    if (fDictionary) {
        DisableUndo();
        fSelectedID = EntryAtY(point.Y);
    }
    // The member selections belong to the class chosen before, so they are cleared when the class
    // changes. A click on the class already selected leaves them alone.
    if (fSelectedID != before) {
        fCodeDoc->ClearAttrOperSelects();
        fCodeDoc->UpdateBrowseWindow(false);
    }
    Draw();
}

void TClassView::ScrollToEntry(std::int32_t id)
{
    if (fDictionary && fEntryList && id != 0 && fDictionary->EntryAt(id)) {
        fEntryList->TypeMask = fTypeMask;
        if (std::uint32_t(fTypeMask) == kAllKinds) {
            fEntryList->ScrollToEntry(id);
        } else {
            // Under a narrower mask the position is worked out among the matching entries.
            // Scrolling to 4 less keeps some rows above the entry in view: position 10 scrolls to
            // 6, position 2 to 0.
            const std::int32_t position = fDictionary->PositionOfEntryByType(fDictionary->fState.StartID,
                                                                             std::uint32_t(fTypeMask), id);
            fEntryList->SetScrollPosition(std::max(position - 4, 0));
        }
    }
    Draw();
}

void TClassView::DoSetupMenus()
{
    // The document sets up its menus first so that the list's own settings below have the last
    // word.
    fCodeDoc->DoSetupMenus();
    const bool selected = fDictionary && fDictionary->EntryAt(fSelectedID);
    EnableCommand(kFindCommand, fDictionary != nullptr);
    EnableCommand(kShowEntryCommand, selected);
    EnableCommand(cmdDetails, selected);
    EnableCommand(cmdNotes, selected);
    for (CommandNumber number : {cmdCode, cmdSpecification, cmdTest})
        EnableCommand(number, false);
    EnableCommand(kBrowseByTypeCommand, fDictionary != nullptr);
    EnableCommand(kSizeAndLocationCmd, true);
}

void TClassView::DoMenuCommand(CommandNumber number)
{
    switch (number) {
    case kFindCommand:
        // Find: the dictionary's Find Entry dialog; found entries show in the dictionary window.
        if (fDictionary) {
            if (App)
                App->CommitLastCommand();
            DisableUndo();
            RunFindEntry(*fDictionary);
            Draw();
        }
        return;
    case cmdDetails:
    case cmdNotes:
        // The entry is looked up again here, so a selection of 0 or an ID without an entry makes
        // the command do nothing.
        if (fDictionary && fDictionary->EntryAt(fSelectedID))
            RunEntryCommand(*fDictionary, fSelectedID, number);
        return;
    default:
        answerBrowseCommand(*fCodeDoc, number);
    }
}

// The member lists ----------------------------------------------------------------------------------

TBrowseMemberView::TBrowseMemberView(TBrowseDoc *browse, BrowseListImage *image, char qualifier)
    : TView(browse, image), fCodeDoc(browse), fPicture(image), fQualifier(qualifier)
{
    // The handler holds this view's address, so the view must exist for as long as the picture can
    // paint.
    if (fPicture)
        fPicture->OnPaint = [this](QPainter &painter) { Paint(painter); };
}

int TBrowseMemberView::RowHeight() const
{
    const TDataDoc *dictionary = fCodeDoc->fDataDict;
    return dictionary ? std::max<int>(1, dictionary->RowHeight) : kUnboundRowHeight;
}

void TBrowseMemberView::Draw()
{
    if (fPicture)
        fPicture->update();
}

void TBrowseMemberView::Paint(QPainter &painter)
{
    const TDataDoc *dictionary = fCodeDoc->fDataDict;
    // Returning early leaves a blank list, as the picture has already filled its background.
    if (!dictionary || fList.empty())
        return;
    const int rowHeight = RowHeight();
    const QFont font = dictionaryFont(*dictionary);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QPalette palette = fPicture ? fPicture->palette() : QApplication::palette();
    const QColor normal = memberColour(*dictionary, IsAttributeList());
    const bool active = fCodeDoc->ActiveMemberView() == this;
    const int width = fPicture ? fPicture->width() : 0;
    const int rows = Rows();
    for (int k = 1; k <= rows; ++k) {
        // y is the lower edge of row k: with rows of 16, row 1 spans 6 to 22, which agrees with
        // BrowseRowAt.
        const int y = rowHeight * k + kRowOffset;
        QColor colour = normal;
        if (k == fSelectionIndex) {
            const QRect band(0, y - rowHeight, width, rowHeight);
            painter.fillRect(band, palette.color(QPalette::Highlight));
            colour = palette.color(QPalette::HighlightedText);
            // In the list that is not active, the inside of the band is painted white again,
            // leaving a one-pixel frame in the highlight colour, and the text returns to its
            // normal colour.
            if (!active) {
                painter.fillRect(band.adjusted(1, 1, -1, -1), Qt::white);
                colour = normal;
            }
        }
        painter.setPen(colour);
        // k stays within Rows(), which counts the same non-marker items, so BrowseItemOfRow cannot
        // give -1 here.
        const std::string text = BrowseRowMarks(fList, k) + fList[std::size_t(BrowseItemOfRow(fList, k))];
        // drawText takes the baseline; raising it by the descent keeps the tails of letters inside
        // the row.
        painter.drawText(kTextLeft, y - metrics.descent(), platform::fromCp1252(text));
    }
}

void TBrowseMemberView::DoMouseCommand(SPoint point)
{
    LastError = 0;
    // The old row is kept to tell a first selection, which enables the window's buttons, from a
    // move between rows.
    const std::int16_t before = fSelectionIndex;
    if (!fCodeDoc->fDataDict || fList.empty()) {
        fSelectionIndex = 0;
    } else {
        DisableUndo();
        fSelectionIndex = BrowseRowAt(point.Y, RowHeight(), Rows());
    }
    Draw();
    if (fSelectionIndex != 0 && (before == 0 || (!IsAttributeList() && fList.empty())))
        fCodeDoc->EnableBrowseButtons();
}

std::string TBrowseMemberView::SelectedName() const
{
    const int item = BrowseItemOfRow(fList, fSelectionIndex);
    return item < 0 ? std::string() : fList[std::size_t(item)];
}

bool TBrowseMemberView::GetEntryName(std::string &written, std::string &lookup) const
{
    // Both results are cleared first, so a caller that gets false finds them empty.
    written.clear();
    lookup.clear();
    const TDataDoc *dictionary = fCodeDoc->fDataDict;
    const TDDEntry *owner = fCodeDoc->SelectedClassEntry();
    const std::string member = SelectedName();
    if (!dictionary || !owner || member.empty())
        return false;
    written = BrowseMemberEntryName(owner->Name, fQualifier, member);
    // The written form is kept for messages; the key is made with the dictionary's case setting,
    // which the search in GetEntryID uses as well.
    lookup = MakeEntryKey(written, dictionary->fState.CaseSensitive);
    return true;
}

std::int32_t TBrowseMemberView::GetEntryID() const
{
    std::string written;
    std::string lookup;
    if (!GetEntryName(written, lookup))
        return 0;
    const TDataDoc &dictionary = *fCodeDoc->fDataDict;
    std::int32_t position = 0;
    const std::int32_t id = dictionary.SearchEntryTree(lookup, dictionary.fState.StartID, false, true,
                                                       dictionary.fState.CaseSensitive, position);
    // A failed search leaves its report in the global error state, although the method is const.
    // Callers that merely want to know whether an entry exists must save and restore LastError.
    if (id == 0) {
        GetMessageText(kUndefinedEntry, CustomMessage);
        CustomMessage += written;
        LastError = kCustomMessage;
    }
    return id;
}

void TBrowseMemberView::ScrollSelectionIntoView()
{
    // Puts the selected row at the top of the box where the scroll range allows: row 5 at a height
    // of 16 scrolls to 64. With no selection the product is negative and is held to 0.
    if (QScrollArea *box = scrollBoxOf(fPicture))
        box->verticalScrollBar()->setValue(std::max(RowHeight() * (fSelectionIndex - 1), 0));
    Draw();
}

void TBrowseMemberView::AdjustFrame()
{
    fMaxIndex = Rows();
    // A shorter list can leave the selection past its end; it is dropped rather than moved to
    // another member.
    if (fSelectionIndex > fMaxIndex)
        fSelectionIndex = 0;
    if (!fPicture)
        return;
    // The box sizes the picture to its view, never lower than the rows need.
    fPicture->setMinimumHeight(RowHeight() * (fMaxIndex + 1));
    if (QScrollArea *box = scrollBoxOf(fPicture))
        fPicture->resize(box->viewport()->width(), std::max(fPicture->minimumHeight(), box->viewport()->height()));
}

void TBrowseMemberView::DoSetupMenus()
{
    fCodeDoc->DoSetupMenus();
    TDataDoc *dictionary = fCodeDoc->fDataDict;
    // Setting up menus is just a probe, so a member without an entry must not leave an error
    // behind for later code to report.
    const std::int32_t saved = LastError;
    const std::int32_t id = fSelectionIndex != 0 ? GetEntryID() : 0;
    LastError = saved;
    const bool has = dictionary && id != 0;
    EnableCommand(kFindCommand, false);
    EnableCommand(kShowEntryCommand, has);
    EnableCommand(cmdDetails, has);
    EnableCommand(cmdNotes, has);
    // The access is asked for only when has is true, which also guarantees that the dictionary is
    // not null.
    EnableCommand(cmdCode, has && dictionary->GetEntryNamespaceAccess(id) != kAccessNoCode);
    EnableCommand(cmdSpecification, has);
    EnableCommand(cmdTest, has);
    EnableCommand(kSizeAndLocationCmd, true);
}

void TBrowseMemberView::DoMenuCommand(CommandNumber number)
{
    switch (number) {
    case cmdDetails:
    case cmdNotes:
    case cmdCode:
    case cmdSpecification:
    case cmdTest: {
        TDataDoc *dictionary = fCodeDoc->fDataDict;
        if (!dictionary)
            return;
        const std::int32_t id = GetEntryID();
        // For a member without an entry, GetEntryID has already composed the message with the
        // name; here it is shown and the command ends.
        if (id == 0) {
            ShowLastError();
            return;
        }
        RunEntryCommand(*dictionary, id, number);
        return;
    }
    default:
        answerBrowseCommand(*fCodeDoc, number);
    }
}
