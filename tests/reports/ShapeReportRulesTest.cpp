// What the reports ask of each type code (the shape types and the dictionary's entry types their
// reference records use): the kind a name's references and shapes are compared in, what purging
// keeps, the word for a node in the task reports, the lines balanced by their termination, the
// shapes named for a listing, the lines merged under their automatic names and the shapes whose
// operations are entries, and the shapes whose superclasses are checked.

#include "diagram/commands/ShapeReportRules.h"
#include "runtime/services/ServiceSlot.h"
#include "runtime/services/ServiceTable.h"
#include "reports/verify/ReferenceVerify.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/common/TCaption.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace shapereportrulestest {

struct Expected {
    int referenceKind = -1;
    int shapeKind = -1;
    PurgeKeeps purge = PurgeKeeps::None;
    MessageNumber term = 0;
    bool balanced = false;
    bool named = false;
    bool merged = false;
    bool operations = false;
    bool superclasses = false;
};

// Every code that answers anything; every other code answers the defaults.
std::map<std::int16_t, Expected> expectedAnswers()
{
    const auto shown = [](int kind, PurgeKeeps purge) { return Expected{kind, kind, purge, 0, false, false}; };
    std::map<std::int16_t, Expected> answers{
        {kCoupleType, {0, 0, PurgeKeeps::Own, 0, false, true}},
        {kFlowType, shown(1, PurgeKeeps::Own)},
        {kStoreType, shown(2, PurgeKeeps::Own)},
        {kEntityType, shown(3, PurgeKeeps::Class)},
        {kFieldType, shown(4, PurgeKeeps::Own)},
        {kTableType, shown(5, PurgeKeeps::Own)},
        {kModuleType, shown(6, PurgeKeeps::Own)},
        {kSimpleModuleType, {7, 7, PurgeKeeps::Own, 1003, false, false}},
        {kObjType, shown(8, PurgeKeeps::Own)},
        {99, shown(9, PurgeKeeps::Own)},                   // a record of any object
        {105, {10, -1, PurgeKeeps::Own, 0, false, false}}, // an attribute's record
        {kRelationType, {11, -1, PurgeKeeps::None, 0, false, false}},
        {kConnectionType, {-1, 11, PurgeKeeps::None, 0, true, false}}, // a relationship by its ends
        {kPageShapeType, {-1, -1, PurgeKeeps::None, 1015, false, false}},
        {kTaskType, {-1, -1, PurgeKeeps::None, 2030, false, false}},
        {kDeviceType, {-1, -1, PurgeKeeps::None, 996, false, false}},
        {kProcessorType, {-1, -1, PurgeKeeps::None, 997, false, false}},
        {kISRType, {-1, -1, PurgeKeeps::None, 998, false, false}},
        {kTaskConnectType, {-1, -1, PurgeKeeps::None, 0, true, false}},
        {kObjConnectType, {-1, -1, PurgeKeeps::None, 0, true, false}},
    };
    answers[kConnectionType].merged = true;
    answers[kObjType].operations = true;
    answers[kEntityType].superclasses = true;
    // The class-like entry types of a class's records: class, interface, component, form, view.
    for (const std::int16_t classLike : {102, 107, 108, 109, 110})
        answers[classLike] = {3, -1, PurgeKeeps::Class, 0, false, false};
    return answers;
}

// A shape of the code: a connection for 16, else a caption carrying the code (the answers go by
// the type code alone).
std::unique_ptr<TDgmShape> shapeOfCode(std::int16_t code)
{
    std::unique_ptr<TDgmShape> shape;
    if (code == kConnectionType)
        shape = std::make_unique<TConnection>();
    else
        shape = std::make_unique<TCaption>();
    shape->Typ = code;
    return shape;
}

} // namespace shapereportrulestest

using namespace shapereportrulestest;

TEST(ShapeReportRules, EveryTypeCodeAnswersTheReportsAsItsKindRegistered)
{
    const std::map<std::int16_t, Expected> answers = expectedAnswers();
    for (int value = -2; value <= 140; ++value) {
        const auto code = static_cast<std::int16_t>(value);
        const auto found = answers.find(code);
        const Expected expected = found == answers.end() ? Expected{} : found->second;
        const std::string what = "type " + std::to_string(code);
        EXPECT_EQ(ReferenceKindOfType(code), expected.referenceKind) << what;
        EXPECT_EQ(PurgeKeepsType(code), expected.purge) << what;
        EXPECT_EQ(ReportKindTerm(code), expected.term) << what;
        EXPECT_EQ(BalancedByTermination(code), expected.balanced) << what;
        EXPECT_EQ(NamedForListing(code), expected.named) << what;
        EXPECT_EQ(MergedUnderAutomaticName(code), expected.merged) << what;
        EXPECT_EQ(HasOperationEntries(code), expected.operations) << what;
        EXPECT_EQ(ShowsSuperclasses(code), expected.superclasses) << what;
        const std::unique_ptr<TDgmShape> shape = shapeOfCode(code);
        EXPECT_EQ(ReferenceKindOfShape(*shape), expected.shapeKind) << what;
        EXPECT_TRUE(MatchedBelow(*shape)) << what;
        EXPECT_EQ(BalancedPartnerType(code), code == kConnectionType ? kEntityType : 0) << what;
    }
    for (const std::int16_t far : {std::int16_t(-1000), std::int16_t(1000), std::int16_t(32767)}) {
        EXPECT_EQ(ShapeReportRulesOf(far), nullptr) << far;
        EXPECT_EQ(ReferenceKindOfType(far), -1) << far;
    }
}

