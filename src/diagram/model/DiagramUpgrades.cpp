/*
 * Fills in settings that older diagram files do not hold, and gives captions the document's
 * defaults. Each upgrade tests FileVersion and leaves it unchanged. For a file before version 800
 * both upgrades apply, and UpgradeDocInfo must run first: it takes the Windows font from the
 * stored caption font, which UpgradeCaptionDefaults then overwrites.
 */
#include "diagram/model/DiagramUpgrades.h"

#include "app/services/ShapeServices.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/common/TCaption.h"

namespace {

constexpr std::int16_t kDocInfoVersion = 800;
constexpr std::int16_t kCaptionDefaultsVersion = 910;

// Cuts the name to the longest font name a caption may hold; shorter names pass unchanged.
std::string fontName(const std::string &name)
{
    return name.substr(0, kMaxCaptionFontName);
}

} // namespace

void UpgradeDocInfo(TMultiDoc &document)
{
    if (document.FileVersion >= kDocInfoVersion)
        return;
    StoredDocInfoRec &info = document.fDocInfo;
    info.WindowsStdTextSize = document.ReservedWordA;
    info.MacintoshStdTextSize = 12;
    info.LinuxStdTextSize = 10;
    info.WindowsStdTextFont = fontName(document.DefaultCaptionFont);
    info.MacintoshStdTextFont = "Helvetica";
    info.LinuxStdTextFont = "helvetica";
    info.WindowRect = SRect{0, 0, 600, 400};
    info.WindowScroll = SPoint{0, 0};
}

void UpgradeCaptionDefaults(TMultiDoc &document)
{
    if (document.FileVersion >= kCaptionDefaultsVersion)
        return;
    // The `::` names on the right are the program's defaults; those on the left are the document's
    // own fields.
    document.DefaultCaptionStyle = 0;
    document.DefaultCaptionFont = fontName(::DefaultCaptionFont);
    document.DefaultCaptionSize = ::DefaultCaptionSize;
    document.DefaultCaptionJustification = 1;
    document.DefaultCaptionNoteStyle = 0;
}

void ApplyCaptionDefaultsTo(const TMultiDoc &document, TDgmShape &shape)
{
    auto *caption = dynamic_cast<TCaption *>(&shape);
    if (!caption)
        return;
    // Both styles are copied even when 0, since 0 is a real value here: plain text. Font, size and
    // justification are copied only when set.
    caption->fStyle = document.DefaultCaptionStyle;
    caption->fCaptionStyle = document.DefaultCaptionNoteStyle;
    // A new document's caption defaults are all unset (no font, size 0, justification 0): its
    // captions keep the program's defaults the caption was made with, rather than a size that
    // draws nothing.
    if (!document.DefaultCaptionFont.empty())
        caption->fFont = fontName(document.DefaultCaptionFont);
    if (document.DefaultCaptionSize > 0)
        caption->fSize = document.DefaultCaptionSize;
    if (document.DefaultCaptionJustification != 0)
        caption->fJustification = document.DefaultCaptionJustification;
}
