#include "app/search/TTextHitViewer.h"

#include "app/search/TGlobalSearchDlg.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/FileBytes.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TTextHitViewer::TTextHitViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTextHitViewer"));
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

bool TTextHitViewer::ShowFileAtLine(const std::string &path, int lineNumber)
{
    std::string bytes;
    if (!ReadFileBytes(LocalFileName(path), bytes))
        return false;
    fFileName = path;
    setWindowTitle(platform::fileNameToQString(path) + QStringLiteral(" [READONLY]"));
    // Every line end counts as one, as the search counted them.
    QString text = platform::fromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TextMemo->setPlainText(text);
    show();
    raise();
    SelectLineInWindow(this, lineNumber);
    return true;
}
