#include "runtime/messages/QtMessageBoxes.h"

#include "platform/CodePage.h"
#include "platform/InterfaceThread.h"
#include "runtime/messages/YesNoFormDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace {

BoxAnswer unattendedAnswer(BoxKind kind)
{
    return kind == BoxKind::YesNo || kind == BoxKind::YesNoCancel ? BoxAnswer::Yes : BoxAnswer::Ok;
}

// A window that stays on top of the others while work goes on (a "Please Wait" box), if one shows.
QWidget *shownOnTopWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    return nullptr;
}

// While a progress box stays on top, a question stays on top as well: shown after it, it comes
// above it, and the progress box never covers what the user is asked. (The box is not made the
// progress box's child: the work may close that one while the question is still open.)
void placeAboveProgress(QDialog &box, const QWidget *onTop)
{
    if (onTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

BoxAnswer showOnUiThread(const BoxRequest &request)
{
    QWidget *onTop = shownOnTopWindow();
    QWidget *parent = QApplication::activeWindow();
    const QString text = BoxRequestText(request);

    if (request.kind == BoxKind::ConfirmationForm) {
        TYesNoFormDlg form(parent);
        placeAboveProgress(form, onTop);
        form.setQuestion(MessageBoxText(request.title), text);
        return form.exec() == QDialog::Accepted ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }

    QMessageBox box(parent);
    placeAboveProgress(box, onTop);
    // Texts come from files and other stations too: they are never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (request.kind) {
    case BoxKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::OkCancel:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case BoxKind::YesNo:
        box.setIcon(QMessageBox::Question);
        // A question asked on the spot may name itself; the numbered ones carry no title.
        box.setWindowTitle(request.title.empty() ? QStringLiteral("Confirm") : MessageBoxText(request.title));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (request.noByDefault)
            box.setDefaultButton(QMessageBox::No);
        break;
    case BoxKind::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case BoxKind::ConfirmationForm:
        break;
    }
    box.exec();
    // Closing a question by other means than its buttons counts as the negative answer.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    default:
        return request.kind == BoxKind::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
    }
}

} // namespace

QString MessageBoxText(const std::string &bytes)
{
    QString text = platform::fromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString BoxRequestText(const BoxRequest &request)
{
    if (request.utf8Text.empty())
        return MessageBoxText(request.text);
    QString text = QString::fromUtf8(request.utf8Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

BoxAnswer ShowQtMessageBox(const BoxRequest &request)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app))
        return unattendedAnswer(request.kind);
    if (QThread::currentThread() == app->thread())
        return showOnUiThread(request);
    BoxAnswer answer = unattendedAnswer(request.kind);
    platform::runOnInterfaceThread([&] { answer = showOnUiThread(request); });
    return answer;
}

void InstallQtMessageBoxes()
{
    SetMessageBoxHandler(ShowQtMessageBox);
}
