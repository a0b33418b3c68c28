#include "diagram/view/UnavailableCommandHint.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"

#include <QAction>
#include <QString>

void ExplainUnavailableCommand(CommandNumber number, bool available, const char *reason)
{
    if (!FrameForm)
        return;
    if (QAction *item = FrameForm->MenuItemForCommand(number)) {
        const QString hint = available ? QString() : QString::fromLatin1(reason);
        item->setStatusTip(hint);
        item->setToolTip(hint);
    }
}
