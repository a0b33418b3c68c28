/*
 * Lets the user choose which dictionary classes go on a generated class diagram, and with what
 * title and layout. The check marks in PackageCheckListBox are the shared state: BuildClassList
 * fills the rows, the helper dialogs check more of them, and a timer reports the total. The
 * constructor leaves that list empty, so BuildClassList has to run before there is anything to
 * choose. Selection buttons with a result code close the dialog, and the code that ran it does the
 * selecting and shows it again; the other three open a helper dialog from here. The helpers run
 * through RunModelDialog and act on the list when it answers 1.
 */
#include "classmodel/generation/TClassModelFromDictionaryDlg.h"

#include "classmodel/generation/CodeGenerationDialogs.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/StringLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <unordered_map>
#include <unordered_set>

namespace {

// The detail field in which new class stubs are marked "External".
constexpr int kPropertyField = 62;
constexpr std::int16_t kClassEntryKind = 102;
constexpr std::size_t kItemChars = 201;

QCheckBox *Switch(QWidget *parent, QLayout *layout, const char *name, const char *caption, bool on)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    layout->addWidget(box);
    return box;
}

// The match is exact, so a type in lower case does not count.
bool IsCodeFileType(const std::string &type)
{
    return type == "CODE" || type == "BROW";
}

// Whether the entry refers to a code or browse document of exactly that file name; with `count`
// the references are counted.
int CodeFileReferences(const TDataDoc &dictionary, const TDDEntry &entry, const std::string &fileName)
{
    int found = 0;
    // References are numbered from 1, so the loop runs to n inclusive.
    const std::int64_t n = entryrefs::Count(entry.References, true);
    for (std::int64_t i = 1; i <= n; ++i) {
        const entryrefs::EntryReference reference = entryrefs::GetEntryReference(entry.References, i);
        // Declared inside the loop so that nothing from the previous reference can carry over into
        // this one.
        std::string name;
        std::string type;
        dictionary.GetDocumentReference(reference.ReferenceID, name, type);
        // The file name is compared byte for byte, whatever the dictionary's case rule. An entry
        // that refers to the same file twice adds 2.
        if (IsCodeFileType(type) && name == fileName)
            ++found;
    }
    return found;
}

std::string WithoutExtension(const std::string &fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, not to an extension: "lib.d/Main" comes
    // back whole, while "src/Main.cpp" gives "src/Main". A name whose one dot comes first, such as
    // ".rc", gives empty text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return fileName;
    return fileName.substr(0, dot);
}

} // namespace

