/*
 * Offers one check box per verification switch and copies the switches into the boxes and back.
 * The kBoxes table drives the layout, the captions and the object names, while the switch value
 * decides which slot of CheckBoxes a box takes. Display order can therefore change without
 * changing what a switch means.
 */
#include "help/dialogs/TVerifyOptionsDlg.h"

#include "help/dialogs/HelpDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Ties a switch to its check box: the name becomes the object name with "CheckBox" added, and the
// caption is what the user sees.
struct Box {
    HelpVerifySwitch which;
    const char *name; // the switch's name
    const char *caption;
};

// In the order the dialog shows them, left column first.
constexpr Box kBoxes[] = {
    {DuplicateTopicTitle, "DuplicateTopicTitle", "Duplicate Topic Title"},
    {InvalidTopicCondition, "InvalidTopicCondition", "Invalid Topic Condition"},
    {InvalidTagSyntax, "InvalidTagSyntax", "Invalid Tag Syntax"},
    {InvalidLink, "InvalidLink", "Invalid Link"},
    {InvalidLinkDefinition, "InvalidLinkDefinition", "Invalid Link Definition"},
    {TopicWithoutIndexWords, "TopicWithoutIndexWords", "Topic Without Index Words"},
    {UnusedLinkDefinition, "UnusedLinkDefinition", "Unused Link Definition"},
    {UnusedImage, "UnusedImage", "Unused Image"},
    {UnusedAction, "UnusedAction", "Unused Action"},
    {UnusedTable, "UnusedTable", "Unused Table"},
    {UndefinedImageReference, "UndefinedImageReference", "Undefined Image Reference"},
    {UndefinedParameterReference, "UndefinedParameterReference", "Undefined Parameter Reference"},
    {UndefinedActionReference, "UndefinedActionReference", "Undefined Action Reference"},
    {UndefinedActionTopic, "UndefinedActionTopic", "Undefined Action Topic"},
    {UnusedCondition, "UnusedCondition", "Unused Condition"},
    {UnusedParameter, "UnusedParameter", "Unused Parameter"},
    {UndefinedTableReference, "UndefinedTableReference", "Undefined Table Reference"},
    {DeleteUnusedLinkDefinition, "DeleteUnusedLinkDefinition", "Delete Unused Link Definition"},
    {DeleteUnusedImage, "DeleteUnusedImage", "Delete Unused Image"},
    {DeleteUnusedAction, "DeleteUnusedAction", "Delete Unused Action"},
    {DeleteUnusedTable, "DeleteUnusedTable", "Delete Unused Table"},
};
// Catches a switch added without a box, or the reverse. It compares counts only, so an entry
// listed twice in place of another would still compile and leave a switch without its box.
static_assert(std::size(kBoxes) == kHelpVerifySwitchCount, "one box per switch");

// Rounded up so that an odd count puts the extra box on the left: 21 switches give 11 rows on the
// left and 10 on the right.
constexpr int kLeftColumnRows = (kHelpVerifySwitchCount + 1) / 2;

} // namespace

TVerifyOptionsDlg::TVerifyOptionsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerifyOptionsDlg"));
    setWindowTitle(QStringLiteral("Verify Options"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int place = 0;
    for (const Box &b : kBoxes) {
        auto *box = new QCheckBox(QString::fromLatin1(b.caption), this);
        box->setObjectName(QString::fromLatin1(b.name) + QStringLiteral("CheckBox"));
        // Indexed by the switch and not by place, so that setSwitches() and switches() can use the
        // same index for box and value.
        CheckBoxes[b.which] = box;
        // Fills downwards, then moves right: with 11 rows, place 10 is row 10 of column 0 and
        // place 11 is row 0 of column 1.
        grid->addWidget(box, place % kLeftColumnRows, place / kLeftColumnRows);
        ++place;
    }
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(NewOkCancelBox(this));
    resize(417, 290);
}

void TVerifyOptionsDlg::setSwitches(const Switches &switches)
{
    // Any nonzero value ticks the box, and switches() gives back only 0 or 1, so a 2 would return
    // as 1.
    for (std::size_t k = 0; k < CheckBoxes.size(); ++k)
        CheckBoxes[k]->setChecked(switches[k] != 0);
}

TVerifyOptionsDlg::Switches TVerifyOptionsDlg::switches() const
{
    Switches result{};
    for (std::size_t k = 0; k < CheckBoxes.size(); ++k)
        result[k] = CheckBoxes[k]->isChecked() ? 1 : 0;
    return result;
}

bool AskVerifyOptions(TVerifyOptionsDlg::Switches &switches, QWidget *parent)
{
    TVerifyOptionsDlg *dlg = nullptr;
    std::unique_ptr<TVerifyOptionsDlg> owner(CreateFixedDialog(dlg, parent));
    dlg->setSwitches(switches);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The caller's switches are replaced together and only on OK; Cancel returns earlier and
    // leaves them untouched.
    switches = dlg->switches();
    return true;
}
