/*
 * Builds and runs the modal dialog that edits a data dictionary's defaults, and hooks it into the
 * dictionary commands. Init copies the document's settings into widgets and working members, the
 * button handlers change those, and OKBtnClick writes them back in a fixed sequence of steps. The
 * namespace table is edited in fGrid, which GridModel shows in the view, while renames and
 * deletions queue in fPendingRenames until OK. The code base path is the exception: it is changed
 * in the document at once, so Init remembers the old one for CancelBtnClick. Requirement documents
 * are passed on to their own dialog.
 */
#include "dicttools/defaults/TDictDocumentDefaults.h"

#include "app/core/AppGlobals.h"
#include "app/dialogs/TFontDlg.h"
#include "app/options/AppOptions.h"
#include "runtime/services/ServiceSlot.h"
#include "app/services/TeamServices.h"
#include "dicttools/defaults/TNamespaceDialogs.h"
#include "dicttools/defaults/TRqtDfltsDlg.h"
#include "dicttools/templates/TCustomTemplates.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/ProgressDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The first four numbers are messages shown through showMessage. The last two are questions whose
// answers steer the caller: one decides whether relative paths are adjusted, the other how
// physical names are regenerated.
constexpr MessageNumber kReadOnlyDocument = 16;
constexpr MessageNumber kProtectedTeam = 2145;
constexpr MessageNumber kMonitorWarning = 2154;
constexpr MessageNumber kNamespaceUsed = 2672;
constexpr MessageNumber kAdjustRelativePaths = 2698;
constexpr MessageNumber kRegeneratePhysicalNames = 2718;
// These two must agree with the codes in kLanguageItems, because SetRootPathEnables compares them
// with the code taken from the list.
constexpr std::int16_t kJava = 3;
constexpr std::int16_t kPHP = 4;

// Pairs a list caption with the code stored in the document's defaults. The code is what lasts;
// the row is just a position in the array below.
struct LanguageItem {
    const char *item;
    std::int16_t code;
};
// The array order is the row order of LanguageListBox, and both lookups rely on it. Row 2 is Java
// with code 3 and row 3 is Fortran with code 9, so rows and codes must not be mixed. Items may be
// reordered freely, but their codes are kept in documents. Code 0 must stay unused, since
// LanguageOfItemIndex returns it for no item.
constexpr LanguageItem kLanguageItems[] = {
    {"C/C++", 1},        {"Pascal/Delphi", 2}, {"Java", 3}, {"Fortran", 9}, {"Basic", 10}, {"SQL", 8},
    {"Visual Basic", 5}, {"C#", 11},           {"Ada", 6},  {"PHP", 4},     {"Xojo", 13},
};

// The document holds CP1252 bytes and the widgets hold QString, so texts cross between them
// through this function and the next.
std::string bytes(const QString &text)
{
    return platform::toCp1252(text);
}

QString text(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

// Length limits are applied to the converted bytes, and CP1252 uses one byte per character, so a
// cut does not split a character. Text within the limit comes back unchanged.
std::string dictDocumentDefaultsCut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Memo text and stored text: lines ended by CR in the dictionary.
QString memoText(std::string stored)
{
    // Each CR becomes one LF, because QPlainTextEdit breaks lines at LF. The exchange is one for
    // one, so the text keeps its length.
    std::string shown;
    for (char c : stored)
        shown.push_back(c == '\r' ? '\n' : c);
    return text(shown);
}

// The reverse of memoText: LF goes back to CR before storing. Since the length does not change,
// the template limit applied afterwards counts the same characters the user sees.
std::string storedMemoText(const QPlainTextEdit *memo)
{
    std::string stored;
    for (char c : bytes(memo->toPlainText()))
        stored.push_back(c == '\n' ? '\r' : c);
    return stored;
}

// LastError is the shared channel that ShowLastError reads. It is set back to 0 afterwards so that
// a message already shown is not taken for a fresh error.
void showMessage(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever one has the focus. Turning that off leaves OKBtn, which the constructor makes the
// default, to answer Enter.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Takes any dialog type, so both namespace dialogs can be run by the same code. Closing a dialog
// in any way but accepting it gives false.
template <class Dialog>
bool runModal(Dialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// The grid's model -----------------------------------------------------------------------------------

NamespaceGridModel::NamespaceGridModel(NamespaceGrid &grid, QObject *parent) : QAbstractTableModel(parent), fGrid(grid)
{}

// The table has a fixed number of rows, so unused rows are shown as well and can be selected as
// the place for a new namespace. A valid parent gives 0 because a table model has no child rows.
int NamespaceGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(NamespaceGrid::kRows);
}

int NamespaceGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant NamespaceGridModel::data(const QModelIndex &index, int role) const
{
    // Roles other than the text and its alignment get an empty QVariant, which leaves them to the
    // view's own defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() >= 2 ? QVariant(Qt::AlignCenter) : QVariant();
    // The model keeps no copy of the cells; it reads fGrid at each request. After a change to
    // fGrid the view therefore has to be told through Refresh.
    return text(fGrid.At(static_cast<std::size_t>(index.row()))[static_cast<std::size_t>(index.column())]);
}

QVariant NamespaceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the user, while the grid and the handlers count from 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    // The empty second heading is a placeholder: column 1 holds either the path or the
    // description, so its heading is chosen from the grid's current mode below.
    static const char *const headings[] = {"Namespace", "", "N", "R", "W", "G"};
    if (section == 1)
        return fGrid.ShowPath() ? QStringLiteral("Path") : QStringLiteral("Description");
    return section >= 0 && section < 6 ? QString::fromLatin1(headings[section]) : QString();
}

// A full model reset makes the view read everything again, but it also drops the view's current
// index. Callers have to set the current cell again afterwards, as RefreshGrid and
// CodeFolderGridClick do.
void NamespaceGridModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

// The dialog ---------------------------------------------------------------------------------------

QCheckBox *TDictDocumentDefaults::addBox(QWidget *page, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), page);
    box->setObjectName(QString::fromLatin1(name));
    // The box goes into the page's layout if there is one already, so the page's layout must be
    // created before this call for the box to be placed by it.
    if (page->layout())
        page->layout()->addWidget(box);
    // Registering the box under its name is what lets Init and OKBtnClick reach it through Box
    // without a member of its own.
    fBoxes[name] = box;
    return box;
}

// Gives null for a name that was not registered. Init and the storing methods use the result
// without testing it, so a name used there must match one the constructor registered, letter for
// letter.
QCheckBox *TDictDocumentDefaults::Box(const char *name) const
{
    const auto it = fBoxes.find(name);
    return it == fBoxes.end() ? nullptr : it->second;
}

