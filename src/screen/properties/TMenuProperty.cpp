#include "screen/properties/TMenuProperty.h"
#include "platform/CharacterReferences.h"

#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/messages/NameRefusal.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenScriptEditor.h"
#include "screen/document/TScreenDoc.h"
#include "screen/widgets/TMenuShape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEditChars = 225;
constexpr int kCommandColumn = 1;
constexpr int kSubMenuColumn = 2;
constexpr std::size_t kMaxShortText = 255;
const char *const kLayoutNames[] = {"PullDownRadio", "PopupRadio", "HorizontalRadio", "VerticalRadio", "CloneRadio"};

std::string cut(const std::string &text)
{
    return text.substr(0, std::min(text.size(), kMaxShortText));
}

QLineEdit *lineEdit(const char *name, const QString &text = {})
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kEditChars);
    return edit;
}

QCheckBox *checkBox(const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

std::int16_t toShort(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

std::int16_t side(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, static_cast<int>(TMenuShape::kMinSide), static_cast<int>(TMenuShape::kMaxSide)));
}

void showNote(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
    LastError = 0;
}

} // namespace

TMenuProperty::TMenuProperty(QWidget *parent, TScreenAttrCmd &command)
    : QDialog(parent), fCommand(command), fMenu(static_cast<TMenuShape &>(*command.fShape))
{
    setObjectName(QStringLiteral("MenuProperty"));
    setWindowTitle(QStringLiteral("Menu Properties"));
    setMinimumSize(642, 441);
    setMaximumWidth(642);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    auto *names = new QFormLayout;
    NameEdit = new QComboBox;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setEditable(true);
    names->addRow(QStringLiteral("Name:"), NameEdit);
    names->addRow(QStringLiteral("Sample:"), DisplayName = lineEdit("DisplayName"));
    top->addLayout(names, 0, 0);
    const SRect &r = fMenu.fExtentRect;
    auto *place = new QHBoxLayout;
    const auto placeEdit = [place](const char *caption, QLineEdit *edit) {
        place->addWidget(new QLabel(QString::fromLatin1(caption)));
        place->addWidget(edit);
    };
    placeEdit("Left:", LeftEdit = lineEdit("LeftEdit", QString::number(r.Left)));
    placeEdit("Top:", TopEdit = lineEdit("TopEdit", QString::number(r.Top)));
    placeEdit("Width:", WidthEdit = lineEdit("WidthEdit", QString::number(r.Right - r.Left)));
    placeEdit("Height:", HeightEdit = lineEdit("HeightEdit", QString::number(r.Bottom - r.Top)));
    top->addLayout(place, 1, 0);
    auto *flags = new QVBoxLayout;
    flags->addWidget(VisibleCheckBox = checkBox("VisibleCheckBox", "Visible"));
    flags->addWidget(BorderCheckBox = checkBox("BorderCheckBox", "Border"));
    flags->addWidget(CompressedCheckBox = checkBox("CompressedCheckBox", "Compressed"));
    top->addLayout(flags, 0, 1, 2, 1);
    layout->addLayout(top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // General: layout, clone master, the command grid and the row editors.
    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *layoutRow = new QHBoxLayout;
    auto *layoutGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < LayoutRadios.size(); ++i) {
        LayoutRadios[i] = new QRadioButton(QString::fromLatin1(kMenuLayouts[i].caption));
        LayoutRadios[i]->setObjectName(QString::fromLatin1(kLayoutNames[i]));
        layoutGroup->addButton(LayoutRadios[i], static_cast<int>(i));
        layoutRow->addWidget(LayoutRadios[i]);
        connect(LayoutRadios[i], &QRadioButton::toggled, this, [this] { enableBtns(); });
    }
    layoutRow->addWidget(new QLabel(QStringLiteral("Clone Master:")));
    CloneMasterPopup = new QComboBox;
    CloneMasterPopup->setObjectName(QStringLiteral("CloneMasterPopup"));
    layoutRow->addWidget(CloneMasterPopup, 1);
    generalLayout->addLayout(layoutRow);

    CmdListBox = new QTableWidget(kRows, 3);
    CmdListBox->setObjectName(QStringLiteral("CmdListBox"));
    CmdListBox->setHorizontalHeaderLabels(
        {QStringLiteral("Index"), QStringLiteral("Command"), QStringLiteral("SubMenu")});
    CmdListBox->verticalHeader()->setVisible(false);
    CmdListBox->verticalHeader()->setDefaultSectionSize(20);
    CmdListBox->setColumnWidth(0, 40);
    CmdListBox->setColumnWidth(kCommandColumn, 259);
    CmdListBox->setColumnWidth(kSubMenuColumn, 259);
    CmdListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    CmdListBox->setEditTriggers(QAbstractItemView::AllEditTriggers);
    generalLayout->addWidget(CmdListBox, 1);

    auto *rowEditors = new QHBoxLayout;
    const auto rowLabel = [this, rowEditors](const char *caption) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        fRowEditorLabels.push_back(label);
        rowEditors->addWidget(label);
    };
    rowLabel("Action:");
    CmdActionPopup = new QComboBox;
    CmdActionPopup->setObjectName(QStringLiteral("CmdActionPopup"));
    CmdActionPopup->addItems(
        {QStringLiteral("Perform Command"), QStringLiteral("Go to Screen"), QStringLiteral("Last Active Screen")});
    rowEditors->addWidget(CmdActionPopup);
    rowLabel("Screen:");
    CmdScreenPopup = new QComboBox;
    CmdScreenPopup->setObjectName(QStringLiteral("CmdScreenPopup"));
    CmdScreenPopup->setMinimumWidth(140);
    CmdScreenPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    rowEditors->addWidget(CmdScreenPopup);
    rowLabel("Description:");
    rowEditors->addWidget(CmdDescription = lineEdit("CmdDescription"), 1);
    CmdDescription->setMaxLength(32767);
    generalLayout->addLayout(rowEditors);

    auto *rowButtons = new QHBoxLayout;
    CloneCmdBtn = new QPushButton(QStringLiteral("Clone Row"));
    CloneCmdBtn->setObjectName(QStringLiteral("CloneCmdBtn"));
    DeleteCmdBtn = new QPushButton(QStringLiteral("Delete Row"));
    DeleteCmdBtn->setObjectName(QStringLiteral("DeleteCmdBtn"));
    UpCmdBtn = new QToolButton;
    UpCmdBtn->setObjectName(QStringLiteral("UpCmdBtn"));
    UpCmdBtn->setArrowType(Qt::UpArrow);
    DownCmdBtn = new QToolButton;
    DownCmdBtn->setObjectName(QStringLiteral("DownCmdBtn"));
    DownCmdBtn->setArrowType(Qt::DownArrow);
    for (QPushButton *button : {CloneCmdBtn, DeleteCmdBtn})
        button->setAutoDefault(false);
    rowButtons->addWidget(CloneCmdBtn);
    rowButtons->addWidget(DeleteCmdBtn);
    rowButtons->addWidget(UpCmdBtn);
    rowButtons->addWidget(DownCmdBtn);
    rowButtons->addStretch(1);
    generalLayout->addLayout(rowButtons);
    PageControl1->addTab(general, QStringLiteral("General"));

    // Script
    auto *scriptPage = new QWidget;
    auto *scriptLayout = new QVBoxLayout(scriptPage);
    scriptLayout->addWidget(RunScriptOnHoverCheckbox = checkBox("RunScriptOnHoverCheckbox", "Run Script On Hover"));
    scriptLayout->addWidget(new QLabel(QStringLiteral("Calculations and Script:")));
    CalculationsEdit = MakeScreenScriptEditor(scriptPage, ScriptTemplatePlace::AtCaret);
    scriptLayout->addWidget(CalculationsEdit, 1);
    PageControl1->addTab(scriptPage, QStringLiteral("Script"));

    // Comments
    auto *commentPage = new QWidget;
    auto *commentLayout = new QVBoxLayout(commentPage);
    CommentsEdit = new QPlainTextEdit;
    CommentsEdit->setObjectName(QStringLiteral("CommentsEdit"));
    commentLayout->addWidget(CommentsEdit);
    PageControl1->addTab(commentPage, QStringLiteral("Comments"));

    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);

    fill();

    connect(CmdListBox, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!fCtrlEnabled || row == previous)
            return;
        saveActionTitle();
        loadActionTitle();
        enableBtns();
    });
    connect(CloneCmdBtn, &QPushButton::clicked, this, [this] { CloneCmd(); });
    connect(DeleteCmdBtn, &QPushButton::clicked, this, [this] { DeleteCmd(); });
    connect(UpCmdBtn, &QToolButton::clicked, this, [this] { UpCmd(); });
    connect(DownCmdBtn, &QToolButton::clicked, this, [this] { DownCmd(); });
    connect(NameEdit, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (fBlankDisplayName && fFirstTimeEdit && fCtrlEnabled)
            DisplayName->setText(platform::fromCp1252(DisplayNameOf(platform::toCp1252(text))));
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (RefuseNameBeyondCodePage(NameEdit->currentText(), "A menu name",
                                     "Nothing was changed; change the name to keep it."))
            return;
        Apply();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TMenuProperty::cell(int row, int column) const
{
    const QTableWidgetItem *item = CmdListBox->item(row - 1, column);
    return item ? platform::toCp1252(item->text()) : std::string();
}

void TMenuProperty::setCell(int row, int column, const std::string &text)
{
    QTableWidgetItem *item = CmdListBox->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        CmdListBox->setItem(row - 1, column, item);
    }
    item->setText(platform::fromCp1252(text));
}

