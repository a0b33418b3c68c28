/*
 * Lets the user switch single verification messages of a state model on or off. The table kBoxes
 * drives the dialog: the constructor makes a check box per row, Fill copies the document's
 * switches into the boxes and Store copies them back, both finding a box by its control name and a
 * switch by its switch name. RunSTDCustomizeVerifyReports ties these together and stores only on
 * OK.
 */
#include "statemodel/dialogs/STDCustomizeReports.h"

#include "diagram/model/DiagramViewLink.h"
#include "runtime/messages/MsgB.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr const char *kVerifyDiagram = "Verify Diagram";
constexpr const char *kRequirements = "Requirement References";
constexpr const char *kDictionary = "Dictionary References";
constexpr const char *kBalance = "Control Specification Balance";
constexpr const char *kVerifyTable = "Verify Table";

// The order gives the layout. Rows of one group must stand together, since the constructor starts
// a new group box whenever the group changes; a row placed apart would get a second box with the
// same title.
constexpr STDVerifyBox kBoxes[] = {
    {"UnnamedTerminationCheckBox", "Unnamed Termination", kVerifyDiagram, "ErrUnnamedTermination"},
    {"UnnamedActionCheckBox", "Unnamed Action", kVerifyDiagram, "ErrUnnamedAction"},
    {"UnnamedObjectCheckBox", "Unnamed Object", nullptr, "ErrUnnamedObject"},
    {"UnattachedTransitionCheckBox", "Unattached Transition", nullptr, "ErrUnattachedTransition"},
    {"StateWithoutTransitionCheckBox", "State Without Transition", nullptr, "ErrStateWithoutTransition"},
    {"SubdiagramWithoutTransitionCheckBox", "Subdiagram Without Transition", nullptr, "ErrSubdiagramWithoutTransition"},
    {"PathWithoutExplosionCheckBox", "Path Without Explosion", nullptr, "ErrPathWithoutExplosion"},
    {"DuplicateNameCheckBox", "Duplicate Name", nullptr, "ErrDuplicateStateName"},
    {"InvalidReferenceCheckBox", "Invalid Reference", kRequirements, "ErrInvalidRequirementReference"},
    {"UnallocatedTargetCheckBox", "Unallocated Target", kRequirements, "ErrUnallocatedTarget"},
    {"MismatchingObjectTypeCheckBox", "Mismatching Object Type", kDictionary, "ErrMismatchingObjectType"},
    {"MissingReferenceCheckBox", "Missing Reference", kDictionary, "ErrMissingReference"},
    {"MissingEntryCheckBox", "Missing Entry", kDictionary, "ErrMissingEntry"},
    {"InvalidObjectReferenceCheckBox", "Invalid Object Reference", kDictionary, "ErrInvalidObjectReference"},
    {"UndefinedNamespaceCheckBox", "Undefined Namespace", kDictionary, "ErrUndefinedNamespace"},
    {"UnmatchedFlowsInputsCheckBox", "Unmatched Flows/Inputs", kBalance, "ErrUnmatchedFlowsInputs"},
    {"UnmatchedOutputsFlowsCheckBox", "Unmatched Outputs/Flows", kBalance, "ErrUnmatchedOutputsFlows"},
    {"UnmatchedProcessNamesCheckBox", "Unmatched Process Names", kBalance, "ErrProcessShapeNames"},
    {"UnmatchedFlowsEventsCheckBox", "Unmatched Flows/Events", kBalance, "ErrFlowsEvents"},
    {"UnmatchedActionsFlowsCheckBox1", "Unmatched Actions/Flows", kBalance, "ErrActionsFlows"},
    {"UnnamedDictionaryEntryCheckBox", "Unnamed Dictionary Entry", kVerifyTable, "ErrUnnamedDDEntry"},
    {"EmptyCellCheckBox", "Empty Cell", kVerifyTable, "ErrEmptyCell"},
};

// The document's switch behind a box: one of the verify switches of the record, the record's own
// unnamed-object switch, or the diagram documents' undefined-namespace switch.
template <class Document>
auto *switchOf(Document &document, std::string_view name)
{
    using Switch = decltype(&document.Rec.ErrUnnamedObject);
    if (name == "ErrUnnamedObject")
        return &document.Rec.ErrUnnamedObject;
    if (name == "ErrUndefinedNamespace")
        return &document.ErrUndefinedNamespace;
    // A negative index means the name is not a verify switch; the null returned makes Fill and
    // Store pass over the box. For a const document the result points to const bool, which lets
    // one template serve both.
    const int index = StateModelVerifySwitchIndex(name);
    return index < 0 ? Switch(nullptr) : &document.Rec.Verify[std::size_t(index)];
}

} // namespace

std::span<const STDVerifyBox> STDVerifyBoxes()
{
    // The table is static, so the span stays valid for the whole run.
    return kBoxes;
}

TCstmSTDDlg::TCstmSTDDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CstmSTDDlg"));
    setWindowTitle(QStringLiteral("Customize Verify Reports"));
    auto *layout = new QVBoxLayout(this);
    QGroupBox *group = nullptr;
    QGridLayout *grid = nullptr;
    int placed = 0;
    const char *currentGroup = "";
    for (const STDVerifyBox &box : kBoxes) {
        const std::string_view wanted = box.group ? box.group : "";
        // Compares the text of the names, with a null group standing for no group box.
        if (wanted != currentGroup) {
            currentGroup = box.group ? box.group : "";
            // Each group fills its own grid from the top left.
            placed = 0;
            if (box.group) {
                group = new QGroupBox(QString::fromLatin1(box.group), this);
                grid = new QGridLayout(group);
                layout->addWidget(group);
            } else {
                // Clears the previous group, so the next boxes get the dialog as parent.
                group = nullptr;
                grid = new QGridLayout;
                layout->addLayout(grid);
            }
        }
        auto *check = new QCheckBox(QString::fromLatin1(box.caption), group ? static_cast<QWidget *>(group) : this);
        check->setObjectName(QString::fromLatin1(box.control));
        // Two columns, filled row by row: the fifth box of a group has placed = 4 and goes to row
        // 2, column 0.
        grid->addWidget(check, placed / 2, placed % 2);
        ++placed;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox *TCstmSTDDlg::Box(const std::string &controlName) const
{
    // The search goes down through the group boxes, so the name set in the constructor is enough
    // to find a box.
    return findChild<QCheckBox *>(QString::fromStdString(controlName));
}

void TCstmSTDDlg::Fill(const TSTDDoc &document)
{
    for (const STDVerifyBox &box : kBoxes)
        if (QCheckBox *check = Box(box.control))
            if (const bool *on = switchOf(document, box.switchName))
                check->setChecked(*on);
}

void TCstmSTDDlg::Store(TSTDDoc &document) const
{
    for (const STDVerifyBox &box : kBoxes)
        if (const QCheckBox *check = Box(box.control))
            if (bool *on = switchOf(document, box.switchName))
                *on = check->isChecked();
}

void RunSTDCustomizeVerifyReports(TSTDDoc &document)
{
    // Cleared first so that an error left from earlier work is not reported as one of this dialog.
    LastError = 0;
    TCstmSTDDlg dialog(document.fMainForm);
    dialog.Fill(document);
    if (RunSTDDialog(dialog) == 1) {
        // The change is counted on every OK, even when no box was altered.
        document.BumpChangeCount();
        dialog.Store(document);
    }
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    // Runs after Cancel too; a document without a view link is passed over.
    if (document.fViewLink)
        document.fViewLink->Redraw();
}
