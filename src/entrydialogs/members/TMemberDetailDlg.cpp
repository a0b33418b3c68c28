/*
 * Builds and runs the shared frame of the member detail dialogs: a General, a Custom and a Notes
 * page, the stepping buttons and OK/Cancel. The constructor makes the controls; Configure and the
 * stepping switches must come before Init, which reads both. Init parses the entry's details into
 * the document's buffers, and LoadGeneral, the custom fields and the notes loader fill the
 * controls from there and from the entry's sections. OKBtnClick takes the way back: controls to
 * buffers, buffers to the entry, then the notes, and at the end the language hook, which gets the
 * definition remembered by Init. Stepping stores through the same method, and a static record
 * carries the window position from one dialog object to the next.
 */
#include "entrydialogs/members/TMemberDetailDlg.h"

#include "app/core/AppGlobals.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/model/DetailBuffers.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/records/CodeTables.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/TMemberPreviousNext.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/TextDrawing.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace {

constexpr int kValueLength = 225; // what a field shows and admits: values are read back memberDetailDlgCut to it
// Upper bound for a value on its way into the detail buffers; SetDetail and SaveCustomFields both
// cut to it.
constexpr std::size_t kStoredLength = kDetailValueLength;
// Slot n (from 0) pairs label and edit n with template field n and with detail buffer n + 1,
// because the custom buffers are counted from 1.
constexpr int kCustomSlots = 10;
// Counts the colon too: a template field called "Description" gives "Description:", 12 characters,
// and is shown without its colon.
constexpr std::size_t kMemberDetailDlgLabelLength = 11;
// Numbers of the details that this class reads and writes itself through Detail and SetDetail.
constexpr int kDescribeField = 1;
constexpr int kStereotypeField = 2;
constexpr int kAccessField = 43;
constexpr std::size_t kNamespaceLength = 20;
constexpr MessageNumber kReadOnlyDocument = 2073;

// The catalogue numbers of the qualifier words, which HasQualifier looks for.
const std::map<std::string, MessageNumber> &qualifierWords()
{
    // Built on first use and kept. Keys are compared exactly, so a keyword in other letter case,
    // or one without an entry here, makes Qualified answer false.
    static const std::map<std::string, MessageNumber> words = {
        {"static", 2328},      {"inline", 2329},       {"virtual", 2330},    {"const", 2331},    {"purevirtual", 2332},
        {"friend", 2333},      {"abstract", 2335},     {"override", 2336},   {"dynamic", 2337},  {"property", 2338},
        {"constructor", 2339}, {"destructor", 2340},   {"register", 2341},   {"pascal", 2342},   {"cdecl", 2343},
        {"stdcall", 2344},     {"message", 2345},      {"auto", 2346},       {"extern", 2347},   {"final", 2348},
        {"native", 2349},      {"synchronized", 2350}, {"throws", 2351},     {"arraydim", 2352}, {"transient", 2353},
        {"volatile", 2354},    {"initial", 2355},      {"descending", 2357}, {"notnull", 2358},  {"new", 2365},
        {"readonly", 2366},    {"unsafe", 2367},       {"sealed", 2368}};
    return words;
}

// Counts bytes. The texts cut here are in code page 1252, one byte per character, so a cut cannot
// split a character.
std::string memberDetailDlgCut(const std::string &text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

// Where a stepping run left its dialog on the screen, so that the next member shows in the same
// place although each showing has a dialog object of its own.
struct SteppingPlace {
    // Only compared, never followed: it tells whether the remembered place belongs to the stepping
    // run that opens the next dialog.
    const TMemberPreviousNext *navigator = nullptr;
    QRect geometry;
};
SteppingPlace &steppingPlace()
{
    static SteppingPlace place;
    return place;
}

} // namespace

TMemberDetailDlg::TMemberDetailDlg(QWidget *parent) : QDialog(parent)
{
    // Runs before the body of a derived constructor, which therefore finds the General grid with
    // its first three rows in place and can append its own below them.
    buildFrame();
}

TMemberDetailDlg::~TMemberDetailDlg()
{
    // A non-zero action means that this dialog closes because the user stepped on. The place has
    // to be noted here, while the window still exists; Init of the next dialog picks it up. After
    // a plain OK or Cancel nothing is remembered.
    if (MemberNavigator && MemberNavigator->fAction != 0) {
        steppingPlace().navigator = MemberNavigator;
        steppingPlace().geometry = geometry();
    }
}

