#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TDgmShape;
class TMultiDoc;

// The defaults statement of each diagram document kind: which keyword, which sizes in which
// order, the method words and the error of a method that differs. The writer of the header and
// the import's check share it, so that a document's own text always matches it.

struct ImportDefaultsLayout {
    MessageNumber keyword = 0; // "DFDDefaults" ..., 0 for a document type without one
    bool headers = false;      // "HeadersOn" or "HeadersOff" (structure charts)
    bool confine = false;      // "ConfineSizesOn" or "ConfineSizesOff"
    bool method = false;       // a method word
    bool smoothing = true;     // a smoothing word after the font
    bool logical = false;      // "Logical" or "Physical"
    bool resizes = false;      // differing sizes resize shapes instead of being an error
    MessageNumber methodError = 0;
};

ImportDefaultsLayout DefaultsLayoutOf(const std::string &fileType);
// The document's default sizes in the statement's order, each divided by 9.
std::vector<std::int16_t> DocumentDefaultSizes(TMultiDoc &document);
// The spacing of a structure chart's module grid (the document's grid where the kind has none).
SPoint ModuleGridSpacing(TMultiDoc &document);
// The "GridPosition" line of a structure chart module (its grid column and row, counted from 1);
// empty for any other shape.
std::string ModuleGridPositionText(TMultiDoc &document, const TDgmShape &shape);
// The method word of the document's method in its kind; 0 when the method has none there.
MessageNumber DocumentMethodWord(const TMultiDoc &document);
// The method code of a word in the kind's table; -1 when the word is not there.
std::int16_t MethodOfWord(const std::string &fileType, MessageNumber word);
// Whether structure chart modules show headers.
bool DocumentShowsHeaders(const TMultiDoc &document);
// The document's standard text font and size.
std::string DocumentStandardFont(const TMultiDoc &document);
std::int16_t DocumentStandardSize(const TMultiDoc &document);

// While it lives, every unnamed node of the document, and every unnamed shape of a type named for
// the listing (a couple), is named "$Unnamed$-" and a counter from 1, so that the lines and couples
// of a listing can name the shapes they join and the import can join them again; the names go when
// it ends, however the listing ends.
class TemporaryListingNames {
public:
    explicit TemporaryListingNames(TMultiDoc &document);
    ~TemporaryListingNames();
    TemporaryListingNames(const TemporaryListingNames &) = delete;
    TemporaryListingNames &operator=(const TemporaryListingNames &) = delete;

private:
    TMultiDoc &fDoc;
};

// The header of the current diagram in the import language ("DiagramType" to the "Fields" lines),
// as the diagram text report writes it.
void AppendDiagramHeaderText(TMultiDoc &document, std::int16_t diagram, std::string &out);
// The icon table of the document in the import language: every user icon as its 128-byte mask
// and every picture as "width|height|pixels", both in hexadecimal data; nothing when the document
// has neither.
void AppendIconTableText(TMultiDoc &document, std::string &out);
// The whole document in the import language: every diagram's header and shapes, then the icon
// table, unnamed shapes under their temporary listing names. What the diagram text report writes;
// used for round trips, benchmarks and seeds.
std::string DiagramImportTextOf(TMultiDoc &document);
