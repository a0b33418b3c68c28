#pragma once

#include <QDialog>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ERDPropertyHost;
class QPushButton;
class QRadioButton;
class QSpinBox;

// One relationship type a structure dialog offers, under an optional heading.
struct StructureChoice {
    const char *Heading; // null: under the previous heading (or none)
    const char *Caption;
    std::int16_t Type;
};

// The choices of a notation's structure dialog (empty for Shlaer/Mellor, which edits the number
// only); false when the notation has no structure dialog (OSA, Booch, Chen, Jacobson).
bool StructureChoicesOf(std::int16_t method, std::span<const StructureChoice> &choices);

// The number a structure's name opens with: the name read as a number, else (not a number, or
// 0) the next free structure number; held within 1 to 9999.
std::int16_t StructureNumberForName(const std::string &name, ERDPropertyHost &host);

// "Structure Properties": a structure's number (its name, 1 to 9999) and its relationship type
// among the notation's choices. OK writes through the host; Cancel writes nothing.
class TStructureAttributes : public QDialog {
    Q_OBJECT
public:
    TStructureAttributes(ERDPropertyHost &host, std::span<const StructureChoice> choices, bool okInProtected,
                         QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick();

    ERDPropertyHost &Host;
    QSpinBox *NumberEdit = nullptr;
    std::vector<QRadioButton *> TypeButtons;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    std::span<const StructureChoice> fChoices;
};

// The seven dialogs, one per notation.
class TShlaerMellorAttributes : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TShlaerMellorAttributes(ERDPropertyHost &host, QWidget *parent = nullptr);
};
class TCoadYourdonAttributes : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TCoadYourdonAttributes(ERDPropertyHost &host, QWidget *parent = nullptr);
};
class TOMTAttributes : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TOMTAttributes(ERDPropertyHost &host, QWidget *parent = nullptr);
};
class TIEAttributes : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TIEAttributes(ERDPropertyHost &host, QWidget *parent = nullptr);
};
class TIsaAttributes : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TIsaAttributes(ERDPropertyHost &host, QWidget *parent = nullptr);
};
class TFusionAttributes : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TFusionAttributes(ERDPropertyHost &host, QWidget *parent = nullptr);
};
class TUMLStructureDlg : public TStructureAttributes {
    Q_OBJECT
public:
    explicit TUMLStructureDlg(ERDPropertyHost &host, QWidget *parent = nullptr);
};

// The structure dialog of the host's notation, or null when it has none.
QDialog *MakeStructureDialog(ERDPropertyHost &host, QWidget *parent = nullptr);
