#pragma once

#include "diagram/model/DiagramDocHeader.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class TMultiDoc;

// One swatch of a "Default Color" dialog: the slot (1 to 30) it colours and its label.
struct ColorSwatch {
    std::int16_t slot;
    const char *label;
};

// One of the dialog's variants, chosen by the document kind and notation.
struct DefaultColorVariant {
    const char *name; // the form's class name
    std::vector<ColorSwatch> swatches;
};

// The variant for a document type code and method code; null when that kind or notation has no
// default colour dialog.
const DefaultColorVariant *DefaultColorVariantFor(const std::string &fileType, std::int16_t method);
// Every variant, for the tests and the menus.
const std::vector<DefaultColorVariant> &AllDefaultColorVariants();

// "Default Color": one swatch per slot the notation uses; a click picks the slot's colour from the
// "Color" palette. The dialog edits the document's table in place; the caller restores it on
// Cancel. Results: kModalOk, kModalYes (Apply Globally) or kModalCancel.
class TDefaultColorDlg : public QDialog {
    Q_OBJECT
public:
    TDefaultColorDlg(TMultiDoc &document, const DefaultColorVariant &variant, QWidget *parent = nullptr);

    // Fills every swatch of `slot` with the slot's colour.
    void PaintColorSwatches(std::int16_t slot);
    // Opens the "Color" palette for the swatch's slot; on OK the slot takes the chosen colour.
    void Image1Click(std::int16_t slot);
    // The palette answer is taken from here when set (tests and scripts); 0 asks the palette.
    static int ScriptedPaletteIndex;

    std::vector<QLabel *> Images;
    QPushButton *GlobalBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TMultiDoc &fDoc;
};
