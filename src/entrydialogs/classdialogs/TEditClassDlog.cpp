/*
 * Edits one class entry: members on up to four list pages, class details, code sections, notes and
 * custom fields. Init loads everything and creates the member views. Names and members reach the
 * dictionary during editing through CommitEdits, which runs when a field is entered, a list is
 * pressed, or New or Done is chosen; the other pages are written only by OKBtnClick. Each
 * MemberPage remembers what its field last held, and comparing that with the present text decides
 * between adding, changing and doing nothing. A member's full name is the class name, a qualifier
 * and the member name.
 */
#include "entrydialogs/classdialogs/TEditClassDlog.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/AppGlobals.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/members/MemberListViews.h"
#include "entrydialogs/classdialogs/ClassDialogTexts.h"
#include "entrydialogs/custom/CustomFieldRows.h"
#include "platform/CodePage.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/NameRefusal.h"
#include "runtime/records/NameList.h"
#include "runtime/text/TextMacros.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/EditControls.h"
#include "shapes/classes/TEntity.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using namespace classdialogs;

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kReadOnlyDictionary = 2073;
constexpr MessageNumber kInvalidClassName = 2096;
constexpr MessageNumber kDuplicateAttribute = 2107;
constexpr MessageNumber kDuplicateOperation = 2108;
constexpr MessageNumber kComplexComposition = 2119;
constexpr MessageNumber kInheritedAttribute = 2126;
constexpr MessageNumber kDuplicateEvent = 2687;
constexpr MessageNumber kRenameClassCaution = 2786;

// Full names are cut to this length wherever they are built, so that creating, finding and
// renaming an entry use the same spelling.
constexpr std::size_t kNameLength = 200;
constexpr int kMemberFieldLength = 69;
constexpr int kTextBoxLength = 225;
// An item of the operations list holding this text stands for all operations of the class named in
// front of it.
constexpr const char *kAddAllOperations = " (Add All Operations)";

// Detail field numbers.
constexpr int kDescribe = detailfield::Describe;
constexpr int kStereotype = detailfield::Stereotype;
constexpr int kLanguageField = detailfield::Language;
constexpr int kDataType = detailfield::DataType;
constexpr int kAccess = detailfield::Access;
constexpr int kQualify = detailfield::Qualify;
constexpr int kConstraint = detailfield::Constraint;
constexpr int kParameters = detailfield::Parameters;
constexpr int kPhysical = detailfield::Physical;
constexpr int kAlias = detailfield::Alias;
constexpr int kReference = detailfield::Reference;
constexpr int kWhen = detailfield::When;
constexpr int kProperty = detailfield::Property;

// Dictionary texts are code page 1252 bytes and Qt texts are Unicode, so text passes through this
// function on its way to a control and through the next one on its way back.
QString editClassToQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string editClassFromQ(const QString &text)
{
    return platform::toCp1252(text);
}

const char *memberSubject(std::int16_t kind)
{
    switch (kind) {
    case kAttributeKind:
        return "An attribute name";
    case kOperationKind:
        return "An operation name";
    case kPropertyKind:
        return "A property name";
    default:
        return "An event name";
    }
}

std::string cutName(const std::string &name)
{
    return name.size() > kNameLength ? name.substr(0, kNameLength) : name;
}

// These characters separate class and member in a full name. A class name holding one would make
// later splits at the first qualifier cut in the wrong place.
bool hasQualifier(const std::string &name)
{
    return name.find_first_of("'.$-") != std::string::npos;
}

// Compares by entry key under the dictionary's own case setting, so the answer agrees with how
// that setting treats names.
bool sameName(const TDataDoc &doc, const std::string &a, const std::string &b)
{
    return MakeEntryKey(a, doc.fState.CaseSensitive) == MakeEntryKey(b, doc.fState.CaseSensitive);
}

// The slots match the order in which the constructor fills fPages, and other methods use fPages[0]
// and fPages[1] directly for attributes and operations. An unknown kind lands on the attribute
// page.
int pageSlot(std::int16_t kind)
{
    switch (kind) {
    case kOperationKind:
        return 1;
    case kPropertyKind:
        return 2;
    case kEventKind:
        return 3;
    default:
        return 0;
    }
}

// Attributes and properties are listed in the entry's Composition and may carry marks; operations
// and events are listed in its Definition without marks. This split decides the view type and how
// names are added, changed and removed.
bool inComposition(std::int16_t kind)
{
    return kind == kAttributeKind || kind == kPropertyKind;
}

// The table is created on first use, so a registration made during static initialization elsewhere
// finds it ready whatever the order of the source files.
ServiceTable<std::int16_t, ClassPageExtensionFactory> &classPageExtensions()
{
    static ServiceTable<std::int16_t, ClassPageExtensionFactory> extensions;
    return extensions;
}

// Gives one row for each member, so that row i belongs to the one-based index i + 1 used for
// selections. The raw list can be longer: "*", "Id", "Name" is three items but two rows.
std::vector<MarkedRow> rowsOf(const TMemberListView &view)
{
    if (inComposition(view.fMemberType))
        return MarkedRows(view.fMemberList);
    std::vector<MarkedRow> rows;
    for (const std::string &name : view.fMemberList)
        rows.push_back({{}, name});
    return rows;
}

// The reverse of rowsOf: marks are spread into items of their own again where the kind has them.
// The frame is adjusted before drawing because the number of rows may have changed.
void setRows(TMemberListView &view, const std::vector<MarkedRow> &rows)
{
    if (inComposition(view.fMemberType)) {
        view.fMemberList = MarkedItems(rows);
    } else {
        view.fMemberList.clear();
        for (const MarkedRow &row : rows)
            view.fMemberList.push_back(row.name);
    }
    view.AdjustFrame();
    view.Draw();
}

// LastError carries the number to ShowLastError and is then cleared, since later steps test it to
// learn whether they failed themselves.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// Returns the shape's own list, not a copy, so a change made through the pointer changes the
// diagram.
TypedBlock *shapeList(TEntity &shape, std::int16_t kind)
{
    switch (kind) {
    case kAttributeKind:
        return &shape.fAttributeStrs;
    case kOperationKind:
        return &shape.fOperationStrs;
    case kPropertyKind:
        return &shape.fPropertyStrs;
    case kEventKind:
        return &shape.fEventStrs;
    default:
        return nullptr;
    }
}

// The reverse of MemberQualifier for its four characters; 0 means that the character is no
// qualifier.
std::int16_t kindOfQualifier(char q)
{
    switch (q) {
    case '\'':
        return kAttributeKind;
    case '.':
        return kOperationKind;
    case '$':
        return kPropertyKind;
    case '-':
        return kEventKind;
    default:
        return 0;
    }
}

} // namespace

TEditClassDlog::TEditClassDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName("EditClassDlog");
    setWindowTitle("Class Attributes & Operations");
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("Name:", this));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setMaxLength(100);
    // Renaming here leaves the class's diagram shapes alone, so the user asks for it first.
    NameEdit->setReadOnly(true);
    nameRow->addWidget(NameEdit, 1);
    RenameClassCheckBox = new QCheckBox("Rename", this);
    RenameClassCheckBox->setObjectName("RenameClassCheckBox");
    nameRow->addWidget(RenameClassCheckBox);
    layout->addLayout(nameRow);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    layout->addWidget(PageControl, 1);
    // The kinds are set before the pages are built, because buildMemberPage reads them to choose
    // between combo box and line edit and to add the accessor buttons.
    const std::int16_t kinds[] = {kAttributeKind, kOperationKind, kPropertyKind, kEventKind};
    for (int i = 0; i < 4; ++i)
        fPages[static_cast<std::size_t>(i)].Kind = kinds[i];
    buildMemberPage(fPages[0], "Attribute", "AttributeEdit", "AttributeImage");
    buildMemberPage(fPages[1], "Operation", "OperationEdit", "OperationImage");
    buildMemberPage(fPages[2], "Property", "PropertyEdit", "PropertyImage");
    buildMemberPage(fPages[3], "Event", "EventEdit", "EventImage");
    buildClassPage();
    // This comes after buildClassPage because it also attaches the text menu to SectionEdit, which
    // is created there.
    buildNotesAndCustomPages();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    DoneBtn = new QPushButton("Done", this);
    DoneBtn->setObjectName("DoneBtn");
    DoneBtn->setDefault(true);
    buttons->addWidget(DoneBtn);
    layout->addLayout(buttons);

    connect(DoneBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(RenameClassCheckBox, &QCheckBox::clicked, this, [this](bool on) { RenameClassCheckBoxClick(on); });
    // Connected only after all pages exist: adding the first tab already changes the current page,
    // and UpdateButtons needs the buttons of all four member pages.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        QWidget *page = PageControl->currentWidget();
        for (MemberPage &p : fPages)
            if (p.Page == page)
                SetActiveEdit(p.Edit ? static_cast<QWidget *>(p.Edit) : p.Combo);
        if (page == ClassPage)
            SetActiveEdit(DescriptionEdit);
        else if (page == NotesPage)
            Memo->setFocus();
        else if (page == CustomPage && FieldEdit[0]->isVisibleTo(this))
            FieldEdit[0]->setFocus();
        UpdateButtons();
    });
    NameEdit->installEventFilter(this);
    setMinimumSize(653, 580);
    resize(653, 580);
}

