/*
 * Gives the general diagram document what is particular to data flow diagrams: its settings
 * record, starting colours, menu commands, clipboard commands and process numbers. IDFDDoc must
 * run after construction and before the document is used, since it sets the record, method and
 * colours. Rec is the shared state: the binary and XML methods read and write it, and a clipboard
 * copy takes it over. Commands on a view are made through the registered makers, so the menu first
 * asks whether a maker is available.
 */
#include "structured/dfd/TDFDDoc.h"

#include "app/core/CommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/storage/SettingKeysXML.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/dfd/DFDCommands.h"
#include "structured/dfd/DFDEditRules.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <QAction>

#include <set>

namespace {

// The colours of new shapes a new document starts with, by slot: lines, then fills.
constexpr TMultiDoc::SlotColor kLineColors[] = {{2, 0, 0, 255}, {3, 255, 0, 0},   {4, 0, 0, 255},
                                                {5, 255, 0, 0}, {6, 255, 0, 255}, {7, 0, 0, 255},
                                                {8, 255, 0, 0}, {9, 255, 0, 0},   {10, 0, 0, 0}};
// Covers the same slots, 2 to 10, as the line colours above.
constexpr TMultiDoc::SlotColor kFillColors[] = {{2, 255, 255, 225}, {3, 255, 225, 255}, {4, 255, 255, 225},
                                                {5, 255, 225, 255}, {6, 240, 255, 255}, {7, 255, 255, 255},
                                                {8, 255, 255, 255}, {9, 255, 255, 255}, {10, 225, 225, 225}};

} // namespace

TDFDDoc::TDFDDoc() : TMultiDoc("MDFD")
{
    itsExplosionType = 1;
}

TDFDDoc::~TDFDDoc() = default;

void TDFDDoc::IDFDDoc(CommandNumber madeBy)
{
    // Set before IMultiDoc so that the general initialiser already finds it.
    fForClipboard = madeBy == kDFDClipboardKind;
    Rec = DFDSettingsRec();
    Method = DFDMethod::YourdonDeMarco;
    IMultiDoc();
    // Set on both sides of IMultiDoc: the method is there while the initialiser runs, and the
    // document ends up with it whatever the initialiser did.
    Method = DFDMethod::YourdonDeMarco;
    SetKindColors(kLineColors, kFillColors);
}

std::unique_ptr<TDFDDoc> TDFDDoc::MakeClipboardCopy(const TDFDDoc &source)
{
    auto clip = std::make_unique<TDFDDoc>();
    clip->IDFDDoc(kDFDClipboardKind);
    clip->TakeClipboardSettings(source);
    // Has to follow IDFDDoc, which resets Rec to its defaults and would wipe out the copied
    // settings.
    clip->Rec = source.Rec;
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

// Writes the same fixed length that ReadKindRecord takes. The record has no length of its own in
// front, so both sides must change together or whatever follows in the file is read from the wrong
// place.
void TDFDDoc::WriteKindRecord(BinaryStream &file)
{
    const DFDSettingsBytes bytes = DFDSettingsToBytes(Rec);
    file.writeBytes(bytes.data(), kDFDSettingsBytes);
}

// Uses the same key table as ReadKindSettingFromXML, so a setting added to DFDSettingsKeys is both
// written and read.
void TDFDDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    WriteSettingKeysToXML(defaults, Rec, DFDSettingsKeys());
}

bool TDFDDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    // A size no shape can have keeps the one the document has.
    return ReadSettingKeyFromXML(key, Rec, DFDSettingsKeys(), DFDSizeReadable);
}

// Menus ---------------------------------------------------------------------------------------------

void TDFDDoc::DoSetupMenus()
{
    // The general menu is set up first, so the states set below have the last word for this kind.
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    // Verifying and balancing read the flows' entries, so they wait for the dictionary to list the
    // diagram; the grey items say what to do about it.
    EnableDiagramReportCommands(*this,
                                {kVerifyReferencesCommand, cmdMerge, kVerifyDiagramCommand, kBalanceDiagramCommand},
                                {kListDiagramsCommand},
                                "The reports of data flow diagrams are not available in this version of Quorvane.");
    EnableCommand(kCustomizeReportsCmd, true);
    // One test drives both the enabling and the hint, so the two cannot disagree.
    const bool defaults = DFDViewCommandAvailable(kDocumentDefaultsCmd);
    EnableCommand(kDocumentDefaultsCmd, defaults);
    ExplainUnavailableCommand(kDocumentDefaultsCmd, defaults,
                              "Document Defaults of data flow diagrams are not available in this version of Quorvane.");
}

