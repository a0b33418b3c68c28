#pragma once

#include "diagram/model/TMultiDoc.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/QvTypes.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDgmShape;
class TMultiDoc;

// The frame of the model kinds' verification (class and data models, task, object and state
// diagrams, screens): each kind's rules, in its own file in reports/kinds, derive from KindRules
// and run in WalkKindRules, each finding written only when the document's switch for its message
// is on.

// The rules every kind shares: a finding only when its switch allows it, paths, duplicates and
// the ends of a connection.
class KindRules {
public:
    using Enabled = std::function<bool(MessageNumber)>;

    KindRules(TMultiDoc &document, Enabled enabled) : fDoc(document), fEnabled(std::move(enabled)), fNames(document) {}

protected:
    // The shapes of the document's diagram (null when none), the lines attached to a node, and the
    // termination name of a line that carries one.
    static const std::vector<std::unique_ptr<TDgmShape>> *shapesOf(const TMultiDoc &document, std::int16_t diagram);
    static int attachedLines(const TDgmShape &shape);
    static std::string terminationOf(const TLine &line);

    void report(MessageNumber message, const std::string &name) const
    {
        if (fEnabled(message))
            AddFindingLine(message, name);
    }
    void reportLine(MessageNumber message, const std::string &text) const
    {
        if (fEnabled(message))
            AddReportLine("   " + ReportMessageText(message) + text);
    }
    void duplicate(const TDgmShape &shape, MessageNumber message) const
    {
        std::string name;
        if (fNames.CheckDuplicateName(shape, name))
            report(message, name);
    }
    void path(const TDgmShape &shape) const
    {
        const auto *node = dynamic_cast<const TExplodeNode *>(&shape);
        const std::string shown = shape.Name(true);
        if (node && !node->HasExplosionTarget())
            report(265, shown);
        if (shown.empty())
            report(495, shown);
    }
    static bool blank(const TDgmShape &shape) { return shape.Name(false).empty() || shape.Name(true).empty(); }
    // Neither end attached gives 226; exactly one attached without a termination name gives 225.
    void ends(const TLine &line, bool terminationRule = true) const
    {
        const bool one = line.fNode1ID != 0;
        const bool two = line.fNode2ID != 0;
        if (!one && !two)
            report(226, {});
        else if (terminationRule && one != two && terminationOf(line).empty())
            report(225, {});
    }
    const TDgmShape *shapeAt(std::int16_t id) const { return id > 0 ? fDoc.ShapeByID(id) : nullptr; }

    TMultiDoc &fDoc;
    Enabled fEnabled;
    DuplicateNameIndex fNames;
};

// Runs the kind's rules in the common frame (range, one block per diagram), descending through the
// page shapes that explode with `explosion`. Whether the report ran (false when the range was
// cancelled).
template <typename Rules>
bool WalkKindRules(TMultiDoc &document, const Rules &rules, std::int16_t explosion)
{
    return WalkVerifyDiagrams(
        document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, kPageShapeType, explosion);
}

// The verifier a kind registers when its rules read the kind's own document class: empty (the
// report is not available) for a document of another class, else WalkKindRules' answer.
template <typename Document, typename Rules>
std::function<std::optional<bool>(TMultiDoc &)> KindVerifier(std::int16_t explosion)
{
    return [explosion](TMultiDoc &document) -> std::optional<bool> {
        auto *kindDocument = dynamic_cast<Document *>(&document);
        if (!kindDocument)
            return std::nullopt;
        return WalkKindRules(document, Rules(*kindDocument), explosion);
    };
}