void TMemberDetailDlg::buildFrame()
{
    setModal(true);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    UpBtn = new QToolButton(this);
    UpBtn->setObjectName("UpBtn");
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setAutoRaise(true);
    UpBtn->setToolTip("Show Previous Attribute");
    // Both arrows stay disabled until Init has asked the navigator whether there is a neighbour to
    // go to.
    UpBtn->setEnabled(false);
    DownBtn = new QToolButton(this);
    DownBtn->setObjectName("DownBtn");
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setAutoRaise(true);
    DownBtn->setToolTip("Show Next Attribute");
    DownBtn->setEnabled(false);
    SavePreviousNextCheckBox = new QCheckBox("Save Up Down Changes", this);
    SavePreviousNextCheckBox->setObjectName("SavePreviousNextCheckBox");
    SavePreviousNextCheckBox->setChecked(true);
    top->addWidget(UpBtn);
    top->addWidget(DownBtn);
    top->addWidget(SavePreviousNextCheckBox);
    top->addStretch(1);
    outer->addLayout(top);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    General = new QWidget;
    General->setObjectName("General");
    Custom = new QWidget;
    Custom->setObjectName("Custom");
    Notes = new QWidget;
    Notes->setObjectName("Notes");
    PageControl->addTab(General, "General");
    PageControl->addTab(Custom, "Custom");
    PageControl->addTab(Notes, "Notes");
    outer->addWidget(PageControl, 1);

    // General: data type, stereotype and description rows, then the dialog's own rows.
    auto *generalOuter = new QVBoxLayout(General);
    fGeneralGrid = new QGridLayout;
    generalOuter->addLayout(fGeneralGrid);
    generalOuter->addStretch(1);
    fGeneralGrid->setColumnStretch(1, 1);
    DataTypeLabel = new QLabel("Data Type:", General);
    DataTypeLabel->setObjectName("DataTypeLabel");
    DataTypeEdit = new QComboBox(General);
    DataTypeEdit->setObjectName("DataTypeEdit");
    DataTypeEdit->setEditable(true);
    DataTypeEdit->setMaxVisibleItems(30);
    // Typed text must not become a list item: the list holds the types on offer, while the edit
    // part may hold any text.
    DataTypeEdit->setInsertPolicy(QComboBox::NoInsert);
    DataTypeEdit->lineEdit()->setMaxLength(kValueLength);
    TypesBtn = new QPushButton("Types", General);
    TypesBtn->setObjectName("TypesBtn");
    // Push buttons in a QDialog are auto-default, so one with the focus would take the Enter key.
    // Switching that off here and on the other buttons leaves Enter to OK.
    TypesBtn->setAutoDefault(false);
    const int typeRow = NextGeneralRow();
    fGeneralGrid->addWidget(DataTypeLabel, typeRow, 0);
    fGeneralGrid->addWidget(DataTypeEdit, typeRow, 1);
    fGeneralGrid->addWidget(TypesBtn, typeRow, 2);

    auto *stereoCaption = new QLabel("Stereotype:", General);
    // This name, like "DescriptionLabel" from AddLineField, is what Configure searches for, since
    // no member points to the caption. Renaming it would leave the caption visible beside a hidden
    // row.
    stereoCaption->setObjectName("StereotypeCaption");
    StereoTypeLabel = new QLabel("None", General);
    StereoTypeLabel->setObjectName("StereoTypeLabel");
    StereotypesButton = new QPushButton("Stereotypes", General);
    StereotypesButton->setObjectName("StereotypesButton");
    StereotypesButton->setAutoDefault(false);
    const int stereoRow = NextGeneralRow();
    fGeneralGrid->addWidget(stereoCaption, stereoRow, 0);
    fGeneralGrid->addWidget(StereoTypeLabel, stereoRow, 1);
    fGeneralGrid->addWidget(StereotypesButton, stereoRow, 2);

    DescriptionEdit = AddLineField("DescriptionEdit", "Description:", kValueLength);

    // Custom: ten labelled fields, shown as the entry's template names them.
    auto *customGrid = new QGridLayout(Custom);
    for (int n = 0; n < kCustomSlots; ++n) {
        FieldLabel[std::size_t(n)] = new QLabel("Field:", Custom);
        FieldLabel[std::size_t(n)]->setObjectName(QString("FieldLabel%1").arg(n + 1));
        FieldEdit[std::size_t(n)] = new QLineEdit(Custom);
        FieldEdit[std::size_t(n)]->setObjectName(QString("FieldEdit%1").arg(n + 1));
        customGrid->addWidget(FieldLabel[std::size_t(n)], n, 0);
        customGrid->addWidget(FieldEdit[std::size_t(n)], n, 1);
    }
    customGrid->setRowStretch(kCustomSlots, 1);
    customGrid->setColumnStretch(1, 1);

    // Notes: the memo and its menu.
    auto *notesLayout = new QVBoxLayout(Notes);
    Memo = new QTextEdit(Notes);
    Memo->setObjectName("Memo");
    Memo->setAcceptRichText(false);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    notesLayout->addWidget(Memo);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    struct Item {
        const char *name;
        const char *caption;
        int tag;
        QKeySequence keys;
    };
    // An item without a name stands for a separator. The tag is the command number that CmdClick
    // receives and by which PopupMenu1Popup recognises the action.
    const Item items[] = {{"UndoCmd", "Undo", kUndoCmd, {}},
                          {"CutCmd", "Cu&t", kCutCmd, QKeySequence::Cut},
                          {"CopyCmd", "&Copy", kCopyCmd, QKeySequence::Copy},
                          {"PasteCmd", "&Paste", kPasteCmd, QKeySequence::Paste},
                          {nullptr, nullptr, 0, {}},
                          {"SelectAllCmd", "Select &All", kSelectAllCmd, {}},
                          {"PasteTemplateCmd", "Paste &Template", 857, {}}};
    for (const Item &item : items) {
        if (!item.name) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction *action = PopupMenu1->addAction(item.caption);
        action->setObjectName(item.name);
        action->setData(item.tag);
        if (!item.keys.isEmpty())
            action->setShortcut(item.keys);
        // Copied into a local so that the lambda holds the value itself; the item array is gone
        // once this method returns, long before a click.
        const int tag = item.tag;
        connect(action, &QAction::triggered, this, [this, tag] { CmdClick(tag); });
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TMemberDetailDlg::PopupMenu1Popup);
    AttachNotesMenu(Memo);
    // Connected before any text is loaded, so the limit applies to stored notes and templates as
    // well as to typing and pasting.
    connect(Memo, &QTextEdit::textChanged, this, &TMemberDetailDlg::limitMemo);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    // Storing and closing are separate: the stepping buttons call OKBtnClick without accept().
    // Here accept() follows whatever OKBtnClick did, so the dialog also closes when the write was
    // refused.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(UpBtn, &QToolButton::clicked, this, &TMemberDetailDlg::UpBtnClick);
    connect(DownBtn, &QToolButton::clicked, this, &TMemberDetailDlg::DownBtnClick);
    connect(SavePreviousNextCheckBox, &QCheckBox::clicked, this, &TMemberDetailDlg::SavePreviousNextCheckBoxClick);
    connect(PageControl, &QTabWidget::currentChanged, this, &TMemberDetailDlg::PageControlChange);
    connect(TypesBtn, &QPushButton::clicked, this, &TMemberDetailDlg::TypesBtnClick);
    connect(StereotypesButton, &QPushButton::clicked, this, &TMemberDetailDlg::StereotypesButtonClick);
    // The layout keeps the dialog at least as large as its controls need.
    resize(520, 430);
}

