/*
 * Holds the state of a class or entity box and answers questions about it: defaults, copying,
 * geometry, interfaces, ports and what lies under a point. The drawing and the member hit test
 * both go through compartment(), which weighs notation, presentation and show flags, so they read
 * the same member lists. Interfaces sit in three parallel lists of names, circles and sides. The
 * shortest list sets how many count, and an interface is added only after the lists have been
 * brought to one length. Circles are kept in diagram coordinates, while labels and ports are
 * worked out afresh from the circles and the extent.
 */
#include "shapes/classes/TEntity.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/records/ItemList.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/storage/XmlLists.h"

#include <algorithm>
#include <cmath>

using namespace classshapes;

namespace {

constexpr ListLayout kRectLayout{kRectsRec, 2, 2, 8, 32767};
constexpr long kMinBoxWidth = 36;
constexpr long kMaxBoxWidth = 1152;

// Such an entry stands in a member list as an item of its own, ahead of the member it marks as a
// key. The whole entry is compared, so "*id" would count as a member.
bool isMarker(const std::string &name)
{
    return name == "*" || name == "@";
}

} // namespace

// Lists, show flags and colours are not touched here; in a new box they rest on the initialisers
// in the class.
void TEntity::IEntity(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fExplosionType = kDescriptionExplosion;
    // Stays empty until Draw() works out the size that automatic sizing would give.
    fCalculatedExtentRect = {};
    fClassProperty = 1;
    fClassType = kSimpleClass;
    fClassExportControl = 1;
    fClassConcurrency = 1;
    fClassPersistence = 2;
    fClassPresentation = kPresentationNormal;
    fMultiplicity = 0;
    fPhysicalName.clear();
    fDescription.clear();
}

// The base makes the object, and the cast below relies on that object being a TEntity. Fields are
// carried over one by one, so a field added to the class needs its own line here to reach the
// clone.
std::unique_ptr<TDgmShape> TEntity::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    auto &e = static_cast<TEntity &>(*clone);
    e.fRoundedClass = fRoundedClass;
    e.fShowAttributes = fShowAttributes;
    e.fShowOperations = fShowOperations;
    e.fCalculatedExtentRect = fCalculatedExtentRect;
    e.fAutoSized = fAutoSized;
    e.fClassFormalParameter = fClassFormalParameter;
    e.fClassProperty = fClassProperty;
    e.fClassType = fClassType;
    e.fClassPresentation = fClassPresentation;
    e.fAutoSizeOverride = fAutoSizeOverride;
    // The second argument is the kind of record the field holds and must match it: kKeyStrlst for
    // name lists, kStrBlock for plain texts, kRectsRec for circles, kIDlst for sides.
    e.fAttributeStrs = CopyTypedBlock(fAttributeStrs, kKeyStrlst);
    e.fOperationStrs = CopyTypedBlock(fOperationStrs, kKeyStrlst);
    e.fAttributeDetails = CopyTypedBlock(fAttributeDetails, kKeyStrlst);
    e.fOperationDetails = CopyTypedBlock(fOperationDetails, kKeyStrlst);
    e.fClassParameters = CopyTypedBlock(fClassParameters, kStrBlock);
    e.fClassExportControl = fClassExportControl;
    e.fClassConcurrency = fClassConcurrency;
    e.fClassPersistence = fClassPersistence;
    e.fClassCardinality = CopyTypedBlock(fClassCardinality, kStrBlock);
    e.fClassSpace = CopyTypedBlock(fClassSpace, kStrBlock);
    e.fShowAttrDetails = fShowAttrDetails;
    e.fShowOperDetails = fShowOperDetails;
    e.fShowLeftJustified = fShowLeftJustified;
    e.fShowStereotype = fShowStereotype;
    e.fAttrCompartmentStr = CopyTypedBlock(fAttrCompartmentStr, kKeyStrlst);
    e.fOperCompartmentStr = CopyTypedBlock(fOperCompartmentStr, kKeyStrlst);
    e.fInterfaceStrs = CopyTypedBlock(fInterfaceStrs, kKeyStrlst);
    e.fInterfaceRects = CopyTypedBlock(fInterfaceRects, kRectsRec);
    e.fInterfaceSides = CopyTypedBlock(fInterfaceSides, kIDlst);
    e.fShowProperties = fShowProperties;
    e.fShowEvents = fShowEvents;
    e.fShowPropertyDetails = fShowPropertyDetails;
    e.fShowEventDetails = fShowEventDetails;
    e.fPropertyStrs = CopyTypedBlock(fPropertyStrs, kKeyStrlst);
    e.fEventStrs = CopyTypedBlock(fEventStrs, kKeyStrlst);
    e.fPropertyDetails = CopyTypedBlock(fPropertyDetails, kKeyStrlst);
    e.fEventDetails = CopyTypedBlock(fEventDetails, kKeyStrlst);
    e.fPropertyCompartmentStr = CopyTypedBlock(fPropertyCompartmentStr, kKeyStrlst);
    e.fEventCompartmentStr = CopyTypedBlock(fEventCompartmentStr, kKeyStrlst);
    e.fAttributeColor = fAttributeColor;
    e.fOperationColor = fOperationColor;
    e.fPropertyColor = fPropertyColor;
    e.fEventColor = fEventColor;
    e.fPortStrs = CopyTypedBlock(fPortStrs, kKeyStrlst);
    e.fMultiplicity = fMultiplicity;
    return clone;
}

