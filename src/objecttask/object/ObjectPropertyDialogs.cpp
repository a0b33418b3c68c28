/*
 * Builds the property dialogs of object diagrams and moves their values to and from a TObjAttrCmd.
 * A dialog shows the command's Old values; on OK it copies Old to New, overwrites the fields it
 * shows and calls Accept, which decides whether the change goes through. MakeObjectPropertyDialog
 * picks the class from the command's form. Operations and timing states are the exception: they
 * are written into the object while the dialog is open, so OK is captioned "Done" there. The free
 * functions at the top convert between list rows and stored kinds and edit an object's operation
 * records.
 */
#include "objecttask/object/ObjectPropertyDialogs.h"

#include "diagram/properties/DialogNameLists.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "runtime/dialogs/DialogButtons.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/document/TDictDoc.h"
#include "app/dialogs/EntryTypeDialogs.h"
#include "app/core/AppGlobals.h"
#include "app/core/DocumentHelpers.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectEventDialogs.h"
#include "objecttask/object/ObjectOperationEntries.h"
#include "objecttask/object/ObjectEvents.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Dictionary entry kinds the name lists offer.
constexpr std::uint32_t kClassKinds = 2048;
// The bit of kClassKinds (2048) is one of the four bits set here, so this mask covers that kind
// and three more.
constexpr std::uint32_t kAllClassKinds = 436209664;
constexpr std::uint32_t kDataKinds = 1024;

constexpr MessageNumber kLastOperation = 438;
constexpr MessageNumber kRenameCallsQuestion = 2544;
constexpr MessageNumber kInvalidOperationName = 2787;
constexpr MessageNumber kInvalidEventName = 2791;
constexpr MessageNumber kDuplicateName = 8;
constexpr MessageNumber kInvalidOperationEntry = 2603;

constexpr std::int16_t kAdaLanguage = 6;
constexpr int kAdaSequenceNameChars = 89;
constexpr int kAdaCommunicationNameChars = 19;

constexpr std::int16_t kEventEntry = 19;
constexpr std::int16_t kOperationEntry = 103;
constexpr std::int16_t kMessageEnd = 2;
constexpr std::int16_t kAsynchronousEnd = 26;
constexpr std::int16_t kReturnEnd = 25;
constexpr std::int16_t kEventStyle = 1512;
constexpr std::int16_t kOperationStyle = 1511;
constexpr int kStateChars = 50;

// Row 0 is the plain end; a kind not listed shows as row 0 (the other-view list: as row 1).
constexpr LineEndItem kStandardHeads[] = {{"-------", "-------", 1}, {"<-----", "------>", 2}, {"<<---", "---->>", 3}};
// The kinds do not follow the row numbers: row 2 is kind 18. Rows must therefore be converted
// through ObjectHeadRow and ObjectHeadOfRow and not stored as they are.
constexpr LineEndItem kCommunicationHeads[] = {{"--------------", "--------------", 1},
                                               {"Global", "Global", 17},
                                               {"Parameter", "Parameter", 18},
                                               {"Field", "Field", 19},
                                               {"Local", "Local", 20}};
constexpr LineEndItem kOtherHeads[] = {{"-------", "-------", 1}, {"<-----", "------>", 2}};

// One row of the couple type list. The two stored numbers belong together and are read and written
// as a pair.
struct CoupleItem {
    const char *caption;
    std::int16_t dataType;
    std::int16_t coupleType;
};
// The order here is the order of rows in the type list. "Data" has to stay last, because
// CoupleTypeRow and TypeListBoxClick find it as the table size minus one.
constexpr CoupleItem kCoupleTypes[] = {{"Simple Operation", 4, 4},       {"Synchronous Operation", 4, 5},
                                       {"Balking Operation", 4, 6},      {"Timeout Operation", 4, 7},
                                       {"Asynchronous Operation", 4, 8}, {"Data", 0, 0}};

// The spans point into constant tables that live as long as the program, so a caller may keep
// them.
std::span<const LineEndItem> headTable(HeadList list)
{
    switch (list) {
    case HeadList::Standard:
        return kStandardHeads;
    case HeadList::Communication:
        return kCommunicationHeads;
    case HeadList::Other:
        break;
    }
    return kOtherHeads;
}

// OK hands the values to the command instead of closing at once.
QDialogButtonBox *addButtons(QDialog *dialog, QVBoxLayout *layout, TObjAttrCmd &command)
{
    QDialogButtonBox *buttons = AddPropertyButtons(dialog, layout, command);
    // Left connected, OK would close the dialog before the caller's own handler had read the
    // fields. Callers must connect accepted to a handler that closes the dialog itself.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

// Looks the button box up among the dialog's children, so it has an effect only after the buttons
// were added.
void captionOKDone(QDialog *dialog)
{
    if (auto *box = dialog->findChild<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("Done"));
}

// Null when the command's shape is not a connection; callers test for it.
TObjConnect *connectionOf(TObjAttrCmd &command)
{
    return dynamic_cast<TObjConnect *>(command.fShape);
}

// Whether a message line attached to an object of that name has an arrow at the object's end.
bool arrowIntoObject(TOBJDoc &document, const TObj &object, bool everySameNamed, const std::string &oldName,
                     const TObjAttrCmd &command)
{
    // Ids without a shape, and shapes that are not connections, both come out of the cast as null
    // and are skipped.
    for (std::int16_t id = 1; id <= document.LastID; ++id) {
        const auto *line = dynamic_cast<const TObjConnect *>(document.ShapeByID(id));
        if (!line)
            continue;
        // Both ends are tried, so a line that leaves and enters the same object counts when either
        // end has an arrow.
        for (const bool start : {true, false}) {
            const std::int16_t nodeId = start ? line->fNode1ID : line->fNode2ID;
            const std::int16_t head = start ? line->fNode1Head : line->fNode2Head;
            const TDgmShape *node = document.ShapeByID(nodeId);
            if (!node || node->Typ != kObjType || head == 1)
                continue;
            // With everySameNamed false only this very object counts. Otherwise an object whose
            // name SameName finds equal to oldName will do as well.
            if (node == &object || (everySameNamed && command.SameName(node->EntryName(), oldName)))
                return true;
        }
    }
    return false;
}

} // namespace

// The Other list knows only plain and arrow, so a kind other than 1 shows as the arrow: 17 gives
// row 1. The remaining lists look the kind up in their table and fall back on row 0.
int ObjectHeadRow(HeadList list, std::int16_t kind)
{
    if (list == HeadList::Other)
        return kind == 1 ? 0 : 1;
    return LineEndRow(headTable(list), kind, 0);
}

std::int16_t ObjectHeadOfRow(HeadList list, int row)
{
    return LineEndOfRow(headTable(list), row);
}

// Data type 0 means the "Data" row whatever the couple type is. Data type 4 is looked up by couple
// type, so 4 with 6 gives row 2, "Balking Operation". A result of -1 means no row fits, and the
// dialog then selects none.
int CoupleTypeRow(std::int16_t dataType, std::int16_t coupleType)
{
    if (dataType == 0)
        return static_cast<int>(std::size(kCoupleTypes)) - 1;
    if (dataType != 4)
        return -1;
    for (std::size_t row = 0; row < std::size(kCoupleTypes); ++row)
        if (kCoupleTypes[row].coupleType == coupleType)
            return static_cast<int>(row);
    return -1;
}

// A row outside the table, such as -1 for no selection, leaves both values untouched. The caller
// has already copied the old values into them, so those are kept.
void CoupleTypeOfRow(int row, std::int16_t &dataType, std::int16_t &coupleType)
{
    if (row < 0 || static_cast<std::size_t>(row) >= std::size(kCoupleTypes))
        return;
    dataType = kCoupleTypes[row].dataType;
    coupleType = kCoupleTypes[row].coupleType;
}

