/*
 * Builds and runs a three-tab dialog that edits a connection's names, line style, end heads and
 * role texts. The constructor creates the widgets and then calls FormCreate, which reads the
 * connection into Host.Old and the widgets and starts Host.New as a copy. OKBtnClick takes the way
 * back: it writes the widgets to the connection, lays out its texts and reads the result into
 * Host.New. Radio buttons stand for codes by their array index, so button order and the choice
 * tables must agree. A group with no button checked keeps the code or head the connection already
 * had.
 */
#include "classmodel/dialogs/TUMLConnectionAttributes.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/dialogs/ConnectionHeadLists.h"
#include "classmodel/dialogs/LineEndPictures.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/classes/TConnection.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A picture beside a choice; a click on it selects the choice.
void addPicture(QGridLayout *grid, int row, QRadioButton *button, const QPixmap &picture)
{
    auto *label = new QToolButton(button->parentWidget());
    label->setObjectName(button->objectName() + QStringLiteral("Picture"));
    label->setIcon(QIcon(picture));
    label->setIconSize(picture.size());
    label->setAutoRaise(true);
    label->setFocusPolicy(Qt::NoFocus);
    // Checking a radio button also unchecks its siblings under the same parent. Because the button
    // is the context object, the connection ends when the button is destroyed.
    QObject::connect(label, &QToolButton::clicked, button, [button] { button->setChecked(true); });
    grid->addWidget(label, row, 0);
    grid->addWidget(button, row, 1);
}

// Returns -1 when no button is checked, which OKBtnClick reads as "keep the stored value".
template <std::size_t N>
int checkedRow(const std::array<QRadioButton *, N> &buttons)
{
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// A row outside the array checks nothing, so a code without a matching button leaves the group
// without a choice instead of showing a wrong one.
template <std::size_t N>
void checkRow(const std::array<QRadioButton *, N> &buttons, int row)
{
    if (row >= 0 && static_cast<std::size_t>(row) < N)
        buttons[static_cast<std::size_t>(row)]->setChecked(true);
}

} // namespace

TUMLConnectionAttributes::TUMLConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent)
    : ConnectionDialogBase(host, connection, QStringLiteral("Connection Properties"), parent)
{
    setObjectName(QStringLiteral("UMLConnectionAttributes"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));

    auto *general = new QWidget(Pages);
    general->setObjectName(QStringLiteral("GeneralPage"));
    auto *generalLayout = new QVBoxLayout(general);
    auto *form = new QFormLayout;
    AddNameRow(form);
    DisplayEdit = AddEditRow(form, "DisplayEdit", QStringLiteral("Displayed As:"), 40);
    TerminationEdit = AddEditRow(form, "TerminationEdit", QStringLiteral("Termination Name:"), 60);
    generalLayout->addLayout(form);
    auto *stereotypeRow = new QHBoxLayout;
    StereotypeLabel = new QLabel(general);
    StereotypeLabel->setObjectName(QStringLiteral("StereotypeLabel"));
    StereotypesBtn = new QPushButton(QStringLiteral("Stereotypes"), general);
    StereotypesBtn->setObjectName(QStringLiteral("StereotypesBtn"));
    stereotypeRow->addWidget(StereotypeLabel, 1);
    stereotypeRow->addWidget(StereotypesBtn);
    generalLayout->addLayout(stereotypeRow);
    ConstraintCheckBox = new QCheckBox(QStringLiteral("Constraint"), general);
    ConstraintCheckBox->setObjectName(QStringLiteral("ConstraintCheckBox"));
    generalLayout->addWidget(ConstraintCheckBox);
    auto *groups = new QHBoxLayout;
    LeftRelationshipGroup = makeRelationshipGroup("LeftRelationshipGroup", QStringLiteral("Left Relationship"),
                                                  LeftRelationship, false);
    RightRelationshipGroup = makeRelationshipGroup("RightRelationshipGroup", QStringLiteral("Right Relationship"),
                                                   RightRelationship, true);
    groups->addWidget(LeftRelationshipGroup);
    groups->addWidget(RightRelationshipGroup);
    generalLayout->addLayout(groups);
    Pages->addTab(general, QStringLiteral("General"));
    // The two role pages share one builder and differ in prefix, target struct and qualifier
    // limit: 225 characters on the left, 40 on the right.
    Pages->addTab(makeRolePage("Left", LeftRole, 225), QStringLiteral("Left Role"));
    Pages->addTab(makeRolePage("Right", RightRole, 40), QStringLiteral("Right Role"));
    Body()->addWidget(Pages);
    FinishForm();

    connect(NameEdit, &QComboBox::editTextChanged, this, [this] { NameEditChange(); });
    connect(StereotypesBtn, &QPushButton::clicked, this, [this] { StereotypesButtonClick(); });
    connect(ConstraintCheckBox, &QCheckBox::clicked, this, [this] { ConstraintCheckBoxClick(); });
    DisplayEdit->installEventFilter(this);
    // Must stay last, since it fills and focuses widgets that the lines above create.
    FormCreate();
}

