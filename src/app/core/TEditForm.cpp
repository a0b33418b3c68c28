/*
 * Runs a plain text editor as a document window. The constructor builds the text area and pop-up
 * menu, asks App for a document of the given kind, binds it to the text area and hands it with a
 * view to SetDocument. From then on Memo's signals drive the document: edits raise its change
 * count, and edits, caret moves and key releases refresh its title. Menu items carry a command
 * number and go through FrameForm. The handlers check for a missing document, since the
 * constructor can end without one.
 */
#include "app/core/TEditForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/core/TCodeDoc.h"
#include "app/options/AppOptions.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditControls.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// The numbers must match the main menu's: PopupMenu1Popup enables an item only if FrameForm finds
// an enabled main item with the same number.
constexpr EditPopupItem kPopupItems[] = {
    {"CutCmd", "Cu&t", kCutCmd, "Ctrl+X"},
    {"CopyCmd", "&Copy", kCopyCmd, "Ctrl+C"},
    {"PasteCmd", "&Paste", kPasteCmd, "Ctrl+V"},
    {"SelectAllCmd", "Select &All", kSelectAllCmd, nullptr},
    {"RequirementShowRequirementsCmd", "Show &Requirements...", 888, nullptr},
};

} // namespace

TEditForm::TEditForm(std::int16_t kind, QWidget *parent) : TEditForm(kind, kPopupItems, parent) {}

TEditForm::TEditForm(std::int16_t kind, std::span<const EditPopupItem> popupItems, QWidget *parent)
    : TDocumentWindow(parent)
{
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(TextKindCaption(kind));
    Image()->hide();

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setTabChangesFocus(false);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo->installEventFilter(this);
    Memo->viewport()->setCursor(Qt::IBeamCursor);
    layout()->addWidget(Memo);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const EditPopupItem &entry : popupItems) {
        if (entry.number == 0) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction *item = PopupMenu1->addAction(QString::fromLatin1(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.objectName));
        item->setData(int(entry.number));
        if (entry.shortcut)
            item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        connect(item, &QAction::triggered, this, [item] {
            if (FrameForm)
                FrameForm->CommandClick(item);
        });
    }

    // FormCreate: the document comes from the factory.
    std::unique_ptr<TDocument> made = App ? App->DoMakeDocument(nullptr, kind) : nullptr;
    // If App is missing or the factory returns something other than a TCodeDoc, the window stays
    // without a document, and whatever was made is freed when the constructor ends.
    if (auto *document = dynamic_cast<TCodeDoc *>(made.get())) {
        // DoMakeViews runs before SetDocument, so the memo and the window are filled in here
        // first.
        document->fMemo = Memo;
        document->fMainForm = this;
        std::unique_ptr<TView> view(document->DoMakeViews());
        if (!view)
            view = std::make_unique<TView>(document, Memo);
        SetDocument(std::move(made), std::move(view));
    }
    SetRichEditTabs(Memo);
    if (AppOptions) {
        if (kind == 71 || kind == 72)
            SetRichEditFont(Memo, AppOptions->CodeTextSize, AppOptions->CodeTextFont);
        else
            SetRichEditFont(Memo, AppOptions->ReportTextSize, AppOptions->ReportTextFont);
    }

    if (TCodeDoc *document = CodeDocument())
        document->StuffTitle();

    // Connected last, so that setting the tabs and font above cannot reach MemoChange and count as
    // an edit.
    connect(Memo, &QPlainTextEdit::textChanged, this, &TEditForm::MemoChange);
    connect(Memo, &QPlainTextEdit::selectionChanged, this, &TEditForm::MemoSelectionChange);
    // The title shows the caret's line, which moves without any selection too.
    connect(Memo, &QPlainTextEdit::cursorPositionChanged, this, &TEditForm::MemoSelectionChange);
    connect(Memo, &QWidget::customContextMenuRequested, this, &TEditForm::PopupMenu1Popup);
}

TEditForm::~TEditForm() = default;

TCodeDoc *TEditForm::CodeDocument() const
{
    // The unchecked cast relies on the window holding a TCodeDoc, which the constructor's
    // dynamic_cast ensures for the one it installs; a null document stays null.
    return static_cast<TCodeDoc *>(Document());
}

void TEditForm::FormActivate()
{
    TDocumentWindow::FormActivate();
}

void TEditForm::FormDeactivate()
{
    TDocumentWindow::FormDeactivate();
}

void TEditForm::MemoChange()
{
    TCodeDoc *document = CodeDocument();
    if (!document || document->fIgnorTabChanges)
        return;
    document->BumpChangeCount();
    document->StuffTitle();
}

void TEditForm::MemoKeyUp(int key)
{
    TCodeDoc *document = CodeDocument();
    if (!document)
        return;
    document->StuffTitle();
    if (key == Qt::Key_F3 && !document->FindSame()) {
        const std::string text = AppOptions ? AppOptions->FindEdit : std::string();
        CustomMessage = "Search string '" + text + "' not found.";
        LastError = kCustomMessage;
        ShowLastInfo();
    }
    // Reapplying the tabs can make the text area signal a change. The flag makes MemoChange ignore
    // it; otherwise releasing an arrow key could count as an edit.
    document->fIgnorTabChanges = true;
    ReapplyRichEditTabs(Memo);
    document->fIgnorTabChanges = false;
}

void TEditForm::MemoSelectionChange()
{
    if (TCodeDoc *document = CodeDocument())
        document->StuffTitle();
}

void TEditForm::PopupMenu1Popup(const QPoint &at)
{
    if (FrameForm) {
        // MenuClick recomputes the main menu's enabled states, so the pop-up copies current ones.
        FrameForm->MenuClick();
        for (QAction *item : PopupMenu1->actions()) {
            const QAction *main = FrameForm->MenuItemForCommand(CommandNumber(item->data().toInt()));
            item->setEnabled(main && main->isEnabled());
        }
    }
    PopupMenu1->popup(Memo->viewport()->mapToGlobal(at));
}

bool TEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A held key can repeat its release events; only the final one is handled. Returning false
        // lets the text area see the event as well.
        if (!key->isAutoRepeat())
            MemoKeyUp(key->key());
        return false;
    }
    return TDocumentWindow::eventFilter(watched, event);
}

void TEditForm::closeEvent(QCloseEvent *event)
{
    if (App)
        App->CommitLastCommand();
    if (FrameForm)
        FrameForm->BringToFront(this);
    TCodeDoc *document = CodeDocument();
    // A false answer keeps the window open with its document. DeleteDocument is reached only once
    // closing is settled, and the document pointer is not used after it.
    if (document && !document->SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    if (App && document)
        App->DeleteDocument(this);
    event->accept();
}
