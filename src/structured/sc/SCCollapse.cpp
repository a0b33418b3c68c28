/*
 * Moves the calling tree of the selected module onto a diagram of its own and points the module at
 * it. Doit copies the tree while it is selected, finds or makes the child diagram, pastes into a
 * newly made one, then selects the tree again and trims that selection down to what may be
 * deleted. The selection flags carry the state between these steps, so their order matters.
 * Failures travel in LastError. ConnectExplosions can run at the end and links leaves by name.
 */
#include "structured/sc/SCCollapse.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <QApplication>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace {

constexpr std::int16_t kChildDiagramExplosion = 4;
constexpr MessageNumber kInvalidExplosionType = 148;
constexpr MessageNumber kInvalidCollapse = 181;

// The pointers still belong to the document. An unused diagram number, or a diagram without a
// shape list, gives an empty vector, so callers loop without a test of their own.
std::vector<TModule *> diagramModules(TSCDoc &document, std::int16_t diagram)
{
    std::vector<TModule *> modules;
    const DgmRec *record = document.UsedDiagram(diagram);
    if (!record || !record->ShapeList)
        return modules;
    for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes())
        if (auto *module = dynamic_cast<TModule *>(shape.get()))
            modules.push_back(module);
    return modules;
}

std::vector<TModule *> everyModule(TSCDoc &document)
{
    std::vector<TModule *> modules;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        if (auto *module = dynamic_cast<TModule *>(shape))
            modules.push_back(module);
    return modules;
}

// The old selection goes first, so that the tree alone is selected afterwards. The module is
// selected last, whether or not StructuredSelection returned it.
void selectTree(TSCView &view, TSCDoc &document, TModule &module)
{
    view.DeselectAll();
    for (TDgmShape *shape : StructuredSelection(document, module))
        view.SelectShape(*shape, true);
    view.SelectShape(module, true);
}

} // namespace

// With a leaf "Sort" on diagram 1 and a "Sort" that calls two modules on diagram 3, the leaf gets
// type 4 and fChildDgm 3, taken from the caller's fMyLevel. The document's CaseSensitive switch
// decides how strictly the names are compared.
void ConnectExplosions(TSCDoc &document, std::int16_t fromDiagram, std::int16_t toDiagram, bool anyDiagram)
{
    const std::vector<TModule *> from = anyDiagram ? everyModule(document) : diagramModules(document, fromDiagram);
    const std::vector<TModule *> to = anyDiagram ? everyModule(document) : diagramModules(document, toDiagram);
    const bool exact = document.CaseSensitive;
    for (TModule *leaf : from) {
        // A leaf that already has a child diagram keeps it, while another kind of explosion is
        // replaced when a name matches.
        if (leaf->fExplosionType == kChildDiagramExplosion || IDlstCount(leaf->fChldlst) != 0)
            continue;
        for (TModule *caller : to)
            if (caller != leaf && IDlstCount(caller->fChldlst) != 0
                && SameShortString(leaf->EntryName(), caller->EntryName(), exact)) {
                leaf->fExplosionType = kChildDiagramExplosion;
                leaf->fChildDgm = caller->fMyLevel;
            }
    }
}

TSCCollapseCommand::TSCCollapseCommand(TSCView &view, bool connect)
    : TMultiCmd(kCollapseCommand, &view), fConnect(connect), fSCView(view), fSCDoc(view.SCDoc())
{
    fCanUndo = false;
}

