/*
 * Asks the user to designate a file as code or browse text when its extension gives no type. Each
 * button ends the dialog with its own result number, which AskCodeOrBrowseType turns into a type
 * code. Init fills in the file name and has to come before exec, or the label stays blank.
 */
#include "dicttools/docrefs/TCodeTypeDlg.h"

#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// These results stay clear of QDialog's own Rejected (0) and Accepted (1), so a cancelled dialog
// cannot be taken for a choice.
constexpr int kCode = 2;
constexpr int kBrowse = 3;
} // namespace

TCodeTypeDlg::TCodeTypeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CodeTypeDlg"));
    setWindowTitle(QStringLiteral("Select Document Type"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The type of this document could not be inferred from its file extension.  Designate"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("it as a Code or Browse document (text documents only), otherwise click Cancel."),
                   this));
    FileNameLabel = new QLabel(this);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    layout->addWidget(FileNameLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Stores each new button in the member passed by reference; the order of the calls is the
    // order on screen.
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(CodeBtn, "CodeBtn", "Code");
    button(BrowseBtn, "BrowseBtn", "Browse");
    button(CancelBtn, "CancelBtn", "Cancel");
    CodeBtn->setDefault(true);
    layout->addLayout(buttons);
    connect(CodeBtn, &QPushButton::clicked, this, [this] { done(kCode); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { done(kBrowse); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TCodeTypeDlg::Init(const std::string &fileName)
{
    // The name arrives as Windows-1252 bytes and must be converted for Qt.
    FileNameLabel->setText(platform::fromCp1252(fileName));
}

std::string AskCodeOrBrowseType(const std::string &fileName)
{
    TCodeTypeDlg *dialog = nullptr;
    std::unique_ptr<TCodeTypeDlg> owner(CreateDialogForm(dialog));
    dialog->Init(fileName);
    const int result = dialog->exec();
    // Any result other than the two designations, including closing the window, gives the empty
    // string that callers take as no type.
    return result == kCode ? "CODE" : result == kBrowse ? "BROW" : "";
}
