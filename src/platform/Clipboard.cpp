#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

const QMimeData *clipboardData()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

bool clipboardHasBitmap()
{
    const QMimeData *data = clipboardData();
    return data && data->hasImage();
}

bool clipboardHasText()
{
    const QMimeData *data = clipboardData();
    return data && data->hasText();
}

} // namespace platform
