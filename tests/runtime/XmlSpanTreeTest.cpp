#include "runtime/xml/XmlSpanTree.h"

#include "runtime/files/FileBytes.h"
#include "runtime/xml/XMLNode.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// The compact tree must give exactly the elements TXMLNode's reader gives for the same text: both
// are read here, every way a text can be read, and compared element by element.
namespace xmlspantree_test {

// Where the two trees first differ, or empty when they agree.
std::string difference(const TXMLNode &document, const XmlSpanTree &tree)
{
    const XmlSpanTree::Element *root = tree.Root();
    if (document.ChildCount() != (root ? 1 : 0))
        return "the document has " + std::to_string(document.ChildCount()) + " children";
    if (!root)
        return {};
    struct Pair {
        const TXMLNode *node;
        const XmlSpanTree::Element *element;
        std::string path;
    };
    std::vector<Pair> pending{{document.ChildAt(1), root, "/"}};
    while (!pending.empty()) {
        const Pair pair = pending.back();
        pending.pop_back();
        const TXMLNode &n = *pair.node;
        const XmlSpanTree::Element &e = *pair.element;
        const std::string at = pair.path + std::string(n.TagView());
        if (n.TagView() != e.TagView())
            return at + ": tag " + std::string(e.TagView());
        if ((n.fNodeType == kXmlCDATA) != e.IsCData() || (n.fNodeType != kXmlCDATA && n.fNodeType != kXmlElement))
            return at + ": kind";
        if (std::string_view(n.GetValue()) != e.GetValue())
            return at + ": value \"" + std::string(e.GetValue()) + "\" for \"" + std::string(n.GetValue()) + "\"";
        if (static_cast<std::uint32_t>(n.AttributeCount() - 1) != e.AttributeCount())
            return at + ": attribute count";
        for (std::uint32_t i = 0; i < e.AttributeCount(); ++i) {
            const auto k = static_cast<std::int32_t>(i + 1);
            if (n.AttributeName(k) != e.AttributeAt(i).name || n.AttributeValue(k) != e.AttributeAt(i).value)
                return at + ": attribute " + std::to_string(i);
            if (n.Attribute(std::string(e.AttributeAt(i).name)) != e.Attribute(e.AttributeAt(i).name))
                return at + ": attribute looked up by name " + std::to_string(i);
        }
        std::vector<const TXMLNode *> children;
        for (std::int32_t i = 1; i <= n.ChildCount(); ++i)
            if (n.ChildAt(i)->fNodeType == kXmlElement || n.ChildAt(i)->fNodeType == kXmlCDATA)
                children.push_back(n.ChildAt(i));
        if (static_cast<std::int32_t>(children.size()) != e.ChildCount())
            return at + ": " + std::to_string(e.ChildCount()) + " children for " + std::to_string(children.size());
        const XmlSpanTree::Element *child = e.FirstChild();
        for (const TXMLNode *c : children) {
            if (!child)
                return at + ": fewer children than counted";
            if ((n.FindChild(c->TagView()) == nullptr) != (e.FindChild(c->TagView()) == nullptr))
                return at + ": a child not found by its tag";
            pending.push_back({c, child, at + "/"});
            child = child->NextSibling();
        }
        if (child)
            return at + ": more children than counted";
    }
    return {};
}

// Both readings of a text: as a file's bytes (line ends made CR LF) and as text in memory.
std::string differenceReading(std::string_view text)
{
    for (const bool file : {true, false}) {
        TXMLNode document(kXmlDocument);
        if (file)
            document.ReadXMLFileBytes(text);
        else
            document.ReadXMLFromText(text);
        XmlSpanTree tree;
        tree.read(text, file);
        if (std::string found = difference(document, tree); !found.empty())
            return std::string(file ? "as a file" : "as text") + ", at " + found;
    }
    return {};
}

std::string shown(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    return out;
}

} // namespace xmlspantree_test

using namespace xmlspantree_test;

