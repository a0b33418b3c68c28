/*
 * Runs the window that shows a document's entry list beside the fields for one entry. The
 * constructor makes the controls first, then the document, and hands itself to the document as its
 * window interface. Buttons and keys turn into entry commands on the document, while the interface
 * methods read and fill the fields. Two flags tie this together: fFilling keeps the form's own
 * fills from counting as edits, and the document's EntryEditPending marks text not yet stored.
 * Closing settles that pending text before the document is saved and detached.
 */
#include "dicttools/window/TDictForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/MousePressDriver.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "app/services/DictionaryServices.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "app/services/NotAvailable.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/window/EntryTextField.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/EditControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// Reported when a reference is followed while the entry still has unsaved edits.
constexpr MessageNumber kUnsavedEntry = 382;
// The yes or no question closeEvent asks about a pending edit.
constexpr MessageNumber kSaveChangedEntry = 2754;
constexpr int kDictionaryHelp = 20013;
constexpr int kRequirementHelp = 20014;
// The longest name trimmedSelection hands on, in code page 1252 bytes; a longer selection is cut.
constexpr std::size_t kFormNameMax = 200;

// The bar between the entry list and the fields: dragging it sets the list's width.
class SplitterBar : public QWidget {
public:
    SplitterBar(QWidget *parent, std::function<void(int)> moved) : QWidget(parent), fMoved(std::move(moved))
    {
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The press point inside the bar is kept so that the bar stays under the pointer at the
        // same spot during the drag.
        fGrab = int(event->position().x());
        fActive = event->button() == Qt::LeftButton;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Event positions are relative to the bar, which itself moves, so its current x is added
        // each time: a bar at 273 grabbed at 2 with the pointer now at 12 goes to 283.
        if (fActive)
            move(x() + int(event->position().x()) - fGrab, y());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!fActive)
            return;
        fActive = false;
        // The owner hears of the new place only here, at the end of the drag. Until then the bar
        // alone has moved and the list keeps its width.
        fMoved(x() + int(event->position().x()) - fGrab);
    }

private:
    std::function<void(int)> fMoved;
    int fGrab = 0;
    bool fActive = false;
};

// One row of the context menu. A row with a null name becomes a separator, and its other two
// members are then not used.
struct PopupRow {
    const char *name;
    const char *caption;
    CommandNumber command;
};

constexpr PopupRow kPopupRows[] = {
    {"CutCmd", "Cu&t", kCutCmd},
    {"CopyCmd", "&Copy", kCopyCmd},
    {"PasteCmd", "&Paste", kPasteCmd},
    {"SelectAllCmd", "Select &All", kSelectAllCmd},
    {nullptr, "-", 0},
    {"ObjectDetailsCmd", "&Details...", 886},
    {"ObjectCodeCmd", "&Code...", 887},
    {"ObjectSpecCmd", "&Specification...", 889},
    {"ObjectHTMLCmd", "&HTML...", 894},
    {"ObjectNotesCmd", "&Notes...", 903},
    {"ObjectTestCmd", "&Test...", 904},
    {"DefineCmd", "&Define", 864},
    {nullptr, "-", 0},
    {"PasteTemplateCmd", "Paste &Template", 857},
    {"ApplyNamespaceCmd", "Apply &Namespace...", 408},
};

// The commands that PopupMenu1Popup hides outside a data dictionary. The numbers repeat those in
// kPopupRows, so a new row that should be hidden in the same way must be added here as well.
bool isObjectCommand(CommandNumber number)
{
    return number == 886 || number == 887 || number == 889 || number == 894 || number == 903 || number == 904;
}

// The kinds' file type codes.
const char *fileTypeOfKind(std::int16_t kind)
{
    switch (kind) {
    case DocumentKind::Requirement:
        return "MRQT";
    case DocumentKind::TeamDictionary:
        return "TDIC";
    case DocumentKind::TeamRequirement:
        return "TRQT";
    default:
        return "MDIC";
    }
}

QPushButton *panelButton(QWidget *panel, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    button->setFont(font);
    return button;
}

// The button starts disabled; HistoryBtnEnable decides its state from the history and the
// selection.
QToolButton *historyButton(QWidget *panel, const char *name, const QString &caption)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    // The focus stays in the text field whose selection the "..." button shows.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    return button;
}

