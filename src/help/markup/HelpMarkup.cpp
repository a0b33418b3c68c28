/*
 * Reads topic markup in one pass from left to right into visible text and a flat list of tag
 * records, in which an opening record and an end record enclose each run. Positions count visible
 * characters without line ends, so they are not indexes into the visible text. The content of
 * picture, list, table and action tags is collected in the tag's record; of these only an action
 * puts a part of it back into the visible text. Links and actions are put to the services when
 * their run closes, because their words or number are not known earlier.
 */
#include "help/markup/HelpMarkup.h"

#include "help/HelpTopicServices.h"
#include "help/system/HelpSystem.h"

#include <algorithm>

namespace {

// Says which kind of tag is collecting: with any value but None the characters go to the last
// tag's Text and not to the visible text.
enum class Collect { None, Picture, Action, List, Table };

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

// The first thirteen characters get their place in the string, so H is 1 and T is 13; the digits 1
// to 9 get 21 to 29. Lower-case letters are no tags.
int TagCodeOfLetter(QChar letter)
{
    static const QString letters = QStringLiteral("HIUB@PGRY$ALT123456789");
    const qsizetype at = letters.indexOf(letter);
    if (at < 0)
        return 0;
    if (at < 13)
        return static_cast<int>(at) + 1;
    return 20 + (letter.unicode() - '0');
}

QString TrimDoubleReturns(const QString &text)
{
    QString result = text;
    while (result.size() > 1 && result.endsWith(QStringLiteral("\r\r")))
        result.chop(1);
    return result;
}

QString StripBrackets(const QString &text)
{
    QString result = text;
    if (result.startsWith(QLatin1Char('[')))
        result.remove(0, 1);
    if (result.endsWith(QLatin1Char(']')))
        result.chop(1);
    return result;
}

ParsedTopic ParseTopicMarkup(const QString &body, bool contentsPage, bool keepAll, HelpTopicServices &services)
{
    ParsedTopic out;
    QString &v = out.visible;
    std::vector<TagRec> &tags = out.tags;
    // One more than the number of visible characters so far, line ends left out. A tag opened
    // after "ab" therefore gets position 2.
    int b = 1;
    QChar escape;
    bool hasEscape = false;
    bool inRun = false;
    Collect mode = Collect::None;
    // Where the visible text stood when each link run kept so far began: a run's words are what
    // follows its start. A removed run gives the one before it back.
    std::vector<qsizetype> linkStarts;
    // Link starts are kept as real indexes into the visible text, since a record's Position leaves
    // out line ends. There is one run flag and no stack, so the first end record closes the run
    // state.
    auto append = [&](int code) {
        if (code == kTagLink)
            linkStarts.push_back(v.size());
        TagRec tag;
        tag.Code = code;
        tag.Position = b - 1;
        tags.push_back(tag);
        inRun = code != kTagEnd;
    };

    const qsizetype n = body.size();
    qsizetype j = 0;
    while (j < n) {
        const QChar c = body[j];
        if (n - j >= 3 && c == QLatin1Char('%') && body[j + 2] == QLatin1Char('[')) {
            const int code = TagCodeOfLetter(body[j + 1]);
            if (code != 0) {
                // Extra returns before such a tag are dropped. The counter b stays right because
                // it never counted them.
                if (code >= kTagPicture && code <= kTagTable)
                    v = TrimDoubleReturns(v);
                append(code);
                if (code == kTagPicture)
                    mode = Collect::Picture;
                else if (code == kTagAction)
                    mode = Collect::Action;
                else if (code == kTagList)
                    mode = Collect::List;
                else if (code == kTagTable)
                    mode = Collect::Table;
                j += 3;
                continue;
            }
        }
        // "%X[~]" makes ~ stand for a closing bracket in the visible text. The declaration itself
        // is not shown, and a later one replaces an earlier one for the whole text.
        if (n - j >= 5 && c == QLatin1Char('%') && body[j + 1] == QLatin1Char('X') && body[j + 2] == QLatin1Char('[')
            && body[j + 4] == QLatin1Char(']')) {
            escape = body[j + 3];
            hasEscape = true;
            j += 5;
            continue;
        }
        if (c == QLatin1Char(']') && inRun) {
            ++j;
            // A removed run leaves the flag on, so this may close a run whose record is gone.
            const int lastCode = tags.empty() ? 0 : tags.back().Code;
            bool ended = true;
            if (lastCode == kTagLink) {
                const TagRec &last = tags.back();
                if (!keepAll) {
                    // Only the run's own text is taken: copying the whole text for every link
                    // made long topics quadratic. Line ends do not count in positions, and only
                    // line ends can have been trimmed from before the run's start.
                    const qsizetype start = linkStarts.empty() ? 0 : linkStarts.back();
                    // The start is limited to the current size because trimming may have shortened
                    // the text to less than it.
                    const QString words = v.mid(std::min(start, v.size()))
                                              .remove(QLatin1Char('\r'))
                                              .remove(QLatin1Char('\n'))
                                              .left(b - 1 - last.Position);
                    // A refused link loses its record but keeps its words as plain text.
                    if (!services.LinkIsShown(contentsPage, words)) {
                        tags.pop_back();
                        if (!linkStarts.empty())
                            linkStarts.pop_back();
                        ended = false;
                    }
                }
            } else if (lastCode == kTagAction) {
                const TagRec &last = tags.back();
                const QString numberText = tobrinel::GetField(last.Text, QStringLiteral("//"), 2);
                bool ok = false;
                // toInt accepts spaces around a number, so the comparison with the trimmed text is
                // what refuses " 12". An empty field fails as well.
                const int number = numberText.trimmed() == numberText ? numberText.toInt(&ok, 10) : 0;
                if (!keepAll) {
                    if (!ok)
                        throw HelpMarkupError("The action tag \"%A[" + last.Text.toStdString()
                                              + "]\" has no action number.");
                    // A refused action shows nothing, because its text was only in the record that
                    // is removed here.
                    if (!services.ActionIsShown(number)) {
                        tags.pop_back();
                        mode = Collect::None;
                        ended = false;
                    }
                }
            }
            if (ended)
                append(kTagEnd);
            if (mode == Collect::Picture || mode == Collect::Table || mode == Collect::List) {
                // Line ends directly after a picture, table or list are swallowed, so they add no
                // empty line to the text.
                while (j < n && isLineEnd(body[j]))
                    ++j;
                mode = Collect::None;
            } else if (mode == Collect::Action && tags.size() >= 2) {
                // The end record is the last tag; the action's record is the one before it.
                TagRec &action = tags[tags.size() - 2];
                // For "Open//12" the visible text gains "Open" and the record keeps "12".
                const QString shown = tobrinel::GetField(action.Text, QStringLiteral("//"), 1);
                action.Text = tobrinel::GetField(action.Text, QStringLiteral("//"), 2);
                v += shown;
                int counted = 0;
                for (const QChar s : shown)
                    if (!isLineEnd(s))
                        ++counted;
                // The end record was added before the shown words, so it has to move behind them,
                // by 4 for "Open".
                tags.back().Position += counted;
                b += counted;
                mode = Collect::None;
            }
            continue;
        }
        if (mode != Collect::None && !tags.empty()) {
            tags.back().Text += c;
        } else {
            v += c;
            if (!isLineEnd(c))
                ++b;
        }
        ++j;
    }
    // Done last, so a bracket put in here cannot close a run. One character replaces one, which
    // keeps the positions right; the texts of the tags are not changed.
    if (hasEscape)
        v.replace(escape, QLatin1Char(']'));
    return out;
}