// Exchanges only the first separator. For an operation "Order-Create" becomes "Order.Create", and
// "A-b-c" becomes "A.b-c"; a name without the separator comes back unchanged.
std::string ConvertMessageName(std::string name, bool operation)
{
    const char from = operation ? '-' : '.';
    if (const std::size_t at = name.find(from); at != std::string::npos)
        name[at] = operation ? '.' : '-';
    return name;
}

// Operations ------------------------------------------------------------------------------------------

std::int16_t NewObjectOperation(TObj &object, std::int16_t after)
{
    // Operations are numbered from 1, so a result of 0 tells the caller that nothing was added.
    const std::int16_t count = object.OperationCount();
    if (count >= kMaxObjOperations || after >= kMaxObjOperations)
        return 0;
    // An operation without a name must be named before another can follow it. Pressing New
    // repeatedly therefore does not pile up blank rows.
    if (count > 0 && after >= 1 && after <= count) {
        ObjOperationRec current;
        GetObjOperation(object.fOperationRecs, after, current);
        if (current.Name.empty())
            return 0;
    }
    ObjOperationRec record;
    // The ID is taken from the existing records before the new one goes in. Lines refer to
    // operations by this ID, not by position, so it must be unlike those in use.
    record.ID = NewOperationID(object.fOperationRecs);
    record.isPublic = true;
    record.OperationRect = object.fBodyRect;
    // A provisional box 20 wide around the body's left edge: with the edge at 100 it runs from 90
    // to 110. NameObjectOperation sets the real width once there is a name.
    record.OperationRect.Left = static_cast<std::int16_t>(object.fBodyRect.Left - 10);
    record.OperationRect.Right = static_cast<std::int16_t>(object.fBodyRect.Left + 10);
    // The new record goes right behind "after": 0 puts it first, 2 of 3 makes it number 3. A value
    // beyond the count is pulled back, so the record is appended.
    const std::int16_t position = static_cast<std::int16_t>(std::clamp<int>(after, 0, count) + 1);
    InsertObjOperation(object.fOperationRecs, record, position);
    return position;
}

// Detaches the lines that end at the operation, then deletes its record. An object keeps at least
// one operation: removing the last one fails with LastError set, while a position out of range
// fails without a message.
bool RemoveObjectOperation(TObj &object, std::int16_t n, TMultiDoc &document)
{
    const std::int16_t count = object.OperationCount();
    if (count < 2) {
        LastError = kLastOperation;
        return false;
    }
    if (n < 1 || n > count)
        return false;
    ObjOperationRec record;
    GetObjOperation(object.fOperationRecs, n, record);
    // The ids are copied out first, so walking the held list is over before the loop below changes
    // lines and the object's line list.
    std::vector<std::int16_t> lines;
    if (const TypedBlock *held = object.OperationLines(n)) {
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, *held, id))
            lines.push_back(id);
    }
    for (const std::int16_t id : lines) {
        auto *message = dynamic_cast<TObjConnect *>(document.ShapeByID(id));
        if (!message)
            continue;
        // A line can start and end at the same object, so both ends are checked. It leaves the
        // object's line list only when its other end is elsewhere. If both ends sit on this
        // operation, the first pass clears end 1 and keeps the list entry, and the second clears
        // end 2 and removes it.
        for (const bool start : {true, false}) {
            std::int16_t &node = start ? message->fNode1ID : message->fNode2ID;
            std::int16_t &operation = start ? message->fNode1OpID : message->fNode2OpID;
            if (node != object.fIdentifier || operation != record.ID)
                continue;
            node = 0;
            operation = 0;
            const std::int16_t other = start ? message->fNode2ID : message->fNode1ID;
            if (other != object.fIdentifier)
                RemoveFromIDlst(object.fLinelst, message->fIdentifier);
        }
    }
    // The record is deleted last, because its position and ID were needed to find the lines and
    // the ends to clear.
    DeleteObjOperation(object.fOperationRecs, n, true);
    return true;
}

// Writes the fields of one operation and sizes its box to the name, centred on the left edge of
// the object's body. A position out of range changes nothing. The right flag is stored as
// Placement.
void NameObjectOperation(TObj &object, std::int16_t n, const std::string &name, bool isPublic, bool exception,
                         bool right)
{
    if (n < 1 || n > object.OperationCount())
        return;
    ObjOperationRec record;
    GetObjOperation(object.fOperationRecs, n, record);
    record.Name = name.substr(0, 201);
    record.isPublic = isPublic;
    record.Exception = exception;
    record.Placement = right;
    const QFontMetrics metrics(QFont(QStringLiteral("Courier New"), 8));
    // The box is the text plus 8, at most the body width less 4, and half of that for an operation
    // that is not public. With a body from 100 to 200 and a text of 60, a public box is 68 wide
    // and runs from 66 to 134; a private one is cut to 48 and runs from 76 to 124.
    int width = metrics.horizontalAdvance(ToDisplay(record.Name)) + 8;
    int widest = object.fBodyRect.Right - object.fBodyRect.Left - 4;
    if (!isPublic)
        widest /= 2;
    // A body narrower than 4 would make the limit negative; the width then becomes 0, so Right
    // never falls left of Left.
    width = std::max(0, std::min(width, widest));
    record.OperationRect.Left = static_cast<std::int16_t>(object.fBodyRect.Left - width / 2);
    record.OperationRect.Right = static_cast<std::int16_t>(record.OperationRect.Left + width);
    // The record is a working copy, so nothing above reaches the object until it is written back
    // here.
    SetObjOperation(object.fOperationRecs, n, record);
}

// The shared name dialog -------------------------------------------------------------------------------

TObjNameAttributes::TObjNameAttributes(TObjAttrCmd &command, const char *objectName, std::uint32_t kindMask)
    : TEntryNameDialog(objectName, QStringLiteral("Object Properties")), fCommand(command),
      fObject(dynamic_cast<TObj *>(command.fShape))
{
    setMinimumWidth(380);
    auto *form = new QFormLayout;
    addNameRows(form, 0, kObjectDisplayChars);
    EntryName->lineEdit()->setMaxLength(kObjectNameChars);
    fLayout->addLayout(form);

    // For Ada the list offers the classes' package names; a chosen one becomes its class's name.
    const bool packages = CurrentLanguage == kAdaLanguage;
    // For Ada the kind mask is 0 and FillPackageNameCombo supplies the list instead.
    offerEntryNames(&command.OBJDoc(), packages ? 0 : kindMask);
    if (packages) {
        FillPackageNameCombo(EntryName);
        // The combo is checked once a second, so a package name picked from the list is replaced
        // shortly afterwards. The timer is a child of the dialog and ends with it.
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer1"));
        timer->setInterval(1000);
        connect(timer, &QTimer::timeout, this, [this] { PackageComboToClassName(EntryName); });
        timer->start();
    }
    // The names are put in after the list is filled, so the fields show the command's opening
    // values whatever the filling did to the edit text.
    showNames(command.OpeningName, command.Old.DisplayName);
}

// Adds the button and label for the stereotype. The choice is kept in the command's After values
// and not in New, and OKBtnClick carries it over.
void TObjNameAttributes::addStereotypeRow()
{
    auto *row = new QHBoxLayout;
    auto *button = MakeNamedControl<QPushButton>("StereotypesButton", QStringLiteral("Stereotypes"));
    button->setAutoDefault(false);
    button->setEnabled(DocumentInDictionary(&fCommand.OBJDoc()));
    row->addWidget(button);
    row->addWidget(fStereotypeLabel = new QLabel);
    fStereotypeLabel->setObjectName(QStringLiteral("StereotypeLabel"));
    const auto show = [this] {
        const std::string &text = fCommand.After.Stereotype;
        fStereotypeLabel->setText(text.empty() ? QStringLiteral("None") : ToDisplay(text));
    };
    show();
    // The handler holds its own copy of show, because the local one is gone when this method
    // returns. The label is refreshed after the chooser ends, whether or not the choice changed.
    connect(button, &QPushButton::clicked, this, [this, show] {
        fCommand.ChooseStereotype();
        show();
    });
    fLayout->addLayout(row);
}

