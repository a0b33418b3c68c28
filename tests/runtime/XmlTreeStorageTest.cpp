// Random trees built through the node's interface, written, read back and read again after damage
// to their text: every tree, every text written and every tree read must be exactly what the
// layer gave before its nodes and texts were held in bulk. The fingerprints below were taken from
// the layer that held each node and text in an allocation of its own.
#include "runtime/xml/XMLNode.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

class Dice {
public:
    explicit Dice(std::uint32_t seed) : fEngine(seed) {}
    // Raw engine output only: the distributions of the standard library may differ between builds.
    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : fEngine() % n; }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
    std::mt19937 fEngine;
};

std::string randomText(Dice &dice, std::size_t longest)
{
    static const std::string_view kPieces[] = {"a",     "Z", "7",    " ",    "\t", "\r", "\n",    "\r\n", "<",
                                               "&",     ">", "]]>",  "]]",   "\"", "'",  "&amp;", "-",    "?",
                                               "Entry", "|", "\xE9", "<!--", "/",  "=",  "x_y"};
    std::string text;
    const std::size_t pieces = dice.below(std::uint32_t(longest + 1));
    for (std::size_t i = 0; i < pieces; ++i)
        text.append(kPieces[dice.below(std::size(kPieces))]);
    return text;
}

std::string randomName(Dice &dice)
{
    static const std::string_view kNames[] = {"Cell",  "Coordinate", "EntryName", "Color", "Table", "Width",
                                              "Name2", "A",          "Red",       "Count", "ID",    "x-y.z"};
    return std::string(kNames[dice.below(std::size(kNames))]);
}

void setValue(TXMLNode &node, const std::string &text)
{
    node.SetValue(text);
}

// Builds a tree of about `budget` nodes through every way the interface offers.
void grow(Dice &dice, TXMLNode &root, int budget)
{
    std::vector<TXMLNode *> elements{&root};
    for (int i = 0; i < budget; ++i) {
        TXMLNode *parent = elements[dice.below(std::uint32_t(elements.size()))];
        switch (dice.below(12)) {
        case 0:
        case 1:
        case 2: {
            // The dice are thrown in one order whatever the compiler's order of arguments (the
            // value first, as the pinned fingerprints were made).
            const std::string value = randomText(dice, 6);
            TXMLNode *child = parent->CreateChildNodeNameValue(randomName(dice), value);
            if (child->ChildCount() == 0)
                elements.push_back(child);
            break;
        }
        case 3: {
            TXMLNode *child = parent->CreateChildNode(std::int32_t(dice.below(4)), kXmlElement);
            child->SetAttribute("Name", randomName(dice));
            elements.push_back(child);
            break;
        }
        case 4: {
            const std::string value = randomText(dice, 5);
            parent->CreateChildCDATANodeNameValue(randomName(dice), value);
            break;
        }
        case 5: {
            const std::int32_t number = std::int32_t(dice.below(200000)) - 100000;
            parent->CreateChildNodeNameIntValue(randomName(dice), number);
            const bool yes = dice.chance(50);
            parent->CreateChildNodeNameBoolValue(randomName(dice), yes);
            break;
        }
        case 6: {
            const SPoint point{std::int16_t(dice.below(300)), -4};
            parent->CreateChildNodeNamePointValue(randomName(dice), point);
            const SRect rect{1, 2, std::int16_t(dice.below(90)), 4};
            parent->CreateChildNodeNameRectValue(randomName(dice), rect);
            break;
        }
        case 7: {
            const std::string value = randomText(dice, 3);
            parent->SetAttribute(randomName(dice), value);
            break;
        }
        case 8:
            setValue(*parent->CreateChildNode(0, kXmlComment), randomText(dice, 4));
            break;
        case 9: {
            // A node made apart and given to the tree, with a child of its own.
            auto *made = new TXMLNode(kXmlElement);
            made->SetAttribute("Name", randomName(dice));
            made->SetAttribute("Made", std::to_string(i));
            made->CreateChildNodeNameValue("Inner", randomText(dice, 3));
            parent->InsertChildNode(std::int32_t(dice.below(5)), made);
            elements.push_back(made);
            break;
        }
        case 10:
            // A value read, then replaced: the replacement is what is written.
            (void)parent->GetValue();
            if (parent->ChildCount() == 0)
                setValue(*parent, randomText(dice, 4));
            break;
        default:
            parent->SetAttribute("Name", randomName(dice));
            break;
        }
    }
}