// The way back from shownText: the field's text as code page 1252 bytes, with each LF widened to
// CR LF, so that "a", LF, "b" comes out as four bytes.
std::string withCRLFLineEnds(const QString &text)
{
    std::string bytes = platform::toCp1252(text);
    std::string out;
    // Leaves space for one line end in every 16 bytes; a text with more of them only makes the
    // string grow.
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

// Entry texts end their lines with CR (the form's callers give CR LF); the field shows each line
// end once.
QString shownText(const std::string &text)
{
    QString shown = platform::fromCp1252(text);
    // The pairs must go first. If single CRs were replaced before them, each CR LF would turn into
    // two line ends and show an empty line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// While "Use Definition Dialog" is on, the Definition is read-only and the Requirement
// Definition dialog edits it; that dialog needs the sections a template gives.
const char *const kDialogDefinitionHint =
    "This Definition is edited in the Requirement Definition dialog, which opens on a Definition "
    "divided into sections. Paste a template first (Option > Paste > Template), or turn off \"Use "
    "Definition Dialog\" in Option > Document Defaults... to type here.";

} // namespace

// Can end early without a document, when no maker is registered for the kind or the maker gives
// something other than a TDictDoc. RegisterDictionaryWindow tests for this and deletes the window,
// so the destructor must work without a document too.
TDictForm::TDictForm(QWidget *parent) : TDocumentWindow(parent)
{
    setObjectName(QStringLiteral("DictForm"));
    setWindowTitle(QStringLiteral("Dictionary"));
    setMinimumSize(652, 308);
    resize(652, 308);
    setAttribute(Qt::WA_Resized, false);
    setProperty("HelpContext", kDictionaryHelp);
    // The entry list draws on demand; it has no idle work.
    fRunsViewIdle = false;
    // The base window's own image is not used; the entries are drawn in the image of the list view
    // made further down.
    Image()->hide();
    buildControls();

    const std::int16_t kind = NewDictionaryKind;
    DocumentMaker maker = DocumentKindMaker(kind);
    if (!maker) {
        ReportNotAvailable(kind == DocumentKind::Requirement || kind == DocumentKind::TeamRequirement
                               ? "Requirement documents"
                               : "Dictionary documents",
                           FeatureCount::Several);
        return;
    }
    std::unique_ptr<TDocument> made = maker(nullptr, kind);
    // Both pointers hold the same object for a moment. If the cast fails, this one is null and
    // made still deletes the object; if it succeeds, made has to release it before the end of the
    // scope, or it would be deleted twice.
    std::unique_ptr<TDictDoc> document(dynamic_cast<TDictDoc *>(made.get()));
    if (!document)
        return;
    made.release();
    document->itsFileType = fileTypeOfKind(kind);
    // From here on the document can reach the form. The destructor and closeEvent take the pointer
    // back.
    document->SetWindowApi(this);
    const bool requirement = !document->IsDataDictionary();

    // A new document takes the standard text font the same way a document read from a file does,
    // so that both lists have the same rows and the fields the same font.
    const StoredDocInfoRec &info = document->fDocInfo;
    if (info.WindowsStdTextSize > 0)
        SetEntryWindowFont(*document, info.WindowsStdTextFont, info.WindowsStdTextSize);
    if (requirement) {
        SetDefinitionReadOnly(document->fState.NamedSectionDialog);
        FieldLabels[0]->setText(QStringLiteral("Parent:"));
        FieldLabels[2]->setText(QStringLiteral("Child:"));
        setWindowTitle(QStringLiteral("Requirement"));
        // ReferencesMemoDblClick reads a whole line as one reference, so in a requirement this
        // field keeps its lines unwrapped, as ReferencesMemo does.
        CompositionMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
        setProperty("HelpContext", kRequirementHelp);
        AddReference->show();
        DeleteReference->show();
    }
    // A stored width below 50 is passed over, and the list keeps the 273 pixels set in
    // buildControls.
    if (document->fDocInfo.ContentsWidth >= 50)
        Palette->resize(ClampEntryListWidth(document->fDocInfo.ContentsWidth), Palette->height());

    TDictView *view = document->MakeEntryListView(Palette);
    // Kept as a plain pointer because the next line moves the owning one away.
    TDictDoc *doc = document.get();
    SetDocument(std::move(document), view);
    ListImage()->installEventFilter(this);
    // A press in the list puts the focus on this scroll bar, so the filter has to watch it for
    // Delete and Backspace to reach DeleteKey.
    ListImage()->ScrollBar()->installEventFilter(this);
    doc->StuffTitle();

    for (EntryTextField *field : {CompositionMemo, DefinitionMemo, ReferencesMemo})
        SetRichEditTabs(field);
    // The history is on for a data dictionary only. In a requirement, HistoryBtnEnable then keeps
    // all three history buttons disabled.
    fHistory.Init(doc->IsDataDictionary());
    // Both handlers ask for the document at each call instead of keeping doc, so they do nothing
    // once it is gone. EntryHistory asks the finder before it shows a name, which keeps Back and
    // Forward from making a deleted entry anew.
    fHistory.SetHandlers(
        [this](const std::string &name) { return DictDocument() && DictDocument()->FindEntryID(name) != 0; },
        [this](const std::string &name) {
            if (TDictDoc *document = DictDocument())
                GotoOrCreateEntry(*document, name);
        });
    HistoryBtnEnable();
    ClearEntryForm(*doc);
    FormResize();
}

// A document still attached here would otherwise keep a pointer to a destroyed window.
TDictForm::~TDictForm()
{
    if (TDictDoc *doc = DictDocument())
        doc->SetWindowApi(nullptr);
}

// Makes the controls but leaves their places to FormResize. No document exists yet, so whatever is
// connected here must cope with DictDocument() being null.
void TDictForm::buildControls()
{
    QFont fieldFont(QStringLiteral("Arial"));
    fieldFont.setPixelSize(12);

    Palette = new QWidget(this);
    Palette->setObjectName(QStringLiteral("Palette"));
    Palette->resize(273, 262);
    Splitter = new SplitterBar(this, [this](int position) { SplitterMoved(position); });
    Splitter->setObjectName(QStringLiteral("Splitter"));

    NameLabel = new QLabel(QStringLiteral("Name:"), this);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameLabel->setFont(fieldFont);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setFont(fieldFont);

    const char *labelNames[] = {"CompositionLabel", "DefinitionLabel", "ReferencesLabel"};
    const char *labelTexts[] = {"Composition:", "Definition:", "References:"};
    const char *fieldNames[] = {"CompositionMemo", "DefinitionMemo", "ReferencesMemo"};
    std::array<EntryTextField *, 3> fields{};
    // The index ties each check box to its field and to the layout's arrays: 0 is Composition, 1
    // Definition, 2 References. FormResize relies on the same order.
    for (std::size_t i = 0; i < 3; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(labelTexts[i]), this);
        box->setObjectName(QString::fromLatin1(labelNames[i]));
        box->setFont(fieldFont);
        box->setChecked(true);
        // Toggling a field must not take the focus from the text being edited.
        box->setFocusPolicy(Qt::NoFocus);
        connect(box, &QCheckBox::toggled, this, [this] { FormResize(); });
        FieldLabels[i] = box;
        auto *field = new EntryTextField(this);
        field->setObjectName(QString::fromLatin1(fieldNames[i]));
        field->setFont(fieldFont);
        // A text field gets its mouse events through the viewport and its keys and focus changes
        // itself, so both are watched.
        field->viewport()->installEventFilter(this);
        field->installEventFilter(this);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint &at) { showPopup(field->mapToGlobal(at)); });
        // The signal comes for every change, also when the program fills the field; editChange
        // sorts those out with fFilling.
        connect(field, &QPlainTextEdit::textChanged, this, [this] { editChange(); });
        fields[i] = field;
    }
    CompositionMemo = fields[0];
    DefinitionMemo = fields[1];
    ReferencesMemo = fields[2];
    ReferencesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    EntryNameBtn = new QPushButton(QStringLiteral("..."), this);
    EntryNameBtn->setObjectName(QStringLiteral("EntryNameBtn"));
    EntryNameBtn->setToolTip(QStringLiteral("Click here to present the Entry Name dialog."));
    EntryNameBtn->hide();
    connect(EntryNameBtn, &QPushButton::clicked, this, [this] { DoEntryNameBtnClick(); });

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    NewEntryBtn = panelButton(Panel, "NewEntryBtn", "New");
    SaveEntryBtn = panelButton(Panel, "SaveEntryBtn", "Save");
    SaveEntryBtn->setEnabled(false);
    DeleteBtn = panelButton(Panel, "DeleteBtn", "Delete");
    DeleteBtn->setEnabled(false);
    BackBtn = historyButton(Panel, "BackBtn", QString::fromUtf8("\xe2\x97\x80"));
    ShowBtn = historyButton(Panel, "ShowBtn", QStringLiteral("..."));
    ShowBtn->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    ForwardBtn = historyButton(Panel, "ForwardBtn", QString::fromUtf8("\xe2\x96\xb6"));
    ReferenceBtn = panelButton(Panel, "ReferenceBtn", "Go to Reference");
    ReferenceBtn->setEnabled(false);
    AddReference = panelButton(Panel, "AddReference", "Add Reference");
    AddReference->setEnabled(false);
    // Shown again by the constructor for a requirement only, like DeleteReference.
    AddReference->hide();
    DeleteReference = panelButton(Panel, "DeleteReference", "Delete Reference");
    DeleteReference->setEnabled(false);
    DeleteReference->hide();
    connect(NewEntryBtn, &QPushButton::clicked, this, [this] { NewEntryBtnClick(); });
    connect(SaveEntryBtn, &QPushButton::clicked, this, [this] { SaveEntryBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(BackBtn, &QToolButton::clicked, this, [this] { BackBtnClick(); });
    connect(ShowBtn, &QToolButton::clicked, this, [this] { ShowBtnClick(); });
    connect(ForwardBtn, &QToolButton::clicked, this, [this] { ForwardBtnClick(); });
    connect(ReferenceBtn, &QPushButton::clicked, this, [this] { ReferenceBtnClick(); });
    connect(AddReference, &QPushButton::clicked, this, [this] { AddReferenceClick(); });
    connect(DeleteReference, &QPushButton::clicked, this, [this] { DeleteReferenceClick(); });

    NameEdit->installEventFilter(this);
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { editChange(); });
    // With the focus on a button, Insert, Delete and Backspace still have to reach the form's key
    // handling.
    for (QWidget *button : Panel->findChildren<QWidget *>())
        button->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const PopupRow &row : kPopupRows) {
        if (!row.name) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction *item = PopupMenu1->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QString::fromLatin1(row.name));
        // PopupMenu1Popup reads the number back to find the main menu's item for the same command.
        item->setData(int(row.command));
        connect(item, &QAction::triggered, this, [item] {
            if (FrameForm)
                FrameForm->CommandClick(item);
        });
    }

    // The tab order starts at the name field.
    setTabOrder(NameEdit, CompositionMemo);
    setTabOrder(CompositionMemo, DefinitionMemo);
    setTabOrder(DefinitionMemo, ReferencesMemo);
}

