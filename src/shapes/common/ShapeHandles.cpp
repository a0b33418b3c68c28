#include "shapes/common/ShapeHandles.h"

#include "runtime/messages/MyException.h"
#include "runtime/records/PointList.h"
#include "runtime/services/CodeIndexedTable.h"
#include "runtime/draw/Canvas.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/EntryShapes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"

#include <QtGlobal>

#include <array>

namespace {

// A kind's own handles and object-ID place, by type code: a code takes one rule of each, a second
// is refused and recorded, as in every keyed table; a test stands in through a replacement.
CodeIndexedTable<HandleRule, kShapeTypeCapacity> &handleRules()
{
    static CodeIndexedTable<HandleRule, kShapeTypeCapacity> rules;
    return rules;
}

CodeIndexedTable<ObjectIDPlaceRule, kShapeTypeCapacity> &idRules()
{
    static CodeIndexedTable<ObjectIDPlaceRule, kShapeTypeCapacity> rules;
    return rules;
}

bool inTable(std::int16_t code)
{
    return code >= 0 && code < kShapeTypeCapacity;
}

SPoint centreOf(const SRect &r)
{
    return {std::int16_t((long(r.Left) + r.Right) / 2), std::int16_t((long(r.Top) + r.Bottom) / 2)};
}

void lineHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    if (const auto *line = dynamic_cast<const TLine *>(&shape)) {
        const std::vector<SPoint> points = line->Points();
        AddPointHandles(points, out);
    }
}

// Named lines: the termination name shows handles while it is set and an end is free.
void terminationHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    if (const auto *line = dynamic_cast<const TLineWithTermination *>(&shape))
        AddTerminationHandles(*line, out);
}

} // namespace

void RegisterHandleRule(std::int16_t typeCode, HandleRule rule)
{
    if (inTable(typeCode))
        handleRules().Register(typeCode, std::move(rule));
}

void UnregisterHandleRule(std::int16_t typeCode)
{
    if (inTable(typeCode))
        handleRules().Unregister(typeCode);
}

void AddTerminationHandles(const TLineWithTermination &line, std::vector<SPoint> &centres)
{
    if (!line.TerminationName().empty() && (line.fNode1ID == 0 || line.fNode2ID == 0))
        AddSideHandles(line.fTerminationNameRect, centres);
}

void RegisterObjectIDPlaceRule(std::int16_t typeCode, ObjectIDPlaceRule rule)
{
    if (inTable(typeCode))
        idRules().Register(typeCode, std::move(rule));
}

std::vector<SPoint> HandleCentres(const TDgmShape &shape)
{
    std::vector<SPoint> out;
    if (shape.fInvisible)
        return out;
    if (const HandleRule *rule = handleRules().Find(shape.Typ)) {
        (*rule)(shape, out);
        return out;
    }
    switch (shape.Typ) {
    case kLinkType:
        out.push_back(shape.fPos);
        lineHandles(shape, out);
        break;
    case kLineSegmentType:
        if (shape.GetPolygonType() != 0)
            AddSideHandles(shape.fExtentRect, out);
        else
            lineHandles(shape, out);
        break;
    case kFlowType:
    case kConnectionType:
    case kTransitionType:
    case kTaskConnectType:
    case kObjConnectType:
        // The kinds add their name rectangles by their own rules; the points are common.
        lineHandles(shape, out);
        terminationHandles(shape, out);
        break;
    case kCBarType:
        if (const auto *bar = dynamic_cast<const TCBar *>(&shape)) {
            AddSideHandles(bar->fCBarRect, out);
            if (!bar->DisplayName().empty())
                AddSideHandles(bar->fTextRect, out);
            break;
        }
        AddSideHandles(shape.fExtentRect, out);
        break;
    case kPathType:
        if (const auto *path = dynamic_cast<const TPath *>(&shape); path && path->fPathStyle != kTextNote) {
            AddSideHandles(path->fPathRect, out);
            if (!path->DisplayName().empty())
                AddSideHandles(path->fTextRect, out);
            break;
        }
        AddSideHandles(shape.fExtentRect, out);
        break;
    default:
        AddSideHandles(shape.fExtentRect, out);
        break;
    }
    return out;
}

void EachHandleDo(const TDgmShape &shape)
{
    const std::vector<SPoint> centres = HandleCentres(shape);
    DrawHandles(centres);
    if (CurrentCanvas)
        CurrentCanvas->Brush.Color = CurrentCanvas->Pen.Color;
}

void Highlight(const TDgmShape &shape, HLState fromHL, HLState toHL)
{
    if (shape.fInvisible)
        return;
    SetFeedbackPen(HLState(fromHL & 0x7F), HLState(toHL & 0x7F));
    EachHandleDo(shape);
}

SPoint ObjectIDPlace(const TDgmShape &shape)
{
    if (const ObjectIDPlaceRule *rule = idRules().Find(shape.Typ))
        return (*rule)(shape);
    switch (shape.Typ) {
    case kConnectionType:
    case kTransitionType:
    case kTaskConnectType:
    case kObjConnectType:
        if (const auto *line = dynamic_cast<const TLineWithTermination *>(&shape)) {
            SPoint at = centreOf(line->fDisplayNameRect);
            at.Y = std::int16_t(at.Y + 12);
            return at;
        }
        break;
    default:
        break;
    }
    return shape.fPos;
}

void DrawObjectID(const TDgmShape &shape)
{
    DrawObjectIDTag(ObjectIDPlace(shape), shape.fIdentifier);
}

bool IsValidEntryShape(const TDgmShape &shape)
{
    return IsValidEntryType(shape.GetDictionaryType());
}

bool IsValidEntryShapeChecked(const TDgmShape &shape)
{
    try {
        return IsValidEntryShape(shape);
    } catch (const MyException &e) {
        qWarning("%s (shape %d, dictionary type %d)", e.what(), int(shape.fIdentifier), int(shape.GetDictionaryType()));
        return false;
    }
}
