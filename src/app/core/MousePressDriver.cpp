#include "app/core/MousePressDriver.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TView.h"
#include "app/options/AppOptions.h"

MousePressDriver::MousePressDriver(TView *view, QObject *parent) : QObject(parent), fView(view)
{
    fWait.setSingleShot(true);
    connect(&fWait, &QTimer::timeout, this, &MousePressDriver::deliverPress);
}

int MousePressDriver::WaitMilliseconds() const
{
    return std::max(0, int(Options().MouseDragSensitivity)) * 100;
}

void MousePressDriver::Press(SPoint point)
{
    if (App)
        App->CommitLastCommand();
    fDown = true;
    fPending = true;
    fPressPoint = point;
    fHeldMove.reset();
    fWait.start(WaitMilliseconds());
}

void MousePressDriver::deliverPress()
{
    fWait.stop();
    if (!fPending)
        return;
    fPending = false;
    LastMousePoint = fPressPoint;
    if (fView)
        fView->DoMouseCommand(fPressPoint);
    if (fHeldMove && App) {
        LastMousePoint = *fHeldMove;
        App->TrackCommand(*fHeldMove);
    }
    fHeldMove.reset();
}

void MousePressDriver::Move(SPoint point)
{
    if (!fDown)
        return;
    if (fPending) {
        fHeldMove = point;
        return;
    }
    LastMousePoint = point;
    if (App)
        App->TrackCommand(point);
}

void MousePressDriver::Release(SPoint point)
{
    if (!fDown)
        return;
    if (fPending) {
        const bool dragged = fHeldMove.has_value();
        deliverPress();
        // A drag quicker than the wait: the held move was the command's press step, so the
        // release point is tracked as its move, or the command would take the drag for a click.
        if (dragged && App) {
            LastMousePoint = point;
            App->TrackCommand(point);
        }
    }
    fDown = false;
    LastMousePoint = point;
    if (App)
        App->CompleteCommand(point);
}
