#pragma once

#include "diagram/storage/SettingsRecordBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The structure chart's own record, stored after the diagram document header: grid and module
// sizes, the child-list import's options, display options, the verification switches and the
// root module's name. In the file it is 150 bytes: nine big-endian 16-bit words, thirty bytes of
// switches (0 or 1) and the root module's name (a length byte and up to 101 characters). Files
// before 6.10 store its first 90 bytes, files before 7.00 its first 110; the rest keeps the
// defaults.
constexpr int kSCSettingsBytes = 150;
constexpr int kMaxStubNumber = 50;
constexpr std::size_t kRootModuleChars = 101;

struct SCSettingsRec {
    std::int16_t LastStub = 0;
    std::int16_t GridWidth = 144;
    std::int16_t GridHeight = 72;
    std::int16_t ModuleWidth = 126;
    std::int16_t ModuleHeight = 36;
    std::int16_t StubWidth = 22;
    std::int16_t CollapseLimit = 3;
    std::int16_t LibraryLinkLimit = 4;
    std::int16_t ModuleType = 1;
    bool CRTerminationOnImport = false;
    bool ListUnused = true;
    bool HeaderType = false;
    bool ShowLibLinks = false;
    bool CollapseOnImport = false;
    bool CenterLinksOnModules = false;
    bool ErrBlankModuleName = true;
    bool ErrModuleNotUsed = true;
    bool ErrModuleWithoutExplosion = true;
    bool ErrNoDescriptionKey = true;
    bool ErrInconsistentModuleType = true;
    bool ErrBlankCoupleName = true;
    bool ErrUnnumberedStub = true;
    bool ErrNoRootModuleFound = true;
    bool ErrUnusedStub = true;
    bool ErrNoModulesFound = true;
    bool ErrMismatchingObjectType = true;
    bool ErrMissingReference = true;
    bool ErrMissingEntry = true;
    bool ErrInvalidObjectReference = true;
    bool ErrPathWithoutExplosion = true;
    bool ErrInvalidRequirementReference = true;
    bool ErrUnallocatedTarget = true;
    bool ChildListFromDisk = false;
    bool ErrUnattachedLink = true;
    bool KeyParametersTemplate = false;
    bool ErrUnnamedPath = true;
    bool ArrowsOnLinks = true;
    bool ErrUnnamedObject = true;
    bool HighlightChildLinks = false;
    std::string RootModule;

    bool operator==(const SCSettingsRec &) const = default;
};

using SCSettingsBytes = std::array<std::uint8_t, kSCSettingsBytes>;

// One word or switch of the record, in stored order; its name is also its XML key.
using SCSettingsKey = SettingsKey<SCSettingsRec>;
// The nine words and thirty switches in record order.
const std::array<SCSettingsKey, 39> &SCSettingsKeys();
// The same keys in the order the "SCDefaults" group writes them (HighlightChildLinks comes right
// after ShowLibLinks there); RootModule follows them.
const std::array<SCSettingsKey, 39> &SCSettingsXMLOrder();

// How many bytes of the record a file of the version stores.
int SCSettingsBytesForVersion(std::int16_t fileVersion);

SCSettingsBytes SCSettingsToBytes(const SCSettingsRec &record);
// Reads the first `count` bytes over the record. False, with the record unchanged, when they do
// not hold one: a switch other than 0 and 1, a LastStub outside 0..50, a ModuleType outside 1..12,
// or a root module name longer than its field.
bool SCSettingsFromBytes(const std::uint8_t *bytes, int count, SCSettingsRec &record);

// The largest grid or shape size a diagram's 16-bit coordinates can place.
constexpr std::int16_t kMaxSCSize = 4000;
// Keeps the sizes within what the geometry can hold (0 .. kMaxSCSize); a zero spacing is allowed
// in the record, and every division by it is guarded.
void ClampSCSizes(SCSettingsRec &record);
