#include "classmodel/dialogs/TUMLClassAttributes.h"

#include "classmodel/dialogs/ClassInterfaceEdits.h"
#include "classmodel/dialogs/ClassValues.h"
#include "classmodel/dialogs/ERDPropertyHost.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/classes/TEntity.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t kAdaLanguage = 6;
constexpr std::size_t kAdaNameLimit = 89;
constexpr MessageNumber kClassNameTooLong = 2775;
constexpr MessageNumber kSetClassProperties = 2795;
constexpr std::int16_t kExternalProperty = 9;
constexpr int kDetailsResult = 2;
constexpr int kPresentationResult = 3;
const std::string kDefaultFromPackage = "DefaultFromPackage";

struct TypeItem {
    const char *Caption;
    std::int16_t Code;
};

constexpr std::array<TypeItem, 10> kTypes = {{{"Simple Class", kSimpleClass},
                                              {"Parameterized Class", kParameterizedClass},
                                              {"Aggregate Class", kAggregateClass},
                                              {"Meta Class", kMetaClass},
                                              {"Utility Class", kUtilityClass},
                                              {"Interface", kInterfaceClass},
                                              {"Component", kComponentClass},
                                              {"Form", kFormClass},
                                              {"Active", kActiveClass},
                                              {"UML Component", kUMLComponentClass}}};

constexpr std::array<const char *, 10> kProperties = {"Undefined", "Static",  "Virtual",   "Friend",   "Abstract",
                                                      "Leaf",      "Private", "Container", "External", "Struct"};

// The buttons of each group with the code each stands for.
constexpr std::array<const char *, 4> kExportControls = {"Public", "Protected", "Private", "Implementation"};
constexpr std::array<const char *, 4> kConcurrencies = {"Sequential", "Guarded", "Active", "Synchronous"};
constexpr std::array<std::int16_t, 4> kConcurrencyCodes = {1, 2, 4, 3};
constexpr std::array<const char *, 2> kPersistences = {"Persistent", "Transient"};

int typeRow(std::int16_t code)
{
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i].Code == code)
            return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
int checkedButton(const std::array<QRadioButton *, N> &buttons)
{
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// The detail field number of a label ("Alias", "Constraint", "Property"); 0 for none.
int detailNumber(const std::string &label)
{
    for (int n = 1; n <= 62; ++n)
        if (DetailFieldLabel(n) == label)
            return n;
    return 0;
}

std::string detailOf(TDataDoc &dictionary, std::int32_t id, const char *label)
{
    const int number = detailNumber(label);
    return number == 0 ? std::string() : GetEntryDetailValue(dictionary, id, number);
}

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

} // namespace

