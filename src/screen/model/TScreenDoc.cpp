/*
 * Runs a screen document: its defaults, its files, its menus, and the views and commands made for
 * it. Menu numbers pass through the reports, then saving, then the screen's own commands, and what
 * is left goes to the base class. Dialogs that change settings are posted as commands on the
 * current screen view, while the size dialog is shown directly. The setting block is written whole
 * to the binary record, partly to XML, and is read again when findings are filtered.
 */
#include "screen/model/TScreenDoc.h"

#include "diagram/commands/LevelledDocumentCommands.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/commands/TReplaceCmd.h"
#include "diagram/services/DiagramReportCommands.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "screen/commands/ScreenCommands.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/view/ScreenEditRules.h"
#include "screen/view/TScreenView.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Moves each 8-bit part into the high byte of a 16-bit one, so 255 becomes 65280 and 225 becomes
// 57600.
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
// The writer and the reader both walk this table, so a setting added here is handled in both
// directions.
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
    // The base initialiser runs before the colours and switches are set, so that the screen's own
    // values are the ones left at the end.
    IMultiDoc();
    // The slot numbers are one-based, hence the -1: slots 2 to 5 are elements 1 to 4.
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

// Initialises the new document as a clipboard one before copying, because IScreenDoc resets
// Settings and would wipe the source's values if it ran later.
std::unique_ptr<TScreenDoc> TScreenDoc::MakeClipboardCopy(const TScreenDoc &source)
{
    auto clip = std::make_unique<TScreenDoc>();
    clip->IScreenDoc(kScreenClipboardKind);
    clip->TakeClipboardHeader(source);
    clip->Settings = source.Settings;
    // The standard font and size are copied after the header, so the clipboard document ends up
    // with the source's values for both.
    clip->fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont;
    clip->fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TScreenDoc::ReadKindRecord(BinaryStream &file)
{
    // A short block is a damaged file: the settings stay as they were.
    file.requireBytes(ScreenSettingBlock::kSize);
    // The local block keeps Settings whole: it is replaced only after the read has returned.
    ScreenSettingBlock read;
    file.readBytes(read.bytes.data(), ScreenSettingBlock::kSize);
    Settings = read;
}

void TScreenDoc::WriteKindRecord(BinaryStream &file)
{
    file.writeBytes(Settings.bytes.data(), ScreenSettingBlock::kSize);
}

// Only the browse settings are written here; the verification options of the block are not.
void TScreenDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    for (const BrowseKey &key : kBrowseKeys)
        defaults.CreateChildNodeNameBoolValue(key.name, Settings.On(key.byte));
}

// The tag must match a table name exactly. False means the key was not one of these and Settings
// is unchanged.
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
    // The text edit is ended before the base class writes the document.
    EndTextEdit(false);
    MinimalMargins = true;
    // The width the window has at this save, so that a reopened window shows the pane as it was.
    const std::int16_t pane = fWindow ? fWindow->PaletteWidth() : 0;
    // A missing window and a pane of width 0 both give the default: 0 is stored as 190, while 240
    // stays 240. This has to be set before the base class writes, or the file would get the
    // earlier width.
    fDocInfo.ContentsWidth = pane > 0 ? pane : kDefaultContentsWidth;
    TMultiDoc::DoWrite();
}

// Menus ---------------------------------------------------------------------------------------------

namespace {

constexpr CommandNumber kSaveCommand = 30;
constexpr CommandNumber kSaveAsCommand = 32;
constexpr CommandNumber kSizeAndLocation = 853;
constexpr CommandNumber kDocumentDefaults = 854;
constexpr CommandNumber kCustomizeReports = 538;
constexpr CommandNumber kDescendCommand = 2608;
// DoMenuCommand looks numbers up here and DoSetupMenus walks the same list, so a report added here
// is both explained and run.
constexpr std::array<CommandNumber, 5> kReportCommands{518, 519, 520, 532, 533};

// Gives null when the document has no view or the view is of another type, so callers must test
// the result.
TScreenView *screenView(TScreenDoc &document)
{
    return dynamic_cast<TScreenView *>(document.fViewLink);
}

// Takes ownership of the command. Without an application object the command is simply destroyed
// and has no effect.
void post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

} // namespace

