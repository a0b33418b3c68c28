/*
 * Keeps the call structure of a structure chart consistent while links are attached or detached,
 * stubs are numbered, and shapes are moved or deleted. A call is held twice, in the caller's
 * fChldlst and in the called module's fPrntlst, whether a direct link makes it or two stubs of the
 * same number do. The attach, number and move checks alter no shape: they clear the shared
 * LastError and leave a message number there on conflict. Attaching and detaching then update the
 * lists without checking again, so a check has to come first. Smaller Y is higher, and callers
 * belong above what they call.
 */
#include "structured/sc/SCEditRules.h"

#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/TSCDoc.h"

#include <algorithm>
#include <vector>

namespace {

// Message numbers left in LastError. Most checks carry on after a finding, so when several rules
// are broken the number written last is the one that remains.
constexpr MessageNumber kTopDownConflict = 2;
constexpr MessageNumber kDoubleConnection = 3;
constexpr MessageNumber kFanDirectionConflict = 4;
constexpr MessageNumber kInvalidConnection = 41;
constexpr MessageNumber kExplodingModule = 179;
constexpr MessageNumber kDuplicateConnection = 458;
// A module whose fExplosionType has this value is refused at the calling end of a link; it can
// still be called.
constexpr std::int16_t kChildDiagramExplosion = 4;

// Copies the IDs out of a list, so that a loop over the result stays valid while its body adds to
// or removes from the list itself.
std::vector<std::int16_t> ids(const TypedBlock &list)
{
    std::vector<std::int16_t> out;
    // List positions count from 1.
    std::int16_t position = 1;
    std::int16_t id = 0;
    while (NextIDlstItem(position, list, id))
        out.push_back(id);
    return out;
}

// Gives null for ID 0, for an ID with no shape and for a shape of another type, so callers can
// pass a link end without first testing what it is joined to.
TModule *moduleOf(TSCDoc &document, std::int16_t id)
{
    return id != 0 ? dynamic_cast<TModule *>(document.ShapeByID(id)) : nullptr;
}

TStub *stubOf(TSCDoc &document, std::int16_t id)
{
    return id != 0 ? dynamic_cast<TStub *>(document.ShapeByID(id)) : nullptr;
}

TLink *linkOf(TSCDoc &document, std::int16_t id)
{
    return id != 0 ? dynamic_cast<TLink *>(document.ShapeByID(id)) : nullptr;
}

// The sign of fFanDirection gives the direction and its size the fan: -1 is one link coming in, -2
// two or more, 1 and 2 the same for links going out. Zero is neither receiving nor sending.
bool receiving(const TStub &stub)
{
    return stub.fFanDirection < 0;
}

bool sending(const TStub &stub)
{
    return stub.fFanDirection > 0;
}

// The other stubs of the stub's number on its diagram.
std::vector<TStub *> sameNumberStubs(TSCDoc &document, const TStub &stub, bool includeSelf)
{
    std::vector<TStub *> out;
    // The list is looked up by the number the stub holds now, so a stub about to take another
    // number has to be checked through CheckStubNumber instead.
    const TypedBlock *list = document.StubList(stub.fMyLevel, stub.fStubNumber);
    if (!list)
        return out;
    for (std::int16_t id : ids(*list))
        if (TStub *other = stubOf(document, id); other && (includeSelf || other != &stub))
            out.push_back(other);
    return out;
}

// Records one call on both sides. If either module is missing nothing is stored, which keeps the
// two lists mirror images of each other.
void addCall(TSCDoc &document, std::int16_t caller, std::int16_t called)
{
    TModule *y = moduleOf(document, caller);
    TModule *x = moduleOf(document, called);
    if (!x || !y)
        return;
    AddToIDlst(y->fChldlst, called, false);
    AddToIDlst(x->fPrntlst, caller, false);
}

// Unlike addCall, clears each side on its own, so a call to a module that can no longer be found
// still leaves the list of the other one.
void removeCall(TSCDoc &document, std::int16_t caller, std::int16_t called)
{
    if (TModule *y = moduleOf(document, caller))
        RemoveOnceFromIDlst(y->fChldlst, called);
    if (TModule *x = moduleOf(document, called))
        RemoveOnceFromIDlst(x->fPrntlst, caller);
}

// Derives the fan from the links still in fLinelst, so the detached link must already be out of
// that list. Three links left at a called end give -2, one gives -1, and none gives 0, which frees
// the stub to be used in either direction.
void recomputeFan(TStub &stub, bool callingEnd)
{
    const std::int16_t links = std::min<std::int16_t>(IDlstCount(stub.fLinelst), 2);
    stub.fFanDirection = static_cast<std::int16_t>(callingEnd ? links : -links);
}

// Step 4: the checks of a module and a stub joined by a link, against the stubs of the number.
void stubConnectionCheck(TSCDoc &document, TModule &module, TStub &stub)
{
    // Every other stub of the number is tested through the module at the far end of each of its
    // links, because joining this stub to the module would relate the module to those as well.
    for (TStub *other : sameNumberStubs(document, stub, false)) {
        for (std::int16_t linkID : ids(other->fLinelst)) {
            TLink *link = linkOf(document, linkID);
            if (!link)
                continue;
            if (receiving(*other)) {
                TModule *b = moduleOf(document, link->fNode1ID);
                if (!b)
                    continue;
                // The module already calls into this number through the other stub, so a second
                // connection would repeat it.
                if (b == &module)
                    LastError = kDoubleConnection;
                // A stub that is not receiving may end up calling the module, which would make b
                // its caller; that is refused if the two are already linked.
                if (stub.fFanDirection >= 0 && ModulesLinked(document, b->fIdentifier, module.fIdentifier))
                    LastError = kDoubleConnection;
                // Two layouts pass. Either the module calls the stub and lies above it, or the
                // stub calls the module, b is above the module and the stub is below the receiving
                // one. With b at Y 100, the other stub at 150, this stub at 200 and the module at
                // 260, the second holds. A stub with fan 0 may satisfy either.
                const bool accepted = (!sending(stub) && stub.fPos.Y > module.fPos.Y)
                                      || (b->fPos.Y < module.fPos.Y && stub.fPos.Y > other->fPos.Y);
                if (!accepted)
                    LastError = kTopDownConflict;
            } else if (sending(*other)) {
                TModule *b = moduleOf(document, link->fNode2ID);
                if (!b)
                    continue;
                if (b == &module)
                    LastError = kDoubleConnection;
                if (stub.fFanDirection <= 0 && ModulesLinked(document, module.fIdentifier, b->fIdentifier))
                    LastError = kDoubleConnection;
                // The mirror case, where the other stub calls b: the stub must lie above a module
                // it calls, or the module must lie above b and the stub above the sending one.
                const bool accepted = (!receiving(stub) && stub.fPos.Y < module.fPos.Y)
                                      || (module.fPos.Y < b->fPos.Y && stub.fPos.Y < other->fPos.Y);
                if (!accepted)
                    LastError = kTopDownConflict;
            }
        }
    }
    // Runs last so that a link shared by both shapes is reported as a duplicate, whatever the loop
    // above found.
    for (std::int16_t linkID : ids(stub.fLinelst))
        if (IDlstContains(module.fLinelst, linkID))
            LastError = kDuplicateConnection;
}

} // namespace

