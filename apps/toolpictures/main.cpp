// qv_make_tool_pictures OUTPUT: writes the tool bar's pictures at the tool bar's size, as the
// program's own MakeToolBarIcon makes them with the Qt this build uses, as C++ arrays the program
// compiles in (app/core/ToolBarPictures.cpp). A start then shows them without decoding Qt's picture
// files or drawing the built-in ones; the program checks that it runs with the same Qt.
#include "app/core/MenuTable.h"
#include "app/core/ToolBarPictures.h"

#include <QApplication>
#include <QColorSpace>
#include <QGuiApplication>
#include <QPalette>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QStyleFactory>

#include <cstdio>
#include <limits>
#include <set>
#include <utility>

namespace {

// The style whose own pictures are taken: Qt's default where the desktop names none.
constexpr char kStyle[] = "fusion";

QByteArray pictureArray(const QImage &image, const QByteArray &name)
{
    QByteArray text = "constexpr std::uint32_t " + name + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        text += "\n   ";
        for (int x = 0; x < image.width(); ++x)
            text += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
    }
    return text + "\n};\n";
}

// A picture's colour space as the program makes it again: none, or one named by its primaries and
// transfer function (with its gamma). False for one that only an ICC profile could describe.
bool colourSpaceText(const QColorSpace &space, QByteArray &text)
{
    if (!space.isValid()) {
        text = "-1, 0, 0.0f";
        return true;
    }
    if (space.primaries() == QColorSpace::Primaries::Custom
        || space.transferFunction() == QColorSpace::TransferFunction::Custom)
        return false;
    text = QByteArray::number(int(space.primaries())) + ", " + QByteArray::number(int(space.transferFunction())) + ", "
           + QByteArray::number(double(space.gamma()), 'g', std::numeric_limits<float>::max_digits10) + 'f';
    return true;
}

bool is32Bits(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32
           || format == QImage::Format_RGB32;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_make_tool_pictures OUTPUT\n");
        return 2;
    }
    // Made as on a desktop without an icon theme, in the default style, whatever the build's
    // machine has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QT_STYLE_OVERRIDE");
    QApplication application(argc, argv);
    QIcon::setThemeName(QString());
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(kStyle)));
    if (PictureStyleName() != QLatin1String(kStyle)) {
        std::fprintf(stderr, "qv_make_tool_pictures: the style %s is missing\n", kStyle);
        return 1;
    }

    QByteArray arrays;
    QByteArray table = "constexpr ToolPictureData kToolPictures[] = {\n";
    std::set<std::pair<int, int>> made;
    int pictures = 0;
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        const int icon = entry.standardPixmap >= 0 ? 0 : entry.icon;
        if (!made.insert({entry.standardPixmap, icon}).second)
            continue;
        const QIcon source = MakeToolBarIcon(entry);
        const QSize size(kToolBarIconSize, kToolBarIconSize);
        QImage picture = source.pixmap(size).toImage();
        QImage greyed = source.pixmap(size, QIcon::Disabled).toImage();
        if (picture.isNull() || greyed.isNull()) {
            std::fprintf(stderr, "qv_make_tool_pictures: no picture for %s\n", entry.objectName);
            return 1;
        }
        if (!is32Bits(picture.format()))
            picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!is32Bits(greyed.format()))
            greyed = greyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QByteArray colourSpace;
        // Left out, to be made at the start as where no picture was made in advance: one whose
        // colour space has no name, or whose greyed picture is kept in another form.
        if (!colourSpaceText(picture.colorSpace(), colourSpace) || greyed.size() != picture.size()
            || greyed.format() != picture.format() || greyed.colorSpace() != picture.colorSpace()) {
            std::fprintf(stderr, "qv_make_tool_pictures: %s left out\n", entry.objectName);
            continue;
        }
        const QByteArray number = QByteArray::number(pictures++);
        arrays += pictureArray(picture, "kToolPicturePixels" + number);
        arrays += pictureArray(greyed, "kToolPictureGreyed" + number);
        table += "    {" + QByteArray::number(entry.standardPixmap) + ", " + QByteArray::number(icon) + ", "
                 + QByteArray::number(picture.width()) + ", " + QByteArray::number(picture.height()) + ", "
                 + QByteArray::number(int(picture.format())) + ", " + colourSpace + ", kToolPicturePixels" + number
                 + ", kToolPictureGreyed" + number + "}, // " + entry.objectName + "\n";
    }
    table += "};\n";

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "qv_make_tool_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    out.write("// Made by qv_make_tool_pictures at build time; not to be edited.\n");
    out.write("constexpr char kToolPicturesQt[] = \"" + QByteArray(qVersion()) + "\";\n");
    out.write("constexpr char kToolPicturesStyle[] = \"" + QByteArray(kStyle) + "\";\n");
    // The style greys a picture towards the palette's disabled window colour.
    const QRgb window = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window).rgb();
    out.write("constexpr QRgb kToolPicturesDisabledWindow = 0x" + QByteArray::number(window, 16) + "u;\n");
    out.write(arrays);
    out.write(table);
    if (!out.commit()) {
        std::fprintf(stderr, "qv_make_tool_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
