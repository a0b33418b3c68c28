/*
 * Carries text between Windows-1252 strings and Qt text widgets, converting line breaks on the
 * way. Going in, the break styles are folded to a line feed before the control is set; coming out,
 * the document's separators become line feeds, then CR LF, and the text is encoded again. A null
 * widget or one of another kind is ignored on writing and reads as empty text.
 */
#include "runtime/text/CharBlockControls.h"

#include "platform/CodePage.h"
#include "runtime/text/CharBlockOps.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Qt keeps one line-break character; CR LF, a lone CR and a lone LF all become one break.
QString toControlText(const std::string &text)
{
    QString result = platform::fromCp1252(text);
    // CR LF must go first: with the lone CR replaced earlier, one pair would come out as two line
    // feeds.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

void setControlText(QWidget *control, const std::string &text)
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        edit->setPlainText(toControlText(text));
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(toControlText(text));
    else if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(toControlText(text));
}

// The control's text with CR LF line ends, in the system code page.
std::string controlText(QWidget *control)
{
    QString text;
    if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        text = DocumentPlainText(edit->document());
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        text = DocumentPlainText(rich->document());
    else if (auto *line = qobject_cast<QLineEdit *>(control))
        text = line->text();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return platform::toCp1252(text);
}

} // namespace

QString DocumentPlainText(const QTextDocument *document)
{
    if (!document)
        return {};
    // Raw text keeps Qt's internal separators, which the loop swaps one for one, so offsets into
    // the text stay the same.
    QString text = document->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the start and end marks of a frame
        case 0xFDD1:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

void TextBlockToRichEdit(const CharBlock &block, QWidget *control)
{
    setControlText(control, ExpandCRToCRLF(block));
}

void SetControlTextFromBlock(const CharBlock &block, QWidget *control)
{
    setControlText(control, TextBlockToAnsi(block));
}

void ShowTextBlockInRichEdit(const CharBlock &block, QWidget *control, bool appendToReport)
{
    // Appending reads the whole text back, joins it and sets it again as plain text; an empty
    // control gets the CR LF first too.
    if (appendToReport)
        setControlText(control, controlText(control) + "\r\n" + TextBlockToAnsi(block));
    else
        setControlText(control, TextBlockToAnsi(block));
}

void SetRichEditShortString(const std::string &text, QWidget *control)
{
    SetControlTextFromBlock(text, control);
}

void RichEditToTextBlock(QWidget *control, CharBlock &block)
{
    AnsiToTextBlock(controlText(control), block);
}
