#include "diagram/view/MouseModifierTracker.h"

#include "runtime/dialogs/InputState.h"

#include <QMouseEvent>
#include <QWidget>

void MouseModifierTracker::Install(QWidget *widget)
{
    if (!widget || widget->findChild<MouseModifierTracker *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    widget->installEventFilter(new MouseModifierTracker(widget));
}

bool MouseModifierTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers keys = mouse->modifiers();
        EventShiftDown = keys & Qt::ShiftModifier;
        EventControlDown = keys & Qt::ControlModifier;
        EventAltDown = keys & Qt::AltModifier;
        EventMetaDown = keys & Qt::MetaModifier;
        EventLeftButton = (mouse->buttons() | mouse->button()) & Qt::LeftButton;
        // A press is single until the window system says it is the second of a double click;
        // moves and releases keep what their press was.
        if (event->type() == QEvent::MouseButtonPress)
            EventDoubleClick = false;
        else if (event->type() == QEvent::MouseButtonDblClick)
            EventDoubleClick = true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