TClassModelFromDictionaryDlg::TClassModelFromDictionaryDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassModelFromDictionaryDlg"));
    setWindowTitle(QStringLiteral("Class Model From Dictionary"));
    setProperty("helpTopic", 10184);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Diagram Title:"), this), 0, 0);
    DiagramEdit = new QComboBox(this);
    DiagramEdit->setObjectName(QStringLiteral("DiagramEdit"));
    DiagramEdit->setEditable(true);
    // Keeps Qt from adding a typed title to the drop-down items when Enter is pressed.
    DiagramEdit->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(DiagramEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Class Presentation:"), this), 1, 0);
    PresentationComboBox = new QComboBox(this);
    PresentationComboBox->setObjectName(QStringLiteral("PresentationComboBox"));
    // PresentationCode compares the chosen text with these words, so a caption changed here must
    // be changed there too.
    PresentationComboBox->addItems(
        {QStringLiteral("Normal"), QStringLiteral("Suppressed"), QStringLiteral("Description")});
    grid->addWidget(PresentationComboBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Namespace:"), this), 2, 0);
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    NamespaceComboBox->setMaxVisibleItems(30);
    grid->addWidget(NamespaceComboBox, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("White Space:"), this), 3, 0);
    WhitespaceTrackBar = MakeWhitespaceTrackBar(this);
    // RunGeneratorDialog stores this position as 40.
    WhitespaceTrackBar->setValue(4);
    grid->addWidget(WhitespaceTrackBar, 3, 1);
    // Creates both controls and returns them through the two members, so it must come before the
    // lines that set their values. The limit here can go down to 0.
    MakeSuppressionControls(this, 0, SuppressClassCheckBox, SuppressionLimitSpinEdit);
    SuppressClassCheckBox->setChecked(true);
    SuppressionLimitSpinEdit->setValue(4);
    grid->addWidget(SuppressClassCheckBox, 4, 0);
    grid->addWidget(SuppressionLimitSpinEdit, 4, 1);
    layout->addLayout(grid);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    PackageCheckListBox = new QListWidget(this);
    PackageCheckListBox->setObjectName(QStringLiteral("PackageCheckListBox"));
    left->addWidget(PackageCheckListBox);
    SelectedClassesLabel = new QLabel(QStringLiteral("Selected Classes To Include: 0 of 0"), this);
    SelectedClassesLabel->setObjectName(QStringLiteral("SelectedClassesLabel"));
    left->addWidget(SelectedClassesLabel);
    middle->addLayout(left, 2);
    auto *group = new QGroupBox(QStringLiteral("Associated Classes"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *explain = new QLabel(
        QStringLiteral("Select one or more class checkboxes below.  Select relationships on the right and click the "
                       "Select Classes button to automatically select other classes with a direct relationship to one "
                       "of those currently selected.  Repeat as needed to grow the family of classes to be included "
                       "on the diagram."),
        group);
    explain->setWordWrap(true);
    groupLayout->addWidget(explain);
    InheritedClassesCheckBox = Switch(group, groupLayout, "InheritedClassesCheckBox", "Inherited Superclasses", false);
    ImplementedInterfacesCheckBox = Switch(group, groupLayout, "ImplementedInterfacesCheckBox",
                                           "Implemented Interfaces", true);
    InheritedFromCheckBox = Switch(group, groupLayout, "InheritedFromCheckBox", "Subclasses", true);
    AggregatedClassesCheckBox = Switch(group, groupLayout, "AggregatedClassesCheckBox", "Aggregated Classes", true);
    DeselectUsedClassesCheckBox = Switch(group, groupLayout, "DeselectUsedClassesCheckBox", "Deselect Used Classes",
                                         false);
    IgnoreUsedClassesCheckBox = Switch(group, groupLayout, "IgnoreUsedClassesCheckBox",
                                       "Ignore Used Class Relationships", false);
    InterfaceImplementationsCheckBox = Switch(group, groupLayout, "InterfaceImplementationsCheckBox",
                                              "Interface Implementations", false);
    AggregatingClassesCheckBox = Switch(group, groupLayout, "AggregatingClassesCheckBox", "Aggregating Classes", false);
    NestedClassesCheckBox = Switch(group, groupLayout, "NestedClassesCheckBox", "Nested Classes", true);
    middle->addWidget(group, 1);
    layout->addLayout(middle);

    // The first five buttons close the dialog with their result code. The last three have result
    // 0, which MakeActionButtons leaves unconnected, and get their handlers below.
    QGridLayout *buttons = MakeActionButtons(*this,
                                             {
                                                 {"Select Classes In Namespace", "SelectInNamespaceBtn",
                                                  kSelectInNamespace},
                                                 {"Select Classes", "SelectAssociatedBtn", kSelectAssociated},
                                                 {"Select Unused", "SelectUnusedBtn", kSelectUnused},
                                                 {"Select All", "SelectAllBtn", kSelectAll},
                                                 {"Deselect All", "DeselectAllBtn", kDeselectAll},
                                                 {"Class Clusters", "FindBaseClassBtn", 0},
                                                 {"Undefined Classes", "UndefinedClassesBtn", 0},
                                                 {"Select By Code File", "SelectByFileBtn", 0},
                                             },
                                             4);
    // The lookup works because MakeActionButtons makes the dialog the parent of each button and
    // gives it the object name listed above. If a name is changed in one place only, findChild
    // returns null and the button does nothing.
    connect(findChild<QPushButton *>(QStringLiteral("FindBaseClassBtn")), &QPushButton::clicked, this,
            &TClassModelFromDictionaryDlg::FindBaseClassBtnClick);
    connect(findChild<QPushButton *>(QStringLiteral("UndefinedClassesBtn")), &QPushButton::clicked, this,
            &TClassModelFromDictionaryDlg::UndefinedClassesBtnClick);
    connect(findChild<QPushButton *>(QStringLiteral("SelectByFileBtn")), &QPushButton::clicked, this,
            &TClassModelFromDictionaryDlg::SelectByFileBtnClick);
    layout->addLayout(buttons);
    AddOkCancelRow(*this);
    // The label is refreshed by polling once a second. Rows are checked by the user, by the helper
    // dialogs and by callers, and polling covers all of these without a signal from each.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TClassModelFromDictionaryDlg::Timer1Timer);
    Timer1->start();
}

void TClassModelFromDictionaryDlg::BuildClassList()
{
    // Clearing first means the list ends up empty when no dictionary is open. A rebuild also loses
    // all check marks, because AddCheckItem adds its rows unchecked.
    PackageCheckListBox->clear();
    TDataDoc *dd = CurrentDictionary();
    if (!dd)
        return;
    // The walk object carries the position from one BinaryEach call to the next, so each traversal
    // needs a fresh one.
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (dd->BinaryEach(walk, dd->fState.StartID, entry)) {
        // Type is tested as a set of bits: one bit in common with the ClassLike mask is enough for
        // the entry to be listed.
        if ((static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) != 0)
            AddCheckItem(*PackageCheckListBox, entry->Name);
    }
}

void TClassModelFromDictionaryDlg::Timer1Timer()
{
    // The prefix repeats the label's opening text, so the wording stays the same when the first
    // tick arrives.
    ShowCheckedCount(*SelectedClassesLabel, *PackageCheckListBox, QStringLiteral("Selected Classes To Include:"));
}

// Finds the row by exact text, without regard to the dictionary's case rule. The first match wins,
// and -1 means that no row has the name.
int TClassModelFromDictionaryDlg::ClassRow(const std::string &name) const
{
    const QString wanted = platform::fromCp1252(name);
    for (int row = 0; row < PackageCheckListBox->count(); ++row) {
        if (PackageCheckListBox->item(row)->text() == wanted)
            return row;
    }
    return -1;
}

// Turns the chosen presentation into its stored code. The two fixed words are tested first, so a
// rule that bears one of those names cannot be reached. "Normal" falls through to 2 unless a rule
// has that name.
std::int16_t TClassModelFromDictionaryDlg::PresentationCode(const std::vector<std::string> &ruleNames) const
{
    const std::string chosen = ComboText(*PresentationComboBox);
    if (chosen == "Suppressed")
        return 1;
    if (chosen == "Description")
        return 4;
    // Only the first nine rules can be chosen, giving codes 101 to 109; the third rule, k = 2,
    // gives 103. Rules without a name are passed over but keep their number.
    for (std::size_t k = 0; k < ruleNames.size() && k < 9; ++k) {
        if (!ruleNames[k].empty() && ruleNames[k] == chosen)
            return static_cast<std::int16_t>(101 + k);
    }
    return 2;
}

// Counts the classes that refer to the named one, directly or through others. Paths are counted
// rather than distinct classes: if B and C refer to A, and D refers to both, D has 0, B and C have
// 1 each, and A gets (1 + 1) + (1 + 1) = 4. A name that is not in the dictionary gives 0.
int TClassModelFromDictionaryDlg::CountDescendantClasses(TDataDoc &dictionary, const std::string &name)
{
    auto referrers = [&](const std::string &of) {
        std::vector<std::string> all;
        const std::int32_t id = dictionary.FindEntryID(of);
        if (id == 0)
            return all;
        // The three lists are joined without removing duplicates, so a class found by two of the
        // searches is counted for each.
        for (auto list : {FindExclamationReferrers(dictionary, id), FindCaretReferrers(dictionary, id),
                          FindAmpersandReferrers(dictionary, id)})
            all.insert(all.end(), list.begin(), list.end());
        return all;
    };
    if (dictionary.FindEntryID(name) == 0)
        return 0;
    // A walk with its own stack: a class's count is its referrers' counts plus one each, kept once
    // known, so shared families cost nothing more and a long chain cannot exhaust the call stack.
    struct Frame {
        std::string name;
        std::vector<std::string> referrers;
        std::size_t next = 0;
        int total = 0;
    };
    // Finished counts by name. When a class is met again, its count is added from here instead of
    // walking its referrers a second time.
    std::unordered_map<std::string, int> known;
    // The names of the frames now on the stack. A referrer found here closes a cycle: it adds 1
    // and is not entered again, which is what makes the walk end. If A and B refer to each other,
    // B gets 1 from A, and A then gets 1 + 1 = 2.
    std::unordered_set<std::string> onPath;
    std::vector<Frame> stack;
    stack.push_back({name, referrers(name), 0, 0});
    onPath.insert(name);
    int result = 0;
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next < top.referrers.size()) {
            // The name is copied and the index advanced before anything is pushed, because
            // push_back may move the frames and leave top dangling. Nothing below the push may use
            // top.
            const std::string r = top.referrers[top.next++];
            if (const auto it = known.find(r); it != known.end())
                top.total += it->second + 1;
            else if (onPath.count(r) != 0)
                top.total += 1;
            else {
                std::vector<std::string> next = referrers(r);
                onPath.insert(r);
                stack.push_back({r, std::move(next), 0, 0});
            }
            continue;
        }
        // Copied out because pop_back destroys the frame that top refers to.
        const int total = top.total;
        known[top.name] = total;
        onPath.erase(top.name);
        stack.pop_back();
        // The last frame to finish is the class that was asked for. Any other hands its count,
        // plus one for itself, to the frame that pushed it.
        if (stack.empty())
            result = total;
        else
            stack.back().total += total + 1;
    }
    return result;
}

