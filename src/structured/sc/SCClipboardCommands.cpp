#include "structured/sc/SCClipboardCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/CommandView.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "diagram/commands/ClipboardCopy.h"
#include "structured/sc/SCCommands.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <QGuiApplication>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

SPoint LastSCCopyOffset{0, 0};

namespace {

constexpr MessageNumber kOverwriteConflict = 1;
constexpr MessageNumber kTopDownConflict = 2;
constexpr MessageNumber kDoubleConnection = 3;
constexpr MessageNumber kFanDirectionConflict = 4;
constexpr MessageNumber kSCClipboardCommandsOffPaper = 5;
constexpr MessageNumber kTooManyObjects = 36;
constexpr MessageNumber kHeaderOptionsDiffer = 105;
constexpr MessageNumber kProgramLimits = 176;
constexpr std::size_t kMaxConnectionPairs = 1000;

bool isSelected(TMultiDoc &doc, std::int16_t id)
{
    const TDgmShape *shape = id != 0 ? doc.ShapeByID(id) : nullptr;
    return shape && shape->fIsSelected;
}

std::vector<std::int16_t> idsOf(const TypedBlock &list)
{
    std::vector<std::int16_t> out;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, list, id))
        out.push_back(id);
    return out;
}

// Keeps the identifiers `keep` accepts, rewritten by `map` (0 drops one).
template <class Map>
void rewriteIDs(TypedBlock &list, Map map)
{
    if (list.isNull())
        return;
    const std::vector<std::int16_t> ids = idsOf(list);
    list.reset();
    for (std::int16_t id : ids)
        if (const std::int16_t kept = map(id))
            AddToIDlst(list, kept, true);
}

std::int16_t fanOf(std::int16_t sign, std::int16_t links)
{
    const std::int16_t size = static_cast<std::int16_t>(std::min<std::int16_t>(links, 2));
    return static_cast<std::int16_t>(sign < 0 ? -size : size);
}

bool receivingFan(std::int16_t fan)
{
    return fan < 0;
}

bool sendingFan(std::int16_t fan)
{
    return fan > 0;
}

bool shiftHeld()
{
    return EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

std::int16_t narrow(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// The other end's module of each link of a node, looked up in `doc`: the calling ends (callers
// true) or the called ends.
std::vector<std::int16_t> farModules(TMultiDoc &doc, const TNode &node, bool callers)
{
    std::vector<std::int16_t> out;
    for (std::int16_t linkID : idsOf(node.fLinelst)) {
        const auto *link = dynamic_cast<const TLink *>(doc.ShapeByID(linkID));
        if (!link)
            continue;
        const std::int16_t end = callers ? link->fNode1ID : link->fNode2ID;
        const TDgmShape *module = end != 0 ? doc.ShapeByID(end) : nullptr;
        if (module && module->Typ == kModuleType)
            out.push_back(end);
    }
    return out;
}

} // namespace

void SaveSCSelection(TSCView &view, bool alsoCouples)
{
    view.SaveSelectionState(true);
    if (!alsoCouples)
        return;
    TSCDoc &doc = view.SCDoc();
    if (!doc.CurrentShapeList())
        return;
    std::vector<TDgmShape *> links;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        if (shape->Typ == kLinkType && shape->fIsSelected)
            links.push_back(shape);
    for (TDgmShape *link : links)
        for (std::int16_t id : idsOf(static_cast<TLink *>(link)->fCoupleLst))
            if (TDgmShape *couple = doc.ShapeByID(id); couple && !couple->fIsSelected && !couple->fInvisible)
                couple->fInvisible = couple->fWasInvisible = true;
}

// Cut and copy ------------------------------------------------------------------------------------

TSCCutCopyCmd::TSCCutCopyCmd(CommandNumber number, TSCView &view)
    : TReplaceCmd(number, &view), fSCView(view), fSCDoc(view.SCDoc())
{}

void TSCCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    if (!fSCDoc.Rec.ShowLibLinks && fSCDoc.CurrentShapeList()) {
        // A hidden library link cannot be seen selected; it goes only with both its modules.
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(fSCDoc, walk, shape))
            if (auto *link = dynamic_cast<TLink *>(shape); link && link->fIsSelected && link->fLibraryLink)
                if (!isSelected(fSCDoc, link->fNode1ID) || !isSelected(fSCDoc, link->fNode2ID))
                    fSCView.SelectShape(*link, false);
    }
    SaveSCSelection(fSCView, !copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    std::unique_ptr<TSCDoc> clip = TSCDoc::MakeClipboardCopy(fSCDoc);
    TSCDoc *clipDoc = clip.get();
    clipDoc->fDocInfo.WindowsStdTextFont = fSCDoc.fDocInfo.WindowsStdTextFont;
    clipDoc->fDocInfo.WindowsStdTextSize = fSCDoc.fDocInfo.WindowsStdTextSize;
    std::unique_ptr<TSCView> clipView = clipDoc->MakeView();
    const auto keepSelected = [this](std::int16_t id) { return isSelected(fSCDoc, id) ? id : std::int16_t(0); };
    LastSCCopyOffset = CopySelectionToClipboard(
        fSCDoc, fSCView, std::move(clip), std::move(clipView), "DESD",
        [&](const TDgmShape &original, TDgmShape &copyOf) {
            if (auto *module = dynamic_cast<TModule *>(&copyOf)) {
                rewriteIDs(module->fChldlst, keepSelected);
                rewriteIDs(module->fPrntlst, keepSelected);
                rewriteIDs(module->fLinelst, keepSelected);
                rewriteIDs(module->fStubLinklst, keepSelected);
            } else if (auto *link = dynamic_cast<TLink *>(&copyOf)) {
                if (link->fLibraryLink && !isSelected(fSCDoc, link->fNode2ID))
                    link->fLibraryLink = false;
                link->fNode1ID = keepSelected(link->fNode1ID);
                link->fNode2ID = keepSelected(link->fNode2ID);
                rewriteIDs(link->fCoupleLst, keepSelected);
            } else if (auto *stub = dynamic_cast<TStub *>(&copyOf)) {
                rewriteIDs(stub->fLinelst, keepSelected);
                stub->fFanDirection = fanOf(stub->fFanDirection, IDlstCount(stub->fLinelst));
            } else if (auto *couple = dynamic_cast<TCouple *>(&copyOf)) {
                couple->fClipCopy = true;
            } else if (copyOf.Typ == kUserSymbolType || copyOf.Typ == kPictType) {
                CopyShapeImage(original, *clipDoc);
            }
        },
        [this](const TDgmShape &original) {
            const auto *couple = dynamic_cast<const TCouple *>(&original);
            return !couple || isSelected(fSCDoc, couple->fLinkID);
        });
    BeginReplace();
    if (!copy) {
        RedrawView();
        fSCDoc.BumpChangeCount();
    }
    fSCDoc.UpdateSelectionState();
    CheckRemovedShapeReferences();
}

