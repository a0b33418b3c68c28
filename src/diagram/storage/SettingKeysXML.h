#pragma once

#include "runtime/xml/XMLNode.h"

#include <cstdint>
#include <string_view>

// A kind's settings record in its defaults group, through the record's key table: each key names
// a 16-bit field of the record (`size`) or one of its switches (`flag`). A key without a name
// stands for a field the group does not keep.

template <class Record, class Keys>
void WriteSettingKeysToXML(TXMLNode &defaults, const Record &rec, const Keys &keys)
{
    for (const auto &key : keys) {
        if (key.name.empty())
            continue;
        if (key.size)
            defaults.CreateChildNodeNameIntValue(key.name, rec.*key.size);
        else
            defaults.CreateChildNodeNameBoolValue(key.name, rec.*key.flag);
    }
}

// Reads the element into the field its name keys; false when no key has that name. A size the
// kind does not take (`sizeTaken(key, value)` false) leaves the field as it is.
template <class Record, class Keys, class SizeTaken>
bool ReadSettingKeyFromXML(const TXMLNode &element, Record &rec, const Keys &keys, SizeTaken sizeTaken)
{
    const std::string_view name = element.TagView();
    for (const auto &key : keys) {
        if (name != key.name)
            continue;
        if (key.size) {
            if (const std::int16_t value = element.GetSmallIntValue(); sizeTaken(key, value))
                rec.*key.size = value;
        } else {
            rec.*key.flag = element.GetBoolValue();
        }
        return true;
    }
    return false;
}

template <class Record, class Keys>
bool ReadSettingKeyFromXML(const TXMLNode &element, Record &rec, const Keys &keys)
{
    return ReadSettingKeyFromXML(element, rec, keys, [](const auto &, std::int16_t) { return true; });
}
