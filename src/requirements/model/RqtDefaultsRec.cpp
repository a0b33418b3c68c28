/*
 * Converts the requirement settings to and from a fixed block of 840 bytes. Pack and Unpack mirror
 * each other: both take the switch order from one helper and the string positions from the
 * header's constants, so a layout change must reach both. The caller supplies a buffer of at least
 * kBytes.
 */
#include "requirements/model/RqtDefaultsRec.h"

#include <algorithm>
#include <cstring>

namespace rqtdefaults {
namespace {

void putString(std::uint8_t *slot, const std::string &text)
{
    // Text beyond 201 characters is cut, which also keeps the length within its single byte.
    const std::size_t n = std::min(text.size(), kStringChars);
    slot[0] = static_cast<std::uint8_t>(n);
    std::memset(slot + 1, 0, kStringChars);
    std::memcpy(slot + 1, text.data(), n);
}

std::string getString(const std::uint8_t *slot)
{
    // Clamping keeps the read inside the slot: a length byte of 255 yields 201 characters.
    const std::size_t n = std::min<std::size_t>(slot[0], kStringChars);
    return std::string(reinterpret_cast<const char *>(slot + 1), n);
}

// The eight switches in their stored order.
template <typename Record>
auto switches(Record &record)
{
    // A const record gives pointers to const for Pack, a plain one writable pointers for Unpack.
    // Position in this list is the byte offset, so reordering it changes the stored format.
    return std::array{&record.ErrEmptyParentField,       &record.ErrEmptyDefinitionField,
                      &record.ErrEmptyChildField,        &record.ShowRequirementsDialog,
                      &record.WarnOfDupTargetReferences, &record.ErrMissingField,
                      &record.ErrMissingValue,           &record.ErrExtraField};
}

} // namespace

void Pack(const RqtDefaultsRec &record, std::uint8_t *out)
{
    std::memset(out, 0, kBytes);
    const auto flags = switches(record);
    for (std::size_t i = 0; i < flags.size(); ++i)
        out[i] = *flags[i] ? 1 : 0;
    // Eight switch bytes and 24 reserved bytes end at 32, where the first string begins; each
    // string takes 1 + 201 bytes, hence 234, 436, 638 and the end at 840.
    std::memcpy(out + 8, record.Reserved.data(), record.Reserved.size());
    putString(out + kVerifyTemplatesAt, record.VerifyTemplates);
    putString(out + kVerifyFieldsAt, record.VerifyFields);
    putString(out + kLastNamespaceAndGroupAt, record.LastNamespaceAndGroup);
    putString(out + kLastTemplateAt, record.LastTemplate);
}

void Unpack(RqtDefaultsRec &record, const std::uint8_t *in)
{
    const auto flags = switches(record);
    for (std::size_t i = 0; i < flags.size(); ++i)
        *flags[i] = in[i] != 0;
    std::memcpy(record.Reserved.data(), in + 8, record.Reserved.size());
    record.VerifyTemplates = getString(in + kVerifyTemplatesAt);
    record.VerifyFields = getString(in + kVerifyFieldsAt);
    record.LastNamespaceAndGroup = getString(in + kLastNamespaceAndGroupAt);
    record.LastTemplate = getString(in + kLastTemplateAt);
}

} // namespace rqtdefaults
