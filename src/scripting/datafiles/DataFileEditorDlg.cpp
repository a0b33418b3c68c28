/*
 * Edits a data file in memory and writes it back on OK. Three parallel lists hold each item's
 * name, type text ("list#cm#5": kind, units, size) and value text, and the fields show one item,
 * fSelectedItem. SaveData stores the fields into that item and LoadData fills them from the row
 * selected in the list box, so a change of item has to store first and load second. fCtrlEnabled
 * is off while fields are filled, which keeps the focus still and type changes out, and signal
 * blockers keep the code's own changes of the list from acting like a click.
 */
#include "scripting/datafiles/DataFileEditorDlg.h"

#include "app/options/DataFile.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/text/CharClasses.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/datafiles/DataExchangeDlgs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The lists hold code page 1252 bytes and the widgets Unicode; this function and the next convert
// between them.
QString q(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}
std::string b(const QString &text)
{
    return platform::toCp1252(text);
}

// The hourglass while the fields are filled or stored, put back however the step ends.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. A copy of
    // this object would restore twice, which is why copying is ruled out.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The text travels through the shared CustomMessage and LastError. LastError is cleared once the
// message was shown, so that it does not linger as an error.
void showMessage(const std::string &title, const std::string &text)
{
    CustomMessage = title + MessageSeparator + text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

} // namespace

// Applied both when a name is stored and when it is mirrored in the list during typing, so the
// list shows the name as it will be kept. Units go through it too.
std::string CleanDataItemText(const std::string &text)
{
    return StripOperatorChars(text); // 200 characters at most, a letter held as a reference one of them
}

