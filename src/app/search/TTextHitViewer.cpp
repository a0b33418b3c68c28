/*
 * Shows a file's text read-only with one line selected. ShowFileAtLine reads and decodes the file,
 * unifies its line ends, fills the memo and then has SelectLineInWindow pick the line.
 */
#include "app/search/TTextHitViewer.h"

#include "app/documents/DocumentPaths.h"
#include "app/search/TGlobalSearchDlg.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/TextFileEncoding.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TTextHitViewer::TTextHitViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTextHitViewer"));
    // Closing the window deletes it, so create it with new and keep no plain pointer past the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    TextMemo = new QPlainTextEdit(this);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    TextMemo->setReadOnly(true);
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(TextMemo);
    resize(700, 500);
}

bool TTextHitViewer::ShowFileAtLine(const platform::FilePath &path, int lineNumber)
{
    std::string bytes;
    if (!ReadFileBytes(DocumentLocalPath(path), bytes))
        return false;
    fFileName = path;
    setWindowTitle(path.toQString() + QStringLiteral(" [READONLY]"));
    // Shown in the encoding the file is in (UTF-8 or Windows-1252), as the search read it; every
    // line end counts as one, as the search counted them.
    QString text = DecodeTextFile(bytes, DetectTextFileEncoding(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TextMemo->setPlainText(text);
    show();
    raise();
    // The result is ignored, so a line number the text lacks still returns true.
    SelectLineInWindow(this, lineNumber);
    return true;
}
