#pragma once

#include "shapes/lines/TLine.h"

#include <cstdint>
#include <string>
#include <vector>

// The line between two states of a state-model document: the event and action label of Mealy,
// Moore, Harel and Shlaer/Mellor models and state transition graphs, the flows of activity and
// use-case diagrams, and the links of causal loop diagrams with their symbol and sequence number.
// The label is three rectangles: the displayed name (the event), the action, and the transition
// rectangle around both, which is the one that is resized and outlined.
class TTransition : public TLineWithTermination {
public:
    void ITransition(const SRect &itsExtent);

    std::int16_t GetDictionaryType() const override;
    void MoveNames(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void Document() override;
    void CalcExtent() override;
    void CenterName() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Grows the label symmetrically about its centre; a step that would leave it lower than 18 or
    // wider or higher than 576, or narrower than 36, is not applied.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    // Re-fits the label rectangles to their texts at the given wrapping widths in pixels.
    void AdjustExtentForText(std::int16_t NameWidth, std::int16_t TerminationNameWidth);

    std::string ActionName() const;
    void SetActionName(const std::string &text);
    // The 16 by 16 box of the causal link symbol on the line's middle point.
    SRect CausalSymbolBox();

    TypedBlock fActionName; // string block; null for none; a causal link's kind word in method 29
    SRect fActionNameRect;
    SRect fTransitionRect;
    TypedBlock fActionStrs; // name list (kind 3); filled by the editor, never stored
    bool fLeftJustifyActions = false;
    std::uint8_t fCausalSequence = 0;

protected:
    std::int16_t DrawnLineStyle() const override;

private:
    void DrawCausalLink();
    void DrawActions();
};

// The causal link kinds, by the kind word kept in the action name; Unknown for a word that is
// none of the twelve.
enum class CausalLinkKind {
    Unknown,
    Simple,
    Not,
    TimeDelay,
    PositiveHumanIntervention,
    NegativeHumanIntervention,
    OpenEffect,
    FlowControl,
    Same,
    Opposite,
    Increasing,
    Decreasing,
    Control,
};
CausalLinkKind CausalLinkKindOf(const std::string &word);

// Moves a label that a line's segments pass through off the line, 3 pixels clear: above a segment
// that runs across, to the right of one that runs up and down.
void KeepLabelOffLine(SRect &label, const std::vector<SPoint> &points);