// Fills the caller's array so that button i stands for row i of UMLRelationships. OKBtnClick uses
// the same index to turn the checked button back into a head and a style, so the two orders may
// not drift apart. Object names count from 1: row 0 on the left is "LeftRelationshipBtn1".
QGroupBox *TUMLConnectionAttributes::makeRelationshipGroup(const char *name, const QString &caption,
                                                           std::array<QRadioButton *, 8> &buttons, bool rightEnd)
{
    auto *group = new QGroupBox(caption, this);
    group->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(group);
    const auto choices = UMLRelationships();
    const QString prefix = QString::fromLatin1(rightEnd ? "Right" : "Left");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(choices[i].Caption), group);
        buttons[i]->setObjectName(prefix + QStringLiteral("RelationshipBtn%1").arg(i + 1));
        addPicture(grid, static_cast<int>(i), buttons[i], LineEndPicture(choices[i].Head, choices[i].Style, rightEnd));
    }
    return group;
}

QWidget *TUMLConnectionAttributes::makeRolePage(const char *prefix, RolePage &page, int qualifierLength)
{
    const QString p = QString::fromLatin1(prefix);
    auto *widget = new QWidget(Pages);
    widget->setObjectName(p + QStringLiteral("RolePage"));
    auto *layout = new QVBoxLayout(widget);
    auto *form = new QFormLayout;
    // Prefixes each object name, so that the same field on both pages stays distinguishable:
    // "LeftRoleNameEdit" and "RightRoleNameEdit". It captures by reference and is used only inside
    // this method.
    auto edit = [&](const QString &name, const QString &label, int length) {
        auto *e = new QLineEdit(widget);
        e->setObjectName(p + name);
        e->setMaxLength(length);
        form->addRow(label, e);
        return e;
    };
    page.RoleName = edit(QStringLiteral("RoleNameEdit"), QStringLiteral("Role Name:"), 40);
    page.Multiplicity = edit(QStringLiteral("MultiplicityEdit"), QStringLiteral("Multiplicity:"), 40);
    page.Constraint = edit(QStringLiteral("ConstraintEdit"), QStringLiteral("Constraint:"), 40);
    page.Qualifier = edit(QStringLiteral("QualifierEdit"), QStringLiteral("Qualifier:"), qualifierLength);
    layout->addLayout(form);

    auto *groups = new QHBoxLayout;
    auto *exportGroup = new QGroupBox(QStringLiteral("Export Control"), widget);
    exportGroup->setObjectName(p + QStringLiteral("ExportControlGroup"));
    auto *exportGrid = new QGridLayout(exportGroup);
    const auto exports = UMLExportControls();
    // Export codes start at 0, so the index serves as code, picture number and name suffix alike.
    for (std::size_t i = 0; i < page.ExportControl.size(); ++i) {
        page.ExportControl[i] = new QRadioButton(QString::fromLatin1(exports[i]), exportGroup);
        page.ExportControl[i]->setObjectName(p + QStringLiteral("ExportBtn%1").arg(i));
        addPicture(exportGrid, static_cast<int>(i), page.ExportControl[i],
                   ExportControlPicture(static_cast<std::int16_t>(i)));
    }
    auto *propertyGroup = new QGroupBox(QStringLiteral("Property"), widget);
    propertyGroup->setObjectName(p + QStringLiteral("PropertyGroup"));
    auto *propertyLayout = new QVBoxLayout(propertyGroup);
    const auto properties = UMLProperties();
    // Property codes start at 1, so button i stands for code i + 1 and carries that number in its
    // name.
    for (std::size_t i = 0; i < page.Property.size(); ++i) {
        page.Property[i] = new QRadioButton(QString::fromLatin1(properties[i]), propertyGroup);
        page.Property[i]->setObjectName(p + QStringLiteral("PropertyBtn%1").arg(i + 1));
        propertyLayout->addWidget(page.Property[i]);
    }
    groups->addWidget(exportGroup);
    groups->addWidget(propertyGroup);
    layout->addLayout(groups);
    return widget;
}

