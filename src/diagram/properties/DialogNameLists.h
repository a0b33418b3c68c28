#pragma once

#include <cstdint>

class QComboBox;
class QPushButton;
class TMultiDoc;

// Fills an entry-name box with the names of the current dictionary's entries of the kinds in the
// mask (none when no dictionary answers), keeping the typed text.
void FillEntryNameBox(QComboBox *box, std::uint32_t kindMask);
// The dictionary button is enabled only while the current dictionary references the document.
void EnableDictionaryButton(QPushButton *button, TMultiDoc *document);
// Whether the current dictionary references the document.
bool DocumentInDictionary(TMultiDoc *document);
