#include "codegen/browse/TNameEntry.h"

#include "app/core/TApp.h"
#include "app/services/CodeDocumentApi.h"
#include "codegen/browse/TBrowseDoc.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/TextMacros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kClassEntryNotFound = 2094;
constexpr MessageNumber kDuplicateAttribute = 2107;
constexpr MessageNumber kDuplicateOperation = 2108;
constexpr MessageNumber kInvalidClassName = 2109;
constexpr MessageNumber kUndefinedTypeMessage = 313;
constexpr std::size_t kDefaultNameLength = 201;
constexpr int kNameEditLength = 60;
constexpr std::int16_t kAttributeType = 105;
constexpr std::int16_t kOperationType = 103;
constexpr std::uint32_t kInterfaceBit = 1u << 25;

struct MemberDetailsRow {
    std::int16_t Language;
    const char *Section;
    const char *AttributeType; // null: no DataType line
    const char *OperationType;
    const char *Access;
};

// The section and the lines a new member's Definition starts with, by language.
constexpr std::array<MemberDetailsRow, 8> kMemberDetails{{
    {1, "#C++Details", "int", "void", "public"},
    {2, "#DelphiDetails", "Integer", "", "public"},
    {3, "#JavaDetails", "int", "void", "public"},
    {4, "#PhpDetails", nullptr, nullptr, "public"},
    {5, "#VisualBasicDetails", "Integer", "", "public"},
    {6, "#AdaDetails", "Integer", "", "public"},
    {11, "#CSharpDetails", "int", "void", "default"},
    {13, "#REALBasicDetails", "Integer", "", "public"},
}};

struct TypeItem {
    int Bit;
    MessageNumber Message;
    const char *Name;
    bool Selects;
};

// The type list's order, which is not the bits' order.
constexpr std::array<TypeItem, 28> kTypeItems{{
    {0, 315, "MODULE", false},      {1, 320, "EXTERNAL", false},    {2, 322, "RELATION", false},
    {3, 323, "STATE", false},       {4, 325, "EVENT", false},       {7, 1133, "TASK", false},
    {8, 1134, "OBJECT", false},     {9, 319, "STORE", false},       {11, 1265, "CLASS", true},
    {12, 321, "ENTITY", false},     {15, 524, "DEVICE", false},     {16, 525, "PROCESSOR", false},
    {17, 526, "ISR", false},        {18, 527, "RESOURCE", false},   {19, 316, "COUPLE", false},
    {20, 317, "PROCESS", false},    {21, 2080, "KEY", false},       {22, 2514, "TYPE", false},
    {24, 2507, "OPERATION", false}, {23, 2522, "ATTRIBUTE", false}, {26, 2691, "PROPERTY", false},
    {25, 2692, "INTERFACE", true},  {27, 2693, "COMPONENT", true},  {14, 1135, "TABLE", true},
    {28, 1132, "FORM", true},       {29, 1100, "VIEW", true},       {30, 288, "DEFINITION", true},
    {-1, 0, nullptr, false},
}};

std::string messageOr(MessageNumber number, const char *fallback)
{
    std::string text;
    GetMessageText(number, text);
    return text.empty() ? std::string(fallback) : text;
}

std::string nameEntryPlainMember(const std::string &item)
{
    const std::size_t q = FirstQualifier(item);
    return q == std::string::npos ? item : item.substr(q + 1);
}

// Whether the class's attribute (operation) list names the member.
bool classListsMember(const TDDEntry &owner, bool attribute, const std::string &member, bool caseSensitive)
{
    const std::vector<std::string> names = attribute ? ParseAttributeNames(owner.Composition, false, true)
                                                     : ParseOperationNames(owner.Definition, true);
    const std::string key = MakeEntryKey(member, caseSensitive);
    return std::any_of(names.begin(), names.end(), [&](const std::string &name) {
        return MakeEntryKey(nameEntryPlainMember(name), caseSensitive) == key;
    });
}

