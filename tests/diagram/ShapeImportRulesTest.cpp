// The registry of the import rules by shape type, how the import reads a type's rule set, and
// what the import says of a shape whose kind registered no rules.
#include "DiagramFileSupport.h"
#include "EditTestSupport.h"

#include "diagram/import/ImportDefaults.h"
#include "diagram/import/ImportStatementReader.h"
#include "diagram/import/ImportStatementRows.h"
#include "diagram/import/ImportedCoupleList.h"
#include "diagram/import/TDgmImportCmd.h"
#include "runtime/records/IDList.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TStore.h"

#include <string>

using namespace diagramtest;

namespace shapeimportrulestest {

MessageNumber answer7(TMultiDoc &, TDgmShape &, const ImportValues &, ImportGroupState &)
{
    return 7;
}

MessageNumber answer8(TMultiDoc &, TDgmShape &, const ImportValues &, ImportGroupState &)
{
    return 8;
}

MessageNumber otherAnswers9(TMultiDoc &, TDgmShape &, MessageNumber, const ImportValues &, ImportGroupState &)
{
    return 9;
}

constexpr ImportStatementRule kFirst[] = {{kwNumber, answer7}};
constexpr ImportStatementRule kSecond[] = {{kwNumber, answer8}, {kwBorder, answer8}};
constexpr ImportStatementRule kStoreRows[] = {{kwNumber, importrows::LowByte<&TStore::fBorderType>}};

const ShapeImportRules kOneRules{.statements = {kFirst, kSecond}, .otherStatement = otherAnswers9};
const ShapeImportRules kOtherRules{.statements = {kSecond}};
const ShapeImportRules kStoreRules{.statements = {kStoreRows}, .required = {kwExtentRectangle}};

std::int32_t shapeCount(const TMultiDoc &doc)
{
    std::int32_t n = 0;
    for (const DgmRec &record : doc.DgmArray)
        if (record.Used && record.ShapeList)
            n += record.ShapeList->Count();
    return n;
}

class ShapeImportRulesTest : public DiagramFileFixture {
protected:
    void TearDown() override
    {
        UnregisterShapeImportRules(kStoreType);
        UnregisterShapeImportRules(kFlowType);
        DiagramFileFixture::TearDown();
    }

    static MessageNumber apply(std::int16_t type, MessageNumber keyword)
    {
        edittest::EditTestDoc doc;
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        ImportValues values;
        values.ints[0] = 300;
        ImportGroupState state;
        return ApplyImportStatement(doc, keyword, *shape, values, state);
    }
};

// No kind is wired in this program: the shapes every kind shares have their rules, the others none.
TEST_F(ShapeImportRulesTest, TheSharedShapesHaveRulesBeforeAnyKindIsWired)
{
    for (std::int16_t type :
         {kCaptionType, kUserSymbolType, kLineSegmentType, kCBarType, kPathType, kTextType, kPictType})
        EXPECT_NE(ShapeImportRulesOf(type), nullptr) << type;
    for (std::int16_t type : {kModuleType, kStoreType, kEntityType, kStateType, kFieldType, kObjType, kResourceType})
        EXPECT_EQ(ShapeImportRulesOf(type), nullptr) << type;
    EXPECT_EQ(ShapeImportRulesOf(kRectangleType), nullptr); // a report keyword without class
    EXPECT_FALSE(RegisterShapeImportRules(kRectangleType, kOneRules));
    EXPECT_FALSE(RegisterShapeImportRules(0, kOneRules));
}

// Which rules a type follows must not depend on which kind was wired first: a type claimed by two
// rule sets has none, in either order, and the same set registered twice is no claim.
TEST_F(ShapeImportRulesTest, ASecondRuleSetForATypeIsRefusedInEitherOrder)
{
    struct Order {
        const ShapeImportRules *first;
        const ShapeImportRules *second;
    };
    for (const Order &order : {Order{&kOneRules, &kOtherRules}, Order{&kOtherRules, &kOneRules}}) {
        UnregisterShapeImportRules(kStoreType);
        EXPECT_TRUE(RegisterShapeImportRules(kStoreType, *order.first));
        EXPECT_TRUE(RegisterShapeImportRules(kStoreType, *order.first));
        EXPECT_EQ(ShapeImportRulesOf(kStoreType), order.first);
        EXPECT_FALSE(RegisterShapeImportRules(kStoreType, *order.second));
        EXPECT_EQ(ShapeImportRulesOf(kStoreType), nullptr);
        EXPECT_FALSE(RegisterShapeImportRules(kStoreType, *order.first));
        EXPECT_EQ(ShapeImportRulesOf(kStoreType), nullptr);
        EXPECT_EQ(apply(kStoreType, kwNumber), kErrUnexpectedStatement);
    }
    // The shared shapes' rules are the framework's: a kind cannot claim them.
    const ShapeImportRules *caption = ShapeImportRulesOf(kCaptionType);
    EXPECT_FALSE(RegisterShapeImportRules(kCaptionType, kOneRules));
    EXPECT_EQ(ShapeImportRulesOf(kCaptionType), caption);
}

// A type's tables are read in order, the first row of a keyword winning; a statement in none goes
// to the set's other-statement rule, or is unexpected.
TEST_F(ShapeImportRulesTest, TablesAreReadInOrderAndTheRestGoesToTheOtherRule)
{
    ASSERT_TRUE(RegisterShapeImportRules(kStoreType, kOneRules));
    ASSERT_TRUE(RegisterShapeImportRules(kFlowType, kOtherRules));
    EXPECT_EQ(apply(kStoreType, kwNumber), 7);
    EXPECT_EQ(apply(kStoreType, kwBorder), 8);
    EXPECT_EQ(apply(kStoreType, kwIcon), 9);
    EXPECT_EQ(apply(kFlowType, kwNumber), 8);
    EXPECT_EQ(apply(kFlowType, kwIcon), kErrUnexpectedStatement);
    EXPECT_EQ(apply(kFlowType, kwExtentRectangle), 0); // every shape's own
}

// A shape of a kind that is not wired has its class but no rules: its group fails in the syntax
// pass with a report line that names it, as a shape without class does, and nothing is added. Its
// kind's rules make the same text import.
TEST_F(ShapeImportRulesTest, AShapeWithoutRulesIsReportedNotAvailable)
{
    const std::string text = "DiagramType DFD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                             "...DFDDefaults 0 0 0 0 0 ConfineSizesOff \"Arial\" 10 Unsmooth\r"
                             "\rObjectType Store\r...ExtentRectangle 10,10,40,100\r...Number 2\r";
    const auto run = [&](edittest::EditTestDoc &doc, std::string &report) {
        doc.fDocInfo.WindowsStdTextFont = "Arial";
        doc.fDocInfo.WindowsStdTextSize = 10;
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, &doc);
        const MessageNumber result = command.RunImport(text);
        report = command.Report();
        return result;
    };
    edittest::EditTestDoc without;
    std::string report;
    EXPECT_EQ(run(without, report), kImportFormatError);
    EXPECT_NE(report.find("ERROR... The shape Store is not available in this version"), std::string::npos) << report;
    EXPECT_EQ(without.CountDiagrams(), 1);
    EXPECT_EQ(shapeCount(without), 0);

