#include "classmodel/defaults/TERDDocumentDefaults.h"

#include "app/core/AppGlobals.h"
#include "app/dialogs/TFontDlg.h"
#include "classmodel/commands/TERDCommand.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/presentation/TPresentationRulesDlg.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/states/TIsA.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

struct LanguageItem {
    const char *item;
    std::int16_t code;
};
constexpr std::array<LanguageItem, 12> kLanguages{{
    {"Default", 0},
    {"C/C++", 1},
    {"Pascal/Delphi", 2},
    {"Java", 3},
    {"Fortran", 9},
    {"Basic", 10},
    {"SQL", 8},
    {"Visual Basic", 5},
    {"C#", 11},
    {"Ada", 6},
    {"PHP", 4},
    {"REALbasic", 13},
}};

// The pages, in the order they are made.
enum Page { kOperation, kPresentation, kUMLDefaults, kSQLDefaults, kClassDefaults };

// One eighth of an inch in pixels.
constexpr std::int16_t kEighth = 9;
// The grid's size shares its word with the vertical spacing: the horizontal part is one byte.
constexpr int kLargestGridEighths = 28;

struct SizeField {
    QLineEdit *TERDDocumentDefaults::*edit;
    std::int16_t ERDDocRec::*setting;
    std::int16_t minimum;
    std::int16_t maximum;
    MessageNumber message;
};
constexpr std::array<SizeField, 6> kSizes{{
    {&TERDDocumentDefaults::ClassWidth, &ERDDocRec::EntityWidth, 18, 576, 197},
    {&TERDDocumentDefaults::ClassHeight, &ERDDocRec::EntityHeight, 18, 576, 198},
    {&TERDDocumentDefaults::RelationWidth, &ERDDocRec::RelationWidth, 18, 144, 199},
    {&TERDDocumentDefaults::RelationHeight, &ERDDocRec::RelationHeight, 18, 144, 200},
    {&TERDDocumentDefaults::ChildDgmWidth, &ERDDocRec::SubdiagramWidth, 36, 144, 201},
    {&TERDDocumentDefaults::ChildDgmHeight, &ERDDocRec::SubdiagramHeight, 36, 144, 202},
}};

// The class member boxes by kind (attributes, operations, properties, events): "Show", access,
// data type.
constexpr std::array<std::array<const char *, 3>, 4> kMemberBoxes{{
    {"ShowAttributesCheckBox", "ShowAttrDetailsCheckBox", "AttributeDataTypeCheckBox"},
    {"ShowOperationsCheckBox", "ShowOperDetailsCheckBox", "OperationDataTypeCheckBox"},
    {"ShowPropertyCheckBox", "ShowPropertyDetailsCheckBox", "PropertyDataTypeCheckBox"},
    {"ShowEventsCheckBox", "ShowEventDetailsCheckBox", "EventDataTypeCheckBox"},
}};

} // namespace

std::int16_t TERDDocumentDefaults::LanguageCodeOfItem(const std::string &item)
{
    for (const LanguageItem &l : kLanguages) {
        if (item == l.item)
            return l.code;
    }
    return 0;
}

std::string TERDDocumentDefaults::LanguageItemOfCode(std::int16_t code)
{
    for (const LanguageItem &l : kLanguages) {
        if (l.code == code)
            return l.item;
    }
    return "Default";
}

QCheckBox *TERDDocumentDefaults::addBox(QWidget *page, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), page);
    box->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(box);
    fBoxes[name] = box;
    return box;
}

QPushButton *TERDDocumentDefaults::addPanel(QWidget *page, const char *name)
{
    auto *panel = new QPushButton(QStringLiteral("X"), page);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoDefault(false);
    panel->setFixedWidth(40);
    page->layout()->addWidget(panel);
    fPanels[name] = panel;
    connect(panel, &QPushButton::clicked, this, [this, panel] { pickColor(panel); });
    return panel;
}