TUMLClassAttributes::TUMLClassAttributes(ERDPropertyHost &host, TEntity &entity, std::int16_t language, QWidget *parent)
    : ClassDialogBase(host, entity, QStringLiteral("Class Properties"), parent), Entity(entity),
      fAda(language == kAdaLanguage), fNewInterfaces(std::make_unique<InterfaceRec>())
{
    setObjectName(QStringLiteral("UMLClassAttributes"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(makeGeneralPage(), QStringLiteral("General"));
    PageControl->addTab(makeSpecificPage(), QStringLiteral("Specific"));
    PageControl->addTab(makeInterfacesPage(), QStringLiteral("Interfaces"));
    Body()->addWidget(PageControl);
    QHBoxLayout *buttons = FinishForm();
    DetailsBtn = new QPushButton(QStringLiteral("Details"), this);
    DetailsBtn->setObjectName(QStringLiteral("DetailsBtn"));
    PresentationBtn = new QPushButton(QStringLiteral("Presentation"), this);
    PresentationBtn->setObjectName(QStringLiteral("PresentationBtn"));
    buttons->insertWidget(0, DetailsBtn);
    buttons->insertWidget(1, PresentationBtn);
    connect(DetailsBtn, &QPushButton::clicked, this, [this] { DetailsBtnClick(); });
    connect(PresentationBtn, &QPushButton::clicked, this, [this] { PresentationBtnClick(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl->currentWidget() == InterfacesPage)
            InterfaceComboBox->setFocus();
    });

    // Opening.
    NotInCodeLabel->setVisible(fAda);
    fDataDoc = CurrentDictionary();
    OpenNames();
    ReadClassValues(Entity, Host.Old);
    const bool hasEntry = fDataDoc && !Host.Old.EntryName.empty() && fDataDoc->FindEntryID(Host.Old.EntryName) != 0;
    DetailsBtn->setEnabled(hasEntry);
    PresentationBtn->setEnabled(hasEntry);
    StereotypesButton->setEnabled(Host.DictionaryOpen() && Host.CanChooseStereotype());

    if (fAda) {
        std::string name = Host.Old.EntryName;
        if (name.empty() || name.back() == ':') {
            name += kDefaultFromPackage;
        } else if (StripNamespacePrefix(name).size() > kAdaNameLimit) {
            name = name.substr(0, std::min<std::size_t>(name.size(), 109));
            LastError = kClassNameTooLong;
            ShowLastError();
            LastError = 0;
        }
        EntryName->lineEdit()->setMaxLength(std::max(static_cast<int>(kAdaNameLimit), static_cast<int>(name.size())));
        fFirstTimeEdit = false;
        EntryName->setEditText(platform::fromCp1252(name));
        PageControl->setTabVisible(PageControl->indexOf(SpecificPage), false);
        PageControl->setTabVisible(PageControl->indexOf(InterfacesPage), false);
    } else {
        PackageLabel->setVisible(false);
        PackageEdit->setVisible(false);
    }

    SetEditText(ParametersMemo, Host.Old.ClassParameters);
    (Host.Old.FormalParameter ? FormalBtn : ActualBtn)->setChecked(true);
    const int property = Host.Old.ClassProperty - 1;
    PropertyListBox->setCurrentRow(property >= 0 && property < PropertyListBox->count() ? property : -1);
    TypeListBox->setCurrentRow(typeRow(Host.Old.ClassType));
    TypeListBoxClick();

    MultiplicityEdit->setValue(std::clamp<int>(Host.Old.Multiplicity, 0, 32000));
    fillDiagramList();

    auto interfaces = std::make_shared<InterfaceRec>();
    Entity.GetInterfaceRec(*interfaces);
    *fNewInterfaces = *interfaces;
    Host.Old.Interfaces = std::move(interfaces);
    Host.LineEndsToDetach().Clear();
    if (Host.DictionaryOpen() && !fAda)
        fillInterfaces();
    else
        PageControl->setTabVisible(PageControl->indexOf(InterfacesPage), false);
    fillPorts();

    for (std::size_t i = 0; i < ExportControl.size(); ++i)
        ExportControl[i]->setChecked(Host.Old.ExportControl == static_cast<std::int16_t>(i + 1));
    for (std::size_t i = 0; i < Concurrency.size(); ++i)
        Concurrency[i]->setChecked(Host.Old.Concurrency == kConcurrencyCodes[i]);
    for (std::size_t i = 0; i < Persistence.size(); ++i)
        Persistence[i]->setChecked(Host.Old.Persistence == static_cast<std::int16_t>(i + 1));
    SetEditText(OtherPropertiesMemo, Host.Old.ClassCardinality);
    SetEditText(PackageEdit, Host.Old.ClassSpace);
    StereotypeLabel->setText(Host.Old.Stereotype.empty() ? QStringLiteral("None")
                                                         : platform::fromCp1252(Host.Old.Stereotype));

    FinishOpening();
    PageControl->setCurrentWidget(GeneralPage);
    if (fAda)
        PackageEdit->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (fAda)
        Timer1->start();
}

TUMLClassAttributes::~TUMLClassAttributes() = default;

QWidget *TUMLClassAttributes::makeGeneralPage()
{
    GeneralPage = new QWidget(this);
    GeneralPage->setObjectName(QStringLiteral("GeneralPage"));
    auto *layout = new QVBoxLayout(GeneralPage);
    auto *form = new QFormLayout;
    AddNameRows(form);
    EntryName->setParent(GeneralPage);
    DDSpeedButton->setParent(GeneralPage);
    DisplayName->setParent(GeneralPage);
    auto *stereotypeRow = new QHBoxLayout;
    StereotypeLabel = new QLabel(QStringLiteral("None"), GeneralPage);
    StereotypeLabel->setObjectName(QStringLiteral("StereotypeLabel"));
    StereotypesButton = new QPushButton(QStringLiteral("Stereotypes"), GeneralPage);
    StereotypesButton->setObjectName(QStringLiteral("StereotypesButton"));
    stereotypeRow->addWidget(StereotypeLabel, 1);
    stereotypeRow->addWidget(StereotypesButton);
    form->addRow(QStringLiteral("Stereotype:"), stereotypeRow);
    layout->addLayout(form);

    auto *lists = new QGridLayout;
    TypeListBox = makeList(GeneralPage, "TypeListBox");
    for (const TypeItem &item : kTypes)
        TypeListBox->addItem(QString::fromLatin1(item.Caption));
    PropertyListBox = makeList(GeneralPage, "PropertyListBox");
    for (const char *item : kProperties)
        PropertyListBox->addItem(QString::fromLatin1(item));
    DgmListBox = makeList(GeneralPage, "DgmListBox");
    lists->addWidget(new QLabel(QStringLiteral("Type:"), GeneralPage), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Property:"), GeneralPage), 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Child Diagram:"), GeneralPage), 0, 2);
    lists->addWidget(TypeListBox, 1, 0);
    lists->addWidget(PropertyListBox, 1, 1);
    lists->addWidget(DgmListBox, 1, 2);
    layout->addLayout(lists);

    auto *parameters = new QGridLayout;
    ParametersLabel = new QLabel(QStringLiteral("Parameters:"), GeneralPage);
    ParametersMemo = new QLineEdit(GeneralPage);
    ParametersMemo->setObjectName(QStringLiteral("ParametersMemo"));
    ParametersMemo->setMaxLength(225);
    FormalBtn = new QRadioButton(QStringLiteral("Formal"), GeneralPage);
    FormalBtn->setObjectName(QStringLiteral("FormalBtn"));
    ActualBtn = new QRadioButton(QStringLiteral("Actual"), GeneralPage);
    ActualBtn->setObjectName(QStringLiteral("ActualBtn"));
    LinebreakLabel = new QLabel(QStringLiteral("Force linebreaks with | character"), GeneralPage);
    NotInCodeLabel = new QLabel(QStringLiteral("(Not In Code)"), GeneralPage);
    parameters->addWidget(ParametersLabel, 0, 0);
    parameters->addWidget(ParametersMemo, 0, 1, 1, 3);
    parameters->addWidget(FormalBtn, 1, 1);
    parameters->addWidget(ActualBtn, 1, 2);
    parameters->addWidget(NotInCodeLabel, 1, 3);
    parameters->addWidget(LinebreakLabel, 2, 1, 1, 3);
    layout->addLayout(parameters);

    auto *package = new QHBoxLayout;
    PackageLabel = new QLabel(QStringLiteral("Package Name:"), GeneralPage);
    PackageEdit = new QLineEdit(GeneralPage);
    PackageEdit->setObjectName(QStringLiteral("PackageEdit"));
    PackageEdit->setMaxLength(225);
    PackageEdit->installEventFilter(this);
    package->addWidget(PackageLabel);
    package->addWidget(PackageEdit, 1);
    layout->addLayout(package);

    connect(StereotypesButton, &QPushButton::clicked, this, [this] { StereotypesButtonClick(); });
    connect(TypeListBox, &QListWidget::itemClicked, this, [this] { TypeListBoxClick(); });
    connect(DgmListBox, &QListWidget::itemClicked, this, [this] { DgmListBoxClick(); });
    connect(PackageEdit, &QLineEdit::textEdited, this, [this] { PackageEditChange(); });
    return GeneralPage;
}

