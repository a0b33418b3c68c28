/*
 * Sets up a screen document and moves its setting block to and from files, XML and clipboard
 * documents. The binary record carries the whole block, while the XML group carries only the three
 * browse settings. The verification options in the same block then decide which findings are
 * reported.
 */
#include "screen/document/TScreenDoc.h"

#include "app/services/ScreenServices.h"
#include "diagram/links/ChildDiagram.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/xml/XMLNode.h"
#include "diagram/services/DiagramEditRules.h"

#include <string_view>

namespace {

// The browse settings in the "ScreenDefaults" group, in the order they are written.
struct BrowseKey {
    const char *name;
    ScreenSettingBlock::Byte byte;
};
// One table serves both writing and reading, so a renamed key would no longer match files written
// before. The order is not that of the bytes: the first key written is byte 2.
constexpr BrowseKey kBrowseKeys[] = {
    {"PresentScriptDuringBrowse", ScreenSettingBlock::PresentScriptDuringBrowse},
    {"BrowseWithoutScript", ScreenSettingBlock::BrowseWithoutScript},
    {"BrowseUseShapeIDs", ScreenSettingBlock::BrowseUseShapeIDs},
};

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
    // The colours and switches below are set after the base initialiser, so that these values are
    // the ones that stand.
    IMultiDoc();
    // Slots count from 1 and the arrays from 0, so slot 2 is element 1.
    for (std::size_t slot : {2, 3, 4, 5})
        DefaultColor[slot - 1] = StoredColor(0, 0, 255);
    for (std::size_t slot : {2, 5})
        BackgroundColor[slot - 1] = StoredColor(255, 255, 225);
    for (std::size_t slot : {3, 4, 6, 9})
        BackgroundColor[slot - 1] = StoredColor(225, 225, 225);
    DoubleClickDescriptions = false;
    GridOn = false;
    PerpendicularLines = false;
}

// The copy first gets the screen defaults as a clipboard document, and then the source's settings
// are laid over them. The caller owns the result.
std::unique_ptr<TScreenDoc> TScreenDoc::MakeClipboardCopy(const TScreenDoc &source)
{
    auto clip = std::make_unique<TScreenDoc>();
    clip->IScreenDoc(kScreenClipboardKind);
    clip->TakeClipboardSettings(source);
    clip->Settings = source.Settings;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TScreenDoc::ReadKindRecord(BinaryStream &file)
{
    // A short block is a damaged file: the settings stay as they were.
    file.requireBytes(ScreenSettingBlock::kSize);
    // Reading into a local block means Settings changes in a single assignment, after the bytes
    // have been read.
    ScreenSettingBlock read;
    file.readBytes(read.bytes.data(), ScreenSettingBlock::kSize);
    Settings = read;
}

// Writes the same number of bytes that ReadKindRecord takes, so the data after the block stays
// aligned.
void TScreenDoc::WriteKindRecord(BinaryStream &file)
{
    file.writeBytes(Settings.bytes.data(), ScreenSettingBlock::kSize);
}

void TScreenDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    for (const BrowseKey &key : kBrowseKeys)
        defaults.CreateChildNodeNameBoolValue(key.name, Settings.On(key.byte));
}

// Returns false for a key that is not a browse setting and changes nothing, which lets the caller
// tell that it was not used.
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

// Undefined Namespace has no byte in the block and comes from the document's own member.
bool TScreenDoc::ReportsFinding(VerifyFinding finding) const
{
    using B = ScreenSettingBlock;
    switch (finding) {
    case VerifyFinding::UnnamedObject:
        return Settings.On(B::ErrUnnamedObject);
    case VerifyFinding::PathWithoutExplosion:
        return Settings.On(B::ErrPathWithoutExplosion);
    case VerifyFinding::DuplicateName:
        return Settings.On(B::ErrDuplicateName);
    case VerifyFinding::MismatchingObjectType:
        return Settings.On(B::ErrMismatchingObjectType);
    case VerifyFinding::MissingReference:
        return Settings.On(B::ErrMissingReference);
    case VerifyFinding::MissingEntry:
        return Settings.On(B::ErrMissingEntry);
    case VerifyFinding::InvalidObjectReference:
        return Settings.On(B::ErrInvalidObjectReference);
    case VerifyFinding::InvalidRequirementReference:
        return Settings.On(B::ErrInvalidRequirementReference);
    case VerifyFinding::UnallocatedTarget:
        return Settings.On(B::ErrUnallocatedTarget);
    case VerifyFinding::UndefinedNamespace:
        return ErrUndefinedNamespace;
    }
    // A finding without a case above is reported and not silently dropped.
    return true;
}

bool TScreenDoc::BrowseMode() const
{
    return ScreenDisplayMode == 4;
}