// Null when there is no document or it is of another class. Looked up at each call, so the answer
// follows the window's current document; callers test it before use.
TDictDoc *TDictForm::DictDocument() const
{
    return dynamic_cast<TDictDoc *>(Document());
}

bool TDictForm::IsDictionary() const
{
    const TDictDoc *doc = DictDocument();
    return doc && doc->IsDataDictionary();
}

// Null until the document has its list view, which is why FormResize and eventFilter test it.
DictListImage *TDictForm::ListImage() const
{
    const TDictDoc *doc = DictDocument();
    return doc && doc->DictView() ? doc->DictView()->Image() : nullptr;
}

// Layout ------------------------------------------------------------------------------------------

void TDictForm::FormResize()
{
    // Collects the sizes and check marks, lets ComputeDictFormLayout work out the rectangles, and
    // then applies them. It also runs while there is no document, and whoever changes the list
    // width must resize Palette beforehand, because the width is read from there.
    TDictDoc *doc = DictDocument();
    DictFormLayoutInput in;
    in.ClientWidth = width();
    in.ClientHeight = height();
    in.PaletteWidth = Palette->width();
    in.HasDocument = doc != nullptr;
    in.IsDictionary = doc && doc->IsDataDictionary();
    for (std::size_t i = 0; i < 3; ++i)
        in.Checked[i] = FieldLabels[i]->isChecked();
    if (doc)
        in.RowHeight = doc->RowHeight;
    fLayout = ComputeDictFormLayout(in);

    Panel->setGeometry(fLayout.Panel);
    Palette->setGeometry(fLayout.Palette);
    Splitter->setGeometry(fLayout.Splitter);
    if (DictListImage *image = ListImage()) {
        image->setGeometry(fLayout.Image);
        image->ScrollBar()->setPageStep(fLayout.LargeScrollStep);
        image->ScrollBar()->setSingleStep(1);
    }
    NameLabel->setGeometry(fLayout.NameLabel);
    NameEdit->setGeometry(fLayout.NameEdit);
    EntryNameBtn->setGeometry(fLayout.EntryNameBtn);
    EntryNameBtn->setVisible(fLayout.EntryNameBtnVisible);
    std::array<EntryTextField *, 3> fields{CompositionMemo, DefinitionMemo, ReferencesMemo};
    for (std::size_t i = 0; i < 3; ++i) {
        FieldLabels[i]->setGeometry(fLayout.Labels[i]);
        fields[i]->setGeometry(fLayout.Fields[i]);
        // A field that the layout gives no height is hidden, so that it cannot be seen or take the
        // focus.
        fields[i]->setVisible(fLayout.Fields[i].height() > 0);
    }
    NewEntryBtn->setGeometry(fLayout.NewEntryBtn);
    SaveEntryBtn->setGeometry(fLayout.SaveEntryBtn);
    DeleteBtn->setGeometry(fLayout.DeleteBtn);
    BackBtn->setGeometry(fLayout.BackBtn);
    ShowBtn->setGeometry(fLayout.ShowBtn);
    ForwardBtn->setGeometry(fLayout.ForwardBtn);
    for (QToolButton *button : {BackBtn, ShowBtn, ForwardBtn})
        button->setVisible(fLayout.HistoryButtonsVisible);
    ReferenceBtn->setGeometry(fLayout.ReferenceBtn);
    AddReference->setGeometry(fLayout.AddReference);
    DeleteReference->setGeometry(fLayout.DeleteReference);

    if (doc && doc->DictView()) {
        // The scroll range is renewed after the image has its new size and before the list is
        // drawn.
        doc->DictView()->UpdateScrollRange();
        doc->DictView()->Draw();
    }
    // Layouts done before the first show belong to setting up the window and must not mark the
    // document as changed.
    if (fShownOnce && doc && Options().ChangedIfWindowResized)
        doc->BumpChangeCount();
}

