#include "runtime/draw/FontSubstitutes.h"

#include <QFont>

namespace {
struct Substitute {
    const char *family;
    const char *standIn;
};
constexpr Substitute kSubstitutes[] = {
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},      {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},        {"Courier New", "Liberation Mono"}, {"Courier", "Liberation Mono"},
};
} // namespace

void EnsureFontSubstitutes()
{
    // The static initializer runs once, so repeated calls insert nothing more.
    static const bool installed = [] {
        for (const Substitute &s : kSubstitutes)
            QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.standIn));
        return true;
    }();
    (void)installed;
}
