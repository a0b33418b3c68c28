/*
 * Gives shapes their common state and default behaviour: an extent with a centre point, names held
 * in length-prefixed blocks, colours, links and flags. Cloning makes a new object of the same type
 * code through the class table and then copies the base fields over it. Questions about a shape's
 * family are passed to the type table by Typ, so that code must be set before they are asked.
 * Several slots do nothing or give a plain default here.
 */
#include "shapes/base/TDgmShape.h"

#include <algorithm>

#include "runtime/records/SlabPool.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Palette.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"

namespace {

constexpr MessageNumber kUnnamedPrefixTerm = 2043; // "$Unnamed$-"
constexpr SystemColor kWhite = 0xFFFFFF;

std::int16_t narrow(std::int32_t value)
{
    // Keeps the low 16 bits, so a result out of range wraps instead of stopping at the limit:
    // 32768 becomes -32768.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::string cutName(const std::string &name)
{
    return name.size() > kNameMax ? name.substr(0, kNameMax) : name;
}

} // namespace

TDgmShape::~TDgmShape() = default;

void *TDgmShape::operator new(std::size_t size)
{
    return AllocatePooled(size);
}

void TDgmShape::operator delete(void *block, std::size_t size)
{
    // `size` must be the one given to operator new. A delete through a base pointer passes the
    // full object's size only when the destructor is virtual.
    FreePooled(block, size);
}

// Not a full reset: Typ, fIdentifier, fMethod, fOldColor, fBkgdColor and fIsLargeIcon keep their
// values. The centre fPos becomes zero, not the middle of the extent, until CalcCenter or other
// code sets it.
void TDgmShape::IShape(const SRect &itsExtent)
{
    fExtentRect = itsExtent;
    fIsSelected = false;
    fWasSelected = false;
    fInvisible = false;
    fWasInvisible = false;
    fMyLevel = 0;
    fFirstTime = true;
    fEntryName.reset();
    fDisplayName.reset();
    fStereoType.reset();
    fPos = {};
    fColor = 0;
    fFill = 0;
    fCancelNewShape = false;
    fSequenceNumber = -1;
    fIconNum = 0;
    fCodeLink.clear();
    fSpecLink.clear();
    fHTMLLink.clear();
    fTestLink.clear();
    fParentOrganizerID = 0;
    fParentOrganizerPanel = 0;
    fParentOrganizerPanelInvisible = false;
    fBrowseVisible = true;
    fRunScriptOnHover = false;
}

// Slots -------------------------------------------------------------------------------------------

void TDgmShape::Free()
{
    // The shape must have been made with new and must not still be owned by a unique_ptr, which
    // would delete it a second time.
    delete this;
}

SRect TDgmShape::GetExtent() const
{
    return fExtentRect;
}

std::int16_t TDgmShape::GetDictionaryType() const
{
    return Typ;
}

std::int16_t TDgmShape::GetNumber() const
{
    return 0;
}

void TDgmShape::MoveNames(SPoint) {}

void TDgmShape::Move(SPoint delta)
{
    // Extent and centre shift by the same delta, so a centre that is not in the middle of the
    // extent keeps its offset.
    MoveRect(fExtentRect, delta.X, delta.Y);
    fPos.X = narrow(fPos.X + delta.X);
    fPos.Y = narrow(fPos.Y + delta.Y);
}

std::unique_ptr<TDgmShape> TDgmShape::CloneShape() const
{
    // Raises ShapeNotAvailable when Typ has no maker, which is how a base shape standing in for an
    // unbuilt class can be a prototype but not be cloned.
    std::unique_ptr<TDgmShape> clone = MakeShapeOfType(Typ, fExtentRect);
    CopyBaseFieldsTo(*clone);
    return clone;
}

void TDgmShape::CopyBaseFieldsTo(TDgmShape &clone) const
{
    clone.fExtentRect = fExtentRect;
    clone.fIsSelected = fIsSelected;
    clone.fWasSelected = fWasSelected;
    clone.fInvisible = fInvisible;
    clone.fWasInvisible = fWasInvisible;
    // The clone carries the source's identifier and selection flags, so a caller that needs a
    // distinct shape must set them afterwards.
    clone.fIdentifier = fIdentifier;
    clone.fPos = fPos;
    clone.Typ = Typ;
    clone.fMyLevel = fMyLevel;
    clone.fFirstTime = fFirstTime;
    clone.fColor = fColor;
    clone.fOldColor = fOldColor;
    clone.fFill = fFill;
    clone.fCancelNewShape = fCancelNewShape;
    clone.fSequenceNumber = fSequenceNumber;
    clone.fIconNum = fIconNum;
    clone.fMethod = fMethod;
    clone.fEntryName = CopyTypedBlock(fEntryName, kStrBlock);
    clone.fDisplayName = CopyTypedBlock(fDisplayName, kStrBlock);
    clone.fCodeLink = fCodeLink;
    clone.fSpecLink = fSpecLink;
    clone.fHTMLLink = fHTMLLink;
    clone.fTestLink = fTestLink;
    clone.fIsLargeIcon = fIsLargeIcon;
    clone.fParentOrganizerID = fParentOrganizerID;
    clone.fParentOrganizerPanel = fParentOrganizerPanel;
    clone.fParentOrganizerPanelInvisible = fParentOrganizerPanelInvisible;
    clone.fRunScriptOnHover = fRunScriptOnHover;
    // Browse visibility is part of the stored record and the stereotype is stored by the classes
    // that show one: a clone that dropped them would store and report differently from its
    // source, and a pasted shape would lose them.
    clone.fBrowseVisible = fBrowseVisible;
    clone.fStereoType = CopyTypedBlock(fStereoType, kStrBlock);
}

void TDgmShape::Draw() {}

void TDgmShape::DrawOutline()
{
    FrameRectZoomed(fExtentRect);
}

void TDgmShape::CalcCenter()
{
    // Halving drops the fraction towards zero: edges 10 and 15 give 12, and -15 and -10 give -12.
    fPos.X = narrow((std::int32_t(fExtentRect.Left) + fExtentRect.Right) / 2);
    fPos.Y = narrow((std::int32_t(fExtentRect.Top) + fExtentRect.Bottom) / 2);
}

SRect TDgmShape::CalcBodyRect() const
{
    return fExtentRect;
}

std::string TDgmShape::Name(bool NameType) const
{
    return NameType ? DisplayName() : EntryName();
}

// The view points into the name block itself, so it holds only until that name is set or cleared.
// The string parameter is not needed here because nothing is copied.
std::string_view TDgmShape::NameView(bool NameType, std::string &) const
{
    // As StrBlockText reads it: the length byte, never past the block.
    const TypedBlock &block = NameType ? fDisplayName : fEntryName;
    if (block.allocatedSize() < 2)
        return {};
    // A length byte of 200 in a block of 11 bytes gives a view of 10 characters.
    const auto length = std::min<std::int64_t>(block.byteAt(0), block.allocatedSize() - 1);
    return {reinterpret_cast<const char *>(block.data()) + 1, static_cast<std::size_t>(length)};
}

void TDgmShape::CalcExtent() {}

void TDgmShape::AlignText() {}

void TDgmShape::CalcArrows(bool) {}

void TDgmShape::CenterName() {}

void TDgmShape::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // Knobs 1 to 4 are the top, right, bottom and left edges, and a positive delta pushes the edge
    // outwards. Knob 1 with delta.Y 5 takes Top from 20 to 15, and delta.X is ignored.
    switch (WhichKnob) {
    case 1:
        fExtentRect.Top = narrow(fExtentRect.Top - delta.Y);
        break;
    case 2:
        fExtentRect.Right = narrow(fExtentRect.Right + delta.X);
        break;
    case 3:
        fExtentRect.Bottom = narrow(fExtentRect.Bottom + delta.Y);
        break;
    case 4:
        fExtentRect.Left = narrow(fExtentRect.Left - delta.X);
        break;
    default:
        break;
    }
    // The opposite edge stayed put, so the centre has moved. For other knob numbers this still
    // sets fPos to the middle of the unchanged extent.
    CalcCenter();
}

