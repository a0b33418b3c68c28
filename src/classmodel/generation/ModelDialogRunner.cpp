/*
 * Shows the model generators' dialogs through a replaceable runner and supplies the small helpers
 * those dialogs are built from. RunModelDialog asks the installed runner, or the dialog's own
 * modal loop when there is none, and hands back a result above zero. The runner is one
 * process-wide slot shared by all callers. List items hold Qt text while dictionary names are code
 * page 1252 bytes, so names are converted on the way in and out.
 */
#include "classmodel/generation/ModelDialogRunner.h"

#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/StringLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

ModelDialogRunner &runnerSlot()
{
    // Built on first use, so a runner can be installed from another file's static initialiser
    // without depending on initialisation order.
    static ModelDialogRunner runner;
    return runner;
}

} // namespace

ModelDialogRunner SetModelDialogRunner(ModelDialogRunner runner)
{
    return std::exchange(runnerSlot(), std::move(runner));
}

int RunModelDialog(QDialog &dialog)
{
    const int result = runnerSlot() ? runnerSlot()(dialog) : dialog.exec();
    // A rejected QDialog yields 0, so 0 and negative answers are turned into 2, the value callers
    // test for Cancel.
    return result <= 0 ? 2 : result;
}

std::vector<std::string> SortedNamespaceNames(const TDataDoc &dictionary, int first)
{
    QStringList names;
    const std::int32_t last = dictionary.NumberOfCodeFolders();
    // Both ends are included, so records 1 to 3 give up to three names. A negative start is raised
    // to 0, and the size test ends the walk if the table is shorter than the folder count.
    for (std::int32_t record = std::max(0, first); record <= last; ++record) {
        if (static_cast<std::size_t>(record) >= dictionary.fNamespaces.size())
            break;
        const std::string &name = dictionary.fNamespaces[static_cast<std::size_t>(record)].Name;
        if (!name.empty())
            names.push_back(platform::fromCp1252(name));
    }
    SortStrings(names, dictionary.fState.CaseSensitive);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(names.size()));
    for (const QString &name : names)
        out.push_back(platform::toCp1252(name));
    return out;
}

std::string CutText(const std::string &text, std::size_t chars)
{
    return text.size() > chars ? text.substr(0, chars) : text;
}

bool SameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    if (a.size() != b.size())
        return false;
    // Folds ASCII letters alone, 'a' (97) to 'A' (65). Bytes from 128 up must match exactly, so
    // accented letters that differ in case make the names different.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        const auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
        if (up(x) != up(y))
            return false;
    }
    return true;
}

QString ItemText(const QListWidget &list, int row)
{
    // QListWidget::item gives null for a row out of range. That reads as empty text here, as
    // unchecked in ItemChecked, and as nothing to do in SetItemChecked.
    const QListWidgetItem *item = list.item(row);
    return item ? item->text() : QString();
}

bool ItemChecked(const QListWidget &list, int row)
{
    const QListWidgetItem *item = list.item(row);
    return item && item->checkState() == Qt::Checked;
}

void SetItemChecked(QListWidget &list, int row, bool checked)
{
    if (QListWidgetItem *item = list.item(row))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int CheckedCount(const QListWidget &list)
{
    int count = 0;
    for (int row = 0; row < list.count(); ++row)
        count += ItemChecked(list, row) ? 1 : 0;
    return count;
}

void ShowNoDictionaryMessage(const char *generator)
{
    CustomMessage = std::string(generator) + " is not available: no data dictionary is open.";
    LastError = kCustomMessage;
    ShowLastError();
    // Cleared again so that the code does not linger once the message has been shown.
    LastError = 0;
}

void ShowCheckedCount(QLabel &label, const QListWidget &list, const QString &prefix)
{
    // Each arg() fills the lowest-numbered marker left, so the prefix must not itself contain a
    // marker such as %1.
    const QString text = QStringLiteral("%1 %2 of %3").arg(prefix).arg(CheckedCount(list)).arg(list.count());
    if (label.text() != text)
        label.setText(text);
}

QSlider *MakeWhitespaceTrackBar(QWidget *parent)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QStringLiteral("WhitespaceTrackBar"));
    // RunGeneratorDialog stores the position times 10, so this range becomes 0 to 100 in the
    // dictionary.
    bar->setRange(0, 10);
    return bar;
}

void MakeSuppressionControls(QWidget *parent, int lowest, QCheckBox *&suppress, QSpinBox *&limit)
{
    suppress = new QCheckBox(QStringLiteral("Suppress class if height in inches over:"), parent);
    suppress->setObjectName(QStringLiteral("SuppressClassCheckBox"));
    limit = new QSpinBox(parent);
    limit->setObjectName(QStringLiteral("SuppressionLimitSpinEdit"));
    limit->setRange(lowest, 10);
}

QGridLayout *MakeActionButtons(QDialog &dialog, const std::vector<DialogAction> &actions, int columns)
{
    auto *grid = new QGridLayout;
    int i = 0;
    for (const DialogAction &action : actions) {
        auto *button = new QPushButton(QString::fromLatin1(action.caption), &dialog);
        button->setObjectName(QString::fromLatin1(action.name));
        // Keeps Enter in another field from pressing one of these buttons.
        button->setAutoDefault(false);
        if (const int result = action.result; result != 0)
            QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        // Fills row by row: with 4 columns, index 5 lands in row 1, column 1, so columns must not
        // be zero. The grid has no parent, and the caller has to add it to a layout.
        grid->addWidget(button, i / columns, i % columns);
        ++i;
    }
    return grid;
}

void AddCheckItem(QListWidget &list, const std::string &text)
{
    // Giving the list as parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(platform::fromCp1252(text), &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box once an item has a check state, so the state is set even though it is
    // unchecked.
    item->setCheckState(Qt::Unchecked);
}

std::string ComboText(const QComboBox &combo)
{
    return platform::toCp1252(combo.currentText());
}