// Creates the pages and widgets first and connects the signals last, so filling the language list
// does not run any handler. Widgets have Qt parents and are deleted with the dialog. No document
// is known yet: Init has to be called before the dialog can store anything, and until then
// OKBtnClick returns without closing it.
TDictDocumentDefaults::TDictDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DictDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages);

    // General
    GeneralTab = new QWidget(Pages);
    GeneralTab->setObjectName(QStringLiteral("GeneralTab"));
    auto *general = new QVBoxLayout(GeneralTab);
    addBox(GeneralTab, "ConfirmDeletesCheckBox", "Confirm Entry Deletions");
    addBox(GeneralTab, "UnsavedEntryWarningCheckBox", "Unsaved Entry Warning");
    addBox(GeneralTab, "PasteTemplateCheckBox", "Paste 1st Template To New Entries");
    addBox(GeneralTab, "MergeDialogsCheckBox", "Merge Dialogs");
    addBox(GeneralTab, "PreferAttributeEntriesCheckBox", "Prefer Attribute Entries");
    addBox(GeneralTab, "CaseSensitiveCheckBox", "Case Sensitive");
    addBox(GeneralTab, "EnhancedDataModelCheckBox", "Enhanced Data Model");
    auto *style = new QGroupBox(QStringLiteral("Entry List Style"), GeneralTab);
    auto *styleRow = new QHBoxLayout(style);
    PercentKeywordBtn = new QRadioButton(QStringLiteral("%KEYWORD"), style);
    PercentKeywordBtn->setObjectName(QStringLiteral("PercentKeywordBtn"));
    ColonKeywordBtn = new QRadioButton(QStringLiteral("KEYWORD:"), style);
    ColonKeywordBtn->setObjectName(QStringLiteral("ColonKeywordBtn"));
    styleRow->addWidget(PercentKeywordBtn);
    styleRow->addWidget(ColonKeywordBtn);
    general->addWidget(style);
    TeamGroup = new QGroupBox(QStringLiteral("Team Document"), GeneralTab);
    TeamGroup->setObjectName(QStringLiteral("TeamGroup"));
    auto *teamRow = new QHBoxLayout(TeamGroup);
    // These two boxes sit in the group's own row and are entered in fBoxes by hand, so that Box
    // finds them like the others.
    fBoxes["SaveHistoryCheckBox"] = new QCheckBox(QStringLiteral("Save History"), TeamGroup);
    fBoxes["MonitorStatusCheckBox"] = new QCheckBox(QStringLiteral("Monitor Status"), TeamGroup);
    for (const char *name : {"SaveHistoryCheckBox", "MonitorStatusCheckBox"}) {
        fBoxes[name]->setObjectName(QString::fromLatin1(name));
        teamRow->addWidget(fBoxes[name]);
    }
    general->addWidget(TeamGroup);
    auto *rename = new QGroupBox(QStringLiteral("When renaming diagram objects with associated dictionary entries"),
                                 GeneralTab);
    auto *renameRow = new QHBoxLayout(rename);
    AutoRenameBtn = new QRadioButton(QStringLiteral("Automatically Rename Entries"), rename);
    AutoRenameBtn->setObjectName(QStringLiteral("AutoRenameBtn"));
    PromptRenameBtn = new QRadioButton(QStringLiteral("Prompt To Rename Entries"), rename);
    PromptRenameBtn->setObjectName(QStringLiteral("PromptRenameBtn"));
    renameRow->addWidget(AutoRenameBtn);
    renameRow->addWidget(PromptRenameBtn);
    general->addWidget(rename);
    auto *generalButtons = new QHBoxLayout;
    FontButton = button(GeneralTab, "FontButton", "Standard Font");
    CustomDetailsBitBtn = button(GeneralTab, "CustomDetailsBitBtn", "Custom Details");
    generalButtons->addWidget(FontButton);
    generalButtons->addWidget(CustomDetailsBitBtn);
    generalButtons->addStretch();
    general->addLayout(generalButtons);
    general->addStretch();
    Pages->addTab(GeneralTab, QStringLiteral("General"));

    // Language
    LanguageTab = new QWidget(Pages);
    LanguageTab->setObjectName(QStringLiteral("LanguageTab"));
    auto *language = new QGridLayout(LanguageTab);
    language->addWidget(new QLabel(QStringLiteral("Language:"), LanguageTab), 0, 0);
    LanguageListBox = new QListWidget(LanguageTab);
    LanguageListBox->setObjectName(QStringLiteral("LanguageListBox"));
    for (const LanguageItem &item : kLanguageItems)
        LanguageListBox->addItem(QString::fromLatin1(item.item));
    language->addWidget(LanguageListBox, 1, 0, 3, 1);
    auto *keys = new QGroupBox(QStringLiteral("Text Key"), LanguageTab);
    auto *keyGrid = new QGridLayout(keys);
    keyGrid->addWidget(new QLabel(QStringLiteral("Prefix:"), keys), 0, 0);
    PrefixEdit = new QLineEdit(keys);
    PrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    // The edit field accepts as many characters as storeKeyMarks keeps, so the cut made there does
    // not shorten what was typed.
    PrefixEdit->setMaxLength(static_cast<int>(kKeyMarkLength));
    keyGrid->addWidget(PrefixEdit, 0, 1);
    keyGrid->addWidget(new QLabel(QStringLiteral("Suffix:"), keys), 1, 0);
    SuffixEdit = new QLineEdit(keys);
    SuffixEdit->setObjectName(QStringLiteral("SuffixEdit"));
    SuffixEdit->setMaxLength(static_cast<int>(kKeyMarkLength));
    keyGrid->addWidget(SuffixEdit, 1, 1);
    language->addWidget(keys, 1, 1);
    DataTypesLabel = new QLabel(QStringLiteral("Data Types:"), LanguageTab);
    language->addWidget(DataTypesLabel, 0, 2);
    // One grid row for each slot of the language's data types. Rows are not added later, so the
    // row count stays equal to the slot count.
    DataTypesGrid = new QTableWidget(static_cast<int>(kDataTypeSlots), 1, LanguageTab);
    DataTypesGrid->setObjectName(QStringLiteral("DataTypesGrid"));
    DataTypesGrid->horizontalHeader()->hide();
    DataTypesGrid->horizontalHeader()->setStretchLastSection(true);
    language->addWidget(DataTypesGrid, 1, 2, 3, 1);
    RootPathLabel = new QLabel(QStringLiteral("Root Paths:"), LanguageTab);
    language->addWidget(RootPathLabel, 4, 0);
    RootPathMemo = new QPlainTextEdit(LanguageTab);
    RootPathMemo->setObjectName(QStringLiteral("RootPathMemo"));
    RootPathMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    language->addWidget(RootPathMemo, 5, 0, 1, 2);
    auto *rootButtons = new QVBoxLayout;
    PickPathBtn = button(LanguageTab, "PickPathBtn", "Pick");
    JavaRootPathHelpBtn = button(LanguageTab, "JavaRootPathHelpBtn", "?");
    rootButtons->addWidget(PickPathBtn);
    rootButtons->addWidget(JavaRootPathHelpBtn);
    rootButtons->addStretch();
    language->addLayout(rootButtons, 5, 2);
    Pages->addTab(LanguageTab, QStringLiteral("Language"));

    // Namespace
    NamespaceTab = new QWidget(Pages);
    NamespaceTab->setObjectName(QStringLiteral("NamespaceTab"));
    auto *ns = new QVBoxLayout(NamespaceTab);
    auto *baseRow = new QHBoxLayout;
    CodeBaseBtn = button(NamespaceTab, "CodeBaseBtn", "Code Base");
    CodeBaseLabel = new QLabel(NamespaceTab);
    CodeBaseLabel->setObjectName(QStringLiteral("CodeBaseLabel"));
    baseRow->addWidget(CodeBaseBtn);
    baseRow->addWidget(CodeBaseLabel, 1);
    ns->addLayout(baseRow);
    CodeFolderGrid = new QTableView(NamespaceTab);
    CodeFolderGrid->setObjectName(QStringLiteral("CodeFolderGrid"));
    GridModel = new NamespaceGridModel(fGrid, CodeFolderGrid);
    // The model has to be attached before the sections are sized, because the header has no
    // columns until then and setSectionResizeMode needs column 1 to exist.
    CodeFolderGrid->setModel(GridModel);
    CodeFolderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CodeFolderGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CodeFolderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CodeFolderGrid->verticalHeader()->setDefaultSectionSize(18);
    CodeFolderGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c = 2; c <= 5; ++c)
        CodeFolderGrid->setColumnWidth(c, 18);
    CodeFolderGrid->setColumnWidth(0, 101);
    CodeFolderGrid->setMinimumSize(520, 240);
    ns->addWidget(CodeFolderGrid);
    auto *nsButtons = new QHBoxLayout;
    NewBtn = button(NamespaceTab, "NewBtn", "New");
    AddBtn = button(NamespaceTab, "AddBtn", "Pick");
    EditBtn = button(NamespaceTab, "EditBtn", "Edit");
    DeleteBtn = button(NamespaceTab, "DeleteBtn", "Delete");
    for (QPushButton *b : {NewBtn, AddBtn, EditBtn, DeleteBtn})
        nsButtons->addWidget(b);
    nsButtons->addStretch();
    nsButtons->addWidget(new QLabel(QStringLiteral("Show:"), NamespaceTab));
    ShowPathBtn = new QRadioButton(QStringLiteral("Path"), NamespaceTab);
    ShowPathBtn->setObjectName(QStringLiteral("ShowPathBtn"));
    ShowDescriptionBtn = new QRadioButton(QStringLiteral("Description"), NamespaceTab);
    ShowDescriptionBtn->setObjectName(QStringLiteral("ShowDescriptionBtn"));
    nsButtons->addWidget(ShowPathBtn);
    nsButtons->addWidget(ShowDescriptionBtn);
    ns->addLayout(nsButtons);
    Pages->addTab(NamespaceTab, QStringLiteral("Namespace"));

    // SQL
    SQLTab = new QWidget(Pages);
    SQLTab->setObjectName(QStringLiteral("SQLTab"));
    auto *sql = new QGridLayout(SQLTab);
    auto *sqlBoxes = new QVBoxLayout;
    const std::pair<const char *, const char *> sqlBoxNames[] = {{"UnderscoresCheckBox", "Underscores Between Words"},
                                                                 {"RemoveVowelsCheckBox", "Remove Lowercase Vowels"},
                                                                 {"CapitalizeCheckBox", "Capitalize"},
                                                                 {"SevenBitCheckBox", "7-Bit Ascii"},
                                                                 {"RegenerateCheckBox",
                                                                  "Regenerate if Entity or Attribute Name Changes"}};
    // addBox first puts the box into the tab's grid layout. Adding it to sqlBoxes then moves it,
    // since Qt keeps a widget in one layout at a time.
    for (const auto &[name, caption] : sqlBoxNames)
        sqlBoxes->addWidget(addBox(SQLTab, name, caption));
    sql->addLayout(sqlBoxes, 0, 0, 1, 4);
    sql->addWidget(new QLabel(QStringLiteral("Translate characters:"), SQLTab), 1, 0);
    TranslateFromEdit = new QLineEdit(SQLTab);
    TranslateFromEdit->setObjectName(QStringLiteral("TranslateFromEdit"));
    TranslateFromEdit->setMaxLength(10);
    sql->addWidget(TranslateFromEdit, 1, 1);
    sql->addWidget(new QLabel(QStringLiteral("to:"), SQLTab), 1, 2);
    TranslateToEdit = new QLineEdit(SQLTab);
    TranslateToEdit->setObjectName(QStringLiteral("TranslateToEdit"));
    TranslateToEdit->setMaxLength(10);
    sql->addWidget(TranslateToEdit, 1, 3);
    sql->addWidget(new QLabel(QStringLiteral("Truncate to:"), SQLTab), 2, 0);
    TruncateSpin = new QSpinBox(SQLTab);
    TruncateSpin->setObjectName(QStringLiteral("TruncateSpin"));
    // The spin box clamps whatever Init sets to this range, so a stored length of 0 would be shown
    // as 1.
    TruncateSpin->setRange(1, 100);
    sql->addWidget(TruncateSpin, 2, 1);
    sql->addWidget(new QLabel(QStringLiteral("characters"), SQLTab), 2, 2);
    sql->addWidget(new QLabel(QStringLiteral("Routine Template:"), SQLTab), 3, 0);
    RoutineTemplateMemo = new QPlainTextEdit(SQLTab);
    RoutineTemplateMemo->setObjectName(QStringLiteral("RoutineTemplateMemo"));
    sql->addWidget(RoutineTemplateMemo, 4, 0, 1, 4);
    sql->addWidget(new QLabel(QStringLiteral("Trigger Template:"), SQLTab), 5, 0);
    TriggerTemplateMemo = new QPlainTextEdit(SQLTab);
    TriggerTemplateMemo->setObjectName(QStringLiteral("TriggerTemplateMemo"));
    sql->addWidget(TriggerTemplateMemo, 6, 0, 1, 4);
    RegenerateAllBtn = button(SQLTab, "RegenerateAllBtn", "Regenerate All");
    sql->addWidget(RegenerateAllBtn, 7, 0);
    Pages->addTab(SQLTab, QStringLiteral("SQL"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = button(this, "OKBtn", "OK");
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", "Cancel");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // DoEditBtn and DeleteBtnClick run their dialogs through these two members and not through
    // exec directly, so another way of answering them can be assigned without touching the
    // handlers.
    RunEditDialog = [](TEditCodeFolderDlg &dialog) { return runModal(dialog); };
    RunChangeDialog = [](TNamespaceChangeDlg &dialog) { return runModal(dialog); };

    connect(LanguageListBox, &QListWidget::currentRowChanged, this, [this] { LanguageListBoxClick(); });
    connect(PickPathBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::PickPathBtnClick);
    connect(JavaRootPathHelpBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::JavaRootPathHelpBtnClick);
    connect(RegenerateAllBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::RegenerateAllBtnClick);
    connect(FontButton, &QPushButton::clicked, this, &TDictDocumentDefaults::FontButtonClick);
    connect(CustomDetailsBitBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::CustomDetailsBitBtnClick);
    connect(CodeBaseBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::CodeBaseBtnClick);
    connect(NewBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::NewBtnClick);
    connect(AddBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::DeleteBtnClick);
    // One connection is enough for both radio buttons: they exclude each other, so choosing
    // ShowDescriptionBtn also toggles ShowPathBtn.
    connect(ShowPathBtn, &QRadioButton::toggled, this, [this] { PathDescriptionSelectionChanged(); });
    connect(CodeFolderGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { CodeFolderGridClick(index.row(), index.column()); });
    // An unnamed row cannot be edited. SetBtnEnables has already disabled EditBtn for it, so the
    // button's state serves as the test here too.
    connect(CodeFolderGrid, &QTableView::doubleClicked, this, [this] {
        if (EditBtn->isEnabled())
            EditBtnClick();
    });
    // Rows are dragged by their numbers; the grid, not the header, keeps the order.
    CodeFolderGrid->verticalHeader()->setSectionsMovable(true);
    // Dragging row 4 to position 1 makes the header swap its sections visually. That move is
    // undone and fGrid.MoveRow(4, 1) moves the data instead, so visual positions and grid row
    // numbers stay the same thing. Without the undo, the next drag would report positions that no
    // longer match the grid's rows.
    connect(CodeFolderGrid->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        QHeaderView *header = CodeFolderGrid->verticalHeader();
        {
            // moveSection emits sectionMoved itself, so without the blocker the undo would enter
            // this handler again.
            const QSignalBlocker quiet(header);
            header->moveSection(to, from);
        }
        fGrid.MoveRow(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        RefreshGrid();
        SelectRow(to);
    });
    connect(CodeFolderGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
    connect(OKBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDictDocumentDefaults::CancelBtnClick);
}

// Finds the list row for a stored code, for example 9 for Fortran gives row 3. A code missing from
// the list gives -1, which Qt takes as no current row.
int TDictDocumentDefaults::ItemIndexOfLanguage(std::int16_t language)
{
    for (int i = 0; i < static_cast<int>(std::size(kLanguageItems)); ++i)
        if (kLanguageItems[i].code == language)
            return i;
    return -1;
}

// The inverse of ItemIndexOfLanguage. A row outside the list, including the -1 of an empty
// selection, gives 0, which callers treat as no language chosen.
std::int16_t TDictDocumentDefaults::LanguageOfItemIndex(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kLanguageItems)) ? kLanguageItems[index].code : 0;
}