void TDictForm::SplitterMoved(int position)
{
    // The bar's x is taken as the list's width and kept within limits. If the bar was dragged
    // beyond them, FormResize puts it back where the layout wants it.
    const int width = ClampEntryListWidth(position);
    Palette->resize(width, Palette->height());
    TDictDoc *doc = DictDocument();
    if (doc)
        doc->fDocInfo.ContentsWidth = std::int16_t(width);
    FormResize();
    if (doc)
        doc->BumpChangeCount();
}

void TDictForm::resizeEvent(QResizeEvent *event)
{
    TDocumentWindow::resizeEvent(event);
    FormResize();
}

void TDictForm::showEvent(QShowEvent *event)
{
    TDocumentWindow::showEvent(event);
    // The rest is for the first show only; showing the window again must not reload an entry or
    // move the focus.
    if (fShownOnce)
        return;
    // A document read after the window was made brings its list width.
    if (TDictDoc *doc = DictDocument(); doc && doc->fDocInfo.ContentsWidth >= 50)
        Palette->resize(ClampEntryListWidth(doc->fDocInfo.ContentsWidth), Palette->height());
    FormResize();
    // Set after the layout above, so that this layout does not count as a resize by the user.
    fShownOnce = true;
    // A file keeps its list selection: a single selected entry is loaded, so that the highlighted
    // entry and the fields agree.
    if (TDictDoc *doc = DictDocument(); doc && doc->CurrentEntryID == 0) {
        // HasSelection and SingleSelection are read below, so they are brought up to date first.
        doc->UpdateSelectionFlags();
        // Loading an entry replaces what the fields hold, so it is left out while an edit is
        // pending.
        if (doc->SingleSelection && !doc->EntryEditPending) {
            ShowSelectedEntry(*doc);
            SetDeleteEnabled(doc->HasSelection);
            if (TDictView *view = doc->DictView())
                view->Draw();
        }
    }
    NameEdit->setFocus();
}

// Entry commands ------------------------------------------------------------------------------------

void TDictForm::NewEntryBtnClick()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    DisableUndo();
    DoEntryCommand(*doc, kEntryNewCommand);
    // Comes after the command, so that a name recorded while it runs stands before the new place.
    // With A and B recorded the place becomes 3, and Back leads to B.
    fHistory.New();
    HistoryBtnEnable();
}

void TDictForm::SaveEntryBtnClick()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    DisableUndo();
    DoEntryCommand(*doc, kEntrySaveCommand);
    // An empty name is never an entry to go back to.
    const std::string name = NameText();
    if (!name.empty())
        HistoryAdd(name);
}

void TDictForm::DeleteBtnClick()
{
    if (TDictDoc *doc = DictDocument()) {
        DisableUndo();
        DoEntryCommand(*doc, kEntryDeleteCommand);
    }
}

void TDictForm::LoadEntryBtnClick()
{
    if (TDictDoc *doc = DictDocument()) {
        DisableUndo();
        DoEntryCommand(*doc, kEntryLoadCommand);
    }
}

// Saves the entry and, if that worked, empties the form for the next one. After an error the typed
// text stays in the fields.
void TDictForm::EnterInNameField()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    DisableUndo();
    // LastError is shared, so a value left by an earlier operation would look like a failure of
    // this save.
    LastError = 0;
    DoEntryCommand(*doc, kEntrySaveCommand);
    if (LastError == 0)
        ClearEntryForm(*doc);
    refreshToolButtons();
}

// Like Enter in the name field, but a successful save is followed by the New command instead of a
// bare clearing of the form. The event filter calls it for Insert in any control it watches.
void TDictForm::InsertKey()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    DisableUndo();
    LastError = 0;
    DoEntryCommand(*doc, kEntrySaveCommand);
    if (LastError == 0)
        DoEntryCommand(*doc, kEntryNewCommand);
}

