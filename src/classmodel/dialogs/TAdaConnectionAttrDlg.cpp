/*
 * Edits a connection between Ada packages: its names, stereotype, relationship, export control,
 * the end that carries the relationship's head, and a multiplicity for each end. FormCreate reads
 * the connection into the host's Old values, turns the two ends' codes into button choices and
 * copies Old to New. ChangeRelationship keeps the export buttons in step with the chosen
 * relationship. OK collects the texts, stops on a pending error or a cancelled rename, and only
 * then writes to the connection; afterwards it reads the result back into New for redo. Reading
 * and writing the ends mirror each other, so a change to one needs the same change in the other.
 */
#include "classmodel/dialogs/TAdaConnectionAttrDlg.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/dialogs/ConnectionHeadLists.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/classes/TConnection.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Row indexes into AdaRelationships and the Relationship buttons; they must follow any reordering
// of that list.
constexpr int kByValue = 2;
constexpr int kDependency = 3;

// The parent matters beyond layout: Qt makes radio buttons with the same parent exclude one
// another, so each group box holds an independent choice.
QRadioButton *radio(QWidget *parent, QBoxLayout *layout, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

} // namespace

TAdaConnectionAttrDlg::TAdaConnectionAttrDlg(ERDPropertyHost &host, TConnection &connection, QWidget *parent)
    : ConnectionDialogBase(host, connection, QStringLiteral("Ada Connection Properties"), parent)
{
    setObjectName(QStringLiteral("AdaConnectionAttrDlg"));
    auto *form = new QFormLayout;
    AddNameRow(form);
    DisplayEdit = AddEditRow(form, "DisplayEdit", QStringLiteral("Displayed As:"), 40);
    TerminationEdit = AddEditRow(form, "TerminationEdit", QStringLiteral("Termination Name:"), 60);
    Body()->addLayout(form);
    auto *stereotypeRow = new QHBoxLayout;
    StereotypeLabel = new QLabel(this);
    StereotypeLabel->setObjectName(QStringLiteral("StereotypeLabel"));
    StereotypesBtn = new QPushButton(QStringLiteral("Stereotypes"), this);
    StereotypesBtn->setObjectName(QStringLiteral("StereotypesBtn"));
    stereotypeRow->addWidget(StereotypeLabel, 1);
    stereotypeRow->addWidget(StereotypesBtn);
    Body()->addLayout(stereotypeRow);

    RelationshipGroup = new QGroupBox(QStringLiteral("Relationship Between Classes (Ada Packages)"), this);
    RelationshipGroup->setObjectName(QStringLiteral("RelationshipGroup"));
    auto *relationships = new QVBoxLayout(RelationshipGroup);
    const auto choices = AdaRelationships();
    // The button array sets the count, so the list needs at least that many items. Button and item
    // share an index, which FormCreate and OKBtnClick rely on.
    for (std::size_t i = 0; i < Relationship.size(); ++i) {
        Relationship[i] = new QRadioButton(QString::fromLatin1(choices[i].Caption), RelationshipGroup);
        Relationship[i]->setObjectName(QStringLiteral("RelationshipBtn%1").arg(i + 1));
        relationships->addWidget(Relationship[i]);
        // The clicked signal comes from the user and not from setChecked, which is why FormCreate
        // calls ChangeRelationship itself.
        connect(Relationship[i], &QRadioButton::clicked, this, [this] { ChangeRelationship(); });
    }
    Body()->addWidget(RelationshipGroup);

    auto *row = new QHBoxLayout;
    ExportControlGroup = new QGroupBox(QStringLiteral("Export Control"), this);
    ExportControlGroup->setObjectName(QStringLiteral("ExportControlGroup"));
    auto *exports = new QVBoxLayout(ExportControlGroup);
    PublicBtn = radio(ExportControlGroup, exports, "PublicBtn", QStringLiteral("Public"));
    PrivateBtn = radio(ExportControlGroup, exports, "PrivateBtn", QStringLiteral("Private"));
    ImplementationBtn = radio(ExportControlGroup, exports, "ImplementationBtn", QStringLiteral("Implementation"));
    HeadGroup = new QGroupBox(QStringLiteral("Relationship Head"), this);
    HeadGroup->setObjectName(QStringLiteral("HeadGroup"));
    auto *heads = new QFormLayout(HeadGroup);
    Object1Btn = new QRadioButton(QStringLiteral("Object 1"), HeadGroup);
    Object1Btn->setObjectName(QStringLiteral("Object1Btn"));
    Object2Btn = new QRadioButton(QStringLiteral("Object 2"), HeadGroup);
    Object2Btn->setObjectName(QStringLiteral("Object2Btn"));
    Multiplicity1Edit = new QLineEdit(HeadGroup);
    Multiplicity1Edit->setObjectName(QStringLiteral("Multiplicity1Edit"));
    Multiplicity2Edit = new QLineEdit(HeadGroup);
    Multiplicity2Edit->setObjectName(QStringLiteral("Multiplicity2Edit"));
    heads->addRow(Object1Btn, Multiplicity1Edit);
    heads->addRow(Object2Btn, Multiplicity2Edit);
    row->addWidget(ExportControlGroup);
    row->addWidget(HeadGroup);
    Body()->addLayout(row);
    FinishForm();

    connect(NameEdit, &QComboBox::editTextChanged, this, [this] { NameEditChange(); });
    connect(StereotypesBtn, &QPushButton::clicked, this, [this] { StereotypesButtonClick(); });
    DisplayEdit->installEventFilter(this);
    FormCreate();
}