// Lines of the text are separated by "|"; CalcBodyRect() counts the bars to make room and
// drawParameterBox() splits at them.
std::string TEntity::ClassParameters() const
{
    return StrBlockText(fClassParameters);
}

void TEntity::SetClassParameters(const std::string &text)
{
    AssignStrBlock(fClassParameters, text);
}

void TEntity::SetClassCardinality(const std::string &text)
{
    AssignStrBlock(fClassCardinality, text);
}

void TEntity::SetClassSpace(const std::string &text)
{
    AssignStrBlock(fClassSpace, text);
}

// Geometry ---------------------------------------------------------------------------------------

std::int16_t TEntity::GetDictionaryType() const
{
    // Both component types share one dictionary type. A type not named here, such as a
    // parameterized or an active class, is looked up as a plain class.
    switch (fClassType) {
    case kInterfaceClass:
        return kInterfaceDictType;
    case kComponentClass:
    case kUMLComponentClass:
        return kComponentDictType;
    case kFormClass:
        return kFormDictType;
    case kViewClass:
        return kViewDictType;
    default:
        return kClassDictType;
    }
}

// The body is the part of the extent that holds name and members. What a notation adds beside it,
// such as plugs or a parameter box, gets the rest, so drawing and hit testing must both start from
// this rectangle.
SRect TEntity::CalcBodyRect() const
{
    SRect r = fExtentRect;
    const long width = long(r.Right) - r.Left, height = long(r.Bottom) - r.Top;
    switch (fClassType) {
    case kParameterizedClass: {
        // Dividing before multiplying rounds down to whole quarters: a width of 103 gives 25 * 3 =
        // 75.
        r.Right = c16(r.Left + (width / 4) * 3);
        const std::string params = ClassParameters();
        // One bar means two lines. The test for empty text is needed because a count of no bars
        // would otherwise still give one line.
        const long lines = params.empty() ? 0 : long(std::count(params.begin(), params.end(), '|')) + 1;
        // Room above the body is 15 for each parameter line, but at least a quarter of the height
        // up to 45. Two lines in a box 100 high give max(30, 25) = 30; one line in a box 200 high
        // gives max(15, 45) = 45.
        r.Top = c16(r.Top + std::max(15 * lines, std::min(45L, height / 4)));
        break;
    }
    case kComponentClass:
        // drawPlugs() makes the plugs two eighths wide from the extent's left edge, so with the
        // body starting at one eighth they straddle its edge.
        r.Left = c16(r.Left + width / 8);
        break;
    case kFusionClass:
        // Reserves 7 units for each character of the parameters, which Draw() writes to the left
        // of the body: "abc" moves the edge by 21.
        r.Left = c16(r.Left + 7L * long(ClassParameters().size()));
        break;
    case kActiveClass:
        // The body of an active class reaches 4 units beyond the extent on both sides.
        r.Left = c16(r.Left - 4L);
        r.Right = c16(r.Right + 4L);
        break;
    default:
        break;
    }
    return r;
}

