#include "structured/sc/TSCDoc.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/AskEnableIDReuse.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCClipboardCommands.h"
#include "structured/sc/SCCodeGen.h"
#include "structured/sc/SCCommands.h"
#include "structured/sc/SCDefaults.h"
#include "structured/sc/SCImport.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCView.h"

#include <QAction>

#include <algorithm>
#include <array>

namespace {

constexpr CommandNumber kCustomizeCode = 547;
constexpr MessageNumber kTooManyStubs = 37;
constexpr std::int16_t kLinkArrowHead = 2;
constexpr MessageNumber kNumberUsed = 149;
constexpr MessageNumber kInvalidObjectNumber = 9;
constexpr MessageNumber kUnexpectedXMLData = 2743;

// The lists of the chart and the key of the selected module, written by the text reports.
constexpr std::array<CommandNumber, 5> kListCommands{501, 502, 503, 510, 856};

// The application performs and commits a posted command; without one (tests) it happens here.
void perform(std::unique_ptr<TCommand> command)
{
    if (App) {
        App->PostCommand(std::move(command));
        return;
    }
    command->Doit();
    command->Commit();
}

} // namespace

TSCDoc::TSCDoc() : TMultiDoc("DESD")
{
    itsExplosionType = 4;
}

TSCDoc::~TSCDoc() = default;

void TSCDoc::ISCDoc(CommandNumber madeBy)
{
    fForClipboard = madeBy == kSCClipboardKind;
    Rec = SCSettingsRec();
    IMultiDoc();
    const RGBColor purple = StoredColor(128, 0, 128);
    const RGBColor pink = StoredColor(255, 240, 255);
    const RGBColor blue = StoredColor(0, 0, 255);
    const RGBColor navy = StoredColor(0, 0, 128);
    for (int slot : {2, 3, 21, 22}) {
        DefaultColor[slot - 1] = purple;
        BackgroundColor[slot - 1] = pink;
    }
    DefaultColor[4 - 1] = blue;
    BackgroundColor[4 - 1] = pink;
    DefaultColor[5 - 1] = navy;
    DefaultColor[6 - 1] = navy;
    DefaultColor[7 - 1] = blue;
    DefaultColor[8 - 1] = StoredColor(255, 0, 0);
    DefaultColor[9 - 1] = purple;
    BackgroundColor[12 - 1] = StoredColor(225, 225, 225);
    CenterAttachments = false;
    ObjectNumbering = false;
}

std::unique_ptr<TSCDoc> TSCDoc::MakeClipboardCopy(const TSCDoc &source)
{
    auto clip = std::make_unique<TSCDoc>();
    clip->ISCDoc(kSCClipboardKind);
    clip->TakeClipboardSettings(source);
    clip->Rec = source.Rec;
    return clip;
}

void TSCDoc::FinishLineDrawing()
{
    auto *view = dynamic_cast<TSCView *>(fViewLink);
    const TLine *line = view ? view->LineShape : nullptr;
    const std::int16_t id = line ? line->fIdentifier : 0;
    TMultiDoc::FinishLineDrawing();
    auto *link = dynamic_cast<TLink *>(id != 0 ? ShapeByID(id) : nullptr);
    if (link && Rec.ArrowsOnLinks && link->fNode2Head != kLinkArrowHead) {
        link->fNode2Head = kLinkArrowHead;
        link->CalcArrows(link->fSmoothing);
        if (fViewLink)
            fViewLink->Redraw();
    }
}

// Diagrams ------------------------------------------------------------------------------------------

void TSCDoc::ClearDiagramRecord(std::int16_t diagram)
{
    fStubTables.erase(diagram);
    TMultiDoc::ClearDiagramRecord(diagram);
}

SCStubTable *TSCDoc::StubTable(std::int16_t d)
{
    if (d < 1 || d > kMaxDiagrams)
        return nullptr;
    return &fStubTables[d];
}

