/*
 * Edits a couple through the current attribute command. FormCreate copies the couple's values to
 * the command's Before and After and sets the controls from them; OKBtnClick reads the controls
 * into After, has the command check the name, and writes the name and types unless that check was
 * cancelled. The list of offered names depends on the radio buttons, so it is refilled when the
 * style or type changes. Side and direction are shown as they appear on screen and converted
 * through fInverted when loaded and stored.
 */
#include "diagram/properties/TCoupleAttributes.h"

#include "app/core/DocumentHelpers.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/DialogNameLists.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "shapes/structured/TCouple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t kFlowKind = 12;
constexpr std::int16_t kCoupleKind = 4;

template <class Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QGroupBox *group(const QString &title, std::initializer_list<QWidget *> controls)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    for (QWidget *control : controls)
        layout->addWidget(control);
    return box;
}

} // namespace

TCoupleAttributes::TCoupleAttributes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CoupleAttributes"));
    setWindowTitle(QStringLiteral("Couple Properties"));
    fCommand = CurrentAttrCmd;
    // A shape of another class gives null, and loading and OK then do nothing to it.
    fCouple = fCommand ? dynamic_cast<TCouple *>(fCommand->fShape) : nullptr;

    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    EntryName = new QComboBox;
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    nameRow->addWidget(EntryName, 1);
    nameRow->addWidget(DDSpeedButton = named<QPushButton>("DDSpeedButton", QStringLiteral("...")));
    layout->addLayout(nameRow);

    auto *row = new QHBoxLayout;
    row->addWidget(
        group(QStringLiteral("Style"),
              {DataRadioButton = named<QRadioButton>("DataRadioButton", QStringLiteral("Data")),
               ControlRadioButton = named<QRadioButton>("ControlRadioButton", QStringLiteral("Control")),
               ExceptionRadioButton = named<QRadioButton>("ExceptionRadioButton", QStringLiteral("Exception"))}));
    row->addWidget(
        group(QStringLiteral("Type"),
              {DataTypeRadioButton = named<QRadioButton>("DataTypeRadioButton", QStringLiteral("Data")),
               ObjectRadioButton = named<QRadioButton>("ObjectRadioButton", QStringLiteral("Object")),
               ProcedureRadioButton = named<QRadioButton>("ProcedureRadioButton", QStringLiteral("Procedure")),
               LocalProcedureRadioButton = named<QRadioButton>("LocalProcedureRadioButton",
                                                               QStringLiteral("Local Procedure"))}));
    layout->addLayout(row);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(group(QStringLiteral("Side"),
                          {LeftRadioButton = named<QRadioButton>("LeftRadioButton", QStringLiteral("Left")),
                           RightRadioButton = named<QRadioButton>("RightRadioButton", QStringLiteral("Right"))}));
    row2->addWidget(group(QStringLiteral("Direction"),
                          {UpRadioButton = named<QRadioButton>("UpRadioButton", QStringLiteral("Up")),
                           DownRadioButton = named<QRadioButton>("DownRadioButton", QStringLiteral("Down"))}));
    layout->addLayout(row2);
    layout->addWidget(
        BidirectionalCheckBox = named<QCheckBox>("BidirectionalCheckBox", QStringLiteral("Bidirectional")));

    if (fCommand) {
        QDialogButtonBox *buttons = AddPropertyButtons(this, layout, *fCommand);
        // The plain link from OK to accept is cut, since the couple has to be written before the
        // dialog closes.
        disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            OKBtnClick();
            accept();
        });
    }
    // Only style and type decide which names are offered, so the side, direction and bidirectional
    // controls are not connected.
    for (QRadioButton *radio : {DataRadioButton, ControlRadioButton, ExceptionRadioButton, DataTypeRadioButton,
                                ObjectRadioButton, ProcedureRadioButton, LocalProcedureRadioButton})
        connect(radio, &QRadioButton::clicked, this, &TCoupleAttributes::TypeRadioClick);
    connect(DDSpeedButton, &QPushButton::clicked, this, &TCoupleAttributes::DDSpeedButtonClick);
    connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        OKBtnClick();
        accept();
    });
    FormCreate();
}

void TCoupleAttributes::fillNames()
{
    // A mask of 0 empties the list, which is what a local procedure gets. Otherwise one kind is
    // offered: kFlowKind when fMethod is 4 or 5 and the style is Data, kCoupleKind in the other
    // cases. With fMethod 4, switching from Data to Control therefore swaps the whole list.
    std::uint32_t mask = 0;
    if (!LocalProcedureRadioButton->isChecked()) {
        const bool flows = fCouple && (fCouple->fMethod == 4 || fCouple->fMethod == 5) && DataRadioButton->isChecked();
        mask = ObjectKindFlag(flows ? kFlowKind : kCoupleKind);
    }
    FillEntryNameBox(EntryName, mask);
}

