/*
 * Edits the kind, the initial value and the data sources of a causal state. LoadGeneral reads the
 * details and the "DataTypeCode" section into the controls; StoreGeneral puts the controls back
 * into the details and leaves the value in fValue, which WriteSections then writes to the section.
 * The checked kind button decides which controls show and which fields are stored. Arrays and
 * lists share one grid, resized through setRows, and their values are joined into a single text
 * with a separator. Data files live in the simulation folder, and both file lists offer the same
 * names.
 */
#include "entrydialogs/causal/TCausalStateDetailsDlg.h"
#include "runtime/files/FolderOptions.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"

#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "app/services/NotAvailable.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/services/EntryDialogCodeServices.h"
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/Folders.h"
#include "runtime/text/NumberConversions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cstdint>
#include <limits>

using namespace sqldetail;

namespace {

// Caption of the first row in both file lists. Its item data is empty, and editFile tells it from
// a real file by that and by its index 0.
constexpr const char *kCreateNewFile = "Create New File";
// Joins grid values in gridValues and parts them again in split, which steps over it by its length
// of three characters.
constexpr const char *kSeparator = "$|~";
// A grid row per element: more than this is no initial value anyone types, and would only
// allocate a grid the dialog cannot show.
constexpr std::int64_t kMostElements = 100000;

// Holds the one function that asks for a new file name, shared by all dialogs of this class. The
// default uses the application's hook when it is there and a plain input box otherwise; false
// means the user cancelled, and the name is then not to be used.
TCausalStateDetailsDlg::FileNameAsker &fileNameAsker()
{
    static TCausalStateDetailsDlg::FileNameAsker asker = [](std::string &name) {
        if (EntryDialogCodeHooks.AskDataFileName.Available())
            return EntryDialogCodeHooks.AskDataFileName("File Name", name);
        bool ok = false;
        const QString typed = QInputDialog::getText(nullptr, "File Name", "File Name:", QLineEdit::Normal, toQ(name),
                                                    &ok);
        if (ok)
            name = fromQ(typed);
        return ok;
    };
    return asker;
}

// Gives back at least one part, since an empty text yields a single empty one; LoadGeneral relies
// on this when it takes the front. "1$|~$|~3" gives "1", "" and "3", so empty values keep their
// places.
std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(kSeparator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 3;
    }
    return parts;
}

// The element count of a dimension text, each field that is no number counting as 1; -1 when a
// field is negative or the count passes the bound.
std::int64_t elementCount(const std::string &dimensions)
{
    std::int64_t product = 1;
    std::size_t from = 0;
    // Runs once even for an empty text, whose single empty field counts as 1. A state with no
    // dimensions therefore gets one row.
    while (from <= dimensions.size()) {
        std::size_t end = dimensions.find(',', from);
        if (end == std::string::npos)
            end = dimensions.size();
        std::string field = dimensions.substr(from, end - from);
        // For a field of blanks the first erase clears everything, and the second then erases from
        // position 0 of an empty text.
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        bool number = false;
        // A name such as "N" does not convert and counts as 1. A field that starts with a digit or
        // a minus but does not convert, such as "3x", is refused below.
        const qlonglong size = QString::fromLatin1(field.c_str()).toLongLong(&number);
        if (number) {
            if (size < 0)
                return -1;
            // A size of 0 counts as 1, so "2,0,5" gives 10 elements and "3, 4" gives 12.
            product *= std::max<qlonglong>(size, 1);
            if (product > kMostElements)
                return -1;
        } else if (!field.empty() && (field[0] == '-' || std::isdigit(static_cast<unsigned char>(field[0])))) {
            // Digits too many for any number.
            return -1;
        }
        from = end + 1;
    }
    return product;
}

// Reads a typed list length. Blanks around the number are allowed, and empty, negative or
// non-numeric text gives 0.
int listLength(const std::string &typed)
{
    bool number = false;
    const int n = QString::fromLatin1(typed.c_str()).trimmed().toInt(&number);
    return number && n > 0 ? n : 0;
}

// The object name lets the button be found from outside, and the group makes it exclude its
// fellows.
QRadioButton *radio(QWidget *parent, const char *name, const char *caption, QButtonGroup *group)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    group->addButton(button);
    return button;
}

QLineEdit *edit(QWidget *parent, const char *name, int length = 250)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(length);
    return field;
}

} // namespace