// The box joined with its interface circles and their labels. Label sizes come from text
// measurement, so the answer can change with the font or with fShowNamespaceOnLollipops although
// nothing was moved.
SRect TEntity::GetExtent() const
{
    SRect r = fExtentRect;
    auto add = [&r](const SRect &s) {
        r.Left = std::min(r.Left, s.Left);
        r.Top = std::min(r.Top, s.Top);
        r.Right = std::max(r.Right, s.Right);
        r.Bottom = std::max(r.Bottom, s.Bottom);
    };
    const std::int16_t n = InterfaceCount();
    for (std::int16_t i = 1; i <= n; ++i) {
        add(InterfaceRect(i));
        add(GetLollipopRect(i, InterfaceSide(i)));
    }
    return r;
}

void TEntity::CalcExtent()
{
    // In this notation the width follows the name alone; the other notations leave the extent to
    // the base class.
    if (fMethod == kJacobsonMethod)
        AdjustExtentToName();
    else
        TExplodeNode::CalcExtent();
}

void TEntity::AdjustExtentToName()
{
    // Text cannot be measured without a canvas, so the extent stays as it was.
    if (!CurrentCanvas)
        return;
    CanvasFontKeeper keep;
    if (BaseTextSize > 0)
        CurrentCanvas->Font.Size = BaseTextSize;
    // The box is laid evenly around fPos.X, at least 32 wide, with top and bottom unchanged. A
    // measured name of 50 gives 55, and halving rounds down to 27 on each side, so the box becomes
    // 54 wide.
    const long width = std::max(32L, long(TextWidthPadded(Name(true))) + 5);
    fExtentRect.Left = c16(fPos.X - width / 2);
    fExtentRect.Right = c16(fPos.X + width / 2);
    CalcCenter();
}

// Circles hold absolute coordinates and must be carried along with the box. Labels and ports need
// no step here, since they are derived from the circles and the extent.
void TEntity::Move(SPoint delta)
{
    TExplodeNode::Move(delta);
    // Counts circles instead of whole interfaces, so a circle whose name or side is missing still
    // moves with the box.
    const std::int16_t n = std::min<std::int16_t>(RectArrayCount(fInterfaceRects), kMaxInterfaces);
    for (std::int16_t i = 1; i <= n; ++i) {
        SRect r = RectArrayItem(fInterfaceRects, i);
        MoveRect(r, delta.X, delta.Y);
        setInterfaceRect(i, r);
    }
}

void TEntity::Resize(SPoint delta, std::int16_t WhichKnob)
{
    const long width = long(fExtentRect.Right) - fExtentRect.Left;
    const long height = long(fExtentRect.Bottom) - fExtentRect.Top;
    const long minHeight = fMethod == kJacobsonMethod ? 36 : 18;
    // A step that would make the box too low is dropped whole, not trimmed: height 20 with -5
    // gives 15, below 18, so nothing changes vertically. Testing the sign lets a box that is
    // already too low grow again.
    if (height + delta.Y < minHeight && delta.Y < 0)
        delta.Y = 0;
    // Width is bounded both ways, and only against a step that leads further out: 40 with -10
    // would be 30, below 36, so the step is dropped, while a box wider than 1152 can still be
    // narrowed.
    if ((width + delta.X < kMinBoxWidth && delta.X < 0) || (width + delta.X > kMaxBoxWidth && delta.X > 0))
        delta.X = 0;
    TExplodeNode::Resize(delta, WhichKnob);
}

bool TEntity::SupportsAutosize() const
{
    // The override outranks the class type. Types not listed below, among them parameterized,
    // aggregate and component classes, report no automatic sizing.
    if (fAutoSizeOverride)
        return false;
    switch (fClassType) {
    case kSimpleClass:
    case kMetaClass:
    case kUtilityClass:
    case kFusionClass:
    case kClassAndObjects:
    case kClassOnly:
    case kInterfaceClass:
    case kFormClass:
    case kViewClass:
    case kActiveClass:
        return true;
    default:
        return false;
    }
}

// Unlike the other three compartments, attributes obey the presentation in every notation. A
// customized box without a chosen list falls through to the derived one instead of hiding the
// compartment.
bool TEntity::ShowAttrCompartment() const
{
    if (fClassPresentation == kPresentationSuppressed)
        return false;
    if (fClassPresentation == kPresentationCustomized && !fAttrCompartmentStr.isNull())
        return true;
    return !fAttributeStrs.isNull();
}

