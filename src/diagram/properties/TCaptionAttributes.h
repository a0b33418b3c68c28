#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TAttrCmd;
class TCaption;
class TColorGrid;

// "Caption Properties": the text, justification, border, font style, font, text and fill colours,
// place and size of a caption. Works on CurrentAttrCmd and its caption: creation fills Before and
// After from the caption; OK writes the caption and sets Changed; Cancel clears Changed.
class TCaptionAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TCaptionAttributes(QWidget *parent = nullptr);

    // The handlers, callable from tests and scripts.
    void FormCreate();
    void TextColorGridMouseUp(int x, int y);
    void FillColorGridMouseUp(int x, int y);
    void FontButtonClick();
    void SizeToFitTextCheckBoxClick();
    void RestoreDefaultsBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void reject() override;

    QPlainTextEdit *Edit = nullptr;
    QRadioButton *LeftRadio = nullptr, *CenterRadio = nullptr, *RightRadio = nullptr;
    QRadioButton *NoneRadio = nullptr, *NoteRadio = nullptr, *FramedRadio = nullptr, *LeftBorderRadio = nullptr;
    QRadioButton *PinRadio = nullptr, *StapleRadio = nullptr, *AboveRadio = nullptr, *BelowRadio = nullptr;
    QCheckBox *BoldCheckBox = nullptr, *ItalicCheckBox = nullptr, *UnderlineCheckBox = nullptr;
    QPushButton *FontButton = nullptr;
    TColorGrid *TextColorGrid = nullptr, *FillColorGrid = nullptr;
    QLabel *TextColorBtn = nullptr, *FillColorBtn = nullptr;
    QLineEdit *LeftEdit = nullptr, *TopEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr;
    QCheckBox *SizeToFitTextCheckBox = nullptr;
    QPushButton *RestoreDefaultsBtn = nullptr;

private:
    TAttrCmd *fCommand = nullptr;
    TCaption *fCaption = nullptr;
};
