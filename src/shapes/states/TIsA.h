#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>

// The generalisation and structure node of class and entity-relationship diagrams: the small
// symbol where the lines from a supertype and its subtypes meet, in the look of the notation that
// its relationship type names (kinds 1 to 22; 0 draws nothing).
class TIsA : public TNode {
public:
    void IIsA(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    std::int16_t fRelationshipType = 1;
};

// The report word of a structure kind 1 to 22; 0 for any other.
MessageNumber StructureTypeWord(std::int16_t kind);
