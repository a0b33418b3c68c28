/*
 * Runs the "Build Data Type" dialog, which edits an Ada type definition on a Simple, a Record and
 * an Array page. Init parses the text with ReadAdaTypeDefinition and Fill spreads the result over
 * the widgets of the three pages. OK goes the other way: Collect gathers the widgets, and
 * BuildAdaTypeDefinition writes the text of the page in front into fDefinition. fComplete
 * remembers whether the text was fully read, and ConfirmReplace asks before an incomplete reading
 * replaces it. EditAdaTypeDefinition wraps this in one modal call, and Init has to come before the
 * dialog is executed.
 */
#include "entrydialogs/ada/TBuildAdaDataTypeDlg.h"

#include "dictionary/composition/AdaCodeSections.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace adadialogs;

namespace {

constexpr MessageNumber kUnexpectedTypeSyntax = 2774;
// These are the row counts the grids start with, not limits: setCell adds rows when a definition
// has more.
constexpr int kEnumerationRows = 500;
constexpr int kDiscriminantRows = 49;
constexpr int kComponentRows = 499;
constexpr int kIndexRows = 49;
constexpr const char *kTypeMenuNote = "Select Type cell and Right click mouse for popup Types menu.";

QTableWidget *makeGrid(QWidget *parent, const char *name, const std::vector<std::pair<const char *, int>> &columns,
                       int rows)
{
    auto *grid = new QTableWidget(rows, static_cast<int>(columns.size()), parent);
    grid->setObjectName(name);
    QStringList headings;
    for (const auto &[heading, width] : columns)
        headings << heading;
    grid->setHorizontalHeaderLabels(headings);
    for (std::size_t i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(static_cast<int>(i), columns[i].second);
    // A single column with an empty heading, as in the enumeration grid, gets no header row.
    if (columns.size() == 1 && !*columns[0].first)
        grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Makes a right click emit customContextMenuRequested. The constructor connects that signal
    // for the three grids with type cells but not for the enumeration grid.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

std::string cell(const QTableWidget *grid, int row, int column)
{
    // A table cell that was never filled has no item, so a null pointer here means an empty cell.
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? FromQ(item->text()) : std::string();
}

void setCell(QTableWidget *grid, int row, int column, const std::string &text)
{
    // setItem does not extend the table, so a row past the end has to be created first. The 501st
    // enumeration value (row 500) raises the count to 501. The table owns the new item and deletes
    // the one it replaces.
    if (row >= grid->rowCount())
        grid->setRowCount(row + 1);
    grid->setItem(row, column, new QTableWidgetItem(ToQ(text)));
}

void clearGrid(QTableWidget *grid, int rows)
{
    // clearContents removes the items and keeps the headings. Setting the count afterwards drops
    // rows that setCell had added for an earlier, longer definition.
    grid->clearContents();
    grid->setRowCount(rows);
}

QRadioButton *radio(QWidget *parent, QLayout *layout, const char *name, const char *caption)
{
    // Radio buttons with the same parent exclude one another in Qt, so the page passed as `parent`
    // also forms the group: a choice on the Record page leaves the Array page alone.
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

QLineEdit *valueEdit(QWidget *parent, QGridLayout *grid, int row, const char *name, const char *caption)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Uses the reader's own limit, so a value typed here is not too long when the definition is
    // read again.
    edit->setMaxLength(static_cast<int>(kAdaCellLimit));
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QComboBox *typeCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Must come before lineEdit() is used below: a combo box that is not editable has no line edit
    // and returns null.
    combo->setEditable(true);
    // Keeps typed text from being added to the list of types when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(static_cast<int>(kAdaCellLimit));
    StripMarksOnPick(combo);
    return combo;
}

} // namespace

// Creates the widgets of the three pages, the button row and the shared popup menu, then connects
// the signals. The grids and lists hold no data until Init runs.
TBuildAdaDataTypeDlg::TBuildAdaDataTypeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("BuildAdaDataTypeDlg");
    setWindowTitle("Build Data Type");
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    layout->addWidget(PageControl, 1);

    // Simple
    SimpleTab = new QWidget;
    SimpleTab->setObjectName("SimpleTab");
    auto *simple = new QGridLayout(SimpleTab);
    auto *kinds = new QHBoxLayout;
    SimpleNoneRadio = radio(SimpleTab, kinds, "SimpleNoneRadio", "None");
    SimpleSubtypeRadio = radio(SimpleTab, kinds, "SimpleSubtypeRadio", "Subtype");
    SimpleNewRadio = radio(SimpleTab, kinds, "SimpleNewRadio", "New");
    SimpleAccessRadio = radio(SimpleTab, kinds, "SimpleAccessRadio", "Access");
    SimpleAccessAllRadio = radio(SimpleTab, kinds, "SimpleAccessAllRadio", "Access All");
    SimplePrivateRadio = radio(SimpleTab, kinds, "SimplePrivateRadio", "Private");
    SimpleLimitedPrivateRadio = radio(SimpleTab, kinds, "SimpleLimitedPrivateRadio", "Limited Private");
    // Each page starts with its None button checked, so its group has a choice before Fill sets
    // one.
    SimpleNoneRadio->setChecked(true);
    simple->addLayout(kinds, 0, 0, 1, 4);
    simple->addWidget(new QLabel("Data Type:", SimpleTab), 1, 0);
    SubTypeComboBox = typeCombo(SimpleTab, "SubTypeComboBox");
    simple->addWidget(SubTypeComboBox, 1, 1, 1, 3);
    simple->addWidget(new QLabel("Enumeration:", SimpleTab), 2, 0);
    EnumerationStringGrid = makeGrid(SimpleTab, "EnumerationStringGrid", {{"", 200}}, kEnumerationRows);
    simple->addWidget(EnumerationStringGrid, 3, 0, 4, 2);
    auto *values = new QGridLayout;
    DeltaEdit = valueEdit(SimpleTab, values, 0, "DeltaEdit", "Delta:");
    DigitsEdit = valueEdit(SimpleTab, values, 1, "DigitsEdit", "Digits:");
    RangeEdit = valueEdit(SimpleTab, values, 2, "RangeEdit", "Range:");
    ModEdit = valueEdit(SimpleTab, values, 3, "ModEdit", "Mod:");
    values->setRowStretch(4, 1);
    simple->addLayout(values, 3, 2, 4, 2);
    // The page was created without a parent; addTab hands it to the tab widget, which from then on
    // owns it.
    PageControl->addTab(SimpleTab, "Simple");

    // Record
    RecordTab = new QWidget;
    RecordTab->setObjectName("RecordTab");
    auto *rec = new QVBoxLayout(RecordTab);
    auto *recordPrivacy = new QHBoxLayout;
    RecordNoneRadio = radio(RecordTab, recordPrivacy, "RecordNoneRadio", "None");
    RecordPrivateRadio = radio(RecordTab, recordPrivacy, "RecordPrivateRadio", "Private");
    RecordLimitedPrivateRadio = radio(RecordTab, recordPrivacy, "RecordLimitedPrivateRadio", "Limited Private");
    RecordNoneRadio->setChecked(true);
    recordPrivacy->addStretch(1);
    rec->addLayout(recordPrivacy);
    const std::vector<std::pair<const char *, int>> rowColumns = {{"Name", 184}, {"Data Type", 304}, {"Default", 184}};
    rec->addWidget(new QLabel("Discriminants:", RecordTab));
    DiscriminantsStringGrid = makeGrid(RecordTab, "DiscriminantsStringGrid", rowColumns, kDiscriminantRows);
    rec->addWidget(DiscriminantsStringGrid, 1);
    rec->addWidget(new QLabel("Components:", RecordTab));
    ComponentsStringGrid = makeGrid(RecordTab, "ComponentsStringGrid", rowColumns, kComponentRows);
    rec->addWidget(ComponentsStringGrid, 2);
    auto *note = new QLineEdit(kTypeMenuNote, RecordTab);
    note->setReadOnly(true);
    note->setFrame(false);
    rec->addWidget(note);
    PageControl->addTab(RecordTab, "Record");

    // Array
    ArrayTab = new QWidget;
    ArrayTab->setObjectName("ArrayTab");
    auto *arr = new QVBoxLayout(ArrayTab);
    auto *arrayPrivacy = new QHBoxLayout;
    ArrayNoneRadio = radio(ArrayTab, arrayPrivacy, "ArrayNoneRadio", "None");
    ArrayPrivateRadio = radio(ArrayTab, arrayPrivacy, "ArrayPrivateRadio", "Private");
    ArrayLimitedPrivateRadio = radio(ArrayTab, arrayPrivacy, "ArrayLimitedPrivateRadio", "Limited Private");
    ArrayNoneRadio->setChecked(true);
    arrayPrivacy->addStretch(1);
    arr->addLayout(arrayPrivacy);
    arr->addWidget(new QLabel("Array Dimension:", ArrayTab));
    ArrayStringGrid = makeGrid(ArrayTab, "ArrayStringGrid", {{"Index Type", 522}, {"Range", 150}}, kIndexRows);
    ArrayStringGrid->setCurrentCell(-1, -1);
    arr->addWidget(ArrayStringGrid, 1);
    auto *element = new QHBoxLayout;
    element->addWidget(new QLabel("Element Type:", ArrayTab));
    ArrayTypeComboBox = typeCombo(ArrayTab, "ArrayTypeComboBox");
    element->addWidget(ArrayTypeComboBox, 1);
    AliasedCheckBox = new QCheckBox("Aliased", ArrayTab);
    AliasedCheckBox->setObjectName("AliasedCheckBox");
    element->addWidget(AliasedCheckBox);
    arr->addLayout(element);
    PageControl->addTab(ArrayTab, "Array");

    auto *buttons = new QHBoxLayout;
    auto *types = new QPushButton("Types", this);
    types->setObjectName("TypesBtn");
    // Push buttons in a dialog are auto-default, so this one would take over the Enter key from OK
    // while it has the focus.
    types->setAutoDefault(false);
    buttons->addWidget(types);
    buttons->addStretch(1);
    auto *ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto *cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // One menu serves the three grids; showTypeMenu has it filled for the clicked cell before it
    // pops up.
    DataTypePopupMenu = new QMenu(this);
    DataTypePopupMenu->setObjectName("DataTypePopupMenu");
    connect(types, &QPushButton::clicked, this, &TBuildAdaDataTypeDlg::TypesBtnClick);
    // The question comes first, and a No closes the dialog like Cancel with fDefinition unchanged.
    // After a Yes the text is built before accept(), so it is ready when exec() returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!ConfirmReplace()) {
            reject();
            return;
        }
        OKBtnClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda copies the grid pointer, so showTypeMenu knows which table was clicked.
    for (QTableWidget *grid : {DiscriminantsStringGrid, ComponentsStringGrid, ArrayStringGrid})
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &at) { showTypeMenu(grid, at); });
    resize(760, 520);
}

