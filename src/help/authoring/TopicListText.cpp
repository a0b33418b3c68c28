/*
 * Turns marked-up text into topics and topics back into the same block form. Import first maps the
 * titles already in the document, then walks from mark to mark and appends a topic for each new
 * title, so the title map, the topic table and its count must grow together. The way out joins the
 * mark, the title and the body of the chosen topics, passing each body through the tag stripper, a
 * single left-to-right scan that keeps its state in two flags.
 */
#include "help/authoring/TopicListText.h"

#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpMessages.h"

#include <QHash>

namespace {

// The trailing space belongs to the mark, and the title starts right after it. Import and listing
// share this constant, so what one writes the other can cut.
const QString kTopicMark = QStringLiteral("%TOPIC ");

bool isTrimmed(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(' ');
}

// Cuts white space at both ends only; line breaks inside the block stay, while inner tabs become
// single spaces. A block of nothing but white space gives an empty string.
QString trimBlock(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(text.at(first)))
        ++first;
    while (last > first && isTrimmed(text.at(last - 1)))
        --last;
    QString result = text.mid(first, last - first);
    result.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return result;
}

bool isStripLetter(QChar c)
{
    static const QString letters = QStringLiteral("HIUB@PGRY$ALT123456789");
    return letters.contains(c);
}

bool isWholeTagLetter(QChar c)
{
    return c == QLatin1Char('$') || c == QLatin1Char('A') || c == QLatin1Char('L') || c == QLatin1Char('T');
}

} // namespace

TopicImportResult ImportTopicList(HelpDocument &doc, const QString &text)
{
    TopicImportResult result;
    if (text.isEmpty())
        return result;
    QHash<QString, int> titles;
    titles.reserve(doc.TopicCount);
    for (int n = 1; n <= doc.TopicCount; ++n)
        titles.insert(doc.TopicArray[n].Title, n);
    qsizetype at = text.indexOf(kTopicMark);
    while (at >= 0) {
        const qsizetype titleStart = at + kTopicMark.size();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'), titleStart);
        if (lineEnd < 0)
            break;
        // The search starts after the title's line, so a second mark on that line stays part of
        // the title.
        const qsizetype next = text.indexOf(kTopicMark, lineEnd + 1);
        const QString title = trimBlock(text.mid(titleStart, lineEnd - titleStart));
        // A length of -1 takes the rest of the text for the last block. With lineEnd 10 and next
        // 20 the body is the 9 characters from 11 to 19; a line feed after the carriage return is
        // trimmed away.
        const QString body = trimBlock(text.mid(lineEnd + 1, next < 0 ? -1 : next - lineEnd - 1));
        // Must move on before the duplicate check, whose `continue` would otherwise meet the same
        // block again.
        at = next;
        // The map also holds titles added by this import, so the second of two equal blocks is a
        // duplicate. Titles are compared with letter case.
        if (titles.contains(title)) {
            result.duplicates.append(title);
            continue;
        }
        // Tested only for a new title, so a full table still lets duplicates before it be
        // reported.
        if (doc.TopicCount >= kMaxTopics) {
            result.full = true;
            break;
        }
        const int n = ++doc.TopicCount;
        TopicRec &topic = doc.TopicArray[n];
        topic = TopicRec{};
        topic.Title = title;
        topic.Body = body;
        topic.Level = 0;
        topic.Expanded = false;
        titles.insert(title, n);
        ++result.imported;
    }
    if (!result.duplicates.isEmpty())
        result.report = GetHelpMessageText(18) + result.duplicates.join(QStringLiteral(", "))
                        + QStringLiteral("\r\n\r\n");
    result.report += GetHelpMessageText(19) + QString::number(result.imported);
    if (result.full)
        result.report += QStringLiteral("\r\n\r\nTOO MANY TOPICS.  The import stopped at the limit of %1 topics; "
                                        "the rest of the text was not imported.")
                             .arg(kMaxTopics);
    return result;
}

QString StripTags(const QString &body, TagStripping mode)
{
    if (mode == TagStripping::KeepAll)
        return body;
    const bool all = mode == TagStripping::RemoveAll;
    QString result;
    result.reserve(body.size());
    bool dropNextClose = false;
    bool skipping = false;
    QChar escaped;
    bool haveEscaped = false;
    const qsizetype size = body.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = body.at(i);
        if (skipping) {
            // A whole tag goes up to and including its "]".
            skipping = c != QLatin1Char(']');
            continue;
        }
        if (c == QLatin1Char('%') && i + 2 < size && body.at(i + 2) == QLatin1Char('[')) {
            const QChar letter = body.at(i + 1);
            // "%X[c]" is five characters long: the loop's own increment steps over the last. Under
            // RemoveAll, "%X[~]a~b" becomes "a]b".
            if (letter == QLatin1Char('X') && i + 4 < size && body.at(i + 4) == QLatin1Char(']')) {
                escaped = body.at(i + 3);
                haveEscaped = true;
                i += 4;
                continue;
            }
            if (isStripLetter(letter)) {
                const bool link = letter == QLatin1Char('@');
                // KeepAll has returned already, so this is RemoveLinks meeting another tag: its
                // three opening characters are copied, and its "]" is kept below.
                if (!all && !link) {
                    result.append(body.mid(i, 3));
                    i += 2;
                    continue;
                }
                // Steps onto the "[". Under RemoveAll "%B[a]" leaves "a", while "%$[a]" leaves
                // nothing.
                i += 2;
                if (all && isWholeTagLetter(letter))
                    skipping = true;
                else
                    dropNextClose = true;
                continue;
            }
        }
        if (c == QLatin1Char(']')) {
            if (dropNextClose) {
                dropNextClose = false;
                continue;
            }
            result.append(c);
            continue;
        }
        result.append(c);
    }
    // Done after the scan, so that the "]" put in here is not taken for the end of a tag. It
    // covers the whole result, with the character of the last "%X" tag.
    if (all && haveEscaped)
        result.replace(escaped, QLatin1Char(']'));
    return result;
}

QString TopicListText(const HelpDocument &doc, const std::vector<int> &topics, TagStripping mode)
{
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    QString text;
    for (const int n : topics) {
        if (n < 1 || n > doc.TopicCount)
            continue;
        const TopicRec &topic = doc.TopicArray[n];
        text += kTopicMark + topic.Title + lineBreaks + StripTags(topic.Body, mode) + lineBreaks;
    }
    return text;
}
