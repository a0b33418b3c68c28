/*
 * Provides the attribute detail pages for C++, generic, SQL and Java entries on top of a shared
 * member dialog. Each constructor calls Configure and then adds the controls its language needs.
 * LoadGeneral copies the stored detail fields into those controls and StoreGeneral writes them
 * back, so a field handled in one has to be handled in the other. Check boxes and some extra
 * values travel together as a keyword list in the single Qualify field. The generic page also
 * depends on the global CurrentLanguage, which it reads anew on load, on store and when choosing
 * its access list.
 */
#include "entrydialogs/members/AttributeDetailDialogs.h"

#include "app/core/AppGlobals.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/details/DetailFields.h"
#include "runtime/text/ShortStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Values of CurrentLanguage that the generic page tells apart; a language other than these two
// gets an empty access list.
constexpr std::int16_t kDelphi = 2;
constexpr std::int16_t kVisualBasic = 5;
constexpr int kFieldLength = 225;
constexpr int kColumnNameLength = 100;
constexpr int kSQLNotesLimit = 20000;
// Part of a length budget: the four keywords with commas take 31 characters, ",initial:" 9 and
// ",arraydim:9" 11, and 31 + 9 + 11 + 199 = 250. A further keyword in the Java list means lowering
// this number.
constexpr int kJavaInitialLength = 199;

// Adds a titled group across all three columns of the given row and returns the grid inside it, so
// the check boxes are numbered by their own rows and columns and not by the page's.
QGridLayout *qualificationGroup(QWidget *page, QGridLayout *grid, int row, const char *name = "QualificationGroupBox")
{
    auto *group = new QGroupBox("Qualifications", page);
    group->setObjectName(name);
    auto *inner = new QGridLayout(group);
    grid->addWidget(group, row, 0, 1, 3);
    return inner;
}

} // namespace

// Reads the leading digits and caps the result at 9: "3" and "3x" give 3, an empty text or "x"
// gives 0, and "12" gives 9. The loop stops as soon as the number passes 9, so a long run of
// digits cannot overflow.
int ArrayDimensionOf(const std::string &value)
{
    int number = 0;
    std::size_t i = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9' && number <= 9)
        number = number * 10 + (value[i++] - '0');
    return number <= 9 ? number : 9;
}

// C++ ------------------------------------------------------------------------------------------

TCPlusAttrIntf::TCPlusAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TCPlusAttrIntf");
    Configure({});
    AddAccessList({{"Public", "public"}, {"Protected", "protected"}, {"Private", "private"}});
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    ConstCheckBox = AddCheckBox(group, "ConstCheckBox", "Const", 0, 1);
    AutoCheckBox = AddCheckBox(group, "AutoCheckBox", "Auto", 0, 2);
    ExternCheckBox = AddCheckBox(group, "ExternCheckBox", "Extern", 1, 0);
    RegisterCheckBox = AddCheckBox(group, "RegisterCheckBox", "Register", 1, 1);
    InitialEdit = AddLineField("InitialEdit", "Initial:", kFieldLength);
}

// The one table that ties check boxes to stored keywords. Loading, storing and StoredQualifiers
// all use it, so a new qualifier needs its box in the constructor and a line here.
std::vector<TMemberDetailDlg::QualifierBox> TCPlusAttrIntf::qualifiers() const
{
    return {{StaticCheckBox, "static"},
            {ConstCheckBox, "const"},
            {AutoCheckBox, "auto"},
            {ExternCheckBox, "extern"},
            {RegisterCheckBox, "register"}};
}

void TCPlusAttrIntf::LoadGeneral()
{
    // The list is filled before the text is set, so the field ends up showing the stored type and
    // not something from the list.
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    SetText(InitialEdit, Detail(detailfield::Initialize));
}

void TCPlusAttrIntf::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    StoreAccess();
    // Rebuilds the whole qualifier text from the check boxes.
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers()));
    SetDetail(detailfield::Initialize, Text(InitialEdit));
}

// Generic ---------------------------------------------------------------------------------------

TStdAttrIntf::TStdAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TStdAttrIntf");
    Setup setup;
    setup.fitCaption = true;
    setup.focusOnGeneral = false;
    Configure(setup);
    // Left empty here because the choices depend on the language, which LoadGeneral looks up each
    // time.
    AddAccessList({});
    PropertyCheckBox = AddCheckBox(GeneralGrid(), "PropertyCheckBox", "Property", NextGeneralRow(), 1);
    // Connected to clicked, which setChecked does not emit, so loading the box does not alter the
    // data type text.
    connect(PropertyCheckBox, &QCheckBox::clicked, this, &TStdAttrIntf::PropertyCheckBoxClick);
}

