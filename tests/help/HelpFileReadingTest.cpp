/*
 * Reads the same help document in two ways and demands the same result: ReadHelpText or
 * ReadHelpFile on one side, a TXMLNode tree given to ReadHelpTree on the other. Each model is
 * flattened to one text by dump, so a difference in any dumped field fails a plain string
 * comparison. expectSameReading does this first in memory and then through a file in the fixture's
 * temporary folder. Texts whose closing tags don't nest by name are only checked for a partial
 * reading and its message. The inputs are stored documents, texts with mixed line ends and
 * randomly damaged copies. The fixture resets the shared HelpError and HelpCustomMessage around
 * each test.
 */
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "runtime/files/FileBytes.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/xml/XmlSpanTree.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

// A help document is read through the compact element tree of its own reading; TXMLNode's tree of
// the same text, read by the same rules (ReadHelpTree), must give the same model: every field of
// every record, the pictures, and the same account of what could not be read.
namespace helpfilereading_test {

// Whether the text ends with the root's closing tag, as the reader decides it for a whole text.
bool endsWithRoot(std::string_view text)
{
    // Takes blanks and line ends off the end of the view, and NULs only when asked. The view is a
    // copy, so the caller's text stays whole.
    auto trim = [&text](bool nul) {
        while (!text.empty()
               && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'
                   || (nul && text.back() == '\0')))
            text.remove_suffix(1);
    };
    // NUL padding is allowed after the closing tag but not inside it, so the second trim, between
    // the name and its '>', takes blanks only. "</Tobrinel >" followed by a line end and NULs
    // therefore counts as closed.
    trim(true);
    if (text.empty() || text.back() != '>')
        return false;
    text.remove_suffix(1);
    trim(false);
    return text.ends_with("</Tobrinel");
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Everything the reader sets, records beyond the counts included.
std::string dump(const HelpDocument &doc)
{
    std::string out;
    auto line = [&out](const std::string &text) {
        out += text;
        out += '\n';
    };
    // Settings and everything up to the counts, in the writer's form.
    line(BuildHelpTree(doc)->WriteXMLToText());
    // The counts are written apart from the records: the two can disagree in a damaged document,
    // and both readings must then disagree in the same way.
    line("version " + std::to_string(doc.Version) + " topics " + std::to_string(doc.TopicCount) + " links "
         + std::to_string(doc.GlobalLinkCount) + " actions " + std::to_string(doc.ActionCount) + " tables "
         + std::to_string(doc.TableCount) + " images " + std::to_string(doc.ImageCount) + " conditions "
         + std::to_string(doc.ConditionalCount) + " hide " + std::to_string(doc.HideIndex));
    for (const PreCompiledIndex *index : {&doc.PreCompiledIndexMacOS9, &doc.PreCompiledIndexMacOSX,
                                          &doc.PreCompiledIndexWindows, &doc.PreCompiledIndexLinux})
        line("index " + std::to_string(index->present) + " " + utf8(index->text));
    // Records count from 1. The loop goes by stored() and not by TopicCount, so a record that one
    // reading stored past the count shows up as a difference. The loops over links, keywords,
    // actions, tables, rows and cells work alike.
    for (int k = 1; k <= doc.TopicArray.stored(); ++k) {
        const TopicRec &t = doc.TopicArray[k];
        line("topic " + std::to_string(k) + " " + utf8(t.Title) + "|" + t.Condition + "|" + t.ID + "|"
             + std::to_string(t.Level) + std::to_string(t.Expanded) + "|" + utf8(t.Body));
        for (int i = 1; i <= t.TopicLinks.stored(); ++i)
            line(" link " + utf8(t.TopicLinks[i].MatchingWord) + "|" + utf8(t.TopicLinks[i].TopicTitle));
        for (int i = 1; i <= t.Keywords.stored(); ++i)
            line(" word " + utf8(t.Keywords[i]));
    }
    for (int k = 1; k <= doc.GlobalLinksArray.stored(); ++k)
        line("global " + utf8(doc.GlobalLinksArray[k].MatchingWord) + "|" + utf8(doc.GlobalLinksArray[k].TopicTitle));
    for (int k = 1; k <= doc.ActionArray.stored(); ++k) {
        const ActionRec &a = doc.ActionArray[k];
        std::string text = "action " + utf8(a.Title);
        // The fields of each platform are reached through pointers to members, so this loop covers
        // whatever platforms ActionPlatforms lists without naming their fields.
        for (const ActionPlatformFields &platform : ActionPlatforms()) {
            text += "|" + std::to_string(a.*platform.kind);
            for (QString ActionRec::*edit : platform.edits)
                text += "," + utf8(a.*edit);
        }
        line(text);
    }
    for (int k = 1; k <= doc.TableArray.stored(); ++k) {
        const TableRec &t = doc.TableArray[k];
        line("table " + utf8(t.Title) + "|" + t.BackgroundColor + "|" + t.BorderColor + "|"
             + std::to_string(t.TopMargin) + "," + std::to_string(t.LeftMargin) + "," + std::to_string(t.BottomMargin)
             + "," + std::to_string(t.RightMargin) + "," + std::to_string(t.Alignment) + ","
             + std::to_string(t.RowCount));
        for (int r = 1; r <= t.Rows.stored(); ++r) {
            const RowRec &row = t.Rows[r];
            line(" row " + std::to_string(row.RowHeight) + "," + std::to_string(row.ColumnCount));
            for (int c = 1; c <= row.Columns.stored(); ++c) {
                const ColumnRec &cell = row.Columns[c];
                line("  cell " + utf8(cell.Text) + "|" + cell.CellColor + "|" + cell.TextColor + "|" + cell.WindowsFont
                     + "|" + cell.MacintoshFont + "|" + cell.LinuxFont + "|" + std::to_string(cell.ColumnWidth + 0)
                     + "," + std::to_string(cell.IsPicture) + std::to_string(cell.ImageStretch)
                     + std::to_string(cell.WrapLines) + std::to_string(cell.Bold) + ","
                     + std::to_string(cell.WindowsSize) + "," + std::to_string(cell.MacintoshSize) + ","
                     + std::to_string(cell.LinuxSize) + "," + std::to_string(cell.HorizontalJustification) + ","
                     + std::to_string(cell.VerticalJustification) + "," + std::to_string(cell.CellMarginTop) + ","
                     + std::to_string(cell.CellMarginLeft) + "," + std::to_string(cell.CellMarginBottom) + ","
                     + std::to_string(cell.CellMarginRight) + "," + std::to_string(cell.ImageID) + ","
                     + std::to_string(cell.ActionID));
            }
        }
    }
    // Pictures are dumped from slot 0, while the conditions further down start at 1.
    for (int n = 0; n <= kMaxImages; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        const QImage &picture = doc.ImageBitmaps[i];
        // A slot is passed over only when it has no string, no picture and no damage mark. A
        // damaged picture that left nothing else behind still gets its line.
        if (doc.ImagePixelStringArray[i].empty() && picture.isNull() && !doc.ImageDamaged[i])
            continue;
        // The decoded pixels go in beside the pixel string, so two readings that keep the same
        // string but decode it differently don't pass as equal.
        std::string pixels;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                pixels += std::to_string(picture.pixel(x, y)) + ",";
        line("image " + std::to_string(n) + " " + doc.ImagePixelStringArray[i] + "|"
             + std::to_string(doc.ImageWidths[i]) + "x" + std::to_string(doc.ImageHeights[i]) + "|"
             + std::to_string(doc.ImageBackgroundLoad[i]) + std::to_string(doc.ImageDamaged[i]) + "|" + pixels);
    }
    for (int n = 1; n <= kMaxConditions; ++n)
        if (!doc.ConditionalNameArray[static_cast<std::size_t>(n)].empty())
            line("condition " + doc.ConditionalNameArray[static_cast<std::size_t>(n)]
                 + std::to_string(doc.ConditionalStates[static_cast<std::size_t>(n)]));
    // The message is part of the dump, so both readings have to explain a partial reading in the
    // same words.
    line("read in part " + std::to_string(doc.ReadInPart) + ": " + utf8(doc.ReadInPartMessage));
    return out;
}

std::unique_ptr<HelpDocument> freshDocument(const QString &fileName)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    // Set after the reset, and needed by more than messages: ReadHelpFile is given no path of its
    // own and finds the file through this name.
    doc->FileName = fileName;
    return doc;
}