void TSCCutCopyCmd::Commit()
{
    if (Replacing()) {
        std::vector<TDgmShape *> removed;
        if (const TDgmShapeList *list = fSCDoc.CurrentShapeList())
            for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
                if (shape->fWasSelected || shape->fInvisible)
                    removed.push_back(shape.get());
        RemoveStructureShapes(fSCDoc, removed);
    }
    TReplaceCmd::Commit();
}

// Paste ---------------------------------------------------------------------------------------------

TSCPasteCmd::TSCPasteCmd(TSCView &view, bool fromMenu)
    : TDgmPasteCmd(&view, fromMenu), fFromMenu(fromMenu), fSCDoc(view.SCDoc())
{
    fInternalTransfer = fInternalTransfer || !fromMenu;
}

bool TSCPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    if (!fFromMenu)
        return true;
    if (const auto *clip = dynamic_cast<const TSCDoc *>(&clipboardDocument)) {
        const SCSettingsRec &c = clip->Rec;
        const SCSettingsRec &d = fSCDoc.Rec;
        // Each difference sets its message; the last one found is the one shown.
        if (c.GridWidth != d.GridWidth)
            LastError = 25;
        if (c.GridHeight != d.GridHeight)
            LastError = 26;
        if (c.ModuleWidth != d.ModuleWidth)
            LastError = 27;
        if (c.ModuleHeight != d.ModuleHeight)
            LastError = 28;
        if (clip->ObjectNumbering != fSCDoc.ObjectNumbering)
            LastError = 29;
        if (c.HeaderType != d.HeaderType)
            LastError = kHeaderOptionsDiffer;
    }
    if (LastError == 0 && TooManyObjects(clipboardDocument))
        LastError = kTooManyObjects;
    return LastError == 0;
}

