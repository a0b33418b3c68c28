/*
 * Shows one SQL text in a modal editor; each button closes it with its own result code, which Edit
 * returns to the caller, and only OK changes the caller's text.
 */
#include "entrydialogs/sql/TSQLDefnDlg.h"

#include "platform/CodePage.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TSQLDefnDlg::TSQLDefnDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("SQLDefnDlg");
    setWindowTitle("SQL Definition");
    auto *layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    DeleteBtn = new QPushButton("Delete", this);
    DeleteBtn->setObjectName("DeleteBtn");
    for (QPushButton *b : {OKBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(kOK); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(kDelete); });
    Memo->setFocus();
    resize(480, 320);
}

int TSQLDefnDlg::Edit(std::string &text)
{
    TSQLDefnDlg *dialog = nullptr;
    // CreateDialogForm sets dialog and also returns the form; owner deletes it when Edit returns.
    std::unique_ptr<TSQLDefnDlg> owner(CreateDialogForm(dialog));
    dialog->Memo->setPlainText(platform::fromCp1252(ReplaceChar(text, '\r', '\n')));
    int result = dialog->exec();
    // The close box and Escape count as Cancel.
    if (result != kOK && result != kDelete)
        result = kCancel;
    // On Delete the text stays as it was and the caller acts on the result. The cut to 20000 comes
    // after the conversion, so it counts code page bytes; what lies beyond is dropped.
    if (result == kOK)
        text = ReplaceChar(platform::toCp1252(dialog->Memo->toPlainText()).substr(0, 20000), '\n', '\r');
    return result;
}
