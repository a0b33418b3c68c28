/*
 * Checks the search for dictionary entries at two levels: directly through FindNextEntry with a
 * FindEntryCriteria, and through the TFindEntry dialog that builds such criteria from its
 * controls. SetUp fills a small dictionary whose texts share the word "order" in different forms,
 * so each criterion picks out a different subset. The search position lives in the global
 * FindEntryCursor, not in the criteria, so a direct search sets it to 0 first. The dialog tests
 * also depend on AppOptions, where the criteria stay between one dialog and the next.
 */
#include "dictionary/DictFormTestSupport.h"

#include "codegen/browse/TFindEntry.h"
#include "dictionary/model/TDDEntry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace findentrytest {

class FindEntry : public dictformtest::DictFormFixture {
protected:
    void SetUp() override
    {
        // The base class runs first because add() needs the document it provides. Entries are
        // found in the order they are added here, and the expected lists rely on that order.
        DictFormFixture::SetUp();
        add("Customer", entrykind::Class, "Keeps the orders.", "name + address");
        add("customer'name", entrykind::Attribute, "The full name.");
        add("Order", entrykind::Class, "A customer order.", "date + ^Document");
        add("OrderLine", entrykind::Class, "One line of an order.", "quantity");
        add("Document", entrykind::Class);
    }

    // The names found by pressing Find Next again and again until the end is reported.
    std::vector<std::string> findAll(const FindEntryCriteria &criteria)
    {
        std::vector<std::string> found;
        // Without this reset a second call would go on from where the previous criteria stopped.
        FindEntryCursor = 0;
        // An id of 0 ends the search. The bound of 20 lies well above the number of entries in
        // these tests, so a search that never reports its end fails on the comparison instead of
        // hanging.
        for (int guard = 0; guard < 20; ++guard) {
            const std::int32_t id = FindNextEntry(*doc, criteria);
            if (id == 0)
                break;
            found.push_back(doc->EntryAt(id)->Name);
        }
        return found;
    }
};

TEST_F(FindEntry, CriteriaSelectTheEntriesThatMeetThemAll)
{
    using V = std::vector<std::string>;
    const auto named = [](const char *name, bool whole) {
        FindEntryCriteria c;
        c.Name = name;
        c.NameWhole = whole;
        return c;
    };
    FindEntryCriteria definitionWord;
    definitionWord.Definition = "order";
    definitionWord.DefinitionWhole = true;
    // The copy keeps the text "order" and changes only the whole-word flag. The difference in
    // result is Customer, whose "orders" contains the text but is another word.
    FindEntryCriteria definitionPart = definitionWord;
    definitionPart.DefinitionWhole = false;
    FindEntryCriteria compositionPart;
    compositionPart.Composition = "Doc";
    // "Doc" occurs in the composition of Order only as the start of "^Document", so asking for the
    // whole word must leave nothing.
    FindEntryCriteria compositionWhole = compositionPart;
    compositionWhole.CompositionWhole = true;
    FindEntryCriteria byType;
    // No text is set, so the kind alone decides; Types is a mask of entrykind bits that counts
    // only while ByType is set.
    byType.ByType = true;
    byType.Types = entrykind::Attribute;
    FindEntryCriteria wildcard = named("*line", false);
    const struct {
        const char *what;
        FindEntryCriteria criteria;
        V found;
    } cases[] = {
        {"nothing asked: every entry", {}, V{"Customer", "customer'name", "Order", "OrderLine", "Document"}},
        {"whole name in any case", named("ORDER", true), V{"Order"}},
        {"part of a name in any case", named("ORDER", false), V{"Order", "OrderLine"}},
        {"whole word of the definition", definitionWord, V{"Order", "OrderLine"}},
        {"part of the definition", definitionPart, V{"Customer", "Order", "OrderLine"}},
        {"part of the composition", compositionPart, V{"Order"}},
        {"whole word of the composition", compositionWhole, V{}},
        {"by type", byType, V{"customer'name"}},
        {"wildcard in the name", wildcard, V{"OrderLine"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(findAll(c.criteria), c.found);
    }
}

// The texts are searched where they lie, with the case rules of the find fields: only a to z
// fold (an accented capital is not its small letter), a whole word may follow a part word, and a
// name asked whole must be the whole name.
TEST_F(FindEntry, CaseRulesAndWholeWordsInDefinitionsAndNames)
{
    add("\xc9t\xe9", entrykind::Class, "Summer: \xc9T\xc9 and more.");
    // The first "order" sits inside "Reorder" and fails as a whole word, so the search has to go
    // on to the second one. That one is ended by the carriage return in front of "once".
    add("Reorder", entrykind::Class, "Reorder level; order\ronce more.");
    add("Orders2", entrykind::Class, "orders2 are counted");
    using V = std::vector<std::string>;
    const auto definition = [](const char *text, bool whole) {
        FindEntryCriteria c;
        c.Definition = text;
        c.DefinitionWhole = whole;
        return c;
    };
    FindEntryCriteria accentedName;
    accentedName.Name = "\xe9t\xe9";
    accentedName.NameWhole = true;
    FindEntryCriteria accentedCapitalName = accentedName;
    // Only the middle letter differs in case from the stored name: T folds to t, while the
    // accented bytes must match exactly. accentedName fails on its first byte, \xe9 against \xc9.
    accentedCapitalName.Name = "\xc9T\xe9";
    const struct {
        const char *what;
        FindEntryCriteria criteria;
        V found;
    } cases[] = {
        {"a to z fold, accents do not", definition("\xe9t\xe9", false), V{}},
        {"the same bytes in another a to z case", definition("\xc9t\xc9", false), V{"\xc9t\xe9"}},
        {"a whole word after a part word, across a line end", definition("ORDER", true),
         V{"Order", "OrderLine", "Reorder"}},
        {"a digit joins the word", definition("orders", true), V{"Customer"}},
        {"the whole word with its digit", definition("ORDERS2", true), V{"Orders2"}},
        {"not found anywhere", definition("nowhere", false), V{}},
        {"a whole name does not fold accents", accentedName, V{}},
        {"a whole name folds a to z only", accentedCapitalName, V{"\xc9t\xe9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(findAll(c.criteria), c.found);
    }
}

// Order and OrderLine are the two names containing "order". The third click therefore reports the
// end, and the fourth must begin again at Order rather than report the end once more.
TEST_F(FindEntry, TheSearchContinuesReportsTheEndAndStartsAgain)
{
    TFindEntry dialog;
    dialog.Init(*doc);
    dialog.NameEdit->setText(QStringLiteral("order"));
    // With whole names asked, "order" would match Order alone and the second click could not reach
    // OrderLine.
    dialog.NameFindWholeCheckBox->setChecked(false);
    dialog.ByTypeCheckBox->setChecked(false);
    dialog.FindNextBtnClick();
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{doc->FindEntryID("Order")});
    dialog.FindNextBtnClick();
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{doc->FindEntryID("OrderLine")});
    EXPECT_TRUE(boxes.empty());
    dialog.FindNextBtnClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("NO ENTRY FOUND"), std::string::npos);
    dialog.FindNextBtnClick();
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{doc->FindEntryID("Order")});
}

