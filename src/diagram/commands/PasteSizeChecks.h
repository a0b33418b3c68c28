#pragma once

#include "runtime/records/QvTypes.h"

#include <cstddef>
#include <cstdint>

// Where objects are confined to their sizes, a clipboard made with other new-shape sizes than the
// document's does not paste: each size names the message that says which one differs.
template <class Record>
struct PasteSizeCheck {
    std::int16_t Record::*size;
    MessageNumber message;
};

// The message of the last size in `checks` that differs between the clipboard's record and the
// document's (the one shown when several do), or 0.
template <class Record, std::size_t Count>
MessageNumber SizeMismatchMessage(const Record &clip, const Record &document,
                                  const PasteSizeCheck<Record> (&checks)[Count])
{
    MessageNumber found = 0;
    for (const PasteSizeCheck<Record> &check : checks)
        if (clip.*check.size != document.*check.size)
            found = check.message;
    return found;
}
