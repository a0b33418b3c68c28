#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/xml/WellFormedXML.h"
#include "runtime/xml/XMLNode.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace wellformedxmltest {

std::string stored(const QString &text)
{
    return platform::toCp1252(text);
}

// The root's value and its attribute "a", read from `bytes`; the refusal's reason when refused.
struct Read {
    bool ok = false;
    std::string value;
    std::string attribute;
    std::uint8_t type = 0;
    XmlReadRefusal refusal;
};

Read readBytes(const QByteArray &bytes)
{
    Read r;
    TXMLNode document(kXmlDocument);
    r.ok = ReadWellFormedXML(std::string_view(bytes.constData(), std::size_t(bytes.size())), document, r.refusal);
    if (const TXMLNode *root = document.ChildAt(1)) {
        r.value = root->GetValue();
        r.attribute = root->Attribute("a");
        r.type = root->fNodeType;
    }
    return r;
}

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

QByteArray encodedAs(const QString &text, const char *name)
{
    QStringEncoder encoder(name);
    EXPECT_TRUE(encoder.isValid()) << name;
    return encoder.encode(text);
}

} // namespace wellformedxmltest

using namespace wellformedxmltest;

// The encoding comes from the byte-order mark and the declaration; every letter arrives as the
// program stores it (a letter beyond Windows-1252 as its reference).
TEST(WellFormedXML, TheMarkAndTheDeclarationDecideTheEncoding)
{
    const QString cyrillic = QStringLiteral("\u041a\u0438\u0457\u0432");
    const QString greek = QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1");
    const QString latin = QStringLiteral("Gr\u00f6\u00dfe \u20ac");
    auto doc = [](const QString &encoding, const QString &text) {
        const QString declaration = encoding.isEmpty()
                                        ? QString()
                                        : QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(encoding);
        return declaration + QStringLiteral("<r a=\"%1\">%1</r>").arg(text);
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const QString all = latin + QStringLiteral(" ") + cyrillic + QStringLiteral(" \u6771\u4eac \U0001F600");
    const Case cases[] = {
        {"UTF-8 without a declaration", doc({}, all).toUtf8(), all},
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + doc(QStringLiteral("UTF-8"), all).toUtf8(), all},
        {"UTF-16 little-endian with a mark",
         QByteArray("\xFF\xFE") + encoded(doc(QStringLiteral("UTF-16"), all), QStringConverter::Utf16LE), all},
        {"UTF-16 big-endian with a mark",
         QByteArray("\xFE\xFF") + encoded(doc(QStringLiteral("UTF-16"), all), QStringConverter::Utf16BE), all},
        {"ISO-8859-5", encodedAs(doc(QStringLiteral("ISO-8859-5"), cyrillic.left(2)), "ISO-8859-5"), cyrillic.left(2)},
        {"ISO-8859-7", encodedAs(doc(QStringLiteral("ISO-8859-7"), greek), "ISO-8859-7"), greek},
        {"ISO-8859-15", encodedAs(doc(QStringLiteral("ISO-8859-15"), latin), "ISO-8859-15"), latin},
        {"windows-1251", encodedAs(doc(QStringLiteral("windows-1251"), cyrillic), "windows-1251"), cyrillic},
        {"windows-1252", encodedAs(doc(QStringLiteral("windows-1252"), latin), "windows-1252"), latin},
        // An older export of the program: Windows-1252 bytes, no declaration.
        {"old export",
         QByteArray("<r a=\"Gr\xF6\xDF"
                    "e \x80\">Gr\xF6\xDF"
                    "e \x80</r>"),
         latin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = readBytes(c.bytes);
        ASSERT_TRUE(r.ok) << r.refusal.reason;
        EXPECT_EQ(r.value, stored(c.text));
        EXPECT_EQ(r.attribute, stored(c.text));
    }
}

TEST(WellFormedXML, AnEncodingNoReaderKnowsIsRefusedByName)
{
    const Read r = readBytes("<?xml version=\"1.0\" encoding=\"x-klingon-9\"?><r>a</r>");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.refusal.reason.find("x-klingon-9"), std::string::npos) << r.refusal.reason;
}

