#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TColorGrid;

// "Style": font, colour, emphasis and justification of a chart item. The chart builder fills the
// controls and fields, shows it and reads them back on OK.
class TChooseStyleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChooseStyleDlg(QWidget *parent = nullptr);

    void FontBtnClick();
    void ColorGridMouseUp(int x, int y);

    // Justification codes: -2 checks Left, -1 Right, anything else Center; read back as -2 for
    // Left, -1 for Right and 1 for Center.
    void SetJustification(int code);
    int Justification() const;

    QCheckBox *BoldCheckBox = nullptr;
    QCheckBox *ItalicCheckBox = nullptr;
    QCheckBox *WrapCheckBox = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *CenterRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    QPushButton *FontBtn = nullptr;
    TColorGrid *ColorGrid = nullptr;

    std::int16_t fFontSize = 10;
    std::string fFontName;
    std::int32_t fFontColorID = 1; // palette number 1 to 32
};
