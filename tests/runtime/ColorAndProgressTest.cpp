/*
 * Checks the palette grid, swatch picking and painting, the please-wait window and the date picker
 * against fixed expected values. Tests of blocking dialogs queue a callback with OnNextModal
 * first, then make the call that opens the dialog; the callback plays the user and ends it. Swatch
 * picking reads its colours through the global DialogHooks and writes to a small in-memory
 * document, so stored colour, change count and painted pixmap can be compared.
 */
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/ColorSwatch.h"
#include "runtime/dialogs/DatePicker.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/ProgressDlg.h"

#include "ModalHelper.h"

#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(PaletteTest, GridPointsMapToPaletteNumbers)
{
    // Cells repeat every 12 pixels, 8 to a row: (13, 13) is column 1, row 1, so 1 * 8 + 1 + 1 =
    // 10. Pixel 11 still counts to the cell before it, and points beyond the grid are held to the
    // last cell, 32.
    const std::tuple<int, int, int> cases[] = {
        {0, 0, 1},      {95, 46, 32}, {5, 5, 1},   {95, 5, 8},   {5, 40, 25},
        {200, 200, 32}, {13, 13, 10}, {11, 11, 1}, {12, 12, 10},
    };
    for (const auto &[x, y, id] : cases)
        EXPECT_EQ(PaletteCellAt(x, y), id) << x << "," << y;
}

TEST(PaletteTest, ClickOnTheGridChoosesAndCloses)
{
    TColorPaletteDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Color");
    // 8 columns of 12 give 96; 4 rows of 12 less the last gap line give 47.
    EXPECT_EQ(dlg.ColorGrid->size(), QSize(96, 47));
    dlg.show();
    // Column 40 / 12 = 3 and row 30 / 12 = 2 give number 2 * 8 + 3 + 1 = 20.
    dlg.ColorGridMouseUp(40, 30);
    EXPECT_EQ(dlg.fColorID, 4 + 16);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The grid is drawn as it shows: each cell in its palette colour inside a grey edge, white between.
TEST(PaletteTest, TheGridShowsEachPaletteColourInItsCell)
{
    TColorGrid grid;
    const QImage picture = grid.grab().toImage();
    ASSERT_EQ(picture.size(), QSize(96, 47));
    for (int index = 1; index <= 32; ++index) {
        // Numbers start at 1, hence index - 1: number 10 is column 1, row 1, with its centre at
        // (17, 17).
        const QPoint centre(((index - 1) % 8) * 12 + 5, ((index - 1) / 8) * 12 + 5);
        EXPECT_EQ(picture.pixelColor(centre), ToQColor(PaletteSystemColor(index))) << index;
        EXPECT_EQ(PaletteCellAt(centre.x(), centre.y()), index);
        // Five pixels up and left of the centre is the cell's corner, on the grey edge; six to the
        // right is the white gap line, still inside the picture at x = 95 for the last column.
        EXPECT_EQ(picture.pixelColor(centre - QPoint(5, 5)), QColor(Qt::gray)) << index;
        EXPECT_EQ(picture.pixelColor(centre + QPoint(6, 0)), QColor(Qt::white)) << index;
    }
}

class Doc : public SwatchColorTable {
public:
    // A slot never set reads as a default RGBColor and is not added to the map.
    RGBColor SwatchColor(int slot) const override { return colors.count(slot) ? colors.at(slot) : RGBColor{}; }
    void SetSwatchColor(int slot, const RGBColor &c) override { colors[slot] = c; }
    void BumpChangeCount() override { ++changes; }
    std::map<int, RGBColor> colors;
    int changes = 0;
};

TEST(SwatchTest, PickingStoresThePaletteColourAndAlwaysMarksTheDocument)
{
    // Only number 2 gets a colour of its own, so a wrong cell would show up as white. The low byte
    // is red: 0x000060 becomes 0x6000 in the 16-bit red channel.
    DialogHooks.paletteColor.Replace([](int i) -> SystemColor { return i == 2 ? 0x000060 : 0xFFFFFF; });
    Doc doc;
    doc.colors[5] = RGBColor{0xFF00, 0, 0};
    QLabel swatch;
    swatch.resize(10, 10);
    swatch.setProperty("tag", 5);

    // x = 13 falls in the second cell, number 2.
    OnNextModal([](QWidget *w) { qobject_cast<TColorPaletteDlg *>(w)->ColorGridMouseUp(13, 0); });
    PickSwatchColor(&swatch, doc);
    EXPECT_EQ(doc.colors[5], (RGBColor{0x6000, 0, 0}));
    EXPECT_EQ(doc.changes, 1);
    EXPECT_EQ(swatch.pixmap().toImage().pixelColor(2, 2), QColor(0x60, 0, 0));

    // A rejected dialog leaves the colour alone, yet the change count still goes up.
    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    PickSwatchColor(&swatch, doc);
    EXPECT_EQ(doc.colors[5], (RGBColor{0x6000, 0, 0}));
    EXPECT_EQ(doc.changes, 2);
    // The hooks are global, so the replaced palette would otherwise reach later tests.
    DialogHooks = DialogServices{};
}

TEST(SwatchTest, OnlySlotsOneToThirtyArePainted)
{
    // The slot number comes from each label's "tag" property; 0 and 31 lie just outside the range
    // and their labels keep a null pixmap.
    Doc doc;
    doc.colors[30] = RGBColor{0, 0xFF00, 0};
    QWidget form;
    auto *none = new QLabel(&form);
    none->setProperty("tag", 0);
    auto *over = new QLabel(&form);
    over->setProperty("tag", 31);
    auto *last = new QLabel(&form);
    last->setProperty("tag", 30);
    last->resize(4, 4);
    PaintColorSwatches(&form, doc);
    EXPECT_TRUE(none->pixmap().isNull());
    EXPECT_TRUE(over->pixmap().isNull());
    EXPECT_EQ(last->pixmap().toImage().pixelColor(1, 1), QColor(0, 0xFF, 0));
}

TEST(ProgressTest, PleaseWaitIsModelessOnTopAndCancelsOnlyWhenOffered)
{
    TProgressDlg *dlg = ShowPleaseWait();
    ASSERT_EQ(dlg, ProgressDlg);
    EXPECT_FALSE(dlg->isModal());
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg->ProgressLabel->text(), "Printing in progress.");
    dlg->SetLabel("Sorting Entries By Field");
    dlg->SetMessage("...Loading field values.");
    EXPECT_EQ(dlg->Memo->toPlainText(), "...Loading field values.");
    EXPECT_FALSE(dlg->CancelBtn->isVisible());
    // close() is refused here; ClosePleaseWait is what ends the window and sets the global
    // ProgressDlg back to null.
    dlg->close();
    EXPECT_TRUE(dlg->isVisible()); // only its owner ends it
    dlg->SetCancellable(true);
    dlg->CancelBtn->click();
    EXPECT_TRUE(dlg->Cancelled());
    ClosePleaseWait();
    EXPECT_EQ(ProgressDlg, nullptr);
}

