#include "structured/dfd/TDFDDoc.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/links/DiagramNavigation.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramReportCommands.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/model/TDictDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDrawing.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/dfd/DFDCommands.h"
#include "structured/dfd/DFDEditRules.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <QAction>

#include <array>
#include <set>

namespace {

constexpr CommandNumber kSaveCommand = 30;
constexpr CommandNumber kSaveAsCommand = 32;
constexpr CommandNumber kSizeAndLocation = 853;
constexpr CommandNumber kDocumentDefaults = 854;
constexpr CommandNumber kCustomizeReports = 538;
constexpr CommandNumber kPropertiesCommand = 855;
constexpr CommandNumber kDescendCommand = 2608;
constexpr CommandNumber kParentDiagramCommand = 2609;

constexpr std::array<CommandNumber, 6> kReportCommands{518, 519, 520, 526, 532, 533};

RGBColor stored(int red, int green, int blue)
{
    return RGBColor{static_cast<std::uint16_t>(red << 8), static_cast<std::uint16_t>(green << 8),
                    static_cast<std::uint16_t>(blue << 8)};
}

bool isReport(CommandNumber number)
{
    return std::find(kReportCommands.begin(), kReportCommands.end(), number) != kReportCommands.end();
}

} // namespace

TDFDDoc::TDFDDoc() : TMultiDoc("MDFD")
{
    itsExplosionType = 1;
}

TDFDDoc::~TDFDDoc() = default;

void TDFDDoc::IDFDDoc(CommandNumber madeBy)
{
    fForClipboard = madeBy == kDFDClipboardKind;
    Rec = DFDSettingsRec();
    Method = DFDMethod::YourdonDeMarco;
    IMultiDoc();
    Method = DFDMethod::YourdonDeMarco;
    DefaultColor[2 - 1] = stored(0, 0, 255);
    DefaultColor[3 - 1] = stored(255, 0, 0);
    DefaultColor[4 - 1] = stored(0, 0, 255);
    DefaultColor[5 - 1] = stored(255, 0, 0);
    DefaultColor[6 - 1] = stored(255, 0, 255);
    DefaultColor[7 - 1] = stored(0, 0, 255);
    DefaultColor[8 - 1] = stored(255, 0, 0);
    DefaultColor[9 - 1] = stored(255, 0, 0);
    DefaultColor[10 - 1] = stored(0, 0, 0);
    BackgroundColor[2 - 1] = stored(255, 255, 225);
    BackgroundColor[3 - 1] = stored(255, 225, 255);
    BackgroundColor[4 - 1] = stored(255, 255, 225);
    BackgroundColor[5 - 1] = stored(255, 225, 255);
    BackgroundColor[6 - 1] = stored(240, 255, 255);
    BackgroundColor[7 - 1] = stored(255, 255, 255);
    BackgroundColor[8 - 1] = stored(255, 255, 255);
    BackgroundColor[9 - 1] = stored(255, 255, 255);
    BackgroundColor[10 - 1] = stored(225, 225, 225);
}

std::unique_ptr<TDFDDoc> TDFDDoc::MakeClipboardCopy(const TDFDDoc &source)
{
    auto clip = std::make_unique<TDFDDoc>();
    clip->IDFDDoc(kDFDClipboardKind);
    clip->TakeClipboardHeader(source);
    clip->Rec = source.Rec;
    clip->fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont;
    clip->fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TDFDDoc::ReadKindRecord(BinaryStream &file)
{
    DFDSettingsBytes bytes{};
    file.requireBytes(kDFDSettingsBytes);
    file.readBytes(bytes.data(), kDFDSettingsBytes);
    // A record that cannot be the program's (a size of nothing, a switch that is neither on nor
    // off) means the file is damaged.
    if (!DFDSettingsFromBytes(bytes.data(), Rec))
        RaiseMyException("Read Failed");
}

void TDFDDoc::WriteKindRecord(BinaryStream &file)
{
    const DFDSettingsBytes bytes = DFDSettingsToBytes(Rec);
    file.writeBytes(bytes.data(), kDFDSettingsBytes);
}

void TDFDDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    for (const DFDSettingsKey &key : DFDSettingsKeys()) {
        if (key.size)
            defaults.CreateChildNodeNameIntValue(key.name, Rec.*key.size);
        else
            defaults.CreateChildNodeNameBoolValue(key.name, Rec.*key.flag);
    }
}

bool TDFDDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    for (const DFDSettingsKey &k : DFDSettingsKeys()) {
        if (name != k.name)
            continue;
        if (k.size) {
            // A size no shape can have keeps the one the document has.
            if (const std::int16_t value = key.GetSmallIntValue(); DFDSizeReadable(k, value))
                Rec.*k.size = value;
        } else {
            Rec.*k.flag = key.GetBoolValue();
        }
        return true;
    }
    return false;
}

void TDFDDoc::DoWrite()
{
    EndTextEdit(false);
    MinimalMargins = true;
    if (!fWindow)
        fDocInfo.ContentsWidth = 0;
    else
        fDocInfo.ContentsWidth = fWindow->PaletteWidth() > 0 ? fWindow->PaletteWidth() : 190;
    TMultiDoc::DoWrite();
}

// Menus ---------------------------------------------------------------------------------------------