// Tells whether the higher of two modules calls the lower one, in whichever order they are passed.
// A call made through stubs counts too, since it is in the same lists. A positive answer also sets
// LastError, so callers wanting another message must overwrite it afterwards.
bool ModulesLinked(TSCDoc &document, std::int16_t a, std::int16_t b)
{
    TModule *first = moduleOf(document, a);
    TModule *second = moduleOf(document, b);
    if (!first || !second)
        return false;
    // Only the higher module's fChldlst is searched, relying on callers lying above the modules
    // they call. At equal height the second argument is taken as the upper one.
    TModule *upper = first->fPos.Y < second->fPos.Y ? first : second;
    TModule *lower = upper == first ? second : first;
    if (!IDlstContains(upper->fChldlst, lower->fIdentifier))
        return false;
    LastError = kDoubleConnection;
    return true;
}

// Adds or removes the calls that arise between one stub and the opposite-direction stubs numbered
// n on its diagram. Each module calling into the receiving stub is paired with each module called
// from the sending one: two callers and three called modules give six calls. On removal a nonzero
// restrictTo limits the work to pairs containing that module; on adding it is ignored.
void UpdateStubConnections(TSCDoc &document, bool add, std::int16_t n, std::int16_t restrictTo, std::int16_t stubID)
{
    TStub *stub = stubOf(document, stubID);
    if (n == 0 || !stub)
        return;
    const TypedBlock *list = document.StubList(stub->fMyLevel, n);
    if (!list)
        return;
    for (std::int16_t otherID : ids(*list)) {
        TStub *other = stubOf(document, otherID);
        if (!other || other == stub)
            continue;
        // These name the two sides by the modules behind them: callers is the receiving stub,
        // whose links start at calling modules, and callees the sending stub, whose links end at
        // called ones.
        const TStub *callers = nullptr;
        const TStub *callees = nullptr;
        if (receiving(*stub) && sending(*other)) {
            callers = stub;
            callees = other;
        } else if (sending(*stub) && receiving(*other)) {
            callers = other;
            callees = stub;
        } else {
            // Stubs of the same direction, or with no links yet, create no calls between their
            // modules.
            continue;
        }
        for (std::int16_t calledLink : ids(callees->fLinelst)) {
            const TLink *toX = linkOf(document, calledLink);
            // A link whose far end hangs free has no module to relate.
            if (!toX || toX->fNode2ID == 0)
                continue;
            for (std::int16_t callingLink : ids(callers->fLinelst)) {
                const TLink *fromY = linkOf(document, callingLink);
                if (!fromY || fromY->fNode1ID == 0)
                    continue;
                const std::int16_t x = toX->fNode2ID;
                const std::int16_t y = fromY->fNode1ID;
                if (add)
                    addCall(document, y, x);
                else if (restrictTo == 0 || restrictTo == x || restrictTo == y)
                    removeCall(document, y, x);
            }
        }
    }
}

