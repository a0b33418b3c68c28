/*
 * Converts the diagram settings record to and from its fixed byte layout, and lists its fields by
 * name and kind. Tables pair each byte offset with a member pointer, and both directions walk the
 * same tables, so a field added there is written and read alike. ERDRecordFromFile lays the stored
 * bytes over the bytes of a default record, converts the result and then sets the fields that the
 * file's version did not yet have. The key list is separate from the layout: its order is
 * unrelated to the offsets, and a new field has to be entered in both.
 */
#include "classmodel/model/ERDDocRec.h"

#include <algorithm>
#include <cstring>

namespace {

// Each number is the first version that has the feature; the tests below use "less than", so a
// file of exactly 610 counts as having the root class.
constexpr std::int16_t kVersionRootClass = 610;
constexpr std::int16_t kVersionFullRecord = 720;
constexpr std::int16_t kVersionMemberKinds = 910;
// Byte 61 holds the length of the root class name and its characters start at 62. The next field
// sits at 122, so there is room for 60 characters.
constexpr int kRootClassOffset = 61;

// Offset and member pointer together let one loop copy each field of this type, in either
// direction.
struct WordField {
    int offset;
    std::int16_t ERDDocRec::*field;
};
struct ByteField {
    int offset;
    bool ERDDocRec::*field;
};

// These words are stored high byte first. The offsets are the stored format itself: shifting one
// makes existing records read wrongly.
constexpr WordField kBigEndianWords[] = {
    {0, &ERDDocRec::EntityHeight},   {2, &ERDDocRec::EntityWidth},      {4, &ERDDocRec::RelationHeight},
    {6, &ERDDocRec::RelationWidth},  {8, &ERDDocRec::SubdiagramHeight}, {10, &ERDDocRec::SubdiagramWidth},
    {12, &ERDDocRec::CollapseLimit}, {14, &ERDDocRec::HeightLimit},     {124, &ERDDocRec::SQLKeyNotation},
};

// The four colours are stored low byte first, unlike the other words, so they need their own table
// and must not be merged with the one above.
constexpr WordField kLittleEndianWords[] = {
    {126, &ERDDocRec::AttributeColor},
    {128, &ERDDocRec::OperationColor},
    {130, &ERDDocRec::PropertyColor},
    {132, &ERDDocRec::EventColor},
};

// One byte per flag. The gaps in the offsets are taken by other fields: the root class from 61 to
// 121, a reserved byte at 123, words from 124 to 141 and a reserved byte at 153. A new flag must
// not land on any of these.
constexpr ByteField kFlags[] = {
    {16, &ERDDocRec::DisplayInverseRelations},
    {17, &ERDDocRec::ConfineRelations},
    {18, &ERDDocRec::ErrUnnamedEntity},
    {19, &ERDDocRec::ErrUnnamedRelation},
    {20, &ERDDocRec::ErrUnnamedSubdiagram},
    {21, &ERDDocRec::ErrEntityWithoutConnection},
    {22, &ERDDocRec::ErrRelationWithoutConnections},
    {23, &ERDDocRec::ErrSubdiagramWithoutConnection},
    {24, &ERDDocRec::ErrConnectionWithout1stCardinality},
    {25, &ERDDocRec::ErrUnnamedInvalidRelation},
    {26, &ERDDocRec::ErrUnnamedTermination},
    {27, &ERDDocRec::ErrUnattachedConnection},
    {28, &ERDDocRec::ErrUnattachedSubtype},
    {29, &ERDDocRec::ErrDuplicateNameOnERD},
    {30, &ERDDocRec::ErrUnnamedConnection},
    {31, &ERDDocRec::ErrMismatchingObjectType},
    {32, &ERDDocRec::ErrMissingReference},
    {33, &ERDDocRec::ErrMissingEntry},
    {34, &ERDDocRec::ErrInvalidObjectReference},
    {35, &ERDDocRec::ErrPathWithoutExplosion},
    {36, &ERDDocRec::ErrInvalidRequirementReference},
    {37, &ERDDocRec::ErrUnallocatedTarget},
    {38, &ERDDocRec::RoundedClass},
    {39, &ERDDocRec::ShowAttributes},
    {40, &ERDDocRec::ShowOperations},
    {41, &ERDDocRec::ErrNoDescriptionKey},
    {42, &ERDDocRec::ErrConnectionWithout2ndCardinality},
    {43, &ERDDocRec::ErrUnnamedPath},
    {44, &ERDDocRec::ErrMismatchingInheritance},
    {45, &ERDDocRec::CollapseOnGenerate},
    {46, &ERDDocRec::LimitHeightOnGenerate},
    {47, &ERDDocRec::AutoSizeEntities},
    {48, &ERDDocRec::ErrUnnamedObject},
    {49, &ERDDocRec::ShowClassAttrDetails},
    {50, &ERDDocRec::ShowClassOperDetails},
    {51, &ERDDocRec::ShowClassLeftJustified},
    {52, &ERDDocRec::ShowClassStereotype},
    {53, &ERDDocRec::ShowConnectionRoleCardinality},
    {54, &ERDDocRec::ShowConnectionRoleExportControl},
    {55, &ERDDocRec::ShowConnectionRoleName},
    {56, &ERDDocRec::ShowConnectionRoleConstraint},
    {57, &ERDDocRec::ShowConnectionRoleQualifier},
    {58, &ERDDocRec::ShowConnectionStereotype},
    {59, &ERDDocRec::ShowNamespaceOnLollipops},
    {60, &ERDDocRec::TruncateMultiWordDataTypes},
    {122, &ERDDocRec::ShortLineHeight},
    {142, &ERDDocRec::ShowPropertyDataType},
    {143, &ERDDocRec::ShowEventDataType},
    {144, &ERDDocRec::ShowConnectionRoleProperty},
    {145, &ERDDocRec::ShowNotNullAfterDataType},
    {146, &ERDDocRec::PresentationRules},
    {147, &ERDDocRec::ShowProperties},
    {148, &ERDDocRec::ShowEvents},
    {149, &ERDDocRec::ShowClassPropertyDetails},
    {150, &ERDDocRec::ShowClassEventDetails},
    {151, &ERDDocRec::ShowAttributeDataType},
    {152, &ERDDocRec::ShowOperationSignature},
};

void putBigEndian(ERDRecordBytes &b, int at, std::int16_t value)
{
    // The value is made unsigned before the shift, so a negative number gives its plain bit
    // pattern: 610 becomes 02 62 in hex, -2 becomes FF FE.
    b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8);
    b[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(value);
}

void putLittleEndian(ERDRecordBytes &b, int at, std::int16_t value)
{
    // The low byte comes first here: a colour of 5 is stored as 05 00.
    b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
    b[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8);
}

std::int16_t bigEndianAt(const ERDRecordBytes &b, int at)
{
    // The bytes are joined as an int and then narrowed, which brings the sign back: FF FE is 65534
    // as an int and -2 as the result.
    return static_cast<std::int16_t>((b[static_cast<std::size_t>(at)] << 8) | b[static_cast<std::size_t>(at + 1)]);
}

std::int16_t littleEndianAt(const ERDRecordBytes &b, int at)
{
    return static_cast<std::int16_t>(b[static_cast<std::size_t>(at)] | (b[static_cast<std::size_t>(at + 1)] << 8));
}

using K = ERDKeyKind;
ERDKey integerKey(const char *name, std::int16_t ERDDocRec::*field)
{
    // The pointer for the other kind stays null, so whoever uses a key must check its kind before
    // following a pointer.
    return ERDKey{name, K::Integer, field, nullptr};
}
ERDKey booleanKey(const char *name, bool ERDDocRec::*field)
{
    return ERDKey{name, K::Boolean, nullptr, field};
}

} // namespace