void TStdAttrIntf::LoadGeneral()
{
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    if (CurrentLanguage == kDelphi)
        SetAccessChoices({{"Published", "published"},
                          {"Public", "public"},
                          {"Protected", "protected"},
                          {"Private", "private"},
                          {"Automated", "automated"}});
    else if (CurrentLanguage == kVisualBasic)
        SetAccessChoices({{"Public", "public"}, {"Private", "private"}});
    else
        SetAccessChoices({});
    // The number goes with the list just set: "Public" is second for Delphi, after "Published",
    // and first for Visual Basic.
    LoadAccess(CurrentLanguage == kDelphi ? 1 : 0);
    PropertyCheckBox->setVisible(CurrentLanguage == kDelphi);
    // Compares the whole field, so the box is checked only when the qualifier text is exactly
    // "property".
    PropertyCheckBox->setChecked(Detail(detailfield::Qualify) == "property");
}

void TStdAttrIntf::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    StoreAccess();
    // For other languages the box is hidden and the stored qualifier is left untouched.
    if (CurrentLanguage == kDelphi)
        SetDetail(detailfield::Qualify, PropertyCheckBox->isChecked() ? "property" : "");
}

// Keeps a leading ": " on the data type in step with the box: checking turns "Integer" into ":
// Integer", and clearing turns it back. A type that already has the mark does not get a second
// one.
void TStdAttrIntf::PropertyCheckBoxClick()
{
    // isHidden is true only after an explicit hide, unlike a test of isVisible, which would also
    // fail while the dialog itself is not yet shown.
    if (PropertyCheckBox->isHidden())
        return;
    std::string type = Text(DataTypeEdit);
    const bool marked = type.size() > 1 && type.compare(0, 2, ": ") == 0;
    if (PropertyCheckBox->isChecked()) {
        if (!marked)
            type = ": " + type;
    } else if (marked) {
        type.erase(0, 2);
    }
    SetText(DataTypeEdit, type);
}

// SQL column --------------------------------------------------------------------------------------

TSQLAttrIntf::TSQLAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TSQLAttrIntf");
    Setup setup;
    setup.stereotype = false;
    setup.markOwner = false;
    setup.memoLimit = kSQLNotesLimit;
    Configure(setup);
    DefaultEdit = AddLineField("DefaultEdit", "Default:", kFieldLength);
    ComputedEdit = AddLineField("ComputedEdit", "Computed:", kFieldLength);
    const int row = NextGeneralRow();
    auto *constraintLabel = new QLabel("Constraint:", General);
    constraintLabel->setObjectName("ConstraintLabel");
    ConstraintEdit = new QComboBox(General);
    ConstraintEdit->setObjectName("ConstraintEdit");
    // Has to come before lineEdit() below, which returns null for a combo box that is not
    // editable.
    ConstraintEdit->setEditable(true);
    // Text typed into the field is kept as its value but not added to the drop-down list.
    ConstraintEdit->setInsertPolicy(QComboBox::NoInsert);
    ConstraintEdit->lineEdit()->setMaxLength(kFieldLength);
    GeneralGrid()->addWidget(constraintLabel, row, 0);
    GeneralGrid()->addWidget(ConstraintEdit, row, 1, 1, 2);
    ColumnNameEdit = AddLineField("ColumnNameEdit", "Column Name:", kColumnNameLength);
    const int flags = NextGeneralRow();
    DescendingCheckBox = AddCheckBox(GeneralGrid(), "DescendingCheckBox", "Descending", flags, 0);
    NotNullCheckBox = AddCheckBox(GeneralGrid(), "NotNullCheckBox", "Not Null", flags, 1);
}

void TSQLAttrIntf::LoadGeneral()
{
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    SetText(DefaultEdit, Detail(detailfield::Default));
    SetText(ComputedEdit, Detail(detailfield::Computed));
    // The domains offered are asked for with the namespace part of the entry's name, so fEntryName
    // has to be set before loading.
    FillDomainCombo(ConstraintEdit, NamespacePrefix(fEntryName));
    ConstraintEdit->setEditable(true);
    SetText(ConstraintEdit, Detail(detailfield::Constraint));
    SetText(ColumnNameEdit, Detail(detailfield::Physical));
    DescendingCheckBox->setChecked(Qualified("descending"));
    NotNullCheckBox->setChecked(Qualified("notnull"));
    // Without the enhanced data model these are hidden, and what they loaded is stored back as it was.
    const bool enhanced = fDocument && fDocument->fDefaults.EnhancedDataModel;
    for (QWidget *w : {static_cast<QWidget *>(ColumnNameEdit), static_cast<QWidget *>(DescendingCheckBox),
                       static_cast<QWidget *>(NotNullCheckBox)})
        w->setVisible(enhanced);
    // AddLineField does not hand back the label, so it is looked up by object name; without this
    // step the caption would stay visible beside a hidden field.
    if (QWidget *label = General->findChild<QWidget *>("ColumnNameLabel"))
        label->setVisible(enhanced);
}

