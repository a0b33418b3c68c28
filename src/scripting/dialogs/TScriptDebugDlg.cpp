/*
 * Stops a script at a debug point and lets the user inspect and change its state. DoDebugTag
 * builds the form on the user-interface thread, fill copies the interpreter's state into the
 * pages, the dialog runs modally, and apply writes the edits and the chosen button back. Custom
 * values are the exception: they are stored while the dialog is open, whenever the user clicks
 * another name. The pages have no layouts, so FormResize places and sizes the controls by hand.
 * Rows stand for positions in the interpreter's tables, so the order of the filled rows must not
 * change.
 */
#include "scripting/dialogs/TScriptDebugDlg.h"

#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/dialogs/UserInterfaceThread.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

QString text(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

// The text area is a plain child of its sheet, without a layout. It gets its size from FormResize,
// so a new page must be added to the list there as well.
QTextEdit *addMemoPage(QTabWidget *tabs, const QString &page, const QString &caption, const QString &memo)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(page);
    auto *edit = new QTextEdit(sheet);
    edit->setObjectName(memo);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->move(8, 8);
    tabs->addTab(sheet, caption);
    return edit;
}

// Does for lists and grids what addMemoPage does for text areas, with the same need to be listed
// in FormResize.
template <class Control>
Control *addPage(QTabWidget *tabs, const QString &page, const QString &caption, const QString &name)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(page);
    auto *control = new Control(sheet);
    control->setObjectName(name);
    control->move(8, 8);
    tabs->addTab(sheet, caption);
    return control;
}

QTableWidget *makeGrid(QTableWidget *grid, const QString &second)
{
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("Name"), second});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    return grid;
}