// Builds the widgets with all item fields hidden. Init has to follow before there is a file to
// edit.
TDataFileEditorDlg::TDataFileEditorDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DataFileEditorDlg"));
    setWindowTitle(QStringLiteral("Data File Editor"));
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Data Items:")));
    NameListBox = new QListWidget;
    NameListBox->setObjectName(QStringLiteral("NameListBox"));
    left->addWidget(NameListBox, 1);
    auto *listButtons = new QHBoxLayout;
    // Sets the member and hands the pointer on to the layout. With autoDefault off and no default
    // button, Enter in an edit field settles that field and does not press a button.
    auto button = [](QPushButton *&target, const QString &text, const QString &name) {
        target = new QPushButton(text);
        target->setObjectName(name);
        target->setAutoDefault(false);
        return target;
    };
    listButtons->addWidget(button(NewNameBtn, QStringLiteral("New"), QStringLiteral("NewNameBtn")));
    listButtons->addWidget(button(DeleteNameBtn, QStringLiteral("Delete"), QStringLiteral("DeleteNameBtn")));
    listButtons->addWidget(button(DuplicateNameBtn, QStringLiteral("Duplicate"), QStringLiteral("DuplicateNameBtn")));
    listButtons->addWidget(button(UpBtn, QStringLiteral("\u2191"), QStringLiteral("UpBtn")));
    listButtons->addWidget(button(DownBtn, QStringLiteral("\u2193"), QStringLiteral("DownBtn")));
    UpBtn->setToolTip(QStringLiteral("Move the item up"));
    DownBtn->setToolTip(QStringLiteral("Move the item down"));
    left->addLayout(listButtons);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *fields = new QGridLayout;
    // The row number moves on with the last widget of each line, so label and field share one row.
    int row = 0;
    fNameLabel = new QLabel(QStringLiteral("Name:"));
    NameEdit = new QLineEdit;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    fields->addWidget(fNameLabel, row, 0);
    fields->addWidget(NameEdit, row++, 1);
    // Label and radios sit in one widget, so that they are shown and hidden together.
    fTypeBox = new QWidget;
    auto *types = new QHBoxLayout(fTypeBox);
    types->setContentsMargins(0, 0, 0, 0);
    types->addWidget(new QLabel(QStringLiteral("Type:")));
    VariableRadio = new QRadioButton(QStringLiteral("Variable"));
    VariableRadio->setObjectName(QStringLiteral("VariableRadio"));
    ArrayRadio = new QRadioButton(QStringLiteral("Array"));
    ArrayRadio->setObjectName(QStringLiteral("ArrayRadio"));
    ListRadio = new QRadioButton(QStringLiteral("List:"));
    ListRadio->setObjectName(QStringLiteral("ListRadio"));
    auto *kinds = new QButtonGroup(this);
    for (QRadioButton *radio : {VariableRadio, ArrayRadio, ListRadio}) {
        kinds->addButton(radio);
        types->addWidget(radio);
    }
    types->addStretch(1);
    fields->addWidget(fTypeBox, row++, 0, 1, 2);
    fSizeLabel = new QLabel(QStringLiteral("Dimension:"));
    SizeEdit = new QLineEdit;
    SizeEdit->setObjectName(QStringLiteral("SizeEdit"));
    fields->addWidget(fSizeLabel, row, 0);
    fields->addWidget(SizeEdit, row++, 1);
    fUnitsLabel = new QLabel(QStringLiteral("Units:"));
    UnitsEdit = new QLineEdit;
    UnitsEdit->setObjectName(QStringLiteral("UnitsEdit"));
    fields->addWidget(fUnitsLabel, row, 0);
    fields->addWidget(UnitsEdit, row++, 1);
    fValueLabel = new QLabel(QStringLiteral("Value:"));
    ValueEdit = new QLineEdit;
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    fields->addWidget(fValueLabel, row, 0);
    fields->addWidget(ValueEdit, row++, 1);
    right->addLayout(fields);
    fDataLabel = new QLabel(QStringLiteral("Data:"));
    right->addWidget(fDataLabel);
    // Column 0 shows the subscripts or the position, column 1 holds the value that is edited.
    ArrayData = new QTableWidget(0, 2);
    ArrayData->setObjectName(QStringLiteral("ArrayData"));
    ArrayData->horizontalHeader()->hide();
    ArrayData->verticalHeader()->hide();
    ArrayData->verticalHeader()->setDefaultSectionSize(20);
    right->addWidget(ArrayData, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(ExportBtn, QStringLiteral("Export"), QStringLiteral("ExportBtn")));
    buttons->addWidget(button(ImportBtn, QStringLiteral("Import"), QStringLiteral("ImportBtn")));
    buttons->addStretch(1);
    buttons->addWidget(button(OKBtn, QStringLiteral("OK"), QStringLiteral("OKBtn")));
    buttons->addWidget(button(CancelBtn, QStringLiteral("Cancel"), QStringLiteral("CancelBtn")));
    right->addLayout(buttons);
    layout->addLayout(right, 2);
    resize(720, 460);

    // An item is shown when it is selected: the list's focus alone makes its first row current
    // without selecting it, and the fields must not show an item the list does not mark.
    connect(NameListBox, &QListWidget::itemSelectionChanged, this, [this] { NameListBoxClick(); });
    // Uses clicked, not toggled: LoadData checks radios from code, which emits no click, so only
    // the user's choice converts an item.
    for (QRadioButton *radio : {VariableRadio, ArrayRadio, ListRadio})
        connect(radio, &QRadioButton::clicked, this, &TDataFileEditorDlg::ChangeItemType);
    // textEdited reports typing only. The texts set by LoadData and listLengthChanged do not come
    // back through these handlers.
    connect(SizeEdit, &QLineEdit::textEdited, this, &TDataFileEditorDlg::SizeEditChange);
    connect(SizeEdit, &QLineEdit::editingFinished, this, &TDataFileEditorDlg::SizeEditExit);
    // Leaving the units settles the size as well; SizeEditExit looks only at the radios and
    // SizeEdit, not at the sender.
    connect(UnitsEdit, &QLineEdit::editingFinished, this, &TDataFileEditorDlg::SizeEditExit);
    connect(NameEdit, &QLineEdit::textEdited, this, &TDataFileEditorDlg::NameEditChange);
    connect(NewNameBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::NewNameBtnClick);
    connect(DeleteNameBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::DeleteNameBtnClick);
    connect(DuplicateNameBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::DuplicateNameBtnClick);
    connect(UpBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::DownBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::ExportBtnClick);
    connect(ImportBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::ImportBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDataFileEditorDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    hideAllFields();
    updateButtons();
}