// What one reading gave: the dumped model and the outcome the reader returned.
struct Reading {
    std::string model;
    HelpReadOutcome outcome;
};

// The reference reading. ReadHelpTree gets a tree and can't see how the text ended, so whether the
// root was closed is worked out from the text and passed along. The text as it was before being
// written to the file serves for the file reading too, since changed line ends at its end are
// trimmed either way.
Reading throughTree(const TXMLNode &document, std::string_view text, const QString &fileName)
{
    auto doc = freshDocument(fileName);
    const HelpReadOutcome outcome = ReadHelpTree(*doc, document, endsWithRoot(text));
    return {dump(*doc), outcome};
}

// Whether the text's closing tags each close the element they name. Where they do not, the help
// reading places the elements by name, where TXMLNode's tree misplaces all that follows: the
// readings differ, and the help reading says why.
bool nestsByName(std::string_view text, bool fileLineEnds)
{
    XmlSpanTree tree;
    // The line-end flag has to match the reading being judged: false for a text in memory, true
    // for a file.
    tree.read(text, fileLineEnds, XmlSpanTree::Closing::ByName);
    return !tree.Mended();
}

// Checks the outcome and part of the message but not the model, since TXMLNode's tree is no
// reference for such a text.
void expectMendedReading(HelpReadOutcome outcome, const HelpDocument &doc, const std::string &what)
{
    EXPECT_EQ(outcome, HelpReadOutcome::ReadInPart) << what;
    EXPECT_TRUE(doc.ReadInPartMessage.contains(QStringLiteral("do not nest as a help document's do")))
        << what << ": " << doc.ReadInPartMessage.toStdString();
}