QWidget *TUMLClassAttributes::makeSpecificPage()
{
    SpecificPage = new QWidget(this);
    SpecificPage->setObjectName(QStringLiteral("SpecificPage"));
    auto *layout = new QHBoxLayout(SpecificPage);

    // The port editor.
    auto *ports = new QGroupBox(QStringLiteral("Ports"), SpecificPage);
    auto *portLayout = new QVBoxLayout(ports);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Port Name:"), ports));
    PortNameEdit = new QLineEdit(ports);
    PortNameEdit->setObjectName(QStringLiteral("PortNameEdit"));
    PortNameEdit->setMaxLength(50);
    nameRow->addWidget(PortNameEdit, 1);
    portLayout->addLayout(nameRow);
    auto *location = new QGroupBox(QStringLiteral("Port Location"), ports);
    auto *grid = new QGridLayout(location);
    // Top and bottom rows across, left and right columns down, around the class.
    const int cells[12][2] = {{0, 1}, {0, 2}, {0, 3}, {4, 1}, {4, 2}, {4, 3},
                              {1, 0}, {2, 0}, {3, 0}, {1, 4}, {2, 4}, {3, 4}};
    const auto &captions = PortPositionCaptions();
    for (std::size_t i = 0; i < PortLocation.size(); ++i) {
        PortLocation[i] = new QRadioButton(QString::fromLatin1(captions[i]), location);
        PortLocation[i]->setObjectName(QStringLiteral("PortLocation%1").arg(i + 1));
        grid->addWidget(PortLocation[i], cells[i][0], cells[i][1]);
        connect(PortLocation[i], &QRadioButton::clicked, this, [this] { ChangePortClick(); });
    }
    auto *classMark = new QLabel(QStringLiteral("Class"), location);
    classMark->setAlignment(Qt::AlignCenter);
    classMark->setFrameShape(QFrame::Box);
    grid->addWidget(classMark, 1, 1, 3, 3);
    portLayout->addWidget(location);
    auto *sides = new QGroupBox(QStringLiteral("Name Side"), ports);
    auto *sideLayout = new QHBoxLayout(sides);
    NameSideFirst = new QRadioButton(QStringLiteral("Left"), sides);
    NameSideFirst->setObjectName(QStringLiteral("NameSideFirst"));
    NameSideSecond = new QRadioButton(QStringLiteral("Right"), sides);
    NameSideSecond->setObjectName(QStringLiteral("NameSideSecond"));
    sideLayout->addWidget(NameSideFirst);
    sideLayout->addWidget(NameSideSecond);
    portLayout->addWidget(sides);
    PortListBox = makeList(ports, "PortListBox");
    portLayout->addWidget(PortListBox);
    auto *portButtons = new QHBoxLayout;
    AddPortBtn = new QPushButton(QStringLiteral("Add"), ports);
    AddPortBtn->setObjectName(QStringLiteral("AddPortBtn"));
    RemovePortBtn = new QPushButton(QStringLiteral("Remove"), ports);
    RemovePortBtn->setObjectName(QStringLiteral("RemovePortBtn"));
    portButtons->addWidget(AddPortBtn);
    portButtons->addWidget(RemovePortBtn);
    portLayout->addLayout(portButtons);
    layout->addWidget(ports);
    connect(AddPortBtn, &QPushButton::clicked, this, [this] { AddPortBtnClick(); });
    connect(RemovePortBtn, &QPushButton::clicked, this, [this] { RemovePortBtnClick(); });
    connect(PortListBox, &QListWidget::itemClicked, this, [this] { PortListBoxClick(); });

    // Multiplicity and the non-graphic properties.
    auto *right = new QVBoxLayout;
    auto *multiplicityRow = new QHBoxLayout;
    multiplicityRow->addWidget(new QLabel(QStringLiteral("Multiplicity:"), SpecificPage));
    MultiplicityEdit = new QSpinBox(SpecificPage);
    MultiplicityEdit->setObjectName(QStringLiteral("MultiplicityEdit"));
    MultiplicityEdit->setRange(0, 32000);
    multiplicityRow->addWidget(MultiplicityEdit);
    right->addLayout(multiplicityRow);
    auto *nonGraphic = new QGroupBox(QStringLiteral("Non-Graphic Properties"), SpecificPage);
    auto *ngLayout = new QVBoxLayout(nonGraphic);
    ngLayout->addWidget(new QLabel(QStringLiteral("Other Properties:"), nonGraphic));
    OtherPropertiesMemo = new QLineEdit(nonGraphic);
    OtherPropertiesMemo->setObjectName(QStringLiteral("OtherPropertiesMemo"));
    OtherPropertiesMemo->setMaxLength(200);
    ngLayout->addWidget(OtherPropertiesMemo);
    auto group = [&](const QString &caption, const char *prefix, auto &buttons, const auto &captions) {
        auto *box = new QGroupBox(caption, nonGraphic);
        auto *boxLayout = new QVBoxLayout(box);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
            buttons[i]->setObjectName(QString::fromLatin1(prefix) + QString::number(i + 1));
            boxLayout->addWidget(buttons[i]);
        }
        ngLayout->addWidget(box);
    };
    group(QStringLiteral("Export Control"), "ExportControl", ExportControl, kExportControls);
    group(QStringLiteral("Concurrency"), "Concurrency", Concurrency, kConcurrencies);
    group(QStringLiteral("Persistence"), "Persistence", Persistence, kPersistences);
    right->addWidget(nonGraphic);
    layout->addLayout(right);
    return SpecificPage;
}

