// The shape type table takes rows by registration with the rule of every registration table: the
// built-in rows are there without any set-up, a code takes one row (a second is refused and
// recorded), a code the per-type tables cannot hold is refused, and a test's stand-in row is put
// back when it goes. A row added for a new code serves every lookup and every per-type table.

#include "ShapeTestSupport.h"

#include "app/services/ShapeServices.h"
#include "runtime/services/ServiceSlot.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"

#include <gtest/gtest.h>

namespace shapetyperegistrytest {

// Within the table's capacity but without a built-in row, so a test may register it; the first
// test below checks that it starts empty.
constexpr std::int16_t kAddedType = 38;

ShapeTypeInfo addedRow(std::int16_t code, const char *tag)
{
    return ShapeTypeInfo{code, "TAdded", 0, tag, ShapeFamily::Node};
}

// The refusals recorded while `registration` runs.
template <typename Registration>
std::vector<std::string> refusalsOf(Registration &&registration)
{
    // Cleared first so that refusals recorded earlier are not counted, and cleared again after the
    // copy so that these deliberate refusals do not stay on record for later tests.
    ClearRefusedServiceRegistrations();
    registration();
    std::vector<std::string> refused = RefusedServiceRegistrations();
    ClearRefusedServiceRegistrations();
    return refused;
}

} // namespace shapetyperegistrytest

using namespace shapetyperegistrytest;

TEST(ShapeTypeRegistry, BuiltInRowsAreThereWithoutSetUp)
{
    // An assertion, not an expectation, because the next line dereferences the row.
    ASSERT_NE(ShapeTypeRow(kModuleType), nullptr);
    EXPECT_STREQ(ShapeTypeRow(kModuleType)->className, "TModule");
    EXPECT_EQ(ShapeTypeOfXmlTag("Resource"), kResourceType);
    EXPECT_EQ(ShapeTypeOfObjectTypeWord(1002), kCaptionType);
    EXPECT_EQ(ShapeClassName(kResourceType), "TResource");
    ASSERT_NE(ShapeTypeRow(kRectangleType), nullptr) << "a row without class";
    EXPECT_EQ(ShapeTypeRow(kRectangleType)->className, nullptr);
    // Besides the gaps 0, 5 and 38, the lookup has to cope with indices outside the table: the
    // capacity itself, one past the highest code, and -1.
    for (std::int16_t code : {std::int16_t(0), std::int16_t(5), kAddedType, kShapeTypeCapacity, std::int16_t(-1)})
        EXPECT_EQ(ShapeTypeRow(code), nullptr) << code;
}

TEST(ShapeTypeRegistry, RowsThatWouldBreakTheTableAreRefusedAndRecorded)
{
    // Has to outlive the loop and the checks after it: the duplicate case for type 38 is a
    // duplicate just as long as this row stands.
    ServiceReplacement added;
    added.Replacing([] { RegisterShapeType(addedRow(kAddedType, "Added")); });

    struct Case {
        const char *what;
        ShapeTypeInfo row;
        const char *recorded;
    };
    // Each row breaks one rule. Code 39 is free, so in the last three cases the tag alone causes
    // the refusal: "Caption" belongs to code 1, and a null or empty tag could not be looked up.
    const Case cases[] = {
        {"a second row for a built-in code", ShapeTypeInfo{kModuleType, "TOther", 0, "Other", ShapeFamily::Line},
         "type 2"},
        {"a second row for an added code", addedRow(kAddedType, "AddedAgain"), "type 38"},
        {"a code at the capacity", addedRow(kShapeTypeCapacity, "TooHigh"), "type 128"},
        {"a code far above it", addedRow(1000, "TooHigh"), "type 1000"},
        {"no code", addedRow(0, "Nothing"), "type 0"},
        {"a negative code", addedRow(-3, "Negative"), "type -3"},
        {"a tag another code has", addedRow(39, "Caption"), "type 39"},
        {"no tag", addedRow(39, nullptr), "type 39"},
        {"an empty tag", addedRow(39, ""), "type 39"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true so that a registration that did not run would fail the check below.
        bool accepted = true;
        const std::vector<std::string> refused = refusalsOf([&] { accepted = RegisterShapeType(c.row); });
        EXPECT_FALSE(accepted);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(c.recorded), std::string::npos) << refused[0];
    }
    // Nothing of the refused rows reached the table.
    EXPECT_STREQ(ShapeTypeRow(kModuleType)->className, "TModule");
    // The refused row for this code had the Line family, so Node shows that the built-in row was
    // not partly overwritten.
    EXPECT_EQ(ShapeFamilyOf(kModuleType), ShapeFamily::Node);
    EXPECT_EQ(ShapeXmlTag(kAddedType), "Added");
    EXPECT_EQ(ShapeTypeOfXmlTag("Caption"), kCaptionType);
    for (const char *tag : {"Other", "AddedAgain", "TooHigh", "Nothing", "Negative"})
        EXPECT_EQ(ShapeTypeOfXmlTag(tag), 0) << tag;
    EXPECT_EQ(ShapeTypeRow(39), nullptr);
}

