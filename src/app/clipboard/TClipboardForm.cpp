#include "app/clipboard/TClipboardForm.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/ToolWindowServices.h"
#include "app/core/ToolWindows.h"
#include "runtime/text/CharBlockControls.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "runtime/draw/DrawingState.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QTextEdit>

namespace {

constexpr int kMemoLimit = 1000000;

std::function<bool()> &activeQuery()
{
    static std::function<bool()> query = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    return query;
}

// The window's text with the one line break that an editor adds at the end dropped.
QString withoutFinalLineBreak(const QString &text)
{
    for (const QString &ending : {QStringLiteral("\r\n"), QStringLiteral("\n")})
        if (text.size() > ending.size() && text.endsWith(ending))
            return text.left(text.size() - ending.size());
    return text;
}

} // namespace

TClipboardForm::TClipboardForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ClipboardForm"));
    setWindowTitle(QStringLiteral("Clipboard"));

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    Image = new QLabel;
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidget(Image);

    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAcceptRichText(false);
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox, 0, 0);
    layout->addWidget(Memo, 0, 0);
    Memo->raise();

    // A blank page, or the picture another program left on the clipboard.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QImage start;
    if (data && data->hasImage())
        start = qvariant_cast<QImage>(data->imageData());
    if (start.isNull()) {
        start = QImage(kDefaultPageWidth, kDefaultPageHeight, QImage::Format_RGB32);
        start.fill(Qt::white);
    }
    fPicture.setPicture(start);
    Image->setPixmap(QPixmap::fromImage(start));
    Image->adjustSize();

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++fClipboardChanges; });
    resize(400, 300);
}

void TClipboardForm::ShowPicture()
{
    Memo->hide();
    Image->setPixmap(QPixmap::fromImage(fPicture.picture()));
    Image->adjustSize();
}

void TClipboardForm::ShowMemo()
{
    Memo->show();
    Memo->raise();
}

bool TClipboardForm::RefreshFromClipboard()
{
    if (fChangesSeen == fClipboardChanges)
        return false;
    fChangesSeen = fClipboardChanges;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    // A picture another program copied is shown as soon as it is there, like its text. (Our own
    // copy's picture comes back unchanged and changes nothing.)
    if (data && data->hasImage() && !data->hasText()) {
        const bool wasMemo = !Memo->isHidden();
        const QImage before = fPicture.picture();
        TakeClipboardPicture();
        return wasMemo || fPicture.picture().cacheKey() != before.cacheKey();
    }
    if (!data || !data->hasText())
        return false;
    QString outside = data->text();
    outside.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The window holds the first part of a longer text; the clipboard keeps it whole.
    const QString kept = outside.left(kMemoLimit);
    const QString shown = DocumentPlainText(Memo->document());
    if (kept == shown || kept == withoutFinalLineBreak(shown))
        return false;

    showOutsideText(outside);

    // The next paste takes the outside text, not the diagrams' private clipboard.
    DropPrivateClipboard();
    return true;
}

void TClipboardForm::showOutsideText(const QString &outside)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The window holds the first part of a longer text; the clipboard keeps it whole.
    const QString kept = outside.left(kMemoLimit);
    ShowMemo();
    Memo->setReadOnly(false);
    Memo->clear();
    QFont font(QStringLiteral("Courier New"), 8);
    Memo->setCurrentFont(font);
    Memo->document()->setDefaultFont(font);
    Memo->setTextColor(Qt::black);
    Memo->setPlainText(kept);
    SetRichEditTabs(Memo);
    Memo->setReadOnly(true);
    // The text goes back as plain text, so a paste anywhere gets it without formatting.
    clipboard->setText(kept.size() < outside.size() ? outside : DocumentPlainText(Memo->document()));
    fChangesSeen = fClipboardChanges;
    QTextCursor cursor = Memo->textCursor();
    cursor.clearSelection();
    Memo->setTextCursor(cursor);
}

void TClipboardForm::TakeSystemClipboard()
{
    fChangesSeen = fClipboardChanges;
    if (TakeClipboardPicture())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) {
        QString outside = data->text();
        outside.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString shown = DocumentPlainText(Memo->document());
        const QString kept = outside.left(kMemoLimit);
        if (kept == shown || kept == withoutFinalLineBreak(shown))
            ShowMemo();
        else
            showOutsideText(outside);
        return;
    }
    Memo->hide();
    QImage white = fPicture.picture();
    if (white.isNull())
        white = QImage(kDefaultPageWidth, kDefaultPageHeight, QImage::Format_RGB32);
    white = white.convertToFormat(QImage::Format_RGB32);
    white.fill(Qt::white);
    fPicture.setPicture(white);
    ShowPicture();
}

bool TClipboardForm::TakeClipboardPicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return false;
    const QImage outside = qvariant_cast<QImage>(data->imageData());
    if (outside.isNull())
        return false;
    const QImage &mine = fPicture.picture();
    // Our own copy comes back as the picture it was drawn from: keep the one drawn (its format).
    if (mine.size() != outside.size()
        || mine.convertToFormat(QImage::Format_RGB32) != outside.convertToFormat(QImage::Format_RGB32))
        fPicture.setPicture(outside);
    ShowPicture();
    return true;
}

void TClipboardForm::closeEvent(QCloseEvent *event)
{
    event->ignore();
    HideToolWindow(this);
}

bool TClipboardForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && FrameForm)
        FrameForm->SetupSpeedBtns();
    return QWidget::event(event);
}

void RefreshClipboardWindow()
{
    auto *form = qobject_cast<TClipboardForm *>(ClipboardWindow.data());
    if (!form || !AppOptions || !activeQuery()())
        return;
    form->RefreshFromClipboard();
}

void SetApplicationActiveQuery(std::function<bool()> query)
{
    activeQuery() = query ? std::move(query)
                          : [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
}

void InstallClipboardWindow()
{
    ToolWindowHooks.MakeClipboardWindow.Register([](QWidget *owner) -> QWidget * {
        auto *form = new TClipboardForm(owner);
        // Made when first asked for, it shows what the clipboard holds now, as it would had it
        // been there when the program became active.
        if (AppOptions && activeQuery()())
            form->TakeSystemClipboard();
        return form;
    });
    Hooks.RefreshClipboardWindow.Register(RefreshClipboardWindow);
    DialogServices &services = DialogHooks;
    services.clipboardWindowEdit.Register([]() -> QTextEdit * {
        auto *form = qobject_cast<TClipboardForm *>(MakeToolWindow(ToolWindowKind::Clipboard));
        return form ? form->Memo : nullptr;
    });
    services.dropPrivateClipboard.Register(DropPrivateClipboard);
    Hooks.ApplicationActivated.Register(ClipboardApplicationActivated);
}

void ShowCopiedPicture()
{
    if (auto *form = qobject_cast<TClipboardForm *>(ClipboardWindow.data()); form && AppOptions)
        form->TakeSystemClipboard();
    DropPrivateClipboard();
}

void ClipboardApplicationActivated()
{
    if (auto *form = qobject_cast<TClipboardForm *>(ClipboardWindow.data()); form && AppOptions)
        form->TakeSystemClipboard();
    // What another program put on the clipboard is what the next paste takes.
    DropPrivateClipboard();
    if (ProgressDlg)
        ProgressDlg->show();
}
