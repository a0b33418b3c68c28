/*
 * Turns a folder of plain text topics into a help document and writes it to disk when nothing is
 * wrong with it. WriteHelpDocumentFromSource runs the whole path: BuildHelpDocumentFromSource
 * reads the settings and the topic files, checks the topics against each other and fills the
 * document, whose bodies HelpSourceBody renders from a list of blocks; the verifier then reads the
 * result before the file writer gets it. Problems gather in one shared errors list, and the
 * parsers and the builder report success by finding that list no longer than when they started.
 */
#include "help/authoring/HelpSource.h"

#include "help/authoring/HelpVerify.h"
#include "help/markup/HelpConditions.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Example lines show "]" through this character, which the body declares as the stand-in for a
// closing bracket; a source text that holds it already is refused.
const QChar kBracketStandIn(0x00A4);
constexpr int kMaxListItemLength = 100;
const QString kTagLetters = QStringLiteral("HIUB@PGRY$ALT123456789");

// The kind decides whether following lines may join a block, which line ends stand around it and
// which markup HelpSourceBody writes for it.
enum class BlockKind { Paragraph, Header, Bullet, Example, ListItem };

struct Block {
    BlockKind kind;
    QString text;
};

// The length test comes first because the others read up to two characters past at: in "%H["
// position 0 just passes it (0 + 2 < 3).
bool startsTag(const QString &text, qsizetype at)
{
    return at + 2 < text.size() && text.at(at) == QLatin1Char('%') && kTagLetters.contains(text.at(at + 1))
           && text.at(at + 2) == QLatin1Char('[');
}

bool holdsTagStart(const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at)
        if (startsTag(text, at))
            return true;
    return false;
}

QString listItemTag(const QString &item, bool leading, bool trailing)
{
    ListProperties p;
    p.Bullet = "Dot";
    p.BulletColor = "Black";
    // The first " :: " splits the item and a later one stays in the second text. "DFD :: a
    // diagram" splits at 3, so "DFD" becomes the bold text and the rest from 7 on the plain one.
    const qsizetype split = item.indexOf(QStringLiteral(" :: "));
    if (split >= 0) {
        p.Text1 = item.left(split).trimmed();
        p.Bold1 = true;
        p.Text2 = item.mid(split + 4).trimmed();
    } else {
        p.Text1 = item;
    }
    p.Color1 = p.Color2 = p.Color3 = "Black";
    p.LeadingBlank = leading;
    p.TrailingBlank = trailing;
    p.BackgroundColor = "White";
    return QStringLiteral("%L[") + ListPropertiesToText(p) + QStringLiteral("]");
}

// Groups the lines in one pass, looking back no further than the last block. An empty line, a
// header or a list item closes that block, so the next line starts another. A faulty line is
// reported and still kept as a block, so that later faults show up in the same run.
QList<Block> readBlocks(const QString &source, const QString &where, QStringList &errors)
{
    QList<Block> blocks;
    QString source2 = source;
    // The pairs go first: with single "\r" replaced before them, one "\r\n" would become two line
    // ends and put an empty line after each line of text.
    source2.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    source2.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = source2.split(QLatin1Char('\n'));
    bool open = false; // the last block may take the next line
    for (int n = 0; n < lines.size(); ++n) {
        const QString &raw = lines.at(n);
        const QString where2 = where + QStringLiteral(" line ") + QString::number(n + 1) + QStringLiteral(": ");
        if (raw.trimmed().isEmpty()) {
            open = false;
            continue;
        }
        // Four blanks are tested before the two of a bullet's continuation, as a line with four
        // also starts with two. An example line under a bullet thus starts a block of its own.
        if (raw.startsWith(QStringLiteral("    "))) {
            const QString line = raw.mid(4);
            if (holdsTagStart(line))
                errors.append(where2 + QStringLiteral("an example line holds a tag start"));
            if (!blocks.isEmpty() && blocks.last().kind == BlockKind::Example && open)
                blocks.last().text += QLatin1Char('\n') + line;
            else
                blocks.append({BlockKind::Example, line});
            open = true;
            continue;
        }
        const QString line = raw.trimmed();
        // The raw line decides, because the indent is what ties a line to its bullet. This stands
        // before the mark tests, so an indented "- x" under an open bullet is bullet text and no
        // list item.
        if (raw.startsWith(QStringLiteral("  ")) && open && !blocks.isEmpty()
            && blocks.last().kind == BlockKind::Bullet) {
            blocks.last().text += QLatin1Char(' ') + line;
            continue;
        }
        if (line.startsWith(QStringLiteral("# "))) {
            blocks.append({BlockKind::Header, line.mid(2).trimmed()});
            open = false;
        } else if (line.startsWith(QStringLiteral("- "))) {
            const QString item = line.mid(2).trimmed();
            if (holdsTagStart(item))
                errors.append(where2 + QStringLiteral("a list item holds markup"));
            if (item.size() > kMaxListItemLength)
                errors.append(where2 + QStringLiteral("a list item is longer than ")
                              + QString::number(kMaxListItemLength) + QStringLiteral(" characters"));
            blocks.append({BlockKind::ListItem, item});
            open = false;
        } else if (line.startsWith(QStringLiteral("* "))) {
            blocks.append({BlockKind::Bullet, line.mid(2).trimmed()});
            open = true;
        } else if (open && !blocks.isEmpty() && blocks.last().kind == BlockKind::Paragraph) {
            blocks.last().text += QLatin1Char(' ') + line;
        } else {
            blocks.append({BlockKind::Paragraph, line});
            open = true;
        }
    }
    return blocks;
}