// Lists the classes by number of descendants, largest first, and checks the one the user picks.
void TClassModelFromDictionaryDlg::FindBaseClassBtnClick()
{
    TDataDoc *dd = CurrentDictionary();
    if (!dd)
        return;
    std::vector<std::pair<std::string, int>> rows;
    {
        // The inner block ends the busy cursor before the grid is shown.
        BusyCursor busy;
        // IDs start at 1, and an ID may have no entry, hence the null test.
        for (std::int32_t id = 1; id <= dd->MaxID(); ++id) {
            TDDEntry *e = dd->EntryAt(id);
            if (!e || (static_cast<std::uint32_t>(e->Type) & entrykind::ClassLike) == 0)
                continue;
            // The cached names are dropped first so that the next call has to derive them again
            // from the entry. This is done for all class entries before any counting starts.
            e->DropCompositionNames();
            CachedCompositionNames(*dd, *e);
        }
        for (int row = 0; row < PackageCheckListBox->count(); ++row)
            rows.emplace_back(platform::toCp1252(ItemText(*PackageCheckListBox, row)), 0);
        // Each row in turn takes its count and moves up before the first row of a lower count, so
        // the rows stay in descending order and equal counts keep the list's order.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Copied because shifting the rows below overwrites rows[k].
            const std::string name = rows[k].first;
            const int c = CountDescendantClasses(*dd, name);
            // Stays at k when no earlier row has a lower count. With counts 2, 5, 5 for A, B, C, B
            // moves to the front, then C stops before A because 5 is not lower than 5, giving B,
            // C, A.
            std::size_t r = k;
            for (std::size_t i = 0; i < k; ++i) {
                if (rows[i].second < c) {
                    r = i;
                    break;
                }
            }
            // Runs downwards so that each row is copied before it is overwritten.
            for (std::size_t i = k; i > r; --i)
                rows[i] = rows[i - 1];
            rows[r] = {name, c};
        }
    }
    if (rows.empty())
        return;
    TSelectBaseClassDlg grid(this);
    grid.StringGrid->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid.StringGrid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(platform::fromCp1252(rows[i].first)));
        grid.StringGrid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::number(rows[i].second)));
    }
    // The result is read from the current row, so an answer of 1 without a click picks the class
    // with the highest count.
    grid.StringGrid->setCurrentCell(0, 0);
    if (RunModelDialog(grid) != 1)
        return;
    const int current = grid.StringGrid->currentRow();
    const QTableWidgetItem *item = current >= 0 ? grid.StringGrid->item(current, 0) : nullptr;
    if (!item)
        return;
    // The grid is in count order, so its row number says nothing about the class list; the name is
    // looked up again.
    const int row = ClassRow(platform::toCp1252(item->text()));
    if (row < 0)
        return;
    SetItemChecked(*PackageCheckListBox, row, true);
    // The class name becomes the title only while the title is empty, so typed text is kept.
    if (DiagramEdit->currentText().isEmpty())
        DiagramEdit->setEditText(item->text());
}