    ASSERT_TRUE(RegisterShapeImportRules(kStoreType, kStoreRules));
    edittest::EditTestDoc with;
    ASSERT_EQ(run(with, report), kImportComplete) << report;
    EXPECT_EQ(shapeCount(with), 1);
}

// The screen widgets' classes come with the screen kind: without it, each widget's group is
// reported as a screen widget this version lacks, and nothing is added.
TEST_F(ShapeImportRulesTest, ScreenWidgetsWithoutTheirKindAreReportedNotAvailable)
{
    for (const char *word : {"Field", "Button", "Menu", "Organizer"}) {
        const std::string text = std::string("DiagramType DFD\r...Title \"A\"\r...DiagramNumber \"1\"\r...hvPages 1 1\r"
                                             "...DFDDefaults 0 0 0 0 0 ConfineSizesOff \"Arial\" 10 Unsmooth\r"
                                             "\rObjectType ")
                                 + word + "\r...ExtentRectangle 10,10,40,100\r";
        edittest::EditTestDoc doc;
        doc.fDocInfo.WindowsStdTextFont = "Arial";
        doc.fDocInfo.WindowsStdTextSize = 10;
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, &doc);
        EXPECT_EQ(command.RunImport(text), kImportFormatError) << word;
        EXPECT_NE(command.Report().find("Screen widgets are not available in this version"), std::string::npos)
            << word << ": " << command.Report();
        EXPECT_EQ(shapeCount(doc), 0) << word;
    }
}

// A line's couple list takes, of every shape of the name at the point, the couple: shapes of the
// other types named alike and lying there are passed over.
TEST_F(ShapeImportRulesTest, ACoupleListTakesOnlyCouplesAtTheirPoints)
{
    TestDiagramDoc doc;
    TDgmShape *couple = nullptr;
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
        std::unique_ptr<TDgmShape> made;
        try {
            made = MakeShapeOfType(type, SRect{10, 10, 40, 40});
        } catch (...) {
            continue; // a type whose class comes with a kind that is not here
        }
        made->SetEntryName("C");
        TDgmShape *raw = made.get();
        ASSERT_TRUE(doc.AddShapeToDiagram(made, true)) << type;
        if (type == kCoupleType)
            couple = raw;
    }
    ASSERT_NE(couple, nullptr);
    TDgmShape *line = AddShape(doc, kLinkType);
    ImportValues values;
    values.pointNames = {"C"};
    values.points = {SPoint{25, 25}};
    TypedBlock list;
    EXPECT_EQ(ResolveImportedCoupleList(doc, *line, list, values), importrows::kOk);
    std::int16_t position = 1, id = 0;
    std::vector<std::int16_t> ids;
    while (NextIDlstItem(position, list, id))
        ids.push_back(id);
    EXPECT_EQ(ids, std::vector<std::int16_t>{couple->fIdentifier});
    EXPECT_EQ(static_cast<TCouple *>(couple)->fLinkID, line->fIdentifier);
}

// A diagram's listing gives the grid place of its structure chart modules, and of no other shape.
TEST_F(ShapeImportRulesTest, OnlyModulesTellTheirGridPlace)
{
    edittest::EditTestDoc doc("DESD");
    doc.sizes = {{DefaultSizeKey::ModuleGridWidth, 100}, {DefaultSizeKey::ModuleGridHeight, 50}};
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
        TDgmShape *shape = AddShape(doc, type);
        ASSERT_NE(shape, nullptr) << type;
        shape->fPos = SPoint{250, 120};
        const std::string text = ModuleGridPositionText(doc, *shape);
        if (type == kModuleType)
            EXPECT_NE(text.find("3  3"), std::string::npos) << text;
        else
            EXPECT_EQ(text, "") << "type " << type;
    }
}

} // namespace shapeimportrulestest
