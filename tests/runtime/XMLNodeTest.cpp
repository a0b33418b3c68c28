/*
 * Checks TXMLNode by building or parsing small trees, writing them out, and comparing the exact
 * bytes or the tree read back. The root element is child 1 of the document node, and an element's
 * tag is its attribute "Name". Text comes in from memory, where line ends are taken as they are,
 * or from a file in a temporary folder, where lone ones become CR LF. The tests of failing writes
 * share the flag WriteFailed, which they clear before the write and again after it so that no
 * state passes between tests.
 */
#include "runtime/xml/XMLNode.h"
#include "platform/CodePage.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/FileBytes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include "support/TestSupport.h"

#include <functional>
#include <memory>
#include <numeric>
#include <set>

namespace {

// The tree of the writer's own example: Options { General { Version, Name }, List Count=0 }.
std::unique_ptr<TXMLNode> exampleDocument()
{
    auto doc = std::make_unique<TXMLNode>(kXmlDocument);
    TXMLNode *root = doc->CreateChildNode(0, kXmlElement);
    // An element has no separate tag setter here: the attribute "Name" is the tag. It takes place
    // 0 among the attributes, which is why other tests count it in AttributeCount and start at 1
    // to see only the attributes written in the tag.
    root->SetAttribute("Name", "Options");
    TXMLNode *general = root->CreateChildNode(0, kXmlElement);
    general->SetAttribute("Name", "General");
    general->CreateChildNodeNameIntValue("Version", 1300);
    // The "<" makes the writer choose a CDATA section for this value, while the plain 1300 beside
    // it is written as ordinary text. The byte-for-byte test depends on having one of each.
    general->CreateChildNodeNameValue("Name", "a<b");
    TXMLNode *list = root->CreateChildNodeNameValue("List", "");
    list->SetAttribute("Count", "0");
    return doc;
}

// Parses from memory, so line ends in the text stay as given. Tests about the conversion to CR LF
// must go through a file and ReadXML instead.
std::unique_ptr<TXMLNode> parse(std::string_view text)
{
    auto doc = std::make_unique<TXMLNode>(kXmlDocument);
    doc->ReadXMLFromText(text);
    return doc;
}

// A path that finds nothing gives the empty string, so this helper cannot tell a missing element
// from an empty one. A malformed number after "#" still throws XmlConversionError out of it.
std::string valueAt(const TXMLNode &doc, std::string_view path)
{
    std::string value;
    doc.GetValueAtIdentifier(path, value);
    return value;
}

} // namespace

TEST(XMLWriter, ExampleIsWrittenByteForByte)
{
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/example.xml").toStdString();
    auto doc = exampleDocument();
    ASSERT_TRUE(doc->WriteXML(file));
    // The layout rules can be read off here. The file starts with an empty line when there is no
    // declaration, and General gets one before it because it holds elements, while List does not.
    // Root and second level have no tabs; from the third level on there is one tab more per level,
    // so Version has one.
    const std::string expected = "\r\n"
                                 "<Options>\r\n"
                                 "\r\n"
                                 "<General>\r\n"
                                 "\t<Version>1300</Version>\r\n"
                                 "\t<Name><![CDATA[a<b]]></Name>\r\n"
                                 "</General>\r\n"
                                 "<List Count=\"0\"/>\r\n"
                                 "</Options>\r\n";
    std::string written;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), written));
    EXPECT_EQ(written, expected);
    // Inside the system the same text has CR line ends.
    EXPECT_EQ(doc->WriteXMLToText(), ExpandLineEnds(expected, LineEnds::CR));
}

TEST(XMLWriter, LineEndStyleIsChosenByTheCaller)
{
    auto doc = exampleDocument();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The buffer must already be open, since the writer only puts text into it. The line end
    // passed here replaces the CR LF a file gets by default, and the check for '\r' below proves
    // that no part of the layout keeps its own.
    ASSERT_TRUE(doc->WriteXMLToOpenFile(buffer, XmlLineEnds::LF));
    EXPECT_TRUE(buffer.data().startsWith("\n<Options>\n\n<General>\n\t<Version>"));
    EXPECT_FALSE(buffer.data().contains('\r'));
}

// Writing into a stream that refuses the text tells the document saver through WriteFailed.
TEST(XMLWriter, AFailedWriteIntoAnOpenStreamSetsWriteFailed)
{
    auto doc = exampleDocument();
    // The flag outlives a single write, so it is cleared first: a value left true by an earlier
    // failure would let the check below pass without this write having set it.
    WriteFailed = false;
    QBuffer readOnly;
    // A buffer open only for reading refuses every write, which gives a failing stream without
    // touching the disk.
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(doc->WriteXMLToOpenFile(readOnly));
    EXPECT_TRUE(WriteFailed);
    // Cleared again so that the expected failure is not taken for a real one by whatever looks at
    // the flag next.
    WriteFailed = false;
}

TEST(XMLWriter, DeeperLevelsAreIndentedAndCDataStandsOnItsOwnLine)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "R");
    TXMLNode *a = root->CreateChildNode(0, kXmlElement);
    a->SetAttribute("Name", "A");
    TXMLNode *b = a->CreateChildNode(0, kXmlElement);
    b->SetAttribute("Name", "B");
    b->SetAttribute("Count", "1");
    b->CreateChildCDATANodeNameValue("C", "x\ry");
    // Index 0 adds the node after the children already there: C was made first and D comes later,
    // and the expected text has the comment between them. A comment gets neither indentation nor a
    // line end of its own, so D's tabs follow directly after "-->".
    TXMLNode *comment = b->CreateChildNode(0, kXmlComment);
    comment->SetValue("note");
    b->CreateChildNodeNameValue("D", "v");
    EXPECT_EQ(doc.WriteXMLToText(), "\r<R>\r\r<A>\r\t<B Count=\"1\">\r\t\t<C>\r<![CDATA[x\ry]]>\r\t\t</C>\r"
                                    "<!--note-->\t\t<D>v</D>\r\t</B>\r</A>\r</R>\r");
}

