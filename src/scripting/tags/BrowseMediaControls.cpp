#include "scripting/tags/BrowseMediaControls.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/MediaPlayback.h"
#include "platform/WebPageView.h"
#include "runtime/messages/MsgB.h"
#include "scripting/tags/DocumentAddresses.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

const char *const kPlayerName = "MediaPlayer1";
const char *const kPanelName = "Panel1";
const char *const kWebName = "WebBrowser1";
const char *const kDocumentProperty = "document";
constexpr int kButtonBarHeight = 26;

// Said once a run: a script that plays media on a machine without the media module plays silently.
void reportNoMediaModule()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    CustomMessage = platform::toCp1252(platform::mediaModuleError());
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// Said once a run: without a sound output the desktop plays audio and video without a sound, and
// the user would hear nothing and not know why.
void reportNoSoundDevice()
{
    if (BrowseMediaPlayer::NoSoundDeviceSaid)
        return;
    BrowseMediaPlayer::NoSoundDeviceSaid = true;
    CustomMessage = "NO SOUND DEVICE\n\nNo sound device could be opened, so audio is not heard and videos play "
                    "without their sound. Connect or switch on a sound device (or start the desktop's sound "
                    "service); until then the screen prototypes play silently.";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// Said once a run, as the media module's absence is.
void reportNoWebModule()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    CustomMessage = platform::toCp1252(platform::webModuleError());
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

} // namespace

bool BrowseMediaPlayer::DevicesOn = true;
std::function<std::unique_ptr<platform::MediaPlayer>(QWidget *)> BrowseMediaPlayer::MakePlayer;
bool BrowseMediaPlayer::NoSoundDeviceSaid = false;

BrowseMediaPlayer::BrowseMediaPlayer(QWidget *host, bool video) : QObject(host), fHost(host), fVideo(video)
{
    setObjectName(QString::fromLatin1(kPlayerName));
    if (video) {
        fPanel = platform::makeVideoPanel(host);
        fPanel->setObjectName(QString::fromLatin1(kPanelName));
    }
    if (MakePlayer || DevicesOn) {
        fPlayer = MakePlayer ? MakePlayer(fPanel) : platform::makeMediaPlayer(fPanel);
        if (!fPlayer) {
            reportNoMediaModule();
        } else {
            fPlayer->SetVolume(float(fVolume) / 1000.0f);
            fPlayer->SetEndedHandler([this] { ended(); });
            fPlayer->SetFailedHandler([this](const QString &why) { failed(why); });
            // Said at the first play, once the video has its place: a box shown now would wait for
            // its answer while the video panel is made but not yet placed or shown.
            fSoundMissing = !fPlayer->HasSoundOutput();
        }
    }
    if (video) {
        fButtons = new QWidget(host);
        fButtons->setObjectName(QStringLiteral("MediaPlayer1Buttons"));
        auto *row = new QHBoxLayout(fButtons);
        row->setContentsMargins(0, 0, 0, 0);
        for (const char *text : {"Play", "Pause", "Prev"}) {
            auto *button = new QToolButton(fButtons);
            button->setText(QString::fromLatin1(text));
            button->setObjectName(QString::fromLatin1(text) + QStringLiteral("Button"));
            row->addWidget(button);
        }
        row->addStretch();
        connect(fButtons->findChild<QToolButton *>(QStringLiteral("PlayButton")), &QToolButton::clicked, this,
                [this] { Play(fRepeat); });
        connect(fButtons->findChild<QToolButton *>(QStringLiteral("PauseButton")), &QToolButton::clicked, this, [this] {
            if (fPlayer)
                fPlayer->Pause();
        });
        connect(fButtons->findChild<QToolButton *>(QStringLiteral("PrevButton")), &QToolButton::clicked, this,
                [this] { SetPosition(0); });
    }
}

BrowseMediaPlayer::~BrowseMediaPlayer()
{
    // The player first: it shows its video in the panel.
    fPlayer.reset();
    delete fPanel;
    delete fButtons;
}

