/*
 * Supplies what is particular to class and data models while a new shape is drawn with the mouse;
 * the drawing itself is run by TDgmSketchCmd, which the overrides here serve. setTrackedExtent
 * gives the outline the document's default size for its type, nextNodeNumber finds a free
 * subdiagram number, and promptsOnCreation with promptForProperties decide on and run the
 * properties dialog. The sizes and switches come from the document's Rec, so a change of defaults
 * shows in the next shape drawn.
 */
#include "classmodel/commands/TERDSketch.h"

#include "classmodel/commands/TERDAttrCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::int16_t kChildDiagramExplosion = 5;

// Integer division drops the remainder: a size of 75 gives 37, so both halves together make 74.
std::int16_t half(std::int16_t size)
{
    return static_cast<std::int16_t>(size / 2);
}

// The types whose properties dialog opens when they are drawn.
bool promptsOnCreation(std::int16_t type)
{
    return type == kEntityType || type == kRelationType || type == kPageShapeType || type == kIsAType
           || type == kUserSymbolType || type == kPathType;
}

} // namespace

// Collects the numbers in use and returns the first gap: with 1, 2 and 4 taken the result is 3.
// Without a current shape list the set stays empty and the result is 1. The search stops at 32767
// because a further step would overflow the 16-bit number.
std::int16_t NextSubdiagramNumber(TMultiDoc &document)
{
    std::set<std::int16_t> used;
    if (document.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(document, walk, shape))
            if (shape->Typ == kPageShapeType)
                used.insert(shape->GetNumber());
    }
    std::int16_t number = 1;
    while (used.count(number) && number < 32767)
        ++number;
    return number;
}

TERDSketch::TERDSketch(TERDView &view, std::unique_ptr<TDgmShape> newShape)
    : TDgmSketchCmd(view, std::move(newShape), kConnectionType, kPageShapeType, kChildDiagramExplosion), fERDView(view),
      fERDDoc(view.ERDDoc())
{}

void TERDSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    const ERDDocRec &rec = fERDDoc.Rec;
    switch (shape.Typ) {
    case kCaptionType:
        shape.SetExtentRect(100, 100);
        break;
    case kEntityType:
        shape.SetExtentRect(half(rec.EntityHeight), half(rec.EntityWidth));
        if (auto *entity = dynamic_cast<TEntity *>(&shape)) {
            entity->fShowAttributes = rec.ShowAttributes;
            entity->fShowOperations = rec.ShowOperations;
            entity->fRoundedClass = rec.RoundedClass;
        }
        break;
    case kRelationType:
        shape.SetExtentRect(half(rec.RelationHeight), half(rec.RelationWidth));
        if (auto *relation = dynamic_cast<TRelation *>(&shape)) {
            // The text gets the middle half of the diamond in each direction. With a width of 80,
            // a height of 40 and an extent from (60, 80) to (140, 120), dx is 20 and dy is 10, so
            // the text runs from (80, 90) to (120, 110). With point.Y at 100 the inverse name
            // takes 100 to 110, and the name shrinks to 90 to 100 if inverses are displayed.
            const SRect e = shape.fExtentRect;
            relation->fRelationRect = e;
            const std::int16_t dx = static_cast<std::int16_t>(rec.RelationWidth / 4);
            const std::int16_t dy = static_cast<std::int16_t>(rec.RelationHeight / 4);
            relation->fTextRect = {static_cast<std::int16_t>(e.Left + dx), static_cast<std::int16_t>(e.Top + dy),
                                   static_cast<std::int16_t>(e.Right - dx), static_cast<std::int16_t>(e.Bottom - dy)};
            relation->fInverseTextRect = relation->fTextRect;
            relation->fInverseTextRect.Top = point.Y;
            // The name stands above the diamond's centre line and the inverse name below it.
            if (rec.DisplayInverseRelations)
                relation->fTextRect.Bottom = point.Y;
        }
        break;
    case kPageShapeType:
        shape.SetExtentRect(half(rec.SubdiagramHeight), half(rec.SubdiagramWidth));
        break;
    case kIsAType:
        shape.SetExtentRect(9, 9);
        break;
    default:
        setSharedExtent(phase, anchor, point);
        break;
    }
}

void TERDSketch::promptForProperties()
{
    if (!fShape || !fERDView.PromptForAttributes() || !ERDViewCommandAvailable(kPropertiesCommand)
        || !ERDPropertiesDialogAvailable(fERDDoc, *fShape, kPropertiesCommand))
        return;
    // The selection state is brought up to date first, since the command made next works on the
    // selected shape.
    fERDDoc.UpdateSelectionState();
    RunCommandAtOnce(MakeERDViewCommand(fERDView, kPropertiesCommand, false));
}

bool TERDSketch::promptsOnCreation(std::int16_t type) const
{
    // The leading :: picks the free function above; without it the method would call itself
    // without end.
    return ::promptsOnCreation(type);
}

std::int16_t TERDSketch::nextNodeNumber()
{
    return NextSubdiagramNumber(fERDDoc);
}
