/*
 * Builds and runs the property dialogs of the data flow shapes, chosen by shape type in
 * MakeDFDShapeDialog. Each constructor fills its controls from the command's Old values, and OK
 * writes what they show into New. Processes, stores, external entities and flows share
 * TDFDShapeAttributes, whose collect() takes the data or control choice and then calls the shape's
 * own collectShape(). The control bar dialog stands apart: it is a plain QDialog with its own OK
 * handler, which fills New and calls AcceptControlBar itself. The dialogs keep using the command
 * while they are open, so it must outlive them.
 */
#include "structured/dfd/DFDShapeDialogs.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentHelpers.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "runtime/dialogs/DialogButtons.h"
#include "diagram/properties/TExtChildDgmDlg.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "structured/dfd/TDFDAttrCmd.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/DFDWindowDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Dictionary entry kinds of the shapes.
constexpr std::uint32_t kProcessEntries = 1048576;
constexpr std::uint32_t kFlowEntries = 1024;
constexpr std::uint32_t kStoreEntries = 512;
constexpr std::uint32_t kExternalEntries = 2;

constexpr int kNameBoxWidth = 320;
// Four-character file types. The control bar dialog lists open documents of the first, and the
// external child dialog of a process is set up with the second.
const char *const kStateModelType = "MSTD";
const char *const kDataFlowType = "MDFD";

// The control is made without a parent. Adding it to a layout gives it to the widget that holds
// the layout, which then deletes it, so a control made here must be put into a layout.
template <typename Control>
Control *plain(const char *name)
{
    auto *control = new Control;
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A small drawing of store border 1 to 6, as the store draws it.
QPixmap storeBorderPicture(int border)
{
    QPixmap picture(44, 22);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The half-pixel corners put the 1-pixel pen on pixel centres, which keeps straight edges
    // sharp under antialiasing. The box runs from (1.5, 3.5) to (41.5, 18.5), so mid is 11.
    const QRectF r(1.5, 3.5, 40, 15);
    const qreal l = r.left(), t = r.top(), rt = r.right(), b = r.bottom(), mid = r.center().y();
    switch (border) {
    case 1:
        p.drawRect(r);
        break;
    case 2:
        p.drawRoundedRect(r, 4, 4);
        break;
    case 3:
        p.drawPolygon(QPolygonF({{l, t}, {rt - 5, t}, {rt, mid}, {rt - 5, b}, {l, b}}));
        break;
    case 4:
        p.drawPolygon(QPolygonF({{rt, t}, {l + 5, t}, {l, mid}, {l + 5, b}, {rt, b}}));
        break;
    case 5:
        // A box with depth: first the whole outline, then the top and right edges of the front
        // face set in by 4, and last the short slanted edge that joins the two corners at the
        // upper right.
        p.drawPolygon(QPolygonF({{l, t + 4}, {l + 4, t}, {rt, t}, {rt, b - 4}, {rt - 4, b}, {l, b}}));
        p.drawPolyline(QPolygonF({{l, t + 4}, {rt - 4, t + 4}, {rt - 4, b}}));
        p.drawLine(QPointF(rt - 4, t + 4), QPointF(rt, t));
        break;
    case 6:
        // A cylinder, where the drawing order matters. The body spans y 6.5 to 15.5, and its top
        // and bottom edges run through the middle of the two ellipses; these are drawn later with
        // a white fill and so hide those straight edges.
        p.drawRect(QRectF(l, t + 3, rt - l, b - t - 6));
        p.drawEllipse(QRectF(l, b - 6, rt - l, 6));
        p.drawEllipse(QRectF(l, t, rt - l, 6));
        break;
    default:
        break;
    }
    return picture;
}

} // namespace

// The result starts as the old number, so the old number comes back whenever ParseSmallInt leaves
// its output unchanged.
std::int16_t ProcessNumberFromText(const std::string &text, std::int16_t oldNumber)
{
    std::int16_t value = oldNumber;
    ParseSmallInt(text, value);
    return value;
}

