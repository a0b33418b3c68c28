/*
 * Edits a requirement's definition text as tabs: a grid of field and value rows for details, a
 * memo for longer text, and a scenario selector above the memo for the description. Init parses
 * fDefinitionStr, which must be set beforehand, either into fSections or, for a matrix view, into
 * fMyTemplateFields. ShowTab moves data between that model and the shared controls, saving the tab
 * being left before it loads the next one. OKBtnClick saves the tab on show and joins the model
 * back into fDefinitionStr. The flags fCtrlEnabled and fSettingCell keep the code's own changes to
 * the controls from being handled as user input.
 */
#include "requirements/dialogs/TNamedSectionDlg.h"

#include "runtime/services/ServiceSlot.h"
#include "app/tools/ToolCommands.h"
#include "dicttools/glossary/TGlossaryDlg.h"
#include "platform/CodePage.h"
#include "requirements/model/RequirementFieldText.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditControls.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shown by Init when parsing fails without having set a more specific LastError.
constexpr MessageNumber kInvalidFormat = 2755;
// Shown when typing into a cell is refused because its value has to come from the choices or a
// script.
constexpr MessageNumber kEnforcedChoice = 2833;
// Its text is the lead-in to which reportUndefined appends the field name.
constexpr MessageNumber kUndefinedField = 2834;

// Stored text breaks lines with a carriage return, the memo with a line feed; this converts for
// display and stored() converts back.
QString shown(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        if (c == '\r')
            c = '\n';
    return platform::fromCp1252(out);
}

// Inverse of shown(): "a\nb" from the memo becomes "a\rb". Memo text has to pass through here
// before it goes into a section or scenario.
std::string stored(const QString &text)
{
    std::string out = platform::toCp1252(text);
    for (char &c : out)
        if (c == '\n')
            c = '\r';
    return out;
}

// The second argument is a plain ASCII literal, so a section named "DETAILS" is treated like
// "Details".
bool sameIgnoringCase(const std::string &a, const char *b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const char *const kHelpText =
    "Your project isn't set up to use the Requirement Definition dialog.  The Definition field must be "
    "divided into sections: each begins with a line holding \"#\" and the section's name and ends with a "
    "line \"##\".  The \"Details\" section holds one field per line, its name, \":\" and its value.  "
    "For example:\n\n#Details\nPriority: High\nStatus: Proposed\n##\n#Description\nThe system shall ...\n##";

} // namespace