void TDictDocumentDefaults::SetItemIndexFromLanguage()
{
    // Setting the row would otherwise run LanguageListBoxClick. During Init that would store the
    // still unfilled prefix, suffix and data type widgets into the document's settings before they
    // were loaded.
    const QSignalBlocker quiet(LanguageListBox);
    const int index = ItemIndexOfLanguage(fLanguage);
    LanguageListBox->setCurrentRow(index);
    if (index < 0)
        LanguageListBox->clearSelection();
}

void TDictDocumentDefaults::SetLanguageFromItemIndex()
{
    // A code the list does not offer stays until the user picks an item.
    if (const std::int16_t code = LanguageOfItemIndex(LanguageListBox->currentRow()); code != 0)
        fLanguage = code;
}

// Loads everything from the document, and must run before the dialog is shown. The document has to
// outlive the dialog, since its address is kept and used by the handlers.
void TDictDocumentDefaults::Init(TDataDoc &document)
{
    LastError = 0;
    fDocument = &document;
    const DictDocState &state = document.fState;
    const DDDefaultsRec &defaults = document.fDefaults;
    Box("ConfirmDeletesCheckBox")->setChecked(state.ConfirmDeletes);
    Box("UnsavedEntryWarningCheckBox")->setChecked(state.UnsavedEntryWarning);
    Box("PasteTemplateCheckBox")->setChecked(state.PasteTemplate);
    Box("MergeDialogsCheckBox")->setChecked(state.MergeDialogs);
    Box("PreferAttributeEntriesCheckBox")->setChecked(defaults.PreferAttributeEntries);
    Box("CaseSensitiveCheckBox")->setChecked(state.CaseSensitive);
    Box("EnhancedDataModelCheckBox")->setChecked(defaults.EnhancedDataModel);
    // Changing the case rule or the data model under existing entries would leave their keys
    // and details in the other form.
    const bool empty = state.NumberOfEntries == 0;
    // OKBtnClick looks at whether these boxes are enabled before it stores them, so disabling them
    // here also protects the stored values once the dictionary has entries.
    Box("CaseSensitiveCheckBox")->setEnabled(empty);
    Box("EnhancedDataModelCheckBox")->setEnabled(empty);
    Box("EnhancedDataModelCheckBox")->setVisible(Options().ShowDataModels);
    (state.PercentKeywordStyle ? PercentKeywordBtn : ColonKeywordBtn)->setChecked(true);
    TeamGroup->setVisible(document.IsTeamDocument());
    Box("SaveHistoryCheckBox")->setChecked(state.SaveHistory);
    Box("MonitorStatusCheckBox")->setChecked(state.MonitorStatus);
    (defaults.AutoRenameEntries ? AutoRenameBtn : PromptRenameBtn)->setChecked(true);
    // Font, size and detail templates are held as copies. The buttons for them change the copies,
    // which reach the document when OKBtnClick stores them.
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
    fDetailTemplates = state.DetailTemplate;

    fLanguage = defaults.Language;
    SetItemIndexFromLanguage();
    SetRootPathEnables();
    // A language without settings gives a null pointer, and the prefix and suffix fields are then
    // left as they are.
    if (const LanguageSettingsRec *settings = document.LanguageSettings(fLanguage)) {
        PrefixEdit->setText(text(settings->KeyPrefix));
        SuffixEdit->setText(text(settings->KeySuffix));
    }
    LoadDataTypesGrid();
    QStringList roots;
    // Empty slots are skipped, so the memo shows the used paths as consecutive lines.
    // storeRootPaths packs them in the same way.
    for (const RootPathRec &root : document.fRootPaths)
        if (!root.WindowsPath.empty())
            roots << text(root.WindowsPath);
    RootPathMemo->setPlainText(roots.join(QLatin1Char('\n')));

    Box("UnderscoresCheckBox")->setChecked(defaults.SQLNamesUnderscoreBetweenWords);
    Box("RemoveVowelsCheckBox")->setChecked(defaults.SQLNamesRemoveVowels);
    Box("CapitalizeCheckBox")->setChecked(defaults.SQLNamesCapitalize);
    Box("SevenBitCheckBox")->setChecked(defaults.SQLNames7BitAscii);
    Box("RegenerateCheckBox")->setChecked(defaults.SQLNamesRegenerate);
    TranslateFromEdit->setText(text(defaults.SQLNamesTranslateFrom));
    TranslateToEdit->setText(text(defaults.SQLNamesTranslateTo));
    TruncateSpin->setValue(defaults.SQLNamesTruncate);
    RoutineTemplateMemo->setPlainText(memoText(defaults.SQLProcedureTemplate));
    TriggerTemplateMemo->setPlainText(memoText(defaults.SQLTriggerTemplate));
    // removeTab takes the page out of the tab bar without deleting it, so the SQL widgets filled
    // above still exist. OKBtnClick tests the same option and leaves the SQL settings alone. The
    // index is negative if the page is already gone, for instance after an earlier Init.
    if (!Options().ShowDataModels) {
        const int at = Pages->indexOf(SQLTab);
        if (at >= 0)
            Pages->removeTab(at);
    }

    // Entry 0 of the namespaces holds the code base path. CodeBaseBtnClick overwrites it in the
    // document directly, so this copy is what CancelBtnClick puts back.
    fOldBasePath = document.fNamespaces.empty() ? std::string() : document.fNamespaces[0].WindowsPath;
    CodeBaseLabel->setText(text(fOldBasePath));
    fGrid.Load(document);
    fWasShowPath = fGrid.ShowPath();
    {
        // fWasShowPath is set before the buttons, and the signals are held back, so showing the
        // stored mode is not handled as a choice by the user.
        const QSignalBlocker a(ShowPathBtn);
        const QSignalBlocker b(ShowDescriptionBtn);
        (fWasShowPath ? ShowPathBtn : ShowDescriptionBtn)->setChecked(true);
    }
    fPendingRenames.clear();
    RefreshGrid();
    SelectRow(0);
    // 0 means no regeneration, 1 regenerates without force and 2 regenerates with force.
    // RegenerateAllBtnClick sets it and OKBtnClick acts on it.
    fRegenerateAll = 0;
}