// Builds the part common to the four shape dialogs. The mask selects the kind of dictionary entry
// offered as names. A derived constructor adds its own controls below this form and calls finish()
// as its last step.
TDFDShapeAttributes::TDFDShapeAttributes(TDFDAttrCmd &command, const char *objectName, const QString &title,
                                         std::uint32_t kindMask)
    : TEntryNameDialogOver(command, objectName, title)
{
    addNameForm(&command.DFDDoc(), kindMask, kNameBoxWidth, 0, command.Old.EntryName, command.Old.DisplayName);
}

// Called for processes, stores and flows. An external entity has no such choice, so its two radio
// pointers stay null. The buttons exclude each other because they share the group box as parent.
void TDFDShapeAttributes::addKindChoice(const QString &title)
{
    auto *box = new QGroupBox(title);
    auto *row = new QHBoxLayout(box);
    row->addWidget(DataRadio = MakeNamedControl<QRadioButton>("DataRadio", QStringLiteral("Data")));
    row->addWidget(ControlRadio = MakeNamedControl<QRadioButton>("ControlRadio", QStringLiteral("Control")));
    (fCommand.Old.DataControl ? ControlRadio : DataRadio)->setChecked(true);
    fLayout->addWidget(box);
}

void TDFDShapeAttributes::collect()
{
    // The null test is for external entities, whose DataControl in New is left as it is.
    if (ControlRadio)
        fCommand.New.DataControl = ControlRadio->isChecked();
    collectShape();
}