void TAdaConnectionAttrDlg::FormCreate()
{
    ShowEntryName(true);
    // The export controls the connection has are what undo gives back, whatever the relationship.
    ReadConnectionValues(Connection, Host.Old);
    SetEditText(DisplayEdit, Host.Old.DisplayName);
    SetEditText(TerminationEdit, Host.Old.TerminationName);
    StereotypeLabel->setText(platform::fromCp1252(Host.Old.Stereotype));

    // An end with id 0, a missing document or an id with no shape reads "Unattached". A node
    // without a display name falls back to its entry name.
    auto caption = [this](std::int16_t id) {
        const TDgmShape *node = Host.Doc && id != 0 ? Host.Doc->ShapeByID(id) : nullptr;
        if (!node)
            return QStringLiteral("Unattached");
        std::string name = node->Name(true);
        if (name.empty())
            name = node->EntryName();
        return platform::fromCp1252(UnqualifiedName(name));
    };
    Object1Btn->setText(caption(Connection.fNode1ID));
    Object2Btn->setText(caption(Connection.fNode2ID));

    // Head code 1 at end 1 means the relationship's head sits at end 2. With any other code there,
    // end 1 is taken as the head end and its code selects the relationship.
    const bool headAtTwo = Connection.fNode1Head == 1;
    (headAtTwo ? Object2Btn : Object1Btn)->setChecked(true);
    const std::int16_t head = headAtTwo ? Connection.fNode2Head : Connection.fNode1Head;
    const int row = AdaRelationshipRow(head);
    Relationship[static_cast<std::size_t>(row)]->setChecked(true);
    // Sorts the two export controls by role, not by end number, so the choices below need no case
    // for the direction.
    const std::int16_t headEnd = headAtTwo ? Connection.fNode2ExportControl : Connection.fNode1ExportControl;
    const std::int16_t otherEnd = headAtTwo ? Connection.fNode1ExportControl : Connection.fNode2ExportControl;
    // A dependency keeps its export control at the end away from the head, a by-value relationship
    // at the head end. Codes 3 and 4 stand for private and implementation, and other values show
    // as public; a dependency does not offer private.
    if (row == kDependency)
        (otherEnd == 4 ? ImplementationBtn : PublicBtn)->setChecked(true);
    else if (row == kByValue)
        (headEnd == 3 ? PrivateBtn : headEnd == 4 ? ImplementationBtn : PublicBtn)->setChecked(true);
    // Needs the relationship and export buttons already set: it shows or hides the group and
    // checks Public when no export button is checked.
    ChangeRelationship();
    Multiplicity1Edit->setText(platform::fromCp1252(Host.Old.RoleCardinality[0]));
    Multiplicity2Edit->setText(platform::fromCp1252(Host.Old.RoleCardinality[1]));

    // These two flags are what NameEditChange passes on: whether the display name was blank at
    // opening and whether the user has yet to type in it.
    fFirstTimeEdit = true;
    fBlankDisplayName = Host.Old.DisplayName.empty();
    NameEdit->setFocus();
    StereotypesBtn->setEnabled(Host.CanChooseStereotype());
    // New starts as a full copy, so values this dialog has no control for keep their old contents.
    // It must follow everything that fills Old.
    Host.New = Host.Old;
    FillNameList();
}

int TAdaConnectionAttrDlg::relationshipRow() const
{
    for (std::size_t i = 0; i < Relationship.size(); ++i)
        if (Relationship[i]->isChecked())
            return static_cast<int>(i);
    // With no button checked the connection counts as a dependency.
    return kDependency;
}

