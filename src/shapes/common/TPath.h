#pragma once

#include "shapes/nodes/TNode.h"

// Path styles: a page-like box naming a diagram, or a note whose text is shown in the box.
constexpr std::int16_t kDiagramPath = 1;
constexpr std::int16_t kTextNote = 2;

// A path: in style 1 a page with a folded corner that names a diagram and explodes into a data
// flow document; in style 2 a note showing its text. A new path is hidden in browse mode.
class TPath : public TExplodeNode {
public:
    void IPath(const SRect &itsExtent);

    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    SRect CalcBodyRect() const override;
    void Document() override;
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void CalcExtent() override;
    void CenterName() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Only a text note resizes, and only in width (36 or the name's width up to 576 pixels).
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    std::int16_t CalcMinWidth();
    void AdjustExtentForText(std::int16_t BoxWidth);

    std::string Notes() const { return fNotes; }
    void SetNotes(const std::string &notes);

    SRect fTextRect;
    SRect fPathRect;
    bool fDimmed = false;
    std::string fNotes; // at most 255 characters
    std::int16_t fPathStyle = kDiagramPath;

private:
    // Refits a text note to its notes wrapped at `width`.
    void fitNote(std::int16_t width);
};
