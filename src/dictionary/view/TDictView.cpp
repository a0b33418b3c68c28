/*
 * Paints the list of entry names and turns clicks, list keys and scrolling into the document's
 * selection. No row table is kept: a walk over the document's entries, narrowed by TypeMask and
 * the list status, translates between row positions and entry IDs each time. RowCount and the
 * scroll bar's maximum are the shared state, so UpdateScrollRange has to run after a change of
 * what is listed and before rows are hit-tested. The bar's value is the number of rows scrolled
 * off the top. Image and view point at each other, and whichever goes first unlinks itself from
 * the other.
 */
#include "dictionary/view/TDictView.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "dictionary/DictionaryFormApi.h"
#include "app/core/TFrameForm.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {

// Paint adds this offset and rowHit subtracts it, so they must stay in step: with 18-pixel rows
// the first row covers y 6 to 23.
constexpr int kRowTextOffset = 6;     // the first row's text ends this far below one row height
constexpr int kOwnerToggleWidth = 20; // a click this near the left edge opens or closes an owner
constexpr int kFilteredIndent = 20;
constexpr int kPlainIndent = 5;

// The kind bits in the order their colours are tried; bit 24 comes last and wins even when black.
constexpr std::array<int, 29> kColourOrder{0,  1,  2,  3,  4,  14, 7,  8,  9,  10, 11, 12, 15, 16, 17,
                                           18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 24, -1};

} // namespace

// The list image ------------------------------------------------------------------------------------

DictListImage::DictListImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EntryListImage"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget before painting, so paintEvent has to fill the whole rows'
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fScrollBar = new QScrollBar(Qt::Vertical, this);
    fScrollBar->setObjectName(QStringLiteral("EntryListScrollBar"));
    fScrollBar->setRange(0, 0);
    // The view reads its position from the bar while painting, so a repaint is all that scrolling
    // needs.
    connect(fScrollBar, &QScrollBar::valueChanged, this, [this] { update(); });
    // The bar would only scroll on the arrow keys; the list keys move the selection instead.
    fScrollBar->installEventFilter(this);
}

DictListImage::~DictListImage()
{
    // The view's QPointer to the image clears itself; fImage is reset here by hand.
    if (fView)
        fView->fImage = nullptr;
}

int DictListImage::ListWidth() const
{
    // Uses the same size hint as resizeEvent, so the painted width ends where the bar begins. A
    // widget narrower than the bar gives 0.
    return std::max(0, width() - fScrollBar->sizeHint().width());
}

int DictListImage::ListHeight() const
{
    return height();
}

void DictListImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, ListWidth(), height()), palette().color(QPalette::Base));
    if (fView)
        fView->Paint(painter, ListWidth());
}

void DictListImage::mousePressEvent(QMouseEvent *event)
{
    if (!fView || event->button() != Qt::LeftButton)
        return;
    // Brings later list keys here, and Paint shows a row picked by HighlightID differently without
    // the focus.
    setFocus();
    const QPoint at = event->position().toPoint();
    fView->Click(at, event->modifiers().testFlag(Qt::ShiftModifier), event->modifiers().testFlag(Qt::ControlModifier));
}

void DictListImage::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, which makes three rows. Turning away from the user is
    // positive and lowers the value; the bar keeps the result in its range.
    const int rows = event->angleDelta().y() / 40;
    fScrollBar->setValue(fScrollBar->value() - rows);
}

bool DictListImage::listKey(const QKeyEvent &event)
{
    // With Shift, Control or Alt the key is someone else's (the bar's own paging, shortcuts).
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The keypad flag was masked out above, so the arrow keys of the numeric pad work too. Without
    // a view the key is refused and takes its normal way.
    return fView && fView->ListKey(event.key());
}

