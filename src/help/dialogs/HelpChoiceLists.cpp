/*
 * Supplies the dialogs' choice lists with colour names and font size texts and selects an entry by
 * its exact text.
 */
#include "help/dialogs/HelpChoiceLists.h"

#include "help/model/HelpDocument.h"

#include <QComboBox>

#include <algorithm>
#include <string>

QStringList HelpColourNames()
{
    QStringList names;
    for (const std::string &name : ColorNames())
        names << QString::fromStdString(name);
    return names;
}

void ChooseListText(QComboBox *box, const QString &text, bool keepUnknown)
{
    int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && keepUnknown && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    // A failed search leaves -1, which is raised to 0 so that the first entry shows.
    box->setCurrentIndex(std::max(0, index));
}

QString FontSizeText(int size)
{
    return size == 0 ? QStringLiteral("Default") : QString::number(size);
}
