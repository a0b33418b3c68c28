/*
 * Shows the default settings of a class or data model in a paged dialog, stores them on OK, and
 * converts a model's shapes to UML. The constructor builds the pages, Init fills the controls from
 * the document, and OKBtnClick writes them back and refits or resizes shapes where a change calls
 * for it; the tables below are shared between these steps. SwitchMethods needs no input from the
 * controls: it walks the whole document and converts its shapes, lines first. Init and
 * SwitchMethods both record their arguments in fDocument and fCommand, and errors travel in the
 * shared LastError.
 */
#include "classmodel/defaults/TERDDocumentDefaults.h"

#include "app/core/AppGlobals.h"
#include "classmodel/commands/TERDCommand.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/presentation/TPresentationRulesDlg.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/states/TIsA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>

namespace {

// The pages, in the order they are made.
enum Page { kOperation, kPresentation, kUMLDefaults, kSQLDefaults, kClassDefaults };

// The grid's size shares its word with the vertical spacing: the horizontal part is one byte.
constexpr int kLargestGridEighths = 28;

// Init shows the sizes from this table and OKBtnClick stores them through it, so a row serves both
// directions. The names have to match those given to makeSizeGroup in the constructor.
constexpr std::array<DefaultSize<ERDDocRec>, 6> kSizes{{
    {"ClassWidth", &ERDDocRec::EntityWidth, 18, 576, 197},
    {"ClassHeight", &ERDDocRec::EntityHeight, 18, 576, 198},
    {"RelationWidth", &ERDDocRec::RelationWidth, 18, 144, 199},
    {"RelationHeight", &ERDDocRec::RelationHeight, 18, 144, 200},
    {"ChildDgmWidth", &ERDDocRec::SubdiagramWidth, 36, 144, 201},
    {"ChildDgmHeight", &ERDDocRec::SubdiagramHeight, 36, 144, 202},
}};

// A box of the UML or class pages and the switch of the document record it stands for.
struct RecordBox {
    // Object name of the check box; the constructor creates the box under it, and Init and
    // OKBtnClick find the box again by it.
    const char *name;
    const char *caption;
    // A pointer to member, so that one loop can read or write a different switch for each row
    // through rec.*setting.
    bool ERDDocRec::*setting;
};

// The constructor, Init and OKBtnClick all loop over this table: a new row is created, filled and
// stored without further code. The order of the rows is the order of the boxes on the page.
constexpr RecordBox kUMLBoxes[] = {
    {"ShowNamespaceOnLollipopsCheckBox", "Show Namespace On Lollipops", &ERDDocRec::ShowNamespaceOnLollipops},
    {"ShowClassStereotypeCheckBox", "Show Class Stereotype", &ERDDocRec::ShowClassStereotype},
    {"ShowConnectionRoleCardinalityCheckBox", "Show Connection Role Multiplicity",
     &ERDDocRec::ShowConnectionRoleCardinality},
    {"ShowConnectionRoleExportControlCheckBox", "Show Connection Role Export Control",
     &ERDDocRec::ShowConnectionRoleExportControl},
    {"ShowConnectionRoleNameCheckBox", "Show Connection Role Name", &ERDDocRec::ShowConnectionRoleName},
    {"ShowConnectionRoleConstraintCheckBox", "Show Connection Role Constraint",
     &ERDDocRec::ShowConnectionRoleConstraint},
    {"ShowConnectionRoleQualifierCheckBox", "Show Connection Role Qualifier", &ERDDocRec::ShowConnectionRoleQualifier},
    {"ShowConnectionPropertyCheckBox", "Show Connection Role Property", &ERDDocRec::ShowConnectionRoleProperty},
    {"ShowConnectionStereotypeCheckBox", "Show Connection Stereotype", &ERDDocRec::ShowConnectionStereotype},
};

// "Class Members on Diagram": each kind's box with its colour panel beside it.
struct MemberShow {
    const char *box;
    const char *caption;
    const char *panel;
    bool ERDDocRec::*setting;
    // Holds a palette index, the same number the panel keeps in its paletteIndex property, and not
    // an RGB value.
    std::int16_t ERDDocRec::*colour;
};
// The box names here appear again in the first column of kMemberBoxes, which ties each box to its
// access and data type boxes. Renaming a box means changing both tables.
constexpr MemberShow kMemberShows[] = {
    {"ShowAttributesCheckBox", "Show Attributes", "AttributeColor", &ERDDocRec::ShowAttributes,
     &ERDDocRec::AttributeColor},
    {"ShowOperationsCheckBox", "Show Operations", "OperationColor", &ERDDocRec::ShowOperations,
     &ERDDocRec::OperationColor},
    {"ShowPropertyCheckBox", "Show Properties", "PropertyColor", &ERDDocRec::ShowProperties, &ERDDocRec::PropertyColor},
    {"ShowEventsCheckBox", "Show Events", "EventColor", &ERDDocRec::ShowEvents, &ERDDocRec::EventColor},
};

// "Details On UML Diagrams".
constexpr RecordBox kMemberDetailBoxes[] = {
    {"ShowAttrDetailsCheckBox", "Show Attribute Access", &ERDDocRec::ShowClassAttrDetails},
    {"ShowOperDetailsCheckBox", "Show Operation Access", &ERDDocRec::ShowClassOperDetails},
    {"ShowPropertyDetailsCheckBox", "Show Property Access", &ERDDocRec::ShowClassPropertyDetails},
    {"ShowEventDetailsCheckBox", "Show Event Access", &ERDDocRec::ShowClassEventDetails},
    {"AttributeDataTypeCheckBox", "Attribute Data Type", &ERDDocRec::ShowAttributeDataType},
    {"OperationDataTypeCheckBox", "Operation Signature", &ERDDocRec::ShowOperationSignature},
    {"PropertyDataTypeCheckBox", "Property Data Type", &ERDDocRec::ShowPropertyDataType},
    {"EventDataTypeCheckBox", "Event Data Type", &ERDDocRec::ShowEventDataType},
};

// The class member boxes by kind (attributes, operations, properties, events): "Show", access,
// data type.
constexpr std::array<std::array<const char *, 3>, 4> kMemberBoxes{{
    {"ShowAttributesCheckBox", "ShowAttrDetailsCheckBox", "AttributeDataTypeCheckBox"},
    {"ShowOperationsCheckBox", "ShowOperDetailsCheckBox", "OperationDataTypeCheckBox"},
    {"ShowPropertyCheckBox", "ShowPropertyDetailsCheckBox", "PropertyDataTypeCheckBox"},
    {"ShowEventsCheckBox", "ShowEventDetailsCheckBox", "EventDataTypeCheckBox"},
}};

} // namespace

