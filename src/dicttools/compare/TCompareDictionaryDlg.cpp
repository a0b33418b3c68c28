/*
 * A dialog that compares two open data dictionaries and lets the user delete, copy or alias what
 * the lists show. BuildLists is the centre: it finds both documents by the file names in the
 * labels, refills the lists and resets the selection, and picks, criterion changes and finished
 * changes all lead back to it. A selection change runs through listClicked, which calls
 * takeSelection, showDetails and setButtons in that order, since the later two read what the first
 * stored. The document pointers are borrowed and may be null for a side without a dictionary. Init
 * must run after construction to fill the first comparison.
 */
#include "dicttools/compare/TCompareDictionaryDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/services/ToolWindowServices.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/dialogs/DialogForm.h"

#include <QLabel>
#include <QListWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// BuildLists reads this caption as a file name like any other, so a side still showing it finds no
// dictionary unless one bears that very name.
const QString kNoDictionary = QStringLiteral("Select Dictionary File");

struct CriterionRadio {
    const char *Name;
    const char *Caption;
    int Row; // 0: the references' criteria, 1: the entries'
};
// The order must be that of CompareCriterion, because a radio's index is converted straight to the
// criterion and back: index 3 is CommonEntryNames.
constexpr CriterionRadio kCriterionRadios[] = {
    {"UniqueDocRefRadio", "Unique Document References", 0},
    {"CommonDocRefRadio", "Same Document References", 0},
    {"UniqueEntryNameRadio", "Unique Entry Names", 1},
    {"CommonEntryNameRadio", "Same Entry Names", 1},
    {"SameEntrySameDataRadio", "Same Entry Same Data", 1},
    {"SameEntryDifferentDataRadio", "Same Entry Different Data", 1},
};

// The open data dictionaries, in the order of the application's document list.
std::vector<TDataDoc *> openDictionaries()
{
    std::vector<TDataDoc *> found;
    if (!App)
        return found;
    // The application's list holds other documents too, so the cast and IsDataDictionary pick out
    // the ones that can be compared.
    for (TDocument *document : App->fDocumentList)
        if (auto *dictionary = dynamic_cast<TDataDoc *>(document); dictionary && dictionary->IsDataDictionary())
            found.push_back(dictionary);
    return found;
}

// Puts back the cursor it found, not a fixed one, so it can be nested: when copyFrom calls
// BuildLists, the inner object restores the hourglass and the outer one the original cursor.
class HourglassCursor {
public:
    HourglassCursor() : fKept(CurrentScreenCursor()) { SetScreenCursor(kCursorHourglass); }
    ~HourglassCursor() { SetScreenCursor(fKept); }
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;

private:
    int fKept;
};

