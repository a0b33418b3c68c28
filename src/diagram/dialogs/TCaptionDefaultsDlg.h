#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TMultiDoc;

// "Caption Defaults": the border, justification, style and font that new captions of a document
// take. ShowCaptionDefaults fills it from the document and reads it back on OK.
class TCaptionDefaultsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCaptionDefaultsDlg(TMultiDoc &document, QWidget *parent = nullptr);

    // Opens the default-font dialog on the document's caption font; the chosen name is kept cut
    // to 31 characters.
    void FontButtonClick();

    // NoneRadio, NoteRadio, FramedRadio, LeftNoteRadio, PinRadio, StapleRadio, AboveRadio,
    // BelowRadio: border styles 0 to 7.
    std::array<QRadioButton *, 8> BorderRadios{};
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *CenterRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    QCheckBox *BoldCheckBox = nullptr;
    QCheckBox *ItalicCheckBox = nullptr;
    QCheckBox *UnderlineCheckBox = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    TMultiDoc *fMultiDoc = nullptr;
};

// Shows the dialog on the document: true when it ended with OK and the defaults were stored. The
// document's change count is left alone.
bool ShowCaptionDefaults(TMultiDoc &document);
