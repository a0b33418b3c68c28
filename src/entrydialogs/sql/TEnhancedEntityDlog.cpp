/*
 * Edits one table entry of the dictionary: its name, columns, triggers, key groups, table details,
 * notes and custom fields. Init loads the entry into the pages. Edits to the name, columns and
 * triggers go into the dictionary through CommitEdits as the user moves on, while table details,
 * code, notes and custom fields wait for OKBtnClick. The fOld fields remember what the selected
 * row holds, the fNew fields what was typed, and a selection index of 0 means that no row is
 * selected. The document's detail buffers are filled for one entry at a time, so values are read
 * right after a parse.
 */
#include "entrydialogs/sql/TEnhancedEntityDlog.h"
#include "platform/CharacterReferences.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/composition/ClassHelpers.h"
#include "entrydialogs/custom/CustomFieldRows.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/members/MemberListViews.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/classdialogs/ClassDialogTexts.h"
#include "entrydialogs/sql/TConstraintListDlg.h"
#include "platform/CodePage.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TextMacros.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/EditControls.h"
#include "shapes/classes/TEntity.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace classdialogs;

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kReadOnlyDictionary = 2073;
constexpr MessageNumber kInvalidClassName = 2096;
constexpr MessageNumber kDuplicateAttribute = 2107;
constexpr MessageNumber kComplexComposition = 2119;
constexpr MessageNumber kInheritedAttribute = 2126;
constexpr MessageNumber kDuplicateTrigger = 2717;

// Limit for a whole entry name, a member's full name included: table name, qualifier character and
// member are joined first and then cut together.
constexpr std::size_t kNameLength = 200;
// Limit of the name, column and trigger fields. Two full fields and the qualifier between them
// make 201 characters, one more than kNameLength, so the cut in fullName can take effect.
constexpr int kFieldLength = 100;
constexpr int kTextBoxLength = 225;
constexpr std::size_t kValueLength = 250;
// Stands in the Constraint detail when the field holds several names; the names themselves then
// lie in the entry's ConstraintList section. Init and OKBtnClick must agree on this text.
constexpr const char *kConstraintListMark = "$$ConstraintList$$";

QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

std::string cutTo(const std::string &text, std::size_t length)
{
    return platform::cutCp1252(text, length); // never half a letter held as a reference
}

// The constraint list of a table: the constraint elements of the dictionary, which only a walk
// over every entry finds. The list is made when the user first reaches it (opens it, gives the
// field the focus, which offers completion and the arrow keys, or turns the wheel over it), so
// that the dialog opens as fast on a dictionary of 200,000 entries as on a small one.
class EnhancedEntityConstraintCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The list is made afresh by `fill` when next reached.
    void FillWhenReached(std::function<void(QComboBox &)> fill)
    {
        // Only the function is kept here and nothing is walked yet. The items go at once, so that
        // names gathered by an earlier fill cannot be picked in the meantime.
        fFill = std::move(fill);
        clear();
    }
    void EnsureFilled()
    {
        if (!fFill)
            return;
        // The function is taken out before it runs, so it runs once for each FillWhenReached and a
        // nested call returns at the test above. The explicit reset is needed because a moved-from
        // std::function is left in an unspecified state.
        const std::function<void(QComboBox &)> fill = std::move(fFill);
        fFill = nullptr;
        // The text shown stays; the list is added beneath it without a change to report.
        const QSignalBlocker quiet(this);
        // Adding items to an empty combo box makes the first one current, which would overwrite
        // the text in the field. It is therefore saved here and put back after the fill.
        const QString shown = currentText();
        fill(*this);
        setEditText(shown);
    }

    void showPopup() override
    {
        EnsureFilled();
        QComboBox::showPopup();
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        EnsureFilled();
        QComboBox::focusInEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        EnsureFilled();
        QComboBox::wheelEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A field that already had the focus when a new fill was set gets no further focus event,
        // so the first key pressed makes the list.
        EnsureFilled();
        QComboBox::keyPressEvent(event);
    }

private:
    std::function<void(QComboBox &)> fFill;
};

// Compares two names by the dictionary's own case rule. Without case sensitivity the entry keys
// are compared instead of the texts, so that Orders and ORDERS count as one name. Checks for
// duplicates must use this and not ==, or they would disagree with the dictionary.
bool sameName(const TDataDoc &doc, const std::string &a, const std::string &b)
{
    return doc.fState.CaseSensitive ? a == b : MakeEntryKey(a, false) == MakeEntryKey(b, false);
}

// Shows a message through the global LastError and clears it again, because the rename calls below
// judge success by LastError being 0.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// Gives what follows the first qualifier character: ORDERS'CUST_ID gives CUST_ID and ORDERS-BI
// gives BI. A name without a qualifier comes back whole.
std::string memberPart(const std::string &fullName)
{
    const std::size_t q = fullName.find_first_of("'.$-");
    return q == std::string::npos ? fullName : fullName.substr(q + 1);
}

void redrawDictionary(TDataDoc &doc)
{
    if (TDictView *view = doc.DictView()) {
        view->UpdateScrollRange();
        view->Draw();
    }
}

} // namespace

// When set, this is called in place of the modal Constraint List dialog. It edits the rows in
// place and returns false to have the changes ignored.
std::function<bool(std::vector<std::string> &rows)> TEnhancedEntityDlog::RunConstraintList;
std::function<int(std::string &text)> TEnhancedEntityDlog::RunSQLDefinition;

// The items are only suggestions, as the qualifier field is editable and takes other text too.
// Dialects 1 and 5 share one list, and a number without a case gives an empty list.
std::vector<std::string> TableQualifierItems(std::int16_t dialect)
{
    switch (dialect) {
    case 0:
        return {"GLOBAL TEMPORARY", "LOCAL TEMPORARY"};
    case 1:
    case 5:
        return {"GLOBAL TEMPORARY"};
    case 2:
        return {"EXTERNAL FILE 'filespec'"};
    case 3:
        return {"SUMMARY"};
    case 4:
        return {"GLOBAL TEMPORARY", "EXISTING"};
    case 6:
        return {"EXTERNAL", "RAW", "STATIC", "OPERATIONAL", "STANDARD", "TEMP", "SCRATCH"};
    default:
        return {};
    }
}

TEnhancedEntityDlog::TEnhancedEntityDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName("EnhancedEntityDlog");
    setWindowTitle("Entity Attributes");
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("Entity Name:", this));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setMaxLength(kFieldLength);
    nameRow->addWidget(NameEdit, 1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    nameRow->addWidget(OKBtn);
    layout->addLayout(nameRow);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    layout->addWidget(PageControl, 1);
    // The AltKey flags are set before buildKeyPage gets the pages, so that it can tell the two
    // kinds apart. The order of the build calls matters for the user as well, since a builder
    // appends its tab when it runs.
    fAltKeyPage.AltKey = true;
    fIndexPage.AltKey = false;
    buildAttributePage();
    buildTriggerPage();
    buildKeyPage(fAltKeyPage);
    buildKeyPage(fIndexPage);
    buildTablePage();
    buildNotesAndCustomPages();

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Connected only after all pages exist. Adding the first tab already makes it current, and
    // PageControlChange would then reach UpdateButtons while the trigger buttons are not yet made.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) { PageControlChange(); });
    NameEdit->installEventFilter(this);
    setMinimumSize(653, 580);
    resize(653, 580);
}

// The pictures are child widgets, which Qt deletes in the base class destructor, after the views
// owned by this class. Each picture holds a plain pointer to its view, so the pointer is cleared
// before the view is freed.
TEnhancedEntityDlog::~TEnhancedEntityDlog()
{
    // The views draw into the pictures: they go first.
    if (AttributeImage)
        AttributeImage->SetView(nullptr);
    if (TriggerImage)
        TriggerImage->SetView(nullptr);
    fEditAttributeView.reset();
    fEditTriggerView.reset();
}

