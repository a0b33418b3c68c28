#include "classmodel/dialogs/ClassAttributeDialogs.h"

#include "classmodel/dialogs/ClassValues.h"
#include "classmodel/dialogs/TUMLClassAttributes.h"
#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/model/TERDDoc.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t kAdaLanguage = 6;
constexpr std::uint32_t kRelationKinds = 4;
// What "Details" and "Presentation" close the entity dialog with.
constexpr int kDetailsResult = 2;
constexpr int kPresentationResult = 3;

QListWidget *choiceList(QWidget *parent, const char *name, std::initializer_list<const char *> items)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const char *item : items)
        list->addItem(QString::fromLatin1(item));
    list->setMaximumHeight(list->sizeHintForRow(0) * static_cast<int>(items.size()) + 8);
    return list;
}

// The row of a code among `count` rows starting at `first`; -1 (nothing) for any other code.
int rowOf(std::int16_t code, std::int16_t first, int count)
{
    const int row = code - first;
    return row >= 0 && row < count ? row : -1;
}

// The code of the chosen row, or the kept code with nothing chosen.
std::int16_t codeOf(const QListWidget *list, std::int16_t first, std::int16_t kept)
{
    const int row = list->currentRow();
    return row < 0 ? kept : static_cast<std::int16_t>(row + first);
}

void selectRow(QListWidget *list, int row)
{
    if (row >= 0)
        list->setCurrentRow(row);
    else
        list->setCurrentRow(-1);
}

bool confineRelations(const ERDPropertyHost &host)
{
    const auto *erd = dynamic_cast<const TERDDoc *>(host.Doc);
    return erd ? erd->Rec.ConfineRelations : true;
}

} // namespace

// Entity -----------------------------------------------------------------------------------------

TEntityAttributes::TEntityAttributes(ERDPropertyHost &host, TEntity &entity, QWidget *parent)
    : ClassDialogBase(host, entity, QStringLiteral("Entity Properties"), parent), Entity(entity)
{
    setObjectName(QStringLiteral("EntityAttributes"));
    fDataModel = Host.Doc && Host.Doc->itsFileType == "MERD";
    if (!fDataModel)
        setWindowTitle(QStringLiteral("Class Properties"));
    auto *form = new QFormLayout;
    AddNameRows(form);
    Body()->addLayout(form);
    ViewCheckBox = new QCheckBox(QStringLiteral("View"), this);
    ViewCheckBox->setObjectName(QStringLiteral("ViewCheckBox"));
    ShowObjectsCheckBox = new QCheckBox(QStringLiteral("Show Objects"), this);
    ShowObjectsCheckBox->setObjectName(QStringLiteral("ShowObjectsCheckBox"));
    Body()->addWidget(ViewCheckBox);
    Body()->addWidget(ShowObjectsCheckBox);
    QHBoxLayout *buttons = FinishForm();
    DetailsBtn = new QPushButton(QStringLiteral("Details"), this);
    DetailsBtn->setObjectName(QStringLiteral("DetailsBtn"));
    PresentationBtn = new QPushButton(QStringLiteral("Presentation"), this);
    PresentationBtn->setObjectName(QStringLiteral("PresentationBtn"));
    buttons->insertWidget(0, DetailsBtn);
    buttons->insertWidget(1, PresentationBtn);
    connect(ViewCheckBox, &QCheckBox::clicked, this, [this] { ViewCheckBoxClick(); });
    connect(DetailsBtn, &QPushButton::clicked, this, [this] { DetailsBtnClick(); });
    connect(PresentationBtn, &QPushButton::clicked, this, [this] { PresentationBtnClick(); });

    OpenNames();
    ReadClassValues(Entity, Host.Old);
    ViewCheckBox->setVisible(fDataModel);
    ViewCheckBox->setChecked(fDataModel && Host.Old.ClassType == kViewClass);
    bool hasEntry = false;
    if (TDataDoc *dictionary = CurrentDictionary())
        hasEntry = !Host.Old.EntryName.empty() && dictionary->FindEntryID(Host.Old.EntryName) != 0;
    DetailsBtn->setVisible(fDataModel);
    PresentationBtn->setVisible(fDataModel);
    DetailsBtn->setEnabled(hasEntry);
    PresentationBtn->setEnabled(hasEntry);
    const bool coad = Host.Method() == Notation::CoadYourdon;
    ShowObjectsCheckBox->setVisible(coad);
    ShowObjectsCheckBox->setChecked(coad && Host.Old.ClassType == kClassAndObjects);
    FinishOpening();
}

void TEntityAttributes::FillNameList()
{
    if (!fDataModel)
        FillNames(entrykind::ClassLike);
    else
        FillNames(ViewCheckBox->isChecked() ? entrykind::View : entrykind::Entity);
}

void TEntityAttributes::ViewCheckBoxClick()
{
    FillNameList();
}

void TEntityAttributes::ReadFields()
{
    if (fDataModel)
        Host.New.ClassType = ViewCheckBox->isChecked() ? kViewClass : kSimpleClass;
    if (Host.Method() == Notation::CoadYourdon)
        Host.New.ClassType = ShowObjectsCheckBox->isChecked() ? kClassAndObjects : kClassOnly;
}