// Takes the options that Init, OKBtnClick and the page handling consult later, so it has to run
// before Init. Parts switched off are hidden, not deleted: their pointers stay valid, and for the
// stereotype and description the same flags keep OKBtnClick from writing the hidden values.
void TMemberDetailDlg::Configure(const Setup &setup)
{
    fSetup = setup;
    if (!setup.stereotype) {
        StereotypesButton->hide();
        StereoTypeLabel->hide();
        if (QWidget *caption = General->findChild<QWidget *>("StereotypeCaption"))
            caption->hide();
    }
    if (!setup.description) {
        DescriptionEdit->hide();
        if (QWidget *label = General->findChild<QWidget *>("DescriptionLabel"))
            label->hide();
    }
    if (!setup.dataType) {
        DataTypeLabel->hide();
        DataTypeEdit->hide();
        TypesBtn->hide();
    }
}

// Appends a captioned edit as the next row of the General page. The edit spans two columns, so it
// also covers the one that holds the buttons of the upper rows.
QLineEdit *TMemberDetailDlg::AddLineField(const char *objectName, const char *label, int length)
{
    const int row = NextGeneralRow();
    auto *caption = new QLabel(label, General);
    // Derives the caption's name from the edit's: "DescriptionEdit" gives "DescriptionLabel".
    // Configure relies on this pattern.
    caption->setObjectName(QString(objectName).replace("Edit", "Label"));
    auto *edit = new QLineEdit(General);
    edit->setObjectName(objectName);
    edit->setMaxLength(length);
    fGeneralGrid->addWidget(caption, row, 0);
    fGeneralGrid->addWidget(edit, row, 1, 1, 2);
    return edit;
}

QCheckBox *TMemberDetailDlg::AddCheckBox(QGridLayout *grid, const char *objectName, const char *caption, int row,
                                         int column)
{
    // Made without a parent: the widget that owns the grid's layout adopts the box, so the grid
    // must belong to a widget, or be given to one, for the box to be shown and freed with it.
    auto *box = new QCheckBox(caption);
    box->setObjectName(objectName);
    grid->addWidget(box, row, column);
    return box;
}

void TMemberDetailDlg::HideStepping()
{
    // Init treats a dialog without stepping as having no navigator, even if MemberNavigator is
    // set, so this has to be decided before Init.
    fStepping = false;
    UpBtn->hide();
    DownBtn->hide();
    SavePreviousNextCheckBox->hide();
}

