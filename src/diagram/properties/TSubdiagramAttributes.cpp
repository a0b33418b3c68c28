/*
 * Lets the user edit a subdiagram shape's name, number, explosion target, style and stereotype
 * through the current attribute command. The constructor builds the controls, then FormCreate
 * copies the shape's values into the command's Before and After records and into the controls.
 * StereotypeButtonClick runs the command's picker while the dialog is open. OKBtnClick gathers the
 * controls into After, checks the name and then writes the shape. LastError carries the outcome of
 * the checks, so the order in which it is cleared, saved and set matters.
 */
#include "diagram/properties/TSubdiagramAttributes.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/DialogNameLists.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "shapes/classes/TPageShape.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr MessageNumber kTitleNotUnique = 2093;
// Rows 0 and 1 of DgmListBox are fixed, so FormCreate must add them first and in this order.
// Diagram titles start at row 2, which OKBtnClick tests as row > kNewDiagramRow.
constexpr int kNoneRow = 0;
constexpr int kNewDiagramRow = 1;

// Fits controls whose constructor takes a text. QSpinBox and QListWidget have none, so they are
// built by hand.
template <class Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Tells whether fChildDgm may be read as a diagram number for this explosion kind: 5 passes, 3
// does not. The kinds 5 to 8 from SubdiagramExplosionKind all pass, so a target set here is found
// again at the next opening.
bool opensChildDiagram(std::int16_t kind)
{
    return kind == 1 || (kind >= 4 && kind <= 8) || kind == 12;
}

} // namespace

// The comparison is exact. A result of 0 makes OKBtnClick leave the shape's explosion as it is.
std::int16_t SubdiagramExplosionKind(const std::string &fileType)
{
    if (fileType == "MERD" || fileType == "CLAS")
        return 5;
    if (fileType == "MSTD")
        return 6;
    if (fileType == "MTSK")
        return 7;
    if (fileType == "MOBJ")
        return 8;
    return 0;
}

TSubdiagramAttributes::TSubdiagramAttributes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SubdiagramAttributes"));
    setWindowTitle(QStringLiteral("Subdiagram Properties"));
    fCommand = CurrentAttrCmd;
    // Stays null without a command or when its shape is of another class; FormCreate and
    // OKBtnClick then return at once.
    fShape = fCommand ? dynamic_cast<TPageShape *>(fCommand->fShape) : nullptr;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EntryName = named<QLineEdit>("EntryName", QString());
    EntryName->setMaxLength(100);
    form->addRow(QStringLiteral("Name:"), EntryName);
    NumberSpinEdit = new QSpinBox;
    NumberSpinEdit->setObjectName(QStringLiteral("NumberSpinEdit"));
    NumberSpinEdit->setRange(0, 99);
    form->addRow(QStringLiteral("Number:"), NumberSpinEdit);
    layout->addLayout(form);

    ExplodeGroupBox = new QGroupBox(QStringLiteral("Explodes To"));
    ExplodeGroupBox->setObjectName(QStringLiteral("ExplodeGroupBox"));
    auto *explode = new QVBoxLayout(ExplodeGroupBox);
    DgmListBox = new QListWidget;
    DgmListBox->setObjectName(QStringLiteral("DgmListBox"));
    explode->addWidget(DgmListBox);
    explode->addWidget(OldDiagramTitle = named<QLabel>("OldDiagramTitle", QString()));
    layout->addWidget(ExplodeGroupBox);

    auto *style = new QGroupBox(QStringLiteral("Style"));
    auto *styles = new QHBoxLayout(style);
    styles->addWidget(StandardRadioButton = named<QRadioButton>("StandardRadioButton", QStringLiteral("Standard")));
    styles->addWidget(PackageRadioButton = named<QRadioButton>("PackageRadioButton", QStringLiteral("Package")));
    styles->addWidget(AggregateRadioButton = named<QRadioButton>("AggregateRadioButton", QStringLiteral("Aggregate")));
    styles->addWidget(ComponentRadioButton = named<QRadioButton>("ComponentRadioButton", QStringLiteral("Component")));
    layout->addWidget(style);
    auto *stereotype = new QHBoxLayout;
    stereotype->addWidget(StereotypeButton = named<QPushButton>("StereotypeButton", QStringLiteral("Stereotype")));
    stereotype->addWidget(StereotypeLabel = named<QLabel>("StereotypeLabel", QString()), 1);
    layout->addLayout(stereotype);

    if (fCommand) {
        QDialogButtonBox *buttons = AddPropertyButtons(this, layout, *fCommand);
        // Accepting must first go through OKBtnClick, so a direct connection to accept() is
        // removed; otherwise the dialog could close before the controls were read.
        disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            OKBtnClick();
            accept();
        });
    }
    connect(StereotypeButton, &QPushButton::clicked, this, &TSubdiagramAttributes::StereotypeButtonClick);
    // Must come last, since it fills the controls created above.
    FormCreate();
}

