/*
 * Checks how a caret or selection in a topic body relates to the tags around it, and what the tag
 * menu items do there. SelectTagContent and FindTagAtCaret only look at the body;
 * ApplyTagsMenuItem returns an edit with a range, a text and a caret, which the caller applies
 * itself. A place already inside brackets refuses a new style tag.
 */
#include "help/authoring/TopicTags.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace topictagstest {

TEST(TopicTags, SelectTagContentAtTheBracketEdges)
{
    struct Case {
        const char *body;
        int caret;
        bool inside;
        int start;
        int length;
    };
    // "ab %B[word] cd": "[" at offset 5, "]" at offset 10.
    const Case cases[] = {
        {"ab %B[word] cd", 7, true, 6, 4},   // in the middle
        {"ab %B[word] cd", 6, true, 6, 4},   // just after "["
        {"ab %B[word] cd", 5, true, 6, 4},   // just before "[": the scan starts at the "["
        {"ab %B[word] cd", 10, false, 0, 0}, // just before "]": the scan starts at the "]"
        {"ab %B[word] cd", 11, false, 0, 0}, // just after "]"
        {"ab %B[word] cd", 1, false, 0, 0},  // outside
        {"x] [y", 1, false, 0, 0},           // a "]" before any "["
    };
    for (const Case &c : cases) {
        const TagSpan span = SelectTagContent(QString::fromLatin1(c.body), c.caret);
        EXPECT_EQ(span.inside, c.inside) << c.body << " @" << c.caret;
        if (c.inside) {
            EXPECT_EQ(span.start, c.start) << c.body << " @" << c.caret;
            EXPECT_EQ(span.length, c.length) << c.body << " @" << c.caret;
        }
    }
    // A caret within the action tag gives 11, the same number the in-place edit below passes to
    // ApplyTagsMenuItem. The result is 0 outside a tag, but also inside a bold one.
    EXPECT_EQ(FindTagAtCaret(QStringLiteral("see %A[Run//2] x"), 9), 11);
    EXPECT_EQ(FindTagAtCaret(QStringLiteral("%T[4] x"), 6), 0);
    EXPECT_EQ(FindTagAtCaret(QStringLiteral("%B[bold]"), 4), 0);
}

TEST(TopicTags, MenuItemsWrapTheSelectionAndPlaceTheCaret)
{
    struct Case {
        const char *what;
        const char *body;
        int start;
        int length;
        int number;
        const char *after;
        int caret;
        int message;
    };
    // Without a selection the caret lands at 4 in "a%B[] b", between the brackets, and a space
    // follows the tag. Around a selected word it lands behind the "]", at 10. The selection "[w]"
    // starts just before a "[", which already counts as inside, so it is refused with message 22.
    const Case cases[] = {
        {"bold on a selected word", "a word b", 2, 4, 4, "a %B[word] b", 10, 0},
        {"bold without a selection leaves the caret inside", "ab", 1, 0, 4, "a%B[] b", 4, 0},
        {"bold inside another tag is refused", "%A[Run//2]", 5, 0, 4, "%A[Run//2]", 0, 22},
        {"custom style", "x", 0, 1, 23, "%3[x]", 3, 0},
        {"a selection from a bracket is inside a tag", "[w]", 0, 3, 2, "[w]", 0, 22},
    };
    for (const Case &c : cases) {
        const QString body = QString::fromLatin1(c.body);
        // None of these items needs the editor callback, hence the null.
        const TagInsertion edit = ApplyTagsMenuItem(body, c.start, c.length, c.number, nullptr);
        EXPECT_EQ(edit.message, c.message) << c.what;
        QString after = body;
        if (edit.changed)
            after.replace(edit.start, edit.length, edit.text);
        EXPECT_EQ(after, QString::fromLatin1(c.after)) << c.what;
        if (edit.changed) {
            EXPECT_EQ(edit.caret, c.caret) << c.what;
        }
    }

    // An action tag's content is edited in place by its editor; a cancelled link changes nothing.
    const QString action = QStringLiteral("go %A[Run//2] now");
    // Offset 8 lies within "Run". The callback writes the new content through its reference and
    // returns true to accept it; the edit then replaces what stands between the brackets and
    // leaves "%A[" and "]" alone.
    const TagInsertion edit = ApplyTagsMenuItem(action, 8, 0, 11, [](int, QString &text) {
        text = QStringLiteral("Start//5");
        return true;
    });
    ASSERT_TRUE(edit.changed);
    EXPECT_EQ(QString(action).replace(edit.start, edit.length, edit.text), QStringLiteral("go %A[Start//5] now"));
    EXPECT_FALSE(ApplyTagsMenuItem(QStringLiteral("w"), 0, 1, 5, [](int, QString &) { return false; }).changed);
}

} // namespace topictagstest
