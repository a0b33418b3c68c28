/*
 * Lets the user edit the texts of a Booch connection and, for its left and right ends, the
 * relationship, export control and property. FormCreate fills the boxes and keeps the codes it
 * read; OKBtnClick turns the selected rows back into codes and uses a kept code where a box has no
 * selection. Host.Old holds the values from opening and Host.New those from OK. The connection is
 * written only after the LastError test.
 */
#include "classmodel/dialogs/TBoochConnectionAttributes.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/dialogs/ConnectionHeadLists.h"
#include "runtime/messages/MsgB.h"
#include "shapes/classes/TConnection.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace {

QComboBox *addChoice(QFormLayout *form, QWidget *parent, const char *name, const QString &label)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    form->addRow(label, box);
    return box;
}

// The two boxes go back to the dialog's fields through the reference parameters. The group is
// their Qt parent and the dialog is the group's, so they are destroyed with the dialog.
void addGroup(QBoxLayout *body, QWidget *parent, const char *name, const QString &caption, QComboBox *&left,
              QComboBox *&right, const char *leftName, const char *rightName)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    auto *form = new QFormLayout(group);
    left = addChoice(form, group, leftName, QStringLiteral("Left:"));
    right = addChoice(form, group, rightName, QStringLiteral("Right:"));
    body->addWidget(group);
}

void fill(QComboBox *box, std::span<const char *const> items)
{
    for (const char *item : items)
        box->addItem(QString::fromLatin1(item));
}

// Codes 1 to 4 by position; any other code selects nothing.
void selectCode(QComboBox *box, std::int16_t code)
{
    box->setCurrentIndex(CodeRow(code, 1, static_cast<std::size_t>(box->count())));
}

// Inverse of selectCode: row 0 gives code 1 and row 3 gives code 4. With no selection the index is
// -1 and the kept code comes back, so a code that matched no row survives an OK.
std::int16_t codeOf(const QComboBox *box, std::int16_t kept)
{
    return box->currentIndex() >= 0 ? static_cast<std::int16_t>(box->currentIndex() + 1) : kept;
}

} // namespace

TBoochConnectionAttributes::TBoochConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent)
    : ConnectionDialogBase(host, connection, QStringLiteral("Connection Properties"), parent)
{
    setObjectName(QStringLiteral("BoochConnectionAttributes"));
    auto *form = new QFormLayout;
    AddNameRow(form);
    Card1Edit = AddEditRow(form, "Card1Edit", QStringLiteral("1st Cardinality:"), 225);
    Card2Edit = AddEditRow(form, "Card2Edit", QStringLiteral("2nd Cardinality:"), 225);
    TerminationEdit = AddEditRow(form, "TerminationEdit", QStringLiteral("Termination Name:"), 100);
    Body()->addLayout(form);
    addGroup(Body(), this, "RelationshipGroup", QStringLiteral("Relationship"), LeftRelationship, RightRelationship,
             "LeftRelationship", "RightRelationship");
    addGroup(Body(), this, "ExportControlGroup", QStringLiteral("Export Control"), LeftExportControl,
             RightExportControl, "LeftExportControl", "RightExportControl");
    addGroup(Body(), this, "PropertyGroup", QStringLiteral("Property"), LeftProperty, RightProperty, "LeftProperty",
             "RightProperty");
    FinishForm();
    // Runs last because it writes to the edits and boxes, whose pointers are null until the lines
    // above have created them.
    FormCreate();
}