void TSubdiagramAttributes::FormCreate()
{
    if (!fCommand || !fShape || !fCommand->fMultiDoc)
        return;
    TAttrCmd &c = *fCommand;
    TMultiDoc &doc = *c.fMultiDoc;
    StereotypeButton->setEnabled(DocumentInDictionary(&doc));
    c.Before.EntryName = fShape->EntryName();
    EntryName->setText(ToDisplay(c.Before.EntryName));
    c.Before.Number = fShape->fNumber;
    // The control takes 0 to 99, so a stored 120 shows as 99 while Before.Number keeps 120.
    NumberSpinEdit->setValue(std::clamp<int>(fShape->fNumber, 0, 99));
    // A child counts when the kind opens one and that diagram is still in use. A leftover number
    // of a deleted diagram is treated as no child.
    const bool child = opensChildDiagram(fShape->fExplosionType) && doc.UsedDiagram(fShape->fChildDgm);
    c.Before.ChildDiagram = c.After.ChildDiagram = child ? fShape->fChildDgm : 0;
    std::string target;
    if (child)
        target = doc.UsedDiagram(fShape->fChildDgm)->DiagramTitle;
    OldDiagramTitle->setText(ToDisplay(target));
    DgmListBox->clear();
    DgmListBox->addItem(QStringLiteral("None"));
    DgmListBox->addItem(QStringLiteral("New Diagram"));
    int selected = kNoneRow;
    std::int16_t d = 0;
    while (doc.NextUsedDiagram(d)) {
        DgmListBox->addItem(ToDisplay(doc.UsedDiagram(d)->DiagramTitle));
        // The row just added is the last one: the third used diagram makes the count 5 and gets
        // row 4.
        if (child && d == fShape->fChildDgm)
            selected = DgmListBox->count() - 1;
    }
    DgmListBox->setCurrentRow(selected);
    if (c.fCommandNumber == kCollapsePropertiesCommand) {
        ExplodeGroupBox->hide();
        // -1 asks for a new diagram, 0 for none, and a positive value is an existing diagram's
        // number.
        c.After.ChildDiagram = -1;
    }
    c.Before.PageStyle = fShape->fStyle;
    QRadioButton *styles[] = {StandardRadioButton, PackageRadioButton, AggregateRadioButton, ComponentRadioButton};
    // Styles run from 1 to 4 and the array from 0. A style of 0 is clamped to 1 and checks
    // Standard, as index 0.
    styles[std::clamp<int>(fShape->fStyle, 1, 4) - 1]->setChecked(true);
    c.Before.Stereotype = fShape->StereoTypeText();
    StereotypeLabel->setText(ToDisplay(c.Before.Stereotype));
    c.After.PageStyle = c.Before.PageStyle;
    // OKBtnClick writes After.Stereotype to the shape without reading the label, so it must start
    // as the present text.
    c.After.Stereotype = c.Before.Stereotype;
    c.After.EntryName = c.Before.EntryName;
    c.After.Number = c.Before.Number;
}

