/*
 * Builds a chart document and its view in memory and lets tests add shapes and join links by
 * calling the document and its edit rules directly. A test calls make() first, because the helpers
 * that add or join shapes go through doc. Shapes come next, then join() ties a link end to a node
 * and unjoin() takes that end off again. The helpers share one document and one view, and the view
 * is released before the document that made it.
 */
#pragma once

// Structure charts with their views but without a window, the program's shape classes and
// prototypes and recorded message boxes.

#include "diagram/DiagramFileSupport.h"

#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <memory>
#include <string>
#include <vector>

namespace sctest {

class SCFixture : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
        // Cleared so that no test starts with a modifier key or a double click taken as given.
        EventShiftDown = EventAltDown = EventControlDown = EventDoubleClick = false;
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    void make()
    {
        // On a repeated call the assignment below destroys the old document, so its view has to go
        // first.
        view.reset();
        doc = std::make_unique<TSCDoc>();
        doc->ISCDoc(0);
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = doc->MakeView();
        doc->SetPageCount(1, 1);
        // Errors a test finds later then come from its own steps.
        LastError = 0;
    }

    // Null when the shape could not be added. SnapModuleToGrid places the module, so read fPos
    // back instead of relying on centre.
    TModule *addModule(const std::string &name, SPoint centre)
    {
        auto *module = static_cast<TModule *>(addShape(*doc, kModuleType, name));
        if (module)
            SnapModuleToGrid(*doc, *module, centre);
        return module;
    }

    TStub *addStub(std::int16_t number, SPoint centre)
    {
        auto *stub = static_cast<TStub *>(addShape(*doc, kStubType));
        if (!stub)
            return nullptr;
        stub->fPos = centre;
        stub->SetExtentRect(11, 11);
        stub->fStubRect = stub->fExtentRect;
        stub->fStubNumber = number;
        // Entered last, when the stub already has its place and number.
        EnterStubInList(*doc, *stub);
        return stub;
    }

    TLink *addLink() { return static_cast<TLink *>(addShape(*doc, kLinkType)); }

    SCEditRules &rules() { return static_cast<SCEditRules &>(*doc->EditRules()); }

    // Joins one end of the link as the shared line commands do: the check, the end's node, the
    // node's line list, the bookkeeping. False (LastError set) when the rules refuse it.
    bool join(TLink &link, TDgmShape &node, bool callingEnd)
    {
        // Checked before anything is changed, so a refusal leaves the link's end and the node's
        // list as they were.
        if (!rules().CheckStructureLinkAttach(link, node, callingEnd))
            return false;
        (callingEnd ? link.fNode1ID : link.fNode2ID) = node.fIdentifier;
        AddToIDlst(static_cast<TNode &>(node).fLinelst, link.fIdentifier, false);
        rules().AttachStructureLink(link, node, callingEnd);
        return true;
    }

    void unjoin(TLink &link, bool callingEnd)
    {
        // The node is found through the link's own end, which is why that ID is zeroed last.
        TDgmShape *node = doc->ShapeByID(callingEnd ? link.fNode1ID : link.fNode2ID);
        ASSERT_NE(node, nullptr);
        RemoveOnceFromIDlst(static_cast<TNode &>(*node).fLinelst, link.fIdentifier);
        rules().DetachStructureLink(link, *node, callingEnd);
        (callingEnd ? link.fNode1ID : link.fNode2ID) = 0;
    }

    static std::vector<std::int16_t> items(const TypedBlock &list)
    {
        std::vector<std::int16_t> out;
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, list, id))
            out.push_back(id);
        return out;
    }

    // Declared before the view, so the view is destroyed first even without TearDown.
    std::unique_ptr<TSCDoc> doc;
    std::unique_ptr<TSCView> view;
};

} // namespace sctest