// Elements made on write stand in the file exactly as the same elements in the tree would: at any
// depth, inside mixed content, as CDATA, as the root, and within another element made on write.
TEST(XMLWriter, ElementsMadeOnWriteAreWrittenAsTheWholeTreeWouldBe)
{
    using Names = std::set<std::string, std::less<>>;
    TXMLNode whole(kXmlDocument);
    TXMLNode *root = whole.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "R");
    TXMLNode *a = root->CreateChildNodeNameValue("A", {});
    // The value holds an ampersand, both angle brackets and double quotes, so an attribute escaped
    // differently for an element made on write would show up as a difference in the bytes.
    a->SetAttribute("x", "1 & <2> \"3\"");
    a->CreateChildNodeNameValue("B", "v&w");
    a->CreateChildNodeNameValue("Empty", {});
    TXMLNode *mixed = root->CreateChildNodeNameValue("M", {});
    mixed->CreateChildNode(0, kXmlText)->SetValue("before ");
    mixed->CreateChildNodeNameValue("I", "in");
    mixed->CreateChildNode(0, kXmlText)->SetValue(" after");
    root->CreateChildCDATANodeNameValue("C", "a]]>b\rline");
    TXMLNode *d = root->CreateChildNodeNameValue("D", {});
    TXMLNode *e = d->CreateChildNodeNameValue("E", {});
    e->CreateChildNodeNameValue("F", "deep")->SetAttribute("Count", "2");
    e->CreateChildCDATANodeNameValue("K", "x<y");
    d->CreateChildNodeNameValue("G", {})->SetAttribute("Count", "0");
    d->CreateChildNode(0, kXmlComment)->SetValue("note");
    root->CreateChildNodeNameValue("Last", "z");

    // The tree with the marked elements left as placeholders (their value names the original),
    // and a maker that builds them from the originals, marking again what lies inside.
    std::vector<const TXMLNode *> originals;
    Names marked;
    // Copies attributes, value and children from one node to another and puts a placeholder
    // wherever a marked tag is met. The node passed in is never itself replaced, only its
    // descendants; this lets the maker below call it on a marked element without getting another
    // placeholder for the same one. The loop over attributes starts at 0 so that "Name", and with
    // it the tag, is carried over.
    std::function<void(const TXMLNode &, TXMLNode &)> copy = [&](const TXMLNode &from, TXMLNode &to) {
        for (std::int32_t i = 0; i < from.AttributeCount(); ++i)
            to.SetAttribute(from.AttributeName(i), from.AttributeValue(i));
        to.SetValue(from.ValueView());
        // IterateChildren keeps its place in this variable, so it must start at 0 and belong to
        // this call. Sharing it between the nested calls would lose the parent's place.
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (from.IterateChildren(position, child)) {
            if ((child->fNodeType == kXmlElement || child->fNodeType == kXmlCDATA)
                && marked.contains(child->TagView())) {
                originals.push_back(child);
                // The placeholder's value is the original's index in the list. The third element
                // left out, for example, is stored as 2, and the maker turns that back into the
                // node with GetLongIntValue.
                to.CreateChildNodeNameIntValue(child->Tag(), std::int32_t(originals.size() - 1))->SetMadeOnWrite();
                continue;
            }
            copy(*child, *to.CreateChildNode(0, child->fNodeType));
        }
    };
    QTemporaryDir tmp;
    const QString wholeFile = tmp.path() + "/whole.xml";
    // The whole tree is written before any case runs, so each case is compared with the same
    // bytes.
    ASSERT_TRUE(whole.WriteXMLFile(wholeFile));
    std::string expected;
    ASSERT_TRUE(ReadFileBytes(wholeFile, expected));

    // Each set is one choice of elements to leave out. {"E", "F"} and {"D", "G", "K"} nest marked
    // elements in marked ones, {"C"} is a CDATA element, {"I"} stands in mixed content, and {"R"}
    // leaves the document with nothing but a placeholder.
    const Names cases[] = {
        {"A"}, {"I"}, {"C"}, {"E", "F"}, {"D", "G", "K"}, {"R"}, {"R", "A", "I", "C", "E", "F", "G", "Last"},
    };
    for (const auto &c : cases) {
        marked = c;
        // Placeholder numbers start from 0 in each case, so the list must be emptied together with
        // the change of the marked set; the copy that follows fills it again.
        originals.clear();
        TXMLNode parts(kXmlDocument);
        copy(whole, parts);
        std::vector<std::string> made;
        XmlWriteOptions options;
        options.makeElement = [&](const TXMLNode &placeholder, TXMLNode &element) {
            // Each is given empty, so nothing of the one before is written twice.
            EXPECT_EQ(element.ChildCount(), 0);
            EXPECT_TRUE(element.ValueView().empty());
            // The reference is to the node itself, not to the slot in the vector. That matters
            // because the copy two lines down may append to the vector and move its slots, while
            // the nodes stay where the whole tree holds them.
            const TXMLNode &original = *originals[std::size_t(placeholder.GetLongIntValue())];
            // The node type has to be set before copying, because copy carries over attributes,
            // value and children but not the type of the node it is given. Without it C and K
            // would not be written as the CDATA elements they are.
            element.InitNode(original.fNodeType);
            copy(original, element);
            made.push_back(original.Tag());
        };
        const QString partsFile = tmp.path() + "/parts.xml";
        ASSERT_TRUE(parts.WriteXMLFile(partsFile, options));
        std::string written;
        ASSERT_TRUE(ReadFileBytes(partsFile, written));
        const std::string names = std::accumulate(c.begin(), c.end(), std::string(),
                                                  [](std::string t, const std::string &n) { return t + n + " "; });
        EXPECT_EQ(written, expected) << names;
        // Comparing sets shows that each marked element was asked for and no others were. The
        // order and the number of calls are not checked here; an element written twice would
        // already fail the comparison of the bytes.
        EXPECT_EQ(Names(made.begin(), made.end()), c) << names;
    }
}

TEST(XMLWriter, RootWithoutChildrenIsOneLine)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNodeNameValue("Only", "text");
    // There is no empty line in front, unlike a root that holds elements. With the value emptied
    // the same root closes itself in one tag, and a document without a root writes nothing at all.
    EXPECT_EQ(doc.WriteXMLToText(), "<Only>text</Only>\r");
    root->SetValue("");
    root->SetAttribute("Count", "0");
    EXPECT_EQ(doc.WriteXMLToText(), "<Only Count=\"0\"/>\r");
    EXPECT_EQ(TXMLNode(kXmlDocument).WriteXMLToText(), "");
}

TEST(XMLWriter, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/old.xml";
    ASSERT_TRUE(WriteFileBytes(file, "old"));
    // Taking away the right to write in the folder blocks creating or replacing files in it, while
    // old.xml can still be read for the comparison.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto doc = exampleDocument();
    // The folder "missing" does not exist. The writer reports failure and does not create it.
    EXPECT_FALSE(doc->WriteXML((tmp.path() + "/missing/x.xml").toStdString()));
    const bool wrote = doc->WriteXML(file.toStdString());
    // The rights are given back before any ASSERT, because a failing ASSERT leaves the test at
    // once and the temporary folder could then not be cleared away.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::string kept;
    if (!QFileInfo(folder).isWritable() || !wrote) { // root ignores folder permissions
        EXPECT_FALSE(wrote);
        ASSERT_TRUE(ReadFileBytes(file, kept));
        EXPECT_EQ(kept, "old");
    }

    // A disk that fills up half-way through the write, whatever the rights.
    ASSERT_TRUE(WriteFileBytes(file, "old"));
    // The refused writes above may have set the flag already, so it is cleared to make sure that
    // the check after the block speaks of this write alone.
    WriteFailed = false;
    {
        // The limit lasts for the inner block only. The reading back and the listing of the folder
        // happen after it ends, so they are not affected by it.
        qvtest::ScopedFileSizeLimit full(16);
        EXPECT_FALSE(doc->WriteXML(file.toStdString()));
    }
    EXPECT_TRUE(WriteFailed);
    WriteFailed = false;
    ASSERT_TRUE(ReadFileBytes(file, kept));
    EXPECT_EQ(kept, "old");
    // A listing with old.xml alone shows that the failed write also removed whatever it had put
    // beside the old file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("old.xml")}) << "no temporary file left";
}