// Makes a colour button and registers it in fPanels under its object name, which is how PanelColor
// and SetPanelColor find it later. The button has no colour until SetPanelColor is called for it.
QPushButton *TERDDocumentDefaults::addPanel(QBoxLayout *page, const char *name)
{
    auto *panel = new QPushButton(QStringLiteral("X"));
    panel->setObjectName(QString::fromLatin1(name));
    // Keeps Enter from pressing this button when it has the focus in the dialog.
    panel->setAutoDefault(false);
    panel->setFixedWidth(40);
    page->addWidget(panel);
    fPanels[name] = panel;
    // The button is captured by pointer, and the connection ends with either the button or the
    // dialog, so the handler cannot run on a deleted one.
    connect(panel, &QPushButton::clicked, this, [this, panel] { pickColor(panel); });
    return panel;
}

TERDDocumentDefaults::TERDDocumentDefaults(QWidget *parent) : TDocumentDefaultsDlg("ERDDocumentDefaults", parent)
{
    Pages->setObjectName(QStringLiteral("Pages"));
    auto page = [this](const char *title) { return new QVBoxLayout(addPage(QString::fromLatin1(title))); };

    // The pages have to be added in the order of the Page enum, because Init uses its values as
    // tab indexes. If the UML and SQL pages changed places here alone, Init would hide the UML
    // page of a UML model and show the SQL one.
    QVBoxLayout *operation = page("Operation");
    for (const char *name : {"AutoEntryCheckBox", "PromptForAttributesCheckBox", "ConfineObjectSizeCheckBox",
                             "CaseSensitiveCheckBox", "CenterAttachmentsCheckBox", "NamesClingToLinesCheckBox",
                             "PerpendicularLinesCheckBox", "HorizontalLinesCheckBox", "GlobalRenameCheckBox"})
        addSwitch(operation, name);
    operation->addWidget(new QLabel(QStringLiteral("Default Language:")));
    operation->addWidget(DefaultLanguageComboBox = makeLanguageBox());
    auto *click = new QGroupBox(QStringLiteral("Doubleclick Entity/Class To:"));
    auto *clickLayout = new QHBoxLayout(click);
    DoubleclickSpecBtn = new QRadioButton(QStringLiteral("Specification"), click);
    DoubleclickSpecBtn->setObjectName(QStringLiteral("DoubleclickSpecBtn"));
    DoubleclickPropertyBtn = new QRadioButton(QStringLiteral("Properties"), click);
    DoubleclickPropertyBtn->setObjectName(QStringLiteral("DoubleclickPropertyBtn"));
    clickLayout->addWidget(DoubleclickSpecBtn);
    clickLayout->addWidget(DoubleclickPropertyBtn);
    operation->addWidget(click);

    QVBoxLayout *presentation = page("Presentation");
    addBox(presentation, "SmoothingCheckBox", QStringLiteral("Connection Smoothing"));
    addBox(presentation, "DisplayInverseRelationCheckBox", QStringLiteral("Display Inverse Relation"));
    addSwitch(presentation, "FullNumberingCheckBox");
    addBox(presentation, "AutosizeCheckBox", QStringLiteral("Autosize Entities/Classes"));
    addBox(presentation, "ConfineRelationCheckBox", QStringLiteral("Confine Relation to Diamond"));
    presentation->addWidget(
        makeSizeGroup(QStringLiteral("Size in 1/8\""),
                      {{"Entity/Class:", "ClassWidth", "ClassHeight", &ClassWidth, &ClassHeight},
                       {"Relation:", "RelationWidth", "RelationHeight", &RelationWidth, &RelationHeight},
                       {"Subdiagram:", "ChildDgmWidth", "ChildDgmHeight", &ChildDgmWidth, &ChildDgmHeight}},
                      0, 0));
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid (size in 1/8\"):")));
    gridRow->addWidget(makeGridSizeEdit(kLargestGridEighths));
    presentation->addLayout(gridRow);
    presentation->addWidget(makeFontButton());
    addSwitch(presentation, "OpaqueConnectionNamesCheckBox");
    addBox(presentation, "ShowLeftJustifiedCheckBox", QStringLiteral("Show Members Left Justified"));
    addBox(presentation, "ShortLineHeightCheckBox", QStringLiteral("Short Member Name Line Height"));
    addSwitch(presentation, "SortContentsByDiagramNumberCheckBox");
    addSwitch(presentation, "FormatContentsCheckBox");
    PresentationRulesBtn = new QPushButton(QStringLiteral("Presentation Rules"));
    PresentationRulesBtn->setObjectName(QStringLiteral("PresentationRulesBtn"));
    PresentationRulesBtn->setAutoDefault(false);
    presentation->addWidget(PresentationRulesBtn);
    presentation->addWidget(makeCaptionDefaultsButton());

    QVBoxLayout *uml = page("UML Defaults");
    for (const RecordBox &box : kUMLBoxes)
        addBox(uml, box.name, QString::fromLatin1(box.caption));

    QVBoxLayout *sql = page("SQL Defaults");
    auto *keys = new QGroupBox(QStringLiteral("Primary and Foreign Key Notation"));
    auto *keyLayout = new QVBoxLayout(keys);
    AsterikRadioButton = new QRadioButton(QStringLiteral("* and @"), keys);
    AsterikRadioButton->setObjectName(QStringLiteral("AsterikRadioButton"));
    PKFKRadioButton = new QRadioButton(QStringLiteral("PK and FK"), keys);
    PKFKRadioButton->setObjectName(QStringLiteral("PKFKRadioButton"));
    KeyIconsRadioButton = new QRadioButton(QStringLiteral("Key Icons"), keys);
    KeyIconsRadioButton->setObjectName(QStringLiteral("KeyIconsRadioButton"));
    keyLayout->addWidget(AsterikRadioButton);
    keyLayout->addWidget(PKFKRadioButton);
    keyLayout->addWidget(KeyIconsRadioButton);
    sql->addWidget(keys);
    addBox(sql, "TruncateMultiWordDataTypesCheckBox", QStringLiteral("Truncate Display of Multiple Word Data Types"));
    addBox(sql, "ShowNNCheckBox", QStringLiteral("Show NOT NULL as NN in Physical Model"));
    // This box and the panel after it stand for the same record fields, ShowAttributes and
    // AttributeColor, as the first row of kMemberShows on the class page. OKBtnClick reads at most
    // one of the two pages, chosen by the notation, so the hidden page cannot overwrite the
    // visible one.
    addBox(sql, "SQLShowAttributesCheckBox", QStringLiteral("Show Attributes"));
    addPanel(sql, "SQLAttributeColor");

    QVBoxLayout *classes = page("Class Defaults");
    classes->addWidget(new QLabel(QStringLiteral("Class Members on Diagram")));
    for (const MemberShow &show : kMemberShows) {
        addBox(classes, show.box, QString::fromLatin1(show.caption));
        addPanel(classes, show.panel);
    }
    classes->addWidget(new QLabel(QStringLiteral("Details On UML Diagrams")));
    for (const RecordBox &box : kMemberDetailBoxes)
        addBox(classes, box.name, QString::fromLatin1(box.caption));
    auto *explain = new QLabel(
        QStringLiteral("These options determine what class members are displayed and how much detail is presented.  "
                       "To further constrain the presentation of a selected class instance, use the Class Presentation "
                       "dialog.  Presentation rules give you additional control over individual classes or entire "
                       "diagrams of classes with one command. "));
    explain->setWordWrap(true);
    classes->addWidget(explain);

    for (int kind = 0; kind < 4; ++kind) {
        for (int box = 0; box < 3; ++box) {
            // The indexes are captured by value because the loop variables are gone when a click
            // arrives. Qt emits clicked for the user's action but not for setChecked, so neither
            // the filling in Init nor the changes made by MemberBoxClicked itself start the
            // handler again.
            connect(Box(kMemberBoxes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(box)]),
                    &QCheckBox::clicked, this, [this, kind, box] { MemberBoxClicked(kind, box); });
        }
    }
    linkDependentBoxes(BoxLinks::Clicks);
    // The document is looked up at the time of the click, so the rules dialog opens for the one
    // stored last; while there is none the click does nothing.
    connect(PresentationRulesBtn, &QPushButton::clicked, this, [this] {
        if (fDocument)
            ShowPresentationRulesDialog(*fDocument, 1, this);
    });

    // The pages are as tall as the tallest: the shorter ones keep their controls together at the
    // top instead of spreading them over the page.
    for (int i = 0; i < Pages->count(); ++i)
        if (auto *pageLayout = qobject_cast<QBoxLayout *>(Pages->widget(i)->layout()))
            pageLayout->addStretch(1);

    addOkCancelRow(OkButton::StoresAndCloses, 2);
}

