#pragma once

#include "shapes/base/TDgmShape.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The screen's field (type code 22): one class for seven input controls, chosen by fStyleValue:
// 1 text field, 2 horizontal and 3 vertical slider, 4 combo box, 5 switch, 6 segmented control,
// 7 stepper. In browse mode its value is fBrowseSample, which its script reads and sets.
class TField : public TDgmShape {
public:
    static constexpr std::int16_t kTypeCode = 22;
    static constexpr std::int64_t kRecordSize = 28;
    static constexpr std::int16_t kMinSide = 18;
    static constexpr std::int16_t kMaxSide = 576;
    // Height of one row of an open choice list.
    static constexpr std::int16_t kChoiceRow = 18;

    void IField(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    void Browse(SPoint theMouse) override;

    void DrawRulings();

    // Browse mode's steps for the field. Entering: the sample becomes the value (a slider without
    // one starts in the middle of its range), a combo box keeps its closed bottom, the
    // justification is kept. Ending the input (focus to another widget, or leaving): the text of
    // the edit box, when one was shown, becomes the value and an open list closes. Leaving also
    // gives the justification back.
    void EnterBrowse();
    void EndBrowseInput(const std::string *editedText);
    void LeaveBrowse();
    void LimitResizeDelta(SPoint &delta) const;

    // The 28-byte little-endian record that follows the base record in the screen file.
    std::array<std::uint8_t, kRecordSize> PackRecord() const;
    void UnpackRecord(const std::array<std::uint8_t, kRecordSize> &record);

    // The ","-separated choices of a combo box or segmented control.
    std::vector<std::string> Choices() const;
    // The label the current display mode shows ("*" per character of a password in browse mode).
    std::string LabelText() const;
    // The slider's thumb centre: from the browse value in browse mode, else the centre.
    int ThumbCentre() const;

    bool fBorder = true;
    std::string fCalculations;
    std::string fChoice;
    std::string fComment;
    bool fEditable = true;
    std::int16_t fExtentBottomMenuClosed = 0;
    bool fInteger = false;
    std::int16_t fJustification = -2;
    std::int16_t fJustificationOriginal = 0;
    std::int16_t fMaxValue = 100;
    bool fMenuIsOpen = false;
    std::int16_t fMinValue = 0;
    std::int16_t fNumber = 0;
    bool fPassword = false;
    bool fScrollbars = false;
    std::int16_t fScrollerStyle = 1;
    bool fShowRulings = false;
    std::int16_t fSliderStyle = 1;
    std::int16_t fStyleValue = 1;
    bool fTemporaryShow = false;
    std::int16_t fBorderStyle = 0;

private:
    void drawSlider(bool horizontal, const std::string &label);
    void drawComboBox();
    void drawSwitch(const std::string &value);
    void drawSegments(const std::string &value);
    void drawStepper();
};
