#pragma once

#include <QDialog>

#include <cstdint>

class QPushButton;
class TColorGrid;

// Modal results the diagram dialogs share with their callers.
constexpr int kModalOk = 1;
constexpr int kModalCancel = 2;
constexpr int kModalYes = 6;

// "Choose Background Color": a click on the palette grid picks an index and closes with Yes; "Use
// Default Color" closes with OK and the index 0.
class TChooseBackgroundColorDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChooseBackgroundColorDlg(QWidget *parent = nullptr);

    void ColorGridMouseUp(int x, int y);

    TColorGrid *ColorGrid = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    std::int16_t fItem = 0;
};

// Shows the dialog: kModalYes with a palette index 1 to 32 in `item`, kModalOk with 0 (the
// default colour), or kModalCancel (item unchanged).
int AskBackgroundColor(std::int16_t &item);
