// What the framework asks of every diagram document through its interface: printing, the
// clipboard picture's size, settings by their XML keys.
#include "ViewTestSupport.h"
#include "platform/CodePage.h"
#include "platform/Printing.h"
#include "runtime/dialogs/FilePickers.h"

#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DiagramDocumentApi.h"
#include "runtime/records/CodeTables.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QTemporaryDir>

namespace diagramapitest {

class DiagramApi : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make("MDFD", 1, 1);
        api = doc->DiagramApi();
    }
    DiagramDocumentApi *api = nullptr;
};

} // namespace diagramapitest

using diagramapitest::DiagramApi;

// No diagram document answered the interface: Print Diagrams and Tables listed nothing, the
// page set-up never reached a diagram and a copy's picture was made at an empty size.
TEST_F(DiagramApi, EveryDiagramDocumentAnswersIt)
{
    ASSERT_NE(api, nullptr);
    doc->ClipSize = SPoint{320, 200};
    EXPECT_EQ(api->ClipSize(), (SPoint{320, 200}));
    doc->ScaleFactor = 2;
    EXPECT_EQ(api->ScaleFactor(), 2);
    api->SetScaleTo100();
    EXPECT_EQ(doc->ScaleFactor, 4);
    api->SetPageOrientation(false);
    EXPECT_FALSE(doc->PageOrientation);
    EXPECT_FALSE(api->PageOrientation());
}

TEST_F(DiagramApi, NamedDiagramsArePrintableWithTheModelTitle)
{
    doc->Method = 1;
    DgmRec *top = doc->UsedDiagram(1);
    ASSERT_NE(top, nullptr);
    top->DiagramTitle = "Context";
    const std::int16_t child = doc->AddDiagram(1, "Orders", 1);
    ASSERT_NE(child, 1);
    const std::int16_t unnamed = doc->AddDiagram(1, "", 2);
    if (DgmRec *record = doc->UsedDiagram(unnamed))
        record->DiagramTitle.clear();

    const std::vector<PrintableItem> items = api->ListPrintableItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "Context");
    EXPECT_EQ(items[1].name, "Orders");
    std::string kind = ModelTypeTitle("MDFD");
    if (!NotationKeyword(1).empty())
        kind += "/" + NotationKeyword(1);
    EXPECT_EQ(items[0].kindText, kind);
    EXPECT_FALSE(items[0].isTable);
    EXPECT_EQ(api->FindDiagramOrTableByName("orders"), (std::pair<std::int16_t, std::int16_t>{child, 0}));
}

// An untitled model is proposed for Save As under its diagram's title: a title with letters beyond
// Windows-1252 (stored as character references) proposes a file named with those letters.
TEST_F(DiagramApi, SaveAsProposesTheTitleWithItsOwnLetters)
{
    const QString titles[] = {QStringLiteral("План Київ"), QStringLiteral("计划 Ελλάδα"), QStringLiteral("Mood 😀")};
    for (const QString &title : titles) {
        doc->fFilename = {};
        doc->UsedDiagram(1)->DiagramTitle = platform::toCp1252(title);
        QString proposed;
        const FileDialogHandler kept = SetFileDialogHandler([&proposed](const FileDialogRequest &request) {
            proposed = request.fileName;
            return QStringList();
        });
        doc->SaveAs1Click(false);
        SetFileDialogHandler(kept);
        EXPECT_TRUE(proposed.startsWith(title + QLatin1Char('.'))) << proposed.toStdString();
    }
}

TEST_F(DiagramApi, PrintingAnItemPrintsThatDiagram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("item.pdf");
    platform::Printer &printer = SharedPrinter();
    printer.setOutputFormat(platform::Printer::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(72);
    Options().SelectedPrinter = 4;
    doc->UsedDiagram(1)->DiagramTitle = "Context";
    const std::int16_t child = doc->AddDiagram(1, "Orders", 1);
    doc->SetCurrentLevel(child);
    doc->SetPageCount(2, 1);
    doc->SetCurrentLevel(1);

    api->PrintItem(PrintableItem{"Orders", "", false}, false, nullptr);
    EXPECT_EQ(doc->CurrentLevel, child);
    EXPECT_EQ(view->PagesPrinted, 2);
    EXPECT_EQ(view->MergedJob, nullptr);
    EXPECT_TRUE(QFile::exists(pdf));

    view->PagesPrinted = 0;
    api->PrintItem(PrintableItem{"No Such Diagram", "", false}, false, nullptr);
    EXPECT_EQ(view->PagesPrinted, 0);
}

TEST_F(DiagramApi, SettingsGoByTheirXmlKeys)
{
    doc->GridOn = false;
    EXPECT_EQ(api->GetSetting("GridOn"), "false");
    api->SetSetting("GridOn", "true");
    EXPECT_TRUE(doc->GridOn);
    EXPECT_EQ(api->GetSetting("NoSuchKey"), "");
    api->SetSetting("NoSuchKey", "1"); // changes nothing, throws nothing

    // New Project gives switches as numbers.
    GeneratedDocumentSettings settings;
    settings.Method = 3;
    settings.Settings = {{"GridOn", 0}, {"Smoothing", 1}, {"GridSize", 12}};
    doc->Smoothing = false;
    api->ApplyDocumentSettings(settings);
    EXPECT_EQ(doc->Method, 3);
    EXPECT_FALSE(doc->GridOn);
    EXPECT_TRUE(doc->Smoothing);
    EXPECT_EQ(doc->GridSize, 12);

    api->SetCaseSensitive(true);
    EXPECT_TRUE(doc->CaseSensitive);
    api->SetReferenceFlags(true, false);
    EXPECT_TRUE(doc->ListedInDictionary);
    EXPECT_FALSE(doc->ListedInRequirements);
}

// A change of language is drawn afresh by the shapes that list members in a language: class boxes
// forget their drawn member count; no other type is touched.
TEST_F(DiagramApi, ALanguageChangeRedrawsTheClassBoxesOnly)
{
    std::vector<TDgmShape *> shapes;
    for (std::int16_t type = 1; type <= 37; ++type) {
        TDgmShape *shape = addBase(type, SRect{10, 10, 40, 40});
        ASSERT_NE(shape, nullptr) << type;
        shape->fSequenceNumber = 7;
        shapes.push_back(shape);
    }
    api->ApplyCurrentLanguage();
    for (TDgmShape *shape : shapes)
        EXPECT_EQ(shape->fSequenceNumber, shape->Typ == 13 ? -1 : 7) << "type " << shape->Typ;
}
