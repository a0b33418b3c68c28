/*
 * Turns the dialog tags of a script into a live form and brings its answers back into script
 * variables. DoDialogTag sends the begin tag to beginDialog, which hangs a UserDialogBuild on the
 * current level; each control tag then appends one entry to the build's parallel lists and one
 * widget to the form, and the end tag shows the form, stores the values and drops the build.
 * Variables are the only channel between script and controls: an event stores them, runs the
 * action script and loads them again. The selection functions work apart from this, on a
 * TSelectionDlg.
 */
#include "scripting/dialogs/TUserDlg.h"

#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/dialogs/TCheckListBox.h"
#include "scripting/dialogs/TSelectionDlg.h"
#include "scripting/dialogs/UserInterfaceThread.h"
#include "scripting/storage/ScriptFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The values are the tag numbers DoDialogTag receives and the ones kept in UserDialogBuild::kinds,
// so the order is fixed: kEditText is 2, kButton 8 and kEnd 9.
enum Kind { kBegin = 1, kEditText, kEditInteger, kStaticText, kListBox, kCheckList, kEditMemo, kButton, kEnd };

// Changes A to Z only, so accented letters of code page 1252 keep their bytes whatever the locale
// is.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// Empty text gives no field at all, but empty parts are kept: "a;;b" gives "a", "" and "b", and
// "a;" gives "a" and "".
std::vector<std::string> splitFields(const std::string &text)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = text.find(';', start);
        fields.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos)
            return fields;
        start = cut + 1;
    }
}

// A control's property: P1, P2, P3 and the rest; `present` false for "noproperty".
struct Property {
    bool present = false;
    // Indexed from 0, so P1 is p[0]; p[3] takes everything after the third ";", further semicolons
    // included.
    std::string p[4];
    int number(int i) const { return SafeAnsiStrToInt(p[i]); }
    // Only the whole word counts, in either case; an empty field or a field left out reads as
    // hidden.
    bool visible(int i) const { return lower(p[i]) == "visible"; }
};

// An unknown variable reads as empty text and raises no error.
std::string variableValue(const ScriptInterpreter &s, const std::string &name)
{
    const int found = s.FindVariable(name);
    return found >= 0 ? s.fVariableValues[std::size_t(found)] : std::string();
}

// `name` is the name of a variable, and the fields are read from its value: "5;visible" gives p[0]
// "5", p[1] "visible" and two empty fields. An unknown name still counts as present, with four
// empty fields.
Property propertyOf(const ScriptInterpreter &s, const std::string &name)
{
    Property property;
    if (lower(name) == "noproperty")
        return property;
    property.present = true;
    std::string rest = variableValue(s, name);
    for (int i = 0; i < 3; ++i) {
        const std::size_t cut = rest.find(';');
        property.p[i] = rest.substr(0, cut);
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    }
    property.p[3] = rest;
    return property;
}

// Which field of the property is the visibility, by kind.
int visibilityField(int kind)
{
    // The result is an index into Property::p, and -1 marks a kind that has no such field. A memo
    // uses p[3], so there nothing may follow the word "visible".
    switch (kind) {
    case kEditText:
    case kListBox:
    case kCheckList:
        return 1;
    case kEditInteger:
    case kButton:
        return 2;
    case kStaticText:
        return 0;
    case kEditMemo:
        return 3;
    default:
        return -1;
    }
}

// The label follows its control. Without a property both keep the visibility they have, and a
// widget that is gone reads as null through its QPointer.
void applyVisibility(UserDialogBuild &b, std::size_t n, const Property &property)
{
    const int field = visibilityField(b.kinds[n]);
    if (!property.present || field < 0)
        return;
    const bool shown = property.visible(field);
    if (b.controls[n])
        b.controls[n]->setVisible(shown);
    if (b.labels[n])
        b.labels[n]->setVisible(shown);
}

QStringList itemsOf(ScriptInterpreter &s, const std::string &expression)
{
    QStringList items;
    if (expression.empty())
        return items;
    const std::string value = s.DoGetVariable(expression);
    for (const std::string &field : splitFields(value))
        items << platform::fromCp1252(field);
    return items;
}

// Giving the list as the item's parent also appends the item. The explicit Unchecked is needed: Qt
// draws a check box only for an item that has a check state.
void fillList(QListWidget *list, const QStringList &items, bool checks)
{
    list->clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, list);
        if (checks) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

