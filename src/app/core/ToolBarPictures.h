#pragma once

#include <QIcon>
#include <QString>

struct ToolButtonEntry;

// A tool bar button's icon. The pictures it shows at the tool bar's size, plain and greyed, were
// made when the program was built, by MakeToolBarIcon with the same Qt, and a start neither
// decodes nor draws them; other sizes, an icon theme, another style or palette or another version
// of Qt get what MakeToolBarIcon's icon gives.
QIcon ToolBarIcon(const ToolButtonEntry &entry);

// Whether the pictures made at build time can hold for this run: they were made with this version
// of Qt, whose picture files, scaling and greying they copy.
bool ToolBarPicturesPrebuilt();

// A tool bar button's icon made from its sources: a standard picture of the style, read from Qt's
// picture files or taken from the style when first drawn, or a built-in one-bit icon drawn on a
// light button face.
QIcon MakeToolBarIcon(const ToolButtonEntry &entry);

// Whether a button's standard picture is the style's own (no picture file of Qt's holds it), so
// that a picture of it made in advance holds only in the style it was made in.
bool ToolPictureFollowsStyle(const ToolButtonEntry &entry);

// The name of the style that draws the application's standard pictures and greys its icons (the
// one beneath the tool-tip delay's thin style); empty when a proxy style of another kind, which
// may draw them its own way, stands in front of it.
QString PictureStyleName();