// Derived constructors call this after adding their own rows, so that the buttons come at the
// bottom.
void TObjNameAttributes::finish()
{
    addOkCancel(fLayout, fCommand);
}

// The common OK path: read the shared name fields, let collect() add the fields of the derived
// form, then submit to the command. In a protected document OK does nothing and the dialog stays
// open.
void TObjNameAttributes::OKBtnClick()
{
    if (fCommand.OBJDoc().Protected)
        return;
    // Starting from Old keeps the values this form has no control for; without it they would be
    // left over from whatever New held.
    ObjShapeValues &v = fCommand.New;
    v = fCommand.Old;
    v.EntryName =
        FromDisplay(EntryName->currentText()).substr(0, static_cast<std::size_t>(EntryName->lineEdit()->maxLength()));
    CleanName(v.EntryName);
    // An object name holds no "." (a message's "Object.Operation" is split at it).
    if (usesNameProtocol())
        v.EntryName = DotsToTildes(v.EntryName);
    v.DisplayName = FromDisplay(DisplayName->text()).substr(0, kObjectDisplayChars);
    v.Stereotype = fCommand.After.Stereotype;
    // collect() runs after the names are in New, because TIntObjAttributes compares the new name
    // with the old one there. A false result leaves the dialog open with nothing submitted.
    if (!collect())
        return;
    closeAfterOk(fCommand.Accept(nameCheck()));
}

// Standard form ------------------------------------------------------------------------------------------

TObjectAttributes::TObjectAttributes(TObjAttrCmd &command)
    : TObjNameAttributes(command, "ObjectAttributes", kAllClassKinds)
{
    fLayout->addWidget(
        CollectionCheckBox = MakeNamedControl<QCheckBox>("CollectionCheckBox", QStringLiteral("Collection")));
    CollectionCheckBox->setChecked(command.Old.Collection);
    auto *group = new QGroupBox(QStringLiteral("Operation"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *operationRow = new QHBoxLayout;
    operationRow->addWidget(OperationEdit = new QLineEdit, 1);
    OperationEdit->setObjectName(QStringLiteral("OperationEdit"));
    OperationEdit->setMaxLength(kObjectNameChars);
    operationRow->addWidget(
        OperDDSpeedButton = MakeNamedControl<QPushButton>("OperDDSpeedButton", QStringLiteral("...")));
    OperDDSpeedButton->setAutoDefault(false);
    groupLayout->addLayout(operationRow);
    auto *flags = new QHBoxLayout;
    flags->addWidget(PublicCheckBox = MakeNamedControl<QCheckBox>("PublicCheckBox", QStringLiteral("Public")));
    flags->addWidget(ExceptionCheckBox = MakeNamedControl<QCheckBox>("ExceptionCheckBox", QStringLiteral("Exception")));
    auto *placement = new QGroupBox(QStringLiteral("Placement"));
    auto *placementLayout = new QHBoxLayout(placement);
    placementLayout->addWidget(LeftRadio = MakeNamedControl<QRadioButton>("LeftRadio", QStringLiteral("Left")));
    placementLayout->addWidget(RightRadio = MakeNamedControl<QRadioButton>("RightRadio", QStringLiteral("Right")));
    flags->addWidget(placement);
    groupLayout->addLayout(flags);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(NewBtn = MakeNamedControl<QPushButton>("NewBtn", QStringLiteral("New")));
    buttons->addWidget(RemoveBtn = MakeNamedControl<QPushButton>("RemoveBtn", QStringLiteral("Remove")));
    buttons->addWidget(DetailsBtn = MakeNamedControl<QPushButton>("DetailsBtn", QStringLiteral("Details")));
    NewBtn->setAutoDefault(false);
    RemoveBtn->setAutoDefault(false);
    DetailsBtn->setAutoDefault(false);
    EnableDictionaryButton(OperDDSpeedButton, &command.OBJDoc());
    DetailsBtn->setVisible(DocumentInDictionary(&command.OBJDoc()));
    groupLayout->addLayout(buttons);
    groupLayout->addWidget(OperationList = new QListWidget);
    OperationList->setObjectName(QStringLiteral("OperationList"));
    fLayout->addWidget(group);
    // Lets eventFilter see the Insert and Delete keys before the edit field does.
    OperationEdit->installEventFilter(this);

    // The form works on a current operation, so an object without any gets a blank one at once.
    // Selected counts from 1, like the records.
    if (fObject) {
        if (fObject->OperationCount() == 0)
            Selected = NewObjectOperation(*fObject, 0);
        else
            Selected = 1;
    }
    showOperation();
    drawList();
    connect(NewBtn, &QPushButton::clicked, this, &TObjectAttributes::NewBtnClick);
    connect(RemoveBtn, &QPushButton::clicked, this, &TObjectAttributes::RemoveBtnClick);
    connect(DetailsBtn, &QPushButton::clicked, this, &TObjectAttributes::DetailsBtnClick);
    connect(OperDDSpeedButton, &QPushButton::clicked, this, &TObjectAttributes::OperDDSpeedButtonClick);
    // List rows count from 0 and operations from 1. The click signal is used because drawList sets
    // the current row itself; a signal for row changes would call SelectOperation again from
    // inside the redraw.
    connect(OperationList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SelectOperation(OperationList->row(item) + 1); });
    finish();
    // "Done" stands for OK: the operation rows are already in the object.
    captionOKDone(this);
}

// In the operation field, Insert adds an operation and Delete removes the current one. Returning
// true keeps the key from the edit field, so Delete does not erase a character there.
bool TObjectAttributes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == OperationEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            NewBtnClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            RemoveBtnClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Writes the edit fields into the current operation of the object, at once and outside the
// command's values. Handlers call it before they change Selected or rebuild the fields, since
// showOperation would otherwise overwrite what was typed.
void TObjectAttributes::StoreOperation()
{
    if (!fObject || Selected < 1 || Selected > fObject->OperationCount())
        return;
    std::string name = FromDisplay(OperationEdit->text()).substr(0, kObjectNameChars);
    CleanName(name);
    NameObjectOperation(*fObject, static_cast<std::int16_t>(Selected), name, PublicCheckBox->isChecked(),
                        ExceptionCheckBox->isChecked(), RightRadio->isChecked());
    // With automatic entries on, each store also ensures the dictionary entry, under the object
    // name now in the dialog. Blank names are ignored by the callee.
    if (fCommand.OBJDoc().AutoEntry)
        EnsureObjectOperationEntry(fCommand.OBJDoc(), className(), name);
}

// Uses the name as it stands in the dialog, not the object's stored one, so operation entries are
// looked up under a new name before OK is pressed. Cutting and cleaning follow the rules
// StoreOperation uses for operation names.
std::string TObjectAttributes::className() const
{
    std::string name = FromDisplay(EntryName->currentText()).substr(0, kObjectNameChars);
    CleanName(name);
    return name;
}

// Loads the current operation into the edit fields. Without a valid selection a fresh record
// stands in, which gives an empty name and Public ticked.
void TObjectAttributes::showOperation()
{
    ObjOperationRec record;
    if (fObject && Selected >= 1 && Selected <= fObject->OperationCount())
        GetObjOperation(fObject->fOperationRecs, static_cast<std::int16_t>(Selected), record);
    else
        record.isPublic = true;
    OperationEdit->setText(ToDisplay(record.Name));
    // "Details" opens the operation's entry once there is one.
    DetailsBtn->setEnabled(DocumentInDictionary(&fCommand.OBJDoc())
                           && ObjectOperationEntryExists(className(), record.Name));
    PublicCheckBox->setChecked(record.isPublic);
    ExceptionCheckBox->setChecked(record.Exception);
    (record.Placement ? RightRadio : LeftRadio)->setChecked(true);
}

// Rebuilds the whole list from the object's records, so added, removed and renamed operations all
// show. The current row is set again because clearing loses it.
void TObjectAttributes::drawList()
{
    OperationList->clear();
    if (!fObject)
        return;
    const std::int16_t count = fObject->OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        ObjOperationRec record;
        GetObjOperation(fObject->fOperationRecs, n, record);
        OperationList->addItem(ToDisplay(record.Name));
    }
    if (Selected >= 1 && Selected <= count)
        OperationList->setCurrentRow(Selected - 1);
}

