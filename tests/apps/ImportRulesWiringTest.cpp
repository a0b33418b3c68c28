// The import rules the wired program gives each shape type: every type that has a class has
// rules, and each has exactly the rules it had when they were one list in the diagram framework
// (the table below was written from that list): its required statements, which names it keeps,
// and the statements of its own that it takes.
#include "quorvane/wiring/ProgramWiring.h"

#include "app/services/ShapeServices.h"
#include "diagram/DiagramTestSupport.h"
#include "diagram/import/ImportStatementReader.h"
#include "diagram/import/ShapeImportRules.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/importlang/ImportTerms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace importruleswiringtest {

// The polygon passes over every statement it does not know.
const std::vector<MessageNumber> kEveryStatement{0};

// One row of the table. The first four fields after the type are compared directly with
// ShapeImportRules, while takes is compared with what statementsTaken finds by trying the
// statements out.
struct ExpectedRules {
    std::int16_t type;
    // Compared element by element, so the order in the table must match the order in the rules.
    std::vector<MessageNumber> required;
    // True in the table for kLineSegmentType alone, whose two required statements are kwPointList
    // and kwPolygonType.
    bool oneOfRequired;
    // The two name flags are independent: kStubType has this one without takesDisplayedName, and
    // kLineSegmentType has the reverse.
    bool takesName;
    bool takesDisplayedName;
    // The order is free, since the test sorts a copy. A keyword entered twice, or one for which
    // everyShapeTakes is true, would make the comparison fail, because the probing reports each
    // keyword once and skips the shared ones.
    std::vector<MessageNumber> takes; // beyond the statements every shape takes
};