ERDRecordBytes ERDRecordToBytes(const ERDDocRec &record)
{
    // Starts from zeros, so the bytes behind a short root class name are always zero and equal
    // records give equal bytes.
    ERDRecordBytes b{};
    for (const WordField &w : kBigEndianWords)
        putBigEndian(b, w.offset, record.*w.field);
    for (const WordField &w : kLittleEndianWords)
        putLittleEndian(b, w.offset, record.*w.field);
    // The four reserved words lie at 134, 136, 138 and 140, high byte first.
    for (int i = 0; i < 4; ++i)
        putBigEndian(b, 134 + 2 * i, record.ReservedWords[static_cast<std::size_t>(i)]);
    for (const ByteField &f : kFlags)
        b[static_cast<std::size_t>(f.offset)] = record.*f.field ? 1 : 0;
    // A longer name is cut to the field, which keeps the copy from running into the flag at 122.
    // The length byte holds the cut length.
    const std::size_t length = std::min(record.RootClass.size(), kRootClassChars);
    b[kRootClassOffset] = static_cast<std::uint8_t>(length);
    std::memcpy(b.data() + kRootClassOffset + 1, record.RootClass.data(), length);
    // The reserved bytes are carried through unchanged, so reading a record and writing it again
    // keeps them.
    b[123] = record.ReservedByte123;
    b[153] = record.ReservedByte153;
    return b;
}