void TCoupleAttributes::FormCreate()
{
    if (!fCommand || !fCouple)
        return;
    TAttrCmd &c = *fCommand;
    TCouple &couple = *fCouple;
    EnableDictionaryButton(DDSpeedButton, c.fMultiDoc);
    c.Before.EntryName = couple.EntryName();
    // The text goes in before fillNames runs, because the refill keeps what the box then holds.
    EntryName->setEditText(ToDisplay(c.Before.EntryName));
    c.Before.Bidirectional = couple.fBidirectional;
    c.Before.LeftRight = couple.fLeftRight;
    c.Before.UpDown = couple.fUpDown;
    c.Before.CoupleType = couple.fCoupleType;
    c.Before.DataType = couple.fDataType;
    c.Before.MessageSequence = couple.fMessageSequence;
    // MessageSequence has no control in this dialog; it reaches After only through this copy.
    c.After = c.Before;
    // The stored flags are relative to fInverted: a stored true with fInverted true shows as left.
    // OKBtnClick applies the same test the other way, so left chosen again gives false != true and
    // stores true.
    const bool right = couple.fLeftRight != couple.fInverted;
    const bool down = couple.fUpDown != couple.fInverted;
    (right ? RightRadioButton : LeftRadioButton)->setChecked(true);
    (down ? DownRadioButton : UpRadioButton)->setChecked(true);
    (couple.fCoupleType == kControlCouple     ? ControlRadioButton
     : couple.fCoupleType == kExceptionCouple ? ExceptionRadioButton
                                              : DataRadioButton)
        ->setChecked(true);
    // The array order is the stored data type, which OKBtnClick writes as 0 to 3; a value outside
    // that range shows as the nearest end.
    QRadioButton *types[] = {DataTypeRadioButton, ObjectRadioButton, ProcedureRadioButton, LocalProcedureRadioButton};
    types[std::clamp<int>(couple.fDataType, 0, 3)]->setChecked(true);
    BidirectionalCheckBox->setChecked(couple.fBidirectional);
    fillNames();
    EntryName->setEditText(ToDisplay(c.Before.EntryName));
}

// Reached only by a click, as setChecked does not emit clicked; FormCreate therefore calls
// fillNames itself.
void TCoupleAttributes::TypeRadioClick()
{
    fillNames();
}

void TCoupleAttributes::DDSpeedButtonClick()
{
    std::string name;
    // When no entry is picked the text stays as typed.
    if (PickDictionaryEntry(name))
        EntryName->setEditText(ToDisplay(name));
}

void TCoupleAttributes::OKBtnClick()
{
    if (!fCommand || !fCouple)
        return;
    TAttrCmd &c = *fCommand;
    TCouple &couple = *fCouple;
    // The name is cleaned in its stored form before the command checks it, so "new order" goes on
    // as "neworder".
    std::string name = FromDisplay(EntryName->currentText());
    CleanName(name);
    c.After.EntryName = name;
    c.After.LeftRight = RightRadioButton->isChecked() != couple.fInverted;
    c.After.UpDown = DownRadioButton->isChecked() != couple.fInverted;
    couple.fLeftRight = c.After.LeftRight;
    couple.fUpDown = c.After.UpDown;
    c.After.CoupleType = DataRadioButton->isChecked()      ? kDataCouple
                         : ControlRadioButton->isChecked() ? kControlCouple
                                                           : kExceptionCouple;
    c.After.DataType = DataTypeRadioButton->isChecked()    ? 0
                       : ObjectRadioButton->isChecked()    ? 1
                       : ProcedureRadioButton->isChecked() ? 2
                                                           : 3;
    c.After.Bidirectional = BidirectionalCheckBox->isChecked();
    const int scope = c.CheckNameAndScope();
    if (scope != kRenameCancelled) {
        couple.SetEntryName(c.After.EntryName);
        couple.fCoupleType = c.After.CoupleType;
        couple.fDataType = c.After.DataType;
        couple.fBidirectional = c.After.Bidirectional;
        c.Changed = true;
        c.SyncDictionaryEntry();
        // Colours are reset only when the couple type changed and the dictionary step left no
        // error; a couple that keeps its type keeps its colours.
        if (LastError == 0 && c.After.CoupleType != c.Before.CoupleType && c.fMultiDoc)
            c.fMultiDoc->SetDefaultColors(couple);
        // The other shapes are renamed last, once this couple has its new name and its dictionary
        // entry has been dealt with.
        if (scope == kRenameGlobally)
            c.RenameSameNamedShapes();
    }
    // Needed after a cancelled rename too, because side and direction were already written above.
    if (c.fMultiDoc)
        c.fMultiDoc->PositionCouple(couple);
}
