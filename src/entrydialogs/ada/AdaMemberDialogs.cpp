/*
 * Two dialogs edit the details of an Ada attribute and an Ada operation, over a shared base that
 * manages the Ada type list and a Notes page divided into code sections. Each Init clears fFilled,
 * loads the controls, sets fFilled again and then runs the handler that shows or hides controls
 * for the chosen kind, so handlers that fire during loading return early. LoadGeneral puts the
 * stored details into the controls, while StoreGeneral and WriteSections take them back out into
 * detail fields and entry sections. State attributes are special: their access and position belong
 * to the class entry, so the dialog keeps these in class-level fields and writes them there.
 */
#include "entrydialogs/ada/AdaMemberDialogs.h"

#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "entrydialogs/ada/TBuildAdaDataTypeDlg.h"
#include "entrydialogs/ada/TBuildArgumentsDlg.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/TMemberPreviousNext.h"
#include "runtime/dialogs/EditControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace adadialogs;
namespace df = detailfield;

namespace {

constexpr MessageNumber kFeatureDisabled = 2794;
// Handed to the base constructor as fMemberKind, which every code-section call passes on to select
// the sections of an attribute.
constexpr std::int16_t kAttributeKind = 105;
constexpr std::int16_t kOperationKind = 103;
// Extends the page actions of TMemberPreviousNext: the step buttons send this value, and Init
// compares the navigator's action with it to reopen the Special page.
constexpr std::int16_t kSpecialPage = 4;
// Counted in bytes of the std::string and including the caption prefix.
constexpr std::size_t kCaptionLimit = 220;
// Bit mask tested against an entry's Type, not a value to compare for equality.
constexpr std::uint32_t kModuleKind = 0x1;

// The group must already have a layout, which addGroup provides. Radio buttons with the same
// parent exclude each other in Qt, so one group box makes one choice.
QRadioButton *addRadio(QGroupBox *group, const char *name, const char *caption)
{
    auto *button = new QRadioButton(caption, group);
    button->setObjectName(name);
    group->layout()->addWidget(button);
    return button;
}

// Constructing the layout with the group as parent installs it, which is what lets addRadio use
// group->layout().
QGroupBox *addGroup(QWidget *parent, const char *name, const char *caption)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    new QVBoxLayout(group);
    return group;
}

// For code, so pasted text loses its formatting, long lines scroll instead of wrapping, and Tab
// goes into the text instead of moving the focus.
QTextEdit *codeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QTextEdit(parent);
    edit->setObjectName(name);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setTabChangesFocus(false);
    return edit;
}

// Returns what follows the first qualifier, or the whole name when there is none. If the qualifier
// of "Stack'Push" is found at index 5, substr(6) gives "Push".
std::string memberPart(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return q == std::string::npos ? name : name.substr(q + 1);
}

// Counterpart of memberPart: for "Stack'Push" it gives "Stack". A name without a qualifier comes
// back whole from both functions.
std::string classPart(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return q == std::string::npos ? name : name.substr(0, q);
}

// Drops the found flag, so callers here cannot tell a section that is absent from one that is
// empty.
std::string section(TDataDoc &doc, std::int32_t id, const char *name)
{
    bool found = false;
    return GetEntrySection(doc, id, name, found);
}

} // namespace

// Shared ---------------------------------------------------------------------------------------------------

TAdaMemberDlg::TAdaMemberDlg(QWidget *parent, std::int16_t memberKind)
    : TMemberDetailDlg(parent), fMemberKind(memberKind)
{
    // The base class's slot has to be removed first, or one click would run both the general
    // handler and the Ada one.
    disconnect(TypesBtn, &QPushButton::clicked, this, &TMemberDetailDlg::TypesBtnClick);
    connect(TypesBtn, &QPushButton::clicked, this, &TAdaMemberDlg::AdaTypesBtnClick);
    StripMarksOnPick(DataTypeEdit);
    ConnectOK();
}

void TAdaMemberDlg::ConnectOK()
{
    // The skeleton's OK writes at once; here the notes are looked at first.
    OKBtn->disconnect(this);
    // When ConfirmNotes returns false, nothing is written and the dialog stays open with the typed
    // text. Storing comes before accept, which closes the dialog.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!ConfirmNotes())
            return;
        OKBtnClick();
        accept();
    });
}

// The type lists depend on the current Ada package, so they are rebuilt once PickAdaPackage
// returns. The Package button of the operation dialog uses this slot too.
void TAdaMemberDlg::AdaTypesBtnClick()
{
    if (!fDocument)
        return;
    PickAdaPackage(*fDocument);
    FillTypeLists();
}

// Call it after the Memo has been filled, because the sections are read from the text on the page.
// With sections disabled for the document, fDivided stays false and the Notes remain one plain
// text.
void TAdaMemberDlg::LoadDividedNotes()
{
    fDivided = fDocument && AdaCodeSectionsEnabled(*fDocument);
    if (!fDivided)
        return;
    TDataDoc &doc = *fDocument;
    // The page holds the entry's Notes, or for an entry without them the template: every section
    // of the kind is read from it, whether switched on or not.
    const std::string shown = EditText(Memo);
    // The buffers belong to the document and are shared, so they are emptied first and the result
    // is copied to fSections. Without the fill, content left by another entry could end up among
    // this member's sections.
    doc.fAdaSectionBuffers.fill({});
    ReadAdaCodeSections(doc, shown, fMemberKind, true);
    fSections = doc.fAdaSectionBuffers;
    ShowAdaCodeSections(doc, Memo, fMemberKind);
}

