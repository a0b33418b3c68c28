/*
 * Lets the user edit the numbered tool list and add tools from another preferences file. The form
 * works on its own copy, fTools, which FormCreate takes from the tool host and DoneButtonClick
 * gives back, so Cancel drops the changes. The three edits show one entry at a time, the one
 * numbered fWhichTool, and storeEdits must run before that number changes or the edits are filled
 * anew. Tool numbers start at 1, while array indexes and list rows start at 0.
 */
#include "app/tools/TToolsForm.h"

#include "app/tools/ToolCommands.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/programs/ToolsMenu.h"
#include "runtime/xml/XMLNode.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// File dialogs of this platform: programs have no extension here and libraries end in ".so".
const char *const kProgramFilter = "Programs (*);;DLLs (*.so *.dll *.DLL);;All Files (*)";
const char *const kAnyFileFilter = "All Files (*)";
const char *const kPreferencesFilter = "Preferences (*.INI *.ini)";

QLabel *wrappedLabel(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

QString fromBytes(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string toBytes(const QString &text)
{
    return platform::toCp1252(text);
}

// A tool's program and its parameter are records (the runner reads them so): the edits show what
// the records read as, and record what they hold so that it reads back as shown.
QString fromRecord(const std::string &recorded)
{
    return platform::FilePath::fromRecorded(recorded).toQString();
}

std::string toRecord(const QString &text)
{
    // Text that has no recorded form is kept as plain code page 1252 bytes instead of being
    // dropped.
    return platform::FilePath::fromQString(text).recorded().value_or(toBytes(text));
}

} // namespace

// Builds an empty check list. AddToolsBtnClick fills it before the dialog runs and reads the check
// marks afterwards, so the dialog itself changes no tools.
TLoadToolsDlg::TLoadToolsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoadToolsDlg"));
    setWindowTitle(QStringLiteral("Load Tools"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select tools to be added to your tool list:"), this));
    ToolCheckListBox = new QListWidget(this);
    ToolCheckListBox->setObjectName(QStringLiteral("ToolCheckListBox"));
    layout->addWidget(ToolCheckListBox);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TToolsForm::TToolsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ToolsForm"));
    setWindowTitle(QStringLiteral("Tools"));
    setMinimumSize(560, 420);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setFont(QFont(QStringLiteral("Courier New")));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    PickPathButton = new QPushButton(QStringLiteral("Pick"), this);
    PickPathButton->setObjectName(QStringLiteral("PickPathButton"));
    ParametersEdit = new QLineEdit(this);
    ParametersEdit->setObjectName(QStringLiteral("ParametersEdit"));
    PickParametersButton = new QPushButton(QStringLiteral("Pick"), this);
    PickParametersButton->setObjectName(QStringLiteral("PickParametersButton"));
    DoneButton = new QPushButton(QStringLiteral("Done"), this);
    DoneButton->setObjectName(QStringLiteral("DoneButton"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    AddToolsBtn = new QPushButton(QStringLiteral("Add Tools"), this);
    AddToolsBtn->setObjectName(QStringLiteral("AddToolsBtn"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        wrappedLabel("Use this dialog to add commands to the edit menu.  A command can open a document into an "
                     "application, call a shared library (.so) that adds new features or run a script to generate a "
                     "custom report. ",
                     this));
    layout->addWidget(ListBox, 1);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    grid->addWidget(NameEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Path:"), this), 1, 0);
    grid->addWidget(PathEdit, 1, 1);
    grid->addWidget(PickPathButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Parameter:"), this), 2, 0);
    grid->addWidget(ParametersEdit, 2, 1);
    grid->addWidget(PickParametersButton, 2, 2);
    layout->addLayout(grid);
    layout->addWidget(wrappedLabel("A tool definition can also link script buttons and actions to any "
                                   "Quorvane dialog.",
                                   this));
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(wrappedLabel("Select any User's Preference file to grab their tool definitions.", this), 1);
    addRow->addWidget(AddToolsBtn);
    layout->addLayout(addRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneButton);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // The file pickers and the running of the load dialog are held in replaceable function
    // members, so the handlers can run without a real dialog on screen.
    pickFile = [this](const QString &filter, const QString &startFolder) {
        return QFileDialog::getOpenFileName(this, QString(), startFolder, filter);
    };
    pickOptionFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromLatin1(kPreferencesFilter));
    };
    runLoadDialog = [](TLoadToolsDlg &dialog) { return dialog.exec() == QDialog::Accepted; };

    // itemClicked and textEdited come from the user's actions, not from setCurrentRow or setText.
    // The code can therefore fill the widgets without setting off these handlers, but has to call
    // NameEditChange itself where a new name must reach the list.
    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(NameEdit, &QLineEdit::textEdited, this, [this] { NameEditChange(); });
    connect(PickPathButton, &QPushButton::clicked, this, [this] { PickPathButtonClick(); });
    connect(PickParametersButton, &QPushButton::clicked, this, [this] { PickParametersButtonClick(); });
    connect(AddToolsBtn, &QPushButton::clicked, this, [this] { AddToolsBtnClick(); });
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneButtonClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes into the list and the edits made above.
    FormCreate();
}

// Gives the list line of a tool: the number, a space and the name, with two more spaces in front
// of a one-digit number. The at() call throws for a number outside the table.
QString TToolsForm::GetToolName(int tool) const
{
    QString line = QString::number(tool) + QLatin1Char(' ');
    if (line.size() < 3)
        line.prepend(QStringLiteral("  "));
    return line + fromBytes(fTools.at(size_t(tool - 1)).Name);
}

void TToolsForm::fillList()
{
    // Clearing also drops the selection, so the callers select a row again afterwards.
    ListBox->clear();
    for (int tool = 1; tool <= kToolCount; ++tool)
        ListBox->addItem(GetToolName(tool));
}

void TToolsForm::showTool(int tool)
{
    const ToolsRec &entry = fTools.at(size_t(tool - 1));
    NameEdit->setText(fromBytes(entry.Name));
    PathEdit->setText(fromRecord(entry.Path));
    ParametersEdit->setText(fromRecord(entry.Parameters));
}

// Writes all three edits into the entry fWhichTool. Name is already up to date while the user
// types, but Path and Parameters reach the table only through this call.
void TToolsForm::storeEdits()
{
    ToolsRec &entry = fTools.at(size_t(fWhichTool - 1));
    entry.Name = toBytes(NameEdit->text());
    entry.Path = toRecord(PathEdit->text());
    entry.Parameters = toRecord(ParametersEdit->text());
}

void TToolsForm::FormCreate()
{
    // Without a host the form still opens, with the table it was constructed with.
    if (ToolHost *host = CurrentToolHost())
        fTools = host->tools();
    fillList();
    ListBox->setCurrentRow(0);
    // Set together with the shown tool, since storeEdits trusts that the edits belong to this
    // number.
    fWhichTool = 1;
    showTool(1);
}

void TToolsForm::ListBoxClick()
{
    // By the time of the click the list has already moved to the new row, while fWhichTool still
    // names the tool being left.
    const int row = ListBox->currentRow();
    if (row < 0)
        return;
    // Has to come before fWhichTool changes. Otherwise the old tool's edits would land in the
    // newly chosen entry.
    storeEdits();
    ListBox->item(fWhichTool - 1)->setText(GetToolName(fWhichTool));
    // Row 0 is tool 1.
    fWhichTool = row + 1;
    showTool(fWhichTool);
    NameEdit->setFocus();
}

void TToolsForm::NameEditChange()
{
    fTools.at(size_t(fWhichTool - 1)).Name = toBytes(NameEdit->text());
    if (QListWidgetItem *line = ListBox->item(fWhichTool - 1))
        line->setText(GetToolName(fWhichTool));
}

// Turns a picked file into the text for an edit and, as a side effect, makes its folder the host's
// last dialog folder. Without a host the full path is returned.
std::string TToolsForm::fromPick(const QString &picked) const
{
    ToolHost *host = CurrentToolHost();
    if (host)
        host->setLastDialogFolder(platform::FilePath::fromQString(QFileInfo(picked).absolutePath()));
    QString path = picked;
    if (host) {
        // Tools kept in the script folder are stored relative to it, so that they move with it.
        QString scriptFolder = platform::localPath(
            host->expandFolderMacros(host->scriptOptions().ScriptPath).toQString());
        // Trailing slashes go because the test below adds one of its own. A lone "/" is kept.
        while (scriptFolder.size() > 1 && scriptFolder.endsWith(QLatin1Char('/')))
            scriptFolder.chop(1);
        // The added slash makes the match end at a folder border. With script folder "/data/s",
        // the pick "/data/s/rep/a.hs" becomes "rep/a.hs", while "/data/s2/a.hs" keeps its full
        // path.
        if (!scriptFolder.isEmpty() && path.startsWith(scriptFolder + QLatin1Char('/')))
            path = path.mid(scriptFolder.size() + 1);
    }
    return toBytes(path);
}

QString TToolsForm::pickInStartFolder(const char *filter)
{
    ToolHost *host = CurrentToolHost();
    // Stays empty when there is no host or no project folder, which leaves the starting place to
    // the file dialog.
    QString start;
    if (host && !host->projectFolderPath().empty())
        start = platform::localPath(host->openDialogFolder().toQString());
    return pickFile(QString::fromLatin1(filter), start);
}

void TToolsForm::PickPathButtonClick()
{
    const QString picked = pickInStartFolder(kProgramFilter);
    if (picked.isEmpty())
        return;
    // Changes just the edit; the table gets the path with the next storeEdits.
    PathEdit->setText(fromBytes(fromPick(picked)));
    // A name that the user has given is kept. An empty one is filled with the file name up to its
    // last dot, so "run.all.so" gives "run.all".
    if (NameEdit->text().isEmpty()) {
        NameEdit->setText(QFileInfo(picked).completeBaseName());
        // setText does not emit textEdited, so the table and the list line are brought up to date
        // by hand.
        NameEditChange();
    }
}

void TToolsForm::PickParametersButtonClick()
{
    const QString picked = pickInStartFolder(kAnyFileFilter);
    if (picked.isEmpty())
        return;
    ParametersEdit->setText(fromBytes(fromPick(picked)));
}

void TToolsForm::AddToolsBtnClick()
{
    const QString file = pickOptionFile();
    if (file.isEmpty())
        return;
    ToolsArray loaded;
    int count = 0;
    // The reader has already told the user why it failed.
    if (!ReadToolsOfOptionFile(file, loaded, count))
        return;

    TLoadToolsDlg dialog(this);
    // Line k of the dialog stands for loaded entry k, and the loop after the dialog relies on that
    // order.
    for (int k = 0; k < count; ++k) {
        const std::string &name = loaded.at(size_t(k)).Name;
        bool known = false;
        // Names are compared exactly. The tool being edited takes part with its current name,
        // because NameEditChange keeps the table up to date. A loaded tool without a name counts
        // as known as long as one of the user's own entries has no name either, so it starts
        // unchecked.
        for (const ToolsRec &mine : fTools)
            known = known || mine.Name == name;
        auto *line = new QListWidgetItem(fromBytes(name), dialog.ToolCheckListBox);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(known ? Qt::Unchecked : Qt::Checked);
    }
    if (!runLoadDialog(dialog))
        return;

    // Saves the open edits before tools are placed, because showTool below overwrites them. It
    // also has to come before the search for free entries, which reads the names in the table.
    storeEdits();
    int notPlaced = 0;
    for (int k = 0; k < count; ++k) {
        if (dialog.ToolCheckListBox->item(k)->checkState() != Qt::Checked)
            continue;
        // An entry is free when its name is empty, whatever its path holds. The search starts from
        // the front for each chosen tool, and an entry that has just received a named tool is no
        // longer found.
        auto freeSlot = std::find_if(fTools.begin(), fTools.end(),
                                     [](const ToolsRec &entry) { return entry.Name.empty(); });
        if (freeSlot == fTools.end()) {
            // Counting goes on so that the message can give the full number: three chosen tools
            // and two free entries place two and report one.
            ++notPlaced;
            continue;
        }
        *freeSlot = loaded.at(size_t(k));
    }
    // The tool on show may itself have been a free entry that was just filled, so the edits are
    // read again. Otherwise the next storeEdits would write the old empty texts over it.
    showTool(fWhichTool);
    fillList();
    // fillList dropped the selection, so the edited tool is selected again.
    ListBox->setCurrentRow(fWhichTool - 1);
    if (notPlaced > 0) {
        CustomMessage = "TOOL LIST FULL" + MessageSeparator + std::to_string(notPlaced)
                        + " of the chosen tools could not be added: all 99 tool numbers are in use.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
}

void TToolsForm::DoneButtonClick()
{
    // Path and parameter of the tool on show may not be in the table yet.
    storeEdits();
    if (ToolHost *host = CurrentToolHost()) {
        // The host takes the new table before its options are written, since writeOptions is given
        // no table of its own.
        host->setTools(fTools);
        BuildToolsMenu();
        host->writeOptions();
    }
    accept();
}

bool ReadToolsOfOptionFile(const QString &path, ToolsArray &tools, int &count)
{
    // Both results are cleared first, so a failed read leaves an empty table and a count of 0.
    tools = ToolsArray{};
    count = 0;
    const QFileInfo info(path);
    // A folder or an unreadable file is reported here, before the reader sees it.
    if (!info.isFile() || !info.isReadable()) {
        CustomMessage = "FILE UNAVAILABLE" + MessageSeparator + "The file " + toBytes(path) + " could not be opened.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    // The reader is tolerant: a damaged file gives the tools it could make out, or none.
    TXMLNode document(kXmlDocument);
    document.ReadXML(toBytes(path));
    // IterateChildren moves this position on by itself, so each loop over children needs its own,
    // starting at 0.
    std::int32_t topPosition = 0;
    TXMLNode *top = nullptr;
    while (document.IterateChildren(topPosition, top)) {
        if (top->Tag() != "QuorvanePreferences")
            continue;
        std::int32_t groupPosition = 0;
        TXMLNode *group = nullptr;
        while (top->IterateChildren(groupPosition, group)) {
            if (group->Tag() != "Tools")
                continue;
            // The k-th child fills entry k, whatever it is; only "Tool" children are counted.
            std::int32_t k = 0;
            TXMLNode *tool = nullptr;
            // The call advances k before the limit is tested, so k is 1 for the first child, which
            // fills index 0. Once k passes kToolCount the loop ends, before at() could be given an
            // index behind the last tool.
            while (group->IterateChildren(k, tool) && k <= kToolCount) {
                if (tool->Tag() == "Tool" && count < kToolCount)
                    ++count;
                ToolsRec &entry = tools.at(size_t(k - 1));
                std::int32_t fieldPosition = 0;
                TXMLNode *field = nullptr;
                while (tool->IterateChildren(fieldPosition, field)) {
                    const std::string tag = field->Tag();
                    // Tags other than these three give null and are skipped. If a tag occurs twice
                    // in one tool, the later value replaces the earlier one.
                    std::string *value = tag == "Name"         ? &entry.Name
                                         : tag == "Path"       ? &entry.Path
                                         : tag == "Parameters" ? &entry.Parameters
                                                               : nullptr;
                    // Values are cut to their first 255 bytes.
                    if (value)
                        *value = field->GetValue().substr(0, 255);
                }
            }
        }
    }
    return true;
}