// Replaces the function that asks for a file name and returns the one before, so a caller can put
// it back. An empty function changes nothing and just reads the current one.
TCausalStateDetailsDlg::FileNameAsker TCausalStateDetailsDlg::SetFileNameAsker(FileNameAsker asker)
{
    FileNameAsker previous = fileNameAsker();
    if (asker)
        fileNameAsker() = std::move(asker);
    return previous;
}

TCausalStateDetailsDlg::TCausalStateDetailsDlg(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TCausalStateDetailsDlg");
    // Switches off the parts of the shared member dialog this entry does not use: notes template,
    // owner mark, stereotype and data type. The kind controls below take the place of the data
    // type.
    Setup setup;
    setup.captionPrefix = "Causal State Details: ";
    setup.notes = kNoNotesTemplate;
    setup.markOwner = false;
    setup.stereotype = false;
    setup.dataType = false;
    Configure(setup);
    HideStepping();
    setWindowTitle("Causal State Details");

    QGridLayout *grid = GeneralGrid();
    auto *kinds = new QButtonGroup(this);
    auto *kindGrid = new QGridLayout;
    ConstantRadio = radio(General, "ConstantRadio", "Constant or Calculated:", kinds);
    NumericRadio = radio(General, "NumericRadio", "Numeric:", kinds);
    StringRadio = radio(General, "StringRadio", "String:", kinds);
    ArrayRadio = radio(General, "ArrayRadio", "Array:", kinds);
    ListRadio = radio(General, "ListRadio", "List:", kinds);
    BooleanRadio = radio(General, "BooleanRadio", "Boolean:", kinds);
    NumericRadio->setChecked(true);
    ConstantEdit = edit(General, "ConstantEdit");
    NumericEdit = edit(General, "NumericEdit");
    StringEdit = edit(General, "StringEdit");
    MinimumEdit = edit(General, "MinimumEdit");
    MaximumEdit = edit(General, "MaximumEdit");
    UnitsEdit = edit(General, "UnitsEdit", 200);
    SizeEdit = edit(General, "SizeEdit");
    ListLengthEdit = edit(General, "ListLengthEdit");
    BooleanStateGroup = new QGroupBox("Default State", General);
    BooleanStateGroup->setObjectName("BooleanStateGroup");
    auto *booleans = new QHBoxLayout(BooleanStateGroup);
    // The Boolean state has a group of its own, so choosing TRUE or FALSE does not uncheck the
    // kind button.
    auto *states = new QButtonGroup(this);
    FALSERadio = radio(BooleanStateGroup, "FALSERadio", "FALSE", states);
    TRUERadio = radio(BooleanStateGroup, "TRUERadio", "TRUE", states);
    FALSERadio->setChecked(true);
    booleans->addWidget(FALSERadio);
    booleans->addWidget(TRUERadio);
    auto *minimumLabel = new QLabel("Minimum:", General);
    auto *maximumLabel = new QLabel("Maximum:", General);
    auto *sizeLabel = new QLabel("Dimension:", General);
    auto *lengthLabel = new QLabel("Length:", General);
    kindGrid->addWidget(ConstantRadio, 0, 0);
    kindGrid->addWidget(ConstantEdit, 0, 1, 1, 3);
    kindGrid->addWidget(NumericRadio, 1, 0);
    kindGrid->addWidget(NumericEdit, 1, 1, 1, 3);
    kindGrid->addWidget(minimumLabel, 2, 0, Qt::AlignRight);
    kindGrid->addWidget(MinimumEdit, 2, 1);
    kindGrid->addWidget(maximumLabel, 2, 2, Qt::AlignRight);
    kindGrid->addWidget(MaximumEdit, 2, 3);
    kindGrid->addWidget(StringRadio, 3, 0);
    kindGrid->addWidget(StringEdit, 3, 1, 1, 3);
    kindGrid->addWidget(ArrayRadio, 4, 0);
    kindGrid->addWidget(sizeLabel, 4, 1, Qt::AlignRight);
    kindGrid->addWidget(SizeEdit, 4, 2, 1, 2);
    kindGrid->addWidget(ListRadio, 5, 0);
    kindGrid->addWidget(lengthLabel, 5, 1, Qt::AlignRight);
    kindGrid->addWidget(ListLengthEdit, 5, 2, 1, 2);
    kindGrid->addWidget(BooleanRadio, 6, 0);
    kindGrid->addWidget(BooleanStateGroup, 6, 1, 1, 3);
    kindGrid->addWidget(new QLabel("Units:", General), 7, 0);
    kindGrid->addWidget(UnitsEdit, 7, 1, 1, 3);
    auto *dataLabel = new QLabel("Data:", General);
    dataLabel->setObjectName("DataLabel");
    fDataLabel = dataLabel;
    // Column 0 shows the subscripts or list positions and column 1 the values. Both headers are
    // hidden, as the first column does the labelling.
    ArrayData = new QTableWidget(0, 2, General);
    ArrayData->setObjectName("ArrayData");
    ArrayData->horizontalHeader()->hide();
    ArrayData->verticalHeader()->hide();
    ArrayData->setColumnWidth(0, 100);
    ArrayData->setColumnWidth(1, 208);
    kindGrid->addWidget(dataLabel, 8, 0, Qt::AlignTop);
    kindGrid->addWidget(ArrayData, 8, 1, 1, 3);
    // Labels and fields that appear together for one kind; showKindControls shows or hides each
    // list as a whole. A new control for one of these kinds belongs in its list.
    fNumericOnly = {NumericEdit, minimumLabel, MinimumEdit, maximumLabel, MaximumEdit};
    fArrayOnly = {sizeLabel, SizeEdit};
    fListOnly = {lengthLabel, ListLengthEdit};
    grid->addLayout(kindGrid, NextGeneralRow(), 0, 1, 3);

    auto *readGroup = new QGroupBox("Read Initial Data Value(s) From:", General);
    auto *readLayout = new QGridLayout(readGroup);
    auto *reads = new QButtonGroup(this);
    ReadModelRadio = radio(readGroup, "ReadModelRadio", "Model", reads);
    ReadDataFileRadio = radio(readGroup, "ReadDataFileRadio", "Data File:", reads);
    ReadDataFileComboBox = new QComboBox(readGroup);
    ReadDataFileComboBox->setObjectName("ReadDataFileComboBox");
    EditReadFileBtn = new QPushButton("Edit", readGroup);
    EditReadFileBtn->setObjectName("EditReadFileBtn");
    readLayout->addWidget(ReadModelRadio, 0, 0);
    readLayout->addWidget(ReadDataFileRadio, 1, 0);
    readLayout->addWidget(ReadDataFileComboBox, 1, 1);
    readLayout->addWidget(EditReadFileBtn, 1, 2);
    auto *writeGroup = new QGroupBox("Write Final Data Value(s) To:", General);
    auto *writeLayout = new QGridLayout(writeGroup);
    auto *writes = new QButtonGroup(this);
    WriteModelRadio = radio(writeGroup, "WriteModelRadio", "Model", writes);
    WriteDataFileRadio = radio(writeGroup, "WriteDataFileRadio", "Data File:", writes);
    WriteNoSaveRadio = radio(writeGroup, "WriteNoSaveRadio", "Don't Save Value(s)", writes);
    WriteDataFileComboBox = new QComboBox(writeGroup);
    WriteDataFileComboBox->setObjectName("WriteDataFileComboBox");
    EditWriteFileBtn = new QPushButton("Edit", writeGroup);
    EditWriteFileBtn->setObjectName("EditWriteFileBtn");
    writeLayout->addWidget(WriteModelRadio, 0, 0);
    writeLayout->addWidget(WriteDataFileRadio, 1, 0);
    writeLayout->addWidget(WriteDataFileComboBox, 1, 1);
    writeLayout->addWidget(EditWriteFileBtn, 1, 2);
    writeLayout->addWidget(WriteNoSaveRadio, 2, 0, 1, 2);
    const int row = NextGeneralRow();
    grid->addWidget(readGroup, row, 0, 1, 3);
    grid->addWidget(writeGroup, NextGeneralRow(), 0, 1, 3);
    SaveInSimulationOutputCheckBox = AddCheckBox(grid, "SaveInSimulationOutputCheckBox", "Save In Simulation Output",
                                                 NextGeneralRow(), 0);

    // Connected to clicked, which setChecked does not emit, so LoadGeneral can set the kind
    // without moving the focus or resizing the grid.
    for (QRadioButton *kind : {ConstantRadio, NumericRadio, StringRadio, ArrayRadio, ListRadio, BooleanRadio})
        connect(kind, &QRadioButton::clicked, this, &TCausalStateDetailsDlg::DataTypeRadioClick);
    // editingFinished comes on Enter or when the field loses focus, so the grid is not cut down
    // while a number is half typed: going from 12 to 15 would otherwise pass through 1 and lose
    // values.
    connect(SizeEdit, &QLineEdit::editingFinished, this, &TCausalStateDetailsDlg::ArraySizeChanged);
    connect(ListLengthEdit, &QLineEdit::editingFinished, this, &TCausalStateDetailsDlg::ListLengthChanged);
    connect(EditReadFileBtn, &QPushButton::clicked, this, &TCausalStateDetailsDlg::EditReadFileBtnClick);
    connect(EditWriteFileBtn, &QPushButton::clicked, this, &TCausalStateDetailsDlg::EditWriteFileBtnClick);
    General->installEventFilter(this);
    // Needs all kind controls and the three lists above to exist; it gives the dialog its first
    // state, Numeric.
    showKindControls();
    resize(560, 720);
}

