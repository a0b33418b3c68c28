#pragma once

#include <QIcon>

struct ToolButtonEntry;

// A tool bar button's icon. The picture it shows at the tool bar's size was made when the program
// was built, by MakeToolBarIcon with the same Qt, and a start neither decodes nor draws it; other
// sizes, an icon theme, another style or another version of Qt get the icon MakeToolBarIcon makes.
QIcon ToolBarIcon(const ToolButtonEntry &entry);

// Whether the pictures made at build time hold for this run (they were made with this version of
// Qt, whose scaling and picture files they copy).
bool ToolBarPicturesPrebuilt();

// A tool bar button's icon made from its sources: a standard picture of the style, read from Qt's
// picture files or taken from the style when first drawn, or a built-in one-bit icon drawn on a
// light button face.
QIcon MakeToolBarIcon(const ToolButtonEntry &entry);

// Whether a button's standard picture is the style's own (no picture file of Qt's holds it), so
// that a picture of it made in advance holds only in the style it was made in.
bool ToolPictureFollowsStyle(const ToolButtonEntry &entry);