void TMemberDetailDlg::ShowStepping()
{
    fStepping = true;
    UpBtn->show();
    DownBtn->show();
    SavePreviousNextCheckBox->show();
}

// Picks the k-th number, counted from 1, out of a comma-separated list; 0 means no template. With
// "3, 12,0" and k = 2 the loop passes the first comma, the piece is " 12", trimming leaves "12",
// and 12 is returned if the table has that many slots. A list that is too short, an empty piece or
// one that is not all digits gives 0.
int TMemberDetailDlg::NotesTemplateNumber(const std::string &setting, int k)
{
    if (k < kClassNotes || k > kOperationNotes)
        return 0;
    std::size_t from = 0;
    for (int field = 1; field < k; ++field) {
        const std::size_t comma = setting.find(',', from);
        if (comma == std::string::npos)
            return 0;
        from = comma + 1;
    }
    // The last piece has no comma after it; find then returns npos, which min turns into the end
    // of the text.
    const std::size_t end = std::min(setting.find(',', from), setting.size());
    std::string field = setting.substr(from, end - from);
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    // At most three digits pass, so stoi can neither throw nor overflow. A sign fails the digit
    // test, which rules out negative numbers.
    if (field.empty() || field.size() > 3
        || !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int number = std::stoi(field);
    // A number past the last slot names no template rather than memory beyond the table.
    return number >= 1 && number <= kTextTemplateCount ? number : 0;
}

// Loads one member into the dialog. The order matters: the document and ID are set before anything
// calls Detail, the details are parsed before the template is matched and the fields are filled,
// and the page is chosen last because InitCustomFields goes back to General.
void TMemberDetailDlg::Init(TDataDoc &itsDocument, std::int32_t ID)
{
    // 1 to 3: the stepping controls, decided before the navigator takes this dialog.
    TMemberPreviousNext *navigator = fStepping ? MemberNavigator : nullptr;
    const bool up = navigator && navigator->CanGoPrevious();
    const bool down = navigator && navigator->CanGoNext();
    UpBtn->setEnabled(up);
    DownBtn->setEnabled(down);
    if (navigator) {
        navigator->AttachForm(this);
        // The place is reused only if the same navigator left it and this showing results from a
        // step; a first showing keeps its normal position.
        if (steppingPlace().navigator == navigator && navigator->GetAction() != 0)
            setGeometry(steppingPlace().geometry);
    }
    SavePreviousNextCheckBox->setEnabled(up || down);
    // Without a navigator the box shows the general save option, the one that
    // SavePreviousNextCheckBoxClick changes.
    SavePreviousNextCheckBox->setChecked(navigator ? navigator->GetSaveOption() : PreviousNextSaveOption());

    // 4 and 5.
    fDocument = &itsDocument;
    fID = ID;
    fEntryName = EntryDisplayName(itsDocument, ID);
    std::string caption = CaptionPrefix(fEntryName);
    std::string name = fEntryName;
    if (fSetup.fitCaption) {
        // A one-pixel image is enough, since the canvas only measures text here. Of a 520 pixel
        // wide dialog with a 120 pixel prefix, 520 - 120 - 80 = 320 pixels remain for the name; in
        // a very narrow one it still gets 40.
        QImage scratch(1, 1, QImage::Format_RGB32);
        Canvas canvas(&scratch);
        canvas.FontPixelsPerInch = 96;
        canvas.Font.Name = platform::toCp1252(font().family());
        // Qt reports a point size of -1 for a font that was set in pixels, hence the lower bound
        // of 1.
        canvas.Font.Size = std::int16_t(std::max(1, font().pointSize()));
        const int room = width() - canvas.textWidth(caption) - 80;
        name = FitTextWithEllipsis(canvas, name, std::max(room, 40));
        canvas.end();
    }
    caption += name;
    // Cuts the whole caption, prefix included; a limit of 0 leaves it as it is.
    if (fSetup.captionLimit > 0)
        caption = memberDetailDlgCut(caption, fSetup.captionLimit);
    setWindowTitle(platform::fromCp1252(caption));
    Memo->clear();
    if (fSetup.notesOptions)
        ApplyNotesOptions(Memo);

    // 6. The language's details as the member's record has them, so that the dialog shows the
    // model; the entry keeps its text until OK, which compares with what was shown.
    TDDEntry *shown = itsDocument.EntryAt(ID);
    // Kept until OK and handed to MemberDetailsEdited as the text the user started from. Without
    // the hook it is the entry's own definition; with it, the lines below replace it by the
    // language's view.
    fShownDefinition = shown ? shown->Definition.str() : std::string();
    if (shown && DictionaryCodeHooks.MemberDetailsShown.Available() && !itsDocument.fState.isProtected) {
        // The hook puts its view into the entry's Definition for a moment, because
        // ParseEntryDetails reads the entry. Afterwards both the text and the change count are put
        // back, so merely opening the dialog neither alters the entry nor counts as a change. Any
        // new way out between here and the restore would have to do the same.
        const std::int16_t changes = itsDocument.fChangeCount;
        const bool viewed = DictionaryCodeHooks.MemberDetailsShown(itsDocument, ID, CurrentLanguage);
        // At this point fShownDefinition still holds the entry's own text; the next line
        // overwrites it with the view, so the copy has to be taken first.
        const std::string stored = fShownDefinition;
        fShownDefinition = shown->Definition;
        ParseEntryDetails(itsDocument, ID);
        shown->Definition = stored;
        itsDocument.fChangeCount = changes;
        // An empty view would read as a member without type, parameters or access.
        if (!viewed) {
            CustomMessage = "MEMBER NOT SHOWN" + MessageSeparator + shown->Name.str() + ": a type of this member has "
                            + "no form in " + LanguageName(CurrentLanguage)
                            + ", so its details here do not show it.  Only the fields you change are taken; the "
                              "rest of the member stays as it is.";
            // ShowLastError reports what LastError names, so the number is set just for the call
            // and cleared again, lest a later check take it for a new error.
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
    } else {
        ParseEntryDetails(itsDocument, ID);
    }
    const TDDEntry *entry = itsDocument.EntryAt(ID);
    // Templates are numbered from 1; 0 means that none fits, and InitCustomFields then hides all
    // ten fields.
    fWhichTemplate = std::int16_t(entry ? MatchDetailTemplate(itsDocument, *entry) : 0);
    InitCustomFields();
    // The derived dialog's chance to work on the parsed details before any control is filled from
    // them.
    AfterParse();

    // 7.
    if (fSetup.stereotype) {
        const std::string stereotype = Detail(kStereotypeField);
        StereoTypeLabel->setText(platform::fromCp1252(stereotype));
    }
    if (fSetup.description)
        SetText(DescriptionEdit, Detail(kDescribeField));
    LoadGeneral();

    // 8 and 9.
    loadNotes();
    // The action of a step also names the page that was open, so stepping through members stays on
    // Custom or Notes. A dialog opened otherwise has action 0 and starts on General.
    const std::int16_t action = MemberNavigator && fStepping ? MemberNavigator->GetAction() : 0;
    PageControl->setCurrentWidget(action == TMemberPreviousNext::kCustomPage  ? Custom
                                  : action == TMemberPreviousNext::kNotesPage ? Notes
                                                                              : General);
}

// Shows the entry's notes or, if there are none, the text template that the language settings name
// for this kind of member. The template is only put into the memo here; it reaches the entry when
// OKBtnClick stores the memo.
void TMemberDetailDlg::loadNotes()
{
    bool found = false;
    std::string notes = GetEntrySection(*fDocument, fID, "Notes", found);
    if (notes.empty()) {
        const LanguageSettingsRec *settings = fDocument->CurrentLanguageSettings();
        const int number = settings ? NotesTemplateNumber(settings->NotesTemplates, fSetup.notes) : 0;
        if (number != 0)
            notes = fDocument->TextTemplateText(number);
    }
    std::string shown;
    shown.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Brings line ends to the single '\n' that the edit expects: in "a\r\nb" the '\r' is
        // dropped and the '\n' kept, while a '\r' on its own becomes '\n'. Either way one line end
        // stays one.
        if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n')
            continue;
        shown += notes[i] == '\r' ? '\n' : notes[i];
    }
    Memo->setPlainText(platform::fromCp1252(shown));
}

// Cuts the text back from its end. Removing the surplus emits textChanged again, so this method
// runs a second time within itself; the length then fits and it returns at the test, which is what
// ends the recursion.
void TMemberDetailDlg::limitMemo()
{
    const QString text = Memo->toPlainText();
    if (text.size() <= fSetup.memoLimit)
        return;
    QTextCursor cursor(Memo->document());
    cursor.setPosition(fSetup.memoLimit);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Shows the fields that the matched template names and hides the rest. Hidden edits are also
// emptied, so no text from an earlier filling remains in them.
void TMemberDetailDlg::InitCustomFields()
{
    const DetailTemplateType *templ = fWhichTemplate >= 1 && fWhichTemplate <= kDetailTemplateCount && fDocument
                                          ? &fDocument->fState.DetailTemplate[std::size_t(fWhichTemplate - 1)]
                                          : nullptr;
    for (int n = 0; n < kCustomSlots; ++n) {
        QLabel *label = FieldLabel[std::size_t(n)];
        QLineEdit *edit = FieldEdit[std::size_t(n)];
        const DetailTemplateField *field = templ ? &templ->Fields[std::size_t(n)] : nullptr;
        if (!field || field->FieldName.empty()) {
            label->hide();
            edit->hide();
            edit->clear();
            continue;
        }
        // A size of 0 means no limit of the template's own, but never more than a value holds.
        const int size = field->Size > 0 ? std::min<int>(field->Size, int(kStoredLength)) : int(kStoredLength);
        edit->setMaxLength(size);
        SetText(edit, fDocument->fDetailBuffers.Custom[std::size_t(n + 1)]);
        label->setText(platform::fromCp1252(memberDetailDlgCut(field->FieldName + ":", kMemberDetailDlgLabelLength)));
        label->show();
        edit->show();
    }
    PageControl->setCurrentWidget(General);
}

// Writes back only the fields that InitCustomFields showed. An unnamed field is skipped rather
// than stored empty, so its buffer keeps what the parse found there.
void TMemberDetailDlg::SaveCustomFields()
{
    if (fWhichTemplate < 1 || fWhichTemplate > kDetailTemplateCount || !fDocument)
        return;
    const DetailTemplateType &templ = fDocument->fState.DetailTemplate[std::size_t(fWhichTemplate - 1)];
    for (int n = 0; n < kCustomSlots; ++n) {
        if (templ.Fields[std::size_t(n)].FieldName.empty())
            continue;
        fDocument->fDetailBuffers.Custom[std::size_t(n + 1)] = memberDetailDlgCut(Text(FieldEdit[std::size_t(n)]),
                                                                                  kStoredLength);
    }
}

// Stores the dialog without closing it. Everything has to be in the detail buffers before
// WriteEntryDetails turns them into the entry's text, and the language hook comes after the
// sections so that it sees the finished entry.
void TMemberDetailDlg::OKBtnClick()
{
    if (!fDocument || !CanStore())
        return;
    TDataDoc &doc = *fDocument;
    if (fSetup.description)
        SetDetail(kDescribeField, Text(DescriptionEdit));
    StoreGeneral();
    if (fSetup.stereotype)
        SetDetail(kStereotypeField, platform::toCp1252(StereoTypeLabel->text()));
    // Last point at which a derived dialog can adjust the buffers as a whole; after it only the
    // custom fields are added.
    BeforeWrite();
    SaveCustomFields();
    // A read-only dictionary refuses the details (and says so once): the rest stays as it was.
    const DetailWrite written = WriteEntryDetails(doc, fID);
    if (written == DetailWrite::Refused)
        return;
    const std::string notes = ControlTextBlock(Memo);
    // For a protected document whose details write was not refused, the notes still cannot be
    // stored. The message appears only if the memo differs from the stored section.
    if (doc.fState.isProtected) {
        bool found = false;
        if (notes != GetEntrySection(doc, fID, "Notes", found)) {
            LastError = kReadOnlyDocument;
            ShowLastError();
            LastError = 0;
        }
        return;
    }
    SetEntrySection(doc, fID, "Notes", notes, false);
    WriteSections(doc);
    // What the language says of the member goes into its record, field by field: what this
    // language cannot say (and what it left as it was) stays as the record holds it.
    if (DictionaryCodeHooks.MemberDetailsEdited.Available())
        DictionaryCodeHooks.MemberDetailsEdited(doc, fID, CurrentLanguage, fShownDefinition, StoredQualifiers());
    if (fSetup.markOwner)
        doc.MarkOwnerChanged(fID);
}

// Passes the page in use along with the step, so that the dialog for the next member can open on
// it. With the box unticked nothing is stored here and the edits in this dialog are left behind.
void TMemberDetailDlg::UpBtnClick()
{
    if (!MemberNavigator)
        return;
    const std::int16_t page = PageControl->currentWidget() == Notes    ? TMemberPreviousNext::kNotesPage
                              : PageControl->currentWidget() == Custom ? TMemberPreviousNext::kCustomPage
                                                                       : TMemberPreviousNext::kGeneralPage;
    MemberNavigator->GoPrevious(page);
    if (SavePreviousNextCheckBox->isChecked())
        OKBtnClick();
}

void TMemberDetailDlg::DownBtnClick()
{
    if (!MemberNavigator)
        return;
    const std::int16_t page = PageControl->currentWidget() == Notes    ? TMemberPreviousNext::kNotesPage
                              : PageControl->currentWidget() == Custom ? TMemberPreviousNext::kCustomPage
                                                                       : TMemberPreviousNext::kGeneralPage;
    MemberNavigator->GoNext(page);
    if (SavePreviousNextCheckBox->isChecked())
        OKBtnClick();
}

void TMemberDetailDlg::SavePreviousNextCheckBoxClick()
{
    // Sets the general option, not just this dialog's state, so later dialogs without a navigator
    // start with the same choice.
    SetPreviousNextSaveOption(SavePreviousNextCheckBox->isChecked());
}

// Lets a further edit share the one popup menu. The edit is noted as the target before the menu
// opens, because PopupMenu1Popup asks MenuTarget which edit to judge.
void TMemberDetailDlg::AttachNotesMenu(QTextEdit *edit)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint &at) {
        fMenuTarget = edit;
        PopupMenu1->popup(edit->viewport()->mapToGlobal(at));
    });
}