TEST_F(FindEntry, ByTypeWithoutKindsSaysWhatToDo)
{
    TFindEntry dialog;
    dialog.Init(*doc);
    // With the name empty, the type filter alone is left to explain why nothing is found.
    dialog.NameEdit->clear();
    dialog.ByTypeCheckBox->setChecked(true);
    dialog.FindNextBtnClick();
    // Two boxes come in a fixed order: first that nothing was found, then the hint that no type is
    // selected.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("NO ENTRY FOUND"), std::string::npos);
    EXPECT_NE(boxes[1].find("NO TYPE SELECTION"), std::string::npos);
}

TEST_F(FindEntry, CloseKeepsTheCriteriaAndTheCloseBoxDoesNot)
{
    {
        TFindEntry dialog;
        dialog.Init(*doc);
        dialog.NameEdit->setText(QStringLiteral("Cust"));
        dialog.DefinitionFindWholeCheckBox->setChecked(true);
        dialog.CloseBtnClick();
        // The value 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so a caller can
        // tell the Close button from the close box.
        EXPECT_EQ(dialog.result(), 2);
    }
    EXPECT_EQ(AppOptions->FindEntryNameEdit, "Cust");
    EXPECT_TRUE(AppOptions->FindEntryDefinitionWhole);
    {
        TFindEntry dialog;
        dialog.Init(*doc);
        // A new dialog takes its text from AppOptions, which shows that the value outlived the
        // first dialog object.
        EXPECT_EQ(dialog.NameEdit->text(), QStringLiteral("Cust"));
        dialog.NameEdit->setText(QStringLiteral("Other"));
        dialog.reject(); // the window's close box
    }
    EXPECT_EQ(AppOptions->FindEntryNameEdit, "Cust");
}

TEST_F(FindEntry, RequirementDocumentsSearchParentsAndIgnoreKinds)
{
    std::unique_ptr<TDataDoc> requirements = makeDictionary("MRQT", false);
    TDDEntry *e = requirements->AddEntry("R1");
    // Type 0 carries no kind bit, so a search by type could not match this entry. It is found at
    // the end only because the type filter is dropped.
    e->Type = 0;
    TFindEntry dialog;
    dialog.Init(*requirements);
    EXPECT_EQ(dialog.CompositionLabel->text(), QStringLiteral("Parent:"));
    EXPECT_EQ(dialog.ReferencesLabel->text(), QStringLiteral("Child:"));
    // isHidden looks at the control's own state. isVisible would be false for any control here,
    // since the dialog is never shown.
    EXPECT_TRUE(dialog.ByTypeCheckBox->isHidden());
    // The hidden box is checked on purpose: Criteria() must leave ByType off for such a document
    // whatever the box holds.
    dialog.ByTypeCheckBox->setChecked(true);
    FindEntryCriteria c = dialog.Criteria();
    EXPECT_FALSE(c.ByType);
    FindEntryCursor = 0;
    EXPECT_EQ(FindNextEntry(*requirements, c), e->ID);
}

} // namespace findentrytest