// Everything the interface tells of a tree, as one text.
void dump(std::string &out, const TXMLNode &node, int depth)
{
    out.append(std::string(std::size_t(depth), ' '));
    out.append(std::to_string(int(node.fNodeType)));
    for (std::int32_t i = 0; i < node.AttributeCount(); ++i) {
        out.push_back('[');
        out.append(node.AttributeName(i));
        out.push_back('=');
        out.append(node.AttributeValue(i));
        out.push_back(']');
    }
    out.append("{");
    out.append(node.GetValue());
    out.append("}");
    out.append(std::to_string(node.GetLongIntValue()));
    out.push_back(node.GetBoolValue() ? 'T' : 'F');
    out.push_back('\n');
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (node.IterateChildren(position, child))
        dump(out, *child, depth + 1);
}

std::uint64_t fingerprint(std::string_view text, std::uint64_t h = 1469598103934665603ull)
{
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Damage of the kinds hand edits and broken copies make.
std::string damaged(Dice &dice, std::string text)
{
    const int edits = 1 + int(dice.below(4));
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = dice.below(std::uint32_t(text.size()));
        switch (dice.below(5)) {
        case 0:
            text.insert(at, "\n");
            break;
        case 1:
            text.resize(at);
            break;
        case 2:
            text.erase(at, 1 + dice.below(6));
            break;
        case 3:
            text.insert(at, randomText(dice, 3));
            break;
        default:
            text[at] = "<>\"'=/ \r"[dice.below(8)];
            break;
        }
    }
    return text;
}

std::uint64_t roundTripFingerprint(std::uint32_t seed)
{
    Dice dice(seed);
    std::string all;
    TXMLNode doc(kXmlDocument);
    if (dice.chance(30))
        doc.SetDeclaration("xml version=\"1.0\"");
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Root");
    grow(dice, *root, 10 + int(dice.below(120)));
    dump(all, doc, 0);
    const std::string written = doc.WriteXMLToText();
    all.append(written);

    for (int way = 0; way < 3; ++way) {
        TXMLNode back(kXmlDocument);
        const std::string text = way == 0 ? written : damaged(dice, written);
        if (way == 2)
            back.ReadXMLFileBytes(text);
        else
            back.ReadXMLFromText(text);
        dump(all, back, 0);
        all.append(back.WriteXMLToText());
        std::string found;
        back.GetValueAtIdentifier("Root.*#Name", found);
        all.append(found);
        // A tree read is changed like one built: new nodes and attributes among those read.
        if (TXMLNode *r = back.ChildAt(1)) {
            r->SetAttribute("Added", "1");
            r->CreateChildNodeNameValue("Late", randomText(dice, 3));
            if (TXMLNode *first = r->ChildAt(1)) {
                first->SetAttribute("Name", "Renamed");
                (void)first->GetValue();
            }
            all.append(back.WriteXMLToText());
        }
        // Freed and refilled in place.
        back.FreeNodes();
        back.ReadXMLFromText(written);
        all.append(back.WriteXMLToText());
    }
    return fingerprint(all);
}

} // namespace

TEST(XmlTreeStorage, RandomTreesWriteAndReadExactlyAsBefore)
{
    // seed -> fingerprint of every tree and text the round trips give.
    static constexpr std::pair<std::uint32_t, std::uint64_t> kExpected[] = {
#include "XmlTreeStorageFingerprints.inc"
    };
    for (const auto &[seed, expected] : kExpected)
        EXPECT_EQ(roundTripFingerprint(seed), expected) << "seed " << seed;
}

