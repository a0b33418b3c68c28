/*
 * Tests how paper sizes are typed, worked out and stored, and how the print project dialog turns
 * its checked lines into print jobs. The fixture answers the print dialog with a handler that
 * sends each job to a numbered PDF in a temporary folder. Fake diagram hooks then draw on the
 * printer, and the tests judge by the counted dialogs and jobs, the printed item names and the
 * pages in the PDFs. The documents have to be open before the project dialog's Init, which fills
 * its list from them. AppOptions, the print hooks and the shared printer are global, so SetUp sets
 * them again for each test.
 */
#include "AppTestSupport.h"
#include "platform/Printing.h"

#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/printing/TPaperSizeDlg.h"
#include "app/printing/TPrintProjectDlg.h"
#include "app/services/PrintServices.h"
#include "runtime/draw/DrawingState.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {

// Counts the page objects in the raw PDF text. The last part of the pattern skips /Type /Pages,
// the node that holds the page tree. Latin-1 maps each byte to one character, so binary data does
// no harm. A file that cannot be opened gives -1, which no correct page count can equal.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class PrintingTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        AppOptions.reset();
        CreateAppOptions();
        SetFactoryDefaults();
        PrintHooks = PrintServices{};
        SharedPrinter().setOutputFormat(platform::Printer::PdfFormat);
        SharedPrinter().setResolution(600);
        // Takes the place of the print dialog: it picks the next file name and returns the answer,
        // where false acts as Cancel. Both counters rise even for a cancelled dialog.
        SetPrintDialogHandler([this](platform::Printer &printer) {
            ++dialogs;
            printer.setOutputFormat(platform::Printer::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("job%1.pdf").arg(++jobs)));
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it must not outlive it.
        SetPrintDialogHandler(nullptr);
        PrintHooks = PrintServices{};
        FrameFixture::TearDown();
    }

    // Two open diagram documents; each diagram prints one page, or two when its name says so.
    void openDiagrams()
    {
        apptest::OpenWindow(*frame, "MDFD", &log)->fDocument->fFilename = platform::FilePath::fromFileSystem(
            "/p/Flows.dfd");
        apptest::OpenWindow(*frame, "MSTD", &log)->fDocument->fFilename = platform::FilePath::fromFileSystem(
            "/p/States.std");
        // Both kinds of document offer two items, one of them in the Bank namespace, which makes
        // four lines in the list.
        apptest::Diagram.ListPrintableItems.Replace([](TDocument &d) {
            if (d.itsFileType == "MDFD")
                return std::vector<PrintableItem>{{"Context", "DFD"}, {"Bank:Deposit", "DFD"}};
            return std::vector<PrintableItem>{{"Bank:Main two pages", "STD"}, {"Events", "Event List", true}};
        });
        // Prints one item in one of three ways: into a merged job that is already open, after a
        // print dialog, or straight to the next file. Only the last two start a job of their own.
        apptest::Diagram.PrintItem.Replace(
            [this](TDocument &, const PrintableItem &item, bool showDialog, MergedPrintJob *merged) {
                const int pages = item.name.find("two pages") != std::string::npos ? 2 : 1;
                printedItems.push_back(item.name);
                auto draw = [&](platform::Printer &printer, QPainter &painter) {
                    for (int p = 0; p < pages; ++p) {
                        // The painter already starts on a fresh page, so a new one is needed only
                        // between pages.
                        if (p > 0)
                            printer.newPage();
                        painter.drawText(100, 100, QString::fromStdString(item.name));
                    }
                };
                if (merged) {
                    draw(*merged->printer, *merged->painter);
                    return;
                }
                platform::Printer &printer = SharedPrinter();
                if (showDialog) {
                    if (!RunPrintDialog(printer))
                        return;
                } else {
                    printer.setOutputFileName(dir.filePath(QStringLiteral("job%1.pdf").arg(++jobs)));
                }
                // The painter is made after the file name is set, because starting it begins the
                // output. Its end of life at the close of this function completes the PDF, so the
                // file can be counted afterwards.
                QPainter painter(printer.device());
                draw(printer, painter);
            });
    }

    QTemporaryDir dir;
    int dialogs = 0;
    int jobs = 0;
    bool answer = true;
    std::vector<std::string> printedItems;
};

} // namespace

