#pragma once

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"

#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "quorvane/wiring/ProgramWiring.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <memory>

// The wired program as a user starts it: a fresh framework, the first start's questions turned
// down, the frame shown at 1000 × 760 after its first idle tick (its own timer stopped, so that a
// test drives the idle work).
inline std::unique_ptr<TFrameForm> StartWiredProgram()
{
    apptest::ResetFramework();
    AppOptions.reset();
    ResetDocumentSlots();
    FirstStartQuestionsTurnedDown firstStart;
    WireProgramServices();
    auto frame = std::make_unique<TFrameForm>();
    frame->Timer1()->stop();
    WireProgramCommands();
    frame->resize(1000, 760);
    frame->show();
    frame->DoIdle();
    QCoreApplication::processEvents();
    return frame;
}

// Closes every window of the program, then the program, and resets what the start set up.
inline void CloseWiredProgram(std::unique_ptr<TFrameForm> &frame)
{
    if (frame) {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
    }
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetDocumentSlots();
    apptest::ResetFramework();
    AppOptions.reset();
}

// The menu item at a path of captions ("Report", "List", "Diagrams..."; accelerators left out, a
// caption ending in "*" matches the captions holding what comes before it), each menu set up as it
// is when the user opens it. Null when a caption is not there.
inline QAction *MenuItemAtPath(TFrameForm &frame, const QStringList &path)
{
    frame.MenuClick();
    QList<QAction *> actions = frame.menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &caption : path) {
        found = nullptr;
        for (QAction *action : actions) {
            const QString text = action->text().remove(QLatin1Char('&'));
            if (caption.endsWith(QLatin1Char('*')) ? text.contains(caption.chopped(1)) : text == caption)
                found = action;
        }
        if (!found)
            return nullptr;
        if (found->menu())
            emit found->menu()->aboutToShow();
        actions = found->menu() ? found->menu()->actions() : QList<QAction *>{};
    }
    return found;
}