TMenuProperty::RowContent TMenuProperty::rowContent(int row) const
{
    return {cell(row, kCommandColumn), cell(row, kSubMenuColumn), fActions[static_cast<std::size_t>(row)],
            fTitles[static_cast<std::size_t>(row)]};
}

void TMenuProperty::setRowContent(int row, const RowContent &content)
{
    setCell(row, kCommandColumn, content.command);
    setCell(row, kSubMenuColumn, content.submenu);
    fActions[static_cast<std::size_t>(row)] = content.action;
    fTitles[static_cast<std::size_t>(row)] = content.title;
}

int TMenuProperty::SelectedRow() const
{
    return CmdListBox->currentRow() + 1;
}

void TMenuProperty::SelectRow(int row)
{
    CmdListBox->setCurrentCell(row - 1, kCommandColumn);
}

void TMenuProperty::fill()
{
    fCtrlEnabled = false;
    TMenuShape &m = fMenu;
    TScreenDoc &doc = fCommand.ScreenDoc();
    AttrSet &before = fCommand.Before;
    OKBtn->setEnabled(!doc.Protected);
    before.EntryName = m.Name(false);
    before.DisplayName = m.Name(true);
    NameEdit->setEditText(platform::fromCp1252(before.EntryName));
    DisplayName->setText(platform::fromCp1252(before.DisplayName));
    fWorkingCommandList = m.fCommandList;
    VisibleCheckBox->setChecked(m.fBrowseVisible);
    BorderCheckBox->setChecked(m.fBorder);
    CompressedCheckBox->setChecked(m.fCompressed);
    RunScriptOnHoverCheckbox->setChecked(m.fRunScriptOnHover);
    if (m.fStyleValue >= 0 && m.fStyleValue <= 4)
        LayoutRadios[static_cast<std::size_t>(m.fStyleValue)]->setChecked(true);

    CmdScreenPopup->clear();
    std::int16_t d = 0;
    while (doc.NextUsedDiagram(d))
        CmdScreenPopup->addItem(platform::fromCp1252(doc.UsedDiagram(d)->DiagramTitle));
    CloneMasterPopup->clear();
    CloneMasterPopup->addItem(QStringLiteral("None"));
    CloneMasterPopup->setCurrentIndex(0);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        if (shape != &m && shape->Typ == TMenuShape::kTypeCode) {
            CloneMasterPopup->addItem(platform::fromCp1252(shape->EntryName()));
            if (shape->EntryName() == m.fCloneMaster)
                CloneMasterPopup->setCurrentIndex(CloneMasterPopup->count() - 1);
        }
    fLastSelectedRow = 0;
    CommentsEdit->setPlainText(BarsToLines(m.fComment));
    CalculationsEdit->setPlainText(BarsToLines(m.fCalculations));
    fCommand.After.EntryName = before.EntryName;
    fCommand.After.DisplayName = before.DisplayName;
    fFirstTimeEdit = true;
    fBlankDisplayName = before.DisplayName.empty();
    drawCommands();
    fCtrlEnabled = true;
    enableBtns();
}

