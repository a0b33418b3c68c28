#pragma once

#include "shapes/lines/TLine.h"

#include <cstdint>
#include <string>

// The dictionary type of a message's entry by default: an object operation.
constexpr std::int16_t kObjectOperationEntryType = 103;

// The message line of object diagrams between two objects: it may leave from and arrive at
// particular operations of the objects (their IDs and where on the frames the ends meet), names a
// message, carries a sequence number and, in the Sequence method, the message's signature; in
// the Standard and Communication methods it keeps the couples (messages) placed along it.
class TObjConnect : public TLineWithTermination {
public:
    void IObjConnect(const SRect &itsExtent);

    // The entry's type in the methods 1, 10 and 11; 0 (no entry) in the others.
    std::int16_t GetDictionaryType() const override;
    void MoveNames(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    // NameType false: the entry name; true: the entry name in the methods 9 and 5, the
    // description in the others.
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void CalcExtent() override;
    void CenterName() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    // Refits the message text's and the termination name's rectangles to their texts.
    void AdjustExtentForText(std::int16_t NameWidth, std::int16_t TerminationNameWidth);
    // The text drawn on the message: sequence number, entry name, signature and description.
    std::string NameToDraw() const;
    // The trace of a plain level two-point message in a sequence diagram.
    void DrawTrace();

    TypedBlock fCoupleLst; // ID list (kind 7); null when none
    float fNode1RelativePos = 0;
    float fNode2RelativePos = 0;
    std::int16_t fNode1OpID = 0;
    std::int16_t fNode2OpID = 0;
    std::int16_t fEntryType = kObjectOperationEntryType;
    std::int16_t fNode1Group = 0; // kept for the editor; cloned, not stored
    std::int16_t fNode2Group = 0;
    // Files keep only its low 8 bits in the binary record; XML keeps it whole.
    std::int16_t fMessageSequence = 0;
    bool fShowNameToDescription = false; // the document's setting; not stored
    bool fShowSignature = false;
    std::string fSignature; // built by the object document from the dictionary; not stored
};
