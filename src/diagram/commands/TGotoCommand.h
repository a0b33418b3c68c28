#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>
#include <string>

class TDgmShape;
struct ShapeFindRequest;

// The find state kept between finds: the text sought and the identifier of the shape found last
// (0: none, the next Find Next starts from the lowest identifier).
extern std::string DiagramFindText;
extern std::int16_t LastFoundID;

// Find (406: the "Find Diagram Object" dialog first) and Find Next (401): the first shape after
// the last one found, in identifier order over all diagrams, whose name or text matches the find
// text; its diagram is shown and it alone selected. Message 2567 when none matches. Not undoable.
class TGotoCommand : public TMultiCmd {
public:
    TGotoCommand(CommandNumber number, TView *view);
    TGotoCommand(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;

    // Whether the shape matches the pattern under the document's find settings (GotoShapeType,
    // GotoType, WholeMatch, CaseSensitive).
    static bool ShapeMatches(const TMultiDoc &document, const TDgmShape &shape, const std::string &pattern);
    // The first matching shape with an identifier above `after`; null when none.
    static TDgmShape *FindAfter(TMultiDoc &document, std::int16_t after, const std::string &pattern);

private:
    void showFound(TDgmShape &shape);
};

// Find's comparison of a text with a pattern (wildcards, whole words, letter case as asked).
bool FindTextMatches(const ShapeFindRequest &request, const std::string &pattern, const std::string &text);
// The Find dialog's type filter lets the shape's type through.
bool PassesFindFilter(const ShapeFindRequest &request, const TDgmShape &shape);
// A connector is found by its entry name, its shown name or its termination's name.
bool FindsConnectorByItsNames(const ShapeFindRequest &request, const TDgmShape &shape);
