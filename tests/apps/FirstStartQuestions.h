#pragma once

#include "AppTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <vector>

// While the wired program is set up: its boxes are recorded, and the dialogs a first start asks
// (how to show web pages, a new class model's notation) are turned down as they come, as
// questions of no concern to the test.
class FirstStartQuestionsTurnedDown {
public:
    FirstStartQuestionsTurnedDown()
    {
        QObject::connect(&fCloser, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        fCloser.start(5);
    }

    // The boxes shown meanwhile.
    const std::vector<BoxRequest> &seen() const { return fBoxes.seen; }

private:
    apptest::BoxRecorder fBoxes;
    QTimer fCloser;
};