// Gives the palette index stored on the panel. The result is 0 both for an unknown name and for a
// panel that has not been given a colour yet.
int TERDDocumentDefaults::PanelColor(const QString &name) const
{
    const auto it = fPanels.find(platform::toCp1252(name));
    return it == fPanels.end() ? 0 : it->second->property("paletteIndex").toInt();
}

// Stores the index as a property of the button, from where PanelColor reads it on OK, and paints
// the button to match. An unknown name is ignored.
void TERDDocumentDefaults::SetPanelColor(const QString &name, int index)
{
    const auto it = fPanels.find(platform::toCp1252(name));
    if (it == fPanels.end())
        return;
    QPushButton *panel = it->second;
    panel->setProperty("paletteIndex", index);
    const QColor colour = ToQColor(PaletteSystemColor(index));
    // Text and background get the same colour, so the X on the button disappears and the button
    // looks like a plain colour patch.
    panel->setStyleSheet(QStringLiteral("background-color: %1; color: %1;").arg(colour.name()));
}

void TERDDocumentDefaults::pickColor(QPushButton *panel)
{
    TColorPaletteDlg *raw = nullptr;
    // The dialog has a Qt parent but is owned by the unique_ptr, which deletes it when this method
    // ends; Qt then takes it off the parent's list, so it is not deleted twice.
    std::unique_ptr<TColorPaletteDlg> palette(CreateDialogForm(raw, this));
    // Just the indexes 1 to 32 are accepted. Cancelling, or closing with an index outside that
    // range, leaves the panel's colour as it was. The record changes only when OK stores the
    // panels.
    if (palette->exec() == QDialog::Accepted && palette->fColorID >= 1 && palette->fColorID <= 32)
        SetPanelColor(panel->objectName(), palette->fColorID);
}

