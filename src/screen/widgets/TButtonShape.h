#pragma once

#include "shapes/nodes/TNode.h"

#include <array>
#include <cstdint>
#include <string>

class TScreenDoc;

// The screen's button (type code 24): eleven looks, an optional icon, a check box and radio style,
// and a timer that runs its script in browse mode. The screen it leads to is its child diagram.
class TButtonShape : public TExplodeNode {
public:
    static constexpr std::int16_t kTypeCode = 24;
    static constexpr std::int64_t kRecordSize = 44;
    static constexpr std::int16_t kMinSide = 18;
    static constexpr std::int16_t kMaxSide = 576;

    void IButton(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    void Browse(SPoint theMouse) override;

    // The resize limits applied to a delta (the caller's delta is what is left of it).
    void LimitResizeDelta(SPoint &delta) const;

    // The 44-byte little-endian record that follows the base record in the screen file.
    std::array<std::uint8_t, kRecordSize> PackRecord() const;
    void UnpackRecord(const std::array<std::uint8_t, kRecordSize> &record);

    // The icon square of a position (0 top, 1 left, 2 bottom, 3 right); false for any other.
    bool IconSquare(SRect &square) const;
    // Whether the check mark is shown: the browse value in browse mode, else fChecked.
    bool ShowsChecked() const;
    // The label the current display mode shows.
    std::string LabelText() const;

    std::string fCalculations;
    bool fChecked = false;
    bool fCheckedOriginal = false;
    std::string fComment;
    bool fCustomFont = false;
    std::int16_t fIconPosition = 0;
    std::string fImageFilename;
    bool fLastActiveForm = false;
    std::int16_t fLastTimerRunCount = 0;
    bool fLinuxBold = false, fLinuxItalic = false, fLinuxOutline = false;
    std::string fLinuxTextFont;
    std::int16_t fLinuxTextSize = 0;
    bool fLinuxUnderline = false;
    bool fMacintoshBold = false, fMacintoshItalic = false, fMacintoshOutline = false;
    std::string fMacintoshTextFont;
    std::int16_t fMacintoshTextSize = 0;
    bool fMacintoshUnderline = false;
    std::int16_t fMode = 0;
    std::int16_t fModeOriginal = 0;
    std::int16_t fPeriod = 0;
    std::int16_t fPeriodOriginal = 0;
    std::int16_t fStyleValue = 0;
    bool fWindowsBold = false, fWindowsItalic = false, fWindowsOutline = false;
    std::string fWindowsTextFont;
    std::int16_t fWindowsTextSize = 0;
    bool fWindowsUnderline = false;
    std::int16_t fJustification = 1;

private:
    void drawBody(SRect &r);
    void drawImage(const SRect &r);
};

// The style words of the XML form: "Bold Italic Underline Outline" for the flags that are set,
// and back (each flag set when its word occurs anywhere, case-sensitive).
std::string PutStyleWords(bool isBold, bool isItalic, bool isUnderline, bool isOutline);
void GetStyleWords(const std::string &StyleWords, bool &isBold, bool &isItalic, bool &isUnderline, bool &isOutline);

// Caption in the dialog and report word of each style, 0 to 10.
struct ButtonStyleName {
    const char *caption;
    MessageNumber reportWord;
};
extern const std::array<ButtonStyleName, 11> kButtonStyles;
