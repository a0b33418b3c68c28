/*
 * Runs the detail dialogs for operations in C++, Java and the remaining languages on top of a
 * shared base. Init sets the constructor, destructor and module flags and then loads the entry;
 * AfterParse may swap in the details of an inherited operation; LoadGeneral moves the parsed
 * fields into the controls and StoreGeneral moves them back, while BeforeWrite adds a module's
 * language. The flags have to be set before loading, because AfterParse and LoadGeneral depend on
 * them. Each dialog's qualifiers() table ties its check boxes to words of the Qualify field, for
 * loading and storing alike.
 */
#include "entrydialogs/members/OperationDetailDialogs.h"

#include "app/core/AppGlobals.h"
#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/members/AttributeDetailDialogs.h"
#include "dictionary/details/DetailFields.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Values of CurrentLanguage that the generic dialog tests. A language not listed here gets the
// plain form: no access choices, no qualifier group and no template parameters.
constexpr std::int16_t kCPlus = 1;
constexpr std::int16_t kDelphi = 2;
constexpr std::int16_t kVisualBasic = 5;
constexpr std::int16_t kAda = 6;
constexpr int kFieldLength = 225;
constexpr int kMessageLength = 20;
constexpr int kJavaThrowsLength = 190;
constexpr MessageNumber kInvalidQualifiers = 2503;
// A bit mask: the entry's Type is tested with &, so other bits may be set beside it.
constexpr std::uint32_t kModuleKind = 0x1;

// The group spans the page grid's three columns. The returned layout belongs to the group box, so
// hiding the box received through made also hides the controls placed in it.
QGridLayout *qualificationGroup(QWidget *page, QGridLayout *grid, int row, QGroupBox **made = nullptr)
{
    auto *group = new QGroupBox("Qualifications", page);
    group->setObjectName("QualificationGroupBox");
    auto *inner = new QGridLayout(group);
    grid->addWidget(group, row, 0, 1, 3);
    if (made)
        *made = group;
    return inner;
}

} // namespace

// Shared --------------------------------------------------------------------------------------------

TOperationDetailDlg::TOperationDetailDlg(QWidget *parent) : TMemberDetailDlg(parent)
{
    Setup setup;
    setup.captionPrefix = "Operation Details: ";
    setup.notes = kOperationNotes;
    Configure(setup);
    ArgumentsEdit = AddLineField("ArgumentsEdit", "Arguments:", kFieldLength);
}

// A name without a dot means a module: "Print" opens under "Module Details: ", "Shape.Draw" under
// "Operation Details: ". Flags, prefix and stepping are set anew on each call, so a second Init
// keeps nothing of the entry before.
void TOperationDetailDlg::Init(TDataDoc &itsDocument, const std::string &operationName, bool isDestructor,
                               bool isConstructor, std::int32_t ID)
{
    fIsConstructor = isConstructor;
    fIsDestructor = isDestructor;
    fInheritedDetails = false;
    fModule = operationName.find('.') == std::string::npos;
    CurrentSetup().captionPrefix = fModule ? "Module Details: " : "Operation Details: ";
    // A limit of 0 is left alone. The module prefix has 16 characters and the operation prefix 19;
    // the limits 217 and 220 differ by the same three.
    if (CurrentSetup().captionLimit != 0)
        CurrentSetup().captionLimit = fModule ? 217 : fMemberCaptionLimit;
    if (fModule)
        HideStepping();
    else
        ShowStepping();
    // Comes last, since loading the entry relies on the flags set above.
    Init(itsDocument, ID);
}

// Details are taken over only for a member whose Access field is still empty; a stored access word
// marks details that must not be replaced.
void TOperationDetailDlg::AfterParse()
{
    if (fModule || !fDocument || !Detail(detailfield::Access).empty())
        return;
    // A new operation that overrides an inherited one starts from the inherited details.
    std::int32_t position = 0;
    const std::int32_t inherited = fDocument->FindInheritedMember(fEntryName, fDocument->fState.StartID, false, true,
                                                                  fDocument->fState.CaseSensitive, position);
    // 0 means that no inherited member was found, and the entry's own ID that the search led back
    // to it. Either way the details stay as parsed.
    if (inherited == 0 || inherited == fID)
        return;
    ParseEntryDetails(*fDocument, inherited);
    // Set before the hook runs, and read later by LoadGeneral of the C++ dialog, which has no hook
    // of its own.
    fInheritedDetails = true;
    TookInheritedDetails();
}