// Answers true when the stub may not take the number, with the reason in LastError. Number 0 and a
// number without a list never conflict. The three groups of tests run in turn, each only if the
// one before found nothing, so the earlier reason is kept.
bool CheckStubNumber(TSCDoc &document, TStub &stub, std::int16_t number)
{
    LastError = 0;
    if (number == 0)
        return false;
    const TypedBlock *list = document.StubList(stub.fMyLevel, number);
    if (!list)
        return false;
    std::vector<TStub *> others;
    for (std::int16_t id : ids(*list))
        if (TStub *other = stubOf(document, id); other && other != &stub)
            others.push_back(other);
    // Many callers may share one called module, or one caller many called modules, but not both at
    // once: -2 against 2 is refused, while -2 against 1 passes.
    for (TStub *other : others)
        if ((stub.fFanDirection == -2 && other->fFanDirection == 2)
            || (stub.fFanDirection == 2 && other->fFanDirection == -2))
            LastError = kFanDirectionConflict;
    if (LastError == 0)
        for (TStub *other : others)
            if ((receiving(stub) && sending(*other) && stub.fPos.Y >= other->fPos.Y)
                || (sending(stub) && receiving(*other) && other->fPos.Y >= stub.fPos.Y))
                LastError = kTopDownConflict;
    if (LastError == 0) {
        // Picks the module end of a stub's link: the calling end if the stub receives, otherwise
        // the called end.
        auto endModule = [](const TStub &s, const TLink &link) { return receiving(s) ? link.fNode1ID : link.fNode2ID; };
        for (std::int16_t linkID : ids(stub.fLinelst)) {
            const TLink *link = linkOf(document, linkID);
            if (!link)
                continue;
            const std::int16_t b = endModule(stub, *link);
            for (TStub *other : others) {
                for (std::int16_t otherLinkID : ids(other->fLinelst)) {
                    const TLink *otherLink = linkOf(document, otherLinkID);
                    if (!otherLink)
                        continue;
                    const std::int16_t c = endModule(*other, *otherLink);
                    // The same module may not appear behind two stubs of one number, whatever
                    // their directions. Free ends are both 0 and must not be taken for a match.
                    if (b != 0 && c == b)
                        LastError = kDoubleConnection;
                    // Only opposite directions would create a call between b and c, so only then
                    // does an existing call count as a double one.
                    if (receiving(stub) != receiving(*other) && ModulesLinked(document, b, c))
                        LastError = kDoubleConnection;
                }
            }
        }
    }
    return LastError != 0;
}