// A dry run of the store: it builds the text that would be kept from what stands between the
// markers and compares it with the whole page. The user is asked only when the two differ. True
// means go ahead, either because nothing would be lost or because the user agreed.
bool TAdaMemberDlg::ConfirmNotes()
{
    if (!fDivided || !fDocument)
        return true;
    TDataDoc &doc = *fDocument;
    // The document's buffers are borrowed for the trial and put back afterwards. The extracted
    // sections are not saved in fSections, as StoreDividedNotes extracts them again when the user
    // goes on.
    const auto kept = doc.fAdaSectionBuffers;
    doc.fAdaSectionBuffers = fSections;
    ExtractAdaCodeSections(doc, Memo, fMemberKind, false);
    std::string wanted = AdaCodeSectionsText(doc, fMemberKind, true);
    doc.fAdaSectionBuffers = kept;
    std::string typed = EditText(Memo);
    // Carriage returns, blanks and tabs at the end do not count as a difference: "x \r\r" and "x"
    // compare equal, while extra blanks inside the text still count.
    const auto trimEnd = [](std::string &s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
            s.pop_back();
    };
    trimEnd(wanted);
    trimEnd(typed);
    if (wanted == typed)
        return true;
    return AskYesNoText("Notes", "Only the text between the section markers of the Notes page is kept: the "
                                 "text typed outside them will be dropped.  Continue?");
}

// Does nothing for undivided Notes. Unlike ConfirmNotes, it leaves the document's buffers holding
// this member's sections.
void TAdaMemberDlg::StoreDividedNotes(TDataDoc &document)
{
    if (!fDivided)
        return;
    // Starts from the sections this dialog read, not from whatever the shared buffers hold by now.
    // The page's text is then extracted over them.
    document.fAdaSectionBuffers = fSections;
    ExtractAdaCodeSections(document, Memo, fMemberKind, false);
    // Kept so that a second store from the same dialog builds on the sections just extracted.
    fSections = document.fAdaSectionBuffers;
    StoreAdaCodeSections(document, fID, fMemberKind);
}

// Attribute ------------------------------------------------------------------------------------------------

TAdaAttrDlg::TAdaAttrDlg(QWidget *parent) : TAdaMemberDlg(parent, kAttributeKind)
{
    setObjectName("AdaAttrDlg");
    Setup setup;
    setup.captionPrefix = "Attribute Details: ";
    setup.notes = kAttributeNotes;
    Configure(setup);
    QGridLayout *grid = GeneralGrid();
    DescriptionNotInCodeLabel = new QLabel("(Not in Code)", General);
    DescriptionNotInCodeLabel->setObjectName("DescriptionNotInCodeLabel");
    grid->addWidget(DescriptionNotInCodeLabel, NextGeneralRow(), 1);

    auto *groups = new QHBoxLayout;
    KindGroupBox = addGroup(General, "KindGroupBox", "Kind");
    StateRadio = addRadio(KindGroupBox, "StateRadio", "State");
    TypeRadio = addRadio(KindGroupBox, "TypeRadio", "Type");
    ObjectRadio = addRadio(KindGroupBox, "ObjectRadio", "Object");
    ExceptionRadio = addRadio(KindGroupBox, "ExceptionRadio", "Exception");
    MiscRadio = addRadio(KindGroupBox, "MiscRadio", "Misc");
    AccessGroupBox = addGroup(General, "AccessGroupBox", "Access");
    PublicRadio = addRadio(AccessGroupBox, "PublicRadio", "Public");
    PrivateRadio = addRadio(AccessGroupBox, "PrivateRadio", "Private");
    ImplementationRadio = addRadio(AccessGroupBox, "ImplementationRadio", "Implementation");
    ProtectedRadio = addRadio(AccessGroupBox, "ProtectedRadio", "Protected");
    ObjectTypeGroupBox = addGroup(General, "ObjectTypeGroupBox", "Object Type");
    VariableRadio = addRadio(ObjectTypeGroupBox, "VariableRadio", "Variable");
    ConstantRadio = addRadio(ObjectTypeGroupBox, "ConstantRadio", "Constant");
    DeferredConstantRadio = addRadio(ObjectTypeGroupBox, "DeferredConstantRadio", "Deferred Constant");
    NamedNumberRadio = addRadio(ObjectTypeGroupBox, "NamedNumberRadio", "Named Number");
    StateTypeGroupBox = addGroup(General, "StateTypeGroupBox", "State Type");
    DiscriminantRadio = addRadio(StateTypeGroupBox, "DiscriminantRadio", "Record Discriminant");
    ComponentRadio = addRadio(StateTypeGroupBox, "ComponentRadio", "Record Component");
    for (QGroupBox *group : {KindGroupBox, AccessGroupBox, ObjectTypeGroupBox, StateTypeGroupBox})
        groups->addWidget(group, 0, Qt::AlignTop);
    groups->addStretch(1);
    grid->addLayout(groups, NextGeneralRow(), 0, 1, 3);

    AliasedCheckBox = AddCheckBox(grid, "AliasedCheckBox", "Aliased", NextGeneralRow(), 1);
    // Hidden until KindRadioClick finds an object that is not a named number.
    AliasedCheckBox->hide();
    const int positionRow = NextGeneralRow();
    PositionAfterLabel = new QLabel("Position Private After:", General);
    PositionAfterLabel->setObjectName("PositionAfterLabel");
    PositionAfterComboBox = new QComboBox(General);
    PositionAfterComboBox->setObjectName("PositionAfterComboBox");
    // Editable without inserting, so a name outside the list can be typed and pressing Enter does
    // not add it to the list.
    PositionAfterComboBox->setEditable(true);
    PositionAfterComboBox->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(PositionAfterLabel, positionRow, 0);
    grid->addWidget(PositionAfterComboBox, positionRow, 1, 1, 2);

    const int codeRow = NextGeneralRow();
    CodeLabel = new QLabel("Type Definition:", General);
    CodeLabel->setObjectName("CodeLabel");
    ManualTypeDefinitionEditingCheckBox = AddCheckBox(grid, "ManualTypeDefinitionEditingCheckBox",
                                                      "Manual Type Definition Editing", codeRow, 1);
    grid->addWidget(CodeLabel, codeRow, 0);
    CodeMemo = codeEdit(General, "CodeMemo");
    // Starts read-only because a type definition is edited in its own dialog, which a click on the
    // memo opens. KindRadioClick lifts this for the other kinds.
    CodeMemo->setReadOnly(true);
    CodeMemo->setMinimumHeight(110);
    grid->addWidget(CodeMemo, NextGeneralRow(), 0, 1, 3);
    // A QTextEdit receives its mouse events through its viewport, so a filter on the edit itself
    // would not see the press.
    CodeMemo->viewport()->installEventFilter(this);

    // clicked is emitted for user actions and not by setChecked, so the handlers can change
    // buttons themselves without calling each other again.
    for (QRadioButton *b : {StateRadio, TypeRadio, ObjectRadio, ExceptionRadio, MiscRadio, VariableRadio, ConstantRadio,
                            DeferredConstantRadio, NamedNumberRadio})
        connect(b, &QRadioButton::clicked, this, &TAdaAttrDlg::KindRadioClick);
    for (QRadioButton *b : {PublicRadio, PrivateRadio, ImplementationRadio, ProtectedRadio})
        connect(b, &QRadioButton::clicked, this, &TAdaAttrDlg::AccessRadioClick);
    // textChanged also comes from changes made by the program, which is why LoadGeneral blocks
    // signals while it fills the memo.
    connect(CodeMemo, &QTextEdit::textChanged, this, &TAdaAttrDlg::CodeMemoChange);
    connect(ManualTypeDefinitionEditingCheckBox, &QCheckBox::clicked, this,
            &TAdaAttrDlg::ManualTypeDefinitionEditingCheckBoxClick);
    resize(640, 640);
}