TEditClassDlog::~TEditClassDlog()
{
    // The views draw into the pictures: they go first.
    for (MemberPage &page : fPages) {
        // The picture is a child widget and is destroyed later than this body runs, so it must let
        // go of its view before the view is deleted.
        if (page.Image)
            page.Image->SetView(nullptr);
        page.View.reset();
    }
}

// Exactly one of Edit and Combo is set: operations get a combo box that offers inherited ones, the
// other kinds a line edit. The rest of the class tests Edit to find out which one a page has.
void TEditClassDlog::buildMemberPage(MemberPage &page, const char *title, const char *fieldName, const char *imageName)
{
    page.Page = new QWidget(PageControl);
    page.Page->setObjectName(QString(title) + "Page");
    auto *grid = new QGridLayout(page.Page);
    if (page.Kind == kOperationKind) {
        page.Combo = new OperationComboBox(page.Page);
        page.Combo->setEditable(true);
        page.Combo->setInsertPolicy(QComboBox::NoInsert);
        page.Combo->setObjectName(fieldName);
        page.Combo->lineEdit()->setMaxLength(kMemberFieldLength);
        // Focus and key events can arrive at the combo box or at the line edit inside it, so both
        // are watched; pageOfField accepts either.
        page.Combo->installEventFilter(this);
        page.Combo->lineEdit()->installEventFilter(this);
        // An activation counts as a pick only after the list was opened. The flag is reset with
        // the pick, so that activations caused by typing or by Enter do not add an inherited
        // operation.
        page.Combo->OnDropDown = [this] { fDropDownSelection = true; };
        connect(page.Combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            if (!fDropDownSelection)
                return;
            fDropDownSelection = false;
            PickInheritedOperation(editClassFromQ(fPages[1].Combo->itemText(index)));
        });
        grid->addWidget(page.Combo, 0, 0);
    } else {
        page.Edit = new QLineEdit(page.Page);
        page.Edit->setObjectName(fieldName);
        page.Edit->setMaxLength(kMemberFieldLength);
        page.Edit->installEventFilter(this);
        grid->addWidget(page.Edit, 0, 0);
    }
    auto *buttons = new QHBoxLayout;
    page.NewBtn = new QPushButton("New", page.Page);
    page.DeleteBtn = new QPushButton("Delete", page.Page);
    page.DetailsBtn = new QPushButton("Details", page.Page);
    const QString stem = title;
    page.NewBtn->setObjectName("New" + stem + "Btn");
    page.DeleteBtn->setObjectName("Delete" + stem + "Btn");
    page.DetailsBtn->setObjectName(stem + "DetailsBtn");
    // Without auto-default, Enter keeps pressing Done even while one of these buttons has the
    // focus.
    for (QPushButton *b : {page.NewBtn, page.DeleteBtn, page.DetailsBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    if (page.Kind == kAttributeKind) {
        MakeGetterBtn = new QPushButton("Make Getter", page.Page);
        MakeGetterBtn->setObjectName("MakeGetterBtn");
        MakeSetterBtn = new QPushButton("Make Setter", page.Page);
        MakeSetterBtn->setObjectName("MakeSetterBtn");
        for (QPushButton *b : {MakeGetterBtn, MakeSetterBtn}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        connect(MakeGetterBtn, &QPushButton::clicked, this, [this] { MakeGetterSetter(true); });
        connect(MakeSetterBtn, &QPushButton::clicked, this, [this] { MakeGetterSetter(false); });
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 0);
    page.Box = new QScrollArea(page.Page);
    // The picture's size is set in code from the view's height; a resizable widget would be
    // stretched by the scroll area instead.
    page.Box->setWidgetResizable(false);
    page.Image = new MemberListPicture;
    page.Image->setObjectName(imageName);
    page.Image->resize(585, TMemberListView::kMinimumHeight);
    page.Box->setWidget(page.Image);
    page.Image->installEventFilter(this);
    grid->addWidget(page.Box, 2, 0);
    grid->setRowStretch(2, 1);
    PageControl->addTab(page.Page, title);

    // The lambdas copy the kind and look the page up when they run.
    const std::int16_t kind = page.Kind;
    connect(page.NewBtn, &QPushButton::clicked, this, [this, kind] { NewMember(kind); });
    connect(page.DeleteBtn, &QPushButton::clicked, this, [this, kind] { DeleteMember(kind); });
    connect(page.DetailsBtn, &QPushButton::clicked, this, [this] { ShowMemberDetails(); });
    page.Image->OnSelectionChanged = [this, kind](std::int32_t row) { SelectMember(kind, row); };
}

void TEditClassDlog::buildClassPage()
{
    ClassPage = new QWidget(PageControl);
    ClassPage->setObjectName("ClassPage");
    auto *grid = new QGridLayout(ClassPage);
    int row = 0;
    // The label is handed back through the reference so that Init can hide it together with its
    // field.
    auto addRow = [&](QLabel *&label, const char *caption, QWidget *field) {
        label = new QLabel(caption, ClassPage);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        ++row;
    };
    QLabel *descriptionLabel = nullptr;
    DescriptionEdit = new QLineEdit(ClassPage);
    DescriptionEdit->setObjectName("DescriptionEdit");
    DescriptionEdit->setMaxLength(kTextBoxLength);
    addRow(descriptionLabel, "Description:", DescriptionEdit);
    NotInCodeLabel = new QLabel("(Not in Code)", ClassPage);
    NotInCodeLabel->setObjectName("NotInCodeLabel");
    grid->addWidget(NotInCodeLabel, row++, 1);

    StereotypesButton = new QPushButton("Stereotypes", ClassPage);
    StereotypesButton->setObjectName("StereotypesButton");
    StereotypesButton->setAutoDefault(false);
    StereoTypeLabel = new QLabel(ClassPage);
    StereoTypeLabel->setObjectName("StereoTypeLabel");
    grid->addWidget(StereotypesButton, row, 0);
    grid->addWidget(StereoTypeLabel, row++, 1, 1, 3);
    connect(StereotypesButton, &QPushButton::clicked, this, [this] { StereotypesButtonClick(); });

    ConstraintEdit = new QLineEdit(ClassPage);
    ConstraintEdit->setObjectName("ConstraintEdit");
    ConstraintEdit->setReadOnly(true);
    addRow(ConstraintLabel, "Constraint:", ConstraintEdit);
    ParametersEdit = new QLineEdit(ClassPage);
    ParametersEdit->setObjectName("ParametersEdit");
    ParametersEdit->setMaxLength(kTextBoxLength);
    addRow(ParametersLabel, "Parameters:", ParametersEdit);
    AccessComboBox = new QComboBox(ClassPage);
    AccessComboBox->setObjectName("AccessComboBox");
    addRow(AccessLabel, "Access:", AccessComboBox);

    auto *flags = new QHBoxLayout;
    // The boxes are stored in the order of ClassFlags(); Init and OKBtnClick rely on equal indexes
    // when they pair box and word.
    for (const ClassFlag &flag : ClassFlags()) {
        auto *box = new QCheckBox(flag.Caption, ClassPage);
        box->setObjectName(flag.Control);
        flags->addWidget(box);
        FlagBoxes.push_back(box);
    }
    StructCheckBox = new QCheckBox("Struct", ClassPage);
    StructCheckBox->setObjectName("StructCheckBox");
    flags->addWidget(StructCheckBox);
    flags->addStretch(1);
    grid->addLayout(flags, row++, 0, 1, 4);
    LanguageBox = new QWidget(ClassPage);
    LanguageBox->setObjectName("LanguageBox");
    grid->addWidget(LanguageBox, row++, 0, 1, 4);

    SectionTabControl = new QTabBar(ClassPage);
    SectionTabControl->setObjectName("SectionTabControl");
    grid->addWidget(SectionTabControl, row++, 0, 1, 4);
    SectionLabel = new QLabel(ClassPage);
    SectionLabel->setObjectName("SectionLabel");
    grid->addWidget(SectionLabel, row++, 0, 1, 4);
    SectionEdit = new QPlainTextEdit(ClassPage);
    SectionEdit->setObjectName("SectionEdit");
    grid->addWidget(SectionEdit, row, 0, 1, 4);
    grid->setRowStretch(row, 1);
    // The signal comes after the bar has moved, while fCurrentSection still names the tab being
    // left. Its text is therefore kept first; the other order would store the new tab's text over
    // nothing and lose the typed one.
    connect(SectionTabControl, &QTabBar::currentChanged, this, [this](int index) {
        keepCodeSection();
        showCodeSection(index);
    });
    PageControl->addTab(ClassPage, "Class");
}

void TEditClassDlog::buildNotesAndCustomPages()
{
    NotesPage = new QWidget(PageControl);
    NotesPage->setObjectName("NotesPage");
    auto *notes = new QVBoxLayout(NotesPage);
    Memo = new QPlainTextEdit(NotesPage);
    Memo->setObjectName("Memo");
    notes->addWidget(Memo);
    PageControl->addTab(NotesPage, "Notes");
    for (QPlainTextEdit *edit : {Memo, SectionEdit}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &at) { showTextMenu(edit, at); });
    }

    CustomPage = new QWidget(PageControl);
    CustomPage->setObjectName("CustomPage");
    auto *grid = new QGridLayout(CustomPage);
    for (int i = 0; i < 10; ++i) {
        FieldLabel[static_cast<std::size_t>(i)] = new QLabel(CustomPage);
        FieldLabel[static_cast<std::size_t>(i)]->setObjectName(QString("FieldLabel%1").arg(i + 1));
        FieldEdit[static_cast<std::size_t>(i)] = new QLineEdit(CustomPage);
        FieldEdit[static_cast<std::size_t>(i)]->setObjectName(QString("FieldEdit%1").arg(i + 1));
        grid->addWidget(FieldLabel[static_cast<std::size_t>(i)], i, 0);
        grid->addWidget(FieldEdit[static_cast<std::size_t>(i)], i, 1);
    }
    grid->setRowStretch(10, 1);
    PageControl->addTab(CustomPage, "Custom");
}