// Has to run before the dialog is used: it fills the controls and keeps the values that OKBtnClick
// compares with. Document and command are kept as plain pointers, so both must outlive the use of
// the dialog.
void TERDDocumentDefaults::Init(TERDDoc &document, TERDCommand &command)
{
    LastError = 0;
    fDocument = &document;
    fCommand = &command;
    const ERDDocRec &rec = document.Rec;
    auto set = [this](const char *name, bool value) {
        // A name without a box is skipped.
        if (QCheckBox *box = Box(name))
            box->setChecked(value);
    };
    showSwitches(document);
    DefaultLanguageComboBox->setCurrentText(QString::fromLatin1(LanguageItemOfCode(document.DefaultLanguage).c_str()));
    DoubleclickSpecBtn->setChecked(document.DoubleClickDescriptions);
    DoubleclickPropertyBtn->setChecked(!document.DoubleClickDescriptions);

    set("SmoothingCheckBox", document.Smoothing);
    set("DisplayInverseRelationCheckBox", rec.DisplayInverseRelations);
    set("AutosizeCheckBox", rec.AutoSizeEntities);
    set("ConfineRelationCheckBox", rec.ConfineRelations);
    showSizes(rec, kSizes);
    // Only the low byte is the size shown; for a GridSize of 0x0C09 the edit gets 9.
    showGridSize(document.GridSize & 0xFF);
    set("ShowLeftJustifiedCheckBox", rec.ShowClassLeftJustified);
    set("ShortLineHeightCheckBox", rec.ShortLineHeight);
    enableDependentBoxes();

    for (const RecordBox &box : kUMLBoxes)
        set(box.name, rec.*box.setting);

    // The key notation is 1, 2 or 3 in the order of the buttons; OKBtnClick turns the checked
    // button back into the same number.
    AsterikRadioButton->setChecked(rec.SQLKeyNotation == 1);
    PKFKRadioButton->setChecked(rec.SQLKeyNotation == 2);
    KeyIconsRadioButton->setChecked(rec.SQLKeyNotation == 3);
    set("TruncateMultiWordDataTypesCheckBox", rec.TruncateMultiWordDataTypes);
    set("ShowNNCheckBox", rec.ShowNotNullAfterDataType);
    set("SQLShowAttributesCheckBox", rec.ShowAttributes);
    SetPanelColor(QStringLiteral("SQLAttributeColor"), rec.AttributeColor);

    for (const MemberShow &show : kMemberShows)
        set(show.box, rec.*show.setting);
    for (const MemberShow &show : kMemberShows)
        SetPanelColor(QString::fromLatin1(show.panel), rec.*show.colour);
    for (const RecordBox &box : kMemberDetailBoxes)
        set(box.name, rec.*box.setting);

    showShared(document);
    // Remembered so that OKBtnClick can tell whether the user changed them, since such a change
    // requires placed shapes to be resized.
    fOldDisplayInverseRelations = rec.DisplayInverseRelations;
    fOldConfineRelations = rec.ConfineRelations;

    const bool uml = document.Method == Notation::UML;
    // The SQL page is the counterpart of the two UML pages: a UML model shows the UML and class
    // pages, and a model in another notation shows the SQL page in their place. The hidden pages
    // are still filled above.
    Pages->setTabVisible(kSQLDefaults, !uml);
    Pages->setTabVisible(kUMLDefaults, uml);
    Pages->setTabVisible(kClassDefaults, uml);
}

