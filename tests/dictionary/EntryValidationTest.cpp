#include "DictionaryTestSupport.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/EntryValidation.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

class EntryValidation : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageGlobals(); }
    void TearDown() override { ResetMessageGlobals(); }

    TDDEntry *add(const std::string &name, const std::string &composition = {})
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Composition = composition;
        return e;
    }
    void walkFrom(const TDDEntry *e, bool checkEntities = false)
    {
        LastError = 0;
        doc.WalkComposition(e->ID, e->Name, checkEntities, TypedBlock(), {});
    }
    bool depthErrorNaming(const std::string &name) const
    {
        return LastError == kCustomMessage && CustomMessage == CompositionDepthMessage(name);
    }

    TDataDoc doc;
};

// A form whose texts the validation reads, as the dictionary window gives them.
class FormWindow : public dicttest::FakeWindow {
public:
    bool GetEntryFormTexts(EntryFormTexts &out) const override
    {
        out = texts;
        return true;
    }
    EntryFormTexts texts;
};

TEST_F(EntryValidation, ARoundTripIsTheDepthErrorNamingTheStart)
{
    const std::string expected = CompositionDepthMessage("A");
    EXPECT_NE(expected.find("exceeds a depth of 49 entries (probably recursive loop"), std::string::npos);
    EXPECT_EQ(expected.substr(expected.size() - 11), "at entry: A");

    TDDEntry *a = add("A", "B");
    add("B", "C + A");
    add("C");
    walkFrom(a);
    EXPECT_TRUE(depthErrorNaming("A"));

    // The same through the entry form of an entry not stored yet.
    LastError = 0;
    ValidateEntryForm(doc, "A", {"B", "", ""});
    EXPECT_TRUE(depthErrorNaming("A"));

    // A pending error stops the walk before it starts.
    LastError = 55;
    doc.WalkComposition(a->ID, "A", false, TypedBlock(), {});
    EXPECT_EQ(LastError, 55);
}

TEST_F(EntryValidation, FiftyLevelsPassAndFiftyOneDoNot)
{
    for (int i = 1; i <= 51; ++i)
        add("E" + std::to_string(i), i < 50 ? "E" + std::to_string(i + 1) : "");
    const TDDEntry *first = doc.EntryAt(doc.FindEntryID("E1"));
    walkFrom(first);
    EXPECT_EQ(LastError, 0); // E1 at level 1 to E50 at level 50
    doc.EntryAt(doc.FindEntryID("E50"))->Composition = "E51";
    doc.EntryAt(doc.FindEntryID("E50"))->DropCompositionNames();
    walkFrom(first);
    EXPECT_TRUE(depthErrorNaming("E1"));
}

TEST_F(EntryValidation, SelfReferenceIgnoresCaseUnlessTheDictionaryIsCaseSensitive)
{
    TDDEntry *order = add("Order", "Id + ORDER");
    walkFrom(order);
    EXPECT_TRUE(depthErrorNaming("Order"));

    TDataDoc sensitive;
    sensitive.fState.CaseSensitive = true;
    TDDEntry *own = sensitive.AddEntry("Order");
    own->Composition = "Id + ORDER";
    LastError = 0;
    sensitive.WalkComposition(own->ID, "Order", false, TypedBlock(), {});
    EXPECT_EQ(LastError, 0);
}

TEST_F(EntryValidation, InheritedClassesAreWalkedByTheirClassPart)
{
    // Base'Key itself names nothing; its class Base names the start again.
    TDDEntry *derived = add("Derived", "^Base'Key + Id");
    add("Base'Key");
    add("Base", "Derived");
    walkFrom(derived);
    EXPECT_TRUE(depthErrorNaming("Derived"));
    derived->Composition = "Base'Key + Id";
    derived->DropCompositionNames();
    walkFrom(derived);
    EXPECT_EQ(LastError, 0);
}

TEST_F(EntryValidation, SharedSubStructuresAreWalkedOnceAndStillFoundDeep)
{
    // Two entries at each of 45 levels, each naming both of the next level: 2^45 paths.
    for (int level = 1; level <= 45; ++level) {
        const std::string next = level < 45 ? "L" + std::to_string(level + 1) : "";
        const std::string composition = next.empty() ? "" : next + "a + " + next + "b";
        add("L" + std::to_string(level) + "a", composition);
        add("L" + std::to_string(level) + "b", composition);
    }
    TDDEntry *top = add("Top", "L1a + L1b");
    walkFrom(top);
    EXPECT_EQ(LastError, 0);
    // Reached first at a shallow depth and later deeper: the deeper walk still finds the limit.
    TDDEntry *deep = add("Deep", "L3a + Chain1");
    std::string previous = "Chain1";
    for (int i = 2; i <= 8; ++i) {
        add(previous, "Chain" + std::to_string(i));
        previous = "Chain" + std::to_string(i);
    }
    add(previous, "L40b");
    walkFrom(deep);
    EXPECT_EQ(LastError, 0); // L40b under Chain8 stands at level 10, its last level at 15
    doc.EntryAt(doc.FindEntryID("Chain8"))->Composition = "L3b";
    doc.EntryAt(doc.FindEntryID("Chain8"))->DropCompositionNames();
    walkFrom(deep);
    // L3a at level 2 reached L45 at level 44; L3b at level 10 shares its levels below and reaches
    // L45 at level 52.
    EXPECT_TRUE(depthErrorNaming("Deep"));
}