TEditClassDlog::MemberPage &TEditClassDlog::Page(std::int16_t kind)
{
    return fPages[static_cast<std::size_t>(pageSlot(kind))];
}

// Meant for one call on a fresh dialog: unused tabs are removed, and the access list and the kept
// Ada fields are appended to without being emptied. Without an entry the controls stay as built.
// The language is taken once here and steers everything that follows.
void TEditClassDlog::Init(TDataDoc *itsDocument, std::int32_t ID)
{
    fDocument = itsDocument;
    fID = ID;
    fLanguage = CurrentLanguage;
    TDDEntry *entry = fDocument ? fDocument->EntryAt(ID) : nullptr;
    if (!entry)
        return;
    TDataDoc &doc = *fDocument;
    NotInCodeLabel->setVisible(fLanguage == kAda);
    // The check box follows the name field, which the constructor made read-only, so a new dialog
    // starts with it unchecked.
    RenameClassCheckBox->setChecked(!NameEdit->isReadOnly());
    ApplyNotesOptions(Memo);
    ApplyNotesOptions(SectionEdit);

    CollectInheritedAttributes(ID);
    fillInheritedOperations();
    // Empty lines among the member names would show as members without a name.
    const std::string cleaned = CleanOperationList(entry->Definition);
    // The entry is assigned only when a blank line was really removed, and before the member views
    // are initialized from it.
    if (cleaned != entry->Definition)
        entry->Definition = cleaned;

    // Property and event pages: for every language but Ada, and for Ada components.
    const bool memberPages = (static_cast<std::uint32_t>(entry->Type) & entrykind::Component) != 0 || fLanguage != kAda;
    // Attributes and operations are always shown. An Ada entry without the Component flag
    // therefore gets two member pages, while other entries get all four.
    for (MemberPage &page : fPages) {
        page.Shown = inComposition(page.Kind) ? (page.Kind == kAttributeKind || memberPages)
                                              : (page.Kind == kOperationKind || memberPages);
        if (page.Shown) {
            if (inComposition(page.Kind)) {
                auto view = std::make_unique<TEditCompositionMemberView>(fDocument, page.Image);
                view->Init(fDocument, ID, page.Kind);
                page.View = std::move(view);
            } else {
                auto view = std::make_unique<TEditDefinitionMemberView>(fDocument, page.Image);
                view->Init(fDocument, ID, page.Kind);
                page.View = std::move(view);
            }
            page.Image->SetView(page.View.get());
            page.Image->resize(585, page.View->PictureHeight());
            page.View->Draw();
        } else {
            // Removing the tab does not delete the page widget, so its buttons and field remain
            // valid. Its View stays null, which is why other methods test Shown or View before
            // using the page.
            PageControl->removeTab(PageControl->indexOf(page.Page));
        }
    }

    // This fills the document's detail buffers that the GetDetailValue calls below read, so it has
    // to come before them.
    ParseEntryDetails(doc, ID);
    // These details are read now and set again by OKBtnClick, which empties the buffers; without
    // that step an edit of an Ada class would lose them.
    if (fLanguage == kAda)
        for (int number : {kAccess, kReference, kAlias, kPhysical, kConstraint, kProperty, kWhen})
            fKeptLanguageFields.emplace_back(number, doc.GetDetailValue(number));
    fWhichTemplate = MatchDetailTemplate(doc, *entry);
    ShowCustomFields();

    DescriptionEdit->setText(editClassToQ(doc.GetDetailValue(kDescribe)));
    ParametersEdit->setText(editClassToQ(doc.GetDetailValue(kParameters)));
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        const std::string word = ClassFlags()[i].Word;
        std::string qualify = doc.GetDetailValue(kQualify);
        // Items of Qualify are split at "," or ":" and compared ignoring case.
        std::string item;
        bool found = false;
        // The added comma ends the last item, so the loop needs no extra step after it. "Final,
        // Abstract" is compared as "final" and "abstract".
        qualify += ',';
        for (char c : qualify) {
            if (c == ',' || c == ':') {
                // For an item of blanks only, the first search finds nothing and the whole item is
                // erased; the second then yields npos, and npos + 1 is 0, so the erase works on an
                // empty text.
                item.erase(0, item.find_first_not_of(' '));
                item.erase(item.find_last_not_of(' ') + 1);
                std::transform(item.begin(), item.end(), item.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                found = found || item == word;
                item.clear();
            } else {
                item += c;
            }
        }
        // A hidden box is still checked when its word is present, so that OKBtnClick writes a flag
        // back even if this language does not show it.
        FlagBoxes[i]->setChecked(found);
        FlagBoxes[i]->setVisible(ClassFlagShown(fLanguage, word));
    }
    StructCheckBox->setChecked(doc.GetDetailValue(kProperty) == "Struct");
    StructCheckBox->setVisible(fLanguage == kCSharp);
    StereoTypeLabel->setText(editClassToQ(doc.GetDetailValue(kStereotype)));

    const std::vector<std::string> access = AccessItems(fLanguage);
    AccessLabel->setVisible(!access.empty());
    AccessComboBox->setVisible(!access.empty());
    if (!access.empty()) {
        const std::string current = doc.GetDetailValue(kAccess);
        for (const std::string &item : access)
            AccessComboBox->addItem(editClassToQ(item));
        // An access word that is missing from the list selects the first item, "default", and Done
        // then stores that word for Java and C#.
        const auto at = std::find(access.begin(), access.end(), current);
        AccessComboBox->setCurrentIndex(at == access.end() ? 0 : static_cast<int>(at - access.begin()));
    }
    ConstraintEdit->setText(editClassToQ(doc.GetDetailValue(kConstraint)));
    ConstraintLabel->setVisible(ShowsConstraint(fLanguage));
    ConstraintEdit->setVisible(ShowsConstraint(fLanguage));
    ParametersLabel->setVisible(ShowsParameters(fLanguage));
    ParametersEdit->setVisible(ShowsParameters(fLanguage));
    loadCodeSections();

    // The template is used only when the entry has no Notes section. A section that exists but is
    // empty counts as found and stays empty. The stored carriage returns become line feeds for the
    // Qt editor.
    bool found = false;
    const std::string notes = GetEntrySection(doc, ID, "Notes", found);
    if (found) {
        Memo->setPlainText(editClassToQ(ReplaceChar(notes, '\r', '\n')));
    } else if (const LanguageSettingsRec *settings = doc.CurrentLanguageSettings()) {
        const int number = FirstNotesTemplate(settings->NotesTemplates);
        if (number >= 1 && number <= kTextTemplateCount)
            Memo->setPlainText(editClassToQ(ReplaceChar(doc.TextTemplateText(number), '\r', '\n')));
    }

    // fOldName is the name the dictionary holds now and fNewName the wanted one; they differ only
    // while a rename is being carried out.
    fOldName = entry->Name;
    fNewName = fOldName;
    NameEdit->setText(editClassToQ(fOldName));
    PageControl->setCurrentWidget(fPages[0].Page);
    SetActiveEdit(fPages[0].Edit);
    fDropDownSelection = false;
    fInheritedOperationName.clear();
    // A registered extension is created after the common controls are filled and puts its own into
    // LanguageBox. From then on its Done replaces the built-in writing of the language details in
    // OKBtnClick.
    if (const auto made = classPageExtensions().find(fLanguage); made != classPageExtensions().end() && made->second) {
        fExtension = made->second();
        fExtension->Build(*this, LanguageBox);
        fExtension->Init(*this, doc, ID);
    }
    UpdateButtons();
}