void TSCPasteCmd::checkPastedStubs(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint offset)
{
    std::vector<std::pair<std::int16_t, std::int16_t>> &pairs = fSCDoc.fConnectionPairs;
    // Pasted modules are told apart from the chart's by their sign: they have no identifier of
    // the chart yet.
    const auto pasted = [](std::int16_t id) { return static_cast<std::int16_t>(-id); };
    const auto record = [&pairs](std::int16_t caller, std::int16_t called) {
        if (std::find(pairs.begin(), pairs.end(), std::make_pair(caller, called)) != pairs.end()) {
            LastError = kDoubleConnection;
            return;
        }
        if (pairs.size() >= kMaxConnectionPairs) {
            LastError = kProgramLimits;
            return;
        }
        pairs.emplace_back(caller, called);
    };
    for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
        const auto *p = dynamic_cast<const TStub *>(shape.get());
        if (!p || p->fStubNumber == 0)
            continue;
        const TypedBlock *list = fSCDoc.StubList(fSCDoc.CurrentLevel, p->fStubNumber);
        if (!list)
            continue;
        const int pastedY = p->fPos.Y + offset.Y;
        for (std::int16_t id : idsOf(*list)) {
            const auto *s = dynamic_cast<const TStub *>(fSCDoc.ShapeByID(id));
            if (!s)
                continue;
            if ((p->fFanDirection == 2 && s->fFanDirection == -2)
                || (p->fFanDirection == -2 && s->fFanDirection == 2)) {
                LastError = kFanDirectionConflict;
                return;
            }
            if (receivingFan(p->fFanDirection) && sendingFan(s->fFanDirection)) {
                if (pastedY >= s->fPos.Y) {
                    LastError = kTopDownConflict;
                    return;
                }
                for (std::int16_t caller : farModules(clipboardDocument, *p, true))
                    for (std::int16_t called : farModules(fSCDoc, *s, false))
                        record(pasted(caller), called);
            } else if (sendingFan(p->fFanDirection) && receivingFan(s->fFanDirection)) {
                if (pastedY <= s->fPos.Y) {
                    LastError = kTopDownConflict;
                    return;
                }
                for (std::int16_t caller : farModules(fSCDoc, *s, true))
                    for (std::int16_t called : farModules(clipboardDocument, *p, false))
                        record(caller, pasted(called));
            }
            if (LastError != 0)
                return;
        }
    }
}

bool TSCPasteCmd::CheckPasteFits(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint pastePoint)
{
    LastError = 0;
    fSCDoc.fConnectionPairs.clear();
    CheckPasteCompatible(clipboardDocument);
    if (LastError == 0)
        for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
            if (shape->Typ != kModuleType)
                continue;
            SRect landing = shape->GetExtent();
            landing = {narrow(landing.Left + pastePoint.X), narrow(landing.Top + pastePoint.Y),
                       narrow(landing.Right + pastePoint.X), narrow(landing.Bottom + pastePoint.Y)};
            if (FindModuleInExtent(fSCDoc, landing, nullptr)) {
                LastError = kOverwriteConflict;
                break;
            }
        }
    if (LastError == 0)
        checkPastedStubs(clipboardDocument, shapes, pastePoint);
    if (LastError == 0) {
        int right = 0, bottom = 0;
        for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
            right = std::max<int>(right, shape->GetExtent().Right);
            bottom = std::max<int>(bottom, shape->GetExtent().Bottom);
        }
        const SRect paper = PaperRect(*this);
        if (pastePoint.X + right > paper.Right || pastePoint.Y + bottom > paper.Bottom)
            LastError = kSCClipboardCommandsOffPaper;
    }
    if (LastError == 0)
        return false;
    fSCDoc.fConnectionPairs.clear();
    ShowLastError();
    return true;
}

void TSCPasteCmd::fixUpPastedShape(TDgmShape &shape)
{
    shape.fFirstTime = false;
    if (auto *module = dynamic_cast<TModule *>(&shape)) {
        // The copy does not take over the child diagram of the module it was copied from.
        if (!DuplicatingDiagram && module->fExplosionType == kDesignExplosion) {
            module->fExplosionType = kNoExplosion;
            module->fChildDgm = 0;
        }
        const std::string cameAs = shape.EntryName();
        RenamePastedName(shape, 0, kModuleType);
        RenamePastedName(shape, 1, kModuleType);
        if (!module->Key().empty()) {
            const AppOptionsRecType &options = Options();
            module->SetKey(options.KeyPrefix + cameAs + options.KeySuffix);
        }
        // A number shown on the chart, or given to a module pasted before this one, is taken.
        const std::int16_t number = module->fNumber;
        bool taken = false;
        if (number != 0 && fSCDoc.CurrentShapeList()) {
            ShapeWalk walk;
            TDgmShape *other = nullptr;
            while (EachDiagramShapeDo(fSCDoc, walk, other))
                taken = taken || (other->Typ == kModuleType && other->GetNumber() == number);
            if (fNewShapes)
                for (const std::unique_ptr<TDgmShape> &earlier : fNewShapes->Shapes()) {
                    if (earlier.get() == &shape)
                        break;
                    taken = taken || (earlier->Typ == kModuleType && earlier->GetNumber() == number);
                }
        }
        if (taken) {
            module->fNumber = 0;
            module->fNumber = NextFreeModuleNumber(fSCDoc);
        }
    } else if (shape.Typ == kCoupleType) {
        RenamePastedName(shape, 0, kCoupleType);
    }
    shape.AlignText();
}