void TSCCollapseCommand::Doit()
{
    TSCDoc &doc = fSCDoc;
    auto *module = dynamic_cast<TModule *>(doc.SingleSelected ? doc.SelectedShape : nullptr);
    if (!module || !doc.CurrentShapeList())
        return;
    LastError = 0;
    if (module->fExplosionType == kChildDiagramExplosion)
        LastError = kInvalidExplosionType;
    else if (IDlstCount(module->fPrntlst) == 0)
        LastError = kInvalidCollapse;
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const SPoint scroll = doc.fViewLink ? doc.fViewLink->ScrollBarPositions() : SPoint{0, 0};
    const std::int16_t source = doc.CurrentLevel;
    const std::string name = module->EntryName();

    selectTree(fSCView, doc, *module);
    doc.CopySelectedShapes();
    if (LastError != 0) {
        ShowLastError();
        return;
    }
    std::int16_t child = 0, table = 0;
    doc.FindDiagramOrTableByName(name, child, table);
    // A module named like the diagram it stands on would explode to that same diagram; 0 leads to
    // the branch that makes a new one.
    if (child == source)
        child = 0;
    if (child == 0) {
        const std::int16_t made = doc.AddDiagram(source, name, module->fNumber);
        if (LastError != 0 || made == source) {
            ShowLastError();
            LastError = 0;
            fSCView.DeselectAll();
            return;
        }
        child = made;
        doc.SetCurrentLevel(child);
        const int wide = std::max<int>(doc.PageWide, 1), high = std::max<int>(doc.PageHigh, 1);
        // Room for the copied shapes plus one grid cell, in whole pages: 1000 wide with a grid of
        // 126 on pages of 720 gives 1126 / 720 + 1 = 2. The result stays between 1 and 30.
        const int across = std::clamp((doc.ClipSize.X + doc.Rec.GridWidth) / wide + 1, 1, 30);
        const int down = std::clamp((doc.ClipSize.Y + doc.Rec.GridHeight) / high + 1, 1, 30);
        doc.SetPageCount(static_cast<std::int16_t>(across), static_cast<std::int16_t>(down));
        // Cleared so that the test after the paste sees an error of the paste and not one from
        // setting the pages.
        LastError = 0;
        if (doc.fViewLink)
            doc.fViewLink->SetScrollBarPositions({0, 0});
        doc.PasteShapes();
        const MessageNumber pasteError = LastError;
        doc.SetCurrentLevel(source);
        if (pasteError != 0) {
            // Nothing half done stays: the empty child goes and the tree stays where it was.
            doc.UnlinkAndDeleteDiagram(child);
            fSCView.DeselectAll();
            if (doc.fViewLink)
                doc.fViewLink->SetScrollBarPositions(scroll);
            RedrawView();
            return;
        }
    }
    module->fExplosionType = kChildDiagramExplosion;
    module->fChildDgm = child;

    // Back on the collapsed diagram: the tree again, without the module itself.
    selectTree(fSCView, doc, *module);
    const std::vector<TModule *> moved = diagramModules(doc, child);
    const bool exact = doc.CaseSensitive;
    // The originals are about to be deleted, so their child diagrams are handed to the modules of
    // the same name on the child diagram.
    for (TModule *selected : diagramModules(doc, source)) {
        if (!selected->fIsSelected || selected == module || selected->fExplosionType != kChildDiagramExplosion)
            continue;
        for (TModule *copy : moved)
            if (SameShortString(copy->EntryName(), selected->EntryName(), exact)) {
                copy->fExplosionType = selected->fExplosionType;
                copy->fChildDgm = selected->fChildDgm;
            }
    }
    // A module also called from outside the tree stays on this diagram.
    for (TModule *selected : diagramModules(doc, source)) {
        if (!selected->fIsSelected || selected == module)
            continue;
        std::int16_t position = 1, id = 0;
        // Starts true, so a module without callers stays selected, while a caller that cannot be
        // found counts as one that stays. If B is called by the collapsed module and by an
        // unselected X, B is deselected and survives the delete. The collapsed module must still
        // be selected here, or its own callees would seem to be called from outside.
        bool allCallersGo = true;
        while (NextIDlstItem(position, selected->fPrntlst, id)) {
            const TDgmShape *caller = doc.ShapeByID(id);
            allCallersGo = allCallersGo && caller && caller->fIsSelected;
        }
        if (!allCallersGo)
            fSCView.SelectShape(*selected, false);
    }
    // Their child diagrams belong to the moved copies now: removing them must not unlink those.
    for (TModule *selected : diagramModules(doc, source))
        if (selected->fIsSelected && selected != module && selected->fExplosionType == kChildDiagramExplosion) {
            selected->fExplosionType = kNoExplosion;
            selected->fChildDgm = 0;
        }
    // Taken out of the selection only now: after the callers were tested, and before the delete,
    // which would otherwise remove the module too.
    fSCView.SelectShape(*module, false);
    doc.UpdateSelectionState();
    doc.ClearSelectedShapes();
    if (doc.fViewLink)
        doc.fViewLink->SetScrollBarPositions(scroll);
    if (fConnect)
        ConnectExplosions(doc, source, child, false);
    doc.BumpChangeCount();
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    RedrawView();
}