namespace {

// The presentation counts only in UML here. A customized box with derived operations but no chosen
// list hides them in UML, yet shows them in another notation.
bool otherCompartment(const TEntity &e, const TypedBlock &choice, const TypedBlock &derived)
{
    if (e.fMethod == kUMLMethod) {
        if (e.fClassPresentation == kPresentationSuppressed)
            return false;
        if (e.fClassPresentation == kPresentationCustomized)
            return !choice.isNull();
    }
    return !derived.isNull();
}

} // namespace

bool TEntity::ShowOperCompartment() const
{
    return otherCompartment(*this, fOperCompartmentStr, fOperationStrs);
}

bool TEntity::ShowPropertyCompartment() const
{
    return otherCompartment(*this, fPropertyCompartmentStr, fPropertyStrs);
}

bool TEntity::ShowEventCompartment() const
{
    return otherCompartment(*this, fEventCompartmentStr, fEventStrs);
}

// Interfaces -------------------------------------------------------------------------------------

std::int16_t TEntity::InterfaceCount() const
{
    // An interface needs its name, circle and side, so the shortest list decides: 5 names, 4
    // circles and 5 sides make 4 interfaces. The clamp keeps loops that run up to this count
    // within the record's room.
    const std::int16_t n = std::min(
        {ListNameCount(fInterfaceStrs), RectArrayCount(fInterfaceRects), IDlstCount(fInterfaceSides)});
    return std::clamp<std::int16_t>(n, 0, kMaxInterfaces);
}

// Numbers run from 1, here and in the two accessors below.
std::string TEntity::InterfaceName(std::int16_t n) const
{
    return GetListName(fInterfaceStrs, n);
}

SRect TEntity::InterfaceRect(std::int16_t n) const
{
    return RectArrayItem(fInterfaceRects, n);
}

std::int16_t TEntity::InterfaceSide(std::int16_t n) const
{
    return GetIDlstItem(fInterfaceSides, n);
}

// Overwrites one circle in place; a number outside the list is ignored, so the list never grows
// here.
void TEntity::setInterfaceRect(std::int16_t n, const SRect &r)
{
    if (n < 1 || n > RectArrayCount(fInterfaceRects))
        return;
    // The four 16-bit coordinates lie one after another from this offset, left, top, right,
    // bottom, and must be written in that order.
    const std::int64_t at = itemlist::offset(kRectLayout, n);
    fInterfaceRects.setInt16At(at, r.Left);
    fInterfaceRects.setInt16At(at + 2, r.Top);
    fInterfaceRects.setInt16At(at + 4, r.Right);
    fInterfaceRects.setInt16At(at + 6, r.Bottom);
}

// A nameless interface, or one beyond the limit, is dropped without a sign to the caller.
void TEntity::AddInterface(const std::string &name, const SRect &circle, std::int16_t side)
{
    if (name.empty() || InterfaceCount() >= kMaxInterfaces)
        return;
    // Must come before the appends. With 3 names and 2 circles, the new circle would become the
    // third and pair up with an old name.
    settleInterfaces();
    AddListName(fInterfaceStrs, platform::cutCp1252(name, 200));
    AddToRectArray(fInterfaceRects, circle);
    AddToIDlst(fInterfaceSides, side, true);
}

// The three lists of a box read from a file may disagree in length or exceed what a box can hold:
// keep the interfaces that are whole, at most the record's 100.
void TEntity::settleInterfaces()
{
    const std::int16_t n = InterfaceCount();
    if (ListNameCount(fInterfaceStrs) == n && RectArrayCount(fInterfaceRects) == n && IDlstCount(fInterfaceSides) == n)
        return;
    // The new lists are built aside because the accessors in the loop still read the old ones;
    // they are swapped in at the end.
    TypedBlock names, rects, sides;
    for (std::int16_t i = 1; i <= n; ++i) {
        AddListName(names, InterfaceName(i));
        AddToRectArray(rects, InterfaceRect(i));
        AddToIDlst(sides, InterfaceSide(i), true);
    }
    // With no whole interface the loop appends nothing, so the circle and side lists are created
    // empty here, as SetInterfaceRec() also does.
    if (n == 0) {
        itemlist::create(rects, kRectLayout);
        itemlist::create(sides, listlayout::ids);
    }
    fInterfaceStrs = std::move(names);
    fInterfaceRects = std::move(rects);
    fInterfaceSides = std::move(sides);
}

