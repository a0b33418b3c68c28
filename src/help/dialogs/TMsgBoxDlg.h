#pragma once

#include "runtime/messages/MsgB.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Information": the help program's message window, a read-only Unicode memo and OK.
class TMsgBoxDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMsgBoxDlg(QWidget *parent = nullptr);
    // Shows `text`. A text longer than the memo holds makes the window taller, as far as the screen
    // allows, so that it is read without scrolling; a short one keeps the window's own size.
    void SetMessage(const QString &text);

    QPlainTextEdit *Memo = nullptr;
    QPushButton *OKBtn = nullptr;
};

// The help program's boxes: its information messages in the "Information" window, questions in the
// standard boxes. Installed once by the program; tests install their own handler instead.
BoxAnswer ShowHelpMessageBox(const BoxRequest &request);
void InstallHelpMessageBoxes();
