/*
 * Decodes pictures on a second thread and puts the results into the document from the thread this
 * object lives on. start() copies the marked pixel strings into jobs, run() decodes them and posts
 * one deliver() call for each, and deliver() writes to the document. m_generation is changed and
 * compared only on the object's thread; its value travels with each posted call, so that results
 * of a stopped run can be told apart. m_mutex guards m_terminate alone.
 */
#include "help/storage/HelpPictureLoader.h"

#include "help/model/HelpDocument.h"

#include <QMetaObject>

HelpPictureLoader::HelpPictureLoader(QObject *parent) : QObject(parent) {}

HelpPictureLoader::~HelpPictureLoader()
{
    // Destroying a std::thread that is still joinable ends the program, so it is joined first.
    terminateAndWait();
}

void HelpPictureLoader::start(HelpDocument &doc, std::chrono::milliseconds pause)
{
    terminateAndWait();
    m_doc = &doc;
    std::vector<Job> jobs;
    for (int n = 1; n <= kMaxImages; ++n)
        if (doc.ImageBackgroundLoad[n] && doc.ImageBitmaps[n].isNull() && !doc.ImageDamaged[n]
            && !doc.ImagePixelStringArray[n].empty())
            jobs.push_back(Job{n, doc.ImageWidths[n], doc.ImageHeights[n], doc.ImagePixelStringArray[n]});
    {
        // terminateAndWait() above left the flag set; unless cleared before the thread starts, the
        // first wait in run() would end it at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_terminate = false;
    }
    m_current = 0;
    m_running = true;
    // The first start makes this 2 (terminateAndWait() made it 1). A later stop makes it 3, and
    // calls stamped 2 are dropped.
    const int generation = ++m_generation;
    m_thread = std::thread(
        [this, jobs = std::move(jobs), pause, generation]() mutable { run(std::move(jobs), pause, generation); });
}

void HelpPictureLoader::terminateAndWait()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_terminate = true;
    }
    m_wake.notify_all();
    // The flag is read only during a pause, so this waits for a decode already under way.
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
    // Whatever the thread handed over and the window's thread has not taken yet belongs to the
    // document it was started for; it is dropped.
    ++m_generation;
}

void HelpPictureLoader::run(std::vector<Job> jobs, std::chrono::milliseconds pause, int generation)
{
    for (Job &job : jobs) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Gives the predicate's value: false once the pause has passed, true when told to end,
            // and then finished() is not posted.
            if (m_wake.wait_for(lock, pause, [this] { return m_terminate; }))
                return;
        }
        m_current = job.number;
        // The decoder works on a second copy; job.pixels stays unchanged for the comparison in
        // deliver().
        std::string pixels = job.pixels;
        tbnl::PixelStringFault fault = tbnl::PixelStringFault::None;
        QImage picture = tbnl::PixelStringToBitmap(job.width, job.height, pixels, &fault);
        QMetaObject::invokeMethod(
            this,
            [this, generation, number = job.number, copied = std::move(job.pixels), expanded = std::move(pixels),
             picture = std::move(picture),
             fault]() mutable { deliver(generation, number, copied, std::move(expanded), std::move(picture), fault); },
            Qt::QueuedConnection);
    }
    // Can turn false while posted pictures still wait in the event loop; finished() is queued
    // behind them.
    m_running = false;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation)
                emit finished();
        },
        Qt::QueuedConnection);
}

void HelpPictureLoader::deliver(int generation, int number, const std::string &copied, std::string expanded,
                                QImage picture, tbnl::PixelStringFault fault)
{
    if (generation != m_generation || !m_doc)
        return;
    HelpDocument &doc = *m_doc;
    // The slot is set once, and only for the picture that was copied.
    if (!doc.ImageBitmaps[number].isNull() || doc.ImagePixelStringArray[number] != copied)
        return;
    if (fault != tbnl::PixelStringFault::None) {
        doc.ImageDamaged[number] = true;
        const QString why =
            QStringLiteral("Picture %1 could not be read: %2.").arg(number).arg(tbnl::PixelStringFaultText(fault));
        doc.ReadInPart = true;
        if (!doc.ReadInPartMessage.contains(why))
            doc.ReadInPartMessage += (doc.ReadInPartMessage.isEmpty() ? QString() : QStringLiteral("\n")) + why;
        emit pictureDamaged(number, why);
        return;
    }
    doc.ImageBitmaps[number] = std::move(picture);
    doc.ImagePixelStringArray[number] = std::move(expanded);
    emit pictureLoaded(number);
}