void TSubdiagramAttributes::StereotypeButtonClick()
{
    if (!fCommand)
        return;
    // Choosing a stereotype must not cost the user the undo of the last command.
    std::unique_ptr<TCommand> kept;
    bool canUndo = false;
    if (App) {
        // Also the running command itself: nothing the picker does may commit and free it.
        kept = std::move(App->fLastCommand);
        canUndo = kept && kept->fCanUndo;
    }
    StereotypeLabel->setText(ToDisplay(fCommand->ChooseStereotype()));
    if (kept && App) {
        // The assignment destroys any command left in the slot meanwhile. The undo flag is
        // restored separately in case it was changed.
        App->fLastCommand = std::move(kept);
        App->fLastCommand->fCanUndo = canUndo;
    }
    if (QDialogButtonBox *buttons = findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setFocus();
}

void TSubdiagramAttributes::OKBtnClick()
{
    if (!fCommand || !fShape || !fCommand->fMultiDoc)
        return;
    TAttrCmd &c = *fCommand;
    TMultiDoc &doc = *c.fMultiDoc;
    c.After.EntryName = FromDisplay(EntryName->text());
    c.After.Number = static_cast<std::int16_t>(NumberSpinEdit->value());
    const int row = DgmListBox->currentRow();
    if (c.fCommandNumber != kCollapsePropertiesCommand && row > kNewDiagramRow) {
        std::int16_t diagram = 0, table = 0;
        // The list keeps no diagram numbers, so the chosen row is resolved through its title.
        doc.FindDiagramOrTableByName(FromDisplay(DgmListBox->item(row)->text()), diagram, table);
        c.After.ChildDiagram = diagram;
    } else {
        c.After.ChildDiagram = row == kNewDiagramRow || c.fCommandNumber == kCollapsePropertiesCommand ? -1 : 0;
    }
    // Cleared so that the test before writing sees errors of this name check and not an older one.
    LastError = 0;
    if (!c.After.EntryName.empty()) {
        bool found = false;
        const bool conflict = doc.FindNameConflict(0, c.After.EntryName, found, fShape->fIdentifier);
        // A name that still equals the old one by SameName raises no message, even if other shapes
        // share it.
        if (found && !c.SameName(c.After.EntryName, c.Before.EntryName)) {
            if (conflict)
                ShowDuplicateNameWarning();
            else
                ShowCompatibleNameNotice();
        }
    }
    c.After.PageStyle = StandardRadioButton->isChecked()    ? 1
                        : PackageRadioButton->isChecked()   ? 2
                        : AggregateRadioButton->isChecked() ? 3
                                                            : 4;
    // Up to here the shape is untouched, so a refused name leaves it as it was.
    if (LastError != 0)
        return;
    // From here the shape is written, so undo has something to put back whatever the number
    // check below says: the command counts as changed.
    c.Changed = true;
    fShape->SetEntryName(c.After.EntryName);
    if (ValidateSubdiagramNumber(doc, fShape, c.After.Number))
        fShape->fNumber = c.After.Number;
    else
        c.After.Number = c.Before.Number;
    // Saved because LastError is cleared for the explosion and title checks. Their error takes
    // precedence, and the number error is put back if they report none.
    const MessageNumber numberError = LastError;
    LastError = 0;
    const std::int16_t kind = SubdiagramExplosionKind(doc.itsFileType);
    if (kind != 0) {
        TDgmShape *kept = c.fShape;
        // SetNodeExplosion gets no shape argument, so the command is pointed at this shape for the
        // call and restored afterwards.
        c.fShape = fShape;
        // In a "CLAS" document, New Diagram passes kind 5 with -1, and None passes 0 with 0.
        SetNodeExplosion(c, c.After.ChildDiagram == 0 ? 0 : kind, c.After.ChildDiagram);
        c.fShape = kept;
    }
    fShape->SetStereoType(c.After.Stereotype);
    fShape->fStyle = c.After.PageStyle;
    // Read back from the shape, so that After holds the resulting diagram's number instead of the
    // -1 request.
    c.After.ChildDiagram = opensChildDiagram(fShape->fExplosionType) ? fShape->fChildDgm : 0;
    if (c.After.ChildDiagram > 0) {
        doc.GetDiagramNumberText(c.After.ChildDiagram, fShape->fNumber);
        if (!doc.IsDiagramNameUnique(c.After.ChildDiagram))
            LastError = kTitleNotUnique;
    }
    if (LastError == 0)
        LastError = numberError;
    // Comes after the style is stored, because the style helps choose the outline that the lines
    // end on.
    c.ReattachLinesOfNode(*fShape, false, false);
}
