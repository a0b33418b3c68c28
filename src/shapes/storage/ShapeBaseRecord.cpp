/*
 * Converts the fields that shapes have in common to and from one fixed big-endian record. Saving
 * goes through FromShape and then ToBytes; loading starts from a record that FromShape has filled,
 * and FromBytesAfterType overwrites what the stored bytes cover. The offsets in ToBytes and
 * FromBytesAfterType must stay in step, or stored documents load into the wrong fields.
 */
#include "shapes/storage/ShapeBaseRecord.h"

#include "shapes/base/TDgmShape.h"
#include "shapes/storage/RecordBytes.h"

using namespace recordbytes;

ShapeBaseRecord ShapeBaseRecord::FromShape(const TDgmShape &shape)
{
    ShapeBaseRecord r;
    r.Typ = shape.Typ;
    r.fExtentRect = shape.fExtentRect;
    r.fIsSelected = shape.fIsSelected;
    r.fIsLargeIcon = shape.fIsLargeIcon;
    r.fIdentifier = shape.fIdentifier;
    r.fPos = shape.fPos;
    r.fMyLevel = shape.fMyLevel;
    r.fColor = shape.fColor;
    r.fFill = shape.fFill;
    r.fParentOrganizerID = shape.fParentOrganizerID;
    r.fParentOrganizerPanel = shape.fParentOrganizerPanel;
    r.fBrowseVisible = shape.fBrowseVisible;
    r.fRunScriptOnHover = shape.fRunScriptOnHover;
    return r;
}

std::array<std::uint8_t, ShapeBaseRecord::kBytes> ShapeBaseRecord::ToBytes() const
{
    // Starts zeroed because the low bytes of the three colour words, at 21, 23 and 25, are not set
    // below.
    std::array<std::uint8_t, kBytes> b{};
    putBe16(&b[0], Typ);
    putRect(&b[2], fExtentRect);
    b[10] = fIsSelected ? 1 : 0;
    b[11] = fIsLargeIcon ? 1 : 0;
    putBe16(&b[12], fIdentifier);
    putBe16(&b[14], fPos.Y);
    putBe16(&b[16], fPos.X);
    putBe16(&b[18], fMyLevel);
    // RGBColor: each 8-bit component in the high byte of its 16-bit word.
    b[20] = static_cast<std::uint8_t>(fColor & 0xFF);
    b[22] = static_cast<std::uint8_t>((fColor >> 8) & 0xFF);
    b[24] = static_cast<std::uint8_t>((fColor >> 16) & 0xFF);
    putBe16(&b[26], fFill);
    putBe16(&b[28], fParentOrganizerID);
    putBe16(&b[30], fParentOrganizerPanel);
    b[32] = fBrowseVisible ? 1 : 0;
    b[33] = fRunScriptOnHover ? 1 : 0;
    return b;
}

void ShapeBaseRecord::FromBytesAfterType(const std::uint8_t *bytes, int count)
{
    // Offsets below are those of the whole record; `bytes` starts after the type code.
    auto at = [bytes](int offset) { return bytes + offset - 2; };
    // A count of 26 covers offsets 2 to 27, so the fill word is the last field read; 32 passes
    // both tests, and less than 26 changes nothing.
    if (count >= kOldBytesAfterType) {
        fExtentRect = rectAt(at(2));
        fIsSelected = *at(10) != 0;
        fIsLargeIcon = *at(11) != 0;
        fIdentifier = be16(at(12));
        fPos.Y = be16(at(14));
        fPos.X = be16(at(16));
        fMyLevel = be16(at(18));
        // Bytes 0x12, 0x34 and 0x56 at 20, 22 and 24 give 0x563412, with red lowest.
        fColor = SystemColor(*at(20)) | (SystemColor(*at(22)) << 8) | (SystemColor(*at(24)) << 16);
        fFill = be16(at(26));
    }
    if (count >= kBytesAfterType) {
        fParentOrganizerID = be16(at(28));
        fParentOrganizerPanel = be16(at(30));
        fBrowseVisible = *at(32) != 0;
        fRunScriptOnHover = *at(33) != 0;
    }
}