QWidget *TUMLClassAttributes::makeInterfacesPage()
{
    InterfacesPage = new QWidget(this);
    InterfacesPage->setObjectName(QStringLiteral("InterfacesPage"));
    auto *layout = new QVBoxLayout(InterfacesPage);
    InterfaceComboBox = new QComboBox(InterfacesPage);
    InterfaceComboBox->setObjectName(QStringLiteral("InterfaceComboBox"));
    InterfaceComboBox->setEditable(true);
    InterfaceComboBox->setInsertPolicy(QComboBox::NoInsert);
    InterfaceComboBox->lineEdit()->setMaxLength(100);
    InterfaceComboBox->lineEdit()->installEventFilter(this);
    layout->addWidget(InterfaceComboBox);
    auto *row = new QHBoxLayout;
    InterfaceListBox = makeList(InterfacesPage, "InterfaceListBox");
    InterfaceListBox->installEventFilter(this);
    row->addWidget(InterfaceListBox, 1);
    auto *buttons = new QVBoxLayout;
    AddInterfaceBtn = new QPushButton(QStringLiteral("Add"), InterfacesPage);
    AddInterfaceBtn->setObjectName(QStringLiteral("AddInterfaceBtn"));
    RemoveInterfaceBtn = new QPushButton(QStringLiteral("Remove"), InterfacesPage);
    RemoveInterfaceBtn->setObjectName(QStringLiteral("RemoveInterfaceBtn"));
    DefineBtn = new QPushButton(QStringLiteral("Define"), InterfacesPage);
    DefineBtn->setObjectName(QStringLiteral("DefineBtn"));
    buttons->addWidget(AddInterfaceBtn);
    buttons->addWidget(RemoveInterfaceBtn);
    buttons->addWidget(DefineBtn);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Changes to dictionary are not undoable."), InterfacesPage));
    connect(AddInterfaceBtn, &QPushButton::clicked, this, [this] { AddInterfaceBtnClick(); });
    connect(RemoveInterfaceBtn, &QPushButton::clicked, this, [this] { RemoveInterfaceBtnClick(); });
    connect(DefineBtn, &QPushButton::clicked, this, [this] { DefineBtnClick(); });
    connect(InterfaceListBox, &QListWidget::itemClicked, this, [this] { InterfaceListBoxClick(); });
    connect(InterfaceListBox, &QListWidget::itemDoubleClicked, this, [this] { DefineBtnClick(); });
    connect(InterfaceComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { InterfaceComboBoxChange(); });
    return InterfacesPage;
}