// Replaces the stored interfaces altogether. Names are cut to 200 characters, and skipped items do
// not leave gaps, so an interface's number may differ from its place in the record.
void TEntity::SetInterfaceRec(const InterfaceRec &anInterfaceRec)
{
    fInterfaceStrs.reset();
    fInterfaceRects.reset();
    fInterfaceSides.reset();
    itemlist::create(fInterfaceRects, kRectLayout);
    itemlist::create(fInterfaceSides, listlayout::ids);
    // The record's array ends at kMaxInterfaces, so a larger count must not be followed; a
    // negative one makes the loop run zero times.
    const std::int16_t n = std::min<std::int16_t>(anInterfaceRec.NumInterface, kMaxInterfaces);
    for (std::int16_t i = 0; i < n; ++i) {
        const InterfaceItem &item = anInterfaceRec.Items[std::size_t(i)];
        if (item.Name.empty())
            continue; // a lollipop without a name is no interface; the lists stay aligned
        AddListName(fInterfaceStrs, platform::cutCp1252(item.Name, 200));
        AddToRectArray(fInterfaceRects, item.Rect);
        AddToIDlst(fInterfaceSides, item.Side, true);
    }
}

// Items past the count keep what they held before, so a reader of the record must go by
// NumInterface.
void TEntity::GetInterfaceRec(InterfaceRec &anInterfaceRec) const
{
    const std::int16_t n = InterfaceCount();
    anInterfaceRec.NumInterface = n;
    for (std::int16_t i = 1; i <= n; ++i) {
        InterfaceItem &item = anInterfaceRec.Items[std::size_t(i - 1)];
        item.Name = InterfaceName(i);
        item.Rect = InterfaceRect(i);
        item.Side = InterfaceSide(i);
    }
}

// Places the label 5 units from the circle. Drawing, hit testing and GetExtent() share this
// result, so a change here moves all three together.
SRect TEntity::GetLollipopRect(std::int16_t Item, std::int16_t Side) const
{
    if (Item < 1 || Item > InterfaceCount())
        return {};
    std::string name = InterfaceName(Item);
    // The measured text has to be the drawn one; DrawLollipops() strips the prefix under the same
    // condition.
    if (!fShowNamespaceOnLollipops)
        name = StripNamespacePrefix(name);
    const long w = TextWidthInDiagram(name), h = TextHeightInDiagram(name);
    const SRect c = InterfaceRect(Item);
    const long cx = (long(c.Left) + c.Right) / 2;
    long x, y;
    // y is the bottom of the label. For a circle from (100, 50) to (110, 60) and a text 40 by 12,
    // side 1 gives (85, 33) to (125, 45), while side 3 adds the text height and gives (85, 65) to
    // (125, 77). A side other than 1, 2 or 3 puts the label on the left.
    switch (Side) {
    case 1:
        x = cx - w / 2;
        y = c.Top - 5L;
        break;
    case 2:
        x = c.Right + 5L;
        y = c.Bottom;
        break;
    case 3:
        x = cx - w / 2;
        y = c.Bottom + h + 5;
        break;
    default:
        x = c.Left - w - 5;
        y = c.Bottom;
        break;
    }
    return rectLTRB(x, y - h, x + w, y);
}

// Gives the interface's number, or 0 for none. The search goes on after a hit, so where circles
// overlap the last one wins, which is also the one drawn on top.
std::int16_t TEntity::PtOnLollipop(SPoint aPt) const
{
    std::int16_t found = 0;
    const std::int16_t n = InterfaceCount();
    for (std::int16_t i = 1; i <= n; ++i) {
        SRect r = InterfaceRect(i);
        // A negative shrink widens the circle's rectangle by 3, which makes a small circle easier
        // to hit.
        ShrinkRect(r, -3, -3);
        if (PointInRect(r, aPt))
            found = i;
    }
    return found;
}