void TScreenDoc::DoSetupMenus()
{
    // The base class goes first, so that the states set below override its own.
    TMultiDoc::DoSetupMenus();
    // A document without a file name can be saved even when unchanged, but a read-only one can't
    // be saved in either case.
    EnableCommand(kSaveCommand, !fReadOnly && (HasChanges() || fFilename.empty()));
    EnableCommand(kSaveAsCommand, true);
    EnableCommand(kDocumentDefaults, true);
    EnableCommand(kCustomizeReports, true);
    for (CommandNumber n : {520, 533})
        EnableCommand(n, DiagramReportCommandAvailable(n));
    for (CommandNumber n : kReportCommands)
        ExplainUnavailableCommand(n, DiagramReportCommandAvailable(n),
                                  "The reports of screen models are not available in this version of Quorvane.");
    // These reports are passed a listing test and its hint as well as their availability. They
    // come after the general loop, so what is set here is set last.
    for (CommandNumber n : {518, 519})
        EnableListedReportCommand(n, DiagramReportCommandAvailable(n), ListedInDictionary, DictionaryListingHint(*this),
                                  "The reports of screen models are not available in this version of Quorvane.");
    EnableListedReportCommand(532, DiagramReportCommandAvailable(532), ListedInRequirements,
                              RequirementListingHint(*this),
                              "The reports of screen models are not available in this version of Quorvane.");
}

void TScreenDoc::DoMenuCommand(CommandNumber number)
{
    // Reports are picked out first, and the last command is committed before one runs.
    if (std::find(kReportCommands.begin(), kReportCommands.end(), number) != kReportCommands.end()) {
        if (App)
            App->CommitLastCommand();
        RunDiagramReportCommand(*this, number);
        return;
    }
    // A true result means the number was a save command and has been dealt with.
    if (DoSaveCommand(*this, number))
        return;
    switch (number) {
    case kSizeAndLocation:
        if (App)
            App->CommitLastCommand();
        ShowScreenDocSize(*this);
        return;
    case kCustomizeReports:
        // The dialog command works on a view. Without a screen view the choice does nothing, and
        // it is not passed on to the base class either.
        if (TScreenView *view = screenView(*this))
            post(std::make_unique<TScreenErrDlog>(*view));
        return;
    case kDocumentDefaults:
        if (TScreenView *view = screenView(*this))
            post(std::make_unique<TScreenDefaults>(*view));
        return;
    case kDescendCommand:
        OpenSelectedChildDiagram(*this);
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TScreenView> TScreenDoc::MakeView()
{
    auto view = std::make_unique<TScreenView>(this);
    view->fActiveHL = 1;
    return view;
}

// Hands the same view to callers that know only the base type; ownership passes to the caller.
std::unique_ptr<TView> TScreenDoc::MakeModelView()
{
    return MakeView();
}

// Returns null for a view that is not a screen view, so the caller must be ready to get no
// command.
std::unique_ptr<TCommand> TScreenDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *screen = dynamic_cast<TScreenView *>(&view);
    if (!screen)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return std::make_unique<TScreenCutCopyCmd>(kCopyCmd, *screen);
    case ClipboardCommand::Paste:
        // The flag is passed inverted: a transfer gives the paste command false, an ordinary paste
        // gives it true.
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
    // Made on the first call and then reused. The document keeps ownership, so the returned
    // pointer is valid only as long as the document is.
    if (!fEditRules)
        fEditRules = std::make_unique<ScreenEditRules>(*this);
    return fEditRules.get();
}

// Each finding reads its option at the moment of the call, so a changed option takes effect at
// once.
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
    // Reached only by a finding without a case, which is reported by default.
    return true;
}

bool TScreenDoc::BrowseMode() const
{
    return ScreenDisplayMode == 4;
}
