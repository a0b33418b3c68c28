/*
 * Asks a question in a fixed window with three buttons and reports which one ended it. Each button
 * closes the window with its own result code, and ShowMessageModal sets the text, waits for that
 * code and translates it into a MessageModalAnswer.
 */
#include "help/dialogs/TMessageModal.h"

#include "help/dialogs/HelpDialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

TMessageModal::TMessageModal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageModal"));
    setWindowTitle(QStringLiteral("Message"));
    MessageText = new QPlainTextEdit(this);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    MessageText->setReadOnly(true);
    MessageText->setFrameShape(QFrame::NoFrame);
    // Borderless, in the button-face colour: it reads as the window's own text.
    QPalette palette = MessageText->palette();
    // Base is the role a text edit paints its background with, so it takes over the Button colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    MessageText->setPalette(palette);
    MessageText->setGeometry(8, 8, 426, 56);

    Btn1 = new QPushButton(QStringLiteral("Yes"), this);
    Btn1->setObjectName(QStringLiteral("Btn1"));
    Btn1->setDefault(true);
    Btn1->setGeometry(104, 72, 75, 25);
    Btn2 = new QPushButton(QStringLiteral("No"), this);
    Btn2->setObjectName(QStringLiteral("Btn2"));
    Btn2->setGeometry(184, 72, 75, 25);
    Btn3 = new QPushButton(QStringLiteral("None"), this);
    Btn3->setObjectName(QStringLiteral("Btn3"));
    Btn3->setGeometry(264, 72, 75, 25);
    // QDialog's accept ends with 1 and reject with 0, so the second button needs a code of its
    // own, 2.
    connect(Btn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn2, &QPushButton::clicked, this, [this] { done(kNoResult); });
    connect(Btn3, &QPushButton::clicked, this, &QDialog::reject);
    resize(442, 106);
}

MessageModalAnswer ShowMessageModal(const QString &text)
{
    TMessageModal *dlg = nullptr;
    // The owner deletes the window on each return; dlg only gives typed access to it.
    std::unique_ptr<TMessageModal> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->MessageText->setPlainText(text);
    switch (dlg->exec()) {
    case QDialog::Accepted:
        return MessageModalAnswer::Yes;
    case TMessageModal::kNoResult:
        return MessageModalAnswer::No;
    // Btn3, the Escape key and the close box all end as Rejected and arrive here.
    default:
        return MessageModalAnswer::None;
    }
}
