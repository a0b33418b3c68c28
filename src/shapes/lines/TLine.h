#pragma once

#include "runtime/draw/Geometry.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/LineGeometry.h"

#include <cstdint>
#include <vector>

// Line style codes of TLine.fStyle, under the names the shapes use; the codes are the drawing
// layer's (Geometry.h), where the body drawing lives.
constexpr std::int16_t kStylePlain = kLineStylePlain;
constexpr std::int16_t kStyleDash = kLineStyleDotted;
constexpr std::int16_t kStyleParallel = kLineStyleDouble;
constexpr std::int16_t kStyleWide = kLineStyleThick;
constexpr std::int16_t kStyleWideGray = kLineStyleShadow;

// The report keyword (term) of a head kind, "NoHead" for unknown kinds; of a line style, 0 for an
// unknown style.
MessageNumber HeadKindKeyword(std::int16_t head);
MessageNumber LineStyleKeyword(std::int16_t style);

// The base of every shape drawn as a polyline between two other shapes. It owns its points, knows
// which shape each end is attached to, computes and draws the mark at each end, draws itself in one
// of the line styles, plain or smoothed, answers hit tests, places labels along itself and stores
// all of this. The document's commands keep the end points on the attached shapes.
class TLine : public TDgmShape {
public:
    void ILine(const SRect &itsExtent);

    // Moves the points and end marks, and the labels through MoveNames.
    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void Document() override;
    void CalcExtent() override;
    void CalcArrows(bool Smoothing) override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    std::int16_t GetPolygonType() const override { return fPolygonType; }

    void DrawAttachmentKnobs();

    // Hit tests and places along the line.
    bool PtOnLine(SPoint testPoint);
    double GetRelativeLinePos(SPoint testPoint);
    SPoint CenterPointOfLine();
    void CenterRectOnLine(SRect &r);

    // Point edits. Positions are 1-based.
    bool InsertPoint(SPoint aPoint);
    bool AddPtToLine(std::int16_t Location, SPoint aPt);
    void RemovePoint(std::int16_t ID);
    void StraightenSegments();
    std::int16_t CountPoints() const;
    std::int16_t GetPointX(std::int16_t n) const;
    std::int16_t GetPointY(std::int16_t n) const;
    void PutPointX(std::int16_t n, std::int16_t x);
    void PutPointY(std::int16_t n, std::int16_t y);
    SPoint PrntNodePos() const;
    SPoint ChldNodePos() const;
    void SetPrntNodePos(SPoint p);
    void SetChldNodePos(SPoint p);
    std::vector<SPoint> Points() const;
    void SetPoints(const std::vector<SPoint> &points);
    std::vector<SPoint> GeneratedPoints() const;
    // Drops the smoothed points; they are made again when next needed.
    void DropSmoothPoints() { fGeneratedLst.reset(); }

    // Heads by screen side: the left-hand head goes to whichever end lies further left.
    void SetNodeHeads(std::int16_t LeftHead, std::int16_t RightHead);
    void GetNodeHeads(std::int16_t &LeftHead, std::int16_t &RightHead) const;
    void SwitchNodeHeads();
    bool IsWide() const;
    bool IsStraight() const;

    static SPoint LineOvalIntersection(const SRect &r, SPoint aPoint, std::int16_t Mode);

    // Makes the smoothed points when they are missing (20, or 120 for long or many-pointed lines).
    void EnsureSmoothPoints();

    std::int16_t fNode1Head = kHeadNone;
    std::int16_t fNode2Head = kHeadSingleArrow;
    TypedBlock fPointlst;     // kind 2; at most 120 points
    TypedBlock fGeneratedLst; // kind 2; the smoothed points, null until needed
    std::int16_t fNode1ID = 0;
    std::int16_t fNode2ID = 0;
    SPoint fNode1TipLeft, fNode1TipRight;
    SPoint fNode2TipLeft, fNode2TipRight;
    bool fLineDrawing = false;
    // While a connecting line is drawn: its first end was pressed at its node's centre, which
    // gives no side, and takes its side from the line's direction once that is known. Not stored
    // and not cloned.
    bool fFirstEndUnaimed = false;
    bool fSmoothing = false;
    SPoint fNode1DblTip, fNode1TipLeftDbl, fNode1TipRightDbl;
    SPoint fNode2DblTip, fNode2TipLeftDbl, fNode2TipRightDbl;
    SRect fMultiplicityNode1Rect, fMultiplicityNode2Rect;
    bool fDataControl = false;
    std::int16_t fPolygonType = 0;
    std::int16_t fStyle = kStylePlain;
    bool fHighlight = false;
    std::int32_t fCenterRectOnLineOffset = 0;

protected:
    // The style the body is drawn in; flows and causal-loop transitions override it.
    virtual std::int16_t DrawnLineStyle() const;
    // Where the mark of an end is drawn relative to its computed place (UML role qualifiers).
    virtual SPoint EndMarkShift(bool firstEnd) const;
    // The points hit tests, marks and positions use: the smoothed ones on a bent smooth line.
    std::vector<SPoint> ChosenPoints() const;
    void DrawEndMarks();
    void WriteLineRecord(BinaryStream &aFile);
    void ReadLineRecord(BinaryStream &aFile);
};

// A line that shows a name beyond a free end (a line attached at one end only).
class TLineWithTermination : public TLine {
public:
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void DrawOutline() override;
    void Document() override;
    void PosTermination() override;

    std::string TerminationName() const;
    void SetTerminationName(const std::string &name);

    SRect fTerminationNameRect;
    TypedBlock fTerminationName; // string block; null for none
    SRect fDisplayNameRect;
};