// Lays out the number and the explosion choice, then loads the old explosion into fChosenChild and
// the three strings. collectShape() reads those members and not the list or the Select dialog, so
// pressing OK without touching the explosion controls keeps the old target.
TProcessAttributes::TProcessAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "ProcessAttributes", QStringLiteral("Process Properties"), kProcessEntries)
{
    addKindChoice(QStringLiteral("Process Type"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Number:"), Number = new QLineEdit(QString::number(command.Old.Number)));
    Number->setObjectName(QStringLiteral("Number"));
    fLayout->addLayout(form);

    auto *explosion = new QGroupBox(QStringLiteral("Explosion"));
    explosion->setObjectName(QStringLiteral("ExplosionGroup"));
    auto *explosionLayout = new QVBoxLayout(explosion);
    explosionLayout->addWidget(
        LocalChildRadio = MakeNamedControl<QRadioButton>("LocalChildRadio", QStringLiteral("Local Child Diagram")));
    explosionLayout->addWidget(DgmListBox = plain<QListWidget>("DgmListBox"));
    DgmListBox->setMaximumHeight(110);
    auto *externalRow = new QHBoxLayout;
    externalRow->addWidget(
        ExternalChildRadio = MakeNamedControl<QRadioButton>("ExternalChildRadio",
                                                            QStringLiteral("External Child Diagram")));
    externalRow->addWidget(
        ExternalChildSelectBtn = MakeNamedControl<QPushButton>("ExternalChildSelectBtn", QStringLiteral("Select")));
    // Without this, Enter could press Select instead of OK, since push buttons in a dialog are
    // auto-default unless told otherwise.
    ExternalChildSelectBtn->setAutoDefault(false);
    // Nesting the row in the group's layout gives both radio buttons the same parent, the group
    // box. That is what makes them exclude each other although they sit in different layouts.
    explosionLayout->addLayout(externalRow);
    fLayout->addWidget(explosion);

    const DFDShapeValues &old = command.Old;
    FillExplosionTargetList(command, DgmListBox, false, false);
    // 0 stands for no child diagram. The old ChildDiagram counts only for a child explosion; for
    // another kind of explosion the choice starts at 0.
    fChosenChild = old.ExplosionType == kDFDChildExplosion ? old.ChildDiagram : 0;
    fFileName = old.FileName;
    fKey = old.Key;
    fFileType = old.FileType;
    (old.ExplosionType == kDFDExternalExplosion ? ExternalChildRadio : LocalChildRadio)->setChecked(true);
    enableExplosion();
    // The new process of a collapse gets its child diagram from the collapse.
    explosion->setVisible(command.fCommandNumber != kCollapsePropertiesCommand);
    // These signals answer to the user's clicks and not to setChecked or setCurrentRow, so setting
    // the controls from code does not run the handlers and cannot wipe the values loaded above.
    connect(DgmListBox, &QListWidget::itemClicked, this, &TProcessAttributes::DgmListBoxClick);
    connect(LocalChildRadio, &QRadioButton::clicked, this, &TProcessAttributes::ExplosionRadioClick);
    connect(ExternalChildRadio, &QRadioButton::clicked, this, &TProcessAttributes::ExplosionRadioClick);
    connect(ExternalChildSelectBtn, &QPushButton::clicked, this, &TProcessAttributes::ExternalChildSelectBtnClick);
    finish();
}

void TProcessAttributes::enableExplosion()
{
    DgmListBox->setEnabled(LocalChildRadio->isChecked());
    ExternalChildSelectBtn->setEnabled(ExternalChildRadio->isChecked());
}

// Moving the list to its first row does not run DgmListBoxClick, so fChosenChild has to be cleared
// here as well. Otherwise the list would show no child while OK still stored the earlier one.
void TProcessAttributes::ExplosionRadioClick()
{
    enableExplosion();
    DgmListBox->setCurrentRow(0);
    fChosenChild = 0;
}

// Turns the clicked row into the value that collectShape() stores. Row 0 gives 0 for no child, row
// 1 gives the special value -1, and a later row is looked up by its title. For row 3, for
// instance, the diagram number found for that title is taken; if the lookup sets none, the result
// stays 0.
void TProcessAttributes::DgmListBoxClick()
{
    const int row = DgmListBox->currentRow();
    std::int16_t diagram = 0, table = 0;
    if (row > 1)
        fCommand.DFDDoc().FindDiagramOrTableByName(FromDisplay(DgmListBox->currentItem()->text()), diagram, table);
    fChosenChild = row == 1 ? std::int16_t(-1) : diagram;
}

void TProcessAttributes::ExternalChildSelectBtnClick()
{
    TExtChildDgmDlg *dialog = nullptr;
    CreateDialogForm(dialog, this);
    // The dialog starts from the target held so far, so opening it a second time shows the last
    // selection and not the one stored in the shape.
    dialog->Init(kDataFlowType, &fCommand.DFDDoc(), fFileName, fKey);
    if (RunDFDDialog(*dialog) == 1) {
        // The New fields are read only after OKBtnClick has run. They go into this dialog's
        // members and not into the command, so a Cancel of the process dialog still drops them.
        dialog->OKBtnClick();
        fFileName = dialog->NewFileName;
        fKey = dialog->NewKey;
        fFileType = dialog->NewFileType;
    }
    delete dialog;
}

// Stores the number and decides which explosion the process gets. An external target and a child
// diagram rule each other out, so choosing one resets the other.
void TProcessAttributes::collectShape()
{
    DFDShapeValues &v = fCommand.New;
    v.Number = ProcessNumberFromText(FromDisplay(Number->text()), fCommand.Old.Number);
    // For a collapse only the number is taken from here. The explosion group is hidden then, and
    // its untouched controls must not overwrite the explosion fields in New.
    if (fCommand.fCommandNumber == kCollapsePropertiesCommand)
        return;
    if (ExternalChildRadio->isChecked()) {
        v.ExplosionType = kDFDExternalExplosion;
        v.ChildDiagram = 0;
        v.FileName = fFileName;
        v.Key = fKey;
        v.FileType = fFileType;
        return;
    }
    // Without a child diagram a process keeps any other explosion it has (its description).
    const std::int16_t oldKind = fCommand.Old.ExplosionType;
    // Tells the explosions this dialog can edit from the others. With nothing chosen, an old child
    // or external explosion becomes 0, while another kind keeps its value. With a choice,
    // including -1, the result is kDFDChildExplosion whatever the old kind was.
    const bool diagramKind = oldKind == kDFDChildExplosion || oldKind == kDFDExternalExplosion;
    v.ExplosionType = fChosenChild != 0 ? kDFDChildExplosion : diagramKind ? std::int16_t(0) : oldKind;
    v.ChildDiagram = fChosenChild;
    if (fCommand.Old.ExplosionType == kDFDExternalExplosion) {
        // No longer in another document: the old target's name goes with it.
        v.FileName.clear();
        v.Key.clear();
        v.FileType.clear();
    }
}

// Offers seven borders, where the position in Borders is the stored BorderType: 0 for the default
// and 1 to 6 for the drawn ones.
TStoreAttributes::TStoreAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "StoreAttributes", QStringLiteral("Store Properties"), kStoreEntries)
{
    addKindChoice(QStringLiteral("Store Type"));
    auto *box = new QGroupBox(QStringLiteral("Border"));
    auto *row = new QHBoxLayout(box);
    // The object names of the picture labels, by border number. Entry 0 only fills the place of
    // the default border, which has no picture.
    static const char *const kPictureNames[] = {"", "Image1", "Image6", "Image33", "Image38", "Image22", "Image3"};
    for (std::size_t i = 0; i < Borders.size(); ++i) {
        const QString caption = i == 0 ? QStringLiteral("Default") : QString::number(i);
        Borders[i] = new QRadioButton(caption);
        Borders[i]->setObjectName(QStringLiteral("S%1").arg(i));
        row->addWidget(Borders[i]);
        if (i == 0)
            continue;
        Pictures[i] = new QLabel;
        Pictures[i]->setObjectName(QString::fromLatin1(kPictureNames[i]));
        Pictures[i]->setPixmap(storeBorderPicture(static_cast<int>(i)));
        // A label sends no clicked signal, so eventFilter() watches its mouse presses to let the
        // picture select its border.
        Pictures[i]->installEventFilter(this);
        row->addWidget(Pictures[i]);
    }
    // A stored border outside 0 to 6 would index past the array and selects the default instead.
    // With a BorderType of 9 the dialog shows Default, and OK then stores 0.
    Borders[command.Old.BorderType < Borders.size() ? command.Old.BorderType : 0]->setChecked(true);
    fLayout->addWidget(box);
    finish();
}

// A press of any mouse button on a picture checks the radio button beside it, which unchecks the
// others. The search starts at 1 because Pictures[0] is null. The event is not consumed but passed
// on to the base class.
bool TStoreAttributes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (std::size_t i = 1; i < Pictures.size(); ++i)
            if (watched == Pictures[i])
                Borders[i]->setChecked(true);
    return TDFDShapeAttributes::eventFilter(watched, event);
}