TEST(ShapeTypeRegistry, AnAddedCodeAnswersEveryLookupUntilItGoes)
{
    {
        ServiceReplacement kind;
        // The line family and the single handle at (7, 9) differ from what the other helpers use,
        // so the answers below can be traced to these registrations.
        kind.Replacing([] {
            EXPECT_TRUE(RegisterShapeType(ShapeTypeInfo{kAddedType, "TAdded", 0, "Added", ShapeFamily::Line}));
            RegisterShapeClass(kAddedType, [](const SRect &extent) { return MakeTestShape(extent); });
            RegisterHandleRule(kAddedType, [](const TDgmShape &, std::vector<SPoint> &out) { out.push_back({7, 9}); });
        });
        EXPECT_EQ(ShapeClassName(kAddedType), "TAdded");
        EXPECT_EQ(ShapeXmlTag(kAddedType), "Added");
        EXPECT_EQ(ShapeTypeOfXmlTag("Added"), kAddedType);
        EXPECT_TRUE(DecendentOfLine(kAddedType));
        EXPECT_EQ(ShapeTypeKeywordText(kAddedType), "");
        EXPECT_EQ(ShapeTypeOfObjectTypeWord(0), 0) << "a row without report keyword is not the word 0's";

        ASSERT_TRUE(ShapeClassAvailable(kAddedType));
        // The maker gets just the extent and cannot know the code, so the value in Typ has to be
        // set by MakeShapeOfType.
        std::unique_ptr<TDgmShape> made = MakeShapeOfType(kAddedType, SRect{0, 0, 10, 10});
        EXPECT_EQ(made->Typ, kAddedType);
        EXPECT_EQ(HandleCentres(*made), (std::vector<SPoint>{{7, 9}}));
        UnregisterHandleRule(kAddedType);
    }
    // The end of the scope destroyed the replacement, which takes the row and the maker out again;
    // making a shape of the code then throws instead of giving null.
    EXPECT_EQ(ShapeTypeRow(kAddedType), nullptr);
    EXPECT_EQ(ShapeTypeOfXmlTag("Added"), 0);
    EXPECT_FALSE(ShapeClassAvailable(kAddedType));
    EXPECT_THROW(MakeShapeOfType(kAddedType, SRect{0, 0, 10, 10}), MyException);

    // The highest code the tables hold takes a row too.
    ServiceReplacement highest;
    // The capacity is 128, so this is code 127; code 128 is refused in the test above.
    highest.Replacing([] { EXPECT_TRUE(RegisterShapeType(addedRow(kShapeTypeCapacity - 1, "Highest"))); });
    EXPECT_EQ(ShapeTypeOfXmlTag("Highest"), kShapeTypeCapacity - 1);
}

