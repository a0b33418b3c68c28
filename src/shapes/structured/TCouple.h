#pragma once

#include "shapes/base/TDgmShape.h"

#include <cstdint>

// Couple types: what a couple shows beside its link or connection.
enum CoupleType : std::int16_t {
    kDataCouple = 0,
    kControlCouple = 1,
    kExceptionCouple = 3,
    kSimpleMessage = 4,
    kSynchronousMessage = 5,
    kBalkingMessage = 6,
    kTimeoutMessage = 7,
    kAsynchronousMessage = 8,
};

// What a couple carries: its label's frame and its dictionary entry depend on it.
enum CoupleDataType : std::int16_t {
    kDataCarried = 0,
    kObjectInstanceCarried = 1,
    kProcedureCarried = 2,
    kLocalProcedureCarried = 3,
    kObjectOperationCarried = 4,
};

// The four corners of a couple's exception marker.
struct ExceptionRec {
    SPoint P1, P2, P3, P4;
};

// The report words of a couple's data type and couple type (term numbers); 0 for other values.
MessageNumber CoupleDataTypeWord(std::int16_t dataType);
MessageNumber CoupleTypeWord(std::int16_t coupleType);

// A small arrow beside a structure chart link (or an object diagram connection) that shows what
// passes along it. The document's couple placement computes its geometry from its link and its
// relative position; the couple draws, reports and stores that geometry as it finds it.
class TCouple : public TDgmShape {
public:
    void ICouple(const SRect &itsExtent);

    std::int16_t GetDictionaryType() const override;
    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    // Draws nothing while its link is missing from the current document: the document's repair
    // takes such a couple away before the next save.
    void Draw() override;
    void Document() override;
    // The entry name, whatever NameType.
    std::string Name(bool NameType) const override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    // The label as drawn: sequence, entry name and display name.
    std::string LabelText() const;
    // Sets the relative position, kept within 0 to 1.
    void SetRelativeLinkPos(double position);

    bool fLeftRight = true; // on the right side of its link
    bool fUpDown = true;    // pointing down
    bool fInverted = false;
    std::int16_t fCoupleType = kDataCouple;
    float fRelativeLinkPos = 0;
    std::int16_t fLinkID = 0;
    SPoint fTip, fTipLeft, fTipRight;
    SRect fCoupleRect;
    SPoint fNamePos;
    ExceptionRec fExceptionRec;
    std::int16_t fDataType = kDataCarried;
    SPoint fTip2, fTip2Left, fTip2Right;
    bool fBidirectional = false;
    std::int16_t fMessageSequence = 0;
    bool fShowNameToDescription = true;
    bool fClipCopy = false; // came in by pasting; never stored nor copied
};