// Keeps a pointer to the dictionary, not a copy, so the dictionary must outlive the use of the
// dialog. The pointer and the entry ID are set first because fillTypeLists needs both and does
// nothing while the pointer is null.
void TBuildAdaDataTypeDlg::Init(TDataDoc &dictionary, const std::string &definition, std::int32_t entryID,
                                bool isPublic)
{
    fDocument = &dictionary;
    fID = entryID;
    fPublic = isPublic;
    fDefinition = definition;
    // On the Record and Array pages None is hidden too, as it would be the one choice left. The
    // Simple page keeps its None button beside Subtype, New and the access kinds.
    for (QRadioButton *button :
         {SimplePrivateRadio, SimpleLimitedPrivateRadio, RecordNoneRadio, RecordPrivateRadio, RecordLimitedPrivateRadio,
          ArrayNoneRadio, ArrayPrivateRadio, ArrayLimitedPrivateRadio})
        button->setVisible(isPublic);
    fillTypeLists();
    const AdaTypeDefinition read = ReadAdaTypeDefinition(definition, isPublic);
    Fill(read);
    // Kept for ConfirmReplace, which runs when the user presses OK, long after the warning below
    // was shown.
    fComplete = read.Complete;
    if (!read.Complete)
        Warn(kUnexpectedTypeSyntax);
}