TEST(ShapeTypeRegistry, AStandInRowAndARemovedRowComeBack)
{
    {
        ServiceReplacement standIn;
        // Inside Replacing, a row for a code already taken stands in for the old one, where a
        // plain RegisterShapeType is refused. The same replacement also covers a removal, so both
        // kinds of change have to be undone together.
        standIn.Replacing([] {
            RegisterShapeType(ShapeTypeInfo{kEntityType, "TStandIn", 1013, "StandIn", ShapeFamily::Unattachable});
            UnregisterShapeType(kStubType);
        });
        EXPECT_EQ(ShapeClassName(kEntityType), "TStandIn");
        EXPECT_EQ(ShapeTypeOfXmlTag("StandIn"), kEntityType);
        EXPECT_EQ(ShapeTypeOfXmlTag("Class"), 0);
        EXPECT_TRUE(DecendentOfUnattachableNode(kEntityType));
        EXPECT_EQ(ShapeTypeRow(kStubType), nullptr);
        EXPECT_EQ(ShapeTypeOfXmlTag("Stub"), 0);
    }
    EXPECT_EQ(ShapeClassName(kEntityType), "TEntity");
    EXPECT_EQ(ShapeTypeOfXmlTag("Class"), kEntityType);
    EXPECT_EQ(ShapeTypeOfXmlTag("StandIn"), 0);
    EXPECT_TRUE(DecendentOfNode(kEntityType));
    EXPECT_EQ(ShapeClassName(kStubType), "TStub");
    EXPECT_EQ(ShapeTypeOfXmlTag("Stub"), kStubType);
}

TEST(ShapeTypeRegistry, TheWiringTestKeepsTheBuiltInRowsAndSetsAddedOnesAside)
{
    ServiceReplacement kind;
    kind.Replacing([] { RegisterShapeType(addedRow(kAddedType, "Added")); });
    // From here to PutBackServiceTables the added rows are out of the table. The answers are kept
    // in locals and checked once the tables are back, so no check runs on the set-aside state.
    SetAsideServiceTables();
    const bool addedWhileAside = ShapeTypeRow(kAddedType) != nullptr;
    const std::string moduleWhileAside = ShapeClassName(kModuleType);
    // Accepted because the row "Added" is set aside; were it still in the table, this would be a
    // second row for code 38 and be refused.
    const bool registeredAgain = RegisterShapeType(addedRow(kAddedType, "Wired"));
    const std::int16_t wiredTag = ShapeTypeOfXmlTag("Wired");
    PutBackServiceTables();
    EXPECT_FALSE(addedWhileAside);
    EXPECT_EQ(moduleWhileAside, "TModule");
    EXPECT_TRUE(registeredAgain);
    EXPECT_EQ(wiredTag, kAddedType);
    EXPECT_EQ(ShapeXmlTag(kAddedType), "Added") << "what was set aside comes back";
    // The row registered in between is dropped when the tables come back, so it does not compete
    // with "Added" for the code.
    EXPECT_EQ(ShapeTypeOfXmlTag("Wired"), 0);
}

TEST(ShapeTypeRegistry, AnAddedCodeGetsItsPrototypeWhileItsMakerIsRegistered)
{
    {
        ServiceReplacement kind;
        kind.Replacing([] {
            RegisterShapeType(addedRow(kAddedType, "Added"));
            RegisterShapeClass(kAddedType, [](const SRect &extent) { return MakeTestShape(extent); });
            RegisterShapePrototypeOf(kAddedType);
        });
        // Has to follow the registrations: the prototypes are built from the kinds registered at
        // the time of the call, as the second build below shows.
        BuildShapePrototypes();
        ASSERT_NE(ShapePrototype(kAddedType), nullptr);
        const std::unique_ptr<TDgmShape> clone = CloneShapeOfType(kAddedType);
        EXPECT_EQ(clone->Typ, kAddedType);
    }
    // Made again without the kind, the prototypes leave its code empty.
    BuildShapePrototypes();
    EXPECT_EQ(ShapePrototype(kAddedType), nullptr);
    EXPECT_THROW(CloneShapeOfType(kAddedType), MyException);
    // Leaves no prototypes behind for the tests that follow.
    FreeShapePrototypes();
}