// The fields are stored while Selected still points at the operation they belong to; storing later
// would write them over the newly chosen one. The position is limited to the existing rows: with 3
// operations, 5 becomes 3.
void TObjectAttributes::SelectOperation(int position)
{
    StoreOperation();
    if (fObject)
        Selected = std::clamp(position, 1, std::max<int>(1, fObject->OperationCount()));
    showOperation();
    drawList();
}

void TObjectAttributes::NewBtnClick()
{
    // Storing first matters for the result too: NewObjectOperation refuses to add behind an
    // unnamed operation, and the name just typed counts only once it is in the record.
    StoreOperation();
    // The new operation goes right behind the current one. When none can be added the result is 0
    // and the selection stays.
    if (fObject)
        if (const std::int16_t added = NewObjectOperation(*fObject, static_cast<std::int16_t>(Selected)))
            Selected = added;
    showOperation();
    drawList();
    OperationEdit->setFocus();
}

void TObjectAttributes::RemoveBtnClick()
{
    StoreOperation();
    if (fObject) {
        // The operation that moves up takes over the selection: removing 1 of 3 leaves 1 selected,
        // and removing 3 of 3 moves it to 2.
        if (RemoveObjectOperation(*fObject, static_cast<std::int16_t>(Selected), fCommand.OBJDoc()))
            Selected = std::min<int>(Selected, fObject->OperationCount());
        // Removing the last operation is refused with a message number. It is cleared after being
        // shown, so that it is not reported a second time.
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
        }
    }
    showOperation();
    drawList();
    OperationEdit->setFocus();
}

void TObjectAttributes::DetailsBtnClick()
{
    // With automatic entries on, storing can create the very entry this button opens, so it comes
    // before the check below.
    StoreOperation();
    TDataDoc *dictionary = CurrentDictionary();
    std::string name = FromDisplay(OperationEdit->text()).substr(0, kObjectNameChars);
    CleanName(name);
    if (dictionary && ObjectOperationEntryExists(className(), name)) {
        // The dictionary's shown and selected entries are remembered by name and restored
        // afterwards, so that opening the details does not move the user's place in it. If neither
        // had a name there is nothing to return to.
        const std::string shown = dictionary->EntryNameByID(dictionary->CurrentEntryID);
        const std::string selected = dictionary->SingleSelection
                                         ? dictionary->EntryNameByID(dictionary->SelectedEntryID)
                                         : std::string();
        ShowOperationDetails(*dictionary, className() + "." + name);
        if (!shown.empty() || !selected.empty())
            dictionary->GotoEntryByName(shown, selected);
    }
    showOperation();
    drawList();
    OperationEdit->setFocus();
}