void TUMLClassAttributes::fillDiagramList()
{
    DgmListBox->clear();
    DgmListBox->addItem(QStringLiteral("None"));
    DgmListBox->addItem(QStringLiteral("New Diagram"));
    DgmListBox->setCurrentRow(0);
    TMultiDoc *doc = Host.Doc;
    if (!doc)
        return;
    std::int16_t d = 0;
    while (doc->NextUsedDiagram(d)) {
        if (d == doc->CurrentLevel)
            continue;
        DgmListBox->addItem(platform::fromCp1252(doc->UsedDiagram(d)->DiagramTitle));
        if (Host.Old.ExplosionKind != 0 && Host.Old.ExplosionTarget == d)
            DgmListBox->setCurrentRow(DgmListBox->count() - 1);
    }
}

void TUMLClassAttributes::FillNameList()
{
    const QString text = EntryName->currentText();
    const bool kept = fFirstTimeEdit;
    fFirstTimeEdit = false;
    const int row = TypeListBox->currentRow();
    const std::int16_t code = row >= 0 ? kTypes[static_cast<std::size_t>(row)].Code : 0;
    if (fAda) {
        EntryName->clear();
        FillPackageNameCombo(EntryName);
    } else if (code == kUMLComponentClass) {
        // The list the previous type filled stays.
    } else {
        const std::uint32_t kinds = code == kInterfaceClass   ? entrykind::Interface
                                    : code == kComponentClass ? entrykind::Component
                                    : code == kFormClass      ? entrykind::Form
                                                              : entrykind::ClassLike;
        EntryName->clear();
        FillEntryNameList(kinds, EntryName);
    }
    EntryName->setEditText(text);
    fFirstTimeEdit = kept;
}