void TEnhancedEntityDlog::buildAttributePage()
{
    AttributePage = new QWidget(PageControl);
    AttributePage->setObjectName("AttributePage");
    auto *grid = new QGridLayout(AttributePage);
    AttributeEdit = new QLineEdit(AttributePage);
    AttributeEdit->setObjectName("AttributeEdit");
    AttributeEdit->setMaxLength(kFieldLength);
    grid->addWidget(AttributeEdit, 0, 0);
    auto *buttons = new QHBoxLayout;
    // The table holds the addresses of the button fields, so the loop can create each button and
    // store it in its field in one step.
    const struct {
        QPushButton **button;
        const char *caption, *name, *hint;
    } items[] = {
        {&NewAttributeBtn, "New", "NewAttributeBtn", "Add a new attribute"},
        {&DeleteAttributeBtn, "Delete", "DeleteAttributeBtn", "Delete selected attribute"},
        {&DetailsAttributeBtn, "Details", "DetailsAttributeBtn", "Edit details of selected attribute"},
        {&PKBtn, "PK", "PKBtn", "Toggle primary key on or off"},
        {&FKBtn, "FK", "FKBtn", "Toggle foreign key on or off"},
    };
    // A push button in a QDialog is auto-default unless told otherwise and would take the Enter
    // key while it has the focus. Switching that off leaves Enter to the OK button.
    for (const auto &item : items) {
        *item.button = new QPushButton(item.caption, AttributePage);
        (*item.button)->setObjectName(item.name);
        (*item.button)->setToolTip(item.hint);
        (*item.button)->setAutoDefault(false);
        buttons->addWidget(*item.button);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 0);
    AttributeScrollBox = new QScrollArea(AttributePage);
    AttributeScrollBox->setObjectName("AttributeScrollBox");
    AttributeImage = new MemberListPicture;
    AttributeImage->setObjectName("AttributeImage");
    AttributeImage->resize(585, TMemberListView::kMinimumHeight);
    AttributeScrollBox->setWidget(AttributeImage);
    // The filter sees a mouse press before the picture does. Text still waiting in the field is
    // thus committed against the old selection before the picture handles the click.
    AttributeImage->installEventFilter(this);
    grid->addWidget(AttributeScrollBox, 2, 0);
    grid->setRowStretch(2, 1);
    PageControl->addTab(AttributePage, "Attribute");
    AttributeEdit->installEventFilter(this);
    connect(NewAttributeBtn, &QPushButton::clicked, this, [this] { NewAttributeBtnClick(); });
    connect(DeleteAttributeBtn, &QPushButton::clicked, this, [this] { DeleteAttributeBtnClick(); });
    connect(DetailsAttributeBtn, &QPushButton::clicked, this, [this] { DetailsBtnClick(); });
    connect(PKBtn, &QPushButton::clicked, this, [this] { PKBtnClick(); });
    connect(FKBtn, &QPushButton::clicked, this, [this] { FKBtnClick(); });
    // Rows are counted from 1 here and in the fOld index fields; a number outside the list clears
    // the selection.
    AttributeImage->OnSelectionChanged = [this](std::int32_t row) { SelectAttribute(row); };
}

