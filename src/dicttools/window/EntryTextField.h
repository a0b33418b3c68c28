#pragma once

#include <QPlainTextEdit>

// A text field of the dictionary window: plain text, lines shown as lines, at most a million
// characters. The limit holds where text enters (typing and pasting); a loaded entry is shown
// whole, never cut.
class EntryTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxCharacters = 1000000;
    explicit EntryTextField(QWidget *parent = nullptr);

    int CharacterCount() const;
    // How many characters may still enter in place of the current selection.
    int Room() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};
