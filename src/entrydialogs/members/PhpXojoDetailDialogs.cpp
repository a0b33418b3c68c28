/*
 * Provides the PHP and Xojo dialogs for attributes and operations. LoadGeneral copies the parsed
 * detail fields into the controls and StoreGeneral copies them back. The PHP dialogs also keep
 * qualifiers, tied to check boxes by a qualifiers() table; the Xojo dialogs have none and leave
 * the Qualify field alone. The operation dialogs build on TOperationDetailDlg, whose Init must run
 * first because it decides whether the entry is a module.
 */
#include "entrydialogs/members/PhpXojoDetailDialogs.h"

#include "dictionary/current/EntryCombos.h"
#include "dictionary/details/DetailFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kFieldLength = 225;

// Stores the box in the caller's member, so that a dialog can later add controls to it or hide it
// as a whole.
QGridLayout *qualificationGroup(QWidget *page, QGridLayout *grid, int row, QGroupBox *&made)
{
    made = new QGroupBox("Qualifications", page);
    made->setObjectName("QualificationGroupBox");
    auto *inner = new QGridLayout(made);
    grid->addWidget(made, row, 0, 1, 3);
    return inner;
}

// The words as the generators compare them; each item stores its own caption.
template <class Choice>
std::vector<Choice> phpAccess()
{
    // Position 0 is "default" here but "public" in the Xojo list, so LoadAccess(0) refers to a
    // different word in each language.
    return {{"default", "default"}, {"public", "public"}, {"protected", "protected"}, {"private", "private"}};
}
template <class Choice>
std::vector<Choice> xojoAccess()
{
    return {{"public", "public"}, {"protected", "protected"}, {"private", "private"}};
}

// The operation types Xojo's form offers, whatever types the dictionary defines.
void fillOperationTypes(QComboBox *combo)
{
    // Clearing prevents doubled items on a second load, but it also empties the text of an
    // editable combo box, so callers set the stored type afterwards.
    combo->clear();
    for (const char *type : {"void", "boolean", "byte", "short", "int", "long", "char", "float", "double"})
        combo->addItem(type);
    combo->setEditable(true);
}

} // namespace

// PHP attribute -------------------------------------------------------------------------------------

TPhpAttrIntf::TPhpAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TPhpAttrIntf");
    Setup setup;
    // The form has no data type, which is why loading and storing below leave the DataType field
    // alone.
    setup.dataType = false;
    Configure(setup);
    AddAccessList(phpAccess<AccessChoice>());
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow(), QualificationGroupBox);
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    ConstCheckBox = AddCheckBox(group, "ConstCheckBox", "Const", 0, 1);
    InitialEdit = new QLineEdit(QualificationGroupBox);
    InitialEdit->setObjectName("InitialEdit");
    InitialEdit->setMaxLength(kFieldLength);
    group->addWidget(new QLabel("Initial:", QualificationGroupBox), 1, 0);
    group->addWidget(InitialEdit, 1, 1, 1, 2);
}

// The initial value is no yes-or-no word, so it is missing here and handled as an extra item.
std::vector<TMemberDetailDlg::QualifierBox> TPhpAttrIntf::qualifiers() const
{
    return {{StaticCheckBox, "static"}, {ConstCheckBox, "const"}};
}

void TPhpAttrIntf::LoadGeneral()
{
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    SetText(InitialEdit, QualifierValue("initial"));
}

// The initial value is stored inside the Qualify field: Static ticked and "5" entered give
// "static" and "initial:5". An empty box adds no item, so clearing it removes the value.
void TPhpAttrIntf::StoreGeneral()
{
    StoreAccess();
    std::vector<std::string> extra;
    if (const std::string initial = Text(InitialEdit); !initial.empty())
        extra.push_back("initial:" + initial);
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers(), extra));
}

// PHP operation and module ----------------------------------------------------------------------------

