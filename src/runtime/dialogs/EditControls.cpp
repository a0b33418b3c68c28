/*
 * Edits, searches and formats the text of line edits, memos and rich edits through one set of
 * functions, so that callers need not know which Qt widget they hold. The text functions find the
 * kind with qobject_cast; the two document-based kinds are joined in TextArea, and a line edit is
 * handled apart or passed over. Text is turned into single bytes for indenting and searching, and
 * back when it is written. Tab stops and fonts come from the runtime options, while DialogHooks
 * gives access to the clipboard window and the undo caption. SetRichEditTabs moves the caret to
 * the start, so ReapplyRichEditTabs wraps it and restores the selection.
 */
#include "runtime/dialogs/EditControls.h"

#include "runtime/text/CharBlockControls.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {

// The multi-line controls share a document and a cursor; this hides which of the two it is.
struct TextArea {
    // At most one pointer is set, as neither class derives from the other. For a line edit,
    // another widget or null both stay null, so the bool test must come before the accessors,
    // which would otherwise go through a null memo.
    QTextEdit *rich = nullptr;
    QPlainTextEdit *memo = nullptr;

    explicit TextArea(QWidget *w) : rich(qobject_cast<QTextEdit *>(w)), memo(qobject_cast<QPlainTextEdit *>(w)) {}
    explicit operator bool() const { return rich || memo; }
    QTextDocument *document() const { return rich ? rich->document() : memo->document(); }
    QTextCursor cursor() const { return rich ? rich->textCursor() : memo->textCursor(); }
    void setCursor(const QTextCursor &c) const
    {
        if (rich)
            rich->setTextCursor(c);
        else
            memo->setTextCursor(c);
    }
    QWidget *widget() const { return rich ? static_cast<QWidget *>(rich) : memo; }
};

TabStops optionTabs()
{
    return TabsOption();
}

// A widget of another kind, or null, gives an empty string, so callers see it as a control without
// text.
QString controlText(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return DocumentPlainText(rich->document());
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return DocumentPlainText(memo->document());
    return {};
}

void selectRange(const TextArea &area, int start, int length)
{
    QTextCursor c = area.cursor();
    // characterCount() includes the separator that closes the last block, so the last caret
    // position is one less: "ab" counts 3 and ends at 2, an empty document counts 1 and ends at 0.
    const int end = area.document()->characterCount() - 1;
    c.setPosition(std::clamp(start, 0, end));
    // Each end is clamped on its own, so a range that runs past the text is shortened. KeepAnchor
    // leaves the anchor at the start and the caret at the end.
    c.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    area.setCursor(c);
}

void pastePlain(QWidget *control)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A picture, or nothing at all, pastes nothing and stays on the clipboard.
    const QMimeData *data = clipboard->mimeData();
    if (!data || !data->hasText())
        return;
    // Copied out before setText, which replaces the mime data that `data` points to.
    const QString text = clipboard->text();
    // The clipboard keeps only the plain version from now on.
    clipboard->setText(text);
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->insert(text);
    } else if (TextArea area{control}) {
        // insertText replaces the selection, if there is one. The explicit format keeps the pasted
        // text from taking on the colour or font of the text around the caret.
        QTextCursor c = area.cursor();
        QTextCharFormat plain;
        plain.setFont(area.widget()->font());
        plain.setForeground(Qt::black);
        c.insertText(text, plain);
        area.setCursor(c);
    }
}

void showClipboardInWindow()
{
    const auto &window = DialogHooks.clipboardWindowEdit;
    QTextEdit *edit = window();
    if (!edit)
        return;
    edit->setVisible(true);
    edit->setReadOnly(false);
    edit->clear();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // HTML comes first so that the window shows the formatting; a clipboard with neither HTML nor
    // text leaves the window empty.
    if (data && data->hasHtml())
        edit->setHtml(data->html());
    else
        edit->setPlainText(QGuiApplication::clipboard()->text());
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setReadOnly(true);
}

} // namespace