void TUMLConnectionAttributes::FormCreate()
{
    ShowEntryName(true);
    ReadConnectionValues(Connection, Host.Old);
    SetEditText(DisplayEdit, Host.Old.DisplayName);
    SetEditText(TerminationEdit, Host.Old.TerminationName);
    StereotypeLabel->setText(platform::fromCp1252(Host.Old.Stereotype));

    // The heads stay in members because OKBtnClick falls back on them for an end whose head
    // matches no row.
    Connection.GetNodeHeads(fLeftHead, fRightHead);
    // A constraint has no flag of its own: it is recognised by a dashed line with head 1 at both
    // ends, which is what OKBtnClick writes for it.
    const bool constraint = Connection.fStyle == kStyleDash && fLeftHead == 1 && fRightHead == 1;
    ConstraintCheckBox->setChecked(constraint);
    LeftRelationshipGroup->setVisible(!constraint);
    RightRelationshipGroup->setVisible(!constraint);
    // For a constraint the hidden groups get row 0, so unticking the box reveals a valid choice at
    // both ends.
    checkRow(LeftRelationship, constraint ? 0 : UMLRelationshipRow(fLeftHead, Connection.fStyle));
    checkRow(RightRelationship, constraint ? 0 : UMLRelationshipRow(fRightHead, Connection.fStyle));

    std::int16_t leftExport = 0, rightExport = 0, leftProperty = 0, rightProperty = 0;
    Connection.GetNodeExportControl(leftExport, rightExport);
    Connection.GetNodeProperty(leftProperty, rightProperty);
    // The second argument is the first code of the group, 0 for export control and 1 for property.
    // Property code 3 thus belongs to row 2.
    checkRow(LeftRole.ExportControl, CodeRow(leftExport, 0, LeftRole.ExportControl.size()));
    checkRow(RightRole.ExportControl, CodeRow(rightExport, 0, RightRole.ExportControl.size()));
    checkRow(LeftRole.Property, CodeRow(leftProperty, 1, LeftRole.Property.size()));
    checkRow(RightRole.Property, CodeRow(rightProperty, 1, RightRole.Property.size()));

    std::string left, right;
    Connection.GetRoleName(left, right);
    SetEditText(LeftRole.RoleName, left);
    SetEditText(RightRole.RoleName, right);
    Connection.GetRoleCardinality(left, right);
    SetEditText(LeftRole.Multiplicity, left);
    SetEditText(RightRole.Multiplicity, right);
    Connection.GetRoleConstraint(left, right);
    SetEditText(LeftRole.Constraint, left);
    SetEditText(RightRole.Constraint, right);
    Connection.GetRoleQualifier(left, right);
    SetEditText(LeftRole.Qualifier, left);
    SetEditText(RightRole.Qualifier, right);

    fFirstTimeEdit = true;
    // Records whether the display name was empty on opening, before any typing; NameEditChange
    // passes this on together with fFirstTimeEdit.
    fBlankDisplayName = Host.Old.DisplayName.empty();
    NameEdit->setFocus();
    StereotypesBtn->setEnabled(Host.CanChooseStereotype());
    // Values that have no widget here, and a stereotype that is never changed, reach OKBtnClick
    // through this copy.
    Host.New = Host.Old;
    FillNameList();
}

void TUMLConnectionAttributes::NameEditChange()
{
    FollowNameInDisplay(DisplayEdit, fBlankDisplayName, fFirstTimeEdit);
}

// Notes the first key pressed in the display field, which a text change made by code would not
// trigger. The event still goes on to the base class, so typing works as usual.
bool TUMLConnectionAttributes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DisplayEdit && event->type() == QEvent::KeyPress)
        fFirstTimeEdit = false;
    return ConnectionDialogBase::eventFilter(watched, event);
}

void TUMLConnectionAttributes::StereotypesButtonClick()
{
    PickStereotype(StereotypeLabel);
}

// Only switches the visibility of the groups. Style and heads of the connection stay untouched
// until OK.
void TUMLConnectionAttributes::ConstraintCheckBoxClick()
{
    const bool constraint = ConstraintCheckBox->isChecked();
    LeftRelationshipGroup->setVisible(!constraint);
    RightRelationshipGroup->setVisible(!constraint);
}

