/*
 * Builds the four C# member dialogs and moves their data between the controls and a dictionary
 * entry. Each constructor lays out the General page. LoadGeneral then fills it from the entry's
 * details and from named text sections of fDocument, StoreGeneral puts the short fields back into
 * details, and WriteSections saves the longer code texts under fID. A dialog's qualifiers() list
 * ties its check boxes to their stored words and serves both loading and storing. The property and
 * event dialogs share TCSharpAccessorDlg, which keeps each accessor's check box in step with its
 * text.
 */
#include "entrydialogs/members/CSharpDetailDialogs.h"

#include "dictionary/current/EntryCombos.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/EditControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <memory>

namespace {

constexpr int kFieldLength = 225;
// Display text only: StoreGeneral does not read ConstraintEdit, and the constraint code itself is
// held in fMethodConstraint.
constexpr const char *kConstraintPrompt = "Click here to define Method Constraints";
// The section name is used for both loading and writing in every dialog here, so changing it would
// leave specifications already stored under this name unread.
constexpr const char *kAttributeSpecification = "ExternalDeclarations";

// The access keywords as C# writes them; each item stores its own text.
template <class Choice>
std::vector<Choice> csharpAccess()
{
    std::vector<Choice> choices;
    for (const char *keyword : {"default", "public", "protected", "internal", "protected internal", "private"})
        choices.push_back({keyword, keyword});
    return choices;
}

// Adds the titled box across all three columns of the page grid and returns the box's own inner
// grid. Callers therefore number the rows and columns of their check boxes from 0, independently
// of the page's rows.
QGridLayout *qualificationGroup(QWidget *page, QGridLayout *grid, int row)
{
    auto *group = new QGroupBox("Qualifications", page);
    group->setObjectName("QualificationGroupBox");
    auto *inner = new QGridLayout(group);
    grid->addWidget(group, row, 0, 1, 3);
    return inner;
}

// A plain-text edit for code: tabs are typed into it rather than moving the focus.
QTextEdit *codeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QTextEdit(parent);
    edit->setObjectName(name);
    // Pasted text loses its formatting, so what is shown is what can be stored as plain text.
    edit->setAcceptRichText(false);
    edit->setTabChangesFocus(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setMinimumHeight(48);
    return edit;
}

// A labelled code edit on the next General row.
QTextEdit *addCodeRow(QWidget *page, QGridLayout *grid, int row, const char *name, const char *label)
{
    auto *caption = new QLabel(label, page);
    // The label's object name is derived from the edit's: "AttributeSpecificationEdit" gives
    // "AttributeSpecificationLabel".
    caption->setObjectName(QString(name).replace("Edit", "Label"));
    QTextEdit *edit = codeEdit(page, name);
    grid->addWidget(caption, row, 0, Qt::AlignTop);
    grid->addWidget(edit, row, 1, 1, 2);
    return edit;
}

// Stored texts end their lines with CR; the edit shows them as lines.
QString shownText(const std::string &stored)
{
    std::string shown;
    shown.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The CR of a CR LF pair is dropped because the LF that follows already breaks the line; a
        // lone CR becomes LF. So "a\rb\r\nc" is shown as "a\nb\nc", without a blank line between b
        // and c.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;
        shown += stored[i] == '\r' ? '\n' : stored[i];
    }
    // Decoding comes last. Code page 1252 uses one byte per character, so the byte loop above
    // cannot split a character.
    return platform::fromCp1252(shown);
}

// Replaces the whole content of the edit with the section's text. The found flag is only there for
// the call: the returned text is shown whether or not the section exists.
void loadSection(const TDataDoc &document, std::int32_t id, const char *section, QTextEdit *edit)
{
    bool found = false;
    edit->setPlainText(shownText(GetEntrySection(document, id, section, found)));
    SetRichEditTabs(edit);
}

void writeSection(TDataDoc &document, std::int32_t id, const char *section, const QTextEdit *edit)
{
    SetEntrySection(document, id, section, ControlTextBlock(edit), false);
}

// Counts characters, not visible text: a single space or line break already makes the edit
// non-empty, which is enough to tick an accessor's box.
bool isEmpty(const QTextEdit *edit)
{
    return edit->document()->isEmpty();
}

} // namespace

// Attribute --------------------------------------------------------------------------------------------

