#pragma once

#include "dictionary/model/DictDocState.h"
#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class TDictDoc;

// "Default Colors": the dictionary's colour per entry kind. A swatch's colour reaches the
// dictionary as soon as it is picked, so the lists show it; Cancel puts the colours from before the
// dialog back, and OK hands all of them to the undoable colour command.
class TDDDefaultColors : public QDialog {
    Q_OBJECT
public:
    using Colors = std::array<SystemColor, kDictionaryColorCount>;
    struct Swatch {
        const char *label;
        int slot; // 1 to 35
    };
    static const std::array<Swatch, 27> kSwatches;

    explicit TDDDefaultColors(QWidget *parent = nullptr);

    void Init(TDictDoc &document);
    void PaintSwatch(int slot);
    // A click on the swatch of a slot: the palette dialog, and the colour at once.
    void Image29Click(int slot);
    void OKBtnClick();
    void CancelBtnClick();

    // The palette index the user picked (1 to 32), 0 when cancelled; the palette dialog unless
    // replaced.
    std::function<int()> PickPaletteIndex;

    TDictDoc *fDocument = nullptr;
    Colors fOldColors{};
    Colors fNewColors{};
    std::array<QLabel *, kDictionaryColorCount> Images{};
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// The colour command's dialog: true on OK with the chosen colours.
bool AskDictionaryDefaultColors(TDictDoc &document, TDDDefaultColors::Colors &chosen);