// The stub must already carry its number and level, since both select the list. LastStub is raised
// to the highest number entered and is not lowered when a stub leaves.
void EnterStubInList(TSCDoc &document, TStub &stub)
{
    if (TypedBlock *list = document.StubList(stub.fMyLevel, stub.fStubNumber)) {
        AddToIDlst(*list, stub.fIdentifier, false);
        if (document.Rec.LastStub < stub.fStubNumber)
            document.Rec.LastStub = stub.fStubNumber;
    }
}

// Must run while the stub still holds the number it was entered under; otherwise another list is
// searched and the old entry stays.
void RemoveStubFromList(TSCDoc &document, TStub &stub)
{
    if (TypedBlock *list = document.StubList(stub.fMyLevel, stub.fStubNumber))
        RemoveFromIDlst(*list, stub.fIdentifier);
}

// Decides whether one end of a link may be joined to a node, answering true when it may, the
// opposite sense of CheckStubNumber. callingEnd means the end in fNode1ID. The other end is read
// from the link and may still be free, in which case only the tests on the node itself matter.
// Lines other than TLink pass unchecked.
bool SCEditRules::CheckStructureLinkAttach(TDgmShape &line, TDgmShape &node, bool callingEnd)
{
    LastError = 0;
    auto *link = dynamic_cast<TLink *>(&line);
    if (!link)
        return true;
    TDgmShape *other = fDocument.ShapeByID(callingEnd ? link->fNode2ID : link->fNode1ID);
    auto *module = dynamic_cast<TModule *>(&node);
    auto *stub = dynamic_cast<TStub *>(&node);
    auto *otherModule = dynamic_cast<TModule *>(other);
    auto *otherStub = dynamic_cast<TStub *>(other);
    if (callingEnd && module && module->fExplosionType == kChildDiagramExplosion)
        LastError = kExplodingModule;
    if (module && otherModule) {
        // ModulesLinked has just set the double connection message; it is replaced here because
        // the new link would directly repeat the call.
        if (ModulesLinked(fDocument, module->fIdentifier, otherModule->fIdentifier))
            LastError = kDuplicateConnection;
    } else if (stub && otherStub) {
        LastError = kInvalidConnection;
    }
    if (stub) {
        // One more link would raise this stub's fan from 1 to 2, or from -1 to -2, so a stub of
        // the number with a fan of two the other way rules it out.
        if (stub->fStubNumber != 0)
            for (TStub *s : sameNumberStubs(fDocument, *stub, true)) {
                if (callingEnd && stub->fFanDirection == 1 && s->fFanDirection == -2)
                    LastError = kFanDirectionConflict;
                if (!callingEnd && stub->fFanDirection == -1 && s->fFanDirection == 2)
                    LastError = kFanDirectionConflict;
            }
        // A stub cannot both receive and send: once it has links, further ones must run the same
        // way.
        if ((callingEnd && receiving(*stub)) || (!callingEnd && sending(*stub)))
            LastError = kInvalidConnection;
    }
    // For a module and a stub, whichever of them is being attached. It is skipped after an earlier
    // error so that its messages do not replace that one.
    if (other && !(module && otherModule) && LastError == 0) {
        TModule *m = module ? module : otherModule;
        TStub *t = stub ? stub : otherStub;
        // An unnumbered stub has no partners, so only a link already shared by the two shapes
        // needs looking for.
        if (m && t && t->fStubNumber != 0)
            stubConnectionCheck(fDocument, *m, *t);
        else if (m && t)
            for (std::int16_t linkID : ids(t->fLinelst))
                if (IDlstContains(m->fLinelst, linkID))
                    LastError = kDuplicateConnection;
    }
    return LastError == 0;
}

