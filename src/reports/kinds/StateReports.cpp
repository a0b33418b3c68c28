/*
 * Verifies state diagrams and balances each one against the shape that explodes into it, under the
 * document kind "MSTD". StateRules looks at the shapes of one diagram by themselves: names,
 * duplicates, attached lines and transition ends. StateBalancer compares two levels: it collects
 * the child's transitions with a free end and the lines around the parent shape, then matches them
 * by name, first from the child's side and then from the parent's. A transition's termination name
 * is what links the levels, so it matters to both classes.
 */
#include "reports/kinds/KindReports.h"

#include "diagram/model/TMultiDoc.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/text/ReportWalk.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/verify/ModelVerify.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

#include <optional>
#include <string>

namespace {

using namespace diagram_balance;

class StateRules : public KindRules {
public:
    // Whether a finding is enabled is asked of the document each time, through a captured
    // reference; the document must outlive the rules.
    explicit StateRules(TMultiDoc &document)
        : KindRules(document, [&document](MessageNumber m) { return document.VerifyFindingEnabled(m); })
    {}

    void VerifyDiagram(std::int16_t d) const
    {
        const auto *shapes = shapesOf(fDoc, d);
        if (!shapes)
            return;
        for (const auto &owned : *shapes) {
            const TDgmShape &shape = *owned;
            const std::string shown = shape.Name(true);
            switch (shape.Typ) {
            case kPageShapeType:
                if (shape.Name(false).empty())
                    report(218, shown);
                // States and page shapes share the duplicate finding 253, although their findings
                // for missing names and lines differ.
                duplicate(shape, 253);
                if (attachedLines(shape) == 0)
                    report(252, shown);
                break;
            case kStateType: {
                if (blank(shape))
                    report(249, shown);
                duplicate(shape, 253);
                // A PERT chart's lanes carry no transitions; only its task nodes must.
                const auto *state = dynamic_cast<const TState *>(&shape);
                // Outside PERT charts each state needs a line. In a PERT chart a state with
                // fStateType 2 does, and a shape that is not a TState is let off.
                const bool counted = shape.fMethod != kPertChartMethod || (state && state->fStateType == 2);
                if (counted && attachedLines(shape) == 0)
                    report(255, shown);
                break;
            }
            case kTransitionType:
                if (const auto *transition = dynamic_cast<const TTransition *>(&shape))
                    this->transition(*transition);
                break;
            case kPathType:
                path(shape);
                break;
            default:
                break;
            }
        }
    }

private:
    void transition(const TTransition &line) const
    {
        if (line.Name(false).empty())
            report(250, {});
        if (line.ActionName().empty())
            report(251, {});
        // Id 0 marks a free end. With both ends free the transition gets 254; with exactly one
        // free it needs a termination name to say where it leads, or gets 225. A transition
        // attached at both ends needs none.
        const bool one = line.fNode1ID != 0;
        const bool two = line.fNode2ID != 0;
        if (!one && !two)
            report(254, {});
        else if (one != two && terminationOf(line).empty())
            report(225, {});
    }
};

// Balancing -------------------------------------------------------------------------------------------

class StateBalancer {
public:
    explicit StateBalancer(TMultiDoc &document) : fDoc(document) {}

    void Balance(std::int16_t d)
    {
        // A diagram without such a parent shape has nothing to be compared with, so it is passed
        // over.
        const TExplodeNode *parent = parentShape(fDoc, d, kPageShapeType);
        if (!parent)
            return;
        // Transitions with at least one free end are those that can lead out of this diagram, so
        // these are compared with the lines around the parent.
        std::vector<const TLineWithTermination *> loose;
        if (const auto *shapes = diagramShapes(fDoc, d))
            for (const auto &shape : *shapes)
                if (shape->Typ == kTransitionType)
                    if (const auto *line = dynamic_cast<const TLineWithTermination *>(shape.get());
                        line && (line->fNode1ID == 0 || line->fNode2ID == 0))
                        loose.push_back(line);
        const std::vector<const TLine *> parentLines = linesOf(fDoc, *parent);
        childSide(*parent, loose, parentLines);
        parentSide(*parent, loose, parentLines);
    }

private:
    const TDgmShape *farShape(const TLine &line, std::int16_t node) const
    {
        // Takes the end opposite to node. A line from a shape to itself gives that same shape, and
        // a free end gives null.
        const std::int16_t other = line.fNode1ID == node ? line.fNode2ID : line.fNode1ID;
        return other > 0 ? fDoc.ShapeByID(other) : nullptr;
    }
    std::string key(const std::string &name) const { return NameKey(name, fDoc.CaseSensitive); }