void TUMLClassAttributes::TypeListBoxClick()
{
    FillNameList();
    const int row = TypeListBox->currentRow();
    const std::int16_t code = row >= 0 ? kTypes[static_cast<std::size_t>(row)].Code : 0;
    std::string &stereotype = Host.New.Stereotype;
    if (code == kInterfaceClass) {
        if (stereotype.empty() || stereotype == "form")
            stereotype = "interface";
    } else if (code == kFormClass) {
        if (stereotype.empty() || stereotype == "interface")
            stereotype = "form";
    } else if (stereotype == "form" || stereotype == "interface") {
        stereotype.clear();
    }
    StereotypeLabel->setText(stereotype.empty() ? QStringLiteral("None") : platform::fromCp1252(stereotype));
    const bool parameterized = code == kParameterizedClass;
    for (QWidget *w :
         std::initializer_list<QWidget *>{ParametersLabel, ParametersMemo, FormalBtn, ActualBtn, LinebreakLabel})
        w->setVisible(parameterized);
    NotInCodeLabel->setVisible(parameterized && fAda);
}

void TUMLClassAttributes::StereotypesButtonClick()
{
    std::string stereotype = Host.New.Stereotype;
    if (Host.ChooseStereotype(stereotype))
        Host.New.Stereotype = KeptText(stereotype);
    StereotypeLabel->setText(Host.New.Stereotype.empty() ? QStringLiteral("None")
                                                         : platform::fromCp1252(Host.New.Stereotype));
    OKBtn->setFocus();
}