TCSharpAttrIntf::TCSharpAttrIntf(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TCSharpAttrIntf");
    Setup setup;
    setup.captionPrefix = "C# Attribute Details: ";
    setup.notes = kAttributeNotes;
    Configure(setup);
    AddAccessList(csharpAccess<AccessChoice>());
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    NewCheckBox = AddCheckBox(group, "NewCheckBox", "New", 0, 0);
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 1);
    ConstCheckBox = AddCheckBox(group, "ConstCheckBox", "Const", 0, 2);
    ReadOnlyCheckBox = AddCheckBox(group, "ReadOnlyCheckBox", "Readonly", 1, 0);
    VolatileCheckBox = AddCheckBox(group, "VolatileCheckBox", "Volatile", 1, 1);
    UnsafeCheckBox = AddCheckBox(group, "UnsafeCheckBox", "Unsafe", 1, 2);
    InitialEdit = new QLineEdit(General);
    InitialEdit->setObjectName("InitialEdit");
    // The label is created without a parent; adding it to the group's layout gives it the group as
    // parent, which then owns it.
    group->addWidget(new QLabel("Initial:"), 2, 0);
    group->addWidget(InitialEdit, 2, 1, 1, 2);
    AttributeSpecificationEdit = addCodeRow(General, GeneralGrid(), NextGeneralRow(), "AttributeSpecificationEdit",
                                            "Attribute Specification:");
}

// Pairs each box with the word stored for it. Loading, storing and StoredQualifiers all use this
// list, so a new check box needs an entry here to be loaded and saved.
std::vector<TMemberDetailDlg::QualifierBox> TCSharpAttrIntf::qualifiers() const
{
    return {{NewCheckBox, "new"},           {StaticCheckBox, "static"},     {ConstCheckBox, "const"},
            {ReadOnlyCheckBox, "readonly"}, {VolatileCheckBox, "volatile"}, {UnsafeCheckBox, "unsafe"}};
}

void TCSharpAttrIntf::LoadGeneral()
{
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    // The initial value is not a detail of its own but an "initial" item within the qualifiers, so
    // it is read separately from the check boxes.
    SetText(InitialEdit, QualifierValue("initial"));
    loadSection(*fDocument, fID, kAttributeSpecification, AttributeSpecificationEdit);
}

void TCSharpAttrIntf::StoreGeneral()
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    StoreAccess();
    // The initial value travels as one more qualifier: the text 5 is stored as "initial:5". An
    // empty field adds no item at all, rather than an "initial:" with nothing after it.
    std::vector<std::string> extra;
    if (const std::string initial = Text(InitialEdit); !initial.empty())
        extra.push_back("initial:" + initial);
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers(), extra));
}

// Only the attribute specification is written here, since the remaining fields were already put
// into details by StoreGeneral.
void TCSharpAttrIntf::WriteSections(TDataDoc &document)
{
    writeSection(document, fID, kAttributeSpecification, AttributeSpecificationEdit);
}

// Operation --------------------------------------------------------------------------------------------

TCSharpOperIntfDlog::TCSharpOperIntfDlog(QWidget *parent) : TOperationDetailDlg(parent)
{
    setObjectName("TCSharpOperIntfDlog");
    CurrentSetup().captionLimit = 223;
    fMemberCaptionLimit = 223;
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", kFieldLength);
    AddAccessList(csharpAccess<AccessChoice>());
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    AbstractCheckBox = AddCheckBox(group, "AbstractCheckBox", "Abstract", 0, 1);
    OverrideCheckBox = AddCheckBox(group, "OverrideCheckBox", "Override", 0, 2);
    UnsafeCheckBox = AddCheckBox(group, "UnsafeCheckBox", "Unsafe", 0, 3);
    ExternCheckBox = AddCheckBox(group, "ExternCheckBox", "Extern", 1, 0);
    NewCheckBox = AddCheckBox(group, "NewCheckBox", "New", 1, 1);
    VirtualCheckBox = AddCheckBox(group, "VirtualCheckBox", "Virtual", 1, 2);
    SealedCheckBox = AddCheckBox(group, "SealedCheckBox", "Sealed", 1, 3);
    InitialEdit = new QLineEdit(General);
    InitialEdit->setObjectName("InitialEdit");
    group->addWidget(new QLabel("Initial:"), 2, 0);
    group->addWidget(InitialEdit, 2, 1, 1, 3);
    AttributeSpecificationEdit = addCodeRow(General, GeneralGrid(), NextGeneralRow(), "AttributeSpecificationEdit",
                                            "Attribute Specification:");
    OperatorEdit = AddLineField("OperatorEdit", "Operator:", kFieldLength);
    ConstraintEdit = AddLineField("ConstraintEdit", "Method Constraint:", kFieldLength);
    // The field acts as a button: it cannot be typed into, and the event filter installed below
    // turns a click on it into a call of EditConstraints.
    ConstraintEdit->setReadOnly(true);
    ConstraintEdit->setText(kConstraintPrompt);
    ConstraintEdit->installEventFilter(this);
    GenericParametersEdit = AddLineField("GenericParametersEdit", "Generic Parameters:", kFieldLength);
}

