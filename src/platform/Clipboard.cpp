/*
 * Tells whether the system clipboard holds an image or text, and keeps text areas from pasting
 * when it names no format. The two queries ask the clipboard afresh on each call and answer false
 * where there is none. guardTextPaste puts one filter on the application, which sees events before
 * their receivers do, swallows the pastes that have nothing to insert and passes on the rest.
 */
#include "platform/Clipboard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform {

namespace {

// The result belongs to the clipboard and may become invalid when its contents change, so callers
// use it at once and do not keep it.
const QMimeData *clipboardData(QClipboard::Mode mode = QClipboard::Clipboard)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(mode) : nullptr;
}

bool isTextArea(const QObject *object)
{
    return qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QTextEdit *>(object);
}

// A clipboard that is there but names no format; no clipboard at all is safe (nothing is pasted).
bool offersNoFormat(QClipboard::Mode mode)
{
    const QMimeData *data = clipboardData(mode);
    return data && data->formats().isEmpty();
}

class PasteGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // matches covers every paste shortcut of the platform, not just Ctrl+V.
            if (!key->matches(QKeySequence::Paste) || !isTextArea(watched))
                break;
            // The text control takes Ctrl+Shift+Insert from the selection where there is one.
            const bool selection = key->key() == Qt::Key_Insert
                                   && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                   && QGuiApplication::clipboard()->supportsSelection();
            if (offersNoFormat(selection ? QClipboard::Selection : QClipboard::Clipboard)) {
                // Returning true is not enough by itself: Qt would offer an event left ignored to
                // the parent widget next.
                key->accept();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection into the text area whose viewport it is let go on.
            const auto *mouse = static_cast<const QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                break;
            // Mouse events go to the viewport, so the text area is its parent. An object without a
            // parent gives null here and its event passes on.
            const auto *area = qobject_cast<const QAbstractScrollArea *>(watched->parent());
            if (area && isTextArea(area) && area->viewport() == watched && offersNoFormat(QClipboard::Selection)) {
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool clipboardHasBitmap()
{
    const QMimeData *data = clipboardData();
    return data && data->hasImage();
}

bool clipboardHasText()
{
    const QMimeData *data = clipboardData();
    return data && data->hasText();
}

void guardTextPaste()
{
    // The application owns the guard, and the QPointer turns null when it is destroyed, so a later
    // application gets a guard of its own. A call made before there is an application does nothing
    // and can be repeated.
    static QPointer<PasteGuard> guard;
    QCoreApplication *application = QCoreApplication::instance();
    if (guard || !application)
        return;
    guard = new PasteGuard(application);
    application->installEventFilter(guard);
}

} // namespace platform
