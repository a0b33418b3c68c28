/*
 * Checks the path from a folder of plain-text topic files to a finished help document. The tests
 * go from the inside out: one body turned into markup and parsed, whole folders refused with a
 * reason, a sound folder written and read back, then the documents the build made, opened in the
 * help form and in the real program. The source tests work in temporary folders, while the later
 * ones need the built documents, the repository's help source, the README and the program at paths
 * set by QV_ macros. The last test keeps the README and a help topic in step.
 */
#include "help/HelpTopicServices.h"
#include "help/authoring/HelpSource.h"
#include "help/markup/HelpMarkup.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/storage/HelpFile.h"
#include "help/window/THelpForm.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace helpsourcetest {

// Writes the files of a source folder into `dir`.
void writeSource(const QTemporaryDir &dir, const std::map<QString, QString> &files)
{
    for (const auto &[name, text] : files) {
        QFile file(dir.filePath(name));
        // A failed assertion here leaves only this helper; the calling test carries on with the
        // files written so far.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
}

// Gives a sound first topic. The extra text lands in the header, above the blank line that ends
// it, so it must end with a newline itself: "Link: here = Nowhere\n" becomes one more header line.
// Text appended to the result lands in the body instead.
QString contents(const QString &extra = {})
{
    return QStringLiteral("Title: Start\nID: Contents\nLevel: 0\nIndex: start\n") + extra
           + QStringLiteral("\nHello.\n");
}

// Keeps the tags in parsed order with their end tags, so a bold word yields kTagBold, kTagEnd.
std::vector<int> codes(const ParsedTopic &parsed)
{
    std::vector<int> list;
    for (const TagRec &tag : parsed.tags)
        list.push_back(tag.Code);
    return list;
}

TEST(HelpSource, BodiesReadAsTheMarkupTheyStandFor)
{
    struct Case {
        const char *what;
        QString source;
        QString visible;
        std::vector<int> tags;
    };
    const QString bullet = QStringLiteral("  \u2022  ");
    // In the visible text "\r" ends a line. A single newline in a paragraph becomes a blank, so
    // "one\ntwo" reads "one two", and the two empty lines before "three" shrink to one, "\r\r".
    const std::vector<Case> cases = {
        {"lines join into paragraphs", QStringLiteral("one\ntwo\n\n\nthree"), QStringLiteral("one two\r\rthree"), {}},
        {"a header line", QStringLiteral("# Head\nText"), QStringLiteral("Head\rText"), {kTagHeader, kTagEnd}},
        {"a bullet continued by an indented line",
         QStringLiteral("* a %B[b]\n  c\n* d"),
         bullet + QStringLiteral("a b c\r") + bullet + QStringLiteral("d"),
         {kTagBold, kTagEnd}},
        {"example lines keep their brackets and blanks",
         QStringLiteral("    x[1] = y\n\n    z"),
         QStringLiteral("    x[1] = y\r\r    z"),
         {kTagCustom1, kTagEnd, kTagCustom1, kTagEnd}},
        {"list items leave no empty lines",
         QStringLiteral("Para\n- One :: two\n- Three\nAfter"),
         QStringLiteral("Para\rAfter"),
         {kTagList, kTagEnd, kTagList, kTagEnd}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList errors;
        const QString body = HelpSourceBody(c.source, QStringLiteral("t"), errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        AllShownServices services;
        // The body is compared after parsing, not as raw markup, so a case fixes what the reader
        // sees and which tags stand there, not how the markup is spelled.
        const ParsedTopic parsed = ParseTopicMarkup(body, true, false, services);
        EXPECT_EQ(parsed.visible, c.visible);
        EXPECT_EQ(codes(parsed), c.tags);
    }

    // The words of a list item sit in its tag's text and are missing from the visible text, so the
    // table above cannot check them; here the tag properties are parsed instead.
    QStringList errors;
    AllShownServices services;
    const ParsedTopic list = ParseTopicMarkup(HelpSourceBody(QStringLiteral("Para\n- One :: two\n- Three\nAfter"), {},
                                                             errors),
                                              true, false, services);
    // Each item gives a list tag and an end tag, which puts the two items at 0 and 2. The
    // assertion guards that indexing.
    ASSERT_EQ(list.tags.size(), 4u);
    const ListProperties first = ParseListProperties(list.tags[0].Text);
    const ListProperties second = ParseListProperties(list.tags[2].Text);
    EXPECT_EQ(first.Bullet, "Dot");
    EXPECT_EQ(first.Text1, QStringLiteral("One"));
    EXPECT_TRUE(first.Bold1);
    EXPECT_EQ(first.Text2, QStringLiteral("two"));
    // Only the outer items carry the space around the list: the first has the blank before it, the
    // last the blank after it.
    EXPECT_TRUE(first.LeadingBlank);
    EXPECT_FALSE(first.TrailingBlank);
    EXPECT_EQ(second.Text1, QStringLiteral("Three"));
    EXPECT_FALSE(second.LeadingBlank);
    EXPECT_TRUE(second.TrailingBlank) << "the paragraph after the list stands apart";
}

TEST(HelpSource, UnsoundSourcesAreRefusedWithTheirReasons)
{
    struct Case {
        const char *what;
        std::map<QString, QString> files;
        QString reason;
    };
    // Topics are taken in file name order, so a.topic is the first topic and b.topic follows it.
    // The duplicate cases differ in letter case on purpose: "contents" clashes with "Contents" and
    // "START" with "Start".
    const std::vector<Case> cases = {
        {"a topic without a title", {{"a.topic", contents()}, {"b.topic", "ID: B\nLevel: 1\n\nx"}}, "has no title"},
        {"a first topic that is not Contents",
         {{"a.topic", "Title: A\nID: First\nLevel: 0\n\nx"}},
         "the first topic must have the ID \"Contents\""},
        {"two topics of one ID",
         {{"a.topic", contents()}, {"b.topic", "Title: B\nID: contents\nLevel: 1\n\nx"}},
         "the ID \"contents\" is used by a.topic"},
        {"two topics of one title",
         {{"a.topic", contents()}, {"b.topic", "Title: START\nID: B\nLevel: 1\n\nx"}},
         "is used by a.topic too"},
        {"a level that jumps",
         {{"a.topic", contents()}, {"b.topic", "Title: B\nID: B\nLevel: 2\n\nx"}},
         "level 2 follows level 0"},
        {"a link to no topic", {{"a.topic", contents("Link: here = Nowhere\n")}}, "names no topic \"Nowhere\""},
        {"an alias to no topic", {{"a.topic", contents("Alias: here = Nowhere\n")}}, "names no topic \"Nowhere\""},
        {"an unknown header key", {{"a.topic", contents("Colour: red\n")}}, "unknown key \"Colour\""},
        {"an example line that would start a tag",
         {{"a.topic", contents() + QStringLiteral("\n    %B[x]\n")}},
         "an example line holds a tag start"},
        {"a list item with markup",
         {{"a.topic", contents() + QStringLiteral("\n- %B[x]\n")}},
         "a list item holds markup"},
        {"an unknown setting", {{"a.topic", contents()}, {"document.txt", "Colour: red\n"}}, "unknown setting"},
        {"a colour that is none",
         {{"a.topic", contents()}, {"document.txt", "HeaderColor: Teal\n"}},
         "bad value \"Teal\""},
        {"no topics at all", {{"document.txt", "Size: 10\n"}}, "no topic files"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the files of the case before out of this one.
        QTemporaryDir dir;
        writeSource(dir, c.files);
        HelpDocument doc;
        QStringList errors;
        EXPECT_FALSE(BuildHelpDocumentFromSource(dir.path(), doc, errors));
        // One defect may raise several errors, so the expected reason only has to be among them.
        const QString all = errors.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(c.reason)) << all.toStdString();
    }
}

TEST(HelpSource, ALinkWithoutADefinitionFailsTheCheckAndNothingIsWritten)
{
    QTemporaryDir dir;
    writeSource(dir, {{"a.topic", QStringLiteral("Title: Start\nID: Contents\nLevel: 0\n\nSee %@[elsewhere].\n")}});
    const QString output = dir.filePath(QStringLiteral("out/Doc.tbnl"));
    // The output folder is made first, so that a missing document can only come from the failed
    // check and not from a missing folder.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QStringList errors;
    EXPECT_FALSE(WriteHelpDocumentFromSource(dir.path(), output, errors));
    EXPECT_TRUE(errors.join(QLatin1Char('\n')).contains(QStringLiteral("\"elsewhere\" with no local or global link")))
        << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));

    // A folder that is not there cannot take the document: the failure is reported, not hidden.
    writeSource(dir, {{"a.topic", contents()}});
    // The topic file now holds a sound source, which leaves the missing folder as the only cause
    // of failure. Clearing the list keeps the earlier link error out of the next check.
    errors.clear();
    EXPECT_FALSE(WriteHelpDocumentFromSource(dir.path(), dir.filePath(QStringLiteral("none/Doc.tbnl")), errors));
    EXPECT_TRUE(errors.join(QLatin1Char('\n')).contains(QStringLiteral("could not be written")));
}

TEST(HelpSource, ASoundSourceBecomesTheDocumentTheHelpProgramReads)
{
    QTemporaryDir dir;
    // The bodies reach topics in three ways: "the guide" through a local link of its own topic,
    // "Deep Topic" and "Start" through titles, and "dfd" through the alias DFD in another letter
    // case.
    writeSource(dir, {
                         {"document.txt", "Font: Verdana\nSize: 11\nReadOnly: yes\n"},
                         {"00.topic", contents("Link: the guide = Guide\n") + "Read %@[the guide].\n"},
                         {"10.topic", "Title: Guide\nID: Guide\nLevel: 1\nIndex: manual; guide\n"
                                      "Alias: DFD = Deep Topic\n\nGo %@[Deep Topic] or %@[dfd].\n"},
                         {"20.topic", "Title: Deep Topic\nID: Deep\nLevel: 2\nIndex: deep\n\nBack to %@[Start].\n"},
                     });
    const QString output = dir.filePath(QStringLiteral("Doc.tbnl"));
    QStringList errors;
    ASSERT_TRUE(WriteHelpDocumentFromSource(dir.path(), output, errors))
        << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Revisions"))))
        << "a generated document keeps no revisions";

    // Reads the file back from disk, so the checks below cover writing and reading as well as
    // building.
    HelpDocument doc;
    doc.FileName = output;
    ASSERT_EQ(ReadHelpFile(doc), HelpReadOutcome::Read);
    ASSERT_EQ(doc.TopicCount, 3);
    EXPECT_EQ(doc.TopicArray[1].ID, "Contents");
    EXPECT_EQ(doc.TopicArray[2].ID, "Guide");
    EXPECT_EQ(doc.TopicArray[3].Level, 2);
    EXPECT_EQ(doc.TopicArray[1].TopicLinks[1].MatchingWord, QStringLiteral("the guide"));
    EXPECT_EQ(doc.TopicArray[1].TopicLinks[1].TopicTitle, QStringLiteral("Guide"));
    EXPECT_EQ(doc.TopicArray[3].Keywords[1], QStringLiteral("Deep Topic")) << "the title leads the index words";
    EXPECT_EQ(doc.TopicArray[3].Keywords[2], QStringLiteral("deep"));
    EXPECT_EQ(doc.TopicArray[2].Keywords[1], QStringLiteral("manual"));
    // The title is put in front only when no index word matches it regardless of case. Deep Topic
    // has just "deep", so its title is added; Guide already has "guide", so "manual" stays first
    // and the count stays 2.
    EXPECT_EQ(KeywordListLength(doc.TopicArray[2]), 2) << "\"guide\" stands for the title already";
    // "Guide" is reached through its local link only, so its title is no global link: an unused
    // definition would be a finding of the user's Verify.
    ASSERT_EQ(doc.GlobalLinkCount, 3);
    // The links follow the order of the topics that define them: the title of topic 1, the alias
    // given in topic 2, the title of topic 3.
    EXPECT_EQ(doc.GlobalLinksArray[1].MatchingWord, QStringLiteral("Start"));
    EXPECT_EQ(doc.GlobalLinksArray[2].MatchingWord, QStringLiteral("DFD"));
    EXPECT_EQ(doc.GlobalLinksArray[2].TopicTitle, QStringLiteral("Deep Topic"));
    EXPECT_EQ(doc.GlobalLinksArray[3].MatchingWord, QStringLiteral("Deep Topic"));
    EXPECT_EQ(doc.GlobalLinksArray[3].TopicTitle, QStringLiteral("Deep Topic"));
    EXPECT_EQ(doc.WindowsFont, "Verdana");
    EXPECT_EQ(doc.WindowsSize, 11);
    EXPECT_TRUE(doc.ReadOnly);
    EXPECT_TRUE(VerifyShippedHelpDocument(doc).isEmpty());
}

// The documents the build writes beside Quorvane, from the repository's help source.
class ShippedHelpDocuments : public ::testing::TestWithParam<const char *> {
protected:
    QString source() const
    {
        // One parameter names both sides: "Quorvane" stands for the source folder "quorvane" and
        // for the document "Quorvane.tbnl", so only the folder is lowered.
        return QStringLiteral(QV_HELP_SOURCE_DIR "/") + QString::fromLatin1(GetParam()).toLower();
    }
    QString built() const
    {
        return QStringLiteral(QV_HELP_DOCUMENT_DIR "/") + QString::fromLatin1(GetParam()) + QStringLiteral(".tbnl");
    }
};

TEST_P(ShippedHelpDocuments, AreBuiltUpToDateAndReadWholeWithEveryLinkResolving)
{
    HelpDocument fromSource;
    QStringList errors;
    ASSERT_TRUE(BuildHelpDocumentFromSource(source(), fromSource, errors))
        << errors.join(QLatin1Char('\n')).toStdString();

    HelpDocument doc;
    doc.FileName = built();
    ASSERT_EQ(ReadHelpFile(doc), HelpReadOutcome::Read) << built().toStdString();
    EXPECT_FALSE(doc.ReadInPart);
    // Must hold before the loop, which uses one index for both topic arrays.
    ASSERT_EQ(doc.TopicCount, fromSource.TopicCount) << "the built document is older than its source";
    for (int n = 1; n <= doc.TopicCount; ++n) {
        SCOPED_TRACE(doc.TopicArray[n].Title.toStdString());
        // A body that differs means that the source changed after the document was built, or that
        // the file did not bring it back intact.
        EXPECT_EQ(doc.TopicArray[n].Body, fromSource.TopicArray[n].Body);
        EXPECT_FALSE(doc.TopicArray[n].ID.empty());
    }
    EXPECT_EQ(doc.TopicArray[1].ID, "Contents");
    EXPECT_TRUE(doc.ReadOnly);
    const QStringList findings = VerifyShippedHelpDocument(doc);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ShippedHelpDocuments, OpenInTheHelpWindowAtEveryTopicByItsID)
{
    ScriptedMessageBoxes boxes;
    THelpForm form;
    // Drops the five characters of ".tbnl", as the form is given the name without its extension
    // here.
    const QString name = built().chopped(5);
    ASSERT_TRUE(form.OpenHelpFile(name, "Contents"));
    HelpDocument doc;
    doc.FileName = built();
    ASSERT_EQ(ReadHelpFile(doc), HelpReadOutcome::Read);
    EXPECT_EQ(form.shownTitle(true), doc.TopicArray[1].Title);
    // Goes from the last topic to the first because the window already shows topic 1: starting
    // there, the first selection would pass even if it did nothing.
    for (int n = doc.TopicCount; n >= 1; --n) {
        form.SelectTopicByID(doc.TopicArray[n].ID);
        EXPECT_EQ(form.shownTitle(true), doc.TopicArray[n].Title) << doc.TopicArray[n].ID;
    }
    EXPECT_EQ(boxes.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Build, ShippedHelpDocuments, ::testing::Values("Quorvane", "Scripts"));

TEST(TobrinelProgram, OpensTheBuiltHelpDocumentsAsQuorvaneStartsIt)
{
    for (const char *name : {"Quorvane.tbnl", "Scripts.tbnl"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("boxes.log"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TOBRINEL_UNATTENDED_LOG"), log);
        // Both settings point into the temporary folder, so that the user's own configuration
        // neither affects the run nor is changed by it.
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QV_TOBRINEL_PATH),
                      {QStringLiteral(QV_HELP_DOCUMENT_DIR "/") + QString::fromLatin1(name)});
        // Nothing here tells the program to close, so it has to end by itself within 30 seconds.
        // The wait also fails when the program could not be started.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0);
        QFile boxes(log);
        // A log that cannot be opened counts as empty, so a run that never creates it passes.
        const QString shown = boxes.open(QIODevice::ReadOnly) ? QString::fromUtf8(boxes.readAll()) : QString();
        EXPECT_TRUE(shown.isEmpty()) << "the document opens without a message: " << shown.toStdString();
    }
}

// The items of a list: lines that start with the marker, each with the indented lines after it,
// blanks folded and the help markup's bold and link tags read as their words.
QStringList listItems(const QStringList &lines, const QString &marker)
{
    QStringList items;
    bool inItem = false;
    for (const QString &line : lines) {
        // The marker is looked for at the very start of the line, so an indented "  - x" is joined
        // to the item above it and does not start a new one.
        if (line.startsWith(marker)) {
            items.append(line.mid(marker.size()));
            inItem = true;
        } else if (inItem && line.startsWith(QStringLiteral("  ")) && !line.trimmed().isEmpty()) {
            items.last() += QLatin1Char(' ') + line.trimmed();
        } else {
            // An empty or unindented line closes the item, and indented lines after it are passed
            // over until the next marker.
            inItem = false;
        }
    }
    // Captures the words between the brackets: "%B[Save] works" becomes "Save works".
    static const QRegularExpression tag(QStringLiteral("%[B@]\\[([^\\]]*)\\]"));
    for (QString &item : items)
        item = item.replace(tag, QStringLiteral("\\1")).simplified();
    return items;
}

TEST(HelpSource, TheNotThereYetTopicListsWhatTheReadmeDoes)
{
    QFile readme(QStringLiteral(QV_README_PATH));
    // Text mode turns "\r\n" into "\n", which the exact heading match here and the search for
    // "\n\n" in the topic both rely on.
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList readmeLines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const qsizetype heading = readmeLines.indexOf(QStringLiteral("## Not there yet"));
    ASSERT_GE(heading, 0) << "README has its section \"Not there yet\"";
    QStringList section;
    // Stops at the next heading of the same level. A "### " line does not start with "## ", so
    // subsections stay in.
    for (qsizetype k = heading + 1; k < readmeLines.size() && !readmeLines.at(k).startsWith(QStringLiteral("## ")); ++k)
        section.append(readmeLines.at(k));

    QFile topic(QStringLiteral(QV_HELP_SOURCE_DIR "/quorvane/095-not-there-yet.topic"));
    ASSERT_TRUE(topic.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(topic.readAll());
    ASSERT_TRUE(text.contains(QStringLiteral("ID: NotThereYet")));
    // Starts at the first empty line, so that the header lines are left out of the list.
    const QStringList topicLines = text.mid(text.indexOf(QStringLiteral("\n\n"))).split(QLatin1Char('\n'));

    const QStringList fromReadme = listItems(section, QStringLiteral("- "));
    const QStringList fromTopic = listItems(topicLines, QStringLiteral("* "));
    // Compares the lists whole, so the order of the items and their wording must agree, not just
    // their number.
    EXPECT_EQ(fromTopic, fromReadme) << "README:\n"
                                     << fromReadme.join(QLatin1Char('\n')).toStdString() << "\ntopic:\n"
                                     << fromTopic.join(QLatin1Char('\n')).toStdString();
}

} // namespace helpsourcetest