// The order is fixed: commitLastCommand runs before the control changes, the private clipboard is
// dropped ahead of a Cut or Copy, and the clipboard window and undo caption follow once the
// control has acted. A command the switch does not know changes no text, but still commits and
// sets the caption.
void DoEditCommand(CommandNumber command, QWidget *control)
{
    const DialogServices &services = DialogHooks;
    services.commitLastCommand();
    if (command == kCutCmd || command == kCopyCmd)
        services.dropPrivateClipboard();

    auto *line = qobject_cast<QLineEdit *>(control);
    TextArea area(control);
    // The same slot on whichever of the three controls this is.
    auto each = [&](auto onLine, auto onRich, auto onMemo) {
        if (line)
            (line->*onLine)();
        else if (area.rich)
            (area.rich->*onRich)();
        else if (area.memo)
            (area.memo->*onMemo)();
    };
    switch (command) {
    case kUndoCmd:
        each(&QLineEdit::undo, &QTextEdit::undo, &QPlainTextEdit::undo);
        break;
    case kCutCmd:
        each(&QLineEdit::cut, &QTextEdit::cut, &QPlainTextEdit::cut);
        break;
    case kCopyCmd:
        each(&QLineEdit::copy, &QTextEdit::copy, &QPlainTextEdit::copy);
        break;
    case kPasteCmd:
        pastePlain(control);
        break;
    case kClearCmd:
        // Without a selection, del() removes the character right of the caret, while
        // removeSelectedText() leaves a document as it is.
        if (line) {
            line->del();
        } else if (area) {
            QTextCursor c = area.cursor();
            c.removeSelectedText();
            area.setCursor(c);
        }
        break;
    case kSelectAllCmd:
        each(&QLineEdit::selectAll, &QTextEdit::selectAll, &QPlainTextEdit::selectAll);
        break;
    default:
        break;
    }
    // Comes after the switch because the window shows what cut or copy has just put on the
    // clipboard.
    if (command == kCutCmd || command == kCopyCmd)
        showClipboardInWindow();

    if (services.setUndoCaption.Available()) {
        // A command other than Undo sets the caption to "Undo". Undo itself flips it: "Undo"
        // becomes "Redo", and anything else becomes "Undo". If the present caption cannot be read,
        // it stays "Undo".
        QString caption = QStringLiteral("Undo");
        if (command == kUndoCmd && services.undoCaption.Available())
            caption = services.undoCaption() == QLatin1String("Undo") ? QStringLiteral("Redo") : QStringLiteral("Undo");
        services.setUndoCaption(caption);
    }
}

// Turns CR and CR LF into LF before decoding, so "a\r\nb\rc" reaches the clipboard as "a\nb\nc". A
// lone LF passes through unchanged.
void CopyTextToClipboard(const std::string &text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            // The LF of a pair is skipped here, or the pair would give two line breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    QGuiApplication::clipboard()->setText(platform::fromCp1252(lines));
}

void FilterControlText(QWidget *control, std::string_view allowed)
{
    // Filtered by character: a letter beyond the code page is stored as a character reference, and
    // filtering those bytes would keep the reference's digits as though they had been typed.
    const QString before = controlText(control);
    QString text;
    for (const char32_t ch : before.toUcs4()) {
        // The 0 is the answer for a character with no byte in the code page, so such characters
        // are dropped whatever `allowed` holds. Line breaks are filtered like the rest and stay
        // only if `allowed` lists them.
        const unsigned char byte = platform::unicodeToCp1252(ch, 0);
        if (byte != 0 && allowed.find(char(byte)) != std::string_view::npos)
            text += QChar(char16_t(ch));
    }
    // Returning here keeps the caret, the selection and the undo history, all of which replacing
    // the whole text would reset.
    if (text == before)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setText(text);
        line->end(false);
    } else if (TextArea area{control}) {
        if (area.rich)
            area.rich->setPlainText(text);
        else
            area.memo->setPlainText(text);
        ScrollEditToEnd(control);
    }
}

