/*
 * Draws a connection between two generated nodes and reads name lists for the model generators. A
 * connection is filled in completely before it is offered to the document, and the nodes learn of
 * it only once the document has accepted it. The list helpers hand their work to the shared name
 * list routines.
 */
#include "classmodel/generation/GeneratedShapes.h"

#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "runtime/records/IDList.h"
#include "runtime/records/NameList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/nodes/TNode.h"

TConnection *AddGeneratedConnection(TERDView &view, TDgmShape &from, TDgmShape &to, std::int16_t head1,
                                    std::int16_t head2, std::int16_t style)
{
    auto *fromNode = dynamic_cast<TNode *>(&from);
    auto *toNode = dynamic_cast<TNode *>(&to);
    // Checked before anything is created, so a shape without a line list leaves the document
    // unchanged.
    if (!fromNode || !toNode)
        return nullptr;
    std::unique_ptr<TDgmShape> shape = view.CreateShape(kConnectionType);
    auto *line = dynamic_cast<TConnection *>(shape.get());
    if (!line)
        return nullptr;
    TERDDoc &doc = view.ERDDoc();
    doc.SetDefaultColors(*line);
    line->fNode1ID = from.fIdentifier;
    line->fNode2ID = to.fIdentifier;
    line->fNode1Head = head1;
    line->fNode2Head = head2;
    line->fStyle = style;
    const SRect f = from.GetExtent();
    const SRect t = to.GetExtent();
    // Extents of 100 to 200 across give an x of 150.
    line->SetPoints({SPoint{static_cast<std::int16_t>((f.Left + f.Right) / 2), f.Bottom},
                     SPoint{static_cast<std::int16_t>((t.Left + t.Right) / 2), t.Top}});
    // The line needs its identifier from this step before the nodes can list it. On refusal
    // neither node has been touched, so no list is left naming a missing line.
    if (!doc.AddShapeToDiagram(shape, true))
        return nullptr;
    AddToIDlst(fromNode->fLinelst, line->fIdentifier, false);
    AddToIDlst(toNode->fLinelst, line->fIdentifier, false);
    line->CalcArrows(doc.Smoothing);
    line->CalcExtent();
    line->CalcCenter();
    return line;
}

std::vector<std::string> ListNames(const TypedBlock &list)
{
    std::vector<std::string> names;
    std::int16_t position = 1;
    std::string name;
    // NextListName moves the position on by itself, starting from 1, and ends the loop by
    // answering false.
    while (NextListName(position, list, name))
        names.push_back(name);
    return names;
}

int CountListNames(const TypedBlock &list)
{
    return ListNameCount(list);
}