// Follows fLanguage, so it has to be called after each change of language. The root path widgets
// appear for Java, and the data types disappear for PHP. Hidden widgets keep their contents, and
// the storing methods still read them.
void TDictDocumentDefaults::SetRootPathEnables()
{
    const bool java = fLanguage == kJava;
    for (QWidget *w : std::initializer_list<QWidget *>{RootPathLabel, RootPathMemo, PickPathBtn, JavaRootPathHelpBtn})
        w->setVisible(java);
    const bool php = fLanguage == kPHP;
    DataTypesLabel->setVisible(!php);
    DataTypesGrid->setVisible(!php);
}

void TDictDocumentDefaults::LoadDataTypesGrid()
{
    // clearContents empties the cells but keeps the rows. It comes before the null test, so a
    // language without settings shows an empty grid and not the types of the previous language.
    DataTypesGrid->clearContents();
    const LanguageSettingsRec *settings = fDocument ? fDocument->LanguageSettings(fLanguage) : nullptr;
    if (!settings)
        return;
    int row = 0;
    for (const std::string &type : settings->DataTypes)
        if (!type.empty())
            DataTypesGrid->setItem(row++, 0, new QTableWidgetItem(text(type)));
}

void TDictDocumentDefaults::StoreDataTypesGrid()
{
    LanguageSettingsRec *settings = fDocument ? fDocument->LanguageSettings(fLanguage) : nullptr;
    if (!settings)
        return;
    // The slots are emptied first and then filled without gaps. Rows holding "int", nothing and
    // "char" end up as slot 0 "int" and slot 1 "char", and the slots after them stay empty, so a
    // type deleted in the grid does not survive.
    settings->DataTypes.fill({});
    std::size_t slot = 0;
    for (int row = 0; row < DataTypesGrid->rowCount() && slot < kDataTypeSlots; ++row) {
        // A cell that was never filled has no item at all, so the null pointer counts as empty
        // text.
        const QTableWidgetItem *item = DataTypesGrid->item(row, 0);
        const std::string type = item ? dictDocumentDefaultsCut(bytes(item->text()), kDataTypeLength) : std::string();
        if (!type.empty())
            settings->DataTypes[slot++] = type;
    }
}