// Values the plain form cannot carry come back exactly after a write and a read.
TEST(XMLRoundTrip, AwkwardValuesSurvive)
{
    // Each value is awkward in its own way: "]]>" would end a CDATA section early, "<![CDATA[x]]>"
    // looks like one, and values of blanks only could be taken for layout between tags and
    // dropped.
    const std::string values[] = {
        "x&y", "a<b", "a]]>b", "]]>", "<![CDATA[x]]>", "  x  ", "   ", "\t", "say \"hi\"", "a>b", "plain",
    };
    // "it's \"both\"" holds both kinds of quote, so neither can enclose it unescaped. "&amp;
    // literal" must come back as those typed characters, which fails if the writer leaves its
    // ampersand alone and the reader then decodes it.
    const std::string attributes[] = {
        "say \"hi\"", "a>b", "it's \"both\"", "&amp; literal", "<tag>", "'", "plain",
    };
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/awkward.xml").toStdString();
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Root");
    for (const std::string &v : values)
        root->CreateChildNodeNameValue("V", v);
    for (const std::string &a : attributes)
        root->CreateChildNodeNameValue("A", "")->SetAttribute("Value", a);
    ASSERT_TRUE(doc.WriteXML(file));

    TXMLNode back(kXmlDocument);
    back.ReadXML(file);
    const TXMLNode *r = back.ChildAt(1);
    ASSERT_NE(r, nullptr);
    // The root holds 11 values followed by 7 attribute carriers, 18 children in all. Children are
    // counted from 1, so the first carrier is child 12, which is the std::size(values) + i + 1
    // used below.
    ASSERT_EQ(r->ChildCount(), static_cast<int>(std::size(values) + std::size(attributes)));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(r->ChildAt(static_cast<int>(i + 1))->GetValue(), values[i]) << "value " << i;
    for (size_t i = 0; i < std::size(attributes); ++i)
        EXPECT_EQ(r->ChildAt(static_cast<int>(std::size(values) + i + 1))->Attribute("Value"), attributes[i])
            << "attribute " << i;
    // The first value, "x&y", was set as an ordinary one, yet it comes back as a CDATA element:
    // the type read from a file follows the form the writer chose.
    EXPECT_EQ(r->ChildAt(1)->fNodeType, kXmlCDATA);
}

TEST(XMLRoundTrip, MultiLineValuesKeepTheirLinesOverRepeatedWrites)
{
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/lines.xml").toStdString();
    std::string value = "one\rtwo\rthree";
    for (int round = 0; round < 3; ++round) {
        TXMLNode doc(kXmlDocument);
        doc.CreateChildNode(0, kXmlElement)->SetAttribute("Name", "R");
        doc.ChildAt(1)->CreateChildNodeNameValue("T", value);
        ASSERT_TRUE(doc.WriteXML(file));
        TXMLNode back(kXmlDocument);
        back.ReadXML(file);
        // The value read is what the next round writes. Round 0 starts with lone CRs and gets CR
        // LF back; rounds 1 and 2 start with CR LF and must not gain another CR or LF.
        value = valueAt(back, "R.T");
        EXPECT_EQ(value, "one\r\ntwo\r\nthree") << "round " << round;
    }
}

TEST(XMLReader, ToleratesHandEditedForms)
{
    // In the paths a dot goes down one level, "*" takes any child, and "#" followed by a name
    // reads an attribute. When several children share the name, the first one answers, so the case
    // with "one" and "two" gives "one".
    struct Case {
        const char *text;
        const char *path;
        const char *expected;
    } cases[] = {
        {"<R><A>  x  </A></R>", "R.A", "  x  "},
        {"<R>\r\n\t<A>1</A>\r\n</R>", "R.A", "1"},
        {"<R><!-- note --><A>2</A></R>", "R.A", "2"},
        {"<R><!--a--><A>3</A></R>", "R.*", "a"}, // the comment is the first child
        {"<R><A Count=\"7\" Other=\"x y\"/></R>", "R.A#Count", "7"},
        {"<R><A  Count = \"7\"/></R>", "R.A#Count ", "7"}, // blanks before "=" belong to the name
        {"<R><A Count='8'/></R>", "R.A#Count", "8"},
        {"<R><A>one</A><A>two</A></R>", "R.A", "one"},
        {"<R><A>first<!--c-->second</A></R>", "R.A", "firstsecond"}, // every piece, in order
        {"<R><A><![CDATA[<&>]]></A></R>", "R.A", "<&>"},
        {"<R><A><![CDATA[a]]><![CDATA[b]]></A></R>", "R.A", "ab"},
        {"<R><A>x</B></R>", "R.A", "x"}, // closing tags are not compared
        {"<R><!DOCTYPE x><A>4</A></R>", "R.A", "4"},
        {"<R><A>5</A></R>trailing <Z>9</Z>", "R.A", "5"},
        {"<R><A>7", "R.A", "7"}, // ends inside open elements
        {"<R><A><![CDATA[unclosed", "R.A", "unclosed"},
    };
    for (const Case &c : cases) {
        auto doc = parse(c.text);
        EXPECT_EQ(valueAt(*doc, c.path), c.expected) << c.text;
    }
}

