/*
 * Lets the user edit a connection's name, cardinalities and termination name, and pick a head for
 * each end from the lists of the current notation. FormCreate loads the connection into Host.Old
 * and the controls and remembers both heads. OKBtnClick collects the texts, stops if LastError is
 * set, and otherwise writes texts, style and heads to the connection and records the result in
 * Host.New. List rows are indexes into the notation's choice table, so both methods must see the
 * same notation.
 */
#include "classmodel/dialogs/TConnectionAttributes.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/dialogs/ConnectionHeadLists.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "shapes/classes/TConnection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QListWidget *headList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // A fixed-width font keeps the characters of different rows in the same columns.
    list->setFont(QFont(QStringLiteral("Courier New")));
    return list;
}

// "Left:" or "Right:", naming the object at that end: the two lists follow the ends' places on
// the screen, not the order in which the line was drawn, so the name tells which end is which.
QString endCaption(const ERDPropertyHost &host, const TConnection &connection, bool left)
{
    // The same test GetNodeHeads makes: node 1 is on the left unless it lies to the right.
    const bool node1Left = connection.ChldNodePos().X >= connection.PrntNodePos().X;
    // Picks node 1 when the wanted side is the side node 1 is on. With PrntNodePos at X 300 and
    // ChldNodePos at X 100, node1Left is false, so the left caption names node 2 and the right one
    // node 1. Equal X values put node 1 on the left.
    const std::int16_t node = left == node1Left ? connection.fNode1ID : connection.fNode2ID;
    // Without a document, or with node ID 0, there is no shape, and the caption falls back to the
    // bare side.
    const TDgmShape *shape = host.Doc && node != 0 ? host.Doc->ShapeByID(node) : nullptr;
    const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
    std::string name = shape ? shape->Name(true) : std::string();
    // A shape whose Name is empty is shown by its entry name instead.
    if (name.empty() && shape)
        name = shape->EntryName();
    if (name.empty())
        return side + QLatin1Char(':');
    return side + QStringLiteral(" (") + platform::fromCp1252(name) + QStringLiteral("):");
}

} // namespace

TConnectionAttributes::TConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent)
    : ConnectionDialogBase(host, connection, QStringLiteral("Connection Properties"), parent)
{
    setObjectName(QStringLiteral("ConnectionAttributes"));
    auto *form = new QFormLayout;
    AddNameRow(form);
    Card1Edit = AddEditRow(form, "Card1Edit", QStringLiteral("1st Cardinality:"), 225);
    Card2Edit = AddEditRow(form, "Card2Edit", QStringLiteral("2nd Cardinality:"), 225);
    TerminationEdit = AddEditRow(form, "TerminationEdit", QStringLiteral("Termination Name:"), 100);
    Body()->addLayout(form);

    auto *group = new QGroupBox(QStringLiteral("Line Style"), this);
    group->setObjectName(QStringLiteral("LineStyleGroup"));
    auto *lists = new QHBoxLayout(group);
    auto *left = new QVBoxLayout;
    auto *leftLabel = new QLabel(endCaption(host, connection, true), group);
    leftLabel->setObjectName(QStringLiteral("LeftLabel"));
    left->addWidget(leftLabel);
    LeftList = headList(group, "LeftList");
    left->addWidget(LeftList);
    auto *right = new QVBoxLayout;
    auto *rightLabel = new QLabel(endCaption(host, connection, false), group);
    rightLabel->setObjectName(QStringLiteral("RightLabel"));
    right->addWidget(rightLabel);
    RightList = headList(group, "RightList");
    right->addWidget(RightList);
    lists->addLayout(left);
    lists->addLayout(right);
    Body()->addWidget(group);
    FinishForm();
    FormCreate();
}

void TConnectionAttributes::FormCreate()
{
    const std::int16_t method = Host.Method();
    ShowEntryName(true);
    ReadConnectionValues(Connection, Host.Old);
    SetEditText(Card1Edit, Host.Old.DisplayName);
    SetEditText(Card2Edit, Host.Old.Cardinality2);
    SetEditText(TerminationEdit, Host.Old.TerminationName);

    // One loop fills both lists from the same table, so a row number means the same choice on
    // either side, and OKBtnClick can use one lookup for both.
    for (const HeadChoice &choice : GenericHeadChoices(method)) {
        LeftList->addItem(QString::fromLatin1(choice.Left));
        RightList->addItem(QString::fromLatin1(choice.Right));
    }
    // These heads are kept for OKBtnClick, which writes them back for a list without a selection.
    Connection.GetNodeHeads(fOldLeftHead, fOldRightHead);
    LeftList->setCurrentRow(GenericHeadRow(method, fOldLeftHead, Connection.fStyle));
    RightList->setCurrentRow(GenericHeadRow(method, fOldRightHead, Connection.fStyle));
    Host.New = Host.Old;
    FillNameList();
}

void TConnectionAttributes::OKBtnClick()
{
    const std::int16_t method = Host.Method();
    const std::string name = TakeCleanedName();
    Host.New.DisplayName = EditText(Card1Edit);
    Host.New.Cardinality2 = EditText(Card2Edit);
    std::string termination = EditText(TerminationEdit);
    // Unlike the cardinalities, the termination name is cleaned too. CleanName changes its
    // argument in place, hence the local copy, and LastError is tested after both names have been
    // cleaned.
    CleanName(termination);
    Host.New.TerminationName = termination;
    if (LastError != 0)
        return;

    Connection.SetEntryName(name);
    Connection.SetDisplayName(Host.New.DisplayName);
    Connection.SetSecondCardinality(Host.New.Cardinality2);
    Connection.SetTerminationName(Host.New.TerminationName);
    // The widths come from Host.Old, which was filled before the texts changed, and are passed in
    // the order 0, 2, 1.
    Connection.AdjustExtentForText(Host.Old.TextWidths[0], Host.Old.TextWidths[2], Host.Old.TextWidths[1]);

    const auto choices = GenericHeadChoices(method);
    const int leftRow = LeftList->currentRow();
    const int rightRow = RightList->currentRow();
    // A list without a selection keeps its end's head: writing 0 there would store a head no
    // notation draws.
    auto headOf = [&choices](int row, std::int16_t kept) {
        return row >= 0 && static_cast<std::size_t>(row) < choices.size() ? choices[row].Head : kept;
    };
    // The style depends on both rows together and on the present style, so it is worked out before
    // fStyle is overwritten.
    const std::int16_t style = GenericLineStyle(method, leftRow, rightRow, Connection.fStyle);
    Connection.fStyle = style;
    Connection.SetNodeHeads(headOf(leftRow, fOldLeftHead), headOf(rightRow, fOldRightHead));
    // SetNodeHeads takes left and right, while Host.New records node 1 and node 2, so the heads
    // are read back from the connection.
    Host.New.Node1Head = Connection.fNode1Head;
    Host.New.Node2Head = Connection.fNode2Head;
    Host.New.LineStyle = style;
    Connection.CalcExtent();
    // Read after CalcExtent, so that Host.New gets the widths that belong to the new texts.
    ReadConnectionWidths(Connection, Host.New);
    Host.Redraw();
    Host.Changed = true;
}