void TEditClassDlog::CollectInheritedAttributes(std::int32_t classID)
{
    fInheritedAttributeList = InheritedAttributeNames(*fDocument, classID);
}

void TEditClassDlog::fillInheritedOperations()
{
    OperationComboBox *combo = fPages[1].Combo;
    combo->clear();
    std::vector<std::string> items = InheritedOperationNames(*fDocument, fID, true);
    // With case ignored the sort compares keys instead of the names themselves. It has to come
    // before std::unique, which removes only neighbours that are equal.
    const bool exact = fDocument->fState.CaseSensitive;
    std::sort(items.begin(), items.end(), [exact](const std::string &a, const std::string &b) {
        return exact ? a < b : MakeEntryKey(a, false) < MakeEntryKey(b, false);
    });
    items.erase(std::unique(items.begin(), items.end()), items.end());
    for (const std::string &item : items)
        combo->addItem(editClassToQ(item));
    // Adding the first item to an empty combo box selects it and puts its name into the field.
    // Left there, the next commit would take it for a newly typed operation.
    combo->setCurrentIndex(-1);
    combo->setEditText({});
}

void TEditClassDlog::ShowCustomFields()
{
    ShowCustomFieldRows(*fDocument, fWhichTemplate, FieldLabel, FieldEdit);
}

void TEditClassDlog::KeepCustomFields()
{
    KeepCustomFieldRows(*fDocument, fWhichTemplate, FieldEdit);
}

void TEditClassDlog::loadCodeSections()
{
    // The lists are emptied before the tabs go: removing a tab can change the current one, and
    // keepCodeSection then finds no section in range to overwrite.
    fSectionNames.clear();
    fSectionLabels.clear();
    fSections.clear();
    while (SectionTabControl->count() > 0)
        SectionTabControl->removeTab(0);
    for (const CodeSectionTab &tab : CodeSectionTabs(fLanguage)) {
        bool found = false;
        fSectionNames.push_back(tab.Section);
        fSectionLabels.push_back(tab.Label);
        fSections.push_back(GetEntrySection(*fDocument, fID, tab.Section, found));
        // The first tab added becomes the current one and would signal a change while the sections
        // are still being loaded.
        const QSignalBlocker blocker(SectionTabControl);
        SectionTabControl->addTab(QString::number(tab.Tab));
    }
    // A tab bar that is not shown yet does not tell its layout that it grew.
    SectionTabControl->updateGeometry();
    // No section owns the editor's text at this point, so -1 keeps it from being stored under one.
    fCurrentSection = -1;
    showCodeSection(SectionTabControl->currentIndex());
    SetRichEditTabs(SectionEdit);
}

// The index is remembered even when it is out of range, such as -1 for a bar without tabs; the
// editor is then emptied and keepCodeSection stores nothing.
void TEditClassDlog::showCodeSection(int index)
{
    fCurrentSection = index;
    if (index < 0 || index >= static_cast<int>(fSections.size())) {
        SectionLabel->clear();
        SectionEdit->clear();
        return;
    }
    SectionLabel->setText(editClassToQ(fSectionLabels[static_cast<std::size_t>(index)] + ":"));
    SectionEdit->setPlainText(editClassToQ(ReplaceChar(fSections[static_cast<std::size_t>(index)], '\r', '\n')));
}

// Copies the editor back into the section on show, with line feeds turned into the carriage
// returns of the dictionary. It changes only the memory copy; OKBtnClick writes the sections to
// the entry.
void TEditClassDlog::keepCodeSection()
{
    if (fCurrentSection >= 0 && fCurrentSection < static_cast<int>(fSections.size()))
        fSections[static_cast<std::size_t>(fCurrentSection)] = ReplaceChar(editClassFromQ(SectionEdit->toPlainText()),
                                                                           '\n', '\r');
}

// The field ------------------------------------------------------------------------------------------

std::string TEditClassDlog::fieldText(const MemberPage &page) const
{
    return editClassFromQ(page.Edit ? page.Edit->text() : page.Combo->currentText());
}

void TEditClassDlog::setFieldText(MemberPage &page, const std::string &text)
{
    if (page.Edit)
        page.Edit->setText(editClassToQ(text));
    else
        page.Combo->setEditText(editClassToQ(text));
}

// Built from the name the dictionary holds, not from what stands in the name field: class "Order"
// and attribute "Id" give "Order'Id".
std::string TEditClassDlog::fullName(std::int16_t kind, const std::string &member) const
{
    return cutName(fOldName + MemberQualifier(kind) + member);
}

std::vector<std::string> TEditClassDlog::MemberNames(std::int16_t kind) const
{
    std::vector<std::string> names;
    const MemberPage &page = fPages[static_cast<std::size_t>(pageSlot(kind))];
    if (page.View)
        for (const MarkedRow &row : rowsOf(*page.View))
            names.push_back(row.name);
    return names;
}

// A null field must match no page. Every page leaves either Edit or Combo null, so without the
// test a null pointer would compare equal to one of them.
TEditClassDlog::MemberPage *TEditClassDlog::pageOfField(QObject *field)
{
    for (MemberPage &page : fPages)
        if (field && (field == page.Edit || field == page.Combo || (page.Combo && field == page.Combo->lineEdit())))
            return &page;
    return nullptr;
}

void TEditClassDlog::SetActiveEdit(QWidget *control)
{
    if (!control)
        return;
    // Set before the focus moves, because setFocus can deliver the focus event at once. That event
    // has the reason "other", which eventFilter does not treat as a new entry into the field.
    fActiveEditControl = control;
    // A dialog not shown yet gives the focus to this field when it is.
    control->setFocus();
}

// Reports the refusal itself, so callers only have to undo their own state and must not show a
// second message.
bool TEditClassDlog::refuseWhenProtected() const
{
    if (!fDocument->fState.isProtected && !fDocument->fReadOnly)
        return false;
    showError(kReadOnlyDictionary);
    return true;
}

// OldIndex 0 means that no member is selected and that the next text typed is a new one. When the
// field is not cleared, OldText stays as well, so the text left standing is not taken for a
// change.
void TEditClassDlog::clearSelection(MemberPage &page, bool clearField)
{
    if (page.View) {
        page.View->fSelectionIndex = 0;
        page.View->Draw();
    }
    page.OldIndex = 0;
    page.OldName.clear();
    page.OldMarks.clear();
    if (clearField) {
        setFieldText(page, {});
        page.OldText.clear();
    }
}

// Tells whether another row has this name. With warnInherited a match among the inherited
// attributes shows a message, but does not make the name a duplicate. Operation, event and
// attribute pages each search only their own list.
bool TEditClassDlog::isDuplicate(const MemberPage &page, const std::string &name, bool warnInherited) const
{
    const bool exact = fDocument->fState.CaseSensitive;
    if (warnInherited) {
        for (const std::string &inherited : fInheritedAttributeList) {
            // Inherited names may come with their class, so "Base'Id" is compared as "Id".
            const std::size_t q = inherited.find_first_of("'.$-");
            const std::string member = q == std::string::npos ? inherited : inherited.substr(q + 1);
            if (exact ? member == name : MakeEntryKey(member, false) == MakeEntryKey(name, false)) {
                showError(kInheritedAttribute);
                break;
            }
        }
    }
    const std::vector<MarkedRow> rows = rowsOf(*page.View);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The selected member is passed over, so that it can be given its own name in another
        // case. While adding, OldIndex is 0 and no row is skipped.
        if (static_cast<std::int32_t>(i + 1) == page.OldIndex)
            continue;
        if (exact ? rows[i].name == name : MakeEntryKey(rows[i].name, false) == MakeEntryKey(name, false))
            return true;
    }
    return false;
}