TypedBlock *TSCDoc::StubList(std::int16_t d, std::int16_t n)
{
    if (n < 1 || n > kMaxStubNumber)
        return nullptr;
    SCStubTable *table = StubTable(d);
    return table ? &(*table)[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Files ---------------------------------------------------------------------------------------------

void TSCDoc::ReadKindRecord(BinaryStream &file)
{
    const int count = SCSettingsBytesForVersion(FileVersion);
    SCSettingsBytes bytes{};
    file.requireBytes(count);
    file.readBytes(bytes.data(), count);
    SCSettingsRec read;
    // A record that cannot be the program's (a switch neither on nor off, more stubs than the
    // table holds, a name longer than its field) means the file is damaged.
    if (!SCSettingsFromBytes(bytes.data(), count, read))
        RaiseMyException("Read Failed");
    Rec = read;
    fStubTables.clear();
}

void TSCDoc::WriteKindRecord(BinaryStream &file)
{
    const SCSettingsBytes bytes = SCSettingsToBytes(Rec);
    file.writeBytes(bytes.data(), kSCSettingsBytes);
}

void TSCDoc::ReadDiagramPrefix(BinaryStream &file, std::int16_t diagram)
{
    SCStubTable *table = StubTable(diagram);
    if (!table)
        RaiseMyException("Read Failed");
    for (TypedBlock &list : *table)
        list.reset();
    for (std::int16_t n = 1; n <= Rec.LastStub; ++n)
        ReadTypedBlock((*table)[static_cast<std::size_t>(n - 1)], kIDlst, file);
}

void TSCDoc::WriteDiagramPrefix(BinaryStream &file, std::int16_t diagram)
{
    const bool used = UsedDiagram(diagram) != nullptr;
    for (std::int16_t n = 1; n <= Rec.LastStub; ++n) {
        TypedBlock *list = used ? StubList(diagram, n) : nullptr;
        if (list && !list->isNull() && IDlstCount(*list) > 0)
            WriteTypedBlock(*list, kIDlst, file);
        else
            file.writeInt16(0);
    }
}

void TSCDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    for (const SCSettingsKey &key : SCSettingsXMLOrder()) {
        if (key.size)
            defaults.CreateChildNodeNameIntValue(key.name, Rec.*key.size);
        else
            defaults.CreateChildNodeNameBoolValue(key.name, Rec.*key.flag);
    }
    defaults.CreateChildNodeNameValue("RootModule", Rec.RootModule);
}

bool TSCDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    if (name == "RootModule") {
        Rec.RootModule = key.GetValue().substr(0, 255).substr(0, kRootModuleChars);
        return true;
    }
    for (const SCSettingsKey &k : SCSettingsKeys()) {
        if (name != k.name)
            continue;
        if (!k.size) {
            Rec.*k.flag = key.GetBoolValue();
            return true;
        }
        const std::int16_t value = key.GetSmallIntValue();
        if (k.size == &SCSettingsRec::LastStub) {
            // Every stub-list reader walks the table up to LastStub.
            if (value < 0 || value > kMaxStubNumber) {
                LastError = kUnexpectedXMLData;
                return true;
            }
        } else if (k.size == &SCSettingsRec::ModuleType && (value < 1 || value > 12)) {
            LastError = kUnexpectedXMLData;
            return true;
        }
        Rec.*k.size = value;
        ClampSCSizes(Rec);
        return true;
    }
    return false;
}

void TSCDoc::WriteKindDiagramXML(TXMLNode &diagram, std::int16_t d, DiagramXmlPlace place)
{
    if (place != DiagramXmlPlace::AfterObjects)
        return;
    TXMLNode *stubs = diagram.CreateChildNodeNameValue("Stubs", {});
    int count = 0;
    if (UsedDiagram(d)) {
        for (std::int16_t n = 1; n <= Rec.LastStub; ++n) {
            const TypedBlock *list = StubList(d, n);
            if (!list || list->isNull() || IDlstCount(*list) == 0)
                continue;
            TXMLNode *stub = stubs->CreateChildNodeNameValue("Stub", {});
            stub->CreateChildNodeNameIntValue("Number", n);
            WriteIDListToXML("IDList", stub, *list);
            ++count;
        }
    }
    stubs->SetAttribute("Count", std::to_string(count));
}