bool TDgmShape::IsExplodeNode() const
{
    return false;
}

void TDgmShape::Browse(SPoint) {}

void TDgmShape::BrowseHover(SPoint) {}

void TDgmShape::PosTermination() {}

void TDgmShape::PreparePrototype(const PrototypeSpec &) {}

// Names and colours -------------------------------------------------------------------------------

std::string TDgmShape::EntryName() const
{
    return StrBlockText(fEntryName);
}

std::string TDgmShape::DisplayName() const
{
    return StrBlockText(fDisplayName);
}

std::string TDgmShape::StereoTypeText() const
{
    return StrBlockText(fStereoType);
}

void TDgmShape::SetEntryName(const std::string &name)
{
    AssignStrBlock(fEntryName, cutName(name));
}

void TDgmShape::SetDisplayName(const std::string &name)
{
    AssignStrBlock(fDisplayName, cutName(name));
}

void TDgmShape::SetStereoType(const std::string &stereotype)
{
    AssignStrBlock(fStereoType, stereotype);
}

std::string TDgmShape::GetStereoType() const
{
    std::string text = StereoTypeText();
    if (text.empty())
        return {};
    // One leading underscore is dropped, so "_actor" shows as "<<actor>>".
    if (text.front() == '_')
        text.erase(0, 1);
    return "<<" + text + ">>";
}

