// A web page inside a screen prototype is anyone's: each address a click on it would take beyond
// the web (another scheme, a local file under any of its forms, a new window, a redirect) is judged
// and asked about as the prototype's %%URL is, and nothing reaches the desktop unasked. The page is
// a real web view of the program's web module; the clicks are the mouse's.
#include "platform/ShellOpen.h"
#include "platform/WebPageView.h"
#include "runtime/messages/MsgB.h"
#include "scripting/tags/BrowseMediaControls.h"
#include "support/LaunchTargets.h"
#include "support/ProgramStarts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace browsepagelinkstest {

// What reaches the desktop's own URL handlers past the program's opener: the engine handing an
// address on by itself.
class EngineHandOvers : public QObject {
    Q_OBJECT
public:
    std::vector<QString> urls;

public slots:
    void open(const QUrl &url) { urls.push_back(url.toString()); }
};

void spinUntil(const std::function<bool()> &done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The mouse's click on the page, where the view's renderer takes its input.
void clickAt(QWidget *view, const QPoint &at)
{
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

enum class Outcome {
    Asked,  // the document's question, naming what it is; No hands nothing over
    Opened, // what the desktop only shows: handed to the program's opener without a question
    Told,   // nothing is there: said, never handed over, never asked
    Stays,  // a web page: shown in the view
};

// Set in the child process that shows the page (see runInChild).
constexpr const char *kWebPageChild = "QV_WEB_PAGE_LINKS_CHILD";

// The engine is a large library of its own with allocations of its own: it runs in a child copy of
// this program, where the sanitizers pass over what is the engine's (its sized deletes, what it
// keeps to the end), and where it is gone once the case is done. The child's outcome is the case's.
void runInChild()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWebPageChild), QStringLiteral("1"));
    qvtest::runCurrentTestInChild(environment, QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"), 240000);
}