// Deletes the entries selected in the list, not text. The event filter calls it only while no edit
// field has the focus, and a protected document is left as it is.
void TDictForm::DeleteKey()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    doc->UpdateSelectionFlags();
    if (doc->HasSelection && !doc->fState.isProtected)
        DeleteSelectedEntries(*doc, true);
}

void TDictForm::editChange()
{
    // Changes made by the form's own fills, before a document exists, or while the document
    // suppresses tracking are not the user's edits.
    TDictDoc *doc = DictDocument();
    if (fFilling || !doc || doc->SuppressEditTracking)
        return;
    EnableBitBtn(SaveEntryBtn, true);
    // Read by closeEvent, by showEvent and before a reference is followed, to avoid losing the
    // typed text.
    doc->EntryEditPending = true;
}

// History -------------------------------------------------------------------------------------------

void TDictForm::HistoryAdd(const std::string &name)
{
    fHistory.Add(name);
    HistoryBtnEnable();
}

void TDictForm::HistoryDelete(const std::string &name)
{
    fHistory.Delete(name);
    HistoryBtnEnable();
}

void TDictForm::BackBtnClick()
{
    // The place moves even when the entry there no longer exists and nothing is shown, so the
    // buttons are set again in either case.
    fHistory.Back();
    HistoryBtnEnable();
}

void TDictForm::ForwardBtnClick()
{
    fHistory.Next();
    HistoryBtnEnable();
}

// The focused field if it is Composition or Definition, otherwise null. References is left out, so
// a selection there neither enables the "..." button nor counts as a name.
EntryTextField *TDictForm::activeTextField() const
{
    QWidget *focused = focusWidget();
    if (focused == CompositionMemo || focused == DefinitionMemo)
        return static_cast<EntryTextField *>(focused);
    return nullptr;
}

std::string TDictForm::trimmedSelection() const
{
    const EntryTextField *field = activeTextField();
    if (!field)
        return {};
    // Qt marks line ends in a selection with U+2029, which code page 1252 does not have, so they
    // become CR before the conversion.
    std::string text = TrimBlankChars(
        platform::toCp1252(field->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\r'))));
    // Cut after trimming, so that leading blanks do not use up the 200 bytes.
    if (text.size() > kFormNameMax)
        text.resize(kFormNameMax);
    return text;
}

void TDictForm::ShowBtnClick()
{
    TDictDoc *doc = DictDocument();
    if (!doc || !fHistory.Enabled())
        return;
    // The button takes no focus, so the selection is still that of the field the user was in.
    const std::string name = trimmedSelection();
    if (!name.empty())
        GotoOrCreateEntry(*doc, name);
    HistoryBtnEnable();
}

void TDictForm::HistoryBtnEnable()
{
    // CanGoBack and CanGoForward look only at the place, not at whether the history is on, so that
    // is settled first.
    if (!fHistory.Enabled()) {
        for (QToolButton *button : {BackBtn, ShowBtn, ForwardBtn})
            button->setEnabled(false);
        return;
    }
    BackBtn->setEnabled(fHistory.CanGoBack());
    ForwardBtn->setEnabled(fHistory.CanGoForward());
    // Depends on the selection and not on the history, which is why mouse releases in the fields
    // also lead here.
    ShowBtn->setEnabled(!trimmedSelection().empty());
}

// Presses in the fields ----------------------------------------------------------------------------

void TDictForm::FieldPressed(EntryTextField *field)
{
    field->setFocus();
    const DoublePressDetector::Press press = fDoublePress.Pressed(field);
    // Goes on at once, where the event filter puts the same call off until the field has handled
    // the press.
    afterFieldPress(field, press);
}

// Decides what a press in a text field does once the caret and selection are in place. A double
// press in a reference field opens the reference. Elsewhere the second press only remembers the
// selected word, and a third within the same second goes to the entry of that name.
void TDictForm::afterFieldPress(EntryTextField *field, DoublePressDetector::Press press)
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    const bool dictionary = doc->IsDataDictionary();
    // In a requirement the Composition field carries the "Parent:" caption and holds references,
    // so it acts like ReferencesMemo there.
    const bool followsReferences = field == ReferencesMemo || (field == CompositionMemo && !dictionary);
    if (press != DoublePressDetector::Press::Single) {
        if (followsReferences) {
            ReferencesMemoDblClick(field);
        } else if (press == DoublePressDetector::Press::Double) {
            // A third press would select the whole line; the name is the one the double press chose.
            fDoubleSelection = platform::toCp1252(field->textCursor().selectedText());
        } else {
            memoDblClick(field);
        }
    }
    refreshToolButtons();
    // A single press is enough here. An empty Definition opens no dialog; it shows its hint
    // instead.
    if (!dictionary && doc->fState.NamedSectionDialog && field == DefinitionMemo && field->CharacterCount() > 0)
        DoNamedSectionDlg({}, false);
}

void TDictForm::memoDblClick(EntryTextField *field)
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    // The text kept at the second press comes first; the current selection serves only when none
    // was kept.
    std::string selected = fDoubleSelection;
    if (selected.empty())
        selected = platform::toCp1252(field->textCursor().selectedText());
    // Cleared at once, so that a later press cannot go to an old name.
    fDoubleSelection.clear();
    std::string name;
    if (GetSelectedName(selected, name) && !name.empty())
        GotoOrCreateEntry(*doc, name);
}