bool TCausalStateDetailsDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == General && event->type() == QEvent::MouseButtonPress)
        GeneralMouseDown();
    // The press is just looked at, not consumed: it goes on to the base class like every other
    // event.
    return TMemberDetailDlg::eventFilter(watched, event);
}

void TCausalStateDetailsDlg::GeneralMouseDown()
{
    // A click on the page's background applies a length or dimensions just typed.
    if (SizeEdit->hasFocus())
        ArraySizeChanged();
    else if (ListLengthEdit->hasFocus())
        ListLengthChanged();
}

std::vector<QWidget *> TCausalStateDetailsDlg::GeneralFocusOrder() const
{
    return {DescriptionEdit};
}

// Resizes the grid and relabels all rows, passing label a position that starts at 1. Values in
// rows that remain are kept: going from 3 rows to 5 adds two empty ones, and going back to 3 drops
// the last two.
void TCausalStateDetailsDlg::setRows(int count, const std::function<std::string(int)> &label)
{
    const int old = ArrayData->rowCount();
    ArrayData->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        auto *subscripts = new QTableWidgetItem(toQ(label(r + 1)));
        // Enabled without the editable flag, so the user can change the values but not the
        // subscripts.
        subscripts->setFlags(Qt::ItemIsEnabled);
        ArrayData->setItem(r, 0, subscripts);
        if (r >= old || !ArrayData->item(r, 1))
            ArrayData->setItem(r, 1, new QTableWidgetItem(QString()));
    }
}