void TDataFileEditorDlg::Init(const platform::FilePath &fileName)
{
    fFileName = fileName;
    setWindowTitle(QStringLiteral("Data File: ") + fileName.toQString());
    ArrayData->setColumnWidth(0, 100);
    ArrayData->setColumnWidth(1, 325);
    // With no item shown, SaveData has nothing to store until the user selects one.
    fSelectedItem = -1;
    ReadDataFile(fileName, fVariableNames, fVariableValues, fVariableTypes);
    // The three lists stay parallel whatever the file held.
    const std::size_t count = fVariableNames.size();
    // The names decide the count: with 5 names and 3 types, two empty type texts are added, while
    // surplus entries are dropped. The code that indexes all three lists with one number relies on
    // this.
    fVariableValues.resize(count);
    fVariableTypes.resize(count);
    // Changing the list would otherwise run NameListBoxClick in the middle of loading.
    const QSignalBlocker quiet(NameListBox);
    NameListBox->clear();
    for (const std::string &name : fVariableNames)
        NameListBox->addItem(q(name));
    NameListBox->setCurrentRow(-1);
    hideAllFields();
    updateButtons();
    fCtrlEnabled = true;
}

// LoadData hides everything here and then shows what the item's kind needs, so a new field has to
// be added to this list too. The casts give the list's elements one pointer type.
void TDataFileEditorDlg::hideAllFields()
{
    for (QWidget *w : {fNameLabel, static_cast<QWidget *>(NameEdit), fTypeBox, fSizeLabel,
                       static_cast<QWidget *>(SizeEdit), fUnitsLabel, static_cast<QWidget *>(UnitsEdit), fValueLabel,
                       static_cast<QWidget *>(ValueEdit), fDataLabel, static_cast<QWidget *>(ArrayData)})
        w->setVisible(false);
}

// Sets the row count, held between 0 and kDataEditorMaxRows, and fills both cells of each new row.
// The other methods use item(r, 0) and item(r, 1) without a null test and depend on that. Rows
// that remain keep their texts; going from 5 rows to 3 discards the last two values.
void TDataFileEditorDlg::setGridRows(int rows)
{
    rows = std::clamp(rows, 0, kDataEditorMaxRows);
    const int before = ArrayData->rowCount();
    ArrayData->setRowCount(rows);
    for (int r = before; r < rows; ++r) {
        auto *label = new QTableWidgetItem;
        // The label is derived from the size and is not for editing.
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        ArrayData->setItem(r, 0, label);
        ArrayData->setItem(r, 1, new QTableWidgetItem);
    }
}

// Fits the grid to the dimension text, one row per element. The typing flag holds back the size
// warning while the text is still being changed.
void TDataFileEditorDlg::arraySizeChanged(bool typing)
{
    const std::string dimension = b(SizeEdit->text());
    const std::int32_t wanted = DimensionProduct(dimension);
    // Said once per dimension when it is settled (the field left, the item shown), not at every
    // key nor again when the focus moves on.
    if (wanted > kDataEditorMaxRows && !typing && dimension != fWarnedDimension) {
        // Noted before the message appears, so that a call arriving while it is open does not show
        // it a second time.
        fWarnedDimension = dimension;
        showMessage("ARRAY TOO LARGE",
                    "An array of " + std::to_string(wanted)
                        + " elements is too large for the Data File Editor; it shows and keeps the first "
                        + std::to_string(kDataEditorMaxRows) + ".");
    }
    const int before = ArrayData->rowCount();
    setGridRows(wanted);
    const int rows = ArrayData->rowCount();
    // The labels are rewritten even when the row count stays the same: 2 by 6 and 3 by 4 both have
    // 12 elements, but different subscripts. Elements are counted from 1, rows from 0.
    for (int r = 0; r < rows; ++r)
        ArrayData->item(r, 0)->setText(q(IndexToSubscripts(r + 1, dimension)));
    // Skipped while LoadData fills the fields, when the focus must stay where it is.
    if (rows != before && fCtrlEnabled) {
        // The focus passes through the grid and back: the field is not being left.
        const bool wasMoving = fMovingFocus;
        // Makes SizeEditExit ignore the loss of focus caused by the next line. The earlier value
        // is put back afterwards, not plain false, so that a nested call does not end an outer
        // one's protection.
        fMovingFocus = true;
        ArrayData->setFocus();
        SizeEdit->setFocus();
        // Puts the cursor behind the text with nothing selected, so that the next key adds to the
        // dimension and does not replace it.
        SizeEdit->end(false);
        fMovingFocus = wasMoving;
    }
}

