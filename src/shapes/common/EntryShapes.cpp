#include "shapes/common/EntryShapes.h"

#include "runtime/messages/MyException.h"

namespace {

enum class Entry { Unknown, Keeps, None };

Entry classify(std::int16_t t)
{
    switch (t) {
    case 2:
    case 4:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 18:
    case 19:
    case 22:
    case 24:
    case 25:
    case 28:
    case 29:
    case 30:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 102:
    case 103:
    case 105:
    case 107:
    case 108:
    case 109:
    case 110:
        return Entry::Keeps;
    case 0:
    case 1:
    case 3:
    case 6:
    case 7:
    case 8:
    case 15:
    case 16:
    case 17:
    case 20:
    case 21:
    case 23:
    case 26:
    case 27:
    case 31:
    case 32:
    case 111:
        return Entry::None;
    default:
        return Entry::Unknown;
    }
}

} // namespace

bool IsValidEntryType(std::int16_t dictionaryType)
{
    switch (classify(dictionaryType)) {
    case Entry::Keeps:
        return true;
    case Entry::None:
        return false;
    case Entry::Unknown:
        break;
    }
    RaiseMyException("IsValidEntryShape was passed an unknown type");
}

bool IsKnownDictionaryType(std::int16_t dictionaryType)
{
    return classify(dictionaryType) != Entry::Unknown;
}
