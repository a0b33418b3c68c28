/*
 * Builds the modal-style dialogs of the code windows and carries out what their OK buttons ask
 * for. Paste Key and Paste Data Types turn dictionary entries into text and put it in the document
 * through ReplaceSelection. Find and Replace do no searching: they load the search settings from
 * the options, store them back and report the chosen button as the dialog result. Size & Location
 * just displays figures taken when it is constructed. Widgets hold Unicode while the dictionary
 * and options hold Windows-1252, so text is converted on its way in and out.
 */
#include "codegen/codewindows/CodeWindowDialogs.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "codegen/codewindows/TCodeWindowDoc.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/text/ShortStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Serves both as the first choice in the namespace box and as the stored value that means no
// filtering, so comparisons depend on this exact text.
constexpr const char *kAllNamespaces = "All Namespaces";
constexpr const char *kWildcardNote =
    "Wildcards: % = match any 1 character, ? = match 1 alphanumeric, * = match 0 or more characters.";

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// The leading stretch pushes the buttons to the right edge. The row has no parent yet; the caller
// must add it to a layout, which then owns it.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

// Ignoring case, "a" sorts before "Z" because 0x61 is below 0x7A; with case, "Z" (0x5A) comes
// first. Names that differ just in case compare equal in the first mode, so their relative order
// after std::sort is not fixed.
bool lessByCase(const std::string &a, const std::string &b, bool caseSensitive)
{
    if (caseSensitive)
        return a < b;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerCp1252(static_cast<unsigned char>(x)) < LowerCp1252(static_cast<unsigned char>(y));
    });
}

} // namespace

// --- Paste Key ----------------------------------------------------------------------------------

std::string TKeyDlg::KeyTextFor(const std::string &entryName, std::int16_t language)
{
    // The first qualifier decides. "Customer'Name" becomes "Customer" unless the language is 3,
    // while "Order.Item'Qty" stays whole because its dot comes before the apostrophe.
    std::string key = StripNamespacePrefix(entryName);
    const std::size_t qualifier = key.find_first_of("'.");
    if (qualifier != std::string::npos && key[qualifier] == '\'' && language != 3)
        key.resize(qualifier);
    return key;
}

