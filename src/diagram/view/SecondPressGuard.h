#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// A press on a diagram may open a dialog at once (the properties of a line ended by it, of a shape
// double-clicked): when that press was the first of a double click, the window system hands the
// second press to whatever lies under the pointer by then, which is the new dialog, and it ticks a
// box or opens a list the user never aimed at. The guard swallows that one press (and its release)
// when it comes to another window within the double-click interval of the diagram's press; every
// later press, and every press on the diagram itself, goes through. Installed once per picture.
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

    QWidget *fPicture;
    QElapsedTimer fSincePress;
    // Listening to the whole application: from the picture's press until the interval is over or
    // the swallowed press has had its release.
    bool fListening = false;
    // Within the interval and no press swallowed yet.
    bool fGuarding = false;
    // The widget whose swallowed press still owes its release.
    QPointer<QObject> fReleaseOwed;
};
