/*
 * Runs the entry-details report dialog: the user picks entries, fields, sections and an output
 * form, and the choice becomes a text, HTML or script-made report. Init fills the controls from
 * the global options and a new EntryDetailsList; StoreState carries them back, and OKBtnClick
 * writes the report from the stored values. Rows of the entry list box stand for the list's
 * Entries by index, so the box has to be redrawn whenever Entries is refilled or reordered. Saved
 * setups are copied into the options and shown by running Init again. DoListEntryFieldsSections is
 * the command's way in.
 */
#include "reports/lists/EntryDetailsDialog.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ProjectServices.h"
#include "app/services/NotAvailable.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "reports/lists/EntryLists.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/ProgressDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr MessageNumber kMissingScript = 2835;
// Longest option text kept from an edit or combo box. It is applied after the conversion to code
// page 1252, where a character takes one byte, so it counts bytes and characters alike.
constexpr std::size_t kMaxOptionText = 255;

// A function-local static is built on first use, whatever order the program's globals start in.
// While the asker is empty, the dialog is shown with exec.
EntryDetailsDialogAsker &dialogAsker()
{
    static EntryDetailsDialogAsker asker;
    return asker;
}

EntryDetailsSetupAsker &setupAsker()
{
    static EntryDetailsSetupAsker asker;
    return asker;
}

// Replacements for the progress note and the script runner. The dialog reads them in its
// constructor, so a change made later does not reach a dialog that already exists. An empty member
// leaves the normal one in use.
struct TestSeams {
    EntryDetailsProgressMaker progress;
    std::function<std::unique_ptr<EntryDetailsScripts>()> scripts;
};

TestSeams &testSeams()
{
    static TestSeams seams;
    return seams;
}

QString qs(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string cp(const QString &text)
{
    return platform::toCp1252(text);
}

// Lowers A to Z only. Accented letters of the code page keep their case, so names that differ only
// in the case of such a letter still compare as different.
std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The hourglass, then the Please Wait note with Cancel once the step is long enough for it. The
// note's text changes at most a few times a second: writing it for each of 200,000 entries would
// cost more than the report.
class PleaseWaitProgress : public EntryDetailsProgress {
public:
    // Pushes one override cursor, which must be popped exactly once: by the first Show, or by the
    // destructor when the step ended before the note was needed.
    PleaseWaitProgress() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PleaseWaitProgress() override
    {
        if (fShown)
            ClosePleaseWait();
        else
            QApplication::restoreOverrideCursor();
    }
    void Show(const std::string &label) override
    {
        // Only the first call pops the hourglass; a second pop would take off a cursor that
        // someone else had set. From then on fShown makes the destructor close the note instead.
        if (!fShown)
            QApplication::restoreOverrideCursor();
        fShown = true;
        TProgressDlg *note = ShowPleaseWait();
        note->SetLabel(qs(label));
        note->SetCancellable(true);
        fTimer.start();
        // The work being measured holds up the event loop, so events are pumped by hand here and
        // in Message. Otherwise the note would not be painted and a click on Cancel would not
        // arrive.
        QCoreApplication::processEvents();
    }
    void Message(const std::string &text) override
    {
        // The first text is written at once, and later ones only when 150 ms have passed since the
        // last write. With texts at 0, 100 and 160 ms, the one at 100 is dropped and the one at
        // 160 is shown. A dropped text is not kept for later.
        if (!fShown || (fTimer.isValid() && fTimer.elapsed() < kIntervalMs && fWritten))
            return;
        fWritten = true;
        fTimer.restart();
        if (ProgressDlg)
            ProgressDlg->SetMessage(qs(text));
        QCoreApplication::processEvents();
    }
    // Until Show has run there is no note to cancel, so the answer is no. ProgressDlg is a global
    // pointer and is checked for null here as in Message.
    bool Cancelled() override { return fShown && ProgressDlg && ProgressDlg->Cancelled(); }

private:
    static constexpr qint64 kIntervalMs = 150;
    bool fShown = false;
    bool fWritten = false;
    QElapsedTimer fTimer;
};

QListWidget *checkList(const char *name)
{
    auto *list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    // Lets the view measure one row and use that size for the rest, which matters for an entry
    // list of many thousand rows.
    list->setUniformItemSizes(true);
    return list;
}

QPushButton *button(const char *name, const char *caption)
{
    return MakeNamedControl<QPushButton>(name, QString::fromLatin1(caption));
}

QToolButton *arrow(const char *name, Qt::ArrowType type)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(type);
    return b;
}