TKeyDlg::TKeyDlg(TCodeWindowDoc &document, TDataDoc &dictionary, std::int32_t entryID, QWidget *parent)
    : QDialog(parent), fDocument(document), fDictionary(dictionary), fMyEntryID(entryID)
{
    setObjectName(QStringLiteral("KeyDlg"));
    setWindowTitle(QStringLiteral("Paste Key"));
    Label1 = label(this, "Label1",
                   QStringLiteral(
                       "Click OK to paste the text key at the insertion point.  To place this key elsewhere, "
                       "click Cancel, change the insertion point, then choose the Paste Key From Dictionary "
                       "Entry command.  The key consists of the text below nested between the KeyPrefix "
                       "and KeySuffix characters."));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(60);
    OKBtn = button(this, "OKBtn", "OK");
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", "Cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(NameEdit);
    layout->addLayout(buttonRow({OKBtn, CancelBtn}));
    resize(420, 180);

    // Remembers the names of the entry current at opening and of the entry being pasted, for
    // OKBtnClick to pass to GotoEntryByName. fDefaultKey keeps the full name without namespace,
    // even where NameEdit is offered the shortened form.
    fWasLoadName[0] = EntryDisplayName(dictionary, dictionary.CurrentEntryID);
    fWasLoadName[1] = EntryDisplayName(dictionary, entryID);
    fDefaultKey = StripNamespacePrefix(fWasLoadName[1]);
    NameEdit->setText(platform::fromCp1252(KeyTextFor(fWasLoadName[1], CurrentLanguage)));
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty name pastes nothing, but the reference to the file is still recorded and the dictionary
// list redrawn.
void TKeyDlg::OKBtnClick()
{
    const std::string keyName = platform::toCp1252(NameEdit->text());
    if (!keyName.empty()) {
        std::string key = GetKeyPrefix(fDocument.itsFileType) + keyName + GetKeySuffix(fDocument.itsFileType);
        // The limit covers prefix, name and suffix together. With a 60-byte name it takes effect
        // once prefix and suffix exceed 195 bytes.
        key.resize(std::min<std::size_t>(key.size(), 255));
        fDocument.ReplaceSelection(key);
    }
    // An unchanged full name is recorded as an empty target. For "Customer'Name" shortened to
    // "Customer", the text differs from fDefaultKey, so "Customer" is recorded even if the user
    // edited nothing.
    const std::string target = keyName != fDefaultKey ? keyName : std::string();
    RecordEntryKeyReference(fDictionary, fMyEntryID, RecordedDocumentName(fDocument.fFilename), fDocument.itsFileType,
                            target);
    fDictionary.GotoEntryByName(fWasLoadName[0], fWasLoadName[1]);
    RedrawDictionaryList(fDictionary);
}

// --- Size & Location ----------------------------------------------------------------------------

TTextDocSize::TTextDocSize(TCodeWindowDoc &document, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextDocSize"));
    setWindowTitle(QStringLiteral("Size & Location"));
    const QPlainTextEdit *memo = document.fMemo;
    LocationStr = label(this, "LocationStr", document.fFilename.toQString());
    // Qt counts the final paragraph separator as a character, hence the minus one: an empty
    // document shows 0, and "ab", a line break and "c" show 4. Without an editor both figures are
    // 0.
    NumChars = label(this, "NumChars", QString::number(memo ? memo->document()->characterCount() - 1 : 0));
    // Blocks are paragraphs, so a long line wrapped on screen counts once and an empty document
    // has one line.
    NumLines = label(this, "NumLines", QString::number(memo ? memo->document()->blockCount() : 0));
    auto *ok = button(this, "OKBtn", "OK");
    ok->setDefault(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(LocationStr, 0, 0, 1, 2);
    grid->addWidget(label(this, "Label1", QStringLiteral("Characters in Document:")), 1, 0);
    grid->addWidget(NumChars, 1, 1);
    grid->addWidget(label(this, "Label3", QStringLiteral("Lines in Document:")), 2, 0);
    grid->addWidget(NumLines, 2, 1);
    grid->addLayout(buttonRow({ok}), 3, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// --- Find and Replace ---------------------------------------------------------------------------

TFindDlg::TFindDlg(QWidget *parent, bool replace) : QDialog(parent)
{
    setObjectName(replace ? QStringLiteral("ReplaceDlg") : QStringLiteral("FindDlg"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    const AppOptionsRecType &options = Options();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(this, "Label1", QStringLiteral("Find what string?")));
    FindEdit = new QLineEdit(platform::fromCp1252(options.FindEdit), this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMaxLength(255);
    layout->addWidget(FindEdit);
    // In the Find form ReplaceEdit and ReplaceAll stay null, and store() relies on that to leave
    // the saved replacement text alone.
    if (replace) {
        layout->addWidget(label(this, "Label2", QStringLiteral("Replace with what string?")));
        ReplaceEdit = new QLineEdit(platform::fromCp1252(options.ReplaceEdit), this);
        ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
        ReplaceEdit->setMaxLength(255);
        layout->addWidget(ReplaceEdit);
    }
    // Adds each box to the layout as it is made, so the order of the calls below is the order on
    // screen.
    auto box = [&](const char *name, const char *caption, bool checked) {
        auto *b = new QCheckBox(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        layout->addWidget(b);
        return b;
    };
    CaseSensitiveCheckBox = box("CaseSensitiveCheckBox", "Case Sensitive", options.FindCaseSensitive);
    UseWildcardsCheckBox = box("UseWildcardsCheckBox", "Use Wildcards", options.FindWildcards);
    WholeWordsCheckBox = box("WholeWordsCheckBox", "Whole Words Only", options.FindWholeWords);
    // Label2 is already taken by the replacement prompt in the Replace form, so the wildcard note
    // moves on to Label3 there.
    layout->addWidget(label(this, replace ? "Label3" : "Label2", QString::fromLatin1(kWildcardNote)));
    OKBtn = button(this, "OKBtn", replace ? "Replace" : "OK");
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", "Cancel");
    if (replace) {
        ReplaceAll = button(this, "ReplaceAll", "Replace All");
        layout->addLayout(buttonRow({OKBtn, ReplaceAll, CancelBtn}));
        // The settings are stored before done() ends the dialog, so a caller that sees the result
        // code can read the new values from the options.
        connect(ReplaceAll, &QPushButton::clicked, this, [this] {
            store();
            done(TReplaceDlg::kReplaceAll);
        });
    } else {
        layout->addLayout(buttonRow({OKBtn, CancelBtn}));
    }
    // QDialog::Accepted is 1, the same value as TReplaceDlg::kReplace, so this one handler serves
    // both forms. Cancel goes through reject and stores nothing.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        store();
        done(QDialog::Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFindDlg::store()
{
    // Without an options object nothing is kept, yet the calling handler still closes the dialog
    // with its usual result.
    if (!AppOptions)
        return;
    AppOptions->FindEdit = platform::toCp1252(FindEdit->text());
    if (ReplaceEdit)
        AppOptions->ReplaceEdit = platform::toCp1252(ReplaceEdit->text());
    AppOptions->FindCaseSensitive = CaseSensitiveCheckBox->isChecked();
    AppOptions->FindWildcards = UseWildcardsCheckBox->isChecked();
    AppOptions->FindWholeWords = WholeWordsCheckBox->isChecked();
}

TReplaceDlg::TReplaceDlg(QWidget *parent) : TFindDlg(parent, true) {}

// --- Paste Data Types ---------------------------------------------------------------------------

TPasteDataTypesDlg::TPasteDataTypesDlg(TCodeWindowDoc &document, TDataDoc &dictionary, QWidget *parent)
    : QDialog(parent), fCodeDoc(document), fDataDict(dictionary)
{
    setObjectName(QStringLiteral("PasteDataTypesDlg"));
    setWindowTitle(QStringLiteral("Paste Data Types"));
    NamespaceLabel = label(this, "NamespaceLabel", QStringLiteral("Namespace:"));
    ShowNamespaceComboBox = new QComboBox(this);
    ShowNamespaceComboBox->setObjectName(QStringLiteral("ShowNamespaceComboBox"));
    DataTypeListBox = new QListWidget(this);
    DataTypeListBox->setObjectName(QStringLiteral("DataTypeListBox"));
    SelectAllBtn = button(this, "SelectAllBtn", "Select All");
    OKBtn = button(this, "OKBtn", "OK");
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", "Cancel");
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(NamespaceLabel);
    top->addWidget(ShowNamespaceComboBox, 1);
    layout->addLayout(top);
    layout->addWidget(DataTypeListBox, 1);
    layout->addLayout(buttonRow({SelectAllBtn, OKBtn, CancelBtn}));
    resize(360, 400);

    // A reference into the dictionary's defaults: assignments below change the remembered
    // namespace at once, and Cancel does not restore it.
    std::string &shown = dictionary.fDefaults.DataTypeShowNamespace;
    std::vector<std::string> names;
    // Starts at 1, so slot 0 is never offered; unnamed slots are left out as well.
    for (std::size_t i = 1; i < dictionary.fNamespaces.size(); ++i) {
        if (!dictionary.fNamespaces[i].Name.empty())
            names.push_back(dictionary.fNamespaces[i].Name);
    }
    // With no named namespace there is nothing to choose, so the filter is switched off and its
    // controls hidden. The code below still runs and gives the hidden box its single item.
    if (names.empty()) {
        shown = kAllNamespaces;
        NamespaceLabel->hide();
        ShowNamespaceComboBox->hide();
    }
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    std::sort(names.begin(), names.end(),
              [caseSensitive](const std::string &a, const std::string &b) { return lessByCase(a, b, caseSensitive); });
    // Inserted after the sort so that it stays on top whatever the namespaces are called.
    names.insert(names.begin(), kAllNamespaces);
    // A remembered namespace that is no longer in the dictionary falls back to showing all of
    // them.
    if (std::find(names.begin(), names.end(), shown) == names.end())
        shown = kAllNamespaces;
    for (const std::string &name : names)
        ShowNamespaceComboBox->addItem(platform::fromCp1252(name));
    ShowNamespaceComboBox->setCurrentText(platform::fromCp1252(shown));
    // The change signal is connected further down, so filling the box and setting its text do not
    // trigger the slot; the first fill has to be requested here.
    FillDataTypeList();

    connect(ShowNamespaceComboBox, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        std::string chosen = platform::toCp1252(text);
        // The stored name is held to 20 bytes; the 14 characters of "All Namespaces" fit, so that
        // choice is still recognised when the list is filled.
        chosen.resize(std::min<std::size_t>(chosen.size(), 20));
        fDataDict.fDefaults.DataTypeShowNamespace = chosen;
        FillDataTypeList();
    });
    connect(SelectAllBtn, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < DataTypeListBox->count(); ++i)
            DataTypeListBox->item(i)->setCheckState(Qt::Checked);
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the list from the dictionary, so ticks made under the previous namespace are lost when
// another is chosen.
void TPasteDataTypesDlg::FillDataTypeList()
{
    DataTypeListBox->clear();
    const std::string filter = fDataDict.fDefaults.DataTypeShowNamespace;
    const std::uint32_t typeBit = EntryKindBit("TYPE");
    std::vector<std::string> names;
    for (std::int32_t id = 1; id <= fDataDict.MaxID(); ++id) {
        const TDDEntry *entry = fDataDict.EntryAt(id);
        // IDs may have no entry, so the null test comes first. The kind is tested as a bit in a
        // mask, and entries with an SQL code section are left out. The "All Namespaces" text is
        // not a real namespace, so it is swapped for an empty name before the membership test.
        if (!entry || !(std::uint32_t(entry->Type) & typeBit) || fDataDict.HasSQLCodeSection(id)
            || !fDataDict.EntryInNamespace(id, filter == kAllNamespaces ? std::string() : filter))
            continue;
        // The empty test must precede front(), which is undefined on an empty string. Names with a
        // leading underscore are not listed.
        if (entry->Name.empty() || entry->Name.front() == '_')
            continue;
        names.push_back(entry->Name);
    }
    const bool caseSensitive = fDataDict.fState.CaseSensitive;
    std::sort(names.begin(), names.end(),
              [caseSensitive](const std::string &a, const std::string &b) { return lessByCase(a, b, caseSensitive); });
    for (const std::string &name : names) {
        auto *item = new QListWidgetItem(platform::fromCp1252(name), DataTypeListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box just for items that have a check state, so even the unticked state
        // must be set.
        item->setCheckState(Qt::Unchecked);
    }
}

// Collects the code in list order, not in the order of ticking, and inserts it with one
// ReplaceSelection call. If nothing usable was ticked, the selection is left untouched.
void TPasteDataTypesDlg::OKBtnClick()
{
    std::string block;
    for (int i = 0; i < DataTypeListBox->count(); ++i) {
        const QListWidgetItem *item = DataTypeListBox->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // Items carry just the displayed name, so the entry ID is looked up again here.
        const std::int32_t id = fDataDict.FindEntryID(platform::toCp1252(item->text()));
        bool found = false;
        std::string code = GetEntrySection(fDataDict, id, "DataTypeCode", found);
        if (!found)
            continue;
        // Trims both ends and adds one CR, so a section holding a line break, "int x;" and two
        // spaces yields "int x;" and CR. A section of white space alone has no first position and
        // is skipped before substr can use it.
        const std::size_t first = code.find_first_not_of(" \t\r\n");
        const std::size_t last = code.find_last_not_of(" \t\r\n");
        if (first == std::string::npos)
            continue;
        block += code.substr(first, last - first + 1) + "\r";
    }
    if (!block.empty())
        fCodeDoc.ReplaceSelection(block);
}