void TAdaConnectionAttrDlg::ChangeRelationship()
{
    const int row = relationshipRow();
    // Export control applies to two of the relationships only, and Private to just one of them.
    ExportControlGroup->setVisible(row == kDependency || row == kByValue);
    PrivateBtn->setVisible(row == kByValue);
    const bool none = !PublicBtn->isChecked() && !PrivateBtn->isChecked() && !ImplementationBtn->isChecked();
    // Private must not stay chosen while its button is hidden: going from by value with Private to
    // a dependency selects Public, whereas Implementation survives the change.
    if (none || (PrivateBtn->isChecked() && row != kByValue))
        PublicBtn->setChecked(true);
}

void TAdaConnectionAttrDlg::NameEditChange()
{
    FollowNameInDisplay(DisplayEdit, fBlankDisplayName, fFirstTimeEdit);
}

bool TAdaConnectionAttrDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The first key pressed in the display name ends its untouched state. The event is still
    // passed on, so the key reaches the edit as usual.
    if (watched == DisplayEdit && event->type() == QEvent::KeyPress)
        fFirstTimeEdit = false;
    return ConnectionDialogBase::eventFilter(watched, event);
}

void TAdaConnectionAttrDlg::StereotypesButtonClick()
{
    PickStereotype(StereotypeLabel);
}

void TAdaConnectionAttrDlg::OKBtnClick()
{
    const std::string name = TakeCleanedName();
    WarnOfDuplicateName(name);
    Host.New.DisplayName = EditText(DisplayEdit);
    Host.New.TerminationName = EditText(TerminationEdit);
    Host.New.RoleCardinality = {EditText(Multiplicity1Edit), EditText(Multiplicity2Edit)};
    // Nothing reaches the connection while an error is pending.
    if (LastError != 0)
        return;

    // Looks up the new and the old name for the rename question. Without a document both flags
    // stay false.
    bool newUsed = false, oldUsed = false;
    if (Host.Doc) {
        Host.Doc->FindNameConflict(0, name, newUsed, Connection.fIdentifier);
        Host.Doc->FindNameConflict(0, Host.Old.EntryName, oldUsed, Connection.fIdentifier);
    }
    const std::int16_t scope = Host.AskRenameScope(newUsed, oldUsed);
    // Cancelling leaves the connection untouched, although New already holds the edited texts;
    // Changed is not set.
    if (scope == 0)
        return;

    Connection.SetEntryName(name);
    Connection.SetDisplayName(Host.New.DisplayName);
    Connection.SetTerminationName(Host.New.TerminationName);
    Connection.SetStereoType(Host.New.Stereotype);
    AssignStrBlock(Connection.fRole1Cardinality, Host.New.RoleCardinality[0]);
    AssignStrBlock(Connection.fRole2Cardinality, Host.New.RoleCardinality[1]);

    const int row = relationshipRow();
    const RelationshipChoice &choice = AdaRelationships()[static_cast<std::size_t>(row)];
    const bool headAtOne = Object1Btn->isChecked();
    // The reverse of the reading in FormCreate. For a dependency with Implementation and its head
    // at object 1, end 1 gets the choice's head and export 0, end 2 gets head 1 and export 4;
    // reopening finds the 4 at the other end and checks Implementation again.
    std::int16_t headExport = 0, otherExport = 0;
    if (row == kByValue)
        headExport = PrivateBtn->isChecked() ? 3 : ImplementationBtn->isChecked() ? 4 : 1;
    else if (row == kDependency)
        otherExport = ImplementationBtn->isChecked() ? 4 : 1;
    Connection.fNode1Head = headAtOne ? choice.Head : 1;
    Connection.fNode2Head = headAtOne ? 1 : choice.Head;
    Connection.fNode1ExportControl = headAtOne ? headExport : otherExport;
    Connection.fNode2ExportControl = headAtOne ? otherExport : headExport;
    Connection.fStyle = choice.Style;
    // Follows the assignments above, so the arrows are worked out from the new heads and style.
    Connection.CalcArrows(Connection.fSmoothing);

    // Text placing, centring and the extent come before the values are read back, so that New
    // records the widths of the final rectangles.
    Host.PlaceRoleTexts(Connection);
    Connection.CenterName();
    Connection.CalcExtent();
    // Reading back replaces the whole set of connection values in New. The picked stereotype is
    // saved across it, and the second cardinality is taken from Old because this dialog does not
    // edit it.
    const std::string stereotype = Host.New.Stereotype;
    ReadConnectionValues(Connection, Host.New);
    Host.New.Stereotype = stereotype;
    Host.New.Cardinality2 = Host.Old.Cardinality2;
    Host.Redraw();
    Host.Changed = true;
    // Runs once New holds the final values, and before the like-named shapes are renamed.
    Host.SyncDictionaryEntry();
    if (scope == 2)
        Host.RenameSameNamedShapes();
}