// Leaves no row current or selected when no text matches, and takes the first of several equal
// ones. Both states are cleared because storeControlValue looks at both.
void selectExactly(QListWidget *list, const QString &text)
{
    list->clearSelection();
    list->setCurrentRow(-1);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            return;
        }
    }
}

// The casts rely on controls[n] having been made for kinds[n], which addControl sees to. A control
// without a variable name stores nothing.
void storeControlValue(ScriptInterpreter &s, UserDialogBuild &b, std::size_t n)
{
    QWidget *control = b.controls[n];
    const std::string &variable = b.variables[n];
    if (!control || variable.empty())
        return;
    std::string value;
    switch (b.kinds[n]) {
    case kEditText:
        value = platform::toCp1252(static_cast<QLineEdit *>(control)->text());
        break;
    case kStaticText:
        value = platform::toCp1252(static_cast<QLabel *>(control)->text());
        break;
    case kEditMemo:
        value = platform::toCp1252(static_cast<QPlainTextEdit *>(control)->toPlainText());
        break;
    case kEditInteger:
        value = std::to_string(static_cast<QSpinBox *>(control)->value());
        break;
    case kListBox: {
        const QListWidgetItem *item = static_cast<QListWidget *>(control)->currentItem();
        // A list can have a current item that is not selected; the variable then becomes empty.
        value = item && item->isSelected() ? platform::toCp1252(item->text()) : std::string();
        break;
    }
    case kCheckList:
        value = CheckedItems(static_cast<QListWidget *>(control));
        break;
    default:
        return; // a button has no value
    }
    s.SetVariableValue(variable, value);
}

// Refreshes the value, the items of a list and the visibility; sizes and limits stay as addControl
// set them. The property variable is read again, so an action script can show or hide a control by
// changing it.
void loadControlValue(ScriptInterpreter &s, UserDialogBuild &b, std::size_t n)
{
    QWidget *control = b.controls[n];
    if (!control)
        return;
    const std::string value = variableValue(s, b.variables[n]);
    const QString text = platform::fromCp1252(value);
    switch (b.kinds[n]) {
    case kEditText:
        static_cast<QLineEdit *>(control)->setText(text);
        break;
    case kStaticText:
        static_cast<QLabel *>(control)->setText(text);
        break;
    case kEditMemo:
        static_cast<QPlainTextEdit *>(control)->setPlainText(text);
        break;
    case kEditInteger:
        // The spin box forces the value into its range: with limits 1 and 10 a variable of 500
        // shows as 10, and the next store writes 10 back.
        static_cast<QSpinBox *>(control)->setValue(SafeAnsiStrToInt(value));
        break;
    case kListBox:
    case kCheckList: {
        auto *list = static_cast<QListWidget *>(control);
        // Items come before the selection, since refilling the list drops any choice or check made
        // in it.
        fillList(list, itemsOf(s, b.items[n]), b.kinds[n] == kCheckList);
        if (b.kinds[n] == kCheckList)
            CheckItems(list, value);
        else
            selectExactly(list, text);
        break;
    }
    default:
        break;
    }
    applyVisibility(b, n, propertyOf(s, b.properties[n]));
}

void loadAll(ScriptInterpreter &s, UserDialogBuild &b)
{
    b.loading = true;
    for (std::size_t n = 0; n < b.controls.size(); ++n)
        loadControlValue(s, b, n);
    b.loading = false;
}

// Goes in tag order, so of two controls that share a variable the later one decides its value.
void storeAll(ScriptInterpreter &s, UserDialogBuild &b)
{
    for (std::size_t n = 0; n < b.controls.size(); ++n)
        storeControlValue(s, b, n);
}

// The change and click event of every control but static texts: stores the values, runs the
// control's action script as a nested script and shows the variables' new values.
void userDialogButtonClick(ScriptInterpreter &s, UserDialogBuild &b, std::size_t n)
{
    // inAction drops events that arrive while an action of this dialog runs, so its actions do not
    // nest; after an error no further script is started.
    if (b.loading || b.inAction || LastError != 0)
        return;
    const std::string action = b.actions[n];
    // Such a control does not even store its value now; that waits for another control's action or
    // for the end of the dialog.
    if (lower(action) == "noaction")
        return;
    b.inAction = true;
    storeAll(s, b);
    // The script runs a level deeper, so a dialog of its own is built there and leaves this one.
    RunCustomDataScript(s, lower(action));
    // Reloads all controls, not just the one that fired, because the script may have changed any
    // variable.
    loadAll(s, b);
    b.inAction = false;
}

