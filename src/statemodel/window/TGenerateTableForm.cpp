/*
 * Builds the Generate Table dialog and turns its controls into a new state table. The constructor
 * only lays out the controls; Init must then lend the document and the options, as OKBtnClick does
 * nothing without both. OKBtnClick reads the layout, title and options, asks refusal for a reason
 * to stop and otherwise calls generate, which creates the table, runs the generator of the layout
 * and refreshes the windows. Refusals travel through the shared LastError word, which is shown
 * once at the end and then cleared.
 */
#include "statemodel/window/TGenerateTableForm.h"

#include "app/documents/DocumentSlots.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/NamespaceCombo.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"
#include "shapes/states/TState.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

constexpr MessageNumber kTooManyTables = 260;
constexpr MessageNumber kInvalidTableName = 2551;
constexpr MessageNumber kNoDictionary = 2555;

constexpr int kTitleLength = 79;
constexpr int kNamespaceLength = 20;
constexpr int kMostInputs = 10;

constexpr std::int16_t kMatrixLayout = 2;
constexpr std::int16_t kTableLayout = 3;
constexpr std::int16_t kShlaerMellorLayout = 4;
constexpr std::int16_t kEventListLayout = 5;
constexpr std::int16_t kMultipleMatrixLayout = 6;

// The methods for which refusal wants a current dictionary document before an event list may be
// made.
bool actionsFromDictionary(std::int16_t method)
{
    return method == kMealyDictionaryMethod || method == kMooreDictionaryMethod || method == kShlaerMellorStateMethod;
}

} // namespace

TGenerateTableForm::TGenerateTableForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateTableForm"));
    setWindowTitle(QStringLiteral("Generate Table"));
    auto *layout = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Table Title:")));
    titleRow->addWidget(TableTitleEdit = new QLineEdit);
    TableTitleEdit->setObjectName(QStringLiteral("TableTitleEdit"));
    TableTitleEdit->setMaxLength(kTitleLength);
    layout->addLayout(titleRow);

    auto *namespaceRow = new QHBoxLayout;
    namespaceRow->addWidget(new QLabel(QStringLiteral("Namespace:")));
    namespaceRow->addWidget(DefaultNamespaceComboBox = new QComboBox);
    DefaultNamespaceComboBox->setObjectName(QStringLiteral("DefaultNamespaceComboBox"));
    DefaultNamespaceComboBox->setEditable(true);
    DefaultNamespaceComboBox->lineEdit()->setMaxLength(kNamespaceLength);
    layout->addLayout(namespaceRow);

    auto *explanation = new QLabel(QStringLiteral(
        "This command will generate a table from the states and event on this diagram and any first level child "
        "diagrams."));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto *kinds = new QGroupBox(QStringLiteral("Table Type"));
    auto *kindsLayout = new QVBoxLayout(kinds);
    // Takes the member pointer by reference, so one call both creates the button and stores it.
    // All five land in the same group box, where Qt keeps radio buttons of one parent exclusive.
    const auto radio = [&](QRadioButton *&button, const char *name, const char *caption) {
        button = MakeNamedControl<QRadioButton>(name, QString::fromLatin1(caption));
        kindsLayout->addWidget(button);
    };
    radio(STMRadioButton, "STMRadioButton", "State Transition Matrix");
    radio(STTRadioButton, "STTRadioButton", "State Transition Table");
    radio(SM_STTRadioButton, "SM_STTRadioButton", "S/M State Transition Table");
    radio(EventListRadioButton, "EventListRadioButton", "Event List");
    radio(MSTMRadioButton, "MSTMRadioButton", "Multiple State Transition Matrix");
    STTRadioButton->setChecked(true);
    auto *inputsRow = new QHBoxLayout;
    inputsRow->addWidget(new QLabel(QStringLiteral("Inputs:")));
    inputsRow->addWidget(InputsEdit = new QSpinBox);
    InputsEdit->setObjectName(QStringLiteral("InputsEdit"));
    InputsEdit->setRange(1, kMostInputs);
    InputsEdit->setValue(1);
    inputsRow->addStretch(1);
    kindsLayout->addLayout(inputsRow);
    layout->addWidget(kinds);

    IncludeSubdiagramsCheckBox = MakeNamedControl<QCheckBox>("IncludeSubdiagramsCheckBox", "Include Subdiagrams");
    IncludeSubdiagramsCheckBox->setChecked(true);
    layout->addWidget(IncludeSubdiagramsCheckBox);
    StripNamespaceCheckBox = MakeNamedControl<QCheckBox>("StripNamespaceCheckBox",
                                                         "Strip Namespace From Displayed Name");
    StripNamespaceCheckBox->setChecked(true);
    layout->addWidget(StripNamespaceCheckBox);

    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    // OK only closes the dialog as accepted. OKBtnClick is not connected here; the code that ran
    // the dialog calls it afterwards, while the controls still hold their values.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps bare pointers to both arguments, so they must outlive the form's use.
void TGenerateTableForm::Init(TSTDDoc &document, StateTableGenerationOptions &options)
{
    fDocument = &document;
    fOptions = &options;
    FillNamespaceCombo(DefaultNamespaceComboBox, std::string());
    // An empty text stands for no namespace: OKBtnClick then leaves the title without a prefix.
    DefaultNamespaceComboBox->setCurrentText(QString());
}