QCheckBox *TERDDocumentDefaults::Box(const char *name) const
{
    const auto it = fBoxes.find(name);
    return it == fBoxes.end() ? nullptr : it->second;
}

TERDDocumentDefaults::TERDDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ERDDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages);
    auto page = [this](const char *title) {
        auto *w = new QWidget(Pages);
        new QVBoxLayout(w);
        Pages->addTab(w, QString::fromLatin1(title));
        return w;
    };

    QWidget *operation = page("Operation");
    addBox(operation, "AutoEntryCheckBox", "Automatic Dictionary Entry");
    addBox(operation, "PromptForAttributesCheckBox", "Prompt For Properties");
    addBox(operation, "ConfineObjectSizeCheckBox", "Confine Object's Size");
    addBox(operation, "CaseSensitiveCheckBox", "Case Sensitive");
    addBox(operation, "CenterAttachmentsCheckBox", "Center Attachments");
    addBox(operation, "NamesClingToLinesCheckBox", "Names Cling To Lines");
    addBox(operation, "PerpendicularLinesCheckBox", "Perpendicular Lines");
    addBox(operation, "HorizontalLinesCheckBox", "Horizontal Lines");
    addBox(operation, "GlobalRenameCheckBox", "Prompt For Global Rename");
    operation->layout()->addWidget(new QLabel(QStringLiteral("Default Language:"), operation));
    DefaultLanguageComboBox = new QComboBox(operation);
    DefaultLanguageComboBox->setObjectName(QStringLiteral("DefaultLanguageComboBox"));
    for (const LanguageItem &l : kLanguages)
        DefaultLanguageComboBox->addItem(QString::fromLatin1(l.item));
    operation->layout()->addWidget(DefaultLanguageComboBox);
    auto *click = new QGroupBox(QStringLiteral("Doubleclick Entity/Class To:"), operation);
    auto *clickLayout = new QHBoxLayout(click);
    DoubleclickSpecBtn = new QRadioButton(QStringLiteral("Specification"), click);
    DoubleclickSpecBtn->setObjectName(QStringLiteral("DoubleclickSpecBtn"));
    DoubleclickPropertyBtn = new QRadioButton(QStringLiteral("Properties"), click);
    DoubleclickPropertyBtn->setObjectName(QStringLiteral("DoubleclickPropertyBtn"));
    clickLayout->addWidget(DoubleclickSpecBtn);
    clickLayout->addWidget(DoubleclickPropertyBtn);
    operation->layout()->addWidget(click);

    QWidget *presentation = page("Presentation");
    addBox(presentation, "SmoothingCheckBox", "Connection Smoothing");
    addBox(presentation, "DisplayInverseRelationCheckBox", "Display Inverse Relation");
    addBox(presentation, "FullNumberingCheckBox", "Full Numbering");
    addBox(presentation, "AutosizeCheckBox", "Autosize Entities/Classes");
    addBox(presentation, "ConfineRelationCheckBox", "Confine Relation to Diamond");
    auto *sizes = new QGroupBox(QStringLiteral("Size in 1/8\""), presentation);
    auto *sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Width"), sizes), 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Height"), sizes), 0, 2);
    auto sizeRow = [&](int row, const char *caption, QLineEdit *&width, const char *widthName, QLineEdit *&height,
                       const char *heightName) {
        sizeGrid->addWidget(new QLabel(QString::fromLatin1(caption), sizes), row, 0);
        width = new QLineEdit(sizes);
        width->setObjectName(QString::fromLatin1(widthName));
        height = new QLineEdit(sizes);
        height->setObjectName(QString::fromLatin1(heightName));
        sizeGrid->addWidget(width, row, 1);
        sizeGrid->addWidget(height, row, 2);
    };
    sizeRow(1, "Entity/Class:", ClassWidth, "ClassWidth", ClassHeight, "ClassHeight");
    sizeRow(2, "Relation:", RelationWidth, "RelationWidth", RelationHeight, "RelationHeight");
    sizeRow(3, "Subdiagram:", ChildDgmWidth, "ChildDgmWidth", ChildDgmHeight, "ChildDgmHeight");
    presentation->layout()->addWidget(sizes);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid (size in 1/8\"):"), presentation));
    GridSizeEdit = new QSpinBox(presentation);
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridEighths);
    gridRow->addWidget(GridSizeEdit);
    static_cast<QVBoxLayout *>(presentation->layout())->addLayout(gridRow);
    FontButton = new QPushButton(QStringLiteral("Standard Font"), presentation);
    FontButton->setObjectName(QStringLiteral("FontButton"));
    FontButton->setAutoDefault(false);
    presentation->layout()->addWidget(FontButton);
    addBox(presentation, "OpaqueConnectionNamesCheckBox", "Opaque Connection Names");
    addBox(presentation, "ShowLeftJustifiedCheckBox", "Show Members Left Justified");
    addBox(presentation, "ShortLineHeightCheckBox", "Short Member Name Line Height");
    addBox(presentation, "SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number");
    addBox(presentation, "FormatContentsCheckBox", "Format Contents 1.1...Name");
    PresentationRulesBtn = new QPushButton(QStringLiteral("Presentation Rules"), presentation);
    PresentationRulesBtn->setObjectName(QStringLiteral("PresentationRulesBtn"));
    PresentationRulesBtn->setAutoDefault(false);
    CaptionDefaultsBtn = new QPushButton(QStringLiteral("Caption Defaults"), presentation);
    CaptionDefaultsBtn->setObjectName(QStringLiteral("CaptionDefaultsBtn"));
    CaptionDefaultsBtn->setAutoDefault(false);
    presentation->layout()->addWidget(PresentationRulesBtn);
    presentation->layout()->addWidget(CaptionDefaultsBtn);

    QWidget *uml = page("UML Defaults");
    addBox(uml, "ShowNamespaceOnLollipopsCheckBox", "Show Namespace On Lollipops");
    addBox(uml, "ShowClassStereotypeCheckBox", "Show Class Stereotype");
    addBox(uml, "ShowConnectionRoleCardinalityCheckBox", "Show Connection Role Multiplicity");
    addBox(uml, "ShowConnectionRoleExportControlCheckBox", "Show Connection Role Export Control");
    addBox(uml, "ShowConnectionRoleNameCheckBox", "Show Connection Role Name");
    addBox(uml, "ShowConnectionRoleConstraintCheckBox", "Show Connection Role Constraint");
    addBox(uml, "ShowConnectionRoleQualifierCheckBox", "Show Connection Role Qualifier");
    addBox(uml, "ShowConnectionPropertyCheckBox", "Show Connection Role Property");
    addBox(uml, "ShowConnectionStereotypeCheckBox", "Show Connection Stereotype");

    QWidget *sql = page("SQL Defaults");
    auto *keys = new QGroupBox(QStringLiteral("Primary and Foreign Key Notation"), sql);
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
    sql->layout()->addWidget(keys);
    addBox(sql, "TruncateMultiWordDataTypesCheckBox", "Truncate Display of Multiple Word Data Types");
    addBox(sql, "ShowNNCheckBox", "Show NOT NULL as NN in Physical Model");
    addBox(sql, "SQLShowAttributesCheckBox", "Show Attributes");
    addPanel(sql, "SQLAttributeColor");

    QWidget *classes = page("Class Defaults");
    classes->layout()->addWidget(new QLabel(QStringLiteral("Class Members on Diagram"), classes));
    addBox(classes, "ShowAttributesCheckBox", "Show Attributes");
    addPanel(classes, "AttributeColor");
    addBox(classes, "ShowOperationsCheckBox", "Show Operations");
    addPanel(classes, "OperationColor");
    addBox(classes, "ShowPropertyCheckBox", "Show Properties");
    addPanel(classes, "PropertyColor");
    addBox(classes, "ShowEventsCheckBox", "Show Events");
    addPanel(classes, "EventColor");
    classes->layout()->addWidget(new QLabel(QStringLiteral("Details On UML Diagrams"), classes));
    addBox(classes, "ShowAttrDetailsCheckBox", "Show Attribute Access");
    addBox(classes, "ShowOperDetailsCheckBox", "Show Operation Access");
    addBox(classes, "ShowPropertyDetailsCheckBox", "Show Property Access");
    addBox(classes, "ShowEventDetailsCheckBox", "Show Event Access");
    addBox(classes, "AttributeDataTypeCheckBox", "Attribute Data Type");
    addBox(classes, "OperationDataTypeCheckBox", "Operation Signature");
    addBox(classes, "PropertyDataTypeCheckBox", "Property Data Type");
    addBox(classes, "EventDataTypeCheckBox", "Event Data Type");
    auto *explain = new QLabel(
        QStringLiteral("These options determine what class members are displayed and how much detail is presented.  "
                       "To further constrain the presentation of a selected class instance, use the Class Presentation "
                       "dialog.  Presentation rules give you additional control over individual classes or entire "
                       "diagrams of classes with one command. "),
        classes);
    explain->setWordWrap(true);
    classes->layout()->addWidget(explain);

    for (int kind = 0; kind < 4; ++kind) {
        for (int box = 0; box < 3; ++box) {
            connect(Box(kMemberBoxes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(box)]),
                    &QCheckBox::clicked, this, [this, kind, box] { MemberBoxClicked(kind, box); });
        }
    }
    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::clicked, this,
            &TERDDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
    connect(FontButton, &QPushButton::clicked, this, [this] {
        std::int16_t size = fTextSize;
        std::string name = fTextFont;
        if (AskDefaultFont(size, name)) {
            fTextSize = size;
            fTextFont = name;
        }
    });
    connect(PresentationRulesBtn, &QPushButton::clicked, this, [this] {
        if (fDocument)
            ShowPresentationRulesDialog(*fDocument, 1, this);
    });
    connect(CaptionDefaultsBtn, &QPushButton::clicked, this, [this] {
        if (fDocument)
            ShowCaptionDefaults(*fDocument);
    });

    // The pages are as tall as the tallest: the shorter ones keep their controls together at the
    // top instead of spreading them over the page.
    for (int i = 0; i < Pages->count(); ++i)
        if (auto *pageLayout = qobject_cast<QBoxLayout *>(Pages->widget(i)->layout()))
            pageLayout->addStretch(1);

    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        done(1);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

