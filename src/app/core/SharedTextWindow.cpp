/*
 * Moves text between the program and its text windows, converting at the border: Windows-1252
 * bytes outside, Qt's Unicode text with LF breaks inside the editor. Reading and writing can pick
 * different windows: writers go to SharedTextDocument through SharedTextWindow, while reading
 * prefers the most recently activated text window in the application's document list. A document
 * can be without its fMemo editor, so that pointer is tested before the text is touched.
 */
#include "app/core/SharedTextWindow.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TCodeDoc.h"
#include "app/services/AppHooks.h"
#include "platform/CodePage.h"
#include "runtime/files/FileBytes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>

TCodeDoc *SharedTextWindow(bool make)
{
    if (!SharedTextDocument && make && Hooks.NewChild.Available())
        Hooks.NewChild("NewTextCmd");
    // Read again after the hook, whose result is not used; the cast gives null both for no
    // document and for one of another type.
    return dynamic_cast<TCodeDoc *>(SharedTextDocument);
}

namespace {

// The MDI window holding a document's form; null when it stands alone.
QMdiSubWindow *subWindowOf(const TCodeDoc &document)
{
    for (QWidget *up = document.fMemo; up; up = up->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(up))
            return sub;
    return nullptr;
}

// The text an import reads: the text window the user was last in (a file the user opened, which
// reports never write into, or the report window), else the report window.
TCodeDoc *importSourceWindow()
{
    TCodeDoc *last = nullptr;
    QMdiSubWindow *lastSub = nullptr;
    if (App) {
        for (TDocument *d : App->fDocumentList) {
            auto *text = dynamic_cast<TCodeDoc *>(d);
            if (!text || text->itsFileType != "TEXT" || !text->fMemo)
                continue;
            QMdiSubWindow *sub = subWindowOf(*text);
            if (!sub || !sub->mdiArea())
                continue;
            const QList<QMdiSubWindow *> order = sub->mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
            // Qt lists the most recently activated window last, so the higher index wins: with
            // indexes 1 and 3, the window at 3 is kept.
            if (!last || order.indexOf(sub) > order.indexOf(lastSub)) {
                last = text;
                lastSub = sub;
            }
        }
    }
    return last ? last : SharedTextWindow(false);
}

} // namespace

std::string SharedTextWindowText()
{
    TCodeDoc *text = importSourceWindow();
    if (!text || !text->fMemo)
        return {};
    return ToCRLineEnds(platform::toCp1252(text->fMemo->toPlainText()));
}

bool PutTextInSharedTextWindow(std::string_view text, SharedTextPlacement placement)
{
    TCodeDoc *document = SharedTextWindow(true);
    if (!document || !document->fMemo)
        return false;
    // The control keeps Qt's own line breaks; CR LF, lone CR and lone LF are each one break.
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Skips the LF of a pair so that it is not a second break: "a\r\n\rb" becomes
            // "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines += '\n';
        } else {
            lines += c;
        }
    }
    QPlainTextEdit *memo = document->fMemo;
    const QString shown = platform::fromCp1252(lines);
    switch (placement) {
    case SharedTextPlacement::Replace:
        memo->setPlainText(shown);
        break;
    case SharedTextPlacement::AppendAfterLineBreak:
        memo->moveCursor(QTextCursor::End);
        // insertPlainText writes at the cursor, hence the move to the end first. "ab" then "cd"
        // gives "ab\ncd"; an empty window gets no blank first line.
        memo->insertPlainText(memo->document()->isEmpty() ? shown : QStringLiteral("\n") + shown);
        break;
    case SharedTextPlacement::AppendAtEnd:
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(shown);
        break;
    }
    document->StuffTitle();
    return true;
}

bool AppendToSharedTextWindow(const std::string &report)
{
    return PutTextInSharedTextWindow(report, SharedTextPlacement::AppendAtEnd);
}

void BringSharedTextWindowToFront()
{
    TCodeDoc *document = SharedTextWindow(false);
    if (!document || !document->fMemo)
        return;
    QWidget *window = document->fMemo->window();
    for (QWidget *up = document->fMemo; up; up = up->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(up)) {
            // Restored before it is raised, as a minimised sub-window would come forward as a
            // title bar only.
            if (sub->isMinimized())
                sub->showNormal();
            sub->raise();
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            return;
        }
    }
    // Reached only when no MDI sub-window encloses the editor: its top-level window is brought
    // forward instead.
    window->raise();
    window->activateWindow();
}
