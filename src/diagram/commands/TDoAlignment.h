#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>
#include <vector>

// Aligns (2010 to 2015) or distributes (2016, 2017) the eligible shapes of the current diagram
// (TDgmShape::CanAlign). Undo and redo exchange the positions of the shapes it moved. Any other
// number, 0 after a cancelled palette included, moves nothing.
class TDoAlignment : public TMultiCmd {
public:
    TDoAlignment(CommandNumber number, TView *view);
    TDoAlignment(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

private:
    void record();
    void moveShape(TDgmShape &shape, SPoint offset);
    void distribute(bool horizontal);
    void finish();
    std::vector<std::int16_t> fShapes; // the eligible shapes when the command was made
};

// Gives the eligible resizable shapes (TDgmShape::CanResize) the smallest (2020, 2023), average
// (2021, 2024) or largest (2022, 2025) body width or height among them, about their positions.
// Fewer than two such shapes: message 2866. Undo and redo exchange the extents of the shapes it
// changed.
class TDoObjectSize : public TMultiCmd {
public:
    TDoObjectSize(CommandNumber number, TView *view);
    TDoObjectSize(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // Class boxes that size themselves are left alone while this is set (class documents whose
    // AutoSizeEntities setting is on).
    bool fAutoSizeEntities = false;

private:
    void record();
    void finish();
    std::vector<std::int16_t> fShapes;
};

// Moves the ends of the lines that sit on the interface symbols of a class box by `offset` (the
// box just moved or changed size by it). Nothing for any other shape.
void MoveLollipopLineEnds(TMultiCmd &command, TDgmShape &shape, SPoint offset);