void TBuildAdaDataTypeDlg::fillTypeLists()
{
    if (!fDocument)
        return;
    const std::string entry = EntryName(*fDocument, fID);
    const std::string package = CurrentAdaPackage(*fDocument);
    for (QComboBox *combo : {SubTypeComboBox, ArrayTypeComboBox}) {
        // The text in the edit field may be the user's own and not in the list, so it is saved
        // before the refill and put back after it.
        const QString kept = combo->currentText();
        FillAdaTypeCombo(combo, entry, package);
        combo->setEditText(kept);
    }
}

// Sets the widgets of all three pages, also those the definition does not use, so nothing from an
// earlier definition stays behind. Checking one radio button unchecks the others of its page.
void TBuildAdaDataTypeDlg::Fill(const AdaTypeDefinition &d)
{
    switch (d.Kind) {
    case AdaSimpleKind::Subtype:
        SimpleSubtypeRadio->setChecked(true);
        break;
    case AdaSimpleKind::New:
        SimpleNewRadio->setChecked(true);
        break;
    case AdaSimpleKind::Access:
        SimpleAccessRadio->setChecked(true);
        break;
    case AdaSimpleKind::AccessAll:
        SimpleAccessAllRadio->setChecked(true);
        break;
    case AdaSimpleKind::Private:
        SimplePrivateRadio->setChecked(true);
        break;
    case AdaSimpleKind::LimitedPrivate:
        SimpleLimitedPrivateRadio->setChecked(true);
        break;
    case AdaSimpleKind::None:
        SimpleNoneRadio->setChecked(true);
        break;
    }
    SubTypeComboBox->setEditText(ToQ(d.SubType));
    // Clearing first matters when the new list is shorter: otherwise old values would remain below
    // it and be collected on OK.
    clearGrid(EnumerationStringGrid, kEnumerationRows);
    for (std::size_t i = 0; i < d.Enumeration.size(); ++i)
        setCell(EnumerationStringGrid, static_cast<int>(i), 0, d.Enumeration[i]);
    DeltaEdit->setText(ToQ(d.Delta));
    DigitsEdit->setText(ToQ(d.Digits));
    RangeEdit->setText(ToQ(d.Range));
    ModEdit->setText(ToQ(d.Mod));

    (d.RecordPrivacy == AdaPrivacy::Private          ? RecordPrivateRadio
     : d.RecordPrivacy == AdaPrivacy::LimitedPrivate ? RecordLimitedPrivateRadio
                                                     : RecordNoneRadio)
        ->setChecked(true);
    // Shared by the discriminant and component grids, whose columns are name, data type and
    // default in this order; the `rows` lambda in Collect reads them back the same way.
    const auto fillRows = [](QTableWidget *grid, int rows, const std::vector<AdaRecordRow> &values) {
        clearGrid(grid, rows);
        for (std::size_t i = 0; i < values.size(); ++i) {
            setCell(grid, static_cast<int>(i), 0, values[i].Name);
            setCell(grid, static_cast<int>(i), 1, values[i].DataType);
            setCell(grid, static_cast<int>(i), 2, values[i].Default);
        }
    };
    fillRows(DiscriminantsStringGrid, kDiscriminantRows, d.Discriminants);
    fillRows(ComponentsStringGrid, kComponentRows, d.Components);

    (d.ArrayPrivacy == AdaPrivacy::Private          ? ArrayPrivateRadio
     : d.ArrayPrivacy == AdaPrivacy::LimitedPrivate ? ArrayLimitedPrivateRadio
                                                    : ArrayNoneRadio)
        ->setChecked(true);
    // The index grid has two columns of its own, so it cannot go through fillRows.
    clearGrid(ArrayStringGrid, kIndexRows);
    for (std::size_t i = 0; i < d.Indexes.size(); ++i) {
        setCell(ArrayStringGrid, static_cast<int>(i), 0, d.Indexes[i].IndexType);
        setCell(ArrayStringGrid, static_cast<int>(i), 1, d.Indexes[i].Range);
    }
    ArrayTypeComboBox->setEditText(ToQ(d.ElementType));
    AliasedCheckBox->setChecked(d.Aliased);
    // Brings the page the reader chose to the front. This is more than display, because Collect
    // takes the page to build from the tab that is current.
    PageControl->setCurrentWidget(d.Page == AdaTypePage::Record  ? RecordTab
                                  : d.Page == AdaTypePage::Array ? ArrayTab
                                                                 : SimpleTab);
}