TEST_F(EntryValidation, EntityChecksWhenEnabled)
{
    auto entity = [&](const std::string &name, const std::string &composition) {
        TDDEntry *e = add(name, composition);
        e->Type = static_cast<std::int32_t>(entrykind::Entity);
        e->References = entryrefs::NewList(1, true);
        entryrefs::SetEntryReference(e->References, 1, {0, 13, ""});
        return e;
    };
    TDDEntry *repeating = entity("Repeating", "*Id + { Line }");
    TDDEntry *noKey = entity("NoKey", "Name + Date");
    TDDEntry *allKey = entity("AllKey", "*Id + *Code");
    TDDEntry *fine = entity("Fine", "*Id + Name");
    struct Case {
        TDDEntry *entry;
        MessageNumber found;
    };
    for (const Case &c : {Case{repeating, 234}, Case{noKey, 235}, Case{allKey, 236}, Case{fine, 0}}) {
        doc.fDefaults.ErrRepeatingGroup = doc.fDefaults.ErrNoIdentifier = doc.fDefaults.ErrNoNonIdentifier = true;
        walkFrom(c.entry, true);
        EXPECT_EQ(LastError, c.found) << c.entry->Name;
        walkFrom(c.entry, false);
        EXPECT_EQ(LastError, 0) << c.entry->Name;
        doc.fDefaults.ErrRepeatingGroup = doc.fDefaults.ErrNoIdentifier = doc.fDefaults.ErrNoNonIdentifier = false;
        walkFrom(c.entry, true);
        EXPECT_EQ(LastError, 0) << c.entry->Name;
    }
    // Without its entity reference an entity is not checked.
    noKey->References = TypedBlock();
    doc.fDefaults.ErrNoIdentifier = true;
    walkFrom(noKey, true);
    EXPECT_EQ(LastError, 0);
}

TEST_F(EntryValidation, NamesReferencesAndCompositions)
{
    ValidateEntryForm(doc, "", {});
    EXPECT_EQ(LastError, 55);
    ValidateEntryForm(doc, "Plain", {"A B", "", ""});
    EXPECT_EQ(LastError, 71);
    ValidateEntryForm(doc, "Plain", {"", "NOSUCHKIND", ""});
    EXPECT_NE(LastError, 0);

    // Undefined attribute names of a class are offered as attribute entries.
    doc.fDefaults.PreferAttributeEntries = true;
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    ValidateEntryForm(doc, "Shape", {"Shape'Width + Shape'Height", "CLASS", ""});
    EXPECT_EQ(LastError, 0);
    ASSERT_EQ(boxes.count(), 1u);
    const TDDEntry *width = doc.EntryAt(doc.FindEntryID("Shape'Width"));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(width->Type), entrykind::Attribute);
}

TEST_F(EntryValidation, OperationNamesOfAClass)
{
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    ValidateEntryForm(doc, "Shape", {"", "CLASS", "Shape.Open Shape.Close\r#Notes\rany text here\r##"});
    EXPECT_EQ(LastError, 2877);
    EXPECT_EQ(boxes.count(), 0u);
    // Blanks in parameter lists, after a name or past the first "#" are no run-together names.
    ValidateEntryForm(doc, "Shape", {"", "CLASS", "Shape.Open(a, b)\rShape.Close \r#Notes\ra b\r##"});
    EXPECT_EQ(LastError, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("entries... Shape.Open, Shape.Close"), std::string::npos);
    EXPECT_EQ(doc.FindEntryID("Shape.Open"), 0); // declined

    // A table-like class is not checked.
    ValidateEntryForm(doc, "Shape", {"", "CLASS\rENTITY", "Shape.Open Shape.Close"});
    EXPECT_EQ(LastError, 0);

    // Many missing operations: the list stops once the question passes 210 characters.
    std::string definition;
    std::vector<std::string> missing;
    for (int i = 0; i < 30; ++i) {
        missing.push_back("Shape.Operation" + std::to_string(i));
        definition += missing.back() + "\r";
    }
    boxes.push(BoxAnswer::Yes);
    ValidateEntryForm(doc, "Shape", {"", "CLASS", definition});
    const std::string asked = boxes.last().text;
    EXPECT_EQ(asked, UndefinedNamesQuestion(2086, missing));
    EXPECT_EQ(asked.substr(asked.size() - 3), "...");
    EXPECT_NE(doc.FindEntryID("Shape.Operation29"), 0); // Yes creates every missing one
    EXPECT_EQ(static_cast<std::uint32_t>(doc.EntryAt(doc.FindEntryID("Shape.Operation0"))->Type), entrykind::Operation);
}

TEST_F(EntryValidation, TheWindowGivesTheTexts)
{
    FormWindow window;
    doc.SetWindowApi(&window);
    add("B", "A");
    window.texts = {"B", "", ""};
    doc.ValidateEntry("A");
    EXPECT_TRUE(depthErrorNaming("A"));
    window.texts = {"B", "", ""};
    doc.ValidateEntry("Z");
    EXPECT_EQ(LastError, 0);
    doc.SetWindowApi(nullptr);
    doc.ValidateEntry("Z");
    EXPECT_EQ(LastError, 0);
}

} // namespace