TEST(DatePickerTest, RangeIsClampedAndPositioned)
{
    // The first year is raised to 1800 and a span of 0 years becomes 1, or 12 months. The position
    // counts months from the clamped first year, starting at 0: March 1800 is 2.
    const CalendarRange a = PickDateRange(1700, 0, 1800, 3);
    EXPECT_EQ(a.firstYear, 1800);
    EXPECT_EQ(a.months, 12);
    EXPECT_EQ(a.position, 2);
    // 500 years are cut to 400, or 4800 months; January 2010 is 10 * 12 + 0 = 120 months after
    // January 2000.
    const CalendarRange b = PickDateRange(2000, 500, 2010, 1);
    EXPECT_EQ(b.months, 4800);
    EXPECT_EQ(b.position, 120);
}

TEST(DatePickerTest, TodayGivesTheTimeADayClickTheDayCancelNothing)
{
    ResetRuntimeDialogOptions();
    QDateTime date(QDate(2001, 5, 6), QTime(10, 0));
    OnNextModal([](QWidget *w) { w->findChild<QPushButton *>("TodayBtn")->click(); });
    // One second of slack keeps the comparison from failing on a time rounded down; the starting
    // date in 2001 would fail it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(PickDate(2000, 10, date));
    EXPECT_GE(date, before);

    OnNextModal([](QWidget *w) { emit w->findChild<QCalendarWidget *>()->clicked(QDate(2002, 2, 3)); });
    EXPECT_TRUE(PickDate(2000, 10, date));
    EXPECT_EQ(date.date(), QDate(2002, 2, 3));

    // Cancel returns false and leaves the date chosen by the click before it.
    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_FALSE(PickDate(2000, 10, date));
    EXPECT_EQ(date.date(), QDate(2002, 2, 3));
}

} // namespace