// clang-format off
const ExpectedRules kExpected[] = {
    {kCaptionType, {kwExtentRectangle, kwCharacters}, false, false, false, {kwSizeToFitText, kwCaptionStyle, kwCharacters, kwFont, kwStyle, kwSize, kwJustification}},
    {kModuleType, {kwExplosionType}, false, true, true, {kwExplosionType, kwSpecificationPath, kwTextRectangle, kwHeaderRectangle, kwHeaderName, kwComment, kwParameter, kwGridPosition, kwModuleType, kwNumber}},
    {kLinkType, {kwLineTermination, kwExtentRectangle, kwPointList}, false, false, false, {kwPointList, kwLineAttachments, kwSmoothing, kwLineStyle, kwLineTermination, kwCoupleList}},
    {kCoupleType, {kwExtentRectangle, kwCharacteristics, kwRelativePosition}, false, true, true, {kwSequence, kwTextRectangle, kwCharacteristics, kwRelativePosition}},
    {kStubType, {kwExtentRectangle, kwNumber}, false, true, false, {kwStubRectangle, kwNumber}},
    {kUserSymbolType, {kwExtentRectangle, kwIcon}, false, false, false, {kwLargeIcon, kwIcon}},
    {kLineSegmentType, {kwPointList, kwPolygonType}, true, false, true, kEveryStatement},
    {kProcessType, {kwExtentRectangle, kwExplosionType}, false, true, true, {kwExplosionType, kwSpecificationPath, kwTextRectangle, kwType, kwNumber}},
    {kStoreType, {kwExtentRectangle}, false, true, true, {kwNumber}},
    {kExtEntityType, {kwExtentRectangle}, false, true, true, {kwLargeIcon, kwIcon, kwBorder}},
    {kFlowType, {kwPointList}, false, true, true, {kwDisplayedName, kwFullDecomposition, kwLeftJustifyPerLine, kwFormatNamePerLine, kwDataFromDictionary, kwRotate, kwPointList, kwLineAttachments, kwSmoothing, kwLineStyle, kwLineTermination, kwTextRectangle, kwType, kwNameVisibility}},
    {kEntityType, {kwExtentRectangle, kwExplosionType}, false, true, true, {kwAutoSizeOverride, kwMultiplicity, kwPort, kwPropertyCompartment, kwEventCompartment, kwInterfaceSide, kwNumInterfaceRect, kwInterfaceRectangle, kwInterfaceLollipop, kwClassPresentation, kwAttributeCompartment, kwOperationCompartment, kwClassExportControl, kwClassPersistence, kwClassConcurrency, kwClassCardinality, kwClassSpace, kwStereoType, kwClassParameters, kwProperty, kwParameterization, kwClassType, kwExplosionType, kwSpecificationPath, kwNumber}},
    {kRelationType, {kwExtentRectangle, kwRelationRectangle}, false, true, true, {kwInverseRelationName, kwRelationRectangle, kwDisplayedRectangle, kwInverseRelationRectangle}},
    {kPageShapeType, {kwExtentRectangle, kwExplosionType}, false, true, false, {kwSubdiagramStyle, kwStereoType, kwExplosionType, kwSpecificationPath, kwNumber}},
    {kConnectionType, {kwPointList}, false, true, true, {kwStereotypeRectangle, kwRoleOneName, kwRoleOneNameRectangle, kwRoleTwoName, kwRoleTwoNameRectangle, kwRoleOneCardinality, kwRoleTwoCardinality, kwRoleOneConstraint, kwRoleTwoConstraint, kwRoleOneQualifier, kwRoleOneQualifierRectangle, kwRoleTwoQualifier, kwRoleTwoQualifierRectangle, kwStereoType, kwProperties, kwExportControl, kwPointList, kwLineAttachments, kwSmoothing, kwLineStyle, kwLineTermination, kwTextRectangle, kwCoupleList, kwDisplayedRectangle, kwTerminationName, kwTerminationRectangle, kwCardinalityOne, kwCardinalityTwo, kwCardinalityOneRectangle, kwCardinalityTwoRectangle}},
    {kIsAType, {kwExtentRectangle, kwStructureType}, false, true, false, {kwStructureType}},
    {kStateType, {kwExtentRectangle}, false, true, true, {kwLargeIcon, kwNameOffset, kwConcurrencySection, kwStateType, kwEntryType, kwExplosionType, kwSpecificationPath, kwIcon, kwAction, kwHexData, kwJustifyActions}},
    {kTransitionType, {kwPointList}, false, true, true, {kwPointList, kwLineAttachments, kwSmoothing, kwLineStyle, kwLineTermination, kwTerminationName, kwTerminationRectangle, kwAction, kwActionRectangle, kwEventRectangle, kwJustifyActions, kwCausalSequence}},
    {kCBarType, {kwExtentRectangle, kwCBarRectangle}, false, true, true, {kwSpecificationPath, kwTextRectangle, kwCBarRectangle}},
    {kPathType, {kwExtentRectangle, kwPathRectangle}, false, true, true, {kwExplosionType, kwSpecificationPath, kwTextRectangle, kwCharacters, kwPathRectangle, kwFileType, kwNumber, kwPathStyle}},
    {kFieldType, {kwExtentRectangle}, false, true, false, {kwBorderStyle, kwRunScriptOnHover, kwFieldStyle, kwBrowseVisible, kwCalculations, kwSliderStyle, kwScrollerStyle, kwMinValue, kwMaxValue, kwInteger, kwPassword, kwChoice, kwEditable, kwComment, kwCharacteristics, kwJustification, kwNumber}},
    {kButtonType, {kwExtentRectangle}, false, true, true, {kwRunScriptOnHover, kwMode, kwPeriod, kwIconPosition, kwBrowseVisible, kwCalculations, kwChecked, kwLastActiveScreen, kwImageFilename, kwExplosionType, kwSpecificationPath, kwComment, kwFont, kwStyle, kwSize, kwJustification, kwIcon, kwButtonStyle, kwNumber}},
    {kMenuType, {kwExtentRectangle}, false, true, true, {kwRunScriptOnHover, kwBrowseVisible, kwCalculations, kwCompressed, kwComment, kwCommandName, kwBorder, kwMenuStyle, kwCloneTitle}},
    {kTextType, {kwExtentRectangle, kwCharacters}, false, true, true, {kwCharacters}},
    {kPictType, {kwExtentRectangle, kwHexData}, false, false, false, {kwType, kwHexData}},
    {kTableType, {kwExtentRectangle}, false, true, false, {kwRunScriptOnHover, kwAllScreens, kwHideOutsideArea, kwTransparentWhite, kwBrowseVisible, kwImageTransition, kwCalculations, kwShowInBrowser, kwOrganizerStyle, kwOrganizerType, kwImageFilename, kwScaleImage, kwFrameIcon, kwColorIcon, kwHScroller, kwVScroller, kwScrollerStyle, kwComment, kwRows, kwCommandName, kwNumber}},
    {kTaskType, {kwExtentRectangle}, false, true, true, {kwExplosionType, kwSpecificationPath, kwNumber}},
    {kObjType, {kwExtentRectangle}, false, true, true, {kwStateNames, kwTimelineState, kwStereoType, kwNumTimeRect, kwConcurrency, kwTimeRectangle, kwComment, kwParameter, kwCharacteristics, kwOperation, kwOperationRectangle, kwObjectRectangle, kwCollection}},
    {kTaskConnectType, {kwPointList}, false, true, false, {kwTimeUnits, kwTimePeriod, kwTimeRectangle, kwPointList, kwLineAttachments, kwSmoothing, kwLineStyle, kwLineTermination, kwDisplayedRectangle, kwTerminationName, kwTerminationRectangle}},
    {kObjConnectType, {kwPointList}, false, true, true, {kwShowSignature, kwSignature, kwEntryType, kwSequence, kwPointList, kwLineAttachments, kwSmoothing, kwLineStyle, kwLineTermination, kwCoupleList, kwDisplayedRectangle, kwTerminationName, kwTerminationRectangle, kwAttachedOperations, kwOperationPositions}},
    {kSimpleModuleType, {kwExtentRectangle}, false, true, true, {kwExplosionType, kwSpecificationPath, kwParameter, kwCharacteristics, kwScopeType, kwNumber}},
    {kDeviceType, {kwExtentRectangle}, false, true, true, {kwLargeIcon, kwIcon, kwBorder}},
    {kProcessorType, {kwExtentRectangle}, false, true, true, {kwLargeIcon, kwExplosionType, kwCharacteristics, kwIcon, kwBorder}},
    {kISRType, {kwExtentRectangle}, false, true, true, {kwExplosionType, kwSpecificationPath, kwNumber}},
    {kResourceType, {kwExtentRectangle, kwResourceStyle}, false, true, true, {kwResourceStyle}},
};
// clang-format on