void TMenuProperty::drawCommands()
{
    const bool wasEnabled = fCtrlEnabled;
    fCtrlEnabled = false;
    for (int r = 1; r <= kRows; ++r) {
        auto *index = new QTableWidgetItem(QString::number(r));
        index->setFlags(index->flags() & ~Qt::ItemIsEditable);
        CmdListBox->setItem(r - 1, 0, index);
        setRowContent(r, {});
    }
    fCommandsBeyondGrid.clear();
    const std::vector<std::string> commands = fWorkingCommandList.empty()
                                                  ? std::vector<std::string>{}
                                                  : SplitDelimitedFields(fWorkingCommandList, "|");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i >= static_cast<std::size_t>(kRows)) {
            fCommandsBeyondGrid.push_back(commands[i]);
            continue;
        }
        const std::string command = cut(commands[i]);
        const std::string name = GetDelimitedField(command, ";", 1);
        const int row = static_cast<int>(i) + 1;
        setRowContent(row, {GetDelimitedField(name, ":", 1),
                            CountDelimitedFields(name, ":") >= 2 ? GetDelimitedField(name, ":", 2) : std::string(),
                            cut(GetDelimitedField(command, ";", 2)), cut(GetDelimitedField(command, ";", 3))});
    }
    fCtrlEnabled = wasEnabled;
    enableBtns();
}