// Updates the fan and the call lists after an end is joined. The link must already carry the
// node's ID, and be in the stub's fLinelst if a stub is involved, because the calls are worked out
// from those.
void SCEditRules::AttachStructureLink(TDgmShape &line, TDgmShape &node, bool callingEnd)
{
    auto *link = dynamic_cast<TLink *>(&line);
    if (!link)
        return;
    // The fan is set first, since UpdateStubConnections pairs stubs by its sign. The first link
    // gives 1 or -1, any further one 2 or -2.
    if (auto *stub = dynamic_cast<TStub *>(&node)) {
        if (callingEnd)
            stub->fFanDirection = stub->fFanDirection == 0 ? 1 : 2;
        else
            stub->fFanDirection = stub->fFanDirection == 0 ? -1 : -2;
    }
    // With one end still free there is no call to record; attaching the second end does it.
    if (link->fNode1ID == 0 || link->fNode2ID == 0)
        return;
    TModule *caller = moduleOf(fDocument, link->fNode1ID);
    TModule *called = moduleOf(fDocument, link->fNode2ID);
    if (caller && called) {
        addCall(fDocument, caller->fIdentifier, called->fIdentifier);
        if (called->fModuleType == kLibraryModule)
            link->fLibraryLink = true;
        return;
    }
    TStub *stubEnd = stubOf(fDocument, link->fNode1ID);
    if (!stubEnd)
        stubEnd = stubOf(fDocument, link->fNode2ID);
    if (stubEnd)
        UpdateStubConnections(fDocument, true, stubEnd->fStubNumber, 0, stubEnd->fIdentifier);
}

// Undoes the fan and calls of one end. The link must already be out of the node's fLinelst but
// still hold both node IDs, because the far end is read from it here.
void SCEditRules::DetachStructureLink(TDgmShape &line, TDgmShape &node, bool callingEnd)
{
    auto *link = dynamic_cast<TLink *>(&line);
    if (!link)
        return;
    auto *stub = dynamic_cast<TStub *>(&node);
    if (stub) {
        const std::int16_t farID = callingEnd ? link->fNode2ID : link->fNode1ID;
        // The link has left the stub's list, so UpdateStubConnections could no longer find its
        // calls; they are removed here from the far module directly.
        if (stub->fStubNumber != 0 && moduleOf(fDocument, farID)) {
            for (TStub *other : sameNumberStubs(fDocument, *stub, false)) {
                for (std::int16_t otherLinkID : ids(other->fLinelst)) {
                    const TLink *otherLink = linkOf(fDocument, otherLinkID);
                    if (!otherLink)
                        continue;
                    // The far module called the stub: the modules the other stubs call lose it
                    // as a caller; the stub called it: it loses the modules that call the others.
                    if (!callingEnd && sending(*other) && otherLink->fNode2ID != 0)
                        removeCall(fDocument, farID, otherLink->fNode2ID);
                    if (callingEnd && receiving(*other) && otherLink->fNode1ID != 0)
                        removeCall(fDocument, otherLink->fNode1ID, farID);
                }
            }
        }
        recomputeFan(*stub, callingEnd);
    }
    if (link->fNode1ID == 0 || link->fNode2ID == 0)
        return;
    TModule *caller = moduleOf(fDocument, link->fNode1ID);
    TModule *called = moduleOf(fDocument, link->fNode2ID);
    if (caller && called) {
        removeCall(fDocument, caller->fIdentifier, called->fIdentifier);
        if (called->fModuleType == kLibraryModule)
            link->fLibraryLink = false;
        return;
    }
    TStub *stubEnd = stubOf(fDocument, link->fNode1ID);
    if (!stubEnd)
        stubEnd = stubOf(fDocument, link->fNode2ID);
    // Restricted to the detached node. If modules A and B call into the stub and its partner calls
    // C, detaching A removes the call from A to C and keeps the one from B to C.
    if (stubEnd)
        UpdateStubConnections(fDocument, false, stubEnd->fStubNumber, node.fIdentifier, stubEnd->fIdentifier);
}

bool SCEditRules::CenterLinksOnModules() const
{
    return fDocument.Rec.CenterLinksOnModules;
}

std::int16_t SCEditRules::DefaultSize(DefaultSizeKey key) const
{
    switch (key) {
    case DefaultSizeKey::ModuleHeight:
        return fDocument.Rec.ModuleHeight;
    case DefaultSizeKey::ModuleWidth:
        return fDocument.Rec.ModuleWidth;
    case DefaultSizeKey::ModuleGridWidth:
        return fDocument.Rec.GridWidth;
    case DefaultSizeKey::ModuleGridHeight:
        return fDocument.Rec.GridHeight;
    default:
        return 0;
    }
}

