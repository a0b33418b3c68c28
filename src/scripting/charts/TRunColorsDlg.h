#pragma once

#include <QDialog>

#include <array>
#include <string>

class QPushButton;

// "Run Colors": the fifteen colours an "All Runs" series gives its runs in turn.
class TRunColorsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRunColorsDlg(QWidget *parent = nullptr);

    // The run's colour entry: its mode, then fifteen palette indices.
    void Init(const std::string &colors);
    // Opens the colour palette for run `run` (1 to 15); on OK the run takes the chosen colour.
    void RunColorBtnClick(int run);
    // Sets run `run`'s colour as a choice in the palette would.
    void SetRunColor(int run, int index);
    void OKBtnClick();
    // The entry given, or after OK the entry edited.
    const std::string &Colors() const { return fColors; }

    std::array<QPushButton *, 15> RunColorBtns{};
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void showRun(int run);

    std::string fColors;
    std::string fNewColors;
};