// Adds the names that have no dictionary entry to two parallel lists, where references[i] is the
// count for classes[i]. Both are added to rather than cleared, so repeated calls build up one
// total.
void TClassModelFromDictionaryDlg::AddUndefinedClasses(const TDataDoc &dictionary,
                                                       const std::vector<std::string> &names,
                                                       std::vector<std::string> &classes, std::vector<int> &references)
{
    for (const std::string &name : names) {
        if (dictionary.FindEntryID(name) != 0)
            continue;
        bool counted = false;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            // When case is ignored, the spelling met first is kept: "Foo" followed by "foo" leaves
            // "Foo" with 2.
            if (SameName(classes[i], name, dictionary.fState.CaseSensitive)) {
                ++references[i];
                counted = true;
                break;
            }
        }
        if (!counted) {
            classes.push_back(name);
            references.push_back(1);
        }
    }
}

void TClassModelFromDictionaryDlg::UndefinedClassesBtnClick()
{
    TDataDoc *dd = CurrentDictionary();
    if (!dd)
        return;
    std::vector<std::string> classes;
    std::vector<int> references;
    {
        BusyCursor busy;
        for (std::int32_t id = 1; id <= dd->MaxID(); ++id) {
            const TDDEntry *e = dd->EntryAt(id);
            if (!e || e->Composition.empty())
                continue;
            // A new object for each entry keeps the names of one composition from being counted
            // again with the next.
            CompositionLists lists;
            CheckComposition(dd, e->Composition, true, false, lists);
            // All three kinds of reference go into the same totals: a class named once in
            // Inherited and twice in Related shows 3.
            AddUndefinedClasses(*dd, lists.Inherited, classes, references);
            AddUndefinedClasses(*dd, lists.Implemented, classes, references);
            AddUndefinedClasses(*dd, lists.Related, classes, references);
        }
    }
    TUndefinedClassesDlg dialog(this);
    for (std::size_t i = 0; i < classes.size(); ++i)
        AddCheckItem(*dialog.ClassCheckListBox,
                     CutText(classes[i] + " (" + std::to_string(references[i]) + ")", kItemChars));
    if (RunModelDialog(dialog) != 1)
        return;
    std::vector<std::string> stubs;
    for (int row = 0; row < dialog.ClassCheckListBox->count(); ++row) {
        if (!ItemChecked(*dialog.ClassCheckListBox, row))
            continue;
        const std::string text = platform::toCp1252(ItemText(*dialog.ClassCheckListBox, row));
        // Takes the name back out of the item text, up to the first blank: "Widget (3)" gives
        // "Widget". It relies on the text format built above.
        stubs.push_back(text.substr(0, text.find(' ')));
    }
    if (stubs.empty())
        return;
    // The entries must exist before the loop below can find their IDs and mark them. A name that
    // still has no ID is passed over.
    CreateUndefinedEntries(*dd, stubs, kClassEntryKind);
    for (const std::string &name : stubs) {
        if (const std::int32_t id = dd->FindEntryID(name); id != 0)
            SetEntryDetailValue(*dd, id, kPropertyField, "External");
    }
    // Rebuilt to show the dictionary as it is after the stubs were made. The check marks set so
    // far are lost.
    BuildClassList();
}

