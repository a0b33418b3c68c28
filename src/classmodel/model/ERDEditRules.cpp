/*
 * Answers the shared mouse commands' questions about class and data model shapes by testing a
 * shape's class and reading the document's record. Node descriptions start from the base class's
 * answer and add to it, while label rectangles go to the base class when the shape is neither a
 * diamond nor a connection. The document is held by reference and read at the time of the call, so
 * a changed default size counts from the next question on.
 */
#include "classmodel/model/ERDEditRules.h"

#include "classmodel/model/TERDDoc.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"

NodeDetails ERDEditRules::DescribeNode(const TDgmShape &node) const
{
    NodeDetails details = DiagramEditRules::DescribeNode(node);
    if (const auto *entity = dynamic_cast<const TEntity *>(&node)) {
        details.classType = entity->fClassType;
    } else if (const auto *relation = dynamic_cast<const TRelation *>(&node)) {
        details.hasShapeRect = true;
        details.shapeRect = relation->fRelationRect;
    }
    return details;
}

bool ERDEditRules::InterfaceSymbolAt(const TDgmShape &node, SPoint point, SRect &rect) const
{
    const auto *entity = dynamic_cast<const TEntity *>(&node);
    if (!entity)
        return false;
    // Symbols are numbered from 1; zero or less is a miss, and `rect` then stays as the caller
    // passed it.
    const std::int16_t n = entity->PtOnLollipop(point);
    if (n <= 0)
        return false;
    rect = entity->InterfaceRect(n);
    return true;
}

void ERDEditRules::LineChanged(TDgmShape &line, LineChange)
{
    // The kind of change is ignored: whatever moved, the role texts are placed anew from the
    // line's present ends.
    if (auto *connection = dynamic_cast<TConnection *>(&line); connection && fDocument.Method == Notation::UML)
        fDocument.PlaceRoleTexts(*connection);
}

std::int16_t ERDEditRules::DefaultSize(DefaultSizeKey key) const
{
    const ERDDocRec &r = fDocument.Rec;
    switch (key) {
    case DefaultSizeKey::EntityHeight:
        return r.EntityHeight;
    case DefaultSizeKey::EntityWidth:
        return r.EntityWidth;
    case DefaultSizeKey::RelationHeight:
        return r.RelationHeight;
    case DefaultSizeKey::RelationWidth:
        return r.RelationWidth;
    case DefaultSizeKey::SubdiagramHeight:
        return r.SubdiagramHeight;
    case DefaultSizeKey::SubdiagramWidth:
        return r.SubdiagramWidth;
    default:
        return 0;
    }
}

bool ERDEditRules::ConfineRelations() const
{
    return fDocument.Rec.ConfineRelations;
}

// The result points into the shape itself, so writing through it moves the label. Null means the
// shape has no text of that number: a diamond knows 0 and 1, a connection 0, 2, 3, 6, 7 and 8.
SRect *ERDEditRules::NameRect(TDgmShape &shape, std::int16_t which, bool sizing)
{
    if (auto *relation = dynamic_cast<TRelation *>(&shape)) {
        if (which == 0)
            return &relation->fTextRect;
        if (which == 1)
            return &relation->fInverseTextRect;
        return nullptr;
    }
    if (auto *connection = dynamic_cast<TConnection *>(&shape)) {
        switch (which) {
        case 0:
            return &connection->fDisplayNameRect;
        case 2:
            return &connection->fTerminationNameRect;
        case 3:
            return &connection->fCardinality2Rect;
        case 6:
            return &connection->fStereoTypeRect;
        case 7:
            return &connection->fRole1NameRect;
        case 8:
            return &connection->fRole2NameRect;
        default:
            return nullptr;
        }
    }
    return DiagramEditRules::NameRect(shape, which, sizing);
}
