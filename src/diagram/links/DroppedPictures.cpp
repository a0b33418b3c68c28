#include "diagram/links/DroppedPictures.h"

#include "app/services/AppHooks.h"
#include "diagram/model/DocumentImages.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "shapes/common/TPict.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

namespace {

void refuse()
{
    CustomMessage = "Unsupported image file!";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// The picture of the file, read only after its stated size is known to be within the limits, so
// that a huge or lying header never makes the program allocate for it; null when it is no
// usable picture.
QImage readPicture(const platform::FilePath &file)
{
    // Only a regular file: a named pipe dropped on the window would wait for a writer for ever.
    // The path is read whole: cut, it would name another file or none.
    QFile device;
    if (platform::openRegularFile(platform::localPath(file.toQString()), device) != platform::RegularFileResult::Opened)
        return {};
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return {};
    // Within what a picture shape holds: a larger one would be put on the clipboard and then
    // refused by the paste, so the drop would do nothing and say nothing.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > kMaxPictureSide
        || size.height() > kMaxPictureSide || std::int64_t(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return {};
    return image;
}

} // namespace

int DropImageFiles(TMultiDoc &document, const std::vector<platform::FilePath> &files)
{
    int pasted = 0;
    for (const platform::FilePath &file : files) {
        const QImage image = readPicture(file);
        if (image.isNull()) {
            refuse();
            continue;
        }
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setImage(image);
        if (Hooks.RefreshClipboardWindow.Available())
            Hooks.RefreshClipboardWindow();
        document.PasteShapes();
        ++pasted;
    }
    return pasted;
}