// Writes the language page's fields into the settings of fLanguage, whichever language that is at
// the moment. It must therefore run before fLanguage changes to another language.
void TDictDocumentDefaults::storeKeyMarks()
{
    LanguageSettingsRec *settings = fDocument ? fDocument->LanguageSettings(fLanguage) : nullptr;
    if (!settings)
        return;
    settings->KeyPrefix = dictDocumentDefaultsCut(bytes(PrefixEdit->text()), kKeyMarkLength);
    settings->KeySuffix = dictDocumentDefaultsCut(bytes(SuffixEdit->text()), kKeyMarkLength);
    StoreDataTypesGrid();
}

// Order matters here. Going from C/C++ to Java, the fields on screen still belong to code 1 and
// are stored there, then fLanguage becomes 3, and then the Java settings are loaded. Changing
// fLanguage first would write the C/C++ marks and types into the Java settings.
void TDictDocumentDefaults::LanguageListBoxClick()
{
    // A cleared selection also reaches this handler with row -1. It is ignored, so the current
    // language and its fields stay.
    if (!fDocument || LanguageOfItemIndex(LanguageListBox->currentRow()) == 0)
        return;
    storeKeyMarks();
    SetLanguageFromItemIndex();
    SetRootPathEnables();
    if (const LanguageSettingsRec *settings = fDocument->LanguageSettings(fLanguage)) {
        PrefixEdit->setText(text(settings->KeyPrefix));
        SuffixEdit->setText(text(settings->KeySuffix));
    }
    LoadDataTypesGrid();
}

void TDictDocumentDefaults::PickPathBtnClick()
{
    const std::optional<std::string> chosen = PickRecordedFolder({}, "The Java root paths");
    if (!chosen)
        return;
    // The chosen folder is added as a line of its own. A line end is put in first only when the
    // text does not already end with one, so no blank line arises.
    QString memo = RootPathMemo->toPlainText();
    if (!memo.isEmpty() && !memo.endsWith(QLatin1Char('\n')))
        memo += QLatin1Char('\n');
    RootPathMemo->setPlainText(memo + text(*chosen));
}

void TDictDocumentDefaults::JavaRootPathHelpBtnClick()
{
    const std::string help =
        "Define the file path specifications to each root folder containing your code.  "
        "Up to 100 root paths can be defined, one per line.  During code generation, "
        "package declarations (which reflect a partial path name) are constructed by "
        "subtracting a root path from the full file path of the class.  For the file "
        "c:\\java\\applet\\applet.java and the root path c:\\java, the package declaration is java.applet.";
    QMessageBox box(QMessageBox::Information, QStringLiteral("Help for Defining Java Paths: "), text(help),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("JavaRootPathHelp"));
    // Without interaction the box is built but not run, so nothing waits for an answer.
    if (Interactive)
        box.exec();
}

void TDictDocumentDefaults::RegenerateAllBtnClick()
{
    // Nothing is regenerated here; the answer is kept for OKBtnClick. Yes gives 2 (forced), No
    // gives 1 (not forced) and Cancel gives 0, which also takes back an earlier answer.
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kRegeneratePhysicalNames, yes, cancel);
    fRegenerateAll = cancel ? 0 : yes ? 2 : 1;
}

void TDictDocumentDefaults::FontButtonClick()
{
    // The font dialog works on local copies, so refusing it leaves the earlier choice in place.
    std::int16_t size = fTextSize;
    std::string name = fTextFont;
    if (AskDefaultFont(size, name)) {
        fTextSize = size;
        fTextFont = name;
    }
}

void TDictDocumentDefaults::CustomDetailsBitBtnClick()
{
    // The templates are edited in the dialog's own copy, and OKBtnClick moves that copy into the
    // document's state.
    if (fDocument)
        EditCustomTemplates(*fDocument, fDetailTemplates);
}

void TDictDocumentDefaults::storeRootPaths()
{
    // All slots are cleared before they are filled, so a line removed from the memo also
    // disappears from the document. Lines are trimmed and blank ones take no slot: a path, a blank
    // line and another path fill slots 0 and 1. Lines beyond the last slot are dropped.
    for (RootPathRec &root : fDocument->fRootPaths)
        root.WindowsPath.clear();
    std::size_t slot = 0;
    for (const QString &line : RootPathMemo->toPlainText().split(QLatin1Char('\n'))) {
        const std::string path = dictDocumentDefaultsCut(TablePathCase(bytes(line.trimmed())), kRootPathLength);
        if (path.empty())
            continue;
        if (slot >= fDocument->fRootPaths.size())
            break;
        fDocument->fRootPaths[slot++].WindowsPath = path;
    }
}

