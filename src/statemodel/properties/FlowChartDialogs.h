#pragma once

#include "statemodel/properties/StateAttributeDialogs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TColorGrid;
class TMultiDoc;

// The choices of a flow chart symbol's style code: shadow x 100 + icon-and-border x 10 + text
// position (plus 10000 for no fill, kept apart).
struct FlowChartChoices {
    int textPlace = 5;      // 1 top left ... 9 bottom right
    int borderWidth = 1;    // 0 to 3; -1 when no width button is checked
    bool iconAtTop = false; // else in the middle
    int shadow = 0;         // 0 none, 1 top left, 2 top right, 3 bottom left, 4 bottom right
};
std::int16_t FlowChartStyleCode(const FlowChartChoices &choices);
// The choices a code shows (its transparency ignored): a text digit outside 1 to 9 shows
// Center-Center, a tens digit of 0 a border of width 1, a tens digit of exactly 5 the icon at the
// top and no border width.
FlowChartChoices FlowChartChoicesOf(std::int16_t entryType);

// The entry names of the document's other states, each once, sorted ignoring case: the rows
// after "Clone..." in the clone lists.
std::vector<std::string> CloneNames(TMultiDoc &document, const TDgmShape &edited);

// "Flow Chart State Properties": names (the text, fragments split by "|"), the twelve symbols,
// border and fill colours, text position, shadow, border width, icon place and icon, "No Fill",
// and a clone list that takes size, colours, symbol, icon and style from a like-named state.
class TFlowChartStateDlg : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TFlowChartStateDlg(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void BorderColorGridMouseUp(int x, int y);
    void FillColorGridMouseUp(int x, int y);
    void CloneListBoxChange(int row);
    void IconBtnClick();

    std::array<QRadioButton *, 12> SymbolRadios{};
    std::array<QRadioButton *, 9> TextPositionRadios{};
    std::array<QRadioButton *, 5> ShadowRadios{};
    std::array<QRadioButton *, 4> BorderRadios{};
    QRadioButton *IconTopRadio = nullptr;
    QRadioButton *IconMiddleRadio = nullptr;
    QCheckBox *TransparentCheckBox = nullptr;
    TColorGrid *BorderColorGrid = nullptr;
    TColorGrid *FillColorGrid = nullptr;
    QLabel *BorderColorBtn = nullptr;
    QLabel *FillColorBtn = nullptr;
    QComboBox *CloneListBox = nullptr;
    QPushButton *IconBtn = nullptr;

private:
    void showChoices(const FlowChartChoices &choices);
    FlowChartChoices checkedChoices() const;
    void showSymbol(std::int16_t stateType);
};
