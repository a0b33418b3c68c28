#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Message": a three-button question window. Its opener sets the text (and may rename the
// buttons); the result is QDialog::Accepted for "Yes", kNoResult for "No" and QDialog::Rejected for
// "None" or the window's close box.
class TMessageModal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNoResult = 2;

    explicit TMessageModal(QWidget *parent = nullptr);

    QPushButton *Btn1 = nullptr; // "Yes", default
    QPushButton *Btn2 = nullptr; // "No"
    QPushButton *Btn3 = nullptr; // "None"
    QPlainTextEdit *MessageText = nullptr;
};

// The answer of a "Message" window shown modally: 1 Yes, 2 No, 0 None.
enum class MessageModalAnswer { None = 0, Yes = 1, No = 2 };
MessageModalAnswer ShowMessageModal(const QString &text);