// Predefined entities and numeric references are decoded in texts and attributes alike; CDATA is
// taken as it stands and makes a CDATA element, as the program's own reader does.
TEST(WellFormedXML, EntitiesAndReferencesAreDecodedEverywhere)
{
    struct Case {
        const char *xml;
        const char *value;
        const char *attribute;
        std::uint8_t type;
    };
    const Case cases[] = {
        {"<r a=\"&amp;&lt;&gt;&quot;&apos;\">&amp; &lt;x&gt; &quot;&apos;</r>", "& <x> \"'", "&<>\"'", kXmlElement},
        {"<r a='&#1050;&#x41a;'>&#1050;&#x41A;&#233;</r>", "&#1050;&#1050;\xE9", "&#1050;&#1050;", kXmlElement},
        {"<r a=\"x\"><![CDATA[a & <b> &amp;]]></r>", "a & <b> &amp;", "x", kXmlCDATA},
        // A typed "&#" stays what was typed.
        {"<r>&amp;#1050;</r>", "&#38;#1050;", "", kXmlElement},
        // Line ends come as the program's own reader gives them, CR LF; in an attribute only a
        // reference is a line end (written plain it is a blank to every reader).
        {"<r a=\"1&#13;&#10;2\">one\r\ntwo\nthree</r>", "one\r\ntwo\r\nthree", "1\r\n2", kXmlElement},
        {"<r> \t </r>", " \t ", "", kXmlElement},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        const Read r = readBytes(c.xml);
        ASSERT_TRUE(r.ok) << r.refusal.reason;
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.attribute, c.attribute);
        EXPECT_EQ(r.type, c.type);
    }
}