// Chooses the line ends between two neighbours; the first test that fits wins. A header followed
// by a paragraph gets one "\r", a paragraph followed by a header gets two, which leaves an empty
// line between them.
QString separator(BlockKind before, BlockKind after)
{
    if (before == BlockKind::ListItem)
        return {}; // the line ends after a list item are dropped anyway
    if (after == BlockKind::ListItem || before == BlockKind::Header)
        return QStringLiteral("\r");
    if (before == BlockKind::Bullet && after == BlockKind::Bullet)
        return QStringLiteral("\r");
    return QStringLiteral("\r\r");
}

// Takes what follows the first colon, so "Title: Notes: Part 1" yields "Notes: Part 1". Without a
// colon indexOf gives -1 and the whole line comes back.
QString headerValue(const QString &line)
{
    return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
}

// Cuts at the first "=", so the title may hold another one but the words may not. Empty words are
// refused because they would end the loop that collects a topic's own links in the builder.
bool parseLink(const QString &value, HelpSourceLink &link)
{
    const qsizetype eq = value.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    link.words = value.left(eq).trimmed();
    link.title = value.mid(eq + 1).trimmed();
    return !link.words.isEmpty() && !link.title.isEmpty();
}

bool parseFlag(const QString &value, bool &flag)
{
    const QString v = value.toLower();
    if (v == QStringLiteral("yes") || v == QStringLiteral("true"))
        flag = true;
    else if (v == QStringLiteral("no") || v == QStringLiteral("false"))
        flag = false;
    else
        return false;
    return true;
}

// low and high must lie within 16 bits, as the cast relies on them: the range is tested on the int
// before it is narrowed. On failure size keeps its old value.
bool parseSize(const QString &value, std::int16_t &size, int low, int high)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    size = static_cast<std::int16_t>(n);
    return true;
}

