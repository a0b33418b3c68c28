#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "runtime/records/QvTypes.h"

class TEntity;

// Moves one interface symbol (lollipop) of a class box with the mouse, taking along the line
// ends attached inside it. A press released without movement results in no command.
class TDragLollipop : public TMultiCmd {
public:
    TDragLollipop(TView *view, TEntity *entity, std::int16_t interfaceNumber); // IDragLollipop
    TDragLollipop(TView *view, TMultiDoc *document, TEntity *entity, std::int16_t interfaceNumber);

    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // Moves the first (last) point of every line whose node 1 (node 2) is the class and whose end
    // lies inside `from` by the difference of the two rectangles.
    void MoveAttachedLineEnds(const SRect &from, const SRect &to);

    TEntity *fEntity = nullptr;
    std::int16_t fInterface = 0;
    SRect fOldRect;
    SRect fNewRect;
    bool fFeedbackShown = false;
    SRect fFeedbackRect;
    bool fMoved = false;

private:
    void initialise(TEntity *entity, std::int16_t interfaceNumber);
    void setRect(const SRect &rect);
};

// Puts the name of one interface of a class box on another side of its symbol: left of the
// symbol's left edge 4, right of its right edge 2, else above its top 1, else below 3.
class TLollipopSide : public TMultiCmd {
public:
    TLollipopSide(TView *view, TEntity *entity, std::int16_t interfaceNumber); // ILollipopSide
    TLollipopSide(TView *view, TMultiDoc *document, TEntity *entity, std::int16_t interfaceNumber);

    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // The side a point gives against a symbol rectangle.
    static std::int16_t SideOfPoint(const SRect &symbol, SPoint p);

    TEntity *fEntity = nullptr;
    std::int16_t fInterface = 0;
    std::int16_t fOldSide = 0;
    std::int16_t fNewSide = 0;
    bool fFeedbackShown = false;
    std::int16_t fFeedbackSide = 0;
    bool fMoved = false;

private:
    void initialise(TEntity *entity, std::int16_t interfaceNumber);
    void setSide(std::int16_t side);
};

// Changes one interface of a class box (1-based) through the box's interface record.
void SetInterfaceRect(TEntity &entity, std::int16_t n, const SRect &rect);
void SetInterfaceSide(TEntity &entity, std::int16_t n, std::int16_t side);
