/*
 * Shows the product name and version and opens the maker's pages through the desktop. The
 * constructor builds the controls, then calls FormCreate to fill in the product label. The two
 * handlers pass addresses to OpenWithDesktop; the feedback address is put together at the click,
 * so it carries the option values of that moment.
 */
#include "app/dialogs/TAboutDlg.h"

#include "app/core/TPDFGuidesDlg.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QLabel>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QSysInfo>
#include <QStringList>
#include <QUrlQuery>
#include <QVBoxLayout>

TAboutDlg::TAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    ProductLabel = new QLabel(this);
    ProductLabel->setObjectName(QStringLiteral("ProductLabel"));
    layout->addWidget(ProductLabel);
    // The "#" target only makes the text a link. QLabel reports the click through linkActivated,
    // and Label2Click supplies the real address.
    auto *site = new QLabel(QStringLiteral("<a href=\"#\">Brantock Software</a>"), this);
    site->setObjectName(QStringLiteral("Label2"));
    connect(site, &QLabel::linkActivated, this, &TAboutDlg::Label2Click);
    layout->addWidget(site);
    auto *feedback = new QPushButton(QStringLiteral("Feedback"), this);
    feedback->setObjectName(QStringLiteral("FeedbackBtn"));
    // Push buttons in a dialog are auto-default, so without this Enter could open the feedback
    // page instead of answering the dialog.
    feedback->setAutoDefault(false);
    connect(feedback, &QPushButton::clicked, this, &TAboutDlg::FeedbackBtnClick);
    layout->addWidget(feedback);
    AddOkCancelButtons(this, layout, false);
    // Room for the product name and links at any font: a box a few words wide looks broken.
    setMinimumSize(fontMetrics().averageCharWidth() * 45, fontMetrics().lineSpacing() * 10);
    QFont large = ProductLabel->font();
    // Scaling the inherited font keeps the label in proportion to the user's settings: 9 points
    // become 13.5.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    ProductLabel->setFont(large);
    ProductLabel->setAlignment(Qt::AlignCenter);
    site->setAlignment(Qt::AlignCenter);
    FormCreate();
}

void TAboutDlg::FormCreate()
{
    ProductLabel->setText(QString::fromLatin1(kProductWord) + QLatin1Char(' ') + QString::fromLatin1(kProductVersion));
}

void TAboutDlg::Label2Click()
{
    OpenWithDesktop(QString::fromLatin1(MakerSite::kHome));
}

// Static, so the address can be built without a dialog. It needs the message catalogue, but copes
// with missing options.
QUrl TAboutDlg::FeedbackAddress()
{
    std::string edition;
    GetMessageText(2597, edition);
    QUrl url(QString::fromLatin1(MakerSite::kFeedback));
    QUrlQuery query;
    // The platform field names the system the program runs on; an edition without a name leaves
    // no empty word behind.
    QStringList product{QString::fromLatin1(kProductWord)};
    if (!edition.empty())
        product << platform::fromCp1252(edition);
    // With an edition the field holds three parts joined by spaces; without one it holds just the
    // product word and the system, with a single space between them.
    product << QSysInfo::productType();
    query.addQueryItem(QStringLiteral("product"), product.join(QLatin1Char(' ')));
    query.addQueryItem(QStringLiteral("version"), QString::fromLatin1(kProductVersion));
    query.addQueryItem(QStringLiteral("os"), QSysInfo::prettyProductName());
    // While AppOptions is null, user and company are still sent as fields, with empty values.
    query.addQueryItem(QStringLiteral("user"), AppOptions ? platform::fromCp1252(AppOptions->Name) : QString());
    query.addQueryItem(QStringLiteral("company"),
                       AppOptions ? platform::fromCp1252(AppOptions->Organization) : QString());
    url.setQuery(query);
    return url;
}

void TAboutDlg::FeedbackBtnClick()
{
    // The full encoding turns characters such as the spaces in the product field into percent
    // codes, so the address is passed on as one unbroken string.
    OpenWithDesktop(FeedbackAddress().toString(QUrl::FullyEncoded));
}