TEST(XMLReader, DeclarationIsKeptAndWrittenBackAsOne)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/declared.xml";
    ASSERT_TRUE(WriteFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><A>6</A></R>\n"));
    TXMLNode doc(kXmlDocument);
    doc.ReadXML(file.toStdString());
    // The declaration is not a child, so the root is still child 1. It is kept apart, without its
    // "<?" and "?>", and the writer puts those back.
    ASSERT_EQ(doc.ChildCount(), 1);
    EXPECT_EQ(doc.ChildAt(1)->Tag(), "R");
    EXPECT_EQ(valueAt(doc, "R.A"), "6");
    EXPECT_EQ(doc.Declaration(), "xml version=\"1.0\" encoding=\"UTF-8\"");

    // Written back in front of the root, and read again to the same tree and bytes.
    const std::string text = doc.WriteXMLToText();
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\r<R>\r<A>6</A>\r</R>\r");
    ASSERT_TRUE(doc.WriteXML((tmp.path() + "/again.xml").toStdString()));
    TXMLNode again(kXmlDocument);
    again.ReadXML((tmp.path() + "/again.xml").toStdString());
    EXPECT_EQ(again.Declaration(), doc.Declaration());
    EXPECT_EQ(again.WriteXMLToText(), text);

    // Files without one are written as before, and starting again forgets it.
    doc.InitNode(kXmlDocument);
    EXPECT_EQ(doc.Declaration(), "");
    EXPECT_EQ(parse("<R><A>6</A></R>")->WriteXMLToText(), "\r<R>\r<A>6</A>\r</R>\r");
}

TEST(XMLReader, LoneLineEndsInsideAFileBecomeCRLFWhereverTheyStand)
{
    // Tags, attribute names and values, texts, CDATA and comments of a file read from disk all
    // read as though the file's line ends were CR LF; text parsed from memory is taken as it is.
    const std::string text = "<R a\n=\"1\nx\" b='y\r&amp;'>\n<A\rB>t\nu</A\rB><C><![CDATA[p\rq]]></C>"
                             "<!--c\nd--></R>";
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/lone.xml";
    ASSERT_TRUE(WriteFileBytes(file, text));
    TXMLNode fromFile(kXmlDocument);
    fromFile.ReadXML(file.toStdString());
    const TXMLNode *r = fromFile.ChildAt(1);
    ASSERT_NE(r, nullptr);
    // Three attributes, since "Name" takes place 0; a and b are 1 and 2. The line end before "="
    // belongs to the name, as a blank there does, so the first name reads "a" with CR LF after it.
    ASSERT_EQ(r->AttributeCount(), 3);
    EXPECT_EQ(r->AttributeName(1), "a\r\n");
    EXPECT_EQ(r->AttributeValue(1), "1\r\nx");
    EXPECT_EQ(r->AttributeValue(2), "y\r\n&");
    ASSERT_EQ(r->ChildCount(), 3);
    EXPECT_EQ(r->ChildAt(1)->Tag(), "A\r\nB");
    EXPECT_EQ(r->ChildAt(1)->GetValue(), "t\r\nu");
    EXPECT_EQ(r->ChildAt(2)->GetValue(), "p\r\nq");
    EXPECT_EQ(r->ChildAt(3)->GetValue(), "c\r\nd");

    // The same text parsed from memory keeps its single '\n', which shows that the change is made
    // when a file is loaded and not while tags and values are taken apart.
    auto inMemory = parse(text);
    EXPECT_EQ(inMemory->ChildAt(1)->AttributeValue(1), "1\nx");
    EXPECT_EQ(inMemory->ChildAt(1)->ChildAt(1)->GetValue(), "t\nu");
}

TEST(XMLReader, FirstTokenDecidesWhetherAnythingIsRead)
{
    // A root must be an opening tag to be read. "<R/>" closes itself and leaves the document
    // empty, also behind a comment, and so does any text, closing tag or CDATA section that comes
    // first.
    for (const char *text : {"", "   ", "text <R/>", "<R/>", "</R>", "<!-- c --><R/>", "<![CDATA[x]]><R/>"}) {
        auto doc = parse(text);
        EXPECT_EQ(doc->ChildCount(), 0) << text;
    }
}

TEST(XMLReader, CommentsRoundTripAndEndAtTheFirstBracket)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "R");
    root->CreateChildNode(0, kXmlComment)->SetValue("note");
    root->CreateChildNodeNameValue("A", "after");
    auto back = parse(doc.WriteXMLToText());
    const TXMLNode *r = back->ChildAt(1);
    ASSERT_EQ(r->ChildCount(), 2);
    EXPECT_EQ(r->ChildAt(1)->fNodeType, kXmlComment);
    EXPECT_EQ(r->ChildAt(1)->GetValue(), "note");
    EXPECT_EQ(r->ChildAt(2)->GetValue(), "after");

    // The comment here ends at the ">" after "a" and not at "-->". The element after it must still
    // be found, although the rest of the comment stands between them.
    auto early = parse("<R><!--a>b--><A>1</A></R>");
    EXPECT_EQ(early->ChildAt(1)->ChildAt(1)->GetValue(), ""); // "--a" less two and two: empty
    EXPECT_EQ(valueAt(*early, "R.A"), "1");
}

TEST(XMLReader, FileLineEndsAreMadeCRLF)
{
    QTemporaryDir tmp;
    for (const char *ends : {"\n", "\r", "\r\n"}) {
        const QString file = tmp.path() + "/ends.xml";
        const std::string text = std::string("<R>") + ends + "<A>x" + ends + "y</A>" + ends + "</R>";
        ASSERT_TRUE(WriteFileBytes(file, text));
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(file.toStdString());
        // The line end is printed as its character code because the character itself would not
        // show: 10 means LF, while 13 stands for both CR and CR LF.
        EXPECT_EQ(valueAt(doc, "R.A"), "x\r\ny") << "line end " << int(ends[0]);
    }
    TXMLNode missing(kXmlDocument);
    // A file that cannot be opened leaves the document empty and throws nothing, so a caller has
    // to look at ChildCount to notice.
    missing.ReadXML((tmp.path() + "/none.xml").toStdString());
    EXPECT_EQ(missing.ChildCount(), 0);
}

TEST(XMLReader, ALoneLineEndAnywhereInALongFileIsMadeCRLF)
{
    // The file is looked at whole for a line end that is not CR LF: however long the file, and
    // wherever the lone one stands among many CR LF pairs (or among as many lone ones as there
    // are pairs elsewhere), it is found.
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/long.xml";
    // The padding moves each later line end by that many bytes, so the lone one is met at
    // different offsets in the file, several of them close to multiples of 256.
    for (const std::size_t padding : {0u, 1u, 253u, 254u, 255u, 256u, 509u, 1000u}) {
        for (const char *lone : {"\n", "\r"}) {
            std::string text = "<R>\r\n<P>" + std::string(padding, 'p') + "</P>\r\n";
            // Each turn adds two CR LF pairs. With the four around them the text has 604 pairs and
            // a single lone line end, the one inside A.
            for (int line = 0; line < 300; ++line)
                text += "<B>a\r\nb</B>\r\n";
            text += std::string("<A>x") + lone + "y</A>\r\n</R>\r\n";
            ASSERT_TRUE(WriteFileBytes(file, text));
            TXMLNode doc(kXmlDocument);
            doc.ReadXML(file.toStdString());
            EXPECT_EQ(valueAt(doc, "R.A"), "x\r\ny") << "padding " << padding << ", line end " << int(lone[0]);
            // The pairs that were right already must stay as they are: a conversion that looked at
            // single characters would turn each of them into two line ends.
            EXPECT_EQ(valueAt(doc, "R.B"), "a\r\nb");
        }
    }
    // As many lone line ends as a byte counts, and as many as there are pairs.
    for (const std::size_t count : {255u, 256u, 512u}) {
        // A gets only CRs and B only LFs, so the file has as many of one as of the other and yet
        // not a single pair. Comparing the two totals would wrongly find nothing to convert.
        const std::string text = "<R><A>x" + std::string(count, '\r') + "y</A><B>" + std::string(count, '\n')
                                 + "</B></R>";
        ASSERT_TRUE(WriteFileBytes(file, text));
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(file.toStdString());
        std::string expected = "x";
        for (std::size_t i = 0; i < count; ++i)
            expected += "\r\n";
        // Each lone CR grows to two characters. For a count of 255 the value is "x", 510
        // characters of line ends and "y", 512 in all.
        EXPECT_EQ(valueAt(doc, "R.A"), expected + "y") << count;
    }
}