void TMenuProperty::loadActionTitle()
{
    const int r = SelectedRow();
    if (r < 1)
        return;
    fLastSelectedRow = r;
    const std::string &action = fActions[static_cast<std::size_t>(r)];
    const int number = IsIntegerText(action) ? SafeAnsiStrToInt(action) : 0;
    CmdActionPopup->setCurrentIndex(number >= 1 && number <= 3 ? number - 1 : -1);
    if (action == "1") {
        CmdDescription->setText(platform::fromCp1252(fTitles[static_cast<std::size_t>(r)]));
        CmdScreenPopup->setCurrentIndex(-1);
    } else {
        CmdDescription->clear();
        CmdScreenPopup->setCurrentIndex(
            CmdScreenPopup->findText(platform::fromCp1252(fTitles[static_cast<std::size_t>(r)])));
    }
}

void TMenuProperty::saveActionTitle()
{
    const int r = fLastSelectedRow;
    if (r < 1 || r > kRows)
        return;
    const int item = CmdActionPopup->currentIndex();
    auto &action = fActions[static_cast<std::size_t>(r)];
    auto &title = fTitles[static_cast<std::size_t>(r)];
    if (item < 0) {
        action = "1";
        title.clear();
        return;
    }
    const std::string chosen = std::to_string(item + 1);
    if (chosen == "1")
        title = platform::toCp1252(CmdDescription->text());
    else if (CmdScreenPopup->currentIndex() >= 0)
        title = platform::toCp1252(CmdScreenPopup->currentText());
    else if (chosen != action)
        title.clear();
    // A screen the list does not hold (renamed, or from the import) stays the row's target until
    // another is chosen: showing the row is no reason to lose it.
    action = chosen;
}

void TMenuProperty::enableBtns()
{
    const int s = SelectedRow();
    CloneCmdBtn->setEnabled(s > 0 && s < kRows);
    DeleteCmdBtn->setEnabled(s > 0);
    UpCmdBtn->setEnabled(s > 1);
    DownCmdBtn->setEnabled(s > 0 && s < kRows);
    for (QWidget *editor : {static_cast<QWidget *>(CmdActionPopup), static_cast<QWidget *>(CmdScreenPopup),
                            static_cast<QWidget *>(CmdDescription)})
        editor->setVisible(s > 0);
    for (QLabel *label : fRowEditorLabels)
        label->setVisible(s > 0);
    BorderCheckBox->setEnabled(!LayoutRadios[1]->isChecked());
}

void TMenuProperty::CloneCmd()
{
    const int r = SelectedRow();
    if (r < 1)
        return;
    fCtrlEnabled = false;
    fLastSelectedRow = r;
    saveActionTitle();
    if (r + 1 <= kRows) {
        for (int row = kRows; row >= r + 1; --row)
            setRowContent(row, rowContent(row - 1));
        SelectRow(r + 1);
        if (const std::string sub = cell(r + 1, kSubMenuColumn); !sub.empty())
            setCell(r + 1, kSubMenuColumn, sub + "-Copy");
        else if (const std::string name = cell(r + 1, kCommandColumn); !name.empty())
            setCell(r + 1, kCommandColumn, name + "-Copy");
    }
    loadActionTitle();
    fCtrlEnabled = true;
    enableBtns();
}

void TMenuProperty::DeleteCmd()
{
    // The selected row goes, whatever row the editors showed before.
    const int r = SelectedRow();
    if (r < 1)
        return;
    fCtrlEnabled = false;
    for (int row = r; row < kRows; ++row)
        setRowContent(row, rowContent(row + 1));
    setRowContent(kRows, {});
    loadActionTitle();
    fCtrlEnabled = true;
    enableBtns();
}

void TMenuProperty::UpCmd()
{
    const int r = SelectedRow();
    if (r <= 1)
        return;
    fCtrlEnabled = false;
    fLastSelectedRow = r;
    saveActionTitle();
    const RowContent above = rowContent(r - 1);
    setRowContent(r - 1, rowContent(r));
    setRowContent(r, above);
    SelectRow(r - 1);
    loadActionTitle();
    fCtrlEnabled = true;
    enableBtns();
}

