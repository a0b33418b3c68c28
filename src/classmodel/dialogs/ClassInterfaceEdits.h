#pragma once

#include "runtime/records/QvTypes.h"
#include "shapes/classes/TEntity.h"

#include <array>
#include <cstdint>
#include <string>

class DetachList;
class TMultiDoc;

// The pure steps of the UML class dialog's interface and port editors, kept apart from the
// widgets so that each can be tried on its own.

// The lollipop of the n-th interface (1-based) added beside a class: a 12 by 12 circle 40 pixels
// left of the class's left edge, alternating below and above its middle height 18 pixels apart.
SRect NewLollipopRect(const SRect &classExtent, std::int16_t n);
// Appends an interface on the left side. False (and a message as the last error) when the record
// is full: it holds kMaxInterfaces and never more.
bool AppendInterface(InterfaceRec &record, const std::string &name, const SRect &classExtent);
// Removes the interface at a 0-based index; the later ones move down.
void RemoveInterface(InterfaceRec &record, std::int16_t index);
// Puts on the list every line end attached to the class inside the circle: a line's first point
// when the class is its node 1, its last point when the class is its node 2. An end already on the
// list is not added again. False when the list refused an end (it is full).
bool CollectLollipopLineEnds(TMultiDoc &document, const TDgmShape &owner, const SRect &circle, DetachList &list);

// Ports: "name|position|side". The twelve positions in the order of the dialog's buttons.
constexpr int kPortPositionCount = 12;
const std::array<const char *, kPortPositionCount> &PortPositionWords();
const std::array<const char *, kPortPositionCount> &PortPositionCaptions();
// The position of a word; 0 ("TopLeft") for a word that is none of the twelve.
int PortPositionIndex(const std::string &word);
// Whether the position is on the left or right side (its name sides read "Up" and "Down").
bool PortOnVerticalSide(int position);
// The port string of the editor's values, cut to 200 characters.
std::string MakePortString(const std::string &name, int position, bool firstSide);
struct PortFields {
    std::string Name;
    int Position = 0;
    bool FirstSide = true;
};
PortFields ReadPortString(const std::string &port);
