/*
 * Checks the search for requirements that refer to a given diagram or document, and the name
 * proposed for a newly captured requirement. The fixture fills one requirement document with five
 * entries whose references differ in document, target, name and parent or child side. Each query
 * then selects some of them, and the result is compared as an ordered list of names. A second
 * document is added where the form of the names depends on the number of documents searched.
 */
#include "RqtTestSupport.h"

#include "requirements/references/ShowRequirements.h"

using namespace rqttest;

namespace rqtshowrequirementstest {

class RqtShowRequirements : public RequirementFixture {
protected:
    void SetUp() override
    {
        RequirementFixture::SetUp();
        first = newRequirements();
        ASSERT_TRUE(first);
        first->fFilename = platform::FilePath::fromFileSystem(path("Needs.RQT"));
        // References below use 1-based positions in this table: 1 is Orders.ERD as a class model,
        // 2 is Shop.DFD, 3 is Data.ERD as a data model. Reordering it would silently change what
        // the entries refer to.
        first->fDocumentReferences = {{"Orders.ERD", "CLAS"}, {"Shop.DFD", "MDFD"}, {"Data.ERD", "MERD"}};
        addRequirement(*first, "Classes", {{1, "Overview", "Order"}}, {});
        addRequirement(*first, "Flows", {}, {{2, "Context", "Pay"}});
        addRequirement(*first, "Whole", {{2, "", ""}}, {});
        addRequirement(*first, "Other", {{2, "Level 1", "Pay"}}, {});
        addRequirement(*first, "Tables", {{3, "Overview", ""}}, {});
    }
    std::unique_ptr<TRqtDoc> first;
};

} // namespace rqtshowrequirementstest

using namespace rqtshowrequirementstest;

// A data model finds references that name it as a class model, not the other way round; the
// scope narrows by diagram title and selected names; the reference kinds filter.
TEST_F(RqtShowRequirements, MatchesByDocumentTypeScopeAndKind)
{
    struct Case {
        const char *file;
        const char *type;
        const char *title;
        std::int16_t scope;
        bool parents, children;
        std::vector<std::string> selected;
        std::vector<std::string> found;
    };
    // File names, titles and selected names match in any case. Scope 3 takes the whole file, 2 one
    // diagram title, 6 the selected names in that diagram. "Whole" has no target, so it is found
    // under scope 2 for "Context", yet not under scope 6 for "pay". Scope 6 with nothing selected
    // finds nothing. Results keep the order in which the entries were added.
    const Case cases[] = {
        {"orders.erd", "MERD", "", 3, true, true, {}, {"Classes"}},
        {"Orders.ERD", "CLAS", "", 3, true, true, {}, {"Classes"}},
        {"Data.ERD", "MERD", "", 3, true, true, {}, {"Tables"}},
        {"Data.ERD", "CLAS", "", 3, true, true, {}, {}},
        {"Shop.DFD", "MDFD", "", 3, true, true, {}, {"Flows", "Whole", "Other"}},
        {"Shop.DFD", "MDFD", "context", 2, true, true, {}, {"Flows", "Whole"}},
        {"Shop.DFD", "MDFD", "Context", 6, true, true, {"pay"}, {"Flows"}},
        {"Shop.DFD", "MDFD", "Context", 6, true, true, {}, {}},
        {"Shop.DFD", "MDFD", "", 3, true, false, {}, {"Whole", "Other"}},
        {"Shop.DFD", "MDFD", "", 3, false, true, {}, {"Flows"}},
        {"Shop.DFD", "MSTD", "", 3, true, true, {}, {}},
    };
    for (const Case &c : cases) {
        ShowRequirementsQuery query;
        query.FileName = c.file;
        query.FileType = c.type;
        query.Title = c.title;
        query.Scope = c.scope;
        query.Parents = c.parents;
        query.Children = c.children;
        query.SelectedNames = c.selected;
        EXPECT_EQ(FindReferencingRequirements({first.get()}, query), c.found)
            << c.file << " " << c.type << " " << c.scope;
    }
}

// With two requirement documents the names carry their file; a capture proposes the object's name
// or, for a whole diagram, "Rqt" and the seconds since 1904.
TEST_F(RqtShowRequirements, NamesWithTwoDocumentsAndTheProposedName)
{
    auto second = newRequirements();
    ASSERT_TRUE(second);
    second->fFilename = platform::FilePath::fromFileSystem(path("More.RQT"));
    // Shop.DFD is number 1 here but number 2 in the first document, so a code has meaning only
    // together with its own document's table.
    second->fDocumentReferences = {{"Shop.DFD", "MDFD"}};
    addRequirement(*second, "Also", {{1, "Context", ""}}, {});
    ShowRequirementsQuery query;
    query.FileName = "Shop.DFD";
    query.FileType = "MDFD";
    query.Title = "Context";
    query.Scope = 2;
    EXPECT_EQ(FindReferencingRequirements({first.get(), second.get()}, query),
              (std::vector<std::string>{"Needs.RQT|Flows", "Needs.RQT|Whole", "More.RQT|Also"}));

    EXPECT_EQ(ProposedRequirementName("Pay"), "Pay");
    const std::string proposed = ProposedRequirementName("");
    // Stops the test before substr and stoll, since stoll throws when no digits follow the prefix.
    ASSERT_GT(proposed.size(), 3u);
    EXPECT_EQ(proposed.substr(0, 3), "Rqt");
    // Three thousand million seconds are about 95 years, a point long past when counting from 1904
    // but not yet reached when counting from 1970. The value exceeds a signed 32-bit integer,
    // hence stoll.
    EXPECT_GT(std::stoll(proposed.substr(3)), 3'000'000'000LL) << "seconds since 1904";
}
