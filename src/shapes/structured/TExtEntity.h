#pragma once

#include "shapes/nodes/TNode.h"

// The external entity (terminator) of data flow diagrams: a box with a band of its colour along
// its top and left, or an icon with the name below it.
class TExtEntity : public TNode {
public:
    void IExtEntity(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Height and width 27 to 576; a component that would leave its range is dropped.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
};
