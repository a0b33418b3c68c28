#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/YesNoFormDlg.h"
#include "runtime/dialogs/ProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Answers the next modal box that opens by clicking the button with `text` (or the form's button).
void answerNextBox(const QString &buttonText)
{
    QTimer::singleShot(0, [buttonText] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            answerNextBox(buttonText);
            return;
        }
        for (QPushButton *b : modal->findChildren<QPushButton *>()) {
            if (b->text().remove(QLatin1Char('&')) == buttonText || b->objectName() == buttonText) {
                b->click();
                return;
            }
        }
    });
}

TEST(QtMessageBoxes, ConfirmationFormHasItsControls)
{
    TYesNoFormDlg form;
    form.setQuestion("Recalculate", "Recalculate the task end dates?");
    EXPECT_EQ(form.windowTitle(), "Recalculate");
    EXPECT_EQ(form.size(), QSize(425, 199));
    ASSERT_TRUE(form.findChild<QLabel *>("Label1"));
    EXPECT_TRUE(form.Label1->wordWrap());
    EXPECT_EQ(form.Label1->text(), "Recalculate the task end dates?");
    EXPECT_EQ(form.OKBtn->objectName(), "OKBtn");
    EXPECT_TRUE(form.OKBtn->isDefault());
    EXPECT_EQ(form.CancelBtn->text(), "Cancel");
}

TEST(QtMessageBoxes, EachKindAnswersWithTheClickedButton)
{
    const struct {
        BoxKind kind;
        QString button;
        BoxAnswer answer;
    } cases[] = {
        {BoxKind::Warning, "OK", BoxAnswer::Ok},
        {BoxKind::Information, "OK", BoxAnswer::Ok},
        {BoxKind::OkCancel, "Cancel", BoxAnswer::Cancel},
        {BoxKind::YesNo, "No", BoxAnswer::No},
        {BoxKind::YesNoCancel, "Yes", BoxAnswer::Yes},
        {BoxKind::YesNoCancel, "Cancel", BoxAnswer::Cancel},
        {BoxKind::ConfirmationForm, "OKBtn", BoxAnswer::Ok},
        {BoxKind::ConfirmationForm, "CancelBtn", BoxAnswer::Cancel},
    };
    for (const auto &c : cases) {
        answerNextBox(c.button);
        EXPECT_EQ(ShowQtMessageBox({c.kind, "Title", "TITLE\r\rtext"}), c.answer) << int(c.kind);
    }
}

// Texts from files and from other stations are shown as they are, never read as markup.
TEST(QtMessageBoxes, TextsAreNeverReadAsMarkup)
{
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            shown = box->text();
        }
    });
    answerNextBox("OK");
    ShowQtMessageBox({BoxKind::Information, {}, "Ann sent message \"<b>Lunch?</b>\""});
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.contains("<b>Lunch?</b>"));
}

TEST(QtMessageBoxes, WorkerThreadBoxIsShownByTheUiThread)
{
    BoxAnswer answer = BoxAnswer::Ok;
    std::atomic<bool> done = false;
    answerNextBox("No");
    std::thread worker([&] {
        answer = ShowQtMessageBox({BoxKind::YesNo, {}, "Continue?"});
        done = true;
    });
    // The UI thread keeps its event loop running while it waits for the worker.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, BoxAnswer::No);
}

// A question that must not be agreed to by a reflexive Enter has No as its default button.
TEST(QtMessageBoxes, AQuestionCanHaveNoAsItsDefault)
{
    for (const bool noByDefault : {false, true}) {
        QString defaultButton;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                if (QPushButton *button = box->defaultButton())
                    defaultButton = button->text().remove(QLatin1Char('&'));
        });
        answerNextBox("No");
        BoxRequest request{BoxKind::YesNo, {}, "Start it?"};
        request.noByDefault = noByDefault;
        EXPECT_EQ(ShowQtMessageBox(request), BoxAnswer::No);
        EXPECT_EQ(defaultButton == QStringLiteral("No"), noByDefault) << defaultButton.toStdString();
    }
}

// "Please Wait" stays on top while work asks its questions: every question stays on top too, so
// that it comes above the progress box instead of under it. Without a progress box it does not.
TEST(QtMessageBoxes, AQuestionComesAboveAShownProgressBox)
{
    for (const bool progress : {true, false}) {
        if (progress)
            ShowPleaseWait()->SetLabel(QStringLiteral("Validating Design..."));
        for (const BoxKind kind : {BoxKind::YesNo, BoxKind::ConfirmationForm}) {
            bool onTop = !progress;
            QTimer::singleShot(0, [&] {
                if (QWidget *box = QApplication::activeModalWidget())
                    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            });
            answerNextBox(kind == BoxKind::YesNo ? QStringLiteral("Yes") : QStringLiteral("OKBtn"));
            ShowQtMessageBox({kind, "Title", "Validate the design?"});
            EXPECT_EQ(onTop, progress) << int(kind);
        }
        ClosePleaseWait();
    }
}

TEST(QtMessageBoxes, StoredLineEndsBecomeLineFeeds)
{
    EXPECT_EQ(MessageBoxText("A\r\rB\r\nC\xC4"), QString::fromUtf8("A\n\nB\nC\u00C4"));
}

} // namespace