// Fits the grid to a list's length and numbers its rows from 1. With rewrite the corrected length
// also goes back into the field, and the focus moves on to the values.
void TDataFileEditorDlg::listLengthChanged(bool rewrite)
{
    const std::int16_t typed = static_cast<std::int16_t>(SafeAnsiStrToInt(b(SizeEdit->text())));
    // A list has at least two values: 1 and -5 both become 2.
    const int length = std::max<int>(2, typed);
    // Compares texts, not numbers, so "007" is rewritten as "7" as well.
    if (rewrite && SizeEdit->text() != QString::number(length))
        SizeEdit->setText(QString::number(length));
    setGridRows(length);
    for (int r = 0; r < ArrayData->rowCount(); ++r)
        ArrayData->item(r, 0)->setText(QString::number(r + 1));
    if (rewrite && fCtrlEnabled)
        ArrayData->setFocus();
}

void TDataFileEditorDlg::SizeEditChange()
{
    if (ArrayRadio->isChecked())
        arraySizeChanged(true);
    // A list is resized as its length is typed, but the text is corrected only when the field is
    // left: rewriting "1" to "2" at once would make "12" impossible to type.
    else if (ListRadio->isChecked() && SafeAnsiStrToInt(b(SizeEdit->text())) >= 2)
        listLengthChanged(false);
}

void TDataFileEditorDlg::SizeEditExit()
{
    // The focus is only on its detour through the grid, started by arraySizeChanged.
    if (fMovingFocus)
        return;
    if (ArrayRadio->isChecked())
        arraySizeChanged(false);
    else if (ListRadio->isChecked())
        listLengthChanged(true);
}

// Shows the selected item, or no fields when nothing is selected. It overwrites the fields without
// storing them, so edits that are to be kept must have gone through SaveData before.
void TDataFileEditorDlg::LoadData()
{
    BusyCursor busy;
    fCtrlEnabled = false;
    hideAllFields();
    // Lets the size warning appear again for the item now shown, even if its dimension equals the
    // last one warned about.
    fWarnedDimension.clear();
    const QList<QListWidgetItem *> chosen = NameListBox->selectedItems();
    // Taken from the selection, not from the current row, which can exist without being selected.
    fSelectedItem = chosen.isEmpty() ? -1 : NameListBox->row(chosen.first());
    if (fSelectedItem >= 0 && fSelectedItem < static_cast<int>(fVariableNames.size())) {
        const std::size_t i = static_cast<std::size_t>(fSelectedItem);
        const std::string &type = fVariableTypes[i];
        const std::string kind = GetDelimitedField(type, "#", 1);
        NameEdit->setText(q(fVariableNames[i]));
        UnitsEdit->setText(q(GetDelimitedField(type, "#", 2)));
        fUnitsLabel->setVisible(true);
        UnitsEdit->setVisible(true);
        const bool variable = kind == "variable", array = kind == "array", list = kind == "list";
        if (variable || array || list) {
            fNameLabel->setVisible(true);
            NameEdit->setVisible(true);
            fTypeBox->setVisible(true);
        } else {
            // An item of a kind the editor does not know: nothing is checked, so storing keeps it.
            auto *group = VariableRadio->group();
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted for the moment.
            group->setExclusive(false);
            for (QRadioButton *radio : {VariableRadio, ArrayRadio, ListRadio})
                radio->setChecked(false);
            group->setExclusive(true);
        }
        if (variable) {
            VariableRadio->setChecked(true);
            ValueEdit->setText(q(fVariableValues[i]));
            fValueLabel->setVisible(true);
            ValueEdit->setVisible(true);
        } else if (array || list) {
            (array ? ArrayRadio : ListRadio)->setChecked(true);
            // The size has to be in the field first: the two resize methods read it from there,
            // and they create the rows that the values go into.
            SizeEdit->setText(q(GetDelimitedField(type, "#", 3)));
            fSizeLabel->setVisible(true);
            SizeEdit->setVisible(true);
            fDataLabel->setVisible(true);
            ArrayData->setVisible(true);
            if (array)
                arraySizeChanged(false);
            else
                listLengthChanged(true);
            const std::string &values = fVariableValues[i];
            const int rows = ArrayData->rowCount();
            // Walks the value text once, one value per row; npos in start means that the text is
            // used up. "5$|~7" in three rows gives "5" (separator found at 1, next start 4), then
            // "7", then an empty cell. Values beyond the last row are not shown, and the next
            // SaveData leaves them out.
            std::size_t start = 0;
            for (int r = 0; r < rows; ++r) {
                QString value;
                if (start != std::string::npos && !values.empty()) {
                    const std::size_t end = values.find(kDataValueSeparator, start);
                    value = q(values.substr(start, end == std::string::npos ? std::string::npos : end - start));
                    // The 3 is the length of kDataValueSeparator and has to change with it.
                    start = end == std::string::npos ? std::string::npos : end + 3;
                }
                // Rows without a value are written too, which clears what an earlier item left in
                // the cell.
                ArrayData->item(r, 1)->setText(value);
            }
        }
    }
    updateButtons();
    fCtrlEnabled = true;
}