// Keeps the three boxes of a kind consistent: data type requires access, and access requires Show.
// Clearing Show clears the other two, and clearing access clears the data type. In the other
// direction, checking the data type checks all three. Checking Show or clearing the data type
// leaves the rest alone, as neither can break the rule.
void TERDDocumentDefaults::MemberBoxClicked(int kind, int box)
{
    if (kind < 0 || kind > 3 || box < 0 || box > 2)
        return;
    const auto &names = kMemberBoxes[static_cast<std::size_t>(kind)];
    QCheckBox *show = Box(names[0]);
    QCheckBox *access = Box(names[1]);
    QCheckBox *type = Box(names[2]);
    if (box == 0 && !show->isChecked()) {
        access->setChecked(false);
        type->setChecked(false);
    } else if (box == 1) {
        if (access->isChecked())
            show->setChecked(true);
        else
            type->setChecked(false);
    } else if (box == 2 && type->isChecked()) {
        show->setChecked(true);
        access->setChecked(true);
    }
}

// Copies the controls into the document in a fixed order: switches and sizes first, then the
// refitting and resizing of shapes that depend on them, then the display settings of the notation.
// Without a document and command from Init nothing is stored.
void TERDDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TERDDoc &doc = *fDocument;
    ERDDocRec &rec = doc.Rec;
    auto on = [this](const char *name) { return Box(name)->isChecked(); };
    doc.BumpChangeCount();
    doc.DoubleClickDescriptions = DoubleclickSpecBtn->isChecked();
    storeSwitches(doc);
    doc.DefaultLanguage = LanguageCodeOfItem(platform::toCp1252(DefaultLanguageComboBox->currentText()));
    // A language code of 0 leaves the application's current language unchanged, though the
    // document still stores the 0.
    if (doc.DefaultLanguage != 0)
        CurrentLanguage = doc.DefaultLanguage;
    // The setting is changed by a toggle, so it may be called only when the box differs from the
    // old value; calling it regardless would flip a setting the user left alone. The same holds
    // for the smoothing below.
    if (on("DisplayInverseRelationCheckBox") != fOldDisplayInverseRelations)
        doc.ToggleInverseRelations();
    rec.ConfineRelations = on("ConfineRelationCheckBox");
    rec.AutoSizeEntities = on("AutosizeCheckBox");
    if (on("SmoothingCheckBox") != doc.Smoothing)
        doc.ToggleSmoothing();
    doc.GridSize = gridSizePixels();

    bool sizesChanged = false;
    // An error in a typed size does not stop the method: the code waits in LastError while the
    // other settings are stored, and the message comes near the end.
    LastError = storeTypedSizes(rec, kSizes, sizesChanged);

    if (storeStandardFont(doc, std::string::npos))
        RefitAllShapeText(*fCommand);
    // Placed shapes are resized only if a rule that governs their size has changed. A new default
    // width counts while ConfineObjects is on; with it off before and after, the new width alone
    // leaves existing shapes as they are. The record already holds the new values at this point,
    // so the old ones come from the fOld fields.
    if (doc.ConfineObjects != fOldConfineObjects || (doc.ConfineObjects && sizesChanged)
        || rec.ConfineRelations != fOldConfineRelations || rec.DisplayInverseRelations != fOldDisplayInverseRelations)
        ResizeShapesToDefaults(*fCommand);
    rec.ShowClassLeftJustified = on("ShowLeftJustifiedCheckBox");
    if (doc.Method == Notation::UML) {
        for (const RecordBox &box : kUMLBoxes)
            rec.*box.setting = on(box.name);
    }
    if (doc.Method == Notation::InformationEngineering) {
        // With neither PK and FK nor Key Icons checked the notation is stored as 1, the value of
        // the first button.
        rec.SQLKeyNotation = PKFKRadioButton->isChecked() ? 2 : KeyIconsRadioButton->isChecked() ? 3 : 1;
        rec.TruncateMultiWordDataTypes = on("TruncateMultiWordDataTypesCheckBox");
        rec.ShowNotNullAfterDataType = on("ShowNNCheckBox");
        rec.ShowAttributes = on("SQLShowAttributesCheckBox");
        rec.AttributeColor = static_cast<std::int16_t>(PanelColor(QStringLiteral("SQLAttributeColor")));
        // Called after the attribute switch and colour are in the record, so that it finds the new
        // values there.
        doc.ApplyAttributeDisplay();
    }
    rec.ShortLineHeight = on("ShortLineHeightCheckBox");
    if (doc.Method == Notation::UML) {
        for (const MemberShow &show : kMemberShows)
            rec.*show.setting = on(show.box);
        for (const MemberShow &show : kMemberShows)
            rec.*show.colour = static_cast<std::int16_t>(PanelColor(QString::fromLatin1(show.panel)));
        for (const RecordBox &box : kMemberDetailBoxes)
            rec.*box.setting = on(box.name);
        // Follows the last of the three loops, because the settings to be applied have to be
        // complete in the record first.
        doc.ApplyDisplaySettings();
    }
    if (LastError != 0)
        ShowLastError();
    doc.BumpChangeCount();
    fCommand->RedrawView();
}