TEST(PaperSize, PixelFiguresMustLieWithinTheLimits)
{
    // Both limits, 250 and 6000, are allowed. A refused text gives back the fallback, here 7, and
    // blanks around a number are ignored.
    struct {
        const char *text;
        std::int16_t result;
        bool refused;
    } cases[] = {{"250", 250, false}, {"6000", 6000, false}, {"249", 7, true}, {"6001", 7, true},
                 {"abc", 7, true},    {"-300", 7, true},     {"", 7, true},    {" 800 ", 800, false}};
    for (const auto &c : cases) {
        // Cleared for each case so that an accepted text is not charged with the error of the one
        // before.
        LastError = 0;
        EXPECT_EQ(TPaperSizeDlg::TakePaperPixels(c.text, 7), c.result) << c.text;
        EXPECT_EQ(LastError, c.refused ? 2588 : 0) << c.text;
    }
    LastError = 0;
}

TEST_F(PrintingTest, PaperSizeDialogKeepsTheGoodFiguresAndRefusesTheBad)
{
    apptest::BoxRecorder boxes;
    AppOptions->PaperSize[0] = {"Old", 500, 700};
    TPaperSizeDlg dlg;
    dlg.RadioButtons[1]->setChecked(true);
    dlg.PrinterNames[0]->setText("Laser");
    // One too many, so this figure is refused and the old 500 stays, while the name and the 800 of
    // the same row are still stored.
    dlg.XPixels[0]->setText("6001");
    dlg.YPixels[0]->setText("800");
    dlg.XPixels[1]->setText("250");
    dlg.YPixels[1]->setText("6000");
    dlg.AllDocumentsRadio->setChecked(true);
    dlg.accept();
    const auto &sizes = AppOptions->PaperSize;
    EXPECT_EQ(sizes[0].PrinterName, "Laser");
    EXPECT_EQ(sizes[0].XPixels, 500);
    EXPECT_EQ(sizes[0].YPixels, 800);
    EXPECT_EQ(sizes[1].XPixels, 250);
    EXPECT_EQ(sizes[1].YPixels, 6000);
    EXPECT_EQ(AppOptions->SelectedPrinter, 1);
    EXPECT_TRUE(AppOptions->ApplyPaperSizeToAll);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("INVALID PAGE SIZE"), std::string::npos);
    // A bad figure brings up one message but does not keep the dialog open.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PrintingTest, PrinterPageGivesScalesAndAnUprightPage)
{
    const std::unique_ptr<platform::Printer> madePrinter = platform::makePrinter(platform::Printer::HighResolution);
    ASSERT_NE(madePrinter, nullptr) << platform::printingModuleError().toStdString();
    platform::Printer &printer = *madePrinter;
    printer.setOutputFormat(platform::Printer::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    PrinterSetupPaperSize(printer);
    EXPECT_EQ(PrintScaleX, 8);
    EXPECT_EQ(PrintScaleY, 8);
    // Entry 3 is the one that PrinterSetupPaperSize fills from the printer.
    const PaperSizeType portrait = AppOptions->PaperSize[3];
    EXPECT_GT(portrait.YPixels, portrait.XPixels);
    // Letter is 612 points wide: 612 * 600 / 72 = 5100 dots, and divided by the scale of 8 that is
    // 637. The tolerance of 80 leaves room for the margins.
    EXPECT_NEAR(portrait.XPixels, 612 * 600 / 72 / 8 - 0, 80); // letter width less the margins

    printer.setPageOrientation(QPageLayout::Landscape);
    PrinterSetupPaperSize(printer);
    // Turning the page must not swap the stored figures; they describe the upright page in both
    // cases.
    EXPECT_EQ(AppOptions->PaperSize[3].XPixels, portrait.XPixels);
    EXPECT_EQ(AppOptions->PaperSize[3].YPixels, portrait.YPixels);
}

TEST_F(PrintingTest, ApplyingToTheActiveDocumentOnlyRefreshesTheEntryWithoutADiagram)
{
    int setups = 0;
    apptest::Diagram.SetupPrinterPage.Replace([&](TDocument &) { ++setups; });
    apptest::OpenWindow(*frame, "TEXT", &log);
    // Zeroed so that a width above 0 proves the entry was worked out again.
    AppOptions->PaperSize[3] = {};
    AppOptions->ApplyPaperSizeToAll = false;
    ApplyPaperSize();
    EXPECT_EQ(setups, 0);
    EXPECT_GT(AppOptions->PaperSize[3].XPixels, 0);

    apptest::OpenWindow(*frame, "MDFD", &log);
    apptest::OpenWindow(*frame, "MERD", &log);
    AppOptions->ApplyPaperSizeToAll = true;
    ApplyPaperSize();
    // Three windows are open now, but the text window has no diagram page to set up, so two calls
    // are right.
    EXPECT_EQ(setups, 2);
}

TEST_F(PrintingTest, ListFollowsTheNamespace)
{
    openDiagrams();
    PrintHooks.DictionaryNamespaces.Replace([] { return std::vector<std::string>{"Bank"}; });
    // The remembered namespace is no longer in the dictionary, so the dialog has to fall back to
    // showing all of them.
    PrintHooks.PrintNamespace.Replace([] { return std::string("Gone"); });
    PrintHooks.SetPrintNamespace.Replace([](const std::string &) {});
    TPrintProjectDlg dlg;
    dlg.Init();
    EXPECT_EQ(dlg.NamespaceComboBox->currentText(), "All Namespaces");
    EXPECT_EQ(dlg.DiagramListBox->count(), 4);
    // The States document comes first although it was opened last.
    EXPECT_EQ(dlg.DiagramListBox->item(0)->text(), "States.std | Bank:Main two pages | STD");

    dlg.NamespaceComboBox->setCurrentText("Bank");
    // Of the four items only Bank:Main two pages and Bank:Deposit carry the prefix; Context and
    // Events drop out.
    ASSERT_EQ(dlg.DiagramListBox->count(), 2);
    EXPECT_EQ(dlg.DiagramListBox->item(1)->text(), "Flows.dfd | Bank:Deposit | DFD");
}

TEST_F(PrintingTest, SelectAllButtonsNeedLinesToCheck)
{
    {
        TPrintProjectDlg empty;
        empty.Init();
        EXPECT_FALSE(empty.SelectAllBtn->isEnabled());
        EXPECT_FALSE(empty.DeselectAllBtn->isEnabled());
    }
    openDiagrams();
    TPrintProjectDlg dlg;
    dlg.Init();
    ASSERT_GT(dlg.DiagramListBox->count(), 0);
    for (const auto &[button, state] :
         {std::pair{dlg.SelectAllBtn, Qt::Checked}, std::pair{dlg.DeselectAllBtn, Qt::Unchecked}}) {
        ASSERT_TRUE(button->isEnabled());
        button->click();
        for (int i = 0; i < dlg.DiagramListBox->count(); ++i)
            EXPECT_EQ(dlg.DiagramListBox->item(i)->checkState(), state);
    }
}

TEST_F(PrintingTest, PrintModesGiveTheirJobsAndPages)
{
    openDiagrams();
    // Three lines are printed in each mode. None asks nothing, Once asks for the first only,
    // EachDiagram asks three times, and each of these makes three files. MergedJob asks once and
    // makes one file.
    struct Mode {
        QRadioButton *TPrintProjectDlg::*radio;
        int dialogs, jobs;
    } modes[] = {
        {&TPrintProjectDlg::NoneRadio, 0, 3},
        {&TPrintProjectDlg::OnceRadio, 1, 3},
        {&TPrintProjectDlg::EachDiagramRadio, 3, 3},
        {&TPrintProjectDlg::MergedJobRadio, 1, 1},
    };
    for (const Mode &mode : modes) {
        // Starting again from 0 makes each mode write job1.pdf anew, which is the file counted at
        // the end.
        dialogs = jobs = 0;
        printedItems.clear();
        TPrintProjectDlg dlg;
        dlg.Init();
        dlg.SelectAll(true);
        dlg.DiagramListBox->item(2)->setCheckState(Qt::Unchecked); // Flows.dfd | Context
        (dlg.*mode.radio)->setChecked(true);
        dlg.OKBtnClick();
        EXPECT_EQ(dialogs, mode.dialogs);
        EXPECT_EQ(jobs, mode.jobs);
        EXPECT_EQ(printedItems, (std::vector<std::string>{"Bank:Main two pages", "Events", "Bank:Deposit"}));
        // The merged file holds 2 + 1 + 1 = 4 pages. Otherwise the first file has the two pages
        // and the second has one, together 3.
        if (mode.jobs == 1)
            EXPECT_EQ(pdfPages(dir.filePath("job1.pdf")), 4); // two pages, then one each
        else
            EXPECT_EQ(pdfPages(dir.filePath("job1.pdf")) + pdfPages(dir.filePath("job2.pdf")), 3);
    }
}

TEST_F(PrintingTest, CancellingAMergedJobPrintsNothing)
{
    openDiagrams();
    answer = false;
    TPrintProjectDlg dlg;
    dlg.Init();
    dlg.SelectAll(true);
    // A merged job asks once, before the first item, so a cancelled dialog stops all the lines.
    dlg.MergedJobRadio->setChecked(true);
    dlg.OKBtnClick();
    EXPECT_TRUE(printedItems.empty());

    // A line whose document has closed prints nothing.
    answer = true;
    TPrintProjectDlg stale;
    stale.Init();
    stale.DiagramListBox->addItem("Closed.dfd | Context | DFD");
    // This is the only line the test checks, so the result also relies on the lines from Init
    // starting unchecked.
    stale.DiagramListBox->item(stale.DiagramListBox->count() - 1)->setCheckState(Qt::Checked);
    stale.OKBtnClick();
    EXPECT_TRUE(printedItems.empty());
}

// Without the print module a printer is a stand-in: nothing is valid or painted, and its dialogs say
// why nothing prints instead of opening.
TEST_F(PrintingTest, WithoutThePrintModuleTheDialogsSayWhyNothingPrints)
{
    QTemporaryDir empty;
    // An empty folder makes the module impossible to find. The folder is set back right after the
    // printer is made, so that later printers load as usual.
    platform::setPrintingModuleFolder(empty.path());
    const std::unique_ptr<platform::Printer> printer = MakePrinterOrStandIn(platform::Printer::HighResolution);
    platform::setPrintingModuleFolder({});
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(printer->isValid());
    EXPECT_EQ(printer->device(), nullptr);

    // The fixture's handler would answer in place of the real dialog code, and the message would
    // never appear.
    const PrinterDialogHandler previous = SetPrintDialogHandler(nullptr);
    const PrinterDialogHandler previousSetup = SetPageSetupDialogHandler(nullptr);
    apptest::BoxRecorder boxes;
    EXPECT_FALSE(RunPrintDialog(*printer));
    EXPECT_FALSE(RunPageSetupDialog(*printer));
    // Put back before the assertion below, which can end the test early.
    SetPrintDialogHandler(previous);
    SetPageSetupDialogHandler(previousSetup);
    ASSERT_EQ(boxes.seen.size(), 2u);
    for (const auto &box : boxes.seen)
        EXPECT_NE(box.text.find("the print module (qv_print) could not be loaded"), std::string::npos) << box.text;

    EXPECT_NE(platform::makePrinter(), nullptr) << "found again in the usual places";
}