// Reads the three pages whichever is in front, blank rows included: an untouched enumeration grid
// yields 500 empty strings. The builder leaves blank rows out and uses just the page stored in
// Page, so switching tabs before OK changes which text is built.
AdaTypeDefinition TBuildAdaDataTypeDlg::Collect() const
{
    AdaTypeDefinition d;
    QWidget *page = PageControl->currentWidget();
    d.Page = page == RecordTab ? AdaTypePage::Record : page == ArrayTab ? AdaTypePage::Array : AdaTypePage::Simple;
    // A hidden private choice is never the one built.
    const auto shownAndChecked = [](const QRadioButton *b) { return !b->isHidden() && b->isChecked(); };
    // The check uses isHidden and not isVisible because a button on a tab that is not in front is
    // invisible without having been hidden by Init. The four kinds that Init leaves shown need no
    // such check.
    d.Kind = SimpleSubtypeRadio->isChecked()              ? AdaSimpleKind::Subtype
             : SimpleNewRadio->isChecked()                ? AdaSimpleKind::New
             : SimpleAccessRadio->isChecked()             ? AdaSimpleKind::Access
             : SimpleAccessAllRadio->isChecked()          ? AdaSimpleKind::AccessAll
             : shownAndChecked(SimplePrivateRadio)        ? AdaSimpleKind::Private
             : shownAndChecked(SimpleLimitedPrivateRadio) ? AdaSimpleKind::LimitedPrivate
                                                          : AdaSimpleKind::None;
    d.SubType = FromQ(SubTypeComboBox->currentText());
    // Goes by the grid's present row count, so rows that setCell added past the starting size are
    // collected too.
    for (int row = 0; row < EnumerationStringGrid->rowCount(); ++row)
        d.Enumeration.push_back(cell(EnumerationStringGrid, row, 0));
    d.Delta = FromQ(DeltaEdit->text());
    d.Digits = FromQ(DigitsEdit->text());
    d.Range = FromQ(RangeEdit->text());
    d.Mod = FromQ(ModEdit->text());
    d.RecordPrivacy = shownAndChecked(RecordPrivateRadio)          ? AdaPrivacy::Private
                      : shownAndChecked(RecordLimitedPrivateRadio) ? AdaPrivacy::LimitedPrivate
                                                                   : AdaPrivacy::None;
    const auto rows = [](const QTableWidget *grid) {
        std::vector<AdaRecordRow> values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values.push_back({cell(grid, row, 0), cell(grid, row, 1), cell(grid, row, 2)});
        return values;
    };
    d.Discriminants = rows(DiscriminantsStringGrid);
    d.Components = rows(ComponentsStringGrid);
    d.ArrayPrivacy = shownAndChecked(ArrayPrivateRadio)          ? AdaPrivacy::Private
                     : shownAndChecked(ArrayLimitedPrivateRadio) ? AdaPrivacy::LimitedPrivate
                                                                 : AdaPrivacy::None;
    for (int row = 0; row < ArrayStringGrid->rowCount(); ++row)
        d.Indexes.push_back({cell(ArrayStringGrid, row, 0), cell(ArrayStringGrid, row, 1)});
    d.ElementType = FromQ(ArrayTypeComboBox->currentText());
    d.Aliased = AliasedCheckBox->isChecked();
    return d;
}

