#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>

// A stub: a small numbered circle standing in for a module drawn elsewhere.
class TStub : public TNode {
public:
    void IStub(const SRect &itsExtent);

    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    std::int16_t fStubNumber = 0;   // 0 shows none
    std::int16_t fFanDirection = 0; // kept for the structure chart editor
    SRect fStubRect;
};