TEST(XMLReader, DeepNestingDoesNotExhaustTheStack)
{
    std::string text;
    // The elements are never closed. The reader accepts text that ends inside open elements, so
    // 300,000 opening tags and one letter are enough for the full depth.
    constexpr int depth = 300000;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    auto doc = parse(text);
    const TXMLNode *n = doc->ChildAt(1);
    int levels = 0;
    while (n && n->ChildCount() == 1) {
        n = n->ChildAt(1);
        ++levels;
    }
    // The count starts at 0 on the root and grows by one for each step down, which gives 299,999
    // steps for 300,000 levels. The innermost element has a value but no child, and that ends the
    // loop.
    EXPECT_EQ(levels, depth - 1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetValue(), "x");
    doc.reset(); // freeing must not recurse either
}

TEST(XMLWriter, DeepTreesAreWrittenInLinearSpace)
{
    // Each level opens and closes on a line of its own; past 64 tabs the indentation stays.
    constexpr int depth = 100000;
    TXMLNode doc(kXmlDocument);
    TXMLNode *n = doc.CreateChildNodeNameValue("a", {});
    // Starts at 1 because the root made above is the first level.
    for (int i = 1; i < depth; ++i)
        n = n->CreateChildNodeNameValue("a", {});
    n->SetValue("x");
    const std::string text = doc.WriteXMLToText();
    // Without the cap: about depth^2 tabs (10 GB). With it, at most 64 tabs a line.
    EXPECT_LT(text.size(), std::size_t(depth) * 2 * (64 + 8));
    // Tabs begin at the third level, so a line with 64 of them first appears at level 66. The next
    // check shows that no deeper line gets a 65th.
    EXPECT_NE(text.find("\r" + std::string(64, '\t') + "<a>"), std::string::npos);
    EXPECT_EQ(text.find(std::string(65, '\t')), std::string::npos);

    // What was written reads back as the same tree.
    auto back = parse(text);
    const TXMLNode *m = back->ChildAt(1);
    // Starts at 1 and so counts levels, not steps down; it is compared with the full depth.
    int levels = 1;
    while (m && m->ChildCount() == 1) {
        m = m->ChildAt(1);
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetValue(), "x");
}

TEST(XMLTree, ChildrenInsertIterateAndGrow)
{
    TXMLNode node;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    EXPECT_FALSE(node.IterateChildren(position, child));

    for (int i = 0; i < 12; ++i)
        node.CreateChildNodeNameIntValue("C", i);
    // The room grows by doubling from 5. The sixth child takes it to 10 and the eleventh to 20,
    // which then holds all twelve.
    EXPECT_EQ(node.ChildRoom(), 20); // 5, 10, 20
    TXMLNode *first = new TXMLNode;
    first->SetAttribute("Name", "First");
    node.InsertChildNode(1, first);
    TXMLNode *third = new TXMLNode;
    third->SetAttribute("Name", "Third");
    // Places are counted with First already in. The order becomes First, 0, Third, 1 and so on up
    // to 11, which makes 14 children, so the last value is child 14 and both 15 and 0 give a null
    // pointer.
    node.InsertChildNode(3, third);
    EXPECT_EQ(node.ChildAt(1)->Tag(), "First");
    EXPECT_EQ(node.ChildAt(2)->GetValue(), "0");
    EXPECT_EQ(node.ChildAt(3)->Tag(), "Third");
    EXPECT_EQ(node.ChildAt(14)->GetValue(), "11");
    EXPECT_EQ(node.ChildAt(15), nullptr);
    EXPECT_EQ(node.ChildAt(0), nullptr);

    TXMLNode two;
    two.CreateChildNodeNameValue("a", "1");
    two.CreateChildNodeNameValue("b", "2");
    position = 0;
    EXPECT_TRUE(two.IterateChildren(position, child));
    EXPECT_EQ(child->Tag(), "a");
    EXPECT_TRUE(two.IterateChildren(position, child));
    EXPECT_EQ(child->Tag(), "b");
    EXPECT_FALSE(two.IterateChildren(position, child));
    // The call that returns false leaves the position at 3, one past the last of two children. It
    // has to be set back to 0 before the same variable can start another round.
    EXPECT_EQ(position, 3);
}

TEST(XMLTree, AttributesReplaceTheFirstEqualNameOnly)
{
    TXMLNode node;
    node.SetAttribute("Name", "Tag");
    node.SetAttribute("a", "1");
    node.SetAttribute("A", "2");
    // Names are compared with regard to case: "a" is replaced and "A" keeps its own value. The
    // count is 3 because "Name" is an attribute like the others.
    node.SetAttribute("a", "3");
    EXPECT_EQ(node.Attribute("a"), "3");
    EXPECT_EQ(node.Attribute("A"), "2");
    EXPECT_EQ(node.Attribute("missing"), "");
    EXPECT_EQ(node.AttributeCount(), 3);
    EXPECT_EQ(node.Tag(), "Tag");
}

