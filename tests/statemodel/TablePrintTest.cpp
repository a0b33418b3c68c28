// Printing state tables: the column and row bands of a table too large for a page, the page
// footers that count them, the one-page scaling of wide and tall tables, a column wider than the
// page, and a real print job into a PDF file.

#include "StateModelTestSupport.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/Printing.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <memory>

using namespace statemodeltest;

namespace tableprinttest {

class TablePrintTest : public StateModelFixture {
protected:
    // A table of `columns` columns of 100 pixels and `rows` rows of 16, printed in bands.
    void makeTable(int columns, int rows)
    {
        make();
        doc->ResizeStateTable(CellKey(std::int16_t(rows), std::int16_t(columns)), CellKey(10, 5));
        doc->CurrentTable().ScaleTable = false;
    }
};

TEST_F(TablePrintTest, BandsHoldWhatFitsAndAtLeastOneColumn)
{
    using Bands = std::vector<std::pair<std::int32_t, std::int32_t>>;
    const std::vector<std::int16_t> thirty(30, 100);
    EXPECT_EQ(TablePageBands(thirty, 0, 1, 1, 850), (Bands{{1, 8}, {9, 16}, {17, 24}, {25, 30}}));
    EXPECT_EQ(TablePageBands(thirty, 0, 1, 1, 800), (Bands{{1, 8}, {9, 16}, {17, 24}, {25, 30}}));
    EXPECT_EQ(TablePageBands(thirty, 50, 2, 1, 850),
              (Bands{{1, 4}, {5, 8}, {9, 12}, {13, 16}, {17, 20}, {21, 24}, {25, 28}, {29, 30}}));
    // A column wider than the page is a band of its own, and the bands end.
    EXPECT_EQ(TablePageBands({100, 2000, 100}, 0, 1, 1, 500), (Bands{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(TablePageBands({}, 0, 1, 1, 500), Bands{});
}

TEST_F(TablePrintTest, PagesGoBandRowByBandRowWithCountedFooters)
{
    makeTable(30, 60);
    TCellsView view(*doc);
    // 72 dots per inch: the table's pixels print one to one; 8 columns fit 850, 37 rows 598.
    const std::vector<TablePrintPage> pages = view.PlanPrintPages(850, 624, 72);
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_EQ(pages[0].cells, (SRect{1, 1, 8, 37}));
    EXPECT_EQ(pages[3].cells, (SRect{25, 1, 30, 37}));
    EXPECT_EQ(pages[4].cells, (SRect{1, 38, 8, 60}));
    EXPECT_EQ(pages[7].cells, (SRect{25, 38, 30, 60}));
    EXPECT_EQ(pages[0].footer, "TABLE:untitled Page 1 of 8");
    EXPECT_EQ(pages[7].footer, "TABLE:untitled Page 8 of 8");
    EXPECT_EQ(pages[0].scaleNum, 72);
    EXPECT_EQ(pages[0].scaleDen, 72);
}

// The table's title names the file with the letters of its name (the file name's UTF-8 bytes were
// once read as Windows-1252: "TABLE:Ð¡Ñ‚Ð°Ð½").
TEST_F(TablePrintTest, TheTableTitleShowsAFileNameBeyondWindows1252)
{
    make();
    const QString names[] = {QStringLiteral("Стан Ελλάδα.STD"), QStringLiteral("状态.STD"), QStringLiteral("😀.STD"),
                             QStringLiteral("Größe.STD")};
    for (const QString &name : names) {
        doc->fFilename = platform::FilePath::fromQString(QStringLiteral("/tmp/") + name);
        EXPECT_EQ(platform::fromCp1252(doc->GetTableTitle()), QStringLiteral("TABLE:") + name);
    }
}

TEST_F(TablePrintTest, ScaledTablesFitOnePageByTheirTighterSide)
{
    makeTable(30, 4);
    doc->CurrentTable().ScaleTable = true;
    TCellsView view(*doc);
    // Wide and short: 3000 by 64 pixels on a page of 600 by 1200 is scaled by the width.
    std::vector<TablePrintPage> pages = view.PlanPrintPages(600, 1200, 300);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].cells, (SRect{1, 1, 30, 4}));
    EXPECT_EQ(pages[0].scaleNum, 600);
    EXPECT_EQ(pages[0].scaleDen, 3000);
    EXPECT_EQ(pages[0].footer, "TABLE:untitled");

    // Tall and narrow: 200 by 3200 pixels is scaled by 11/12 of the page height.
    makeTable(2, 200);
    doc->CurrentTable().ScaleTable = true;
    TCellsView tall(*doc);
    pages = tall.PlanPrintPages(600, 1200, 300);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].scaleNum, 1100);
    EXPECT_EQ(pages[0].scaleDen, 3200);
}

TEST_F(TablePrintTest, PrintingWritesEveryPageOfTheJob)
{
    makeTable(12, 30);
    doc->CurrentTable().Title = "Printed";
    put(2, 1, "Motor", "Motor|on");
    TCellsView view(*doc);
    const std::unique_ptr<platform::Printer> madePrinter = platform::makePrinter(platform::Printer::HighResolution);
    ASSERT_NE(madePrinter, nullptr) << platform::printingModuleError().toStdString();
    platform::Printer &printer = *madePrinter;
    printer.setOutputFormat(platform::Printer::PdfFormat);
    const QString file = QString::fromStdString(path("table.pdf"));
    printer.setOutputFileName(file);
    printer.setPageOrientation(QPageLayout::Portrait);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const std::size_t planned = view.PlanPrintPages(page.width(), page.height(), printer.resolution()).size();
    EXPECT_GT(planned, 1u);
    ASSERT_TRUE(view.PrintOn(printer, nullptr));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_EQ(std::size_t(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page ")
                          + data.count("/Type /Page/")),
              planned);
}

} // namespace tableprinttest