// The buttons share one parent and one is checked from the start, so exactly one index matches.
void TStoreAttributes::collectShape()
{
    for (std::size_t i = 0; i < Borders.size(); ++i)
        if (Borders[i]->isChecked())
            fCommand.New.BorderType = static_cast<std::uint8_t>(i);
}

// Adds the border switch and the button that opens the icon choice. There is no data or control
// choice for this shape.
TExtEntityAttributes::TExtEntityAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "ExtEntityAttributes", QStringLiteral("External Entity Properties"),
                          kExternalEntries)
{
    auto *row = new QHBoxLayout;
    row->addWidget(BorderCheckbox = MakeNamedControl<QCheckBox>("BorderCheckbox", QStringLiteral("Border Icon")));
    row->addWidget(IconBtn = MakeNamedControl<QPushButton>("IconBtn", QStringLiteral("Icon")));
    IconBtn->setAutoDefault(false);
    fLayout->addLayout(row);
    BorderCheckbox->setChecked(command.Old.Border);
    // The Icon Manager changes the entity at once; Cancel here takes it back.
    connect(IconBtn, &QPushButton::clicked, this, [this] { fCommand.EditIcon(true); });
    finish();
}

void TExtEntityAttributes::collectShape()
{
    fCommand.New.Border = BorderCheckbox->isChecked();
    // The icon is read back from the shape because EditIcon works on the shape directly and no
    // control here holds the result. Without this step New would miss an icon picked while the
    // dialog was open.
    if (fCommand.fShape) {
        fCommand.New.IconNumber = fCommand.fShape->fIconNum;
        fCommand.New.LargeIcon = fCommand.fShape->fIsLargeIcon;
    }
}