std::int32_t findEntry(const TDataDoc &dictionary, const std::string &name)
{
    std::int32_t position = 0;
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    return dictionary.SearchEntryTree(MakeEntryKey(name, caseSensitive), dictionary.fState.StartID, false, false,
                                      caseSensitive, position);
}

// Replaces the first whole-name occurrence of `from` before `end` in the text; false when there is
// none.
bool replaceWholeName(std::string &text, std::size_t end, const std::string &from, const std::string &to,
                      bool caseSensitive)
{
    const std::string key = MakeEntryKey(from, caseSensitive);
    end = std::min(end, text.size());
    for (std::size_t i = 0; !from.empty() && i + from.size() <= end; ++i) {
        if (i > 0 && IsNameChar(static_cast<unsigned char>(text[i - 1])))
            continue;
        const std::size_t after = i + from.size();
        if (after < text.size() && IsNameChar(static_cast<unsigned char>(text[after])))
            continue;
        if (MakeEntryKey(std::string_view(text).substr(i, from.size()), caseSensitive) != key)
            continue;
        text.replace(i, from.size(), to);
        return true;
    }
    return false;
}

void refreshDictionaryList(TDataDoc &dictionary)
{
    if (TDictView *list = dictionary.DictView())
        list->UpdateScrollRange();
    RedrawDictionaryList(dictionary);
}

} // namespace

std::string NewMemberDetails(std::int16_t language, bool attribute)
{
    for (const MemberDetailsRow &row : kMemberDetails) {
        if (row.Language != language)
            continue;
        std::string text = std::string(row.Section) + "\r";
        if (const char *type = attribute ? row.AttributeType : row.OperationType) {
            text += "DataType:";
            if (*type)
                text += std::string(" ") + type;
            text += "\r";
        }
        return text + "Access: " + row.Access + "\r##";
    }
    return {};
}

std::vector<std::string> EntryNameTypeItems(std::uint32_t browseByType, int &selected)
{
    std::vector<std::string> items{UndefinedTypeText.empty() ? messageOr(kUndefinedTypeMessage, "?Undefined?")
                                                             : UndefinedTypeText};
    selected = 0;
    for (const TypeItem &item : kTypeItems) {
        if (item.Bit < 0 || (browseByType & (1u << item.Bit)) == 0)
            continue;
        items.push_back(messageOr(item.Message, item.Name));
        if (item.Selects)
            selected = int(items.size()) - 1;
    }
    return items;
}