// Answers false for a shape that is not a couple and then leaves link and position untouched.
bool SCEditRules::CoupleLink(const TDgmShape &shape, std::int16_t &link, float &position) const
{
    const auto *couple = dynamic_cast<const TCouple *>(&shape);
    if (!couple)
        return false;
    link = couple->fLinkID;
    position = couple->fRelativeLinkPos;
    return true;
}

void SCEditRules::SetCoupleLinkPosition(TDgmShape &shape, float position)
{
    if (auto *couple = dynamic_cast<TCouple *>(&shape))
        couple->fRelativeLinkPos = position;
}

namespace {

constexpr MessageNumber kOverwriteConflict = 1;

// Adds in int and clamps to 16 bits, so an edge at 32760 moved by 20 stops at 32767 instead of
// wrapping round to a negative coordinate.
SRect moved(SRect r, std::int16_t dx, std::int16_t dy)
{
    auto at = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    return {at(r.Left + dx), at(r.Top + dy), at(r.Right + dx), at(r.Bottom + dy)};
}

// A missing shape counts as no obstacle, and a selected one moves by the same distance, so neither
// can break an order that held before.
bool unselected(const TDgmShape *shape)
{
    return shape && !shape->fIsSelected;
}

// Points are numbered from 1, so the count is also the index of the last one. A link without
// points falls back to its own position.
std::int16_t lastPointY(const TLink &link)
{
    const std::int16_t n = link.CountPoints();
    return n > 0 ? link.GetPointY(n) : link.fPos.Y;
}

std::int16_t firstPointY(const TLink &link)
{
    return link.CountPoints() > 0 ? link.GetPointY(1) : link.fPos.Y;
}

// Tests one selected module at its shifted place against shapes that stay behind; nothing is
// moved.
void checkModuleMove(TSCDoc &document, TModule &module, std::int16_t dx, std::int16_t dy)
{
    const SRect extent = moved(module.GetExtent(), dx, dy);
    const SRect body = moved(module.fModuleRect, dx, dy);
    const std::int16_t newY = static_cast<std::int16_t>(std::clamp(module.fPos.Y + dy, -32768, 32767));
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    TDgmShape *first = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        if (!first && shape != &module && shape->Typ == kModuleType && shape->fPos.X >= extent.Left
            && shape->fPos.X < extent.Right && shape->fPos.Y >= extent.Top && shape->fPos.Y < extent.Bottom)
            first = shape;
    if (unselected(first))
        LastError = kOverwriteConflict;
    // These lists also hold calls made through stubs, so modules without a direct link keep their
    // order as well. Equal heights are refused.
    for (std::int16_t child : ids(module.fChldlst))
        if (TModule *m = moduleOf(document, child); unselected(m) && m->fPos.Y <= newY)
            LastError = kTopDownConflict;
    for (std::int16_t parent : ids(module.fPrntlst))
        if (TModule *m = moduleOf(document, parent); unselected(m) && m->fPos.Y >= newY)
            LastError = kTopDownConflict;
    for (std::int16_t linkID : ids(module.fLinelst)) {
        TLink *link = linkOf(document, linkID);
        if (!link)
            continue;
        if (link->fNode1ID == module.fIdentifier) {
            TStub *stub = stubOf(document, link->fNode2ID);
            // The body must end strictly above what the module calls, be it the stub's top or the
            // free end of an unselected link: a bottom of 120 moved by 30 is refused against a
            // stub top of 150.
            if ((link->fNode2ID == 0 && !link->fIsSelected && body.Bottom >= lastPointY(*link))
                || (unselected(stub) && body.Bottom >= stub->fStubRect.Top))
                LastError = kTopDownConflict;
        }
        if (link->fNode2ID == module.fIdentifier) {
            TStub *stub = stubOf(document, link->fNode1ID);
            if ((link->fNode1ID == 0 && !link->fIsSelected && firstPointY(*link) >= body.Top)
                || (unselected(stub) && stub->fStubRect.Bottom >= body.Top))
                LastError = kTopDownConflict;
        }
    }
}

// Does the same for a selected stub, measuring against the far end of its links and then against
// the stubs of its number.
void checkStubMove(TSCDoc &document, TStub &stub, std::int16_t dx, std::int16_t dy)
{
    const SRect rect = moved(stub.fStubRect, dx, dy);
    for (std::int16_t linkID : ids(stub.fLinelst)) {
        TLink *link = linkOf(document, linkID);
        if (!unselected(link))
            continue;
        if (receiving(stub)) {
            const TDgmShape *far = document.ShapeByID(link->fNode1ID);
            // The far end counts only if it stays put, being free or on an unselected node; a
            // selected node carries it along.
            if ((link->fNode1ID == 0 || unselected(far)) && firstPointY(*link) >= rect.Top)
                LastError = kTopDownConflict;
        } else if (sending(stub)) {
            const TDgmShape *far = document.ShapeByID(link->fNode2ID);
            if ((link->fNode2ID == 0 || unselected(far)) && lastPointY(*link) <= rect.Bottom)
                LastError = kTopDownConflict;
        }
    }
    for (TStub *other : sameNumberStubs(document, stub, false)) {
        if (!unselected(other))
            continue;
        // The receiving stub's box must stay completely above the sending one's; touching edges
        // are refused.
        if (receiving(stub) && sending(*other) && rect.Bottom >= other->fStubRect.Top)
            LastError = kTopDownConflict;
        if (sending(stub) && receiving(*other) && other->fStubRect.Bottom >= rect.Top)
            LastError = kTopDownConflict;
    }
}

} // namespace

