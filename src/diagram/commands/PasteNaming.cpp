/*
 * Tries numbered copy names in turn, asking the caller's predicate about each, and returns the
 * last one tried.
 */
#include "diagram/commands/PasteNaming.h"

#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"

namespace {

constexpr std::size_t kNameLength = 200;

} // namespace

std::string CopyOfName(const std::string &name, bool clean, const std::function<bool(const std::string &)> &inUse)
{
    std::string copyText;
    GetMessageText(332, copyText);
    std::string ofText;
    GetMessageText(333, ofText);
    if (copyText.empty())
        copyText = "Copy";
    if (ofText.empty())
        ofText = "of";
    std::string candidate = name;
    for (int n = 1; n < 32767; ++n) {
        // Built afresh from name, so a second try gives Copy2ofOrder, not Copy2ofCopy1ofOrder.
        candidate = copyText + std::to_string(n) + ofText + name;
        if (clean)
            CleanName(candidate);
        // Length is measured after cleaning, and a long candidate is returned even if in use.
        if (!inUse(candidate) || candidate.size() >= kNameLength)
            break;
    }
    return candidate;
}
