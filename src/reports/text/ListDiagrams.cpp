/*
 * Writes chosen diagrams and state tables of a document into the shared report buffer as import
 * text. DoListDgm first collects the names that can be offered, has askDialog or a registered
 * asker fill a ListDiagramChoice, then lists the checked diagrams followed by the checked tables,
 * and finally hands over to the command's AddText. Names and check marks are matched by position,
 * so the order in which the name list is built must hold to the end. When the choice asks for it
 * and a dictionary is at hand, RelatedSelection also selects the dictionary entries behind the
 * listed shapes and cells. The global LastError decides whether the text is shown.
 */
#include "reports/text/ListDiagrams.h"

#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/importlang/ImportWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr MessageNumber kListDiagramTitle = 520;
// Languages are numbered from 1, so this is also the last number the loop in
// RelatedSelection::Select uses.
constexpr std::int16_t kLanguageCount = 13;
constexpr std::int16_t kSQLLanguage = 8;

ListDiagramAsker &asker()
{
    static ListDiagramAsker registered;
    return registered;
}

// The document's current diagram and table are put back after the listing.
class CurrentPlaceScope {
public:
    // Takes the current diagram when built and puts it back when destroyed, so each return path of
    // DoListDgm is covered, including Cancel and errors.
    explicit CurrentPlaceScope(TMultiDoc &document) : fDoc(document), fDiagram(document.CurrentLevel) {}
    ~CurrentPlaceScope() { fDoc.CurrentLevel = fDiagram; }
    // A copy would write the remembered diagram back a second time, at the end of its own life.
    CurrentPlaceScope(const CurrentPlaceScope &) = delete;
    CurrentPlaceScope &operator=(const CurrentPlaceScope &) = delete;

private:
    TMultiDoc &fDoc;
    std::int16_t fDiagram;
};

// Of two used tables with the same name neither counts as unique, so both stay out of the list
// rather than the first one winning. Unused tables are ignored in the comparison.
bool tableNameUnique(StateTableNames &tables, std::int16_t table)
{
    const std::string name = tables.StateTableName(table);
    for (std::int16_t t = 1; t <= tables.StateTableCount(); ++t)
        if (t != table && tables.StateTableUsed(t) && SameShortString(tables.StateTableName(t), name, false))
            return false;
    return true;
}

// Selects the entry and, once, what it depends on: the names its Composition uses, the types its
// DataType fields name in every language (and SQL's constraint and trigger names), and for a class
// or table its operations and events.
class RelatedSelection {
public:
    // One object serves a whole listing: fSelected lives across calls to Select, so an entry
    // reached from several shapes is expanded only once. The dictionary is held by reference and
    // must outlive it.
    explicit RelatedSelection(TDataDoc &dictionary) : fDict(dictionary) {}

    // Follows dependencies with a work list instead of recursion, so long chains of entries do not
    // deepen the call stack. The last name pushed is handled first; the order does not change
    // which entries end up selected.
    void Select(const std::string &name)
    {
        std::vector<std::string> pending{name};
        while (!pending.empty()) {
            const std::string next = std::move(pending.back());
            pending.pop_back();
            const std::int32_t id = fDict.FindEntryID(next);
            TDDEntry *entry = fDict.EntryAt(id);
            // Names without an entry are dropped here. The insert fails for an entry already
            // handled, which is what ends the loop when two entries refer to each other: A adds B,
            // B adds A, and the second A stops.
            if (!entry || !fSelected.insert(id).second)
                continue;
            fDict.AddToSelection(id);
            // DoListDgm treats a nonzero LastError as a failed listing. Saving it here and putting
            // it back below keeps an error raised while a definition is parsed from discarding the
            // report, and keeps an earlier error from being lost.
            const MessageNumber kept = LastError;
            // Only the first character is judged: a name starting with one of these marks is
            // skipped, while one that has a mark further in is followed.
            for (const std::string &used : CachedCompositionNames(fDict, *entry))
                if (!used.empty() && used.find_first_of("^!*@&") != 0)
                    pending.push_back(used);
            const std::string definition = entry->Definition;
            // Looks for one label inside the section of one language and queues the name found
            // there; an absent or empty value adds nothing.
            const auto detail = [&](const char *label, std::int16_t language) {
                const std::string named = ExtractNamedSection(label, LanguageDetailsName(language) + "Details",
                                                              definition);
                if (!named.empty())
                    pending.push_back(named);
            };
            for (std::int16_t language = 1; language <= kLanguageCount; ++language)
                detail("DataType", language);
            detail("Constraint", kSQLLanguage);
            detail("TrigName", kSQLLanguage);
            const auto type = static_cast<std::uint32_t>(entry->Type);
            if (IsClassLikeEntry(type) || IsTableLikeEntry(type)) {
                for (std::string &operation : ParseOperationNames(definition, true))
                    pending.push_back(std::move(operation));
                for (std::string &event : ParseEventNames(definition, true))
                    pending.push_back(std::move(event));
            }
            LastError = kept;
        }
    }

private:
    TDataDoc &fDict;
    std::set<std::int32_t> fSelected;
};

