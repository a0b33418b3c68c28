#include "runtime/dialogs/InputGuards.h"

#include "platform/Clipboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The cell editor holding `focus` (the editor itself or a part of it), and its grid.
QWidget *cellEditorOf(QWidget *focus, QAbstractItemView *&view)
{
    for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *viewport = w->parentWidget();
        auto *grid = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
        if (grid && grid->viewport() == viewport) {
            view = grid;
            return w;
        }
    }
    return nullptr;
}

// The window whose cell editor an event on `watched` concerns: a popup menu or list works for the
// window that is active under it.
QWidget *windowOf(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || (window->windowType() == Qt::Popup))
        return QApplication::activeWindow();
    return window;
}

// Hands the text of the window's open cell editor to its grid; the editor stays open. A press on
// the editor itself is the user working in it.
void commitCellEditor(QWidget *window, QObject *pressed = nullptr)
{
    QAbstractItemView *view = nullptr;
    QWidget *editor = window ? cellEditorOf(window->focusWidget(), view) : nullptr;
    // An editor the grid has closed is hidden until it goes.
    if (!editor || !editor->isVisible())
        return;
    if (auto *target = qobject_cast<QWidget *>(pressed); target && (target == editor || editor->isAncestorOf(target)))
        return;
    // The grid finds the cell of the editor; an editor it no longer knows changes nothing.
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
}

class CellEditorCommit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched->isWidgetType())
                commitCellEditor(windowOf(watched), watched);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched->isWidgetType())
                commitCellEditor(windowOf(watched));
            break;
        }
        case QEvent::Shortcut:
            commitCellEditor(windowOf(watched));
            break;
        case QEvent::Close:
            // A window, or a document window inside the main one, with the editor in it.
            if (watched->isWidgetType()) {
                auto *closing = static_cast<QWidget *>(watched);
                QWidget *focus = closing->window()->focusWidget();
                if (focus && (closing->isWindow() || closing->isAncestorOf(focus)))
                    commitCellEditor(closing->window());
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallInputGuards()
{
    platform::guardTextPaste();
    static QPointer<CellEditorCommit> commit;
    QCoreApplication *application = QCoreApplication::instance();
    if (commit || !application)
        return;
    commit = new CellEditorCommit(application);
    application->installEventFilter(commit);
}
