// The document-wide switches of how modules show, and the stub lists of imported diagrams.

#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCDoc.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TModule *> documentModules(TSCDoc &document)
{
    std::vector<TModule *> modules;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        if (auto *module = dynamic_cast<TModule *>(shape))
            modules.push_back(module);
    return modules;
}

} // namespace

// Flips the document's flag first, then copies it to each module. Link ends are not moved here,
// though ChildAttachPoint reads the same flag.
void ToggleModuleHeaders(TSCDoc &document)
{
    document.Rec.HeaderType = !document.Rec.HeaderType;
    const bool on = document.Rec.HeaderType;
    for (TModule *module : documentModules(document)) {
        module->fHeadType = on;
        const SRect body = module->fModuleRect;
        // The band is as wide as the box and overlaps its top edge by a pixel: a box top of 100
        // gives a band from 86 to 101. It is set even with headers off, but then stays out of the
        // extent.
        module->fHeadRect = {body.Left, static_cast<std::int16_t>(body.Top - 14), body.Right,
                             static_cast<std::int16_t>(body.Top + 1)};
        module->fExtentRect = body;
        if (on)
            module->fExtentRect.Top = module->fHeadRect.Top;
    }
    document.BumpChangeCount();
}

void ToggleModuleNumbering(TSCDoc &document)
{
    document.ObjectNumbering = !document.ObjectNumbering;
    for (TModule *module : documentModules(document))
        module->fNumberingOn = document.ObjectNumbering;
    document.BumpChangeCount();
}

// Works in two passes: each stub in range is first entered in its number's list and LastStub
// raised to cover it, and only then are the connections updated, when the lists are complete. A
// diagram without a record or shape list is left alone.
void TSCDoc::KindDiagramImported(std::int16_t diagram)
{
    const DgmRec *record = UsedDiagram(diagram);
    if (!record || !record->ShapeList)
        return;
    std::vector<TStub *> stubs;
    for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes())
        if (auto *stub = dynamic_cast<TStub *>(shape.get());
            stub && stub->fStubNumber >= 1 && stub->fStubNumber <= kMaxStubNumber) {
            if (TypedBlock *list = StubList(diagram, stub->fStubNumber))
                AddToIDlst(*list, stub->fIdentifier, false);
            Rec.LastStub = std::max(Rec.LastStub, stub->fStubNumber);
            stubs.push_back(stub);
        }
    // The calls through stubs are made on the current diagram, which the import is building.
    const std::int16_t kept = CurrentLevel;
    // Switched only for the second pass and put back after it, so the caller's current diagram is
    // unchanged on return.
    CurrentLevel = diagram;
    for (TStub *stub : stubs)
        UpdateStubConnections(*this, true, stub->fStubNumber, 0, stub->fIdentifier);
    CurrentLevel = kept;
}