void TBoochConnectionAttributes::FormCreate()
{
    ShowEntryName(false);
    ReadConnectionValues(Connection, Host.Old);
    SetEditText(Card1Edit, Host.Old.DisplayName);
    SetEditText(Card2Edit, Host.Old.Cardinality2);
    SetEditText(TerminationEdit, Host.Old.TerminationName);

    for (const RelationshipChoice &choice : BoochRelationships()) {
        LeftRelationship->addItem(QString::fromLatin1(choice.Caption));
        RightRelationship->addItem(QString::fromLatin1(choice.Caption));
    }
    fill(LeftExportControl, BoochExportControls());
    fill(RightExportControl, BoochExportControls());
    fill(LeftProperty, BoochProperties());
    fill(RightProperty, BoochProperties());

    Connection.GetNodeHeads(fLeftHead, fRightHead);
    // The connection has one line style for both ends, so each end's row is looked up from its own
    // head and the shared fStyle.
    LeftRelationship->setCurrentIndex(BoochRelationshipRow(fLeftHead, Connection.fStyle));
    RightRelationship->setCurrentIndex(BoochRelationshipRow(fRightHead, Connection.fStyle));
    Connection.GetNodeExportControl(fLeftExport, fRightExport);
    selectCode(LeftExportControl, fLeftExport);
    selectCode(RightExportControl, fRightExport);
    Connection.GetNodeProperty(fLeftProperty, fRightProperty);
    selectCode(LeftProperty, fLeftProperty);
    selectCode(RightProperty, fRightProperty);
    // New starts as a copy of Old, so values that OKBtnClick does not write stay equal to the old
    // ones.
    Host.New = Host.Old;
    FillNameList();
}

void TBoochConnectionAttributes::OKBtnClick()
{
    const std::string name = TakeCleanedName();
    Host.New.DisplayName = EditText(Card1Edit);
    Host.New.Cardinality2 = EditText(Card2Edit);
    Host.New.TerminationName = EditText(TerminationEdit);
    // Leaves before the connection is touched; up to here only Host.New has taken the edited
    // texts.
    if (LastError != 0)
        return;

    Connection.SetEntryName(name);
    Connection.SetDisplayName(Host.New.DisplayName);
    Connection.SetSecondCardinality(Host.New.Cardinality2);
    Connection.SetTerminationName(Host.New.TerminationName);
    Connection.AdjustExtentForText(Host.Old.TextWidths[0], Host.Old.TextWidths[2], Host.Old.TextWidths[1]);

    const auto choices = BoochRelationships();
    std::int16_t style = kStylePlain;
    // Returns the head of the selected row, or the kept head without a valid row, and records the
    // row's style on the way. A plain row leaves the style alone: a styled left row with a plain
    // right row keeps the left style. When both rows carry a style, the right one wins because it
    // is applied second, so the order of the two calls matters.
    auto apply = [&choices, &style](const QComboBox *box, std::int16_t kept) {
        const int row = box->currentIndex();
        if (row < 0 || static_cast<std::size_t>(row) >= choices.size())
            return kept;
        if (choices[row].Style != kStylePlain)
            style = choices[row].Style;
        return choices[row].Head;
    };
    const std::int16_t left = apply(LeftRelationship, fLeftHead);
    const std::int16_t right = apply(RightRelationship, fRightHead);
    Connection.fStyle = style;
    Connection.SetNodeHeads(left, right);
    // The boxes work by left and right but Host.New records by node, so the heads are read back
    // from the connection after the setter. Export controls and properties below follow the same
    // pattern.
    Host.New.Node1Head = Connection.fNode1Head;
    Host.New.Node2Head = Connection.fNode2Head;
    Host.New.LineStyle = style;

    Connection.SetNodeExportControl(codeOf(LeftExportControl, fLeftExport), codeOf(RightExportControl, fRightExport));
    Host.New.Node1ExportControl = Connection.fNode1ExportControl;
    Host.New.Node2ExportControl = Connection.fNode2ExportControl;
    Connection.SetNodeProperty(codeOf(LeftProperty, fLeftProperty), codeOf(RightProperty, fRightProperty));
    Host.New.Node1Property = Connection.fNode1Property;
    Host.New.Node2Property = Connection.fNode2Property;
    // Comes after the texts, heads and style are set, and before the new widths are read and the
    // drawing is refreshed.
    Connection.CalcExtent();
    ReadConnectionWidths(Connection, Host.New);
    Host.Redraw();
    Host.Changed = true;
}