int TERDDocumentDefaults::PanelColor(const QString &name) const
{
    const auto it = fPanels.find(platform::toCp1252(name));
    return it == fPanels.end() ? 0 : it->second->property("paletteIndex").toInt();
}

void TERDDocumentDefaults::SetPanelColor(const QString &name, int index)
{
    const auto it = fPanels.find(platform::toCp1252(name));
    if (it == fPanels.end())
        return;
    QPushButton *panel = it->second;
    panel->setProperty("paletteIndex", index);
    const QColor colour = ToQColor(PaletteSystemColor(index));
    panel->setStyleSheet(QStringLiteral("background-color: %1; color: %1;").arg(colour.name()));
}

void TERDDocumentDefaults::pickColor(QPushButton *panel)
{
    TColorPaletteDlg *raw = nullptr;
    std::unique_ptr<TColorPaletteDlg> palette(CreateDialogForm(raw, this));
    if (palette->exec() == QDialog::Accepted && palette->fColorID >= 1 && palette->fColorID <= 32)
        SetPanelColor(panel->objectName(), palette->fColorID);
}

void TERDDocumentDefaults::Init(TERDDoc &document, TERDCommand &command)
{
    LastError = 0;
    fDocument = &document;
    fCommand = &command;
    const ERDDocRec &rec = document.Rec;
    auto set = [this](const char *name, bool value) {
        if (QCheckBox *box = Box(name))
            box->setChecked(value);
    };
    set("AutoEntryCheckBox", document.AutoEntry);
    set("PromptForAttributesCheckBox", document.AttrPrompts);
    set("ConfineObjectSizeCheckBox", document.ConfineObjects);
    set("CaseSensitiveCheckBox", document.CaseSensitive);
    set("CenterAttachmentsCheckBox", document.CenterAttachments);
    set("NamesClingToLinesCheckBox", document.NamesCling);
    set("PerpendicularLinesCheckBox", document.PerpendicularLines);
    set("HorizontalLinesCheckBox", document.HorizontalLines);
    set("GlobalRenameCheckBox", document.PromptGlobalRename);
    DefaultLanguageComboBox->setCurrentText(QString::fromLatin1(LanguageItemOfCode(document.DefaultLanguage).c_str()));
    DoubleclickSpecBtn->setChecked(document.DoubleClickDescriptions);
    DoubleclickPropertyBtn->setChecked(!document.DoubleClickDescriptions);

    set("SmoothingCheckBox", document.Smoothing);
    set("DisplayInverseRelationCheckBox", rec.DisplayInverseRelations);
    set("FullNumberingCheckBox", document.FullNumbering);
    set("AutosizeCheckBox", rec.AutoSizeEntities);
    set("ConfineRelationCheckBox", rec.ConfineRelations);
    for (const SizeField &size : kSizes)
        (this->*size.edit)->setText(QString::number(rec.*size.setting / kEighth));
    GridSizeEdit->setValue(std::clamp((document.GridSize & 0xFF) / kEighth, 1, kLargestGridEighths));
    set("OpaqueConnectionNamesCheckBox", document.OpaqueLineNames);
    set("ShowLeftJustifiedCheckBox", rec.ShowClassLeftJustified);
    set("ShortLineHeightCheckBox", rec.ShortLineHeight);
    set("SortContentsByDiagramNumberCheckBox", document.SortContentsByDiagramNumber);
    set("FormatContentsCheckBox", document.FormatContents);
    SortContentsByDiagramNumberCheckBoxClick();

    set("ShowNamespaceOnLollipopsCheckBox", rec.ShowNamespaceOnLollipops);
    set("ShowClassStereotypeCheckBox", rec.ShowClassStereotype);
    set("ShowConnectionRoleCardinalityCheckBox", rec.ShowConnectionRoleCardinality);
    set("ShowConnectionRoleExportControlCheckBox", rec.ShowConnectionRoleExportControl);
    set("ShowConnectionRoleNameCheckBox", rec.ShowConnectionRoleName);
    set("ShowConnectionRoleConstraintCheckBox", rec.ShowConnectionRoleConstraint);
    set("ShowConnectionRoleQualifierCheckBox", rec.ShowConnectionRoleQualifier);
    set("ShowConnectionPropertyCheckBox", rec.ShowConnectionRoleProperty);
    set("ShowConnectionStereotypeCheckBox", rec.ShowConnectionStereotype);

    AsterikRadioButton->setChecked(rec.SQLKeyNotation == 1);
    PKFKRadioButton->setChecked(rec.SQLKeyNotation == 2);
    KeyIconsRadioButton->setChecked(rec.SQLKeyNotation == 3);
    set("TruncateMultiWordDataTypesCheckBox", rec.TruncateMultiWordDataTypes);
    set("ShowNNCheckBox", rec.ShowNotNullAfterDataType);
    set("SQLShowAttributesCheckBox", rec.ShowAttributes);
    SetPanelColor(QStringLiteral("SQLAttributeColor"), rec.AttributeColor);

    set("ShowAttributesCheckBox", rec.ShowAttributes);
    set("ShowOperationsCheckBox", rec.ShowOperations);
    set("ShowPropertyCheckBox", rec.ShowProperties);
    set("ShowEventsCheckBox", rec.ShowEvents);
    SetPanelColor(QStringLiteral("AttributeColor"), rec.AttributeColor);
    SetPanelColor(QStringLiteral("OperationColor"), rec.OperationColor);
    SetPanelColor(QStringLiteral("PropertyColor"), rec.PropertyColor);
    SetPanelColor(QStringLiteral("EventColor"), rec.EventColor);
    set("ShowAttrDetailsCheckBox", rec.ShowClassAttrDetails);
    set("ShowOperDetailsCheckBox", rec.ShowClassOperDetails);
    set("ShowPropertyDetailsCheckBox", rec.ShowClassPropertyDetails);
    set("ShowEventDetailsCheckBox", rec.ShowClassEventDetails);
    set("AttributeDataTypeCheckBox", rec.ShowAttributeDataType);
    set("OperationDataTypeCheckBox", rec.ShowOperationSignature);
    set("PropertyDataTypeCheckBox", rec.ShowPropertyDataType);
    set("EventDataTypeCheckBox", rec.ShowEventDataType);

    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
    fOldDisplayInverseRelations = rec.DisplayInverseRelations;
    fOldConfineRelations = rec.ConfineRelations;
    fOldConfineObjects = document.ConfineObjects;

    const bool uml = document.Method == Notation::UML;
    Pages->setTabVisible(kSQLDefaults, !uml);
    Pages->setTabVisible(kUMLDefaults, uml);
    Pages->setTabVisible(kClassDefaults, uml);
}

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

void TERDDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

void TERDDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TERDDoc &doc = *fDocument;
    ERDDocRec &rec = doc.Rec;
    auto on = [this](const char *name) { return Box(name)->isChecked(); };
    doc.BumpChangeCount();
    doc.DoubleClickDescriptions = DoubleclickSpecBtn->isChecked();
    doc.AutoEntry = on("AutoEntryCheckBox");
    doc.AttrPrompts = on("PromptForAttributesCheckBox");
    doc.FullNumbering = on("FullNumberingCheckBox");
    doc.ConfineObjects = on("ConfineObjectSizeCheckBox");
    doc.PromptGlobalRename = on("GlobalRenameCheckBox");
    doc.CenterAttachments = on("CenterAttachmentsCheckBox");
    doc.NamesCling = on("NamesClingToLinesCheckBox");
    doc.PerpendicularLines = on("PerpendicularLinesCheckBox");
    doc.HorizontalLines = on("HorizontalLinesCheckBox");
    doc.CaseSensitive = on("CaseSensitiveCheckBox");
    doc.DefaultLanguage = LanguageCodeOfItem(platform::toCp1252(DefaultLanguageComboBox->currentText()));
    if (doc.DefaultLanguage != 0)
        CurrentLanguage = doc.DefaultLanguage;
    doc.OpaqueLineNames = on("OpaqueConnectionNamesCheckBox");
    if (on("DisplayInverseRelationCheckBox") != fOldDisplayInverseRelations)
        doc.ToggleInverseRelations();
    rec.ConfineRelations = on("ConfineRelationCheckBox");
    rec.AutoSizeEntities = on("AutosizeCheckBox");
    if (on("SmoothingCheckBox") != doc.Smoothing)
        doc.ToggleSmoothing();
    doc.GridSize = static_cast<std::int16_t>(std::clamp(GridSizeEdit->value(), 1, kLargestGridEighths) * kEighth);

    MessageNumber refused = 0;
    bool sizesChanged = false;
    for (const SizeField &size : kSizes) {
        std::int16_t value = 0;
        if (!ParseSmallInt(platform::toCp1252((this->*size.edit)->text()), value))
            continue;
        if (value > 32766 / kEighth || value < -32766 / kEighth) {
            refused = size.message;
            continue;
        }
        LastError = 0;
        bool changed = false;
        const std::int16_t stored = CheckRangeValue(rec.*size.setting, static_cast<std::int16_t>(value * kEighth),
                                                    size.minimum, changed, size.message, size.maximum);
        if (LastError != 0) {
            refused = LastError;
            continue;
        }
        rec.*size.setting = stored;
        sizesChanged = sizesChanged || changed;
    }
    LastError = refused;

    if (fTextFont != doc.fDocInfo.WindowsStdTextFont || fTextSize != doc.fDocInfo.WindowsStdTextSize) {
        doc.fDocInfo.WindowsStdTextFont = fTextFont;
        doc.fDocInfo.WindowsStdTextSize = fTextSize;
        RefitAllShapeText(*fCommand);
    }
    if (doc.ConfineObjects != fOldConfineObjects || (doc.ConfineObjects && sizesChanged)
        || rec.ConfineRelations != fOldConfineRelations || rec.DisplayInverseRelations != fOldDisplayInverseRelations)
        ResizeShapesToDefaults(*fCommand);
    rec.ShowClassLeftJustified = on("ShowLeftJustifiedCheckBox");
    doc.SortContentsByDiagramNumber = on("SortContentsByDiagramNumberCheckBox");
    doc.FormatContents = on("FormatContentsCheckBox");
    if (doc.Method == Notation::UML) {
        rec.ShowNamespaceOnLollipops = on("ShowNamespaceOnLollipopsCheckBox");
        rec.ShowClassStereotype = on("ShowClassStereotypeCheckBox");
        rec.ShowConnectionRoleCardinality = on("ShowConnectionRoleCardinalityCheckBox");
        rec.ShowConnectionRoleExportControl = on("ShowConnectionRoleExportControlCheckBox");
        rec.ShowConnectionRoleName = on("ShowConnectionRoleNameCheckBox");
        rec.ShowConnectionRoleConstraint = on("ShowConnectionRoleConstraintCheckBox");
        rec.ShowConnectionRoleQualifier = on("ShowConnectionRoleQualifierCheckBox");
        rec.ShowConnectionRoleProperty = on("ShowConnectionPropertyCheckBox");
        rec.ShowConnectionStereotype = on("ShowConnectionStereotypeCheckBox");
    }
    if (doc.Method == Notation::InformationEngineering) {
        rec.SQLKeyNotation = PKFKRadioButton->isChecked() ? 2 : KeyIconsRadioButton->isChecked() ? 3 : 1;
        rec.TruncateMultiWordDataTypes = on("TruncateMultiWordDataTypesCheckBox");
        rec.ShowNotNullAfterDataType = on("ShowNNCheckBox");
        rec.ShowAttributes = on("SQLShowAttributesCheckBox");
        rec.AttributeColor = static_cast<std::int16_t>(PanelColor(QStringLiteral("SQLAttributeColor")));
        doc.ApplyAttributeDisplay();
    }
    rec.ShortLineHeight = on("ShortLineHeightCheckBox");
    if (doc.Method == Notation::UML) {
        rec.ShowAttributes = on("ShowAttributesCheckBox");
        rec.ShowOperations = on("ShowOperationsCheckBox");
        rec.ShowProperties = on("ShowPropertyCheckBox");
        rec.ShowEvents = on("ShowEventsCheckBox");
        rec.AttributeColor = static_cast<std::int16_t>(PanelColor(QStringLiteral("AttributeColor")));
        rec.OperationColor = static_cast<std::int16_t>(PanelColor(QStringLiteral("OperationColor")));
        rec.PropertyColor = static_cast<std::int16_t>(PanelColor(QStringLiteral("PropertyColor")));
        rec.EventColor = static_cast<std::int16_t>(PanelColor(QStringLiteral("EventColor")));
        rec.ShowClassAttrDetails = on("ShowAttrDetailsCheckBox");
        rec.ShowClassOperDetails = on("ShowOperDetailsCheckBox");
        rec.ShowClassPropertyDetails = on("ShowPropertyDetailsCheckBox");
        rec.ShowClassEventDetails = on("ShowEventDetailsCheckBox");
        rec.ShowAttributeDataType = on("AttributeDataTypeCheckBox");
        rec.ShowOperationSignature = on("OperationDataTypeCheckBox");
        rec.ShowPropertyDataType = on("PropertyDataTypeCheckBox");
        rec.ShowEventDataType = on("EventDataTypeCheckBox");
        doc.ApplyDisplaySettings();
    }
    if (LastError != 0)
        ShowLastError();
    doc.BumpChangeCount();
    fCommand->RedrawView();
}

