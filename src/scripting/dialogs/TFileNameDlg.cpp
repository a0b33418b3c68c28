/*
 * Asks the user for a file name and turns the typed text into a path. AskSimulationFileName hands
 * the question to an installed asker or else runs the dialog, and gives back the raw text.
 * SimulationFileName is a separate step that the caller applies to that text; the dialog itself
 * checks nothing.
 */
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
    // An asker replaces the dialog entirely: it works on the caller's own name and is not given
    // the label.
    if (asker())
        return asker()(caption, name);
    TFileNameDlg *created = nullptr;
    std::unique_ptr<TFileNameDlg> dialog(CreateDialogForm(created));
    dialog->setWindowTitle(platform::fromCp1252(caption));
    if (!label.empty())
        dialog->Label->setText(platform::fromCp1252(label));
    // The preset is selected whole, so typing replaces it at once.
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

platform::FilePath SimulationFileName(const std::string &typed, const std::string &extension)
{
    // The dialog's stored text read as text: its references are its letters, and bytes that happen
    // to be valid UTF-8 are still the Windows-1252 letters typed.
    QString name = platform::fromCp1252(typed);
    // Blanks at both ends go first, so that the tests below see the bare name.
    while (!name.isEmpty() && name.back() == QLatin1Char(' '))
        name.chop(1);
    while (!name.isEmpty() && name.front() == QLatin1Char(' '))
        name.remove(0, 1);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return {};
    // Only the part after the last dot is dropped: with ".data", "run.v2.txt" becomes "run.v2" and
    // then "run.v2.data".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // True for an empty name (0 dots, 0 letters) and for one made of dots alone: ".." was cut to
    // "." above and is refused here, as is ".data", cut to nothing.
    if (name.count(QLatin1Char('.')) == name.size())
        return {};
    return platform::FilePath::fromQString(name + QString::fromLatin1(extension));
}