void TEnhancedEntityDlog::buildTriggerPage()
{
    TriggerPage = new QWidget(PageControl);
    TriggerPage->setObjectName("TriggerPage");
    auto *grid = new QGridLayout(TriggerPage);
    TriggerEdit = new QLineEdit(TriggerPage);
    TriggerEdit->setObjectName("TriggerEdit");
    TriggerEdit->setMaxLength(kFieldLength);
    grid->addWidget(TriggerEdit, 0, 0);
    auto *buttons = new QHBoxLayout;
    NewTriggerBtn = new QPushButton("New", TriggerPage);
    NewTriggerBtn->setObjectName("NewTriggerBtn");
    DeleteTriggerBtn = new QPushButton("Delete", TriggerPage);
    DeleteTriggerBtn->setObjectName("DeleteTriggerBtn");
    DetailsTriggerBtn = new QPushButton("Details", TriggerPage);
    DetailsTriggerBtn->setObjectName("DetailsTriggerBtn");
    for (QPushButton *b : {NewTriggerBtn, DeleteTriggerBtn, DetailsTriggerBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 0);
    TriggerScrollBox = new QScrollArea(TriggerPage);
    TriggerScrollBox->setObjectName("TriggerScrollBox");
    TriggerImage = new MemberListPicture;
    TriggerImage->setObjectName("TriggerImage");
    TriggerImage->resize(585, TMemberListView::kMinimumHeight);
    TriggerScrollBox->setWidget(TriggerImage);
    TriggerImage->installEventFilter(this);
    grid->addWidget(TriggerScrollBox, 2, 0);
    grid->setRowStretch(2, 1);
    PageControl->addTab(TriggerPage, "Trigger");
    TriggerEdit->installEventFilter(this);
    connect(NewTriggerBtn, &QPushButton::clicked, this, [this] { NewTriggerBtnClick(); });
    connect(DeleteTriggerBtn, &QPushButton::clicked, this, [this] { DeleteTriggerBtnClick(); });
    connect(DetailsTriggerBtn, &QPushButton::clicked, this, [this] { DetailsBtnClick(); });
    TriggerImage->OnSelectionChanged = [this](std::int32_t row) { SelectTrigger(row); };
}

void TEnhancedEntityDlog::buildTablePage()
{
    TablePage = new QWidget(PageControl);
    TablePage->setObjectName("TablePage");
    auto *grid = new QGridLayout(TablePage);
    grid->addWidget(new QLabel("Table Name:", TablePage), 0, 0);
    TableNameEdit = new QLineEdit(TablePage);
    TableNameEdit->setObjectName("TableNameEdit");
    TableNameEdit->setMaxLength(kFieldLength);
    grid->addWidget(TableNameEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Qualifier:", TablePage), 1, 0);
    QualifierComboBox = new QComboBox(TablePage);
    QualifierComboBox->setObjectName("QualifierComboBox");
    QualifierComboBox->setEditable(true);
    // A text typed and confirmed with Enter is not added to the suggestions.
    QualifierComboBox->setInsertPolicy(QComboBox::NoInsert);
    QualifierComboBox->setMaxVisibleItems(30);
    QualifierComboBox->lineEdit()->setMaxLength(kTextBoxLength);
    grid->addWidget(QualifierComboBox, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Description:", TablePage), 2, 0);
    DescriptionEdit = new QLineEdit(TablePage);
    DescriptionEdit->setObjectName("DescriptionEdit");
    DescriptionEdit->setMaxLength(kTextBoxLength);
    grid->addWidget(DescriptionEdit, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Constraint:", TablePage), 3, 0);
    // The exact class matters: fillConstraintCombo casts this field back to it with static_cast,
    // which is undefined behaviour for a plain QComboBox.
    ConstraintEdit = new EnhancedEntityConstraintCombo(TablePage);
    ConstraintEdit->setObjectName("ConstraintEdit");
    ConstraintEdit->setEditable(true);
    ConstraintEdit->setInsertPolicy(QComboBox::NoInsert);
    ConstraintEdit->setMaxVisibleItems(30);
    ConstraintEdit->lineEdit()->setMaxLength(static_cast<int>(kValueLength));
    grid->addWidget(ConstraintEdit, 3, 1);
    ConstraintListBtn = new QPushButton("...", TablePage);
    ConstraintListBtn->setObjectName("ConstraintListBtn");
    ConstraintListBtn->setAutoDefault(false);
    grid->addWidget(ConstraintListBtn, 3, 2);
    grid->addWidget(new QLabel("Code:", TablePage), 4, 0);
    CodeMemo = new QPlainTextEdit(TablePage);
    CodeMemo->setObjectName("CodeMemo");
    CodeMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(CodeMemo, 5, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    PageControl->addTab(TablePage, "Table");
    connect(ConstraintListBtn, &QPushButton::clicked, this, [this] { ConstraintListBtnClick(); });
}

void TEnhancedEntityDlog::buildNotesAndCustomPages()
{
    NotesPage = new QWidget(PageControl);
    NotesPage->setObjectName("NotesPage");
    auto *notes = new QVBoxLayout(NotesPage);
    Memo = new QPlainTextEdit(NotesPage);
    Memo->setObjectName("Memo");
    notes->addWidget(Memo);
    PageControl->addTab(NotesPage, "Notes");
    // Both boxes share showTextMenu, which picks the box it works on by the current page.
    for (QPlainTextEdit *edit : {Memo, CodeMemo}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &at) { showTextMenu(edit, at); });
    }
    CustomPage = new QWidget(PageControl);
    CustomPage->setObjectName("CustomPage");
    auto *grid = new QGridLayout(CustomPage);
    // The object names count from 1 while the arrays count from 0, so FieldEdit[0] is called
    // FieldEdit1.
    for (std::size_t i = 0; i < 10; ++i) {
        FieldLabel[i] = new QLabel("Field:", CustomPage);
        FieldLabel[i]->setObjectName(QString("FieldLabel%1").arg(i + 1));
        FieldEdit[i] = new QLineEdit(CustomPage);
        FieldEdit[i]->setObjectName(QString("FieldEdit%1").arg(i + 1));
        grid->addWidget(FieldLabel[i], static_cast<int>(i), 0);
        grid->addWidget(FieldEdit[i], static_cast<int>(i), 1);
    }
    // The rows above are 0 to 9; stretching the empty row 10 keeps the fields together at the top.
    grid->setRowStretch(10, 1);
    PageControl->addTab(CustomPage, "Custom");
}

// Opening ---------------------------------------------------------------------------------------------

void TEnhancedEntityDlog::Init(TDataDoc *itsDocument, std::int32_t ID)
{
    // Loads the entry and leaves the dialog on the Attribute page with no row selected. When the
    // document or the entry is missing it returns early, so the fields stay unfilled and no views
    // are made.
    fKeysChanged = false;
    fDocument = itsDocument;
    fID = ID;
    TDDEntry *entry = fDocument ? fDocument->EntryAt(ID) : nullptr;
    if (!entry)
        return;
    TDataDoc &doc = *fDocument;
    ApplyNotesOptions(Memo);
    QualifierComboBox->clear();
    for (const std::string &item : TableQualifierItems(doc.fDefaults.SQLDialect))
        QualifierComboBox->addItem(toQ(item));
    CollectInheritedAttributes(ID);

    // The selection state is reset before the new views are made, so that a row index from an
    // earlier Init cannot point into the new entry's list.
    ClearAttributeSelection();
    ClearTriggerSelection();
    fEditAttributeView = std::make_unique<TEditCompositionMemberView>(fDocument, AttributeImage);
    fEditAttributeView->Init(fDocument, ID, kAttributeKind);
    AttributeImage->SetView(fEditAttributeView.get());
    AttributeImage->resize(585, fEditAttributeView->PictureHeight());
    fEditAttributeView->Draw();

    fOldName = entry->Name;
    fNewName = fOldName;
    NameEdit->setText(toQ(fOldName));

    // Fills the document's detail buffers from this entry. The custom fields and the
    // GetDetailValue calls below read those buffers, so no other entry may be parsed in between.
    ParseEntryDetails(doc, ID);
    fWhichTemplate = MatchDetailTemplate(doc, *entry);
    ShowCustomFields();
    QualifierComboBox->setEditText(toQ(doc.GetDetailValue(detailfield::Qualify)));
    DescriptionEdit->setText(toQ(doc.GetDetailValue(detailfield::Describe)));
    std::string constraint = doc.GetDetailValue(detailfield::Constraint);
    const std::string table = doc.GetDetailValue(detailfield::Physical);
    // OKBtnClick stores several names in a section of their own and leaves only the mark in the
    // detail. The mark is exchanged for the list here, so that the user sees CK_A,CK_B in the
    // field.
    if (constraint == kConstraintListMark) {
        bool found = false;
        constraint = GetEntrySection(doc, ID, "ConstraintList", found);
    }
    // Clears the combo box, so the constraint text has to be set after this call.
    fillConstraintCombo();
    ConstraintEdit->setEditText(toQ(constraint));
    // Without a stored physical name the field shows the one made from the entry's name, and OK
    // then stores what the field shows.
    TableNameEdit->setText(toQ(table.empty() ? GetPhysicalName(doc, fOldName) : table));
    bool found = false;
    // Stored sections end their lines with CR and Qt's text boxes use LF; OKBtnClick turns them
    // back.
    CodeMemo->setPlainText(toQ(ReplaceChar(GetEntrySection(doc, ID, "TableCode", found), '\r', '\n')));

    fEditTriggerView = std::make_unique<TEditDefinitionMemberView>(fDocument, TriggerImage);
    fEditTriggerView->Init(fDocument, ID, kEventKind);
    TriggerImage->SetView(fEditTriggerView.get());
    TriggerImage->resize(585, fEditTriggerView->PictureHeight());
    fEditTriggerView->Draw();

    // The presence of the section decides, not its content. An entry with an empty Notes section
    // shows an empty box, and only one without the section is offered the notes template of the
    // current language, if a valid number is set.
    found = false;
    const std::string notes = GetEntrySection(doc, ID, "Notes", found);
    if (found) {
        Memo->setPlainText(toQ(ReplaceChar(notes, '\r', '\n')));
    } else if (const LanguageSettingsRec *settings = doc.CurrentLanguageSettings()) {
        const int number = FirstNotesTemplate(settings->NotesTemplates);
        if (number >= 1 && number <= kTextTemplateCount)
            Memo->setPlainText(toQ(ReplaceChar(doc.TextTemplateText(number), '\r', '\n')));
    }
    {
        // PageControlChange must not run in the middle of loading, as it would commit edits or
        // store key groups. The state it would have set, the shown page, the active field and the
        // buttons, is set by hand below.
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(AttributePage);
    }
    fShownPage = AttributePage;
    SetActiveEdit(AttributeEdit);
    UpdateButtons();
}

void TEnhancedEntityDlog::CollectInheritedAttributes(std::int32_t entityID)
{
    // The names are gathered once, when the dialog is loaded, and IsDuplicateAttribute compares
    // typed columns with them.
    fInheritedAttributeList = InheritedAttributeNames(*fDocument, entityID);
}

// The constraint elements of the entity's namespace (all of them for an entity without one), made
// when the user first reaches the list.
void TEnhancedEntityDlog::fillConstraintCombo()
{
    TDataDoc &doc = *fDocument;
    const std::string space = NamespacePrefix(fOldName);
    // The function runs later, possibly after the table was renamed. It therefore takes a copy of
    // the namespace but refers to the document itself, which has to live as long as the dialog.
    static_cast<EnhancedEntityConstraintCombo *>(ConstraintEdit)->FillWhenReached([&doc, space](QComboBox &combo) {
        QStringList names;
        // Few entries have the section: it is looked for first, in each Definition where it lies.
        const EntrySectionFinder constraint("ConstraintCode");
        // IDs start at 1 and MaxID is included. An ID in this range may have no entry, hence the
        // null test before the section is looked for.
        for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
            const TDDEntry *entry = doc.EntryAt(id);
            if (!entry || !constraint.In(*entry))
                continue;
            if (!space.empty() && !sameName(doc, NamespacePrefix(entry->Name), space))
                continue;
            names << toQ(entry->Name);
        }
        names.sort(doc.fState.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        combo.addItems(names);
    });
}

void TEnhancedEntityDlog::ShowCustomFields()
{
    // Relies on the detail buffers still holding this entry's values and on fWhichTemplate having
    // been matched before.
    ShowCustomFieldRows(*fDocument, fWhichTemplate, FieldLabel, FieldEdit);
}

void TEnhancedEntityDlog::KeepCustomFields()
{
    KeepCustomFieldRows(*fDocument, fWhichTemplate, FieldEdit);
}

// Helpers -------------------------------------------------------------------------------------------------

std::string TEnhancedEntityDlog::fullName(char qualifier, const std::string &member) const
{
    // Builds on fOldName, the name the dictionary holds at present, and not on the text in
    // NameEdit. ORDERS with ' and CUST_ID gives ORDERS'CUST_ID, and with - and BI it gives
    // ORDERS-BI. Names must be made here for lookups to match, because the same cut applies to
    // them.
    return cutTo(fOldName + qualifier + member, kNameLength);
}

std::vector<std::string> TEnhancedEntityDlog::AttributeRows() const
{
    // Marks are put back in front of the name, so a primary key column appears as *CUST_ID. Before
    // Init has made the view the result is empty.
    std::vector<std::string> rows;
    if (fEditAttributeView)
        for (const MarkedRow &row : MarkedRows(fEditAttributeView->fMemberList))
            rows.push_back(row.marks + row.name);
    return rows;
}

std::vector<std::string> TEnhancedEntityDlog::TriggerRows() const
{
    return fEditTriggerView ? fEditTriggerView->fMemberList : std::vector<std::string>{};
}

// Returns true when the change must not be made, and has then already shown the message. Callers
// only restore their field and must not report the refusal again.
bool TEnhancedEntityDlog::refuseWhenProtected() const
{
    if (!fDocument->fState.isProtected && !fDocument->fReadOnly)
        return false;
    showError(kReadOnlyDictionary);
    return true;
}

void TEnhancedEntityDlog::SetActiveEdit(QWidget *control)
{
    if (!control)
        return;
    // Set before the focus moves, because the focus event can reach eventFilter at once and the
    // buttons are updated from this field. setFocus without a reason reports OtherFocusReason,
    // which eventFilter does not count as entering the field, so this call commits nothing.
    fActiveEditControl = control;
    control->setFocus();
}

// Forgets the selected column but leaves the text in AttributeEdit alone. With the index at 0 that
// text counts as a new column at the next commit, so a caller that does not want it added has to
// clear the field too.
void TEnhancedEntityDlog::ClearAttributeSelection()
{
    if (fEditAttributeView) {
        fEditAttributeView->fSelectionIndex = 0;
        fEditAttributeView->fLeaderStr.clear();
        fEditAttributeView->Draw();
    }
    fOldAttributeIndex = 0;
    fOldAttribute.clear();
    fOldAttributeName.clear();
    fOldLeaderStr.clear();
}

void TEnhancedEntityDlog::ClearTriggerSelection()
{
    if (fEditTriggerView) {
        fEditTriggerView->fSelectionIndex = 0;
        fEditTriggerView->Draw();
    }
    fOldTriggerIndex = 0;
    fOldTrigger.clear();
}

// Committing --------------------------------------------------------------------------------------------

void TEnhancedEntityDlog::CommitEdits(QObject *sender)
{
    // The flag stops a commit from starting inside another one: a message box shown on the way can
    // move the focus, and focus events lead back here. The table name goes first, so that the
    // member names below are built on the new one. When the user has just clicked into the name
    // field, the name is left for a later commit.
    if (!fDocument || fCommitting)
        return;
    fCommitting = true;
    if (sender != NameEdit)
        commitName();
    commitAttribute();
    commitTrigger();
    fCommitting = false;
}

// Renames the table together with all its columns and triggers, or puts the old name back. Checks
// come first and stop at the first failure; only when they all pass is the entry renamed, then the
// texts that mention it, then the members.
void TEnhancedEntityDlog::commitName()
{
    std::string name = cutTo(fromQ(NameEdit->text()), kNameLength);
    CleanName(name);
    fNewName = name;
    if (fNewName == fOldName)
        return;
    TDataDoc &doc = *fDocument;
    MessageNumber error = 0;
    // The qualifier characters separate a table from its members, so a table called A-B would read
    // as trigger B of table A. The value -1 marks a refusal that was already shown; only positive
    // numbers are shown further down.
    if (fNewName.find_first_of("'.$-") != std::string::npos)
        error = kInvalidClassName;
    else if (fNewName.empty())
        error = kInvalidEntryName;
    else if (refuseWhenProtected())
        error = -1;
    // A member name the new table name would give that another entry holds refuses the whole
    // rename, so the table never lists a column or trigger whose entry kept the old name.
    if (error == 0 && !sameName(doc, fOldName, fNewName)) {
        // Skipped when the names differ only in a way the dictionary ignores, such as letter case,
        // since the lookup would then find the table's own members and refuse the rename.
        std::vector<std::string> targets;
        for (const MarkedRow &row : MarkedRows(fEditAttributeView->fMemberList))
            targets.push_back(cutTo(fNewName + "'" + row.name, kNameLength));
        for (const std::string &trigger : fEditTriggerView->fMemberList)
            targets.push_back(cutTo(fNewName + "-" + trigger, kNameLength));
        for (const std::string &target : targets)
            if (doc.FindEntryID(target) != 0)
                error = kDuplicateEntryName;
    }
    if (error == 0) {
        // RenameEntry reports failure through LastError, so an old value must not be left there.
        LastError = 0;
        RenameEntry(doc, fNewName, fOldName);
        error = LastError;
    }
    if (error != 0) {
        NameEdit->setText(toQ(fOldName));
        fNewName = fOldName;
        if (error > 0)
            showError(error);
        LastError = 0;
        return;
    }
    // The ID is looked up again under the new name, and both views get it at the end, as later
    // changes go to the entry with this ID.
    fID = doc.FindEntryID(fNewName);
    ReplaceNameInEntries(doc, fOldName, fNewName, false, false);
    // Takes one kind of member at a time. When ORDERS becomes SALES, the column ORDERS'CUST_ID
    // becomes SALES'CUST_ID and the trigger ORDERS-BI becomes SALES-BI. A member without an entry
    // of its own still has its name replaced in the texts that mention it.
    auto renameMembers = [&](char qualifier, const std::vector<std::string> &members) {
        for (const std::string &member : members) {
            const std::string from = cutTo(fOldName + qualifier + member, kNameLength);
            const std::string to = cutTo(fNewName + qualifier + member, kNameLength);
            if (doc.FindEntryID(from) != 0)
                RenameMember(to, from);
            LastError = 0;
            ReplaceNameInEntries(doc, from, to, false, false);
        }
    };
    std::vector<std::string> columns;
    for (const MarkedRow &row : MarkedRows(fEditAttributeView->fMemberList))
        columns.push_back(row.name);
    renameMembers('\'', columns);
    renameMembers('-', fEditTriggerView->fMemberList);
    // Changed last, because the lambda above still builds the old member names from it.
    fOldName = fNewName;
    fEditAttributeView->fClassID = fID;
    fEditTriggerView->fClassID = fID;
}

// Decides what the text in the column field means. With no row selected, a name is a new column
// and an empty field is nothing. With a row selected, a changed text alters that column, and an
// emptied field is refused.
void TEnhancedEntityDlog::commitAttribute()
{
    if (!fEditAttributeView)
        return;
    fNewAttribute = fromQ(AttributeEdit->text());
    // Unchanged text of the selected row needs no work, which matters because commits run on
    // nearly every click and change of focus.
    if (fNewAttribute == fOldAttribute && fOldAttributeIndex != 0)
        return;
    SplitMarks(fNewAttribute, fNewLeaderStr, fNewAttributeName);
    // Names hold no blanks: a column typed as words is named without them, and the user is told
    // so (the script would otherwise show a name no one typed).
    if (const std::size_t first = fNewAttribute.find_first_not_of(" *@"), last = fNewAttribute.find_last_not_of(' ');
        !fNewAttributeName.empty() && first != std::string::npos && last > first
        && fNewAttribute.substr(first, last - first + 1).find(' ') != std::string::npos) {
        // Marks and outer blanks are left out of the test. For "*ORDER DATE" the part from
        // position 1 to 10 is "ORDER DATE", which holds a blank and brings the message; "ORDER "
        // is trimmed to ORDER first and brings none.
        CustomMessage = "Names hold no blanks: the column \"" + fNewAttribute.substr(first, last - first + 1)
                        + "\" is named " + fNewAttributeName + ".";
        showError(kCustomMessage);
    }
    if (fOldAttributeIndex == 0) {
        if (!fNewAttributeName.empty())
            AddAttribute();
        return;
    }
    if (!fNewAttributeName.empty()) {
        ModifyAttribute();
        return;
    }
    // Emptying the field does not delete a column; that is left to the Delete command. The old
    // text returns to the field.
    if (!fEditAttributeView->fMemberList.empty()) {
        showError(kInvalidEntryName);
        AttributeEdit->setText(toQ(fOldAttribute));
        fEditAttributeView->fLeaderStr = fOldLeaderStr;
        fEditAttributeView->Draw();
    }
}

// Works like commitAttribute, but a trigger has no key marks, so the whole cleaned text is its
// name. Cleaning comes before the comparison, so text that cleans to the old name is no change.
void TEnhancedEntityDlog::commitTrigger()
{
    if (!fEditTriggerView)
        return;
    fNewTrigger = fromQ(TriggerEdit->text());
    CleanName(fNewTrigger);
    if (fOldTriggerIndex == 0) {
        if (!fNewTrigger.empty())
            AddTrigger();
        return;
    }
    if (fNewTrigger == fOldTrigger)
        return;
    if (!fNewTrigger.empty()) {
        ModifyTrigger();
        return;
    }
    if (!fEditTriggerView->fMemberList.empty()) {
        showError(kInvalidEntryName);
        TriggerEdit->setText(toQ(fOldTrigger));
    }
}

// A name the table inherits brings a message but does not make the result true, so the column can
// still be added. Only a second row of this table with the same name counts as a duplicate.
bool TEnhancedEntityDlog::IsDuplicateAttribute() const
{
    const TDataDoc &doc = *fDocument;
    for (const std::string &inherited : fInheritedAttributeList) {
        if (sameName(doc, memberPart(inherited), fNewAttributeName)) {
            showError(kInheritedAttribute);
            break;
        }
    }
    const std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row being changed may keep its own name. For a new column the index is 0, which no i
        // + 1 equals, so every row is compared.
        if (static_cast<std::int32_t>(i + 1) == fOldAttributeIndex)
            continue;
        if (sameName(doc, rows[i].name, fNewAttributeName))
            return true;
    }
    return false;
}

// Adds the typed column in three places: the list on the page, an entry of its own if the
// dictionary's defaults ask for one, and the composition of the table. When the dictionary is
// protected or the name is taken, nothing changes and the text stays in the field.
void TEnhancedEntityDlog::AddAttribute()
{
    TDataDoc &doc = *fDocument;
    if (refuseWhenProtected())
        return;
    if (IsDuplicateAttribute()) {
        showError(kDuplicateAttribute);
        return;
    }
    std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    rows.push_back({fNewLeaderStr, fNewAttributeName});
    fEditAttributeView->fMemberList = MarkedItems(rows);
    fOldAttribute = fNewAttribute;
    fOldAttributeName = fNewAttributeName;
    fOldLeaderStr = fNewLeaderStr;

    const std::string full = fullName('\'', fNewAttributeName);
    // An entry that already has this full name is kept as it is and simply joins the table. If a
    // new one cannot be made, the error is shown and the column still goes into the composition.
    if (doc.FindEntryID(full) == 0 && doc.fDefaults.PreferAttributeEntries) {
        if (TDDEntry *made = doc.AddEntry(full)) {
            initNewColumn(made->ID, fNewAttributeName);
            doc.NoteEntryAddedForTeam(made->ID);
        } else {
            ShowLastError();
            LastError = 0;
        }
    }
    if (TDDEntry *owner = doc.EntryAt(fID)) {
        doc.MarkEntryChanged(fID);
        AddMemberToComposition(*owner, fNewLeaderStr, full);
        // The composition text has just changed, so names held from the old text must not be used
        // again.
        owner->DropCompositionNames();
    }
    doc.BumpChangeCount();
    // The frame is adjusted first, so that the picture takes the height of the longer list;
    // scrolling to that height then brings the new row into view.
    fEditAttributeView->AdjustFrame();
    AttributeImage->resize(AttributeImage->width(), fEditAttributeView->PictureHeight());
    fEditAttributeView->Draw();
    AttributeScrollBox->ensureVisible(0, fEditAttributeView->PictureHeight());
    // The column is in the list; the field is free for the next one.
    fOldAttributeIndex = 0;
    fOldAttribute.clear();
    fOldAttributeName.clear();
    fOldLeaderStr.clear();
    AttributeEdit->clear();
}

// Gives a new column entry its first definition: the first text template with its macros expanded,
// if pasting templates is switched on, followed by an SQL section with data type INTEGER and a
// physical name made from the member name.
void TEnhancedEntityDlog::initNewColumn(std::int32_t entryID, const std::string &member)
{
    TDataDoc &doc = *fDocument;
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return;
    if (doc.fState.PasteTemplate) {
        entry->Definition = doc.TextTemplateText(1);
        entry->Definition.edit([](std::string &text) { ExpandBlockMacros(text); });
    }
    // The section's heading has to start on a line of its own, so a CR goes between it and the
    // template text.
    if (!entry->Definition.empty())
        entry->Definition += '\r';
    entry->Definition += "#SQLDetails\rDataType: INTEGER\rPhysical: " + GetPhysicalName(doc, member) + "\r##";
    // The reference comes before the type, because CalculateType works the type out from the
    // entry's references.
    doc.AddEntryReference(*entry, 0, kAttributeKind, {});
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    doc.UpdateEntryVisibility(entryID);
    redrawDictionary(doc);
}

// A new trigger's definition is written whole: the trigger template as its code, then the SQL
// details with a default action of firing before an update. The template is escaped as a section
// body because "##" closes a section.
void TEnhancedEntityDlog::initNewTrigger(std::int32_t entryID, const std::string &member)
{
    TDataDoc &doc = *fDocument;
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return;
    entry->Definition = "#TriggerCode\r" + EscapeSectionBody(doc.fDefaults.SQLTriggerTemplate)
                        + "##\r#SQLDetails\rPhysical: " + GetPhysicalName(doc, member)
                        + "\rAction: FIRING BEFORE;ON UPDATE;SCOPE TABLE\r##";
    doc.AddEntryReference(*entry, 0, kEventKind, {});
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    doc.UpdateEntryVisibility(entryID);
    redrawDictionary(doc);
}

// Renames a member's entry and, for a column, first its name in the open diagrams. Returns false
// with LastError still set when the entry could not be renamed, so the caller can show the reason
// and must clear it.
bool TEnhancedEntityDlog::RenameMember(const std::string &newFullName, const std::string &oldFullName)
{
    const std::size_t q = oldFullName.find('\'');
    // True only when ' is the first qualifier in the name. For ORDERS'CUST_ID it stands at 6 and
    // no other qualifier is found, which gives npos and so counts as later. ORDERS-BI has no ' and
    // skips the diagrams.
    if (q != std::string::npos && oldFullName.find_first_of(".$-") > q) {
        const std::string table = oldFullName.substr(0, q);
        const std::string oldMember = oldFullName.substr(q + 1);
        const std::string newMember = memberPart(newFullName);
        std::string scratch;
        for (TMultiDoc *diagram : OpenDiagramDocuments()) {
            if (!diagram || diagram->itsFileType != "CLAS")
                continue;
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            bool changed = false;
            while (EachDocumentShapeDo(*diagram, walk, shape)) {
                auto *entity = dynamic_cast<TEntity *>(shape);
                // Shapes of other kinds and entities of other tables are passed over; the
                // comparison follows the dictionary's case rule.
                if (!entity || !sameName(*fDocument, std::string(entity->NameView(false, scratch)), table))
                    continue;
                std::int16_t position = 0;
                if (FindListName(entity->fAttributeStrs, oldMember, true, position)) {
                    SetListName(entity->fAttributeStrs, position, newMember);
                    changed = true;
                }
            }
            // The change count and the redraw are left to diagrams in which a name was really
            // replaced, and a diagram without a view is only counted as changed.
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

// Changes the selected column's name, marks or both. The order is: refusals, the column's own
// entry, its physical name, the table's composition, the texts of all entries, and last the list
// on the page. Every refusal goes through putBack, so field and picture show the old column again.
void TEnhancedEntityDlog::ModifyAttribute()
{
    TDataDoc &doc = *fDocument;
    auto putBack = [&] {
        AttributeEdit->setText(toQ(fOldAttribute));
        fEditAttributeView->fLeaderStr = fOldLeaderStr;
        fEditAttributeView->Draw();
    };
    if (refuseWhenProtected())
        return putBack();
    if (IsDuplicateAttribute()) {
        showError(kDuplicateAttribute);
        return putBack();
    }
    const std::string oldFull = fullName('\'', fOldAttributeName);
    const std::string newFull = fullName('\'', fNewAttributeName);
    // When only the marks differ, as from CUST_ID to *CUST_ID, the full names are equal. The entry
    // and the other texts then stay untouched, and only the table's composition and the list row
    // change.
    const bool renamed = oldFull != newFull;
    if (renamed && doc.FindEntryID(oldFull) != 0 && !RenameMember(newFull, oldFull)) {
        // Saved and cleared before the message, since showError sets LastError itself.
        const MessageNumber error = LastError;
        LastError = 0;
        showError(error);
        return putBack();
    }
    // A physical name made from the old name follows the new one (else the table keeps two
    // columns of the old name's SQL name); one the user wrote stays.
    if (const std::int32_t column = renamed ? doc.FindEntryID(newFull) : 0; column != 0) {
        // If the stored physical name equals the one GetPhysicalName makes from the old name, it
        // is replaced by the one made from the new name. A name such as CUSTNO that the user typed
        // for CUST_ID does not match and stays. Note that the detail buffers hold the column's
        // details from here on.
        ParseEntryDetails(doc, column);
        const std::string physical = doc.GetDetailValue(detailfield::Physical);
        if (!physical.empty() && physical == GetPhysicalName(doc, oldFull)
            && physical != GetPhysicalName(doc, newFull)) {
            doc.SetDetailValue(detailfield::Physical, GetPhysicalName(doc, newFull));
            WriteEntryDetails(doc, column);
            doc.MarkEntryChanged(column);
        }
    }
    // The table's own line first: once the name is replaced in every entry's texts, the old
    // line with its marks could no longer be found.
    TDDEntry *owner = doc.EntryAt(fID);
    if (owner && !fOldAttributeName.empty() && (renamed || fNewLeaderStr != fOldLeaderStr)) {
        doc.MarkEntryChanged(fID);
        // The new full name as last argument makes this put the name and its new marks in the old
        // one's place. DeleteAttribute passes an empty name there to take the column out.
        RemoveNameFromComposition(*owner, oldFull, fNewLeaderStr, false, doc.fState.CaseSensitive, newFull);
        owner->DropCompositionNames();
    }
    if (renamed)
        ReplaceNameInEntries(doc, oldFull, newFull, false, false);
    std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    // The index counts from 1 and the vector from 0, so row 3 is rows[2].
    if (fOldAttributeIndex >= 1 && fOldAttributeIndex <= static_cast<std::int32_t>(rows.size()))
        rows[static_cast<std::size_t>(fOldAttributeIndex - 1)] = {fNewLeaderStr, fNewAttributeName};
    fEditAttributeView->fMemberList = MarkedItems(rows);
    fEditAttributeView->AdjustFrame();
    fEditAttributeView->fSelectionIndex = fOldAttributeIndex;
    fEditAttributeView->fLeaderStr = fNewLeaderStr;
    fEditAttributeView->Draw();
    // The text is kept as typed, not as cleaned, because the next commit compares it with the
    // field and must find no difference.
    fOldAttribute = fNewAttribute;
    fOldAttributeName = fNewAttributeName;
    fOldLeaderStr = fNewLeaderStr;
    doc.BumpChangeCount();
}

// Deletes the selected column's entry, its place in the table's composition and its row. Returns
// false with the selection untouched if no valid row is selected, the dictionary is protected or
// the entry was not deleted.
bool TEnhancedEntityDlog::DeleteAttribute()
{
    TDataDoc &doc = *fDocument;
    std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    if (fOldAttributeIndex < 1 || fOldAttributeIndex > static_cast<std::int32_t>(rows.size()))
        return false;
    if (refuseWhenProtected())
        return false;
    std::string full = fullName('\'', rows[static_cast<std::size_t>(fOldAttributeIndex - 1)].name);
    CleanName(full);
    TDDEntry *owner = doc.EntryAt(fID);
    if (const std::int32_t memberID = doc.FindEntryID(full)) {
        // Tested before anything is deleted, so a composition that is refused as too complex keeps
        // both its text and the column's entry.
        if (owner && IsComplexComposition(*owner)) {
            showError(kComplexComposition);
            return false;
        }
        // DeleteSelectedEntries works on the dictionary's selection, so the selection is first
        // reduced to this one member.
        doc.ClearSelectionChain();
        doc.AddToSelection(memberID);
        doc.UpdateSelectionFlags();
        if (!DeleteSelectedEntries(doc, false))
            return false;
        // Fetched again, so that a pointer taken before the deletion is not used after it.
        owner = doc.EntryAt(fID);
    }
    if (owner && RemoveNameFromComposition(*owner, full, {}, false, doc.fState.CaseSensitive, {})) {
        owner->DropCompositionNames();
        doc.MarkEntryChanged(fID);
    }
    rows.erase(rows.begin() + (fOldAttributeIndex - 1));
    fEditAttributeView->fMemberList = MarkedItems(rows);
    fEditAttributeView->AdjustFrame();
    AttributeImage->resize(AttributeImage->width(), fEditAttributeView->PictureHeight());
    // Comes after the row is gone and sets the index to 0, by which DeleteAttributeBtnClick knows
    // that the field can be emptied.
    ClearAttributeSelection();
    doc.BumpChangeCount();
    return true;
}

// Adds the typed trigger to the list, gives it an entry if none has its full name, and names it in
// the table's definition. Unlike AddAttribute, it makes the entry whatever the defaults say and
// clears the field even after a refusal.
void TEnhancedEntityDlog::AddTrigger()
{
    TDataDoc &doc = *fDocument;
    if (!refuseWhenProtected()) {
        const std::vector<std::string> &rows = fEditTriggerView->fMemberList;
        const bool duplicate = std::any_of(rows.begin(), rows.end(),
                                           [&](const std::string &row) { return sameName(doc, row, fNewTrigger); });
        if (duplicate) {
            showError(kDuplicateTrigger);
        } else {
            fEditTriggerView->fMemberList.push_back(fNewTrigger);
            const std::string full = fullName('-', fNewTrigger);
            if (doc.FindEntryID(full) == 0) {
                if (TDDEntry *made = doc.AddEntry(full)) {
                    initNewTrigger(made->ID, fNewTrigger);
                    doc.NoteEntryAddedForTeam(made->ID);
                } else {
                    ShowLastError();
                    LastError = 0;
                }
            }
            doc.AddMemberToDefinition(fID, full, kEventKind);
            doc.BumpChangeCount();
            fEditTriggerView->AdjustFrame();
            TriggerImage->resize(TriggerImage->width(), fEditTriggerView->PictureHeight());
            fEditTriggerView->Draw();
            TriggerScrollBox->ensureVisible(0, fEditTriggerView->PictureHeight());
        }
    }
    ClearTriggerSelection();
    TriggerEdit->clear();
}

// Renames the selected trigger: duplicates are refused first, then its entry is renamed, then the
// table's definition, then the row. Any refusal puts the old name back into the field.
void TEnhancedEntityDlog::ModifyTrigger()
{
    TDataDoc &doc = *fDocument;
    if (refuseWhenProtected()) {
        TriggerEdit->setText(toQ(fOldTrigger));
        return;
    }
    // A reference to the view's own list, so setting the row below changes what the picture draws.
    std::vector<std::string> &rows = fEditTriggerView->fMemberList;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::int32_t>(i + 1) != fOldTriggerIndex && sameName(doc, rows[i], fNewTrigger)) {
            showError(kDuplicateTrigger);
            TriggerEdit->setText(toQ(fOldTrigger));
            return;
        }
    }
    const std::string oldFull = fullName('-', fOldTrigger);
    const std::string newFull = fullName('-', fNewTrigger);
    if (oldFull != newFull) {
        if (doc.FindEntryID(oldFull) != 0 && !RenameMember(newFull, oldFull)) {
            const MessageNumber error = LastError;
            LastError = 0;
            showError(error);
            TriggerEdit->setText(toQ(fOldTrigger));
            return;
        }
        // The full name is replaced in the table's own definition only, and the table is marked as
        // changed only if the text really was.
        if (TDDEntry *owner = doc.EntryAt(fID))
            if (owner->Definition.edit([&](std::string &text) {
                    return ReplaceWordInTextBlock(text, oldFull, newFull, true, false, doc.fState.CaseSensitive, false,
                                                  false);
                }))
                doc.MarkEntryChanged(fID);
    }
    if (fOldTriggerIndex >= 1 && fOldTriggerIndex <= static_cast<std::int32_t>(rows.size()))
        rows[static_cast<std::size_t>(fOldTriggerIndex - 1)] = fNewTrigger;
    fEditTriggerView->Draw();
    fOldTrigger = fNewTrigger;
    doc.BumpChangeCount();
}

// Follows DeleteAttribute, except that a trigger stands in the table's definition and not in its
// composition, so there is no test for a complex composition.
bool TEnhancedEntityDlog::DeleteTrigger()
{
    TDataDoc &doc = *fDocument;
    std::vector<std::string> &rows = fEditTriggerView->fMemberList;
    if (fOldTriggerIndex < 1 || fOldTriggerIndex > static_cast<std::int32_t>(rows.size()))
        return false;
    if (refuseWhenProtected())
        return false;
    std::string full = fullName('-', rows[static_cast<std::size_t>(fOldTriggerIndex - 1)]);
    CleanName(full);
    if (const std::int32_t memberID = doc.FindEntryID(full)) {
        doc.ClearSelectionChain();
        doc.AddToSelection(memberID);
        doc.UpdateSelectionFlags();
        if (!DeleteSelectedEntries(doc, false))
            return false;
    }
    if (TDDEntry *owner = doc.EntryAt(fID))
        if (RemoveItemFromEntryText(*owner, true, full, false, doc.fState.CaseSensitive))
            doc.MarkEntryChanged(fID);
    rows.erase(rows.begin() + (fOldTriggerIndex - 1));
    fEditTriggerView->AdjustFrame();
    TriggerImage->resize(TriggerImage->width(), fEditTriggerView->PictureHeight());
    ClearTriggerSelection();
    doc.BumpChangeCount();
    return true;
}

// Commands ----------------------------------------------------------------------------------------------

void TEnhancedEntityDlog::NewAttributeBtnClick()
{
    // Committing first keeps a column typed but not yet entered. Only then is the selection
    // cleared, so that the next text counts as a new column.
    CommitEdits(NewAttributeBtn);
    ClearAttributeSelection();
    AttributeEdit->clear();
    SetActiveEdit(AttributeEdit);
    UpdateButtons();
}

void TEnhancedEntityDlog::NewTriggerBtnClick()
{
    CommitEdits(NewTriggerBtn);
    ClearTriggerSelection();
    TriggerEdit->clear();
    SetActiveEdit(TriggerEdit);
    UpdateButtons();
}

void TEnhancedEntityDlog::DeleteAttributeBtnClick()
{
    // If the deletion is refused, the index stays above 0 and the column's name remains in the
    // field. With no row selected, the command just empties the field.
    if (fOldAttributeIndex > 0)
        DeleteAttribute();
    if (fOldAttributeIndex == 0)
        AttributeEdit->clear();
    SetActiveEdit(AttributeEdit);
    UpdateButtons();
}

void TEnhancedEntityDlog::DeleteTriggerBtnClick()
{
    if (fOldTriggerIndex > 0)
        DeleteTrigger();
    if (fOldTriggerIndex == 0)
        TriggerEdit->clear();
    SetActiveEdit(TriggerEdit);
    UpdateButtons();
}

// Makes a row the selected column and loads its marks and name into the field. It commits nothing
// itself; the mouse press on the picture has already done that in eventFilter, so the text
// replaced here is not lost.
void TEnhancedEntityDlog::SelectAttribute(std::int32_t row)
{
    if (!fEditAttributeView)
        return;
    const std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    if (row < 1 || row > static_cast<std::int32_t>(rows.size())) {
        ClearAttributeSelection();
        UpdateButtons();
        return;
    }
    const MarkedRow &selected = rows[static_cast<std::size_t>(row - 1)];
    fEditAttributeView->fSelectionIndex = row;
    fEditAttributeView->fLeaderStr = selected.marks;
    fOldAttributeIndex = row;
    fOldAttributeName = selected.name;
    fOldLeaderStr = selected.marks;
    // Put together exactly as it is shown in the field, so that a commit without typing finds no
    // difference.
    fOldAttribute = selected.marks + selected.name;
    AttributeEdit->setText(toQ(fOldAttribute));
    fEditAttributeView->Draw();
    SetActiveEdit(AttributeEdit);
    UpdateButtons();
}

void TEnhancedEntityDlog::SelectTrigger(std::int32_t row)
{
    if (!fEditTriggerView)
        return;
    const std::vector<std::string> &rows = fEditTriggerView->fMemberList;
    if (row < 1 || row > static_cast<std::int32_t>(rows.size())) {
        ClearTriggerSelection();
        UpdateButtons();
        return;
    }
    fEditTriggerView->fSelectionIndex = row;
    fOldTriggerIndex = row;
    fOldTrigger = rows[static_cast<std::size_t>(row - 1)];
    TriggerEdit->setText(toQ(fOldTrigger));
    fEditTriggerView->Draw();
    SetActiveEdit(TriggerEdit);
    UpdateButtons();
}

void TEnhancedEntityDlog::DetailsBtnClick()
{
    if (!fDocument)
        return;
    TDataDoc &doc = *fDocument;
    // The detail dialogs may move the dictionary to another entry. The loaded and the selected
    // entry are remembered by name and shown again afterwards.
    const std::string loaded = doc.EntryNameByID(doc.CurrentEntryID);
    const std::string selected = doc.SingleSelection ? doc.EntryNameByID(doc.SelectedEntryID) : std::string();
    // Both the active field and a selected row are needed, because a selection on one page must
    // not answer for the other.
    if (fActiveEditControl == AttributeEdit && fOldAttributeIndex > 0) {
        std::string full = fullName('\'', fOldAttributeName);
        CleanName(full);
        ShowAttributeDetails(doc, full);
    } else if (fActiveEditControl == TriggerEdit && fOldTriggerIndex > 0) {
        std::string full = fullName('-', fOldTrigger);
        CleanName(full);
        ShowEventDetails(doc, full);
    } else {
        return;
    }
    if (!loaded.empty() || !selected.empty())
        doc.GotoEntryByName(loaded, selected);
    SetActiveEdit(fActiveEditControl);
    UpdateButtons();
}

void TEnhancedEntityDlog::ToggleKeyMark(bool primary)
{
    std::string text = fromQ(AttributeEdit->text());
    bool pk = false;
    bool fk = false;
    // Reads at most two marks, in either order, and writes them back as * before @. For "@*ID"
    // both are found; toggling the primary key leaves "@ID", and toggling it again gives "*@ID".
    for (int i = 0; i < 2 && !text.empty() && (text[0] == '*' || text[0] == '@'); ++i) {
        (text[0] == '*' ? pk : fk) = true;
        text.erase(0, 1);
    }
    if (primary)
        pk = !pk;
    else
        fk = !fk;
    AttributeEdit->setText(toQ(std::string(pk ? "*" : "") + (fk ? "@" : "") + text));
    // The changed text is committed as if the user had typed it, so the usual checks apply, and a
    // selected column goes through ModifyAttribute with only its marks changed.
    CommitEdits(primary ? PKBtn : FKBtn);
    // A selected column stays selected, so that pressing the button again takes the mark back
    // off the same column instead of offering its name as a new one.
    if (fOldAttributeIndex == 0) {
        ClearAttributeSelection();
        AttributeEdit->clear();
    }
    UpdateButtons();
}

void TEnhancedEntityDlog::PKBtnClick()
{
    ToggleKeyMark(true);
}

void TEnhancedEntityDlog::FKBtnClick()
{
    ToggleKeyMark(false);
}

// Column and trigger buttons are enabled only while their own field is the active one and a row is
// selected. It must therefore be called after each change to the active field or the selection.
void TEnhancedEntityDlog::UpdateButtons()
{
    const bool column = fActiveEditControl == AttributeEdit && fOldAttributeIndex > 0;
    for (QPushButton *b : {DeleteAttributeBtn, DetailsAttributeBtn, PKBtn, FKBtn})
        b->setEnabled(column);
    const bool trigger = fActiveEditControl == TriggerEdit && fOldTriggerIndex > 0;
    DeleteTriggerBtn->setEnabled(trigger);
    DetailsTriggerBtn->setEnabled(trigger);
    if (fActiveEditControl == fAltKeyPage.Edit)
        UpdateKeyButtons(true);
    else if (fActiveEditControl == fIndexPage.Edit)
        UpdateKeyButtons(false);
}

void TEnhancedEntityDlog::ConstraintListBtnClick()
{
    std::vector<std::string> rows;
    const std::string text = fromQ(ConstraintEdit->currentText());
    std::size_t start = 0;
    // Splits the text at its commas. "A,B" gives A from 0 and B from 2, and start then becomes 4,
    // past the size of 3. "A," gives A and an empty row.
    while (start <= text.size() && !text.empty()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        rows.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    const bool ok = RunConstraintList ? RunConstraintList(rows) : TConstraintListDlg::Edit(rows);
    if (!ok)
        return;
    // Empty rows are dropped, which matters because the list dialog returns all 500 rows of its
    // grid. Rows A, empty and B are joined as A,B without a stray comma.
    std::string joined;
    for (const std::string &row : rows) {
        if (row.empty())
            continue;
        if (!joined.empty())
            joined += ',';
        joined += row;
    }
    ConstraintEdit->setEditText(toQ(joined));
}

void TEnhancedEntityDlog::PageControlChange()
{
    QWidget *page = PageControl->currentWidget();
    // Runs before anything else, while fShownPage still names the page being left. The signal is
    // blocked so that going back to that page does not start this method again.
    if (fKeysChanged && !StoreKeyGroups()) {
        // A group list that would not read back whole keeps the user on the page that holds it.
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(fShownPage);
        return;
    }
    fShownPage = page;
    if (page == fAltKeyPage.Page || page == fIndexPage.Page) {
        // Pending column edits go in before the key groups are loaded, so that the groups are read
        // against the current columns.
        CommitEdits(PageControl);
        fAltKeyActive = page == fAltKeyPage.Page;
        LoadKeyGroups();
    }
    if (page == AttributePage)
        SetActiveEdit(AttributeEdit);
    else if (page == TriggerPage)
        SetActiveEdit(TriggerEdit);
    else if (page == TablePage)
        SetActiveEdit(TableNameEdit);
    else if (page == fAltKeyPage.Page)
        SetActiveEdit(fAltKeyPage.Edit);
    else if (page == fIndexPage.Page)
        SetActiveEdit(fIndexPage.Edit);
    else if (page == CustomPage && FieldEdit[0]->isVisibleTo(this))
        FieldEdit[0]->setFocus();
    UpdateButtons();
}

// OK -------------------------------------------------------------------------------------------------------

void TEnhancedEntityDlog::OKBtnClick()
{
    // Stores everything that was not committed along the way and closes the dialog. Commits come
    // first, then the key groups, which can refuse and keep the dialog open, then the detail
    // values, the code and the notes.
    if (!fDocument) {
        accept();
        return;
    }
    CommitEdits(OKBtn);
    TDataDoc &doc = *fDocument;
    // Nothing can be stored in a protected dictionary, so the user is told and the dialog closes
    // without writing.
    if (doc.fState.isProtected || doc.fReadOnly) {
        showError(kReadOnlyDictionary);
        accept();
        return;
    }
    // The groups first, while the key-group table still names the columns as the page shows them.
    if (fKeysChanged && !StoreKeyGroups())
        return;
    // The commits above may have parsed a column's details into these buffers. They are emptied
    // and filled afresh, so that no value of a column is written to the table.
    doc.fDetailBuffers.Clear();
    doc.SetDetailValue(detailfield::Qualify, cutTo(fromQ(QualifierComboBox->currentText()), kValueLength));
    doc.SetDetailValue(detailfield::Describe, cutTo(fromQ(DescriptionEdit->text()), kValueLength));
    const std::string constraint = fromQ(ConstraintEdit->currentText());
    // A comma means several names, as in CK_A,CK_B. The whole list goes into a section and only
    // the mark into the detail, where the value would be cut at 250 characters.
    if (constraint.find(',') != std::string::npos) {
        SetEntrySection(doc, fID, "ConstraintList", constraint, true);
        doc.SetDetailValue(detailfield::Constraint, kConstraintListMark);
    } else {
        doc.SetDetailValue(detailfield::Constraint, cutTo(constraint, kValueLength));
    }
    doc.SetDetailValue(detailfield::Physical, cutTo(fromQ(TableNameEdit->text()), kValueLength));
    // The dictionary's own language is stored if it has one, otherwise the program's current
    // language.
    doc.SetDetailValue(detailfield::Language,
                       LanguageName(doc.fDefaults.Language != 0 ? doc.fDefaults.Language : CurrentLanguage));
    // Must come before WriteEntryDetails, which writes the buffers that the custom fields are
    // added to here.
    KeepCustomFields();
    WriteEntryDetails(doc, fID);
    LastError = 0;
    SetEntrySection(doc, fID, "TableCode", ReplaceChar(fromQ(CodeMemo->toPlainText()), '\n', '\r'), true);
    SetEntrySection(doc, fID, "Notes", ReplaceChar(fromQ(Memo->toPlainText()), '\n', '\r'), true);
    doc.BumpChangeCount();
    accept();
}

// The edit menu ----------------------------------------------------------------------------------------

QPlainTextEdit *TEnhancedEntityDlog::menuTarget() const
{
    // Only two boxes open this menu, so any page other than Table stands for the notes.
    return PageControl->currentWidget() == TablePage ? CodeMemo : Memo;
}

void TEnhancedEntityDlog::showTextMenu(QPlainTextEdit *edit, const QPoint &at)
{
    // The menu is made anew at each request, so the enabled states below always match the present
    // selection, clipboard and undo history.
    QMenu menu(this);
    menu.setObjectName("PopupMenu1");
    QPlainTextEdit *target = menuTarget();
    const bool selection = target->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    const struct {
        const char *caption;
        int tag;
        bool enabled;
    } items[] = {{"Undo", kUndoCmd, target->document()->isUndoAvailable()},
                 {"Cu&t", kCutCmd, selection},
                 {"&Copy", kCopyCmd, selection},
                 {"&Paste", kPasteCmd, clip && clip->hasText()},
                 {nullptr, 0, false},
                 {"Select &All", kSelectAllCmd, true},
                 {"Paste &Template", 857, true}};
    for (const auto &item : items) {
        if (!item.caption) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(item.caption);
        action->setData(item.tag);
        action->setEnabled(item.enabled);
    }
    // exec waits for the choice and returns null when the menu is closed without one.
    if (QAction *chosen = menu.exec(edit->mapToGlobal(at)))
        CmdClick(chosen->data().toInt());
}

void TEnhancedEntityDlog::CmdClick(int tag)
{
    QPlainTextEdit *target = menuTarget();
    // Template text has CR line ends, which become LF for the box. If no template is chosen, the
    // box stays as it is.
    if (tag == 857) {
        std::string text;
        if (fDocument && ChooseTemplate(*fDocument, text))
            target->insertPlainText(toQ(ReplaceChar(text, '\r', '\n')));
        return;
    }
    if (tag == kUndoCmd || tag == kCutCmd || tag == kCopyCmd || tag == kPasteCmd || tag == kSelectAllCmd)
        DoEditCommand(static_cast<CommandNumber>(tag), target);
}

// Events ---------------------------------------------------------------------------------------------------

bool TEnhancedEntityDlog::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the fields and pictures for the moments when an edit is finished: a press elsewhere
    // or the focus entering another field. Mouse and focus events are still passed on to the base
    // class; only Insert and Delete in the member and key fields are kept back.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == AttributeImage) {
            CommitEdits(AttributeImage);
            SetActiveEdit(AttributeEdit);
        } else if (watched == TriggerImage) {
            CommitEdits(TriggerImage);
            SetActiveEdit(TriggerEdit);
        } else if (watched == NameEdit) {
            // A click into the name field leaves the column: what its field holds is committed
            // first, and the field goes with the selection, so that no later commit takes the
            // selected column's name for a new column of the same name.
            CommitEdits(NameEdit);
            if (fOldAttributeIndex != 0) {
                ClearAttributeSelection();
                AttributeEdit->clear();
            }
            fActiveEditControl = NameEdit;
            UpdateButtons();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The first press of the double click has already selected the row, so the index tells
        // whether a row or empty space was hit.
        if ((watched == AttributeImage && fOldAttributeIndex > 0) || (watched == TriggerImage && fOldTriggerIndex > 0))
            DetailsBtnClick();
    } else if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus coming back from a message box or a detail dialog is no new entry into a field.
        const bool entered = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                             && reason != Qt::OtherFocusReason;
        // The name field is left alone here: Qt also moves the focus into it when a page is
        // switched away (its widgets hidden), which is no click of the user's.
        if (watched == AttributeEdit || watched == TriggerEdit) {
            if (entered) {
                // Text left in the other field is committed before its selection is dropped below.
                // In the other order, a changed column name would be taken for a new column.
                CommitEdits(watched);
                if (fOldAttributeIndex != 0 && watched != AttributeEdit) {
                    ClearAttributeSelection();
                    AttributeEdit->clear();
                }
                if (fOldTriggerIndex != 0 && watched != TriggerEdit) {
                    ClearTriggerSelection();
                    TriggerEdit->clear();
                }
            }
            // Set for every reason of focus, so the buttons fit the field even when the focus only
            // comes back from a message box.
            fActiveEditControl = static_cast<QWidget *>(watched);
            UpdateButtons();
        } else if (watched == fAltKeyPage.Edit || watched == fIndexPage.Edit) {
            fActiveEditControl = static_cast<QWidget *>(watched);
            UpdateButtons();
        }
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool field = watched == AttributeEdit || watched == TriggerEdit || watched == fAltKeyPage.Edit
                           || watched == fIndexPage.Edit;
        if (field && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
            // Both keys act on the member or group, never on the text.
            if (event->type() == QEvent::ShortcutOverride) {
                // Accepting the override tells Qt that the field wants the key itself. It then
                // arrives as an ordinary key press, handled below, and does not trigger a
                // shortcut.
                event->accept();
                return true;
            }
            const bool insert = key == Qt::Key_Insert;
            if (watched == AttributeEdit)
                insert ? NewAttributeBtnClick() : DeleteAttributeBtnClick();
            else if (watched == TriggerEdit)
                insert ? NewTriggerBtnClick() : DeleteTriggerBtnClick();
            else
                insert ? NewKeyBtnClick(watched == fAltKeyPage.Edit) : DeleteKeyBtnClick(watched == fAltKeyPage.Edit);
            // Keeps the key from the line edit, where Delete would also remove a character.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEnhancedEntityDlog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The pictures grow with the page but stay at least 585 wide. Their height is left alone, as
    // it follows from the number of rows. A resize before the pages are built finds null pointers
    // and is skipped.
    for (auto [image, box] : {std::pair{AttributeImage, AttributeScrollBox}, std::pair{TriggerImage, TriggerScrollBox}})
        if (image && box)
            image->resize(std::max(585, box->viewport()->width()), image->height());
}

DetailDialogResult ShowEnhancedEntityDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TEnhancedEntityDlog *dialog = nullptr;
    std::unique_ptr<TEnhancedEntityDlog> owner(CreateDialogForm(dialog));
    dialog->Init(&dictionary, request.EntryID);
    dialog->exec();
    DetailDialogResult result;
    // Reported however the dialog was closed, because changes to the name, columns and triggers
    // are in the dictionary before OK is pressed.
    result.Accepted = true;
    result.OldName = dialog->OldName();
    return result;
}

void RegisterSQLTableDialogs()
{
    RegisterDetailDialog(DetailDialog::EnhancedEntity, ShowEnhancedEntityDialog);
}