void TDgmShape::ClearTemporaryName()
{
    std::string prefix;
    GetMessageText(kUnnamedPrefixTerm, prefix);
    // An empty prefix would match at the start of any name, and every entry name would be cleared.
    if (prefix.empty())
        return;
    if (EntryName().compare(0, prefix.size(), prefix) == 0)
        fEntryName.reset();
}

SystemColor TDgmShape::GetBkgdColor() const
{
    // A fill number from 1 to kPaletteSize takes precedence over the shape's own background
    // colour.
    const SystemColor color = fFill >= 1 && fFill <= kPaletteSize ? PaletteColor(fFill) : fBkgdColor;
    // Asking for the colour also sets the shared ShapeBackgroundColor, which ShapeFillColor relies
    // on. The mask ignores bits above the low 24 when testing for white, and the colour returned
    // stays as it was.
    ShapeBackgroundColor = (color & 0xFFFFFF) == kWhite ? NearWhiteColor() : color;
    return color;
}

// Geometry ----------------------------------------------------------------------------------------

SRect TDgmShape::SetBodyRect(std::int16_t HalfHeight, std::int16_t HalfWidth) const
{
    // The half height comes first in the parameters, but the rectangle starts with its left edge.
    // With fPos at (100, 50), a half height of 10 and a half width of 30, the result is 70, 40,
    // 130, 60.
    return {narrow(fPos.X - HalfWidth), narrow(fPos.Y - HalfHeight), narrow(fPos.X + HalfWidth),
            narrow(fPos.Y + HalfHeight)};
}

void TDgmShape::SetExtentRect(std::int16_t HalfHeight, std::int16_t HalfWidth)
{
    fExtentRect = SetBodyRect(HalfHeight, HalfWidth);
}

void TDgmShape::AddToExtent(const SRect &r)
{
    // The extent can only grow here, and fPos is not recomputed. An all-zero rectangle is not
    // ignored: it stretches the extent to the origin.
    fExtentRect.Left = std::min(fExtentRect.Left, r.Left);
    fExtentRect.Top = std::min(fExtentRect.Top, r.Top);
    fExtentRect.Right = std::max(fExtentRect.Right, r.Right);
    fExtentRect.Bottom = std::max(fExtentRect.Bottom, r.Bottom);
}

bool TDgmShape::CanAlign() const
{
    if (!fIsSelected)
        return false;
    // Line segments are in the line family, which the family test below turns down, so they are
    // decided first by their polygon type.
    if (Typ == kLineSegmentType)
        return GetPolygonType() != 0;
    return DecendentOfNode() || DecendentOfUnattachableNode();
}

bool TDgmShape::CanResize(bool AutoSizeEntities) const
{
    // A class box that sizes itself refuses resizing even when selected; other shapes follow the
    // same rule as alignment.
    if (Typ == kEntityType && AutoSizeEntities && SupportsAutosize())
        return false;
    return CanAlign();
}

bool TDgmShape::DecendentOfNode() const
{
    // The leading :: reaches the function of the type table; without it the name would find this
    // member, which takes no argument.
    return ::DecendentOfNode(Typ);
}

bool TDgmShape::DecendentOfUnattachableNode() const
{
    return ::DecendentOfUnattachableNode(Typ);
}

bool TDgmShape::DecendentOfLine() const
{
    return ::DecendentOfLine(Typ);
}