// Reindents every line the selection touches as one undo step, then selects those lines whole.
// Without a selection the caret's line is the one changed. Other commands and controls that are
// not multi-line are ignored.
void ShiftSelectedLines(QWidget *edit, CommandNumber command)
{
    TextArea area(edit);
    if (!area || (command != kAlignCmd && command != kShiftLeftCmd && command != kShiftRightCmd))
        return;
    const TabStops stops = optionTabs();
    QTextDocument *doc = area.document();
    const QTextCursor sel = area.cursor();
    const int selStart = sel.selectionStart();
    // The last selected character decides the last line, so a selection that ends at the very
    // start of a line leaves that line out. With lines "ab" and "cd", selecting 0 to 3 gives
    // selLast 2, which is still in the first line.
    const int selLast = sel.hasSelection() ? sel.selectionEnd() - 1 : selStart;
    const int first = doc->findBlock(selStart).blockNumber();
    const int last = std::max(first, doc->findBlock(selLast).blockNumber());

    // Align takes its width from the first line touched, measured before any line changes.
    const int alignWidth = command == kAlignCmd
                               ? IndentWidth(platform::toCp1252(doc->findBlockByNumber(first).text()), stops)
                               : 0;
    QTextCursor c(doc);
    c.beginEditBlock();
    // Lines are looked up by number each time round, since a replaced line of another length
    // shifts the positions of those after it.
    for (int n = first; n <= last; ++n) {
        const QTextBlock block = doc->findBlockByNumber(n);
        const std::string text = platform::toCp1252(block.text());
        const std::string changed = ReindentLine(text, command, alignWidth, stops);
        if (changed == text)
            continue;
        c.setPosition(block.position());
        // length() counts the block's separator; leaving it out of the range keeps the line from
        // merging with the next.
        c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        c.insertText(platform::fromCp1252(changed));
    }
    c.endEditBlock();
    // Looked up again because the edits above may have moved both blocks.
    const QTextBlock firstBlock = doc->findBlockByNumber(first);
    const QTextBlock lastBlock = doc->findBlockByNumber(last);
    selectRange(area, firstBlock.position(), lastBlock.position() + lastBlock.length() - 1 - firstBlock.position());
}

// Replaces each tab with blanks up to the next stop. With stops 4 and 8, "a\tb" has column 1 at
// the tab, so 3 blanks are added and "b" lands at column 4. For "abcd\t" the stop 4 is already
// passed (4 < 5), so 4 blanks lead to column 8.
void ExpandTabsToStops(std::string &text, const TabStops &stops)
{
    // Columns and stops start again on each line: a file is expanded line by line.
    std::string out;
    out.reserve(text.size());
    int column = 0;
    std::size_t nextStop = 0;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            out += c;
            column = 0;
            nextStop = 0;
            continue;
        }
        if (c != '\t') {
            out += c;
            ++column;
            continue;
        }
        // A stop "not before" the tab's 1-based position, column + 1.
        while (nextStop < stops.size() && stops[nextStop] < column + 1)
            ++nextStop;
        if (nextStop == stops.size())
            continue; // stops used up: the tab goes
        // The loop has left a stop of at least column + 1, so there is one blank or more, and at
        // most 73.
        const int blanks = std::min(stops[nextStop] - column, 73);
        // A stop serves one tab per line, so the next tab looks further on.
        ++nextStop;
        out.append(static_cast<std::size_t>(blanks), ' ');
        column += blanks;
    }
    text.swap(out);
}

void ExpandTabsToStops(std::string &text)
{
    ExpandTabsToStops(text, optionTabs());
}