void TDFDDoc::DoSetupMenus()
{
    TMultiDoc::DoSetupMenus();
    EnableCommand(kSaveCommand, !fReadOnly && (HasChanges() || fFilename.empty()));
    EnableCommand(kSaveAsCommand, true);
    // Verifying and balancing read the flows' entries, so they wait for the dictionary to list the
    // diagram; the grey items say what to do about it.
    constexpr const char *notBuilt = "The reports of data flow diagrams are not available in this version of Quorvane.";
    const std::string dictionaryHint = DictionaryListingHint(*this);
    for (CommandNumber n : {518, 519, 520, 526})
        EnableListedReportCommand(n, DiagramReportCommandAvailable(n), ListedInDictionary, dictionaryHint, notBuilt);
    EnableListedReportCommand(532, DiagramReportCommandAvailable(532), ListedInRequirements,
                              RequirementListingHint(*this), notBuilt);
    EnableCommand(533, DiagramReportCommandAvailable(533));
    ExplainUnavailableCommand(533, DiagramReportCommandAvailable(533), notBuilt);
    EnableCommand(kCustomizeReports, true);
    const bool defaults = DFDViewCommandAvailable(kDocumentDefaults);
    EnableCommand(kDocumentDefaults, defaults);
    ExplainUnavailableCommand(kDocumentDefaults, defaults,
                              "Document Defaults of data flow diagrams are not available in this version of Quorvane.");
}

void TDFDDoc::DoMenuCommand(CommandNumber number)
{
    if (isReport(number)) {
        if (App)
            App->CommitLastCommand();
        RunDiagramReportCommand(*this, number);
        return;
    }
    if (DoSaveCommand(*this, number))
        return;
    switch (number) {
    case kParentDiagramCommand:
        ShowParentDiagram(*this);
        return;
    case kSizeAndLocation:
        if (App)
            App->CommitLastCommand();
        ShowDFDDocSize(*this);
        return;
    case kCustomizeReports:
        if (App)
            App->CommitLastCommand();
        RunCustomizeVerifyReports(*this);
        return;
    case kDocumentDefaults:
        if (auto *view = dynamic_cast<TDFDView *>(fViewLink))
            if (std::unique_ptr<TCommand> command = MakeDFDViewCommand(*view, kDocumentDefaults); command && App)
                App->PostCommand(std::move(command));
        return;
    case kDescendCommand:
        OpenSelectedChildDiagram(*this);
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TDFDView> TDFDDoc::MakeView()
{
    auto view = std::make_unique<TDFDView>(this);
    view->fActiveHL = 1;
    return view;
}

std::unique_ptr<TView> TDFDDoc::MakeModelView()
{
    return MakeView();
}

std::unique_ptr<TCommand> TDFDDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *dfdView = dynamic_cast<TDFDView *>(&view);
    if (!dfdView)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return std::make_unique<TDFDCutCopyCmd>(kCopyCmd, *dfdView);
    case ClipboardCommand::Paste:
        return std::make_unique<TDFDPasteCmd>(*dfdView, transfer);
    case ClipboardCommand::Clear:
    case ClipboardCommand::Delete:
        return std::make_unique<TDFDClearCmd>(*dfdView);
    }
    return nullptr;
}

// Line drawing ----------------------------------------------------------------------------------------

namespace {

TDFDView *dfdView(TDFDDoc &document)
{
    return dynamic_cast<TDFDView *>(document.fViewLink);
}

} // namespace

void TDFDDoc::FinishLineDrawing()
{
    FinishConnectorDrawing(*this, dfdView(*this), kFlowType, [](TMultiView &view) {
        if (DFDViewCommandAvailable(kPropertiesCommand))
            RunCommandAtOnce(MakeDFDViewCommand(static_cast<TDFDView &>(view), kPropertiesCommand));
    });
}

// Kind hooks ----------------------------------------------------------------------------------------

std::int32_t TDFDDoc::DictionaryChangeCount() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    return dictionary ? dictionary->fChangeCount : -1;
}

std::string TDFDDoc::KindDiagramNumberPrefix() const
{
    return DiagramNumberPrefix;
}

void TDFDDoc::ApplyKindShapeDefaults(TDgmShape &shape)
{
    if (auto *flow = dynamic_cast<TFlow *>(&shape))
        flow->fSmoothing = Smoothing;
    if (auto *process = dynamic_cast<TProcessShape *>(&shape); process && Method == DFDMethod::ActionDFD)
        process->fNumber = -1;
}

DiagramEditRules *TDFDDoc::EditRules()
{
    if (!fEditRules)
        fEditRules = std::make_unique<DFDEditRules>(*this);
    return fEditRules.get();
}

void TDFDDoc::ToggleSmoothing()
{
    Smoothing = !Smoothing;
    if (auto *prototype = dynamic_cast<TFlow *>(ShapePrototype(kFlowType)))
        prototype->fSmoothing = Smoothing;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *flow = dynamic_cast<TFlow *>(shape)) {
            flow->fSmoothing = Smoothing;
            if (!Smoothing || flow->Points().size() == 2)
                flow->CalcArrows(Smoothing);
        }
    }
}

// Process numbering -----------------------------------------------------------------------------------

std::int16_t NextProcessNumber(TDFDDoc &document)
{
    if (document.Method == DFDMethod::ActionDFD)
        return -1;
    if (document.IsContextDiagram(document.CurrentLevel))
        return 0;
    std::set<std::int16_t> used;
    if (const TDgmShapeList *list = document.CurrentShapeList())
        for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
            if (shape->Typ == kProcessType)
                used.insert(shape->GetNumber());
    std::int16_t number = 1;
    while (used.count(number) && number < 32767)
        ++number;
    return number;
}

bool ProcessNumberInUse(TDFDDoc &document, const TDgmShape *skip, std::int16_t number)
{
    if (number == -1 || !document.CurrentShapeList())
        return false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    bool found = false;
    while (EachPotentialShapeDo(document, walk, shape)) {
        if (!found && shape->Typ == kProcessType && shape != skip && shape->GetNumber() == number)
            found = true;
    }
    return found;
}
