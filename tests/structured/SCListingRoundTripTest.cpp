// A structure chart listed in the diagram import language and imported into a new chart of the
// same settings comes back as it was: its modules on their grid cells, its links between the same
// modules, its couples on the same links.

#include "SCTestSupport.h"

#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/services/DiagramImportServices.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TStub.h"
#include "structured/import/StructuredImportRules.h"
#include "structured/sc/SCLinkEnds.h"

#include <map>
#include <memory>
#include <string>

using namespace sctest;

namespace sclistingroundtrip {

class SCListingRoundTripTest : public SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        DiagramImportHooks = DiagramImportServices{};
        RegisterStructuredImportRules();
    }
    void TearDown() override
    {
        DiagramImportHooks = DiagramImportServices{};
        SCFixture::TearDown();
    }

    static std::unique_ptr<TSCDoc> newChart(std::int16_t gridWidth, std::int16_t gridHeight)
    {
        auto chart = std::make_unique<TSCDoc>();
        chart->ISCDoc(0);
        chart->fDocInfo.WindowsStdTextFont = "Arial";
        chart->fDocInfo.WindowsStdTextSize = 10;
        chart->Rec.GridWidth = gridWidth;
        chart->Rec.GridHeight = gridHeight;
        chart->SetPageCount(2, 2);
        return chart;
    }

    TLink *linkDown(TSCDoc &d, TModule &from, TModule &to)
    {
        auto *l = static_cast<TLink *>(addShape(d, kLinkType));
        l->fPointlst = NewPointlstPair(from.fPos, to.fPos);
        l->CalcExtent();
        auto &editRules = *d.EditRules();
        for (bool calling : {true, false}) {
            TModule &node = calling ? from : to;
            if (!editRules.CheckStructureLinkAttach(*l, node, calling))
                return nullptr;
            (calling ? l->fNode1ID : l->fNode2ID) = node.fIdentifier;
            AddToIDlst(node.fLinelst, l->fIdentifier, false);
            editRules.AttachStructureLink(*l, node, calling);
        }
        CenterLinkEnds(d, true, true);
        return l;
    }

    static TCouple *coupleOn(TSCDoc &d, TLink &l, const std::string &name, std::int16_t type, float at)
    {
        auto *c = static_cast<TCouple *>(addShape(d, kCoupleType, name));
        c->fLinkID = l.fIdentifier;
        c->fCoupleType = type;
        c->SetRelativeLinkPos(at);
        AddToIDlst(l.fCoupleLst, c->fIdentifier, true);
        d.PositionCouple(*c);
        return c;
    }

    static TModule *placed(TSCDoc &d, const std::string &name, SPoint centre)
    {
        auto *m = static_cast<TModule *>(addShape(d, kModuleType, name));
        SnapModuleToGrid(d, *m, centre);
        return m;
    }

    // Every shape of one of the chart's diagrams by its name, with what a user sees of it: where it
    // is, and for a line or couple what it joins.
    static std::map<std::string, std::string> seen(TSCDoc &d, std::int16_t diagram)
    {
        std::map<std::string, std::string> out;
        auto nameOf = [&d](std::int16_t id) {
            const TDgmShape *shape = d.ShapeByID(id);
            return shape ? shape->EntryName() : std::string("<none>");
        };
        const std::int16_t kept = d.CurrentLevel;
        d.CurrentLevel = diagram;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        int unnamed = 0;
        while (EachDiagramShapeDo(d, walk, shape)) {
            std::string what = std::to_string(shape->Typ) + " at " + std::to_string(shape->fPos.X) + ","
                               + std::to_string(shape->fPos.Y);
            if (auto *link = dynamic_cast<TLink *>(shape)) {
                what += " from " + nameOf(link->fNode1ID) + " to " + nameOf(link->fNode2ID);
                for (const SPoint &p : link->Points())
                    what += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
            }
            if (auto *couple = dynamic_cast<TCouple *>(shape))
                what += " on the link to " + nameOf(static_cast<TLink *>(d.ShapeByID(couple->fLinkID))->fNode2ID)
                        + " type " + std::to_string(couple->fCoupleType) + " rect "
                        + std::to_string(couple->fCoupleRect.Left) + "," + std::to_string(couple->fCoupleRect.Top);
            if (auto *module = dynamic_cast<TModule *>(shape))
                what += " rect " + std::to_string(module->fModuleRect.Left) + ","
                        + std::to_string(module->fModuleRect.Top) + "," + std::to_string(module->fModuleRect.Right)
                        + "," + std::to_string(module->fModuleRect.Bottom);
            std::string name = shape->EntryName();
            if (name.empty())
                name = "<unnamed " + std::to_string(++unnamed) + ">";
            out[name] = what;
        }
        d.CurrentLevel = kept;
        return out;
    }
};

