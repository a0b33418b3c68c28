/*
 * Lets the user choose the page size for diagrams and edit three custom sizes, all held in
 * AppOptions. The constructor builds the widgets and ends with FormCreate, which fills them from
 * the options; OK runs accept, which has OKBtnClick write them back before the dialog closes.
 * TakePaperPixels checks each figure and reports a bad one through the shared LastError, which
 * OKBtnClick clears first and shows at the end.
 */
#include "app/printing/TPaperSizeDlg.h"

#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Both limits are themselves allowed, and the upper one fits the four characters a pixel box
// takes.
constexpr int kSmallestPage = 250;
constexpr int kLargestPage = 6000;

QLineEdit *edit(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TPaperSizeDlg::TPaperSizeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PaperSizeDlg"));
    setWindowTitle(QStringLiteral("Paper Size"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Different printers, platforms or drivers use different printable areas on paper."),
                   this));
    layout->addWidget(
        new QLabel(QStringLiteral("To compensate for differences, designate a custom paper size."), this));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Printer Name"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pixels in Width"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pixels in Length"), this), 0, 3);
    // Row 0 holds the headings, so button i sits in row i + 1. The button's index is also the
    // number stored as SelectedPrinter.
    for (int i = 0; i < 5; ++i) {
        RadioButtons[std::size_t(i)] = new QRadioButton(this);
        RadioButtons[std::size_t(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i));
        grid->addWidget(RadioButtons[std::size_t(i)], i + 1, 0);
    }
    grid->addWidget(new QLabel(QStringLiteral("8 1/2\" by 11\""), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("577"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("757"), this), 1, 3);
    // Custom size i belongs to button i + 1 in row i + 2: PrinterNames[0] stands beside
    // RadioButton1 and is kept in PaperSize[0].
    for (int i = 0; i < 3; ++i) {
        PrinterNames[std::size_t(i)] = edit(this, QStringLiteral("PrinterName%1").arg(i + 1), 40);
        XPixels[std::size_t(i)] = edit(this, QStringLiteral("XPixels%1").arg(i + 1), 4);
        YPixels[std::size_t(i)] = edit(this, QStringLiteral("YPixels%1").arg(i + 1), 4);
        grid->addWidget(PrinterNames[std::size_t(i)], i + 2, 1);
        grid->addWidget(XPixels[std::size_t(i)], i + 2, 2);
        grid->addWidget(YPixels[std::size_t(i)], i + 2, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Use Paper Size From Print Setup Dialog"), this), 5, 1);
    XPixels4 = new QLabel(this);
    XPixels4->setObjectName(QStringLiteral("XPixels4"));
    YPixels4 = new QLabel(this);
    YPixels4->setObjectName(QStringLiteral("YPixels4"));
    grid->addWidget(XPixels4, 5, 2);
    grid->addWidget(YPixels4, 5, 3);
    layout->addLayout(grid);

    // Radio buttons exclude each other among children of one parent. The group box as parent keeps
    // this pair apart from the five size buttons, which are children of the dialog.
    auto *apply = new QGroupBox(QStringLiteral("Apply To"), this);
    auto *applyLayout = new QHBoxLayout(apply);
    ActiveDocumentRadio = new QRadioButton(QStringLiteral("Active Document"), apply);
    ActiveDocumentRadio->setObjectName(QStringLiteral("ActiveDocumentRadio"));
    AllDocumentsRadio = new QRadioButton(QStringLiteral("All Documents"), apply);
    AllDocumentsRadio->setObjectName(QStringLiteral("AllDocumentsRadio"));
    applyLayout->addWidget(ActiveDocumentRadio);
    applyLayout->addWidget(AllDocumentsRadio);
    layout->addWidget(apply);
    AddOkCancelButtons(this, layout);
    // Comes last because it writes into the widgets made above.
    FormCreate();
}

void TPaperSizeDlg::FormCreate()
{
    // Without options the boxes stay empty and no button is checked.
    if (!AppOptions)
        return;
    const AppOptionsRecType &o = *AppOptions;
    // A stored number outside the five buttons is brought to the nearest one, so 7 checks
    // RadioButton4 and -1 checks RadioButton0.
    RadioButtons[std::size_t(std::clamp<int>(o.SelectedPrinter, 0, 4))]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        PrinterNames[std::size_t(i)]->setText(platform::fromCp1252(o.PaperSize[std::size_t(i)].PrinterName));
        XPixels[std::size_t(i)]->setText(QString::number(o.PaperSize[std::size_t(i)].XPixels));
        YPixels[std::size_t(i)]->setText(QString::number(o.PaperSize[std::size_t(i)].YPixels));
    }
    // Refreshes the printer's page, PaperSize[3], and so must run before the two labels below read
    // it. This happens as the dialog is built, so a later Cancel does not undo it.
    PrinterSetupPaperSize();
    XPixels4->setText(QString::number(o.PaperSize[3].XPixels));
    YPixels4->setText(QString::number(o.PaperSize[3].YPixels));
    AllDocumentsRadio->setChecked(o.ApplyPaperSizeToAll);
    ActiveDocumentRadio->setChecked(!o.ApplyPaperSizeToAll);
}

std::int16_t TPaperSizeDlg::TakePaperPixels(const QString &text, std::int16_t old)
{
    const QString trimmed = text.trimmed();
    std::int16_t value = 0;
    // The test for empty text is needed because all_of is true for an empty range. Signs, points
    // and inner blanks fail here, while blanks around the figure were trimmed off.
    const bool digitsOnly = !trimmed.isEmpty()
                            && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    // The range is tested only once the text has parsed, so a number too big for 16 bits never
    // reaches it. " 800 " gives 800; "249" and "6001" fall through to the old value.
    if (digitsOnly && ParseSmallInt(platform::toCp1252(trimmed), value) && value >= kSmallestPage
        && value <= kLargestPage)
        return value;
    // Only recorded here, so the caller can go on with its other figures before a message appears.
    LastError = 2588;
    return old;
}

void TPaperSizeDlg::accept()
{
    // Stored before the dialog closes with OK, whatever the figures held.
    OKBtnClick();
    QDialog::accept();
}

void TPaperSizeDlg::OKBtnClick()
{
    if (!AppOptions)
        return;
    AppOptionsRecType &o = *AppOptions;
    // Cleared so that the test at the end sees only what the figures below have set.
    LastError = 0;
    // If no button is checked, the stored choice stays as it was.
    for (int i = 0; i < 5; ++i) {
        if (RadioButtons[std::size_t(i)]->isChecked())
            o.SelectedPrinter = std::int16_t(i);
    }
    for (int i = 0; i < 3; ++i) {
        PaperSizeType &size = o.PaperSize[std::size_t(i)];
        size.PrinterName = platform::toCp1252(PrinterNames[std::size_t(i)]->text());
        // Width and length are judged separately: with 800 by 900 stored, entering 700 by 99
        // leaves 700 by 900.
        size.XPixels = TakePaperPixels(XPixels[std::size_t(i)]->text(), size.XPixels);
        size.YPixels = TakePaperPixels(YPixels[std::size_t(i)]->text(), size.YPixels);
    }
    o.ApplyPaperSizeToAll = AllDocumentsRadio->isChecked();
    // One message covers however many figures were refused. The reset keeps the number from being
    // taken for a later error.
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}
