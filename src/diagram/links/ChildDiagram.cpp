/*
 * Checks the selected shape and its child diagram before changing anything, then deselects,
 * switches level, records the parent and redraws.
 */
#include "diagram/links/ChildDiagram.h"

#include "diagram/model/TMultiDoc.h"
#include "shapes/nodes/TNode.h"

void OpenSelectedChildDiagram(TMultiDoc &document)
{
    auto *node = dynamic_cast<TExplodeNode *>(document.SingleSelected ? document.SelectedShape : nullptr);
    if (!node || !document.UsedDiagram(node->fChildDgm))
        return;
    const std::int16_t from = node->fMyLevel;
    node->fIsSelected = false;
    if (document.fViewLink)
        document.fViewLink->DeselectAll();
    document.SetCurrentLevel(node->fChildDgm);
    // A shape linking to its own diagram sets no parent, or that diagram would become its own
    // parent.
    if (DgmRec *child = document.UsedDiagram(document.CurrentLevel);
        child && document.CurrentLevel != from && document.UsedDiagram(from))
        child->ParentDiagramID = from;
    if (document.fViewLink)
        document.fViewLink->Redraw();
}