// Builds the controls and their connections; the tabs and their contents come with Init.
TNamedSectionDlg::TNamedSectionDlg(TRqtDoc &document, QWidget *parent) : QDialog(parent), fRqtDoc(document)
{
    setObjectName(QStringLiteral("NamedSectionDlg"));
    setWindowTitle(QStringLiteral("Requirement Definition"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    layout->addWidget(TabControl);

    auto *scenarioRow = new QHBoxLayout;
    ScenarioComboBox = new QComboBox(this);
    ScenarioComboBox->setObjectName(QStringLiteral("ScenarioComboBox"));
    ScenarioNameEdit = new QLineEdit(this);
    ScenarioNameEdit->setObjectName(QStringLiteral("ScenarioNameEdit"));
    ScenarioNewBtn = new QPushButton(QStringLiteral("New"), this);
    ScenarioNewBtn->setObjectName(QStringLiteral("ScenarioNewBtn"));
    ScenarioDeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    ScenarioDeleteBtn->setObjectName(QStringLiteral("ScenarioDeleteBtn"));
    scenarioRow->addWidget(ScenarioComboBox, 1);
    scenarioRow->addWidget(ScenarioNameEdit, 1);
    scenarioRow->addWidget(ScenarioNewBtn);
    scenarioRow->addWidget(ScenarioDeleteBtn);
    layout->addLayout(scenarioRow);

    StringGrid = new QTableWidget(0, 2, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->horizontalHeader()->setVisible(false);
    StringGrid->verticalHeader()->setVisible(false);
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    // Double click is left out of the edit triggers because it opens the choices of the row
    // instead of an editor.
    StringGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Lets eventFilter catch the right arrow key before the table uses it to move the current
    // cell.
    StringGrid->installEventFilter(this);
    layout->addWidget(StringGrid, 1);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Memo, 1);

    Message = new QLabel(QString::fromLatin1(kHelpText), this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWordWrap(true);
    layout->addWidget(Message, 1);

    ChoiceLabel1 = new QLabel(QStringLiteral("Double-click field value to present menu of choices or press ->, up or "
                                             "down arrows to select, then Enter"),
                              this);
    ChoiceLabel1->setObjectName(QStringLiteral("ChoiceLabel1"));
    ChoiceLabel1->setWordWrap(true);
    layout->addWidget(ChoiceLabel1);
    ChoicePopupMenu = new QMenu(this);
    ChoicePopupMenu->setObjectName(QStringLiteral("ChoicePopupMenu"));

    auto *buttons = new QHBoxLayout;
    GlossaryBtn = new QPushButton(QStringLiteral("Glossary"), this);
    GlossaryBtn->setObjectName(QStringLiteral("GlossaryBtn"));
    GlossaryBtn->setToolTip(QStringLiteral("Show glossary"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(GlossaryBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // OKBtnClick comes first, so fDefinitionStr is complete by the time exec() returns to the
    // caller.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The tab bar also emits this while tabs are added, removed or selected by code. The flag
    // keeps those signals from loading a tab in the middle of a rebuild.
    connect(TabControl, &QTabBar::currentChanged, this, [this](int index) {
        if (fCtrlEnabled)
            ShowTab(index);
    });
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { CheckFieldChoices(); });
    // The right mouse button offers the pressed row's choices as a double click does.
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex pressed = StringGrid->indexAt(at);
        if (!pressed.isValid())
            return;
        // CheckFieldChoices works on the current row, so the pressed cell has to become current
        // first.
        StringGrid->setCurrentCell(pressed.row(), pressed.column());
        CheckFieldChoices();
    });
    // This signal also fires for cells written by code; gridItemChanged tells the two apart by
    // fSettingCell.
    connect(StringGrid, &QTableWidget::cellChanged, this, &TNamedSectionDlg::gridItemChanged);
    connect(ScenarioComboBox, &QComboBox::currentIndexChanged, this, &TNamedSectionDlg::ScenarioComboBoxChange);
    connect(ScenarioNameEdit, &QLineEdit::textEdited, this, &TNamedSectionDlg::ScenarioNameEditChange);
    connect(ScenarioNewBtn, &QPushButton::clicked, this, &TNamedSectionDlg::ScenarioNewBtnClick);
    connect(ScenarioDeleteBtn, &QPushButton::clicked, this, &TNamedSectionDlg::ScenarioDeleteBtnClick);
    connect(GlossaryBtn, &QPushButton::clicked, this, [this] {
        if (TDataDoc *dictionary = CurrentDictionary()) {
            TGlossaryDlg glossary(this);
            // The text selected in the memo is handed to the glossary; without a selection it is
            // empty.
            glossary.Init(dictionary, platform::toCp1252(Memo->textCursor().selectedText()));
            glossary.exec();
        }
    });
    connect(Memo, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        const bool selection = Memo->textCursor().hasSelection();
        const std::pair<const char *, CommandNumber> items[] = {{"Undo", kUndoCmd},
                                                                {"Cu&t", kCutCmd},
                                                                {"&Copy", kCopyCmd},
                                                                {"&Paste", kPasteCmd},
                                                                {"Select &All", kSelectAllCmd}};
        for (const auto &[caption, number] : items) {
            QAction *action = menu.addAction(QString::fromLatin1(caption));
            // A plain copy for the lambda to capture, since it runs after the loop has moved on
            // and structured bindings can't be captured before C++20.
            const CommandNumber command = number;
            // Select All and Undo are always enabled, Cut and Copy need a selection, and Paste
            // needs text on the clipboard.
            action->setEnabled(command == kSelectAllCmd || command == kUndoCmd
                               || ((command == kCutCmd || command == kCopyCmd) && selection)
                               || (command == kPasteCmd && !QGuiApplication::clipboard()->text().isEmpty()));
            connect(action, &QAction::triggered, this, [this, command] { DoEditCommand(command, Memo); });
        }
        menu.exec(Memo->mapToGlobal(at));
    });
}

// Loads fDefinitionStr into the dialog. On failure it shows a message and returns false with tab
// handling still switched off, so the dialog should be run only after true.
bool TNamedSectionDlg::Init(const std::string &defaultField, bool basedOnMatrixView)
{
    fCtrlEnabled = false;
    fDefaultField = defaultField;
    fBasedOnMatrixView = basedOnMatrixView;
    GlossaryBtn->setEnabled(CurrentDictionary() != nullptr);
    LastError = 0;
    const bool ok = basedOnMatrixView ? DoInitBasedOnMatrixView() : DoInit();
    if (!ok) {
        // DoInit sets its own error for too many sections; a failure that left LastError at 0 gets
        // the general format message.
        if (LastError == 0)
            LastError = kInvalidFormat;
        ShowLastError();
        LastError = 0;
        return false;
    }
    fCtrlEnabled = true;
    return true;
}

// Shows one message per name. LastError goes back to 0 after each, so a notice is not left behind
// as an error.
void TNamedSectionDlg::reportUndefined(const std::vector<std::string> &names)
{
    for (const std::string &name : names) {
        std::string text;
        GetMessageText(kUndefinedField, text);
        CustomMessage = text + name;
        LastError = kCustomMessage;
        ShowLastInfo();
        LastError = 0;
    }
}

// Exactly one of grid and memo is visible afterwards. GetSection and GetSectionBasedOnMatrixView
// rely on this to know which control holds the data of the tab being left.
void TNamedSectionDlg::showGridOrMemo(bool grid)
{
    StringGrid->setVisible(grid);
    ChoiceLabel1->setVisible(grid);
    Memo->setVisible(!grid);
    Message->setVisible(false);
}

// Parses the definition into fSections and makes one tab per section, in the same order, so that a
// tab index is also an index into fSections.
bool TNamedSectionDlg::DoInit()
{
    std::vector<std::string> undefined;
    const SectionScan scan = ScanSections(fDefinitionStr, fRqtDoc.fTemplateFields, fSections, undefined);
    if (scan == SectionScan::TooMany) {
        CustomMessage = "INVALID FORMAT" + MessageSeparator + "The Definition holds more than "
                        + std::to_string(kMaxSections) + " sections; edit it in the Definition field.";
        LastError = kCustomMessage;
        return false;
    }
    if (scan != SectionScan::Ok)
        return false;
    reportUndefined(undefined);
    while (TabControl->count() > 0)
        TabControl->removeTab(0);
    for (const SectionRec &section : fSections)
        TabControl->addTab(platform::fromCp1252(section.Name));
    Memo->clear();
    // No sections is not a failure: the dialog opens with the help text alone, and OKBtnClick then
    // leaves the definition unchanged.
    if (fSections.empty()) {
        StringGrid->setVisible(false);
        Memo->setVisible(false);
        ChoiceLabel1->setVisible(false);
        Message->setVisible(true);
        for (QWidget *w : {static_cast<QWidget *>(ScenarioComboBox), static_cast<QWidget *>(ScenarioNameEdit),
                           static_cast<QWidget *>(ScenarioNewBtn), static_cast<QWidget *>(ScenarioDeleteBtn)})
            w->setVisible(false);
        return true;
    }
    // With no tab marked as shown, ShowTab skips its saving step; otherwise leftover control
    // contents would be written into the newly parsed sections.
    fShownTab = -1;
    ShowTab(0);
    honourDefaultField();
    return true;
}

// Here the tabs follow the fields used in the active view, not the sections of the text. The
// values live in fMyTemplateFields, and fSections carries just the tab names.
bool TNamedSectionDlg::DoInitBasedOnMatrixView()
{
    fMyTemplateFields = TemplateFieldsType{};
    CollectTemplateFields(fRqtDoc, {}, fMyTemplateFields, true, fDefinitionStr);
    fOriginalFieldCount = fMyTemplateFields.FieldCount;
    const TemplateFieldsType &all = fRqtDoc.fTemplateFields;
    // Fields no template defines are dropped, later ones moving up.
    std::vector<std::string> undefined;
    TemplateFieldsType kept;
    int keptOriginal = 0;
    // Field numbers start at 1 and the arrays at 0. If B of the fields A, B and C is undefined,
    // kept holds A and C, and the original count becomes 2.
    for (int i = 1; i <= fMyTemplateFields.FieldCount; ++i) {
        const std::size_t s = static_cast<std::size_t>(i - 1);
        if (FindTemplateField(all, fMyTemplateFields.FieldNames[s]) == 0) {
            undefined.push_back(fMyTemplateFields.FieldNames[s]);
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(kept.FieldCount++);
        kept.FieldNames[k] = fMyTemplateFields.FieldNames[s];
        kept.FieldTypes[k] = fMyTemplateFields.FieldTypes[s];
        kept.FieldValues[k] = fMyTemplateFields.FieldValues[s];
        ++keptOriginal;
    }
    reportUndefined(undefined);
    fMyTemplateFields = kept;
    fOriginalFieldCount = keptOriginal;
    bool anyDetail = false;
    std::vector<std::string> memoTabs;
    // The loop starts at field 2, as does the one in SetSectionBasedOnMatrixView; the two must
    // agree, or the details tab and its rows would no longer match.
    for (int i = 2; i <= all.FieldCount; ++i) {
        const std::size_t s = static_cast<std::size_t>(i - 1);
        if (!all.UsedInActiveView[s])
            continue;
        // Fields of the view that the requirement lacks are appended with an empty value so they
        // can be edited. They lie beyond fOriginalFieldCount: 3 own fields and 2 added ones give a
        // FieldCount of 5 with an original count of 3.
        if (FindTemplateField(fMyTemplateFields, all.FieldNames[s]) == 0
            && fMyTemplateFields.FieldCount < kMaxTemplateFields) {
            const std::size_t k = static_cast<std::size_t>(fMyTemplateFields.FieldCount++);
            fMyTemplateFields.FieldNames[k] = all.FieldNames[s];
            fMyTemplateFields.FieldTypes[k] = all.FieldTypes[s];
            fMyTemplateFields.FieldValues[k].clear();
        }
        // A memo field gets a tab of its own; all other fields share the details grid.
        if (all.FieldTypes[s] == IsMemo)
            memoTabs.push_back(all.FieldNames[s]);
        else
            anyDetail = true;
    }
    fSections.clear();
    if (anyDetail)
        fSections.push_back({"Details", {}});
    for (const std::string &name : memoTabs)
        fSections.push_back({name, {}});
    while (TabControl->count() > 0)
        TabControl->removeTab(0);
    for (const SectionRec &section : fSections)
        TabControl->addTab(platform::fromCp1252(section.Name));
    if (fSections.empty()) {
        StringGrid->setVisible(false);
        Memo->setVisible(false);
        Message->setVisible(true);
        return true;
    }
    fShownTab = -1;
    ShowTab(0);
    honourDefaultField();
    return true;
}

// Takes the user to the field the dialog was opened for: a tab of that exact name first, else a
// row of the grid. The name is cleared afterwards, so this happens once per Init.
void TNamedSectionDlg::honourDefaultField()
{
    if (fDefaultField.empty())
        return;
    for (std::size_t i = 0; i < fSections.size(); ++i) {
        if (fSections[i].Name == fDefaultField) {
            ShowTab(static_cast<int>(i));
            Memo->setFocus();
            ChoiceLabel1->setVisible(false);
            fDefaultField.clear();
            return;
        }
    }
    for (int row = 0; row < StringGrid->rowCount(); ++row) {
        if (const QTableWidgetItem *item = StringGrid->item(row, 0);
            item && platform::toCp1252(item->text()) == fDefaultField) {
            // Column 1 holds the value, so the user can start on it right away.
            StringGrid->setCurrentCell(row, 1);
            break;
        }
    }
    fDefaultField.clear();
}

// The one place where the shown tab changes, called both by Init and by clicks on the tab bar. It
// doesn't test fCtrlEnabled itself, so it also works while Init has that off.
void TNamedSectionDlg::ShowTab(int index)
{
    if (index < 0 || index >= static_cast<int>(fSections.size()))
        return;
    // The old state is restored at the end instead of simply setting true, because during Init the
    // flag has to stay false.
    const bool enabled = fCtrlEnabled;
    fCtrlEnabled = false;
    // The controls still hold the tab being left, so they are read before anything is loaded over
    // them. After a click the tab bar already shows the new index; fShownTab still names the old
    // one.
    if (fShownTab >= 0 && fShownTab != index) {
        if (fBasedOnMatrixView)
            GetSectionBasedOnMatrixView(fShownTab);
        else
            GetSection(fShownTab);
    }
    if (TabControl->currentIndex() != index)
        TabControl->setCurrentIndex(index);
    fShownTab = index;
    if (fBasedOnMatrixView)
        SetSectionBasedOnMatrixView(index);
    else
        SetSection(index);
    fCtrlEnabled = enabled;
}

// Replaces all rows and starts fCellBefore afresh with one entry per row, the value
// gridItemChanged puts back when it refuses an edit.
void TNamedSectionDlg::fillGrid(const std::vector<DetailRow> &rows)
{
    fSettingCell = true;
    StringGrid->setRowCount(static_cast<int>(rows.size()));
    fCellBefore.assign(rows.size(), {});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto *name = new QTableWidgetItem(platform::fromCp1252(rows[r].Field));
        // The name must stay as loaded, because rowField and the saving code find the field by
        // this text.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        StringGrid->setItem(static_cast<int>(r), 0, name);
        StringGrid->setItem(static_cast<int>(r), 1, new QTableWidgetItem(platform::fromCp1252(rows[r].Value)));
        fCellBefore[r] = rows[r].Value;
    }
    StringGrid->resizeColumnToContents(0);
    // A current cell is needed for the choices, which work on the current row; an empty grid has
    // none.
    if (!rows.empty())
        StringGrid->setCurrentCell(0, 1);
    fSettingCell = false;
}

// Reads the rows in display order. A missing cell counts as an empty string, so the row itself is
// kept.
std::vector<DetailRow> TNamedSectionDlg::gridRows() const
{
    std::vector<DetailRow> rows;
    for (int r = 0; r < StringGrid->rowCount(); ++r) {
        const QTableWidgetItem *name = StringGrid->item(r, 0);
        const QTableWidgetItem *value = StringGrid->item(r, 1);
        rows.push_back({name ? platform::toCp1252(name->text()) : std::string(),
                        value ? platform::toCp1252(value->text()) : std::string()});
    }
    return rows;
}

// Loads text into the memo. A section named "Description" is split into scenarios, and the memo
// then holds one of them at a time; other text is shown whole.
void TNamedSectionDlg::showMemo(const std::string &name, const std::string &text)
{
    fScenarioShown = sameIgnoringCase(name, "Description");
    for (QWidget *w : {static_cast<QWidget *>(ScenarioComboBox), static_cast<QWidget *>(ScenarioNameEdit),
                       static_cast<QWidget *>(ScenarioNewBtn), static_cast<QWidget *>(ScenarioDeleteBtn)})
        w->setVisible(fScenarioShown);
    if (!fScenarioShown) {
        Memo->setPlainText(shown(text));
        return;
    }
    if (!SplitScenarios(text, fScenarios)) {
        // Holds the list to kMaxScenarios entries, the same bound ScenarioNewBtnClick keeps.
        fScenarios.resize(kMaxScenarios);
    }
    // Refilling the box would emit index changes, and ScenarioComboBoxChange would then save the
    // previous tab's memo text into one of the new scenarios. Blocking the signals and the index
    // of -1 prevent that.
    fLastSelectedScenario = -1;
    ScenarioComboBox->blockSignals(true);
    ScenarioComboBox->clear();
    for (const SectionRec &scenario : fScenarios)
        ScenarioComboBox->addItem(platform::fromCp1252(scenario.Name));
    ScenarioComboBox->setCurrentIndex(0);
    ScenarioComboBox->blockSignals(false);
    fLastSelectedScenario = 0;
    ScenarioLoad();
}

// Not const: the scenario on show may have unsaved edits, so it is written back to fScenarios
// before the list is joined.
std::string TNamedSectionDlg::memoText()
{
    if (fScenarioShown) {
        ScenarioSave();
        return WithoutSectionEnds(JoinScenarios(fScenarios));
    }
    return WithoutSectionEnds(stored(Memo->toPlainText()));
}

// Loads a section into the grid or the memo, depending on its name; GetSection is its counterpart.
void TNamedSectionDlg::SetSection(int tab)
{
    const SectionRec &section = fSections[static_cast<std::size_t>(tab)];
    const bool details = sameIgnoringCase(section.Name, "Details");
    showGridOrMemo(details);
    if (details) {
        // Otherwise the flag of an earlier description tab would stay set while the grid is on
        // show.
        fScenarioShown = false;
        for (QWidget *w : {static_cast<QWidget *>(ScenarioComboBox), static_cast<QWidget *>(ScenarioNameEdit),
                           static_cast<QWidget *>(ScenarioNewBtn), static_cast<QWidget *>(ScenarioDeleteBtn)})
            w->setVisible(false);
        std::vector<DetailRow> rows;
        std::vector<std::string> undefined;
        if (!ParseDetailRows(section.Text, fRqtDoc.fTemplateFields, rows, undefined))
            rows.resize(kMaxDetailRows);
        reportUndefined(undefined);
        fillGrid(rows);
        return;
    }
    showMemo(section.Name, section.Text);
    // The first tab doesn't take the focus, which leaves it where it was when the dialog opens.
    if (tab > 0) {
        Memo->setFocus();
        ChoiceLabel1->setVisible(false);
    }
}

void TNamedSectionDlg::GetSection(int tab)
{
    SectionRec &section = fSections[static_cast<std::size_t>(tab)];
    // isVisibleTo asks whether the grid would show if the dialog did, so the answer also holds
    // while the dialog itself is not yet on screen.
    if (StringGrid->isVisibleTo(this))
        section.Text = JoinDetailRows(gridRows());
    else
        section.Text = memoText();
}

void TNamedSectionDlg::SetSectionBasedOnMatrixView(int tab)
{
    const SectionRec &section = fSections[static_cast<std::size_t>(tab)];
    const TemplateFieldsType &all = fRqtDoc.fTemplateFields;
    // The grid is for the "Details" tab that DoInitBasedOnMatrixView puts first; the test requires
    // that no template field has that name itself.
    const bool details = tab == 0 && section.Name == "Details" && FindTemplateField(all, "Details") == 0;
    showGridOrMemo(details);
    if (details) {
        std::vector<DetailRow> rows;
        for (int i = 2; i <= all.FieldCount; ++i) {
            const std::size_t s = static_cast<std::size_t>(i - 1);
            if (!all.UsedInActiveView[s] || all.FieldTypes[s] == IsMemo)
                continue;
            // The result is a number from 1, or 0 for a field that isn't there, which gives a row
            // with an empty value.
            const int own = FindTemplateField(fMyTemplateFields, all.FieldNames[s]);
            rows.push_back({all.FieldNames[s],
                            own ? fMyTemplateFields.FieldValues[static_cast<std::size_t>(own - 1)] : std::string()});
        }
        fillGrid(rows);
        return;
    }
    const int own = FindTemplateField(fMyTemplateFields, section.Name);
    showMemo(section.Name, own ? fMyTemplateFields.FieldValues[static_cast<std::size_t>(own - 1)] : std::string());
}

// Writes the controls back into the field values by name, not by row position. Names not found in
// fMyTemplateFields are passed over.
void TNamedSectionDlg::GetSectionBasedOnMatrixView(int tab)
{
    if (StringGrid->isVisibleTo(this)) {
        for (const DetailRow &row : gridRows())
            if (const int own = FindTemplateField(fMyTemplateFields, row.Field))
                fMyTemplateFields.FieldValues[static_cast<std::size_t>(own - 1)] = row.Value;
        return;
    }
    const std::string &name = fSections[static_cast<std::size_t>(tab)].Name;
    if (const int own = FindTemplateField(fMyTemplateFields, name))
        fMyTemplateFields.FieldValues[static_cast<std::size_t>(own - 1)] = memoText();
}

void TNamedSectionDlg::OKBtnClick()
{
    // Nothing was editable, so the definition keeps its text.
    if (fSections.empty())
        return;
    if (fBasedOnMatrixView) {
        // Just the tab on show needs saving; ShowTab has already stored the others when they were
        // left.
        GetSectionBasedOnMatrixView(fShownTab);
        // The original count tells DefinitionFromFields where the requirement's own fields end and
        // those added for the view begin.
        fDefinitionStr = DefinitionFromFields(fMyTemplateFields, fOriginalFieldCount, fRqtDoc.fTemplateFields);
        return;
    }
    GetSection(fShownTab);
    fDefinitionStr = JoinSections(fSections);
}

// Choices --------------------------------------------------------------------------------------------

int TNamedSectionDlg::rowField(int row) const
{
    const QTableWidgetItem *item = StringGrid->item(row, 0);
    // Gives the field's number from 1 in the document's templates, or 0 for a missing row or an
    // unknown name; callers subtract 1 to index the arrays.
    return item ? FindTemplateField(fRqtDoc.fTemplateFields, platform::toCp1252(item->text())) : 0;
}

// Lists the choices of the current row's field. It is empty for an unknown field and for script or
// choiceless fields, since only suggested and enforced types have a list to pick from.
QStringList TNamedSectionDlg::CurrentChoices() const
{
    QStringList items;
    const int field = rowField(StringGrid->currentRow());
    if (field == 0)
        return items;
    const std::size_t s = static_cast<std::size_t>(field - 1);
    const ::FieldChoiceTypes type = fRqtDoc.fTemplateFields.FieldChoiceTypes[s];
    if (type != IsSuggested && type != IsEnforced)
        return items;
    for (const std::string &choice : SplitChoices(fRqtDoc.fTemplateFields.FieldChoices[s]))
        items.append(platform::fromCp1252(choice));
    return items;
}

// Common target of double click, right click and the right arrow key. A script field runs its
// script at once; other fields with choices open a menu at the mouse position.
void TNamedSectionDlg::CheckFieldChoices()
{
    const int row = StringGrid->currentRow();
    const int field = rowField(row);
    if (field == 0)
        return;
    const ::FieldChoiceTypes type = fRqtDoc.fTemplateFields.FieldChoiceTypes[static_cast<std::size_t>(field - 1)];
    if (type == IsScript) {
        RunScriptChoice(row, fRqtDoc.fTemplateFields.FieldChoices[static_cast<std::size_t>(field - 1)]);
        return;
    }
    const QStringList items = CurrentChoices();
    if (items.isEmpty())
        return;
    ChoicePopupMenu->clear();
    for (const QString &item : items)
        ChoicePopupMenu->addAction(item);
    // exec() returns null when the menu is dismissed, and the cell then keeps its value.
    if (QAction *chosen = ChoicePopupMenu->exec(QCursor::pos()))
        DoChoiceCmd(chosen->text());
}

void TNamedSectionDlg::RunScriptChoice(int row, const std::string &script)
{
    // Without a current row the index is -1, which leads to the early return below.
    QTableWidgetItem *cell = row >= 0 ? StringGrid->item(row, 1) : nullptr;
    if (!cell || script.empty() || static_cast<std::size_t>(row) >= fCellBefore.size())
        return;
    // The script reads the value with GETFIELD and answers with SETFIELD; what it leaves is the
    // cell's new value, even when it left it as it was.
    RequirementFieldText = platform::toCp1252(cell->text());
    // The template, and so the script's name, comes with the requirement document, which may be
    // anyone's: a program the script would start is asked for in the document's name.
    DoDocumentToolScript(script, fRqtDoc.fFilename.recorded().value_or(std::string()));
    // Without the guard gridItemChanged would treat the script's answer as typed text and undo it,
    // because script fields refuse typing.
    fSettingCell = true;
    cell->setText(platform::fromCp1252(RequirementFieldText));
    fCellBefore[static_cast<std::size_t>(row)] = RequirementFieldText;
    fSettingCell = false;
}

// Puts a picked choice into the value cell of the current row.
void TNamedSectionDlg::DoChoiceCmd(const QString &caption)
{
    const int row = StringGrid->currentRow();
    if (row < 0)
        return;
    QString value = caption;
    if (const qsizetype amp = value.indexOf(QLatin1Char('&')); amp >= 0)
        value.remove(amp, 1);
    // Guarded because enforced fields refuse changes that reach gridItemChanged. fCellBefore takes
    // the new value, so a later refused edit falls back to this choice.
    fSettingCell = true;
    StringGrid->item(row, 1)->setText(value);
    fCellBefore[static_cast<std::size_t>(row)] = platform::toCp1252(value);
    fSettingCell = false;
}

// Accepts or undoes what the user typed into a value cell. Suggested and plain fields take any
// text, and fCellBefore follows it.
void TNamedSectionDlg::gridItemChanged(int row, int column)
{
    if (fSettingCell || column != 1 || row < 0 || static_cast<std::size_t>(row) >= fCellBefore.size())
        return;
    const int field = rowField(row);
    // A row whose field isn't found in the templates counts as having no choices and can be edited
    // freely.
    const ::FieldChoiceTypes type = field
                                        ? fRqtDoc.fTemplateFields.FieldChoiceTypes[static_cast<std::size_t>(field - 1)]
                                        : IsNoChoice;
    // If the cell held "High" and the user types "Hi", "High" is put back from fCellBefore. The
    // guard is needed because that setText emits cellChanged again.
    if (type == IsEnforced || type == IsScript) {
        fSettingCell = true;
        StringGrid->item(row, 1)->setText(platform::fromCp1252(fCellBefore[static_cast<std::size_t>(row)]));
        fSettingCell = false;
        LastError = kEnforcedChoice;
        ShowLastInfo();
        LastError = 0;
        return;
    }
    fCellBefore[static_cast<std::size_t>(row)] = platform::toCp1252(StringGrid->item(row, 1)->text());
}

bool TNamedSectionDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Right) {
            CheckFieldChoices();
            // The key is consumed even when the row has no choices, so the right arrow doesn't
            // move the current cell.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Scenarios ------------------------------------------------------------------------------------------

void TNamedSectionDlg::ScenarioLoad()
{
    // An index outside the list means no scenario is selected, and the controls are left alone.
    if (fLastSelectedScenario < 0 || fLastSelectedScenario >= static_cast<int>(fScenarios.size()))
        return;
    const SectionRec &scenario = fScenarios[static_cast<std::size_t>(fLastSelectedScenario)];
    // setText doesn't emit textEdited, so loading a name doesn't run ScenarioNameEditChange.
    ScenarioNameEdit->setText(platform::fromCp1252(scenario.Name));
    Memo->setPlainText(shown(scenario.Text));
}

// Stores the memo text alone; the name is already up to date, as ScenarioNameEditChange writes it
// with each edit.
void TNamedSectionDlg::ScenarioSave()
{
    if (fLastSelectedScenario < 0 || fLastSelectedScenario >= static_cast<int>(fScenarios.size()))
        return;
    fScenarios[static_cast<std::size_t>(fLastSelectedScenario)].Text = stored(Memo->toPlainText());
}

void TNamedSectionDlg::ScenarioComboBoxChange(int index)
{
    // The index is -1 when the box has no current item.
    if (index < 0 || index == fLastSelectedScenario)
        return;
    // Saving goes by fLastSelectedScenario, so it must come before that index moves on; in the
    // other order the old text would overwrite the newly chosen scenario.
    ScenarioSave();
    fLastSelectedScenario = index;
    ScenarioLoad();
}

// Keeps the model and the box's caption in step with the typing; changing an item's text doesn't
// change the selection.
void TNamedSectionDlg::ScenarioNameEditChange(const QString &text)
{
    if (fLastSelectedScenario < 0 || fLastSelectedScenario >= static_cast<int>(fScenarios.size()))
        return;
    fScenarios[static_cast<std::size_t>(fLastSelectedScenario)].Name = platform::toCp1252(text);
    ScenarioComboBox->setItemText(fLastSelectedScenario, text);
}

void TNamedSectionDlg::ScenarioNewBtnClick()
{
    // At the limit the button does nothing.
    if (fScenarios.size() >= kMaxScenarios)
        return;
    ScenarioSave();
    // The number is the new position: with 3 scenarios present the next one is "Scenario4", with
    // empty text.
    fScenarios.push_back({"Scenario" + std::to_string(fScenarios.size() + 1), {}});
    // The old scenario has just been saved, so the change of selection is kept silent and the
    // index is set by hand below.
    ScenarioComboBox->blockSignals(true);
    ScenarioComboBox->addItem(platform::fromCp1252(fScenarios.back().Name));
    ScenarioComboBox->setCurrentIndex(ScenarioComboBox->count() - 1);
    ScenarioComboBox->blockSignals(false);
    fLastSelectedScenario = static_cast<int>(fScenarios.size()) - 1;
    ScenarioLoad();
}

// Deletes the scenario on show, but refuses when it is the only one left.
void TNamedSectionDlg::ScenarioDeleteBtnClick()
{
    if (fScenarios.size() <= 1) {
        CustomMessage = "Cannot Delete Scenario" + MessageSeparator + "Cannot delete last scenario.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    const int at = fLastSelectedScenario;
    fScenarios.erase(fScenarios.begin() + at);
    // Removing the current item would emit an index change, and ScenarioSave would then write the
    // deleted scenario's memo text into the one that moved up.
    ScenarioComboBox->blockSignals(true);
    ScenarioComboBox->removeItem(at);
    // The following scenario takes over the position, or the new last one at the end: deleting
    // index 2 of 3 selects min(2, 1) = 1, deleting index 0 keeps 0.
    fLastSelectedScenario = std::min(at, static_cast<int>(fScenarios.size()) - 1);
    ScenarioComboBox->setCurrentIndex(fLastSelectedScenario);
    ScenarioComboBox->blockSignals(false);
    // Replaces the deleted scenario's name and text, still on show, with those of the new
    // selection.
    ScenarioLoad();
}
