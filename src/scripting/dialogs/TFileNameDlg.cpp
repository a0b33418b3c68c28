#include "scripting/dialogs/TFileNameDlg.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

SimulationFileNameAsker &asker()
{
    static SimulationFileNameAsker kept;
    return kept;
}

} // namespace

TFileNameDlg::TFileNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileNameDlg"));
    setWindowTitle(QStringLiteral("File Name"));
    auto *layout = new QVBoxLayout(this);
    Label = new QLabel(QString::fromLatin1(kFileNameDlgLabel));
    Label->setObjectName(QStringLiteral("Label"));
    Label->setWordWrap(true);
    Label->setMinimumWidth(360);
    layout->addWidget(Label);
    FileNameEdit = new QLineEdit;
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    layout->addWidget(FileNameEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FileNameEdit->setFocus();
}

bool AskSimulationFileName(const std::string &caption, std::string &name, const std::string &label)
{
    if (asker())
        return asker()(caption, name);
    TFileNameDlg *created = nullptr;
    std::unique_ptr<TFileNameDlg> dialog(CreateDialogForm(created));
    dialog->setWindowTitle(platform::fromCp1252(caption));
    if (!label.empty())
        dialog->Label->setText(platform::fromCp1252(label));
    dialog->FileNameEdit->setText(platform::fromCp1252(name));
    dialog->FileNameEdit->selectAll();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    name = platform::toCp1252(dialog->FileNameEdit->text());
    return true;
}

SimulationFileNameAsker SetSimulationFileNameAsker(SimulationFileNameAsker replacement)
{
    SimulationFileNameAsker previous = std::move(asker());
    asker() = std::move(replacement);
    return previous;
}

std::string SimulationFileName(const std::string &typed, const std::string &extension)
{
    // The bytes the file system names the file by: the typed text's references are its letters.
    std::string name = platform::FilePath::fromRecorded(typed).bytes();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    if (name.find_first_of("/\\:") != std::string::npos)
        return {};
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (name.find_first_not_of('.') == std::string::npos)
        return {};
    return name + extension;
}
