#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// What the help dialogs' colour and font size lists share.

// The document's colour names, in their order, as the lists offer them.
QStringList HelpColourNames();

// Selects `text` in the list. A text the list lacks shows as its first entry, unless `keepUnknown`,
// when a non-empty one joins the list and is selected, so that storing the dialog keeps it.
void ChooseListText(QComboBox *box, const QString &text, bool keepUnknown);

// A stored font size as the lists show it: "Default" for 0, else the number.
QString FontSizeText(int size);
