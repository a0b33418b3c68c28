/*
 * Lets the user edit the name, displayed text and termination name of a Jacobson connection and
 * choose a line end for each side. A list row stands for a head, a line style and a property
 * together, so FormCreate finds the row from all three and OKBtnClick writes all three back. Heads
 * and properties read at opening serve as the fallback for a list without a selection. The
 * connection is changed only once LastError has been found to be zero.
 */
#include "classmodel/dialogs/TJacobsonConnectionAttributes.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/dialogs/ConnectionHeadLists.h"
#include "runtime/messages/MsgB.h"
#include "shapes/classes/TConnection.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

TJacobsonConnectionAttributes::TJacobsonConnectionAttributes(ERDPropertyHost &host, TConnection &connection,
                                                             QWidget *parent)
    : ConnectionDialogBase(host, connection, QStringLiteral("Connection Properties"), parent)
{
    setObjectName(QStringLiteral("JacobsonConnectionAttributes"));
    auto *form = new QFormLayout;
    AddNameRow(form);
    DisplayEdit = AddEditRow(form, "DisplayEdit", QStringLiteral("Display:"), 225);
    TerminationEdit = AddEditRow(form, "TerminationEdit", QStringLiteral("Termination Name:"), 60);
    Body()->addLayout(form);
    auto *group = new QGroupBox(QStringLiteral("Line Style"), this);
    group->setObjectName(QStringLiteral("LineStyleGroup"));
    auto *lists = new QHBoxLayout(group);
    LeftList = new QListWidget(group);
    LeftList->setObjectName(QStringLiteral("LeftList"));
    RightList = new QListWidget(group);
    RightList->setObjectName(QStringLiteral("RightList"));
    lists->addWidget(new QLabel(QStringLiteral("Left:"), group));
    lists->addWidget(LeftList);
    lists->addWidget(new QLabel(QStringLiteral("Right:"), group));
    lists->addWidget(RightList);
    Body()->addWidget(group);
    FinishForm();
    FormCreate();
}

void TJacobsonConnectionAttributes::FormCreate()
{
    ShowEntryName(false);
    ReadConnectionValues(Connection, Host.Old);
    SetEditText(DisplayEdit, Host.Old.DisplayName);
    SetEditText(TerminationEdit, Host.Old.TerminationName);
    // The sides have separate choice tables, so a row number has meaning only with its own side's
    // table. OKBtnClick must pair each list with the table used here.
    for (const RelationshipChoice &choice : JacobsonLeftChoices())
        LeftList->addItem(QString::fromLatin1(choice.Caption));
    for (const RelationshipChoice &choice : JacobsonRightChoices())
        RightList->addItem(QString::fromLatin1(choice.Caption));
    Connection.GetNodeHeads(fLeftHead, fRightHead);
    Connection.GetNodeProperty(fLeftProperty, fRightProperty);
    // The property takes part in the lookup because head and style alone do not identify an
    // attribute link.
    LeftList->setCurrentRow(JacobsonRow(fLeftHead, Connection.fStyle, fLeftProperty));
    RightList->setCurrentRow(JacobsonRow(fRightHead, Connection.fStyle, fRightProperty));
    Host.New = Host.Old;
    FillNameList();
}

void TJacobsonConnectionAttributes::OKBtnClick()
{
    const std::string name = TakeCleanedName();
    Host.New.DisplayName = EditText(DisplayEdit);
    Host.New.TerminationName = EditText(TerminationEdit);
    // An error returns with the connection still as it was; only the texts in Host.New have been
    // replaced.
    if (LastError != 0)
        return;

    Connection.SetEntryName(name);
    Connection.SetDisplayName(Host.New.DisplayName);
    Connection.SetTerminationName(Host.New.TerminationName);
    Connection.AdjustExtentForText(Host.Old.TextWidths[0], Host.Old.TextWidths[2], Host.Old.TextWidths[1]);

    std::int16_t style = kStylePlain;
    // Overwrites head and property through the references when the list has a valid row, and
    // otherwise leaves them as the caller set them. The style is shared by both calls: a row with
    // style 0 does not change it, and if both rows have another style, the right one stays because
    // it is applied last.
    auto apply = [&style](const QListWidget *list, std::span<const RelationshipChoice> choices, std::int16_t &head,
                          std::int16_t &property) {
        const int row = list->currentRow();
        if (row < 0 || static_cast<std::size_t>(row) >= choices.size())
            return;
        head = choices[row].Head;
        property = choices[row].Property;
        if (choices[row].Style != 0)
            style = choices[row].Style;
    };
    // Starting from the values read by FormCreate keeps an end unchanged when apply returns early.
    std::int16_t leftHead = fLeftHead, rightHead = fRightHead;
    std::int16_t leftProperty = fLeftProperty, rightProperty = fRightProperty;
    apply(LeftList, JacobsonLeftChoices(), leftHead, leftProperty);
    apply(RightList, JacobsonRightChoices(), rightHead, rightProperty);
    Connection.fStyle = style;
    Connection.SetNodeHeads(leftHead, rightHead);
    Connection.SetNodeProperty(leftProperty, rightProperty);
    // Read back after the setters, since Host.New stores by node and the lists work by side.
    Host.New.Node1Head = Connection.fNode1Head;
    Host.New.Node2Head = Connection.fNode2Head;
    Host.New.LineStyle = style;
    Host.New.Node1Property = Connection.fNode1Property;
    Host.New.Node2Property = Connection.fNode2Property;
    // The dialog has no export control input; these two lines record what the connection already
    // holds.
    Host.New.Node1ExportControl = Connection.fNode1ExportControl;
    Host.New.Node2ExportControl = Connection.fNode2ExportControl;
    // The extent is recalculated once texts, style and heads are final, then the widths are read
    // and the drawing is refreshed.
    Connection.CalcExtent();
    ReadConnectionWidths(Connection, Host.New);
    Host.Redraw();
    Host.Changed = true;
}