TPhpOperIntfDlog::TPhpOperIntfDlog(QWidget *parent) : TOperationDetailDlg(parent)
{
    setObjectName("TPhpOperIntfDlog");
    // Starts from the setup made by the base constructor, so its caption prefix and notes survive
    // the second Configure. A fresh Setup would lose them.
    Setup setup = CurrentSetup();
    setup.dataType = false;
    Configure(setup);
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", kFieldLength);
    AddAccessList(phpAccess<AccessChoice>());
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow(), QualificationGroupBox);
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    AbstractCheckBox = AddCheckBox(group, "AbstractCheckBox", "Abstract", 0, 1);
    FinalCheckBox = AddCheckBox(group, "FinalCheckBox", "Final", 0, 2);
}

// Passes false for both the destructor and constructor flags, so this dialog treats such methods
// like any other. Visibility is set in both directions, so a member opened after a module gets its
// controls back.
void TPhpOperIntfDlog::Init(TDataDoc &itsDocument, const std::string &operName, std::int32_t entryID)
{
    TOperationDetailDlg::Init(itsDocument, operName, false, false, entryID);
    // A module is no class member: it has neither access nor qualifiers. Its hidden list keeps
    // what it loaded and still stores it.
    const bool member = !IsModule();
    AccessLabel->setVisible(member);
    AccessListBox->setVisible(member);
    QualificationGroupBox->setVisible(member);
}

// Boxes and words are paired by pointer, so the order need not match the grid, where Static comes
// first.
std::vector<TMemberDetailDlg::QualifierBox> TPhpOperIntfDlog::qualifiers() const
{
    return {{AbstractCheckBox, "abstract"}, {StaticCheckBox, "static"}, {FinalCheckBox, "final"}};
}

// Does not call LoadDataType, since this form is configured without a data type.
void TPhpOperIntfDlog::LoadGeneral()
{
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    SetText(ImplementationEdit, Detail(detailfield::Implement));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
}

void TPhpOperIntfDlog::StoreGeneral()
{
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
    SetDetail(detailfield::Implement, Text(ImplementationEdit));
    StoreAccess();
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers()));
}

// Xojo attribute ----------------------------------------------------------------------------------------

TREALbasicAttrIntf::TREALbasicAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TREALbasicAttrIntf");
    Configure({});
    AddAccessList(xojoAccess<AccessChoice>());
}

// The combo box is filled first and the stored type set afterwards, so the type shown is the
// entry's own and not one from the list.
void TREALbasicAttrIntf::LoadGeneral()
{
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    LoadAccess(0);
}

void TREALbasicAttrIntf::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    StoreAccess();
}

// Xojo operation -------------------------------------------------------------------------------------------

TREALbasicOperIntfDlog::TREALbasicOperIntfDlog(QWidget *parent) : TOperationDetailDlg(parent)
{
    setObjectName("TREALbasicOperIntfDlog");
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", kFieldLength);
    AddAccessList(xojoAccess<AccessChoice>());
}

void TREALbasicOperIntfDlog::Init(TDataDoc &itsDocument, const std::string &operName, std::int32_t entryID)
{
    TOperationDetailDlg::Init(itsDocument, operName, false, false, entryID);
}

// The stored type is set directly and not through LoadDataType, so an empty type stays empty
// instead of becoming "void", and the field is never hidden.
void TREALbasicOperIntfDlog::LoadGeneral()
{
    fillOperationTypes(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    SetText(ImplementationEdit, Detail(detailfield::Implement));
    LoadAccess(0);
}

// Qualify is not written, so qualifiers already parsed for the entry are not changed here.
void TREALbasicOperIntfDlog::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
    SetDetail(detailfield::Implement, Text(ImplementationEdit));
    StoreAccess();
}

// "initial" has no check box in the table, so it is named separately to be counted among the words
// this dialog handles.
std::vector<std::string> TPhpAttrIntf::StoredQualifiers() const
{
    return QualifierWords(qualifiers(), {"initial"});
}

// The three boxes cover all the words StoreGeneral builds, so no extra name is needed.
std::vector<std::string> TPhpOperIntfDlog::StoredQualifiers() const
{
    return QualifierWords(qualifiers());
}
