/*
 * Offers a fixed set of object types as radio buttons and hands back the code of the chosen one.
 * Init puts the caller's code into fShapeType and checks its button, and OKBtnClick replaces that
 * code with the checked one. The OK button only accepts the dialog, so OKBtnClick has to be called
 * separately before fShapeType is read.
 */
#include "statemodel/dialogs/TShapeTypeDlog.h"

#include "runtime/dialogs/DialogButtons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

struct TypeButton {
    const char *caption;
    std::int16_t code;
};

// The order sets only the place on the grid. The codes must stay unique, since ButtonOf returns
// the first match.
constexpr std::array<TypeButton, 25> kTypeButtons{{
    {"Caption", 1},
    {"Module", 2},
    {"Couple", 4},
    {"Stub", 6},
    {"Process", 9},
    {"Store", 10},
    {"External Entity", 11},
    {"Flow", 12},
    {"Entity/Class", 13},
    {"Relation", 14},
    {"Subdiagram", 15},
    {"Event", 100},
    {"Any Object", 0},
    {"Connection", 16},
    {"State", 18},
    {"Control Bar", 20},
    {"Path", 21},
    {"Text", 26},
    {"Task", 29},
    {"Object Instance", 30},
    {"Device", 34},
    {"Processor", 35},
    {"ISR", 36},
    {"Resource", 37},
    {"Action", 101},
}};

constexpr int kButtonsPerColumn = 13;

} // namespace

TShapeTypeDlog::TShapeTypeDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShapeTypeDlog"));
    setWindowTitle(QStringLiteral("Shape Type"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // One group across both columns; a stored code without a button opens with none checked.
    auto *group = new QButtonGroup(this);
    int index = 0;
    for (const TypeButton &type : kTypeButtons) {
        auto *button = new QRadioButton(QString::fromLatin1(type.caption));
        button->setObjectName(QStringLiteral("TypeButton%1").arg(type.code));
        group->addButton(button);
        // Fills downwards, then to the right: index 12, "Any Object", ends the first column, and
        // index 13, "Connection", starts the second at row 0.
        grid->addWidget(button, index % kButtonsPerColumn, index / kButtonsPerColumn);
        fButtons.emplace_back(button, type.code);
        ++index;
    }
    layout->addLayout(grid);
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QRadioButton *TShapeTypeDlog::ButtonOf(std::int16_t code) const
{
    for (const auto &[button, buttonCode] : fButtons)
        if (buttonCode == code)
            return button;
    return nullptr;
}

void TShapeTypeDlog::Init(std::int16_t shapeType)
{
    // Stored even when no button matches, so an unknown code survives OK unchanged.
    fShapeType = shapeType;
    if (QRadioButton *button = ButtonOf(shapeType))
        button->setChecked(true);
}

void TShapeTypeDlog::OKBtnClick()
{
    for (const auto &[button, code] : fButtons)
        if (button->isChecked())
            fShapeType = code;
}