namespace {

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
    std::int16_t &head = first ? line.fNode1Head : line.fNode2Head;
    std::int16_t &other = first ? line.fNode2Head : line.fNode1Head;
    switch (head) {
    case 2:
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
        if (method == Notation::OMT) {
            head = 1;
            other = 11;
        } else {
            head = method == Notation::Booch ? 11 : 1;
        }
        break;
    case 10:
        if (method == Notation::OMT) {
            head = 1;
            other = 24;
        } else {
            head = method == Notation::Booch ? 24 : 1;
        }
        break;
    case 11:
        break;
    case 24:
        if (first)
            head = 1;
        break;
    default:
        head = 1;
        break;
    }
}

} // namespace

void ConvertShapeToUML(TMultiDoc &doc, TDgmShape &shape)
{
    const std::int16_t old = shape.fMethod;
    shape.fMethod = doc.Method;
    auto *erd = dynamic_cast<TERDDoc *>(&doc);
    if (auto *box = dynamic_cast<TEntity *>(&shape)) {
        box->fClassPresentation = kPresentationNormal;
        box->fClassType = box->fClassType == kAggregateClass || box->fClassType == kFusionAggregateClass
                              ? kAggregateClass
                              : kSimpleClass;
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
        if (t != 20 && t != 21 && t != 22)
            structure->fRelationshipType = 22;
    } else if (auto *line = dynamic_cast<TConnection *>(&shape)) {
        ConvertHead(old, *line, true);
        ConvertHead(old, *line, false);
        if (line->fNode1ID != 0 && line->fNode2ID != 0) {
            const TDgmShape *one = doc.ShapeByID(line->fNode1ID);
            const TDgmShape *two = doc.ShapeByID(line->fNode2ID);
            if (IsGeneralisingStructure(one) && two && two->Typ == kEntityType && line->PrntNodePos().Y < one->fPos.Y)
                line->fNode2Head = 23;
            if (IsGeneralisingStructure(two) && one && one->Typ == kEntityType && line->ChldNodePos().Y < two->fPos.Y)
                line->fNode1Head = 23;
        }
        line->CalcArrows(line->fSmoothing);
        if (line->fNode1Property < 2 || line->fNode1Property > 4)
            line->fNode1Property = 1;
        if (line->fNode2Property < 2 || line->fNode2Property > 4)
            line->fNode2Property = 1;
        AssignStrBlock(line->fRole1Cardinality, line->DisplayName());
        line->SetDisplayName(std::string());
        AssignStrBlock(line->fRole2Cardinality, line->SecondCardinality());
        line->SetSecondCardinality(std::string());
        line->fFirstTime = true;
    }
    shape.CalcExtent();
}

void TERDDocumentDefaults::SwitchMethods(TERDDoc &document, TERDCommand &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    document.EnableNotationTools();
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
        if (DgmRec *record = document.UsedDiagram(d))
            record->ShowLogical = true;
    }
    document.Head1Default = 1;
    document.Head2Default = 2;
    document.LineStyleDefault = kStylePlain;
    std::vector<TDgmShape *> lines;
    std::vector<TDgmShape *> others;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        (shape->DecendentOfLine() ? lines : others).push_back(shape);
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
    ReattachAllNodeLines(command, false);
    if (document.Rec.RoundedClass)
        document.ToggleRoundedClass();
}
