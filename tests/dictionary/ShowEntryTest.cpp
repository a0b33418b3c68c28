// Show Entry (864) in a data dictionary: the name selected in the focused Composition or
// Definition field is shown, or offered for creation.

#include "DictFormTestSupport.h"

#include "dictionary/window/DataDocMenus.h"

#include <gtest/gtest.h>

namespace {

using dictformtest::DictFormFixture;

class ShowEntry : public DictFormFixture {};

TEST_F(ShowEntry, EnabledOnlyWithACompositionOrDefinitionFieldFocused)
{
    EXPECT_FALSE(DataDocCommandEnabled(*doc, 864)) << "another control has the focus";
    form.selectedFieldText = "";
    EXPECT_TRUE(DataDocCommandEnabled(*doc, 864));
    doc->fState.isProtected = true;
    EXPECT_FALSE(DataDocCommandEnabled(*doc, 864));
}

TEST_F(ShowEntry, ShowsTheSelectedNameOrOffersToCreateIt)
{
    const std::int32_t customer = add("Customer")->ID;
    add("Order", 0, "Who buys", "Customer + Lines");

    form.selectedFieldText = " ^Customer\r";
    EXPECT_TRUE(DataDocMenuCommand(*doc, 864));
    EXPECT_EQ(doc->CurrentEntryID, customer);
    EXPECT_EQ(form.name, "Customer");
    EXPECT_TRUE(boxes.empty());

    // A missing name is offered for creation; OK makes and shows it.
    answers = {BoxAnswer::Ok};
    form.selectedFieldText = "Lines";
    DataDocMenuCommand(*doc, 864);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Create new entry"), std::string::npos) << boxes[0];
    const std::int32_t lines = doc->FindEntryID("Lines");
    ASSERT_NE(lines, 0);
    EXPECT_EQ(doc->CurrentEntryID, lines);

    // A selection that is no name, or nothing at all, says so and changes nothing.
    for (const char *selection : {"Lines(2)", ""}) {
        SCOPED_TRACE(selection);
        boxes.clear();
        form.selectedFieldText = selection;
        DataDocMenuCommand(*doc, 864);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("INVALID ENTRY NAME"), std::string::npos) << boxes[0];
        EXPECT_EQ(doc->CurrentEntryID, lines);
    }
}

} // namespace