// The page owns the memo. It is read-only because the texts are only shown here and never written
// back to an entry.
QPlainTextEdit *memo(QWidget *page, const char *name)
{
    auto *edit = new QPlainTextEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// Builds the widgets and connections only; no dictionary is looked up until Init.
TCompareDictionaryDlg::TCompareDictionaryDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDictionaryDlg"));
    setWindowTitle(QStringLiteral("Compare Dictionaries"));
    // The design's size is the least the two sides need; the layout lets captions of any font fit.
    setMinimumSize(713, 517);
    // Stores the button in the member and also returns it, so it can be created while a row is
    // filled. Without autoDefault, Enter does not press whichever button happens to be in line.
    const auto button = [this](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto *layout = new QVBoxLayout(this);
    auto *files = new QHBoxLayout;
    Filename1Label = new QLabel(kNoDictionary, this);
    Filename1Label->setObjectName(QStringLiteral("Filename1Label"));
    Filename2Label = new QLabel(kNoDictionary, this);
    Filename2Label->setObjectName(QStringLiteral("Filename2Label"));
    files->addWidget(button(Pick1Btn, "Pick1Btn", "Pick"));
    files->addWidget(Filename1Label, 1);
    files->addWidget(button(Pick2Btn, "Pick2Btn", "Pick"));
    files->addWidget(Filename2Label, 1);
    layout->addLayout(files);
    // The two rows are only layout: all the radios are children of the dialog, so Qt keeps one
    // checked across both rows.
    QHBoxLayout *rows[2] = {new QHBoxLayout, new QHBoxLayout};
    // The count comes from the member array, so the table above needs a row for each of its
    // elements.
    for (std::size_t i = 0; i < CriterionRadios.size(); ++i) {
        const CriterionRadio &r = kCriterionRadios[i];
        auto *radio = new QRadioButton(QString::fromLatin1(r.Caption), this);
        radio->setObjectName(QString::fromLatin1(r.Name));
        rows[r.Row]->addWidget(radio);
        CriterionRadios[i] = radio;
        // Uses clicked, which setChecked does not emit. The first radio can therefore be checked
        // below before the list boxes exist, and SetCriterion has to call ChangeList itself.
        connect(radio, &QRadioButton::clicked, this, &TCompareDictionaryDlg::ChangeList);
    }
    for (QHBoxLayout *row : rows) {
        row->addStretch();
        layout->addLayout(row);
    }
    CriterionRadios[0]->setChecked(true);
    auto *lists = new QHBoxLayout;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addWidget(ListBox1);
    lists->addWidget(ListBox2);
    layout->addLayout(lists, 1);
    EntryDetailsControl = new QTabWidget(this);
    EntryDetailsControl->setObjectName(QStringLiteral("EntryDetailsControl"));
    EntryDetailsControl->setFixedHeight(93);
    // Adds one tab with side 1's memo on the left and side 2's on the right, and stores both in
    // the members passed in.
    const auto page = [this](const char *caption, QPlainTextEdit *&one, const char *name1, QPlainTextEdit *&two,
                             const char *name2) {
        auto *sheet = new QWidget(EntryDetailsControl);
        auto *sides = new QHBoxLayout(sheet);
        sides->setContentsMargins(0, 0, 0, 0);
        one = memo(sheet, name1);
        two = memo(sheet, name2);
        sides->addWidget(one);
        sides->addWidget(two);
        EntryDetailsControl->addTab(sheet, QString::fromLatin1(caption));
    };
    page("Composition", CompositionMemo1, "CompositionMemo1", CompositionMemo2, "CompositionMemo2");
    page("Definition", DefinitionMemo1, "DefinitionMemo1", DefinitionMemo2, "DefinitionMemo2");
    page("References", ReferencesMemo1, "ReferencesMemo1", ReferencesMemo2, "ReferencesMemo2");
    layout->addWidget(EntryDetailsControl);
    auto *notes = new QHBoxLayout;
    auto *label1 = new QLabel(QStringLiteral("Ctrl+Click or Shift+Click Selects Multiple Items"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // The order matters because a copied entry loses the document and target of any reference
    // whose file the target dictionary does not list yet.
    auto *label2 = new QLabel(QStringLiteral("Copy Document References first, then Entries"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    notes->addWidget(label1, 1);
    notes->addWidget(label2, 1);
    layout->addLayout(notes);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(DeleteBtn1, "DeleteBtn1", "Delete"));
    buttons->addWidget(button(CopyBtn1, "CopyBtn1", "Copy =>"));
    buttons->addWidget(button(AliasBtn1, "AliasBtn1", "Alias =>"));
    buttons->addStretch();
    buttons->addWidget(button(DeleteBtn2, "DeleteBtn2", "Delete"));
    buttons->addWidget(button(CopyBtn2, "CopyBtn2", "<= Copy"));
    buttons->addWidget(button(AliasBtn2, "AliasBtn2", "<= Alias"));
    buttons->addStretch();
    buttons->addWidget(button(OKBtn, "OKBtn", "Done"));
    layout->addLayout(buttons);
    // One menu serves both Pick buttons; pick refills it each time.
    Popup = new QMenu(this);
    Popup->setObjectName(QStringLiteral("Popup"));
    setButtons();

    connect(Pick1Btn, &QPushButton::clicked, this, &TCompareDictionaryDlg::Pick1BtnClick);
    connect(Pick2Btn, &QPushButton::clicked, this, &TCompareDictionaryDlg::Pick2BtnClick);
    // itemSelectionChanged also reports selections made by keyboard and by code, so listClicked
    // has to ignore the ones the dialog causes itself.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TCompareDictionaryDlg::ListBox1Click);
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, &TCompareDictionaryDlg::ListBox2Click);
    connect(DeleteBtn1, &QPushButton::clicked, this, &TCompareDictionaryDlg::DeleteBtn1Click);
    connect(DeleteBtn2, &QPushButton::clicked, this, &TCompareDictionaryDlg::DeleteBtn2Click);
    connect(CopyBtn1, &QPushButton::clicked, this, &TCompareDictionaryDlg::CopyBtn1Click);
    connect(CopyBtn2, &QPushButton::clicked, this, &TCompareDictionaryDlg::CopyBtn2Click);
    connect(AliasBtn1, &QPushButton::clicked, this, &TCompareDictionaryDlg::AliasBtn1Click);
    connect(AliasBtn2, &QPushButton::clicked, this, &TCompareDictionaryDlg::AliasBtn2Click);
    // Done only closes the dialog: deletions, copies and aliases have already been made in the
    // open documents.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TCompareDictionaryDlg::Init()
{
    DisableUndo();
    const std::vector<TDataDoc *> dictionaries = openDictionaries();
    // The first two open dictionaries are proposed. With only one open, side 2 keeps its
    // placeholder and the unique criteria list everything side 1 has.
    if (!dictionaries.empty())
        Filename1Label->setText(DocumentFileName(dictionaries[0]->fFilename).toQString());
    if (dictionaries.size() > 1)
        Filename2Label->setText(DocumentFileName(dictionaries[1]->fFilename).toQString());
    if (!dictionaries.empty())
        BuildLists();
}

CompareCriterion TCompareDictionaryDlg::Criterion() const
{
    // The index of the checked radio is the criterion's value.
    for (std::size_t i = 0; i < CriterionRadios.size(); ++i)
        if (CriterionRadios[i]->isChecked())
            return static_cast<CompareCriterion>(i);
    return CompareCriterion::UniqueDocRefs;
}

void TCompareDictionaryDlg::SetCriterion(CompareCriterion criterion)
{
    // setChecked emits no click, so the lists are rebuilt by the direct call below.
    CriterionRadios[static_cast<std::size_t>(criterion)]->setChecked(true);
    ChangeList();
}

void TCompareDictionaryDlg::BuildLists()
{
    HourglassCursor hourglass;
    // Clearing and filling the boxes can emit selection signals; while this is set, listClicked
    // ignores them.
    fBuilding = true;
    // Row numbers of the old lists mean nothing in the new ones.
    fSelectionIndex1 = fSelectionIndex2 = -1;
    fMultipleSelection1 = fMultipleSelection2 = false;
    fDataDoc1 = fDataDoc2 = nullptr;
    // The labels show the file names as the file system has them.
    const platform::FilePath name1 = platform::FilePath::fromQString(Filename1Label->text());
    const platform::FilePath name2 = platform::FilePath::fromQString(Filename2Label->text());
    for (TDataDoc *dictionary : openDictionaries()) {
        const platform::FilePath name = DocumentFileName(dictionary->fFilename);
        // One document never fills both sides. If both labels show the same name, the first match
        // goes to side 1, and side 2 gets a second document of that name or stays null.
        if (!fDataDoc1 && name == name1)
            fDataDoc1 = dictionary;
        else if (!fDataDoc2 && name == name2)
            fDataDoc2 = dictionary;
    }
    ListBox1->clear();
    ListBox2->clear();
    const CompareCriterion criterion = Criterion();
    const bool details = criterion == CompareCriterion::SameEntrySameData
                         || criterion == CompareCriterion::SameEntryDifferentData;
    // Must be settled before showDetails below, which does nothing while the tabs are hidden.
    EntryDetailsControl->setVisible(details);
    const CompareLists lists = BuildCompareLists(fDataDoc1, fDataDoc2, criterion);
    // Names are stored in code page 1252 and shown as Unicode; selectedNames and showDetails
    // convert them back for lookups.
    const auto fill = [](QListWidget *list, const std::vector<std::string> &names) {
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string &name : names)
            lines.append(platform::fromCp1252(name));
        list->addItems(lines);
    };
    fill(ListBox1, lists.Side1);
    fill(ListBox2, lists.Side2);
    fBuilding = false;
    // With both indexes at -1 this empties the visible memos, and setButtons then disables every
    // command that needs a selection.
    showDetails();
    setButtons();
}

std::vector<platform::FilePath>
TCompareDictionaryDlg::BuildDictionaryPopup(const platform::FilePath &ignoreFileName) const
{
    std::vector<platform::FilePath> names;
    for (TDataDoc *dictionary : openDictionaries()) {
        const platform::FilePath name = DocumentFileName(dictionary->fFilename);
        // The name on the other side is left out, so the menu does not offer to compare a
        // dictionary with itself.
        if (name != ignoreFileName)
            names.push_back(name);
    }
    return names;
}

// Does by caption what the menu's actions in pick do by file name: sets the side's label, then
// rebuilds from it.
void TCompareDictionaryDlg::DoPopupCmd(int side, const QString &caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    (side == 1 ? Filename1Label : Filename2Label)->setText(name);
    BuildLists();
}

void TCompareDictionaryDlg::pick(int side)
{
    const QLabel *other = side == 1 ? Filename2Label : Filename1Label;
    // Removes the entries of the last use, which may have belonged to the other side.
    Popup->clear();
    for (const platform::FilePath &name : BuildDictionaryPopup(platform::FilePath::fromQString(other->text()))) {
        // A "&" of the name stays a letter of the menu item, not its mnemonic.
        QString caption = name.toQString();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = Popup->addAction(caption);
        // Captures by value, because the action fires after pick has returned. It uses the file
        // name and not the caption, so a doubled "&" never reaches the label.
        connect(action, &QAction::triggered, this, [this, side, name] {
            (side == 1 ? Filename1Label : Filename2Label)->setText(name.toQString());
            BuildLists();
        });
    }
    // No other dictionary is open, so no empty menu is shown.
    if (Popup->isEmpty())
        return;
    // popup returns at once and the choice arrives later through the action. The position is in
    // the dialog's coordinates, near the Pick button of the side.
    Popup->popup(mapToGlobal(QPoint(side == 1 ? 8 : 356, 4)));
}

void TCompareDictionaryDlg::Pick1BtnClick()
{
    pick(1);
}

void TCompareDictionaryDlg::Pick2BtnClick()
{
    pick(2);
}

void TCompareDictionaryDlg::ChangeList()
{
    BuildLists();
    // BuildLists leaves the memos alone while the tabs are hidden, so they are emptied here;
    // otherwise old texts would stay in them.
    for (QPlainTextEdit *edit :
         {CompositionMemo1, CompositionMemo2, DefinitionMemo1, DefinitionMemo2, ReferencesMemo1, ReferencesMemo2})
        edit->clear();
    setButtons();
}

void TCompareDictionaryDlg::listClicked(QListWidget *clicked, QListWidget *other)
{
    if (fBuilding)
        return;
    // In a pair criterion row n is the same item on both sides, so the clicked list's selection is
    // copied to the other row by row.
    if (CriterionListsPairs(Criterion())) {
        // Each setSelected makes the other list report a change, which without the flag would come
        // back here and mirror the half-copied selection.
        fBuilding = true;
        for (int row = 0; row < clicked->count() && row < other->count(); ++row)
            other->item(row)->setSelected(clicked->item(row)->isSelected());
        fBuilding = false;
    }
    // The indexes must be current before the details and the buttons are worked out from them.
    takeSelection();
    showDetails();
    setButtons();
}

void TCompareDictionaryDlg::ListBox1Click()
{
    listClicked(ListBox1, ListBox2);
}

void TCompareDictionaryDlg::ListBox2Click()
{
    listClicked(ListBox2, ListBox1);
}

void TCompareDictionaryDlg::takeSelection()
{
    const auto take = [](const QListWidget *list, int &index, bool &multiple) {
        // Ends on the last selected row: with rows 2 and 5 selected the index is 5 and multiple is
        // true; with none it is -1 and false.
        index = -1;
        int selected = 0;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected()) {
                index = row;
                ++selected;
            }
        }
        multiple = selected > 1;
    };
    take(ListBox1, fSelectionIndex1, fMultipleSelection1);
    take(ListBox2, fSelectionIndex2, fMultipleSelection2);
}

void TCompareDictionaryDlg::showDetails()
{
    // Asks whether the tabs would show once the dialog does. Plain visibility would be false
    // during Init, which runs before the dialog is on screen.
    if (!EntryDetailsControl->isVisibleTo(this))
        return;
    const auto show = [](const TDataDoc *doc, const QListWidget *list, int index, bool multiple,
                         QPlainTextEdit *composition, QPlainTextEdit *definition, QPlainTextEdit *references) {
        const TDDEntry *entry = nullptr;
        // Only a single selected row has details; for none or several the entry stays null and the
        // side's memos are emptied.
        if (doc && index >= 0 && !multiple && index < list->count())
            entry = doc->EntryAt(doc->FindEntryID(platform::toCp1252(list->item(index)->text())));
        const auto text = [](const std::string &stored) {
            std::string lines = stored;
            // Carriage returns in the stored text become the line feeds that separate the memo's
            // lines.
            return platform::fromCp1252(lines).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        };
        composition->setPlainText(entry ? text(entry->Composition) : QString());
        definition->setPlainText(entry ? text(entry->Definition) : QString());
        references->setPlainText(entry ? text(doc->ReferencesToText(entry->References, false)) : QString());
    };
    show(fDataDoc1, ListBox1, fSelectionIndex1, fMultipleSelection1, CompositionMemo1, DefinitionMemo1,
         ReferencesMemo1);
    show(fDataDoc2, ListBox2, fSelectionIndex2, fMultipleSelection2, CompositionMemo2, DefinitionMemo2,
         ReferencesMemo2);
}

void TCompareDictionaryDlg::setButtons()
{
    const CompareCriterion criterion = Criterion();
    // The criteria copyFrom handles; the two have to be kept in step, or an enabled button would
    // do nothing.
    const bool copies = criterion == CompareCriterion::UniqueDocRefs || criterion == CompareCriterion::UniqueEntryNames
                        || criterion == CompareCriterion::SameEntryDifferentData;
    const bool aliases = criterion == CompareCriterion::UniqueEntryNames;
    // A side can act only with a selected row and a dictionary behind it.
    const bool one = fSelectionIndex1 >= 0 && fDataDoc1;
    const bool two = fSelectionIndex2 >= 0 && fDataDoc2;
    DeleteBtn1->setEnabled(one);
    // Copying also needs the other dictionary. With a unique entry name selected on side 1 and no
    // side 2, Delete is enabled but Copy and Alias are not.
    CopyBtn1->setEnabled(one && copies && fDataDoc2);
    AliasBtn1->setEnabled(one && aliases && fDataDoc2);
    DeleteBtn2->setEnabled(two);
    CopyBtn2->setEnabled(two && copies && fDataDoc1);
    AliasBtn2->setEnabled(two && aliases && fDataDoc1);
}

// Gathers all selected rows in list order, unlike the stored index, which keeps only one of them.
std::vector<std::string> TCompareDictionaryDlg::selectedNames(const QListWidget *list) const
{
    std::vector<std::string> names;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            names.push_back(platform::toCp1252(list->item(row)->text()));
    return names;
}

void TCompareDictionaryDlg::deleteFrom(TDataDoc *doc, const QListWidget *list)
{
    if (!doc)
        return;
    const std::vector<std::string> names = selectedNames(list);
    if (names.empty())
        return;
    // The lists hold either entry names or document names, and the criterion alone tells which
    // kind of deletion applies.
    if (CriterionListsEntries(Criterion()))
        DeleteNamedEntries(*doc, names);
    else
        DeleteDocRefs(*doc, names);
    // Also runs when the user declined the deletion, so the selection is cleared in either case.
    BuildLists();
}

void TCompareDictionaryDlg::copyFrom(TDataDoc *source, TDataDoc *target, const QListWidget *list)
{
    if (!source || !target)
        return;
    const std::vector<std::string> names = selectedNames(list);
    if (names.empty())
        return;
    HourglassCursor hourglass;
    switch (Criterion()) {
    case CompareCriterion::UniqueDocRefs:
        // The target lacks these references, so they are added.
        CopyDocRefs(*source, *target, names);
        break;
    case CompareCriterion::UniqueEntryNames:
        // The names are missing from the target, so new entries are made.
        CopyEntries(*source, *target, names, false);
        break;
    case CompareCriterion::SameEntryDifferentData:
        // Both sides have the name, so the target's entry is overwritten.
        CopyEntries(*source, *target, names, true);
        break;
    default:
        // The other criteria have nothing to copy; the lists are unchanged and need no rebuilding.
        return;
    }
    BuildLists();
}

void TCompareDictionaryDlg::aliasFrom(TDataDoc *source, TDataDoc *target, const QListWidget *list)
{
    // Aliases are made only for names the target lacks, the same condition setButtons uses for the
    // Alias buttons.
    if (!source || !target || Criterion() != CompareCriterion::UniqueEntryNames)
        return;
    const std::vector<std::string> names = selectedNames(list);
    if (names.empty())
        return;
    HourglassCursor hourglass;
    AliasEntries(*source, *target, names);
    // The aliased names now exist on both sides, so the rebuilt lists no longer show them as
    // unique.
    BuildLists();
}

void TCompareDictionaryDlg::DeleteBtn1Click()
{
    deleteFrom(fDataDoc1, ListBox1);
}

void TCompareDictionaryDlg::DeleteBtn2Click()
{
    deleteFrom(fDataDoc2, ListBox2);
}

void TCompareDictionaryDlg::CopyBtn1Click()
{
    copyFrom(fDataDoc1, fDataDoc2, ListBox1);
}

// For side 2 source and target change places; the list passed must be the source's, as the names
// are read from it.
void TCompareDictionaryDlg::CopyBtn2Click()
{
    copyFrom(fDataDoc2, fDataDoc1, ListBox2);
}

void TCompareDictionaryDlg::AliasBtn1Click()
{
    aliasFrom(fDataDoc1, fDataDoc2, ListBox1);
}

void TCompareDictionaryDlg::AliasBtn2Click()
{
    aliasFrom(fDataDoc2, fDataDoc1, ListBox2);
}

void ShowCompareDictionaries()
{
    TCompareDictionaryDlg *dialog = nullptr;
    // The form is handed back through the reference argument and also returned; the pointer held
    // here deletes it when the function ends, after exec.
    std::unique_ptr<TCompareDictionaryDlg> owner(CreateDialogForm(dialog));
    // Fills the lists before the dialog appears, since exec returns only after it is closed.
    dialog->Init();
    dialog->exec();
}

// Must run before the tool is called up: callers reach the dialog through this hook and need not
// know its class.
void RegisterCompareDictionaries()
{
    ToolWindowHooks.ShowCompareDictionary.Register(ShowCompareDictionaries);
}