void TUMLConnectionAttributes::OKBtnClick()
{
    const std::string name = TakeCleanedName();
    WarnOfDuplicateName(name);
    Host.New.DisplayName = EditText(DisplayEdit);
    Host.New.TerminationName = EditText(TerminationEdit);
    // An error left by the steps above ends the method before the connection is altered; only
    // Host.New has received the two names by then.
    if (LastError != 0)
        return;

    Connection.SetEntryName(name);
    Connection.SetDisplayName(Host.New.DisplayName);
    Connection.SetTerminationName(Host.New.TerminationName);
    Connection.SetStereoType(Host.New.Stereotype);
    if (ConstraintCheckBox->isChecked()) {
        Connection.fStyle = kStyleDash;
        // The heads are set directly in this branch, so the arrows are recalculated here
        // explicitly.
        Connection.fNode1Head = 1;
        Connection.fNode2Head = 1;
        Connection.CalcArrows(Connection.fSmoothing);
    } else {
        const auto choices = UMLRelationships();
        std::int16_t style = kStylePlain;
        // Returns the head for a row and, as a side effect, lets a row with a non-zero style set
        // the line's style. A row of -1 returns the kept head and leaves the style alone.
        auto headOf = [&choices, &style](int row, std::int16_t kept) {
            if (row < 0 || static_cast<std::size_t>(row) >= choices.size())
                return kept;
            if (choices[row].Style != 0)
                style = choices[row].Style;
            return choices[row].Head;
        };
        // Left is evaluated before right in separate statements, so the right end wins if both
        // rows carry a style. A left row with style 0 and a right row with kStyleDash give a
        // dashed line.
        const std::int16_t left = headOf(checkedRow(LeftRelationship), fLeftHead);
        const std::int16_t right = headOf(checkedRow(RightRelationship), fRightHead);
        Connection.fStyle = style;
        Connection.SetNodeHeads(left, right);
    }
    Host.New.Node1Head = Connection.fNode1Head;
    Host.New.Node2Head = Connection.fNode2Head;
    Host.New.LineStyle = Connection.fStyle;

    std::int16_t leftExport = 0, rightExport = 0, leftProperty = 1, rightProperty = 1;
    // The current codes are read first to serve as fallbacks for groups in which nothing is
    // checked.
    Connection.GetNodeExportControl(leftExport, rightExport);
    Connection.GetNodeProperty(leftProperty, rightProperty);
    // Turns a row into a code: row 2 with first code 1 gives 3, while row -1 gives the kept code.
    auto code = [](int row, std::int16_t first, std::int16_t kept) {
        return row < 0 ? kept : static_cast<std::int16_t>(row + first);
    };
    Connection.SetNodeExportControl(code(checkedRow(LeftRole.ExportControl), 0, leftExport),
                                    code(checkedRow(RightRole.ExportControl), 0, rightExport));
    Connection.SetNodeProperty(code(checkedRow(LeftRole.Property), 1, leftProperty),
                               code(checkedRow(RightRole.Property), 1, rightProperty));
    std::string role1Before, role2Before;
    // This must be read before the setters below; taken later, both readings would match and
    // PlaceEndTexts would never run.
    Connection.GetRoleStr(role1Before, role2Before);
    Connection.SetRoleName(EditText(LeftRole.RoleName), EditText(RightRole.RoleName));
    Connection.SetRoleCardinality(EditText(LeftRole.Multiplicity), EditText(RightRole.Multiplicity));
    Connection.SetRoleConstraint(EditText(LeftRole.Constraint), EditText(RightRole.Constraint));
    Connection.SetRoleQualifier(EditText(LeftRole.Qualifier), EditText(RightRole.Qualifier));
    Host.PlaceRoleTexts(Connection);
    // New end texts go to their ends even where the document keeps names where they were put.
    std::string role1After, role2After;
    Connection.GetRoleStr(role1After, role2After);
    if (role1After != role1Before || role2After != role2Before)
        Connection.PlaceEndTexts();
    Connection.CenterName();
    Connection.CalcExtent();
    // What the connection now holds is what redo writes again.
    const std::string stereotype = Host.New.Stereotype;
    ReadConnectionValues(Connection, Host.New);
    Host.New.Stereotype = stereotype;
    Host.New.Cardinality2 = Host.Old.Cardinality2;
    Host.SyncDictionaryEntry();
    Host.Redraw();
    Host.Changed = true;
}