TEST_F(SCListingRoundTripTest, AChartsListingImportsBackIntoAChartOfTheSameSettings)
{
    std::unique_ptr<TSCDoc> src = newChart(160, 80);
    src->Diagram(1)->DiagramTitle = "Payroll";
    src->Diagram(1)->DiagramNumber = "1";
    TModule *main = placed(*src, "Main", {250, 40});
    TModule *read = placed(*src, "Read", {90, 200});
    TModule *write = placed(*src, "Write", {410, 200});
    TModule *log = placed(*src, "Log", {250, 360});
    log->fModuleType = kLibraryModule;
    TLink *toRead = linkDown(*src, *main, *read);
    TLink *toWrite = linkDown(*src, *main, *write);
    TLink *toLog = linkDown(*src, *read, *log);
    ASSERT_TRUE(toRead && toWrite && toLog);
    src->Rec.ShowLibLinks = true;
    coupleOn(*src, *toRead, "record", kDataCouple, 0.5f);
    coupleOn(*src, *toWrite, "done", kControlCouple, 0.3f);

    // Through the chart's own file first, as a user lists a chart opened from disk.
    const std::string file = path("payroll.SC");
    ASSERT_TRUE(save(*src, file));
    std::unique_ptr<TSCDoc> opened = newChart(160, 80);
    load(*opened, file);
    const std::string listing = DiagramImportTextOf(*opened);

    EXPECT_EQ(listing.rfind("\rDiagramType  DESIGN\r", 0), 0u) << listing.substr(0, 40);
    EXPECT_NE(listing.find("...DesignDefaults  14  4  17  8  HeadersOff"), std::string::npos) << listing;
    // Main stands in the second column of the first row, Log in the second column of the fifth.
    EXPECT_NE(listing.find("...GridPosition  2  1\r"), std::string::npos) << listing;
    EXPECT_NE(listing.find("...GridPosition  2  5\r"), std::string::npos) << listing;

    std::unique_ptr<TSCDoc> imported = newChart(160, 80);
    imported->Rec.ShowLibLinks = true;
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, imported.get());
    ASSERT_EQ(command.RunImport(listing), kImportComplete) << command.Report() << "\n" << listing;
    std::int16_t diagram = 0, table = 0;
    imported->FindDiagramOrTableByName("Payroll", diagram, table);
    ASSERT_GT(diagram, 0);
    EXPECT_EQ(seen(*imported, diagram), seen(*opened, 1));
    EXPECT_EQ(IDlstCount(static_cast<TModule *>(imported->ShapeByID(main->fIdentifier))->fChldlst), 2);

    // A chart of another module grid refuses the listing as it is.
    std::unique_ptr<TSCDoc> wider = newChart(144, 72);
    TDgmImportCmd refused(kImportDiagramsCommand, nullptr, wider.get());
    EXPECT_NE(refused.RunImport(listing), kImportComplete);
    EXPECT_NE(refused.Report().find("Incompatible Design Defaults"), std::string::npos) << refused.Report();
}

// Imported stubs are the chart's squares round their centres and stand in the list of their
// number, as drawn ones do: the stub rules (fan checks, numbering, verification) find them there.
TEST_F(SCListingRoundTripTest, ImportedStubsStandInTheListOfTheirNumber)
{
    std::unique_ptr<TSCDoc> src = newChart(160, 80);
    src->Diagram(1)->DiagramTitle = "Stubbed";
    for (SPoint centre : {SPoint{90, 200}, SPoint{410, 240}}) {
        auto *stub = static_cast<TStub *>(addShape(*src, kStubType));
        stub->fPos = centre;
        stub->SetExtentRect(11, 11);
        stub->fStubRect = stub->fExtentRect;
        stub->fStubNumber = 7;
        EnterStubInList(*src, *stub);
    }
    const std::string listing = DiagramImportTextOf(*src);

    std::unique_ptr<TSCDoc> imported = newChart(160, 80);
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, imported.get());
    ASSERT_EQ(command.RunImport(listing), kImportComplete) << command.Report() << "\n" << listing;
    std::int16_t diagram = 0, table = 0;
    imported->FindDiagramOrTableByName("Stubbed", diagram, table);
    ASSERT_GT(diagram, 0);
    const TypedBlock *sevens = imported->StubList(diagram, 7);
    ASSERT_NE(sevens, nullptr);
    EXPECT_EQ(IDlstCount(*sevens), 2);
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, *sevens, id)) {
        const auto *stub = dynamic_cast<const TStub *>(imported->ShapeByID(id));
        ASSERT_NE(stub, nullptr);
        const std::int16_t half = imported->Rec.StubWidth / 2;
        EXPECT_EQ(stub->fStubRect.Left, stub->fPos.X - half);
        EXPECT_EQ(stub->fStubRect.Top, stub->fPos.Y - half);
        EXPECT_EQ(stub->fStubRect.Right, stub->fPos.X + half);
        EXPECT_EQ(stub->fStubRect.Bottom, stub->fPos.Y + half);
    }
}

} // namespace sclistingroundtrip