namespace {

// A stop is worth 5 points per unit, converted to pixels by the widget's resolution: stop 4 at 96
// dpi gives 5 * 4 * 96 / 72, about 26.7 pixels. ReapplyRichEditTabs compares against this same
// list.
QList<QTextOption::Tab> wantedTabs(QWidget *edit)
{
    const qreal pixelsPerPoint = edit->logicalDpiX() / 72.0;
    QList<QTextOption::Tab> tabs;
    for (std::int16_t stop : optionTabs())
        tabs << QTextOption::Tab(5.0 * stop * pixelsPerPoint, QTextOption::LeftTab);
    return tabs;
}

} // namespace

// Sets the option stops on every block. The caret ends at the start of the text with nothing
// selected, so a caller that needs the selection must save it first.
void SetRichEditTabs(QWidget *edit)
{
    TextArea area(edit);
    if (!area || !RuntimeDialogOptions().present)
        return;
    const QList<QTextOption::Tab> tabs = wantedTabs(edit);
    const qreal pixelsPerPoint = edit->logicalDpiX() / 72.0;
    QTextCursor c = area.cursor();
    c.select(QTextCursor::Document);
    // Only the tab positions are set in this format, so merging leaves alignment and margins as
    // they were.
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    c.mergeBlockFormat(format);
    c.setPosition(c.selectionStart());
    area.setCursor(c);
    if (area.rich)
        area.rich->setTabStopDistance(5.0 * optionTabs()[0] * pixelsPerPoint);
}

void ReapplyRichEditTabs(QWidget *edit)
{
    TextArea area(edit);
    if (!area || !RuntimeDialogOptions().present)
        return;
    const QTextCursor before = area.cursor();
    // Setting the stops is an edit of the text's undo history: done after every key, it would
    // leave Undo with nothing but stops to take back. Only stops that are off are set again.
    const QList<QTextOption::Tab> tabs = wantedTabs(edit);
    // The caret's block and the first block are compared; if both have the wanted stops, nothing
    // is touched.
    if (before.block().blockFormat().tabPositions() == tabs
        && area.document()->firstBlock().blockFormat().tabPositions() == tabs)
        return;
    // Saved as plain offsets, which hold because changing stops does not change the text.
    const int start = before.selectionStart();
    const int length = before.selectionEnd() - start;
    SetRichEditTabs(edit);
    selectRange(area, start, length);
}

// Sets family and size on the existing text and on the widget itself. A size of 0 or less keeps
// the present sizes, and the name is cut to 31 characters.
void SetRichEditFont(QWidget *edit, int size, const std::string &fontName)
{
    const QString name = platform::fromCp1252(fontName.substr(0, 31));
    QFont font = edit->font();
    font.setFamily(name);
    if (size > 0)
        font.setPointSize(size);
    if (TextArea area{edit}) {
        const QTextCursor before = area.cursor();
        // The format is applied through a copy, so the user's own caret and selection can be put
        // back from `before`.
        QTextCursor all = before;
        all.select(QTextCursor::Document);
        // Merged rather than set, so that bold, colour and other attributes of the text survive.
        QTextCharFormat format;
        format.setFontFamilies({name});
        if (size > 0)
            format.setFontPointSize(size);
        all.mergeCharFormat(format);
        area.setCursor(before);
    }
    // The widget's font also serves line edits, and pastePlain reads it for pasted text.
    edit->setFont(font);
}

// Returns the 0-based offset of a match, or -1. Passing the last hit plus 1 as `start` moves on in
// both directions: after a hit at 3, start 4 makes a forward search begin at 4 and a backward one
// at 2.
std::int32_t FindInTextBuffer(const char *buffer, std::int32_t size, std::string_view pattern, bool forward,
                              bool exactCase, std::int32_t start)
{
    if (!buffer || pattern.empty() || size <= 0)
        return -1;
    const auto n = static_cast<std::int32_t>(pattern.size());
    // Folds a to z alone, so accented letters must match exactly even when case is ignored.
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    auto matchesAt = [&](std::int32_t at) {
        for (std::int32_t k = 0; k < n; ++k) {
            const char b = buffer[at + k];
            const char p = pattern[static_cast<std::size_t>(k)];
            if (b != p && (exactCase || fold(b) != fold(p)))
                return false;
        }
        return true;
    };
    if (forward) {
        for (std::int32_t at = std::max(start, 0); at + n <= size; ++at)
            if (matchesAt(at))
                return at;
    } else {
        // The start is capped at size - n so that the pattern fits in the buffer. A pattern longer
        // than the buffer makes this negative and the loop does not run.
        for (std::int32_t at = std::min(start - 2, size - n); at >= 0; --at)
            if (matchesAt(at))
                return at;
    }
    return -1;
}