// `choice` goes both ways: it brings the initial switches in and takes the answers out. On Cancel
// the dialog leaves it unchanged. A registered asker replaces the dialog altogether and must fill
// `choice` itself, `checked` included.
bool askDialog(TMultiDoc &document, const std::vector<std::string> &names, std::size_t tableCount,
               ListDiagramChoice &choice)
{
    if (asker())
        return asker()(document, names, tableCount, choice);
    const bool stateModel = document.itsFileType == "MSTD";
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("TListDiagramForm"));
    dialog.setWindowTitle(MessageCaption(kListDiagramTitle));
    auto *layout = new QVBoxLayout(&dialog);
    auto *toDisk = MakeNamedControl<QCheckBox>("ListToDiskCheckBox", QStringLiteral("List To Disk"));
    auto *verbose = MakeNamedControl<QCheckBox>("VerboseCheckBox", QStringLiteral("Verbose"));
    auto *related = MakeNamedControl<QCheckBox>("SelectDictionaryCheckBox",
                                                QStringLiteral("Select Related Dictionary"));
    auto *append = MakeNamedControl<QCheckBox>("AppendTextToReportCheckBox", QStringLiteral("Append Text To Report"));
    toDisk->setChecked(choice.toDisk);
    verbose->setChecked(choice.verbose);
    append->setChecked(choice.append);
    // On the way in, selectRelated says whether the box may be offered at all, not whether it is
    // ticked; it starts unticked each time.
    related->setVisible(choice.selectRelated);
    related->setChecked(false);
    for (QCheckBox *box : {toDisk, verbose, related, append})
        layout->addWidget(box);
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("ListBox"));
    for (const std::string &name : names) {
        auto *item = new QListWidgetItem(platform::fromCp1252(name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list);
    // Sets each row one way or the other, so earlier ticks are lost. Rows are compared by text,
    // converted back to the code page the names came in; a wanted name that is not in the list is
    // simply ignored.
    const auto checkOnly = [list](const std::vector<std::string> &wanted) {
        for (int i = 0; i < list->count(); ++i) {
            const std::string text = platform::toCp1252(list->item(i)->text());
            const bool on = std::any_of(wanted.begin(), wanted.end(),
                                        [&](const std::string &w) { return SameShortString(w, text, false); });
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    };
    auto *buttons = new QHBoxLayout;
    auto *active = MakeNamedControl<QPushButton>("ActiveDgmBtn", QStringLiteral("Active Diagram Only"));
    auto *all = MakeNamedControl<QPushButton>("AllDiagramsBtn", stateModel ? QStringLiteral("All Diagrams and Tables")
                                                                           : QStringLiteral("All Diagrams"));
    auto *children = MakeNamedControl<QPushButton>("ActiveAndChildDgmBtn", QStringLiteral("Active and Child Diagrams"));
    auto *activeTable = MakeNamedControl<QPushButton>("ActiveTableBtn", QStringLiteral("Active Table Only"));
    activeTable->setVisible(stateModel);
    for (QPushButton *button : {active, all, children, activeTable}) {
        // In a QDialog a push button is auto-default, so Enter could trigger one of these instead
        // of accepting the dialog.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // This and the other buttons only change the ticks; nothing is taken over until the dialog is
    // accepted. The captures by reference hold because exec() returns before the locals go away.
    QObject::connect(active, &QPushButton::clicked, &dialog, [&] {
        const DgmRec *record = document.UsedDiagram(document.CurrentLevel);
        checkOnly({record ? record->DiagramTitle : std::string()});
    });
    QObject::connect(all, &QPushButton::clicked, &dialog, [list] {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
    });
    QObject::connect(children, &QPushButton::clicked, &dialog, [&] {
        std::vector<std::string> wanted;
        std::vector<std::int16_t> stack{document.CurrentLevel};
        // Depth first, children in number order.
        while (!stack.empty()) {
            const std::int16_t parent = stack.back();
            stack.pop_back();
            if (const DgmRec *record = document.UsedDiagram(parent))
                wanted.push_back(record->DiagramTitle);
            // Numbers are pushed from high to low because the stack hands back the last one first:
            // with children 3 and 5, 5 is pushed before 3, and 3 is taken next.
            for (std::int16_t d = kMaxDiagrams; d >= 1; --d)
                if (const DgmRec *record = document.UsedDiagram(d); record && record->ParentDiagramID == parent)
                    stack.push_back(d);
        }
        checkOnly(wanted);
    });
    QObject::connect(activeTable, &QPushButton::clicked, &dialog, [&] {
        StateTableNames *tables = document.StateTables();
        if (tables && stateModel)
            checkOnly({tables->StateTableName(tables->CurrentStateTable())});
    });
    AddOkCancelButtons(&dialog, layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.toDisk = toDisk->isChecked();
    choice.verbose = verbose->isChecked();
    choice.selectRelated = related->isVisible() && related->isChecked();
    choice.append = append->isChecked();
    // One flag per name, in the order of `names`; DoListDgm relies on equal positions to find the
    // diagram or table again.
    choice.checked.assign(names.size(), false);
    for (int i = 0; i < list->count(); ++i)
        choice.checked[std::size_t(i)] = list->item(i)->checkState() == Qt::Checked;
    return true;
}

} // namespace

// Returns the asker that was in force, so a caller can put it back afterwards.
ListDiagramAsker SetListDiagramAsker(ListDiagramAsker replacement)
{
    return std::exchange(asker(), std::move(replacement));
}

// Returns true only when the text has been handed to AddText. A missing document, Cancel and a
// nonzero LastError all give false, and text already appended to the report buffer is then not
// shown.
bool DoListDgm(TDDTextCom &command)
{
    TMultiDoc *found = command.fDgmDoc;
    if (!found)
        return false;
    TMultiDoc &document = *found;
    LastError = 0;
    // These three objects must stay alive for the whole function: names are read while the list is
    // built and again while shapes are written. They are undone in reverse order on every return.
    const TemporaryListingNames names(document);
    const CurrentShapeDocumentScope shapes(&document.ShapeApi());
    const CurrentPlaceScope place(document);

    std::string icons;
    AppendIconTableText(document, icons);
    // The icon table goes in before the question is asked, so it stands ahead of all diagrams in
    // the text.
    ReportAppend(icons);

    std::vector<std::string> items;
    std::vector<std::int16_t> diagramOf;
    for (std::int16_t d = 1; d <= std::min<std::int16_t>(document.NumberOfLevels, kMaxDiagrams); ++d)
        if (const DgmRec *record = document.UsedDiagram(d); record && document.IsDiagramNameUnique(d)) {
            items.push_back(record->DiagramTitle);
            // diagramOf runs parallel to the first part of `items`, and tableOf below to the part
            // after it.
            diagramOf.push_back(d);
        }
    const std::size_t diagramCount = items.size();
    std::vector<std::int16_t> tableOf;
    // Null for other document types, which leaves the table part of the list empty.
    StateTableNames *tables = document.itsFileType == "MSTD" ? document.StateTables() : nullptr;
    if (tables)
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t) && tableNameUnique(*tables, t)) {
                items.push_back(tables->StateTableName(t));
                tableOf.push_back(t);
            }

    auto *dictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument());
    ListDiagramChoice choice;
    choice.toDisk = document.DiagramListToDisk;
    choice.verbose = document.Verbose;
    choice.append = AppendTextToReport;
    choice.selectRelated = dictionary && dictionary->ReferencesDocument(document);
    if (!askDialog(document, items, tableOf.size(), choice))
        return false;
    document.DiagramListToDisk = choice.toDisk;
    document.Verbose = choice.verbose;
    ListToDisk = choice.toDisk;
    AppendTextToReport = choice.append;
    // An asker may set the switch even when there is no dictionary; the second test protects the
    // uses of the pointer below.
    const bool selectRelated = choice.selectRelated && dictionary;

    // The old selection is cleared before the first Select, so the result holds only what this
    // listing refers to.
    if (selectRelated)
        dictionary->ClearSelectionChain();
    std::optional<RelatedSelection> related;
    if (selectRelated)
        related.emplace(*dictionary);
    // The second bound covers an asker that returns fewer flags than names; names without a flag
    // count as unchecked.
    for (std::size_t i = 0; i < diagramCount && i < choice.checked.size(); ++i) {
        if (!choice.checked[i])
            continue;
        const std::int16_t d = diagramOf[i];
        // Made current before the header and shapes are written; `place` puts the old diagram back
        // at the end.
        document.CurrentLevel = d;
        std::string header;
        AppendDiagramHeaderText(document, d, header);
        ReportAppend(header);
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(document, walk, shape)) {
            shape->Document();
            ReportAppend(ModuleGridPositionText(document, *shape));
            if (selectRelated && IsValidEntryShapeChecked(*shape))
                related->Select(shape->EntryName());
        }
    }
    for (std::size_t i = diagramCount; i < items.size() && i < choice.checked.size(); ++i) {
        if (!choice.checked[i] || !tables)
            continue;
        // Table positions start after the diagrams: with 4 diagrams, item 5 is tableOf[1], the
        // second table offered.
        const std::int16_t t = tableOf[i - diagramCount];
        tables->ListStateTable(t);
        if (selectRelated)
            for (const StateTableNames::TableCellFacts &cell : tables->StateTableCells(t))
                if (cell.NamesEntry)
                    related->Select(cell.EntryName);
    }
    // Done before LastError is tested, so the dictionary shows its new selection even when the
    // listing fails.
    if (selectRelated) {
        dictionary->UpdateSelectionFlags();
        if (TDictView *view = dictionary->DictView())
            view->ForceRedraw();
    }
    if (LastError != 0)
        return false;
    command.AddText();
    return true;
}