// Committing --------------------------------------------------------------------------------------------

void TEditClassDlog::CommitEdits(QObject *sender)
{
    // A message box shown during a commit can move the focus and lead back here, and the flag
    // stops that second run from working on half-changed pages.
    if (!fDocument || fCommitting)
        return;
    fCommitting = true;
    // The class name goes first, because the members' full names below are built from it.
    if (sender != NameEdit)
        commitClassName();
    for (std::int16_t kind : {kAttributeKind, kPropertyKind, kOperationKind, kEventKind}) {
        MemberPage &page = Page(kind);
        if (page.Shown && page.View)
            commitMember(page);
    }
    fCommitting = false;
}

// Renames the class entry, its member entries and the places that mention them, or puts the old
// name back into the field. Nothing is changed before all checks have passed, and members are
// renamed only after the class itself was.
void TEditClassDlog::commitClassName()
{
    if (RefuseNameBeyondCodePage(NameEdit->text(), "A class name",
                                 "The class keeps its name; change the name to rename it.")) {
        NameEdit->setText(editClassToQ(fOldName));
        fNewName = fOldName;
        return;
    }
    std::string name = editClassFromQ(NameEdit->text());
    CleanName(name);
    fNewName = name;
    if (fNewName == fOldName)
        return;
    // 0 means go on, a positive number is a message still to be shown, and -1 is a refusal that
    // refuseWhenProtected has already reported.
    MessageNumber error = 0;
    if (hasQualifier(fNewName))
        error = kInvalidClassName;
    else if (fNewName.empty())
        error = kInvalidEntryName;
    else if (refuseWhenProtected())
        error = -1;
    // Every member entry is renamed with the class: a member name the new class name would give
    // that another entry already holds refuses the whole rename, so that the class text never
    // lists a member whose entry was not renamed.
    if (error == 0 && !sameName(*fDocument, fOldName, fNewName)) {
        // When the two names count as the same, for example in another case, the targets would be
        // the members' own entries, so that rename skips this search.
        for (const MemberPage &page : fPages) {
            if (!page.View)
                continue;
            for (const MarkedRow &row : rowsOf(*page.View)) {
                const std::string target = cutName(fNewName + MemberQualifier(page.Kind) + row.name);
                if (fDocument->FindEntryID(target) != 0) {
                    error = kDuplicateEntryName;
                    break;
                }
            }
        }
    }
    if (error == 0) {
        // RenameEntry reports failure through LastError, so an older value must not be left in it.
        LastError = 0;
        RenameEntry(*fDocument, fNewName, fOldName);
        error = LastError;
    }
    if (error != 0) {
        NameEdit->setText(editClassToQ(fOldName));
        fNewName = fOldName;
        if (error > 0)
            showError(error);
        LastError = 0;
        return;
    }
    // The entry is looked up again under its new name instead of trusting that the ID survived the
    // rename.
    fID = fDocument->FindEntryID(fNewName);
    ReplaceNameInEntries(*fDocument, fOldName, fNewName, false, false);
    for (const MemberPage &page : fPages) {
        if (!page.View)
            continue;
        for (const MarkedRow &row : rowsOf(*page.View)) {
            // Both names are built by hand because fullName still uses the old class name here. A
            // member without an entry, as attributes can be, has nothing to rename, but texts that
            // mention it are updated all the same.
            const std::string from = cutName(fOldName + MemberQualifier(page.Kind) + row.name);
            const std::string to = cutName(fNewName + MemberQualifier(page.Kind) + row.name);
            if (fDocument->FindEntryID(from) != 0)
                RenameEntry(*fDocument, to, from);
            LastError = 0;
            ReplaceNameInEntries(*fDocument, from, to, false, false);
        }
    }
    // Changed only after the loop, which needs both names. The views then get the class's current
    // ID.
    fOldName = fNewName;
    for (MemberPage &page : fPages)
        if (page.View)
            page.View->fClassID = fID;
}

// Unchanged text does nothing. Otherwise the selection decides: with OldIndex 0 a name is added,
// with a selected row it changes that member, and an emptied field brings the old text back,
// because members are removed only by DeleteMember. A text of marks alone counts as empty.
void TEditClassDlog::commitMember(MemberPage &page)
{
    const std::string text = fieldText(page);
    if (text == page.OldText)
        return;
    // The field keeps what was typed, so that the letters can be changed.
    if (RefuseNameBeyondCodePage(editClassToQ(text), memberSubject(page.Kind),
                                 "It was not added nor changed; change the name to keep it."))
        return;
    std::string marks;
    std::string name;
    if (inComposition(page.Kind)) {
        SplitMarks(text, marks, name);
    } else {
        name = text;
        CleanName(name);
    }
    if (page.OldIndex == 0) {
        if (!name.empty())
            addMember(page, text, marks, name);
        return;
    }
    if (!name.empty()) {
        modifyMember(page, text, marks, name);
        return;
    }
    if (!page.View->fMemberList.empty()) {
        showError(kInvalidEntryName);
        setFieldText(page, page.OldText);
    }
}

void TEditClassDlog::addMember(MemberPage &page, const std::string &text, const std::string &marks,
                               const std::string &name)
{
    TDataDoc &doc = *fDocument;
    // Operations and events leave an empty field behind, ready for the next name, and do so after
    // a refusal too. Attributes and properties keep the text, so a refused name can be corrected.
    const bool clearAfter = !inComposition(page.Kind);
    if (refuseWhenProtected()) {
        if (clearAfter)
            clearSelection(page, true);
        return;
    }
    // The duplicate test comes before all changes, so a refused name leaves list, entry and class
    // text untouched.
    MessageNumber duplicate = 0;
    if (page.Kind == kAttributeKind && isDuplicate(page, name, true))
        duplicate = kDuplicateAttribute;
    else if (page.Kind == kOperationKind && isDuplicate(page, name, false))
        duplicate = kDuplicateOperation;
    else if (page.Kind == kEventKind && isDuplicate(page, name, false))
        duplicate = kDuplicateEvent;
    if (duplicate != 0) {
        showError(duplicate);
        if (clearAfter)
            clearSelection(page, true);
        return;
    }
    std::vector<MarkedRow> rows = rowsOf(*page.View);
    rows.push_back({marks, name});
    setRows(*page.View, rows);
    // Remembering the text as handled keeps the next commit from adding the same member again when
    // the field still shows it.
    page.OldText = text;
    page.OldName = name;
    page.OldMarks = marks;

    const std::string full = fullName(page.Kind, name);
    // An entry that already exists is only listed in the class and keeps its contents. A missing
    // one is created, for attributes only when the dictionary's defaults ask for it.
    if (doc.FindEntryID(full) == 0 && (page.Kind != kAttributeKind || doc.fDefaults.PreferAttributeEntries)) {
        if (TDDEntry *made = doc.AddEntry(full)) {
            initNewEntry(made->ID, page.Kind);
            doc.NoteEntryAddedForTeam(made->ID);
        } else {
            ShowLastError();
            LastError = 0;
        }
    }
    // The owner is fetched after AddEntry, so that no entry pointer is held while the dictionary
    // grows.
    if (TDDEntry *owner = doc.EntryAt(fID)) {
        switch (page.Kind) {
        case kAttributeKind:
            doc.MarkEntryChanged(fID);
            AddMemberToComposition(*owner, marks, full);
            owner->DropCompositionNames();
            break;
        case kPropertyKind:
            doc.MarkEntryChanged(fID);
            AppendCompositionLine(*owner, marks, full);
            owner->DropCompositionNames();
            break;
        default:
            doc.AddMemberToDefinition(fID, full, page.Kind);
            break;
        }
    }
    doc.BumpChangeCount();
    page.View->AdjustFrame();
    // The picture has to reach its new height before the scroll area can move down to the added
    // last row.
    page.Image->resize(page.Image->width(), page.View->PictureHeight());
    page.View->Draw();
    page.Box->ensureVisible(0, page.View->PictureHeight());
    if (clearAfter)
        clearSelection(page, true);
}