void TClassModelFromDictionaryDlg::SelectByFileBtnClick()
{
    TSelectByFileDlg dialog(this);
    // Must come before the dialog is run: it fills the file list and sets fDialog, without which
    // OKBtnClick returns at once.
    dialog.Init(*this);
    // A runner may answer 1 without closing the dialog, so its own result() is not 1 and the OK
    // work is done here. A dialog that did close with 1 is left alone, so the work is not
    // repeated.
    if (RunModelDialog(dialog) == 1 && dialog.result() != 1)
        dialog.OKBtnClick();
}

TSelectBaseClassDlg::TSelectBaseClassDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectBaseClassDlg"));
    setWindowTitle(QStringLiteral("Select Base Class"));
    setProperty("helpTopic", 10528);
    // Gives the window a title bar without the usual buttons. Clicking a cell accepts; Escape
    // rejects, and RunModelDialog reports that as 2.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    StringGrid = new QTableWidget(0, 2, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setHorizontalHeaderLabels({QStringLiteral("Class Name"), QStringLiteral("Children")});
    StringGrid->setColumnWidth(0, 341);
    StringGrid->setColumnWidth(1, 80);
    // A click is meant to choose a row, and the class name is read back from the cell, so the
    // cells must not be editable.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->verticalHeader()->hide();
    layout->addWidget(StringGrid);
    // The signal's row and column are dropped, since the code that opened the dialog reads the
    // grid's current row afterwards.
    connect(StringGrid, &QTableWidget::cellClicked, this, &TSelectBaseClassDlg::StringGridClick);
}

void TSelectBaseClassDlg::StringGridClick()
{
    done(1);
}