void TObjectAttributes::OperDDSpeedButtonClick()
{
    StoreOperation();
    // The class name goes in as the entry to preselect and comes back as the one picked. A
    // cancelled choice leaves the fields alone.
    std::string name = className();
    if (!PickDictionaryEntryPreselected(name))
        return;
    std::int16_t kind = 0;
    StripQualifierHead(name, kind);
    // Only a name qualified with a dot can be an operation. A plain class entry is refused with a
    // message, and the field keeps its text.
    if (kind != kDotQualifier) {
        LastError = kInvalidOperationEntry;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The picked name must be in the field first, because StoreOperation reads from there.
    // showOperation then brings back the cleaned name and updates the Details button.
    OperationEdit->setText(ToDisplay(name));
    StoreOperation();
    showOperation();
    drawList();
    OperationEdit->setFocus();
}

bool TObjectAttributes::collect()
{
    // Takes in the operation being edited, which no click has stored yet when the user goes
    // straight to the OK button.
    StoreOperation();
    fCommand.New.Collection = CollectionCheckBox->isChecked();
    return true;
}

// Sequence and Communication forms --------------------------------------------------------------------------

TIntObjAttributes::TIntObjAttributes(TObjAttrCmd &command, bool collectionVisible, bool communication)
    : TObjNameAttributes(command, communication ? "BoochObjAttributes" : "IntObjAttributes",
                         communication ? kAllClassKinds : kClassKinds),
      fCommunication(communication)
{
    // Ada names are shorter.
    if (CurrentLanguage == kAdaLanguage)
        EntryName->lineEdit()->setMaxLength(communication ? kAdaCommunicationNameChars : kAdaSequenceNameChars);
    // When the check box is not made, collect() leaves the collection flag at its old value. The
    // Communication form has it regardless of collectionVisible.
    if (collectionVisible || communication) {
        fLayout->addWidget(
            CollectionCheckBox = MakeNamedControl<QCheckBox>("CollectionCheckBox", QStringLiteral("Collection")));
        CollectionCheckBox->setChecked(command.Old.Collection);
    }
    if (communication) {
        fLayout->addWidget(ClassUtilityCheckBox = MakeNamedControl<QCheckBox>("ClassUtilityCheckBox",
                                                                              QStringLiteral("Class Utility")));
        ClassUtilityCheckBox->setChecked(command.Old.ClassUtility);
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Concurrency:"), ConcurrencyBox = new QComboBox);
        ConcurrencyBox->setObjectName(QStringLiteral("ConcurrencyBox"));
        ConcurrencyBox->addItems({QStringLiteral("Sequential"), QStringLiteral("Guarded"),
                                  QStringLiteral("Synchronous"), QStringLiteral("Active")});
        // Concurrency is stored from 1 and list rows start at 0, so 2 shows "Guarded". Values out
        // of range go to the nearest row: 0 shows "Sequential" and 9 shows "Active". collect()
        // adds the 1 back.
        ConcurrencyBox->setCurrentIndex(std::clamp<int>(command.Old.Concurrency - 1, 0, 3));
        fLayout->addLayout(form);
    }
    addStereotypeRow();
    if (!communication) {
        auto *icon = MakeNamedControl<QPushButton>("IconBtn", QStringLiteral("Icon"));
        icon->setAutoDefault(false);
        fLayout->addWidget(icon);
        connect(icon, &QPushButton::clicked, this, [this] { fCommand.EditIcon(true); });
    }
    finish();
}

// Reads the controls of the Sequence or Communication form and decides whether the calls in
// messages are to be renamed with the object. It always lets OK go on; answering No to the
// question only leaves RenameCalls off.
bool TIntObjAttributes::collect()
{
    ObjShapeValues &v = fCommand.New;
    if (CollectionCheckBox)
        v.Collection = CollectionCheckBox->isChecked();
    if (fCommunication) {
        v.ClassUtility = ClassUtilityCheckBox->isChecked();
        v.Concurrency = static_cast<std::int16_t>(ConcurrencyBox->currentIndex() + 1);
    }
    // Renaming an object can rename the calls of the messages into it (not undoable).
    fCommand.RenameCalls = false;
    const std::string &oldName = fCommand.Old.EntryName;
    // There is a rename only when both names are filled and SameName tells them apart; a
    // difference it ignores does not bring up the question.
    if (fObject && !oldName.empty() && !v.EntryName.empty() && !fCommand.SameName(oldName, v.EntryName)) {
        // The Communication form asks on each rename. The Sequence form asks only when a message
        // line has an arrow at this very object; others of the same name are not considered.
        const bool ask = fCommunication || arrowIntoObject(fCommand.OBJDoc(), *fObject, false, oldName, fCommand);
        if (ask)
            fCommand.RenameCalls = AskYesNo(kRenameCallsQuestion);
    }
    return true;
}

// Timing form -------------------------------------------------------------------------------------------

TTimingObjPropDlg::TTimingObjPropDlg(TObjAttrCmd &command)
    : TObjNameAttributes(command, "TimingObjPropDlg", kClassKinds)
{
    // State names are edited in the object itself and not through the command's values, so the
    // command is marked as one that cannot be undone.
    command.fCanUndo = false;
    auto *states = new QGroupBox(QStringLiteral("States"));
    auto *statesLayout = new QVBoxLayout(states);
    statesLayout->addWidget(
        TwoStateRadio = MakeNamedControl<QRadioButton>("TwoStateRadio", QStringLiteral("2-State On/Off")));
    statesLayout->addWidget(
        MultipleStatesRadio = MakeNamedControl<QRadioButton>("MultipleStatesRadio", QStringLiteral("Multiple States")));
    statesLayout->addWidget(StateListBox = new QListWidget);
    StateListBox->setObjectName(QStringLiteral("StateListBox"));
    auto *row = new QHBoxLayout;
    row->addWidget(StateNameEdit = new QLineEdit);
    StateNameEdit->setObjectName(QStringLiteral("StateNameEdit"));
    StateNameEdit->setMaxLength(kStateChars);
    row->addWidget(AddStateBtn = MakeNamedControl<QPushButton>("AddStateBtn", QStringLiteral("Add")));
    row->addWidget(RemoveStateBtn = MakeNamedControl<QPushButton>("RemoveStateBtn", QStringLiteral("Remove")));
    AddStateBtn->setAutoDefault(false);
    RemoveStateBtn->setAutoDefault(false);
    statesLayout->addLayout(row);
    fLayout->addWidget(states);
    addStereotypeRow();

    // An object without states gets "Off" and "On" at once, whatever the dialog ends with.
    if (fObject && ListNameCount(fObject->fTimingStateNames) == 0) {
        AddListName(fObject->fTimingStateNames, "Off");
        AddListName(fObject->fTimingStateNames, "On");
    }
    fillStates();
    const bool twoState = fObject && fObject->TwoStateOffOn();
    (twoState ? TwoStateRadio : MultipleStatesRadio)->setChecked(true);
    // Called directly because the radio's signal is not connected yet. It would enable Remove for
    // multiple states, so the next line turns it off again until a state is chosen.
    ChangeStateRadioClick();
    RemoveStateBtn->setEnabled(false);
    // One connection is enough: the two radios exclude each other, so picking either one toggles
    // this one.
    connect(TwoStateRadio, &QRadioButton::toggled, this, &TTimingObjPropDlg::ChangeStateRadioClick);
    connect(AddStateBtn, &QPushButton::clicked, this, &TTimingObjPropDlg::AddStateBtnClick);
    connect(RemoveStateBtn, &QPushButton::clicked, this, &TTimingObjPropDlg::RemoveStateBtnClick);
    connect(StateListBox, &QListWidget::itemClicked, this, &TTimingObjPropDlg::StateListBoxClick);
    fLayout->addWidget(ObjectEventStateBtn = MakeNamedControl<QPushButton>("ObjectEventStateBtn",
                                                                           QStringLiteral("Object Event States")));
    ObjectEventStateBtn->setAutoDefault(false);
    connect(ObjectEventStateBtn, &QPushButton::clicked, this, &TTimingObjPropDlg::ObjectEventStateBtnClick);
    finish();
    // The states are already in the object.
    captionOKDone(this);
}

// Works as OK followed by the event states dialog. If OK was refused or the document is protected,
// the result is not Accepted and this dialog stays. The object name is read only after OK has run.
void TTimingObjPropDlg::ObjectEventStateBtnClick()
{
    OKBtnClick();
    if (result() != QDialog::Accepted)
        return;
    hide();
    if (fObject)
        ShowObjectEventStates(fCommand.OBJDoc(), fObject->EntryName());
}

// Reloads the list from the object. State names count from 1 and list rows from 0, which is why
// the other handlers add 1 to a row.
void TTimingObjPropDlg::fillStates()
{
    StateListBox->clear();
    if (!fObject)
        return;
    const std::int16_t count = ListNameCount(fObject->fTimingStateNames);
    for (std::int16_t n = 1; n <= count; ++n)
        StateListBox->addItem(ToDisplay(GetListName(fObject->fTimingStateNames, n)));
}

// Only enables or disables the editing controls; the state names themselves stay as they are when
// the radio changes. Remove may become enabled without a selection, and its handler checks for
// that.
void TTimingObjPropDlg::ChangeStateRadioClick()
{
    const bool multiple = MultipleStatesRadio->isChecked();
    for (QWidget *control : {static_cast<QWidget *>(StateListBox), static_cast<QWidget *>(StateNameEdit),
                             static_cast<QWidget *>(AddStateBtn), static_cast<QWidget *>(RemoveStateBtn)})
        control->setEnabled(multiple);
}

void TTimingObjPropDlg::AddStateBtnClick()
{
    if (!fObject)
        return;
    const std::string name = FromDisplay(StateNameEdit->text()).substr(0, kStateChars);
    // The selection decides what Add does: with no row selected the name is appended, otherwise it
    // replaces that state. With row 1 selected, state 2 is renamed.
    const int row = SelectedListRow(StateListBox);
    if (name.empty()) {
        // A notice, not a question: nothing is added.
        CustomMessage = "Empty State Name";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    } else if (row < 0) {
        AddListName(fObject->fTimingStateNames, name);
    } else {
        SetListName(fObject->fTimingStateNames, static_cast<std::int16_t>(row + 1), name);
    }
    // The form returns to its neutral state in each case, also after the empty-name notice. With
    // no row selected and none loaded, the next Add appends.
    StateNameEdit->clear();
    fillStates();
    StateListBox->clearSelection();
    fLoadedRow = -1;
    RemoveStateBtn->setEnabled(false);
}

// Clicking a state first saves the text of the one loaded before, then loads the new one. If "Off"
// in row 0 was loaded and changed to "Idle", a click on row 1 stores "Idle" as state 1.
void TTimingObjPropDlg::StateListBoxClick()
{
    if (!fObject)
        return;
    // -1 means that no state is loaded and there is nothing to save. The upper bound guards
    // against a row that the list no longer has.
    if (fLoadedRow >= 0 && fLoadedRow < ListNameCount(fObject->fTimingStateNames)) {
        const std::string text = FromDisplay(StateNameEdit->text()).substr(0, kStateChars);
        SetListName(fObject->fTimingStateNames, static_cast<std::int16_t>(fLoadedRow + 1), text);
        if (QListWidgetItem *item = StateListBox->item(fLoadedRow))
            item->setText(ToDisplay(text));
    }
    fLoadedRow = StateListBox->currentRow();
    if (QListWidgetItem *item = StateListBox->currentItem())
        StateNameEdit->setText(item->text());
    RemoveStateBtn->setEnabled(fLoadedRow >= 0);
}

void TTimingObjPropDlg::RemoveStateBtnClick()
{
    const int row = SelectedListRow(StateListBox);
    if (!fObject || row < 0)
        return;
    DeleteListName(fObject->fTimingStateNames, static_cast<std::int16_t>(row + 1));
    StateNameEdit->clear();
    // The loaded row is forgotten along with the state. Otherwise the next click would write the
    // edit text over the state that moved up into this row.
    fLoadedRow = -1;
    fillStates();
    RemoveStateBtn->setEnabled(false);
}

bool TTimingObjPropDlg::collect()
{
    // The timelines are brought in line only here, on OK, while the state names were already
    // changed during editing.
    if (fObject)
        SyncTimelineStates(fCommand.OBJDoc(), *fObject);
    return true;
}

// Connections ---------------------------------------------------------------------------------------------

TObjConnectionAttributes::TObjConnectionAttributes(TObjAttrCmd &command) : fCommand(command)
{
    // One class serves four forms. A control that a form does not have is not created, so the
    // handlers test the form or the pointer before using one.
    const ObjectDialog form = command.Dialog();
    const bool sequence = form == ObjectDialog::ConnectionSequence;
    setObjectName(QString::fromLatin1(sequence ? "InteractionConnectionAttributes"
                                      : form == ObjectDialog::ConnectionCommunication ? "BoochObjConnectionAttributes"
                                      : form == ObjectDialog::ConnectionStandard      ? "ObjConnectAttributes"
                                                                                      : "FusionConnectionAttributes"));
    setWindowTitle(QStringLiteral("Connection Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *formLayout = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EntryName = new QComboBox, 1);
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    EntryName->lineEdit()->setMaxLength(form == ObjectDialog::ConnectionStandard ? kObjectDisplayChars
                                                                                 : kObjectNameChars);
    if (sequence) {
        auto *pick = MakeNamedControl<QPushButton>("DDSpeedButton", QStringLiteral("..."));
        pick->setAutoDefault(false);
        EnableDictionaryButton(pick, &command.OBJDoc());
        nameRow->addWidget(pick);
        // The dictionary opens on the entry of the object the message goes to.
        connect(pick, &QPushButton::clicked, this, [this] {
            // End 2 is the receiving end. If no object is attached there the name stays empty and
            // nothing is preselected.
            std::string name;
            if (const TObjConnect *line = connectionOf(fCommand))
                if (const TDgmShape *target = fCommand.OBJDoc().ShapeByID(line->fNode2ID);
                    target && target->Typ == kObjType)
                    name = target->EntryName();
            if (PickDictionaryEntryPreselected(name))
                EntryName->setEditText(ToDisplay(name));
        });
    }
    formLayout->addRow(QStringLiteral("Name:"), nameRow);
    formLayout->addRow(QString(), MakeCleanedNameNote(EntryName->lineEdit()));
    if (form != ObjectDialog::ConnectionStandard) {
        formLayout->addRow(QStringLiteral("Description:"), Description = new QLineEdit);
        Description->setObjectName(QStringLiteral("Description"));
        Description->setMaxLength(sequence ? 200 : kObjectDisplayChars);
    }
    formLayout->addRow(QStringLiteral("Termination Name:"), TerminationName = new QLineEdit);
    TerminationName->setObjectName(QStringLiteral("TerminationName"));
    TerminationName->setMaxLength(kObjectNameChars);
    if (form == ObjectDialog::ConnectionStandard || form == ObjectDialog::ConnectionOther) {
        formLayout->addRow(QStringLiteral("Sequence:"), SequenceEdit = new QSpinBox);
        SequenceEdit->setObjectName(QStringLiteral("SequenceEdit"));
        SequenceEdit->setRange(0, 99);
        // A stored number beyond the box's range is limited: 120 shows as 99, and OK then stores
        // 99.
        SequenceEdit->setValue(std::clamp<int>(command.Old.MessageSequence, 0, 99));
    }
    layout->addLayout(formLayout);

    const ObjShapeValues &old = command.Old;
    EntryName->setEditText(ToDisplay(command.OpeningName));
    if (Description)
        Description->setText(ToDisplay(old.DisplayName));
    TerminationName->setText(ToDisplay(old.TerminationName));
    EntryType = old.EntryType;

    if (sequence) {
        auto *type = new QGroupBox(QStringLiteral("Message Type"));
        auto *typeLayout = new QHBoxLayout(type);
        typeLayout->addWidget(MessageRadio = MakeNamedControl<QRadioButton>("MessageRadio", QStringLiteral("Message")));
        typeLayout->addWidget(
            AsynchronousRadio = MakeNamedControl<QRadioButton>("AsynchronousRadio", QStringLiteral("Asynchronous")));
        typeLayout->addWidget(ReturnRadio = MakeNamedControl<QRadioButton>("ReturnRadio", QStringLiteral("Return")));
        layout->addWidget(type);
        auto *entry = new QGroupBox(QStringLiteral("Dictionary Entry Type"));
        auto *entryLayout = new QHBoxLayout(entry);
        entryLayout->addWidget(EventRadio = MakeNamedControl<QRadioButton>("EventRadio", QStringLiteral("Event")));
        entryLayout->addWidget(
            OperationRadio = MakeNamedControl<QRadioButton>("OperationRadio", QStringLiteral("Operation")));
        layout->addWidget(entry);
        layout->addWidget(
            ShowSignatureCheckBox = MakeNamedControl<QCheckBox>("ShowSignatureCheckBox",
                                                                QStringLiteral("Show Signature from Dictionary")));
        ShowSignatureCheckBox->setChecked(old.ShowSignature);
        // An entry type that is neither of the two leaves both radios off. acceptSequence reads
        // that as an operation, because it asks only whether Event is checked.
        if (old.EntryType == kEventEntry)
            EventRadio->setChecked(true);
        else if (old.EntryType == kOperationEntry)
            OperationRadio->setChecked(true);
        // The message type is kept as the kind of head at end 2. Another kind leaves the three
        // radios off, and OK then stores the plain end, 1.
        if (old.Head2 == kMessageEnd)
            MessageRadio->setChecked(true);
        else if (old.Head2 == kAsynchronousEnd)
            AsynchronousRadio->setChecked(true);
        else if (old.Head2 == kReturnEnd)
            ReturnRadio->setChecked(true);
        // An unnamed message starts with the name of the object it goes to.
        if (const TObjConnect *line = connectionOf(command); line && old.EntryName.empty())
            if (const TDgmShape *target = command.OBJDoc().ShapeByID(line->fNode2ID);
                target && target->Typ == kObjType) {
                // The list is built before the text is set. The name then ends in the separator,
                // "Order." for an operation or "Order-" otherwise, ready for the message's own
                // name to be typed behind it.
                const std::string object = target->EntryName().substr(0, 201);
                BuildOperationList(object, old.EntryType == kOperationEntry);
                EntryName->setEditText(ToDisplay(object + (old.EntryType == kOperationEntry ? "." : "-")));
            }
        // The click signal comes only from the user and once per choice. Setting the radios above
        // does not trigger it, so the opening name is not converted.
        connect(EventRadio, &QRadioButton::clicked, this, &TObjConnectionAttributes::OperationEventChange);
        connect(OperationRadio, &QRadioButton::clicked, this, &TObjConnectionAttributes::OperationEventChange);
        connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, &TObjConnectionAttributes::OKBtnClick);
    } else {
        const HeadList list = form == ObjectDialog::ConnectionCommunication ? HeadList::Communication
                              : form == ObjectDialog::ConnectionStandard    ? HeadList::Standard
                                                                            : HeadList::Other;
        QGroupBox *style = MakeLineEndLists(headTable(list), LeftListBox, RightListBox);
        LeftListBox->setCurrentRow(ObjectHeadRow(list, old.Head1));
        RightListBox->setCurrentRow(ObjectHeadRow(list, old.Head2));
        layout->addWidget(style);
        if (form == ObjectDialog::ConnectionOther) {
            layout->addWidget(TypeBtn = MakeNamedControl<QPushButton>("TypeBtn", QStringLiteral("Type")));
            TypeBtn->setAutoDefault(false);
            connect(TypeBtn, &QPushButton::clicked, this, &TObjConnectionAttributes::TypeBtnClick);
        }
    }
    QDialogButtonBox *buttons = addButtons(this, layout, command);
    // OKBtnClick closes the dialog itself, since the usual link from OK to accept was cut in
    // addButtons.
    connect(buttons, &QDialogButtonBox::accepted, this, &TObjConnectionAttributes::OKBtnClick);
    // What the user types first is the name, also when the dialog opens as a line is finished.
    EntryName->setFocus(Qt::OtherFocusReason);
}

void TObjConnectionAttributes::TypeBtnClick()
{
    // The choice is held in the dialog and reaches the command only with OK.
    EntryType = AskDictionaryType(EntryType);
}

void TObjConnectionAttributes::BuildOperationList(const std::string &className, bool operations)
{
    // Clearing an editable combo box empties its text, and the first item added puts its own
    // there. What the user typed is therefore saved and set again at the end.
    const QString text = EntryName->currentText();
    EntryName->clear();
    for (const std::string &name : MessageNameList(className, operations))
        EntryName->addItem(ToDisplay(name));
    EntryName->setEditText(text);
}

void TObjConnectionAttributes::OperationEventChange()
{
    // Refreshes the offered names for the chosen type, provided that an object is attached at end
    // 2. The text is converted in either case.
    if (const TObjConnect *line = connectionOf(fCommand))
        if (const TDgmShape *target = fCommand.OBJDoc().ShapeByID(line->fNode2ID); target && target->Typ == kObjType)
            BuildOperationList(target->EntryName().substr(0, 201), OperationRadio->isChecked());
    // The typed name follows the choice: "Order.Create" becomes "Order-Create" for an event and
    // changes back for an operation.
    EntryName->setEditText(
        ToDisplay(ConvertMessageName(FromDisplay(EntryName->currentText()), OperationRadio->isChecked())));
}

void TObjConnectionAttributes::OKBtnClick()
{
    if (fCommand.OBJDoc().Protected)
        return;
    // Sequence messages have rules of their own for names, heads and styles, and none of the head
    // lists read further down.
    if (fCommand.Dialog() == ObjectDialog::ConnectionSequence) {
        acceptSequence();
        return;
    }
    const ObjectDialog form = fCommand.Dialog();
    const HeadList list = form == ObjectDialog::ConnectionCommunication ? HeadList::Communication
                          : form == ObjectDialog::ConnectionStandard    ? HeadList::Standard
                                                                        : HeadList::Other;
    ObjShapeValues &v = fCommand.New;
    // Fields without a control on this form, such as Style, keep their old value this way.
    v = fCommand.Old;
    v.EntryName = FromDisplay(EntryName->currentText()).substr(0, kObjectDisplayChars);
    CleanName(v.EntryName);
    v.TerminationName = FromDisplay(TerminationName->text()).substr(0, kObjectNameChars);
    if (form == ObjectDialog::ConnectionStandard)
        CleanName(v.TerminationName);
    if (form == ObjectDialog::ConnectionOther)
        v.EntryType = EntryType;
    // The optional controls are tested for null; a form without them leaves the old description or
    // sequence number in place.
    if (Description)
        v.DisplayName = FromDisplay(Description->text());
    if (SequenceEdit)
        v.MessageSequence = static_cast<std::int16_t>(SequenceEdit->value());
    v.Head1 = ObjectHeadOfRow(list, SelectedListRow(LeftListBox));
    v.Head2 = ObjectHeadOfRow(list, SelectedListRow(RightListBox));
    // No name check is asked for here. Both outcomes close the dialog, and they differ only in the
    // result it reports.
    if (fCommand.Accept(TObjAttrCmd::NameCheck::None))
        accept();
    else
        reject();
}

// Checks and submits a Sequence message. Name errors are gathered in LastError while New is
// filled, and Accept is called only when there are none.
void TObjConnectionAttributes::acceptSequence()
{
    ObjShapeValues &v = fCommand.New;
    v = fCommand.Old;
    std::string name = FromDisplay(EntryName->currentText()).substr(0, kObjectNameChars);
    CleanName(name);
    // Cleared so that the test further down sees only errors found here and not one left from
    // earlier.
    LastError = 0;
    // A name ending in a dot is only the class part, as in the proposed "Order." with nothing
    // typed behind it.
    if (!name.empty() && name.back() == '.')
        LastError = kInvalidOperationName;
    std::string description = FromDisplay(Description->text()).substr(0, 200);
    const bool operation = !EventRadio->isChecked();
    // Only an operation's description is treated as a guard condition; an event's stays as typed.
    if (operation && !description.empty())
        description = BracketGuardCondition(description);
    // Both ends start plain and only end 2 gets a head below, so a message's start never carries
    // one.
    v.Head1 = 1;
    v.Head2 = 1;
    v.EntryType = kOperationEntry;
    if (EventRadio->isChecked()) {
        v.EntryType = kEventEntry;
        // Events use "-" as separator, so a dot is refused, and operations the reverse:
        // "Order-Create" fails as an operation. For an event "Order." this message replaces the
        // one set above.
        if (name.find_first_of("'.") != std::string::npos)
            LastError = kInvalidEventName;
    } else if (name.find_first_of("'-") != std::string::npos) {
        LastError = kInvalidOperationName;
    }
    if (MessageRadio->isChecked())
        v.Head2 = kMessageEnd;
    else if (AsynchronousRadio->isChecked())
        v.Head2 = kAsynchronousEnd;
    else if (ReturnRadio->isChecked())
        v.Head2 = kReturnEnd;
    v.ShowSignature = ShowSignatureCheckBox->isChecked();
    v.EntryName = name;
    v.DisplayName = description;
    v.TerminationName = FromDisplay(TerminationName->text()).substr(0, kObjectNameChars);
    v.Style = v.EntryType == kEventEntry ? kEventStyle : kOperationStyle;
    // A refused name leaves the line as it was; the command shows the message once closed.
    if (LastError != 0) {
        // Accept is not called, so the values in New are not submitted. LastError is left set on
        // purpose.
        reject();
        return;
    }
    if (fCommand.Accept(TObjAttrCmd::NameCheck::CompatibleOnly))
        accept();
    else
        reject();
}

// Operation Properties -------------------------------------------------------------------------------------

TBoochCoupleAttributes::TBoochCoupleAttributes(TObjAttrCmd &command) : fCommand(command)
{
    setObjectName(QStringLiteral("BoochCoupleAttributes"));
    setWindowTitle(QStringLiteral("Operation Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EntryName = new QComboBox, 1);
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    EntryName->setMaxVisibleItems(30);
    EntryName->lineEdit()->setMaxLength(kObjectNameChars);
    auto *pick = MakeNamedControl<QPushButton>("DDSpeedButton", QStringLiteral("..."));
    pick->setAutoDefault(false);
    EnableDictionaryButton(pick, &command.OBJDoc());
    nameRow->addWidget(pick);
    form->addRow(QStringLiteral("Name:"), nameRow);
    form->addRow(QString(), MakeCleanedNameNote(EntryName->lineEdit()));
    form->addRow(QStringLiteral("Description:"), Description = new QLineEdit);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setMaxLength(200);
    layout->addLayout(form);
    auto *side = new QGroupBox(QStringLiteral("Side Of Connection"));
    auto *sideLayout = new QHBoxLayout(side);
    sideLayout->addWidget(LeftRadio = MakeNamedControl<QRadioButton>("LeftRadio", QStringLiteral("Left")));
    sideLayout->addWidget(RightRadio = MakeNamedControl<QRadioButton>("RightRadio", QStringLiteral("Right")));
    layout->addWidget(side);
    auto *flow = new QGroupBox(QStringLiteral("Flow Direction"));
    auto *flowLayout = new QHBoxLayout(flow);
    flowLayout->addWidget(UpRadio = MakeNamedControl<QRadioButton>("UpRadio", QStringLiteral("Up")));
    flowLayout->addWidget(DownRadio = MakeNamedControl<QRadioButton>("DownRadio", QStringLiteral("Down")));
    layout->addWidget(flow);
    auto *more = new QFormLayout;
    more->addRow(QStringLiteral("Type:"), TypeListBox = new QListWidget);
    TypeListBox->setObjectName(QStringLiteral("TypeListBox"));
    // The rows are made from the table in its order, so a row number is also a table index, as
    // CoupleTypeOfRow expects.
    for (const CoupleItem &item : kCoupleTypes)
        TypeListBox->addItem(QString::fromLatin1(item.caption));
    more->addRow(QStringLiteral("Sequence:"), SequenceEdit = new QSpinBox);
    SequenceEdit->setObjectName(QStringLiteral("SequenceEdit"));
    SequenceEdit->setRange(0, 99);
    layout->addLayout(more);

    const ObjShapeValues &old = command.Old;
    const auto *couple = dynamic_cast<const TCouple *>(command.fShape);
    // An inverted couple is stored the other way round from how it is shown. With LeftRight and
    // inverted both true the dialog shows Left; OK then compares "Right is off" with inverted and
    // stores true again.
    const bool inverted = couple && couple->fInverted;
    EntryName->setEditText(ToDisplay(command.OpeningName));
    Description->setText(ToDisplay(old.DisplayName));
    ((old.LeftRight != inverted) ? RightRadio : LeftRadio)->setChecked(true);
    ((old.UpDown != inverted) ? DownRadio : UpRadio)->setChecked(true);
    SequenceEdit->setValue(std::clamp<int>(old.MessageSequence, 0, 99));
    if (const int row = CoupleTypeRow(old.DataType, old.CoupleType); row >= 0)
        TypeListBox->setCurrentRow(row);
    // Fills the name list for the opening type. The row was set before the signal was connected,
    // so this has to be called directly.
    TypeListBoxClick();
    connect(TypeListBox, &QListWidget::currentRowChanged, this, &TBoochCoupleAttributes::TypeListBoxClick);
    connect(pick, &QPushButton::clicked, this, [this] {
        std::string name;
        if (PickDictionaryEntry(name))
            EntryName->setEditText(ToDisplay(name));
    });
    connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, &TBoochCoupleAttributes::OKBtnClick);
    QDialogButtonBox *buttons = addButtons(this, layout, command);
    connect(buttons, &QDialogButtonBox::accepted, this, &TBoochCoupleAttributes::OKBtnClick);
}

void TBoochCoupleAttributes::TypeListBoxClick()
{
    // Both branches empty the combo box, so the typed name is saved and put back at the end.
    // Changing the type alters the offered names but not the name itself.
    const QString text = EntryName->currentText();
    const int row = SelectedListRow(TypeListBox);
    // The last row is "Data", which offers data entries from the dictionary. The other types, and
    // no selection, offer the names for the ends of the line.
    if (row == static_cast<int>(std::size(kCoupleTypes)) - 1) {
        EntryName->clear();
        FillEntryNameBox(EntryName, kDataKinds);
    } else {
        BuildCoupleNameList();
    }
    EntryName->setEditText(text);
}

// Clears the edit text along with the list, so the caller has to restore it.
void TBoochCoupleAttributes::BuildCoupleNameList()
{
    EntryName->clear();
    if (const auto *couple = dynamic_cast<const TCouple *>(fCommand.fShape))
        for (const std::string &name : CoupleNameList(fCommand.OBJDoc(), *couple))
            EntryName->addItem(ToDisplay(name));
}

// Reads the form, checks for a duplicate name and submits to the command. Two things happen even
// when the name is refused: the sequence number is stored in the couple and the couple is
// positioned again.
void TBoochCoupleAttributes::OKBtnClick()
{
    if (fCommand.OBJDoc().Protected)
        return;
    auto *couple = dynamic_cast<TCouple *>(fCommand.fShape);
    if (!couple)
        return;
    ObjShapeValues &v = fCommand.New;
    v = fCommand.Old;
    v.EntryName = FromDisplay(EntryName->currentText()).substr(0, kObjectNameChars);
    CleanName(v.EntryName);
    v.DisplayName = FromDisplay(Description->text()).substr(0, 200);
    if (!v.DisplayName.empty())
        v.DisplayName = BracketGuardCondition(v.DisplayName);
    LastError = 0;
    bool found = false;
    // An empty name is not tested, so several couples may go without one. The couple's own id is
    // passed along to the conflict search.
    if (!v.EntryName.empty() && fCommand.OBJDoc().FindNameConflict(0, v.EntryName, found, couple->fIdentifier) && found)
        LastError = kDuplicateName;
    const bool inverted = couple->fInverted;
    // The reverse of what the constructor does with inverted. The two must be changed together, or
    // opening and confirming the dialog would flip the couple.
    v.LeftRight = RightRadio->isChecked() != inverted;
    v.UpDown = DownRadio->isChecked() != inverted;
    CoupleTypeOfRow(SelectedListRow(TypeListBox), v.DataType, v.CoupleType);
    // The sequence is the couple's at once, whatever the name protocol answers.
    v.MessageSequence = static_cast<std::int16_t>(SequenceEdit->value());
    couple->fMessageSequence = v.MessageSequence;
    // After a duplicate name Accept is not called at all, so LastError still holds that message
    // when the dialog closes.
    const bool accepted = LastError == 0 && fCommand.Accept(TObjAttrCmd::NameCheck::Full);
    // Done before closing and for both outcomes, because the sequence number has changed already.
    fCommand.OBJDoc().PositionCouple(*couple);
    if (accepted)
        accept();
    else
        reject();
}

// Chooses the dialog class for the command's form; the caller owns the result. The dialog keeps a
// reference to the command, which must outlive it. Shared has no dialog here and gives null, so
// callers must test for that.
std::unique_ptr<QDialog> MakeObjectPropertyDialog(TObjAttrCmd &command)
{
    switch (command.Dialog()) {
    case ObjectDialog::ObjectStandard:
        return std::make_unique<TObjectAttributes>(command);
    case ObjectDialog::ObjectSequence:
        return std::make_unique<TIntObjAttributes>(command, false, false);
    // The same class as the plain Sequence form; the flag only adds the Collection check box.
    case ObjectDialog::ObjectSequenceCollection:
        return std::make_unique<TIntObjAttributes>(command, true, false);
    case ObjectDialog::ObjectCommunication:
        return std::make_unique<TIntObjAttributes>(command, false, true);
    case ObjectDialog::ObjectTiming:
        return std::make_unique<TTimingObjPropDlg>(command);
    case ObjectDialog::ConnectionSequence:
    case ObjectDialog::ConnectionCommunication:
    case ObjectDialog::ConnectionStandard:
    case ObjectDialog::ConnectionOther:
        return std::make_unique<TObjConnectionAttributes>(command);
    case ObjectDialog::OperationCouple:
        return std::make_unique<TBoochCoupleAttributes>(command);
    case ObjectDialog::Shared:
        break;
    }
    return nullptr;
}