bool isColorName(const QString &value)
{
    const std::string name = platform::toCp1252(value);
    const auto &names = ColorNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Works in two steps: readBlocks sorts the lines into blocks, then each block is written after the
// separator that its predecessor calls for. A body comes back even when errors were added, so the
// caller must look at errors and not at the result alone.
QString HelpSourceBody(const QString &source, const QString &where, QStringList &errors)
{
    if (source.contains(kBracketStandIn))
        errors.append(where + QStringLiteral(": the text holds the character ") + kBracketStandIn
                      + QStringLiteral(", which stands for \"]\" in example lines"));
    const QList<Block> blocks = readBlocks(source, where, errors);
    QString body;
    bool standIn = false;
    for (int k = 0; k < blocks.size(); ++k) {
        const Block &block = blocks.at(k);
        if (k > 0)
            body += separator(blocks.at(k - 1).kind, block.kind);
        switch (block.kind) {
        case BlockKind::Paragraph:
            body += block.text;
            break;
        case BlockKind::Header:
            body += QStringLiteral("%H[") + block.text + QStringLiteral("]");
            break;
        case BlockKind::Bullet:
            body += QStringLiteral("  \u2022  ") + block.text;
            break;
        case BlockKind::Example: {
            QStringList lines = block.text.split(QLatin1Char('\n'));
            for (QString &line : lines) {
                if (line.contains(QLatin1Char(']'))) {
                    standIn = true;
                    line.replace(QLatin1Char(']'), kBracketStandIn);
                }
                // An empty example line keeps its place as an empty line.
                line = line.trimmed().isEmpty() ? QString() : QStringLiteral("%1[    ") + line + QStringLiteral("]");
            }
            body += lines.join(QLatin1Char('\r'));
            break;
        }
        case BlockKind::ListItem: {
            // A run of items gets its blanks at the outer edges only: for paragraph, item, item,
            // paragraph the first item has leading set and the second trailing. An edge that is
            // the start or end of the body gets none.
            const bool leading = k > 0 && blocks.at(k - 1).kind != BlockKind::ListItem;
            const bool trailing = k + 1 < blocks.size() && blocks.at(k + 1).kind != BlockKind::ListItem;
            body += listItemTag(block.text, leading, trailing);
            break;
        }
        }
    }
    // The declaration stands in front of the whole body, so that it precedes the example lines
    // that depend on it. It is left out when no "]" was replaced.
    if (standIn)
        body = QStringLiteral("%X[") + kBracketStandIn + QStringLiteral("]") + body;
    return body;
}

// Reads header lines up to the first empty line and takes the rest as the body. A repeated Title,
// ID, Level or Condition replaces the earlier one, while Index, Link and Alias lines add up. topic
// is reset first, so nothing of a former topic stays in it.
bool ParseHelpSourceTopic(const QString &text, const QString &file, HelpSourceTopic &topic, QStringList &errors)
{
    const qsizetype before = errors.size();
    topic = HelpSourceTopic{};
    topic.file = file;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    int n = 0;
    bool hasLevel = false;
    for (; n < lines.size() && !lines.at(n).trimmed().isEmpty(); ++n) {
        const QString &line = lines.at(n);
        const QString where = file + QStringLiteral(" line ") + QString::number(n + 1) + QStringLiteral(": ");
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            errors.append(where + QStringLiteral("a header line is \"Key: value\""));
            continue;
        }
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = headerValue(line);
        if (key == QStringLiteral("title")) {
            topic.title = value;
        } else if (key == QStringLiteral("id")) {
            topic.id = value;
        } else if (key == QStringLiteral("level")) {
            bool ok = false;
            topic.level = value.toInt(&ok);
            hasLevel = ok && topic.level >= 0;
            if (!hasLevel)
                errors.append(where + QStringLiteral("the level is a number from 0 on"));
        } else if (key == QStringLiteral("index")) {
            for (const QString &word : value.split(QLatin1Char(';')))
                if (!word.trimmed().isEmpty())
                    topic.index.append(word.trimmed());
        } else if (key == QStringLiteral("link") || key == QStringLiteral("alias")) {
            HelpSourceLink link;
            if (!parseLink(value, link))
                errors.append(where + QStringLiteral("a link is \"words = Topic Title\""));
            else
                (key == QStringLiteral("link") ? topic.links : topic.aliases).append(link);
        } else if (key == QStringLiteral("condition")) {
            topic.condition = value;
        } else {
            errors.append(where + QStringLiteral("unknown key \"") + line.left(colon).trimmed() + QStringLiteral("\""));
        }
    }
    if (topic.title.isEmpty())
        errors.append(file + QStringLiteral(": the topic has no title"));
    if (topic.id.isEmpty())
        errors.append(file + QStringLiteral(": the topic has no ID"));
    else if (!platform::holdsOnlyCp1252(topic.id) || topic.id.contains(QLatin1Char(' '))
             || topic.id.contains(QLatin1Char('/')))
        errors.append(file + QStringLiteral(": the ID \"") + topic.id
                      + QStringLiteral("\" must be one word of Windows-1252 characters without \"/\""));
    // Reported only when this topic has no other error: a level that is not a number has had its
    // message above and needs no second one.
    if (!hasLevel && errors.size() == before)
        errors.append(file + QStringLiteral(": the topic has no level"));
    // One place is kept free for the title, which the builder adds as an index word when the list
    // lacks it.
    if (topic.index.size() + 1 > kMaxKeywords)
        errors.append(file + QStringLiteral(": more than ") + QString::number(kMaxKeywords - 1)
                      + QStringLiteral(" index words"));
    if (topic.links.size() > kMaxTopicLinks)
        errors.append(file + QStringLiteral(": more than ") + QString::number(kMaxTopicLinks)
                      + QStringLiteral(" links"));
    // n stands on the empty line that ended the header. That line goes along into the body, where
    // readBlocks skips it. A file without an empty line gives an empty body.
    topic.body = lines.mid(n).join(QLatin1Char('\n'));
    return errors.size() == before;
}

