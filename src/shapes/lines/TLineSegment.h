#pragma once

#include "shapes/lines/TLine.h"

// The free drawing shape of every diagram kind: a plain line (polygon type 0), one of the 48
// outline figures (1 to 48) or an interaction frame of sequence diagrams (99). The figure's look
// is the digits of fStyle (PolygonStyleWord); its text is the display name.
class TLineSegment : public TLine {
public:
    void ILineSegment(const SRect &itsExtent);

    void Draw() override;
    void DrawOutline() override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromFile(BinaryStream &aFile) override;

    bool GetTransparent() const;
    // Gives the former ten-thousands digit.
    std::int16_t SetTransparent(bool IsTransparent);
    std::int16_t GetInteractionFrameOperator() const;
    void SetInteractionFrameOperator(std::int16_t theOperator);
    // One pass: 0 the shape itself, 1 to 4 its shadow toward that corner.
    void DrawIt(std::int16_t Shadow);

    // Values kept while a screen prototype runs in browse mode; neither copied nor stored.
    std::string fDisplayNameOriginal;
    SystemColor fColorOriginal = 0;
    std::int32_t fFillOriginal = 0;
};
