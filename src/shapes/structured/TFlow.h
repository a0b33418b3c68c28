#pragma once

#include "shapes/lines/TLine.h"

#include <cstdint>
#include <string>

// The data or control flow of data flow diagrams: a line with a name box that shows the flow's
// displayed text, either its display name or the text that the flow property command composes
// from its dictionary entry. The flow sizes the box to the text, draws it upright or turned, and
// stores it.
class TFlow : public TLine {
public:
    void IFlow(const SRect &itsExtent);

    void MoveNames(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void Document() override;
    // The displayed text for NameType true, the entry name otherwise.
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void CalcExtent() override;
    void CenterName() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    // Refits the name box, from its top-left corner, to the displayed text wrapped at BoxWidth
    // ("|" breaks a line); a one-name-per-line dictionary text is never wrapped by width. Call it
    // after the text or the font changed.
    void AdjustExtentForText(std::int16_t BoxWidth);

    SRect fTextRect;
    bool fVisibleName = true;
    std::int8_t fRotate = 0; // degrees; 90 and -90 turn the text
    bool fDataFromDictionary = false;
    bool fFormatNamePerLine = false;
    TypedBlock fAttributeStrs; // reserved: always null
    bool fFullDecomposition = false;
    bool fLeftJustifyPerLine = false;
    std::string fDisplayedFlow;
};