// Unlike ParseHelpSourceTopic, it does not reset its result: a setting that does not occur keeps
// the value the caller passed in, which is how the defaults of HelpSourceSettings come through.
bool ParseHelpSourceSettings(const QString &text, HelpSourceSettings &settings, QStringList &errors)
{
    const qsizetype before = errors.size();
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("document.txt line ") + QString::number(n + 1) + QStringLiteral(": ");
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString key = colon > 0 ? line.left(colon).trimmed().toLower() : QString();
        const QString value = headerValue(line);
        bool ok = true;
        if (key == QStringLiteral("font")) {
            // The font and the colours are stored even when they fail their test, while sizes and
            // flags keep their old value. A false result is the sign that settings may hold a
            // refused name.
            ok = !value.isEmpty() && platform::holdsOnlyCp1252(value);
            settings.WindowsFont = platform::toCp1252(value);
        } else if (key == QStringLiteral("size")) {
            ok = parseSize(value, settings.WindowsSize, 6, 72);
        } else if (key == QStringLiteral("headercolor")) {
            ok = isColorName(value);
            settings.HeaderColor = platform::toCp1252(value);
        } else if (key == QStringLiteral("codecolor")) {
            ok = isColorName(value);
            settings.CodeColor = platform::toCp1252(value);
        } else if (key == QStringLiteral("expandcontents")) {
            ok = parseFlag(value, settings.ExpandContents);
        } else if (key == QStringLiteral("underlinelinks")) {
            ok = parseFlag(value, settings.UnderlineLinks);
        } else if (key == QStringLiteral("readonly")) {
            ok = parseFlag(value, settings.ReadOnly);
        } else if (key == QStringLiteral("windowwidth")) {
            ok = parseSize(value, settings.WindowWidth, 300, 4000);
        } else if (key == QStringLiteral("windowheight")) {
            ok = parseSize(value, settings.WindowHeight, 200, 4000);
        } else {
            errors.append(where + QStringLiteral("unknown setting"));
            continue;
        }
        if (!ok)
            errors.append(where + QStringLiteral("bad value \"") + value + QStringLiteral("\""));
    }
    return errors.size() == before;
}

