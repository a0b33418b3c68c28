#include "runtime/text/CompactText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace compact_text_test {

using namespace std::string_literals;

// Texts as a file holds them: empty, short, CR line ends, code-page bytes, an embedded NUL, and
// longer than a chunk takes.
const std::vector<std::string> &sampleTexts()
{
    static const std::vector<std::string> texts = {
        ""s,
        "a"s,
        "Customer + Order Date"s,
        "Line one\rLine two\r"s,
        "Caf\xE9 \x80 \xFF"s,
        "nul\0inside"s,
        std::string(CompactText::kMaxPackedBytes + 1, 'x'),
        std::string(CompactText::kChunkBytes + 7, 'y'),
    };
    return texts;
}

enum class Made { Assigned, Packed, Copied };

CompactText make(const std::string &text, Made how)
{
    CompactText made;
    switch (how) {
    case Made::Assigned:
        made = text;
        break;
    case Made::Packed:
        made.assignPacked(text);
        break;
    case Made::Copied: {
        CompactText packed;
        packed.assignPacked(text);
        made = packed;
        break;
    }
    }
    return made;
}

// Everything a caller reads off a text agrees with std::string, however the text was made.
TEST(CompactText, ReadsLikeTheStringItWasMadeOf)
{
    for (Made how : {Made::Assigned, Made::Packed, Made::Copied}) {
        for (const std::string &s : sampleTexts()) {
            SCOPED_TRACE(testing::Message() << int(how) << ": " << s.substr(0, 20));
            const CompactText t = make(s, how);
            ASSERT_EQ(t.size(), s.size());
            EXPECT_EQ(t.empty(), s.empty());
            EXPECT_EQ(std::string(t.data(), t.size()), s);
            EXPECT_EQ(t.c_str()[t.size()], '\0');
            EXPECT_EQ(std::string(t), s);
            EXPECT_EQ(std::string_view(t), s);
            EXPECT_EQ(std::string(t.begin(), t.end()), s);
            EXPECT_TRUE(t == s);
            EXPECT_TRUE(s == t);
            EXPECT_FALSE(t != s);
            EXPECT_EQ(t.find('\0'), s.find('\0'));
            EXPECT_EQ(t.find("in"), s.find("in"));
            EXPECT_EQ(t.find('e', 3), s.find('e', 3));
            EXPECT_EQ(t.rfind('\r'), s.rfind('\r'));
            EXPECT_EQ(t.rfind("ne"), s.rfind("ne"));
            EXPECT_EQ(t.find_first_of("+\r"), s.find_first_of("+\r"));
            EXPECT_EQ(t.find_last_not_of('y'), s.find_last_not_of('y'));
            const std::size_t from = std::min<std::size_t>(1, s.size());
            EXPECT_EQ(t.substr(from, 5), s.substr(from, 5));
            EXPECT_EQ(t.compare(s), 0);
            EXPECT_EQ(t + "!", s + "!");
            EXPECT_EQ("<" + t, "<" + s);
            EXPECT_EQ(t + t, s + s);
            EXPECT_EQ(std::hash<CompactText>{}(t), std::hash<std::string_view>{}(s));
        }
    }
}

// Order and equality against every kind of string: byte order with bytes unsigned, shorter first.
TEST(CompactText, ComparesAsStdStringDoes)
{
    const std::vector<std::string> keys = {""s, "A"s, "AB"s, "B"s, "a"s, "\x80"s, "\xFF"s, "A\0"s, "A\0B"s};
    for (const std::string &a : keys) {
        for (const std::string &b : keys) {
            SCOPED_TRACE(a + " / " + b);
            CompactText ta;
            ta.assignPacked(a);
            const CompactText tb = b;
            EXPECT_EQ(ta == tb, a == b);
            EXPECT_EQ(ta < tb, a < b);
            EXPECT_EQ(ta < b, a < b);
            EXPECT_EQ(a < tb, a < b);
            EXPECT_EQ(ta > std::string_view(b), a > b);
            EXPECT_EQ((ta <=> tb) == 0, a == b);
            EXPECT_EQ(ta.compare(b) < 0, a.compare(b) < 0);
        }
    }
    const CompactText text = "Name";
    EXPECT_TRUE(text == "Name");
    EXPECT_TRUE("Name" == text);
    EXPECT_TRUE(text != "Nam");
    EXPECT_TRUE(text < "Nb");
    std::map<std::string, int, std::less<>> byName = {{"Name", 1}};
    EXPECT_EQ(byName.find(text)->second, 1);
}

