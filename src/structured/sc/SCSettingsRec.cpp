/*
 * Converts the structure chart's settings between SCSettingsRec and its stored bytes, with one key
 * table driving both directions. The table's order is the byte layout, and a second, slightly
 * reordered copy of it serves the XML output. Reading works on a copy that is checked and clamped
 * before it replaces the caller's record, so a refused block changes nothing. The root module's
 * name is not in the table and is handled by hand behind the last switch.
 */
#include "structured/sc/SCSettingsRec.h"

#include <algorithm>

namespace {

using R = SCSettingsRec;

// The position here fixes the position in the file: nine words of two bytes, then thirty switches
// of one byte. Inserting or moving an entry shifts every field behind it and makes stored files
// unreadable. Each entry sets exactly one of its two member pointers, the first for a word, the
// second for a switch.
constexpr std::array<SCSettingsKey, 39> kKeys{{
    {"LastStub", &R::LastStub, nullptr},
    {"GridWidth", &R::GridWidth, nullptr},
    {"GridHeight", &R::GridHeight, nullptr},
    {"ModuleWidth", &R::ModuleWidth, nullptr},
    {"ModuleHeight", &R::ModuleHeight, nullptr},
    {"StubWidth", &R::StubWidth, nullptr},
    {"CollapseLimit", &R::CollapseLimit, nullptr},
    {"LibraryLinkLimit", &R::LibraryLinkLimit, nullptr},
    {"ModuleType", &R::ModuleType, nullptr},
    {"CRTerminationOnImport", nullptr, &R::CRTerminationOnImport},
    {"ListUnused", nullptr, &R::ListUnused},
    {"HeaderType", nullptr, &R::HeaderType},
    {"ShowLibLinks", nullptr, &R::ShowLibLinks},
    {"CollapseOnImport", nullptr, &R::CollapseOnImport},
    {"CenterLinksOnModules", nullptr, &R::CenterLinksOnModules},
    {"ErrBlankModuleName", nullptr, &R::ErrBlankModuleName},
    {"ErrModuleNotUsed", nullptr, &R::ErrModuleNotUsed},
    {"ErrModuleWithoutExplosion", nullptr, &R::ErrModuleWithoutExplosion},
    {"ErrNoDescriptionKey", nullptr, &R::ErrNoDescriptionKey},
    {"ErrInconsistentModuleType", nullptr, &R::ErrInconsistentModuleType},
    {"ErrBlankCoupleName", nullptr, &R::ErrBlankCoupleName},
    {"ErrUnnumberedStub", nullptr, &R::ErrUnnumberedStub},
    {"ErrNoRootModuleFound", nullptr, &R::ErrNoRootModuleFound},
    {"ErrUnusedStub", nullptr, &R::ErrUnusedStub},
    {"ErrNoModulesFound", nullptr, &R::ErrNoModulesFound},
    {"ErrMismatchingObjectType", nullptr, &R::ErrMismatchingObjectType},
    {"ErrMissingReference", nullptr, &R::ErrMissingReference},
    {"ErrMissingEntry", nullptr, &R::ErrMissingEntry},
    {"ErrInvalidObjectReference", nullptr, &R::ErrInvalidObjectReference},
    {"ErrPathWithoutExplosion", nullptr, &R::ErrPathWithoutExplosion},
    {"ErrInvalidRequirementReference", nullptr, &R::ErrInvalidRequirementReference},
    {"ErrUnallocatedTarget", nullptr, &R::ErrUnallocatedTarget},
    {"ChildListFromDisk", nullptr, &R::ChildListFromDisk},
    {"ErrUnattachedLink", nullptr, &R::ErrUnattachedLink},
    {"KeyParametersTemplate", nullptr, &R::KeyParametersTemplate},
    {"ErrUnnamedPath", nullptr, &R::ErrUnnamedPath},
    {"ArrowsOnLinks", nullptr, &R::ArrowsOnLinks},
    {"ErrUnnamedObject", nullptr, &R::ErrUnnamedObject},
    {"HighlightChildLinks", nullptr, &R::HighlightChildLinks},
}};

std::array<SCSettingsKey, 39> xmlOrder()
{
    std::array<SCSettingsKey, 39> order = kKeys;
    // HighlightChildLinks (last in the record) moves up behind ShowLibLinks.
    const auto show = std::find_if(order.begin(), order.end(),
                                   [](const SCSettingsKey &k) { return k.name == "ShowLibLinks"; });
    // Rotating by one puts the last key directly behind ShowLibLinks and moves the keys between
    // them one place back, their order unchanged.
    std::rotate(show + 1, order.end() - 1, order.end());
    return order;
}

// Nine words at 2 bytes and thirty switches at 1 byte give 48, where the name's length byte
// stands; its characters start at 49 and end at 149.
constexpr int kRootOffset = 48;

} // namespace

const std::array<SCSettingsKey, 39> &SCSettingsKeys()
{
    return kKeys;
}

const std::array<SCSettingsKey, 39> &SCSettingsXMLOrder()
{
    static const std::array<SCSettingsKey, 39> order = xmlOrder();
    return order;
}

// The shorter sizes cut only the name: 90 bytes leave room for 41 of its characters, 110 for 61.
int SCSettingsBytesForVersion(std::int16_t fileVersion)
{
    if (fileVersion < 610)
        return 90;
    if (fileVersion < 700)
        return 110;
    return kSCSettingsBytes;
}

SCSettingsBytes SCSettingsToBytes(const SCSettingsRec &record)
{
    SCSettingsBytes bytes{};
    PutSettingFields(bytes, record, kKeys);
    // A longer name is cut to 101 characters, which keeps the copy inside the array; unused name
    // bytes stay zero.
    const std::size_t length = std::min(record.RootModule.size(), kRootModuleChars);
    bytes[kRootOffset] = static_cast<std::uint8_t>(length);
    std::copy_n(record.RootModule.begin(), length, bytes.begin() + kRootOffset + 1);
    return bytes;
}

bool SCSettingsFromBytes(const std::uint8_t *bytes, int count, SCSettingsRec &record)
{
    // Starting from the caller's values lets fields beyond a short record keep them.
    SCSettingsRec read = record;
    if (!GetSettingFields(bytes, read, kKeys, SettingsReading{static_cast<std::size_t>(std::max(count, 0))}))
        return false;
    // The length byte exists only from 49 bytes on; with fewer, the name stays as it was.
    if (count > kRootOffset) {
        const int length = bytes[kRootOffset];
        if (length > static_cast<int>(kRootModuleChars))
            return false;
        // An old record that ends inside the name keeps what it holds of it.
        const int stored = std::min(length, count - kRootOffset - 1);
        // With 90 bytes and a length byte of 60, min(60, 90 - 48 - 1) keeps 41 characters.
        read.RootModule.assign(reinterpret_cast<const char *>(bytes + kRootOffset + 1),
                               static_cast<std::size_t>(stored));
    }
    // The stub table has 50 slots; a LastStub beyond them would send every stub-list reader
    // outside it.
    if (read.LastStub < 0 || read.LastStub > kMaxStubNumber || read.ModuleType < 1 || read.ModuleType > 12)
        return false;
    // Sizes out of range are corrected and not refused: 5000 becomes 4000 and -3 becomes 0.
    ClampSCSizes(read);
    record = read;
    return true;
}

void ClampSCSizes(SCSettingsRec &record)
{
    for (std::int16_t R::*size : {&R::GridWidth, &R::GridHeight, &R::ModuleWidth, &R::ModuleHeight, &R::StubWidth})
        record.*size = std::clamp<std::int16_t>(record.*size, 0, kMaxSCSize);
}
