#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

class QString;
class QTextDocument;
class QWidget;

// Character blocks in text controls (QTextEdit, QPlainTextEdit, QLineEdit). A control shows CR LF
// line ends in the system's terms; at the Qt edge they become Qt's own line breaks, and the text
// turns from Windows-1252 bytes into Unicode and back.

void TextBlockToRichEdit(const CharBlock &block, QWidget *control);
void SetControlTextFromBlock(const CharBlock &block, QWidget *control);
// With `appendToReport` the control keeps its text and gets CR LF and the block's text after it.
void ShowTextBlockInRichEdit(const CharBlock &block, QWidget *control, bool appendToReport);
void SetRichEditShortString(const std::string &text, QWidget *control);
void RichEditToTextBlock(QWidget *control, CharBlock &block);

// The text of a text document with its line breaks as line feeds and every other character as it
// stands; a document's own plain text would turn a no-break space into a blank.
QString DocumentPlainText(const QTextDocument *document);
