#include "runtime/programs/ToolsMenu.h"

#include "platform/CodePage.h"
#include "runtime/programs/ExternalTools.h"

#include <QAction>
#include <QMenu>

namespace {

const char *const kToolNumberProperty = "qvToolNumber";

// A menu caption as the user sees it: single "&" marks a mnemonic, "&&" is a literal "&".
QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) {
            shown += caption.at(i);
        } else if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            shown += QLatin1Char('&');
            ++i;
        }
    }
    return shown;
}

} // namespace

bool FillToolsMenu(QMenu &reportMenu, const std::function<std::string(int tool)> &toolName,
                   const std::function<void(int tool)> &runTool)
{
    const QList<QAction *> items = reportMenu.actions();
    qsizetype anchor = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (shownCaption(items.at(i)->text()) == QLatin1String("Tools...")) {
            anchor = i;
            break;
        }
    }
    if (anchor < 0)
        return false;
    for (qsizetype i = anchor + 1; i < items.size(); ++i) {
        QAction *item = items.at(i);
        reportMenu.removeAction(item);
        if (item->parent() == &reportMenu)
            delete item;
    }
    for (int tool = 1; tool <= kToolCount; ++tool) {
        const std::string name = toolName(tool);
        if (name.empty() || IsDialogToolName(name))
            continue;
        // Names are typed as menu captions, where "&&" is one "&"; a lone "&" is meant as one
        // too (tool items have no access keys). Either way the menu shows a single "&".
        QString caption = platform::fromCp1252(name);
        caption.replace(QLatin1String("&&"), QLatin1String("&"));
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *item = reportMenu.addAction(caption);
        item->setData(tool);
        item->setProperty(kToolNumberProperty, tool);
        item->setObjectName(QStringLiteral("Tool%1").arg(tool));
        QObject::connect(item, &QAction::triggered, item, [runTool, tool] { runTool(tool); });
    }
    return true;
}

int ToolNumberOfMenuItem(const QAction *item)
{
    return item ? item->property(kToolNumberProperty).toInt() : 0;
}