// The text read both ways as a text in memory, and both ways as a file.
void expectSameReading(std::string_view text, const QString &folder, const std::string &what)
{
    // Chooses the check for the memory reading. The file reading further down asks again with its
    // own line-end rule, so one text may take different paths in the two halves.
    if (!nestsByName(text, false)) {
        auto doc = freshDocument(QStringLiteral("Memory.tbnl"));
        expectMendedReading(ReadHelpText(*doc, text), *doc, what);
    } else {
        auto doc = freshDocument(QStringLiteral("Memory.tbnl"));
        const HelpReadOutcome outcome = ReadHelpText(*doc, text);
        TXMLNode document(kXmlDocument);
        document.ReadXMLFromText(text);
        const Reading expected = throughTree(document, text, QStringLiteral("Memory.tbnl"));
        // A failed ASSERT leaves only this function, not the test that called it. A caller that
        // wants to stop has to ask HasFatalFailure.
        ASSERT_EQ(outcome, expected.outcome) << what;
        ASSERT_EQ(dump(*doc), expected.model) << what;
    }
    const QString path = folder + QStringLiteral("/Read.tbnl");
    QFile file(path);
    // Each text goes to the same path, so the file has to be truncated or a shorter text would
    // keep the tail of the one before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text.data(), qint64(text.size())), qint64(text.size()));
    // Closed before reading, so that buffered bytes are on disk when the path is opened again.
    file.close();
    auto doc = freshDocument(path);
    const HelpReadOutcome outcome = ReadHelpFile(*doc);
    if (!nestsByName(text, true)) {
        expectMendedReading(outcome, *doc, what + " (as a file)");
        return;
    }
    TXMLNode document(kXmlDocument);
    // TXMLNode reads the file itself instead of taking the text, so the line-end rules for files
    // apply on this side too.
    document.ReadXMLFile(path);
    const Reading expected = throughTree(document, text, path);
    ASSERT_EQ(outcome, expected.outcome) << what << " (as a file)";
    ASSERT_EQ(dump(*doc), expected.model) << what << " (as a file)";
}