TEST(XMLValues, TypedGettersFollowTheirRules)
{
    TXMLNode n;
    // Every check reuses the one node and overwrites its value, so the reference returned is good
    // only until the next call.
    auto value = [&](const char *text) -> TXMLNode & {
        n.SetValue(text);
        return n;
    };
    EXPECT_EQ(value("1300").GetLongIntValue(), 1300);
    EXPECT_EQ(value("-7").GetLongIntValue(), -7);
    EXPECT_EQ(value("").GetLongIntValue(), 0);
    // Text that is not wholly a number gives 0, not the digits in front. A number too large for 32
    // bits gives 0 as well, so a caller cannot tell these from a real 0.
    EXPECT_EQ(value("12a").GetLongIntValue(), 0);
    EXPECT_EQ(value("99999999999").GetLongIntValue(), 0);
    // The small getter keeps the low 16 bits instead of refusing: 70000 & 0xFFFF is 4464.
    EXPECT_EQ(value("70000").GetSmallIntValue(), static_cast<std::int16_t>(70000 & 0xFFFF));
    EXPECT_TRUE(value("true").GetBoolValue());
    EXPECT_FALSE(value("True").GetBoolValue());
    EXPECT_FALSE(value("1").GetBoolValue());
    // Big values are stored as unsigned 32-bit numbers, so 4294967295, which is 2^32 - 1, reads as
    // -1, and the text "-1" is accepted for the same value. Unlike the other integer getters, this
    // one throws on text that is no number, the empty one included.
    EXPECT_EQ(value("4294967295").GetBigIntValue(), -1);
    EXPECT_EQ(value("-1").GetBigIntValue(), -1);
    EXPECT_THROW(value("x").GetBigIntValue(), XmlConversionError);
    EXPECT_THROW(value("").GetBigIntValue(), MyException);

    TXMLNode parent;
    TXMLNode *big = parent.CreateChildNodeNameBigIntValue("B", -1);
    EXPECT_EQ(big->GetValue(), "4294967295");
    TXMLNode *point = parent.CreateChildNodeNamePointValue("P", SPoint{-3, 9});
    EXPECT_EQ(point->GetPointValue(), (SPoint{-3, 9}));
    const SRect rect{1, 2, 3, 4};
    TXMLNode *r = parent.CreateChildNodeNameRectValue("Rect", rect);
    EXPECT_EQ(r->GetRectValue(), rect);
    std::string attrs;
    // Starts at 1 to leave out "Name". The order Top, Left, Bottom, Right is part of what is
    // written, so changing it would change existing files' bytes.
    for (std::int32_t i = 1; i < r->AttributeCount(); ++i)
        attrs.append(r->AttributeName(i)).append(" ");
    EXPECT_EQ(attrs, "Top Left Bottom Right ");
    point->SetAttribute("V", "abc");
    EXPECT_THROW(point->GetPointValue(), XmlConversionError);
    TXMLNode noAttrs;
    EXPECT_THROW(noAttrs.GetRectValue(), XmlConversionError);
    EXPECT_EQ(parent.CreateChildNodeNameBoolValue("F", false)->GetValue(), "false");
}

TEST(XMLPaths, DottedPathsFindValues)
{
    auto doc = exampleDocument();
    // A number after "#" chooses among children of that name, counted from 1. "Options.General#1"
    // finds the element, whose own value is empty, while "#2" finds none; both give the empty
    // string. A path that matches nothing is no error.
    struct Case {
        const char *path;
        const char *expected;
    } cases[] = {
        {"Options.General.Version", "1300"},
        {"Options.*.Version", "1300"},
        {"Options.List#Count", "0"},
        {"Options.General#2", ""},
        {"Options.General#1", ""},
        {"Options.Missing.Version", ""},
        {"Options.Missing#2", ""},
        {"", ""},
        {"#Name", ""},
        {"Options.General.Version#5", ""},
        {"Options.General.Version#Name", "Version"},
        {"-bad", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(valueAt(*doc, c.path), c.expected) << c.path;
    const TXMLNode *general = doc->ChildAt(1)->ChildAt(1);
    // A path is relative to the node it is asked of. "#Name" alone reads that node's own
    // attribute, here the tag, whereas the document node above has none to give.
    EXPECT_EQ(valueAt(*general, "#Name"), "General");
    EXPECT_EQ(valueAt(*general, "Version#1"), "1300");
    // A piece after "#" that starts with a digit is taken for a number. "2x" is not one and
    // 99999999999 is too large, and both throw instead of being looked up as attribute names.
    EXPECT_THROW(valueAt(*doc, "Options.General#2x"), XmlConversionError);
    EXPECT_THROW(valueAt(*doc, "Options.General#99999999999"), XmlConversionError);

    // Each call cuts one piece off the front of the path, stores it in name and returns its kind,
    // so the path must be a string that may be changed. Digits after "#" give NodeCount and other
    // text NodeAttr; once the path is used up the answer is NodeEmpty.
    std::string path = "A.B#3#Count";
    std::string name;
    EXPECT_EQ(TXMLNode::ParseNameFromIdentifier(path, name), NodeName);
    EXPECT_EQ(name, "A");
    EXPECT_EQ(TXMLNode::ParseNameFromIdentifier(path, name), NodeName);
    EXPECT_EQ(name, "B");
    EXPECT_EQ(TXMLNode::ParseNameFromIdentifier(path, name), NodeCount);
    EXPECT_EQ(name, "3");
    EXPECT_EQ(TXMLNode::ParseNameFromIdentifier(path, name), NodeAttr);
    EXPECT_EQ(name, "Count");
    EXPECT_EQ(TXMLNode::ParseNameFromIdentifier(path, name), NodeEmpty);
}

TEST(XMLReader, AGreaterThanInsideQuotesBelongsToTheValue)
{
    struct Case {
        const char *text;
        const char *a, *b;
    };
    const Case cases[] = {
        {"<A a=\"1>0\" b=\"2\"/>", "1>0", "2"},
        {"<A a=\"x<y>z\" b=\"2\"></A>", "x<y>z", "2"},
        {"<A a='1&gt;0' b=\"it's\"/>", "1>0", "it's"},
        {"<A a=\"plain\" b=\"\"/>", "plain", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TXMLNode doc(kXmlDocument);
        // The B after the tested element is the real check. If a ">" inside quotes ended the tag
        // early, the rest of the tag would be read as text and the count of children or the
        // attributes would come out wrong.
        doc.ReadXMLFromText(std::string("<R>") + c.text + "<B/></R>");
        ASSERT_EQ(doc.ChildCount(), 1);
        const TXMLNode *root = doc.ChildAt(1);
        ASSERT_EQ(root->ChildCount(), 2) << "the element after it is read too";
        EXPECT_EQ(root->ChildAt(1)->Attribute("a"), c.a);
        EXPECT_EQ(root->ChildAt(1)->Attribute("b"), c.b);
    }
    // The writer keeps such a value between double quotes, as it stands, and it reads back.
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "R");
    root->SetAttribute("When", "a>b");
    root->CreateChildNodeNameValue("V", "1");
    const std::string text = doc.WriteXMLToText();
    EXPECT_NE(text.find("When=\"a>b\""), std::string::npos) << text;
    TXMLNode back(kXmlDocument);
    back.ReadXMLFromText(text);
    EXPECT_EQ(back.ChildAt(1)->Attribute("When"), "a>b");
    std::string value;
    back.GetValueAtIdentifier("R.V", value);
    EXPECT_EQ(value, "1");
}

TEST(XMLReader, EveryTruncationOfAFileReadsWithoutHarm)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "R");
    root->SetAttribute("Count", "a\"b>c");
    root->CreateChildNodeNameValue("A", "x<y]]>z");
    root->CreateChildCDATANodeNameValue("B", "c]]>d");
    root->CreateChildNode(0, kXmlComment)->SetValue("note");
    root->CreateChildNodeNamePointValue("P", SPoint{1, 2});
    const std::string text = doc.WriteXMLToText();
    // Runs up to and including the full length, so both the empty text and the whole one are among
    // the cases. A cut may fall inside a tag, a quoted value, a comment or a CDATA section.
    for (size_t length = 0; length <= text.size(); ++length) {
        TXMLNode back(kXmlDocument);
        back.ReadXMLFromText(std::string_view(text).substr(0, length));
        ASSERT_LE(back.ChildCount(), 1);
        std::string value;
        // The result is not compared, since it depends on where the cut fell. The lookup is there
        // to walk the damaged tree.
        back.GetValueAtIdentifier("R.B", value);
    }
    // Read and written again, the tree settles: a second round changes nothing.
    TXMLNode once(kXmlDocument);
    once.ReadXMLFromText(text);
    // The first reading may change how a value is held, so the original text is not the yardstick.
    // From this second text on, reading and writing must give the same bytes.
    const std::string rewritten = once.WriteXMLToText();
    TXMLNode twice(kXmlDocument);
    twice.ReadXMLFromText(rewritten);
    EXPECT_EQ(twice.WriteXMLToText(), rewritten);
    EXPECT_EQ(twice.ChildAt(1)->Attribute("Count"), "a\"b>c");
}

