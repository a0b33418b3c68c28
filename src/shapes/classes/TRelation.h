#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>
#include <string>

// The relationship diamond of entity-relationship diagrams: a name and an optional inverse name
// (read in the other direction) inside a diamond that connections join to entities. It is always
// centred on its diamond and resizes symmetrically about that centre.
class TRelation : public TNode {
public:
    void IRelation(const SRect &itsExtent);

    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void CalcCenter() override;
    void Document() override;
    void CalcExtent() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    void ResizeToDiamond();
    void AdjustExtentForText(std::int16_t NameWidth, std::int16_t InverseNameWidth, bool ConfineRelation);

    std::string InverseName() const;
    void SetInverseName(const std::string &name);

    TypedBlock fInverseRelationName; // string block
    SRect fTextRect;
    SRect fInverseTextRect;
    SRect fRelationRect;
    bool fDisplayInverseRelations = false;
};