// Writes the hidden controls too, which is why LoadGeneral fills them whether or not they are
// shown.
void TSQLAttrIntf::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    SetDetail(detailfield::Default, Text(DefaultEdit));
    SetDetail(detailfield::Computed, Text(ComputedEdit));
    SetDetail(detailfield::Constraint, Text(ConstraintEdit));
    SetDetail(detailfield::Physical, Text(ColumnNameEdit));
    // The two keywords have to match those LoadGeneral tests with Qualified, or a checked box
    // would come back cleared.
    SetDetail(detailfield::Qualify,
              BuildQualifiers({{DescendingCheckBox, "descending"}, {NotNullCheckBox, "notnull"}}));
}

// Java ----------------------------------------------------------------------------------------------

TJavaAttrIntf::TJavaAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TJavaAttrIntf");
    Configure({});
    AddAccessList({{"default", "default"}, {"public", "public"}, {"protected", "protected"}, {"private", "private"}});
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    FinalCheckBox = AddCheckBox(group, "FinalCheckBox", "Final", 0, 1);
    TransientCheckBox = AddCheckBox(group, "TransientCheckBox", "Transient", 1, 0);
    VolatileCheckBox = AddCheckBox(group, "VolatileCheckBox", "Volatile", 1, 1);
    // The initial value is an item of the qualifier list, which is stored cut to 250 characters:
    // with every keyword, "initial:" and ",arraydim:9" (51 characters) the list still fits.
    InitialEdit = AddLineField("InitialEdit", "Initial:", kJavaInitialLength);
    const int row = NextGeneralRow();
    auto *dimLabel = new QLabel("Array Dim:", General);
    dimLabel->setObjectName("ArrayDimLabel");
    ArrayDimSpinEdit = new QSpinBox(General);
    ArrayDimSpinEdit->setObjectName("ArrayDimSpinEdit");
    // One digit at most, in line with the cap in ArrayDimensionOf and with the single digit
    // counted in the length budget for the initial value.
    ArrayDimSpinEdit->setRange(0, 9);
    GeneralGrid()->addWidget(dimLabel, row, 0);
    GeneralGrid()->addWidget(ArrayDimSpinEdit, row, 1);
}

// Holds the plain keywords only; "initial" and "arraydim" carry a value after a colon and are
// handled separately on load and store.
std::vector<TMemberDetailDlg::QualifierBox> TJavaAttrIntf::qualifiers() const
{
    return {{StaticCheckBox, "static"},
            {FinalCheckBox, "final"},
            {TransientCheckBox, "transient"},
            {VolatileCheckBox, "volatile"}};
}

void TJavaAttrIntf::LoadGeneral()
{
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    // The value is asked for only when the keyword is present; otherwise the field is cleared, so
    // nothing remains from an earlier load.
    SetText(InitialEdit, Qualified("initial") ? QualifierValue("initial") : std::string());
    // A missing keyword means 0, the counterpart of StoreGeneral leaving the keyword out for 0.
    ArrayDimSpinEdit->setValue(Qualified("arraydim") ? ArrayDimensionOf(QualifierValue("arraydim")) : 0);
}

void TJavaAttrIntf::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    StoreAccess();
    // Collects the items that carry a value. An initial value of 5 with two dimensions adds
    // "initial:5" and "arraydim:2"; an empty initial value or a dimension of 0 adds nothing, so
    // the list holds no empty items.
    std::vector<std::string> extra;
    if (const std::string initial = Text(InitialEdit); !initial.empty())
        extra.push_back("initial:" + initial);
    if (ArrayDimSpinEdit->value() != 0)
        extra.push_back("arraydim:" + std::to_string(ArrayDimSpinEdit->value()));
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers(), extra));
}

// Uses the same table as loading and storing, so the words reported here stay in step with the
// check boxes.
std::vector<std::string> TCPlusAttrIntf::StoredQualifiers() const
{
    return QualifierWords(qualifiers());
}

std::vector<std::string> TJavaAttrIntf::StoredQualifiers() const
{
    // "initial" is passed by name because it has no check box and is therefore not in the table.
    return QualifierWords(qualifiers(), {"initial"});
}
