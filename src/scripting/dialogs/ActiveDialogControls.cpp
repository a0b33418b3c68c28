/*
 * Lets scripts find a dialog's controls by object name and then read, write or click them.
 * FindActiveDialogControl walks the widget tree and returns a control or null, and the other
 * functions accept null as "do nothing" or "empty", so its result can be passed straight on.
 * Script text is in code page 1252 and is converted to and from QString here. Each kind of control
 * is recognised by a chain of casts in which derived classes must come before their bases.
 */
#include "scripting/dialogs/ActiveDialogControls.h"

#include "platform/CodePage.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/dialogs/TCheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Walks the visible controls in the order the control list shows them; `visit` sees each control
// that has a kind scripts know.
template <class Visit>
void walkControls(QWidget *container, Visit &&visit)
{
    // Takes one level at a time, so that the recursion below decides which containers are entered.
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *c : children) {
        // isHidden is true only for a widget hidden itself, not for one inside a hidden parent.
        // Child widgets that are windows of their own, such as dialogs, are left out.
        if (c->isHidden() || c->isWindow())
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(c)) {
            // Pages are passed in directly, without the hidden test, so controls on pages that are
            // not in front are found too.
            for (int i = 0; i < tabs->count(); ++i)
                walkControls(tabs->widget(i), visit);
        } else if (auto *stack = qobject_cast<QStackedWidget *>(c)) {
            for (int i = 0; i < stack->count(); ++i)
                walkControls(stack->widget(i), visit);
        } else if (!DescribeDialogControl(c).isEmpty()) {
            // A control with a known kind is not entered, so its inner widgets, such as the line
            // edit inside a spin box, are not visited separately.
            visit(c);
        } else if (qobject_cast<QGroupBox *>(c) || qobject_cast<QDialogButtonBox *>(c)
                   || c->metaObject() == &QWidget::staticMetaObject || c->metaObject() == &QFrame::staticMetaObject) {
            // Plain QWidget and QFrame containers are matched by exact class, because a cast would
            // also accept each widget derived from them, labels and lists included.
            walkControls(c, visit);
        }
    }
}

void selectItem(QListWidget *list, const QString &text)
{
    // The old selection goes first, so a text that matches no row leaves nothing selected and the
    // list then reads back as empty. Of several equal rows the first is taken.
    list->clearSelection();
    list->setCurrentRow(-1);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            list->item(i)->setSelected(true);
            return;
        }
    }
}

} // namespace

QWidget *FindActiveDialogControl(QWidget *dialog, const QString &name)
{
    if (!dialog)
        return nullptr;
    QWidget *found = nullptr;
    // The walk does not stop at a match, so when two controls share a name the last one visited is
    // returned. The comparison is case-sensitive.
    walkControls(dialog, [&](QWidget *c) {
        if (c->objectName() == name)
            found = c;
    });
    return found;
}

std::string ListActiveDialogControls(const QWidget *dialog)
{
    if (!dialog)
        return {};
    return platform::toCp1252(ListDialogControls(dialog).join(QLatin1Char(';')));
}

std::string ReadDialogControl(const QWidget *control)
{
    if (!control)
        return {};
    QString text;
    // Check boxes and radio buttons are also QAbstractButtons; tested after the last branch below,
    // they would give their caption instead of their state.
    if (auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked() ? "1" : "0";
    if (auto *radio = qobject_cast<const QRadioButton *>(control))
        return radio->isChecked() ? "1" : "0";
    if (auto *spin = qobject_cast<const QSpinBox *>(control))
        return std::to_string(spin->value());
    if (auto *list = qobject_cast<const QListWidget *>(control)) {
        // A check list gives its checked items, an ordinary list the text of its selected row, or
        // nothing when the current row is not selected.
        if (IsCheckList(list))
            return CheckedItems(list);
        const QListWidgetItem *current = list->currentItem();
        return current && current->isSelected() ? platform::toCp1252(current->text()) : std::string();
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        text = edit->text();
    else if (auto *label = qobject_cast<const QLabel *>(control))
        text = label->text();
    else if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        text = memo->toPlainText();
    else if (auto *rich = qobject_cast<const QTextEdit *>(control))
        text = rich->toPlainText();
    else if (auto *combo = qobject_cast<const QComboBox *>(control))
        text = combo->currentText();
    else if (auto *button = qobject_cast<const QAbstractButton *>(control))
        text = button->text();
    // A control that matched none of the kinds above leaves the text empty.
    return platform::toCp1252(text);
}

// Takes the same forms that ReadDialogControl returns. A text missing from a combo box that cannot
// be edited gives index -1, which clears the choice, and a spin box clamps a number to its range.
void WriteDialogControl(QWidget *control, const std::string &value)
{
    if (!control)
        return;
    const QString text = platform::fromCp1252(value);
    // Only "1" checks; "0", "true" and an empty value all uncheck. Qt ignores unchecking the
    // checked radio button of an exclusive group, so the way to clear it is to write "1" to
    // another one.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value == "1");
    else if (auto *radio = qobject_cast<QRadioButton *>(control))
        radio->setChecked(value == "1");
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(SafeAnsiStrToInt(value));
    else if (auto *list = qobject_cast<QListWidget *>(control)) {
        if (IsCheckList(list))
            CheckItems(list, value);
        else
            selectItem(list, text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // A combo box that only lists its items picks one; one that takes typing takes the text.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    } else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
}

void ClickDialogControl(QWidget *control)
{
    if (!control || qobject_cast<QLabel *>(control))
        return;
    if (auto *list = qobject_cast<QListWidget *>(control); list && IsCheckList(list))
        return;
    // click() toggles a check box and runs the connected handlers as a mouse click would, and does
    // nothing on a disabled control. Other kinds, radio buttons among them, only receive the
    // focus.
    if (qobject_cast<QCheckBox *>(control) || qobject_cast<QPushButton *>(control)) {
        static_cast<QAbstractButton *>(control)->click();
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
}
