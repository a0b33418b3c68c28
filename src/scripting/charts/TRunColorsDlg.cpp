#include "scripting/charts/TRunColorsDlg.h"

#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/charts/ChartDefinition.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TRunColorsDlg::TRunColorsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RunColorsDlg"));
    setWindowTitle(QStringLiteral("Run Colors"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int run = 1; run <= 15; ++run) {
        auto *button = new QPushButton(QStringLiteral("Run %1").arg(run));
        button->setObjectName(QStringLiteral("Run%1Btn").arg(run));
        button->setAutoDefault(false);
        button->setProperty("run", run);
        connect(button, &QPushButton::clicked, this, [this, run] { RunColorBtnClick(run); });
        grid->addWidget(button, (run - 1) % 5, (run - 1) / 5);
        RunColorBtns[std::size_t(run - 1)] = button;
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TRunColorsDlg::showRun(int run)
{
    const QColor colour = ToQColor(PaletteSystemColor(RunColorField(fNewColors, run + 1)));
    const QColor text = colour.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white);
    RunColorBtns[std::size_t(run - 1)]->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;").arg(colour.name(), text.name()));
}

void TRunColorsDlg::Init(const std::string &colors)
{
    fColors = colors;
    fNewColors = CompleteRunColors(colors);
    for (int run = 1; run <= 15; ++run)
        showRun(run);
}

void TRunColorsDlg::SetRunColor(int run, int index)
{
    if (run < 1 || run > 15)
        return;
    fNewColors = SetRunColorField(fNewColors, run + 1, index);
    showRun(run);
}

void TRunColorsDlg::RunColorBtnClick(int run)
{
    TColorPaletteDlg *created = nullptr;
    std::unique_ptr<TColorPaletteDlg> dialog(CreateDialogForm(created, this));
    dialog->fColorID = RunColorField(fNewColors, run + 1);
    if (dialog->exec() == QDialog::Accepted)
        SetRunColor(run, dialog->fColorID);
}

void TRunColorsDlg::OKBtnClick()
{
    fColors = fNewColors;
    accept();
}