// The counterpart of the loop in LoadData: cells 5, 7 and an empty one give "5$|~7$|~", so an
// empty last value keeps its place. No rows give an empty text.
std::string TDataFileEditorDlg::gridValues() const
{
    std::string values;
    for (int r = 0; r < ArrayData->rowCount(); ++r) {
        if (r > 0)
            values += kDataValueSeparator;
        values += b(ArrayData->item(r, 1)->text());
    }
    return values;
}

// Stores the fields into the item at fSelectedItem, whatever the list box has selected by now.
// Without a shown item it does nothing.
void TDataFileEditorDlg::SaveData()
{
    if (fSelectedItem < 0 || fSelectedItem >= static_cast<int>(fVariableNames.size()))
        return;
    BusyCursor busy;
    const std::size_t i = static_cast<std::size_t>(fSelectedItem);
    const std::string name = CleanDataItemText(b(NameEdit->text()));
    fVariableNames[i] = name;
    if (QListWidgetItem *entry = NameListBox->item(fSelectedItem))
        entry->setText(q(name));
    const std::string units = CleanDataItemText(b(UnitsEdit->text()));
    // The radios decide the kind that is stored, not the old type text; ChangeItemType builds on
    // this.
    if (VariableRadio->isChecked()) {
        fVariableTypes[i] = "variable#" + units;
        fVariableValues[i] = b(ValueEdit->text());
    } else if (ArrayRadio->isChecked() || ListRadio->isChecked()) {
        fVariableTypes[i] = (ArrayRadio->isChecked() ? "array#" : "list#") + units + "#" + b(SizeEdit->text());
        fVariableValues[i] = gridValues();
    }
}

// When the selection signal arrives, the list box is already on the new row but fSelectedItem
// still names the old item. Storing first therefore saves the edits to the right item; loading
// first would overwrite them.
void TDataFileEditorDlg::NameListBoxClick()
{
    SaveData();
    LoadData();
}

// The clicked radio is already checked here, so SaveData stores the fields under the new kind, and
// LoadData then shows the fields that belong to it.
void TDataFileEditorDlg::ChangeItemType()
{
    if (!fCtrlEnabled || fSelectedItem < 0 || fSelectedItem >= static_cast<int>(fVariableNames.size()))
        return;
    SaveData();
    const std::size_t i = static_cast<std::size_t>(fSelectedItem);
    if (VariableRadio->isChecked())
        fVariableTypes[i] = "variable";
    else
        fVariableTypes[i] = (ArrayRadio->isChecked() ? "array#" : "list#") + b(UnitsEdit->text()) + "#"
                            + b(SizeEdit->text());
    LoadData();
}

