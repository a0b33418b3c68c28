#include "dictionary/current/EntryCombos.h"

#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/text/StringLists.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {

constexpr std::size_t kDataTypeShown = 20;
constexpr std::uint32_t kTypeKind = 0x400000;

std::vector<std::string> currentDataTypes()
{
    std::vector<std::string> types;
    const TDataDoc *dictionary = CurrentDictionary();
    const LanguageSettingsRec *settings = dictionary ? dictionary->CurrentLanguageSettings() : nullptr;
    if (!settings)
        return types;
    for (const std::string &type : settings->DataTypes) {
        if (!type.empty())
            types.push_back(type.substr(0, std::min(type.size(), kDataTypeShown)));
    }
    return types;
}

void setStyle(QComboBox *combo)
{
    SetComboStyleByContents(combo);
}

} // namespace

void SetComboStyleByContents(QComboBox *combo)
{
    combo->setEditable(true);
    if (combo->count() == 0) {
        combo->setProperty("comboStyle", QStringLiteral("simple"));
        combo->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
    } else {
        combo->setProperty("comboStyle", QStringLiteral("dropDown"));
        combo->setStyleSheet(QString());
    }
}

std::vector<std::string> EntryNamesOfKinds(const TDataDoc &dictionary, std::uint32_t kindMask)
{
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (dictionary.BinaryEach(walk, dictionary.fState.StartID, entry)) {
        if ((static_cast<std::uint32_t>(entry->Type) & kindMask) != 0)
            names.push_back(entry->Name.substr(0, std::min(entry->Name.size(), kKeyStringLength)));
    }
    return names;
}

void FillEntryNameList(std::uint32_t kindMask, QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    if (const TDataDoc *dictionary = CurrentDictionary()) {
        for (const std::string &name : EntryNamesOfKinds(*dictionary, kindMask))
            combo->addItem(platform::fromCp1252(name));
    }
    setStyle(combo);
}

void FillDataTypeCombo(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    for (const std::string &type : currentDataTypes())
        combo->addItem(platform::fromCp1252(type));
    setStyle(combo);
}

void FillDataTypeMenu(QMenu *menu, const std::function<void(const std::string &type)> &onChosen)
{
    if (!menu)
        return;
    menu->clear();
    for (const std::string &type : currentDataTypes()) {
        QAction *action = menu->addAction(platform::fromCp1252(type));
        QObject::connect(action, &QAction::triggered, menu, [onChosen, type] {
            if (onChosen)
                onChosen(type);
        });
    }
}

void FillDomainCombo(QComboBox *combo, const std::string &namespaceFilter)
{
    if (!combo)
        return;
    combo->clear();
    if (const TDataDoc *dictionary = CurrentDictionary()) {
        const std::string filter = namespaceFilter.substr(0, std::min<std::size_t>(namespaceFilter.size(), 20));
        QStringList names;
        for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id) {
            const TDDEntry *entry = dictionary->EntryAt(id);
            if (!entry || (static_cast<std::uint32_t>(entry->Type) & kTypeKind) == 0
                || !dictionary->EntryInNamespace(id, filter))
                continue;
            bool found = false;
            GetEntrySection(*dictionary, id, "ConstraintCode", found);
            if (found)
                names.append(platform::fromCp1252(entry->Name));
        }
        SortStrings(names, dictionary->fState.CaseSensitive);
        combo->addItems(names);
    }
    setStyle(combo);
}
