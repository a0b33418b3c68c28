/*
 * Shows a fixed set of rows, each with a condition's name and state, and copies them from and to a
 * help document. Each edit and check box carries its condition number as a property, and that
 * number alone links it to the document's arrays; the order in which widgets are found does not
 * matter. ConditionalsBtnClick fills the dialog, runs it and reads it back on OK.
 */
#include "help/dialogs/TConditionalDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

namespace {

// Key of the property that holds the condition number; the constructor writes it and
// ConditionalTagOf reads it.
constexpr const char *kTagProperty = "conditionTag";
constexpr int kRowsPerColumn = 10;
// Whole division, so kRows has to be a multiple of ten: 25 rows would give 2 columns of headings
// while row 21 already falls into a third.
constexpr int kColumns = TConditionalDlg::kRows / kRowsPerColumn;

// Finds the first child of the given class with this number, or null when there is none.
template <class Control>
Control *taggedChild(const QObject *dlg, int tag)
{
    for (Control *control : dlg->findChildren<Control *>())
        if (ConditionalTagOf(control) == tag)
            return control;
    return nullptr;
}

} // namespace

TConditionalDlg::TConditionalDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConditionalDlg"));
    setWindowTitle(QStringLiteral("Conditionals"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int column = 0; column < kColumns; ++column) {
        grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, column * 2);
        grid->addWidget(new QLabel(QStringLiteral("State:"), this), 0, column * 2 + 1);
    }
    for (int tag = 1; tag <= kRows; ++tag) {
        // Conditions run down each column, below the headings in row 0. Tag 10 gives column 0, row
        // 10; tag 11 gives column 1, row 1, which uses grid columns 2 and 3.
        const int column = (tag - 1) / kRowsPerColumn;
        const int row = (tag - 1) % kRowsPerColumn + 1;
        auto *name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("Name%1Edit").arg(tag));
        name->setProperty(kTagProperty, tag);
        auto *state = new QCheckBox(this);
        state->setObjectName(QStringLiteral("State%1CheckBox").arg(tag));
        state->setProperty(kTagProperty, tag);
        grid->addWidget(name, row, column * 2);
        grid->addWidget(state, row, column * 2 + 1);
    }
    layout->addLayout(grid);
    // The platform words a condition may use beside the names.
    auto *platforms = new QHBoxLayout;
    for (const char *text : {"Platform:", "MacOSX", "Windows"})
        platforms->addWidget(new QLabel(QString::fromLatin1(text), this));
    platforms->addStretch();
    layout->addLayout(platforms);
    layout->addStretch();
    layout->addWidget(NewOkCancelBox(this));
    resize(740, 382);
}

QLineEdit *TConditionalDlg::nameEditOf(int tag) const
{
    return taggedChild<QLineEdit>(this, tag);
}

QCheckBox *TConditionalDlg::stateCheckBoxOf(int tag) const
{
    return taggedChild<QCheckBox>(this, tag);
}

// A control without the property, or a null one, gives 0. Conditions start at 1, so the range
// tests below skip it.
int ConditionalTagOf(const QWidget *control)
{
    return control ? control->property(kTagProperty).toInt() : 0;
}

void FillConditionalDlg(TConditionalDlg &dlg, const HelpDocument &doc)
{
    for (QLineEdit *edit : dlg.findChildren<QLineEdit *>()) {
        const int tag = ConditionalTagOf(edit);
        // The document holds names as code page 1252 bytes, so they are converted here and back
        // again in ReadConditionalDlg.
        if (tag >= 1 && tag <= kMaxConditions)
            edit->setText(platform::fromCp1252(doc.ConditionalNameArray[std::size_t(tag)]));
    }
    for (QCheckBox *box : dlg.findChildren<QCheckBox *>()) {
        const int tag = ConditionalTagOf(box);
        if (tag >= 1 && tag <= kMaxConditions)
            box->setChecked(doc.ConditionalStates[std::size_t(tag)]);
    }
}

void ReadConditionalDlg(const TConditionalDlg &dlg, HelpDocument &doc)
{
    // Everything is cleared first because rows with an empty name are skipped below and would
    // otherwise keep their old name.
    for (int k = 1; k <= kMaxConditions; ++k) {
        doc.ConditionalNameArray[std::size_t(k)].clear();
        doc.ConditionalStates[std::size_t(k)] = false;
    }
    doc.ConditionalCount = 0;
    for (const QLineEdit *edit : dlg.findChildren<QLineEdit *>()) {
        const int tag = ConditionalTagOf(edit);
        if (tag < 1 || tag > kMaxConditions || edit->text().isEmpty())
            continue;
        doc.ConditionalNameArray[std::size_t(tag)] = platform::toCp1252(edit->text());
        // The count is the highest named number, not how many names there are: names in rows 1 and
        // 4 give 4, with 2 and 3 left empty.
        if (tag > doc.ConditionalCount)
            doc.ConditionalCount = tag;
    }
    // States are stored for unnamed rows too, even those beyond ConditionalCount.
    for (const QCheckBox *box : dlg.findChildren<QCheckBox *>()) {
        const int tag = ConditionalTagOf(box);
        if (tag >= 1 && tag <= kMaxConditions)
            doc.ConditionalStates[std::size_t(tag)] = box->isChecked();
    }
}

// Returns true only after OK, when the document has been rewritten; on cancel it is left as it
// was.
bool ConditionalsBtnClick(HelpDocument &doc, QWidget *parent)
{
    TConditionalDlg *dlg = nullptr;
    std::unique_ptr<TConditionalDlg> owner(CreateFixedDialog(dlg, parent));
    FillConditionalDlg(*dlg, doc);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    ReadConditionalDlg(*dlg, doc);
    return true;
}