TNameEntry::TNameEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NameEntry"));
    setWindowTitle(QStringLiteral("Entry Name"));
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    NameLabel = new QLabel(QStringLiteral("Name:"));
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameEdit = new QLineEdit;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(kNameEditLength);
    NameEdit->setMinimumWidth(320);
    nameRow->addWidget(NameLabel);
    nameRow->addWidget(NameEdit);
    layout->addLayout(nameRow);
    TypeLabel = new QLabel(QStringLiteral("Type:"));
    TypeLabel->setObjectName(QStringLiteral("TypeLabel"));
    TypeListBox = new QListWidget;
    TypeListBox->setObjectName(QStringLiteral("TypeListBox"));
    layout->addWidget(TypeLabel);
    layout->addWidget(TypeListBox);
    TypeLabel->hide();
    TypeListBox->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    DetailsBtn = new QPushButton(QStringLiteral("Details"));
    DetailsBtn->setObjectName(QStringLiteral("DetailsBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(DetailsBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(DetailsBtn, &QPushButton::clicked, this, [this] { DetailsBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TNameEntry::Init(TBrowseDoc *itsDocument, bool HasType, bool AddInheritance, std::int32_t DefaultID,
                      const std::string &DefaultName)
{
    fDocument = itsDocument;
    fWhichType = 0;
    fAddInheritance = AddInheritance;
    DisableUndo();
    fDefaultID = DefaultID;
    fDefaultName = DefaultName.substr(0, std::min(DefaultName.size(), kDefaultNameLength));
    fHasType = false;
    fAddToAttrList = false;
    fAddToOperList = false;
    const TDDEntry *selected = fDocument ? fDocument->SelectedClassEntry() : nullptr;
    std::string proposal = fDefaultName;
    if (proposal.empty() && selected) {
        if (fDocument->fActivePanel == BrowsePanel::Operation)
            proposal = selected->Name + ".";
        else if (fDocument->fActivePanel == BrowsePanel::Attribute)
            proposal = selected->Name + "'";
    }
    NameEdit->setText(platform::fromCp1252(proposal));
    NameEdit->setCursorPosition(int(NameEdit->text().size()));
    fBaseClassName = selected ? selected->Name.str() : std::string();
    fHasType = HasType;
    TypeLabel->setVisible(fHasType);
    TypeListBox->setVisible(fHasType);
    TypeListBox->clear();
    if (fHasType && fDocument && fDocument->fDataDict) {
        int chosen = 0;
        for (const std::string &item :
             EntryNameTypeItems(std::uint32_t(fDocument->fDataDict->fDefaults.BrowseByType), chosen))
            TypeListBox->addItem(platform::fromCp1252(item));
        TypeListBox->setCurrentRow(chosen);
    }
}

void TNameEntry::OKBtnClick()
{
    run(false);
    accept();
}

void TNameEntry::DetailsBtnClick()
{
    run(true);
    accept();
}

void TNameEntry::run(bool details)
{
    LastError = 0;
    fNewID = 0;
    fNewEntryID = 0;
    fEditRefused = false;
    TDataDoc *dictionary = fDocument ? fDocument->fDataDict : nullptr;
    if (!dictionary)
        return;
    fName = platform::toCp1252(NameEdit->text());
    CleanName(fName);
    if (fName.empty()) {
        LastError = kInvalidEntryName;
        return;
    }
    const std::string loaded = dictionary->CurrentEntryID ? EntryDisplayName(*dictionary, dictionary->CurrentEntryID)
                                                          : std::string();
    const std::string single = dictionary->SingleSelection && dictionary->SelectedEntryID
                                   ? EntryDisplayName(*dictionary, dictionary->SelectedEntryID)
                                   : std::string();
    if (!fDefaultName.empty())
        editName(*dictionary);
    else
        makeNewEntry(*dictionary);
    if (details && LastError == 0 && !fEditRefused) {
        const std::int32_t id = fDefaultName.empty() ? fNewID : fNewEntryID;
        if (dictionary->EntryAt(id))
            ShowEntryDetails(*dictionary, id);
    }
    dictionary->GotoEntryByName(loaded, single);
    RedrawDictionaryList(*dictionary);
}

void TNameEntry::makeNewEntry(TDataDoc &dictionary)
{
    if (fHasType)
        fWhichType = TypeListBox->count() > 1 && TypeListBox->currentItem()
                         ? ObjectKindFromName(platform::toCp1252(TypeListBox->currentItem()->text()))
                         : std::int16_t(0);
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    const std::string lookup = MakeEntryKey(fName, caseSensitive);
    const std::size_t q = FirstQualifier(fName);
    fClassPart = q == std::string::npos ? fName : fName.substr(0, q);
    fLName = q == std::string::npos ? std::string() : fName.substr(q + 1);
    if (q != std::string::npos && fName[q] == '\'') {
        fWhichType = kAttributeType;
        fAddToAttrList = true;
    } else if (q != std::string::npos && fName[q] == '.') {
        fWhichType = kOperationType;
        fAddToOperList = true;
    }
    const BrowsePanel panel = fDocument->fActivePanel;
    const bool memberPanel = panel == BrowsePanel::Attribute || panel == BrowsePanel::Operation;
    if (memberPanel) {
        if (MakeEntryKey(fClassPart, caseSensitive) != MakeEntryKey(fBaseClassName, caseSensitive)) {
            LastError = kInvalidClassName;
            return;
        }
        if (fLName.empty()) {
            LastError = kInvalidEntryName;
            return;
        }
    }
    const bool member = fAddToAttrList || fAddToOperList;
    std::int32_t position = 0;
    const std::int32_t existing = dictionary.SearchEntryTree(lookup, dictionary.fState.StartID, false, false,
                                                             caseSensitive, position);
    if (existing != 0) {
        const TDDEntry *owner = dictionary.EntryAt(findEntry(dictionary, fClassPart));
        if (!member || (owner && classListsMember(*owner, fAddToAttrList, fLName, caseSensitive))) {
            LastError = kDuplicateEntryName;
            return;
        }
        fNewID = existing;
    } else {
        if (!(panel == BrowsePanel::Attribute && !dictionary.fDefaults.PreferAttributeEntries)) {
            // A member of a class that does not exist makes no entry.
            if (member && findEntry(dictionary, fClassPart) == 0) {
                LastError = kClassEntryNotFound;
                return;
            }
            TDDEntry *entry = dictionary.InsertEntry(lookup, dictionary.fState.StartID,
                                                     dictionary.fState.NumberOfEntries);
            if (!entry)
                return; // InsertEntry left its reason
            fillNewEntry(dictionary, entry->ID);
            dictionary.NoteEntryAddedForTeam(entry->ID);
            fNewEntryID = entry->ID;
            refreshDictionaryList(dictionary);
        }
        dictionary.BumpChangeCount();
    }
    if (member) {
        addMemberToClass(dictionary);
    } else {
        fDocument->SetSelectedClass(fNewID);
        fDocument->ClearAttrOperSelects();
        fDocument->RefreshAfterEdit(true);
    }
    if (TBrowseMemberView *view = fDocument->ActiveMemberView())
        view->Draw();
    else if (fDocument->fClassView)
        fDocument->fClassView->Draw();
}

void TNameEntry::fillNewEntry(TDataDoc &dictionary, std::int32_t entryID)
{
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    entry->Name = fName;
    if (fAddInheritance) {
        if (const TDDEntry *base = fDocument->SelectedClassEntry()) {
            const bool isInterface = (std::uint32_t(base->Type) & kInterfaceBit) != 0;
            entry->Composition = (isInterface ? "!" : "^") + base->Name;
            entry->DropCompositionNames();
        }
    }
    if (dictionary.fState.PasteTemplate) {
        std::string text = dictionary.TextTemplateText(1);
        ExpandBlockMacros(text);
        entry->Definition = text;
    }
    if (fAddToAttrList || fAddToOperList) {
        const std::string details = NewMemberDetails(dictionary.fDefaults.Language, fAddToAttrList);
        if (!details.empty()) {
            if (!entry->Definition.empty())
                entry->Definition += "\r";
            entry->Definition += details;
        }
    }
    if (fWhichType != 0) {
        dictionary.AddEntryReference(*entry, 0, fWhichType, {});
        entry->Type = std::int32_t(CalculateType(entry->References));
        dictionary.UpdateEntryVisibility(entryID);
        RedrawDictionaryList(dictionary);
    }
    fNewID = entryID;
}

void TNameEntry::addMemberToClass(TDataDoc &dictionary)
{
    const std::int32_t classID = findEntry(dictionary, fClassPart);
    TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner) {
        LastError = kClassEntryNotFound;
        return;
    }
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    if (classListsMember(*owner, fAddToAttrList, fLName, caseSensitive))
        return;
    dictionary.MarkEntryChanged(classID);
    if (fAddToAttrList) {
        if (!owner->Composition.empty())
            owner->Composition += " +\r";
        owner->Composition += fName;
        owner->DropCompositionNames();
    } else {
        CompactText &text = owner->Definition;
        const std::size_t hash = text.find('#');
        if (text.empty())
            text = fName;
        else if (hash == std::string::npos)
            text += "\r" + fName;
        else if (hash == 0)
            text.insert(0, fName + "\r");
        else if (text[hash - 1] == '\r')
            text.insert(hash - 1, "\r" + fName);
        else
            text.insert(hash, "\r" + fName + "\r");
    }
    fDocument->RefreshAfterEdit(false);
}

