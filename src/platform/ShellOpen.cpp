#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {

ShellOpener &currentOpener()
{
    static ShellOpener opener;
    return opener;
}

bool desktopOpen(const QString &target)
{
    const QUrl url = QUrl(target, QUrl::StrictMode);
    // A path such as "C:/x" parses with the scheme "c"; only real schemes are taken as addresses.
    if (url.isValid() && url.scheme().size() > 1)
        return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

} // namespace

ShellOpener setShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

bool openWithAssociatedApplication(const QString &target)
{
    if (target.isEmpty())
        return false;
    if (const ShellOpener &opener = currentOpener())
        return opener(target);
    return desktopOpen(target);
}

} // namespace platform
