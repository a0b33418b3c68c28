/*
 * Finds shapes by text, one per command, and shows the one found. Find asks for the text and
 * restarts the search; any other number continues after LastFoundID with the same text. Doit
 * passes both to FindAfter, which tries identifiers in ascending order through ShapeMatches, and
 * then either showFound reveals the shape or a message reports that none is left.
 */
#include "diagram/commands/TGotoCommand.h"

#include "app/core/TApp.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/view/TMultiView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TextSearch.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"

#include <algorithm>

// These two outlive the command, because Find Next is a new command object that carries on from
// the previous one.
std::string DiagramFindText;
std::int16_t LastFoundID = 0;

namespace {

constexpr MessageNumber kTextNotFound = 2567;

bool neverSearched(std::int16_t type)
{
    if (const ShapeLineRules *rules = ShapeLineRulesOf(type); rules && rules->skippedByFind)
        return true;
    // A code no shape has.
    if (!ShapeTypeRow(type))
        return true;
    return type > kLastShapeTypeCode;
}

// Covers the whole document, not just the current diagram, so no selection stays behind in a
// diagram that is not showing.
void clearSelection(TMultiDoc &doc)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        shape->fIsSelected = false;
    doc.UpdateSelectionState();
}

} // namespace

TGotoCommand::TGotoCommand(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    fCanUndo = false;
}

TGotoCommand::TGotoCommand(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

bool FindTextMatches(const ShapeFindRequest &request, const std::string &pattern, const std::string &text)
{
    if (HasWildcards(pattern)) {
        int matchStart = 0, matchEnd = 0;
        return WildcardFind(pattern, text, request.wholeMatch, false, request.caseSensitive, 1, matchStart, matchEnd);
    }
    return TextMatches(pattern, text, request.wholeMatch, request.caseSensitive);
}

bool PassesFindFilter(const ShapeFindRequest &request, const TDgmShape &shape)
{
    return request.filter == 0 || request.filter == shape.Typ;
}

// Tries the entry name, then the shown name, then the termination name, and stops at the first
// match. The last two are skipped when empty.
bool FindsConnectorByItsNames(const ShapeFindRequest &request, const TDgmShape &shape)
{
    if (!PassesFindFilter(request, shape))
        return false;
    if (FindTextMatches(request, request.pattern, shape.EntryName()))
        return true;
    const std::string shown = shape.Name(true);
    if (!shown.empty() && FindTextMatches(request, request.pattern, shown))
        return true;
    if (const auto *line = dynamic_cast<const TLineWithTermination *>(&shape)) {
        const std::string termination = line->TerminationName();
        if (!termination.empty() && FindTextMatches(request, request.pattern, termination))
            return true;
    }
    return false;
}

bool TGotoCommand::ShapeMatches(const TMultiDoc &doc, const TDgmShape &shape, const std::string &pattern)
{
    if (neverSearched(shape.Typ))
        return false;
    const ShapeFindRequest request{pattern, doc.GotoShapeType, doc.GotoType, doc.WholeMatch, doc.CaseSensitive};
    // A type's own find function replaces both tests below, so it has to apply the type filter
    // itself, as FindsConnectorByItsNames does.
    if (const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ); rules && rules->find)
        return rules->find(request, shape);
    return PassesFindFilter(request, shape) && FindTextMatches(request, pattern, shape.Name(doc.GotoType));
}

TDgmShape *TGotoCommand::FindAfter(TMultiDoc &doc, std::int16_t after, const std::string &pattern)
{
    // Straight to the identifiers after the last one found: Find Next never looks at the shapes
    // before it again.
    const std::int32_t last = std::min<std::int32_t>(doc.LastID, static_cast<std::int32_t>(doc.ShapeTable().size()));
    // Identifier n sits at index n - 1, so after = 4 starts with identifier 5 at index 4. Zero or
    // a negative value starts at 1, and empty slots are passed over.
    for (std::int32_t id = std::max<std::int32_t>(after, 0) + 1; id <= last; ++id) {
        TDgmShape *shape = doc.ShapeTable()[static_cast<std::size_t>(id - 1)];
        if (shape && ShapeMatches(doc, *shape, pattern))
            return shape;
    }
    return nullptr;
}

void TGotoCommand::Doit()
{
    if (!fMultiDoc)
        return;
    TMultiDoc &doc = *fMultiDoc;
    if (fCommandNumber == kFindCommand) {
        if (!DiagramCommandHooks.FindDiagramObject.Available()) {
            ReportNotAvailable("Find Diagram Object");
            fDoneIt = false;
            return;
        }
        if (!DiagramCommandHooks.FindDiagramObject(doc, DiagramFindText)) {
            fDoneIt = false;
            return;
        }
        // Reached only when the hook returned true; otherwise the position of the earlier search
        // is kept.
        LastFoundID = 0;
    }
    if (doc.fViewLink)
        doc.fViewLink->DeselectAll();
    TDgmShape *found = FindAfter(doc, LastFoundID, DiagramFindText);
    if (found) {
        LastFoundID = found->fIdentifier;
        showFound(*found);
    } else {
        // The search does not wrap by itself: it ends with the message, and the next Find Next
        // starts again from identifier 1.
        LastFoundID = 0;
        clearSelection(doc);
        LastError = kTextNotFound;
        ShowLastInfo();
        LastError = 0;
    }
    RedrawView();
}

void TGotoCommand::showFound(TDgmShape &shape)
{
    TMultiDoc &doc = *fMultiDoc;
    // The shape may belong to another diagram, which has to become current before the view can
    // scroll to it.
    if (shape.fMyLevel != doc.CurrentLevel)
        doc.SetCurrentLevel(shape.fMyLevel);
    DisableUndo();
    doc.StuffTitle();
    if (auto *view = dynamic_cast<TMultiView *>(fView))
        view->ScrollToShape(&shape);
    clearSelection(doc);
    shape.fIsSelected = true;
    // clearSelection already updated the state for an empty selection, so it is updated again now
    // that one shape is selected.
    doc.UpdateSelectionState();
    if (doc.fViewLink)
        doc.fViewLink->ShowCurrentDiagramInContents();
}
