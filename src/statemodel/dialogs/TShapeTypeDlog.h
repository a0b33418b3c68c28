#pragma once

#include <QDialog>

#include <cstdint>
#include <utility>
#include <vector>

class QPushButton;
class QRadioButton;

// "Shape Type": the kind of object Find looks for, one radio button per object type code (0 any
// object; 100 transitions by name and 101 by action).
class TShapeTypeDlog : public QDialog {
    Q_OBJECT
public:
    explicit TShapeTypeDlog(QWidget *parent = nullptr);

    // Checks the button of the code; none when no button has it.
    void Init(std::int16_t shapeType);
    // Takes the code of the checked button; with none checked the code stays.
    void OKBtnClick();
    // The button of a code; null when none has it.
    QRadioButton *ButtonOf(std::int16_t code) const;

    std::int16_t fShapeType = 0;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    std::vector<std::pair<QRadioButton *, std::int16_t>> fButtons;
};
