#include "scripting/services/ScreenBrowseServices.h"

#include <QWidget>

ScreenBrowseServices ScreenBrowseHooks;

void CloseBrowseMediaControls(QWidget *host)
{
    if (!host)
        return;
    for (const char *name : {"MediaPlayer1", "Panel1", "WebBrowser1"}) {
        // Deleting the player object stops its playback with it.
        for (QObject *control : host->findChildren<QObject *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            control->deleteLater();
    }
}
