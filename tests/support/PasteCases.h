#pragma once

// Ctrl+V into a text field with each thing a clipboard can hold when the user presses it: nothing
// at all (what the desktop's clipboard offers when no program owns it), only a picture, five
// megabytes of text, and bytes that are not UTF-8. Shared by the tests of both programs.

#include <QAbstractItemView>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pastecases {

struct ClipboardCase {
    const char *name;
    std::function<QMimeData *()> make;
    QString pasted; // the text a paste brings; empty for none
};

inline QString fiveMegabytes()
{
    static const QString text = [] {
        QString made;
        const QString line = QStringLiteral("line of pasted text, long enough to fill a window's width ......\n");
        made.reserve(5 * 1024 * 1024 + line.size());
        while (made.size() < 5 * 1024 * 1024)
            made += line;
        return made;
    }();
    return text;
}

inline QByteArray notUtf8()
{
    return QByteArray("ok \xff\xfe caf\xc3\xa9 \xe2\x82 end");
}

inline const std::vector<ClipboardCase> &clipboardCases()
{
    static const std::vector<ClipboardCase> cases = {
        {"empty", [] { return new QMimeData; }, QString()},
        {"only a picture",
         [] {
             auto *data = new QMimeData;
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::red);
             data->setImageData(picture);
             return data;
         },
         QString()},
        {"5 MB of text",
         [] {
             auto *data = new QMimeData;
             data->setText(fiveMegabytes());
             return data;
         },
         fiveMegabytes()},
        {"invalid UTF-8",
         [] {
             auto *data = new QMimeData;
             data->setData(QStringLiteral("text/plain"), notUtf8());
             return data;
         },
         QString::fromUtf8(notUtf8())},
    };
    return cases;
}

inline QString textOf(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return rich->toPlainText();
    return {};
}

// A field the user can type into; a grid's cell editor is pasted into through its grid.
inline bool takesTyping(const QWidget *w)
{
    if (!w->isVisibleTo(w->window()) || !w->isEnabled())
        return false;
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly() && line->parentWidget()
               && !qobject_cast<const QAbstractItemView *>(line->parentWidget()->parentWidget());
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->isReadOnly();
    return false;
}

inline std::vector<QWidget *> textFields(QWidget *root)
{
    std::vector<QWidget *> fields;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (takesTyping(w))
            fields.push_back(w);
    return fields;
}

// A key as the window system hands it over: the press, then the release.
inline void pressKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &release);
}

inline void caretToEnd(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->end(false);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->moveCursor(QTextCursor::End);
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        rich->moveCursor(QTextCursor::End);
}

// Ctrl+V as the user presses it in the field, once with each clipboard case: nothing comes in when
// the clipboard holds no text; otherwise what came in is the clipboard's text, cut only where the
// field stops taking more (a line's maximum length, or `room` characters when given).
inline void pasteEveryCase(QWidget *field, const QString &where, int room = -1)
{
    for (const ClipboardCase &c : clipboardCases()) {
        QGuiApplication::clipboard()->setMimeData(c.make());
        field->setFocus();
        caretToEnd(field);
        const QString before = textOf(field);
        pressKey(field, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const QString after = textOf(field);
        const std::string label = QStringLiteral("%1: %2 (%3), %4")
                                      .arg(where, field->objectName(),
                                           QString::fromLatin1(field->metaObject()->className()),
                                           QString::fromLatin1(c.name))
                                      .toStdString();
        ASSERT_TRUE(after.startsWith(before)) << label;
        const QString added = after.mid(before.size());
        if (c.pasted.isEmpty()) {
            EXPECT_TRUE(added.isEmpty()) << label;
            continue;
        }
        auto *line = qobject_cast<QLineEdit *>(field);
        QString expected = c.pasted;
        if (line)
            expected = expected.left(line->maxLength() - before.size());
        if (room >= 0)
            expected = expected.left(room - before.size());
        // A single line shows a line break as it takes it; the count of characters is what is kept.
        if (line)
            EXPECT_EQ(added.size(), expected.size()) << label;
        else
            EXPECT_TRUE(added == expected) << label << ": " << added.size() << " characters of " << expected.size();
        if (line)
            line->setText(before);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->setPlainText(before);
        else if (auto *rich = qobject_cast<QTextEdit *>(field))
            rich->setPlainText(before);
    }
}

} // namespace pastecases