std::int16_t TEntity::PtOnLollipopStr(SPoint aPt) const
{
    // The name is hit where it is drawn (namespace prefix dropped unless shown).
    std::int16_t found = 0;
    const std::int16_t n = InterfaceCount();
    for (std::int16_t i = 1; i <= n; ++i)
        if (PointInRect(GetLollipopRect(i, InterfaceSide(i)), aPt))
            found = i;
    return found;
}

// Ports ------------------------------------------------------------------------------------------

bool TEntity::PortPlace(const std::string &port, SPoint &point, SPoint &labelCorner) const
{
    // "in|TopLeft|Left" gives the name "in", position "TopLeft" and side "Left". Without a bar the
    // position stays empty and matches no place; bars after the second remain part of the side.
    const std::size_t bar1 = port.find('|');
    const std::string name = port.substr(0, bar1);
    std::string position, side;
    if (bar1 != std::string::npos) {
        const std::size_t bar2 = port.find('|', bar1 + 1);
        position = port.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar1 - 1);
        if (bar2 != std::string::npos)
            side = port.substr(bar2 + 1);
    }
    const SRect &E = fExtentRect;
    // Corner places stand an eighth in from the corner: in a box from (0, 0) to (80, 40), TopRight
    // is (70, 0) and RightTop is (80, 5).
    const long dx = (long(E.Right) - E.Left) / 8, dy = (long(E.Bottom) - E.Top) / 8;
    const long mx = (long(E.Left) + E.Right) / 2, my = (long(E.Top) + E.Bottom) / 2;
    struct Place {
        const char *word;
        long x, y;
        char edge; // T, B, L, R
    };
    const Place places[] = {{"TopLeft", E.Left + dx, E.Top, 'T'},       {"TopMiddle", mx, E.Top, 'T'},
                            {"TopRight", E.Right - dx, E.Top, 'T'},     {"BottomLeft", E.Left + dx, E.Bottom, 'B'},
                            {"BottomMiddle", mx, E.Bottom, 'B'},        {"BottomRight", E.Right - dx, E.Bottom, 'B'},
                            {"LeftTop", E.Left, E.Top + dy, 'L'},       {"LeftMiddle", E.Left, my, 'L'},
                            {"LeftBottom", E.Left, E.Bottom - dy, 'L'}, {"RightTop", E.Right, E.Top + dy, 'R'},
                            {"RightMiddle", E.Right, my, 'R'},          {"RightBottom", E.Right, E.Bottom - dy, 'R'}};
    const Place *found = nullptr;
    for (const Place &p : places)
        if (position == p.word)
            found = &p;
    // Both output points are left untouched in this case, so the caller must test the result
    // before using them.
    if (!found)
        return false;
    point = {c16(found->x), c16(found->y)};
    // The square is 6 screen pixels wide; its label is placed in diagram units.
    const long half = std::max(1L, long(std::lround(3 * UnzoomFactor)));
    const long sqLeft = found->x - half, sqRight = found->x + half, sqTop = found->y - half, sqBottom = found->y + half;
    const long w = TextWidthInDiagram(name), h = TextHeightInDiagram(name);
    // The word means something different by edge. On the top and bottom edges it puts the label
    // left of the square instead of right; on the side edges it puts it above the square instead
    // of below.
    const bool leftLabel = side == "Left";
    long x = 0, y = 0;
    switch (found->edge) {
    case 'T':
        y = sqTop - 5;
        x = leftLabel ? sqLeft - w - 5 : sqRight + 5;
        break;
    case 'B':
        y = sqBottom + h + 5;
        x = leftLabel ? sqLeft - w - 5 : sqRight + 5;
        break;
    case 'L':
        x = sqLeft - w - 5;
        y = leftLabel ? sqTop - 5 : sqBottom + h + 5;
        break;
    default:
        x = sqRight + 5;
        y = leftLabel ? sqTop - 5 : sqBottom + h + 5;
        break;
    }
    labelCorner = {c16(x), c16(y)};
    return true;
}

// Members under a point ----------------------------------------------------------------------------

