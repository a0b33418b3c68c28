#include "diagram/commands/MouseModifierTracker.h"

#include "runtime/InputState.h"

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
        EventLeftButton = (mouse->buttons() | mouse->button()) & Qt::LeftButton;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