// Stores the new text in the dialog; the caller's string is changed later, by
// EditAdaTypeDefinition.
void TBuildAdaDataTypeDlg::OKBtnClick()
{
    fDefinition = BuildAdaTypeDefinition(Collect());
}

void TBuildAdaDataTypeDlg::TypesBtnClick()
{
    if (!fDocument)
        return;
    // The refill must follow the pick, since fillTypeLists asks for the current package again. The
    // popup menu needs no refresh here because showTypeMenu asks for the package at each right
    // click.
    PickAdaPackage(*fDocument);
    fillTypeLists();
}

void TBuildAdaDataTypeDlg::showTypeMenu(QTableWidget *grid, const QPoint &at)
{
    // The position arrives in viewport coordinates, which is what indexAt expects and why the
    // popup position below is mapped through the viewport. A click below the last row gives an
    // invalid index and no menu.
    const QModelIndex index = grid->indexAt(at);
    // Only the data type cells of the record grids and the index type cells offer types.
    const int typeColumn = grid == ArrayStringGrid ? 0 : 1;
    if (!fDocument || !index.isValid() || index.column() != typeColumn)
        return;
    // Selects the clicked cell so the user sees where the picked type will go.
    grid->setCurrentCell(index.row(), index.column());
    const int row = index.row();
    // popup() returns at once and the type is picked later, so the callback holds copies of the
    // grid, row and column. The picked type replaces the whole text of the cell.
    FillAdaTypeMenu(DataTypePopupMenu, EntryName(*fDocument, fID), CurrentAdaPackage(*fDocument),
                    [grid, row, typeColumn](const std::string &type) {
                        setCell(grid, row, typeColumn, WithoutVisibilityMark(type));
                    });
    if (!DataTypePopupMenu->isEmpty())
        DataTypePopupMenu->popup(grid->viewport()->mapToGlobal(at));
}

// `definition` goes in as the text to edit and is overwritten only when the dialog is accepted;
// after Cancel, or a No to the replace question, it keeps its old value and the result is false.
bool EditAdaTypeDefinition(TDataDoc &dictionary, std::int32_t entryID, bool isPublic, std::string &definition)
{
    TBuildAdaDataTypeDlg *dialog = nullptr;
    CreateDialogForm(dialog);
    dialog->Init(dictionary, definition, entryID, isPublic);
    const bool ok = dialog->exec() == QDialog::Accepted;
    // The text has to be taken before the delete below, which ends the dialog on both paths.
    if (ok)
        definition = dialog->Definition();
    delete dialog;
    return ok;
}

bool TBuildAdaDataTypeDlg::ConfirmReplace()
{
    // A definition that was fully read, or an empty one, is replaced without a question. A record
    // without "end record", for example, leaves fComplete false and brings up the question.
    if (fComplete)
        return true;
    return AskYesNoText("Build Data Type",
                        "The type definition was not read to its end: the text built here lacks what could not be "
                        "read.  Replace the type definition with it?");
}