// Report commands and commands on levels are offered the number first; what they handle ends here.
// Numbers nobody claims go on to TMultiDoc.
void TDFDDoc::DoMenuCommand(CommandNumber number)
{
    if (DoDiagramReportCommand(*this, number,
                               {kVerifyReferencesCommand, cmdMerge, kVerifyDiagramCommand, kBalanceDiagramCommand,
                                kVerifyRequirementReferencesCommand, kListDiagramsCommand})
        || DoLevelledDocumentCommand(*this, number, ParentDiagramShown::WithSelectionCleared))
        return;
    switch (number) {
    case kSizeAndLocationCmd:
        // The dialog works on the document directly and not as a posted command, so the last
        // command is committed before it opens. The verify reports dialog below does the same.
        if (App)
            App->CommitLastCommand();
        ShowDFDDocSize(*this);
        return;
    case kCustomizeReportsCmd:
        if (App)
            App->CommitLastCommand();
        RunCustomizeVerifyReports(*this);
        return;
    case kDocumentDefaultsCmd:
        // Without a data flow view, a registered maker or the application, nothing happens; the
        // number still counts as handled and is not passed on.
        if (auto *view = dynamic_cast<TDFDView *>(fViewLink))
            if (std::unique_ptr<TCommand> command = MakeDFDViewCommand(*view, kDocumentDefaultsCmd); command && App)
                App->PostCommand(std::move(command));
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TDFDView> TDFDDoc::MakeView()
{
    return MakeKindView<TDFDView>(*this);
}

std::unique_ptr<TView> TDFDDoc::MakeModelView()
{
    return MakeView();
}

std::unique_ptr<TCommand> TDFDDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    // A view of another kind gets null, since the commands below need a data flow view.
    auto *dfdView = dynamic_cast<TDFDView *>(&view);
    if (!dfdView)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return std::make_unique<TDFDCutCopyCmd>(kCopyCmd, *dfdView);
    case ClipboardCommand::Paste:
        // Only pasting looks at transfer; the other commands ignore it.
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
    // Once a flow is drawn, its properties open at once through the registered maker, if there is
    // one. The cast relies on the callback being given the view passed in here.
    FinishConnectorDrawing(*this, dfdView(*this), kFlowType, [](TMultiView &view) {
        if (DFDViewCommandAvailable(kPropertiesCommand))
            RunCommandAtOnce(MakeDFDViewCommand(static_cast<TDFDView &>(view), kPropertiesCommand));
    });
}

// Kind hooks ----------------------------------------------------------------------------------------

std::int32_t TDFDDoc::DictionaryChangeCount() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    // With no dictionary the result is -1, which differs from a dictionary with 0 changes.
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
    // Matches NextProcessNumber, which also gives -1 under this method.
    if (auto *process = dynamic_cast<TProcessShape *>(&shape); process && Method == DFDMethod::ActionDFD)
        process->fNumber = -1;
}

// Made on first use and owned by the document, so the pointer must not be deleted or kept beyond
// the document's life.
DiagramEditRules *TDFDDoc::EditRules()
{
    if (!fEditRules)
        fEditRules = std::make_unique<DFDEditRules>(*this);
    return fEditRules.get();
}

void TDFDDoc::ToggleSmoothing()
{
    // The cast gives null for a shape that is not a flow.
    ToggleConnectorSmoothing(*this, kFlowType,
                             [](TDgmShape *shape) -> TLine * { return dynamic_cast<TFlow *>(shape); });
}

// Process numbering -----------------------------------------------------------------------------------

std::int16_t NextProcessNumber(TDFDDoc &document)
{
    if (document.Method == DFDMethod::ActionDFD)
        return -1;
    if (document.IsContextDiagram(document.CurrentLevel))
        return 0;
    // Duplicates fall together in the set, and processes numbered 0 or -1 do no harm because the
    // search starts at 1. With 1, 2 and 4 in use the result is 3.
    std::set<std::int16_t> used;
    if (const TDgmShapeList *list = document.CurrentShapeList())
        for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
            if (shape->Typ == kProcessType)
                used.insert(shape->GetNumber());
    std::int16_t number = 1;
    // The bound stops the count at the largest 16-bit value, before it could overflow.
    while (used.count(number) && number < 32767)
        ++number;
    return number;
}

bool ProcessNumberInUse(TDFDDoc &document, const TDgmShape *skip, std::int16_t number)
{
    // Several processes may carry -1, as all new ones do under Action DFD, so it never counts as
    // taken.
    if (number == -1 || !document.CurrentShapeList())
        return false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    bool found = false;
    while (EachPotentialShapeDo(document, walk, shape)) {
        // The shape being edited is left out by its address, so keeping its own number is no
        // clash; a null skip leaves out none. The walk runs to its end even after a match.
        if (!found && shape->Typ == kProcessType && shape != skip && shape->GetNumber() == number)
            found = true;
    }
    return found;
}
