#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TAttrCmd;
class TColorGrid;
class TLineSegment;

// "Shape Properties": a free line segment as one of the 48 figures (or, in the interaction view of
// object diagrams, an interaction frame with its operator), with its border and fill colours, its
// text and where it sits, border width, shadow and "No Fill". Works on CurrentAttrCmd.
class TShapePropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TShapePropertyDlg(QWidget *parent = nullptr);

    void FormCreate();
    void ImageClick(int figure);
    void ImageDblClick(int figure);
    void BorderColorGridMouseUp(int x, int y);
    void FillColorGridMouseUp(int x, int y);
    void InteractionFrameCheckBoxClick();
    void ShowInteractionFrameControls(bool frame);
    void OKBtnClick();

    // The style word the text place, border width and shadow buttons give (5, 1 and none when
    // nothing is checked).
    std::int16_t ChosenStyleWord() const;

    QWidget *ShapePanel = nullptr;
    std::array<QLabel *, 48> Images{};
    std::array<QRadioButton *, 48> Figures{}; // S1 to S48
    TColorGrid *BorderColorGrid = nullptr, *FillColorGrid = nullptr;
    QLabel *BorderColorBtn = nullptr, *FillColorBtn = nullptr, *FillColorLabel = nullptr;
    QCheckBox *TransparentCheckBox = nullptr;
    QLineEdit *TextEdit = nullptr;
    QLabel *FragmentsMemo = nullptr;
    QGroupBox *TextPositionGroupBox = nullptr, *BorderWidthGroupBox = nullptr, *ShadowGroupBox = nullptr;
    std::array<QRadioButton *, 9> TextPositions{};
    std::array<QRadioButton *, 3> BorderWidths{};
    std::array<QRadioButton *, 5> Shadows{}; // none, top-left, top-right, bottom-left, bottom-right
    QCheckBox *InteractionFrameCheckBox = nullptr;
    QComboBox *OperatorComboBox = nullptr;

private:
    TAttrCmd *fCommand = nullptr;
    TLineSegment *fSegment = nullptr;
};
