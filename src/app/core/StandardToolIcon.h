#pragma once

#include <QIcon>
#include <QStyle>

// A standard picture of the desktop style that decodes nothing until it is drawn, and then only
// the picture size that is drawn. The style's own icon decodes every size it has (16, 32 and 128
// pixels of each) when it is made, which a tool bar of a dozen buttons pays at every start.
QIcon LazyStandardIcon(QStyle::StandardPixmap picture);

// The file of Qt's common style that holds a standard picture at `side` pixels, when the picture
// is one whose files are known (empty otherwise). The sizes there are 16, 32 and 128.
QString StandardPictureFile(QStyle::StandardPixmap picture, int side);