// Joins the values of the first rows, stopping at the grid's end if fewer exist. A row without an
// item still gets its separator, so values "1", "" and "3" become "1$|~$|~3" and split finds each
// at its old place.
std::string TCausalStateDetailsDlg::gridValues(int rows) const
{
    std::string joined;
    for (int r = 0; r < rows && r < ArrayData->rowCount(); ++r) {
        if (r > 0)
            joined += kSeparator;
        if (const QTableWidgetItem *item = ArrayData->item(r, 1))
            joined += fromQ(item->text());
    }
    return joined;
}

// Fits the grid to the typed dimensions. Refused dimensions show a message, leave the rows and
// their values untouched and return false, which LoadGeneral uses to fall back to plain numbering.
bool TCausalStateDetailsDlg::ArraySizeChanged()
{
    const std::string dimensions = Text(SizeEdit);
    const std::int64_t count = elementCount(dimensions);
    if (count < 0) {
        ShowText("The array dimensions " + dimensions + " are negative or give more than "
                 + std::to_string(kMostElements) + " elements.");
        return false;
    }
    // Rows are labelled with the subscripts of their element, so the labels change with the
    // dimensions even when the count does not: "2,6" and "3,4" both have 12 rows.
    setRows(int(count), [&](int index) { return IndexToSubscripts(index, dimensions); });
    return true;
}

void TCausalStateDetailsDlg::ListLengthChanged()
{
    int n = listLength(Text(ListLengthEdit));
    if (n > kMostElements) {
        ShowText("A list holds at most " + std::to_string(kMostElements) + " values.");
        // A length over the bound falls back to the present row count, so no value is lost and the
        // field is set back to match the grid.
        n = ArrayData->rowCount();
    }
    // Writes the number back in plain form, so "abc" becomes 0 and "05" becomes 5. StoreGeneral
    // stores this field's text as the length.
    if (Text(ListLengthEdit) != std::to_string(n))
        SetText(ListLengthEdit, std::to_string(n));
    setRows(n, [](int index) { return std::to_string(index); });
    // An empty list has no rows to show, so the grid and its label are hidden until a length is
    // entered.
    ArrayData->setVisible(n > 0);
    fDataLabel->setVisible(n > 0);
}