void TCSharpOperIntfDlog::Init(TDataDoc &itsDocument, const std::string &operationName, bool isConstructor,
                               std::int32_t ID)
{
    TOperationDetailDlg::Init(itsDocument, operationName, false, isConstructor, ID);
}

// The order here differs from the order of the boxes on the page, so take care to keep it when
// adding a word. Each pair must match a box with its own word, as both loading and storing rely on
// it.
std::vector<TMemberDetailDlg::QualifierBox> TCSharpOperIntfDlog::qualifiers() const
{
    return {{NewCheckBox, "new"},       {StaticCheckBox, "static"},     {VirtualCheckBox, "virtual"},
            {SealedCheckBox, "sealed"}, {OverrideCheckBox, "override"}, {AbstractCheckBox, "abstract"},
            {ExternCheckBox, "extern"}, {UnsafeCheckBox, "unsafe"}};
}

bool TCSharpOperIntfDlog::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts when a mouse button is released over the field, whichever button it is. Returning
    // true keeps that release from the line edit; other events go on to the base class.
    if (watched == ConstraintEdit && event->type() == QEvent::MouseButtonRelease) {
        EditConstraints();
        return true;
    }
    return TOperationDetailDlg::eventFilter(watched, event);
}

void TCSharpOperIntfDlog::EditConstraints()
{
    // The parent places the editor over this dialog, while the unique_ptr destroys it on return,
    // so repeated clicks do not pile up hidden editors until this dialog closes.
    auto editor = std::make_unique<TGenericParametersDlg>(this);
    ApplyNotesOptions(editor->Memo);
    SetRichEditTabs(editor->Memo);
    // Starts from fMethodConstraint, not from the document, so reopening the editor shows changes
    // accepted earlier but not yet written. Cancelling leaves the member as it was.
    editor->Memo->setPlainText(shownText(fMethodConstraint));
    editor->setWindowTitle("Method Constraints");
    if (editor->exec() == QDialog::Accepted)
        fMethodConstraint = ControlTextBlock(editor->Memo);
}

void TCSharpOperIntfDlog::LoadGeneral()
{
    // The form's own list of types: the dictionary's types are offered by the Types button.
    DataTypeEdit->clear();
    // The list was cleared first, so loading another operation does not add these types twice. The
    // combo is made editable below so that a type outside the list can still be entered.
    for (const char *type : {"void", "boolean", "byte", "short", "int", "long", "char", "float", "double"})
        DataTypeEdit->addItem(type);
    DataTypeEdit->setEditable(true);
    LoadDataType(fIsConstructor, true);
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    SetText(ImplementationEdit, Detail(detailfield::Implement));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    SetText(InitialEdit, QualifierValue("initial"));
    SetText(OperatorEdit, Detail(detailfield::Physical));
    SetText(GenericParametersEdit, Detail(detailfield::Parameters));
    // The sections belong to this entry even when the fields came from an inherited operation.
    loadSection(*fDocument, fID, kAttributeSpecification, AttributeSpecificationEdit);
    bool found = false;
    // The code is kept as stored and is converted for display only when EditConstraints opens the
    // editor.
    fMethodConstraint = GetEntrySection(*fDocument, fID, "ConstraintCode", found);
    ConstraintEdit->setText(kConstraintPrompt);
}

