#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStyle>

// The picture a standard icon gives for one request, made in advance (when the program was built):
// what its Normal pixmap for `requested` device pixels is, in the style named `style` when the
// picture is the style's own, or in any style (empty `style`) when it comes from Qt's common
// picture files.
struct PrebuiltStandardPicture {
    QImage picture;
    QSize requested;
    QString style;
};

// A standard picture of the desktop style that decodes nothing until it is drawn, and then only
// the picture size that is drawn. The style's own icon decodes every size it has (16, 32 and 128
// pixels of each) when it is made, which a tool bar of a dozen buttons pays at every start. With a
// prebuilt picture, a request of its size decodes nothing at all, unless an icon theme or another
// style would draw the picture differently.
QIcon LazyStandardIcon(QStyle::StandardPixmap picture, PrebuiltStandardPicture prebuilt = {});

// The name of the style that draws the application's standard pictures (the one beneath the
// tool-tip delay's thin style); empty when a proxy style of another kind, which may draw pictures
// of its own, stands in front of it.
QString PictureStyleName();

// The file of Qt's common style that holds a standard picture at `side` pixels, when the picture
// is one whose files are known (empty otherwise). The sizes there are 16, 32 and 128.
QString StandardPictureFile(QStyle::StandardPixmap picture, int side);
