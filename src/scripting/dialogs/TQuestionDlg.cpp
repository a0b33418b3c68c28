/*
 * Shows a script's text and collects the typed answer. ShowQuestionDialog moves the work to the
 * user-interface thread, where a fresh form is filled, placed, run by the installed runner or
 * exec(), and read before it is destroyed. The place is kept in the interpreter, so it carries
 * over from one dialog of a run to the next.
 */
#include "scripting/dialogs/TQuestionDlg.h"

#include "platform/CodePage.h"
#include "platform/InterfaceThread.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/ScriptInterpreter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QuestionDialogRunner &runner()
{
    static QuestionDialogRunner current;
    return current;
}

} // namespace

TQuestionDlg::TQuestionDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Question"));
    auto *layout = new QVBoxLayout(this);
    QuestionMemo = new QLabel(this);
    QuestionMemo->setObjectName(QStringLiteral("QuestionMemo"));
    QuestionMemo->setWordWrap(true);
    QuestionMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QuestionMemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Script text is shown letter for letter; markup in it is not rendered.
    QuestionMemo->setTextFormat(Qt::PlainText);
    QuestionMemo->setMinimumHeight(150);
    QuestionMemo->setMinimumWidth(360);
    layout->addWidget(QuestionMemo);
    ResponseMemo = new QPlainTextEdit(this);
    ResponseMemo->setObjectName(QStringLiteral("ResponseMemo"));
    ResponseMemo->setFixedHeight(80);
    layout->addWidget(ResponseMemo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TQuestionDlg::HideResponse()
{
    ResponseMemo->hide();
}

QuestionDialogRunner SetQuestionDialogRunner(QuestionDialogRunner next)
{
    QuestionDialogRunner previous = std::move(runner());
    runner() = std::move(next);
    return previous;
}

namespace {

std::string showOnThisThread(ScriptInterpreter &s, const QString &caption, const std::string &text, bool wantsAnswer)
{
    TQuestionDlg *form = nullptr;
    CreateDialogForm(form);
    const std::unique_ptr<TQuestionDlg> owner(form);
    form->setWindowTitle(caption);
    // The answer field is hidden and the text set before adjustSize, so that the size fits what
    // will be seen.
    if (!wantsAnswer)
        form->HideResponse();
    form->QuestionMemo->setText(platform::fromCp1252(text));
    form->adjustSize();
    // A remembered top of 0 counts as no place yet, and the left value is then ignored too.
    if (s.fUserDialogTop != 0)
        form->move(s.fUserDialogLeft, s.fUserDialogTop);
    // The result code is dropped: a dialog closed without OK still returns what was typed.
    if (runner())
        runner()(*form);
    else
        form->exec();
    s.fUserDialogTop = form->y();
    s.fUserDialogLeft = form->x();
    return wantsAnswer ? platform::toCp1252(form->ResponseMemo->toPlainText()) : std::string();
}

} // namespace

std::string ShowQuestionDialog(ScriptInterpreter &s, const QString &caption, const std::string &text, bool wantsAnswer)
{
    // A report run may work on a thread of its own; dialogs live on the user-interface thread,
    // and the run waits for the answer there.
    std::string answer;
    // The lambda refers to this call's locals, so the call must not return before the lambda has
    // run.
    platform::runOnInterfaceThread([&] { answer = showOnThisThread(s, caption, text, wantsAnswer); });
    return answer;
}