void TMenuProperty::DownCmd()
{
    const int r = SelectedRow();
    if (r < 1 || r >= kRows)
        return;
    fCtrlEnabled = false;
    fLastSelectedRow = r;
    saveActionTitle();
    const RowContent below = rowContent(r + 1);
    setRowContent(r + 1, rowContent(r));
    setRowContent(r, below);
    SelectRow(r + 1);
    loadActionTitle();
    fCtrlEnabled = true;
    enableBtns();
}

std::string TMenuProperty::GridCommandList()
{
    saveActionTitle();
    std::string list;
    for (int r = 1; r <= kRows; ++r) {
        const std::string name = cell(r, kCommandColumn);
        if (name.empty())
            continue;
        const std::string sub = cell(r, kSubMenuColumn);
        std::string command = name;
        if (!sub.empty())
            command += ":" + sub;
        command += ";" + fActions[static_cast<std::size_t>(r)] + ";" + fTitles[static_cast<std::size_t>(r)];
        AppendWithSeparator(list, "|", command);
    }
    for (const std::string &command : fCommandsBeyondGrid)
        AppendWithSeparator(list, "|", command);
    return list;
}

void TMenuProperty::Apply()
{
    TMenuShape &m = fMenu;
    TScreenDoc &doc = fCommand.ScreenDoc();
    AttrSet &after = fCommand.After;
    std::string name = platform::toCp1252(NameEdit->currentText()).substr(0, 255);
    CleanName(name);
    if (name.empty())
        name = "Menu" + std::to_string(m.fIdentifier);
    after.EntryName = name;
    after.DisplayName = platform::cutCp1252(platform::toCp1252(DisplayName->text()), 255);

    bool found = false;
    LastError = 0;
    if (doc.FindNameConflict(0, after.EntryName, found, m.fIdentifier))
        ShowDuplicateNameWarning();
    else if (found)
        ShowCompatibleNameNotice();
    if (LastError != 0)
        return;

    m.SetEntryName(after.EntryName);
    m.SetDisplayName(after.DisplayName);
    std::string comment = LinesToBars(CommentsEdit->toPlainText());
    std::string calculations = LinesToBars(CalculationsEdit->toPlainText());
    m.fRunScriptOnHover = RunScriptOnHoverCheckbox->isChecked();

    const std::string oldMaster = m.fCloneMaster;
    std::string master = CloneMasterPopup->currentIndex() > 0 ? platform::toCp1252(CloneMasterPopup->currentText())
                                                              : std::string("None");
    if (oldMaster == "None" && master != "None") {
        CustomMessage = "You have chosen to discard any commands defined on this menu and reference a master menu "
                        "with the same name on diagram titled "
                        + master + ".  Continue?";
        if (!AskYesNo(kCustomMessage))
            master = "None";
    }
    m.fCloneMaster = master;
    if (master == "None" && LayoutRadios[4]->isChecked())
        LayoutRadios[1]->setChecked(true);

    for (std::size_t i = 0; i < LayoutRadios.size(); ++i)
        if (LayoutRadios[i]->isChecked())
            m.fStyleValue = static_cast<std::int16_t>(i);
    m.fBrowseVisible = VisibleCheckBox->isChecked();
    m.fBorder = BorderCheckBox->isChecked();
    m.fCompressed = CompressedCheckBox->isChecked();

    SRect &r = m.fExtentRect;
    const std::int16_t top = toShort(SafeStrToInt(TopEdit->text()));
    const std::int16_t left = toShort(SafeStrToInt(LeftEdit->text()));
    r.Bottom = toShort(r.Bottom + top - r.Top);
    r.Top = top;
    r.Right = toShort(r.Right + left - r.Left);
    r.Left = left;
    r.Right = toShort(r.Left + side(SafeStrToInt(WidthEdit->text())));
    r.Bottom = toShort(r.Top + side(SafeStrToInt(HeightEdit->text())));

    fWorkingCommandList = GridCommandList();
    if (master != "None") {
        if (!fWorkingCommandList.empty()) {
            fWorkingCommandList.clear();
            showNote("Unused Menu commands discarded for Cloned menu.");
        }
        if (!calculations.empty()) {
            calculations.clear();
            showNote("Unused Calculations discarded for Cloned menu.");
        }
    }
    m.fComment = comment;
    m.fCalculations = calculations;
    m.fCommandList = fWorkingCommandList;
    m.CalcCenter();
    fCommand.Changed = true;
    fCommand.SyncDictionaryEntry();
}

bool ShowMenuProperties(TScreenAttrCmd &command)
{
    if (!command.fShape || !dynamic_cast<TMenuShape *>(command.fShape))
        return false;
    TMenuProperty *dialog = nullptr;
    CreateDialogForm(dialog, nullptr, command);
    dialog->exec();
    const bool changed = command.Changed;
    delete dialog;
    return changed;
}
