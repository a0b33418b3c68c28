#pragma once

#include "shapes/lines/TLine.h"

#include <cstdint>
#include <string>

// Time units hold up to 10 characters, as the record keeps them.
constexpr std::size_t kMaxTimeUnits = 10;

// The line between task diagram nodes: it names its entry and may carry a time period with its
// units, drawn in a rectangle of its own.
class TTaskConnect : public TLineWithTermination {
public:
    void ITaskConnect(const SRect &itsExtent);

    void MoveNames(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    // The entry name, whatever NameType.
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void CalcExtent() override;
    void CenterName() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    void AdjustExtentForText(std::int16_t NameWidth, std::int16_t TerminationNameWidth);
    // The period, then a blank and the units when units are set; empty while the period is 0,
    // whatever the units (a period of 0 shows no time at all).
    std::string TimeText() const;
    // Cut to 10 characters.
    void SetTimeUnits(const std::string &units);

    std::int16_t fTimePeriod = 0;
    SRect fTimeRect;
    std::string fTimeUnits;
};