TEST(ShapeReportRules, AClassConnectionWithAnAttributeEndIsAnAttribute)
{
    struct Case {
        std::int16_t node1Property;
        std::int16_t node2Property;
        int kind;
    } const cases[] = {{6, 1, 10}, {1, 6, 10}, {6, 6, 10}, {1, 1, 11}, {2, 5, 11}};
    for (const Case &c : cases) {
        TConnection connection;
        connection.Typ = kConnectionType;
        connection.fNode1Property = c.node1Property;
        connection.fNode2Property = c.node2Property;
        EXPECT_EQ(ReferenceKindOfShape(connection), c.kind) << c.node1Property << " " << c.node2Property;
        // Balance Diagram matches no attribute connection below against the parent.
        EXPECT_EQ(MatchedBelow(connection), c.kind == 11) << c.node1Property << " " << c.node2Property;
    }
}

// A type's record is registered once: a second one is refused and recorded, and a test's stand-in
// for a new kind's code answers until it goes.
TEST(ShapeReportRules, ASecondRecordIsRefusedAndAStandInGoesWithItsTest)
{
    ClearRefusedServiceRegistrations();
    ShapeReportRules other;
    other.purgeKeeps = PurgeKeeps::None;
    other.referenceKind = 7;
    RegisterShapeReportRules(kEntityType, other);
    EXPECT_EQ(RefusedServiceRegistrations().size(), 1u);
    EXPECT_EQ(PurgeKeepsType(kEntityType), PurgeKeeps::Class);
    EXPECT_EQ(ReferenceKindOfType(kEntityType), 3);
    ClearRefusedServiceRegistrations();

    constexpr std::int16_t kAddedKindType = 60;
    {
        ShapeReportRules added;
        added.purgeKeeps = PurgeKeeps::Own;
        added.namedForListing = true;
        const auto standIn = ReplaceFor(RegisterShapeReportRules, kAddedKindType, added);
        EXPECT_EQ(PurgeKeepsType(kAddedKindType), PurgeKeeps::Own);
        EXPECT_TRUE(NamedForListing(kAddedKindType));
        const auto withoutCouple = ReplaceFor(RegisterShapeReportRules, kCoupleType, ShapeReportRules{});
        EXPECT_FALSE(NamedForListing(kCoupleType));
    }
    EXPECT_EQ(ShapeReportRulesOf(kAddedKindType), nullptr);
    EXPECT_TRUE(NamedForListing(kCoupleType));
    EXPECT_EQ(ReferenceKindOfType(kCoupleType), 0);
}

// A data model's dictionary files a class box as an entity unless it shows a view; every other
// shape, and a class box of any other dictionary, is filed under its own dictionary type.
TEST(ShapeReportRules, ADataModelFilesItsClassBoxesAsEntitiesButItsViews)
{
    for (const std::string fileType : {"MERD", "CLAS", "MDFD", ""}) {
        const bool dataModel = fileType == "MERD";
        for (std::int16_t classType = kSimpleClass; classType <= kUMLComponentClass; ++classType) {
            TEntity box;
            box.Typ = kEntityType;
            box.fClassType = classType;
            const std::int16_t filed = dataModel && classType != kViewClass ? std::int16_t(kEntityType)
                                                                            : box.GetDictionaryType();
            EXPECT_EQ(ExpectedEntryType(box, fileType), filed) << fileType << " class type " << classType;
        }
        for (std::int16_t code = 0; code <= kLastShapeTypeCode; ++code) {
            const std::unique_ptr<TDgmShape> shape = shapeOfCode(code);
            const std::int16_t filed = dataModel && code == kEntityType ? std::int16_t(kEntityType)
                                                                        : shape->GetDictionaryType();
            EXPECT_EQ(ExpectedEntryType(*shape, fileType), filed) << fileType << " type " << code;
        }
    }
}
