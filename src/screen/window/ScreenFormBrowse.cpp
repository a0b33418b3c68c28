// The screen window's part in browse mode: the tool switch, its controls and the keys and pointer
// moves it passes on to the running prototype.

#include "screen/window/TScreenForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TCodeDoc.h"
#include "app/services/AppHooks.h"
#include "diagram/view/DiagramWidget.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "scripting/tags/BrowseMediaControls.h"
#include "screen/view/TScreenView.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace ScreenFormBrowseFile {

// Inside an MDI area the position and maximised state belong to the QMdiSubWindow around the form,
// so that is the widget to move; a form with no such parent is its own frame.
QWidget *frameOf(QWidget *form)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        return sub;
    return form;
}

} // namespace ScreenFormBrowseFile

// Acts only on a real change: the tool is compared with whether a browser is running, so choosing
// Browse twice, or going from Text to Shape, returns before the redraw at the end.
void TScreenForm::SwitchBrowseMode(std::uint16_t tool)
{
    TScreenDoc *document = ScreenDocument();
    TScreenView *view = ScreenView();
    if (!document || !view)
        return;
    const bool browsing = fBrowser && fBrowser->Running();
    if (tool == ScreenTool::Browse && !browsing) {
        // Replaces any browser that is no longer running. It is made before the name check because
        // the check is the browser's own method.
        fBrowser = std::make_unique<ScreenBrowser>(*document, *view, this);
        const ScreenSettingBlock &settings = document->Settings;
        // Either setting turns the check off: with PresentScriptDuringBrowse on, checked is false
        // and Enter is reached even if CheckUniqueNames would have refused.
        const bool checked = !settings.On(ScreenSettingBlock::BrowseWithoutScript)
                             && !settings.On(ScreenSettingBlock::PresentScriptDuringBrowse);
        // A refusal comes before Enter, so the browser can simply be dropped without a Leave.
        if (checked && !fBrowser->CheckUniqueNames()) {
            fBrowser.reset();
            return;
        }
        view->DeselectAll();
        fBrowser->Enter();
    } else if (tool != ScreenTool::Browse && browsing) {
        leaveBrowseMode();
    } else {
        return;
    }
    view->DeselectAll();
    view->ForceRedraw();
}

// Does nothing without a browser. Leave has to run while fBrowser still holds the object. Mouse
// tracking, switched on in MaximiseForBrowse, goes off again so that the picture stops getting
// moves with no button down.
void TScreenForm::leaveBrowseMode()
{
    if (!fBrowser)
        return;
    fBrowser->Leave();
    fBrowser.reset();
    Diagram()->Picture()->setMouseTracking(false);
}

void TScreenForm::ClickSelectionArrow()
{
    // The tool changes at once, but the end of browse mode is posted with a zero timer. Destroying
    // the browser here would pull it away from under its own running method. With this window as
    // the timer's context, the call is dropped if the window goes first.
    SelectTool(ScreenTool::Selection);
    // The browser may be the caller (its timer saw the keys): it ends once the call is over.
    QTimer::singleShot(0, this, [this] {
        // Asked again because browse mode can end between the posting and this call, for instance
        // through closeEvent.
        if (fBrowser && fBrowser->Running()) {
            leaveBrowseMode();
            if (TScreenView *view = ScreenView()) {
                view->DeselectAll();
                view->ForceRedraw();
            }
        }
    });
}

// Browse mode ends before the base sees the event, so it is over even if the base then refuses to
// close the window.
void TScreenForm::closeEvent(QCloseEvent *event)
{
    if (fBrowser && fBrowser->Running()) {
        SelectTool(ScreenTool::Selection);
        leaveBrowseMode();
    }
    TDiagramKindForm::closeEvent(event);
}

// Window and Table of Contents -------------------------------------------------------------------------------