// Removes the first field from `params` and evaluates it, so calls must follow the order of the
// fields in the tag.
std::string takeValue(ScriptInterpreter &s, std::string &params)
{
    std::string field;
    s.TakeParameter(params, field);
    return s.DoGetVariable(field);
}

void stopOutsideDialog(int kind)
{
    CustomMessage = "DIALOG ERROR" + MessageSeparator
                    + (kind == kEnd ? std::string("%%DialogEnd") : std::string("A dialog control tag"))
                    + " stands outside a dialog: a %%DialogBegin must come first, in the same loop level.";
    LastError = kCustomMessage;
}

void beginDialog(ScriptInterpreter &s, std::string params)
{
    std::string field;
    const std::string caption = takeValue(s, params);
    if (LastError != 0)
        return;
    s.TakeParameter(params, field);
    const int width = SafeAnsiStrToInt(field);
    // What is left after two fields is the x position at which addControl starts the input
    // controls; their labels stand to the left of it.
    s.fDialogFieldStart = SafeAnsiStrToInt(params);
    // The dialog belongs to the level the tag runs at: a loop opened after it cannot reach it, an
    // action script (a level deeper) builds its own, and a script that never ends it leaves no
    // level open behind it.
    auto build = std::make_shared<UserDialogBuild>();
    RunOnUserInterfaceThread([&] {
        TUserDlg *form = nullptr;
        CreateDialogForm(form);
        build->form.reset(form);
        form->setWindowTitle(platform::fromCp1252(caption));
        build->width = std::max(width, 75);
        // The height is provisional; endDialog sets the real one from the rows added.
        form->resize(build->width, 10);
    });
    // Both at 0 means that no button has been placed yet, which addControl tests to start the
    // button row.
    s.fButtonTop = s.fButtonLeft = 0;
    s.CurrentLevel().UserDialog = std::move(build);
}

