// Generating a class whose Composition names classes that are no dictionary entries offers to
// create them, in every class generator, once per class and generation run; generation goes on
// with the names either way.

#include "CodeGenTestSupport.h"

namespace compositionoffertest {

using namespace codegentest;

// The handler set in SetUp plays the user: a box whose text contains "UNDEFINED ENTRIES" is stored
// in offers and answered according to create, and any other box gets Yes, so that generation is
// never held up by an unrelated question.
class CompositionOffer : public CodeGenTest {
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        kept = SetMessageBoxHandler([this](const BoxRequest &request) {
            const bool offer = request.text.find("UNDEFINED ENTRIES") != std::string::npos;
            if (offer)
                offers.push_back(request.text);
            return offer && !create ? BoxAnswer::No : BoxAnswer::Yes;
        });
    }
    void TearDown() override
    {
        // The handler captures this, so the former one goes back before the fixture is gone.
        SetMessageBoxHandler(kept);
        CodeGenTest::TearDown();
    }

    std::vector<std::string> offers;
    bool create = false;
    MessageBoxHandler kept;
};

struct OfferCase {
    std::int16_t language;
    const char *file;
};

TEST_F(CompositionOffer, EveryClassGeneratorOffersToCreateTheUndefinedClassesItNames)
{
    const OfferCase cases[] = {
        {codelanguage::Cpp, "/tmp/out/Order.h"},     {codelanguage::Pascal, "/tmp/out/Order.pas"},
        {codelanguage::Java, "/tmp/out/Order.java"}, {codelanguage::CSharp, "/tmp/out/Order.cs"},
        {codelanguage::PHP, "/tmp/out/Order.php"},   {codelanguage::Xojo, "/tmp/out/Order.rbcode"},
        {codelanguage::Ada, "/tmp/out/order.ads"},
    };
    for (const OfferCase &c : cases) {
        for (const bool yes : {false, true}) {
            // The tag keeps the passes apart: a language numbered 3 would give Base3N and Base3Y,
            // so a base created by one pass cannot count as defined in another.
            const std::string tag = std::to_string(c.language) + (yes ? "Y" : "N");
            SCOPED_TRACE(tag);
            CurrentLanguage = c.language;
            BeginCodeGenerationRun();
            create = yes;
            offers.clear();
            const std::string name = "Order" + tag;
            const std::string base = "Base" + tag;
            entry(name, entrykind::Class, "^" + base, {}, {{"Constraint", "Simple"}}, {{"Constraint", "Simple"}});
            const std::string declaration = generate(name, kClassDeclaration, c.file);
            // Generating the bodies in the same run names the base again, which must not add a
            // second offer to the one counted below.
            generate(name, kOperationBodies, c.file);

            ASSERT_EQ(offers.size(), 1u) << "asked once for the class in one run";
            EXPECT_NE(offers[0].find(base), std::string::npos) << offers[0];
            // FindEntryID gives 0 for a name without an entry, which is how both answers are told
            // apart.
            const std::int32_t created = doc.FindEntryID(base);
            if (!yes) {
                EXPECT_EQ(created, 0) << "declined: nothing is created";
                continue;
            }
            ASSERT_NE(created, 0) << "the base class is created on Yes";
            EXPECT_NE(doc.EntryAt(created)->Type & static_cast<std::int32_t>(entrykind::Class), 0)
                << "and made a class";
            if (c.language != codelanguage::Ada) {
                EXPECT_NE(declaration.find(WithoutNamespace(base)), std::string::npos) << declaration;
            }
        }
    }
}

TEST_F(CompositionOffer, ARunWithoutInteractionCreatesNothingUnasked)
{
    entry("Quiet", entrykind::Class, "^QuietBase", {}, {}, {});
    // Interactive is shared state, so it is switched off around this one call and set back before
    // the checks.
    Interactive = false;
    const std::string text = generate("Quiet", kClassDeclaration);
    Interactive = true;
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(doc.FindEntryID("QuietBase"), 0);
    EXPECT_NE(text.find("QuietBase"), std::string::npos) << text;
}

} // namespace compositionoffertest
