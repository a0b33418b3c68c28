/*
 * Builds two palettes of tool buttons from constant tables and runs them as modal dialogs that
 * yield a command number. One template fills both: a click stores the button's number in the
 * dialog and accepts it. The Ask functions then read that number after exec returns, and carrying
 * out the command is left to their caller.
 */
#include "diagram/dialogs/TAlignForm.h"

#include "runtime/dialogs/DialogForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

struct PaletteButton {
    const char *name;
    const char *hint;
    CommandNumber number;
    const char *glyph; // the button's picture: a few characters that suggest the operation
};

// The order here sets both the place in the grid and the index in the dialog's Buttons. With four
// columns the first four entries form the top row.
constexpr PaletteButton kAlignButtons[] = {
    {"AlignTop", "Align Top", 2010, "\u2594"},
    {"AlignLeft", "Align Left", 2011, "\u258F"},
    {"AlignVertical", "Align Vertical", 2012, "\u2015"},
    {"AlignHorizontal", "Align Horizontal", 2013, "\u2502"},
    {"AlignBottom", "Align Bottom", 2014, "\u2581"},
    {"AlignRight", "Align Right", 2015, "\u2595"},
    {"DistributeHorizontal", "Distribute Horizontal", 2016, "\u2194"},
    {"DistributeVertical", "Distribute Vertical", 2017, "\u2195"},
};

// Widths come first and heights second, so that with three columns each group fills one row beside
// its "Width:" or "Height:" label.
constexpr PaletteButton kSizeButtons[] = {
    {"SmallWidth", "Smallest Width", 2020, "\u25AB"},   {"MediumWidth", "Average Width", 2021, "\u25AD"},
    {"LargeWidth", "Largest Width", 2022, "\u25AC"},    {"SmallHeight", "Smallest Height", 2023, "\u25AB"},
    {"MediumHeight", "Average Height", 2024, "\u25AF"}, {"LargeHeight", "Largest Height", 2025, "\u25AE"},
};

// A template because the two dialogs share no base class declaring fCommandNumber and Buttons. N
// is deduced from the table, so adding an entry needs no separate count.
template <class Dialog, std::size_t N>
void addButtons(Dialog &dialog, QGridLayout &grid, const PaletteButton (&buttons)[N], int columns, int firstRow)
{
    int index = 0;
    for (const PaletteButton &spec : buttons) {
        // Created without a parent; the dialog takes ownership once the grid is added to its
        // layout.
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setToolTip(QString::fromLatin1(spec.hint));
        // Read as UTF-8, so the glyph literals must be compiled with a UTF-8 execution character
        // set.
        button->setText(QString::fromUtf8(spec.glyph));
        button->setProperty("tag", static_cast<int>(spec.number));
        const CommandNumber number = spec.number;
        QObject::connect(button, &QToolButton::clicked, &dialog, [&dialog, number] {
            // Must be set before accept, since the Ask functions return whatever is stored once
            // exec ends.
            dialog.fCommandNumber = number;
            dialog.accept();
        });
        // Fills row by row: with 4 columns, index 5 (AlignRight) lands in row 1, column 1 counted
        // from firstRow.
        grid.addWidget(button, firstRow + index / columns, index % columns);
        dialog.Buttons.push_back(button);
        ++index;
    }
}

QPushButton *addCancel(QDialog &dialog, QVBoxLayout &layout)
{
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Enter therefore closes the palette without choosing an operation.
    cancel->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout.addWidget(cancel);
    return cancel;
}

} // namespace

TAlignForm::TAlignForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AlignForm"));
    setWindowTitle(QStringLiteral("Alignment"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    addButtons(*this, *grid, kAlignButtons, 4, 0);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Alignment doesn't apply to")));
    layout->addWidget(new QLabel(QStringLiteral("connection lines or couples")));
    CancelBtn = addCancel(*this, *layout);
}

TObjectSizeDlg::TObjectSizeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ObjectSizeDlg"));
    setWindowTitle(QStringLiteral("Object Size"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Width:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Height:")), 1, 0);
    auto *buttons = new QGridLayout;
    addButtons(*this, *buttons, kSizeButtons, 3, 0);
    // Spans both label rows, so the two rows of buttons line up with the two labels.
    grid->addLayout(buttons, 0, 1, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Applies to Sizable Nodes and Captions")));
    CancelBtn = addCancel(*this, *layout);
}

// The result of exec can be ignored: the number starts at 0 and only a palette button changes it,
// so Cancel, Escape and closing the window all give 0.
CommandNumber AskAlignment()
{
    TAlignForm *raw = nullptr;
    std::unique_ptr<TAlignForm> dlg(CreateDialogForm(raw));
    dlg->exec();
    return dlg->fCommandNumber;
}

CommandNumber AskObjectSize()
{
    TObjectSizeDlg *raw = nullptr;
    // Owned here because the number is read from the dialog after it has closed; it is destroyed
    // on return.
    std::unique_ptr<TObjectSizeDlg> dlg(CreateDialogForm(raw));
    dlg->exec();
    return dlg->fCommandNumber;
}