// Shows the flow's name switch, line ends, direction and dictionary switches. The marks are set
// before DictionaryBoxesClick() runs, since that method works out from them which boxes are
// enabled.
TFlowAttributes::TFlowAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "FlowAttributes", QStringLiteral("Flow Properties"), kFlowEntries)
{
    addKindChoice(QStringLiteral("Flow Type"));
    fLayout->addWidget(VisibleName = MakeNamedControl<QCheckBox>("VisibleName", QStringLiteral("Visible Name")));
    const DFDShapeValues &old = command.Old;
    VisibleName->setChecked(old.VisibleName);

    auto *style = new QGroupBox(QStringLiteral("Line Style"));
    auto *styleForm = new QFormLayout(style);
    styleForm->addRow(QStringLiteral("Left:"), LeftListBox = plain<QComboBox>("LeftListBox"));
    styleForm->addRow(QStringLiteral("Right:"), RightListBox = plain<QComboBox>("RightListBox"));
    // The row order is tied to HeadRow() and HeadOfRow(): plain line, single head, double head. An
    // item inserted or moved here would make the stored head differ from the picture chosen.
    LeftListBox->addItems({QStringLiteral("-------"), QStringLiteral("<-----"), QStringLiteral("<<---")});
    RightListBox->addItems({QStringLiteral("-------"), QStringLiteral("------>"), QStringLiteral("---->>")});
    LeftListBox->setCurrentIndex(HeadRow(old.Head1));
    RightListBox->setCurrentIndex(HeadRow(old.Head2));
    fLayout->addWidget(style);

    // Only the sign of Rotate picks the button: 0 is horizontal, above 0 is up, below 0 is down.
    // collectShape() writes back 0, 90 or -90, so a stored 45 shows as Vertical Up and becomes 90
    // on OK.
    auto *direction = new QGroupBox(QStringLiteral("Flow Direction"));
    auto *directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(
        HorizontalRadio = MakeNamedControl<QRadioButton>("HorizontalRadio", QStringLiteral("Horizontal")));
    directionRow->addWidget(
        VerticalUpRadio = MakeNamedControl<QRadioButton>("VerticalUpRadio", QStringLiteral("Vertical Up")));
    directionRow->addWidget(
        VerticalDownRadio = MakeNamedControl<QRadioButton>("VerticalDownRadio", QStringLiteral("Vertical Down")));
    (old.Rotate == 0 ? HorizontalRadio : old.Rotate > 0 ? VerticalUpRadio : VerticalDownRadio)->setChecked(true);
    fLayout->addWidget(direction);

    fLayout->addWidget(
        DataFromDictionaryCheckBox = MakeNamedControl<QCheckBox>("DataFromDictionaryCheckBox",
                                                                 QStringLiteral("Data From Dictionary")));
    fLayout->addWidget(FormatNamePerLineCheckBox = MakeNamedControl<QCheckBox>("FormatNamePerLineCheckBox",
                                                                               QStringLiteral("Format Name Per Line")));
    fLayout->addWidget(FullDecompositionCheckBox = MakeNamedControl<QCheckBox>("FullDecompositionCheckBox",
                                                                               QStringLiteral("Full Decomposition")));
    fLayout->addWidget(
        LeftJustifyPerLineCheckBox = MakeNamedControl<QCheckBox>("LeftJustifyPerLineCheckBox",
                                                                 QStringLiteral("Left Justify Per Line")));
    DataFromDictionaryCheckBox->setChecked(old.DataFromDictionary);
    FormatNamePerLineCheckBox->setChecked(old.FormatNamePerLine);
    FullDecompositionCheckBox->setChecked(old.FullDecomposition);
    LeftJustifyPerLineCheckBox->setChecked(old.LeftJustifyPerLine);
    DictionaryBoxesClick();
    // The left justify box is not connected because no other box depends on it.
    for (QCheckBox *box : {DataFromDictionaryCheckBox, FormatNamePerLineCheckBox, FullDecompositionCheckBox})
        connect(box, &QCheckBox::clicked, this, &TFlowAttributes::DictionaryBoxesClick);
    finish();
}

