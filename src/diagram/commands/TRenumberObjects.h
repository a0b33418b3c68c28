#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>
#include <vector>

// Renumbers the numbered shapes (modules, processes, subdiagram shapes, PERT chart activities) of
// a diagram range in drawing order, walking the child diagrams depth first, each right after the
// shape that explodes into it. Not undoable.
class TRenumberObjects : public TMultiCmd {
public:
    // fRange values.
    static constexpr std::int16_t kAsk = 0;
    static constexpr std::int16_t kCancelled = 1;
    static constexpr std::int16_t kThisDiagram = 2;
    static constexpr std::int16_t kAllDiagrams = 3;
    static constexpr std::int16_t kThisAndChildren = 4;
    static constexpr std::int16_t kChildrenOfThis = 5;

    TRenumberObjects(CommandNumber number, TView *view);
    TRenumberObjects(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;

    std::int16_t fRange = kAsk;

private:
    void renumberDiagram(std::int16_t level);
    // The child diagram of a numbered shape, when it explodes into one of the kinds its type
    // allows; 0 otherwise.
    std::int16_t childOf(const TDgmShape &shape) const;
    std::vector<bool> fVisited;
};
