#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class ScriptInterpreter;

// The small dialog of scripts that shows a text and may take a typed answer: "Question" for the
// question tags, "Message" (without the answer field) for MESSAGE. Scripts own it, so making it
// leaves the dialog scripts work on alone.
class TQuestionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TQuestionDlg(QWidget *parent = nullptr);

    QLabel *QuestionMemo = nullptr;
    QPlainTextEdit *ResponseMemo = nullptr;
    QPushButton *OKBtn = nullptr;

    // Hides the answer field; the text keeps its height.
    void HideResponse();
};

// Shows the dialog modally; the program's default runs exec(), tests answer it themselves.
using QuestionDialogRunner = std::function<int(TQuestionDlg &)>;
QuestionDialogRunner SetQuestionDialogRunner(QuestionDialogRunner runner);

// Shows `text` (Windows-1252) in the dialog titled `caption` at the run's remembered user-dialog
// place, and remembers the place the user leaves it at. With `wantsAnswer` the typed answer is
// returned; without, the answer field is hidden and the result is empty.
std::string ShowQuestionDialog(ScriptInterpreter &s, const QString &caption, const std::string &text, bool wantsAnswer);
