/*
 * Builds small modal dialogs that ask for a report's range and output, and turns the answers into
 * plain codes. An Ask function creates a dialog through makeTitled, runs it and reads the result
 * before the unique_ptr deletes it. The output choices live in the shared flags ListToDisk and
 * AppendTextToReport: a dialog starts from their current values and writes them back on OK, so one
 * answer becomes the next dialog's default. Cancel leaves both flags as they were.
 */
#include "app/dialogs/ReportDialogs.h"

#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

bool ListToDisk = false;

namespace {

// The button is created without a parent; adding it to the dialog's layout gives it one. Radio
// buttons with the same parent exclude one another, so a dialog's range buttons need no button
// group.
QRadioButton *radio(QBoxLayout *layout, const char *name, const char *caption)
{
    auto *b = new QRadioButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

QCheckBox *check(QBoxLayout *layout, const char *name, const char *caption, bool on)
{
    auto *b = new QCheckBox(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(on);
    layout->addWidget(b);
    return b;
}

// The catalogue title replaces the one set in the constructor, so one dialog class can serve
// several commands. The caller owns the dialog and must read its fields while the pointer lives.
template <class Dialog>
std::unique_ptr<Dialog> makeTitled(MessageNumber title)
{
    Dialog *dlg = nullptr;
    CreateDialogForm(dlg);
    dlg->setWindowTitle(MessageCaption(title));
    return std::unique_ptr<Dialog>(dlg);
}

} // namespace

QString MessageCaption(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    // A window title is a single line, so simplified() trims the ends and turns each run of blanks
    // or line breaks into one space.
    QString caption = platform::fromCp1252(text).simplified();
    return caption;
}

TDgmRangeForm::TDgmRangeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DgmRangeForm"));
    setWindowTitle(QStringLiteral("Diagram Range"));
    auto *layout = new QVBoxLayout(this);
    ThisDiagramBtn = radio(layout, "ThisDiagramBtn", "This Diagram Only");
    AllDiagramsBtn = radio(layout, "AllDiagramsBtn", "All Diagrams");
    ChildDiagramsBtn = radio(layout, "ChildDiagramsBtn", "This Diagram and All Child Diagrams");
    ChildDiagramsBtn->setChecked(true);
    ListToDiskBox = check(layout, "ListToDiskBox", "List To Disk", ListToDisk);
    AppendTextBox = check(layout, "AppendTextBox", "Append Text To Report", AppendTextToReport);
    AddOkCancelButtons(this, layout);
    // The accepted signal is handled before exec() returns, so the Ask functions can read the
    // stored answers straight after it.
    connect(this, &QDialog::accepted, this, &TDgmRangeForm::OKBtnClick);
}

void TDgmRangeForm::OKBtnClick()
{
    // This diagram gives 2 and all diagrams 3; the child diagrams button is not tested, as it is
    // what remains, and gives 4.
    fDgmRange = ThisDiagramBtn->isChecked() ? 2 : AllDiagramsBtn->isChecked() ? 3 : 4;
    ListToDisk = ListToDiskBox->isChecked();
    AppendTextToReport = AppendTextBox->isChecked();
}

TListDiskDlg::TListDiskDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListDiskDlg"));
    setWindowTitle(QStringLiteral("List To Disk"));
    auto *layout = new QVBoxLayout(this);
    ListToDiskBox = check(layout, "ListToDiskBox", "List To Disk", ListToDisk);
    AppendTextBox = check(layout, "AppendTextBox", "Append Text To Report", AppendTextToReport);
    SelectUnusedBox = check(layout, "SelectUnusedBox", "Select Unused Entries", false);
    // Hidden by default; AskListToDiskOption shows it again before running the dialog.
    SelectUnusedBox->hide();
    AddOkCancelButtons(this, layout);
    connect(this, &QDialog::accepted, this, &TListDiskDlg::OKBtnClick);
}

void TListDiskDlg::OKBtnClick()
{
    ListToDisk = ListToDiskBox->isChecked();
    AppendTextToReport = AppendTextBox->isChecked();
}

TTableRangeDlg::TTableRangeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TableRangeDlg"));
    setWindowTitle(QStringLiteral("Table Range"));
    auto *layout = new QVBoxLayout(this);
    ThisTableBtn = radio(layout, "ThisTableBtn", "This Table Only");
    AllTablesBtn = radio(layout, "AllTablesBtn", "All Tables");
    ListToDiskBox = check(layout, "ListToDiskBox", "List To Disk", ListToDisk);
    AddOkCancelButtons(this, layout);
}

// The defaults are set at showing rather than in the constructor, so ListToDisk is read as late as
// possible and All Tables is the starting choice.
void TTableRangeDlg::showEvent(QShowEvent *event)
{
    AllTablesBtn->setChecked(true);
    ListToDiskBox->setChecked(ListToDisk);
    QDialog::showEvent(event);
}

int AskDiagramRange(MessageNumber title)
{
    auto dlg = makeTitled<TDgmRangeForm>(title);
    dlg->exec();
    // The result of exec() needs no test: OKBtnClick alone changes fDgmRange, so Cancel returns
    // its initial 1.
    return dlg->fDgmRange;
}

int AskDiagramRangeOnly(MessageNumber title)
{
    auto dlg = makeTitled<TDgmRangeForm>(title);
    // The hidden box keeps the value it was built with, so OK writes ListToDisk back unchanged.
    // The append box stays visible and still takes effect.
    dlg->ListToDiskBox->hide();
    dlg->exec();
    return dlg->fDgmRange;
}

bool AskListToDisk(MessageNumber title)
{
    auto dlg = makeTitled<TListDiskDlg>(title);
    return dlg->exec() == QDialog::Accepted;
}

bool AskListToDiskOption(MessageNumber title, bool &selectUnused)
{
    auto dlg = makeTitled<TListDiskDlg>(title);
    dlg->SelectUnusedBox->show();
    const bool ok = dlg->exec() == QDialog::Accepted;
    // On Cancel the caller's selectUnused keeps its value.
    if (ok)
        selectUnused = dlg->SelectUnusedBox->isChecked();
    return ok;
}

int AskTableRange(MessageNumber title)
{
    auto dlg = makeTitled<TTableRangeDlg>(title);
    if (dlg->exec() != QDialog::Accepted)
        return 1;
    // This dialog has no OK handler of its own, so the flag is stored here, after the Cancel
    // return above.
    ListToDisk = dlg->ListToDiskBox->isChecked();
    return dlg->ThisTableBtn->isChecked() ? 2 : 3;
}