// The order matters: the class fields come first, then fDocument and fID, which FillTypeLists
// reads, then the base Init. KindRadioClick runs only after fFilled is true, since before that it
// returns at once.
void TAdaAttrDlg::Init(TDataDoc &itsDocument, std::int32_t ID)
{
    fFilled = false;
    const std::string name = EntryName(itsDocument, ID);
    fClassName = classPart(name);
    // Zero when the class has no entry. The class fields are then empty strings, the position list
    // stays empty and WriteSections leaves the class alone.
    fClassID = itsDocument.FindEntryID(fClassName);
    fClassKind = fClassID ? GetEntryDetailValue(itsDocument, fClassID, df::Constraint) : std::string();
    fClassAccess = fClassID ? GetEntryDetailValue(itsDocument, fClassID, df::Access) : std::string();
    fClassReference = fClassID ? GetEntryDetailValue(itsDocument, fClassID, df::Reference) : std::string();
    fDocument = &itsDocument;
    fID = ID;
    FillTypeLists();
    ApplyNotesOptions(CodeMemo);
    SetRichEditTabs(CodeMemo);
    TMemberDetailDlg::Init(itsDocument, ID);
    setWindowTitle(ToQ("Attribute Details: " + memberPart(name)));
    fFilled = true;
    KindRadioClick();
    LoadDividedNotes();
}

// Refilling the list may change the text in the edit field, so the current text is saved and put
// back, even if the new list does not contain it.
void TAdaAttrDlg::FillTypeLists()
{
    if (!fDocument)
        return;
    const QString kept = DataTypeEdit->currentText();
    FillAdaTypeCombo(DataTypeEdit, EntryName(*fDocument, fID), CurrentAdaPackage(*fDocument));
    DataTypeEdit->setEditText(kept);
}

void TAdaAttrDlg::LoadGeneral()
{
    TDataDoc &doc = *fDocument;
    {
        // The inner block limits the signal blocker to this one change, so textChanged works again
        // for the rest of the method.
        const QSignalBlocker block(CodeMemo);
        SetEditText(CodeMemo, section(doc, fID, "DataTypeCode"));
    }
    SetText(DataTypeEdit, Detail(df::DataType));
    // Later tests use isHidden, not isVisible: isVisible is also false while the dialog itself has
    // not been shown, whereas isHidden reports only that the button was hidden explicitly.
    StateRadio->setVisible(fClassKind != "Interface");
    const std::string kind = Detail(df::Constraint);
    if (kind == "State") {
        // An interface package has no record: its State attribute opens as a type.
        (fClassKind != "Interface" ? StateRadio : TypeRadio)->setChecked(true);
    } else if (kind == "Type") {
        TypeRadio->setChecked(true);
    } else if (kind == "Exception") {
        ExceptionRadio->setChecked(true);
    } else if (kind == "Misc") {
        MiscRadio->setChecked(true);
    } else if (kind == "Object") {
        ObjectRadio->setChecked(true);
        // The prefix is stored inside the data type: "aliased Integer" ticks the check box and
        // leaves "Integer" in the edit field, and StoreGeneral joins them again. The eight
        // characters compared include the blank, so a type named "aliasedint" is not split.
        const std::string type = Text(DataTypeEdit);
        const bool aliased = type.compare(0, 8, "aliased ") == 0;
        AliasedCheckBox->setChecked(aliased);
        if (aliased)
            SetText(DataTypeEdit, type.substr(8));
    }
    // One detail field serves both groups: "discriminant" for State attributes, and the four words
    // below for objects. Empty or any other text selects Component, and an object left without a
    // type gets Variable in KindRadioClick.
    const std::string qualify = Detail(df::Qualify);
    (qualify == "discriminant" ? DiscriminantRadio : ComponentRadio)->setChecked(true);
    const std::pair<QRadioButton *, const char *> objectTypes[] = {{VariableRadio, "variable"},
                                                                   {ConstantRadio, "constant"},
                                                                   {DeferredConstantRadio, "deferredconstant"},
                                                                   {NamedNumberRadio, "namednumber"}};
    for (const auto &[button, word] : objectTypes)
        if (qualify == word)
            button->setChecked(true);
    // "protected" falls through to Public here. For State attributes this choice is provisional,
    // because KindRadioClick replaces it with the access of the class.
    const std::string access = Detail(df::Access);
    (access == "private"          ? PrivateRadio
     : access == "implementation" ? ImplementationRadio
                                  : PublicRadio)
        ->setChecked(true);
    // Matches the cases in which StoreGeneral writes a reference for the attribute itself. A State
    // attribute takes its position from the class instead, in KindRadioClick.
    if ((ObjectRadio->isChecked() && DeferredConstantRadio->isChecked())
        || (TypeRadio->isChecked() && EditText(CodeMemo).find("private") != std::string::npos))
        PositionAfterComboBox->setEditText(ToQ(Detail(df::Reference)));
}

