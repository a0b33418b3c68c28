/*
 * Builds the modal About window and opens the maker's page from it. The constructor places the
 * widgets at fixed pixel positions and works out m_webAddress once from the options; that string
 * decides whether the maker's line is a link or plain text. A click on the link reaches
 * eventFilter, which calls Label2Click, and that hands the address to the system.
 */
#include "help/dialogs/TAboutDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/utilities/HelpOptions.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {

// The label showing the picture takes the same size. At x = 13 in a window 315 wide it leaves 13
// pixels on both sides.
constexpr int kPictureWidth = 289;
constexpr int kPictureHeight = 61;

// The program's picture: a banner drawn here, as the program carries no image files.
QPixmap programPicture()
{
    QPixmap picture(kPictureWidth, kPictureHeight);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, kPictureWidth, 0);
    shade.setColorAt(0, QColor(0, 51, 153));
    shade.setColorAt(1, QColor(102, 153, 255));
    // A new QPixmap starts with undefined content, so the shade has to cover the whole rectangle
    // before the text is drawn.
    painter.fillRect(picture.rect(), shade);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Tobrinel"));
    return picture;
}

} // namespace

QString AboutBoxWebAddress(const QString &setting)
{
    // Strict parsing refuses a malformed address instead of mending it. A name typed without a
    // scheme parses as a relative path, so it has no host and gives empty; an ftp address has a
    // host but fails at the scheme.
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ? url.toString() : QString();
}

TAboutDlg::TAboutDlg(const QString &productName, const QString &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setPixmap(programPicture());
    Picture->setGeometry(13, 12, kPictureWidth, kPictureHeight);

    AppNameLabel = new QLabel(this);
    AppNameLabel->setObjectName(QStringLiteral("AppNameLabel"));
    AppNameLabel->setAlignment(Qt::AlignCenter);
    AppNameLabel->setTextFormat(Qt::PlainText);
    QFont nameFont = bold;
    nameFont.setPixelSize(24);
    AppNameLabel->setFont(nameFont);
    QPalette blue = AppNameLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    AppNameLabel->setPalette(blue);
    AppNameLabel->setGeometry(8, 86, 299, 34);
    AppNameLabel->setText(productName + QLatin1Char(' ') + version);

    // Read once here, so a later change of the option does not reach a dialog that is already
    // open.
    m_webAddress = AboutBoxWebAddress(platform::fromCp1252(AppOptions.MakerWebAddress));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    QFont makerFont = bold;
    makerFont.setPixelSize(21);
    Label1->setFont(makerFont);
    Label1->setGeometry(8, 132, 299, 60);
    Label1->setWordWrap(true);
    if (m_webAddress.isEmpty()) {
        Label1->setText(QStringLiteral("Brantock Software"));
    } else {
        Label1->setText(m_webAddress);
        Label1->setCursor(Qt::PointingHandCursor);
        Label1->setToolTip(QStringLiteral("Opens the page in your web browser"));
        // QLabel has no clicked signal, so the mouse release is caught by a filter. Without an
        // address none is installed and the line does not react.
        Label1->installEventFilter(this);
    }

    FeedbackBtn = new QPushButton(QStringLiteral("Feedback"), this);
    FeedbackBtn->setObjectName(QStringLiteral("FeedbackBtn"));
    FeedbackBtn->setGeometry(40, 210, 90, 28);
    // There is no feedback page to offer.
    FeedbackBtn->hide();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setGeometry(120, 210, 75, 28);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(315, 254);
}

bool TAboutDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        Label2Click();
        // True ends the event here; the label does not get the release as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TAboutDlg::Label2Click()
{
    if (m_webAddress.isEmpty())
        return false;
    return platform::openAddressWithAssociatedApplication(m_webAddress);
}

void ShowHelpAbout(const QString &productName, const QString &version)
{
    TAboutDlg *dlg = nullptr;
    // The call must also set dlg, which the next line uses; owner deletes the dialog on return.
    std::unique_ptr<TAboutDlg> owner(CreateFixedDialog(dlg, productName, version, HelpDialogParent()));
    dlg->exec();
}