// Gives a new member entry its starting text, reference and type. An operation picked from the
// inherited ones copies that operation's Definition; other entries start with text template 1, if
// the dictionary wants it, followed by the language's default details.
void TEditClassDlog::initNewEntry(std::int32_t entryID, std::int16_t kind)
{
    TDataDoc &doc = *fDocument;
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return;
    const std::int32_t inherited = kind == kOperationKind && !fInheritedOperationName.empty()
                                       ? doc.FindEntryID(fInheritedOperationName)
                                       : 0;
    if (const TDDEntry *source = doc.EntryAt(inherited)) {
        entry->Definition = source->Definition;
    } else {
        if (doc.fState.PasteTemplate) {
            entry->Definition = doc.TextTemplateText(1);
            entry->Definition.edit([](std::string &text) { ExpandBlockMacros(text); });
        }
        const std::string details = DefaultMemberDetails(fLanguage, kind);
        // The carriage return is needed only after template text, since the details must start on
        // a line of their own.
        if (!details.empty()) {
            if (!entry->Definition.empty())
                entry->Definition += '\r';
            entry->Definition += details;
        }
    }
    // The reference is added first because the type is calculated from the references; the
    // visibility is updated once both stand.
    doc.AddEntryReference(*entry, 0, kind, {});
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    doc.UpdateEntryVisibility(entryID);
    if (TDictView *view = doc.DictView()) {
        view->UpdateScrollRange();
        view->Draw();
    }
}

// Renames a member in the shapes of open class diagrams and then in the dictionary. On false,
// LastError still holds the reason, which the caller must read before clearing it.
bool TEditClassDlog::renameMember(const std::string &newFullName, const std::string &oldFullName)
{
    // The first qualifier splits the name: "Order'Id" gives the class "Order", the member "Id"
    // and, from the apostrophe, the attribute kind. A name without a qualifier has no kind and
    // skips the diagrams.
    const std::size_t q = oldFullName.find_first_of("'.$-");
    const std::int16_t kind = q == std::string::npos ? 0 : kindOfQualifier(oldFullName[q]);
    if (kind != 0) {
        const std::string className = oldFullName.substr(0, q);
        const std::string oldMember = oldFullName.substr(q + 1);
        const std::size_t nq = newFullName.find_first_of("'.$-");
        const std::string newMember = nq == std::string::npos ? newFullName : newFullName.substr(nq + 1);
        const bool exact = fDocument->fState.CaseSensitive;
        std::string scratch;
        for (TMultiDoc *diagram : OpenDiagramDocuments()) {
            if (!diagram || diagram->itsFileType != "CLAS")
                continue;
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            bool changed = false;
            // The walk goes on after a match, because one diagram can show the same class in
            // several shapes.
            while (EachDocumentShapeDo(*diagram, walk, shape)) {
                auto *entity = dynamic_cast<TEntity *>(shape);
                if (!entity)
                    continue;
                const std::string shapeName(entity->NameView(false, scratch));
                if (exact ? shapeName != className : MakeEntryKey(shapeName, false) != MakeEntryKey(className, false))
                    continue;
                TypedBlock *list = shapeList(*entity, kind);
                std::int16_t position = 0;
                if (list && FindListName(*list, oldMember, true, position)) {
                    SetListName(*list, position, newMember);
                    changed = true;
                }
            }
            // The change count and the redraw come once for each diagram, and only if one of its
            // shapes really listed the member.
            if (changed) {
                diagram->BumpChangeCount();
                if (diagram->fViewLink)
                    diagram->fViewLink->Redraw();
            }
        }
    }
    LastError = 0;
    RenameEntry(*fDocument, newFullName, oldFullName);
    return LastError == 0;
}

void TEditClassDlog::modifyMember(MemberPage &page, const std::string &text, const std::string &marks,
                                  const std::string &name)
{
    TDataDoc &doc = *fDocument;
    // Restoring the field matters as much as the message: text that still differed from OldText
    // would be refused again at every later commit.
    auto refuse = [&](MessageNumber error) {
        showError(error);
        setFieldText(page, page.OldText);
    };
    if (refuseWhenProtected()) {
        setFieldText(page, page.OldText);
        return;
    }
    // Inherited names give no warning here; that belongs to adding an attribute.
    if (page.Kind == kAttributeKind && isDuplicate(page, name, false))
        return refuse(kDuplicateAttribute);
    if (page.Kind == kOperationKind && isDuplicate(page, name, false))
        return refuse(kDuplicateOperation);
    if (page.Kind == kEventKind && isDuplicate(page, name, false))
        return refuse(kDuplicateEvent);
    const std::string oldFull = fullName(page.Kind, page.OldName);
    const std::string newFull = fullName(page.Kind, name);
    // Typing "*Id" over "Id" leaves the full name as it was. Then only the marks change, and the
    // entry rename and the replacements elsewhere are skipped.
    const bool renamed = oldFull != newFull;
    if (renamed && !renameMember(newFull, oldFull)) {
        // The entry kept its name: the class text and the list keep it too.
        const MessageNumber error = LastError;
        LastError = 0;
        return refuse(error);
    }
    TDDEntry *owner = doc.EntryAt(fID);
    // Composition members are rewritten for a new name or new marks; the others, which have no
    // marks, only for a new name in the Definition.
    if (owner && inComposition(page.Kind) && (renamed || marks != page.OldMarks)) {
        doc.MarkEntryChanged(fID);
        RemoveNameFromComposition(*owner, oldFull, marks, false, doc.fState.CaseSensitive, newFull);
        owner->DropCompositionNames();
    } else if (owner && renamed) {
        if (owner->Definition.edit([&](std::string &text) {
                return ReplaceWordInTextBlock(text, oldFull, newFull, true, false, doc.fState.CaseSensitive, false,
                                              false);
            }))
            doc.MarkEntryChanged(fID);
    }
    // Other entries can mention the member by its full name and would otherwise go on naming an
    // entry that is gone.
    if (renamed)
        ReplaceNameInEntries(doc, oldFull, newFull, false, false);
    std::vector<MarkedRow> rows = rowsOf(*page.View);
    if (page.OldIndex >= 1 && page.OldIndex <= static_cast<std::int32_t>(rows.size()))
        rows[static_cast<std::size_t>(page.OldIndex - 1)] = {marks, name};
    setRows(*page.View, rows);
    // The same row stays selected, so a further edit of the field changes this member again
    // instead of adding one.
    page.View->fSelectionIndex = page.OldIndex;
    page.View->Draw();
    page.OldText = text;
    page.OldName = name;
    page.OldMarks = marks;
    doc.BumpChangeCount();
}

// Commands ---------------------------------------------------------------------------------------------

void TEditClassDlog::NewMember(std::int16_t kind)
{
    // Commits what stands in the field before clearing it, so New is also what stores a name just
    // typed. PickInheritedOperation uses this: it fills the field and calls here.
    MemberPage &page = Page(kind);
    if (!page.Shown)
        return;
    CommitEdits(page.NewBtn);
    clearSelection(page, true);
    SetActiveEdit(page.Edit ? static_cast<QWidget *>(page.Edit) : page.Combo);
    UpdateButtons();
}

void TEditClassDlog::DeleteMember(std::int16_t kind)
{
    MemberPage &page = Page(kind);
    if (!page.Shown || !page.View)
        return;
    if (page.OldIndex > 0) {
        TDataDoc &doc = *fDocument;
        if (refuseWhenProtected())
            return;
        std::vector<MarkedRow> rows = rowsOf(*page.View);
        if (page.OldIndex > static_cast<std::int32_t>(rows.size()))
            return;
        std::string member = rows[static_cast<std::size_t>(page.OldIndex - 1)].name;
        std::string full = fullName(kind, member);
        CleanName(full);
        TDDEntry *owner = doc.EntryAt(fID);
        const std::int32_t memberID = doc.FindEntryID(full);
        if (memberID != 0) {
            // Refused before the member's entry is deleted, so that entry and class text stay in
            // step.
            if (inComposition(kind) && owner && IsComplexComposition(*owner)) {
                showError(kComplexComposition);
                return;
            }
            // DeleteSelectedEntries works on the current selection, which is therefore reduced to
            // this one entry first. If it returns false, the class keeps the member.
            doc.ClearSelectionChain();
            doc.AddToSelection(memberID);
            doc.UpdateSelectionFlags();
            if (!DeleteSelectedEntries(doc, false))
                return;
            // Deleting entries can change the dictionary's table, so the pointer from before is
            // not used again.
            owner = doc.EntryAt(fID);
        }
        if (owner) {
            const bool cs = doc.fState.CaseSensitive;
            const bool removed = inComposition(kind) ? RemoveNameFromComposition(*owner, full, {}, false, cs, {})
                                                     : RemoveItemFromEntryText(*owner, true, full, false, cs);
            if (removed) {
                owner->DropCompositionNames();
                doc.MarkEntryChanged(fID);
            }
        }
        rows.erase(rows.begin() + (page.OldIndex - 1));
        setRows(*page.View, rows);
        clearSelection(page, false);
        doc.BumpChangeCount();
    }
    // Reached after a removal, which has set OldIndex back to 0, and also when no member was
    // selected; in both cases the field is emptied and its text is not taken for a new member.
    if (page.OldIndex == 0) {
        setFieldText(page, {});
        page.OldText.clear();
        page.View->Draw();
    }
    SetActiveEdit(page.Edit ? static_cast<QWidget *>(page.Edit) : page.Combo);
    UpdateButtons();
}

