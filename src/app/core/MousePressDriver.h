#pragma once

#include "runtime/records/QvTypes.h"

#include <QObject>
#include <QTimer>
#include <optional>

class TView;

// The mouse side of a diagram window. A press commits the last command, then waits the drag
// sensitivity (in 100 ms steps) before the view sees it, so that a quick drag starts from where
// the button went down. The wait is a timer, never a sleep: moves that arrive during it are held
// and a release ends the wait early. Afterwards moves track and the release completes the
// command the view posted.
class MousePressDriver : public QObject {
    Q_OBJECT
public:
    explicit MousePressDriver(TView *view, QObject *parent = nullptr);

    void Press(SPoint point);
    void Move(SPoint point);
    void Release(SPoint point);

    bool PressPending() const { return fPending; }
    int WaitMilliseconds() const;

private:
    void deliverPress();

    TView *fView;
    QTimer fWait;
    SPoint fPressPoint;
    std::optional<SPoint> fHeldMove;
    bool fPending = false;
    bool fDown = false;
};