void TScreenForm::MaximiseForBrowse()
{
    QWidget *frame = ScreenFormBrowseFile::frameOf(this);
    if (TScreenDoc *document = ScreenDocument()) {
        // Must be read before showMaximized, which changes the geometry. The order is top, left,
        // width, height: a frame at x 40, y 25 of 600 by 400 is stored as {25, 40, 600, 400}.
        const QRect r = frame->geometry();
        document->SavedWindowRect = {r.top(), r.left(), r.width(), r.height()};
    }
    frame->showMaximized();
    // Without tracking Qt sends moves only while a button is down, and browseEvent passes on just
    // those with none.
    Diagram()->Picture()->setMouseTracking(true);
}

void TScreenForm::RestoreAfterBrowse()
{
    QWidget *frame = ScreenFormBrowseFile::frameOf(this);
    // The frame leaves the maximised state first, so that the rectangle set below becomes its
    // normal geometry.
    frame->showNormal();
    if (TScreenDoc *document = ScreenDocument()) {
        const TScreenDoc::WindowRect &r = document->SavedWindowRect;
        // A rectangle without width or height is not applied; the frame then stays where
        // showNormal put it.
        if (r.Width > 0 && r.Height > 0)
            frame->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
}

void TScreenForm::SetContentsBrowseState(bool on)
{
    PackageList().SetBrowseState(on);
}

void TScreenForm::ShowBrowseNote(const std::string &note)
{
    PackageList().SetBrowseNote(note);
}

// The edit box ------------------------------------------------------------------------------------------------

void TScreenForm::ShowEditBox(const SRect &box, const std::string &text)
{
    TScreenView *view = ScreenView();
    if (!view)
        return;
    // Made on first use and reused afterwards. The picture is its Qt parent and deletes it, and
    // the event filter brings its keys to browseEvent.
    if (!fBrowseEdit) {
        fBrowseEdit = new QLineEdit(Diagram()->Picture());
        fBrowseEdit->setObjectName(QStringLiteral("BrowseEditBox"));
        fBrowseEdit->setFrame(false);
        fBrowseEdit->installEventFilter(this);
    }
    fBrowseEdit->setGeometry(view->DiagramToImage(box));
    fBrowseEdit->setText(platform::fromCp1252(text));
    // HideEditBox disables the box, and Qt gives no focus to a disabled widget, so enabling comes
    // before setFocus. Selecting everything lets the first typed character replace the old text.
    fBrowseEdit->setEnabled(true);
    fBrowseEdit->show();
    fBrowseEdit->setFocus();
    fBrowseEdit->selectAll();
}

void TScreenForm::HideEditBox()
{
    if (!fBrowseEdit)
        return;
    // The box is hidden, not deleted, so EditBoxText still returns its last text.
    fBrowseEdit->hide();
    fBrowseEdit->setEnabled(false);
}

bool TScreenForm::EditBoxVisible() const
{
    // Visibility is asked relative to the picture, so a shown box counts as visible even while the
    // window itself is hidden.
    return fBrowseEdit && fBrowseEdit->isVisibleTo(Diagram()->Picture());
}

std::string TScreenForm::EditBoxText() const
{
    return fBrowseEdit ? platform::toCp1252(fBrowseEdit->text()) : std::string();
}

bool TScreenForm::IsActiveWindow() const
{
    // Without a main frame there is no other window to compare with, and this one counts as
    // active.
    return !FrameForm || FrameForm->ActiveDocumentWindow() == this;
}

bool TScreenForm::QuitKeysHeld() const
{
    // Asks the system for the keys held now instead of those of the last event, so the answer also
    // holds when a timer asks.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return held.testFlag(Qt::MetaModifier) && held.testFlag(Qt::ShiftModifier);
}

void TScreenForm::PresentScript(const platform::FilePath &path, const std::string &text)
{
    if (!App || !Hooks.NewChild.Available())
        return;
    // The hook's call hands back no document here, so the new one is found by comparison: with A
    // and B listed before and A, B and C after, only C passes the search below.
    const std::vector<TDocument *> before = App->fDocumentList;
    Hooks.NewChild("NewTextCmd");
    for (TDocument *document : App->fDocumentList) {
        if (std::find(before.begin(), before.end(), document) != before.end())
            continue;
        auto *textDocument = dynamic_cast<TCodeDoc *>(document);
        if (!textDocument || !textDocument->fMemo)
            continue;
        // Carriage returns become line feeds for the editor: "a\rb" turns into "a\nb".
        std::string lines = text;
        std::replace(lines.begin(), lines.end(), '\r', '\n');
        textDocument->fMemo->setPlainText(platform::fromCp1252(lines));
        textDocument->fMemo->setReadOnly(true);
        textDocument->fReadOnly = true;
        textDocument->fFilename = path;
        return;
    }
}

QWidget *TScreenForm::MediaHost() const
{
    return Diagram()->Picture();
}

bool TScreenForm::ShowWebPage(const SRect &area, const std::string &path)
{
    TScreenView *view = ScreenView();
    QWidget *host = MediaHost();
    if (!view || !host)
        return false;
    // An address is text; any other page is a file the organizer records.
    const QString address = path.rfind("http", 0) == 0
                                ? platform::fromCp1252(path)
                                : platform::localPath(platform::FilePath::fromRecorded(path).toQString());
    // What the page would hand the desktop is asked about for this document, as its %%URL is.
    const TScreenDoc *document = ScreenDocument();
    const QString documentPath = document && !document->fFilename.empty()
                                     ? platform::localPath(document->fFilename.toQString())
                                     : QString();
    // True only when a page widget came back; a missing view or host already returned false above.
    return ShowBrowseWebPage(host, view->DiagramToImage(area), address, documentPath) != nullptr;
}

bool TScreenForm::PlayVideo(const SRect &area, const platform::FilePath &path)
{
    TScreenView *view = ScreenView();
    QWidget *host = MediaHost();
    if (!view || !host)
        return false;
    // The host's current player is reused if it plays video. One made for sound is given up and
    // replaced, as the kind is fixed when the player is constructed.
    BrowseMediaPlayer *player = BrowseMediaPlayer::Current(host);
    if (player && !player->IsVideo()) {
        player->Forget();
        player = nullptr;
    }
    if (!player)
        player = new BrowseMediaPlayer(host, true);
    player->SetFile(platform::localPath(path.toQString()));
    player->PlaceVideo(view->DiagramToImage(area));
    // The organizer's video plays again whenever it ends, until browse mode leaves it.
    player->Play(true);
    // Says only that view and host were there; whether the file could be played is not reported.
    return true;
}

void TScreenForm::HideMediaControls()
{
    QWidget *host = MediaHost();
    if (BrowseMediaPlayer *player = BrowseMediaPlayer::Current(host))
        player->Forget();
    HideBrowseWebPage(host);
}

void TScreenForm::RefreshNow()
{
    // repaint draws before it returns, where update would wait for the event loop.
    Diagram()->Picture()->repaint();
}

// Keys and the pointer -----------------------------------------------------------------------------------------

bool TScreenForm::browseEvent(QObject *watched, QEvent *event)
{
    // Uses fBrowser without a test, so it may be called only while browsing, as eventFilter does.
    // True swallows the event; false lets the base filter have it.
    TScreenView *view = ScreenView();
    if (!view)
        return false;
    if (watched == Diagram()->Picture() && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() == Qt::NoButton)
            fBrowser->MouseMove(view->ImageToDiagram(move->position().toPoint()));
        return false;
    }
    const bool diagram = watched == Diagram() || watched == Diagram()->Picture();
    // The release of Tab toggles the selection arrow in edit mode; while browsing Tab is the
    // prototype's.
    if (diagram && event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == fBrowseEdit) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fBrowser->EditBoxEntered();
            return true;
        }
        // Taking Tab here keeps Qt from moving the focus out of the box. Keys not named in this
        // block return false and edit the text as usual.
        if (key == Qt::Key_Tab || key == Qt::Key_Home) {
            fBrowser->Tab();
            return true;
        }
        return false;
    }
    if (diagram && key == Qt::Key_Tab) {
        fBrowser->Tab();
        return true;
    }
    return false;
}