void TDictForm::ReferencesMemoDblClick(EntryTextField *field)
{
    TDictDoc *doc = DictDocument();
    if (!doc || !field)
        return;
    // Following a reference leads away from this entry, so it is refused while edits are unsaved.
    // LastError goes back to 0 after the message, because other commands read it as their own
    // result.
    if (doc->EntryEditPending) {
        LastError = kUnsavedEntry;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The whole line with the caret is used, whatever part of it is selected.
    const std::string line = platform::toCp1252(field->textCursor().block().text());
    OpenReferencedDocument(*doc, line);
}

void TDictForm::ReferenceBtnClick()
{
    // Clicking the button may move the focus, so the field entered last is used. If none was
    // entered yet, the cast gives null and References is taken.
    auto *field = qobject_cast<EntryTextField *>(fReferenceField);
    ReferencesMemoDblClick(field ? field : ReferencesMemo);
}

// Opens the details of the loaded entry. Nothing happens in a requirement, which is no TDataDoc,
// or while no entry is loaded.
void TDictForm::NameEditDblClick()
{
    TDictDoc *doc = DictDocument();
    auto *dictionary = dynamic_cast<TDataDoc *>(doc);
    if (!dictionary || doc->CurrentEntryID == 0)
        return;
    ShowEntryDetails(*dictionary, doc->CurrentEntryID);
    refreshToolButtons();
}

void TDictForm::fieldEntered(QWidget *field)
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    const bool dictionary = doc->IsDataDictionary();
    // Remembered for ReferenceBtnClick. Entering the name field or the Definition leaves the
    // earlier choice standing.
    if (field == CompositionMemo || field == ReferencesMemo)
        fReferenceField = field;
    // The reference buttons work only for a field that holds references and only with an entry
    // loaded; entering any other field turns them off.
    bool enabled = false;
    if (field == ReferencesMemo || (field == CompositionMemo && !dictionary))
        enabled = doc->CurrentEntryID != 0;
    ReferenceBtn->setEnabled(enabled);
    AddReference->setEnabled(enabled);
    DeleteReference->setEnabled(enabled);
}

void TDictForm::refreshToolButtons()
{
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

// The entry list's mouse: the press waits the drag sensitivity through the press driver (a timer).
bool TDictForm::listPressEvent(QEvent *event)
{
    // Returns true when the press driver took the event. False lets the caller pass it on, as for
    // other buttons than the left one.
    MousePressDriver *mouse = Mouse();
    if (!mouse)
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    const SPoint at = ToSPoint(press->position().toPoint());
    switch (event->type()) {
    // Qt sends a double click in place of the second press, so both have to start a press in the
    // driver.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (press->button() != Qt::LeftButton)
            return false;
        mouse->Press(at);
        // Delete and Backspace then act on the list.
        ListImage()->ScrollBar()->setFocus();
        return true;
    case QEvent::MouseMove:
        ListImage()->setCursor(Qt::ArrowCursor);
        mouse->Move(at);
        return true;
    case QEvent::MouseButtonRelease:
        if (press->button() != Qt::LeftButton)
            return false;
        mouse->Release(at);
        // The release may have changed which entries are selected, so the list is drawn again.
        if (TDictDoc *doc = DictDocument(); doc && doc->DictView())
            doc->DictView()->Draw();
        return true;
    default:
        return false;
    }
}

// Sees the events of the name field, the text fields and their viewports, the panel's controls,
// the list image and its scroll bar before they do. Returning true ends the event here; everything
// else goes on to the base class. Keys are handled first, by the widget that has the focus as well
// as the one watched, then focus changes, then the mouse.
bool TDictForm::eventFilter(QObject *watched, QEvent *event)
{
    // Events that arrive while the controls are being made.
    if (!ReferencesMemo || !Panel)
        return TDocumentWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert) {
            InsertKey();
            return true;
        }
        QWidget *focused = focusWidget();
        // In an edit field Delete and Backspace belong to the text. From a button or the list's
        // scroll bar they delete the selected entries.
        const bool inEdit = qobject_cast<QLineEdit *>(focused) || qobject_cast<QPlainTextEdit *>(focused);
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && !inEdit) {
            DeleteKey();
            return true;
        }
        if (watched == DefinitionMemo && DefinitionMemo->isReadOnly() && !key->text().isEmpty()
            && key->text().at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Typing into the read-only Definition is not dropped without a word: a Definition with
            // sections opens its dialog, an empty one says how it gets its text.
            if (DefinitionMemo->CharacterCount() > 0) {
                DoNamedSectionDlg({}, false);
            } else {
                // The text has to be in place before ShowLastInfo runs, because LastError then
                // only says that a custom message is meant.
                CustomMessage = kDialogDefinitionHint;
                LastError = kCustomMessage;
                ShowLastInfo();
                LastError = 0;
            }
            return true;
        }
        // Tracking is switched on before the field handles the key, so that the change it makes
        // counts as an edit in editChange.
        if (watched == NameEdit) {
            if (TDictDoc *doc = DictDocument())
                doc->SuppressEditTracking = false;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EnterInNameField();
                return true;
            }
        }
        return TDocumentWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == NameEdit || watched == CompositionMemo || watched == DefinitionMemo || watched == ReferencesMemo)
            fieldEntered(static_cast<QWidget *>(watched));
        return TDocumentWindow::eventFilter(watched, event);
    }
    // The image is null until the document has a view, so that is tested before the comparison.
    if (ListImage() && watched == ListImage()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (listPressEvent(event))
                return true;
            break;
        case QEvent::ContextMenu:
            showPopup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            break;
        }
        return TDocumentWindow::eventFilter(watched, event);
    }
    // Handled here, so the name field does not select the word under the pointer.
    if (watched == NameEdit && event->type() == QEvent::MouseButtonDblClick) {
        NameEditDblClick();
        return true;
    }
    for (EntryTextField *field : {CompositionMemo, DefinitionMemo, ReferencesMemo}) {
        if (watched != field->viewport())
            continue;
        // Qt may report the second press as a double click. Both count as plain presses here, and
        // DoublePressDetector alone decides whether they belong together.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            field->setFocus();
            // The time is taken now, not in the delayed call, so a slow event loop cannot pull two
            // presses apart. The timer is bound to this window and is dropped if the window is
            // destroyed first.
            const DoublePressDetector::Press press = fDoublePress.Pressed(field);
            // The field places its caret and selection first.
            QTimer::singleShot(0, this, [this, field, press] { afterFieldPress(field, press); });
        } else if (event->type() == QEvent::MouseButtonRelease && field != ReferencesMemo) {
            // A release can end a selection, which decides whether the "..." button is enabled.
            // The wait lets the field finish it first.
            QTimer::singleShot(0, this, [this] { HistoryBtnEnable(); });
        }
        break;
    }
    return TDocumentWindow::eventFilter(watched, event);
}

