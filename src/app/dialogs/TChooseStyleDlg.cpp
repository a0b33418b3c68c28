/*
 * Lets the user pick the font, colour, emphasis and justification of an item. The font and colour
 * handlers work on the dialog's fields at once, while the check boxes and radio buttons hold their
 * own state until the caller reads them. Nothing is undone on Cancel, so a caller must then ignore
 * the fields and controls.
 */
#include "app/dialogs/TChooseStyleDlg.h"

#include "app/dialogs/TFontDlg.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TChooseStyleDlg::TChooseStyleDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChooseStyleDlg"));
    setWindowTitle(QStringLiteral("Style"));
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *emphasis = new QVBoxLayout;
    BoldCheckBox = MakeNamedControl<QCheckBox>("BoldCheckBox", QStringLiteral("Bold"));
    ItalicCheckBox = MakeNamedControl<QCheckBox>("ItalicCheckBox", QStringLiteral("Italic"));
    WrapCheckBox = MakeNamedControl<QCheckBox>("WrapCheckBox", QStringLiteral("Wrap"));
    emphasis->addWidget(BoldCheckBox);
    emphasis->addWidget(ItalicCheckBox);
    emphasis->addWidget(WrapCheckBox);
    FontBtn = MakeNamedControl<QPushButton>("FontBtn", QStringLiteral("Font"));
    emphasis->addWidget(FontBtn);
    columns->addLayout(emphasis);

    auto *justification = new QVBoxLayout;
    justification->addWidget(new QLabel(QStringLiteral("Justification:")));
    LeftRadio = MakeNamedControl<QRadioButton>("LeftRadio", QStringLiteral("Left"));
    CenterRadio = MakeNamedControl<QRadioButton>("CenterRadio", QStringLiteral("Center"));
    RightRadio = MakeNamedControl<QRadioButton>("RightRadio", QStringLiteral("Right"));
    justification->addWidget(LeftRadio);
    justification->addWidget(CenterRadio);
    justification->addWidget(RightRadio);
    columns->addLayout(justification);
    // Joining the columns to the dialog's layout makes the dialog the parent of their controls.
    // The three radio buttons thus become siblings and exclude one another.
    layout->addLayout(columns);

    ColorGrid = new TColorGrid;
    layout->addWidget(ColorGrid);
    AddOkCancelButtons(this, layout);

    connect(FontBtn, &QPushButton::clicked, this, &TChooseStyleDlg::FontBtnClick);
    connect(ColorGrid, &TColorGrid::released, this, &TChooseStyleDlg::ColorGridMouseUp);
    // Gives Justification a definite answer, 1, even if SetJustification is never called.
    CenterRadio->setChecked(true);
}

void TChooseStyleDlg::FontBtnClick()
{
    AskDefaultFont(fFontSize, fFontName);
}

void TChooseStyleDlg::ColorGridMouseUp(int x, int y)
{
    // The release position is relative to the grid and is turned into a palette number here; the
    // caller sees it only through fFontColorID.
    fFontColorID = PaletteCellAt(x, y);
}

void TChooseStyleDlg::SetJustification(int code)
{
    (code == -2 ? LeftRadio : code == -1 ? RightRadio : CenterRadio)->setChecked(true);
}

// Not an exact inverse of SetJustification: setting 0 checks Center, which reads back as 1.
int TChooseStyleDlg::Justification() const
{
    return LeftRadio->isChecked() ? -2 : RightRadio->isChecked() ? -1 : 1;
}