void TEntityAttributes::WriteFields()
{
    WriteClassValues(Entity, Host.New);
    Entity.CalcExtent();
}

void TEntityAttributes::DetailsBtnClick()
{
    if (RefuseTypedName())
        return;
    Host.RequestDetails();
    OKBtnClick();
    done(kDetailsResult);
}

void TEntityAttributes::PresentationBtnClick()
{
    if (RefuseTypedName())
        return;
    Host.RequestPresentation();
    OKBtnClick();
    done(kPresentationResult);
}

// Fusion -----------------------------------------------------------------------------------------

TFusionClassAttributes::TFusionClassAttributes(ERDPropertyHost &host, TEntity &entity, QWidget *parent)
    : ClassDialogBase(host, entity, QStringLiteral("Class Properties"), parent), Entity(entity)
{
    setObjectName(QStringLiteral("FusionClassAttributes"));
    auto *form = new QFormLayout;
    AddNameRows(form);
    TypeListBox = choiceList(this, "TypeListBox", {"Standard", "Aggregate"});
    form->addRow(QStringLiteral("Type:"), TypeListBox);
    PropertyEdit = new QLineEdit(this);
    PropertyEdit->setObjectName(QStringLiteral("PropertyEdit"));
    PropertyEdit->setMaxLength(200);
    form->addRow(QStringLiteral("Property:"), PropertyEdit);
    Body()->addLayout(form);
    FinishForm();

    OpenNames();
    ReadClassValues(Entity, Host.Old);
    selectRow(TypeListBox, rowOf(Host.Old.ClassType, kFusionClass, 2));
    SetEditText(PropertyEdit, Host.Old.ClassParameters);
    FinishOpening();
}

void TFusionClassAttributes::FillNameList()
{
    FillNames(entrykind::ClassLike);
}

void TFusionClassAttributes::ReadFields()
{
    Host.New.ClassType = codeOf(TypeListBox, kFusionClass, Host.Old.ClassType);
    Host.New.ClassParameters = EditText(PropertyEdit);
}

void TFusionClassAttributes::WriteFields()
{
    WriteClassValues(Entity, Host.New);
    Entity.CalcExtent();
}

// Booch ------------------------------------------------------------------------------------------

TBoochClassAttributes::TBoochClassAttributes(ERDPropertyHost &host, TEntity &entity, std::int16_t language,
                                             QWidget *parent)
    : ClassDialogBase(host, entity, QStringLiteral("Class Properties"), parent), Entity(entity),
      fAda(language == kAdaLanguage)
{
    setObjectName(QStringLiteral("BoochClassAttributes"));
    auto *form = new QFormLayout;
    AddNameRows(form);
    TypeListBox = choiceList(this, "TypeListBox", {"Simple", "Parameterized", "Aggregate", "Meta", "Class Utility"});
    form->addRow(QStringLiteral("Type:"), TypeListBox);
    PropertyListBox = choiceList(this, "PropertyListBox", {"Undefined", "Static", "Virtual", "Friend", "Abstract"});
    form->addRow(QStringLiteral("Property:"), PropertyListBox);
    ParametersEdit = new QLineEdit(this);
    ParametersEdit->setObjectName(QStringLiteral("ParametersEdit"));
    ParametersEdit->setMaxLength(200);
    form->addRow(QStringLiteral("Parameters:"), ParametersEdit);
    auto *kinds = new QHBoxLayout;
    FormalBtn = new QRadioButton(QStringLiteral("Formal"), this);
    FormalBtn->setObjectName(QStringLiteral("FormalBtn"));
    ActualBtn = new QRadioButton(QStringLiteral("Actual"), this);
    ActualBtn->setObjectName(QStringLiteral("ActualBtn"));
    kinds->addWidget(FormalBtn);
    kinds->addWidget(ActualBtn);
    kinds->addStretch();
    form->addRow(QString(), kinds);
    Body()->addLayout(form);
    FinishForm();

    OpenNames();
    ReadClassValues(Entity, Host.Old);
    selectRow(TypeListBox, rowOf(Host.Old.ClassType, kSimpleClass, 5));
    selectRow(PropertyListBox, rowOf(Host.Old.ClassProperty, 1, 5));
    (Host.Old.FormalParameter ? FormalBtn : ActualBtn)->setChecked(true);
    SetEditText(ParametersEdit, Host.Old.ClassParameters);
    FinishOpening();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (fAda)
        Timer1->start();
}

void TBoochClassAttributes::Timer1Timer()
{
    if (fAda)
        PackageComboToClassName(EntryName);
}

void TBoochClassAttributes::FillNameList()
{
    if (!fAda) {
        FillNames(entrykind::ClassLike);
        return;
    }
    const QString text = EntryName->currentText();
    const bool kept = fFirstTimeEdit;
    fFirstTimeEdit = false;
    EntryName->clear();
    FillPackageNameCombo(EntryName);
    EntryName->setEditText(text);
    fFirstTimeEdit = kept;
}

std::string TBoochClassAttributes::TakeName()
{
    return KeptText(DotsToTildes(ClassDialogBase::TakeName()));
}

