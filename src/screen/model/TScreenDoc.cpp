#include "screen/model/TScreenDoc.h"

#include "runtime/BinaryStream.h"
#include "runtime/XMLNode.h"

#include <string_view>

namespace {

RGBColor stored(int red, int green, int blue)
{
    return RGBColor{static_cast<std::uint16_t>(red << 8), static_cast<std::uint16_t>(green << 8),
                    static_cast<std::uint16_t>(blue << 8)};
}

// The browse settings in the "ScreenDefaults" group, in the order they are written.
struct BrowseKey {
    const char *name;
    ScreenSettingBlock::Byte byte;
};
constexpr BrowseKey kBrowseKeys[] = {
    {"PresentScriptDuringBrowse", ScreenSettingBlock::PresentScriptDuringBrowse},
    {"BrowseWithoutScript", ScreenSettingBlock::BrowseWithoutScript},
    {"BrowseUseShapeIDs", ScreenSettingBlock::BrowseUseShapeIDs},
};

// Width of the window's left pane when the window has none.
constexpr std::int16_t kDefaultContentsWidth = 190;

} // namespace

TScreenDoc::TScreenDoc() : TMultiDoc("MFRM")
{
    itsExplosionType = 12;
}

TScreenDoc::~TScreenDoc() = default;

void TScreenDoc::IScreenDoc(CommandNumber madeBy)
{
    fForClipboard = madeBy == kScreenClipboardKind;
    Settings = ScreenSettingBlock();
    IMultiDoc();
    for (std::size_t slot : {2, 3, 4, 5})
        DefaultColor[slot - 1] = stored(0, 0, 255);
    for (std::size_t slot : {2, 5})
        BackgroundColor[slot - 1] = stored(255, 255, 225);
    for (std::size_t slot : {3, 4, 6, 9})
        BackgroundColor[slot - 1] = stored(225, 225, 225);
    DoubleClickDescriptions = false;
    GridOn = false;
    PerpendicularLines = false;
}

std::unique_ptr<TScreenDoc> TScreenDoc::MakeClipboardCopy(const TScreenDoc &source)
{
    auto clip = std::make_unique<TScreenDoc>();
    clip->IScreenDoc(kScreenClipboardKind);
    // The source's settings; the counts that describe the clipboard's own tables stay its own.
    const DiagramDocHeader own = *clip;
    static_cast<DiagramDocHeader &>(*clip) = source;
    clip->FileVersion = own.FileVersion;
    clip->LastID = own.LastID;
    clip->MaxID = own.MaxID;
    clip->NumberOfIcons = own.NumberOfIcons;
    clip->NumberOfPictures = own.NumberOfPictures;
    clip->NumberOfLevels = 1;
    clip->CurrentLevel = 1;
    clip->Protected = false;
    clip->Settings = source.Settings;
    clip->fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont;
    clip->fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TScreenDoc::ReadKindRecord(BinaryStream &file)
{
    // A short block is a damaged file: the settings stay as they were.
    file.requireBytes(ScreenSettingBlock::kSize);
    ScreenSettingBlock read;
    file.readBytes(read.bytes.data(), ScreenSettingBlock::kSize);
    Settings = read;
}

void TScreenDoc::WriteKindRecord(BinaryStream &file)
{
    file.writeBytes(Settings.bytes.data(), ScreenSettingBlock::kSize);
}

void TScreenDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    for (const BrowseKey &key : kBrowseKeys)
        defaults.CreateChildNodeNameBoolValue(key.name, Settings.On(key.byte));
}

bool TScreenDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    for (const BrowseKey &k : kBrowseKeys) {
        if (name == k.name) {
            Settings.Set(k.byte, key.GetBoolValue());
            return true;
        }
    }
    return false;
}

void TScreenDoc::DoWrite()
{
    EndTextEdit(false);
    MinimalMargins = true;
    // The width the window has at this save, so that a reopened window shows the pane as it was.
    const std::int16_t pane = fWindow ? fWindow->PaletteWidth() : 0;
    fDocInfo.ContentsWidth = pane > 0 ? pane : kDefaultContentsWidth;
    TMultiDoc::DoWrite();
}
