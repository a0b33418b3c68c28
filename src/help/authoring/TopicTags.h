#pragma once

#include <QString>

#include <functional>

// The Tags menu of the topic editor: wrapping the body's selected text in markup tags, or editing
// the content of the tag around the caret. Offsets are 0-based characters of the body.

// The text strictly between the brackets around the caret, when the caret stands inside a tag.
struct TagSpan {
    bool inside = false;
    int start = 0;
    int length = 0;
};
TagSpan SelectTagContent(const QString &body, int caret);

// The code of the picture (10), action (11), list-item (12) or table (13) tag whose brackets hold
// the caret; 0 when none.
int FindTagAtCaret(const QString &body, int caret);

// The caption and inserted prefix of item `number` of the Tags menu (1 to 13; 21 to 29 for the
// custom styles, captioned by their tag names).
QString TagsMenuCaption(int number, const QString &customName = QString());
QString TagsMenuPrefix(int number);

// What a Tags menu item does to the body: the part of the body to replace and the text put there,
// and where the caret goes afterwards. `message` is 22 when a tag would be nested (nothing
// changes); `changed` is false too when the item's editor was cancelled.
struct TagInsertion {
    bool changed = false;
    int message = 0;
    int start = 0;
    int length = 0;
    QString text;
    int caret = 0;
};
// `editor` runs the item's own editor on the tag text (links, pictures, actions, lists, tables)
// and returns whether it was confirmed; other items count as confirmed.
TagInsertion ApplyTagsMenuItem(const QString &body, int selectionStart, int selectionLength, int number,
                               const std::function<bool(int number, QString &text)> &editor);