// Shows the controls of the checked kind and hides those of the others. It changes visibility
// alone: text typed for another kind stays in its field and comes back when that kind is chosen
// again.
void TCausalStateDetailsDlg::showKindControls()
{
    ConstantEdit->setVisible(ConstantRadio->isChecked());
    for (QWidget *w : fNumericOnly)
        w->setVisible(NumericRadio->isChecked());
    StringEdit->setVisible(StringRadio->isChecked());
    for (QWidget *w : fArrayOnly)
        w->setVisible(ArrayRadio->isChecked());
    for (QWidget *w : fListOnly)
        w->setVisible(ListRadio->isChecked());
    const bool grid = ArrayRadio->isChecked() || ListRadio->isChecked();
    ArrayData->setVisible(grid);
    fDataLabel->setVisible(grid);
    BooleanStateGroup->setVisible(BooleanRadio->isChecked());
}

void TCausalStateDetailsDlg::DataTypeRadioClick()
{
    // Comes first because it shows the grid for any list; ListLengthChanged then hides it again
    // when the length is 0.
    showKindControls();
    if (ArrayRadio->isChecked()) {
        ArraySizeChanged();
        SizeEdit->setFocus();
    } else if (ListRadio->isChecked()) {
        ListLengthChanged();
        ListLengthEdit->setFocus();
    } else if (ConstantRadio->isChecked()) {
        ConstantEdit->setFocus();
    } else if (NumericRadio->isChecked()) {
        NumericEdit->setFocus();
    } else if (StringRadio->isChecked()) {
        StringEdit->setFocus();
    }
}

// Reads the name from the item data, not from the caption: a row shown as "x.data (missing)" gives
// "x.data", and "Create New File" gives an empty text.
std::string TCausalStateDetailsDlg::fileOf(const QComboBox *list)
{
    return fromQ(list->currentData().toString());
}

// Selects a stored file by its item data, adding a row when the list has none for it.
// loadDataFiles must have filled the list first, or a file that exists would be shown as missing.
void TCausalStateDetailsDlg::selectFile(QComboBox *list, const std::string &name)
{
    const int at = list->findData(toQ(name));
    if (at >= 0) {
        list->setCurrentIndex(at);
        return;
    }
    // A stored name not in the folder stays stored: it is offered as missing, not dropped.
    list->addItem(toQ(name + " (missing)"), toQ(name));
    list->setCurrentIndex(list->count() - 1);
}

void TCausalStateDetailsDlg::loadDataFiles()
{
    // Taken by reference, so the default folder set below stays in the options after this dialog
    // closes.
    AppOptionsRecType &options = Options();
    if (options.SimulationFolder.empty())
        options.SimulationFolder = "%%DocumentFolder\\Quorvane\\Simulation"; // the factory setting
    QString folder = platform::localPath(ExpandFolderOption(options.SimulationFolder).toQString());
    // File names are appended directly to fDirectoryName in editFile, so the folder has to end
    // with a slash.
    if (!folder.endsWith('/'))
        folder += '/';
    fDirectoryName = folder;
    QDir().mkpath(folder);
    // Clearing first lets the lists be filled again for another entry. The empty item data added
    // here marks the row that stands for no file.
    for (QComboBox *list : {ReadDataFileComboBox, WriteDataFileComboBox}) {
        list->clear();
        list->addItem(kCreateNewFile, QString());
    }
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::NoSort);
    // Offers the files ending in ".data", in either case, with the plain name as both caption and
    // data.
    for (const QString &file : files) {
        if (file.size() <= 2 || !file.endsWith(".data", Qt::CaseInsensitive))
            continue;
        for (QComboBox *list : {ReadDataFileComboBox, WriteDataFileComboBox})
            list->addItem(file, file);
    }
}

