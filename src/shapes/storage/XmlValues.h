#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TXMLNode;

// Attribute values of the shapes' XML elements. A numeric attribute that is missing, not a
// decimal number or outside the field's range fails the read: XmlConversionError names the
// attribute and the element. (Values kept as the text of child elements are read leniently by
// TXMLNode, a non-number giving 0; attributes are the shape's frame and are strict.)
std::int32_t RequiredIntAttribute(const TXMLNode *element, std::string_view name, std::int32_t minimum,
                                  std::int32_t maximum);
std::int16_t RequiredInt16Attribute(const TXMLNode *element, std::string_view name);
// "true" exactly is true; anything else, a missing attribute included, is false.
bool BoolAttribute(const TXMLNode *element, std::string_view name);
const char *BoolText(bool flag);
// The icon of an "IconNumber" element. Pictures are not carried in the document's XML, so only a
// number that names an icon survives; anything else reads as none.
std::int16_t IconNumberFromXML(const TXMLNode *element);