// Each changed row makes the list emit itemChanged. That costs little for the entry, field and
// section lists, which have no handler for it, but on the namespace list it would refill the
// entries once per row.
void setAllChecked(QListWidget *list, bool on)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void addCheckItem(QListWidget *list, const std::string &text, bool checked)
{
    // Giving the list as parent appends the item and makes the list its owner. The flags and check
    // state are set afterwards, so they already emit itemChanged, and a caller filling a list with
    // a handler must block its signals.
    auto *item = new QListWidgetItem(qs(text), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The combo box shows the stored text, or its first item when the text is not among them.
void chooseText(QComboBox *box, const std::string &text)
{
    const int found = box->findText(qs(text), Qt::MatchExactly);
    box->setCurrentIndex(found >= 0 ? found : (box->count() > 0 ? 0 : -1));
}

} // namespace

// Builds the controls and their connections only. Init has to follow before the dialog is of use,
// since it supplies the document and the entry list.
TListEntryFieldsSectionsDlg::TListEntryFieldsSectionsDlg(TDDTextCom *command, QWidget *parent)
    : QDialog(parent), fCommand(command)
{
    setObjectName(QStringLiteral("ListEntryFieldsSectionsDlg"));
    setWindowTitle(QStringLiteral("List Entry Details"));
    // Makers rather than objects are kept, so that a progress note or script runner is created
    // only when a step asks for one.
    fProgress = testSeams().progress ? testSeams().progress
                                     : EntryDetailsProgressMaker([] { return std::make_unique<PleaseWaitProgress>(); });
    fScripts = testSeams().scripts ? testSeams().scripts
                                   : std::function<std::unique_ptr<EntryDetailsScripts>()>(MakeToolEntryDetailsScripts);

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);

    // Entries: namespaces, types, order, the selection condition.
    auto *entryColumn = new QVBoxLayout;
    columns->addLayout(entryColumn, 3);
    NamespaceLabel = new QLabel(QStringLiteral("Show Entries in Namespace:"));
    NamespaceLabel->setObjectName(QStringLiteral("NamespaceLabel"));
    NamespaceListBox = checkList("NamespaceListBox");
    NamespaceListBox->setMaximumHeight(90);
    entryColumn->addWidget(NamespaceLabel);
    entryColumn->addWidget(NamespaceListBox);
    auto *sortForm = new QFormLayout;
    EntryListSortComboBox = new QComboBox;
    EntryListSortComboBox->setObjectName(QStringLiteral("EntryListSortComboBox"));
    sortForm->addRow(QStringLiteral("Sort Entries By:"), EntryListSortComboBox);
    entryColumn->addLayout(sortForm);
    EntryListBox = checkList("EntryListBox");
    EntryListBox->setMinimumSize(260, 240);
    entryColumn->addWidget(EntryListBox);
    EntryCountLabel = new QLabel;
    EntryCountLabel->setObjectName(QStringLiteral("EntryCountLabel"));
    entryColumn->addWidget(EntryCountLabel);
    auto *entryButtons = new QHBoxLayout;
    SelectAllBtn = button("SelectAllBtn", "Select All Entries");
    DeselectAllEntryBtn = button("DeselectAllEntryBtn", "Deselect All");
    EntryTypesBtn = button("EntryTypesBtn", "Entry Types");
    entryButtons->addWidget(SelectAllBtn);
    entryButtons->addWidget(DeselectAllEntryBtn);
    entryButtons->addWidget(EntryTypesBtn);
    entryColumn->addLayout(entryButtons);

    auto *conditionBox = new QGroupBox(QStringLiteral("Selection"));
    auto *condition = new QGridLayout(conditionBox);
    FieldSectionComboBox = new QComboBox;
    FieldSectionComboBox->setObjectName(QStringLiteral("FieldSectionComboBox"));
    ConditionComboBox = new QComboBox;
    ConditionComboBox->setObjectName(QStringLiteral("ConditionComboBox"));
    ValueEdit = new QLineEdit;
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    AddToSelectionBtn = button("AddToSelectionBtn", "<-- Add To Selection");
    condition->addWidget(FieldSectionComboBox, 0, 0);
    condition->addWidget(ConditionComboBox, 0, 1);
    condition->addWidget(ValueEdit, 1, 0, 1, 2);
    condition->addWidget(AddToSelectionBtn, 2, 0);
    condition->addWidget(new QLabel(QStringLiteral("Selection condition can use wildcards %, ? and *")), 3, 0, 1, 2);
    entryColumn->addWidget(conditionBox);

    // Fields and sections, each with its order buttons.
    const auto orderedList = [&](const char *title, QListWidget *&list, const char *listName, QToolButton *&up,
                                 const char *upName, QToolButton *&down, const char *downName, QPushButton *&all,
                                 const char *allName, QPushButton *&none, const char *noneName) {
        // The widget pointers come in by reference, so this builder assigns the dialog's own
        // members. Both groups go through it and therefore get the same layout and the same share
        // of the width.
        auto *box = new QGroupBox(QString::fromLatin1(title));
        auto *v = new QVBoxLayout(box);
        auto *row = new QHBoxLayout;
        list = checkList(listName);
        list->setMinimumWidth(180);
        row->addWidget(list);
        auto *arrows = new QVBoxLayout;
        up = arrow(upName, Qt::UpArrow);
        down = arrow(downName, Qt::DownArrow);
        arrows->addStretch();
        arrows->addWidget(up);
        arrows->addWidget(down);
        arrows->addStretch();
        row->addLayout(arrows);
        v->addLayout(row);
        auto *buttons = new QHBoxLayout;
        all = button(allName, "Select All");
        none = button(noneName, "Deselect All");
        buttons->addWidget(all);
        buttons->addWidget(none);
        v->addLayout(buttons);
        columns->addWidget(box, 2);
    };
    orderedList("Fields", FieldListBox, "FieldListBox", FieldUpBtn, "FieldUpBtn", FieldDownBtn, "FieldDownBtn",
                SelectAllFieldsBtn, "SelectAllFieldsBtn", DeselectAllFieldsBtn, "DeselectAllFieldsBtn");
    orderedList("Sections", SectionListBox, "SectionListBox", SectionUpBtn, "SectionUpBtn", SectionDownBtn,
                "SectionDownBtn", SelectAllSectionsBtn, "SelectAllSectionsBtn", DeselectAllSectionsBtn,
                "DeselectAllSectionsBtn");

    // The output.
    auto *output = new QHBoxLayout;
    TextFormatBtn = MakeNamedControl<QRadioButton>("TextFormatBtn", QStringLiteral("Text"));
    HTMLFormatBtn = MakeNamedControl<QRadioButton>("HTMLFormatBtn", QStringLiteral("HTML"));
    ScriptFormatBtn = MakeNamedControl<QRadioButton>("ScriptFormatBtn", QStringLiteral("Script:"));
    ScriptEdit = new QLineEdit;
    ScriptEdit->setObjectName(QStringLiteral("ScriptEdit"));
    ToDiskCheckBox = MakeNamedControl<QCheckBox>("ToDiskCheckBox", QStringLiteral("To Disk"));
    ShowBrowserCheckBox = MakeNamedControl<QCheckBox>("ShowBrowserCheckBox", QStringLiteral("Show HTML in Browser"));
    for (QWidget *w : std::initializer_list<QWidget *>{TextFormatBtn, HTMLFormatBtn, ScriptFormatBtn, ScriptEdit,
                                                       ToDiskCheckBox, ShowBrowserCheckBox})
        output->addWidget(w);
    layout->addLayout(output);

    auto *bottom = new QHBoxLayout;
    SaveSetupBtn = button("SaveSetupBtn", "Save Setup");
    LoadSetupBtn = button("LoadSetupBtn", "Load Setup");
    OKBtn = button("OKBtn", "Generate Report");
    OKBtn->setDefault(true);
    auto *cancel = button("CancelBtn", "Cancel");
    bottom->addWidget(SaveSetupBtn);
    bottom->addWidget(LoadSetupBtn);
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(SelectAllBtn, &QPushButton::clicked, this, [this] { setAllChecked(EntryListBox, true); });
    connect(DeselectAllEntryBtn, &QPushButton::clicked, this, [this] { setAllChecked(EntryListBox, false); });
    connect(SelectAllFieldsBtn, &QPushButton::clicked, this, [this] { setAllChecked(FieldListBox, true); });
    connect(DeselectAllFieldsBtn, &QPushButton::clicked, this, [this] { setAllChecked(FieldListBox, false); });
    connect(SelectAllSectionsBtn, &QPushButton::clicked, this, [this] { setAllChecked(SectionListBox, true); });
    connect(DeselectAllSectionsBtn, &QPushButton::clicked, this, [this] { setAllChecked(SectionListBox, false); });
    connect(EntryTypesBtn, &QPushButton::clicked, this, [this] {
        // AskEntryTypes works on a copy of the mask. The list is refilled afterwards whatever the
        // user answered, and fTypesMask itself changes only in EntryTypesChanged.
        std::uint32_t mask = fTypesMask;
        AskEntryTypes(mask);
        EntryTypesChanged(mask);
    });
    // Fires for each tick set or cleared, so the entry list follows the namespaces at once. Init
    // blocks this signal while it builds the list.
    connect(NamespaceListBox, &QListWidget::itemChanged, this, [this] { NamespaceListClick(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so Init
    // can fill and preset the box without sorting at every step.
    connect(EntryListSortComboBox, &QComboBox::activated, this, [this] { EntryListSortChange(); });
    connect(AddToSelectionBtn, &QPushButton::clicked, this, [this] { AddToSelectionBtnClick(); });
    for (QAbstractButton *b :
         std::initializer_list<QAbstractButton *>{TextFormatBtn, HTMLFormatBtn, ScriptFormatBtn, ToDiskCheckBox})
        connect(b, &QAbstractButton::clicked, this, [this] { FormatOrDiskClick(); });
    connect(FieldUpBtn, &QToolButton::clicked, this, [this] { MoveItem(FieldListBox, -1); });
    connect(FieldDownBtn, &QToolButton::clicked, this, [this] { MoveItem(FieldListBox, 1); });
    connect(SectionUpBtn, &QToolButton::clicked, this, [this] { MoveItem(SectionListBox, -1); });
    connect(SectionDownBtn, &QToolButton::clicked, this, [this] { MoveItem(SectionListBox, 1); });
    connect(FieldListBox, &QListWidget::currentRowChanged, this, [this] { updateMoveButtons(); });
    connect(SectionListBox, &QListWidget::currentRowChanged, this, [this] { updateMoveButtons(); });
    connect(SaveSetupBtn, &QPushButton::clicked, this, [this] {
        TListEntryDetailsSetupDlg setups(this);
        setups.setWindowTitle(QStringLiteral("Save Setup"));
        // Starts on the setup used last in this dialog, which both SaveSetup and LoadSetup
        // remember in fSelectedSetup.
        setups.Init(fSelectedSetup);
        const bool ok = setupAsker() ? setupAsker()(setups) : setups.exec() == QDialog::Accepted;
        if (!ok)
            return;
        // The setup names are stored once the question is accepted, before the setup itself is
        // written. WhichSetup gives 0 when no button is checked, and SaveSetup then does nothing.
        setups.Save();
        SaveSetup(setups.WhichSetup());
    });
    connect(LoadSetupBtn, &QPushButton::clicked, this, [this] {
        TListEntryDetailsSetupDlg setups(this);
        setups.setWindowTitle(QStringLiteral("Load Setup"));
        setups.Init(fSelectedSetup);
        const bool ok = setupAsker() ? setupAsker()(setups) : setups.exec() == QDialog::Accepted;
        if (!ok)
            return;
        // Names edited while loading are kept too. LoadSetup copies the settings of the chosen
        // setup but leaves its name alone.
        setups.Save();
        LoadSetup(setups.WhichSetup());
    });
    // The dialog closes only after a report was made. After a refused script name or a cancelled
    // run it stays open with the user's choices in place.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TListEntryFieldsSectionsDlg::~TListEntryFieldsSectionsDlg() = default;

// Shows the options for one document, building everything anew. LoadSetup calls it a second time
// on the same dialog, so each list and combo box is cleared before it is filled and the sort flag
// is reset at the end.
void TListEntryFieldsSectionsDlg::Init(TDictDoc &document)
{
    AppOptionsRecType &o = Options();
    fDictDoc = &document;
    fList = std::make_unique<EntryDetailsList>(document);
    fTypesMask = static_cast<std::uint32_t>(o.ListFieldSectionTypes);
    // An empty text can be left behind by fillEntryList when no namespace was ticked. It is read
    // here as all namespaces, so the dialog does not open on an empty selection.
    if (o.ListFieldSectionNamespace.empty())
        o.ListFieldSectionNamespace = kAllNamespaces;

    ToDiskCheckBox->setChecked(o.ListFieldSectionToDisk);
    TextFormatBtn->setChecked(o.ListFieldSectionFormat == 1);
    HTMLFormatBtn->setChecked(o.ListFieldSectionFormat == 2);
    // Takes every value other than 1 and 2, so one of the three forms is checked even for a number
    // out of range. StoreState then writes it back as 3.
    ScriptFormatBtn->setChecked(o.ListFieldSectionFormat != 1 && o.ListFieldSectionFormat != 2);
    ShowBrowserCheckBox->setChecked(o.ListFieldSectionShowBrowser);
    // Setting the buttons from code does not emit clicked, so the browser box is brought into line
    // by hand, after the form and the disk box have their values.
    FormatOrDiskClick();

    EntryTypesBtn->setVisible(document.IsDataDictionary());

    // The namespace list, from the project dictionary's table when it holds more than its root.
    {
        // Without the block, the first item added would run NamespaceListClick on a half-built
        // list, and fillEntryList would overwrite the stored namespaces before they had been read.
        const QSignalBlocker block(NamespaceListBox);
        NamespaceListBox->clear();
        std::vector<std::string> names;
        bool caseSensitive = false;
        // The namespaces come from the project's current dictionary, which need not be the
        // document being listed. With no such dictionary the cast gives null, names stays empty
        // and the list is hidden.
        if (auto *dictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument())) {
            caseSensitive = dictionary->fState.CaseSensitive;
            // Counts from 0 up to and including NumberOfCodeFolders, because the root takes index
            // 0: two folders give three names. The second test stops at the end of the table if it
            // is shorter than the count says.
            for (std::int32_t i = 0;
                 i <= dictionary->NumberOfCodeFolders() && static_cast<std::size_t>(i) < dictionary->fNamespaces.size();
                 ++i)
                names.push_back(dictionary->fNamespaces[static_cast<std::size_t>(i)].Name);
        }
        const bool shown = names.size() > 1;
        NamespaceListBox->setVisible(shown);
        NamespaceLabel->setVisible(shown);
        if (shown) {
            // Follows the dictionary's own rule on case. In a dictionary that ignores case,
            // "alpha" sorts before "Beta"; in a case-sensitive one the capitals come first.
            std::stable_sort(names.begin(), names.end(), [&](const std::string &a, const std::string &b) {
                return caseSensitive ? a < b : lowerAscii(a) < lowerAscii(b);
            });
            // Put in after the sort so that the choice for all namespaces stays on top.
            names.insert(names.begin(), kAllNamespaces);
            std::vector<std::string> stored;
            std::size_t start = 0;
            const std::string &joined = o.ListFieldSectionNamespace;
            // Splits the stored text at the bars. "A|B" gives "a" with start moving to 2, then "b"
            // with start moving to 4, past the length of 3, which ends the loop. The stored names
            // are compared in lower case, so a change of case in the dictionary does not lose a
            // tick.
            while (start <= joined.size()) {
                std::size_t end = joined.find('|', start);
                if (end == std::string::npos)
                    end = joined.size();
                stored.push_back(lowerAscii(joined.substr(start, end - start)));
                start = end + 1;
            }
            for (const std::string &name : names)
                addCheckItem(NamespaceListBox, name,
                             std::find(stored.begin(), stored.end(), lowerAscii(name)) != stored.end());
        }
    }

    // Comes after the namespace list, since it reads the ticks from there.
    fillEntryList();

    fList->CollectFieldsAndSections();
    // The stored texts are the ones JoinChecked made in StoreState, so the order set with the
    // arrows comes back along with the choice.
    EntryDetailsList::ApplyStoredOrder(fList->Fields, o.ListFieldSectionFields);
    EntryDetailsList::ApplyStoredOrder(fList->Sections, o.ListFieldSectionSections);
    showChecked(FieldListBox, fList->Fields);
    showChecked(SectionListBox, fList->Sections);
    FieldSectionComboBox->clear();
    for (const std::string &name : fList->ConditionFields)
        FieldSectionComboBox->addItem(qs(name));
    EntryListSortComboBox->clear();
    for (const std::string &name : fList->SortFields)
        EntryListSortComboBox->addItem(qs(name));
    ConditionComboBox->clear();
    for (const std::string &name : EntryDetailsConditions())
        ConditionComboBox->addItem(qs(name));
    // The boxes must hold their items by now, because chooseText can only pick a text that is
    // already among them.
    chooseText(FieldSectionComboBox, o.ListFieldSectionFieldName);
    chooseText(ConditionComboBox, o.ListFieldSectionCondition);
    chooseText(EntryListSortComboBox, o.ListFieldSectionEntrySort);
    ValueEdit->setText(qs(o.ListFieldSectionFieldValue));
    ScriptEdit->setText(qs(o.ListFieldSectionScript));
    // No row is current at the start, so all four arrow buttons begin disabled.
    FieldListBox->setCurrentRow(-1);
    SectionListBox->setCurrentRow(-1);
    updateMoveButtons();
    // Reset so that sortEntryList can skip the work when the stored order is by name. With another
    // stored field it sorts right away.
    fEntrySortChanged = false;
    sortEntryList();
}

// The entry for all namespaces is returned like any other ticked row; fillEntryList looks for it
// by its text.
std::vector<std::string> TListEntryFieldsSectionsDlg::checkedNamespaces() const
{
    std::vector<std::string> names;
    for (int i = 0; i < NamespaceListBox->count(); ++i)
        if (NamespaceListBox->item(i)->checkState() == Qt::Checked)
            names.push_back(cp(NamespaceListBox->item(i)->text()));
    return names;
}

// Lists the entries that pass the type mask and the ticked namespaces, then redraws the box. It
// also writes the ticked namespaces to the options, which StoreState does not do, so this is what
// a saved setup later copies.
void TListEntryFieldsSectionsDlg::fillEntryList()
{
    bool all = true;
    std::vector<std::string> namespaces;
    // Asks isHidden rather than isVisible, because Init runs before the dialog is on the screen,
    // when isVisible is false for every control. A hidden list means there are no namespaces to
    // choose from, and all stays true.
    if (!NamespaceListBox->isHidden()) {
        namespaces = checkedNamespaces();
        std::string joined;
        for (const std::string &name : namespaces)
            joined += (joined.empty() ? "" : "|") + name;
        // Ticks on A and B are stored as "A|B", the form Init splits again. Having no tick stores
        // an empty text and passes no names with all set to false.
        Options().ListFieldSectionNamespace = joined;
        all = std::find(namespaces.begin(), namespaces.end(), std::string(kAllNamespaces)) != namespaces.end();
    }
    fList->FillEntries(fTypesMask, all, namespaces);
    showEntries();
}

// Rebuilds the box so that row i again shows Entries[i]. TakeChecks and AddToSelectionBtnClick
// depend on that match, so this must follow every change to the order or number of entries.
void TListEntryFieldsSectionsDlg::showEntries()
{
    // Painting is held back while the rows are added, so a long list is drawn once.
    EntryListBox->setUpdatesEnabled(false);
    EntryListBox->clear();
    for (const EntryDetailsItem &entry : fList->Entries)
        addCheckItem(EntryListBox, entry.Name, entry.Checked);
    EntryListBox->setUpdatesEnabled(true);
    // The first number is what the type and namespace choice let through, and the second is the
    // document's whole count, or 0 before Init.
    EntryCountLabel->setText(QStringLiteral("Showing %1 of %2 entries.")
                                 .arg(static_cast<qulonglong>(fList->Entries.size()))
                                 .arg(fDictDoc ? fDictDoc->fState.NumberOfEntries : 0));
}

void TListEntryFieldsSectionsDlg::sortEntryList()
{
    const std::string field = cp(EntryListSortComboBox->currentText());
    // Skips the sort by name only while no other sort has been done since Init. Once
    // fEntrySortChanged is set, going back to the name has to sort again, because Entries is then
    // in another order.
    if (!fEntrySortChanged && (field.empty() || field == kEntryDetailsNameField))
        return;
    fEntrySortChanged = true;
    Options().ListFieldSectionEntrySort = field;
    // When SortEntries gives false, the box is left as it was and is not redrawn.
    if (fList->SortEntries(field, fProgress))
        showEntries();
}

void TListEntryFieldsSectionsDlg::EntryTypesChanged(std::uint32_t mask)
{
    fTypesMask = mask;
    // The sort comes second because the refill replaces the entries and with them the order the
    // user had chosen.
    fillEntryList();
    sortEntryList();
}

void TListEntryFieldsSectionsDlg::NamespaceListClick()
{
    fillEntryList();
    sortEntryList();
}

void TListEntryFieldsSectionsDlg::EntryListSortChange()
{
    sortEntryList();
}

// Copies the ticks from the boxes into fList, which the report and the selection step read.
// Between calls the boxes are ahead of fList: the arrows and a user's ticks change the widgets
// alone.
void TListEntryFieldsSectionsDlg::TakeChecks()
{
    if (!fList)
        return;
    // Entries are matched by row, so only the tick is taken over. Fields and sections are replaced
    // as a whole, since their rows may have been moved.
    for (std::size_t i = 0; i < fList->Entries.size() && static_cast<int>(i) < EntryListBox->count(); ++i)
        fList->Entries[i].Checked = EntryListBox->item(static_cast<int>(i))->checkState() == Qt::Checked;
    fList->Fields = checkedItems(FieldListBox);
    fList->Sections = checkedItems(SectionListBox);
}

std::vector<CheckedName> TListEntryFieldsSectionsDlg::checkedItems(QListWidget *list) const
{
    std::vector<CheckedName> items;
    // Unticked rows are returned as well, in the order shown, which is how a move made with the
    // arrows reaches fList.
    for (int i = 0; i < list->count(); ++i)
        items.push_back({cp(list->item(i)->text()), list->item(i)->checkState() == Qt::Checked});
    return items;
}

void TListEntryFieldsSectionsDlg::showChecked(QListWidget *list, const std::vector<CheckedName> &items)
{
    list->clear();
    for (const CheckedName &item : items)
        addCheckItem(list, item.Text, item.Checked);
}

// Shows a message for the two script outcomes and returns in silence for any other, so callers can
// pass on whatever they got. LastError is cleared afterwards so that the message is not taken for
// a later error.
void TListEntryFieldsSectionsDlg::reportScriptProblem(EntryDetailsOutcome outcome, const std::string &name)
{
    if (outcome == EntryDetailsOutcome::MissingScript) {
        LastError = kMissingScript;
    } else if (outcome == EntryDetailsOutcome::RefusedScriptName) {
        CustomMessage = "The script \"" + name
                        + "\" was not run: a script is named by its file name alone and runs only from the "
                          "HTML Scripts folder.";
        LastError = kCustomMessage;
    } else {
        return;
    }
    ShowLastError();
    LastError = 0;
}

void TListEntryFieldsSectionsDlg::AddToSelectionBtnClick()
{
    AppOptionsRecType &o = Options();
    o.ListFieldSectionFieldName = cp(FieldSectionComboBox->currentText()).substr(0, kMaxOptionText);
    o.ListFieldSectionCondition = cp(ConditionComboBox->currentText()).substr(0, kMaxOptionText);
    o.ListFieldSectionFieldValue = cp(ValueEdit->text()).substr(0, kMaxOptionText);
    // The user's own ticks are taken over first, so the condition adds to them instead of starting
    // from an older state.
    TakeChecks();
    std::unique_ptr<EntryDetailsScripts> scripts;
    // The script runner is made only for the condition that runs a script; the other conditions
    // get a null pointer.
    if (o.ListFieldSectionCondition == kRunScriptCondition && fScripts)
        scripts = fScripts();
    const EntryDetailsOutcome outcome = fList->AddToSelection(o.ListFieldSectionFieldName, o.ListFieldSectionCondition,
                                                              o.ListFieldSectionFieldValue, scripts.get());
    reportScriptProblem(outcome, o.ListFieldSectionFieldValue);
    // Ticks are only added here. If rows 1 and 4 were ticked and the condition matches 4 and 7,
    // then 1, 4 and 7 are ticked afterwards.
    for (std::size_t i = 0; i < fList->Entries.size() && static_cast<int>(i) < EntryListBox->count(); ++i)
        if (fList->Entries[i].Checked)
            EntryListBox->item(static_cast<int>(i))->setCheckState(Qt::Checked);
}

void TListEntryFieldsSectionsDlg::FormatOrDiskClick()
{
    // Only an HTML report that goes to disk leaves a file for a browser to open.
    const bool enabled = ToDiskCheckBox->isChecked() && HTMLFormatBtn->isChecked();
    ShowBrowserCheckBox->setEnabled(enabled);
    // The tick is cleared as well as disabled, so StoreState does not keep a wish that cannot be
    // met. Going back to HTML on disk leaves the box empty until the user ticks it again.
    if (!enabled)
        ShowBrowserCheckBox->setChecked(false);
}

void TListEntryFieldsSectionsDlg::updateMoveButtons()
{
    const auto update = [](QListWidget *list, QToolButton *up, QToolButton *down) {
        // With three rows, row 0 allows only down, row 1 both ways and row 2 only up. The value
        // -1, for no current row, disables both.
        const int row = list->currentRow();
        up->setEnabled(row > 0);
        down->setEnabled(row >= 0 && row < list->count() - 1);
    };
    update(FieldListBox, FieldUpBtn, FieldDownBtn);
    update(SectionListBox, SectionUpBtn, SectionDownBtn);
}

// Moves the current row by one place, with step -1 for up and 1 for down. A missing row or a move
// past either end does nothing.
void TListEntryFieldsSectionsDlg::MoveItem(QListWidget *list, int step)
{
    const int row = list->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= list->count())
        return;
    // takeItem hands the item over to this function and insertItem gives it back to the list, tick
    // included. Moving B down in A, B, C first leaves A, C, and inserting at row 2 then gives A,
    // C, B, so the target row needs no correction in either direction.
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(other, item);
    list->setCurrentRow(other);
    // Called outright because the buttons depend on the row count too, which was one less between
    // the take and the insert.
    updateMoveButtons();
}

// Writes the controls to the options. TakeChecks has to come first, since the joined field and
// section texts are made from fList and not from the boxes. The namespaces are left out, as
// fillEntryList has already stored them.
void TListEntryFieldsSectionsDlg::StoreState()
{
    TakeChecks();
    AppOptionsRecType &o = Options();
    o.ListFieldSectionFieldName = cp(FieldSectionComboBox->currentText()).substr(0, kMaxOptionText);
    o.ListFieldSectionCondition = cp(ConditionComboBox->currentText()).substr(0, kMaxOptionText);
    o.ListFieldSectionFieldValue = cp(ValueEdit->text()).substr(0, kMaxOptionText);
    o.ListFieldSectionScript = cp(ScriptEdit->text()).substr(0, kMaxOptionText);
    o.ListFieldSectionEntrySort = cp(EntryListSortComboBox->currentText());
    o.ListFieldSectionSections = EntryDetailsList::JoinChecked(fList->Sections);
    o.ListFieldSectionFields = EntryDetailsList::JoinChecked(fList->Fields);
    o.ListFieldSectionTypes = static_cast<std::int32_t>(fTypesMask);
    o.ListFieldSectionToDisk = ToDiskCheckBox->isChecked();
    o.ListFieldSectionShowBrowser = ShowBrowserCheckBox->isChecked();
    // Same numbers as Init reads: 1 for text, 2 for HTML and 3 for a script.
    o.ListFieldSectionFormat = TextFormatBtn->isChecked() ? 1 : HTMLFormatBtn->isChecked() ? 2 : 3;
}

// Makes the report by running the named script. It reads the script name, fields and sections from
// the options, so StoreState must have run before. A false result means the script was not started
// and the user has been told why.
bool TListEntryFieldsSectionsDlg::runScriptForm()
{
    const AppOptionsRecType &o = Options();
    const std::string name = o.ListFieldSectionScript;
    std::unique_ptr<EntryDetailsScripts> scripts = fScripts ? fScripts() : nullptr;
    // The form of the name is checked before Exists, so a name with a path in it is refused
    // without being looked up.
    if (!IsPlainScriptName(name)) {
        reportScriptProblem(EntryDetailsOutcome::RefusedScriptName, name);
        return false;
    }
    if (!scripts || !scripts->Exists(name)) {
        reportScriptProblem(EntryDetailsOutcome::MissingScript, name);
        return false;
    }
    const std::string exchange = fList->ScriptExchange(o.ListFieldSectionFields, o.ListFieldSectionSections);
    // The script may write reports of its own: the buffer is free while it runs.
    delete FastReport;
    // Set to null before the next call, so that the global does not point to a deleted object.
    FastReport = nullptr;
    FreeReportBuffer();
    const std::string result = scripts->Run(name, exchange);
    // Whatever report object the script left behind is dropped, and a new one takes the text the
    // script returned. Deleting null does nothing, so a script that made none is fine.
    delete FastReport;
    FastReport = new TFastReport;
    FastReport->Init();
    FastReport->AddBytes(result, false);
    // The command takes the finished buffer from here, as it does for the other forms in
    // OKBtnClick.
    if (fCommand)
        fCommand->AddText();
    return true;
}

// Expects LastListReportFile to have been emptied before the run, as OKBtnClick does. A name found
// in it now was therefore set during this run.
void TListEntryFieldsSectionsDlg::showInBrowser(const platform::FilePath &before)
{
    // The file remembered last is this report's only when this report was saved.
    if (LastListReportFile.empty()) {
        // No file was saved, so the earlier report's name is put back and nothing is opened.
        LastListReportFile = before;
        return;
    }
    if (ProjectHooks.OpenOldByType.Available())
        ProjectHooks.OpenOldByType(LastListReportFile, "HTML", false);
    else
        ReportNotAvailable("Showing reports in the browser");
}

// Stores the choices, makes the report in the chosen form and tells whether one was made. The
// button's handler closes the dialog only on true, so a failed try can be followed by another.
bool TListEntryFieldsSectionsDlg::OKBtnClick()
{
    if (!fList)
        return false;
    StoreState();
    const AppOptionsRecType &o = Options();
    // Set before the report is made and handed to the command, so that the value in force is the
    // one just chosen and not that of an earlier report.
    ListToDisk = o.ListFieldSectionToDisk;
    const bool browse = ShowBrowserCheckBox->isChecked() && ShowBrowserCheckBox->isEnabled();
    const platform::FilePath before = LastListReportFile;
    // Emptied so that showInBrowser can tell a file saved by this run from one remembered earlier.
    if (browse)
        LastListReportFile = platform::FilePath();
    bool ran = false;
    if (o.ListFieldSectionFormat == 3) {
        ran = runScriptForm();
    } else {
        // Only ticked names go into the choice, in the order the boxes showed them, because
        // StoreState has just read them back through TakeChecks.
        EntryDetailsChoice choice;
        for (const CheckedName &field : fList->Fields)
            if (field.Checked)
                choice.Fields.push_back(field.Text);
        for (const CheckedName &section : fList->Sections)
            if (section.Checked)
                choice.Sections.push_back(section.Text);
        choice.Format = o.ListFieldSectionFormat == 2 ? EntryDetailsFormat::HTML : EntryDetailsFormat::Text;
        // Any outcome but Done counts as no report. The partly filled buffer is then freed and not
        // handed to the command.
        ran = fList->WriteReport(choice, fProgress) == EntryDetailsOutcome::Done;
        if (ran && fCommand)
            fCommand->AddText();
        else if (!ran)
            FreeReportBuffer();
    }
    // Both branches settle LastListReportFile: after a failed run the old name is put back, and
    // after a good one showInBrowser decides.
    if (browse && ran)
        showInBrowser(before);
    else if (browse)
        LastListReportFile = before;
    // Tells of the latest try only. DoListEntryFieldsSections reads it after the dialog has ended.
    fReportRan = ran;
    return ran;
}

void TListEntryFieldsSectionsDlg::SaveSetup(int setup)
{
    // Setups are numbered from 1 to 5 and stored from index 0, so setup 3 is element 2. The 0 that
    // WhichSetup gives for no choice is turned away here.
    if (setup < 1 || setup > 5)
        return;
    fSelectedSetup = setup;
    // Brings the options up to date with the controls before they are copied. As a result, saving
    // a setup also changes the current options, and does not touch the setup's name.
    StoreState();
    AppOptionsRecType &o = Options();
    ListEntryDetailsSetupRec &s = o.ListEntryDetailsSetup[static_cast<std::size_t>(setup - 1)];
    s.Types = o.ListFieldSectionTypes;
    s.Namespace = o.ListFieldSectionNamespace;
    s.Sections = o.ListFieldSectionSections;
    s.Fields = o.ListFieldSectionFields;
    s.ToDisk = o.ListFieldSectionToDisk;
    s.ShowBrowser = o.ListFieldSectionShowBrowser;
    s.Format = o.ListFieldSectionFormat;
    s.FieldName = o.ListFieldSectionFieldName;
    s.Condition = o.ListFieldSectionCondition;
    s.FieldValue = o.ListFieldSectionFieldValue;
    s.Script = o.ListFieldSectionScript;
    s.EntrySort = o.ListFieldSectionEntrySort;
}

// Copies a setup over the current options and shows it. The ticks on single entries are not part
// of a setup, so the entry list is simply built anew.
void TListEntryFieldsSectionsDlg::LoadSetup(int setup)
{
    if (setup < 1 || setup > 5 || !fDictDoc)
        return;
    fSelectedSetup = setup;
    AppOptionsRecType &o = Options();
    const ListEntryDetailsSetupRec &s = o.ListEntryDetailsSetup[static_cast<std::size_t>(setup - 1)];
    o.ListFieldSectionTypes = s.Types;
    o.ListFieldSectionNamespace = s.Namespace;
    o.ListFieldSectionSections = s.Sections;
    o.ListFieldSectionFields = s.Fields;
    o.ListFieldSectionToDisk = s.ToDisk;
    o.ListFieldSectionShowBrowser = s.ShowBrowser;
    o.ListFieldSectionFormat = s.Format;
    o.ListFieldSectionFieldName = s.FieldName;
    o.ListFieldSectionCondition = s.Condition;
    o.ListFieldSectionFieldValue = s.FieldValue;
    o.ListFieldSectionScript = s.Script;
    o.ListFieldSectionEntrySort = s.EntrySort;
    // Everything on screen is replaced, along with fList, so choices not stored before are gone.
    Init(*fDictDoc);
}

TListEntryDetailsSetupDlg::TListEntryDetailsSetupDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListEntryDetailsSetupDlg"));
    setWindowTitle(QStringLiteral("List Entry Details Setup"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The arrays' own size sets the number of rows. Object names count from 1, so index 0 becomes
    // Setup1Btn and Setup1Edit.
    for (std::size_t i = 0; i < SetupBtns.size(); ++i) {
        const QString number = QString::number(i + 1);
        SetupBtns[i] = new QRadioButton;
        SetupBtns[i]->setObjectName(QStringLiteral("Setup%1Btn").arg(number));
        SetupEdits[i] = new QLineEdit;
        SetupEdits[i]->setObjectName(QStringLiteral("Setup%1Edit").arg(number));
        grid->addWidget(SetupBtns[i], int(i), 0);
        grid->addWidget(SetupEdits[i], int(i), 1);
        QRadioButton *radio = SetupBtns[i];
        // Typing a name selects its setup. The textEdited signal is not emitted by setText, so
        // Load can fill the five names without moving the choice.
        connect(SetupEdits[i], &QLineEdit::textEdited, radio, [radio] { radio->setChecked(true); });
    }
    layout->addLayout(grid);
    AddOkCancelButtons(this, layout);
}

void TListEntryDetailsSetupDlg::Init(int selectedSetup)
{
    fSelectedSetup = selectedSetup;
    Load();
    // A value outside 1 to 5 checks no button, and WhichSetup gives 0 until the user picks one.
    if (selectedSetup >= 1 && selectedSetup <= 5)
        SetupBtns[static_cast<std::size_t>(selectedSetup - 1)]->setChecked(true);
}

int TListEntryDetailsSetupDlg::WhichSetup() const
{
    for (std::size_t i = 0; i < SetupBtns.size(); ++i)
        if (SetupBtns[i]->isChecked())
            return int(i) + 1;
    return 0;
}

void TListEntryDetailsSetupDlg::Load()
{
    const AppOptionsRecType &o = Options();
    for (std::size_t i = 0; i < SetupEdits.size(); ++i)
        SetupEdits[i]->setText(qs(o.ListEntryDetailsSetup[i].SetupName));
}

void TListEntryDetailsSetupDlg::Save()
{
    AppOptionsRecType &o = Options();
    // Every name is written, not just that of the selected setup, so several can be renamed in one
    // visit. The caller runs this only after the question was accepted.
    for (std::size_t i = 0; i < SetupEdits.size(); ++i)
        o.ListEntryDetailsSetup[i].SetupName = cp(SetupEdits[i]->text()).substr(0, kMaxOptionText);
}

EntryDetailsDialogAsker SetEntryDetailsDialogAsker(EntryDetailsDialogAsker asker)
{
    // Gives back the asker that was in place, so a caller can restore it when done. An empty one
    // brings back the normal window.
    return std::exchange(dialogAsker(), std::move(asker));
}

EntryDetailsSetupAsker SetEntryDetailsSetupAsker(EntryDetailsSetupAsker asker)
{
    return std::exchange(setupAsker(), std::move(asker));
}

void SetEntryDetailsTestSeams(EntryDetailsProgressMaker progress,
                              std::function<std::unique_ptr<EntryDetailsScripts>()> scripts)
{
    // Replaces both at once, so passing an empty function for either puts its normal version back.
    // It acts on dialogs built from then on.
    testSeams() = {std::move(progress), std::move(scripts)};
}

// Runs the whole command and tells whether a report was made. An asker, when set, works the dialog
// in place of exec, and the result is read from fReportRan in both cases.
bool DoListEntryFieldsSections(TDDTextCom &command)
{
    // A null pointer or a document of another kind both give null here. In that case, or when the
    // common settings cannot be read, the command ends before a dialog is built and without
    // writing anything back.
    auto *document = dynamic_cast<TDictDoc *>(command.fDictDoc);
    if (!document || !ReadListTeamCommon(*document))
        return false;
    bool ran = false;
    {
        // The inner block ends the dialog's life, and with it the entry list, before the settings
        // are written back.
        TListEntryFieldsSectionsDlg dialog(&command);
        dialog.Init(*document);
        if (dialogAsker())
            dialogAsker()(dialog);
        else
            dialog.exec();
        ran = dialog.fReportRan;
    }
    // Also called when no report was made; the flag passes that on.
    WriteListTeamCommon(*document, ran);
    return ran;
}