// Goes by the entry's own Type bit and not by fModule, which Init derives from the name. Without a
// document or an entry, nothing is set.
void TOperationDetailDlg::BeforeWrite()
{
    const TDDEntry *entry = fDocument ? fDocument->EntryAt(fID) : nullptr;
    if (entry && (static_cast<std::uint32_t>(entry->Type) & kModuleKind))
        SetDetail(detailfield::Language, LanguageName(CurrentLanguage));
}

// LoadDataType can hide the type box, so the description is listed as a second field.
std::vector<QWidget *> TOperationDetailDlg::GeneralFocusOrder() const
{
    return {DataTypeEdit, DescriptionEdit};
}

// Hiding also empties the box, so that a StoreGeneral copying it into the DataType field writes an
// empty type: a constructor stored with "int" loses it on OK.
void TOperationDetailDlg::LoadDataType(bool hideType, bool voidDefault)
{
    DataTypeLabel->setVisible(!hideType);
    DataTypeEdit->setVisible(!hideType);
    TypesBtn->setVisible(!hideType);
    if (hideType) {
        SetText(DataTypeEdit, "");
        return;
    }
    std::string type = Detail(detailfield::DataType);
    // The default appears in the box like a typed value, so "void" is stored on OK even if the
    // user leaves the field untouched.
    if (type.empty() && voidDefault)
        type = "void";
    SetText(DataTypeEdit, type);
}

// C++ -------------------------------------------------------------------------------------------------

TCPlusOperIntfDlog::TCPlusOperIntfDlog(QWidget *parent) : TOperationDetailDlg(parent)
{
    setObjectName("TCPlusOperIntfDlog");
    CurrentSetup().captionLimit = 220;
    DirectivesEdit = AddLineField("DirectivesEdit", "Directives:", kFieldLength);
    InitializersEdit = AddLineField("InitializersEdit", "Initializers:", kFieldLength);
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", kFieldLength);
    // Each pair holds the caption and the word stored for it. Implementation has an empty word.
    AddAccessList({{"Public", "public"}, {"Protected", "protected"}, {"Private", "private"}, {"Implementation", ""}});
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    ConstCheckBox = AddCheckBox(group, "ConstCheckBox", "Const", 0, 1);
    PureVirtualCheckBox = AddCheckBox(group, "PureVirtualCheckBox", "Pure Virtual", 0, 2);
    InlineCheckBox = AddCheckBox(group, "InlineCheckBox", "Inline", 1, 0);
    VirtualCheckBox = AddCheckBox(group, "VirtualCheckBox", "Virtual", 1, 1);
    FriendCheckBox = AddCheckBox(group, "FriendCheckBox", "Friend", 1, 2);
    RegisterCheckBox = AddCheckBox(group, "RegisterCheckBox", "Register", 2, 0);
    ExternCheckBox = AddCheckBox(group, "ExternCheckBox", "Extern", 2, 1);
    PascalCheckBox = AddCheckBox(group, "PascalCheckBox", "Pascal", 2, 2);
}

// The single table for loading, checking off and storing the words. A new check box needs an entry
// here, or its state is neither read nor written.
std::vector<TMemberDetailDlg::QualifierBox> TCPlusOperIntfDlog::qualifiers() const
{
    return {{StaticCheckBox, "static"},     {ConstCheckBox, "const"},     {PureVirtualCheckBox, "purevirtual"},
            {InlineCheckBox, "inline"},     {VirtualCheckBox, "virtual"}, {FriendCheckBox, "friend"},
            {RegisterCheckBox, "register"}, {ExternCheckBox, "extern"},   {PascalCheckBox, "pascal"}};
}

