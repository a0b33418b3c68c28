#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TERDCommand;
class TMultiDoc;

// The steps the class models from dictionary classes and from Ada packages share: the row
// cursor that puts each new class before the arrangement, the naming of untitled diagrams, the
// class property kinds and the sizing of parameterized and special classes.

// Where the next class's centre goes: rows of 250 across and 350 down, wrapping before the
// layout's width (page width times pages across).
class RowCursor {
public:
    RowCursor(int pageWide, int pagesAcross);
    SPoint Position() const { return fAt; }
    void Advance();

private:
    int fLimit;
    SPoint fAt;
};

// "Untitled-" and the first number from 1 that names no diagram or table of the document.
std::string UntitledDiagramName(TMultiDoc &document);
// The class property code of a Property detail text: 1 Undefined, 2 Static, 3 Virtual, 4 Friend,
// 5 Abstract, 6 Leaf, 7 Private, 8 Container, 9 External, 10 Struct; 1 for any other text.
std::int16_t ClassPropertyCode(const std::string &text);
constexpr std::int16_t kExternalProperty = 9;

// The generic parameter text a class shows: "See details" for a text of 226 characters or more or
// with a line over 30 characters, else its lines joined by "|" without commas.
std::string GenericParameterText(const std::string &section);

// The sizing after the classes and links exist: with `suppressClass` the measured classes taller
// than `limitInches` are suppressed;
// parameterized classes get their name box and parameter width, the other special class types
// their calculated extent; a suppressed one is 45 high, or left as it is with `leaveSuppressed`.
void SizeGeneratedClasses(TERDCommand &command, bool suppressClass, std::int16_t limitInches, bool leaveSuppressed);