std::int16_t TGenerateTableForm::ChosenLayout() const
{
    const std::array<std::pair<QRadioButton *, std::int16_t>, 5> kinds{{{STMRadioButton, kMatrixLayout},
                                                                        {STTRadioButton, kTableLayout},
                                                                        {SM_STTRadioButton, kShlaerMellorLayout},
                                                                        {EventListRadioButton, kEventListLayout},
                                                                        {MSTMRadioButton, kMultipleMatrixLayout}}};
    for (const auto &[button, layout] : kinds)
        if (button->isChecked())
            return layout;
    // The same kind the constructor checks at the start, should no button be checked.
    return kTableLayout;
}

// Changes nothing in the document, and the first reason found wins: with a dictionary method, no
// dictionary open and the event list chosen, the answer is 2555 even if the document is also full
// of tables.
MessageNumber TGenerateTableForm::refusal(std::int16_t layout, const std::string &title) const
{
    const TSTDDoc &doc = *fDocument;
    if (actionsFromDictionary(doc.Method) && !CurrentDictionaryDocument() && layout == kEventListLayout)
        return kNoDictionary;
    if (doc.CountStateTables() >= kMaxStateTables)
        return kTooManyTables;
    // The title arrives with its namespace prefix already joined on, so the search is for the full
    // name. Any result but 0 counts as a title in use.
    if (doc.FindStateTable(title) != 0)
        return kInvalidTableName;
    return 0;
}

void TGenerateTableForm::OKBtnClick()
{
    if (!fDocument || !fOptions)
        return;
    // Cleared first so that ShowLastError below cannot report an error left over from earlier
    // work.
    LastError = 0;
    const std::int16_t layout = ChosenLayout();
    // The lengths are cut again after the conversion to code page 1252, where they count bytes.
    // With the longest namespace the joined title has 20 + 1 + 79 = 100 bytes.
    std::string title = platform::toCp1252(TableTitleEdit->text()).substr(0, kTitleLength);
    const std::string space = platform::toCp1252(DefaultNamespaceComboBox->currentText()).substr(0, kNamespaceLength);
    if (!space.empty())
        title = space + ":" + title;
    // The options belong to the caller and are written before the checks, so they keep the
    // dialog's choices even when the title is refused.
    fOptions->IncludeSubdiagrams = IncludeSubdiagramsCheckBox->isChecked();
    fOptions->StripNamespace = StripNamespaceCheckBox->isChecked();
    if (const MessageNumber refused = refusal(layout, title))
        LastError = refused;
    else
        generate(layout, title);
    ShowLastError();
    LastError = 0;
}

// Relies on NewStateTable making the new table the current one; if it fails, nothing further is
// touched. The layout is set before the generator runs, and for the multiple matrix the heading
// cell is moved in between.
void TGenerateTableForm::generate(std::int16_t layout, const std::string &title)
{
    TSTDDoc &doc = *fDocument;
    if (!doc.NewStateTable(true))
        return;
    StateTableRec &table = doc.CurrentTable();
    table.Title = title.substr(0, kCellTextLength);
    doc.SetStateTableLayout(layout);
    switch (layout) {
    case kMatrixLayout:
        GenerateStateTransitionMatrix(doc, *fOptions, 0);
        break;
    case kTableLayout:
        GenerateStateTransitionTable(doc, *fOptions);
        break;
    case kShlaerMellorLayout:
        GenerateSMStateTransitionTable(doc, *fOptions);
        break;
    case kEventListLayout:
        GenerateEventList(doc, *fOptions);
        break;
    case kMultipleMatrixLayout: {
        const std::int16_t inputs = std::int16_t(InputsEdit->value());
        // The heading of the inputs' right neighbour must make room for the input columns. With 3
        // inputs the cell in row 1 goes from column 2 to column 4; with 1 input it returns to
        // column 2.
        std::unique_ptr<TCell> heading;
        if (const auto found = table.Cells.find(CellKey(1, 2)); found != table.Cells.end()) {
            heading = std::move(found->second);
            // CurrentCell is a bare pointer, so it must not go on naming a cell that is being
            // taken out of the table.
            if (table.CurrentCell == heading.get())
                table.CurrentCell = nullptr;
            // Moving the pointer out leaves an empty entry behind; erasing it keeps the map free
            // of null cells.
            table.Cells.erase(found);
        }
        table.ColumnMarkers[0] = inputs;
        if (heading)
            doc.PutTableCell(std::move(heading), 1, inputs + 1);
        // The plain matrix passes 0 for the last argument; here it is the number of inputs, 1 to
        // 10 by the range of the spin box.
        GenerateStateTransitionMatrix(doc, *fOptions, inputs);
        break;
    }
    default:
        break;
    }
    doc.SelectTableCell(CellKey(std::int16_t(table.EditRow), std::int16_t(table.EditColumn)));
    doc.UpdateTableCaption();
    // Passes the stored title, which may be shorter than the one typed.
    if (doc.fTableWindow)
        doc.fTableWindow->RefreshTableList(table.Title);
    doc.Rec.ShowDiagramTable = 0;
    // The table is complete by now. When the main form is not a TSTDForm, only the arranging and
    // raising of windows is left out.
    if (auto *form = dynamic_cast<TSTDForm *>(doc.fMainForm)) {
        form->ArrangeStateModelWindows();
        if (TTableForm *window = form->TableWindow()) {
            window->raise();
            window->Repaint();
        }
    }
}
