#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a real QApplication, so widget tests drive real controls.
// The offscreen platform is forced when no display platform was chosen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
