#pragma once

#include "objecttask/object/ObjectCommands.h"

#include <cstdint>

class TObj;

// The commands on the parts of an object: its operation rows and its hand-drawn activation bars.
// Each tracks the mouse from a press on a selected object, is done on release (a press without a
// movement does nothing) and can be undone.
class TObjPartCommand : public TObjCommand {
public:
    TObjPartCommand(CommandNumber number, TOBJView &view, TObj &object);
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    TObj &fObject;

protected:
    // One movement of the pointer (diagram coordinates).
    virtual void Track(SPoint previous, SPoint next) = 0;
    // The rectangle framed while tracking.
    virtual SRect Feedback() const = 0;
    // After every change: the extent, the message ends, the view.
    void Refresh();

private:
    bool fOutlineDrawn = false;
    SRect fOutlineRect{};
};

// An edge of an operation row (1028): the row widens or narrows by the pointer's horizontal
// movement, counted outwards from the row's centre.
class TOperationSizer : public TObjPartCommand {
public:
    TOperationSizer(TOBJView &view, TObj &object, std::int16_t position, const SRect &row);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    std::int16_t fPosition;
    SRect fOldRect, fNewRect;

protected:
    void Track(SPoint previous, SPoint next) override;
    SRect Feedback() const override;

private:
    void resizeBy(std::int16_t delta);
};

// Inside an operation row (1029): the row moves among the object's rows and takes its placement
// from the quarter of the object under the pointer: 1 public on the left edge, 2 private left,
// 3 private right, 4 public on the right edge.
class TOperationDragger : public TObjPartCommand {
public:
    TOperationDragger(TOBJView &view, TObj &object, std::int16_t position);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    void MoveOperation(std::int16_t position, std::int16_t kind);

    std::int16_t fFirstPosition, fPosition;
    std::int16_t fFirstKind, fKind;

protected:
    void Track(SPoint previous, SPoint next) override;
    SRect Feedback() const override;
};

// The placement kind for a pointer X over an object's extent.
std::int16_t OperationPlacementKind(const SRect &extent, std::int16_t x);

// The "Bar Properties" of a lifeline (1032): a new activation bar, recursion bar or deletion mark
// at the pressed point, or the bar under it removed.
class TTimeBarPropertyCmd : public TObjCommand {
public:
    TTimeBarPropertyCmd(TOBJView &view, TObj &object, SPoint pressed);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    // Carries out one of the dialog's results (1 new bar, 3 remove, 6 recursion bar, 7 deletion
    // mark, 2 cancel).
    void Apply(int result);

    TObj &fObject;
    SPoint fPoint;
    std::int16_t fRemovedBar = 0;
    SRect fRemovedRect{};
    std::int16_t fNewBar = 0;
    SRect fNewRect{};
};

// The bottom edge of a narrow bar (1033) and the bar itself (1034), dragged up and down.
class TTimeBarSizer : public TObjPartCommand {
public:
    TTimeBarSizer(TOBJView &view, TObj &object, std::int16_t bar);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    std::int16_t fBar;
    SRect fOldRect, fNewRect;

protected:
    void Track(SPoint previous, SPoint next) override;
    SRect Feedback() const override;
};

class TTimeBarDragger : public TObjPartCommand {
public:
    TTimeBarDragger(TOBJView &view, TObj &object, std::int16_t bar);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    std::int16_t fBar;
    SRect fOldRect, fNewRect;

protected:
    void Track(SPoint previous, SPoint next) override;
    SRect Feedback() const override;
};