// Rows are counted from 1. A row outside the list, such as 0 for a press below the last member,
// only drops the selection and leaves the field's text.
void TEditClassDlog::SelectMember(std::int16_t kind, std::int32_t row)
{
    MemberPage &page = Page(kind);
    if (!page.View)
        return;
    const std::vector<MarkedRow> rows = rowsOf(*page.View);
    if (row < 1 || row > static_cast<std::int32_t>(rows.size())) {
        clearSelection(page, false);
        UpdateButtons();
        return;
    }
    page.View->fSelectionIndex = row;
    page.OldIndex = row;
    const MarkedRow &selected = rows[static_cast<std::size_t>(row - 1)];
    page.OldName = selected.name;
    page.OldMarks = selected.marks;
    // Exactly what the field will show, for example "*Id", so that commitMember sees no change
    // until the user edits it.
    page.OldText = selected.marks + selected.name;
    setFieldText(page, page.OldText);
    page.View->Draw();
    SetActiveEdit(page.Edit ? static_cast<QWidget *>(page.Edit) : page.Combo);
    UpdateButtons();
}

void TEditClassDlog::ShowMemberDetails()
{
    MemberPage *page = pageOfField(fActiveEditControl);
    if (!page || page->OldIndex == 0 || !fDocument)
        return;
    TDataDoc &doc = *fDocument;
    // The detail dialogs can load another entry into the dictionary window, so the entry shown and
    // the one selected are remembered by name and brought back afterwards.
    const std::string loaded = doc.EntryNameByID(doc.CurrentEntryID);
    const std::string selected = doc.SingleSelection ? doc.EntryNameByID(doc.SelectedEntryID) : std::string();
    std::string full = fullName(page->Kind, page->OldName);
    CleanName(full);
    switch (page->Kind) {
    case kAttributeKind:
        ShowAttributeDetails(doc, full);
        break;
    case kOperationKind:
        ShowOperationDetails(doc, full);
        break;
    case kPropertyKind:
        // C# has dialogs of its own for properties and events; the other languages share one for
        // both.
        fLanguage == kCSharp ? ShowPropertyDetails(doc, full) : ShowPropEventDetails(doc, full);
        break;
    default:
        fLanguage == kCSharp ? ShowEventDetails(doc, full) : ShowPropEventDetails(doc, full);
        break;
    }
    if (!loaded.empty() || !selected.empty())
        doc.GotoEntryByName(loaded, selected);
    // The member is done with: a name typed next is a new member's, which New adds, not a new name
    // for the one whose details were shown.
    clearSelection(*page, true);
    SetActiveEdit(fActiveEditControl);
    UpdateButtons();
}

// Adds one inherited operation, or all those of a base class, by filling the field and letting
// NewMember commit it. fInheritedOperationName must be set during that call, because initNewEntry
// copies the Definition from the entry it names, and is cleared at the end so that later
// operations start with defaults.
void TEditClassDlog::PickInheritedOperation(const std::string &item)
{
    MemberPage &page = fPages[1];
    const std::size_t all = item.find(kAddAllOperations);
    if (all != std::string::npos) {
        // "Base (Add All Operations)" gives "Base". If no such entry exists, nothing is added.
        const std::string base = item.substr(0, all);
        const std::int32_t baseID = fDocument->FindEntryID(base);
        if (const TDDEntry *baseEntry = fDocument->EntryAt(baseID)) {
            const std::vector<std::string> operations = ParseOperationNames(baseEntry->Definition, true);
            for (const std::string &operation : operations) {
                const std::size_t q = operation.find('.');
                const std::string member = q == std::string::npos ? operation : operation.substr(q + 1);
                // Read again in each round, because the round before may have added a member.
                // Names already present are skipped, which also avoids a duplicate message for
                // each of them.
                const std::vector<std::string> have = MemberNames(kOperationKind);
                const bool exact = fDocument->fState.CaseSensitive;
                const bool present = std::any_of(have.begin(), have.end(), [&](const std::string &name) {
                    return exact ? name == member : MakeEntryKey(name, false) == MakeEntryKey(member, false);
                });
                if (!present) {
                    fInheritedOperationName = operation;
                    setFieldText(page, member);
                    NewMember(kOperationKind);
                }
            }
        }
        setFieldText(page, {});
        page.OldText.clear();
    } else {
        // For "Base.Print" the field gets "Print", while the full name is kept to find the
        // Definition to copy.
        const std::size_t q = item.find('.');
        fInheritedOperationName = item;
        setFieldText(page, q == std::string::npos ? item : item.substr(q + 1));
        NewMember(kOperationKind);
    }
    page.Combo->setCurrentIndex(-1);
    fInheritedOperationName.clear();
}

// Adds an operation for the selected attribute without going through the field. For the Java
// attribute "count" of type int, the setter is "setCount" with the argument "int Value".
void TEditClassDlog::MakeGetterSetter(bool getter)
{
    MemberPage &attributes = fPages[0];
    MemberPage &operations = fPages[1];
    if (attributes.OldIndex == 0 || !fDocument || !HasAccessorButtons(fLanguage))
        return;
    TDataDoc &doc = *fDocument;
    if (refuseWhenProtected())
        return;
    const std::string attribute = attributes.OldName;
    const std::int32_t attributeID = doc.FindEntryID(fullName(kAttributeKind, attribute));
    // An attribute can be listed without having an entry; its type is then empty and the accessor
    // is made without one.
    const std::string type = attributeID ? GetEntryDetailValue(doc, attributeID, kDataType) : std::string();
    const std::string accessor = AccessorName(attribute, getter);
    if (isDuplicate(operations, accessor, false)) {
        showError(kDuplicateOperation);
    } else {
        std::vector<MarkedRow> rows = rowsOf(*operations.View);
        rows.push_back({{}, accessor});
        setRows(*operations.View, rows);
        const std::string full = fullName(kOperationKind, accessor);
        // An operation entry that already exists keeps its Definition and is only listed in the
        // class.
        if (doc.FindEntryID(full) == 0) {
            if (TDDEntry *made = doc.AddEntry(full)) {
                made->Definition = AccessorDefinition(fLanguage, getter, type);
                doc.AddEntryReference(*made, 0, kOperationKind, {});
                made->Type = static_cast<std::int32_t>(CalculateType(made->References));
                doc.UpdateEntryVisibility(made->ID);
                doc.NoteEntryAddedForTeam(made->ID);
                if (TDictView *view = doc.DictView()) {
                    view->UpdateScrollRange();
                    view->Draw();
                }
            }
        }
        doc.AddMemberToDefinition(fID, full, kOperationKind);
        operations.Image->resize(operations.Image->width(), operations.View->PictureHeight());
        doc.BumpChangeCount();
    }
    clearSelection(operations, true);
    UpdateButtons();
}

void TEditClassDlog::UpdateButtons()
{
    for (MemberPage &page : fPages) {
        // Everything is set to the state without a selection first, and then only the page whose
        // field is active is updated. When the active control is no member field, the method ends
        // with that first state.
        page.DeleteBtn->setEnabled(false);
        page.DetailsBtn->setEnabled(page.Kind == kPropertyKind || page.Kind == kEventKind);
    }
    const bool accessors = HasAccessorButtons(fLanguage);
    MakeGetterBtn->setVisible(accessors);
    MakeSetterBtn->setVisible(accessors);
    MakeGetterBtn->setEnabled(false);
    MakeSetterBtn->setEnabled(false);
    MemberPage *page = pageOfField(fActiveEditControl);
    if (!page)
        return;
    const bool selected = page->OldIndex > 0;
    page->DeleteBtn->setEnabled(selected);
    page->DetailsBtn->setEnabled(selected);
    if (page->Kind == kAttributeKind && selected && accessors) {
        const std::vector<std::string> operations = MemberNames(kOperationKind);
        auto lacks = [&](bool getter) {
            // Case is ignored here whatever the dictionary's setting: an operation "GetCount" is
            // enough to disable Make Getter for "count".
            const std::string key = MakeEntryKey(AccessorName(page->OldName, getter), false);
            return std::none_of(operations.begin(), operations.end(),
                                [&](const std::string &name) { return MakeEntryKey(name, false) == key; });
        };
        MakeGetterBtn->setEnabled(lacks(true));
        MakeSetterBtn->setEnabled(lacks(false));
    }
}