// Values of several forms, so that a statement a type takes answers something other than 2004
// for at least one of them whatever its value form.
std::vector<ImportValues> valueSets()
{
    // The first set keeps its default values, for statements that are recognised without being
    // given any.
    std::vector<ImportValues> sets(4);
    // The fields are filled side by side, so that one set serves keywords that read quite
    // different parts of it.
    sets[1].words = {pwOn, pwRight, pwDown, pwBiDirectional, pwControl};
    sets[1].strings = {"Alpha", "Key"};
    sets[1].ints[0] = 5;
    sets[1].points = {{10, 20}, {30, 40}};
    sets[1].rect = {10, 20, 30, 40};
    sets[1].names = {"a", "b"};
    // Words opposed to those of the second set, such as off for on and left for right, for
    // statements that react to only one of them.
    sets[2].words = {pwOff, pwLeft, pwUp, pwData, pwSynchronous};
    // An overlong string and a large number, where the second set has short strings and 5.
    sets[2].strings = {std::string(300, 'x')};
    sets[2].ints[0] = 10001;
    // Strings that are present but empty, together with a negative number.
    sets[3].strings = {"", ""};
    sets[3].ints[0] = -1;
    return sets;
}

// These keywords are left out on both sides of the comparison: statementsTaken does not try them,
// and the expansion of kEveryStatement does not add them. Whether a type keeps its names is
// checked through the takesName and takesDisplayedName flags instead. A keyword added here must
// not stand in a takes list of the table.
bool everyShapeTakes(MessageNumber keyword)
{
    switch (keyword) {
    case kwExtentRectangle:
    case kwhvPosition:
    case kwName:
    case kwDisplayedAs:
    case kwColor:
    case kwFill:
    case kwOrganizerID:
    case kwOrganizerPanel:
    case kwCodeLink:
    case kwSpecLink:
    case kwHTMLLink:
    case kwTestLink:
    case kwObjectID:
        return true;
    default:
        return false;
    }
}