void DictListImage::keyPressEvent(QKeyEvent *event)
{
    if (listKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool DictListImage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the bar. Keys the view refuses still reach it.
    if (watched == fScrollBar && event->type() == QEvent::KeyPress && listKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void DictListImage::resizeEvent(QResizeEvent *)
{
    const int barWidth = fScrollBar->sizeHint().width();
    fScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // The height decides how many rows fit, and with it how far the list may scroll.
    if (fView)
        fView->UpdateScrollRange();
}

// The view ------------------------------------------------------------------------------------------

TDictView::TDictView(TDictDoc *document, DictListImage *image)
    : TView(document, image), fDoc(document), fListImage(image)
{
    if (image)
        image->SetView(this);
}

TDictView::~TDictView()
{
    if (!fListImage)
        return;
    // Unlink before the delete below; otherwise the image's destructor would write into a view
    // that is already being destroyed.
    fListImage->SetView(nullptr);
    // An image that no window took goes with its view.
    if (!fListImage->parent())
        delete fListImage.data();
}

void TDictView::Draw()
{
    // update() only schedules a repaint, so several Draw calls in one operation cost a single
    // painting.
    if (fListImage)
        fListImage->update();
}

int TDictView::rowsInView() const
{
    const int height = fListImage ? fListImage->ListHeight() : 0;
    // Counts whole rows only: 200 pixels with 18-pixel rows give 11. A row height of 0 gives 0
    // instead of a division by zero.
    return fDoc->RowHeight > 0 ? height / fDoc->RowHeight : 0;
}

int TDictView::ScrollPosition() const
{
    return fListImage ? fListImage->ScrollBar()->value() : 0;
}

void TDictView::SetScrollPosition(int position)
{
    if (!fListImage)
        return;
    QScrollBar *bar = fListImage->ScrollBar();
    // The bar cuts values to its range, so the maximum is raised first for a position beyond it.
    // The raised maximum lasts until the next UpdateScrollRange.
    if (position > bar->maximum())
        bar->setMaximum(position);
    bar->setValue(std::max(0, position));
}

std::int32_t TDictView::UpdateCountInTitle()
{
    std::int32_t shown = fDoc->fState.NumberOfEntries;
    std::int32_t total = 0;
    const bool filtered = fDoc->IsFiltered();
    // Without a type mask or filter the document's own count is right and the scan over all IDs is
    // spared.
    if (static_cast<std::uint32_t>(TypeMask) != 0x7FFFFFFF || filtered) {
        const auto mask = static_cast<std::uint32_t>(TypeMask);
        shown = 0;
        for (std::int32_t id = 1; id <= fDoc->MaxID(); ++id) {
            const TDDEntry *e = fDoc->EntryAt(id);
            if (!e)
                continue;
            const auto type = static_cast<std::uint32_t>(e->Type);
            // An entry with no kind bits matches no mask, so it is listed only when every kind is.
            // listedHere and PositionOfEntry use the same test; if they differed, rows and
            // positions would drift apart.
            const bool kinds = (type & mask) != 0 || (mask == 0x7FFFFFFF && type == 0);
            if (kinds && fDoc->EntryListed(*e))
                ++shown;
        }
        total = fDoc->fState.NumberOfEntries;
    }
    fDoc->StuffTitle();
    // Only a filtered list shows the counts, such as " [12 of 340]". A type mask alone changes the
    // returned row count but not the title.
    if (filtered)
        fDoc->AppendToTitle(" [" + std::to_string(shown) + " of " + std::to_string(total) + "]");
    return shown;
}

void TDictView::UpdateScrollRange()
{
    RowCount = UpdateCountInTitle();
    // The extra row makes up for the text offset. With 30 rows, 11 in view and a height of 200, a
    // maximum of 19 would put the bottom of row 30 at 204, cut off; 20 brings it fully into view.
    if (fListImage)
        fListImage->ScrollBar()->setMaximum(std::max(0, RowCount - rowsInView() + 1));
}

void TDictView::GetVisibleRange(std::int32_t &first, std::int32_t &last) const
{
    if (RowCount == 0) {
        first = 0;
        last = 0;
        return;
    }
    first = ScrollPosition() + 1;
    // Goes past the whole rows so that partly visible ones are painted: unscrolled with 11 whole
    // rows, the range is 1 to 13. The cap is the count of all entries, so in a filtered list the
    // end can lie beyond RowCount.
    last = std::min(first + rowsInView() + 1, fDoc->fState.NumberOfEntries);
}

// Takes the first set bit, in the order of kColourOrder, whose colour is not 0. An entry with bits
// 0 and 3 gets colour 2, or colour 5 when colour 2 is 0. With no usable colour the name is black.
QColor TDictView::KindColor(std::int32_t type) const
{
    const auto bits = static_cast<std::uint32_t>(type);
    const auto &colors = fDoc->fState.DefaultColors;
    for (const int bit : kColourOrder) {
        if (bit < 0)
            break;
        if ((bits & (1u << bit)) == 0)
            continue;
        // Colours start at index 2 for bit 0. Bit 14 is the exception and uses index 8, the place
        // bit 6 would have; bit 6 is not in the order.
        const std::size_t index = bit == 14 ? 8 : static_cast<std::size_t>(bit + 2);
        if (index >= colors.size())
            continue;
        if (colors[index] != 0 || bit == 24)
            return toQColor(colors[index]);
    }
    return Qt::black;
}

QString TDictView::ShortenedName(const QString &name, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    // Keep as much of both ends as fits around "..".
    int keep = static_cast<int>(name.size());
    // Drops one character per round, and the head keeps the odd one: "ABCDEFG" is tried as
    // "ABC..EFG", then "ABC..FG", "AB..FG" and so on. When nothing fits, ".." is returned even if
    // it is wider than the width.
    while (keep > 0) {
        --keep;
        const int head = (keep + 1) / 2;
        const int tail = keep - head;
        const QString text = name.left(head) + QStringLiteral("..") + name.right(tail);
        if (metrics.horizontalAdvance(text) <= width)
            return text;
    }
    return QStringLiteral("..");
}

QFont TDictView::ListFont() const
{
    // The document information holds the font; the state's old field only files before version
    // 800 filled, and reading them moved it into the information.
    const std::string fontName = fDoc ? fDoc->fDocInfo.WindowsStdTextFont : std::string();
    QFont font(fontName.empty() ? QStringLiteral("Arial") : platform::fromCp1252(fontName));
    // The lower limit keeps the size positive, as Qt requires, for rows under 12 pixels high.
    font.setPointSize(std::max(6, (fDoc ? fDoc->RowHeight : 18) - 6));
    return font;
}

void TDictView::Paint(QPainter &painter, int width)
{
    if (!fDoc)
        return;
    const int rowHeight = fDoc->RowHeight;
    const QFont font = ListFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QPalette palette = fListImage ? fListImage->palette() : QApplication::palette();
    const bool filtered = fDoc->IsFiltered();
    const bool active = fListImage && fListImage->hasFocus();

    std::int32_t first = 0;
    std::int32_t last = 0;
    GetVisibleRange(first, last);
    // GetVisibleRange gives 0 only for an empty list.
    if (first == 0)
        return;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    int k = 0;
    while (fDoc->EachVisible(walk, fDoc->fState.StartID, e, static_cast<std::uint32_t>(TypeMask), first, last)) {
        // k counts from the top of the image, not of the list, because the walk delivers only the
        // rows in the visible range.
        const int bottom = (k + 1) * rowHeight + kRowTextOffset;
        ++k;
        QColor color = KindColor(e->Type);
        // With HighlightID at -1 every entry in the selection chain is marked; otherwise the chain
        // is ignored and only that ID counts.
        const bool highlighted = (HighlightID == -1 && e->SelectionID != 0) || HighlightID == e->ID;
        if (highlighted) {
            QRect row(0, bottom - rowHeight, width, rowHeight);
            painter.fillRect(row, palette.color(QPalette::Highlight));
            SelectionRect = row;
            color = palette.color(QPalette::HighlightedText);
            // A single highlighted entry in a list without the focus is reduced to a one-pixel
            // frame: the inside is filled white again and the name returns to its kind's colour.
            if (HighlightID != -1 && !active) {
                painter.fillRect(row.adjusted(1, 1, -1, -1), Qt::white);
                color = KindColor(e->Type);
            }
        }
        int indent = kPlainIndent;
        // In a filtered list, owners and members move right to leave room for the mark; a plain
        // entry that is nobody's member stays at the left.
        if (filtered && !(e->ListStatus == kListPlain && !fDoc->IsMemberEntry(*e)))
            indent = kFilteredIndent;
        painter.setPen(color);
        const QString name = ShortenedName(platform::fromCp1252(e->Name), metrics, width - indent);
        painter.drawText(indent, bottom - metrics.descent(), name);
        // The box begins at x 5 and ends well inside the 20 pixels where Click opens or closes an
        // owner. Moving it means checking kOwnerToggleWidth as well.
        if (filtered && (e->ListStatus == kListCollapsedOwner || e->ListStatus == kListExpandedOwner)) {
            // The owner's mark: a box with "+" while collapsed, "-" while expanded.
            const QRect box(5, bottom - 15, 9, 9);
            painter.setPen(Qt::darkGray);
            painter.drawRect(box);
            painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            if (e->ListStatus == kListCollapsedOwner)
                painter.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        }
    }
}

std::int32_t TDictView::rowHit(int y) const
{
    const int rowHeight = fDoc->RowHeight;
    if (rowHeight <= 0 || RowCount == 0)
        return 0;
    // Works in pixels from the top of the whole list. Scrolled by 10 rows of 18 pixels, y 30 gives
    // 210, less 6 is 204, and 204 / 18 + 1 is row 12.
    const int absolute = ScrollPosition() * rowHeight + y;
    if (absolute < kRowTextOffset)
        return 0;
    return entryAtRow((absolute - kRowTextOffset) / rowHeight + 1);
}

void TDictView::DoMouseCommand(SPoint point)
{
    const Qt::KeyboardModifiers keys = QApplication::queryKeyboardModifiers();
    Click(QPoint(point.X, point.Y), keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::ControlModifier));
}

void TDictView::Click(QPoint point, bool shift, bool control)
{
    // Comes before the hit test, so that the row is looked up in the list as the commit leaves it.
    if (App)
        App->CommitLastCommand();
    const std::int32_t hit = rowHit(point.y());
    auto select = [&] {
        // The toggle may add or remove rows, so the scroll range follows at once. The selection is
        // unaffected by that because hit is an entry ID, not a row.
        if (point.x() < kOwnerToggleWidth) {
            fDoc->ToggleExpanded(hit);
            UpdateScrollRange();
        }
        fDoc->AddToSelection(hit);
    };
    // Empty space clears the selection and a plain click replaces it. Shift selects from the
    // loaded entry, not from the last one clicked, to the hit. Control, or Shift with no entry
    // loaded, adds the hit or takes it out again.
    if (hit == 0) {
        fDoc->ClearSelectionChain();
    } else if (!shift && !control) {
        fDoc->ClearSelectionChain();
        select();
    } else if (shift && fDoc->CurrentEntryID != 0) {
        fDoc->SelectRange(fDoc->CurrentEntryID, hit);
    } else if (const TDDEntry *e = fDoc->EntryAt(hit); e && e->SelectionID != 0) {
        fDoc->RemoveFromSelection(hit);
    } else {
        select();
    }
    selectionChanged();
    Draw();
}

void TDictView::selectionChanged()
{
    // The flags tested below must reflect the new chain first.
    fDoc->UpdateSelectionFlags();
    if (fDoc->SingleSelection) {
        // The form's Load command, as its button gives it: the tool buttons follow the loaded entry.
        LastError = 0;
        fDoc->LoadSelectedEntry();
        if (FrameForm)
            FrameForm->SetupSpeedBtns();
    } else if (DictionaryFormApi *form = fDoc->FormApi()) {
        form->SetDeleteEnabled(fDoc->HasSelection && !fDoc->fState.isProtected);
    }
}

bool TDictView::listedHere(const TDDEntry &entry) const
{
    const auto mask = static_cast<std::uint32_t>(TypeMask);
    const auto type = static_cast<std::uint32_t>(entry.Type);
    return ((type & mask) != 0 || (mask == 0x7FFFFFFF && type == 0)) && fDoc->EntryListed(entry);
}

std::int32_t TDictView::entryAtRow(std::int32_t position) const
{
    if (position < 1 || position > RowCount)
        return 0;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    std::int32_t found = 0;
    // First and last are the same position, so at most one entry comes back. The loop still runs
    // until the walk reports its end, which resets the walk.
    while (fDoc->EachVisible(walk, fDoc->fState.StartID, e, static_cast<std::uint32_t>(TypeMask), position, position))
        found = e->ID;
    return found;
}

bool TDictView::ListKey(int key)
{
    // One row less than fits, so that a row of the old page stays in view: 11 rows give steps of
    // 10.
    const std::int32_t page = std::max(1, rowsInView() - 1);
    std::int32_t step = 0;
    switch (key) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -page;
        break;
    case Qt::Key_PageDown:
        step = page;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        // Other keys leave before the commit, so they do not save anything as a side effect.
        return false;
    }
    if (App)
        App->CommitLastCommand();
    if (RowCount <= 0)
        return true;

    std::int32_t target = 0;
    if (key == Qt::Key_Home) {
        target = 1;
    } else if (key == Qt::Key_End) {
        target = RowCount;
    } else {
        // The move starts at the entry the user works on: the one selected, else the one loaded.
        const std::int32_t from = fDoc->SingleSelection ? fDoc->SelectedEntryID : fDoc->CurrentEntryID;
        const TDDEntry *e = fDoc->EntryAt(from);
        if (!e) {
            target = step > 0 ? 1 : RowCount;
        } else {
            // For an entry not shown, this is the position of the listed one before it. If that is
            // 4, Down goes to 5; Up first counts from 5 and so lands on 4.
            std::int32_t at = PositionOfEntry(from);
            // An entry the list does not show (a member of a collapsed owner, another kind) lies
            // between the row it counts as and the next: Up goes to the row before it.
            if (!listedHere(*e) && step < 0)
                ++at;
            target = std::clamp(at + step, 1, RowCount);
        }
    }
    const std::int32_t id = entryAtRow(target);
    if (id == 0)
        return true;
    fDoc->ClearSelectionChain();
    fDoc->AddToSelection(id);
    selectionChanged();
    // Saving the edits of the entry loaded before may have moved the rows.
    if (const TDDEntry *e = fDoc->EntryAt(id); e && listedHere(*e))
        ScrollRowIntoView(PositionOfEntry(id));
    Draw();
    return true;
}

void TDictView::ScrollRowIntoView(std::int32_t position)
{
    const int rowHeight = fDoc->RowHeight;
    if (position < 1 || rowHeight <= 0 || !fListImage)
        return;
    // Rows wholly inside the image; the first row's text sits a few pixels down.
    const int whole = std::max(1, (fListImage->ListHeight() - kRowTextOffset) / rowHeight);
    // With a height of 200 and 18-pixel rows, 10 rows fit below the offset. Unscrolled, row 11
    // then scrolls the list by 1; scrolled by 8, row 5 sets it back to 4.
    const int top = ScrollPosition();
    if (position - 1 < top)
        SetScrollPosition(position - 1);
    else if (position - top > whole)
        SetScrollPosition(position - whole);
}

std::int32_t TDictView::PositionOfEntry(std::int32_t id) const
{
    const TDDEntry *target = fDoc->EntryAt(id);
    if (!target)
        return 0;
    // The document's own position serves only the complete list; with a mask or filter the listed
    // entries are counted up to the target.
    const auto mask = static_cast<std::uint32_t>(TypeMask);
    if (mask == 0x7FFFFFFF && !fDoc->IsFiltered())
        return fDoc->PositionOfEntry(id);
    std::int32_t position = 0;
    bool found = false;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (fDoc->BinaryEach(walk, fDoc->fState.StartID, e)) {
        if (found)
            continue; // the walk runs to its end, so that its state is reset
        const auto type = static_cast<std::uint32_t>(e->Type);
        if (((type & mask) != 0 || (mask == 0x7FFFFFFF && type == 0)) && fDoc->EntryListed(*e))
            ++position;
        // Tested after the count, so a listed target includes itself. An unlisted one gets the
        // number of listed entries before it, which ListKey builds on.
        if (e->ID == id)
            found = true;
    }
    return found ? position : 0;
}

void TDictView::ExpandOwnerOf(std::int32_t id)
{
    const TDDEntry *e = fDoc->EntryAt(id);
    // ToggleExpanded works both ways. Only a member hidden by its collapsed owner may get there,
    // or an open owner would be closed.
    if (!e || e->ListStatus != kListHiddenMember)
        return;
    const std::size_t q = FirstQualifier(e->Name);
    if (q == std::string::npos)
        return;
    fDoc->ToggleExpanded(fDoc->FindEntryID(e->Name.substr(0, q)));
}

void TDictView::ShowNamespaceOf(std::int32_t id)
{
    TDataDoc *current = CurrentDictionary();
    const TDDEntry *e = fDoc->EntryAt(id);
    if (!current || !e)
        return;
    const std::size_t colon = e->Name.find(':');
    if (colon == std::string::npos)
        return;
    const std::string nameSpace = e->Name.substr(0, std::min<std::size_t>(colon, 20));
    std::int32_t index = 0;
    if (!fDoc->NamespaceHidden(nameSpace, index))
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= current->fNamespaces.size())
        return;
    if (App)
        App->CommitLastCommand();
    DictionaryTeamSessionApi *team = current->IsTeamDocument() ? current->TeamSession() : nullptr;
    // The shared data is read again before the change and written after it; if reading fails,
    // nothing is changed.
    if (team && !team->ReadCommon())
        return;
    NamespaceRec &record = current->fNamespaces[static_cast<std::size_t>(index)];
    // The namespace records belong to the current data dictionary, which keeps one flag for its
    // own list and another for the other document's.
    if (fDoc == current)
        record.VisibleEntries = true;
    else
        record.VisibleRqts = true;
    if (team)
        team->WriteCommon(false);
    else
        current->BumpChangeCount();
    // The colon belongs to the prefix, so that namespace "AB" does not also match "ABC:Name".
    const std::string prefix = MakeEntryKey(nameSpace + ":", fDoc->fState.CaseSensitive);
    for (std::int32_t other = 1; other <= fDoc->MaxID(); ++other) {
        TDDEntry *entry = fDoc->EntryAt(other);
        if (!entry)
            continue;
        // The whole namespace appears opened: owners become expanded and their members, having
        // none of their own, plain.
        if (MakeEntryKey(entry->Name, fDoc->fState.CaseSensitive).compare(0, prefix.size(), prefix) == 0)
            entry->ListStatus = fDoc->HasMemberEntries(*entry) ? kListExpandedOwner : kListPlain;
    }
}

void TDictView::ScrollToEntry(std::int32_t id)
{
    const TDDEntry *e = fDoc->EntryAt(id);
    if (!e)
        return;
    std::int32_t position = fDoc->PositionOfEntry(id);
    if (fDoc->IsFiltered()) {
        if (e->ListStatus == kListHiddenNamespace)
            ShowNamespaceOf(id);
        // The status is read again here, since showing the namespace may have changed it.
        if (e->ListStatus == kListHiddenMember)
            ExpandOwnerOf(id);
        UpdateScrollRange();
        Draw();
        // Opening a namespace or owner adds rows, so the position found earlier no longer holds.
        position = PositionOfEntry(id);
    }
    // Leaves one row above the entry: position 10 scrolls by 8, which makes row 9 the first.
    SetScrollPosition(std::max(0, position - 2));
    Draw();
}
