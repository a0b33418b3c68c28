/*
 * Lets the user choose which verification checks a state model runs, through a dialog built from
 * the list of switch names. Each check box carries its switch name as object name, and filling and
 * storing find the boxes by it. The running function loads the document's values, shows the dialog
 * and writes them back when it is accepted.
 */
#include "statemodel/window/STDCustomizeReports.h"

#include "diagram/model/DiagramViewLink.h"
#include "runtime/MsgB.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/STDWindowDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The text returned must match a group title in the dialog's constructor exactly, or the switch
// gets no box. Names not listed here fall through to the diagram group.
const char *groupOf(std::string_view name)
{
    static constexpr std::array<std::string_view, 5> dictionary{"ErrMismatchingObjectType", "ErrMissingReference",
                                                                "ErrMissingEntry", "ErrInvalidObjectReference",
                                                                "ErrUnnamedDDEntry"};
    if (std::find(dictionary.begin(), dictionary.end(), name) != dictionary.end())
        return "Dictionary References";
    if (name == "ErrInvalidRequirementReference" || name == "ErrUnallocatedTarget")
        return "Requirement References";
    if (name == "ErrEmptyCell")
        return "Verify Table";
    return "Verify Diagram";
}

} // namespace

// In "UnnamedDDEntry" the first D follows a small letter and gets a space. The second D stands
// between capitals and gets none. The E follows a capital but precedes a small n, so it starts a
// new word.
std::string VerifySwitchCaption(const std::string &switchName)
{
    const std::string name = switchName.rfind("Err", 0) == 0 ? switchName.substr(3) : switchName;
    std::string caption;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The range check lets the loop look one past the last character. The cast is needed
        // because the character tests are undefined for negative values.
        const auto isUpper = [&](std::size_t k) { return k < name.size() && std::isupper((unsigned char)name[k]); };
        const auto isLower = [&](std::size_t k) { return k < name.size() && std::islower((unsigned char)name[k]); };
        // A capital starts a word after a small letter, or ends a run of capitals before one.
        if (i > 0 && isUpper(i) && (isLower(i - 1) || (isUpper(i - 1) && isLower(i + 1))))
            caption += ' ';
        caption += name[i];
    }
    return caption;
}

TCstmSTDDlg::TCstmSTDDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CstmSTDDlg"));
    setWindowTitle(QStringLiteral("Customize Verify Reports"));
    auto *layout = new QVBoxLayout(this);
    for (const char *group : {"Verify Diagram", "Verify Table", "Dictionary References", "Requirement References"}) {
        auto *box = new QGroupBox(QString::fromLatin1(group), this);
        auto *grid = new QGridLayout(box);
        int placed = 0;
        for (std::string_view name : StateModelVerifySwitchNames()) {
            if (std::string_view(groupOf(name)) != group)
                continue;
            auto *check = new QCheckBox(QString::fromStdString(VerifySwitchCaption(std::string(name))), box);
            check->setObjectName(QString::fromLatin1(name.data(), int(name.size())));
            // Fills two columns row by row: the third box, with `placed` at 2, lands in row 1,
            // column 0.
            grid->addWidget(check, placed / 2, placed % 2);
            ++placed;
        }
        layout->addWidget(box);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox *TCstmSTDDlg::Box(const std::string &switchName) const
{
    return findChild<QCheckBox *>(QString::fromStdString(switchName));
}

void TCstmSTDDlg::Fill(const TSTDDoc &document)
{
    // Position i in the name list is also the index into `Rec.Verify`, here and in Store, so the
    // two orders must stay in step.
    const auto &names = StateModelVerifySwitchNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (QCheckBox *check = Box(std::string(names[i])))
            check->setChecked(document.Rec.Verify[i]);
}

void TCstmSTDDlg::Store(TSTDDoc &document) const
{
    const auto &names = StateModelVerifySwitchNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (const QCheckBox *check = Box(std::string(names[i])))
            document.Rec.Verify[i] = check->isChecked();
}

void RunSTDCustomizeVerifyReports(TSTDDoc &document)
{
    LastError = 0;
    TCstmSTDDlg dialog(document.fMainForm);
    dialog.Fill(document);
    if (RunSTDDialog(dialog) == 1) {
        document.BumpChangeCount();
        dialog.Store(document);
    }
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    // Runs after Cancel too, not only when the switches were stored.
    if (document.fViewLink)
        document.fViewLink->Redraw();
}
