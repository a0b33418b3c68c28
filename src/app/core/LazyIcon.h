#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

// An icon that is drawn only when it is first asked for a picture: `make` runs then, once for the
// icon and every copy of it, and the pictures it gives are the ones shown. Until then the icon
// answers its sizes from `sizes`, so a window can be given it without anything being drawn; a
// platform that never shows a window's icon (the off-screen one) never draws it at all. With no
// `sizes`, a question for the sizes makes the icon too.
QIcon LazyIcon(std::function<QIcon()> make, QList<QSize> sizes = {});