// Done ---------------------------------------------------------------------------------------------------

void TEditClassDlog::OKBtnClick()
{
    if (!fDocument) {
        accept();
        return;
    }
    // Pending names go first, since a rename can change fID, which all the writes below use. The
    // dialog closes even when one of them was refused.
    CommitEdits(DoneBtn);
    TDataDoc &doc = *fDocument;
    if (doc.fState.isProtected || doc.fReadOnly) {
        // Nothing of the Class, Notes and Custom pages is written to a dictionary that refuses it.
        showError(kReadOnlyDictionary);
        accept();
        return;
    }
    // The buffers start empty, so each detail that is to survive has to be set again before
    // WriteEntryDetails runs.
    doc.fDetailBuffers.Clear();
    doc.SetDetailValue(kDescribe, editClassFromQ(DescriptionEdit->text()));
    keepCodeSection();
    for (std::size_t i = 0; i < fSectionNames.size(); ++i)
        SetEntrySection(doc, fID, fSectionNames[i], fSections[i], false);
    // Only one of three branches sets the language details: the extension, the values kept for
    // Ada, or the controls of the Class page.
    if (fExtension) {
        fExtension->Done(*this, doc, fID);
    } else if (fLanguage == kAda) {
        for (const auto &[number, value] : fKeptLanguageFields)
            doc.SetDetailValue(number, value);
    } else {
        // C# does not show the Constraint field; its constraints are edited in the ConstraintCode
        // section of the sixth tab.
        if (fLanguage != kCSharp)
            doc.SetDetailValue(kConstraint, editClassFromQ(ConstraintEdit->text()));
        std::string qualify;
        // Hidden boxes count too, so a flag loaded from the entry is not lost because the language
        // does not show it. Two checked boxes give, for example, "abstract,final".
        for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
            if (!FlagBoxes[i]->isChecked())
                continue;
            if (!qualify.empty())
                qualify += ',';
            qualify += ClassFlags()[i].Word;
        }
        doc.SetDetailValue(kQualify, qualify);
        if (StructCheckBox->isChecked())
            doc.SetDetailValue(kProperty, "Struct");
        if (fLanguage == kJava || fLanguage == kCSharp)
            doc.SetDetailValue(kAccess, editClassFromQ(AccessComboBox->currentText()));
        doc.SetDetailValue(kParameters, editClassFromQ(ParametersEdit->text()));
    }
    doc.SetDetailValue(kStereotype, editClassFromQ(StereoTypeLabel->text()));
    doc.SetDetailValue(kLanguageField, LanguageName(fLanguage));
    KeepCustomFields();
    WriteEntryDetails(doc, fID);
    LastError = 0;
    const std::string notes = ReplaceChar(editClassFromQ(Memo->toPlainText()), '\n', '\r');
    // An extension can take the notes over by returning true; otherwise they go into the Notes
    // section.
    if (!fExtension || !fExtension->StoreNotes(doc, fID, notes))
        SetEntrySection(doc, fID, "Notes", notes, false);
    doc.BumpChangeCount();
    accept();
}

// The edit menu of the notes and code texts: the usual items, and on the Notes page a text
// template that replaces the whole text.
void TEditClassDlog::showTextMenu(QPlainTextEdit *edit, const QPoint &at)
{
    // Qt leaves the menu to the caller, so the pointer deletes it on every way out. A menu closed
    // without a choice returns null, which differs from the template action.
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    menu->addSeparator();
    QAction *pasteTemplate = menu->addAction("Paste &Template");
    pasteTemplate->setEnabled(edit == Memo && PageControl->currentWidget() == NotesPage && fDocument);
    if (menu->exec(edit->mapToGlobal(at)) != pasteTemplate)
        return;
    PasteTemplate();
}

void TEditClassDlog::PasteTemplate()
{
    std::string text;
    if (fDocument && ChooseTemplate(*fDocument, text))
        Memo->setPlainText(editClassToQ(ReplaceChar(text, '\r', '\n')));
}

// Events -------------------------------------------------------------------------------------------------

bool TEditClassDlog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the picture handles the press itself. The field is thus committed
    // while it still belongs to the old selection, before SelectMember replaces its text.
    if (event->type() == QEvent::MouseButtonPress) {
        for (MemberPage &page : fPages) {
            if (watched == page.Image) {
                CommitEdits(page.Image);
                SetActiveEdit(page.Edit ? static_cast<QWidget *>(page.Edit) : page.Combo);
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The first press of the double click has already selected the row, so only the details
        // remain to be shown.
        for (MemberPage &page : fPages)
            if (watched == page.Image && page.OldIndex > 0)
                ShowMemberDetails();
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == NameEdit) {
            // The shown texts stay, but the two pages lose their selection, so no member counts as
            // being edited while the class name is.
            for (MemberPage &page : fPages)
                if (page.Shown && (page.Kind == kAttributeKind || page.Kind == kOperationKind))
                    clearSelection(page, false);
            fActiveEditControl = NameEdit;
            UpdateButtons();
        } else if (MemberPage *page = pageOfField(watched)) {
            QWidget *field = page->Edit ? static_cast<QWidget *>(page->Edit) : page->Combo;
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Focus coming back from a message box, a detail dialog or the drop-down list is no
            // new entry into the field: the selection stays.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && reason != Qt::OtherFocusReason) {
                CommitEdits(field);
                // Runs after the commit, which needs the selections. The entered page keeps its
                // text and OldText with OldIndex 0: left unchanged it does nothing, while a
                // changed text adds a new member. The other pages are emptied.
                for (MemberPage &other : fPages)
                    if (other.Shown && other.OldIndex != 0)
                        clearSelection(other, &other != page);
            }
            fActiveEditControl = field;
            UpdateButtons();
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (MemberPage *page = pageOfField(watched)) {
            // Returning true keeps the key from the field. Delete removes the whole member while
            // one is selected; otherwise it reaches the field and deletes a character.
            if (key->key() == Qt::Key_Insert) {
                NewMember(page->Kind);
                return true;
            }
            if (key->key() == Qt::Key_Delete && page->OldIndex > 0) {
                DeleteMember(page->Kind);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditClassDlog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The picture follows the width of the scroll area but never falls below 585, and its height
    // is left to the list. The pointers are tested for a resize that comes before the pages are
    // built.
    for (MemberPage &page : fPages)
        if (page.Image && page.Box)
            page.Image->resize(std::max(585, page.Box->viewport()->width()), page.Image->height());
}

void TEditClassDlog::RenameClassCheckBoxClick(bool checked)
{
    // The field opens only after the caution is accepted. Taking the check mark back does not call
    // this again, because Qt sends "clicked" for user actions and not for setChecked.
    if (checked) {
        if (AskYesNo(kRenameClassCaution))
            NameEdit->setReadOnly(false);
        else
            RenameClassCheckBox->setChecked(false);
    } else {
        NameEdit->setReadOnly(true);
    }
}

void TEditClassDlog::StereotypesButtonClick()
{
    // At most 201 characters of the present stereotype are passed on as the starting choice.
    std::string name = editClassFromQ(StereoTypeLabel->text()).substr(0, 201);
    ChooseStereotype(name);
    StereoTypeLabel->setText(editClassToQ(name));
}

// An empty factory removes the language's extension. A dialog looks it up in Init, so a change
// affects only dialogs initialized later.
void SetClassPageExtension(std::int16_t language, ClassPageExtensionFactory factory)
{
    if (factory)
        classPageExtensions().Register(language, std::move(factory));
    else
        classPageExtensions().Unregister(language);
}

DetailDialogResult ShowEditClassDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TEditClassDlog *dialog = nullptr;
    CreateDialogForm(dialog);
    if (!request.Editable) {
        // The caller renames the shape and the entry together; the name stays as it is here.
        dialog->NameEdit->setEnabled(false);
        dialog->RenameClassCheckBox->setEnabled(false);
    }
    dialog->Init(&dictionary, request.EntryID);
    dialog->exec();
    DetailDialogResult result;
    // Always accepted: names and members are written while the dialog is open, so closing it in
    // another way does not undo them.
    result.Accepted = true;
    result.OldName = dialog->OldName();
    delete dialog;
    return result;
}
