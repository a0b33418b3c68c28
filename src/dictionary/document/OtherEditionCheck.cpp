// Before a document is exported for the maker's other edition: the features that edition lacks
// (TDictDoc::CheckDeprecatedFeatures).
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr MessageNumber kCaseSensitiveNotSupported = 2819;
constexpr MessageNumber kKeywordStyleAssumed = 2820;
constexpr MessageNumber kEntryTypeNotSupported = 2831;

// Buttons, fields, menus and tables of screen prototypes.
bool isScreenKind(std::int16_t kind)
{
    return kind == 22 || kind == 24 || kind == 25 || kind == 28;
}

} // namespace

// Leaves its verdict in fDeprecated and shows each finding through LastError and CustomMessage.
// Case sensitivity or a screen reference sets the flag; the keyword style alone does not.
void TDictDoc::CheckDeprecatedFeatures()
{
    fDeprecated = false;
    LastError = 0;
    if (fState.CaseSensitive) {
        fDeprecated = true;
        LastError = kCaseSensitiveNotSupported;
        ShowLastError();
        LastError = 0;
    }
    if (IsDataDictionary()) {
        // The test of fDeprecated ends the scan at the first entry that fails, and keeps it from
        // starting when case sensitivity has already been reported, so at most one of these two
        // messages is shown.
        for (std::int32_t id = 1; id <= MaxID() && !fDeprecated; ++id) {
            const TDDEntry *entry = EntryAt(id);
            if (!entry)
                continue;
            const std::int64_t count = entryrefs::Count(entry->References, true);
            for (std::int64_t i = 1; i <= count; ++i) {
                if (!isScreenKind(entryrefs::GetEntryReference(entry->References, i).ObjectType))
                    continue;
                fDeprecated = true;
                std::string text;
                GetMessageText(kEntryTypeNotSupported, text);
                CustomMessage = text + entry->Name;
                LastError = kCustomMessage;
                ShowLastError();
                LastError = 0;
                // Leaves only the reference loop; the entry loop then ends through its own test of
                // fDeprecated.
                break;
            }
        }
    }
    // Information only: fDeprecated stays as the checks above left it.
    if (!fState.PercentKeywordStyle) {
        LastError = kKeywordStyleAssumed;
        ShowLastInfo();
    }
}