void TUMLClassAttributes::DgmListBoxClick()
{
    const QListWidgetItem *item = DgmListBox->currentItem();
    const std::string text = item ? platform::toCp1252(item->text()) : std::string();
    std::int16_t diagram = 0, table = 0;
    if (Host.Doc && !text.empty() && DgmListBox->currentRow() > 1)
        Host.Doc->FindDiagramOrTableByName(text, diagram, table);
    if (diagram != 0 || table != 0)
        Host.New.ExplosionTarget = diagram != 0 ? diagram : table;
    else if (text == "New Diagram")
        Host.New.ExplosionTarget = -1;
    else
        Host.New.ExplosionTarget = 0;
}

void TUMLClassAttributes::PackageEditChange()
{
    if (fBlankDisplayName && fFirstTimeEdit)
        DisplayName->setText(PackageEdit->text());
}

void TUMLClassAttributes::Timer1Timer()
{
    if (!fAda || !PackageComboToClassName(EntryName) || !fDataDoc || fDataDoc != CurrentDictionary())
        return;
    const std::string name = BoxName();
    if (!name.empty() && (name[0] == '+' || name[0] == '-'))
        return;
    derivePackageProperties(*fDataDoc, name);
}

void TUMLClassAttributes::derivePackageProperties(TDataDoc &dictionary, const std::string &className)
{
    if (!PackageEdit->text().isEmpty() && !AskYesNo(kSetClassProperties))
        return;
    const std::int32_t id = dictionary.FindEntryID(className);
    const std::string alias = detailOf(dictionary, id, "Alias");
    SetEditText(PackageEdit, alias);
    SetEditText(DisplayName, alias);

    const std::string constraint = detailOf(dictionary, id, "Constraint");
    int row = -1;
    if (constraint == "Actual Parameterized" || constraint == "Formal Parameterized") {
        row = typeRow(kParameterizedClass);
        (constraint[0] == 'F' ? FormalBtn : ActualBtn)->setChecked(true);
    } else if (constraint == "Simple") {
        row = typeRow(kSimpleClass);
    } else if (constraint == "Utility") {
        row = typeRow(kUtilityClass);
    } else {
        for (std::size_t i = 0; i < kTypes.size(); ++i)
            if (constraint == kTypes[i].Caption)
                row = static_cast<int>(i);
    }
    TypeListBox->setCurrentRow(row >= 0 ? row : typeRow(kSimpleClass));
    TypeListBoxClick();

    const std::string property = detailOf(dictionary, id, "Property");
    int propertyRow = 0;
    for (std::size_t i = 0; i < kProperties.size(); ++i)
        if (property == kProperties[i])
            propertyRow = static_cast<int>(i);
    PropertyListBox->setCurrentRow(propertyRow);
    Entity.fSequenceNumber = 0;
}

std::string TUMLClassAttributes::TakeName()
{
    std::string name = BoxName();
    const std::size_t marker = fAda ? name.find(kDefaultFromPackage) : std::string::npos;
    if (marker != std::string::npos) {
        name.erase(marker);
        if (TDataDoc *dictionary = CurrentDictionary())
            name += MakeUniqueClassName(*dictionary, platform::toCp1252(PackageEdit->text()), OpenDiagramDocuments());
        if (name.empty())
            name = "Class" + std::to_string(Entity.fIdentifier);
    } else {
        CleanName(name);
    }
    return KeptText(DotsToTildes(name));
}