TEST(XmlTreeStorage, FreeingTheNodesOfATopNodeKeepsItsOwnTextsAndLetsItFillAgain)
{
    TXMLNode top(kXmlElement);
    top.SetAttribute("Name", "Top");
    top.SetAttribute("Count", "3");
    top.SetValue("kept");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i)
            top.CreateChildNodeNameValue("Child", std::string(40, char('a' + i % 26)))
                ->SetAttribute("ID", std::to_string(i));
        (void)top.ChildAt(7)->GetValue(); // a value made a string of its own
        top.FreeNodes();
        EXPECT_EQ(top.ChildCount(), 0);
        EXPECT_EQ(top.ChildRoom(), 0);
        EXPECT_EQ(top.Tag(), "Top");
        EXPECT_EQ(top.Attribute("Count"), "3");
        EXPECT_EQ(top.GetValue(), "kept");
    }

    TXMLNode doc(kXmlDocument);
    doc.ReadXMLFromText("<?xml version=\"1.0\"?><R a=\"1\"><A>x</A></R>");
    doc.FreeNodes();
    EXPECT_EQ(doc.ChildCount(), 0);
    EXPECT_EQ(doc.Declaration(), "xml version=\"1.0\"");
}

TEST(XmlTreeStorage, NodesMadeApartGoWithTheTreeOrWithTheBranchFreed)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNodeNameValue("Root", {});
    TXMLNode *branch = root->CreateChildNodeNameValue("Branch", {});
    for (int i = 0; i < 4; ++i) {
        auto *made = new TXMLNode(kXmlElement);
        made->SetAttribute("Name", "Made");
        made->CreateChildNodeNameValue("Inner", std::string(100, 'm'));
        made->SetValue(std::string(5000, 'v'));
        (i % 2 ? root : branch)->InsertChildNode(1, made);
    }
    branch->FreeNodes(); // two made apart go now, two with the tree
    EXPECT_EQ(branch->ChildCount(), 0);
    EXPECT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->ChildAt(1)->FindChild("Inner")->GetValue(), std::string(100, 'm'));
    branch->CreateChildNodeNameValue("Again", "1");
    EXPECT_EQ(doc.WriteXMLToText().find("<Again>1</Again>") != std::string::npos, true);

    // A node of a tree made empty again in place.
    TXMLNode *child = root->ChildAt(1);
    child->InitNode(kXmlComment);
    child->SetValue("note");
    EXPECT_EQ(child->ChildCount(), 0);
    EXPECT_EQ(child->AttributeCount(), 1);
    EXPECT_EQ(child->Tag(), "");
    EXPECT_NE(doc.WriteXMLToText().find("<!--note-->"), std::string::npos);
}

TEST(XmlTreeStorage, ValuesAreHeldOnceAndGivenBackWhole)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNodeNameValue("Root", {});
    TXMLNode *node = root->CreateChildNodeNameValue("Pixels", {});
    // A long text given whole is kept as it is: its bytes are not copied.
    std::string pixels(100000, 'F');
    const char *bytes = pixels.data();
    node->SetValue(std::move(pixels));
    EXPECT_EQ(node->GetValue().data(), bytes);
    EXPECT_EQ(node->ValueView().size(), 100000u);
    const std::string taken = node->TakeValue();
    EXPECT_EQ(taken.data(), bytes);
    EXPECT_TRUE(node->ValueView().empty());

    // The string GetValue gives stays the node's until its value changes; a value may be given
    // its own bytes.
    node->SetValue("abc");
    const std::string &value = node->GetValue();
    EXPECT_EQ(&node->GetValue(), &value);
    node->SetValue(node->ValueView().substr(1));
    EXPECT_EQ(node->GetValue(), "bc");
    node->SetValue(std::string_view(node->GetValue()));
    EXPECT_EQ(node->GetValue(), "bc");

    // Values read point into the text read until asked for as strings; a value read in pieces
    // is joined.
    TXMLNode back(kXmlDocument);
    back.ReadXMLFromText("<R><A>one</A><B>a<![CDATA[<b>]]>c<?pi?>d</B></R>");
    EXPECT_EQ(back.ChildAt(1)->ChildAt(1)->ValueView(), "one");
    EXPECT_EQ(back.ChildAt(1)->ChildAt(2)->GetValue(), "a<b>cd");
    EXPECT_EQ(back.ChildAt(1)->ChildRoom(), 2);
}

// How the table above was made (with the layer it pins), never run by default:
// --gtest_also_run_disabled_tests --gtest_filter=XmlTreeStorage.DISABLED_PrintFingerprints
TEST(XmlTreeStorage, DISABLED_PrintFingerprints)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed)
        std::printf("{%uu, %lluull},\n", seed, static_cast<unsigned long long>(roundTripFingerprint(seed)));
}