// Each change gives the bytes std::string gives, on a text in a heap block and on one in a chunk,
// including a text changed by a part of itself.
TEST(CompactText, ChangesLikeStdString)
{
    struct Change {
        const char *name;
        std::function<void(std::string &)> onString;
        std::function<void(CompactText &)> onText;
    };
    const std::vector<Change> changes = {
        {"append", [](std::string &s) { s.append("+tail\r"); }, [](CompactText &t) { t.append("+tail\r"); }},
        {"+= char", [](std::string &s) { s += '\xE9'; }, [](CompactText &t) { t += '\xE9'; }},
        {"+= self", [](std::string &s) { s += std::string(s); }, [](CompactText &t) { t += t; }},
        {"append own part", [](std::string &s) { s.append(s.substr(0, 3)); },
         [](CompactText &t) { t.append(std::string_view(t).substr(0, 3)); }},
        {"assign own part", [](std::string &s) { s = s.substr(s.size() / 2); },
         [](CompactText &t) { t = std::string_view(t).substr(t.size() / 2); }},
        {"insert", [](std::string &s) { s.insert(0, "head "); }, [](CompactText &t) { t.insert(0, "head "); }},
        {"erase middle", [](std::string &s) { s.erase(1, 2); }, [](CompactText &t) { t.erase(1, 2); }},
        {"erase all", [](std::string &s) { s.erase(); }, [](CompactText &t) { t.erase(); }},
        {"replace", [](std::string &s) { s.replace(1, 3, "\r\n"); }, [](CompactText &t) { t.replace(1, 3, "\r\n"); }},
        {"resize up", [](std::string &s) { s.resize(s.size() + 300, '-'); },
         [](CompactText &t) { t.resize(t.size() + 300, '-'); }},
        {"resize down", [](std::string &s) { s.resize(s.size() / 3); }, [](CompactText &t) { t.resize(t.size() / 3); }},
        {"push_back x200",
         [](std::string &s) {
             for (int i = 0; i < 200; ++i)
                 s.push_back(char('a' + i % 26));
         },
         [](CompactText &t) {
             for (int i = 0; i < 200; ++i)
                 t.push_back(char('a' + i % 26));
         }},
        {"write through []",
         [](std::string &s) {
             if (!s.empty())
                 s[0] = '#';
         },
         [](CompactText &t) {
             if (!t.empty())
                 t[0] = '#';
         }},
        {"clear", [](std::string &s) { s.clear(); }, [](CompactText &t) { t.clear(); }},
    };
    for (Made how : {Made::Assigned, Made::Packed}) {
        for (const std::string &sample : {"Customer + Order Date"s, "Caf\xE9\0\r"s, "abcd"s}) {
            for (const Change &change : changes) {
                SCOPED_TRACE(testing::Message() << change.name << " on " << int(how) << ": " << sample);
                std::string expected = sample;
                change.onString(expected);
                CompactText text = make(sample, how);
                change.onText(text);
                EXPECT_EQ(std::string(text), expected);
                EXPECT_EQ(text.c_str()[text.size()], '\0');
            }
        }
    }
    CompactText text = "abc";
    EXPECT_THROW(text.erase(4), std::out_of_range);
    EXPECT_THROW(text.substr(4), std::out_of_range);
    EXPECT_THROW(text.at(3), std::out_of_range);
    EXPECT_EQ(text, "abc");
}

// Chunks live exactly as long as a text in them: a text outlives whatever filled the chunk, and
// the last text of a chunk to go frees it.
class CompactTextChunks : public testing::Test {
protected:
    void SetUp() override
    {
        CompactText::EndFillChunk();
        fBefore = CompactText::ChunksInUse();
    }
    void TearDown() override
    {
        CompactText::EndFillChunk();
        EXPECT_EQ(CompactText::ChunksInUse(), fBefore);
    }
    std::size_t chunksMade() const { return CompactText::ChunksInUse() - fBefore; }

    std::size_t fBefore = 0;
};