// Called when data models are shown, as the page is otherwise removed. Texts are cut to their
// record lengths after conversion to bytes.
void TDictDocumentDefaults::storeSQLTab()
{
    DDDefaultsRec &d = fDocument->fDefaults;
    d.SQLNamesUnderscoreBetweenWords = Box("UnderscoresCheckBox")->isChecked();
    d.SQLNamesRemoveVowels = Box("RemoveVowelsCheckBox")->isChecked();
    d.SQLNamesCapitalize = Box("CapitalizeCheckBox")->isChecked();
    d.SQLNames7BitAscii = Box("SevenBitCheckBox")->isChecked();
    d.SQLNamesRegenerate = Box("RegenerateCheckBox")->isChecked();
    d.SQLNamesTranslateFrom = dictDocumentDefaultsCut(bytes(TranslateFromEdit->text()), 10);
    d.SQLNamesTranslateTo = dictDocumentDefaultsCut(bytes(TranslateToEdit->text()), 10);
    d.SQLNamesTruncate = static_cast<std::int16_t>(TruncateSpin->value());
    d.SQLProcedureTemplate = dictDocumentDefaultsCut(storedMemoText(RoutineTemplateMemo), kSQLTemplateLength);
    d.SQLTriggerTemplate = dictDocumentDefaultsCut(storedMemoText(TriggerTemplateMemo), kSQLTemplateLength);
}