TUndefinedClassesDlg::TUndefinedClassesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UndefinedClassesDlg"));
    setWindowTitle(QStringLiteral("Undefined Referenced Classes"));
    setProperty("helpTopic", 10557);
    auto *layout = new QVBoxLayout(this);
    ClassCheckListBox = new QListWidget(this);
    ClassCheckListBox->setObjectName(QStringLiteral("ClassCheckListBox"));
    layout->addWidget(ClassCheckListBox);
    auto *all = new QPushButton(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("SelectAllBtn"));
    all->setAutoDefault(false);
    layout->addWidget(all);
    connect(all, &QPushButton::clicked, this, &TUndefinedClassesDlg::SelectAllBtnClick);
    // No handler is given, because UndefinedClassesBtnClick reads the checked rows itself once the
    // dialog has been answered.
    AddOkCancelRow(*this, {}, QStringLiteral("Generate Class Stubs"));
}

void TUndefinedClassesDlg::SelectAllBtnClick()
{
    for (int row = 0; row < ClassCheckListBox->count(); ++row)
        SetItemChecked(*ClassCheckListBox, row, true);
}

TSelectByFileDlg::TSelectByFileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectByFileDlg"));
    setWindowTitle(QStringLiteral("Select By File"));
    setProperty("helpTopic", 10561);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Filename (Number of Classes)"), this));
    FileList = new QListWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    layout->addWidget(FileList);
    AddOkCancelRow(*this, [this] { OKBtnClick(); });
}

// Lists the code and browse files with their reference counts over the classes in the main
// dialog's list. It keeps a pointer to that dialog for OKBtnClick, so the dialog must outlive this
// one.
void TSelectByFileDlg::Init(TClassModelFromDictionaryDlg &dialog)
{
    fDialog = &dialog;
    TDataDoc *dd = CurrentDictionary();
    if (!dd)
        return;
    BusyCursor busy;
    // The entries are looked up once here, rather than again for each file. The pointers are used
    // within this call only, while nothing changes the dictionary.
    std::vector<const TDDEntry *> classes;
    for (int row = 0; row < dialog.PackageCheckListBox->count(); ++row) {
        const TDDEntry *e = dd->EntryAt(
            dd->FindEntryID(platform::toCp1252(ItemText(*dialog.PackageCheckListBox, row))));
        if (e)
            classes.push_back(e);
    }
    QStringList items;
    std::unordered_set<std::string> listed;
    for (std::size_t number = 1; number <= dd->fDocumentReferences.size(); ++number) {
        const DocumentReference &file = dd->fDocumentReferences[number - 1];
        // The order of the tests matters: a document of another type is rejected before its name
        // is recorded, so a later code document with the same name is still listed. Repeated file
        // names are listed once.
        if (!IsCodeFileType(file.FileType) || !listed.insert(file.FileName).second)
            continue;
        int count = 0;
        for (const TDDEntry *e : classes)
            count += CodeFileReferences(*dd, *e, file.FileName);
        // OKBtnClick takes the file name back out of this text, so the " (count)" ending must stay
        // in step with it. Files with a count of 0 are listed too.
        items.push_back(platform::fromCp1252(file.FileName + " (" + std::to_string(count) + ")"));
    }
    SortStrings(items, dd->fState.CaseSensitive);
    for (const QString &item : items)
        AddCheckItem(*FileList, platform::toCp1252(item));
}

// Checks the classes that refer to any of the checked files. Rows already checked stay so, which
// lets several files, or several uses of the dialog, add up.
void TSelectByFileDlg::OKBtnClick()
{
    TDataDoc *dd = CurrentDictionary();
    if (!fDialog || !dd)
        return;
    QListWidget &classes = *fDialog->PackageCheckListBox;
    std::string lastFile;
    for (int row = 0; row < FileList->count(); ++row) {
        if (!ItemChecked(*FileList, row))
            continue;
        const std::string text = platform::toCp1252(ItemText(*FileList, row));
        // Searches from the end so that a file name with brackets survives: "Main (old).cpp (3)"
        // gives "Main (old).cpp".
        const std::string fileName = text.substr(0, text.rfind(" ("));
        lastFile = fileName;
        for (int c = 0; c < classes.count(); ++c) {
            const TDDEntry *e = dd->EntryAt(dd->FindEntryID(platform::toCp1252(ItemText(classes, c))));
            if (e && CodeFileReferences(*dd, *e, fileName) > 0)
                SetItemChecked(classes, c, true);
        }
    }
    // With several files checked, the last one in list order names the diagram, and only if no
    // title was entered: "src/Main.cpp" gives "src/Main".
    if (!lastFile.empty() && fDialog->DiagramEdit->currentText().isEmpty())
        fDialog->DiagramEdit->setEditText(platform::fromCp1252(WithoutExtension(lastFile)));
}