// Changes only the text in the list box; the stored name follows with the next SaveData. With no
// item shown, item(-1) is null and nothing happens.
void TDataFileEditorDlg::NameEditChange()
{
    if (QListWidgetItem *entry = NameListBox->item(fSelectedItem))
        entry->setText(q(CleanDataItemText(b(NameEdit->text()))));
}

// Selects a row with the signal blocked, because NameListBoxClick would store the fields again,
// and then loads it directly. Callers store pending edits beforehand.
void TDataFileEditorDlg::selectRow(int row)
{
    {
        const QSignalBlocker quiet(NameListBox);
        NameListBox->setCurrentRow(row);
    }
    LoadData();
}

void TDataFileEditorDlg::NewNameBtnClick()
{
    SaveData();
    // The new item starts as a variable, where this size is hidden. It is used once the item is
    // turned into an array or a list; a list then raises it to 2.
    SizeEdit->setText(QStringLiteral("1"));
    UnitsEdit->clear();
    // The number is the new item count: after three items comes "Variable4".
    fVariableNames.push_back("Variable" + std::to_string(fVariableNames.size() + 1));
    fVariableTypes.push_back("variable");
    fVariableValues.emplace_back();
    {
        const QSignalBlocker quiet(NameListBox);
        NameListBox->addItem(q(fVariableNames.back()));
    }
    // A hidden grid keeps its cells, and turning the new item into an array or list would store
    // them. They are emptied only after SaveData has read them for the previous item.
    for (int r = 0; r < ArrayData->rowCount(); ++r)
        ArrayData->item(r, 1)->setText(QString());
    selectRow(NameListBox->count() - 1);
    NameEdit->setFocus();
}

void TDataFileEditorDlg::DuplicateNameBtnClick()
{
    if (fSelectedItem < 0 || fSelectedItem >= static_cast<int>(fVariableNames.size()))
        return;
    // Comes first so that the copy includes edits still in the fields.
    SaveData();
    const std::size_t i = static_cast<std::size_t>(fSelectedItem);
    // Cleaned after "Copy" is added, so that the limits apply to the whole name.
    fVariableNames.push_back(CleanDataItemText(b(NameEdit->text()) + "Copy"));
    // Adding an element of the same vector is allowed: push_back copes with the reference even
    // when it has to reallocate.
    fVariableTypes.push_back(fVariableTypes[i]);
    fVariableValues.push_back(fVariableValues[i]);
    {
        const QSignalBlocker quiet(NameListBox);
        NameListBox->addItem(q(fVariableNames.back()));
    }
    selectRow(NameListBox->count() - 1);
    NameEdit->setFocus();
}

// Does not store first, since the fields belong to the item that goes away. The same index is
// removed from all three lists to keep them parallel.
void TDataFileEditorDlg::DeleteNameBtnClick()
{
    if (fSelectedItem < 0 || fSelectedItem >= static_cast<int>(fVariableNames.size()))
        return;
    const auto at = static_cast<std::ptrdiff_t>(fSelectedItem);
    fVariableNames.erase(fVariableNames.begin() + at);
    fVariableTypes.erase(fVariableTypes.begin() + at);
    fVariableValues.erase(fVariableValues.begin() + at);
    {
        const QSignalBlocker quiet(NameListBox);
        // takeItem hands the entry over to the caller, so it must be deleted here.
        delete NameListBox->takeItem(fSelectedItem);
        NameListBox->setCurrentRow(-1);
    }
    // The next item has moved up to the old index; without this reset a later SaveData would write
    // the deleted item's fields over it.
    fSelectedItem = -1;
    hideAllFields();
    updateButtons();
}