void TCPlusOperIntfDlog::LoadGeneral()
{
    FillDataTypeCombo(DataTypeEdit);
    LoadDataType(fIsConstructor || fIsDestructor, true);
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    SetText(DirectivesEdit, Detail(detailfield::Directives));
    SetText(InitializersEdit, Detail(detailfield::Initialize));
    SetText(ImplementationEdit, Detail(detailfield::Implement));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    // An override starts from the inherited qualifiers but without its virtual marks; others, such
    // as const, stay ticked. Only the boxes change here, so this has to follow LoadQualifiers,
    // which would otherwise tick them again.
    if (fInheritedDetails) {
        PureVirtualCheckBox->setChecked(false);
        VirtualCheckBox->setChecked(false);
    }
}

// The rules run in a fixed order and each sees what the earlier ones cleared. With Virtual, Pure
// Virtual and Static ticked, the first rule drops Virtual and the second drops Static, leaving
// Pure Virtual. With Friend, Inline and Virtual ticked, Friend goes first and then Inline, leaving
// Virtual.
bool TCPlusOperIntfDlog::ValidQualifiers()
{
    bool cleared = false;
    // Only a box that was ticked counts as cleared, so unconditional calls, as for constructors
    // below, raise no message when there was nothing to remove.
    const auto clear = [&cleared](QCheckBox *box) {
        if (box->isChecked()) {
            box->setChecked(false);
            cleared = true;
        }
    };
    const auto on = [](const QCheckBox *box) { return box->isChecked(); };
    if (on(VirtualCheckBox) && on(PureVirtualCheckBox))
        clear(VirtualCheckBox);
    if ((on(VirtualCheckBox) || on(PureVirtualCheckBox)) && on(StaticCheckBox))
        clear(StaticCheckBox);
    if (on(FriendCheckBox)
        && (on(StaticCheckBox) || on(InlineCheckBox) || on(VirtualCheckBox) || on(ConstCheckBox)
            || on(PureVirtualCheckBox)))
        clear(FriendCheckBox);
    if (on(InlineCheckBox) && (on(VirtualCheckBox) || on(PureVirtualCheckBox)))
        clear(InlineCheckBox);
    // Runs after the other rules, so a constructor with Static and Virtual ticked ends with
    // neither: Virtual has already removed Static. Destructors are not affected and may stay
    // virtual.
    if (fIsConstructor) {
        clear(VirtualCheckBox);
        clear(PureVirtualCheckBox);
    }
    if (cleared) {
        // The message is shown through the shared LastError, which is reset at once so that later
        // code does not take it for an error of its own.
        LastError = kInvalidQualifiers;
        ShowLastError();
        LastError = 0;
    }
    return cleared;
}

void TCPlusOperIntfDlog::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
    SetDetail(detailfield::Directives, Text(DirectivesEdit));
    SetDetail(detailfield::Initialize, Text(InitializersEdit));
    SetDetail(detailfield::Implement, Text(ImplementationEdit));
    StoreAccess();
    // Must come before BuildQualifiers, because it corrects the boxes that call reads. Its result
    // is not needed: storing goes on with the corrected set.
    ValidQualifiers();
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers()));
}

// Generic ------------------------------------------------------------------------------------------------

TStdOperIntfDlog::TStdOperIntfDlog(QWidget *parent) : TOperationDetailDlg(parent)
{
    setObjectName("TStdOperIntfDlog");
    CurrentSetup().fitCaption = true;
    DirectivesEdit = AddLineField("DirectivesEdit", "Directives:", kFieldLength);
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", kFieldLength);
    TemplateParametersEdit = AddLineField("TemplateParametersEdit", "Template Parameters:", kFieldLength);
    // The list starts empty because the choices depend on the language; LoadGeneral fills it.
    AddAccessList({});
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow(), &QualificationGroupBox);
    DynamicCheckBox = AddCheckBox(group, "DynamicCheckBox", "Dynamic", 0, 0);
    VirtualCheckBox = AddCheckBox(group, "VirtualCheckBox", "Virtual", 0, 1);
    OverrideCheckBox = AddCheckBox(group, "OverrideCheckBox", "Override", 0, 2);
    AbstractCheckBox = AddCheckBox(group, "AbstractCheckBox", "Abstract", 0, 3);
    ConstructorCheckBox = AddCheckBox(group, "ConstructorCheckBox", "Constructor", 1, 0);
    DestructorCheckBox = AddCheckBox(group, "DestructorCheckBox", "Destructor", 1, 1);
    RegisterCheckBox = AddCheckBox(group, "RegisterCheckBox", "Register", 1, 2);
    PascalCheckBox = AddCheckBox(group, "PascalCheckBox", "Pascal", 1, 3);
    CdeclCheckBox = AddCheckBox(group, "CdeclCheckBox", "Cdecl", 2, 0);
    StdcallCheckBox = AddCheckBox(group, "StdcallCheckBox", "Stdcall", 2, 1);
    MessageCheckBox = AddCheckBox(group, "MessageCheckBox", "Message:", 2, 2);
    // Its parent is the group box, so it disappears together with the check boxes when the group
    // is hidden.
    MessageEdit = new QLineEdit(QualificationGroupBox);
    MessageEdit->setObjectName("MessageEdit");
    MessageEdit->setMaxLength(kMessageLength);
    group->addWidget(MessageEdit, 2, 3);
}