ERDDocRec ERDRecordFromBytes(const ERDRecordBytes &b)
{
    ERDDocRec record;
    for (const WordField &w : kBigEndianWords)
        record.*w.field = bigEndianAt(b, w.offset);
    for (const WordField &w : kLittleEndianWords)
        record.*w.field = littleEndianAt(b, w.offset);
    for (int i = 0; i < 4; ++i)
        record.ReservedWords[static_cast<std::size_t>(i)] = bigEndianAt(b, 134 + 2 * i);
    // Any value but zero reads as true, though writing gives only 1 or 0; a stored 255 thus comes
    // back as 1.
    for (const ByteField &f : kFlags)
        record.*f.field = b[static_cast<std::size_t>(f.offset)] != 0;
    // The length byte comes from the stored data and may exceed the field, so it is limited before
    // it is used to read characters.
    const std::size_t length = std::min<std::size_t>(b[kRootClassOffset], kRootClassChars);
    record.RootClass.assign(reinterpret_cast<const char *>(b.data() + kRootClassOffset + 1), length);
    record.ReservedByte123 = b[123];
    record.ReservedByte153 = b[153];
    return record;
}

// Gives how many bytes a record takes in a file of this version: 609 gets the shortest size, 610
// to 719 the middle one, 720 and later the full one. Version 910 is no step here because it
// changed the meaning of bytes, not their number.
int ERDRecordBytesForVersion(std::int16_t version)
{
    if (version < kVersionRootClass)
        return kERDRecordBytesBefore610;
    if (version < kVersionFullRecord)
        return kERDRecordBytesBefore720;
    return kERDRecordBytes;
}

ERDDocRec ERDRecordFromFile(const std::uint8_t *stored, int count, std::int16_t version)
{
    // Defaults go in first, so fields beyond the end of a short stored record keep their default
    // values.
    ERDRecordBytes bytes = ERDRecordToBytes(ERDDocRec());
    // A negative count becomes 0 and a too large one is cut to the record size. With 0 nothing is
    // copied, and stored isn't touched.
    count = std::clamp(count, 0, kERDRecordBytes);
    if (count > 0)
        std::memcpy(bytes.data(), stored, static_cast<std::size_t>(count));
    ERDDocRec record = ERDRecordFromBytes(bytes);
    // The version tests build on each other: a file before 610 runs through all three blocks, one
    // of version 850 only through the last.
    if (version < kVersionRootClass)
        record.RootClass.clear();
    if (version < kVersionFullRecord) {
        // Set whatever the bytes held, since before 720 the stored data does not define these
        // fields.
        record.SQLKeyNotation = 1;
        record.ReservedWords = {};
        record.ReservedByte153 = 0;
    }
    if (version < kVersionMemberKinds) {
        // Files from 720 to 909 already have the full length, yet their bytes for these fields are
        // not used and fixed values take their place.
        record.AttributeColor = 5;
        record.OperationColor = 3;
        record.PropertyColor = 6;
        record.EventColor = 2;
        record.ShowProperties = false;
        record.ShowEvents = false;
        record.ShowClassPropertyDetails = false;
        record.ShowClassEventDetails = false;
        // Older files had a single switch for attribute details and one for operation details. The
        // newer data type and signature switches copy them, so they must be set after the record
        // has been converted from the bytes.
        record.ShowAttributeDataType = record.ShowClassAttrDetails;
        record.ShowOperationSignature = record.ShowClassOperDetails;
        record.ShowPropertyDataType = false;
        record.ShowEventDataType = false;
    }
    return record;
}