// Carries out the queued renames in the order they were made, because a later one can build on an
// earlier one. With entries ticked in both, A to B followed by B to C brings an entry of A to C;
// the other way round it would stop at B.
void TDictDocumentDefaults::applyPendingRenames()
{
    if (fPendingRenames.empty())
        return;
    // The progress window and wait cursor need a running application and a user. Without them the
    // renames are still done, just silently.
    const bool shown = Interactive && QApplication::instance();
    if (shown) {
        TProgressDlg *progress = ShowPleaseWait();
        progress->SetLabel(QStringLiteral("Renaming Namespace"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The progress window is reached through a global pointer, so it is tested at each message and
    // a message without a window is dropped.
    const NamespaceRenameProgress say = [shown](const std::string &message) {
        if (shown && ProgressDlg)
            ProgressDlg->SetMessage(text(message));
    };
    for (const NamespaceRenameRequest &request : fPendingRenames)
        RenameNamespace(*fDocument, request, say);
    // Emptied so that the same renames cannot be applied a second time.
    fPendingRenames.clear();
    if (shown) {
        QApplication::restoreOverrideCursor();
        ClosePleaseWait();
    }
}

// Goes through the ids from 1 to MaxID and skips those without an entry. For a team document, a
// change record is added just for entries whose name UpdatePhysicalName reports as updated. The
// entry open in the form is shown again at the end, since its physical name may have changed
// underneath it.
void TDictDocumentDefaults::regeneratePhysicalNames()
{
    const bool force = fRegenerateAll == 2;
    DictionaryTeamApi *team = fDocument->IsTeamDocument() ? fDocument->TeamApi() : nullptr;
    // Regenerating on request: the dictionary's own "Regenerate" switch does not hold it back.
    for (std::int32_t id = 1; id <= fDocument->MaxID(); ++id) {
        const TDDEntry *entry = fDocument->EntryAt(id);
        if (!entry)
            continue;
        if (UpdatePhysicalName(*fDocument, entry->Name, force, true) && team)
            team->AddChangeRec(DictionaryTeamApi::kChanged, id);
    }
    if (fDocument->CurrentEntryID != 0)
        if (TDDEntry *current = fDocument->EntryAt(fDocument->CurrentEntryID))
            fDocument->ShowEntryInForm(*current);
}

// Does nothing for a document that is not a team document. An open team session is preferred; the
// command hook is the fallback if it is registered. The time stamp choice reaches the session
// alone, because the hook takes no such argument.
void TDictDocumentDefaults::writeTeam(bool bumpTimeStamp)
{
    if (!fDocument || !fDocument->IsTeamDocument())
        return;
    if (DictionaryTeamSessionApi *session = fDocument->TeamSession())
        session->WriteCommon(bumpTimeStamp);
    else if (DictionaryCommandHooks.WriteTeamCommon.Available())
        DictionaryCommandHooks.WriteTeamCommon(*fDocument);
}

void TDictDocumentDefaults::OKBtnClick()
{
    // fClosed lets the closing work run once, whichever of OK and Cancel comes first.
    if (!fDocument || fClosed)
        return;
    fClosed = true;
    TDataDoc &doc = *fDocument;
    DictDocState &state = doc.fState;
    DDDefaultsRec &defaults = doc.fDefaults;
    const bool team = doc.IsTeamDocument();
    // A message is held back until the settings are stored. At most one can arise, because the
    // protection messages and the monitoring warning belong to different branches.
    MessageNumber pending = 0;
    // 1
    if (!team)
        doc.BumpChangeCount();
    // 2
    bool stored = false;
    // A protected document takes none of the dialog's settings, and the queued renames are dropped
    // with them. For a team document the flag is cleared as well, so a later attempt is not
    // stopped by it. The dialog still closes through the common steps below.
    if (state.isProtected) {
        if (team) {
            state.isProtected = false;
            pending = kProtectedTeam;
        } else {
            pending = kReadOnlyDocument;
        }
        fPendingRenames.clear();
    } else {
        // Remembers that the settings were written, because regenerating names further down must
        // not happen for a protected document.
        stored = true;
        // 3
        state.DetailTemplate = fDetailTemplates;
        // 4
        state.UnsavedEntryWarning = Box("UnsavedEntryWarningCheckBox")->isChecked();
        state.ConfirmDeletes = Box("ConfirmDeletesCheckBox")->isChecked();
        state.PercentKeywordStyle = PercentKeywordBtn->isChecked();
        state.PasteTemplate = Box("PasteTemplateCheckBox")->isChecked();
        // The box is enabled only for a dictionary without entries, so the case rule of existing
        // entries stays as it is.
        if (Box("CaseSensitiveCheckBox")->isEnabled())
            state.CaseSensitive = Box("CaseSensitiveCheckBox")->isChecked();
        defaults.AutoRenameEntries = AutoRenameBtn->isChecked();
        // 5
        SetLanguageFromItemIndex();
        // CurrentLanguage is a global that has to follow the document's language, so both are set
        // together, and only on a real change.
        if (fLanguage != defaults.Language) {
            defaults.Language = fLanguage;
            CurrentLanguage = fLanguage;
        }
        // 6
        if (Options().ShowDataModels)
            storeSQLTab();
        // 7
        if (Box("EnhancedDataModelCheckBox")->isEnabled())
            defaults.EnhancedDataModel = Box("EnhancedDataModelCheckBox")->isChecked();
        defaults.PreferAttributeEntries = Box("PreferAttributeEntriesCheckBox")->isChecked();
        state.MergeDialogs = Box("MergeDialogsCheckBox")->isChecked();
        storeKeyMarks();
        // 8
        fGrid.SetShowPath(ShowPathBtn->isChecked());
        // The table is stored before the queued renames run, so the document already lists the new
        // namespace names when entries are moved to them.
        fGrid.Store(doc);
        applyPendingRenames();
        // 9
        storeRootPaths();
        // 10
        if (fTextSize > 0)
            SetEntryWindowFont(doc, fTextFont, fTextSize);
        state.SaveHistory = Box("SaveHistoryCheckBox")->isChecked();
        // 11
        if (team) {
            // The warning appears when monitoring goes from off to on, not when it was on already.
            // With monitoring off, the team window is refreshed if the hook for it is registered.
            const bool monitor = Box("MonitorStatusCheckBox")->isChecked();
            if (!state.MonitorStatus && monitor)
                pending = kMonitorWarning;
            state.MonitorStatus = monitor;
            if (!monitor && TeamHooks.RefreshTeamWindow.Available())
                TeamHooks.RefreshTeamWindow();
        }
        // 12
        UpdateCodeWindows(doc, true);
    }
    // 13
    if (pending != 0)
        showMessage(pending);
    RedrawDictionaryList(doc);
    // 14
    writeTeam(true);
    // 15
    if (stored && fRegenerateAll != 0)
        regeneratePhysicalNames();
    accept();
}

// Reached from the Cancel button and again from ShowDocumentDefaults for a dialog that was not
// accepted. Escape or the window's close button does not pass through CancelBtn, so the second
// call covers those, and fClosed keeps the restoring and the team write from happening twice.
void TDictDocumentDefaults::CancelBtnClick()
{
    if (fDocument && !fClosed) {
        fClosed = true;
        // Puts back the code base path that CodeBaseBtnClick may have changed in the document
        // itself.
        if (!fDocument->fNamespaces.empty())
            fDocument->fNamespaces[0].WindowsPath = fOldBasePath;
        fPendingRenames.clear();
        writeTeam(false);
    }
    reject();
}

// The Namespace tab -------------------------------------------------------------------------------------

int TDictDocumentDefaults::SelectedRow() const
{
    // With no current cell the first row stands in, so callers always get a row they can pass to
    // fGrid.
    const QModelIndex index = CodeFolderGrid->currentIndex();
    return index.isValid() ? index.row() : 0;
}

void TDictDocumentDefaults::SelectRow(int row)
{
    // Keeps the row within 0 and kRows - 1, so a position outside the table selects the nearest
    // end.
    row = std::clamp(row, 0, static_cast<int>(NamespaceGrid::kRows) - 1);
    CodeFolderGrid->setCurrentIndex(GridModel->index(row, 0));
    SetBtnEnables();
}

// Edit and Delete need a named row. This has to be called after each change of the selection or of
// the names, as SelectRow and RefreshGrid do.
void TDictDocumentDefaults::SetBtnEnables()
{
    const bool named = fGrid.HasName(static_cast<std::size_t>(SelectedRow()));
    EditBtn->setEnabled(named);
    DeleteBtn->setEnabled(named);
}

void TDictDocumentDefaults::RefreshGrid()
{
    // The row is read before the model is reset, because the reset loses the current index. The
    // position is kept, not the namespace, so after a sort or a removal another namespace may be
    // selected.
    const int row = SelectedRow();
    GridModel->Refresh();
    CodeFolderGrid->setCurrentIndex(GridModel->index(row, 0));
    SetBtnEnables();
}

// The new base goes straight into the document through this reference. The old value is copied
// first, because the comparison and the path adjustment below need both.
void TDictDocumentDefaults::CodeBaseBtnClick()
{
    if (!fDocument || fDocument->fNamespaces.empty())
        return;
    std::string &base = fDocument->fNamespaces[0].WindowsPath;
    const std::string oldBase = base;
    // Cancelling keeps the old base as it is recorded.
    const std::optional<std::string> chosen = PickRecordedFolder(ExpandToLocalPath(oldBase), "The code base folder");
    if (!chosen)
        return;
    // A path that is too long is refused as a whole and reported, since a shortened one would name
    // a different folder.
    if (chosen->size() > kNamespacePathLength) {
        ReportFolderTooLong(*chosen, "The code base folder");
        return;
    }
    base = TablePathCase(*chosen);
    CodeBaseLabel->setText(text(base));
    // Relative paths in the table are measured from the base. If the user agrees, they are
    // recalculated from the old base to the new one; otherwise they keep their text and refer to
    // the new base. Choosing the same folder again asks nothing.
    if (base != oldBase && AskYesNo(kAdjustRelativePaths)) {
        fGrid.AdjustRelativePaths(oldBase, base);
        RefreshGrid();
    }
}

// Lets the user pick the folder for one row. Gives true when the folder was taken into the row,
// and false on cancelling, on a row outside the table or when the grid refuses the folder.
bool TDictDocumentDefaults::PathBtnClick(std::size_t row)
{
    if (!fDocument || row >= NamespaceGrid::kRows)
        return false;
    const std::string base = fDocument->fNamespaces.empty() ? std::string() : fDocument->fNamespaces[0].WindowsPath;
    // A folder named for this machine is where to start; else the Windows form, made local.
    std::string start = fGrid.At(row)[NamespaceGrid::kLinuxPath];
    // The picker starts at the first of these that is there: the row's own local path, its Windows
    // path made absolute from the base, and the base itself.
    if (start.empty())
        start = fGrid.WindowsPath(row).empty() ? base : AbsoluteFromBase(fGrid.WindowsPath(row), base);
    const std::optional<std::string> chosen = PickRecordedFolder(ExpandToLocalPath(start),
                                                                 "The namespace's code folder");
    if (!chosen || !fGrid.TakeChosenFolder(row, *chosen, base))
        return false;
    RefreshGrid();
    return true;
}

namespace {

// Makes a row at the given position and presets its generate and visibility marks with "X", the
// mark the grid uses for yes. If the table has no room the user is told, nothing is inserted, and
// false tells the caller to stop.
bool insertNewRow(NamespaceGrid &grid, std::size_t row)
{
    if (!grid.InsertRow(row)) {
        CustomMessage = "The namespace table is full: it holds " + std::to_string(NamespaceGrid::kRows)
                        + " namespaces. Delete one before adding another.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    NamespaceGrid::Row &r = grid.At(row);
    r[NamespaceGrid::kGenerate] = "X";
    r[NamespaceGrid::kVisibleEntries] = "X";
    r[NamespaceGrid::kVisibleRqts] = "X";
    return true;
}

} // namespace

void TDictDocumentDefaults::AddBtnClick()
{
    const auto row = static_cast<std::size_t>(SelectedRow());
    if (!insertNewRow(fGrid, row))
        return;
    RefreshGrid();
    // The result is not looked at. The row's name decides whether it stays, so cancelling the
    // picker takes the unnamed new row out again.
    PathBtnClick(row);
    if (!fGrid.HasName(row))
        fGrid.RemoveRow(row);
    RefreshGrid();
}

void TDictDocumentDefaults::NewBtnClick()
{
    const auto row = static_cast<std::size_t>(SelectedRow());
    if (!insertNewRow(fGrid, row))
        return;
    // The proposed name goes into the row first, because DoEditBtn fills its dialog from the
    // cells.
    fGrid.At(row)[NamespaceGrid::kName] = fGrid.ProposeNewName();
    RefreshGrid();
    // DoEditBtn works on the selected row, so the new row has to be selected before the call. It
    // gives false when the edit dialog is cancelled, and the inserted row is then removed.
    SelectRow(static_cast<int>(row));
    if (!DoEditBtn(true))
        fGrid.RemoveRow(row);
    RefreshGrid();
}

// Editing an existing row asks how a changed name is to be carried on; a new row from NewBtnClick
// skips that question.
bool TDictDocumentDefaults::EditBtnClick()
{
    return DoEditBtn(false);
}

// Edits the selected row in a dialog and decides what a changed name means. Gives false only when
// the edit dialog was cancelled. True means it was accepted, even if the new name was then refused
// or the rename question was cancelled, both of which leave the cells as they were.
bool TDictDocumentDefaults::DoEditBtn(bool autoConfirmRename)
{
    const auto row = static_cast<std::size_t>(SelectedRow());
    NamespaceGrid::Row &cells = fGrid.At(row);
    TEditCodeFolderDlg *dialog = nullptr;
    std::unique_ptr<TEditCodeFolderDlg> owner(CreateDialogForm(dialog, this));
    dialog->fDataDoc = fDocument;
    dialog->NamespaceEdit->setText(text(cells[NamespaceGrid::kName]));
    dialog->DescriptionEdit->setPlainText(text(fGrid.Description(row)));
    dialog->PathLabel->setText(text(fGrid.WindowsPath(row)));
    // The dialog offers the access columns as one choice, so the column marked "X" is passed on as
    // its column number.
    for (int c = int{NamespaceGrid::kNoCode}; c <= int{NamespaceGrid::kGenerate}; ++c)
        if (cells[static_cast<std::size_t>(c)] == "X")
            dialog->SetAccessColumn(c);
    if (!RunEditDialog(*dialog))
        return false;

    // This has to be a copy, since writeBack overwrites the cell while the rename request still
    // needs the old name.
    const std::string oldName = cells[NamespaceGrid::kName];
    const std::string newName = dictDocumentDefaultsCut(bytes(dialog->NamespaceEdit->text()), kNamespaceNameLength);
    // Shared by the branches that accept the edit. Texts are cut to their stored lengths, and an
    // access column of 0 means none was chosen, which leaves the marks alone.
    const auto writeBack = [&] {
        cells[NamespaceGrid::kName] = newName;
        fGrid.SetDescription(row, dictDocumentDefaultsCut(bytes(dialog->DescriptionEdit->toPlainText()), 225));
        fGrid.SetWindowsPath(row, dictDocumentDefaultsCut(bytes(dialog->PathLabel->text()), kNamespacePathLength));
        if (const int access = dialog->AccessColumn(); access != 0)
            fGrid.SetAccess(row, static_cast<std::size_t>(access));
    };
    // Four cases: an unchanged name is just written; a name another row uses is refused; a new or
    // previously unnamed row is written without a question, as there is no old name to carry over;
    // any other change asks where the new name should be applied.
    if (newName == oldName) {
        writeBack();
    } else if (fGrid.NamespaceInUse(newName)) {
        showMessage(kNamespaceUsed);
    } else if (autoConfirmRename || oldName.empty()) {
        writeBack();
    } else {
        TNamespaceChangeDlg *change = nullptr;
        std::unique_ptr<TNamespaceChangeDlg> changeOwner(CreateDialogForm(change, this));
        if (RunChangeDialog(*change)) {
            NamespaceRenameRequest request{oldName, newName, change->DoRenameEntries->isChecked(),
                                           change->DoRenameRqts->isChecked(), change->DoRenameObjects->isChecked()};
            // With no box ticked nothing is queued, and the name changes in the table alone.
            // Otherwise the rename waits for OK, so cancelling the whole dialog leaves the entries
            // untouched by it.
            if (request.DoRenameEntries || request.DoRenameRqts || request.DoRenameObjects)
                fPendingRenames.push_back(request);
            writeBack();
        }
    }
    RefreshGrid();
    return true;
}

void TDictDocumentDefaults::DeleteBtnClick()
{
    const auto row = static_cast<std::size_t>(SelectedRow());
    if (!fGrid.HasName(row))
        return;
    TNamespaceChangeDlg *change = nullptr;
    std::unique_ptr<TNamespaceChangeDlg> owner(CreateDialogForm(change, this));
    if (!RunChangeDialog(*change))
        return;
    // The empty new name asks for the namespace to be taken away from the names that use it. The
    // request is built before RemoveRow, because the old name is read from the row that is about
    // to go.
    NamespaceRenameRequest request{fGrid.At(row)[NamespaceGrid::kName],
                                   {},
                                   change->DoRenameEntries->isChecked(),
                                   change->DoRenameRqts->isChecked(),
                                   change->DoRenameObjects->isChecked()};
    if (request.DoRenameEntries || request.DoRenameRqts || request.DoRenameObjects)
        fPendingRenames.push_back(request);
    fGrid.RemoveRow(row);
    RefreshGrid();
}

// A click on an access column of a named row sets that access at once, without the edit dialog.
// Clicks elsewhere just update the buttons for the selected row.
void TDictDocumentDefaults::CodeFolderGridClick(int row, int column)
{
    if (row < 0)
        return;
    if (column >= int{NamespaceGrid::kNoCode} && column <= int{NamespaceGrid::kGenerate}
        && fGrid.HasName(static_cast<std::size_t>(row))) {
        fGrid.SetAccess(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
        // RefreshGrid is not used here because it moves the current cell to column 0. Setting the
        // index by hand keeps it on the clicked column.
        GridModel->Refresh();
        CodeFolderGrid->setCurrentIndex(GridModel->index(row, column));
    }
    SetBtnEnables();
}

void TDictDocumentDefaults::SortByColumn(int column)
{
    // The grid takes an unsigned column, so a negative one is turned away before the conversion.
    if (column < 0)
        return;
    fGrid.SortByColumn(static_cast<std::size_t>(column));
    RefreshGrid();
}

void TDictDocumentDefaults::PathDescriptionSelectionChanged()
{
    const bool showPath = ShowPathBtn->isChecked();
    // The mode is compared with the last one shown, so a toggle that changes nothing does not
    // reset the model.
    if (showPath == fWasShowPath)
        return;
    fWasShowPath = showPath;
    fGrid.SetShowPath(showPath);
    RefreshGrid();
}

// Opening ---------------------------------------------------------------------------------------------

void ShowDocumentDefaults(TDictDoc &document)
{
    // Both tests must hold: the object has to be a TDataDoc, and the document has to report itself
    // as a data dictionary. Anything else goes to the requirement defaults at the end.
    if (auto *dictionary = dynamic_cast<TDataDoc *>(&document); dictionary && document.IsDataDictionary()) {
        TDictDocumentDefaults *dialog = nullptr;
        // CreateDialogForm also sets the plain pointer used below. The unique_ptr owns the dialog
        // and deletes it on return, after CancelBtnClick has done its part.
        std::unique_ptr<TDictDocumentDefaults> owner(CreateDialogForm(dialog));
        dialog->Init(*dictionary);
        if (dialog->exec() != QDialog::Accepted)
            dialog->CancelBtnClick();
        return;
    }
    ShowRequirementDefaults(document);
}

// Must be called before the dictionary's Document Defaults command can open this dialog, since
// that command reaches it through the hook.
void RegisterDocumentDefaultsDialogs()
{
    DictionaryCommandHooks.DocumentDefaults.Register(ShowDocumentDefaults);
}