bool TSCDoc::ReadKindDiagramXML(const TXMLNode &element, std::int16_t d)
{
    if (element.TagView() != "Stubs")
        return false;
    SCStubTable *table = StubTable(d);
    if (!table)
        return true;
    for (TypedBlock &list : *table)
        list.reset();
    std::int32_t position = 0;
    TXMLNode *stub = nullptr;
    while (element.IterateChildren(position, stub)) {
        if (stub->fNodeType != kXmlElement || stub->TagView() != "Stub")
            continue;
        std::int16_t number = 0;
        std::int32_t at = 0;
        TXMLNode *child = nullptr;
        while (stub->IterateChildren(at, child)) {
            if (child->fNodeType != kXmlElement)
                continue;
            const std::string_view tag = child->TagView();
            if (tag == "Number") {
                number = child->GetSmallIntValue();
            } else if (tag == "IDList") {
                // "Number" must come first and name a slot of the table (1 .. LastStub);
                // anything else would put the list outside it.
                TypedBlock *list = number >= 1 && number <= Rec.LastStub ? StubList(d, number) : nullptr;
                if (!list) {
                    LastError = kUnexpectedXMLData;
                    continue;
                }
                ReadIDListFromXML(child, *list);
            } else {
                LastError = kUnexpectedXMLData;
            }
        }
    }
    return true;
}

// Menus ---------------------------------------------------------------------------------------------

void TSCDoc::DoSetupMenus()
{
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    EnableCommand(kCustomizeReportsCmd, true);
    EnableCommand(kDocumentDefaultsCmd, true);
    EnableCommand(kImportChildListCommand, !Protected);
    EnableDiagramReportCommands(*this, {kVerifyReferencesCommand, cmdMerge},
                                {kVerifyDiagramCommand, kListDiagramsCommand},
                                "The reports of structure charts are not available in this version of Quorvane.");
    for (CommandNumber n : kListCommands) {
        // Modules By Header lists nothing while headers are hidden.
        EnableCommand(n, DiagramReportCommandAvailable(n) && (n != 510 || Rec.HeaderType));
        ExplainUnavailableCommand(n, DiagramReportCommandAvailable(n),
                                  "The structure chart lists are not available in this version of Quorvane.");
    }
    // Code is generated only in the languages whose generators write module skeletons.
    const std::int16_t language = CurrentLanguage;
    const bool generates = ListedInDictionary && CurrentDictionary() && language != 8 && language != 3 && language != 6
                           && language != 5 && language != 13;
    EnableCommand(cmdCodeBatch, generates);
    EnableCommand(kCustomizeCode, generates);
}

void TSCDoc::DoMenuCommand(CommandNumber number)
{
    if (DoDiagramReportCommand(*this, number,
                               {kVerifyReferencesCommand, cmdMerge, kVerifyDiagramCommand,
                                kVerifyRequirementReferencesCommand, kListDiagramsCommand})
        || DoDiagramReportCommand(*this, number, kListCommands)
        || DoLevelledDocumentCommand(*this, number, ParentDiagramShown::WithSelectionCleared))
        return;
    switch (number) {
    case kSizeAndLocationCmd:
        if (App)
            App->CommitLastCommand();
        ShowSCDocSize(*this);
        return;
    case kCustomizeReportsCmd:
        if (App)
            App->CommitLastCommand();
        RunSCCustomizeVerifyReports(*this);
        return;
    case cmdCodeBatch:
        if (App)
            App->CommitLastCommand();
        perform(std::make_unique<TSCGenerateCode>(*this, dynamic_cast<TView *>(fViewLink)));
        return;
    case kCustomizeCode:
        CustomizeSCCodeGeneration();
        return;
    case kImportChildListCommand:
        AskEnableIDReuse();
        perform(std::make_unique<TImportChildList>(*this, dynamic_cast<TView *>(fViewLink)));
        return;
    case kDocumentDefaultsCmd:
        perform(std::make_unique<TSCDefaults>(*this, dynamic_cast<TView *>(fViewLink)));
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TSCView> TSCDoc::MakeView()
{
    return MakeKindView<TSCView>(*this);
}

std::unique_ptr<TView> TSCDoc::MakeModelView()
{
    return MakeView();
}

std::unique_ptr<TCommand> TSCDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *scView = dynamic_cast<TSCView *>(&view);
    if (!scView)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return std::make_unique<TSCCutCopyCmd>(kCopyCmd, *scView);
    case ClipboardCommand::Paste:
        return std::make_unique<TSCPasteCmd>(*scView, !transfer);
    case ClipboardCommand::Clear:
    case ClipboardCommand::Delete:
        return std::make_unique<TSCClearCmd>(*scView);
    }
    return nullptr;
}