// Message is left out because it carries a value; LoadGeneral and StoreGeneral handle it
// separately.
std::vector<TMemberDetailDlg::QualifierBox> TStdOperIntfDlog::qualifiers() const
{
    return {{DynamicCheckBox, "dynamic"},   {VirtualCheckBox, "virtual"},         {OverrideCheckBox, "override"},
            {AbstractCheckBox, "abstract"}, {ConstructorCheckBox, "constructor"}, {DestructorCheckBox, "destructor"},
            {RegisterCheckBox, "register"}, {PascalCheckBox, "pascal"},           {CdeclCheckBox, "cdecl"},
            {StdcallCheckBox, "stdcall"}};
}

// Replaces the inherited qualifier list as a whole, so an inherited "virtual" is not carried over
// and LoadGeneral finds "override" alone.
void TStdOperIntfDlog::TookInheritedDetails()
{
    SetDetail(detailfield::Qualify, "override");
}

void TStdOperIntfDlog::LoadGeneral()
{
    if (CurrentLanguage == kAda)
        FillAdaTypeCombo(DataTypeEdit, fEntryName, "");
    else
        FillDataTypeCombo(DataTypeEdit);
    DataTypeEdit->setEditable(true);
    // The type stays visible for constructors and destructors too; only C++ turns an empty type
    // into "void".
    LoadDataType(false, CurrentLanguage == kCPlus);
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    SetText(DirectivesEdit, Detail(detailfield::Directives));
    SetText(ImplementationEdit, Detail(detailfield::Implement));
    const bool templates = CurrentLanguage == kCPlus;
    TemplateParametersEdit->setVisible(templates);
    // The label is looked up by object name, as no member points to it. The lookup may give null,
    // hence the test.
    if (QWidget *label = General->findChild<QWidget *>("TemplateParametersLabel"))
        label->setVisible(templates);
    SetText(TemplateParametersEdit, templates ? Detail(detailfield::Parameters) : std::string());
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
    // Counted from 0, position 1 of the Delphi list is Public, whereas position 0 is Published.
    LoadAccess(CurrentLanguage == kDelphi ? 1 : 0);
    QualificationGroupBox->setVisible(CurrentLanguage == kDelphi);
    LoadQualifiers(qualifiers());
    MessageCheckBox->setChecked(Qualified("message"));
    SetText(MessageEdit, QualifierValue("message"));
}

void TStdOperIntfDlog::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
    SetDetail(detailfield::Directives, Text(DirectivesEdit));
    SetDetail(detailfield::Implement, Text(ImplementationEdit));
    // For other languages the box was emptied on loading, so storing it would wipe the Parameters
    // field.
    if (CurrentLanguage == kCPlus)
        SetDetail(detailfield::Parameters, Text(TemplateParametersEdit));
    StoreAccess();
    // The group is hidden for other languages, and their Qualify field is not rewritten from boxes
    // the user cannot see. For Delphi, a ticked Message with the text "WM_SIZE" adds
    // "message:WM_SIZE"; without the tick, the text is dropped.
    if (CurrentLanguage == kDelphi) {
        std::vector<std::string> extra;
        if (MessageCheckBox->isChecked())
            extra.push_back("message:" + Text(MessageEdit));
        SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers(), extra));
    }
}

// Java ---------------------------------------------------------------------------------------------------

