#include "platform/SaveFile.h"

#include <QSaveFile>

namespace platform {

bool commitSaveFile(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit(); // after cancelWriting this only removes the temporary file
        return false;
    }
    return file.commit();
}

} // namespace platform