void TCSharpOperIntfDlog::StoreGeneral()
{
    // A constructor has no return type, so an empty data type is stored whatever the combo holds.
    SetDetail(detailfield::DataType, fIsConstructor ? std::string() : Text(DataTypeEdit));
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
    SetDetail(detailfield::Implement, Text(ImplementationEdit));
    StoreAccess();
    // The operator symbol is kept in the Physical detail, the same one LoadGeneral reads into
    // OperatorEdit.
    SetDetail(detailfield::Physical, Text(OperatorEdit));
    // As with attributes, a filled field becomes an "initial:" item beside the qualifier words,
    // and an empty one adds nothing.
    std::vector<std::string> extra;
    if (const std::string initial = Text(InitialEdit); !initial.empty())
        extra.push_back("initial:" + initial);
    SetDetail(detailfield::Qualify, BuildQualifiers(qualifiers(), extra));
    SetDetail(detailfield::Parameters, Text(GenericParametersEdit));
}

void TCSharpOperIntfDlog::WriteSections(TDataDoc &document)
{
    writeSection(document, fID, kAttributeSpecification, AttributeSpecificationEdit);
    // Written from the member rather than from a control. If the constraint editor was never
    // accepted, the text that LoadGeneral read goes back unchanged.
    SetEntrySection(document, fID, "ConstraintCode", fMethodConstraint, false);
}

// Property and event --------------------------------------------------------------------------------------

TCSharpAccessorDlg::TCSharpAccessorDlg(QWidget *parent, const char *captionPrefix) : TMemberDetailDlg(parent)
{
    Setup setup;
    setup.captionPrefix = captionPrefix;
    setup.notes = kAttributeNotes;
    Configure(setup);
    AddAccessList(csharpAccess<AccessChoice>());
    QGridLayout *group = qualificationGroup(General, GeneralGrid(), NextGeneralRow());
    StaticCheckBox = AddCheckBox(group, "StaticCheckBox", "Static", 0, 0);
    AbstractCheckBox = AddCheckBox(group, "AbstractCheckBox", "Abstract", 0, 1);
    OverrideCheckBox = AddCheckBox(group, "OverrideCheckBox", "Override", 0, 2);
    NewCheckBox = AddCheckBox(group, "NewCheckBox", "New", 0, 3);
    VirtualCheckBox = AddCheckBox(group, "VirtualCheckBox", "Virtual", 1, 0);
    SealedCheckBox = AddCheckBox(group, "SealedCheckBox", "Sealed", 1, 1);
    ExternCheckBox = AddCheckBox(group, "ExternCheckBox", "Extern", 1, 2);
    AttributeSpecificationEdit = addCodeRow(General, GeneralGrid(), NextGeneralRow(), "AttributeSpecificationEdit",
                                            "Attribute Specification:");
}

// The seven words common to properties and events. The word "property" is not among them because
// no check box stands for it; StoreShared receives it from the property dialog instead.
std::vector<TMemberDetailDlg::QualifierBox> TCSharpAccessorDlg::qualifiers() const
{
    return {{NewCheckBox, "new"},       {StaticCheckBox, "static"},     {VirtualCheckBox, "virtual"},
            {SealedCheckBox, "sealed"}, {OverrideCheckBox, "override"}, {AbstractCheckBox, "abstract"},
            {ExternCheckBox, "extern"}};
}

// Creates one accessor row and hands both controls back through the reference parameters, which
// are the derived dialog's own fields. Those fields are set only once this returns, so the derived
// constructor must call it before connecting to them.
void TCSharpAccessorDlg::AddAccessor(const char *boxName, const char *caption, const char *editName, QCheckBox *&box,
                                     QTextEdit *&edit)
{
    const int row = NextGeneralRow();
    box = TMemberDetailDlg::AddCheckBox(GeneralGrid(), boxName, caption, row, 0);
    // The text edit is taller than the box, so the box is held at the top, level with the first
    // line of text.
    GeneralGrid()->setAlignment(box, Qt::AlignTop);
    edit = codeEdit(General, editName);
    GeneralGrid()->addWidget(edit, row, 1, 1, 2);
    // The box says whether the accessor is written: it follows whether its text is empty.
    QCheckBox *follower = box;
    // The lambda takes copies of the two pointers because box and edit are reference parameters,
    // and the connection outlives this call.
    QTextEdit *watched = edit;
    connect(edit, &QTextEdit::textChanged, this, [follower, watched] { follower->setChecked(!isEmpty(watched)); });
}