std::string ControlTextBlock(const QWidget *control)
{
    const std::string raw = platform::toCp1252(controlText(control));
    std::string block;
    block.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue; // the LF of the pair becomes the CR
        block += raw[i] == '\n' ? '\r' : raw[i];
    }
    return block;
}

// `start` and the result are offsets into ControlTextBlock's text, where a line break counts as
// one character.
std::int32_t FindInControlText(QWidget *control, std::string_view pattern, std::int32_t start, bool exactCase,
                               bool forward)
{
    const std::string text = ControlTextBlock(control);
    if (text.empty())
        return -1;
    return FindInTextBuffer(text.data(), static_cast<std::int32_t>(text.size()), pattern, forward, exactCase, start);
}

// Moves the caret to the end, which also drops the selection, and then brings it into view.
void ScrollEditToEnd(QWidget *edit)
{
    if (auto *line = qobject_cast<QLineEdit *>(edit)) {
        line->end(false);
    } else if (TextArea area{edit}) {
        QTextCursor c = area.cursor();
        c.movePosition(QTextCursor::End);
        area.setCursor(c);
        if (area.rich)
            area.rich->ensureCursorVisible();
        else
            area.memo->ensureCursorVisible();
    }
}

int EditLineFromChar(QWidget *edit, int offset)
{
    TextArea area(edit);
    if (!area)
        return 1;
    return area.document()->findBlock(std::max(offset, 0)).blockNumber() + 1;
}

// `line` counts from 0. A line that does not exist gives -1, a control that is not multi-line
// gives 0.
int EditLineStart(QWidget *edit, int line)
{
    TextArea area(edit);
    if (!area)
        return 0;
    const QTextBlock block = area.document()->findBlockByNumber(line);
    return block.isValid() ? block.position() : -1;
}

void EnableBitBtn(QAbstractButton *button, bool enable)
{
    if (!button || button->isEnabled() == enable)
        return;
    button->setEnabled(enable);
}

// Moves the dragged item to the current row. The item is taken out first, so it ends up at exactly
// `target`: in A B C D, moving row 0 to row 2 gives B C A D.
void MoveListBoxItem(QListWidget *list, int &draggedIndex)
{
    // Read before takeItem, which can change the current row.
    const int target = list->currentRow();
    if (draggedIndex >= 0 && draggedIndex < list->count() && target >= 0 && target != draggedIndex) {
        QListWidgetItem *item = list->takeItem(draggedIndex);
        list->insertItem(target, item);
        list->setCurrentRow(target);
    }
    // Reset even when nothing moved, so that the next drop does not act on an old index.
    draggedIndex = -1;
    list->unsetCursor();
}

void ApplyNotesOptions(QWidget *edit)
{
    TextArea area(edit);
    if (!area)
        return;
    const DialogOptions &o = RuntimeDialogOptions();
    if (area.rich) {
        area.rich->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.rich->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.rich->setLineWrapMode(o.NotesLineWrapping ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // With tabs not allowed, the Tab key moves the focus instead of typing a tab.
        area.rich->setTabChangesFocus(!o.NotesAllowTabs);
    } else {
        area.memo->setLineWrapMode(o.NotesLineWrapping ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        area.memo->setTabChangesFocus(!o.NotesAllowTabs);
    }
    SetRichEditFont(edit, o.NotesTextSize, o.NotesTextFont);
    if (o.NotesAllowTabs)
        SetRichEditTabs(edit);
}