// Moves the shown item from a to its neighbour b; both must be valid, which the two callers check.
// Within this method b is the index and hides the conversion function of that name.
void TDataFileEditorDlg::swapItems(int a, int b)
{
    fCtrlEnabled = false;
    std::swap(fVariableNames[static_cast<std::size_t>(a)], fVariableNames[static_cast<std::size_t>(b)]);
    std::swap(fVariableTypes[static_cast<std::size_t>(a)], fVariableTypes[static_cast<std::size_t>(b)]);
    std::swap(fVariableValues[static_cast<std::size_t>(a)], fVariableValues[static_cast<std::size_t>(b)]);
    {
        const QSignalBlocker quiet(NameListBox);
        // The texts shown are exchanged, not rebuilt from the names, because the list may already
        // show a name that is typed but not yet stored.
        const QString text = NameListBox->item(a)->text();
        NameListBox->item(a)->setText(NameListBox->item(b)->text());
        NameListBox->item(b)->setText(text);
        // Blocked, as the signal would store the fields while fSelectedItem still names the old
        // place.
        NameListBox->setCurrentRow(b);
    }
    // The shown fields go with the moved item and are stored with it at the next store.
    fSelectedItem = b;
    updateButtons();
    fCtrlEnabled = true;
}

// The first item has no place above it, so index 0 does nothing.
void TDataFileEditorDlg::UpBtnClick()
{
    if (fSelectedItem > 0 && fSelectedItem < static_cast<int>(fVariableNames.size()))
        swapItems(fSelectedItem, fSelectedItem - 1);
}

void TDataFileEditorDlg::DownBtnClick()
{
    if (fSelectedItem >= 0 && fSelectedItem + 1 < static_cast<int>(fVariableNames.size()))
        swapItems(fSelectedItem, fSelectedItem + 1);
}

// Has to run after each change of the selection or of the item count. With three items and the
// last one selected, Up is enabled and Down is not; a single item enables neither.
void TDataFileEditorDlg::updateButtons()
{
    const int count = static_cast<int>(fVariableNames.size());
    const bool selected = fSelectedItem >= 0 && fSelectedItem < count;
    DeleteNameBtn->setEnabled(selected);
    DuplicateNameBtn->setEnabled(selected);
    UpBtn->setEnabled(selected && fSelectedItem > 0);
    DownBtn->setEnabled(selected && fSelectedItem < count - 1);
}

void TDataFileEditorDlg::ExportBtnClick()
{
    // The export dialog reads the lists, not the fields, so pending edits must be in them first.
    SaveData();
    TExportDataFileDlg *created = nullptr;
    // The pointer deletes the dialog when the method ends, so that it does not stay with its
    // parent for as long as the editor is open.
    std::unique_ptr<TExportDataFileDlg> dialog(
        CreateDialogForm(created, fVariableNames, fVariableTypes, fVariableValues, this));
    dialog->exec();
}

// The import writes straight into fVariableValues, while changed types come back through Types()
// and are taken over here.
void TDataFileEditorDlg::ImportBtnClick()
{
    SaveData();
    TImportDataFileDlg *created = nullptr;
    std::unique_ptr<TImportDataFileDlg> dialog(
        CreateDialogForm(created, fVariableNames, fVariableTypes, fVariableValues, this));
    dialog->exec();
    // An item that grew to hold the file has a new length or dimension.
    if (dialog->Types().size() == fVariableTypes.size())
        fVariableTypes = dialog->Types();
    // Needed because the fields still show the values from before the import; the next SaveData
    // would write those over the imported ones. After a cancelled import it just shows the stored
    // item again.
    LoadData();
}

// Stores the shown item first, as its edits may exist only in the fields.
void TDataFileEditorDlg::OKBtnClick()
{
    SaveData();
    // A failed write has been reported; the dialog stays open so that no edit is lost.
    if (WriteDataFile(fFileName, &fVariableNames, fVariableValues, fVariableTypes))
        accept();
}

// Runs the editor modally on one file and returns when it is closed. Init has to come before exec,
// since it reads the file and fills the list.
void EditDataFile(const platform::FilePath &path)
{
    TDataFileEditorDlg *created = nullptr;
    std::unique_ptr<TDataFileEditorDlg> dialog(CreateDialogForm(created));
    dialog->Init(path);
    dialog->exec();
}