TEST(XmlSpanTree, ReadsEveryFormOfMarkupAsTheElementTreeDoes)
{
    const char *const cases[] = {
        "",
        "   \r\n",
        "text before any element",
        "<Root/>",
        "<Root></Root>",
        "<Root>value</Root>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a comment --><!DOCTYPE Root [<!ENTITY a \"<>\">]><Root>x</Root>",
        "<?xml version='1.0'?><?other?><Root><A>1</A><B Count=\"2\" ID='a&amp;b&lt;'>two</B></Root>",
        // Mixed content: the value joins every piece; the pieces themselves are no elements.
        "<Root>before<A/>between<![CDATA[<raw>]]><B>b</B>after</Root>",
        // A CDATA element, and one that stops being one when a child or a comment comes.
        ("<Root><A><![CDATA[x]]></A><B><![CDATA[x]]><C/></B><D><![CDATA[x]]><!-- c "
         "--></D><E><!--c--><![CDATA[y]]></E></Root>"),
        "<Root><![CDATA[only]]></Root>",
        "<Root><A><![CDATA[one]]><![CDATA[two]]>three</A></Root>",
        // Quotes: a ">" inside a value belongs to it; a quote left open falls back to the first ">".
        "<Root><A Title=\"a>b\" State='c>d'>v</A><B Title=\"open>w</B><C x=\"1\"y=\"2\"/></Root>",
        "<Root><A  Count = \"3\"  Name=\"other\">v</A><B =\"1\"/><C a='unclosed/></Root>",
        // Cut off, unclosed sections, stray closing tags.
        "<Root><A>1</A><B>2",
        "<Root><A><![CDATA[never closed",
        "<Root></A></B><C>c</C>",
        "<Root><A>1</A></Root>trailing<B/>",
        "<Root><!-- never closed",
        "<Root><!--></Root>",
        "<Root><!----><A/></Root>",
        "<",
        "<Root><",
        "<Root/><Second/>",
        "<>text</>",
        "<Root>\t <A>  spaced  </A>\t</Root>",
        // Line ends of every kind, in tags, names, values, comments and text.
        "<Root>\r\n<A>one\r\ntwo</A>\r\n</Root>\r\n",
        "<Root>\n<A>one\ntwo</A>\r<B x=\"a\rb\" y='c\nd&amp;'>three\r\n</B></Root>",
        "<Root\n><A\rB>v</A\r><C\n x\n=\"1\"/></Root>",
        "<Root><!--\n--><A><!-\n-></A><B><!-\n>x</B><![CDATA[\r]]></Root>\r",
        // "<!-" LF ">" is a comment only once its LF is made CR LF: it ends the CDATA element.
        "<Root><A><![CDATA[x]]><!-\n></A><B><![CDATA[x]]><!-></B></Root>",
        "\n<Root>x</Root>",
        "<Root>x</Root>\r",
        "<Root>\r\n\r\n</Root>",
    };
    for (const char *text : cases)
        EXPECT_EQ(differenceReading(text), "") << shown(text);
}

TEST(XmlSpanTree, ReadsRandomMarkupAsTheElementTreeDoes)
{
    // Texts pieced together from the fragments the reader treats specially.
    static const char *const fragments[] = {
        "<",    ">",   "/",    "</",          "/>",     "A",     "Topic",       "Name", "=",         "\"",
        "'",    " ",   "\t",   "\r",          "\n",     "\r\n",  "x",           "12",   "<![CDATA[", "]]>",
        "<!--", "-->", "<?",   "?>",          "<?xml ", "&amp;", "&lt;",        "&",    "<!DOCTYPE", "[",
        "]",    "<A>", "</A>", "<B x=\"1\">", "</B>",   "<C/>",  "Count=\"3\"", "!",    "-",         "\xEF\xBB\xBF",
    };
    constexpr std::size_t kFragments = sizeof fragments / sizeof fragments[0];
    std::mt19937 random(20261216);
    for (int round = 0; round < 6000; ++round) {
        std::string text = round % 3 == 0 ? "<Root>" : "";
        const int length = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += fragments[random() % kFragments];
        const std::string found = differenceReading(text);
        ASSERT_EQ(found, "") << shown(text);
    }
}

TEST(XmlSpanTree, ReadsTheFuzzCorporaAsTheElementTreeDoes)
{
    // Every stored input of every fuzz target: XML of every kind the system writes, damaged files,
    // and binary files that are no XML at all.
    int read = 0;
    QDirIterator files(QStringLiteral(QV_FUZZ_CORPUS_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(path, bytes)) << path.toStdString();
        EXPECT_EQ(differenceReading(bytes), "") << path.toStdString();
        ++read;
    }
    EXPECT_GT(read, 100);
}

TEST(XmlSpanTree, LineEndsAreAllCRLFExactlyWhenNoneStandsAlone)
{
    const std::pair<const char *, bool> cases[] = {
        {"", true},        {"abc", true},     {"\r\n", true},       {"a\r\nb\r\n", true}, {"\r", false},
        {"\n", false},     {"a\rb", false},   {"a\nb", false},      {"a\r\n\r", false},   {"\n\r", false},
        {"\r\r\n", false}, {"\r\n\n", false}, {"x\r\n\r\ny", true},
    };
    for (const auto &[text, all] : cases)
        EXPECT_EQ(AllLineEndsAreCRLF(text), all) << shown(text);
    // Against a plain count, with line ends at every place of a longer text.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text(static_cast<std::size_t>(random() % 600), 'x');
        for (int k = static_cast<int>(random() % 4); k > 0 && !text.empty(); --k)
            text[random() % text.size()] = "\r\n"[random() % 2];
        for (int k = static_cast<int>(random() % 3); k > 0 && text.size() > 1; --k) {
            const std::size_t at = random() % (text.size() - 1);
            text[at] = '\r';
            text[at + 1] = '\n';
        }
        std::size_t cr = 0, lf = 0, pairs = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            cr += text[i] == '\r';
            lf += text[i] == '\n';
            pairs += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        }
        ASSERT_EQ(AllLineEndsAreCRLF(text), cr == pairs && lf == pairs) << shown(text);
    }
}