TEST(BrowsePageLinks, NothingAPageLinksToReachesTheDesktopUnasked)
{
    if (qEnvironmentVariableIsEmpty(kWebPageChild)) {
        runInChild();
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(launchtargets::makeLaunchTargets(dir.path()).empty());
    const QString folder = QDir(dir.path()).canonicalPath();

    const struct {
        const char *name;
        QString href;    // the link's address ("#" for a script's)
        QString onclick; // a script the click runs
        Outcome outcome;
        const char *said; // a piece of the question or message
    } links[] = {
        {"another scheme", QStringLiteral("qvtest-scheme:hello"), {}, Outcome::Asked, "another program opens"},
        {"a launcher, file:///",
         QStringLiteral("file://") + folder + QStringLiteral("/launch.desktop"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a launcher, file:/",
         QStringLiteral("file:") + folder + QStringLiteral("/launch.desktop"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a launcher, localhost",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/launch.desktop"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a launcher, LOCALHOST in capitals",
         QStringLiteral("FILE://LOCALHOST") + folder + QStringLiteral("/launch.desktop"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a launcher, percent-encoded",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/launch%2Edesktop"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a launcher behind a folder that is not there",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/gone/../launch.desktop"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a launcher named .pdf",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/report.pdf"),
         {},
         Outcome::Asked,
         "a desktop launcher"},
        {"a script",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/run-me"),
         {},
         Outcome::Asked,
         "a script"},
        {"a missing file",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/gone.desktop"),
         {},
         Outcome::Told,
         "NOTHING TO OPEN"},
        {"a document",
         QStringLiteral("file://localhost") + folder + QStringLiteral("/real.pdf"),
         {},
         Outcome::Opened,
         ""},
        {"a mail address", QStringLiteral("mailto:help@example.org"), {}, Outcome::Opened, ""},
        {"a new window", QStringLiteral("qvtest-scheme:blank"), QStringLiteral("this.target='_blank'"), Outcome::Asked,
         "another program opens"},
        {"window.open", QStringLiteral("#"), QStringLiteral("window.open('qvtest-scheme:window'); return false"),
         Outcome::Asked, "another program opens"},
        {"a redirect", QStringLiteral("#"),
         QStringLiteral("setTimeout(function(){location.href='qvtest-scheme:later'},0); return false"), Outcome::Asked,
         "another program opens"},
        // Last: it leaves this page for another, in the view.
        {"a web page", QStringLiteral("http://127.0.0.1:9/elsewhere.html"), {}, Outcome::Stays, ""},
    };
    constexpr int kLinkHeight = 24;
    QString html = QStringLiteral("<html><head><style>body{margin:0} a{display:block;height:%1px;margin:0}"
                                  "</style></head><body>")
                       .arg(kLinkHeight);
    for (const auto &link : links) {
        html += QStringLiteral("<a href=\"%1\"%2>%3</a>")
                    .arg(link.href.toHtmlEscaped(),
                         link.onclick.isEmpty() ? QString()
                                                : QStringLiteral(" onclick=\"%1\"").arg(link.onclick.toHtmlEscaped()),
                         QString::fromLatin1(link.name));
    }
    html += QStringLiteral("</body></html>");
    const QString page = folder + QStringLiteral("/page.html");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }

    EngineHandOvers engine;
    for (const char *scheme : {"qvtest-scheme", "file", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &engine, "open");
    qvtest::RecordedProgramStarts starts;
    BoxAnswer answer = BoxAnswer::No;
    std::vector<BoxRequest> boxes;
    const MessageBoxHandler kept = SetMessageBoxHandler([&](const BoxRequest &request) {
        boxes.push_back(request);
        return request.kind == BoxKind::YesNo ? answer : BoxAnswer::Ok;
    });

    QWidget host;
    host.resize(640, 860);
    host.show();
    QPointer<QWidget> view = ShowBrowseWebPage(&host, QRect(0, 0, 600, 800), page);
    ASSERT_TRUE(view);
    if (!platform::webModuleError().isEmpty())
        GTEST_SKIP() << platform::webModuleError().toStdString();
    const auto waitForLoad = [&view] {
        QEventLoop wait;
        QObject::connect(view, SIGNAL(loadFinished(bool)), &wait, SLOT(quit()));
        QTimer::singleShot(30000, &wait, &QEventLoop::quit);
        wait.exec();
    };
    waitForLoad();
    spinUntil([] { return false; }, 500);

    int row = 0;
    for (const auto &link : links) {
        SCOPED_TRACE(link.name);
        boxes.clear();
        starts.clear();
        engine.urls.clear();
        clickAt(view, QPoint(40, row * kLinkHeight + kLinkHeight / 2));
        ++row;
        const auto happened = [&] { return !boxes.empty() || !starts.starts().empty() || !engine.urls.empty(); };
        spinUntil(happened, link.outcome == Outcome::Stays ? 1500 : 8000);
        spinUntil([] { return false; }, 300);
        EXPECT_TRUE(engine.urls.empty()) << "handed to the desktop by the engine: "
                                         << engine.urls.front().toStdString();
        switch (link.outcome) {
        case Outcome::Asked:
            EXPECT_EQ(boxes.size(), 1u);
            if (boxes.size() != 1u)
                break;
            EXPECT_EQ(boxes[0].kind, BoxKind::YesNo);
            EXPECT_TRUE(boxes[0].noByDefault);
            EXPECT_NE(boxes[0].utf8Text.find(link.said), std::string::npos) << boxes[0].utf8Text;
            EXPECT_TRUE(starts.starts().empty()) << starts.starts().front().describe();
            break;
        case Outcome::Told:
            EXPECT_EQ(boxes.size(), 1u);
            if (boxes.size() != 1u)
                break;
            EXPECT_NE(boxes[0].kind, BoxKind::YesNo);
            EXPECT_NE(boxes[0].text.find(link.said), std::string::npos) << boxes[0].text;
            EXPECT_TRUE(starts.starts().empty()) << starts.starts().front().describe();
            break;
        case Outcome::Opened:
            EXPECT_TRUE(boxes.empty()) << boxes.front().utf8Text;
            EXPECT_EQ(starts.starts().size(), 1u);
            if (starts.starts().size() == 1u) {
                EXPECT_EQ(starts.starts()[0].kind, platform::ProgramStartKind::DesktopOpen);
            }
            break;
        case Outcome::Stays:
            EXPECT_TRUE(boxes.empty()) << boxes.front().utf8Text;
            EXPECT_TRUE(starts.starts().empty()) << starts.starts().front().describe();
            break;
        }
    }

    // A Yes hands the address to the desktop's opener, and only then.
    answer = BoxAnswer::Yes;
    boxes.clear();
    starts.clear();
    const QString again = folder + QStringLiteral("/again.html");
    ASSERT_TRUE(QFile::copy(page, again));
    ASSERT_EQ(ShowBrowseWebPage(&host, QRect(0, 0, 600, 800), again), view.data());
    waitForLoad();
    spinUntil([] { return false; }, 500);
    clickAt(view, QPoint(40, kLinkHeight / 2));
    spinUntil([&] { return !starts.starts().empty(); }, 8000);
    ASSERT_EQ(starts.starts().size(), 1u);
    EXPECT_EQ(starts.starts()[0].target, QStringLiteral("qvtest-scheme:hello"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(engine.urls.empty());

    for (const char *scheme : {"qvtest-scheme", "file", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    SetMessageBoxHandler(kept);
    delete view;
}

} // namespace browsepagelinkstest

#include "BrowsePageLinksTest.moc"
