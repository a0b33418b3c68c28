#pragma once

#include "help/storage/HelpCodecs.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HelpDocument;

// The help program's one second thread: it decodes the pictures a document marks for background
// loading, one after the other with a pause before each, while the window is in use. Until a
// picture's slot is set the drawing shows the "PICTURELOADING" placeholder (PictureToDraw).
//
// The thread never touches the document. When it starts, the window's thread hands it a copy of
// each marked picture's pixel string; the thread decodes a QImage from the copy and hands it back.
// The loader, living on the window's thread, then sets the slot and replaces the stored pixel string
// by its expanded form, but only when the slot is still empty and the stored string is still the
// one copied (the image library may have changed the picture meanwhile). A picture that cannot be
// decoded is marked damaged and the document read in part, so no automatic save passes over it.
//
// terminateAndWait() wakes the thread from its pause at once: the pause is a wait on a condition,
// not a sleep. The window calls it before it closes and before another document is read.
class HelpPictureLoader : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPause{100};

    explicit HelpPictureLoader(QObject *parent = nullptr);
    ~HelpPictureLoader() override;

    // Stops a loader still running, then starts one for the pictures of `doc` marked for background
    // loading that have no picture yet. `doc` must outlive the loader or the next start.
    void start(HelpDocument &doc, std::chrono::milliseconds pause = kPause);
    void terminateAndWait();

    // True from start until the thread has gone through every picture or was told to end.
    bool running() const { return m_running.load(); }
    // The number of the picture the thread is working on (0 before the first).
    int currentNumber() const { return m_current.load(); }

signals:
    // The picture's slot was set; its drawing can be refreshed.
    void pictureLoaded(int number);
    // The picture could not be decoded; `why` says why, and the document is marked read in part.
    void pictureDamaged(int number, const QString &why);
    // The thread went through every picture.
    void finished();

private:
    struct Job {
        int number = 0;
        int width = 0;
        int height = 0;
        std::string pixels;
    };
    void run(std::vector<Job> jobs, std::chrono::milliseconds pause, int generation);
    void deliver(int generation, int number, const std::string &copied, std::string expanded, QImage picture,
                 tbnl::PixelStringFault fault);

    HelpDocument *m_doc = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_terminate = false;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_current{0};
    int m_generation = 0; // results of an earlier start are dropped
};