// Documents of every kind: the stored inputs of the help file's fuzz target, the tests' own
// documents and, where they are built, the programs' help documents.
std::vector<std::pair<std::string, std::string>> documents()
{
    std::vector<std::pair<std::string, std::string>> found;
    // An empty list of names lets every file of a folder through.
    std::vector<std::pair<QString, QStringList>> folders{{QStringLiteral(QV_FUZZ_CORPUS_DIR "/HelpFile"), {}},
                                                         {QStringLiteral(QV_HELP_TEST_DATA), {}}};
#ifdef QV_HELP_DOCUMENT_DIR
    folders.push_back({QStringLiteral(QV_HELP_DOCUMENT_DIR), {QStringLiteral("*.tbnl")}});
#endif
    for (const auto &[folder, names] : folders) {
        // Subfolders are not entered. The iterator promises no order, so the document that a round
        // of the damage test picks can differ from one machine to another.
        QDirIterator files(folder, names, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            std::string bytes;
            // A file that can't be read is left out without a failure here; the test of the stored
            // documents demands a minimum number.
            if (ReadFileBytes(path, bytes))
                found.emplace_back(path.toStdString(), std::move(bytes));
        }
    }
    return found;
}

} // namespace helpfilereading_test

using namespace helpfilereading_test;

// Gives each test a temporary folder of its own and starts it with the help error state cleared.
struct HelpFileReading : ::testing::Test {
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        HelpError = 0;
        HelpCustomMessage.clear();
    }
    void TearDown() override
    {
        // Cleared again so that an error set by a reading doesn't reach a later test in the same
        // program.
        HelpError = 0;
        HelpCustomMessage.clear();
    }
    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(HelpFileReading, StoredDocumentsReadAsThroughTheElementTree)
{
    const auto all = documents();
    // Without this a missing or empty folder would leave nothing to compare, and the test would
    // pass unnoticed.
    ASSERT_GE(all.size(), 7u);
    for (const auto &[path, text] : all)
        expectSameReading(text, dir.path(), path);
}

// The three texts use mostly LF, mostly CR LF and only CR, with odd line ends placed inside
// values. No expected values are written down: the test demands only that both readings treat each
// line end alike, in memory and as a file.
TEST_F(HelpFileReading, LineEndsOfEveryKindReadAsThroughTheElementTree)
{
    // A file's lone line ends are made CR LF where they stand (a text in memory keeps them): in
    // hexadecimal texts, 8-bit texts, pictures, attributes and counts.
    const char *const texts[] = {
        "<Tobrinel>\n<General>\n<Version>4</Version>\n<Revision>3</Revision>\n<WindowsFont>Arial\nBold</WindowsFont>\n"
        "<Conditionals Count=\"1\">\n<Condition Title=\"50\n00\" State=\"true\"/>\n</Conditionals>\n</General>\n"
        "<Topics Count=\"1\">\n<Topic>\n<Title>4100\n4200</Title>\n<ID>Con\rtents</ID>\n<Body>41\r\n00</Body>\n"
        "</Topic>\n</Topics>\n</Tobrinel>\n",
        "<Tobrinel>\r\n<General>\r\n<Version>2</Version>\r\n<Images Count=\"1\">\r\n<Image ID=\"1\" X=\"1\" Y=\"1\" "
        "Background=\"false\">FF00\n00</Image>\r\n</Images>\r\n</General>\r\n<Topics Count=\"1\">\r\n<Topic>\r\n"
        "<Title>plain\rtitle</Title>\r\n<Body><![CDATA[a\nb]]>c\rd</Body>\r\n</Topic>\r\n</Topics>\r\n"
        "<PreCompiledIndexLinux>41\n00</PreCompiledIndexLinux>\r\n</Tobrinel>\r\n",
        "<Tobrinel>\r<Topics Count='2\r'>\r<Topic><Level>1\r</Level></Topic></Topics></Tobrinel>\r",
    };
    for (const char *text : texts)
        expectSameReading(text, dir.path(), text);
}

