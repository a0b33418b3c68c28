#pragma once

#include "diagram/services/DiagramEditRules.h"

#include <cstdint>
#include <vector>

class TDgmShape;
class TLink;
class TSCDoc;
class TModule;
class TStub;

// The connection rules of structure charts: which link ends may join which modules and stubs, and
// the bookkeeping that keeps every module's child and parent lists in step with the links, also
// for the calls that exist only through stubs of one number. The shared line commands reach them
// through the document's edit rules; the other structure chart commands call them directly.
class SCEditRules : public DiagramEditRules {
public:
    explicit SCEditRules(TSCDoc &document) : fDocument(document) {}

    // False (LastError set: 179, 458, 41, 4, 3 or 2; a later rule's number replaces an earlier
    // one's) when the link's end may not join the module or stub.
    bool CheckStructureLinkAttach(TDgmShape &link, TDgmShape &node, bool callingEnd) override;
    void AttachStructureLink(TDgmShape &link, TDgmShape &node, bool callingEnd) override;
    void DetachStructureLink(TDgmShape &link, TDgmShape &node, bool callingEnd) override;
    bool CenterLinksOnModules() const override;
    std::int16_t DefaultSize(DefaultSizeKey key) const override;
    bool CoupleLink(const TDgmShape &couple, std::int16_t &link, float &position) const override;
    void SetCoupleLinkPosition(TDgmShape &couple, float position) override;

private:
    TSCDoc &fDocument;
};

// True (LastError 3) when the upper of two modules already lists the lower one as a child; on
// equal heights the second counts as the upper one.
bool ModulesLinked(TSCDoc &document, std::int16_t a, std::int16_t b);
// Adds or removes the calls made through the stub `stubID` of number n (restrictTo: remove only
// the pairs with that module at one end; 0 for all).
void UpdateStubConnections(TSCDoc &document, bool add, std::int16_t n, std::int16_t restrictTo, std::int16_t stubID);
// True (LastError 4, 2 or 3) when the stub may not take the number.
bool CheckStubNumber(TSCDoc &document, TStub &stub, std::int16_t number);
// Enters the stub in the stub list of its number on its diagram, or takes it out.
void EnterStubInList(TSCDoc &document, TStub &stub);
void RemoveStubFromList(TSCDoc &document, TStub &stub);

// The check of a drag of the selection by (dx, dy), against the shapes that stay: true (LastError
// 1 or 2) when a selected module would land on an unselected one or a call would no longer flow
// down the page.
bool SelectionMoveRefused(TSCDoc &document, std::int16_t dx, std::int16_t dy);

// The bookkeeping when shapes leave the chart for good (a committed delete): the links first, then
// the stubs and modules, so that no module keeps a call that went with them, no stub list an ID
// that is gone, and no couple list a couple that was removed.
void RemoveStructureShapes(TSCDoc &document, const std::vector<TDgmShape *> &removed);

// Structured Select: the module, the links it calls through, every module below it in the calling
// tree, the receiving stubs of the numbers those links enter (with their links from selected
// modules) and the couples of every selected link. Answers the shapes it selected.
std::vector<TDgmShape *> StructuredSelection(TSCDoc &document, TModule &module);
