#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;
class QMouseEvent;

// A press on a diagram may open a dialog at once (the properties of a line ended by it, of a shape
// double-clicked): when that press was the first of a double click, the window system hands the
// rest of the double click to whatever lies under the pointer by then, which is the new dialog
// (every line dialog opens centred on the pointer), and it ticks a box, picks a list row or takes
// the keyboard focus the user never aimed at. The guard swallows the rest of that double click on
// another window: its press (as Qt delivers it, a plain press or a double-click event, and on the
// window before its widgets see it, so that not even the focus moves) and the release that ends it.
// The interval is judged by the events' own times, so a dialog that is slow to open does not let
// the queued second press through. Every later press, and every press on the diagram itself,
// goes through. Installed once per picture.
class SecondPressGuard : public QObject {
    Q_OBJECT
public:
    explicit SecondPressGuard(QWidget *picture);

    // Installs a guard on the picture unless it has one.
    static void Install(QWidget *picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listen(bool on);
    void stopGuarding();
    // Whether a press came within the double-click interval of the picture's press.
    bool withinInterval(const QMouseEvent &press) const;
    bool pictureWindow(const QObject *watched) const;

    QWidget *fPicture;
    QElapsedTimer fSincePress;
    // The window system's time of the picture's press; 0 for a press made by the program.
    quint64 fPressTime = 0;
    // Listening to the whole application: from the picture's press until the interval is over or
    // the swallowed double click has had its release.
    bool fListening = false;
    // Within the interval and no press swallowed yet.
    bool fGuarding = false;
    // The window or widget whose swallowed press still owes its release; a window also loses the
    // double-click event that follows its press.
    QPointer<QObject> fReleaseOwed;
};
