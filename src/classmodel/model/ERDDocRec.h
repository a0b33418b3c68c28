#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The class and data model document's own record, stored after the diagram document header:
// default sizes, display switches, verification switches and the key notation. In the file it is
// 154 bytes of mixed byte order: every 16-bit word is big-endian except the four member colours,
// which were always written in the little-endian order of the machines that made the format.
// Each field is converted on its own; the record is never swapped as a whole.
constexpr int kERDRecordBytes = 154;
// Older files hold a shorter record; the fields they lack keep the new-document values.
constexpr int kERDRecordBytesBefore610 = 92;
constexpr int kERDRecordBytesBefore720 = 124;
constexpr std::size_t kRootClassChars = 60;

struct ERDDocRec {
    std::int16_t EntityHeight = 36;
    std::int16_t EntityWidth = 72;
    std::int16_t RelationHeight = 72;
    std::int16_t RelationWidth = 72;
    std::int16_t SubdiagramHeight = 54;
    std::int16_t SubdiagramWidth = 54;
    std::int16_t CollapseLimit = 4;
    std::int16_t HeightLimit = 3;
    bool DisplayInverseRelations = false;
    bool ConfineRelations = true;
    bool ErrUnnamedEntity = true;
    bool ErrUnnamedRelation = true;
    bool ErrUnnamedSubdiagram = true;
    bool ErrEntityWithoutConnection = true;
    bool ErrRelationWithoutConnections = true;
    bool ErrSubdiagramWithoutConnection = true;
    bool ErrConnectionWithout1stCardinality = false;
    bool ErrUnnamedInvalidRelation = false;
    bool ErrUnnamedTermination = true;
    bool ErrUnattachedConnection = true;
    bool ErrUnattachedSubtype = true;
    bool ErrDuplicateNameOnERD = true;
    bool ErrUnnamedConnection = true;
    bool ErrMismatchingObjectType = true;
    bool ErrMissingReference = true;
    bool ErrMissingEntry = true;
    bool ErrInvalidObjectReference = true;
    bool ErrPathWithoutExplosion = true;
    bool ErrInvalidRequirementReference = true;
    bool ErrUnallocatedTarget = true;
    bool RoundedClass = false;
    bool ShowAttributes = true;
    bool ShowOperations = true;
    bool ErrNoDescriptionKey = true;
    bool ErrConnectionWithout2ndCardinality = false;
    bool ErrUnnamedPath = true;
    bool ErrMismatchingInheritance = true;
    bool CollapseOnGenerate = false;
    bool LimitHeightOnGenerate = true;
    bool AutoSizeEntities = true;
    bool ErrUnnamedObject = true;
    bool ShowClassAttrDetails = false;
    bool ShowClassOperDetails = false;
    bool ShowClassLeftJustified = false;
    bool ShowClassStereotype = true;
    bool ShowConnectionRoleCardinality = true;
    bool ShowConnectionRoleExportControl = false;
    bool ShowConnectionRoleName = true;
    bool ShowConnectionRoleConstraint = true;
    bool ShowConnectionRoleQualifier = true;
    bool ShowConnectionStereotype = true;
    bool ShowNamespaceOnLollipops = false;
    bool TruncateMultiWordDataTypes = false;
    std::string RootClass; // at most 60 characters
    bool ShortLineHeight = false;
    std::uint8_t ReservedByte123 = 0;
    std::int16_t SQLKeyNotation = 1; // 1 "* and @", 2 "PK and FK", 3 key icons
    std::int16_t AttributeColor = 5;
    std::int16_t OperationColor = 3;
    std::int16_t PropertyColor = 6;
    std::int16_t EventColor = 2;
    std::array<std::int16_t, 4> ReservedWords{};
    bool ShowPropertyDataType = false;
    bool ShowEventDataType = false;
    bool ShowConnectionRoleProperty = false;
    bool ShowNotNullAfterDataType = false;
    bool PresentationRules = false;
    bool ShowProperties = false;
    bool ShowEvents = false;
    bool ShowClassPropertyDetails = false;
    bool ShowClassEventDetails = false;
    bool ShowAttributeDataType = false;
    bool ShowOperationSignature = false;
    std::uint8_t ReservedByte153 = 0;

    friend bool operator==(const ERDDocRec &, const ERDDocRec &) = default;
};

using ERDRecordBytes = std::array<std::uint8_t, kERDRecordBytes>;

// The record in its file form.
ERDRecordBytes ERDRecordToBytes(const ERDDocRec &record);
// The record from its file form; a length byte of RootClass beyond its field is cut to the field.
ERDDocRec ERDRecordFromBytes(const ERDRecordBytes &bytes);
// How many bytes of the record a file of that version holds.
int ERDRecordBytesForVersion(std::int16_t version);
// The record of a file of that version whose first `count` bytes are `stored`: the missing bytes
// keep the new-document values, then the upgrades of the older versions are applied.
ERDDocRec ERDRecordFromFile(const std::uint8_t *stored, int count, std::int16_t version);

// The record's fields by their XML key, in the order the defaults group writes them.
enum class ERDKeyKind : std::uint8_t { Integer, Boolean, Text };
struct ERDKey {
    const char *name;
    ERDKeyKind kind;
    std::int16_t ERDDocRec::*integer;
    bool ERDDocRec::*boolean;
};
const std::vector<ERDKey> &ERDRecordKeys();