// Fills the page from the entry. The kind button is set first, as the reading of the value and the
// visible controls depend on it.
void TCausalStateDetailsDlg::LoadGeneral()
{
    const std::string kind = Detail(detailfield::Generate);
    // An empty or unknown kind is treated as numeric.
    QRadioButton *chosen = kind == "constant"  ? ConstantRadio
                           : kind == "string"  ? StringRadio
                           : kind == "array"   ? ArrayRadio
                           : kind == "list"    ? ListRadio
                           : kind == "boolean" ? BooleanRadio
                                               : NumericRadio;
    chosen->setChecked(true);
    // One detail field serves as minimum, dimensions or list length, depending on the kind. It
    // goes into all three controls, and StoreGeneral takes it back from the one that belongs to
    // the chosen kind.
    const std::string first = Detail(detailfield::Constrain1);
    SetText(MinimumEdit, first);
    SetText(SizeEdit, first);
    SetText(ListLengthEdit, first);
    SetText(MaximumEdit, Detail(detailfield::Constrain2));
    SetText(UnitsEdit, Detail(detailfield::Qualifier1));
    const std::string output = Detail(detailfield::Qualifier2);
    // An entry that has no setting yet counts as switched on.
    SaveInSimulationOutputCheckBox->setChecked(output == "1" || output.empty());

    bool found = false;
    const std::string value = GetEntrySection(*fDocument, fID, "DataTypeCode", found);
    // setRows keeps values in rows that remain, so the old rows must go before the grid is built
    // for this entry.
    ArrayData->setRowCount(0);
    if (ArrayRadio->isChecked() || ListRadio->isChecked()) {
        const std::vector<std::string> values = split(value);
        if (ListRadio->isChecked())
            ListLengthChanged();
        else if (!ArraySizeChanged())
            // Stored dimensions the grid refuses: the stored values still show, one a row.
            setRows(int(std::min<std::size_t>(values.size(), kMostElements)),
                    [](int index) { return std::to_string(index); });
        // Bounded by both the grid and the stored values: with 4 rows and 2 values the last two
        // rows stay empty, and values beyond the last row are not shown.
        for (int r = 0; r < ArrayData->rowCount() && std::size_t(r) < values.size(); ++r)
            ArrayData->item(r, 1)->setText(toQ(values[std::size_t(r)]));
    } else {
        // A single-valued kind shows the first part. The fields of the other kinds are emptied, so
        // no text from an earlier entry remains in them.
        const std::string shown = split(value).front();
        SetText(ConstantEdit, ConstantRadio->isChecked() ? shown : std::string());
        SetText(NumericEdit, NumericRadio->isChecked() ? shown : std::string());
        SetText(StringEdit, StringRadio->isChecked() ? shown : std::string());
        (BooleanRadio->isChecked() && shown == "1" ? TRUERadio : FALSERadio)->setChecked(true);
    }
    // Needed here because setting the kind button in code does not trigger DataTypeRadioClick.
    showKindControls();

    // Must come before the selectFile calls below, which look for the stored names in these lists.
    loadDataFiles();
    std::string read = Detail(detailfield::Export1);
    // "model" and an empty field both mean the model; any other text is taken as a file name.
    if (read.empty() || read == "model") {
        ReadModelRadio->setChecked(true);
    } else {
        ReadDataFileRadio->setChecked(true);
        selectFile(ReadDataFileComboBox, read);
    }
    std::string write = Detail(detailfield::Export2);
    // Here an empty field means that the value is not saved, unlike the read side, where it means
    // the model.
    if (write.empty() || write == "datanosave") {
        WriteNoSaveRadio->setChecked(true);
    } else if (write == "model") {
        WriteModelRadio->setChecked(true);
    } else {
        WriteDataFileRadio->setChecked(true);
        selectFile(WriteDataFileComboBox, write);
    }
}