QTextEdit *TMemberDetailDlg::MenuTarget() const
{
    // The menu works on the edit it was opened over; its shortcuts on the edit with the focus.
    for (QTextEdit *edit : {fMenuTarget, Memo})
        if (edit && edit->hasFocus())
            return edit;
    return fMenuTarget ? fMenuTarget : Memo;
}

void TMemberDetailDlg::PopupMenu1Popup()
{
    // Enabling is worked out afresh at each opening, since selection, clipboard and target may all
    // have changed since the last one.
    QTextEdit *target = MenuTarget();
    const bool selection = target->textCursor().hasSelection();
    const QMimeData *clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    for (QAction *action : PopupMenu1->actions()) {
        const int tag = action->data().toInt();
        if (tag == kCutCmd || tag == kCopyCmd)
            action->setEnabled(selection);
        else if (tag == kPasteCmd)
            action->setEnabled(clip && clip->hasText());
        else if (tag == kSelectAllCmd)
            action->setEnabled(true);
        else if (tag == 857)
            action->setEnabled(target == Memo);
    }
}

// Editing commands go to the menu's target by number; only the template command is handled here.
// If the chooser is cancelled, the memo is left alone.
void TMemberDetailDlg::CmdClick(int tag)
{
    if (tag != 857) {
        DoEditCommand(CommandNumber(tag), MenuTarget());
        return;
    }
    // Templates are notes: they go into the Notes page only.
    if (MenuTarget() != Memo)
        return;
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary)
        return;
    std::string text;
    if (!ChooseTemplate(*dictionary, text))
        return;
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        shown += text[i] == '\r' ? '\n' : text[i];
    }
    // Either replaces all notes or inserts at the cursor, where a selection is overwritten. Both
    // raise textChanged, so limitMemo trims the result if it is too long.
    if (fSetup.templateReplacesAll)
        Memo->setPlainText(platform::fromCp1252(shown));
    else
        Memo->textCursor().insertText(platform::fromCp1252(shown));
}

