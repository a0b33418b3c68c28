/*
 * Keeps typed and pasted text within kMaxCharacters, measuring both against Room. A key that does
 * not fit is swallowed, while a paste is cut to what fits.
 */
#include "dicttools/window/EntryTextField.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

EntryTextField::EntryTextField(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int EntryTextField::CharacterCount() const
{
    // The document counts the closing paragraph mark as a character.
    return std::max(0, document()->characterCount() - 1);
}

int EntryTextField::Room() const
{
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    // Selected text will be replaced, so it counts as free: a full field with 10 characters
    // selected has room for 10.
    return std::max(0, kMaxCharacters - (CharacterCount() - selected));
}

void EntryTextField::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool adds = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                      || (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier));
    // Return and Enter need room for one character even when the event carries no text.
    if (adds && !isReadOnly() && Room() < std::max<qsizetype>(1, text.size())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EntryTextField::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    QString text = source->text();
    const int room = Room();
    if (text.size() > room)
        text.truncate(room);
    // Inserting through the cursor replaces the selection that Room counted as free.
    if (!text.isEmpty())
        textCursor().insertText(text);
}
