#include "runtime/dialogs/NamespaceCombo.h"

#include "platform/CodePage.h"
#include "runtime/text/StringLists.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <QComboBox>

// A combo box with no list to offer is shown as a plain edit field: editable, without the drop-down
// button. The "comboStyle" property tells tests and dialog tools which style it has.
namespace {

void makeSimple(QComboBox *combo)
{
    combo->setProperty("comboStyle", QStringLiteral("simple"));
    combo->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
}

} // namespace

void FillNamespaceCombo(QComboBox *combo, const std::string &text)
{
    if (!combo)
        return;
    combo->setEditable(true);
    const QString shown = platform::fromCp1252(text);
    combo->setEditText(shown);
    TDataDoc *dictionary = RuntimeDictionaryServices::CurrentDictionary();
    const std::vector<std::string> names = RuntimeDictionaryServices::NamespaceNames(dictionary);
    if (names.empty()) {
        makeSimple(combo);
        return;
    }
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    for (const std::string &name : names)
        items.append(platform::fromCp1252(name));
    SortStrings(items, RuntimeDictionaryServices::CaseSensitive(dictionary));
    combo->clear();
    combo->addItems(items);
    combo->setEditText(shown);
}