// The first of these that is not hidden gets the focus when General opens; with the data type
// switched off that is the description.
std::vector<QWidget *> TMemberDetailDlg::GeneralFocusOrder() const
{
    return {DataTypeEdit, DescriptionEdit};
}

// Puts the focus into the page just opened. focusOnGeneral governs General and Notes, while Custom
// takes the focus whenever its first field is in use.
void TMemberDetailDlg::PageControlChange(int index)
{
    QWidget *page = PageControl->widget(index);
    if (page == General) {
        if (!fSetup.focusOnGeneral)
            return;
        for (QWidget *field : GeneralFocusOrder()) {
            // isHidden() tells whether the field itself was switched off. isVisible() would also
            // be false while the dialog is not yet on the screen, and the field would be passed
            // over.
            if (field && !field->isHidden()) {
                field->setFocus();
                return;
            }
        }
    } else if (page == Custom) {
        if (!FieldEdit[0]->isHidden())
            FieldEdit[0]->setFocus();
    } else if (page == Notes && fSetup.focusOnGeneral) {
        Memo->setFocus();
    }
}

void TMemberDetailDlg::TypesBtnClick()
{
    if (!fDocument)
        return;
    // The chooser starts from the namespace part of the member's name, cut to 20 characters. An
    // empty answer leaves the data type as it was.
    const std::string nameSpace = memberDetailDlgCut(NamespacePrefix(fEntryName), kNamespaceLength);
    const std::string chosen = ChooseDataType(*fDocument, nameSpace);
    if (!chosen.empty())
        SetText(DataTypeEdit, chosen);
}

