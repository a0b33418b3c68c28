#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>

// The data store of data flow diagrams, drawn with one of seven borders (0 open-ended, 1 box,
// 2 rounded box, 3 pointed right, 4 pointed left, 5 box in perspective, 6 cylinder).
class TStore : public TNode {
public:
    void IStore(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Height 18 to 576 and width 36 to 576; a component that would leave its range is dropped.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    void DrawBorder();

    bool fDataControl = false; // a control store: its border is dotted and its name black
    std::uint8_t fBorderType = 0;
};

// Drops the component of a knob drag that would take the extent's height or width out of its
// range (the data flow nodes' size limits).
SPoint LimitedResizeDelta(const SRect &extent, SPoint delta, int minHeight, int minWidth, int maxSize);