void TUMLClassAttributes::ReadFields()
{
    ERDAttrValues &v = Host.New;
    v.ClassParameters = EditText(ParametersMemo);
    v.FormalParameter = FormalBtn->isChecked();
    const int type = TypeListBox->currentRow();
    if (type >= 0)
        v.ClassType = kTypes[static_cast<std::size_t>(type)].Code;
    const int property = PropertyListBox->currentRow();
    if (property >= 0)
        v.ClassProperty = static_cast<std::int16_t>(property + 1);
    if (const int row = checkedButton(ExportControl); row >= 0)
        v.ExportControl = static_cast<std::int16_t>(row + 1);
    if (const int row = checkedButton(Concurrency); row >= 0)
        v.Concurrency = kConcurrencyCodes[static_cast<std::size_t>(row)];
    if (const int row = checkedButton(Persistence); row >= 0)
        v.Persistence = static_cast<std::int16_t>(row + 1);
    v.ClassCardinality = EditText(OtherPropertiesMemo);
    v.ClassSpace = EditText(PackageEdit);
    v.Multiplicity = static_cast<std::int16_t>(MultiplicityEdit->value());
    Host.TypeChanged = v.ClassType != Host.Old.ClassType;

    // A name typed into the interface box but never added is offered once more.
    if (PageControl->isTabVisible(PageControl->indexOf(InterfacesPage))) {
        std::string pending = platform::toCp1252(InterfaceComboBox->currentText());
        CleanName(pending);
        const QListWidgetItem *selected = InterfaceListBox->currentItem();
        const std::string selectedName = selected ? platform::toCp1252(selected->text()) : std::string();
        if (!pending.empty() && pending != selectedName) {
            PageControl->setCurrentWidget(InterfacesPage);
            CustomMessage = "Add " + pending + " before closing dialog?";
            if (AskYesNo(kCustomMessage))
                AddInterfaceBtnClick();
        }
    }
}

void TUMLClassAttributes::WriteFields()
{
    ERDAttrValues &v = Host.New;
    WriteClassValues(Entity, v);
    if (fAda && v.ClassProperty == kExternalProperty && Host.Old.ClassProperty != kExternalProperty) {
        Entity.fClassPresentation = kPresentationSuppressed;
        v.ClassPresentation = kPresentationSuppressed;
    }
    const std::int16_t kind = v.ExplosionTarget != 0 ? kERDExplosion : kNoExplosion;
    Host.SetExplosion(Entity, kind, v.ExplosionTarget);
    v.ExplosionKind = Entity.fExplosionType;
    v.ExplosionTarget = Entity.fChildDgm;
    if (Host.DictionaryOpen() && !fAda) {
        Entity.SetInterfaceRec(*fNewInterfaces);
        v.Interfaces = std::make_shared<const InterfaceRec>(*fNewInterfaces);
    }
    MarkShapeForRebuild(Host.Doc, Entity);
    Entity.CalcExtent();
}

void TUMLClassAttributes::AfterWrite()
{
    if (Host.Old.ClassType == kParameterizedClass || Host.New.ClassType == kParameterizedClass)
        Host.ReattachLines(Entity);
}

void TUMLClassAttributes::DetailsBtnClick()
{
    if (RefuseTypedName())
        return;
    Host.RequestDetails();
    OKBtnClick();
    done(kDetailsResult);
}

void TUMLClassAttributes::PresentationBtnClick()
{
    if (RefuseTypedName())
        return;
    Host.RequestPresentation();
    OKBtnClick();
    done(kPresentationResult);
}

void TUMLClassAttributes::done(int result)
{
    if (result == QDialog::Rejected || !Host.Changed)
        Host.LineEndsToDetach().Clear();
    ClassDialogBase::done(result);
}

bool TUMLClassAttributes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == PackageEdit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (OKBtn->isEnabled())
                OKBtn->click();
            return true;
        }
        const bool inCombo = InterfaceComboBox && watched == InterfaceComboBox->lineEdit();
        if (inCombo || watched == InterfaceListBox) {
            if (inCombo && key->key() == Qt::Key_Insert) {
                AddInterfaceBtnClick();
                return true;
            }
            if (key->key() == Qt::Key_Delete && InterfaceListBox->currentRow() >= 0) {
                RemoveInterfaceBtnClick();
                return true;
            }
        }
    }
    return ClassDialogBase::eventFilter(watched, event);
}
