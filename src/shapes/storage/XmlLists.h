#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <string>

class TXMLNode;

// Lists of the shapes in their XML elements. Each writer takes the tag, the parent element and
// the list, and appends nothing for a missing or empty list; each reader takes the list's element
// and fills a new list.
//
// Readers check the "Count" attribute before they allocate: a missing, non-numeric, negative or
// oversized count (beyond the list's capacity below) raises XmlConversionError. A list is filled
// from the item elements actually present, at most "Count" of them; an element with another tag
// sets LastError 2743 and is skipped.

constexpr std::int16_t kMaxXmlPoints = 120;
constexpr std::int16_t kMaxXmlIDs = 1000;
constexpr std::int16_t kMaxXmlStrings = 32767;
constexpr std::int16_t kMaxXmlRects = 1000; // time bars
constexpr std::int16_t kMaxXmlOperations = 100;
constexpr int kConcurrencySections = 10;
constexpr int kConcurrencySectionBytes = 44; // name (length byte + 40) at 0, position at 42
constexpr int kConcurrencyArrayBytes = kConcurrencySections * kConcurrencySectionBytes;

// ID lists (kind 7): "ID" items, each a decimal shape ID. "Count" 0 reads as an empty list.
void WriteIDListToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list);
void ReadIDListFromXML(const TXMLNode *element, TypedBlock &list);

// Point lists (kind 2): "Point" items with attributes "H" and "V". "Count" 0 reads as no list.
void WritePointListToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list);
void ReadPointListFromXML(const TXMLNode *element, TypedBlock &list);

// Name lists (kind 3): "String" items of at most 200 characters.
void WriteStringListToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list);
void ReadStringListFromXML(const TXMLNode *element, TypedBlock &list);

// Rectangle arrays (kind 6, an object's time bars): "Rectangle" items with "Top", "Left",
// "Bottom" and "Right".
void WriteRectArrayToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list);
void ReadRectArrayFromXML(const TXMLNode *element, TypedBlock &list);
// Rectangle arrays in memory: 16-bit count, then left, top, right, bottom per item.
std::int16_t RectArrayCount(const TypedBlock &list);
SRect RectArrayItem(const TypedBlock &list, std::int16_t n);
void AddToRectArray(TypedBlock &list, const SRect &r);

// An object's operations (kind 5) as "ObjectOperations" with "Operation" items of seven children:
// "Name", "Rectangle", "LineListIDs" (left out without lines), "ID", "Placement", "Public",
// "Exception". OldName is not stored.
void WriteObjectOperationsToXML(TXMLNode *parent, const TypedBlock &list);
void ReadObjectOperationsFromXML(const TXMLNode *element, TypedBlock &list);

// The ten sections of a concurrency array (kind 4) as "ConcurrencyArray", "Count" always "10",
// ten "Section" items of "Name" (at most 40 characters) and "Position". The reader checks "Count"
// (0 to 10) and fills the block it is given (making it when it is null); sections without an
// element keep what they held.
void WriteConcurrencyArrayToXML(TXMLNode *parent, const TypedBlock &array);
void ReadConcurrencyArrayFromXML(const TXMLNode *element, TypedBlock &array);
std::string ConcurrencySectionName(const TypedBlock &array, int section); // 1 to 10
std::int16_t ConcurrencySectionPosition(const TypedBlock &array, int section);
void SetConcurrencySection(TypedBlock &array, int section, const std::string &name, std::int16_t position);
