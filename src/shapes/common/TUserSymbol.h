#pragma once

#include "shapes/base/TDgmShape.h"

// A shape that shows one of the built-in icons, or one of the document's icons or pictures
// (fIconNum; fIsLargeIcon draws a picture 64 pixels square).
class TUserSymbol : public TDgmShape {
public:
    void IUserSymbol(const SRect &itsExtent);

    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    // Sizes the symbol around its position: 64 square for a large picture, else 32.
    void SetExtent();
};