void TSCPasteCmd::Doit()
{
    TMultiDoc *clip = PrivateClipboardDocument();
    if (clip && clip != &fSCDoc && App && App->GetClipboard("DESD") && clip->itsFileType == "DESD") {
        std::optional<SPoint> point;
        const TDgmShapeList *held = clip->CurrentShapeList();
        if (DuplicatingDiagram || (fFromMenu && shiftHeld())) {
            point = SPoint{narrow(-LastSCCopyOffset.X), narrow(-LastSCCopyOffset.Y)};
        } else if (held) {
            SRect extent{0, 0, 0, 0};
            bool first = true;
            const TDgmShape *firstModule = nullptr;
            for (const std::unique_ptr<TDgmShape> &shape : held->Shapes()) {
                const SRect e = shape->GetExtent();
                extent = first ? e
                               : SRect{std::min(extent.Left, e.Left), std::min(extent.Top, e.Top),
                                       std::max(extent.Right, e.Right), std::max(extent.Bottom, e.Bottom)};
                first = false;
                if (!firstModule && shape->Typ == kModuleType)
                    firstModule = shape.get();
            }
            // The internal paste of Collapse fills a diagram made to the clipboard's size from its
            // top left corner.
            SPoint at = fFromMenu ? CentredPastePoint(extent) : SPoint{narrow(-extent.Left), narrow(-extent.Top)};
            if (firstModule) {
                // Modules sit in the centres of the grid cells.
                const int gridX = std::max<int>(fSCDoc.Rec.GridWidth, 1);
                const int gridY = std::max<int>(fSCDoc.Rec.GridHeight, 1);
                const auto centred = [](int v, int spacing) {
                    const int cell = v >= 0 ? v / spacing : (v - spacing + 1) / spacing;
                    return cell * spacing + spacing / 2;
                };
                const int x = firstModule->fPos.X + at.X;
                const int y = firstModule->fPos.Y + at.Y;
                int snappedX = centred(x, gridX);
                int snappedY = centred(y, gridY);
                // Never above or left of the paper.
                if (snappedX - x + extent.Left + at.X < 0)
                    snappedX += gridX;
                if (snappedY - y + extent.Top + at.Y < 0)
                    snappedY += gridY;
                at = {narrow(at.X + snappedX - x), narrow(at.Y + snappedY - y)};
            }
            point = at;
        }
        if (!PasteFromClipboard(*clip, point)) {
            fRefused = true;
            fSCDoc.PendingCommand = nullptr;
            return;
        }
        if (fNewShapes)
            for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes())
                fixUpPastedShape(*shape);
        RedrawView();
        return;
    }
    if (!PastePicture()) {
        ShowLastError();
        fCancelled = true;
    }
    fSCDoc.UpdateSelectionState();
    RedrawView();
}

void TSCPasteCmd::RemapPastedIDs()
{
    TDgmPasteCmd::RemapPastedIDs();
    const auto map = [this](std::int16_t id) { return MapPastedID(id); };
    for (TDgmShape *shape : fPasted) {
        if (auto *module = dynamic_cast<TModule *>(shape)) {
            rewriteIDs(module->fChldlst, map);
            rewriteIDs(module->fPrntlst, map);
            rewriteIDs(module->fStubLinklst, map);
        } else if (auto *link = dynamic_cast<TLink *>(shape)) {
            rewriteIDs(link->fCoupleLst, map);
        } else if (auto *couple = dynamic_cast<TCouple *>(shape)) {
            couple->fLinkID = MapPastedID(couple->fLinkID);
            couple->fClipCopy = false;
        }
    }
}

void TSCPasteCmd::FixupPastedShapes()
{
    std::vector<TStub *> stubs;
    for (TDgmShape *shape : fPasted)
        if (auto *stub = dynamic_cast<TStub *>(shape); stub && stub->fStubNumber != 0) {
            EnterStubInList(fSCDoc, *stub);
            stubs.push_back(stub);
        }
    for (TStub *stub : stubs)
        UpdateStubConnections(fSCDoc, true, stub->fStubNumber, 0, stub->fIdentifier);
    for (TDgmShape *shape : fPasted)
        if (shape->Typ == kCoupleType) {
            const MessageNumber kept = LastError;
            fSCDoc.PositionCouple(*shape);
            LastError = kept;
        }
}

void TSCPasteCmd::Commit()
{
    TDgmPasteCmd::Commit();
    fSCDoc.fConnectionPairs.clear();
}