// Returns the words that LoadGeneral compares with, so the two must change together. A State
// button that is checked but hidden, as in an interface package, does not count. Empty means no
// kind is selected.
std::string TAdaAttrDlg::KindWord() const
{
    if (StateRadio->isChecked() && !StateRadio->isHidden())
        return "State";
    if (TypeRadio->isChecked())
        return "Type";
    if (ObjectRadio->isChecked())
        return "Object";
    if (ExceptionRadio->isChecked())
        return "Exception";
    if (MiscRadio->isChecked())
        return "Misc";
    return {};
}

// A button hidden by KindRadioClick does not count even if it is still checked, and the result
// then falls back to "public".
std::string TAdaAttrDlg::AccessWord() const
{
    if (PrivateRadio->isChecked() && !PrivateRadio->isHidden())
        return "private";
    if (ImplementationRadio->isChecked() && !ImplementationRadio->isHidden())
        return "implementation";
    if (ProtectedRadio->isChecked() && !ProtectedRadio->isHidden())
        return "protected";
    return "public";
}

// The list is refilled each time it is shown, because it depends on the other members of the
// class. allowRecord is false for State attributes and true for deferred constants and types.
void TAdaAttrDlg::showPositionAfter(bool shown, bool allowRecord)
{
    PositionAfterLabel->setVisible(shown);
    PositionAfterComboBox->setVisible(shown);
    if (shown)
        FillPositionAfterList(allowRecord);
}

// Adapts the General page to the selected kind: groups, access choices, type field, code memo and
// its caption. It runs on user clicks and once at the end of loading, so it must give a complete
// result from any earlier state.
void TAdaAttrDlg::KindRadioClick()
{
    if (!fFilled)
        return;
    PageControl->setTabVisible(PageControl->indexOf(Notes), true);
    const bool state = StateRadio->isChecked() && !StateRadio->isHidden();
    const bool object = ObjectRadio->isChecked();
    const bool type = TypeRadio->isChecked();
    StateTypeGroupBox->setVisible(state);
    ObjectTypeGroupBox->setVisible(object);
    if (object && !VariableRadio->isChecked() && !ConstantRadio->isChecked() && !DeferredConstantRadio->isChecked()
        && !NamedNumberRadio->isChecked())
        VariableRadio->setChecked(true);
    const bool namedNumber = object && NamedNumberRadio->isChecked();
    const bool deferred = object && DeferredConstantRadio->isChecked();
    AliasedCheckBox->setVisible(object && !namedNumber);
    // Shown again first, because the kind selected before may have hidden some of them. The
    // branches below then hide what does not apply.
    for (QRadioButton *b : {PublicRadio, PrivateRadio, ImplementationRadio})
        b->setVisible(true);
    ProtectedRadio->setVisible(state);
    if (state) {
        // All State attributes of a class share one access, so the button is set from fClassAccess
        // and not from the attribute's own detail.
        AccessGroupBox->setTitle("Access (All State Attributes)");
        (fClassAccess == "private"          ? PrivateRadio
         : fClassAccess == "protected"      ? ProtectedRadio
         : fClassAccess == "implementation" ? ImplementationRadio
                                            : PublicRadio)
            ->setChecked(true);
        if (fClassKind == "Simple")
            ImplementationRadio->setVisible(false);
        // Only Implementation remains for a utility class. It is checked explicitly because the
        // class may have stored another access, whose button is now hidden.
        if (fClassKind == "Utility") {
            for (QRadioButton *b : {PublicRadio, PrivateRadio, ProtectedRadio})
                b->setVisible(false);
            ImplementationRadio->setVisible(true);
            ImplementationRadio->setChecked(true);
        }
        // For State attributes the position is also a property of the class. It matters only with
        // private access, so it is hidden otherwise.
        PositionAfterComboBox->setEditText(ToQ(fClassReference));
        showPositionAfter(PrivateRadio->isChecked() && !PrivateRadio->isHidden(), false);
    } else {
        AccessGroupBox->setTitle("Access");
        // In Ada a deferred constant is declared in the visible part and completed in the private
        // part. Access is therefore fixed to Public, and the position says where the completion
        // goes.
        if (deferred) {
            PublicRadio->setChecked(true);
            PrivateRadio->setVisible(false);
            ImplementationRadio->setVisible(false);
        } else if (ProtectedRadio->isChecked()) {
            PublicRadio->setChecked(true);
        }
        showPositionAfter(deferred, true);
        // Must follow showPositionAfter above, which hides the position for a type. CodeMemoChange
        // then shows it again if the definition calls for it.
        if (type)
            CodeMemoChange();
    }
    const bool exception = ExceptionRadio->isChecked();
    CodeLabel->setVisible(!exception);
    CodeMemo->setVisible(!exception);
    ManualTypeDefinitionEditingCheckBox->setVisible(type);
    // Only a type definition is locked, and manual editing unlocks it. For State, Object and Misc
    // the user types straight into the memo.
    CodeMemo->setReadOnly(type && !ManualTypeDefinitionEditingCheckBox->isChecked());
    CodeLabel->setText(state    ? "Default Value:"
                       : object ? "Initial Value:"
                       : type   ? "Type Definition:"
                                : "Declarations:");
    // An Ada named number is declared without a type, and the Type, Exception and Misc kinds have
    // none either, so the type field and its button disappear.
    const bool typed = state || (object && !namedNumber);
    DataTypeLabel->setVisible(typed);
    DataTypeEdit->setVisible(typed);
    TypesBtn->setVisible(typed);
}

// Covers the effect of access on the position controls. For State they appear with Private, for a
// deferred constant they stay, and for a type the call at the end decides; CodeMemoChange returns
// at once for other kinds.
void TAdaAttrDlg::AccessRadioClick()
{
    if (!fFilled)
        return;
    if (StateRadio->isChecked() && !StateRadio->isHidden())
        showPositionAfter(PrivateRadio->isChecked(), false);
    else if (ObjectRadio->isChecked() && DeferredConstantRadio->isChecked())
        showPositionAfter(true, true);
    CodeMemoChange();
}