TEST(XMLReader, ThePrologBeforeTheRootIsSkipped)
{
    // A hand-edited option file may begin with any of these; the root after them is read.
    const char *const prologs[] = {
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n",
        "<!-- edited by hand -->\r\n",
        "<?xml version=\"1.0\"?>\r\n<!-- a note -->\r\n<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\r\n",
        "<!DOCTYPE R>",
        "<!DOCTYPE R SYSTEM \"r.dtd\">\n",
        "<!DOCTYPE R [\n  <!ENTITY a \"b>\">\n  <!-- ] > -->\n  <?pi ]>?>\n  <!ELEMENT R ANY>\n]>\n",
        "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY e 'x'>]><!--c--><?p?>",
    };
    for (const char *prolog : prologs) {
        // The last prolog does declare an entity e, and "&e;" still comes back as typed. The ">"
        // and "]" inside quotes, comments and instructions of the other prologs must not end the
        // document type early, or its rest would stand in front of the root.
        auto doc = parse(std::string(prolog) + "<R><A>&e;</A><B>2</B></R>");
        ASSERT_EQ(doc->ChildCount(), 1) << prolog;
        EXPECT_EQ(doc->ChildAt(1)->Tag(), "R") << prolog;
        EXPECT_EQ(valueAt(*doc, "R.A"), "&e;") << prolog; // entities of the subset are not expanded
        EXPECT_EQ(valueAt(*doc, "R.B"), "2") << prolog;
        EXPECT_EQ(doc->ChildAt(1)->ChildCount(), 2) << prolog;
    }
    // The declaration is kept behind a byte-order mark; the instructions after it are not roots.
    auto declared = parse("\xEF\xBB\xBF<?xml version=\"1.0\"?><?xml-stylesheet href=\"s\"?><R><A>1</A></R>");
    EXPECT_EQ(declared->Declaration(), "xml version=\"1.0\"");
    EXPECT_EQ(declared->WriteXMLToText(), "<?xml version=\"1.0\"?>\r\r<R>\r<A>1</A>\r</R>\r");
}

TEST(XMLReader, MarkupInsideAnElementDoesNotLeakIntoValues)
{
    auto doc = parse("<R><A>1<!DOCTYPE a [ <!ENTITY a \"b\"> ]></A><?pi x?><B>2</B></R>");
    EXPECT_EQ(valueAt(*doc, "R.A"), "1");
    EXPECT_EQ(valueAt(*doc, "R.B"), "2");
    EXPECT_EQ(doc->ChildAt(1)->ChildCount(), 2);

    // The apostrophe in "don't" must not open a quoted run here: nothing closes it, so the search
    // for ">" would swallow the rest of the document, B included.
    auto stray = parse("<R><A>1<!x don't></A><B>2</B></R>");
    EXPECT_EQ(valueAt(*stray, "R.A"), "1");
    EXPECT_EQ(valueAt(*stray, "R.B"), "2");
}

TEST(XMLReader, MixedContentKeepsEveryPieceInOrderAndIsWrittenBack)
{
    const std::string text = "<R><P>one <B>two</B> three<![CDATA[<4>]]><I/>five</P><Q>plain</Q></R>";
    auto doc = parse(text);
    const TXMLNode *p = doc->ChildAt(1)->ChildAt(1);
    ASSERT_NE(p, nullptr);
    // The value joins the element's own pieces and leaves out what lies in B. The blank before B
    // and the one after it therefore meet, which gives the two blanks after "one".
    EXPECT_EQ(p->GetValue(), "one  three<4>five");
    ASSERT_EQ(p->ChildCount(), 6);
    EXPECT_EQ(p->ChildAt(1)->fNodeType, kXmlText);
    EXPECT_EQ(p->ChildAt(1)->GetValue(), "one ");
    EXPECT_EQ(p->ChildAt(2)->Tag(), "B");
    EXPECT_EQ(p->ChildAt(3)->GetValue(), " three");
    // Inside mixed content a CDATA section is a text node that keeps its marks, so that it can be
    // written back as it was, while the parent's value above shows only the content "<4>".
    EXPECT_EQ(p->ChildAt(4)->GetValue(), "<![CDATA[<4>]]>");
    EXPECT_EQ(p->ChildAt(5)->Tag(), "I");
    EXPECT_EQ(p->ChildAt(6)->GetValue(), "five");
    EXPECT_EQ(valueAt(*doc, "R.Q"), "plain");

    // Inside a mixed element nothing is laid out, so the pieces come back exactly; written
    // again, the text stays the same.
    const std::string written = doc->WriteXMLToText();
    EXPECT_EQ(written, "\r<R>\r\r<P>one <B>two</B> three<![CDATA[<4>]]><I/>five</P>\r<Q>plain</Q>\r</R>\r");
    auto again = parse(written);
    EXPECT_EQ(again->WriteXMLToText(), written);
    EXPECT_EQ(again->ChildAt(1)->ChildAt(1)->GetValue(), "one  three<4>five");

    // Text before a first child that is a comment or a list is kept too.
    auto listed = parse("<R>head<L><X>1</X></L>tail</R>");
    const std::string listedText = listed->WriteXMLToText();
    // R is mixed and gets no layout, but L holds only an element and is laid out as usual. The
    // line ends inside L do not touch the text of R, so "head" and "tail" stay as they were.
    EXPECT_EQ(listedText, "\r<R>head<L>\r\t<X>1</X>\r</L>tail</R>\r");
    EXPECT_EQ(parse(listedText)->WriteXMLToText(), listedText);
    EXPECT_EQ(valueAt(*listed, "R.L.X"), "1");
}