const std::vector<ERDKey> &ERDRecordKeys()
{
    using R = ERDDocRec;
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // reference. RootClass comes last and is the only Text key; both its pointers are null, so
    // code that handles keys has to reach that member by itself.
    static const std::vector<ERDKey> keys = {
        integerKey("EntityHeight", &R::EntityHeight),
        integerKey("EntityWidth", &R::EntityWidth),
        integerKey("RelationHeight", &R::RelationHeight),
        integerKey("RelationWidth", &R::RelationWidth),
        integerKey("SubdiagramHeight", &R::SubdiagramHeight),
        integerKey("SubdiagramWidth", &R::SubdiagramWidth),
        integerKey("CollapseLimit", &R::CollapseLimit),
        integerKey("HeightLimit", &R::HeightLimit),
        integerKey("SQLKeyNotation", &R::SQLKeyNotation),
        booleanKey("DisplayInverseRelations", &R::DisplayInverseRelations),
        booleanKey("ConfineRelations", &R::ConfineRelations),
        booleanKey("ErrUnnamedEntity", &R::ErrUnnamedEntity),
        booleanKey("ErrUnnamedConnection", &R::ErrUnnamedConnection),
        booleanKey("ErrUnnamedRelation", &R::ErrUnnamedRelation),
        booleanKey("ErrUnnamedSubdiagram", &R::ErrUnnamedSubdiagram),
        booleanKey("ErrEntityWithoutConnection", &R::ErrEntityWithoutConnection),
        booleanKey("ErrRelationWithoutConnections", &R::ErrRelationWithoutConnections),
        booleanKey("ErrSubdiagramWithoutConnection", &R::ErrSubdiagramWithoutConnection),
        booleanKey("ErrConnectionWithout1stCardinality", &R::ErrConnectionWithout1stCardinality),
        booleanKey("ErrUnnamedInvalidRelation", &R::ErrUnnamedInvalidRelation),
        booleanKey("ErrUnnamedTermination", &R::ErrUnnamedTermination),
        booleanKey("ErrUnattachedConnection", &R::ErrUnattachedConnection),
        booleanKey("ErrUnattachedSubtype", &R::ErrUnattachedSubtype),
        booleanKey("ErrDuplicateNameOnERD", &R::ErrDuplicateNameOnERD),
        booleanKey("ErrMismatchingObjectType", &R::ErrMismatchingObjectType),
        booleanKey("ErrMissingReference", &R::ErrMissingReference),
        booleanKey("ErrMissingEntry", &R::ErrMissingEntry),
        booleanKey("ErrInvalidObjectReference", &R::ErrInvalidObjectReference),
        booleanKey("ErrPathWithoutExplosion", &R::ErrPathWithoutExplosion),
        booleanKey("ErrInvalidRequirementReference", &R::ErrInvalidRequirementReference),
        booleanKey("ErrUnallocatedTarget", &R::ErrUnallocatedTarget),
        booleanKey("RoundedClass", &R::RoundedClass),
        booleanKey("ShowAttributes", &R::ShowAttributes),
        booleanKey("ShowOperations", &R::ShowOperations),
        booleanKey("ShowProperties", &R::ShowProperties),
        booleanKey("ShowEvents", &R::ShowEvents),
        booleanKey("ErrNoDescriptionKey", &R::ErrNoDescriptionKey),
        booleanKey("ErrConnectionWithout2ndCardinality", &R::ErrConnectionWithout2ndCardinality),
        booleanKey("ErrUnnamedPath", &R::ErrUnnamedPath),
        booleanKey("ErrMismatchingInheritance", &R::ErrMismatchingInheritance),
        booleanKey("CollapseOnGenerate", &R::CollapseOnGenerate),
        booleanKey("LimitHeightOnGenerate", &R::LimitHeightOnGenerate),
        booleanKey("AutoSizeEntities", &R::AutoSizeEntities),
        booleanKey("ErrUnnamedObject", &R::ErrUnnamedObject),
        booleanKey("ShowClassAttrDetails", &R::ShowClassAttrDetails),
        booleanKey("ShowClassOperDetails", &R::ShowClassOperDetails),
        booleanKey("ShowClassPropertyDetails", &R::ShowClassPropertyDetails),
        booleanKey("ShowClassEventDetails", &R::ShowClassEventDetails),
        booleanKey("ShowAttributeDataType", &R::ShowAttributeDataType),
        booleanKey("ShowOperationSignature", &R::ShowOperationSignature),
        booleanKey("ShowPropertyDataType", &R::ShowPropertyDataType),
        booleanKey("ShowEventDataType", &R::ShowEventDataType),
        integerKey("AttributeColor", &R::AttributeColor),
        integerKey("OperationColor", &R::OperationColor),
        integerKey("PropertyColor", &R::PropertyColor),
        integerKey("EventColor", &R::EventColor),
        booleanKey("ShowClassLeftJustified", &R::ShowClassLeftJustified),
        booleanKey("ShowClassStereotype", &R::ShowClassStereotype),
        booleanKey("ShowConnectionRoleCardinality", &R::ShowConnectionRoleCardinality),
        booleanKey("ShowConnectionRoleExportControl", &R::ShowConnectionRoleExportControl),
        booleanKey("ShowConnectionRoleName", &R::ShowConnectionRoleName),
        booleanKey("ShowConnectionRoleConstraint", &R::ShowConnectionRoleConstraint),
        booleanKey("ShowConnectionRoleQualifier", &R::ShowConnectionRoleQualifier),
        booleanKey("ShowConnectionStereotype", &R::ShowConnectionStereotype),
        booleanKey("ShowConnectionRoleProperty", &R::ShowConnectionRoleProperty),
        booleanKey("ShowNamespaceOnLollipops", &R::ShowNamespaceOnLollipops),
        booleanKey("TruncateMultiWordDataTypes", &R::TruncateMultiWordDataTypes),
        booleanKey("ShortLineHeight", &R::ShortLineHeight),
        booleanKey("ShowNotNullAfterDataType", &R::ShowNotNullAfterDataType),
        booleanKey("PresentationRules", &R::PresentationRules),
        ERDKey{"RootClass", K::Text, nullptr, nullptr},
    };
    return keys;
}
