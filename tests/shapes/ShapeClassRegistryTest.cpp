// The class table behind CloneShape keeps the rule of every registration table: one maker per
// type code, a second refused and recorded, a test's stand-in put back when it goes, and the
// makers set aside while the wiring test wires the program.

#include "ShapeTestSupport.h"

#include "runtime/services/ServiceSlot.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"

#include <gtest/gtest.h>

namespace shapeclassregistrytest {

// A maker whose shapes say which maker made them (in their method code).
ShapeClassMaker makerNumbered(std::int16_t number)
{
    return [number](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        std::unique_ptr<TDgmShape> shape = MakeTestShape(extent);
        shape->fMethod = number;
        return shape;
    };
}

std::int16_t madeBy(std::int16_t code)
{
    return MakeShapeOfType(code, SRect{0, 0, 10, 10})->fMethod;
}

} // namespace shapeclassregistrytest

using namespace shapeclassregistrytest;

TEST(ShapeClassRegistry, ASecondMakerIsRefusedAndAStandInIsPutBack)
{
    const auto first = ReplaceFor(RegisterShapeClass, kCaptionType, makerNumbered(1));
    ClearRefusedServiceRegistrations();
    RegisterShapeClass(kCaptionType, makerNumbered(2));
    EXPECT_EQ(madeBy(kCaptionType), 1) << "the first maker stays";
    ASSERT_EQ(RefusedServiceRegistrations().size(), 1u);
    EXPECT_NE(RefusedServiceRegistrations()[0].find("type 1"), std::string::npos) << RefusedServiceRegistrations()[0];
    ClearRefusedServiceRegistrations();
    {
        const auto standIn = ReplaceFor(RegisterShapeClass, kCaptionType, makerNumbered(3));
        EXPECT_EQ(madeBy(kCaptionType), 3);
        ServiceReplacement none;
        none.Replacing([] { UnregisterShapeClass(kCaptionType); });
        EXPECT_FALSE(ShapeClassAvailable(kCaptionType));
    }
    EXPECT_EQ(madeBy(kCaptionType), 1) << "the stand-ins put the first maker back";
    EXPECT_TRUE(RefusedServiceRegistrations().empty());
}

TEST(ShapeClassRegistry, TheWiringTestSeesOnlyWhatTheWiringRegisters)
{
    const auto first = ReplaceFor(RegisterShapeClass, kCaptionType, makerNumbered(1));
    SetAsideServiceTables();
    EXPECT_FALSE(ShapeClassAvailable(kCaptionType));
    ClearRefusedServiceRegistrations();
    RegisterShapeClass(kCaptionType, makerNumbered(2));
    EXPECT_TRUE(RefusedServiceRegistrations().empty()) << "a registration of the wiring is no double";
    EXPECT_EQ(madeBy(kCaptionType), 2);
    PutBackServiceTables();
    EXPECT_EQ(madeBy(kCaptionType), 1);
}

// A kind's own handles and object-ID place follow the same rule: the first rule of a code stays, a
// second is refused and recorded, and a stand-in goes with its replacement.
TEST(ShapeClassRegistry, AKindsHandleAndObjectIDRulesTakeOneEach)
{
    std::unique_ptr<TDgmShape> shape = MakeTestShape(SRect{0, 0, 10, 10});
    shape->Typ = kFlowType;
    auto handlesAt = [](std::int16_t x) {
        return [x](const TDgmShape &, std::vector<SPoint> &out) { out.push_back({x, x}); };
    };
    auto placedAt = [](std::int16_t x) { return [x](const TDgmShape &) { return SPoint{x, x}; }; };
    const auto firstHandles = ReplaceFor(RegisterHandleRule, kFlowType, HandleRule(handlesAt(1)));
    const auto firstPlace = ReplaceFor(RegisterObjectIDPlaceRule, kFlowType, ObjectIDPlaceRule(placedAt(1)));
    ClearRefusedServiceRegistrations();
    RegisterHandleRule(kFlowType, handlesAt(2));
    RegisterObjectIDPlaceRule(kFlowType, placedAt(2));
    EXPECT_EQ(HandleCentres(*shape), (std::vector<SPoint>{{1, 1}})) << "the first handle rule stays";
    EXPECT_EQ(ObjectIDPlace(*shape), (SPoint{1, 1})) << "the first place rule stays";
    EXPECT_EQ(RefusedServiceRegistrations().size(), 2u);
    ClearRefusedServiceRegistrations();
    {
        const auto standIn = ReplaceFor(RegisterHandleRule, kFlowType, HandleRule(handlesAt(3)));
        EXPECT_EQ(HandleCentres(*shape), (std::vector<SPoint>{{3, 3}}));
    }
    EXPECT_EQ(HandleCentres(*shape), (std::vector<SPoint>{{1, 1}})) << "the stand-in puts the first rule back";
    EXPECT_TRUE(RefusedServiceRegistrations().empty());
}
