#pragma once

#include "platform/FilePath.h"

#include "shapes/base/TDgmShape.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct OrganizerFacts;

// The screen's organizer (type code 28): one class for nine kinds of widget chosen by its style
// (table, list, two toolbars, image, internet page, video, panel organizer, background). What a
// kind shows lives in one text, the field list: rows joined by "|", fields by ";".
class TTable : public TDgmShape {
public:
    static constexpr std::int16_t kTypeCode = 28;
    static constexpr std::int64_t kRecordSize = 30;
    static constexpr std::int16_t kMinSide = 18;
    static constexpr std::int16_t kMaxSide = 1440;

    enum Style : std::int16_t {
        TableStyle = 1,
        ListStyle = 2,
        HorizontalToolbarStyle = 3,
        VerticalToolbarStyle = 4,
        ImageStyle = 5,
        InternetStyle = 6,
        VideoStyle = 7,
        PanelStyle = 8,
        BackgroundStyle = 9,
    };

    void ITable(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    void Browse(SPoint theMouse) override;

    // The resize limits applied to a delta (what is left of it is the caller's).
    void LimitResizeDelta(SPoint &delta) const;

    // The 30-byte little-endian record that follows the base record in the screen file.
    std::array<std::uint8_t, kRecordSize> PackRecord() const;
    void UnpackRecord(const std::array<std::uint8_t, kRecordSize> &record);

    // Table cells of the browse sample; rows and columns count from 1.
    std::string CellTextGet(std::int16_t Row, std::int16_t Col) const;
    void CellTextSet(std::int16_t Row, std::int16_t Col, const std::string &Value);
    void EmptyTableSampleData();
    std::int16_t GetColCount() const;
    std::int16_t PanelCount() const;
    // A list scrolled by one visible row.
    void GotoVisibleNext();
    void GotoVisiblePrev();

    // The rows of the field list and the fields of one row.
    std::vector<std::string> Rows() const;
    static std::vector<std::string> Fields(const std::string &row);
    // Field `n` (from 0) of row `index` (from 1); empty beyond either end.
    std::string RowField(std::int16_t index, std::size_t n) const;
    // What the view's organizer rules read.
    OrganizerFacts Facts() const;
    // Whether list row i (from 0) was drawn as a visible row.
    bool RowDrawnVisible(std::size_t i) const
    {
        return i < fHierarchicalVisibleItem.size() && fHierarchicalVisibleItem[i];
    }

    // Per style browse clicks (the point in document pixels); each answers the browse note.
    std::string BrowseTable(SPoint theMouse);
    std::string BrowseList(SPoint theMouse);
    std::string BrowseToolbar(SPoint theMouse, bool horizontal);
    void BrowseImage(SPoint theMouse);
    std::string BrowseInternet();
    std::string BrowseVideo();
    std::string BrowseTableOrganizer() const;

    // A name without a folder is taken in the folder of the screen document's file.
    // A file the organizer names (as its record holds it), beside the document when it has no folder.
    platform::FilePath ResolvePath(const std::string &name) const;

    bool fAllScreens = false;
    std::string fCalculations;
    bool fColorIcon = false;
    std::string fComment;
    std::string fFieldList;
    bool fFrameIcon = true;
    bool fHideOutsideArea = false;
    // Sized from the list at every drawing, so that no list is too long for it.
    std::vector<bool> fHierarchicalVisibleItem;
    bool fHScrollbar = false;
    std::string fImageFilename;
    std::int16_t fIndex = 1;
    std::int16_t fLastIndex = 1;
    std::int16_t fNumber = 0;
    std::int16_t fNumRows = 1;
    std::int16_t fOrganizerType = 2;
    bool fScaleImage = true;
    std::int16_t fScrollerStyle = 1;
    std::int16_t fScrollLeftOffset = 0;
    std::int16_t fScrollTopOffset = 0;
    std::int16_t fSelectedBrowseCol = 0;
    std::int16_t fSelectedBrowseRow = 0;
    bool fShowInBrowser = false;
    std::int16_t fTableStyle = TableStyle;
    std::int16_t fTransition = 0;
    std::int16_t fTransitionOriginal = 0;
    std::int16_t fTransitionStep = 1;
    bool fTransparentWhite = false;
    bool fVScrollbar = false;

private:
    void drawTable(SRect r);
    void drawList(SRect r);
    void drawToolbar(bool horizontal);
    void drawImage(SRect r);
    void drawInternet(SRect r);
    void drawVideo(SRect r);
    void drawBackground(SRect r);
    void drawScrollBars(SRect &r, int strip);
    void drawNameLabel();
    void drawIcon(std::int16_t IconNum, const SRect &IconRect);

public:
    void DrawOrganizer();
    void DrawImageTransition(const platform::FilePath &currentPath);
};

// The transitions of an image (0 to 8), the panel organizer types (1 to 10) and the background
// frames (1 to 6), in code order, as the dialog lists them.
extern const std::array<const char *, 9> kOrganizerTransitions;
extern const std::array<const char *, 10> kPanelOrganizerTypes;
extern const std::array<const char *, 6> kBackgroundFrames;

// Whether a text names a web address the desktop may open: "http://" or "https://" followed by
// a host, without blanks or control characters.
bool IsWebAddress(const std::string &text);
// A web page row names local HTML: an ".htm"/".html" file or a file: URL.
bool IsLocalHtml(const std::string &text);