void TCSharpAccessorDlg::LoadAccessor(const char *section, QCheckBox *box, QTextEdit *edit)
{
    loadSection(*fDocument, fID, section, edit);
    // Sets the box directly, so its state after loading does not depend on whether replacing the
    // text emitted textChanged.
    box->setChecked(!isEmpty(edit));
}

// The box decides what is kept. Unticking it leaves the text visible until this point, where it is
// cleared and an empty section is written; typing in the edit before then ticks the box again
// through textChanged.
void TCSharpAccessorDlg::WriteAccessor(TDataDoc &document, const char *section, const QCheckBox *box, QTextEdit *edit)
{
    if (!box->isChecked())
        edit->clear();
    writeSection(document, fID, section, edit);
}

void TCSharpAccessorDlg::LoadShared()
{
    FillDataTypeCombo(DataTypeEdit);
    SetText(DataTypeEdit, Detail(detailfield::DataType));
    LoadAccess(0);
    LoadQualifiers(qualifiers());
    loadSection(*fDocument, fID, kAttributeSpecification, AttributeSpecificationEdit);
}

void TCSharpAccessorDlg::StoreShared(const std::vector<std::string> &leadingQualifiers)
{
    SetDetail(detailfield::DataType, Text(DataTypeEdit));
    StoreAccess();
    // The leading words come first, each followed by a comma. With "property" leading and "static"
    // returned by BuildQualifiers, the result is "property,static".
    std::string list;
    for (const std::string &word : leadingQualifiers)
        list += word + ",";
    list += BuildQualifiers(qualifiers());
    // If no box adds a word, the list ends in the separator, as in "property,"; removing it stores
    // "property".
    if (!list.empty() && list.back() == ',')
        list.pop_back();
    SetDetail(detailfield::Qualify, list);
}

TCSharpPropertyIntf::TCSharpPropertyIntf(QWidget *parent)
    : TCSharpAccessorDlg(parent, "C# Property & Indexer Details: ")
{
    setObjectName("TCSharpPropertyIntf");
    // The row is taken once so that both radio buttons stand side by side on it.
    const int row = NextGeneralRow();
    PropertyRadio = new QRadioButton("Property", General);
    PropertyRadio->setObjectName("PropertyRadio");
    IndexerRadio = new QRadioButton("Indexer", General);
    IndexerRadio->setObjectName("IndexerRadio");
    // The two buttons share the parent General, so Qt makes them exclusive: checking one unchecks
    // the other.
    PropertyRadio->setChecked(true);
    GeneralGrid()->addWidget(PropertyRadio, row, 0);
    GeneralGrid()->addWidget(IndexerRadio, row, 1);
    ArgumentsEdit = AddLineField("ArgumentsEdit", "Arguments:", kFieldLength);
    // AddLineField returns only the edit, so its label is found by object name.
    // PropertyIndexerChange hides and shows both together and needs this pointer to be set.
    ArgumentsLabel = General->findChild<QLabel *>("ArgumentsLabel");
    AddAccessor("GetCheckBox", "Get", "GetEdit", GetCheckBox, GetEdit);
    AddAccessor("SetCheckBox", "Set", "SetEdit", SetCheckBox, SetEdit);
    connect(PropertyRadio, &QRadioButton::clicked, this, [this] { PropertyIndexerChange(); });
    connect(IndexerRadio, &QRadioButton::clicked, this, [this] { PropertyIndexerChange(); });
    // The clicked signal comes from the user's action, not from setChecked. Loading an entry or
    // typing text therefore changes the boxes without inserting a template.
    connect(GetCheckBox, &QCheckBox::clicked, this, [this] { GetCheckBoxMouseUp(); });
    connect(SetCheckBox, &QCheckBox::clicked, this, [this] { SetCheckBoxMouseUp(); });
}

// Arguments apply to indexers only. The field is hidden for a property but keeps its text, so
// switching back and forth loses nothing.
void TCSharpPropertyIntf::PropertyIndexerChange()
{
    const bool indexer = IndexerRadio->isChecked();
    ArgumentsLabel->setVisible(indexer);
    ArgumentsEdit->setVisible(indexer);
}

std::string TCSharpPropertyIntf::memberName() const
{
    // If FirstQualifier finds no position inside the name, the whole name is used. If it returns 4
    // for "List.Count", the result is "Count".
    const std::size_t q = FirstQualifier(fEntryName);
    return q < fEntryName.size() ? fEntryName.substr(q + 1) : fEntryName;
}