// Enables the boxes step by step without changing their marks. With the dictionary box on and the
// name-per-line box off, the latter is enabled and the last two stay disabled.
void TFlowAttributes::DictionaryBoxesClick()
{
    const bool fromDictionary = DataFromDictionaryCheckBox->isChecked();
    FormatNamePerLineCheckBox->setEnabled(fromDictionary);
    // The master has to be tested again here, because the name-per-line box can still be checked
    // while it is disabled.
    const bool both = fromDictionary && FormatNamePerLineCheckBox->isChecked();
    FullDecompositionCheckBox->setEnabled(both);
    LeftJustifyPerLineCheckBox->setEnabled(both);
}

void TFlowAttributes::collectShape()
{
    DFDShapeValues &v = fCommand.New;
    v.VisibleName = VisibleName->isChecked();
    v.Head1 = HeadOfRow(LeftListBox->currentIndex());
    v.Head2 = HeadOfRow(RightListBox->currentIndex());
    v.Rotate = HorizontalRadio->isChecked() ? 0 : VerticalUpRadio->isChecked() ? 90 : -90;
    // A switch that is disabled keeps its mark: it counts again once its master is on.
    v.DataFromDictionary = DataFromDictionaryCheckBox->isChecked();
    v.FormatNamePerLine = FormatNamePerLineCheckBox->isChecked();
    v.FullDecomposition = FullDecompositionCheckBox->isChecked();
    v.LeftJustifyPerLine = LeftJustifyPerLineCheckBox->isChecked();
}

// Heads 1 to 3 become rows 0 to 2, so head 3 gives row 2. Any other value, such as 0, shows as the
// single arrow in row 1.
int HeadRow(std::int16_t head)
{
    return head >= 1 && head <= 3 ? head - 1 : 1;
}

// The inverse of HeadRow() for rows 0 to 2. Any other row, such as the -1 of a list without a
// selection, gives head 2, the single arrow.
std::int16_t HeadOfRow(int row)
{
    return static_cast<std::int16_t>(row >= 0 && row <= 2 ? row + 1 : 2);
}

// Control Bar Properties ----------------------------------------------------------------------------

TCBarAttributes::TCBarAttributes(TDFDAttrCmd &command) : fCommand(command)
{
    setObjectName(QStringLiteral("CBarAttributes"));
    setWindowTitle(QStringLiteral("Control Bar Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), EntryName = plain<QLineEdit>("EntryName"));
    EntryName->setMinimumWidth(kNameBoxWidth);
    layout->addLayout(form);
    auto *explodes = new QGroupBox(QStringLiteral("Explodes To"));
    auto *grid = new QGridLayout(explodes);
    grid->addWidget(new QLabel(QStringLiteral("Document:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Diagram:")), 0, 1);
    grid->addWidget(DocListBox = plain<QListWidget>("DocListBox"), 1, 0);
    grid->addWidget(DgmListBox = plain<QListWidget>("DgmListBox"), 1, 1);
    grid->addWidget(OldFilename = plain<QLabel>("OldFilename"), 2, 0);
    grid->addWidget(OldDiagramTitle = plain<QLabel>("OldDiagramTitle"), 2, 1);
    layout->addWidget(explodes);
    QDialogButtonBox *buttons = AddPropertyButtons(this, layout, command);
    // OK must go through OKBtnClick, which calls accept() itself after filling New. With the
    // direct connection left in place, the dialog would also close where OKBtnClick returns early
    // on a protected document.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &TCBarAttributes::OKBtnClick);
    connect(EntryName, &QLineEdit::returnPressed, this, &TCBarAttributes::OKBtnClick);
    connect(DocListBox, &QListWidget::itemClicked, this, &TCBarAttributes::DocListBoxClick);

    const DFDShapeValues &old = command.Old;
    EntryName->setText(ToDisplay(old.DisplayName));
    // Lists the open state models and looks for the one the bar explodes to. Names are compared in
    // their listed form, which is also the form OKBtnClick stores. The first match wins, and an
    // empty stored type matches on the name alone.
    if (App)
        for (TDocument *document : App->fDocumentList) {
            TMultiDoc *model = AsMultiDoc(document);
            if (!model || model->itsFileType != kStateModelType)
                continue;
            const std::string name = ListedFileName(model->fFilename);
            DocListBox->addItem(ToDisplay(name));
            if (!fTarget && !old.FileName.empty() && SameShortString(name, old.FileName, false)
                && (old.FileType.empty() || old.FileType.substr(0, 4) == model->itsFileType)) {
                fTarget = model;
                DocListBox->setCurrentRow(DocListBox->count() - 1);
            }
        }
    // This has to follow the loop, since it lists the diagrams of the fTarget found there.
    fillDiagrams(old.Key);
    // The labels show the stored target itself, so it can be read even when its document is not
    // open and nothing is selected in the lists.
    OldFilename->setText(ToDisplay(old.FileName));
    OldDiagramTitle->setText(ToDisplay(old.Key));
}

// Rebuilds the diagram list for fTarget, with "None" in row 0 as the selection until a title
// matches. Without a target "None" is the only row. Diagrams come first, then state tables;
// entries without a title are left out, since the title is what gets stored as the key.
void TCBarAttributes::fillDiagrams(const std::string &selectTitle)
{
    DgmListBox->clear();
    DgmListBox->addItem(QStringLiteral("None"));
    DgmListBox->setCurrentRow(0);
    if (!fTarget)
        return;
    // A later match moves the selection on, so if a diagram and a state table share the wanted
    // title, the table ends up selected.
    auto add = [this, &selectTitle](const std::string &title) {
        DgmListBox->addItem(ToDisplay(title));
        if (!selectTitle.empty() && title == selectTitle)
            DgmListBox->setCurrentRow(DgmListBox->count() - 1);
    };
    std::int16_t d = 0;
    while (fTarget->NextUsedDiagram(d))
        if (const DgmRec *record = fTarget->UsedDiagram(d); record && !record->DiagramTitle.empty())
            add(record->DiagramTitle);
    // A document may have no state tables at all, hence the pointer test. Tables are numbered from
    // 1.
    if (StateTableNames *tables = fTarget->StateTables())
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t) && !tables->StateTableName(t).empty())
                add(tables->StateTableName(t));
}

