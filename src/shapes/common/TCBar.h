#pragma once

#include "shapes/nodes/TNode.h"

// The control bar of data flow diagrams: a solid bar with its name below it, exploding into a
// state model.
class TCBar : public TExplodeNode {
public:
    void ICBar(const SRect &itsExtent);

    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void CalcCenter() override;
    void Document() override;
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void CalcExtent() override;
    void CenterName() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // The bar grows by the vertical delta at its top and at its bottom; its width never changes.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    // Fits the name's rectangle (from its top-left corner) to the name wrapped at BoxWidth.
    void AdjustExtentForText(std::int16_t BoxWidth);

    SRect fTextRect;
    SRect fCBarRect;
};