// Answers true when the move is not allowed, with the reason in LastError. dx and dy apply alike
// to the whole selection, so only pairs of a moving and a resting shape are compared. Without a
// current shape list nothing is refused.
bool SelectionMoveRefused(TSCDoc &document, std::int16_t dx, std::int16_t dy)
{
    LastError = 0;
    if (!document.CurrentShapeList())
        return false;
    std::vector<TDgmShape *> selected;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        if (shape->fIsSelected)
            selected.push_back(shape);
    for (TDgmShape *s : selected) {
        if (auto *module = dynamic_cast<TModule *>(s))
            checkModuleMove(document, *module, dx, dy);
        else if (auto *stub = dynamic_cast<TStub *>(s))
            checkStubMove(document, *stub, dx, dy);
    }
    return LastError != 0;
}

namespace {

// Takes one end of a link off its node, as the shared line commands do.
void detachEnd(TSCDoc &document, SCEditRules &rules, TLink &link, bool callingEnd)
{
    const std::int16_t id = callingEnd ? link.fNode1ID : link.fNode2ID;
    TDgmShape *node = id != 0 ? document.ShapeByID(id) : nullptr;
    if (auto *owner = dynamic_cast<TNode *>(node)) {
        // Comes before DetachStructureLink, which counts the links left to set the fan. The end's
        // ID is cleared only after that call, which needs it to find the modules whose call is
        // removed.
        RemoveOnceFromIDlst(owner->fLinelst, link.fIdentifier);
        rules.DetachStructureLink(link, *node, callingEnd);
    }
    (callingEnd ? link.fNode1ID : link.fNode2ID) = 0;
}

} // namespace

