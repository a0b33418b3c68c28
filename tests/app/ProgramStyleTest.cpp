#include "AppTestSupport.h"

#include "app/core/ProgramStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QDir>
#include <QStyleFactory>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>

using namespace apptest;

namespace {

// Puts a plain desktop style back after a test that installed the program's.
class ProgramStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStyle *current = QApplication::style();
        auto *delay = dynamic_cast<platform::ToolTipDelayStyle *>(current);
        baseName = delay ? delay->baseStyle()->name() : current->name();
        QApplication::setStyle(QStyleFactory::create(baseName));
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(baseName)); }

    QString baseName;
};

} // namespace

TEST_F(ProgramStyleTest, StaysInstalledWhenTheDelayIsSetAndStartsWithTheDesktopDelay)
{
    const int desktopDelay = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    InstallProgramStyle();
    QPointer<QStyle> installed = QApplication::style();
    ASSERT_NE(dynamic_cast<ProgramStyle *>(installed.data()), nullptr);
    EXPECT_EQ(installed->styleHint(QStyle::SH_ToolTip_WakeUpDelay), desktopDelay);
    EXPECT_EQ(static_cast<ProgramStyle *>(installed.data())->baseStyle()->name(), baseName);

    platform::setToolTipDelay(450);
    InstallProgramStyle();
    EXPECT_EQ(QApplication::style(), installed.data()) << "neither call replaces the style";
    EXPECT_EQ(installed->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 450);
}

TEST_F(ProgramStyleTest, OverADelayStyleKeepsItsDelayAndTheStyleBeneath)
{
    platform::setToolTipDelay(1200);
    InstallProgramStyle();
    auto *style = dynamic_cast<ProgramStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1200);
    EXPECT_EQ(style->baseStyle()->name(), baseName);
}

// The extension buttons of menu bars and tool bars show the desktop style's pictures, in every
// mode and size, whichever way the text runs; any other picture is the style's own at once.
TEST_F(ProgramStyleTest, ExtensionButtonsShowTheDesktopStylesPictures)
{
    InstallProgramStyle();
    auto *style = static_cast<ProgramStyle *>(QApplication::style());
    const QStyle *desktop = style->baseStyle();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const QStyle::StandardPixmap picture :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
              QStyle::SP_DialogOpenButton}) {
            QApplication::setLayoutDirection(direction);
            const QIcon lazy = style->standardIcon(picture);
            const QIcon own = desktop->standardIcon(picture);
            // Asked for while the text ran the other way, drawn now.
            QApplication::setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
            EXPECT_EQ(lazy.availableSizes(), own.availableSizes()) << picture;
            for (const int side : {12, 16, 24, 32})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                    EXPECT_EQ(lazy.pixmap(side, mode).toImage(), own.pixmap(side, mode).toImage())
                        << picture << ' ' << side << ' ' << direction;
        }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);

    QMainWindow window;
    QToolBar *bar = window.addToolBar(QStringLiteral("Bar"));
    const auto *menuExtension = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    const auto *barExtension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(menuExtension, nullptr);
    ASSERT_NE(barExtension, nullptr);
    const QImage expected = desktop->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    EXPECT_EQ(menuExtension->icon().pixmap(16).toImage(), expected);
    EXPECT_EQ(barExtension->icon().pixmap(16).toImage(), expected);
}

namespace {

// The threads of this process, as the system lists them.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

// Tool bars wider and taller than the tiles the program's style draws them in, on both sides of the
// central area and two in a row (each draws its own lines): the same pixels as the desktop style's,
// drawn without starting the thread pool that Qt gives long spans of pixels to.
TEST_F(ProgramStyleTest, ToolBarsLookAsTheDesktopStyleDrawsThemAndStartNoThreads)
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    for (const char *name : {"First", "Second"}) {
        auto *bar = new QToolBar(QString::fromLatin1(name));
        window.addToolBar(Qt::TopToolBarArea, bar);
        bar->addAction(QStringLiteral("A"));
    }
    auto *left = new QToolBar(QStringLiteral("Left"));
    left->setOrientation(Qt::Vertical);
    window.addToolBar(Qt::LeftToolBarArea, left);
    left->addAction(QStringLiteral("B"));
    window.resize(713, 451);
    const QImage desktop = window.grab().toImage();

    InstallProgramStyle();
    ASSERT_NE(dynamic_cast<ProgramStyle *>(QApplication::style()), nullptr);
    QThreadPool::globalInstance()->waitForDone(); // the pool holds no thread until it is given work
    const int threadsBefore = threadCount();
    const QImage program = window.grab().toImage();
    EXPECT_LE(threadCount(), threadsBefore) << "threads of earlier tests may end meanwhile, none may start";
    ASSERT_EQ(program.size(), desktop.size());
    EXPECT_GT(left->height(), 128);
    EXPECT_TRUE(program == desktop);
}