// Offers a starting body when the user ticks an accessor. It does nothing when the box was just
// unticked, when there is already text that would be overwritten, or when the member is an
// indexer.
void TCSharpPropertyIntf::fillTemplate(QCheckBox *box, QTextEdit *edit, const std::string &body)
{
    if (!box->isChecked() || !isEmpty(edit) || !PropertyRadio->isChecked())
        return;
    // In C#, abstract and extern accessors have no body, so they get a lone ";" in place of the
    // statement.
    const bool bodiless = AbstractCheckBox->isChecked() || ExternCheckBox->isChecked();
    edit->setPlainText(platform::fromCp1252(bodiless ? std::string(";") : body));
}

void TCSharpPropertyIntf::GetCheckBoxMouseUp()
{
    // For a property named Count this gives "return Count;", and the setter below gives "Count =
    // value;".
    fillTemplate(GetCheckBox, GetEdit, "return " + memberName() + ";");
}

void TCSharpPropertyIntf::SetCheckBoxMouseUp()
{
    fillTemplate(SetCheckBox, SetEdit, memberName() + " = value;");
}

void TCSharpPropertyIntf::LoadGeneral()
{
    LoadShared();
    (Qualified("property") ? PropertyRadio : IndexerRadio)->setChecked(true);
    SetText(ArgumentsEdit, Detail(detailfield::Arguments));
    // Checking a radio button from code does not emit clicked, so the visibility of the arguments
    // has to be brought up to date here.
    PropertyIndexerChange();
    LoadAccessor("GetMethod", GetCheckBox, GetEdit);
    LoadAccessor("SetMethod", SetCheckBox, SetEdit);
}

void TCSharpPropertyIntf::StoreGeneral()
{
    // An indexer is marked by the absence of the word "property", so an empty list is passed for
    // it. LoadGeneral reads the choice back by the same test.
    StoreShared(PropertyRadio->isChecked() ? std::vector<std::string>{"property"} : std::vector<std::string>{});
    // The arguments are stored for either choice, including text in the field while it is hidden.
    SetDetail(detailfield::Arguments, Text(ArgumentsEdit));
}

void TCSharpPropertyIntf::WriteSections(TDataDoc &document)
{
    writeSection(document, fID, kAttributeSpecification, AttributeSpecificationEdit);
    WriteAccessor(document, "GetMethod", GetCheckBox, GetEdit);
    WriteAccessor(document, "SetMethod", SetCheckBox, SetEdit);
}

TCSharpEventIntf::TCSharpEventIntf(QWidget *parent) : TCSharpAccessorDlg(parent, "C# Event Details: ")
{
    setObjectName("TCSharpEventIntf");
    // Inside this class AddCheckBox names the field and hides the inherited method of that name.
    // The row is created by AddAccessor in the base class, where the method is still reachable.
    AddAccessor("AddCheckBox", "Add", "AddEdit", AddCheckBox, AddEdit);
    AddAccessor("RemoveCheckBox", "Remove", "RemoveEdit", RemoveCheckBox, RemoveEdit);
}

void TCSharpEventIntf::LoadGeneral()
{
    LoadShared();
    LoadAccessor("AddMethod", AddCheckBox, AddEdit);
    LoadAccessor("RemoveMethod", RemoveCheckBox, RemoveEdit);
}

void TCSharpEventIntf::StoreGeneral()
{
    // Events have no leading word; only the words of the ticked boxes are stored.
    StoreShared({});
}

void TCSharpEventIntf::WriteSections(TDataDoc &document)
{
    writeSection(document, fID, kAttributeSpecification, AttributeSpecificationEdit);
    // The section names must match those in LoadGeneral, and each must stay with its own box and
    // edit, since WriteAccessor empties the text of an unticked box.
    WriteAccessor(document, "AddMethod", AddCheckBox, AddEdit);
    WriteAccessor(document, "RemoveMethod", RemoveCheckBox, RemoveEdit);
}

// Names "initial" in addition to the check box words, because StoreGeneral writes that item too
// although no box stands for it.
std::vector<std::string> TCSharpAttrIntf::StoredQualifiers() const
{
    return QualifierWords(qualifiers(), {"initial"});
}

std::vector<std::string> TCSharpOperIntfDlog::StoredQualifiers() const
{
    return QualifierWords(qualifiers());
}
