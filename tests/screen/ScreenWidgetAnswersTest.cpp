// What the shared diagram code asks of the screen widgets beside every other type: the Table of
// Contents lists the objects of the types the options name, each with its type's icon, and a
// rename compares the widgets of one name by their shown names.

#include "ScreenTestSupport.h"

#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "screen/view/TScreenAttrCmd.h"
#include "diagram/view/TPackageList.h"
#include "runtime/services/ServiceTable.h"
#include "screen/properties/ScreenWidgets.h"
#include "shapes/base/ShapeTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace screentest;

namespace {

// Checks what the shared diagram code is told about the screen widgets once RegisterScreenWidgets
// has run. The first test walks the table below and compares each type's contents icon and its
// listing option with the answers of ContentsIconOfType and ListedInContents, switching the shared
// options as it goes. The second puts pairs of real widgets on the fixture's document and asks a
// rename command whether the occurrences of their common name differ.
struct ContentsListTestRow {
    std::int16_t type;
    int icon;
    bool AppOptionsRecType::*listedBy; // null: never listed
};

// Types can share an option: 10 and 12 both hang on FlowStoreInContents, 29 and 31 on
// TaskInContents. A null option goes with icon 0.
constexpr ContentsListTestRow kContentsListTestRows[] = {
    {0, 0, nullptr},
    {1, 3, &AppOptionsRecType::CaptionInContents},
    {2, 13, &AppOptionsRecType::ModuleInContents},
    {3, 0, nullptr},
    {4, 16, &AppOptionsRecType::CoupleInContents},
    {5, 0, nullptr},
    {6, 0, nullptr},
    {7, 0, nullptr},
    {8, 0, nullptr},
    {9, 7, &AppOptionsRecType::ProcessInContents},
    {10, 8, &AppOptionsRecType::FlowStoreInContents},
    {11, 9, &AppOptionsRecType::ExtEntityInContents},
    {12, 10, &AppOptionsRecType::FlowStoreInContents},
    {13, 13, &AppOptionsRecType::EntityInContents},
    {14, 14, &AppOptionsRecType::RelationInContents},
    {15, 5, &AppOptionsRecType::PageInContents},
    {16, 15, &AppOptionsRecType::EntityConnectInContents},
    {17, 0, nullptr},
    {18, 13, &AppOptionsRecType::StateInContents},
    {19, 15, &AppOptionsRecType::TransitionInContents},
    {20, 11, &AppOptionsRecType::CBarInContents},
    {21, 12, &AppOptionsRecType::PathInContents},
    {22, 29, &AppOptionsRecType::FieldInContents},
    {23, 0, nullptr},
    {24, 30, &AppOptionsRecType::ButtonInContents},
    {25, 31, &AppOptionsRecType::MenuInContents},
    {26, 28, &AppOptionsRecType::TextInContents},
    {27, 0, nullptr},
    {28, 32, &AppOptionsRecType::TableInContents},
    {29, 17, &AppOptionsRecType::TaskInContents},
    {30, 22, &AppOptionsRecType::ObjInContents},
    {31, 15, &AppOptionsRecType::TaskInContents},
    {32, 15, &AppOptionsRecType::ObjConnectInContents},
    {33, 13, &AppOptionsRecType::ModuleInContents},
    {34, 18, &AppOptionsRecType::DeviceInContents},
    {35, 19, &AppOptionsRecType::ProcessorInContents},
    {36, 20, &AppOptionsRecType::ISRInContents},
    {37, 21, &AppOptionsRecType::ResourceInContents},
    {38, 0, nullptr},
};

} // namespace

TEST(ContentsList, EachTypeHasItsIconAndTheOptionThatListsIt)
{
    ServiceReplacement widgets;
    widgets.Replacing([] { RegisterScreenWidgets(); });
    AppOptionsRecType &options = Options();
    // Options() hands out the program's shared settings by reference, so a full copy is kept and
    // put back after the loop. A failed EXPECT does not leave the test, so the restore is still
    // reached.
    const AppOptionsRecType kept = options;
    for (const ContentsListTestRow &row : kContentsListTestRows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(ContentsIconOfType(row.type), row.icon);
        // Every option in the table is cleared, not just this row's, because the row before left
        // its own switched on. What turns the answer to true below is then this one option alone.
        for (const ContentsListTestRow &other : kContentsListTestRows)
            if (other.listedBy)
                options.*other.listedBy = false;
        EXPECT_FALSE(ListedInContents(row.type));
        if (row.listedBy) {
            options.*row.listedBy = true;
            EXPECT_TRUE(ListedInContents(row.type));
        }
    }
    options = kept;
}

namespace {

// Opens the occurrence check the scope question runs.
struct ScreenWidgetAnswersTestCommand : TScreenAttrCmd {
    using TAttrCmd::OccurrencesDiffer;
    using TScreenAttrCmd::TScreenAttrCmd;
};

class ScreenWidgetAnswersTest : public ScreenFrameFixture {
protected:
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        useRealWidgets();
        BuildShapePrototypes();
    }
    void TearDown() override
    {
        realWidgets.Restore();
        BuildShapePrototypes();
        ScreenFrameFixture::TearDown();
    }
};

} // namespace

TEST_F(ScreenWidgetAnswersTest, WidgetsOfOneNameDifferByTheirShownNames)
{
    for (const std::int16_t type : {kFieldType, kButtonType, kMenuType, kTableType}) {
        SCOPED_TRACE(type);
        TDgmShape *a = add(*doc, type, {100, 100, 200, 124});
        TDgmShape *b = add(*doc, type, {300, 100, 400, 124});
        ASSERT_TRUE(a && b);
        a->SetEntryName("Sales");
        b->SetEntryName("Sales");
        b->SetDisplayName("Shown");
        ScreenWidgetAnswersTestCommand command(*view);
        command.fShape = a;
        // The command edits a, so its new shown name is held against b's. "Shown" equals b's and
        // nothing differs; "Other" does not.
        command.After.DisplayName = "Shown";
        EXPECT_FALSE(command.OccurrencesDiffer("Sales"));
        command.After.DisplayName = "Other";
        EXPECT_TRUE(command.OccurrencesDiffer("Sales"));
        // Both shapes stay in the document while the loop goes on, so they give up the name. The
        // next type's pair is then the only one called "Sales".
        a->SetEntryName("");
        b->SetEntryName("");
    }
}
