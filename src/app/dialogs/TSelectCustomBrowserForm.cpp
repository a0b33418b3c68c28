/*
 * Explains why a browser is needed and lets the user pick its program file. The choice goes from
 * the file picker through RecordDocumentPath into the options, in memory only.
 * AskToConfigureBrowserDialog is the entry point and runs the form modally.
 */
#include "app/dialogs/TSelectCustomBrowserForm.h"
#include "app/documents/DocumentPaths.h"

#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TSelectCustomBrowserForm::TSelectCustomBrowserForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectCustomBrowserForm"));
    setWindowTitle(QStringLiteral("Select HTML Browser"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral(
        "Quorvane can generate HTML formatted reports from project documents.  It can also link HTML, "
        "specification or code files to diagram objects.  To use these features, you need an HTML browser "
        "such as Firefox or Chromium installed on your computer.  Use the Preferences dialog to select an HTML "
        "browser or click the highlighted button below and locate its program file now (often in /usr/bin)."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    OKBtn = MakeNamedControl<QPushButton>("OKBtn", QStringLiteral("Select Web Browser Now"));
    CancelBtn = MakeNamedControl<QPushButton>("CancelBtn", QStringLiteral("Do It Later"));
    OKBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TSelectCustomBrowserForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 180);
}

// Closes with OK in every case, even when the picker was cancelled or the path was refused; the
// options then stay as they were. A caller cannot read the dialog result as "a browser was
// chosen".
void TSelectCustomBrowserForm::OKBtnClick()
{
    FileDialogRequest request;
    request.filter = QString::fromLatin1(kBrowserProgramFilter);
    request.programs = true;
    const QStringList picked = RunFileDialog(request);
    if (!picked.isEmpty() && !picked.first().isEmpty()) {
        // The option records the program's path; one it cannot record is refused, never garbled.
        const platform::FilePath browser = platform::FilePath::fromQString(picked.first());
        std::string recorded;
        if (RecordDocumentPath(browser, "The HTML browser option", recorded)) {
            // The flag and the path are set together, and only once the path has been recorded, so
            // the flag is not switched on here without a program to go with it.
            AppOptionsRecType &o = CreateAppOptions();
            o.CustomHTMLBrowser = true;
            o.HTMLBrowser = recorded;
        }
    }
    accept();
}

void AskToConfigureBrowserDialog()
{
    TSelectCustomBrowserForm *dlg = nullptr;
    // CreateDialogForm sets `dlg` and also returns the form for `owner`, which deletes it when the
    // function ends, after exec has returned.
    const std::unique_ptr<TSelectCustomBrowserForm> owner(CreateDialogForm(dlg));
    dlg->exec();
}
