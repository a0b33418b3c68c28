#include "TestSupport.h"

#include <QFile>

namespace qvtest {

QString dataPath(const QString &relative)
{
    return QStringLiteral(QV_TEST_DATA_DIR "/") + relative;
}

std::string readFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace qvtest