std::string TEntity::GetItemName(SPoint Pt, bool FullName, std::int16_t &ShapeType)
{
    // The box itself is the answer unless a member row is hit further down.
    std::string result = Name(false);
    ShapeType = kEntityType;
    if (fMethod == kJacobsonMethod || fClassType == kAggregateClass || fClassType == kFusionAggregateClass
        || fClassType == kComponentClass)
        return result;
    const SRect B = CalcBodyRect();
    // Row positions are worked out again from fixed heights, not remembered from the last drawing.
    // The name band is 19 high, or 24 and 21 for the two types below, and a UML stereotype adds
    // 15, which gives 34 for a simple class.
    long bottom = B.Top + 19L;
    if (fClassType == kMetaClass)
        bottom = B.Top + 24L;
    else if (fClassType == kClassAndObjects)
        bottom = B.Top + 21L;
    if (fMethod == kUMLMethod && fShowStereotype && !StereoTypeText().empty())
        bottom += 15;
    const long lineHeight = DocumentShortLineHeight() ? 10 : 15;
    const std::string entry = Name(false);
    for (int which = 0; which < 4; ++which) {
        const Compartment c = compartment(which);
        if (!c.shown)
            continue;
        // The gap is added before each shown compartment but the attributes, as in
        // drawCompartment(). With the body at 100 and no stereotype, two attributes fill 119 to
        // 149 and the first operation starts at 154.
        if (which > 0)
            bottom += 5;
        std::int16_t position = 1;
        std::string name;
        while (NextListName(position, *c.list, name)) {
            // Key markers share the row of the member they precede, so they must not move the
            // position down.
            if (isMarker(name))
                continue;
            const long top = bottom;
            bottom += lineHeight;
            if (PointInRect(rectLTRB(B.Left, top, B.Right, bottom), Pt)) {
                // The full form joins class name, kind mark and member, as in "Order.total" for an
                // operation. It uses the saved class name because result may already hold a
                // member.
                result = FullName ? entry + c.mark + name : name;
                result = platform::cutCp1252(result, 200);
                ShapeType = c.dictType;
            }
        }
    }
    return result;
}

// The one place where the rules for a compartment are gathered. The result points into this
// object's own lists, so it must not outlive the box or a change of those lists.
TEntity::Compartment TEntity::compartment(int which) const
{
    Compartment c;
    const bool uml = fMethod == kUMLMethod;
    const bool customized = fClassPresentation == kPresentationCustomized;
    switch (which) {
    case 0:
        c.shown = fShowAttributes && ShowAttrCompartment();
        c.derived = &fAttributeStrs;
        c.details = &fAttributeDetails;
        // Attributes use the chosen list in any notation, provided there is one; the compartments
        // below use theirs only in UML.
        c.chosen = customized && !fAttrCompartmentStr.isNull();
        // Details run parallel to the derived list, so when the chosen list is shown, a position
        // in it cannot be used to find a detail.
        c.list = c.chosen ? &fAttrCompartmentStr : &fAttributeStrs;
        // Details also matter when the document does not show logical names, because
        // drawMemberLine() then puts the detail in the place of the name.
        c.showDetails = (uml && fShowAttrDetails) || !DocumentShowsLogicalNames();
        c.color = fAttributeColor;
        c.mark = '\'';
        c.dictType = kAttributeDictType;
        break;
    case 1:
        c.shown = fShowOperations && ShowOperCompartment();
        c.derived = &fOperationStrs;
        c.details = &fOperationDetails;
        c.chosen = customized && uml;
        c.list = c.chosen ? &fOperCompartmentStr : &fOperationStrs;
        c.showDetails = uml && fShowOperDetails;
        c.color = fOperationColor;
        c.mark = '.';
        c.dictType = kOperationDictType;
        break;
    case 2:
        c.shown = fShowProperties && ShowPropertyCompartment();
        c.derived = &fPropertyStrs;
        c.details = &fPropertyDetails;
        c.chosen = customized && uml;
        c.list = c.chosen ? &fPropertyCompartmentStr : &fPropertyStrs;
        c.showDetails = uml && fShowPropertyDetails;
        c.color = fPropertyColor;
        c.mark = '$';
        c.dictType = kPropertyDictType;
        break;
    default:
        c.shown = fShowEvents && ShowEventCompartment();
        c.derived = &fEventStrs;
        c.details = &fEventDetails;
        c.chosen = customized && uml;
        c.list = c.chosen ? &fEventCompartmentStr : &fEventStrs;
        c.showDetails = uml && fShowEventDetails;
        c.color = fEventColor;
        c.mark = '-';
        c.dictType = kEventDictType;
        break;
    }
    return c;
}
