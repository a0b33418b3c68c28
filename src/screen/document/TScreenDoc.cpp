#include "screen/document/TScreenDoc.h"

#include "diagram/commands/LevelledDocumentCommands.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/commands/TReplaceCmd.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "screen/commands/ScreenCommands.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/view/ScreenEditRules.h"
#include "screen/view/TScreenView.h"

#include <string_view>

namespace {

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
        DefaultColor[slot - 1] = StoredColor(0, 0, 255);
    for (std::size_t slot : {2, 5})
        BackgroundColor[slot - 1] = StoredColor(255, 255, 225);
    for (std::size_t slot : {3, 4, 6, 9})
        BackgroundColor[slot - 1] = StoredColor(225, 225, 225);
    DoubleClickDescriptions = false;
    GridOn = false;
    PerpendicularLines = false;
}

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

// Menus ---------------------------------------------------------------------------------------------

namespace {

TScreenView *screenView(TScreenDoc &document)
{
    return dynamic_cast<TScreenView *>(document.fViewLink);
}

void post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

} // namespace

void TScreenDoc::DoSetupMenus()
{
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    EnableCommand(kDocumentDefaultsCmd, true);
    EnableCommand(kCustomizeReportsCmd, true);
    EnableDiagramReportCommands(*this, {518, 519}, {520, 533},
                                "The reports of screen models are not available in this version of Quorvane.");
}

void TScreenDoc::DoMenuCommand(CommandNumber number)
{
    // Parent Diagram is the diagram document's.
    if (DoDiagramReportCommand(*this, number, {518, 519, 520, 532, 533})
        || DoLevelledDocumentCommand(*this, number, ParentDiagramShown::ByDocument))
        return;
    switch (number) {
    case kSizeAndLocationCmd:
        if (App)
            App->CommitLastCommand();
        ShowScreenDocSize(*this);
        return;
    case kCustomizeReportsCmd:
        if (TScreenView *view = screenView(*this))
            post(std::make_unique<TScreenErrDlog>(*view));
        return;
    case kDocumentDefaultsCmd:
        if (TScreenView *view = screenView(*this))
            post(std::make_unique<TScreenDefaults>(*view));
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TScreenView> TScreenDoc::MakeView()
{
    return MakeKindView<TScreenView>(*this);
}

std::unique_ptr<TView> TScreenDoc::MakeModelView()
{
    return MakeView();
}

std::unique_ptr<TCommand> TScreenDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *screen = dynamic_cast<TScreenView *>(&view);
    if (!screen)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return std::make_unique<TScreenCutCopyCmd>(kCopyCmd, *screen);
    case ClipboardCommand::Paste:
        return std::make_unique<TScreenPasteCmd>(*screen, !transfer);
    case ClipboardCommand::Clear:
        return std::make_unique<TScreenClearCmd>(*screen);
    case ClipboardCommand::Delete:
        // The selection goes to a clipboard document and off the diagram.
        return std::make_unique<TScreenCutCopyCmd>(kClearCmd, *screen);
    }
    return nullptr;
}

// Kind hooks ----------------------------------------------------------------------------------------

DiagramEditRules *TScreenDoc::EditRules()
{
    if (!fEditRules)
        fEditRules = std::make_unique<ScreenEditRules>(*this);
    return fEditRules.get();
}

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
    return true;
}

bool TScreenDoc::BrowseMode() const
{
    return ScreenDisplayMode == 4;
}
