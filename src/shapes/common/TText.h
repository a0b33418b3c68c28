#pragma once

#include "shapes/base/TDgmShape.h"

// Free text of one line in a fixed-pitch font.
class TText : public TDgmShape {
public:
    void IText(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    std::string Text() const { return fTextStr; }
    void SetText(const std::string &text);

    std::string fTextStr; // at most 255 characters
    // Kept while a screen prototype runs in browse mode; not stored.
    std::string fTextStrOriginal;
    SystemColor fColorOriginal = 0;
};