// A public type with "private" in its definition is completed in the private part, so it needs a
// position there. The test is a plain substring search: "type T is limited private;" matches just
// like "type T is private;".
void TAdaAttrDlg::CodeMemoChange()
{
    if (!fFilled || !TypeRadio->isChecked())
        return;
    showPositionAfter(EditText(CodeMemo).find("private") != std::string::npos && PublicRadio->isChecked(), true);
}

// Manual editing cannot be switched on while the memo is empty: the user is warned and the box is
// cleared again. setChecked does not emit clicked, so this does not call the slot a second time,
// and the last line sets read-only for either outcome.
void TAdaAttrDlg::ManualTypeDefinitionEditingCheckBoxClick()
{
    if (ManualTypeDefinitionEditingCheckBox->isChecked() && CodeMemo->toPlainText().isEmpty()) {
        Warn(kFeatureDisabled);
        ManualTypeDefinitionEditingCheckBox->setChecked(false);
    }
    CodeMemo->setReadOnly(!ManualTypeDefinitionEditingCheckBox->isChecked());
}

void TAdaAttrDlg::EditTypeDefinition()
{
    if (!fDocument)
        return;
    // The editor works on a copy, and the memo changes only if it returns true. Writing the new
    // text back triggers CodeMemoChange, which brings the position controls up to date.
    std::string definition = EditText(CodeMemo);
    if (EditAdaTypeDefinition(*fDocument, fID, PublicRadio->isChecked(), definition))
        SetEditText(CodeMemo, definition);
}

// Turns a click on the locked type definition into a call of its editor. Returning true keeps the
// press from the memo. Once manual editing is on, the memo is no longer read-only and clicks pass
// through.
bool TAdaAttrDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CodeMemo->viewport() && event->type() == QEvent::MouseButtonPress && CodeMemo->isReadOnly()
        && TypeRadio->isChecked()) {
        EditTypeDefinition();
        return true;
    }
    return TAdaMemberDlg::eventFilter(watched, event);
}

// Offers the members after which a declaration can be placed in the private part: private ones,
// deferred constants, and public types whose definition contains "private". A public variable is
// left out, for example, while a public "type T is private;" is included.
void TAdaAttrDlg::FillPositionAfterList(bool allowRecord)
{
    // Clearing an editable combo box also clears its text, so the text is saved here and restored
    // on both ways out.
    const QString kept = PositionAfterComboBox->currentText();
    PositionAfterComboBox->clear();
    if (!fDocument || !fClassID) {
        PositionAfterComboBox->setEditText(kept);
        return;
    }
    TDataDoc &doc = *fDocument;
    // ParseEntryDetails below loads each member's details into the document's own buffers, so keep
    // must live for the whole method, from before the first parse.
    KeepDetailBuffers keep(doc);
    const std::string own = memberPart(EntryName(doc, fID));
    const TDDEntry *owner = doc.EntryAt(fClassID);
    std::vector<std::string> names;
    bool hasState = false;
    for (const std::string &member :
         ParseAttributeNames(owner ? owner->Composition.str() : std::string(), false, false)) {
        const std::int32_t id = doc.FindEntryID(fClassName + "'" + member);
        // A name in the composition may have no entry of its own; it then has no details to judge
        // by and is skipped.
        if (id == 0)
            continue;
        ParseEntryDetails(doc, id);
        const std::string kind = doc.GetDetailValue(df::Constraint);
        const std::string access = doc.GetDetailValue(df::Access);
        // State attributes are not declared one by one but are parts of the class's record, so
        // they are only noted here and the record is offered below.
        if (kind == "State") {
            hasState = true;
            continue;
        }
        if (kind == "Exception")
            continue;
        const bool offered = access == "private" || doc.GetDetailValue(df::Qualify) == "deferredconstant"
                             || (kind == "Type" && access == "public"
                                 && section(doc, id, "DataTypeCode").find("private") != std::string::npos);
        // Leaves out the attribute being edited, which cannot follow itself, and names already
        // collected.
        if (offered && member != own && std::find(names.begin(), names.end(), member) == names.end())
            names.push_back(member);
    }
    // The record stands in the private part only if the class's access is private or protected and
    // it has State attributes. Its name comes from the class's Physical detail and goes last in
    // the list.
    if (allowRecord && (fClassAccess == "protected" || fClassAccess == "private") && hasState) {
        const std::string record = GetEntryDetailValue(doc, fClassID, df::Physical);
        if (!record.empty())
            names.push_back(record);
    }
    for (const std::string &name : names)
        PositionAfterComboBox->addItem(ToQ(name));
    // Adding the first item to an empty combo box makes it current and changes the text, so the
    // saved text must be restored after the loop.
    PositionAfterComboBox->setEditText(kept);
}

// Writes the controls to the detail fields. Class access and reference are only noted in fields
// here, and WriteSections puts them in the class entry afterwards.
void TAdaAttrDlg::StoreGeneral()
{
    const bool state = StateRadio->isChecked() && !StateRadio->isHidden();
    const bool object = ObjectRadio->isChecked();
    SetDetail(df::DataType, Text(DataTypeEdit));
    if (state) {
        fClassAccess = AccessWord();
        // A position has meaning only for private State attributes, so any other access clears the
        // one stored with the class.
        fClassReference = fClassAccess == "private" ? Text(PositionAfterComboBox) : std::string();
        SetDetail(df::Access, fClassAccess);
    } else {
        const std::string access = AccessWord();
        SetDetail(df::Access, access == "protected" ? "public" : access);
    }
    SetDetail(df::Constraint, KindWord());
    // Cleared first, so a position left from an earlier kind does not survive. Only a deferred
    // constant or a public type with "private" in its definition sets it again below.
    SetDetail(df::Reference, {});
    std::string qualify;
    // A component is stored as an empty word, which LoadGeneral reads back as Component.
    if (state && DiscriminantRadio->isChecked())
        qualify = "discriminant";
    if (object) {
        qualify = VariableRadio->isChecked()           ? "variable"
                  : ConstantRadio->isChecked()         ? "constant"
                  : DeferredConstantRadio->isChecked() ? "deferredconstant"
                                                       : "namednumber";
        if (DeferredConstantRadio->isChecked())
            SetDetail(df::Reference, Text(PositionAfterComboBox));
        // Overwrites the data type set at the top with the prefixed form that LoadGeneral splits:
        // "Integer" with the box ticked becomes "aliased Integer".
        if (!NamedNumberRadio->isChecked() && AliasedCheckBox->isChecked())
            SetDetail(df::DataType, "aliased " + Text(DataTypeEdit));
    }
    SetDetail(df::Qualify, qualify);
    if (TypeRadio->isChecked() && PublicRadio->isChecked() && EditText(CodeMemo).find("private") != std::string::npos)
        SetDetail(df::Reference, Text(PositionAfterComboBox));
}