// Kind hooks ----------------------------------------------------------------------------------------

std::int32_t TSCDoc::DictionaryChangeCount() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    return dictionary ? dictionary->fChangeCount : -1;
}

void TSCDoc::ApplyKindShapeDefaults(TDgmShape &shape)
{
    if (auto *module = dynamic_cast<TModule *>(&shape)) {
        module->fModuleType = Rec.ModuleType;
        module->fHeadType = Rec.HeaderType;
        module->fNumberingOn = ObjectNumbering;
    }
}

DiagramEditRules *TSCDoc::EditRules()
{
    if (!fEditRules)
        fEditRules = std::make_unique<SCEditRules>(*this);
    return fEditRules.get();
}

// Numbering and placing -----------------------------------------------------------------------------

std::int16_t NextFreeStubNumber(TSCDoc &document)
{
    auto unused = [&document](std::int16_t n) {
        const TypedBlock *list = document.StubList(document.CurrentLevel, n);
        return list && IDlstCount(*list) == 0;
    };
    std::int16_t result = 0;
    for (std::int16_t n = 1; n < kMaxStubNumber && result == 0; ++n)
        if (unused(n))
            result = n;
    if (result == 0) {
        const MessageNumber kept = LastError;
        LastError = kTooManyStubs;
        ShowLastError();
        LastError = kept;
        // The last number only while no stub has it: a stub given a number in use would join
        // calls nobody drew. With that one taken too the stub stays without a number.
        result = unused(kMaxStubNumber) ? std::int16_t(kMaxStubNumber) : std::int16_t(0);
    }
    if (document.Rec.LastStub < result)
        document.Rec.LastStub = result;
    return result;
}

bool ModuleNumberUsed(TSCDoc &document, std::int16_t exceptID, std::int16_t number)
{
    if (number == 0 || !document.CurrentShapeList())
        return false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    bool found = false;
    while (EachPotentialShapeDo(document, walk, shape))
        if (!found && shape->Typ == kModuleType && shape->fIdentifier != exceptID && shape->GetNumber() == number)
            found = true;
    return found;
}

std::int16_t NextFreeModuleNumber(TSCDoc &document)
{
    std::int16_t n = 1;
    while (n < 32767 && ModuleNumberUsed(document, 0, n))
        ++n;
    return n;
}

bool CheckModuleNumber(TSCDoc &document, std::int16_t editedID, std::int16_t number)
{
    LastError = 0;
    if (document.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(document, walk, shape))
            if (shape->Typ == kModuleType && shape->fIdentifier != editedID && number != 0
                && shape->GetNumber() == number)
                LastError = kNumberUsed;
    }
    if (number < -1 || number > 999)
        LastError = kInvalidObjectNumber;
    return LastError == 0;
}

void SnapModuleToGrid(TSCDoc &document, TModule &module, SPoint point)
{
    const SCSettingsRec &rec = document.Rec;
    // A spacing of 0 (a damaged or hand-edited file) places by the single pixel.
    const int gridX = std::max<int>(rec.GridWidth, 1);
    const int gridY = std::max<int>(rec.GridHeight, 1);
    auto cell = [](int coordinate, int spacing) {
        // Cells of negative coordinates are counted down from 0 as the integer division does.
        return coordinate / spacing * spacing + spacing / 2;
    };
    const int x = std::clamp(cell(point.X, gridX), -30000, 30000);
    const int y = std::clamp(cell(point.Y, gridY), -30000, 30000);
    auto at = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    module.fPos = {at(x), at(y)};
    module.fModuleRect = {at(x - rec.ModuleWidth / 2), at(y - rec.ModuleHeight / 2), at(x + rec.ModuleWidth / 2),
                          at(y + rec.ModuleHeight / 2)};
    module.fHeadRect = {module.fModuleRect.Left, at(module.fModuleRect.Top - 14), module.fModuleRect.Right,
                        at(module.fModuleRect.Top + 1)};
    module.fExtentRect = module.fModuleRect;
    if (rec.HeaderType)
        module.fExtentRect.Top = module.fHeadRect.Top;
}
