#include "app/core/SharedTextWindow.h"

#include "app/core/AppGlobals.h"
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
    return dynamic_cast<TCodeDoc *>(SharedTextDocument);
}

std::string SharedTextWindowText()
{
    TCodeDoc *text = SharedTextWindow(false);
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
            if (sub->isMinimized())
                sub->showNormal();
            sub->raise();
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            return;
        }
    }
    window->raise();
    window->activateWindow();
}