// The result passed here is what the modal run returns and apply later compares. Auto-default is
// off so that the Enter key stays with the one default button instead of following the focus.
QPushButton *addButton(QDialog *dialog, const QString &name, const QString &caption, int result)
{
    auto *button = new QPushButton(caption, dialog);
    button->setObjectName(name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return button;
}

// Fills a newly made form once, before it is shown. The pages hold copies, so apparent changes on
// them reach the interpreter only through apply.
void fill(TScriptDebugDlg &d, ScriptInterpreter &s)
{
    d.setWindowTitle(QStringLiteral("Script Debug: ") + text(s.fDebugMethod));
    const AppOptionsRecType *options = AppOptions.get();
    // A stored height of 0 or less means that no place was saved, and the constructor's size
    // stays.
    if (options && options->ScriptDebugHeight > 0) {
        d.move(options->ScriptDebugLeft, options->ScriptDebugTop);
        d.resize(options->ScriptDebugWidth, options->ScriptDebugHeight);
    }
    // Qt holds back the resize event of a window that is not shown yet, so the controls are fitted
    // to the new size here.
    d.FormResize();
    // The page is found by its caption, as apply saved it; a caption that matches none leaves the
    // first page open.
    for (int i = 0; i < d.TabbedNotebook->count(); ++i)
        if (d.TabbedNotebook->tabText(i) == text(s.fScriptDebugActivePage))
            d.TabbedNotebook->setCurrentIndex(i);

    // The script index counts from 1 and is clamped so that substr below never starts past the
    // end. With a script "abcdef" and index 3, "ab" is processed and "cdef" remains; from index 6
    // on, the whole script counts as processed.
    const std::int64_t length = std::int64_t(s.fScript.size());
    const std::int64_t index = std::clamp<std::int64_t>(s.fScriptIndex, 1, length + 1);
    d.InputProcessedMemo->setPlainText(text(index >= length ? s.fScript : s.fScript.substr(0, std::size_t(index - 1))));
    d.InputRemainingMemo->setPlainText(
        text(index >= length ? std::string() : s.fScript.substr(std::size_t(index - 1))));
    d.OutputMemo->setPlainText(text(s.fReport));

    QStringList selections;
    for (const std::string &name : s.fSelectionStrs)
        selections << text(name);
    SortStrings(selections, s.fMyCaseSensitive);
    d.SelectionListBox->addItems(selections);

    // Row i is variable i, because apply writes the rows back by position. A name that has no
    // value yet gets an empty cell.
    d.VariableGrid->setRowCount(int(s.fVariableNames.size()));
    for (std::size_t i = 0; i < s.fVariableNames.size(); ++i) {
        d.VariableGrid->setItem(int(i), 0, new QTableWidgetItem(text(s.fVariableNames[i])));
        d.VariableGrid->setItem(int(i), 1,
                                new QTableWidgetItem(text(i < s.fVariableValues.size() ? s.fVariableValues[i] : "")));
    }
    d.ArrayGrid->setRowCount(int(s.fArrays.size()));
    for (std::size_t i = 0; i < s.fArrays.size(); ++i) {
        const ScriptArray &array = s.fArrays[i];
        std::string values;
        // A long array shows its first 1000 values only, which bounds the text of the cell. Values
        // "1", "2" and "3" read "1, 2, 3".
        const std::size_t shown = std::min<std::size_t>(array.Values.size(), 1000);
        for (std::size_t v = 0; v < shown; ++v)
            values += (v ? ", " : "") + array.Values[v];
        auto *nameItem = new QTableWidgetItem(text(array.Name));
        auto *valuesItem = new QTableWidgetItem(text(values));
        // Arrays are not written back by apply, so their cells refuse edits, unlike those of the
        // variables.
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        valuesItem->setFlags(valuesItem->flags() & ~Qt::ItemIsEditable);
        d.ArrayGrid->setItem(int(i), 0, nameItem);
        d.ArrayGrid->setItem(int(i), 1, valuesItem);
    }
    // A stored width of 0 or less falls back to 200; without options Qt's own column width stays.
    if (options) {
        d.VariableGrid->setColumnWidth(0,
                                       options->VariableNameColumnWidth > 0 ? options->VariableNameColumnWidth : 200);
        d.ArrayGrid->setColumnWidth(0, options->ArrayNameColumnWidth > 0 ? options->ArrayNameColumnWidth : 200);
    }
    // The newest line of the trace is selected. For an empty trace the row is -1, which selects
    // nothing.
    if (s.fTagTraceMade) {
        for (const std::string &line : s.fTagTrace)
            d.StackListBox->addItem(text(line));
        d.StackListBox->setCurrentRow(d.StackListBox->count() - 1);
    }
    // As the script spelled them; they are matched ignoring case.
    for (const NamedValue &value : NamedValues())
        d.CustomNameListBox->addItem(text(value.written));
    // No custom value is loaded yet, so the first click on a name has nothing to store.
    d.fCustomDataIndex = -1;
    for (const NameListRec &list : s.fNameList)
        d.ListNameListBox->addItem(text(list.Name));

    // Both texts are scrolled to their ends, where the script has just been working.
    d.InputProcessedMemo->verticalScrollBar()->setValue(d.InputProcessedMemo->verticalScrollBar()->maximum());
    d.OutputMemo->verticalScrollBar()->setValue(d.OutputMemo->verticalScrollBar()->maximum());
    d.TagTraceCheckBox->setChecked(options && options->TagTrace);
}

// Saves the memo under the name it was loaded from, which need not be the row selected now. An
// index of -1 or one past the table stores nothing.
void storeCustomValue(TScriptDebugDlg &d)
{
    const std::vector<NamedValue> &table = NamedValues();
    if (d.fCustomDataIndex >= 0 && std::size_t(d.fCustomDataIndex) < table.size())
        StoreNamedValue(table[std::size_t(d.fCustomDataIndex)].name,
                        platform::toCp1252(d.CustomValueMemo->toPlainText()));
}

// Runs whatever way the dialog was closed, so edits to variables and custom values are kept even
// after Abort.
void apply(TScriptDebugDlg &d, ScriptInterpreter &s, int result)
{
    if (AppOptions) {
        AppOptions->TagTrace = d.TagTraceCheckBox->isChecked();
        AppOptions->VariableNameColumnWidth = std::int16_t(d.VariableGrid->columnWidth(0));
        AppOptions->ArrayNameColumnWidth = std::int16_t(d.ArrayGrid->columnWidth(0));
    }
    if (result == TScriptDebugDlg::ContinueWithoutDebug)
        s.fDisableDebug = true;
    // Assigned rather than only set, so any other result ends an earlier request to stop at the
    // next tag.
    s.fGotoNextTag = result == TScriptDebugDlg::GoToNextTag;
    // DoDebugTag returns nothing, so an abort is reported through LastError.
    if (result == TScriptDebugDlg::Abort)
        LastError = 2801;
    // Values edited earlier were stored when another name was clicked; this one saves the value
    // still in the memo.
    if (d.CustomNameListBox->currentRow() >= 0)
        storeCustomValue(d);
    // Each row is written back, changed or not, and a missing cell counts as empty text.
    for (int row = 0; row < d.VariableGrid->rowCount(); ++row) {
        const QTableWidgetItem *name = d.VariableGrid->item(row, 0);
        const QTableWidgetItem *value = d.VariableGrid->item(row, 1);
        s.SetVariableAt(std::size_t(row), name ? platform::toCp1252(name->text()) : std::string(),
                        value ? platform::toCp1252(value->text()) : std::string());
    }
    // The caption is kept in the interpreter, so the next stop of the same run opens on this page.
    s.fScriptDebugActivePage = platform::toCp1252(d.TabbedNotebook->tabText(d.TabbedNotebook->currentIndex()));
    if (AppOptions) {
        AppOptions->ScriptDebugHeight = std::int16_t(d.height());
        AppOptions->ScriptDebugWidth = std::int16_t(d.width());
        AppOptions->ScriptDebugTop = std::int16_t(d.y());
        AppOptions->ScriptDebugLeft = std::int16_t(d.x());
    }
}

} // namespace