namespace {

// Tells whether a shape is a structure of one of four relationship types, in the numbering used
// before conversion. ConvertShapeToUML rewrites these types to 22, so the answer is of use only
// while the structure is still unconverted. Null gives false, because the cast of a null pointer
// is null.
bool IsGeneralisingStructure(const TDgmShape *shape)
{
    const auto *structure = dynamic_cast<const TIsA *>(shape);
    if (!structure)
        return false;
    const std::int16_t t = structure->fRelationshipType;
    return t == 2 || t == 10 || t == 15 || t == 18;
}

// The UML head of a first (second) end in an older notation; `other` is the opposite end's head,
// which some old heads set as well.
void ConvertHead(std::int16_t method, TConnection &line, bool first)
{
    // References to the line's own fields, so the same code serves both ends and assignments below
    // change the line directly.
    std::int16_t &head = first ? line.fNode1Head : line.fNode2Head;
    std::int16_t &other = first ? line.fNode2Head : line.fNode1Head;
    switch (head) {
    case 2:
        // In this notation the line style carries part of the meaning and is changed along with
        // the head: a dashed line becomes plain with head 23, and a plain line becomes dashed with
        // head 25.
        if (method == Notation::Jacobson) {
            if (line.fStyle == kStyleDash) {
                head = 23;
                line.fStyle = kStylePlain;
            } else {
                head = 25;
                line.fStyle = kStyleDash;
            }
        } else {
            head = 23;
        }
        break;
    case 9:
    case 10: {
        // The two aggregation heads: in OMT the diamond moves to the other end, in Booch it stays.
        const std::int16_t diamond = head == 9 ? 11 : 24;
        // For example, a first end with head 9 becomes 1 and the second end becomes 11, replacing
        // what was there. The call for the second end then meets 11 and leaves it, so the diamond
        // survives. Head 10 works the same way with 24.
        if (method == Notation::OMT) {
            head = 1;
            other = diamond;
        } else {
            head = method == Notation::Booch ? diamond : 1;
        }
        break;
    }
    case 11:
        break;
    case 24:
        // A 24 is kept at the second end only. There it may have been put by the call for the
        // first end, which therefore has to come before the call for the second.
        if (first)
            head = 1;
        break;
    default:
        head = 1;
        break;
    }
}

} // namespace