void TMemberDetailDlg::StereotypesButtonClick()
{
    // The label itself holds the choice until OK: OKBtnClick reads the stereotype back from its
    // text, so the label must show nothing but the stereotype.
    std::string name = memberDetailDlgCut(platform::toCp1252(StereoTypeLabel->text()), 201);
    ChooseStereotype(name);
    StereoTypeLabel->setText(platform::fromCp1252(name));
}

QComboBox *TMemberDetailDlg::AddAccessList(const std::vector<AccessChoice> &choices)
{
    const int row = NextGeneralRow();
    AccessLabel = new QLabel("Access:", General);
    AccessLabel->setObjectName("AccessLabel");
    AccessListBox = new QComboBox(General);
    AccessListBox->setObjectName("AccessListBox");
    fGeneralGrid->addWidget(AccessLabel, row, 0);
    fGeneralGrid->addWidget(AccessListBox, row, 1);
    // Needs the label and the list box just created; SetAccessChoices uses both without a test, so
    // it cannot be called on a dialog that has no access list.
    SetAccessChoices(choices);
    return AccessListBox;
}

void TMemberDetailDlg::SetAccessChoices(const std::vector<AccessChoice> &choices)
{
    // The combo's items and fAccess are filled in the same order, so one index serves both;
    // LoadAccess and StoreAccess depend on that. An empty list hides the row.
    fAccess = choices;
    AccessListBox->clear();
    for (const AccessChoice &choice : choices)
        AccessListBox->addItem(choice.caption);
    const bool shown = !choices.empty();
    AccessLabel->setVisible(shown);
    AccessListBox->setVisible(shown);
}