// Only the caption is evaluated for good here. Variable, action, property and items are kept as
// written, because later loads and stores look them up again. Each call adds exactly one entry to
// every list, which keeps index n valid across them, and then places the widget at the running
// height.
void addControl(ScriptInterpreter &s, UserDialogBuild &b, int kind, std::string params)
{
    const std::string caption = takeValue(s, params);
    if (LastError != 0)
        return;
    std::string variable, action, propertyName;
    s.TakeParameter(params, variable);
    s.TakeParameter(params, action);
    s.TakeParameter(params, propertyName);
    // For the two list kinds the text remaining after four fields is the items expression.
    const std::string items = kind == kListBox || kind == kCheckList ? params : std::string();
    const Property property = propertyOf(s, propertyName);
    const std::size_t n = b.kinds.size();
    b.kinds.push_back(kind);
    b.captions.push_back(caption);
    b.variables.push_back(variable);
    b.actions.push_back(action);
    b.properties.push_back(propertyName);
    b.items.push_back(items);
    // Null slots keep the lists in step for controls that get no label, such as buttons.
    b.controls.emplace_back();
    b.labels.emplace_back();
    const int number = int(n) + 1;
    const int W = b.width, F = s.fDialogFieldStart;
    int &H = b.height;
    const QStringList listItems = items.empty() ? QStringList() : itemsOf(s, items);
    const QString value = platform::fromCp1252(variableValue(s, variable));

    RunOnUserInterfaceThread([&] {
        TUserDlg *form = b.form.get();
        auto addLabel = [&](int left, int top, int width, int height, const QString &text) {
            auto *label = new QLabel(text, form);
            label->setGeometry(left, top, width, height);
            label->setProperty("tag", number + 10000);
            label->setObjectName(QStringLiteral("Label%1").arg(number));
            return label;
        };
        auto place = [&](QWidget *control, int left, int top, int width, int height) {
            control->setGeometry(left, top, width, height);
            control->setProperty("tag", number);
            control->setObjectName(QStringLiteral("Control%1").arg(number));
            // The form owns the widget as its parent; the build's pointer only watches it.
            b.controls[n] = control;
        };
        const QString captionText = platform::fromCp1252(caption);
        // Plain pointers are enough as long as the build and the interpreter outlive the form: the
        // form is the context of the connections, so these end with it.
        UserDialogBuild *build = &b;
        ScriptInterpreter *script = &s;
        auto onEvent = [build, script, n] { userDialogButtonClick(*script, *build, n); };
        // P1 is the height of lists and memos. A P1 of 100 moves the next row down by 110.
        const int listHeight = property.present ? property.number(0) : 60;
        switch (kind) {
        case kEditText: {
            b.labels[n] = addLabel(10, H + 2, F, 16, captionText);
            auto *edit = new QLineEdit(value, form);
            place(edit, F, H, W - F - 10, 20);
            if (property.present && property.number(0) > 0)
                edit->setMaxLength(property.number(0));
            // Connected after the starting value and the length limit are set, so building the row
            // runs no action; the spin box and the memo keep the same order.
            QObject::connect(edit, &QLineEdit::textChanged, form, onEvent);
            H += 30;
            break;
        }
        case kEditInteger: {
            b.labels[n] = addLabel(10, H + 2, F, 16, captionText);
            auto *spin = new QSpinBox(form);
            // Limits of 0 and 0 leave the field unbounded, as without a property.
            const bool bounded = property.present && (property.number(0) != 0 || property.number(1) != 0);
            // The range must be set before the value: a new spin box allows 0 to 99 only and would
            // cut a starting value of 500 to 99.
            spin->setRange(bounded ? property.number(0) : INT_MIN, bounded ? property.number(1) : INT_MAX);
            spin->setValue(SafeAnsiStrToInt(platform::toCp1252(value)));
            place(spin, F, H, W - F - 10, 20);
            QObject::connect(spin, &QSpinBox::valueChanged, form, onEvent);
            H += 30;
            break;
        }
        case kStaticText: {
            QLabel *shown = nullptr;
            // Without a caption there is no label, and the text takes the whole width from the
            // left margin.
            if (!caption.empty()) {
                b.labels[n] = addLabel(10, H + 2, F, 16, captionText);
                shown = new QLabel(value, form);
                place(shown, F, H + 2, W - F - 10, 16);
            } else {
                shown = new QLabel(value, form);
                place(shown, 10, H + 2, W - 20, 16);
            }
            // Shows markup in a variable's value as plain characters.
            shown->setTextFormat(Qt::PlainText);
            H += 30;
            break;
        }
        case kListBox:
        case kCheckList: {
            b.labels[n] = addLabel(10, H + 2, F, 16, captionText);
            QListWidget *list = kind == kCheckList ? new TCheckListBox(form) : new QListWidget(form);
            place(list, F, H, W - F - 10, listHeight);
            fillList(list, listItems, kind == kCheckList);
            if (kind == kCheckList)
                CheckItems(list, platform::toCp1252(value));
            else
                selectExactly(list, value);
            // Fires on a mouse click, not when code fills, selects or checks rows.
            QObject::connect(list, &QListWidget::itemClicked, form, onEvent);
            H += listHeight + 10;
            break;
        }
        case kEditMemo: {
            QLabel *label = addLabel(10, H + 2, F, listHeight - 4, captionText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            b.labels[n] = label;
            auto *memo = new QPlainTextEdit(value, form);
            place(memo, F, H, W - F - 10, listHeight);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (property.present) {
                const bool wrap = lower(property.p[1]) == "linewrap";
                memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
                if (!wrap)
                    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                memo->setTabChangesFocus(lower(property.p[2]) != "allowtabs");
            } else {
                memo->setTabChangesFocus(true);
            }
            QObject::connect(memo, &QPlainTextEdit::textChanged, form, onEvent);
            H += listHeight + 10;
            break;
        }
        case kButton: {
            // The first button fixes the row at the present height, and later ones continue to its
            // right: with widths of 75 they start at 10, 95 and 180. The running height does not
            // grow, so endDialog can put OK in the same row.
            if (s.fButtonTop == 0 && s.fButtonLeft == 0) {
                s.fButtonTop = H;
                s.fButtonLeft = 10;
            }
            const int width = property.present ? property.number(1) : 75;
            auto *button = new QPushButton(captionText, form);
            // Keeps Enter for the OK button, even when this button has the focus.
            button->setAutoDefault(false);
            place(button, s.fButtonLeft, s.fButtonTop, width, 25);
            const bool dismiss = property.present && lower(property.p[0]).rfind("dismiss", 0) == 0;
            // The action runs before the form closes, so the values it leaves in the controls are
            // the ones endDialog stores.
            QObject::connect(button, &QPushButton::clicked, form, [onEvent, form, dismiss] {
                onEvent();
                if (dismiss)
                    form->accept();
            });
            s.fButtonLeft += width + 10;
            break;
        }
        default:
            break;
        }
        applyVisibility(b, n, property);
    });
}

// Takes the form through its last steps in a fixed order: size, modal run, store, destruction. The
// widgets must still exist when the values are read.
void endDialog(ScriptInterpreter &s, const std::shared_ptr<UserDialogBuild> &build)
{
    UserDialogBuild &b = *build;
    RunOnUserInterfaceThread([&] {
        TUserDlg *form = b.form.get();
        // With one text row the running height is 40: OK covers 40 to 65, the height becomes 106
        // and the client area 76.
        form->OKBtn->setGeometry(b.width - 88, b.height, 75, 25);
        b.height += 66;
        // The height counts the title bar, which the window system adds outside the dialog.
        form->setFixedSize(b.width, std::max(b.height - 30, 40));
        ExecScriptDialog(*form);
        // Done however the window was closed, so there is no way to discard the input.
        storeAll(s, b);
        b.form.reset();
    });
    // From here on a control tag at this level stops the run until a new begin tag comes.
    s.CurrentLevel().UserDialog.reset();
}

// "Pick;A;B" gives the question "Pick" and the choices "A" and "B". Without a ";" the whole text
// is the question and the list stays empty.
std::pair<QString, QStringList> questionAndChoices(const std::string &params)
{
    const std::size_t cut = params.find(';');
    QStringList choices;
    if (cut != std::string::npos)
        for (const std::string &field : splitFields(params.substr(cut + 1)))
            choices << platform::fromCp1252(field.substr(0, 200));
    return {platform::fromCp1252(params.substr(0, cut)), choices};
}

void showChoices(ScriptInterpreter &s, TSelectionDlg &form, const std::string &params)
{
    const auto [question, choices] = questionAndChoices(params);
    form.QuestionMemo->setText(question);
    // The class is compared by its name as text, so renaming TCheckListBox without changing this
    // string would silently lose the check boxes.
    fillList(form.ListBox, choices, form.ListBox->inherits("TCheckListBox"));
    if (form.ListBox->count() > 0)
        form.ListBox->setCurrentRow(0);
    form.adjustSize();
    // A top of 0 means that no position is remembered. Both selection dialogs share the position,
    // which is saved after each closing.
    if (s.fUserDialogTop != 0)
        form.move(s.fUserDialogLeft, s.fUserDialogTop);
    ExecScriptDialog(form);
    s.fUserDialogTop = form.y();
    s.fUserDialogLeft = form.x();
}

} // namespace