BrowseMediaPlayer *BrowseMediaPlayer::Current(QWidget *host)
{
    return host ? host->findChild<BrowseMediaPlayer *>(QString::fromLatin1(kPlayerName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void BrowseMediaPlayer::SetFile(const QString &file)
{
    if (file == fFile)
        return;
    fFile = file;
    fFailureSaid = false;
    if (fPlayer)
        fPlayer->SetSource(file);
}

void BrowseMediaPlayer::PlaceVideo(const QRect &organizer)
{
    if (!fPanel)
        return;
    const int width = std::max(1, organizer.width() - 4);
    const int height = std::max(1, organizer.height() - kButtonBarHeight - 4);
    fPanel->setGeometry(organizer.left() + 2, organizer.top() + 2, width, height);
    fButtons->setGeometry(organizer.left() + 2, organizer.top() + 2 + height, width, kButtonBarHeight);
    fPanel->show();
    fPanel->raise();
    fButtons->show();
    fButtons->raise();
}

void BrowseMediaPlayer::Play(bool repeat)
{
    fRepeat = repeat;
    // Playing before the player starts: a player that fails at once has it cleared again.
    fPlaying = true;
    if (fPlayer)
        fPlayer->Play();
    if (fSoundMissing) {
        fSoundMissing = false;
        reportNoSoundDevice();
    }
}

void BrowseMediaPlayer::ended()
{
    // A repeated item starts again each time it ends, until a stop.
    if (fPlayer && fPlaying && fRepeat) {
        fPlayer->SetPosition(0);
        fPlayer->Play();
        ++fRestarts;
    }
}

void BrowseMediaPlayer::failed(const QString &why)
{
    // A file the desktop has no decoder for is refused as a file of an unknown extension is; said
    // once for the file (a backend reports one failure more than once), and a repeat stops.
    fPlaying = false;
    if (fFailureSaid)
        return;
    fFailureSaid = true;
    const QString reason = why.trimmed().isEmpty() ? QString() : QStringLiteral("\r\r") + why.trimmed();
    const std::string text = std::string(fVideo ? "Unsupported Video Format: " : "Unsupported Audio Format: ") + "\r\r"
                             + platform::FilePath::fromQString(fFile).inMessage() + platform::toCp1252(reason);
    // Said from the event loop: whatever message a running script has pending stays.
    const MessageNumber pending = LastError;
    const std::string pendingText = CustomMessage;
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
    LastError = pending;
    CustomMessage = pendingText;
}

void BrowseMediaPlayer::Stop()
{
    if (fPlayer)
        fPlayer->Stop();
    fPlaying = false;
}

void BrowseMediaPlayer::Forget()
{
    Stop();
    if (fPanel)
        fPanel->hide();
    if (fButtons)
        fButtons->hide();
    // Off the host at once, so that the next tag makes a new player; gone when control returns.
    setObjectName(QString());
    deleteLater();
}

void BrowseMediaPlayer::SetVolume(int volume)
{
    fVolume = std::clamp(volume, 0, 1000);
    if (fPlayer)
        fPlayer->SetVolume(float(fVolume) / 1000.0f);
}

void BrowseMediaPlayer::SetPosition(qint64 milliseconds)
{
    if (fPlayer)
        fPlayer->SetPosition(std::max<qint64>(0, milliseconds));
}

bool BrowseWebViewsOn = true;

namespace {

// Where a page window stands, in the host's coordinates.
const char *const kPlaceProperty = "placeInHost";

void placePageWindow(QWidget *page, const QWidget *host)
{
    const QRect place = page->property(kPlaceProperty).toRect();
    page->setGeometry(QRect(host->mapToGlobal(place.topLeft()), place.size()));
}

// Keeps a page window over its place in the host while the host scrolls or its window moves, and
// hides it with the host.
class PageFollower : public QObject {
public:
    PageFollower(QWidget *page, QWidget *host) : QObject(page), fPage(page), fHost(host)
    {
        for (QWidget *w = host; w; w = w->parentWidget())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (fPage->isVisible())
                placePageWindow(fPage, fHost);
            break;
        case QEvent::Hide:
            fPage->hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *fPage;
    QWidget *fHost;
};

} // namespace

QWidget *ShowBrowseWebPage(QWidget *host, const QRect &organizer, const QString &address, const QString &documentPath)
{
    if (!host)
        return nullptr;
    QWidget *page = host->findChild<QWidget *>(QString::fromLatin1(kWebName), Qt::FindDirectChildrenOnly);
    if (!page && BrowseWebViewsOn) {
        // A web view draws through the graphics card. Inside the screen window it would switch the
        // whole main window to that kind of drawing, which re-creates the main window (it jumps and
        // gains a new frame) the first time a page shows. The page is a frameless window of its
        // own instead, a child of the host that stays over the organizer (see PageFollower).
        // The departure asks for the document the page shows in when the page is left, which the
        // page's property says.
        const auto shown = std::make_shared<QPointer<QWidget>>();
        page = platform::makeWebPageView(nullptr, [shown](const QString &target) {
            if (*shown)
                OpenPageDeparture((*shown)->property(kDocumentProperty).toString(), target);
        });
        if (page) {
            *shown = page;
            page->setParent(host, Qt::Tool | Qt::FramelessWindowHint);
            page->setObjectName(QString::fromLatin1(kWebName));
            new PageFollower(page, host);
        } else {
            reportNoWebModule();
        }
    }
    if (page && !qobject_cast<QTextBrowser *>(page)) {
        if (page->property("address").toString() != address)
            platform::loadWebPage(page, address);
    } else {
        auto *link = qobject_cast<QTextBrowser *>(page);
        if (!link) {
            link = new QTextBrowser(host);
            link->setObjectName(QString::fromLatin1(kWebName));
            link->setOpenLinks(false);
            // The address comes from the prototype, which may be anyone's: judged as the page's are.
            QObject::connect(link, &QTextBrowser::anchorClicked, link, [link](const QUrl &url) {
                OpenPageDeparture(link->property(kDocumentProperty).toString(), url.toString());
            });
        }
        const QString target = address.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                                   ? address
                                   : QUrl::fromLocalFile(address).toString();
        link->setHtml(QStringLiteral("<p><a href=\"%1\">%2</a></p><p>Click the address to open the page in your web "
                                     "browser.</p>")
                          .arg(target.toHtmlEscaped(), address.toHtmlEscaped()));
        page = link;
    }
    page->setProperty("address", address);
    if (!documentPath.isEmpty())
        page->setProperty(kDocumentProperty, documentPath);
    const QRect inside(organizer.left() + 2, organizer.top() + 2, std::max(1, organizer.width() - 4),
                       std::max(1, organizer.height() - 4));
    if (page->isWindow()) {
        page->setProperty(kPlaceProperty, inside);
        placePageWindow(page, host);
    } else {
        page->setGeometry(inside);
    }
    page->show();
    page->raise();
    return page;
}

void HideBrowseWebPage(QWidget *host)
{
    if (auto *page = host ? host->findChild<QWidget *>(QString::fromLatin1(kWebName), Qt::FindDirectChildrenOnly)
                          : nullptr) {
        page->resize(1, 1);
        page->hide();
    }
}

bool BrowseMediaSupported(const QString &file, bool video)
{
    static const QStringList videoExtensions = {"wmv", "avi",  "wav", "mp4", "m4v", "mov",
                                                "mkv", "webm", "ogv", "mpg", "mpeg"};
    static const QStringList audioExtensions = {"wav", "mp3", "ogg", "oga", "flac", "m4a", "aac", "wma", "aif", "aiff"};
    const QString extension = QFileInfo(file).suffix().toLower();
    return (video ? videoExtensions : audioExtensions).contains(extension);
}
