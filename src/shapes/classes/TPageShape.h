#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>
#include <string>

// Subdiagram styles (TPageShape::fStyle).
constexpr std::int16_t kSubdiagramStandard = 1;
constexpr std::int16_t kSubdiagramPackage = 2;
constexpr std::int16_t kSubdiagramAggregate = 3;
constexpr std::int16_t kSubdiagramComponent = 4;

// A subdiagram of class and entity-relationship diagrams: a child diagram or another document,
// drawn as a framed box, a package folder with a tab, an aggregate whose tall tab holds the name,
// or a component page. It shows its number after the view's diagram number prefix.
class TPageShape : public TExplodeNode {
public:
    void IPage(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    SRect CalcBodyRect() const override;
    void Document() override;
    std::string Name(bool NameType) const override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // A change that would make the shape narrower or lower than 36 is refused in that direction;
    // a shape already smaller (an old file, an import) may always grow.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    SRect CalcTabRect() const;
    // The prefix, the number and "*" when the shape explodes; empty for number 0.
    std::string NumberText() const;

    std::int16_t fStyle = kSubdiagramStandard;
};
