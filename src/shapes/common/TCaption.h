#pragma once

#include "shapes/base/TDgmShape.h"

#include <cstdint>
#include <string>

// Font style bits of a caption: bold, italic, underline, strike-out ("Outline" in the report).
constexpr std::uint8_t kFontBold = 1;
constexpr std::uint8_t kFontItalic = 2;
constexpr std::uint8_t kFontUnderline = 4;
constexpr std::uint8_t kFontStrikeOut = 8;

// The longest caption text a document can store: the text block carries a 16-bit length and a
// leading length byte.
constexpr std::size_t kMaxCaptionText = 32766;
constexpr std::size_t kMaxCaptionFontName = 31;

// Free text of any diagram in a font of its own, plain or in one of seven framings (a note with a
// folded corner, a framed panel, a bracket, a pinned note, a stapled note, a callout pointing down
// or up). Its box can follow its text.
class TCaption : public TDgmShape {
public:
    void ICaption(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    std::string Name(bool NameType) const override;
    std::string_view NameView(bool NameType, std::string &scratch) const override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    // Refits the extent and position to the text wrapped at BoxWidth (at least 10), keeping the
    // top-left corner (style 7 grows 9 upward for its pointer).
    void AdjustExtentForText(std::int16_t BoxWidth);
    void ReadFromFile1201(BinaryStream &aFile);

    // Sets the text, cut to what a document can store; false (and the last-error word set) when
    // it had to be cut.
    bool SetCaptionText(const std::string &text);

    std::string fCaptionText; // line ends CR LF; "|" also breaks a line when drawn
    std::string fFont;
    std::uint8_t fStyle = 0;
    std::int16_t fSize = 8;
    std::int16_t fJustification = 1;
    std::int16_t fCaptionStyle = 0;
    bool fSizeToFitText = true;

    // Values kept while a screen prototype runs in browse mode; neither copied nor stored.
    std::string fDisplayNameOriginal;
    std::int16_t fFillOriginal = 0;
    std::string fFontNameOriginal;
    std::uint8_t fStyleOriginal = 0;
    std::int16_t fFontSizeOriginal = 0;
    SystemColor fColorOriginal = 0;
    std::int16_t fJustificationOriginal = 0;

private:
    void readTextBlock(BinaryStream &aFile);
    void settleReadFields();
};

// The words of a font style for the report's "Style" line and the XML "FontStyle" value.
std::string CaptionStyleReportValue(std::uint8_t style);
std::string CaptionStyleXmlValue(std::uint8_t style);
std::uint8_t CaptionStyleFromXml(const std::string &value);