// The context menu ----------------------------------------------------------------------------------

void TDictForm::PopupMenu1Popup()
{
    // Called before the loop because the items below copy their enabled state from the main menu.
    if (FrameForm)
        FrameForm->MenuClick();
    const bool dictionary = IsDictionary();
    for (QAction *item : PopupMenu1->actions()) {
        if (item->isSeparator())
            continue;
        const CommandNumber number = CommandNumber(item->data().toInt());
        // Without a frame, or without a main menu item for the command, the row is disabled.
        const QAction *main = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr;
        const bool enabled = main && main->isEnabled();
        // These rows disappear altogether in a requirement, while the others are only disabled.
        if (isObjectCommand(number)) {
            item->setVisible(dictionary);
            item->setEnabled(dictionary && enabled);
        } else {
            item->setEnabled(enabled);
        }
    }
}

void TDictForm::showPopup(const QPoint &globalPos)
{
    PopupMenu1Popup();
    PopupMenu1->popup(globalPos);
}

void TDictForm::contextMenuEvent(QContextMenuEvent *event)
{
    showPopup(event->globalPos());
}

// The form interface --------------------------------------------------------------------------------

void TDictForm::setFieldText(EntryTextField *field, const std::string &text)
{
    // The old value is put back instead of false, so that a fill inside another fill does not
    // switch tracking on too early.
    const bool wasFilling = fFilling;
    fFilling = true;
    field->setPlainText(shownText(text));
    field->document()->setModified(false);
    fFilling = wasFilling;
}

std::string TDictForm::fieldText(const EntryTextField *field) const
{
    return withCRLFLineEnds(field->toPlainText());
}

// Clears the fields without counting it as an edit and disables Save. The document's
// EntryEditPending is not touched; that is left to the caller.
void TDictForm::EmptyEntryForm()
{
    const bool wasFilling = fFilling;
    fFilling = true;
    NameEdit->clear();
    for (EntryTextField *field : {CompositionMemo, DefinitionMemo, ReferencesMemo})
        field->clear();
    fFilling = wasFilling;
    SetSaveEnabled(false);
}

bool TDictForm::GetEntryFormTexts(EntryFormTexts &texts) const
{
    texts.Composition = fieldText(CompositionMemo);
    texts.Definition = fieldText(DefinitionMemo);
    texts.References = fieldText(ReferencesMemo);
    return true;
}

// Unlike setFieldText this counts as the user's edit: Save and EntryEditPending are set here
// outright, so they hold even while editChange ignores changes. A read-only Definition takes the
// text as well, since read-only stops only the user's input.
bool TDictForm::SetEntryFormDefinition(const std::string &text)
{
    DefinitionMemo->setPlainText(shownText(text));
    EnableBitBtn(SaveEntryBtn, true);
    if (TDictDoc *doc = DictDocument())
        doc->EntryEditPending = true;
    return true;
}

std::string TDictForm::NameText() const
{
    return platform::toCp1252(NameEdit->text());
}

void TDictForm::SetNameText(const std::string &name)
{
    const bool wasFilling = fFilling;
    fFilling = true;
    NameEdit->setText(platform::fromCp1252(name));
    fFilling = wasFilling;
}

void TDictForm::SetEntryFormTexts(const EntryFormTexts &texts)
{
    setFieldText(CompositionMemo, texts.Composition);
    setFieldText(DefinitionMemo, texts.Definition);
    setFieldText(ReferencesMemo, texts.References);
}

void TDictForm::SetSaveEnabled(bool enabled)
{
    EnableBitBtn(SaveEntryBtn, enabled);
}

void TDictForm::SetDeleteEnabled(bool enabled)
{
    EnableBitBtn(DeleteBtn, enabled);
}

// An empty name or a size of 0 or less leaves that part of the font as it is. All four fields get
// the font built from the Composition field's.
void TDictForm::SetEntryFieldsFont(const std::string &fontName, std::int16_t size)
{
    QFont font = CompositionMemo->font();
    if (!fontName.empty())
        font.setFamily(platform::fromCp1252(fontName));
    if (size > 0)
        font.setPointSize(size);
    for (QWidget *field : {static_cast<QWidget *>(NameEdit), static_cast<QWidget *>(CompositionMemo),
                           static_cast<QWidget *>(DefinitionMemo), static_cast<QWidget *>(ReferencesMemo)})
        field->setFont(font);
    if (TDictDoc *doc = DictDocument()) {
        if (TDictView *view = doc->DictView()) {
            view->UpdateScrollRange();
            view->Draw();
        }
    }
    // The layout uses the document's row height, which may have changed along with the font.
    FormResize();
}

void TDictForm::FocusNameField()
{
    NameEdit->setFocus();
}

void TDictForm::ScrollFieldsToTop()
{
    for (EntryTextField *field : {CompositionMemo, DefinitionMemo, ReferencesMemo}) {
        QTextCursor cursor = field->textCursor();
        cursor.movePosition(QTextCursor::Start);
        field->setTextCursor(cursor);
        // Set after the cursor, because placing the cursor may scroll the field by itself.
        field->verticalScrollBar()->setValue(0);
    }
}