// Takes shapes about to disappear out of the records of those that stay: couples first, then
// links, then stubs and modules. It deletes no shape itself, and does nothing if the document's
// rules are not SCEditRules.
void RemoveStructureShapes(TSCDoc &document, const std::vector<TDgmShape *> &removed)
{
    auto *rules = dynamic_cast<SCEditRules *>(document.EditRules());
    if (!rules)
        return;
    for (TDgmShape *shape : removed)
        if (auto *couple = dynamic_cast<TCouple *>(shape))
            if (TLink *link = linkOf(document, couple->fLinkID))
                RemoveFromIDlst(link->fCoupleLst, couple->fIdentifier);
    for (TDgmShape *shape : removed)
        if (auto *link = dynamic_cast<TLink *>(shape)) {
            // Detaching the calling end removes the link's calls while both IDs are known. For the
            // second end fNode1ID is already 0, so at most the fan of a stub there is still
            // adjusted.
            detachEnd(document, *rules, *link, true);
            detachEnd(document, *rules, *link, false);
        }
    for (TDgmShape *shape : removed) {
        auto *node = dynamic_cast<TNode *>(shape);
        if (!node || (shape->Typ != kStubType && shape->Typ != kModuleType))
            continue;
        // Links being removed have left the list by now, so those found here survive with a free
        // end. Looping over a copy matters, as detachEnd shortens fLinelst.
        for (std::int16_t linkID : ids(node->fLinelst))
            if (TLink *link = linkOf(document, linkID))
                detachEnd(document, *rules, *link, link->fNode1ID == node->fIdentifier);
        if (auto *stub = dynamic_cast<TStub *>(shape)) {
            UpdateStubConnections(document, false, stub->fStubNumber, 0, stub->fIdentifier);
            RemoveStubFromList(document, *stub);
        }
        if (auto *module = dynamic_cast<TModule *>(shape)) {
            // Clears the calls still recorded after the links are gone, so that no remaining
            // module refers to the removed one.
            for (std::int16_t child : ids(module->fChldlst))
                if (TModule *m = moduleOf(document, child))
                    RemoveFromIDlst(m->fPrntlst, module->fIdentifier);
            for (std::int16_t parent : ids(module->fPrntlst))
                if (TModule *m = moduleOf(document, parent))
                    RemoveFromIDlst(m->fChldlst, module->fIdentifier);
        }
    }
}

// Collects a module with everything below it: the modules it calls, directly or through stubs, the
// links leaving them, the receiving stubs those reach, and the couples on the links.
std::vector<TDgmShape *> StructuredSelection(TSCDoc &document, TModule &module)
{
    std::vector<TDgmShape *> chosen;
    // Indexed by shape ID, with one extra place so that kMaxShapeID itself fits.
    std::vector<bool> seen(static_cast<std::size_t>(kMaxShapeID) + 1, false);
    // Adds a shape once and tells whether it was new. Only new modules are expanded, so one called
    // from two places is walked once and a loop of calls still ends.
    auto take = [&](TDgmShape *shape) {
        if (!shape || shape->fIdentifier <= 0 || seen[static_cast<std::size_t>(shape->fIdentifier)])
            return false;
        seen[static_cast<std::size_t>(shape->fIdentifier)] = true;
        chosen.push_back(shape);
        return true;
    };
    std::vector<TModule *> pending{&module};
    take(&module);
    std::vector<TLink *> links;
    while (!pending.empty()) {
        TModule *m = pending.back();
        pending.pop_back();
        for (std::int16_t linkID : ids(m->fLinelst))
            if (TLink *link = linkOf(document, linkID); link && link->fNode1ID == m->fIdentifier && take(link))
                links.push_back(link);
        for (std::int16_t child : ids(m->fChldlst))
            if (TModule *c = moduleOf(document, child); c && take(c))
                pending.push_back(c);
    }
    // The stubs the chosen links call into, and the other receiving stubs of their numbers whose
    // calls come from chosen modules.
    const std::vector<TLink *> direct = links;
    // Walks a copy because links grows inside the loop, which would invalidate iterators into it.
    for (TLink *link : direct) {
        TStub *stub = stubOf(document, link->fNode2ID);
        if (!stub || stub->fStubNumber == 0)
            continue;
        for (TStub *same : sameNumberStubs(document, *stub, true)) {
            if (!receiving(*same))
                continue;
            bool fromChosen = false;
            for (std::int16_t linkID : ids(same->fLinelst))
                if (TLink *in = linkOf(document, linkID);
                    in && in->fNode1ID > 0 && seen[static_cast<std::size_t>(in->fNode1ID)]) {
                    // Set even if the link was taken earlier, since the stub belongs to the
                    // selection as soon as one chosen module calls into it. Links from modules
                    // outside the selection are left out.
                    fromChosen = true;
                    if (take(in))
                        links.push_back(in);
                }
            if (fromChosen)
                take(same);
        }
    }
    // Comes last so that couples on links added in the stub step are included.
    for (TLink *link : links)
        for (std::int16_t coupleID : ids(link->fCoupleLst))
            take(document.ShapeByID(coupleID));
    return chosen;
}