// The statements of its own a type takes: those that answer anything but 2004 for some value.
std::vector<MessageNumber> statementsTaken(std::int16_t type)
{
    // One document serves all the attempts of a call, unlike the shape and the group state, which
    // are made anew for each.
    diagramtest::TestDiagramDoc doc;
    const std::vector<ImportValues> sets = valueSets();
    std::vector<MessageNumber> taken;
    // Every number in the range is tried in rising order, so the result is already sorted and free
    // of duplicates.
    for (MessageNumber keyword = kFirstImportKeyword; keyword <= kLastImportKeyword; ++keyword) {
        if (everyShapeTakes(keyword))
            continue;
        // The search stops at the first set that gets another answer. A keyword refused with the
        // default set but recognised with the second is tried twice, and the last two sets are not
        // used.
        const bool takes = std::any_of(sets.begin(), sets.end(), [&](const ImportValues &values) {
            // A fresh clone and a fresh state for each attempt keep a statement applied earlier
            // from changing the answer to the next one.
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
            ImportGroupState state;
            // Only this one code means that the type does not know the statement. An answer that
            // complains about the value itself still counts as taken, so the sets need not hold
            // valid values for each keyword.
            return ApplyImportStatement(doc, keyword, *shape, values, state) != kErrUnexpectedStatement;
        });
        if (takes)
            taken.push_back(keyword);
    }
    return taken;
}

// Works in two passes. The first goes through the table and compares each row with the wired rules
// and with the probed behaviour; the second goes through the whole range of type codes, to find
// types the table has missed.
TEST(ImportRulesWiring, EveryShapeTypeHasTheRulesItHadBefore)
{
    // The wiring and the prototypes come before the first lookup of rules and the first clone, as
    // the loop below depends on both.
    WireProgramServices();
    BuildShapePrototypes();
    // Gathers the types of the table for the completeness check after the loop.
    std::set<std::int16_t> listed;
    for (const ExpectedRules &expected : kExpected) {
        SCOPED_TRACE(ShapeTypeKeywordText(expected.type));
        listed.insert(expected.type);
        const ShapeImportRules *rules = ShapeImportRulesOf(expected.type);
        // An assertion, because the following lines dereference the pointer. It ends the whole
        // test, while the expectations below let the remaining rows be checked after a mismatch.
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->required, expected.required);
        EXPECT_EQ(rules->oneOfRequired, expected.oneOfRequired);
        EXPECT_EQ(rules->takesName, expected.takesName);
        EXPECT_EQ(rules->takesDisplayedName, expected.takesDisplayedName);
        // A copy, since the table is const and the list is expanded or sorted below.
        std::vector<MessageNumber> takes = expected.takes;
        // A list holding just 0 is a marker and not a real keyword list; only the kLineSegmentType
        // row uses it. It is replaced by each keyword in the range except those everyShapeTakes
        // accepts, which is what statementsTaken returns for a type that recognises everything.
        if (takes == kEveryStatement) {
            takes.clear();
            for (MessageNumber keyword = kFirstImportKeyword; keyword <= kLastImportKeyword; ++keyword)
                if (!everyShapeTakes(keyword))
                    takes.push_back(keyword);
        }
        // The table's lists are in no numeric order, while the probed list is ascending, and
        // vectors are compared position by position.
        std::sort(takes.begin(), takes.end());
        // Equality works both ways: a statement the type no longer takes fails, and so does one it
        // newly takes.
        EXPECT_EQ(statementsTaken(expected.type), takes);
    }
    // Checks both directions at once. A type with a class but no row gives false against true and
    // fails, and so does a row for a type without a class; a code with neither gives false on both
    // sides and passes. A new shape class therefore needs a row in kExpected.
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type)
        EXPECT_EQ(listed.count(type) == 1, ShapeTypeHasClass(type)) << type;
}

} // namespace importruleswiringtest
