#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The settings a requirement document keeps beside the dictionary's state: the switches of
// requirement verification, its template and field selections, and the Entry Name dialog's last
// choices. Stored whole (840 bytes) right after the document state block.
struct RqtDefaultsRec {
    bool ErrEmptyParentField = true;
    bool ErrEmptyDefinitionField = true;
    bool ErrEmptyChildField = true;
    bool ShowRequirementsDialog = true;
    bool WarnOfDupTargetReferences = false;
    bool ErrMissingField = false;
    bool ErrMissingValue = false;
    bool ErrExtraField = false;
    std::array<std::uint8_t, 24> Reserved{}; // written back as read
    std::string VerifyTemplates;             // "X"/"0" per template slot
    std::string VerifyFields;                // "X"/"0" per field of the verify dialog's list
    std::string LastNamespaceAndGroup;
    std::string LastTemplate;
};

namespace rqtdefaults {
constexpr std::size_t kBytes = 840;
constexpr std::size_t kStringChars = 201;
constexpr std::size_t kVerifyTemplatesAt = 32;
constexpr std::size_t kVerifyFieldsAt = 234;
constexpr std::size_t kLastNamespaceAndGroupAt = 436;
constexpr std::size_t kLastTemplateAt = 638;

// The record in its stored form and back. A string's length byte beyond 201 is read as 201.
void Pack(const RqtDefaultsRec &record, std::uint8_t *out);
void Unpack(RqtDefaultsRec &record, const std::uint8_t *in);
} // namespace rqtdefaults