// Must run after StoreGeneral, which updates fClassAccess and fClassReference. Run earlier, it
// would write the values loaded by Init back to the class.
void TAdaAttrDlg::WriteSections(TDataDoc &document)
{
    // One section serves each kind that uses the memo, whether it holds a default value, an
    // initial value, a type definition or declarations.
    SetEntrySection(document, fID, "DataTypeCode", EditText(CodeMemo), false);
    StoreDividedNotes(document);
    // Saving one State attribute changes the access and position of the class entry, and so
    // applies to its other State attributes too.
    if (StateRadio->isChecked() && !StateRadio->isHidden() && fClassID) {
        SetEntryDetailValue(document, fClassID, df::Access, fClassAccess);
        SetEntryDetailValue(document, fClassID, df::Reference, fClassReference);
    }
}

// Operation ------------------------------------------------------------------------------------------------

TAdaOperIntfDlog::TAdaOperIntfDlog(QWidget *parent) : TAdaMemberDlg(parent, kOperationKind)
{
    setObjectName("AdaOperIntfDlog");
    Setup setup;
    setup.captionPrefix = "Operation Details: ";
    setup.notes = kOperationNotes;
    setup.captionLimit = kCaptionLimit;
    Configure(setup);
    DataTypeLabel->setText("Return Type:");
    UpBtn->setToolTip("Show Previous Operation");
    DownBtn->setToolTip("Show Next Operation");
    AddAccessList({{"Public", "public"}, {"Private", "private"}, {"Implementation", "implementation"}});
    QGridLayout *grid = GeneralGrid();
    auto *notInCode = new QLabel("(Not in Code)", General);
    grid->addWidget(notInCode, NextGeneralRow(), 1);

    auto *kind = addGroup(General, "GroupBox1", "Kind");
    StandardBtn = addRadio(kind, "StandardBtn", "Normal");
    GenericBtn = addRadio(kind, "GenericBtn", "Generic");
    InstantiatedBtn = addRadio(kind, "InstantiatedBtn", "Instantiation");
    MiscBtn = addRadio(kind, "MiscBtn", "Misc");
    StandardBtn->setChecked(true);
    auto *side = new QVBoxLayout;
    OperatorLabel = new QLabel("Operator:", General);
    OperatorLabel->setObjectName("OperatorLabel");
    OperatorEdit = new QLineEdit(General);
    OperatorEdit->setObjectName("OperatorEdit");
    OperatorEdit->setMaxLength(225);
    NoBodyCheckBox = new QCheckBox("Body Imported", General);
    NoBodyCheckBox->setObjectName("NoBodyCheckBox");
    side->addWidget(OperatorLabel);
    side->addWidget(OperatorEdit);
    side->addWidget(NoBodyCheckBox);
    side->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(kind, 0, Qt::AlignTop);
    row->addLayout(side, 1);
    grid->addLayout(row, NextGeneralRow(), 0, 1, 3);

    const int argsRow = NextGeneralRow();
    FormalParmLabel = new QLabel("Formal Parameters (One Per Line):", General);
    FormalParmLabel->setObjectName("FormalParmLabel");
    ManualArgumentEditingCheckBox = AddCheckBox(grid, "ManualArgumentEditingCheckBox", "Manual Editing", argsRow, 2);
    grid->addWidget(FormalParmLabel, argsRow, 0, 1, 2);
    ArgumentsEdit = codeEdit(General, "ArgumentsEdit");
    // Starts read-only; a click then opens the argument editor through eventFilter, until Manual
    // Editing is ticked.
    ArgumentsEdit->setReadOnly(true);
    ArgumentsEdit->setMinimumHeight(100);
    grid->addWidget(ArgumentsEdit, NextGeneralRow(), 0, 1, 3);
    ArgumentsEdit->viewport()->installEventFilter(this);
    ImplementationEdit = AddLineField("ImplementationEdit", "Implementation Notes:", 225);
    // AddLineField returns only the edit field, so its label is looked up by object name.
    // findChild gives null if there is no such label, hence the null test in KindBtnChange.
    ImplementationLabel = General->findChild<QLabel *>("ImplementationLabel");

    // Created without a parent; insertTab below hands it over to the tab widget. Its place is just
    // before Notes.
    Special = new QWidget;
    Special->setObjectName("Special");
    auto *special = new QGridLayout(Special);
    InstantiatedNameLabel = new QLabel("Instantiated Name:", Special);
    InstantiatedNameLabel->setObjectName("InstantiatedNameLabel");
    InstantiatedNameComboBox = new QComboBox(Special);
    InstantiatedNameComboBox->setObjectName("InstantiatedNameComboBox");
    InstantiatedNameComboBox->setEditable(true);
    InstantiatedNameComboBox->setInsertPolicy(QComboBox::NoInsert);
    StripMarksOnPick(InstantiatedNameComboBox);
    PackageButton = new QPushButton("Package", Special);
    PackageButton->setObjectName("PackageButton");
    PackageButton->setAutoDefault(false);
    special->addWidget(InstantiatedNameLabel, 0, 0);
    special->addWidget(InstantiatedNameComboBox, 0, 1);
    special->addWidget(PackageButton, 0, 2);
    auto *instantiation = new QHBoxLayout;
    ProcedureInstantiationRadio = new QRadioButton("Procedure", Special);
    ProcedureInstantiationRadio->setObjectName("ProcedureInstantiationRadio");
    FunctionInstantiationRadio = new QRadioButton("Function", Special);
    FunctionInstantiationRadio->setObjectName("FunctionInstantiationRadio");
    instantiation->addWidget(ProcedureInstantiationRadio);
    instantiation->addWidget(FunctionInstantiationRadio);
    instantiation->addStretch(1);
    special->addLayout(instantiation, 1, 0, 1, 3);
    GenericParametersLabel = new QLabel("Parameters:", Special);
    GenericParametersLabel->setObjectName("GenericParametersLabel");
    special->addWidget(GenericParametersLabel, 2, 0, 1, 3);
    GenericParametersEdit = codeEdit(Special, "GenericParametersEdit");
    special->addWidget(GenericParametersEdit, 3, 0, 1, 3);
    special->setRowStretch(3, 1);
    PageControl->insertTab(PageControl->indexOf(Notes), Special, "Special");
    AttachNotesMenu(GenericParametersEdit);
    // Puts the focus on the first usable field of the Special page: the instantiated name if
    // shown, otherwise the parameters.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl->widget(index) != Special)
            return;
        if (!InstantiatedNameComboBox->isHidden())
            InstantiatedNameComboBox->setFocus();
        else
            GenericParametersEdit->setFocus();
    });

    // toggled is used here so that setChecked counts as well. Each change emits it twice, for the
    // button going off and the one coming on, and only the latter is acted upon.
    for (QRadioButton *b : {StandardBtn, GenericBtn, InstantiatedBtn, MiscBtn})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                KindBtnChange();
        });
    connect(PackageButton, &QPushButton::clicked, this, &TAdaOperIntfDlog::AdaTypesBtnClick);
    connect(ManualArgumentEditingCheckBox, &QCheckBox::clicked, this,
            &TAdaOperIntfDlog::ManualArgumentEditingCheckBoxClick);
    // Stepping from the Special page shows the next operation on its Special page.
    UpBtn->disconnect(this);
    DownBtn->disconnect(this);
    // Passes the current page to the navigator as an action, with General for any page not listed,
    // so that the next operation can open on the same page. OKBtnClick is called only when the
    // save box is ticked.
    const auto step = [this](bool up) {
        if (!MemberNavigator)
            return;
        const QWidget *page = PageControl->currentWidget();
        const std::int16_t action = page == Special  ? kSpecialPage
                                    : page == Notes  ? TMemberPreviousNext::kNotesPage
                                    : page == Custom ? TMemberPreviousNext::kCustomPage
                                                     : TMemberPreviousNext::kGeneralPage;
        if (up)
            MemberNavigator->GoPrevious(action);
        else
            MemberNavigator->GoNext(action);
        if (SavePreviousNextCheckBox->isChecked())
            OKBtnClick();
    };
    connect(UpBtn, &QToolButton::clicked, this, [step] { step(true); });
    connect(DownBtn, &QToolButton::clicked, this, [step] { step(false); });
    resize(640, 600);
}