// Converts one shape in place, by its class. The new notation is taken from doc.Method, which must
// be set before the call. A connection also looks at the shapes at its ends, and these must not
// have been converted yet.
void ConvertShapeToUML(TMultiDoc &doc, TDgmShape &shape)
{
    // Saved before fMethod is overwritten, because ConvertHead needs the notation the heads were
    // drawn in.
    const std::int16_t old = shape.fMethod;
    shape.fMethod = doc.Method;
    auto *erd = dynamic_cast<TERDDoc *>(&doc);
    if (auto *box = dynamic_cast<TEntity *>(&shape)) {
        box->fClassPresentation = kPresentationNormal;
        // Both aggregate kinds end as kAggregateClass; every other class type becomes a simple
        // class.
        box->fClassType = box->fClassType == kAggregateClass || box->fClassType == kFusionAggregateClass
                              ? kAggregateClass
                              : kSimpleClass;
        // The display switches are found only in a TERDDoc; in another kind of document the box
        // keeps its own.
        if (erd) {
            box->fShowAttributes = erd->Rec.ShowAttributes;
            box->fShowOperations = erd->Rec.ShowOperations;
            box->fShowProperties = erd->Rec.ShowProperties;
            box->fShowEvents = erd->Rec.ShowEvents;
        }
    } else if (auto *page = dynamic_cast<TPageShape *>(&shape)) {
        page->fStyle = 2;
    } else if (auto *structure = dynamic_cast<TIsA *>(&shape)) {
        const std::int16_t t = structure->fRelationshipType;
        // Types 20, 21 and 22 are kept and the rest become 22, so a structure of type 10 ends as
        // 22 and one of type 21 stays.
        if (t != 20 && t != 21 && t != 22)
            structure->fRelationshipType = 22;
    } else if (auto *line = dynamic_cast<TConnection *>(&shape)) {
        ConvertHead(old, *line, true);
        ConvertHead(old, *line, false);
        if (line->fNode1ID != 0 && line->fNode2ID != 0) {
            const TDgmShape *one = doc.ShapeByID(line->fNode1ID);
            const TDgmShape *two = doc.ShapeByID(line->fNode2ID);
            // A connection between a generalising structure and an entity gets head 23 at the
            // entity's end if the line's position there has a smaller Y than the structure, that
            // is, lies above it. This follows the two ConvertHead calls because it overrides their
            // result.
            if (IsGeneralisingStructure(one) && two && two->Typ == kEntityType && line->PrntNodePos().Y < one->fPos.Y)
                line->fNode2Head = 23;
            if (IsGeneralisingStructure(two) && one && one->Typ == kEntityType && line->ChldNodePos().Y < two->fPos.Y)
                line->fNode1Head = 23;
        }
        // The arrows are computed from the heads, so this has to follow the last change to either
        // head.
        line->CalcArrows(line->fSmoothing);
        // The values 2 to 4 are kept; anything else, such as 0 or 5, is reset to 1. The second end
        // follows the same rule.
        if (line->fNode1Property < 2 || line->fNode1Property > 4)
            line->fNode1Property = 1;
        if (line->fNode2Property < 2 || line->fNode2Property > 4)
            line->fNode2Property = 1;
        // The line's two texts move to the cardinalities of its roles: the display name to the
        // first, the second cardinality to the second. Each is copied before its source is
        // emptied; the other order would lose the text.
        AssignStrBlock(line->fRole1Cardinality, line->DisplayName());
        line->SetDisplayName(std::string());
        AssignStrBlock(line->fRole2Cardinality, line->SecondCardinality());
        line->SetSecondCardinality(std::string());
        line->fFirstTime = true;
    }
    // Comes last, since the type, style and texts set above can change the space the shape takes.
    shape.CalcExtent();
}

