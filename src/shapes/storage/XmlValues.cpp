#include "shapes/storage/XmlValues.h"

#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"

#include <limits>

std::int32_t RequiredIntAttribute(const TXMLNode *element, std::string_view name, std::int32_t minimum,
                                  std::int32_t maximum)
{
    const std::string text = element ? element->Attribute(name) : std::string();
    const std::string where = "the XML attribute \"" + std::string(name) + "\" of \""
                              + (element ? element->Tag() : std::string()) + "\"";
    bool ok = !text.empty() && text.size() <= 11;
    std::size_t at = 0;
    if (ok && text[0] == '-')
        at = 1;
    ok = ok && at < text.size();
    std::int64_t value = 0;
    for (std::size_t i = at; ok && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            ok = false;
        else
            value = value * 10 + (text[i] - '0');
    }
    if (!ok)
        throw XmlConversionError("Read Failed: " + where + " is missing or not a decimal number");
    if (at)
        value = -value;
    if (value < minimum || value > maximum)
        throw XmlConversionError("Read Failed: " + where + " holds " + text + ", outside " + std::to_string(minimum)
                                 + " to " + std::to_string(maximum));
    return static_cast<std::int32_t>(value);
}

std::int16_t RequiredInt16Attribute(const TXMLNode *element, std::string_view name)
{
    return static_cast<std::int16_t>(RequiredIntAttribute(element, name, std::numeric_limits<std::int16_t>::min(),
                                                          std::numeric_limits<std::int16_t>::max()));
}

bool BoolAttribute(const TXMLNode *element, std::string_view name)
{
    return element && element->Attribute(name) == "true";
}

const char *BoolText(bool flag)
{
    return flag ? "true" : "false";
}

std::int16_t IconNumberFromXML(const TXMLNode *element)
{
    std::int16_t icon = element->GetSmallIntValue();
    ValidateIconNumber(icon);
    return icon;
}