// Writes the controls to the details. Only the chosen kind's limits are stored, so for a constant,
// string or Boolean state the first and second limit fields keep what they held. The value goes to
// fValue, as it belongs to a section and not to a detail field.
void TCausalStateDetailsDlg::StoreGeneral()
{
    SetDetail(detailfield::Qualifier1, StripOperatorChars(cutTo(Text(UnitsEdit), 200)));
    if (ConstantRadio->isChecked()) {
        SetDetail(detailfield::Generate, "constant");
        fValue = Text(ConstantEdit);
    } else if (NumericRadio->isChecked()) {
        SetDetail(detailfield::Generate, "numeric");
        fValue = Text(NumericEdit);
        SetDetail(detailfield::Constrain1, StripOperatorChars(Text(MinimumEdit)));
        SetDetail(detailfield::Constrain2, StripOperatorChars(Text(MaximumEdit)));
    } else if (StringRadio->isChecked()) {
        SetDetail(detailfield::Generate, "string");
        fValue = Text(StringEdit);
    } else if (ArrayRadio->isChecked()) {
        SetDetail(detailfield::Generate, "array");
        // Refused dimensions are not stored: those stored still fit the values kept.
        if (elementCount(Text(SizeEdit)) >= 0)
            SetDetail(detailfield::Constrain1, Text(SizeEdit));
        // Takes the rows the grid has now, which are those of the last accepted dimensions.
        fValue = gridValues(ArrayData->rowCount());
    } else if (ListRadio->isChecked()) {
        SetDetail(detailfield::Generate, "list");
        SetDetail(detailfield::Constrain1, Text(ListLengthEdit));
        // Counts by the typed length, but gridValues stops at the last row, so a length larger
        // than the grid adds no values.
        fValue = gridValues(listLength(Text(ListLengthEdit)));
    } else {
        SetDetail(detailfield::Generate, "boolean");
        fValue = TRUERadio->isChecked() ? "1" : "0";
    }
    // With "Create New File" still selected the file name is empty, which LoadGeneral reads back
    // as the model.
    SetDetail(detailfield::Export1, ReadModelRadio->isChecked() ? "model" : fileOf(ReadDataFileComboBox));
    SetDetail(detailfield::Qualifier2, SaveInSimulationOutputCheckBox->isChecked() ? "1" : "0");
    SetDetail(detailfield::Export2, WriteNoSaveRadio->isChecked()  ? "datanosave"
                                    : WriteModelRadio->isChecked() ? "model"
                                                                   : fileOf(WriteDataFileComboBox));
}

// Writes the value that StoreGeneral left in fValue, so StoreGeneral has to run first.
void TCausalStateDetailsDlg::WriteSections(TDataDoc &document)
{
    SetEntrySection(document, fID, "DataTypeCode", fValue, false);
}

void TCausalStateDetailsDlg::EditReadFileBtnClick()
{
    editFile(ReadDataFileComboBox);
}

void TCausalStateDetailsDlg::EditWriteFileBtnClick()
{
    editFile(WriteDataFileComboBox);
}

// Opens the file selected in one list, after creating it when "Create New File" is selected. Each
// refusal or cancel returns before the lists change, so the old selection stays.
void TCausalStateDetailsDlg::editFile(QComboBox *list)
{
    if (list->currentIndex() < 0)
        return;
    std::string name = fileOf(list);
    if (list->currentIndex() == 0 && name.empty()) {
        name = "Untitled.data";
        // The suggested name is passed by reference and comes back as typed; false means
        // cancelled.
        if (!fileNameAsker()(name))
            return;
        // The name stays a file of the simulation folder: no folder, drive or parent in it.
        if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) {
            ShowText("A data file name may hold no folder: " + name);
            return;
        }
        // Whatever follows the last dot is replaced by ".data": "rates.txt" and "rates" both
        // become "rates.data", and "a.b.txt" becomes "a.b.data". A name such as ".txt" has nothing
        // left and is refused.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
        if (name.empty()) {
            ShowText("A data file needs a name.");
            return;
        }
        name += ".data";
        const QString path = fDirectoryName + toQ(name);
        // An existing file of that name is not overwritten; it is opened like one chosen from the
        // list. A failed write ends the action here.
        if (!QFileInfo::exists(path) && !WriteDataFile(platform::FilePath::fromQString(path), nullptr, {}, {}))
            return;
    }
    const QString path = fDirectoryName + toQ(name);
    // Catches names that selectFile added as missing, and files removed since the lists were
    // filled.
    if (!QFileInfo::exists(path)) {
        ShowText("The data file " + name + " is not in the simulation folder.");
        return;
    }
    if (EntryDialogCodeHooks.EditDataFile.Available())
        EntryDialogCodeHooks.EditDataFile(platform::FilePath::fromQString(path));
    else
        ReportNotAvailable("The Data File Editor");
    // A new file must appear in both lists, since one may read it and the other write it. The test
    // keeps a name already listed from being added twice.
    for (QComboBox *each : {ReadDataFileComboBox, WriteDataFileComboBox})
        if (each->findData(toQ(name)) < 0)
            each->addItem(toQ(name), toQ(name));
    // Selects the file in the list whose button was pressed, so that StoreGeneral finds its name
    // there; the other list keeps its selection.
    list->setCurrentIndex(list->findData(toQ(name)));
}