namespace {

// Everything a reader can see of a node and its descendants, with elements left unread by a
// deferring read read now, as their reader would.
void describe(std::string &out, const TXMLNode &node)
{
    // A deferred node is read into a separate one and that is described in its place, so both
    // trees give the same string if the later reading agrees with the whole one. The tree itself
    // is left unread.
    if (node.IsDeferred()) {
        TXMLNode read;
        node.ReadDeferred(read);
        describe(out, read);
        return;
    }
    out += '[' + std::to_string(node.fNodeType) + ' ';
    for (std::int32_t i = 0; i < node.AttributeCount(); ++i)
        out.append(node.AttributeName(i)).append("=").append(node.AttributeValue(i)).append(" ");
    out.append("{").append(node.ValueView()).append("}");
    for (std::int32_t i = 1; i <= node.ChildCount(); ++i)
        describe(out, *node.ChildAt(i));
    out += ']';
}

} // namespace

TEST(XMLReader, ElementsLeftUnreadReadLaterAsTheWholeReadMadeThem)
{
    // The names form a path below the root: Table elements inside Tables are left unread. A Table
    // that stands directly under the root is read at once, which is checked further down.
    const std::string_view deferred[] = {"Tables", "Table"};
    const std::string documents[] = {
        "<R><Tables><Table><A>1</A><B X=\"2\"/></Table><Other/><Table/><Table>x<C>y</C>z</Table></Tables></R>",
        "<R><Tables Count=\"2\"><Table Id='a&amp;b'><Table><Table>deep</Table></Table></Table>"
        "<Table><![CDATA[c]]></Table><Table><!-- note --><D>d</D></Table></Tables><Table><E/></Table></R>",
        // Damaged: closing tags that do not match, an unclosed section, text running to the end.
        "<R><Tables><Table><A>1</B></Wrong><Table><![CDATA[never closed</Table></Tables></R>",
        "<?xml version=\"1.0\"?>\r\n<R>\r\n  <Tables>\r\n    <Table>\r\n      <A>1</A>\r\n    </Table>\r\n"
        "    <Table>\r\n      <A>two\r\nlines</A>\r\n    </Table>\r\n  </Tables>\r\n</R>\r\n",
        // A lone line end makes the file read whole.
        "<R><Tables><Table><A>1\n2</A></Table></Tables></R>",
    };
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/deferred.xml").toStdString();
    for (const std::string &document : documents) {
        // Every truncation as well, so that a file cut anywhere reads the same both ways.
        for (size_t length = 0; length <= document.size(); ++length) {
            const std::string_view text = std::string_view(document).substr(0, length);
            {
                // The inner block closes the file before it is read. Without it the text could
                // still sit in the buffer of QFile and the readers would see an empty file.
                QFile out(QString::fromStdString(file));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(text.data(), qint64(text.size()));
            }
            TXMLNode whole(kXmlDocument);
            whole.ReadXML(file);
            TXMLNode parts(kXmlDocument);
            parts.ReadXMLDeferring(file, deferred);
            std::string expected;
            std::string got;
            describe(expected, whole);
            describe(got, parts);
            ASSERT_EQ(got, expected) << text;
            EXPECT_EQ(parts.Declaration(), whole.Declaration());
        }
    }
    // The tables of the first document are left unread until asked for, with their attributes.
    TXMLNode parts(kXmlDocument);
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(documents[1].data(), qint64(documents[1].size()));
    }
    parts.ReadXMLDeferring(file, deferred);
    const TXMLNode *tables = parts.ChildAt(1)->FindChild("Tables");
    ASSERT_NE(tables, nullptr);
    EXPECT_TRUE(tables->ChildAt(1)->IsDeferred());
    // The attributes of a deferred element are read and decoded at once, "&amp;" included; only
    // its content waits.
    EXPECT_EQ(tables->ChildAt(1)->Attribute("Id"), "a&b");
    EXPECT_FALSE(parts.ChildAt(1)->FindChild("Table")->IsDeferred());
    // Its value is the content as it stands, and asking for it leaves the content unread.
    EXPECT_EQ(tables->ChildAt(1)->GetValue(), "<Table><Table>deep</Table></Table>");
    ASSERT_TRUE(tables->ChildAt(1)->IsDeferred());
    TXMLNode read;
    tables->ChildAt(1)->ReadDeferred(read);
    EXPECT_EQ(read.Attribute("Id"), "a&b");
    // The node read stands for the outer Table itself, so the path starts at its child: two more
    // levels down lies "deep".
    EXPECT_EQ(valueAt(read, "Table.Table"), "deep");
}

// A user's letters beyond the code page are stored as character references; the writer leaves
// them plain (no CDATA), so that any XML reader decodes them, and this reader gives back the bytes.
TEST(XMLWriter, LettersBeyondTheCodePageAreReferencesEveryReaderDecodes)
{
    const QString letters = QString::fromUtf8("\u041a\u0438\u0457\u0432 \u4f60\u597d \U0001F600");
    // The text holds both a typed "&#1050;" and the letter U+041A, whose number is 1050 too. They
    // must stay apart in storage, or the last check would get two letters back where one was typed
    // as characters.
    const QString typed = QString::fromUtf8("a & b &#1050; \u041a < c");
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "R");
    root->CreateChildNodeNameValue("Plain", platform::toCp1252(letters));
    root->CreateChildNodeNameValue("Mixed", platform::toCp1252(typed));
    const std::string text = doc.WriteXMLToText();
    // The references are decimal code points: U+041A is 1050, and U+1F600, beyond 16 bits, is one
    // reference, 128512, not two halves.
    EXPECT_NE(text.find("<Plain>&#1050;&#1080;&#1111;&#1074; &#20320;&#22909; &#128512;</Plain>"), std::string::npos)
        << text;

    // Qt's own reader stands in for other programs. The text is plain ASCII, as letters beyond it
    // are references, so it reads correctly as the UTF-8 assumed when no encoding is declared.
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    QString plain;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Plain"))
            plain = reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(plain, letters);

    const auto back = parse(text);
    EXPECT_EQ(platform::fromCp1252(valueAt(*back, "R.Plain")), letters);
    EXPECT_EQ(platform::fromCp1252(valueAt(*back, "R.Mixed")), typed);
}