// Goes from the settings to reading the topics, the checks across topics, the records and last the
// global links, which need the finished bodies. Apart from a missing folder and too many topics,
// which end it at once, problems are noted and the work goes on, so one run can show many.
bool BuildHelpDocumentFromSource(const QString &folder, HelpDocument &doc, QStringList &errors)
{
    const qsizetype before = errors.size();
    ResetHelpDocument(doc);
    const QDir dir(folder);
    if (!dir.exists()) {
        errors.append(folder + QStringLiteral(": no such folder"));
        return false;
    }
    HelpSourceSettings settings;
    QFile settingsFile(dir.filePath(QStringLiteral("document.txt")));
    if (settingsFile.exists()) {
        if (!settingsFile.open(QIODevice::ReadOnly))
            errors.append(settingsFile.fileName() + QStringLiteral(": ") + settingsFile.errorString());
        else
            ParseHelpSourceSettings(QString::fromUtf8(settingsFile.readAll()), settings, errors);
    }
    doc.WindowsFont = settings.WindowsFont;
    doc.WindowsSize = settings.WindowsSize;
    doc.ExpandContentsTopics = settings.ExpandContents;
    doc.UnderlineLinks = settings.UnderlineLinks;
    doc.ReadOnly = settings.ReadOnly;
    doc.WindowWidth = settings.WindowWidth;
    doc.WindowHeight = settings.WindowHeight;
    doc.OpenCenter = true;
    // A generated document is made again by every build: copies of its old versions would only
    // gather beside the programs.
    doc.SaveRevisions = false;
    doc.CustomTagArray[1].Bold = true;
    doc.CustomTagArray[1].Color = settings.HeaderColor;
    doc.CustomTagArray[2].TagName = "Code";
    doc.CustomTagArray[2].Color = settings.CodeColor;

    // The order is part of the result, as it sets the contents tree and the first topic. Names are
    // compared as text, so "10.topic" comes before "2.topic" unless numbers have leading zeros.
    const QStringList files = dir.entryList({QStringLiteral("*.topic")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        errors.append(folder + QStringLiteral(": no topic files (*.topic)"));
    if (files.size() > kMaxTopics)
        errors.append(folder + QStringLiteral(": more than ") + QString::number(kMaxTopics)
                      + QStringLiteral(" topics"));
    QList<HelpSourceTopic> topics;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            errors.append(name + QStringLiteral(": ") + file.errorString());
            continue;
        }
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf8(bytes);
        // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so its presence
        // shows a wrong encoding. A file that holds this character as real text is refused as
        // well.
        if (text.contains(QChar::ReplacementCharacter))
            errors.append(name + QStringLiteral(": the file is not UTF-8 text"));
        HelpSourceTopic topic;
        // A topic with a faulty header is left out of the checks below. Links to it are then
        // reported as naming no topic, and the level test compares its neighbours with each other.
        if (ParseHelpSourceTopic(text, name, topic, errors))
            topics.append(topic);
    }
    if (topics.size() > kMaxTopics)
        return false;

    QHash<QString, QString> titles; // folded title -> file
    QHash<QString, QString> ids;
    for (int k = 0; k < topics.size(); ++k) {
        const HelpSourceTopic &t = topics.at(k);
        const QString folded = t.title.toCaseFolded();
        if (titles.contains(folded))
            errors.append(t.file + QStringLiteral(": the title \"") + t.title + QStringLiteral("\" is used by ")
                          + titles.value(folded) + QStringLiteral(" too"));
        titles.insert(folded, t.file);
        const QString id = t.id.toLower();
        if (ids.contains(id))
            errors.append(t.file + QStringLiteral(": the ID \"") + t.id + QStringLiteral("\" is used by ")
                          + ids.value(id) + QStringLiteral(" too"));
        ids.insert(id, t.file);
        // With -1 standing before the first topic, that topic must have level 0. After level 1 a
        // topic may have level 2 but not 3 (3 > 1 + 1); going back up by several levels at once is
        // allowed.
        const int previous = k == 0 ? -1 : topics.at(k - 1).level;
        if (t.level > previous + 1)
            errors.append(t.file + QStringLiteral(": level ") + QString::number(t.level)
                          + QStringLiteral(" follows level ") + QString::number(std::max(previous, 0))
                          + QStringLiteral(" (a topic goes one level deeper at most)"));
    }
    if (!topics.isEmpty() && topics.first().id.compare(QStringLiteral("Contents"), Qt::CaseInsensitive) != 0)
        errors.append(topics.first().file + QStringLiteral(": the first topic must have the ID \"Contents\""));

    QList<HelpSourceLink> globals;
    for (const HelpSourceTopic &t : topics) {
        globals.append({t.title, t.title});
        for (const HelpSourceLink &alias : t.aliases)
            globals.append({alias.words, alias.title});
    }
    if (globals.size() > kMaxGlobalLinks)
        errors.append(folder + QStringLiteral(": more than ") + QString::number(kMaxGlobalLinks)
                      + QStringLiteral(" global links"));
    auto checkTarget = [&](const HelpSourceTopic &t, const HelpSourceLink &link) {
        if (!titles.contains(link.title.toCaseFolded()))
            errors.append(t.file + QStringLiteral(": the link \"") + link.words + QStringLiteral("\" names no topic \"")
                          + link.title + QStringLiteral("\""));
    };

    // The document's arrays count from 1, so topic k goes to record k + 1, and TopicCount grows as
    // each record is filled.
    for (int k = 0; k < topics.size() && k < kMaxTopics; ++k) {
        const HelpSourceTopic &t = topics.at(k);
        for (const HelpSourceLink &link : t.links + t.aliases)
            checkTarget(t, link);
        TopicRec &rec = doc.TopicArray[k + 1];
        rec.Title = t.title;
        rec.ID = platform::toCp1252(t.id);
        rec.Level = static_cast<std::int16_t>(t.level);
        rec.Expanded = true;
        rec.Condition = platform::toCp1252(t.condition);
        if (!t.condition.isEmpty() && !ParseCondition(doc, rec.Condition).valid)
            errors.append(t.file + QStringLiteral(": the condition is not valid"));
        rec.Body = HelpSourceBody(t.body, t.file, errors);
        for (int n = 0; n < t.links.size() && n < kMaxTopicLinks; ++n)
            rec.TopicLinks[n + 1] = TopicLink{t.links.at(n).words, t.links.at(n).title};
        // The title goes first unless the list has it already in some letter case. The parser left
        // room for it, so the kMaxKeywords bound cuts no word off.
        QStringList words = t.index;
        if (!words.contains(t.title, Qt::CaseInsensitive))
            words.prepend(t.title);
        for (int n = 0; n < words.size() && n < kMaxKeywords; ++n)
            rec.Keywords[n + 1] = words.at(n);
        doc.TopicCount = k + 1;
    }
    // Only the global links that some body follows go into the document: an unused definition is
    // a finding of the user's Verify. A link tag finds its topic's own links first.
    auto linkKey = [](const QString &words) {
        QString key = words;
        // Folds A to Z alone, as linkKey in the verifier does. A wider folding would count links
        // as followed for tags that the verifier cannot match with them.
        for (QChar &c : key)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() - 'A' + 'a');
        return key;
    };
    QSet<QString> followed;
    for (int k = 1; k <= doc.TopicCount; ++k) {
        const TopicRec &rec = doc.TopicArray[k];
        QSet<QString> own;
        for (int n = 1; n <= kMaxTopicLinks && !rec.TopicLinks[n].MatchingWord.isEmpty(); ++n)
            own.insert(linkKey(rec.TopicLinks[n].MatchingWord));
        static const QString open = QStringLiteral("%@[");
        // In "%@[Data Flow]" at position 0 the "]" is at 12, and the 9 characters from 3 on become
        // the key "data flow". A key among the topic's own links is resolved there and asks for no
        // global link.
        for (qsizetype at = rec.Body.indexOf(open); at >= 0; at = rec.Body.indexOf(open, at + 3)) {
            const qsizetype close = rec.Body.indexOf(QLatin1Char(']'), at + 3);
            if (close < 0)
                break;
            const QString key = linkKey(rec.Body.mid(at + 3, close - at - 3));
            if (!own.contains(key))
                followed.insert(key);
        }
    }
    for (const HelpSourceLink &link : globals) {
        if (doc.GlobalLinkCount >= kMaxGlobalLinks)
            break;
        if (followed.contains(linkKey(link.words)))
            doc.GlobalLinksArray[++doc.GlobalLinkCount] = TopicLink{link.words, link.title};
    }
    return errors.size() == before;
}