TEST_F(HelpFileReading, DamagedDocumentsReadAsThroughTheElementTree)
{
    // Each stored document damaged at random: bytes cut out, doubled or replaced, markup and line
    // ends put in at random places.
    static const char *const insertions[] = {
        "<",
        ">",
        "</Topic>",
        "<Topic>",
        "</Topics>",
        "<![CDATA[",
        "]]>",
        "<!--",
        "-->",
        "\"",
        "'",
        "\n",
        "\r",
        "&amp;",
        "Count=\"x\"",
        " ID=\"7\"",
        "<Keyword>41</Keyword>",
        "<Version>3</Version>",
        "</Tobrinel>",
        "<Image ID=\"2\" X=\"1\" Y=\"1\">FF0000</Image>",
        "[5]",
        "G",
    };
    constexpr std::size_t kInsertions = sizeof insertions / sizeof insertions[0];
    const auto all = documents();
    std::mt19937 random(143);
    // The rounds go through the documents in turn, so with 10 of them each would be damaged in 80
    // rounds.
    for (int round = 0; round < 800; ++round) {
        std::string text = all[static_cast<std::size_t>(round) % all.size()].second;
        // A long document uses up its round. It is passed over before any random number is drawn,
        // so the rounds after it are not shifted.
        if (text.size() > 20000)
            continue;
        // One to three damages are applied on top of each other. Cuts can leave nothing, and the
        // loop then ends, because the position is taken modulo the size.
        for (int k = 1 + static_cast<int>(random() % 3); k > 0 && !text.empty(); --k) {
            const std::size_t at = random() % text.size();
            // Between 1 and 40 bytes, but never past the end: 3 bytes before the end a length of
            // 10 becomes 3.
            const std::size_t length = std::min<std::size_t>(text.size() - at, 1 + random() % 40);
            switch (random() % 4) {
            case 0:
                text.erase(at, length);
                break;
            case 1:
                // substr makes its own copy first, so the piece is inserted right in front of
                // itself and stands there twice.
                text.insert(at, text.substr(at, length));
                break;
            case 2:
                // Any byte value can come up, NUL and bytes that are no valid UTF-8 included.
                text[at] = static_cast<char>(random() % 256);
                break;
            default:
                text.insert(at, insertions[random() % kInsertions]);
                break;
            }
        }
        expectSameReading(text, dir.path(), "round " + std::to_string(round));
        // An ASSERT inside expectSameReading returns only from there; without this check the
        // remaining rounds would run on after a failure.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(HelpFileReading, AFileIsWholeWhenItsRootClosesHoweverMuchPaddingFollows)
{
    // Old writers padded files with NULs; more than a few kilobytes of them, or of blanks, after the
    // root's closing tag once made a whole file read as cut off.
    const std::string document = "<Tobrinel>\r\n<General>\r\n<Version>4</Version>\r\n</General>\r\n"
                                 "<Topics Count=\"1\">\r\n<Topic>\r\n<Title>4100</Title>\r\n</Topic>\r\n"
                                 "</Topics>\r\n</Tobrinel>\r\n";
    const QString path = dir.filePath(QStringLiteral("Padded.tbnl"));
    // No padding as the plain case, then 10000 NULs, then 9000 blanks and a line end. The strings
    // carry their length, so the NULs really reach the file and the reader.
    for (const std::string &padding : {std::string(), std::string(10000, '\0'), std::string(9000, ' ') + "\r\n"}) {
        const std::string text = document + padding;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text.data(), qint64(text.size())), qint64(text.size()));
        file.close();
        auto doc = freshDocument(path);
        EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::Read) << padding.size() << ": " << utf8(doc->ReadInPartMessage);
        // The title "4100" is one code unit, low byte first: 41 and 00 make U+0041, the letter A.
        EXPECT_EQ(doc->TopicArray[1].Title, QStringLiteral("A"));
        auto inMemory = freshDocument(path);
        EXPECT_EQ(ReadHelpText(*inMemory, text), HelpReadOutcome::Read) << padding.size();
    }
    // Cut inside the root, it is not whole, whatever follows.
    const std::string cut = document.substr(0, document.find("</Topics>")) + std::string(6000, '\0');
    auto doc = freshDocument(path);
    EXPECT_EQ(ReadHelpText(*doc, cut), HelpReadOutcome::ReadInPart);
    EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("cut off")));
}