// Selects the choice whose keyword equals the stored word exactly, or defaultIndex if none does. A
// choice with an empty keyword is never matched, so it can only be reached as the default or by
// hand.
void TMemberDetailDlg::LoadAccess(int defaultIndex)
{
    if (fAccess.empty())
        return;
    const std::string stored = Detail(kAccessField);
    int index = defaultIndex;
    for (std::size_t i = 0; i < fAccess.size(); ++i) {
        if (*fAccess[i].keyword && stored == fAccess[i].keyword)
            index = int(i);
    }
    AccessListBox->setCurrentIndex(index);
}

void TMemberDetailDlg::StoreAccess()
{
    // Nothing is written without a list or a selection, or for a choice with an empty keyword; the
    // stored access then stays as parsed.
    const int index = AccessListBox ? AccessListBox->currentIndex() : -1;
    if (index < 0 || std::size_t(index) >= fAccess.size() || !*fAccess[std::size_t(index)].keyword)
        return;
    SetDetail(kAccessField, fAccess[std::size_t(index)].keyword);
}

void TMemberDetailDlg::LoadQualifiers(const std::vector<QualifierBox> &boxes) const
{
    for (const QualifierBox &q : boxes)
        q.box->setChecked(Qualified(q.keyword));
}

// Gives the words of all boxes, ticked or not, after the extra ones. BuildQualifiers, in contrast,
// lists what is set, so the two must not be exchanged.
std::vector<std::string> TMemberDetailDlg::QualifierWords(const std::vector<QualifierBox> &boxes,
                                                          const std::vector<std::string> &extraWords)
{
    std::vector<std::string> words = extraWords;
    for (const QualifierBox &box : boxes)
        words.emplace_back(box.keyword);
    return words;
}

// Joins the ticked keywords in box order, then the extra items, with commas and no spaces: with
// static ticked, const not, and one extra item "final", the result is "static,final". Extra items
// are added unconditionally, so the caller passes only those that apply, and none that is empty.
std::string TMemberDetailDlg::BuildQualifiers(const std::vector<QualifierBox> &boxes,
                                              const std::vector<std::string> &extraItems)
{
    std::string list;
    const auto add = [&list](const std::string &item) {
        if (!list.empty())
            list += ',';
        list += item;
    };
    for (const QualifierBox &q : boxes) {
        if (q.box->isChecked())
            add(q.keyword);
    }
    for (const std::string &item : extraItems)
        add(item);
    return list;
}

std::string TMemberDetailDlg::Detail(int number) const
{
    return fDocument ? fDocument->GetDetailValue(number) : std::string();
}

void TMemberDetailDlg::SetDetail(int number, const std::string &value)
{
    // Before Init there is no document and the value is dropped, just as Detail then answers with
    // an empty text.
    if (fDocument)
        fDocument->SetDetailValue(number, memberDetailDlgCut(value, kStoredLength));
}

bool TMemberDetailDlg::Qualified(const char *keyword) const
{
    const auto it = qualifierWords().find(keyword);
    return fDocument && it != qualifierWords().end() && HasQualifier(*fDocument, it->second);
}

std::string TMemberDetailDlg::QualifierValue(const char *keyword) const
{
    return fDocument ? GetQualifierValue(*fDocument, keyword) : std::string();
}

std::string TMemberDetailDlg::Text(const QLineEdit *edit)
{
    // A missing control reads as empty text. The conversion to code page 1252 belongs here and in
    // SetText, so callers deal in stored bytes and leave Qt strings to these helpers.
    return edit ? platform::toCp1252(edit->text()) : std::string();
}

std::string TMemberDetailDlg::Text(const QComboBox *combo)
{
    return combo ? platform::toCp1252(combo->currentText()) : std::string();
}

void TMemberDetailDlg::SetText(QLineEdit *edit, const std::string &text)
{
    if (edit)
        edit->setText(platform::fromCp1252(text));
}

void TMemberDetailDlg::SetText(QComboBox *combo, const std::string &text)
{
    // Changes only the edit part, so a type that is not in the list can be shown too. On a combo
    // that is not editable this call has no effect; such lists are set by index, as LoadAccess
    // does.
    if (combo)
        combo->setEditText(platform::fromCp1252(text));
}