// fDocument and fID are set before FillTypeLists, which reads both. An empty operationName means
// that the name is taken from the entry.
void TAdaOperIntfDlog::Init(TDataDoc &itsDocument, const std::string &operationName, std::int32_t ID)
{
    fFilled = false;
    fDocument = &itsDocument;
    fID = ID;
    for (QTextEdit *edit : {ArgumentsEdit, GenericParametersEdit}) {
        edit->clear();
        ApplyNotesOptions(edit);
    }
    SetRichEditTabs(GenericParametersEdit);
    FillTypeLists();
    TMemberDetailDlg::Init(itsDocument, ID);
    const std::string name = operationName.empty() ? EntryName(itsDocument, ID) : operationName;
    std::string caption = "Operation Details: " + memberPart(name);
    // The prefix counts too: "Operation Details: " takes 19 of the 220 bytes and leaves 201 for
    // the name.
    if (caption.size() > kCaptionLimit)
        caption.resize(kCaptionLimit);
    setWindowTitle(ToQ(caption));
    LoadDividedNotes();
    fFilled = true;
    // Changes to the kind buttons during loading were ignored because fFilled was false, so the
    // layout is applied once here.
    KindBtnChange();
    // Must follow KindBtnChange, which decides whether the Special tab is visible. Stepping from
    // it to a Normal operation, which has no such tab, leaves the page unchanged.
    if (MemberNavigator && MemberNavigator->GetAction() == kSpecialPage
        && PageControl->isTabVisible(PageControl->indexOf(Special)))
        PageControl->setCurrentWidget(Special);
}

// Both lists depend on the current package, so the generic names are refreshed together with the
// return types. Text already in the fields is kept.
void TAdaOperIntfDlog::FillTypeLists()
{
    if (!fDocument)
        return;
    const QString kept = DataTypeEdit->currentText();
    FillAdaTypeCombo(DataTypeEdit, EntryName(*fDocument, fID), CurrentAdaPackage(*fDocument));
    DataTypeEdit->setEditText(kept);
    fillInstantiatedNames();
}

// The list also depends on whether Instantiation is selected, so KindBtnChange calls this again
// for every change of kind.
void TAdaOperIntfDlog::fillInstantiatedNames()
{
    if (!fDocument)
        return;
    const QString kept = InstantiatedNameComboBox->currentText();
    FillAdaOperationCombo(InstantiatedNameComboBox, EntryName(*fDocument, fID), CurrentAdaPackage(*fDocument),
                          InstantiatedBtn->isChecked());
    InstantiatedNameComboBox->setEditText(kept);
}

