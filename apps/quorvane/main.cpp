#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Quorvane"));
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