TJavaOperIntfDlog::TJavaOperIntfDlog(QWidget *parent) : TOperationDetailDlg(parent)
{
    setObjectName("TJavaOperIntfDlog");
    CurrentSetup().captionLimit = 220;
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", kFieldLength);
    AddAccessList({{"default", "default"}, {"public", "public"}, {"protected", "protected"}, {"private", "private"}});
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    AbstractCheckBox = AddCheckBox(group, "AbstractCheckBox", "Abstract", 0, 0);
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 1);
    FinalCheckBox = AddCheckBox(group, "FinalCheckBox", "Final", 0, 2);
    NativeCheckBox = AddCheckBox(group, "NativeCheckBox", "Native", 1, 0);
    SynchronizedCheckBox = AddCheckBox(group, "SynchronizedCheckBox", "Synchronized", 1, 1);
    // The throws clause is an item of the qualifier list, which is stored cut to 250 characters:
    // with every keyword, "throws:" and ",arraydim:9" (60 characters) the list still fits.
    ThrowsEdit = AddLineField("ThrowsEdit", "Throws:", kJavaThrowsLength);
    const int row = NextGeneralRow();
    auto *dimLabel = new QLabel("Array Dim:", General);
    dimLabel->setObjectName("ArrayDimLabel");
    ArrayDimSpinEdit = new QSpinBox(General);
    ArrayDimSpinEdit->setObjectName("ArrayDimSpinEdit");
    // One digit at most: the length sum for the throws clause above counts on it.
    ArrayDimSpinEdit->setRange(0, 9);
    GeneralGrid()->addWidget(dimLabel, row, 0);
    GeneralGrid()->addWidget(ArrayDimSpinEdit, row, 1);
}

std::vector<TMemberDetailDlg::QualifierBox> TJavaOperIntfDlog::qualifiers() const
{
    return {{AbstractCheckBox, "abstract"},
            {StaticCheckBox, "static"},
            {FinalCheckBox, "final"},
            {NativeCheckBox, "native"},
            {SynchronizedCheckBox, "synchronized"}};
}

void TJavaOperIntfDlog::LoadGeneral()
{
    // Cleared first, so that loading again does not list the types twice. The type text has to be
    // set after this, because clearing an editable combo box also empties its text.
    DataTypeEdit->clear();
    for (const char *type : {"void", "boolean", "byte", "short", "int", "long", "char", "float", "double"})
        DataTypeEdit->addItem(type);
    DataTypeEdit->setEditable(true);
    // Only constructors hide the type here; fIsDestructor plays no part in this dialog.
    LoadDataType(fIsConstructor, true);
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    SetText(ImplementationEdit, Detail(detailfield::Implement));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    SetText(ThrowsEdit, Qualified("throws") ? QualifierValue("throws") : std::string());
    // A missing item shows as 0, the same value that StoreGeneral leaves out of the list.
    ArrayDimSpinEdit->setValue(Qualified("arraydim") ? ArrayDimensionOf(QualifierValue("arraydim")) : 0);
}

// Throws and array dimension travel as extra items of the Qualify field. Static with "IOException"
// and 2 gives the word "static" plus "throws:IOException" and "arraydim:2"; an empty clause or a
// dimension of 0 adds no item.
void TJavaOperIntfDlog::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
    SetDetail(detailfield::Implement, Text(ImplementationEdit));
    StoreAccess();
    std::vector<std::string> extra;
    if (const std::string throws = Text(ThrowsEdit); !throws.empty())
        extra.push_back("throws:" + throws);
    if (ArrayDimSpinEdit->value() != 0)
        extra.push_back("arraydim:" + std::to_string(ArrayDimSpinEdit->value()));
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers(), extra));
}

// Derived from the same table as loading and storing, so the words follow any change to the boxes.
std::vector<std::string> TCPlusOperIntfDlog::StoredQualifiers() const
{
    return QualifierWords(qualifiers());
}

std::vector<std::string> TStdOperIntfDlog::StoredQualifiers() const
{
    // Only Pascal/Delphi shows the qualifier boxes; the other languages keep the stored list.
    return CurrentLanguage == kDelphi ? QualifierWords(qualifiers()) : std::vector<std::string>{};
}

std::vector<std::string> TJavaOperIntfDlog::StoredQualifiers() const
{
    return QualifierWords(qualifiers());
}