    void childSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &loose,
                   const std::vector<const TLine *> &parentLines)
    {
        // Each termination name must be the name of a shape at the far end of some parent line, or
        // 227 is written. Empty terminations are left to parentSide. One page shape among the
        // neighbours suppresses 227 for the whole diagram, since the match may lie beyond it.
        for (const TLineWithTermination *transition : loose) {
            const std::string termination = transition->TerminationName();
            if (termination.empty())
                continue;
            bool matched = false;
            bool subdiagram = false;
            for (const TLine *line : parentLines)
                if (const TDgmShape *far = farShape(*line, parent.fIdentifier)) {
                    subdiagram = subdiagram || far->Typ == kPageShapeType;
                    matched = matched || key(far->Name(false)) == key(termination);
                }
            if (!matched && !subdiagram)
                writeLine(227, termination);
        }
    }

    void parentSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &loose,
                    const std::vector<const TLine *> &parentLines)
    {
        for (const TLine *line : parentLines) {
            const TDgmShape *far = farShape(*line, parent.fIdentifier);
            const bool subdiagram = far && far->Typ == kPageShapeType;
            const std::string name = far ? far->Name(false) : std::string();
            // A line with a free far end or an unnamed neighbour cannot be matched by name. It
            // gets 230, unless the neighbour is a page shape, and is not compared further.
            if (name.empty()) {
                if (!subdiagram)
                    writeLine(230, name);
                continue;
            }
            // Adds up the directions of all parent lines that lead to a neighbour of this name,
            // because one neighbour may be joined by separate lines for each direction. The pair
            // so far is handed to each further pairFrom call.
            Pair mine = pairFrom(*line, parent.fIdentifier);
            for (const TLine *other : parentLines)
                if (other != line)
                    if (const TDgmShape *otherFar = farShape(*other, parent.fIdentifier);
                        otherFar && otherFar->Name(false) == name)
                        mine = pairFrom(*other, parent.fIdentifier, mine);
            Pair theirs{0, 0};
            for (const TLineWithTermination *transition : loose) {
                const std::string termination = transition->TerminationName();
                if (termination.empty())
                    writeLine(230, termination);
                else if (key(termination) == key(name))
                    theirs = pairFromAttachedEnd(*transition, theirs);
            }
            // With no matching transition theirs stays {0, 0} and 228 is written. If both members
            // are set but differ from mine, 229 follows instead. A page shape as neighbour skips
            // 228 but still has its pairs compared.
            if ((theirs.first == 0 || theirs.second == 0) && !subdiagram)
                writeLine(228, name);
            else if (theirs != mine)
                writeLine(229, name);
        }
    }

    TMultiDoc &fDoc;
};

bool balanceStates(TMultiDoc &document)
{
    StateBalancer rules(document);
    // The filter limits the walk to explosions of kind kSTDExplosion. The lambda refers to rules,
    // which lives until balanceRange returns.
    return balanceRange(
        document, [&](std::int16_t d) { rules.Balance(d); },
        [](std::int16_t explosion) { return explosion == kSTDExplosion; });
}

} // namespace

void RegisterStateReports()
{
    RegisterDiagramVerifier("MSTD", [](TMultiDoc &document) -> std::optional<bool> {
        return WalkKindRules(document, StateRules(document), kSTDExplosion);
    });
    RegisterDiagramBalancer("MSTD", [](TDDTextCom &, TMultiDoc &document) { return balanceStates(document); });
}
