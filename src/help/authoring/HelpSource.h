#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

struct HelpDocument;

// The source form of a help document, kept as text in a folder so that the programs' own help is
// written, reviewed and merged like code, and turned into a ".tbnl" document at build time.
//
// The folder holds "document.txt" (the document's settings) and one UTF-8 file per topic named
// "*.topic", taken in the order of their file names. A topic file starts with header lines
// "Key: value" up to the first empty line; the body follows:
//
//   Title: Data Flow Diagrams          the topic's title (unique, ignoring case)
//   ID: DataFlow                       the topic's ID (unique, ignoring case; Windows-1252)
//   Level: 1                           depth in the contents tree (0 top; rises by one at most)
//   Index: DFD; process; store         index words, separated by ";" (the title is one too)
//   Link: processes = Process Models   a link of this topic: its words and the target title
//   Alias: DFD = Data Flow Diagrams    a global link: words that link to a topic in any topic
//   Condition: $$Pro                   the topic's condition (optional)
//
// Every topic title is a global link to its topic, so "%@[Data Flow Diagrams]" in any body
// links there; the document holds the global links that some body uses. The body is Tobrinel's markup, written as
// paragraphs:
//   - lines that follow each other are one paragraph (joined by a blank); an empty line ends it;
//   - "# text" is a header line (the header style, "%H[...]");
//   - "- text" is a list item with a dot (plain text without tags, one line; "- term :: text" sets
//     the term in bold);
//   - "* text" is a bullet paragraph that wraps and may hold markup; lines indented by two blanks
//     continue it;
//   - lines indented by four blanks are example lines, kept as they are in the code style ("]"
//     inside them is shown as it stands).

struct HelpSourceSettings {
    std::string WindowsFont = "Arial";
    std::int16_t WindowsSize = 10;
    std::string HeaderColor = "Dark Blue";
    std::string CodeColor = "Dark Green";
    bool ExpandContents = true;
    bool UnderlineLinks = false;
    bool ReadOnly = true;
    std::int16_t WindowWidth = 900;
    std::int16_t WindowHeight = 650;
};

struct HelpSourceLink {
    QString words;
    QString title;
};

struct HelpSourceTopic {
    QString file; // the source file's name, for messages
    QString title;
    QString id;
    int level = 0;
    QStringList index;
    QList<HelpSourceLink> links;
    QList<HelpSourceLink> aliases;
    QString condition;
    QString body; // the source body, as written
};

// The markup body of a source body (line ends are carriage returns, as Tobrinel keeps them).
// Problems (a tag start inside an example line, a list item too long or holding markup) are
// appended to `errors` with `where` in front.
QString HelpSourceBody(const QString &source, const QString &where, QStringList &errors);

// Reads one topic file's text. False, with the reasons in `errors`, when its header is not sound.
bool ParseHelpSourceTopic(const QString &text, const QString &file, HelpSourceTopic &topic, QStringList &errors);

// Reads "document.txt". False, with the reasons in `errors`, for an unknown key or a bad value.
bool ParseHelpSourceSettings(const QString &text, HelpSourceSettings &settings, QStringList &errors);

// Builds the document from the source folder: the settings, the topics in file-name order, their
// links and index words, and a global link per topic title. The first topic must have the ID
// "Contents" (where the help program opens a document), titles and IDs must be unique, levels must
// keep the tree whole and every link must name a topic. False, with every problem in `errors`,
// when the folder cannot make a sound document; `doc` then holds what could be built.
bool BuildHelpDocumentFromSource(const QString &folder, HelpDocument &doc, QStringList &errors);

// Builds the document from `folder` and writes it to `output` (a ".tbnl" path) with the help
// document writer, then checks it as Tobrinel's General > Verify does with its default checks (tags,
// links, link definitions used and sound, index words, topic conditions, duplicate titles, pictures,
// actions, tables, conditions and parameters). False, with
// the reasons in `errors`, when the source is not sound, the check finds anything, or the file
// cannot be written; nothing is written unless the document is sound.
bool WriteHelpDocumentFromSource(const QString &folder, const QString &output, QStringList &errors);

// The findings of Tobrinel's verification that a shipped document must not have (an empty list when
// there are none).
QStringList VerifyShippedHelpDocument(HelpDocument &doc);