TUserDlg::TUserDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("User Dialog For Report Generator"));
    // Gets no position here; endDialog places it once the height of the rows is known.
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// The parameter and the line break are consumed before the test for an open dialog. The shared
// pointer taken from the level keeps the build alive while endDialog clears the level's own.
void DoDialogTag(ScriptInterpreter &s, int kind)
{
    std::string params;
    if (kind != kEnd)
        params = s.TakeTagParameter(true);
    s.SkipLineBreak();
    if (kind == kBegin) {
        beginDialog(s, params);
        return;
    }
    const std::shared_ptr<UserDialogBuild> build = s.CurrentLevel().UserDialog;
    if (!build || !build->form) {
        stopOutsideDialog(kind);
        return;
    }
    if (kind == kEnd)
        endDialog(s, build);
    else
        addControl(s, *build, kind, params);
}

std::string ShowSelectionDialog(ScriptInterpreter &s, const std::string &params)
{
    std::string chosen;
    RunOnUserInterfaceThread([&] {
        TSelectionDlg *form = nullptr;
        CreateDialogForm(form, false);
        // Deletes the form at the end of this function, still on the interface thread and after
        // the text has been copied out.
        const std::unique_ptr<TSelectionDlg> owner(form);
        showChoices(s, *form, params);
        // Null only for an empty list without a current row; the result is then empty text.
        const QListWidgetItem *item = form->ListBox->currentItem();
        if (item)
            chosen = platform::toCp1252(item->text());
    });
    return chosen;
}

void ShowMultipleSelectionDialog(ScriptInterpreter &s, const std::string &params)
{
    std::string checked;
    RunOnUserInterfaceThread([&] {
        TSelectionDlg *form = nullptr;
        CreateDialogForm(form, true);
        const std::unique_ptr<TSelectionDlg> owner(form);
        showChoices(s, *form, params);
        checked = CheckedItems(form->ListBox);
    });
    // Runs after the form is gone, on the thread that called; empty text sets no selection.
    for (const std::string &item : splitFields(checked))
        s.SetSelection(item);
}
