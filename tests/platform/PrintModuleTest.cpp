/*
 * Drives the loadable print module through the printer interface. The first test sets up a
 * printer, reads the settings back, draws two pages into a PDF and inspects the bytes. The second
 * points the module search at an empty folder, expects a null printer with an explanation, then
 * restores the search so that a printer can be made again.
 */
#include "platform/Printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

// The print module is loaded on first use, from this build's modules folder; its printer writes a
// PDF file page by page, with the page set-up it was given.
TEST(PrintModule, TheModuleLoadsWhenFirstNeededAndItsPrinterWritesPages)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
    {
        // Printer and painter live in this inner scope, so both are gone before the PDF is read
        // back.
        const std::unique_ptr<platform::Printer> printer = platform::makePrinter(platform::Printer::HighResolution);
        ASSERT_NE(printer, nullptr) << platform::printingModuleError().toStdString();
        EXPECT_TRUE(platform::printingModuleError().isEmpty());
        printer->setOutputFormat(platform::Printer::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setResolution(300);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageOrientation(QPageLayout::Landscape);
        printer->setPrintRange(platform::Printer::PageRange);
        printer->setFromTo(2, 3);
        EXPECT_EQ(printer->outputFormat(), platform::Printer::PdfFormat);
        EXPECT_EQ(printer->outputFileName(), pdf);
        EXPECT_EQ(printer->resolution(), 300);
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer->printRange(), platform::Printer::PageRange);
        EXPECT_EQ(printer->fromPage(), 2);
        EXPECT_EQ(printer->toPage(), 3);
        // Letter is 8.5 by 11 inches, so at 300 dots per inch a landscape sheet is 3300 by 2550
        // before margins. Width above height shows that the orientation reached the pixel layout.
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        EXPECT_GT(page.width(), page.height());

        QPainter painter;
        // Beginning to paint opens the first page, so the single newPage() below makes two pages
        // in all.
        ASSERT_TRUE(painter.begin(printer->device()));
        painter.drawText(100, 100, QStringLiteral("first"));
        EXPECT_TRUE(printer->newPage());
        painter.drawText(100, 100, QStringLiteral("second"));
        EXPECT_TRUE(painter.end());
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    const QString text = QString::fromLatin1(bytes);
    // The character after "Page" must not be an s, because the PDF page tree has the type "/Pages"
    // and would otherwise be counted as a third match.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2) << "two pages";
}

// A folder without the module: no printer is made, and the error names the module and the folder.
TEST(PrintModule, AMissingModuleMakesNoPrinterAndSaysWhy)
{
    QTemporaryDir empty;
    // The folder stays set after this test ends, so it has to be reset below; later tests in the
    // same process would otherwise find no module.
    platform::setPrintingModuleFolder(empty.path());
    EXPECT_EQ(platform::makePrinter(), nullptr);
    const QString error = platform::printingModuleError();
    EXPECT_TRUE(error.contains(QStringLiteral("print module (qv_print)"))) << error.toStdString();
    EXPECT_TRUE(error.contains(empty.path())) << error.toStdString();

    platform::setPrintingModuleFolder({});
    EXPECT_NE(platform::makePrinter(), nullptr) << platform::printingModuleError().toStdString();
    // A successful load must also clear the error left by the failed one.
    EXPECT_TRUE(platform::printingModuleError().isEmpty());
}