void TBoochClassAttributes::ReadFields()
{
    Host.New.ClassType = codeOf(TypeListBox, kSimpleClass, Host.Old.ClassType);
    Host.New.ClassProperty = codeOf(PropertyListBox, 1, Host.Old.ClassProperty);
    Host.New.FormalParameter = FormalBtn->isChecked();
    Host.New.ClassParameters = EditText(ParametersEdit);
}

void TBoochClassAttributes::WriteFields()
{
    WriteClassValues(Entity, Host.New);
    Entity.CalcExtent();
}

void TBoochClassAttributes::AfterWrite()
{
    // The parameter box of a parameterised class changes the outline the lines end on.
    if (Host.Old.ClassType == kParameterizedClass || Host.New.ClassType == kParameterizedClass)
        Host.ReattachLines(Entity);
}

// Jacobson ---------------------------------------------------------------------------------------

TJacobsonClassAttributes::TJacobsonClassAttributes(ERDPropertyHost &host, TEntity &entity, QWidget *parent)
    : ClassDialogBase(host, entity, QStringLiteral("Class Properties"), parent), Entity(entity)
{
    setObjectName(QStringLiteral("JacobsonClassAttributes"));
    auto *form = new QFormLayout;
    AddNameRows(form);
    TypeListBox = choiceList(this, "TypeListBox",
                             {"Interface Up", "Interface Left", "Interface Down", "Interface Right", "Entity Object",
                              "Control Object", "Design Element"});
    form->addRow(QStringLiteral("Type:"), TypeListBox);
    Body()->addLayout(form);
    FinishForm();

    OpenNames();
    ReadClassValues(Entity, Host.Old);
    selectRow(TypeListBox, rowOf(Host.Old.ClassType, kInterfaceUpClass, 7));
    FinishOpening();
}

void TJacobsonClassAttributes::FillNameList()
{
    FillNames(entrykind::ClassLike);
}

std::string TJacobsonClassAttributes::TakeName()
{
    return KeptText(DotsToTildes(ClassDialogBase::TakeName()));
}

void TJacobsonClassAttributes::ReadFields()
{
    // Without a choice the stored type stays: writing 0 would give a box no notation draws.
    Host.New.ClassType = codeOf(TypeListBox, kInterfaceUpClass, Host.Old.ClassType);
}

void TJacobsonClassAttributes::WriteFields()
{
    WriteClassValues(Entity, Host.New);
    Entity.CalcExtent();
}

// Relation ---------------------------------------------------------------------------------------

TRelationAttributes::TRelationAttributes(ERDPropertyHost &host, TRelation &relation, QWidget *parent)
    : ClassDialogBase(host, relation, QStringLiteral("Relation Properties"), parent), Relation(relation)
{
    setObjectName(QStringLiteral("RelationAttributes"));
    auto *form = new QFormLayout;
    AddNameRows(form);
    InverseEdit = new QLineEdit(this);
    InverseEdit->setObjectName(QStringLiteral("InverseEdit"));
    InverseEdit->setMaxLength(40);
    form->addRow(QStringLiteral("Inverse Relationship:"), InverseEdit);
    Body()->addLayout(form);
    FinishForm();

    OpenNames();
    ReadRelationValues(Relation, Host.Old);
    SetEditText(InverseEdit, Host.Old.Texts[0]);
    FinishOpening();
}

void TRelationAttributes::FillNameList()
{
    FillNames(kRelationKinds);
}

void TRelationAttributes::ReadFields()
{
    Host.New.Texts[0] = EditText(InverseEdit);
}

void TRelationAttributes::WriteFields()
{
    WriteRelationValues(Relation, Host.New, confineRelations(Host));
    ReadRelationValues(Relation, Host.New);
}

// Choosing the dialog ----------------------------------------------------------------------------

namespace {

template <class Dialog, class Shape, class... Args>
ClassDialogBase *makeDialog(ERDPropertyHost &host, Shape &shape, Args &&...args)
{
    Dialog *dialog = nullptr;
    CreateDialogForm(dialog, host, shape, std::forward<Args>(args)...);
    return dialog;
}

} // namespace

ClassDialogBase *MakeClassDialog(ERDPropertyHost &host, TDgmShape &shape, std::int16_t language, QWidget *parent)
{
    if (auto *relation = dynamic_cast<TRelation *>(&shape))
        return makeDialog<TRelationAttributes>(host, *relation, parent);
    auto *entity = dynamic_cast<TEntity *>(&shape);
    if (!entity)
        return nullptr;
    switch (host.Method()) {
    case Notation::Booch:
        return makeDialog<TBoochClassAttributes>(host, *entity, language, parent);
    case Notation::Fusion:
        return makeDialog<TFusionClassAttributes>(host, *entity, parent);
    case Notation::Jacobson:
        return makeDialog<TJacobsonClassAttributes>(host, *entity, parent);
    case Notation::UML:
        return makeDialog<TUMLClassAttributes>(host, *entity, language, parent);
    default:
        return makeDialog<TEntityAttributes>(host, *entity, parent);
    }
}