// Layout between elements is no value; the tree has the elements in order with their attributes.
TEST(WellFormedXML, TheTreeIsTheOneTheProgramsOwnReaderMakes)
{
    const char *xml = "<?xml version=\"1.0\"?>\r\n<!-- made by hand -->\r\n<Root>\r\n\t<A Count=\"2\" B=\"x\">\r\n"
                      "\t\t<I>1</I>\r\n\t\t<I/>\r\n\t</A>\r\n\t<Empty>\r\n\t</Empty>\r\n</Root>\r\n";
    TXMLNode document(kXmlDocument);
    XmlReadRefusal refusal;
    ASSERT_TRUE(ReadWellFormedXML(xml, document, refusal)) << refusal.reason;
    TXMLNode own(kXmlDocument);
    own.ReadXMLFromText(xml);
    EXPECT_EQ(document.WriteXMLToText().substr(document.WriteXMLToText().find("<Root>")),
              own.WriteXMLToText().substr(own.WriteXMLToText().find("<Root>")));
    const TXMLNode *a = document.ChildAt(1)->FindChild("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Attribute("Count"), "2");
    EXPECT_EQ(a->Attribute("B"), "x");
    EXPECT_EQ(a->ChildCount(), 2);
    EXPECT_EQ(a->ChildAt(1)->GetValue(), "1");
    EXPECT_EQ(document.ChildAt(1)->FindChild("Empty")->GetValue(), "");
}

// Anything but one whole well-formed document is refused with the place of the fault, and the tree
// stays empty.
TEST(WellFormedXML, WhatIsNotOneWholeDocumentIsRefusedWithItsPlace)
{
    const std::string whole =
        "<Documents>\r\n<DFDDocument>\r\n\t<Title>Plan</Title>\r\n</DFDDocument>\r\n</Documents>\r\n";
    struct Case {
        const char *name;
        std::string xml;
        int line;
    };
    const Case cases[] = {
        {"cut inside a tag", whole.substr(0, 30), 3},
        {"cut after a closing tag", whole.substr(0, whole.find("</DFDDocument>") + 14), 4},
        {"a closing tag of another element", "<a>\n<b></a>", 2},
        {"a raw ampersand in an attribute", "<a x=\"R&D\"/>", 1},
        {"an undefined entity", "<a>&nbsp;</a>", 1},
        {"a second root", "<a/>\n<b/>", 2},
        {"text only", "just text", 1},
        {"bytes that are not UTF-8 in a file declared so", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE9</a>", 1},
        // The first fault, not what the parser made of the rest after it.
        {"a raw \"<\" in an attribute", "<a>\n<b x=\"1<2\">\n</b>\n</a>\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXMLNode document(kXmlDocument);
        XmlReadRefusal refusal;
        EXPECT_FALSE(ReadWellFormedXML(c.xml, document, refusal));
        EXPECT_EQ(document.ChildCount(), 0);
        EXPECT_EQ(refusal.line, c.line) << refusal.reason;
        EXPECT_GT(refusal.column, 0) << refusal.reason;
        EXPECT_FALSE(refusal.reason.empty());
    }
    TXMLNode document(kXmlDocument);
    XmlReadRefusal refusal;
    EXPECT_FALSE(ReadWellFormedXML("", document, refusal));
    EXPECT_FALSE(ReadWellFormedXMLFile(platform::FilePath::fromFileSystem("/nonexistent/file.xml"), document, refusal));
    EXPECT_FALSE(refusal.reason.empty());
}

// An older export of the program wrote a "&" or "<" in a link's path as it stood: the file is
// refused at the first such place, with what to change there.
TEST(WellFormedXML, AnOlderExportWithARawAmpersandOrLessThanSaysWhatToMend)
{
    struct Case {
        const char *name;
        const char *xml;
        int line;
        int column;
    };
    const Case cases[] = {
        {"an ampersand in a link path",
         "<Documents>\r\n<DFDDocument>\r\n<Link "
         "Path=\"/home/ann/R&D/plan.dfd\"/>\r\n</DFDDocument>\r\n</Documents>\r\n",
         3, 26},
        {"a less-than in a link path",
         "<Documents>\r\n<DFDDocument>\r\n<Link "
         "Path=\"/home/ann/a<b/plan.dfd\"/>\r\n</DFDDocument>\r\n</Documents>\r\n",
         3, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXMLNode document(kXmlDocument);
        XmlReadRefusal refusal;
        EXPECT_FALSE(ReadWellFormedXML(c.xml, document, refusal));
        EXPECT_EQ(document.ChildCount(), 0);
        EXPECT_EQ(refusal.line, c.line) << refusal.reason;
        EXPECT_EQ(refusal.column, c.column) << refusal.reason;
        EXPECT_NE(refusal.reason.find("&amp;"), std::string::npos) << refusal.reason;
        EXPECT_NE(refusal.reason.find("older versions of this program"), std::string::npos) << refusal.reason;
    }
}

// Entities a document type declares: expanded in place however they nest, and bounded as libxml2
// bounds its own expansion, so that neither a repeated large entity nor an element crowded with
// attributes keeps the reader at work; what is refused names its place. An entity whose text lies
// outside the file is named, never fetched.
TEST(WellFormedXML, EntitiesADocumentTypeDeclaresAreExpandedWithinBounds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("fetched");
    }
    const std::string secretUrl = QUrl::fromLocalFile(secret).toString().toStdString();
    auto repeated = [](const std::string &text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    // Each of ten levels holds the one below ten times, declared before the rest of the document
    // type: a billion letters if expanded.
    std::string laughs = "<!ENTITY l0 \"ha\">";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + repeated("&l" + std::to_string(i - 1) + ";", 10) + "\">";
    std::string crowded = "<e";
    for (int i = 0; i < 200000; ++i)
        crowded += " a" + std::to_string(i) + "=\"1\"";
    crowded += "/>";
    std::string roomy = "<e";
    for (int i = 0; i < 2000; ++i)
        roomy += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    roomy += "/>";

    struct Case {
        const char *name;
        std::string xml;
        std::string value;     // of the root, when read
        std::string attribute; // the root's "a", when read
        int line;              // 0: read; else refused at this line
        const char *named;     // what the refusal names
    };
    const std::string nested = "<!DOCTYPE r [<!ENTITY co \"ACME\"><!ENTITY full \"&co; Ltd\">"
                               "<!ENTITY after \"never used\">]>\n";
    const Case cases[] = {
        {"nested", nested + "<r a=\"&full;\">&full;</r>", "ACME Ltd", "ACME Ltd", 0, ""},
        {"nested ten times, declarations after it",
         "<!DOCTYPE r [<!ENTITY co \"ACME\"><!ENTITY ten \"" + repeated("&co;", 10)
             + "\"><!ENTITY a1 \"&co;&co;\"><!ENTITY a2 \"&a1;&a1;\"><!ENTITY a3 \"&a2;&a2;\">]>\n<r "
               "a=\"&ten;\">&ten;</r>",
         repeated("ACME", 10), repeated("ACME", 10), 0, ""},
        {"repeated where text and elements meet",
         "<!DOCTYPE r [<!ENTITY b \"<b>bold</b>\"><!ENTITY co \"ACME\">]>\n<r>&co;, &co;<x>1</x>&b;</r>", "ACME, ACME",
         "", 0, ""},
        {"a large entity repeated",
         "<!DOCTYPE r [<!ENTITY big \"" + std::string(100000, 'x') + "\">]>\n<r>\n<t>" + repeated("&big;", 200)
             + "</t>\n</r>",
         "", "", 3, "big"},
        // libxml2's own bound stops these where it meets them: in the declarations, or at the reference.
        {"amplified through ten levels", "<!DOCTYPE r [" + laughs + "]>\n<r>\n<t>&l9;</t>\n</r>", "", "", 1,
         "more text than"},
        {"amplified in an attribute", "<!DOCTYPE r [" + laughs + "]>\n<r>\n<t a=\"&l8;\"/>\n</r>", "", "", 3,
         "more text than"},
        {"external, by path", "<!DOCTYPE r [<!ENTITY ext SYSTEM \"" + secretUrl + "\">]>\n<r>\n<t>&ext;</t>\n</r>", "",
         "", 3, "ext"},
        {"external, by address",
         "<!DOCTYPE r [<!ENTITY web SYSTEM \"http://example.invalid/x.xml\">]>\n<r>\n<t a=\"x\">&web;</t>\n</r>", "",
         "", 3, "http://example.invalid/x.xml"},
        {"declared in an outside document type", "<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>\n<t>&co;</t>\n</r>", "", "", 3,
         "co"},
        {"200,000 attributes on one element", "<r>\n  " + crowded + "\n</r>", "", "", 2, "attributes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXMLNode document(kXmlDocument);
        XmlReadRefusal refusal;
        const bool read = ReadWellFormedXML(c.xml, document, refusal);
        if (c.line == 0) {
            ASSERT_TRUE(read) << refusal.line << ": " << refusal.reason;
            const TXMLNode *root = document.ChildAt(1);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->GetValue(), c.value);
            EXPECT_EQ(root->Attribute("a"), c.attribute);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(document.ChildCount(), 0) << "nothing half-read is handed on";
        EXPECT_EQ(refusal.line, c.line) << refusal.reason;
        EXPECT_NE(refusal.reason.find(c.named), std::string::npos) << refusal.reason;
        EXPECT_EQ(refusal.reason.find("fetched"), std::string::npos) << refusal.reason;
    }

    // An element an entity holds is a child in its place.
    {
        TXMLNode document(kXmlDocument);
        XmlReadRefusal refusal;
        ASSERT_TRUE(ReadWellFormedXML(cases[2].xml, document, refusal)) << refusal.reason;
        const TXMLNode *root = document.ChildAt(1);
        ASSERT_EQ(root->ChildCount(), 2);
        EXPECT_EQ(root->ChildAt(1)->Tag(), "x");
        EXPECT_EQ(root->ChildAt(2)->Tag(), "b");
        EXPECT_EQ(root->ChildAt(2)->GetValue(), "bold");
    }
    // Up to the bound, every attribute is read.
    {
        TXMLNode document(kXmlDocument);
        XmlReadRefusal refusal;
        ASSERT_TRUE(ReadWellFormedXML("<r>" + roomy + "</r>", document, refusal)) << refusal.reason;
        const TXMLNode *e = document.ChildAt(1)->ChildAt(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->AttributeCount(), 2001);
        EXPECT_EQ(e->Attribute("a1999"), "1999");
    }
}

// A tree written for other tools is well-formed whatever its texts hold, reads back the same, and
// other readers read it: markup in texts and attributes, line ends and tabs in attributes, the bytes
// Windows-1252 leaves undefined, a file name kept as UTF-8 bytes, letters beyond the code page.
TEST(WellFormedXML, TheWriterForOtherToolsEscapesEverything)
{
    const std::string beyond = stored(QStringLiteral("\u041a\u0438\u0457\u0432 \u6771\u4eac \U0001F600 &#1050;"));
    const std::string utf8Path =
        QStringLiteral("/\u0414\u043e\u043a/\u041f\u043b\u0430\u043d.dfd").toUtf8().toStdString();
    const std::string values[] = {
        "R&D <x> \"q\" 'a' ]]> >",
        "line one\r\nline two\ttab",
        std::string("undefined \x81\x8D\x8F\x90\x9D bytes"),
        utf8Path,
        beyond,
        "   ",
        "a]]>b<c",
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.xml"));
    TXMLNode tree(kXmlDocument);
    tree.SetDeclaration("xml version=\"1.0\" encoding=\"windows-1252\"");
    TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Root");
    for (const std::string &v : values) {
        TXMLNode *item = root->CreateChildNodeNameValue("Item", v);
        item->SetAttribute("a", v);
        root->CreateChildCDATANodeNameValue("Raw", v);
    }
    XmlWriteOptions options;
    options.escapeMarkup = true;
    ASSERT_TRUE(tree.WriteXMLFile(file, options));

    TXMLNode back(kXmlDocument);
    XmlReadRefusal refusal;
    ASSERT_TRUE(ReadWellFormedXMLFile(platform::FilePath::fromQString(file), back, refusal))
        << refusal.line << ":" << refusal.column << " " << refusal.reason;
    const TXMLNode *r = back.ChildAt(1);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->ChildCount(), 2 * std::ssize(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(r->ChildAt(std::int32_t(2 * i + 1))->GetValue(), values[i]);
        EXPECT_EQ(r->ChildAt(std::int32_t(2 * i + 1))->Attribute("a"), values[i]);
        EXPECT_EQ(r->ChildAt(std::int32_t(2 * i + 2))->GetValue(), values[i]);
    }

    if (!qvtest::toolPresent("xmllint"))
        return;
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    ASSERT_TRUE(lint.waitForFinished(60000)) << lint.errorString().toStdString();
    EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
}