// Resets only the fields' own modified marks; the Save button and the document's EntryEditPending
// keep their state.
void TDictForm::ClearChangedMark()
{
    for (EntryTextField *field : {CompositionMemo, DefinitionMemo, ReferencesMemo})
        field->document()->setModified(false);
    NameEdit->setModified(false);
}

void TDictForm::SetDefinitionReadOnly(bool readOnly)
{
    DefinitionMemo->setReadOnly(readOnly);
    // An empty Definition opens no dialog: the field says how it gets its text.
    DefinitionMemo->setPlaceholderText(readOnly ? QString::fromLatin1(kDialogDefinitionHint) : QString());
}

void TDictForm::BringToFront()
{
    if (isMinimized())
        showNormal();
    if (FrameForm)
        FrameForm->BringToFront(this);
    else
        raise();
}

// Reports on the name field and all three text fields, so References counts here, although
// SelectedEntryFieldText leaves it out. With the focus elsewhere the default state is returned.
DictionaryFormApi::EditFieldState TDictForm::ActiveEditField() const
{
    EditFieldState state;
    QWidget *focused = focusWidget();
    if (focused == NameEdit) {
        state.isEditField = true;
        state.canUndo = NameEdit->isUndoAvailable();
        state.hasSelection = NameEdit->hasSelectedText();
    } else if (auto *field = qobject_cast<EntryTextField *>(focused)) {
        state.isEditField = true;
        state.canUndo = field->document()->isUndoAvailable();
        state.hasSelection = field->textCursor().hasSelection();
    }
    // Only text counts, in keeping with EntryTextField, which takes nothing else from a paste.
    if (state.isEditField)
        state.canPaste = QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty();
    return state;
}

// No value means that neither Composition nor Definition has the focus; an empty string means that
// one has it but nothing is selected. The text is neither trimmed nor cut to the name length.
std::optional<std::string> TDictForm::SelectedEntryFieldText() const
{
    const EntryTextField *field = activeTextField();
    if (!field)
        return std::nullopt;
    QString selected = field->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    return platform::toCp1252(selected);
}

void TDictForm::RunEditCommand(CommandNumber number)
{
    // The command runs only on the form's own edit fields; with the focus on a button or the list
    // it is ignored.
    QWidget *focused = focusWidget();
    if (focused == NameEdit || qobject_cast<EntryTextField *>(focused))
        DoEditCommand(number, focused);
}

// Activation and closing ------------------------------------------------------------------------------

void TDictForm::FormActivate()
{
    TDocumentWindow::FormActivate();
    if (TDictDoc *doc = DictDocument()) {
        std::int64_t now = 0;
        SecondsSince1904(now);
        StampSlotActivation(doc, now);
    }
}

void TDictForm::FormDeactivate()
{
    TDocumentWindow::FormDeactivate();
}

// Settles things in a fixed order: the last command, the pending entry, saving the document, then
// the windows that depend on it, and the document itself last. Up to the save, a refusal keeps the
// window open with its text.
void TDictForm::closeEvent(QCloseEvent *event)
{
    // Done before the checks, so that the document's state is final when it is asked about saving.
    if (App)
        App->CommitLastCommand();
    TDictDoc *doc = DictDocument();
    // fClosing lets through a second close event that arrives while the document is being taken
    // down, without asking again.
    if (!doc || fClosing) {
        event->accept();
        return;
    }
    BringToFront();
    if (doc->EntryEditPending && doc->fState.isProtected) {
        // Nothing typed into a protected dictionary's form can be stored: said once, not asked.
        doc->SavePendingEntryEdit();
    } else if (doc->EntryEditPending && doc->fState.UnsavedEntryWarning) {
        // Asked only when the document wants the warning; otherwise SaveBeforeClosing meets the
        // edit still pending.
        if (AskYesNo(kSaveChangedEntry)) {
            LastError = 0;
            DoEntryCommand(*doc, kEntrySaveCommand);
            // A save the entry commands refused keeps the window and its text.
            if (doc->EntryEditPending) {
                event->ignore();
                return;
            }
        } else {
            // The answer was no: the typed text is given up, and clearing the mark keeps the save
            // below from taking it for pending.
            doc->EntryEditPending = false;
        }
    }
    if (!doc->SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    // No way back from here: the steps that follow take the document apart.
    fClosing = true;
    if (doc->IsTeamDocument() && DictToolsWindowHooks.TeamDocumentClosing.Available())
        DictToolsWindowHooks.TeamDocumentClosing(*doc);
    if (auto *dictionary = dynamic_cast<TDataDoc *>(doc)) {
        for (DictionaryInheritanceWindowApi *&window : dictionary->InheritanceWindows) {
            // The slot is emptied before the call, so that code run by CloseWindow finds no
            // pointer to a window that is going away.
            DictionaryInheritanceWindowApi *closing = window;
            window = nullptr;
            if (closing)
                closing->CloseWindow();
        }
    } else if (DictToolsWindowHooks.RequirementDocumentClosing.Available()) {
        DictToolsWindowHooks.RequirementDocumentClosing(*doc);
    }
    // Detached first, so that the document no longer calls into this form while it is being
    // deleted.
    doc->SetWindowApi(nullptr);
    if (App)
        App->DeleteDocument(this);
    else
        DropDocument();
    event->accept();
}

// Registration --------------------------------------------------------------------------------------

void RegisterDictionaryWindow()
{
    // The maker takes no parent from its caller; the new window is handed over without one.
    RegisterDocumentWindowKind(DocumentWindowKind::Dictionary, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TDictForm;
        // A window without a document means the constructor gave up, so it is deleted and the
        // caller gets null.
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}