void TERDDocumentDefaults::SwitchMethods(TERDDoc &document, TERDCommand &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    document.EnableNotationTools();
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
        // UsedDiagram can return null for a number in the range, and such a number is skipped.
        if (DgmRec *record = document.UsedDiagram(d))
            record->ShowLogical = true;
    }
    document.Head1Default = 1;
    document.Head2Default = 2;
    document.LineStyleDefault = kStylePlain;
    // The shapes are sorted into two lists first, so that all lines can be converted before any
    // node, whatever their order in the document.
    std::vector<TDgmShape *> lines;
    std::vector<TDgmShape *> others;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        (shape->DecendentOfLine() ? lines : others).push_back(shape);
    // Lines go first because ConvertShapeToUML reads the old types of the structures at their
    // ends. Had a structure of type 10 been converted already, it would be 22,
    // IsGeneralisingStructure would say no, and the entity's end would miss its head 23.
    for (TDgmShape *s : lines) {
        if (dynamic_cast<TConnection *>(s))
            ConvertShapeToUML(document, *s);
        else {
            s->fMethod = document.Method;
            s->CalcExtent();
        }
    }
    for (TDgmShape *s : others)
        ConvertShapeToUML(document, *s);
    // Done after both loops, because the extents of the nodes have been recalculated and the line
    // ends have to meet the new outlines.
    ReattachAllNodeLines(command, false);
    // The call is a toggle, so it is made only when the rounded style is on.
    if (document.Rec.RoundedClass)
        document.ToggleRoundedClass();
}