// Finds the document behind the clicked row by counting through the open documents again. The
// filter and the order must stay the same as in the constructor, or rows and documents no longer
// match. With a process model followed by two state models, row 1 skips the first, counts 0 for
// the second and takes the third.
void TCBarAttributes::DocListBoxClick()
{
    const int row = DocListBox->currentRow();
    fTarget = nullptr;
    int seen = 0;
    if (App)
        for (TDocument *document : App->fDocumentList) {
            TMultiDoc *model = AsMultiDoc(document);
            if (!model || model->itsFileType != kStateModelType)
                continue;
            if (seen++ == row)
                fTarget = model;
        }
    // The empty title selects nothing, so after a change of document the list stands at "None".
    fillDiagrams({});
}

void TCBarAttributes::OKBtnClick()
{
    if (fCommand.DFDDoc().Protected)
        return;
    DFDShapeValues &v = fCommand.New;
    // Starting from Old keeps the values this dialog does not show; only the name and the target
    // are replaced below.
    v = fCommand.Old;
    v.DisplayName = FromDisplay(EntryName->text());
    v.FileName = fTarget ? ListedFileName(fTarget->fFilename) : std::string();
    // The row test covers both "None" in row 0 and a list without a current row, where
    // currentItem() would be null. The key is then empty while the document name is still stored.
    v.Key = fTarget && DgmListBox->currentRow() > 0 ? FromDisplay(DgmListBox->currentItem()->text()) : std::string();
    v.FileType = fTarget ? fTarget->itsFileType : std::string();
    fCommand.AcceptControlBar();
    accept();
}

// The caller owns the dialog returned and must be ready for null, which comes back for a command
// without a shape as well as for a shape type not listed here.
std::unique_ptr<QDialog> MakeDFDShapeDialog(TDFDAttrCmd &command)
{
    if (!command.fShape)
        return nullptr;
    switch (command.fShape->Typ) {
    case kProcessType:
        return std::make_unique<TProcessAttributes>(command);
    case kStoreType:
        return std::make_unique<TStoreAttributes>(command);
    case kExtEntityType:
        return std::make_unique<TExtEntityAttributes>(command);
    case kFlowType:
        return std::make_unique<TFlowAttributes>(command);
    case kCBarType:
        return std::make_unique<TCBarAttributes>(command);
    default:
        return nullptr;
    }
}