TEST_F(CompactTextChunks, TextsShareAChunkThatGoesWithTheLastOfThem)
{
    auto texts = std::make_unique<std::vector<CompactText>>(3);
    (*texts)[0].assignPacked("first");
    (*texts)[1].assignPacked("second");
    (*texts)[2].assignPacked("third");
    EXPECT_EQ(chunksMade(), 1u);
    EXPECT_TRUE((*texts)[0].isPacked());
    // Ending the fill leaves the chunk to its texts.
    CompactText::EndFillChunk();
    EXPECT_EQ(chunksMade(), 1u);

    // A copy has bytes of its own; a move takes the chunk's bytes with it.
    const CompactText copy = (*texts)[0];
    EXPECT_FALSE(copy.isPacked());
    CompactText moved = std::move((*texts)[1]);
    EXPECT_TRUE(moved.isPacked());
    // Assigning over a packed text gives its place back; the chunk stays for the others.
    (*texts)[2] = "edited later";
    EXPECT_FALSE((*texts)[2].isPacked());
    texts.reset();
    EXPECT_EQ(chunksMade(), 1u);
    EXPECT_EQ(moved, "second");
    EXPECT_EQ(copy, "first");
    moved.clear();
    EXPECT_EQ(chunksMade(), 0u);
}

TEST_F(CompactTextChunks, AFillMovesOnWhenAChunkIsFullAndLargeTextsTakeHeapBlocks)
{
    const std::string part(1000, 'p');
    std::vector<CompactText> texts(200);
    for (CompactText &text : texts)
        text.assignPacked(part);
    // 200,000 bytes and their heads: four chunks, the last still being filled.
    EXPECT_EQ(chunksMade(), 4u);
    CompactText large;
    large.assignPacked(std::string(CompactText::kChunkBytes * 2, 'L'));
    EXPECT_FALSE(large.isPacked());
    EXPECT_EQ(large.size(), CompactText::kChunkBytes * 2);
    EXPECT_EQ(chunksMade(), 4u);
    // A chunk goes as its last text goes, whatever the order: first the even texts, then the
    // rest of the first chunk's.
    const auto chunkOf = [](const CompactText &text) {
        return reinterpret_cast<std::uintptr_t>(text.data()) / CompactText::kChunkBytes;
    };
    const std::uintptr_t first = chunkOf(texts[0]);
    std::vector<bool> inFirst;
    for (const CompactText &text : texts)
        inFirst.push_back(chunkOf(text) == first);
    for (std::size_t i = texts.size(); i-- > 0;)
        if (i % 2 == 0)
            texts[i].clear();
    EXPECT_EQ(chunksMade(), 4u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (inFirst[i])
            texts[i].clear();
    EXPECT_EQ(chunksMade(), 3u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % 2 == 1 && !inFirst[i]) {
            EXPECT_EQ(texts[i], part);
        }
    }
    texts.clear();
    // The chunk still being filled stays until the fill ends (TearDown).
    EXPECT_EQ(chunksMade(), 1u);
}

// A text packed by one thread and dropped by another: the chunk's count is shared safely.
TEST_F(CompactTextChunks, TextsMayEndOnAnotherThread)
{
    std::vector<CompactText> texts(4000);
    std::thread filler([&] {
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i].assignPacked("entry text " + std::to_string(i));
        CompactText::EndFillChunk();
    });
    filler.join();
    EXPECT_GE(chunksMade(), 1u);
    std::thread second([&] {
        for (std::size_t i = 0; i < texts.size(); i += 2)
            texts[i].clear();
    });
    for (std::size_t i = 1; i < texts.size(); i += 2)
        texts[i].clear();
    second.join();
    EXPECT_EQ(chunksMade(), 0u);
}

// Chunks come in runs that grow to several chunks: texts made on a thread that ends first, spread
// over several runs and dropped out of turn, keep their bytes and give every chunk back.
TEST_F(CompactTextChunks, ChunksOfSeveralRunsGoWithTheirTexts)
{
    std::vector<CompactText> texts(40 * 21); // 21 texts of 3,000 bytes to a chunk: 40 chunks
    std::thread filler([&] {
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i].assignPacked(std::string(3000, static_cast<char>('a' + i % 26)));
    });
    filler.join();
    EXPECT_EQ(chunksMade(), 40u);
    for (std::size_t i = 0; i < texts.size(); i += 3)
        texts[i].clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % 3 != 0 && texts[i] != std::string(3000, static_cast<char>('a' + i % 26))) {
            ADD_FAILURE() << "text " << i << " lost its bytes";
            break;
        }
    }
    for (std::size_t i = texts.size(); i-- > 0;)
        texts[i].clear();
    EXPECT_EQ(chunksMade(), 0u);
}

TEST(CompactText, PrintsAndStreamsAsItsBytes)
{
    std::ostringstream out;
    out << CompactText("Line\r") << '|';
    EXPECT_EQ(out.str(), "Line\r|");
    EXPECT_EQ(testing::PrintToString(CompactText("abc")), "\"abc\"");
}

} // namespace compact_text_test