void TAdaOperIntfDlog::LoadGeneral()
{
    TDataDoc &doc = *fDocument;
    SetText(DataTypeEdit, Detail(df::DataType));
    NoBodyCheckBox->setChecked(Detail(df::Directives) == "nobody");
    SetText(OperatorEdit, Detail(df::Physical));
    SetText(ImplementationEdit, Detail(df::Implement));
    // An empty or unknown kind opens as Normal.
    const std::string kind = Detail(df::Constraint);
    (kind == "Generic"        ? GenericBtn
     : kind == "Instantiated" ? InstantiatedBtn
     : kind == "Misc"         ? MiscBtn
                              : StandardBtn)
        ->setChecked(true);
    SetEditText(GenericParametersEdit, section(doc, fID, "GenericParametersCode"));
    // The list is filled before the stored name is set, so the name appears in the edit field even
    // if it is not in the list.
    fillInstantiatedNames();
    InstantiatedNameComboBox->setEditText(ToQ(Detail(df::Alias)));
    LoadAccess(0);
    SetEditText(ArgumentsEdit, section(doc, fID, "ArgumentsCode"));
}

// "Standard" is not compared in LoadGeneral but reaches the Normal button through its fallback.
std::string TAdaOperIntfDlog::KindWord() const
{
    return GenericBtn->isChecked()        ? "Generic"
           : InstantiatedBtn->isChecked() ? "Instantiated"
           : MiscBtn->isChecked()         ? "Misc"
                                          : "Standard";
}

// Shows the controls that fit the selected kind and captions the Special page accordingly. Hidden
// fields keep their content, so switching to another kind and back loses no parameters.
void TAdaOperIntfDlog::KindBtnChange()
{
    if (!fFilled)
        return;
    const bool normal = StandardBtn->isChecked();
    const bool generic = GenericBtn->isChecked();
    const bool instantiation = InstantiatedBtn->isChecked();
    const bool misc = MiscBtn->isChecked();
    NoBodyCheckBox->setVisible(normal || generic);
    ProcedureInstantiationRadio->setVisible(instantiation);
    FunctionInstantiationRadio->setVisible(instantiation);
    // An instantiation has no visible return type. The field tells only which of the two it is:
    // empty means a procedure and any text a function.
    if (instantiation)
        (DataTypeEdit->currentText().isEmpty() ? ProcedureInstantiationRadio : FunctionInstantiationRadio)
            ->setChecked(true);
    PageControl->setTabVisible(PageControl->indexOf(Special), !normal);
    if (instantiation) {
        InstantiatedNameLabel->setText("Generic Subprogram:");
        GenericParametersLabel->setText("Generic Parameter Associations:");
    } else if (generic) {
        GenericParametersLabel->setText("Generic Formal Parameters:");
    } else if (misc) {
        GenericParametersLabel->setText("Declarations:");
    }
    InstantiatedNameLabel->setVisible(instantiation);
    InstantiatedNameComboBox->setVisible(instantiation);
    PackageButton->setVisible(instantiation);
    GenericParametersLabel->setVisible(!normal);
    GenericParametersEdit->setVisible(!normal);
    fillInstantiatedNames();
    OperatorLabel->setVisible(!misc);
    OperatorEdit->setVisible(!misc);
    // Arguments, return type and implementation notes belong to Normal and Generic operations; an
    // instantiation takes its profile from the generic subprogram it names.
    const bool subprogram = normal || generic;
    for (QWidget *w :
         std::initializer_list<QWidget *>{FormalParmLabel, ManualArgumentEditingCheckBox, ArgumentsEdit, DataTypeLabel,
                                          DataTypeEdit, TypesBtn, ImplementationLabel, ImplementationEdit})
        if (w)
            w->setVisible(subprogram);
}

void TAdaOperIntfDlog::ManualArgumentEditingCheckBoxClick()
{
    ArgumentsEdit->setReadOnly(!ManualArgumentEditingCheckBox->isChecked());
}

// The editor gets a copy of the text, and the memo is replaced only if it returns true.
void TAdaOperIntfDlog::EditArguments()
{
    if (!fDocument)
        return;
    std::string arguments = EditText(ArgumentsEdit);
    if (EditAdaArguments(*fDocument, fID, arguments))
        SetEditText(ArgumentsEdit, arguments);
}

// Opens the argument editor when the mouse button is released over the locked memo, and returns
// true so that the memo does not handle the release as well.
bool TAdaOperIntfDlog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ArgumentsEdit->viewport() && event->type() == QEvent::MouseButtonRelease
        && ArgumentsEdit->isReadOnly()) {
        EditArguments();
        return true;
    }
    return TAdaMemberDlg::eventFilter(watched, event);
}

void TAdaOperIntfDlog::StoreGeneral()
{
    // Counterpart of the test in KindBtnChange: "Boolean" stands for a function here, not for its
    // real return type, and empty text for a procedure. It must come before the data type is read
    // from the field.
    if (InstantiatedBtn->isChecked())
        DataTypeEdit->setEditText(FunctionInstantiationRadio->isChecked() ? "Boolean" : "");
    SetDetail(df::DataType, Text(DataTypeEdit));
    SetDetail(df::Physical, Text(OperatorEdit));
    SetDetail(df::Directives, NoBodyCheckBox->isChecked() ? "nobody" : "");
    SetDetail(df::Implement, Text(ImplementationEdit));
    StoreAccess();
    SetDetail(df::Constraint, KindWord());
    SetDetail(df::Alias, Text(InstantiatedNameComboBox));
    // Only entries with the module bit set are marked as Ada: a Type of 3 has it, a Type of 2 does
    // not. A missing entry is skipped.
    const TDDEntry *entry = fDocument->EntryAt(fID);
    if (entry && (static_cast<std::uint32_t>(entry->Type) & kModuleKind) != 0)
        SetDetail(df::Language, "Ada");
}

// Both sections are written whatever the kind, including text in fields that are hidden at the
// moment.
void TAdaOperIntfDlog::WriteSections(TDataDoc &document)
{
    SetEntrySection(document, fID, "GenericParametersCode", EditText(GenericParametersEdit), false);
    SetEntrySection(document, fID, "ArgumentsCode", EditText(ArgumentsEdit), false);
    StoreDividedNotes(document);
}