void TNameEntry::renameListedMember(TDataDoc &dictionary, bool attribute)
{
    // A class that lists the member by its plain name (not the qualified name the replacement
    // above finds) lists it under the new plain name.
    const std::size_t oldQ = FirstQualifier(fDefaultName);
    const std::string oldClass = oldQ == std::string::npos ? fDefaultName : fDefaultName.substr(0, oldQ);
    const std::int32_t ownerID = findEntry(dictionary, oldClass);
    TDDEntry *owner = dictionary.EntryAt(ownerID);
    const std::string oldMember = nameEntryPlainMember(fDefaultName);
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    if (!owner || !classListsMember(*owner, attribute, oldMember, caseSensitive))
        return;
    CompactText &text = attribute ? owner->Composition : owner->Definition;
    const std::size_t end = attribute ? text.size() : text.find('#');
    if (text.edit([&](std::string &bytes) {
            return replaceWholeName(bytes, end, oldMember, nameEntryPlainMember(fName), caseSensitive);
        })) {
        dictionary.MarkEntryChanged(ownerID);
        owner->DropCompositionNames();
    }
}

void TNameEntry::editName(TDataDoc &dictionary)
{
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    if (fName == fDefaultName) {
        fNewEntryID = fDefaultID != 0 ? fDefaultID : findEntry(dictionary, fName);
        return;
    }
    const BrowsePanel panel = fDocument->fActivePanel;
    const bool sameIgnoringCase = MakeEntryKey(fName, false) == MakeEntryKey(fDefaultName, false);
    const std::size_t q = FirstQualifier(fName);
    const std::size_t oldQ = FirstQualifier(fDefaultName);
    if (panel == BrowsePanel::Class && fDefaultID != 0) {
        const std::int32_t other = findEntry(dictionary, fName);
        if (other != 0 && other != fDefaultID)
            LastError = kDuplicateEntryName;
        else if (q != std::string::npos)
            LastError = kInvalidEntryName;
    } else if (panel == BrowsePanel::Attribute || panel == BrowsePanel::Operation) {
        const bool attribute = panel == BrowsePanel::Attribute;
        const char qualifier = attribute ? '\'' : '.';
        const std::string member = q == std::string::npos ? std::string() : fName.substr(q + 1);
        const std::string classPart = q == std::string::npos ? fName : fName.substr(0, q);
        const std::string oldClass = oldQ == std::string::npos ? fDefaultName : fDefaultName.substr(0, oldQ);
        const TDDEntry *owner = dictionary.EntryAt(findEntry(dictionary, oldClass));
        if (q == std::string::npos || fName[q] != qualifier || member.empty())
            LastError = kInvalidEntryName;
        else if (!sameIgnoringCase && owner && classListsMember(*owner, attribute, member, caseSensitive))
            LastError = attribute ? kDuplicateAttribute : kDuplicateOperation;
        else if (MakeEntryKey(classPart, caseSensitive) != MakeEntryKey(oldClass, caseSensitive))
            LastError = kInvalidClassName;
    }
    if (LastError != 0) {
        // Shown at once; the window's report afterwards finds nothing more to say.
        ShowLastError();
        LastError = 0;
        fEditRefused = true;
        return;
    }
    ReplaceNameInEntries(dictionary, fDefaultName, fName, true, true);
    if (fDefaultID != 0)
        RenameEntry(dictionary, fName, fDefaultName);
    if (panel == BrowsePanel::Attribute || panel == BrowsePanel::Operation)
        renameListedMember(dictionary, panel == BrowsePanel::Attribute);
    const std::int32_t renamed = findEntry(dictionary, fName);
    if (panel == BrowsePanel::Class && fDefaultID != 0)
        fDocument->SetSelectedClass(renamed);
    fNewEntryID = renamed;
    fDocument->RefreshAfterEdit(true);
}