QStringList VerifyShippedHelpDocument(HelpDocument &doc)
{
    // The checks a user's General > Verify makes unless told otherwise, so that the shipped
    // documents verify clean where the user looks; none of them deletes anything.
    HelpVerifySwitches switches = FactoryHelpOptions().Verify;
    // The empty last argument means that no parameters are defined. The verifier writes "SUCCESS."
    // only when it has no findings; otherwise its lines end in "\r\n", which is where they are
    // split.
    const QString report = VerifyHelpDocument(doc, switches, {});
    if (report.startsWith(QStringLiteral("SUCCESS.")))
        return {};
    return report.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Nothing is written until both the build and the verification have passed. Findings get "Verify:
// " in front, which tells them from errors in the source.
bool WriteHelpDocumentFromSource(const QString &folder, const QString &output, QStringList &errors)
{
    HelpDocument doc;
    if (!BuildHelpDocumentFromSource(folder, doc, errors))
        return false;
    const QStringList findings = VerifyShippedHelpDocument(doc);
    if (!findings.isEmpty()) {
        for (const QString &finding : findings)
            errors.append(QStringLiteral("Verify: ") + finding);
        return false;
    }
    doc.FileName = output;
    // Both are shared with the rest of the program. They are cleared so that a failure below is
    // explained by this write and not by an older error.
    HelpError = 0;
    HelpCustomMessage.clear();
    if (WriteHelpFile(doc) != HelpSaveOutcome::Saved) {
        // The message must be fetched before HelpError goes back to 0, as the number selects the
        // text.
        const QString why = HelpError == kHelpCustomMessage ? HelpCustomMessage : GetHelpMessageText(HelpError);
        HelpError = 0;
        errors.append(output + QStringLiteral(": the help document could not be written. ") + why);
        return false;
    }
    return true;
}
