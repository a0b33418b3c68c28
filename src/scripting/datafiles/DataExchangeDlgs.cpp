/*
 * Runs the two dialogs that carry a data file's arrays and lists out to delimited text and back
 * in. Both offer only items whose type text names an array or a list, so a row of a list or combo
 * is not an item index: the export keeps the index in fOffered, the import in each combo's item
 * data. The export reads its ticks and radios afresh for each dimension text and each file. The
 * import works in steps: SetInput parses the text with the format set at that moment and hides the
 * format, then OKBtnClick stores the records. Values go straight into the caller's list, changed
 * types into a copy that the caller fetches through Types().
 */
#include "scripting/datafiles/DataExchangeDlgs.h"

#include "app/options/DataFile.h"
#include "platform/CodePage.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/dialogs/FilePickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item texts are kept as bytes in code page 1252; they become Unicode only here, on their way to a
// widget.
QString q(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

// The kind is the first "#" field of the type text: "list#cm#5" gives "list". A plain variable is
// not offered.
bool offered(const std::string &type)
{
    const std::string kind = GetDelimitedField(type, "#", 1);
    return kind == "array" || kind == "list";
}

// Fills the caller's radio pointers and returns the box without a parent; the layout it is added
// to gives it one. The button group belongs to the owner and keeps exactly one of the four radios
// checked.
QGroupBox *makeFormatRadios(DelimitedFormatRadios &radios, QObject *owner)
{
    auto *box = new QGroupBox(QStringLiteral("Values of Each Checked Item As:"));
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    // The radio is taken by reference to its pointer, so that the member of the struct itself is
    // set.
    auto add = [&](QRadioButton *&radio, const char *text, const char *name) {
        radio = new QRadioButton(QString::fromLatin1(text));
        radio->setObjectName(QString::fromLatin1(name));
        group->addButton(radio);
        layout->addWidget(radio);
    };
    add(radios.TabColumn, "Tab Delimited Column", "TabColumnRadio");
    add(radios.CommaColumn, "Comma Delimited Column", "CommaColumnRadio");
    add(radios.TabRow, "Tab Delimited Row", "TabRowRadio");
    add(radios.CommaRow, "Comma Delimited Row", "CommaRowRadio");
    // No handler is connected yet, so this first choice triggers nothing; the constructors bring
    // their labels up to date themselves at the end.
    radios.CommaColumn->setChecked(true);
    return box;
}

// Only Cancel is connected here. OK is left to the calling dialog, which has work to do before it
// closes.
QHBoxLayout *okCancel(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Without this, Cancel would become the default button on getting the focus, and Enter would
    // no longer mean OK.
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

} // namespace

// Needs the radios made by makeFormatRadios; before that the pointers are null.
bool DelimitedFormatRadios::byRow() const
{
    return TabRow->isChecked() || CommaRow->isChecked();
}

char DelimitedFormatRadios::delimiter() const
{
    return TabColumn->isChecked() || TabRow->isChecked() ? '\t' : ',';
}

// The values are held by reference, so the caller's list must outlive the dialog; names and types
// are read only while the list box is filled.
TExportDataFileDlg::TExportDataFileDlg(const std::vector<std::string> &names, const std::vector<std::string> &types,
                                       const std::vector<std::string> &values, QWidget *parent)
    : QDialog(parent), fValues(values)
{
    setObjectName(QStringLiteral("ExportDataFileDlg"));
    setWindowTitle(QStringLiteral("Export Data File"));
    auto *layout = new QVBoxLayout(this);
    NameListBox = new QListWidget;
    NameListBox->setObjectName(QStringLiteral("NameListBox"));
    // Stops at the shortest of the three lists, so that one index is valid in all of them.
    for (std::size_t i = 0; i < names.size() && i < types.size() && i < values.size(); ++i) {
        if (!offered(types[i]))
            continue;
        auto *row = new QListWidgetItem(q(names[i]), NameListBox);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        // Ties the new row to its item. With a variable, an array and a list as items, fOffered
        // becomes {1, 2}, and row 0 stands for item 1.
        fOffered.push_back(i);
    }
    layout->addWidget(NameListBox, 1);
    layout->addWidget(makeFormatRadios(Format, this));
    DimensionLabel = new QLabel;
    DimensionLabel->setObjectName(QStringLiteral("DimensionLabel"));
    layout->addWidget(DimensionLabel);
    layout->addLayout(okCancel(this, OKBtn, CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &TExportDataFileDlg::OKBtnClick);
    // Connected after the list is filled: the handler writes to DimensionLabel, which did not
    // exist at that point.
    connect(NameListBox, &QListWidget::itemChanged, this, &TExportDataFileDlg::ShowDimensions);
    for (QRadioButton *radio : {Format.TabColumn, Format.CommaColumn, Format.TabRow, Format.CommaRow})
        connect(radio, &QRadioButton::toggled, this, &TExportDataFileDlg::ShowDimensions);
    ShowDimensions();
}

// Returns the values in item order, not in the order of ticking, and finds each through fOffered.
// Nothing ticked gives an empty list.
std::vector<std::string> TExportDataFileDlg::tickedValues() const
{
    std::vector<std::string> ticked;
    for (int row = 0; row < NameListBox->count(); ++row)
        if (NameListBox->item(row)->checkState() == Qt::Checked)
            ticked.push_back(fValues[fOffered[static_cast<std::size_t>(row)]]);
    return ticked;
}

// Uses the same ticks and layout as ExportText, so the label describes the file that OK would
// write.
void TExportDataFileDlg::ShowDimensions()
{
    DimensionLabel->setText(q(ExportDimensionsText(tickedValues(), Format.byRow())));
}

std::string TExportDataFileDlg::ExportText() const
{
    return ExportDataText(tickedValues(), Format.delimiter(), Format.byRow());
}

void TExportDataFileDlg::OKBtnClick()
{
    // The delimiter also chooses the suggested name and the filter: tab goes with .txt, comma with
    // .csv.
    const bool tab = Format.delimiter() == '\t';
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save As");
    request.folder = GetOpenDialogFolder().toQString();
    request.fileName = tab ? QStringLiteral("Data.txt") : QStringLiteral("Data.csv");
    request.filter = tab ? QStringLiteral("Report (*.txt)|*.txt") : QStringLiteral("Report (*.csv)|*.csv");
    const QStringList chosen = RunFileDialog(request);
    // An empty answer means that no file was chosen, and nothing is written.
    if (!chosen.isEmpty()) {
        CharBlock block;
        AnsiToTextBlock(ExchangeFileBytes(ExportText()), block);
        SaveBlockToFile(block, chosen.first());
    }
    accept();
}

// Names and types are copied, but the values are the caller's own list and must outlive the
// dialog. After a growing import the caller has to take over Types() as well, or its lengths and
// dimensions no longer fit the values.
TImportDataFileDlg::TImportDataFileDlg(const std::vector<std::string> &names, const std::vector<std::string> &types,
                                       std::vector<std::string> &values, QWidget *parent)
    : QDialog(parent), fNames(names), fTypes(types), fValues(values)
{
    setObjectName(QStringLiteral("ImportDataFileDlg"));
    setWindowTitle(QStringLiteral("Import Data File"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("1. Select the format of the file and the default for undefined values.")));
    QGroupBox *formats = makeFormatRadios(Format, this);
    layout->addWidget(formats);
    auto *defaults = new QHBoxLayout;
    DefaultCheckBox = new QCheckBox(QStringLiteral("Default Undefined Values To:"));
    DefaultCheckBox->setObjectName(QStringLiteral("DefaultCheckBox"));
    DefaultEdit = new QLineEdit(QStringLiteral("0"));
    DefaultEdit->setObjectName(QStringLiteral("DefaultEdit"));
    defaults->addWidget(DefaultCheckBox);
    defaults->addWidget(DefaultEdit);
    layout->addLayout(defaults);
    // A spreadsheet's file usually begins with a line of headings, which are no values.
    HeadingsCheckBox = new QCheckBox(QStringLiteral("Skip the First Line (Headings)"));
    HeadingsCheckBox->setObjectName(QStringLiteral("HeadingsCheckBox"));
    layout->addWidget(HeadingsCheckBox);
    layout->addWidget(new QLabel(QStringLiteral("2. Select the file to import.")));
    PickBtn = new QPushButton(QStringLiteral("Select Import File"));
    PickBtn->setObjectName(QStringLiteral("PickBtn"));
    // Keeps Enter with the OK button even while this button has the focus.
    PickBtn->setAutoDefault(false);
    layout->addWidget(PickBtn);
    PathLabel = new QLabel;
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    layout->addWidget(PathLabel);
    layout->addWidget(new QLabel(QStringLiteral("3. Put the data in variables.")));
    auto *grid = new QGridLayout;
    // The widgets are named and labelled from 1, the arrays counted from 0: ComboBox1 is
    // Targets[0].
    for (int k = 0; k < kImportTargets; ++k) {
        auto *label = new QLabel;
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ComboBox%1").arg(k + 1));
        // The -1 is what ImportDataTable takes as "store this nowhere"; it is also the first
        // choice of each combo.
        combo->addItem(QStringLiteral("Unused Data"), -1);
        for (std::size_t i = 0; i < names.size() && i < types.size() && i < values.size(); ++i)
            if (offered(types[i]))
                combo->addItem(q(names[i]), static_cast<int>(i));
        combo->setCurrentIndex(0);
        grid->addWidget(label, k, 0);
        grid->addWidget(combo, k, 1);
        TargetLabels[static_cast<std::size_t>(k)] = label;
        Targets[static_cast<std::size_t>(k)] = combo;
    }
    layout->addLayout(grid);
    layout->addLayout(okCancel(this, OKBtn, CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &TImportDataFileDlg::OKBtnClick);
    connect(PickBtn, &QPushButton::clicked, this, &TImportDataFileDlg::PickBtnClick);
    for (QRadioButton *radio : {Format.TabColumn, Format.CommaColumn, Format.TabRow, Format.CommaRow})
        connect(radio, &QRadioButton::toggled, this, &TImportDataFileDlg::FormatChanged);
    // The labels were created empty; this gives them their first text.
    FormatChanged();
}

// With a row format the third label reads "Store Row 3 in:", with a column format "Store Column 3
// in:".
void TImportDataFileDlg::FormatChanged()
{
    const QString kind = Format.byRow() ? QStringLiteral("Row") : QStringLiteral("Column");
    for (int k = 0; k < kImportTargets; ++k)
        TargetLabels[static_cast<std::size_t>(k)]->setText(QStringLiteral("Store %1 %2 in:").arg(kind).arg(k + 1));
}

// Can be used again after a file was read: the button stays visible, and the new records replace
// the earlier ones, parsed in the format that is now fixed.
void TImportDataFileDlg::PickBtnClick()
{
    const bool tab = Format.delimiter() == '\t';
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Open");
    request.folder = GetOpenDialogFolder().toQString();
    request.filter = tab ? QStringLiteral("Tab Delimited Text (*.txt)|*.txt")
                         : QStringLiteral("Comma Delimited (*.csv)|*.csv");
    const QStringList chosen = RunFileDialog(request);
    // Leaves earlier records and the format choice as they are, so that the user can pick again.
    if (chosen.isEmpty())
        return;
    std::string text;
    if (ReadOutsideTextShown(chosen.first(), text) != OutsideTextRead::Read)
        return;
    PathLabel->setText(chosen.first());
    SetInput(TextBlockToAnsi(text));
}

// The order matters: delimiter and headings choice are applied to the text first, and only then
// are their controls hidden.
void TImportDataFileDlg::SetInput(const std::string &text)
{
    fRecords = ParseDelimitedText(text, Format.delimiter());
    // The test for no records is needed because erasing from an empty vector is undefined.
    if (HeadingsCheckBox->isChecked() && !fRecords.empty())
        fRecords.erase(fRecords.begin());
    // Set even when the text held no records; without it OK closes the dialog and imports nothing.
    fHaveInput = true;
    // The format read the file; it can no longer change.
    Format.TabColumn->parentWidget()->setVisible(false);
    // A hidden control keeps its state, and OKBtnClick still reads the check box and its text.
    DefaultCheckBox->setVisible(false);
    DefaultEdit->setVisible(false);
    HeadingsCheckBox->setVisible(false);
    // Records may differ in length, so the widest one counts: 3, 5 and 2 fields make 5 columns.
    std::size_t fields = 0;
    for (const auto &record : fRecords)
        fields = std::max(fields, record.size());
    // Between 1 and kImportTargets targets are shown: 14 columns show 10, an empty file shows 1.
    const std::size_t shown = std::min<std::size_t>(Format.byRow() ? std::max<std::size_t>(fRecords.size(), 1)
                                                                   : std::max<std::size_t>(fields, 1),
                                                    kImportTargets);
    for (std::size_t k = 0; k < kImportTargets; ++k) {
        TargetLabels[k]->setVisible(k < shown);
        Targets[k]->setVisible(k < shown);
    }
}

// Collects the targets, asks about growing, imports, then reports. The reports come after the
// values are stored, so they inform and cannot undo.
void TImportDataFileDlg::OKBtnClick()
{
    if (fHaveInput) {
        std::array<int, kImportTargets> targets{};
        for (std::size_t k = 0; k < kImportTargets; ++k)
            targets[k] = Targets[k]->currentData().toInt();
        // Growing changes the shape of an array that scripts and charts may rely on: asked first.
        // Without anyone to ask (a batch run) the items keep their size and the rest is reported.
        bool grow = false;
        const std::vector<std::string> tooShort = ItemsTooShortForImport(fNames, fTypes, fValues, fRecords,
                                                                         Format.byRow(), targets);
        // When everything fits there is no question, and grow stays false.
        if (!tooShort.empty()) {
            std::string list;
            for (const std::string &line : tooShort)
                list += "\r" + line;
            const std::string text = "GROW ARRAYS AND LISTS" + MessageSeparator
                                     + "The file holds more values than these items:\r" + list
                                     + "\r\rGrow them to hold every value?  (No stores only as many values as each "
                                       "item holds.)";
            grow = AskThroughSeam({BoxKind::YesNo, {}, text}, BoxAnswer::No) == BoxAnswer::Yes;
        }
        // Changes the caller's values and this dialog's own copy of the types.
        const DataImportOutcome outcome = ImportDataTable(fNames, fTypes, fValues, fRecords, Format.byRow(), targets,
                                                          DefaultCheckBox->isChecked(),
                                                          platform::toCp1252(DefaultEdit->text()), grow);
        if (outcome.cleaned > 0) {
            CustomMessage = "VALUES CHANGED ON IMPORT" + MessageSeparator + std::to_string(outcome.cleaned)
                            + " imported value(s) held \"" + kDataValueSeparator
                            + "\", which separates the values of a data file; it was taken out of them, so that "
                              "no array or list gained values.";
            // CustomMessage has to be set before ShowLastError. LastError goes back to 0
            // afterwards, so that the notice is not taken for a pending error later.
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
        // Tested apart from the cleaned values: one import can call for both messages.
        if (!outcome.unplaced.empty()) {
            std::string list;
            for (const std::string &line : outcome.unplaced)
                list += "\r" + line;
            CustomMessage = "VALUES NOT IMPORTED" + MessageSeparator
                            + "These values of the file had no place in the chosen items and were not stored:\r" + list;
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
    }
    accept();
}