TScriptDebugDlg::TScriptDebugDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Script Debug"));
    TabbedNotebook = new QTabWidget(this);
    TabbedNotebook->setObjectName(QStringLiteral("TabbedNotebook"));
    TabbedNotebook->move(10, 10);
    InputProcessedMemo = addMemoPage(TabbedNotebook, QStringLiteral("InputProcessed"),
                                     QStringLiteral("Input Processed"), QStringLiteral("InputProcessedMemo"));
    InputRemainingMemo = addMemoPage(TabbedNotebook, QStringLiteral("InputRemaining"),
                                     QStringLiteral("Input Remaining"), QStringLiteral("InputRemainingMemo"));
    OutputMemo = addMemoPage(TabbedNotebook, QStringLiteral("Output"), QStringLiteral("Output"),
                             QStringLiteral("OutputMemo"));
    StackListBox = addPage<QListWidget>(TabbedNotebook, QStringLiteral("Tags"), QStringLiteral("Tags"),
                                        QStringLiteral("StackListBox"));
    SelectionListBox = addPage<QListWidget>(TabbedNotebook, QStringLiteral("Selections"), QStringLiteral("Selections"),
                                            QStringLiteral("SelectionListBox"));
    VariableGrid = makeGrid(addPage<QTableWidget>(TabbedNotebook, QStringLiteral("Variables"),
                                                  QStringLiteral("Variables"), QStringLiteral("VariableGrid")),
                            QStringLiteral("Value"));

    auto *custom = new QWidget;
    custom->setObjectName(QStringLiteral("CustomData"));
    auto *customNameLabel = new QLabel(QStringLiteral("Custom Data Name:"), custom);
    customNameLabel->move(8, 4);
    auto *customValueLabel = new QLabel(QStringLiteral("Custom Data Value:"), custom);
    customValueLabel->move(176, 4);
    CustomNameListBox = new QListWidget(custom);
    CustomNameListBox->setObjectName(QStringLiteral("CustomNameListBox"));
    CustomNameListBox->setGeometry(8, 24, 160, 100);
    CustomValueMemo = new QPlainTextEdit(custom);
    CustomValueMemo->setObjectName(QStringLiteral("CustomValueMemo"));
    CustomValueMemo->move(176, 24);
    TabbedNotebook->addTab(custom, QStringLiteral("Custom Data"));

    auto *lists = new QWidget;
    lists->setObjectName(QStringLiteral("Lists"));
    auto *listNameLabel = new QLabel(QStringLiteral("List Name:"), lists);
    listNameLabel->move(8, 4);
    auto *listItemsLabel = new QLabel(QStringLiteral("List Items:"), lists);
    listItemsLabel->move(176, 4);
    ListNameListBox = new QListWidget(lists);
    ListNameListBox->setObjectName(QStringLiteral("ListNameListBox"));
    ListNameListBox->setGeometry(8, 24, 160, 100);
    ListItemListBox = new QListWidget(lists);
    ListItemListBox->setObjectName(QStringLiteral("ListItemListBox"));
    ListItemListBox->move(176, 24);
    TabbedNotebook->addTab(lists, QStringLiteral("Lists"));

    ArrayGrid = makeGrid(addPage<QTableWidget>(TabbedNotebook, QStringLiteral("Arrays"), QStringLiteral("Arrays"),
                                               QStringLiteral("ArrayGrid")),
                         QStringLiteral("Values"));

    // These results are the dialog's own codes, not accept or reject; apply tells the buttons
    // apart by them.
    ContinueBtn = addButton(this, QStringLiteral("ContinueBtn"), QStringLiteral("Continue"), Continue);
    ContinueBtn->setDefault(true);
    CancelBtn = addButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Continue Without Debug"),
                          ContinueWithoutDebug);
    NextTagBtn = addButton(this, QStringLiteral("NextTagBtn"), QStringLiteral("Go To Next Tag"), GoToNextTag);
    AbortBtn = addButton(this, QStringLiteral("AbortBtn"), QStringLiteral("Abort"), Abort);
    TagTraceCheckBox = new QCheckBox(QStringLiteral("Tag Trace"), this);
    TagTraceCheckBox->setObjectName(QStringLiteral("TagTraceCheckBox"));

    connect(CustomNameListBox, &QListWidget::itemClicked, this, [this] { CustomNameListBoxMouseUp(); });
    connect(ListItemListBox, &QListWidget::itemClicked, this, [this] { CustomNameListBoxMouseUp(); });
    connect(ListNameListBox, &QListWidget::itemClicked, this, [this] { ListNameListBoxMouseUp(); });
    setMinimumSize(743, 200);
    resize(760, 520);
    // Must come after all controls exist, since FormResize uses each of them without a null check.
    FormResize();
}

void TScriptDebugDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// Places everything from the window's size, never below 743 by 200. At 760 by 520, W is 760 and H
// is 550: the notebook becomes 724 by 464, the page controls 696 by 419, and the buttons start at
// 479, just below the notebook's end at 474.
void TScriptDebugDlg::FormResize()
{
    const int H = std::max(height(), 200) + 30; // the window's height counts its title bar
    const int W = std::max(width(), 743);
    TabbedNotebook->resize(W - 36, H - 86);
    for (QWidget *w : std::initializer_list<QWidget *>{InputProcessedMemo, InputRemainingMemo, OutputMemo, StackListBox,
                                                       SelectionListBox, VariableGrid, ArrayGrid})
        w->resize(W - 64, H - 131);
    // The name lists keep their fixed width and follow only the height; the fields to the right of
    // them take up the change in width.
    CustomNameListBox->resize(CustomNameListBox->width(), H - 150);
    ListNameListBox->resize(ListNameListBox->width(), H - 150);
    CustomValueMemo->resize(W - 240, H - 150);
    ListItemListBox->resize(W - 240, H - 150);
    int left = 10;
    // Each button is as wide as its caption needs, but at least 90, and the next follows after a
    // gap of 10: a first button of 90 at 10 puts the second at 110.
    for (QPushButton *button : {ContinueBtn, CancelBtn, NextTagBtn, AbortBtn}) {
        const int width = std::max(button->sizeHint().width(), 90);
        button->setGeometry(left, H - 71, width, 25);
        left += width + 10;
    }
    TagTraceCheckBox->setGeometry(left + 10, H - 67, 120, 20);
}

// Saves the memo under the old name before loading the new one. The order matters:
// storeCustomValue reads both the index and the memo, and either would already belong to the new
// row.
void TScriptDebugDlg::CustomNameListBoxMouseUp()
{
    if (fCustomDataIndex >= 0)
        storeCustomValue(*this);
    // The row serves directly as the index into NamedValues(), whose order fill used for the list.
    fCustomDataIndex = CustomNameListBox->currentRow();
    const std::vector<NamedValue> &table = NamedValues();
    if (fCustomDataIndex >= 0 && std::size_t(fCustomDataIndex) < table.size())
        CustomValueMemo->setPlainText(text(table[std::size_t(fCustomDataIndex)].value));
}

// Reads the items from the interpreter at each click instead of from a copy. The old items are
// cleared first, so a row without a list behind it shows nothing.
void TScriptDebugDlg::ListNameListBoxMouseUp()
{
    ListItemListBox->clear();
    const int row = ListNameListBox->currentRow();
    if (!fHTMLReportDlg || row < 0 || std::size_t(row) >= fHTMLReportDlg->fNameList.size())
        return;
    for (const std::string &item : fHTMLReportDlg->fNameList[std::size_t(row)].List)
        ListItemListBox->addItem(text(item));
}

// The interpreter is attached before the dialog runs, because the clicks on list names need it.
// The form is owned here and outlives the modal run, so apply can still read its controls, size
// and place.
void DoDebugTag(ScriptInterpreter &s)
{
    RunOnUserInterfaceThread([&] {
        TScriptDebugDlg *form = nullptr;
        CreateDialogForm(form);
        const std::unique_ptr<TScriptDebugDlg> owner(form);
        form->fHTMLReportDlg = &s;
        fill(*form, s);
        const int result = ExecScriptDialog(*form);
        apply(*form, s, result);
    });
}
