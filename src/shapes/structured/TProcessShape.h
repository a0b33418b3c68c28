#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>

// Method codes of data flow diagrams.
constexpr std::int16_t kYourdonMethod = 21;
constexpr std::int16_t kGaneSarsonMethod = 22;
constexpr std::int16_t kActionDFDMethod = 23;

// The process of data flow diagrams: a bubble (Yourdon/DeMarco, Action DFD) or a rounded box with
// a number band (Gane & Sarson), numbered, exploding into a lower-level data flow diagram.
class TProcessShape : public TExplodeNode {
public:
    void IProcessShape(const SRect &itsExtent);

    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void DrawOutline() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Keeps the bubble round and centred whatever the knob: every side moves by the larger
    // component of the drag; a height outside 36 to 576 refuses the change.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    bool fDataControl = false; // a control process: drawn dotted
    SRect fProcTextRect;       // where the text goes in the bubble notations
};
