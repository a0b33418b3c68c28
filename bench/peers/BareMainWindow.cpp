// The peer of the start-up benchmark: a bare Qt main window with the program's menus (read from the
// file named on the command line: one item a line, "menu<TAB>path<TAB>shortcut", the path's
// captions separated by '|'), shown at the size given after the file (width and height: the size the
// program's frame shows at, so that both paint as many pixels), and left at its first paint.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly))
        return 2;
    QMainWindow window;
    QHash<QString, QMenu *> menus; // by caption path
    const QList<QByteArray> lines = list.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 3)
            continue;
        const QString top = QString::fromLatin1(fields[0]);
        if (!menus.contains(top))
            menus.insert(top, window.menuBar()->addMenu(top));
        QMenu *menu = menus.value(top);
        const QStringList captions = QString::fromLatin1(fields[1]).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        QString key = top;
        for (qsizetype i = 0; i + 1 < captions.size(); ++i) {
            key += QLatin1Char('|') + captions[i];
            if (!menus.contains(key))
                menus.insert(key, menu->addMenu(captions[i]));
            menu = menus.value(key);
        }
        if (captions.isEmpty())
            continue;
        QAction *item = menu->addAction(captions.last());
        if (!fields[2].isEmpty())
            item->setShortcut(QKeySequence(QString::fromLatin1(fields[2])));
    }
    if (argc >= 4)
        window.resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}
