#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QPushButton;
class QToolButton;

// The "Alignment" and "Object Size" palettes: a click on a button closes the palette with the
// command number of the operation (its tag); Cancel leaves the number 0.
class TAlignForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlignForm(QWidget *parent = nullptr);

    std::vector<QToolButton *> Buttons; // AlignTop ... DistributeVertical
    QPushButton *CancelBtn = nullptr;
    CommandNumber fCommandNumber = 0;
};

class TObjectSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TObjectSizeDlg(QWidget *parent = nullptr);

    std::vector<QToolButton *> Buttons; // SmallWidth ... LargeHeight
    QPushButton *CancelBtn = nullptr;
    CommandNumber fCommandNumber = 0;
};

// Shows the palette and answers the chosen command number, 0 when cancelled.
CommandNumber AskAlignment();
CommandNumber AskObjectSize();
