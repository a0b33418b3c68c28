/*
 * Brings a dictionary's entries into line with the shapes and state table cells of open diagram
 * documents. RunMerge settles which documents take part, and DoMerge runs one DocumentMerge for
 * each and then works out the entry types from the references that remain. Inside a run the order
 * matters: lines get their names, the kinds shown under each name are noted, entries are defined,
 * and only then are records that nothing answers dropped, because the last step trusts the set of
 * merged ids filled before it. LastError carries the outcome back to the caller.
 */
#include "reports/merge/DiagramMerge.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/merge/AssociationDetails.h"
#include "dictionary/merge/MergeDiagramObjects.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/ReferenceVerify.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/classes/TEntity.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TTransition.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr MessageNumber kMergeCompleted = 98;
constexpr MessageNumber kReadOnlyDocument = 16;

constexpr std::int16_t kOperationType = 103;
constexpr std::int16_t kFlowType = 12;
constexpr std::int16_t kAssociationType = 14;
constexpr std::int16_t kCausalEventType = 19;
constexpr std::int16_t kUMLMethod = 26;
constexpr std::int16_t kCausalLoopMethod = 29;
constexpr std::int16_t kAdaLanguage = 6;
constexpr int kGenerateField = 4;
constexpr int kPropertyField = 62;
constexpr std::size_t kMaxObjectName = 201;

// Function-local static, built at first use. An empty asker means that askScope shows the real
// dialog.
MergeScopeAsker &scopeAsker()
{
    static MergeScopeAsker asker;
    return asker;
}

// Takes its argument by value because UpperShortString changes the text in place; the caller's
// name stays as it was.
std::string upper(std::string text)
{
    UpperShortString(text);
    return text;
}

// A list whose type cannot be calculated counts as 0, that is no kind bits, so a MyException from
// one entry does not end the merge of the others.
std::uint32_t typeOfList(const TypedBlock &list)
{
    try {
        return CalculateType(list);
    } catch (const MyException &) {
        return 0;
    }
}

// The object type a kind bit of an entry's type stands for, so that a record of document 0 keeps
// the kind when the document's last object of it has gone.
constexpr std::array<std::int16_t, 31> kKindObjectTypes{2,   11,  14,  18,  19,  24,  25,  29,  30, 10, 12,
                                                        102, 13,  22,  28,  34,  35,  36,  37,  4,  9,  99,
                                                        104, 105, 103, 107, 106, 108, 109, 110, 111};

std::string fileNameOf(const TDocument &document)
{
    // The reference list records the name as text, cut between letters.
    return RecordedDocumentName(document.fFilename);
}

class DocumentMerge {
public:
    // Keeps references to both documents, so they must outlive the object. The file name, file
    // type and reference number are read once here and hold for the whole run.
    DocumentMerge(TDataDoc &dictionary, TMultiDoc &document)
        : fDict(dictionary), fDoc(document), fCaseSensitive(dictionary.fState.CaseSensitive),
          fFileName(fileNameOf(document)), fFileType(DictionaryFileType(document)),
          fNumber(DocumentReferenceNumber(dictionary, document))
    {}

    void Run()
    {
        fDict.AdaValidationPending = true;
        fDict.BumpChangeCount();
        // Must come first: the later shape scans skip shapes without a name, so an unnamed line
        // would get no entry.
        nameUnnamedLines();
        // Must precede the two scans that define entries, since their purge looks up the kinds
        // noted here.
        noteShownKinds();
        scanDiagramObjects();
        scanTableCells();
        // Must come last: an entry whose id is not yet in fMerged loses its records of this
        // document.
        scanEntries();
    }

private:
    // Key for the sets of shown names. Without case sensitivity "Pump" and "PUMP" give the same
    // key.
    std::string keyOf(const std::string &name) const { return fCaseSensitive ? name : upper(name); }

    // Built at the first class box; merging changes no line of the document.
    std::optional<DiagramLineIndex> fLineIndex;

    // Unnamed lines of the types that ask for it (class connections) merge under their automatic
    // names, in the namespace of the node at their second end (else their first), and keep that
    // name.
    void nameUnnamedLines()
    {
        for (TDgmShape *shape : fDoc.ShapeTable()) {
            if (!shape || !MergedUnderAutomaticName(shape->Typ) || !shape->EntryName().empty()
                || !IsValidEntryShapeChecked(*shape))
                continue;
            const std::string name = fDoc.AutomaticLineEntryName(*shape);
            // Without an automatic name the line stays unnamed, and the later scans pass over it.
            if (name.empty())
                continue;
            shape->SetEntryName(name);
        }
    }

    std::string objectName(const TDgmShape &shape) const
    {
        // Cuts a name to 201 bytes. The noted kinds, the entry definition and the purge all take
        // the name from here, so a long name is cut alike in each and still matches.
        std::string name = shape.EntryName();
        if (name.size() > kMaxObjectName)
            name.resize(kMaxObjectName);
        return name;
    }

    // Which kinds the document shows under each name (what purging keeps).
    void noteShownKinds()
    {
        for (TDgmShape *shape : fDoc.ShapeTable()) {
            if (!shape || !IsValidEntryShapeChecked(*shape) || shape->EntryName().empty())
                continue;
            const std::int16_t type = shape->GetDictionaryType();
            // Kinds of the Own sort are remembered by exact type, those of the Class sort by name
            // alone, so that a change from one class kind to another does not count as a
            // disappearance. Shapes of other sorts leave no note.
            const PurgeKeeps kind = PurgeKeepsType(type);
            if (kind == PurgeKeeps::Own)
                fShownTypes[keyOf(objectName(*shape))].insert(type);
            else if (kind == PurgeKeeps::Class)
                fShownClasses.insert(keyOf(objectName(*shape)));
        }
        // Flow cells count as shown flows too. Without them a flow that appears only in a table
        // would look gone to the purge.
        for (const auto &[table, cells] : tableCells())
            for (const StateTableNames::TableCellFacts &cell : cells)
                if (cell.NamesEntry && cell.EntryType == kFlowType && !cell.EntryName.empty())
                    fShownTypes[upper(cell.EntryName)].insert(kFlowType);
    }

    // Reads the state tables at the first call and hands out the same list afterwards; both
    // noteShownKinds and scanTableCells use it.
    std::vector<std::pair<std::string, std::vector<StateTableNames::TableCellFacts>>> &tableCells()
    {
        if (fTablesRead)
            return fTables;
        // Set before the file type test, so that a document without tables is also settled after
        // one call.
        fTablesRead = true;
        if (fDoc.itsFileType != "MSTD")
            return fTables;
        if (StateTableNames *tables = fDoc.StateTables())
            for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
                if (tables->StateTableUsed(t))
                    fTables.emplace_back(tables->StateTableName(t), tables->StateTableCells(t));
        return fTables;
    }

    // Defines or finds the entry and returns its id, or 0 when the dictionary holds no entry under
    // the id that came back. Callers must test for 0 before using it.
    std::int32_t define(const std::string &name, std::int16_t type, const std::string &target)
    {
        // Cleared first, so that a read-only code seen below comes from this call and not from an
        // earlier one.
        LastError = 0;
        std::int32_t id = 0;
        fDict.DefineObjectEntry(name, type, target, fFileName, id, false);
        if (LastError == kReadOnlyDocument)
            fReadOnly = true;
        return fDict.EntryAt(id) ? id : 0;
    }

    void scanDiagramObjects()
    {
        for (TDgmShape *shape : fDoc.ShapeTable()) {
            if (!shape || !IsValidEntryShapeChecked(*shape))
                continue;
            const std::string name = objectName(*shape);
            if (name.empty())
                continue;
            const std::int16_t type = ExpectedEntryType(*shape, fFileType);
            // The title of the diagram the shape lies on becomes the target text of the reference;
            // scanEntries later looks objects up by that same text.
            const std::string target = DiagramTitleOf(fDoc, shape->fMyLevel);
            const std::int32_t id = define(name, type, target);
            if (id != 0) {
                // Tested before the id is inserted, so an entry is purged at most once in a run,
                // when it is first met. Further shapes with the same name only add their
                // references.
                if (!fMerged.count(id) && ReferenceTypeCarriesValue(type))
                    purgeOtherUnusedRefs(id, keyOf(name));
                fMerged.insert(id);
            }
            // Does not depend on the shape's own id: the operations get their entries even when
            // the shape's entry could not be defined.
            if (HasOperationEntries(shape->Typ))
                mergeOperations(*shape, target);
            if (id != 0)
                mergeDetails(*shape, type, id);
        }
    }

    void mergeOperations(const TDgmShape &shape, const std::string &target)
    {
        // Each operation is an entry of its own, with the same diagram as target. Its id goes into
        // fMerged, or scanEntries would drop the record just made.
        for (const std::string &name : OperationEntryNames(shape))
            if (const std::int32_t id = define(name, kOperationType, target))
                fMerged.insert(id);
    }

    // Copies what the shape shows beyond its name into the entry's details. The three branches
    // exclude one another, so an association, a causal event and a class-like object each get
    // their own treatment and other types get none.
    void mergeDetails(TDgmShape &shape, std::int16_t type, std::int32_t id)
    {
        TDDEntry *entry = fDict.EntryAt(id);
        if (!entry)
            return;
        if (type == kAssociationType && fDoc.itsFileType == "CLAS" && fDoc.Method == kUMLMethod
            && CurrentLanguage == kAdaLanguage) {
            StoreAssociationDetails(fDict, fDoc, shape, *entry);
        } else if (type == kCausalEventType && fDoc.Method == kCausalLoopMethod) {
            // Only the exact action name "Control" writes the field; for other names, or a shape
            // that is not a TTransition, the field keeps its value.
            const auto *link = dynamic_cast<const TTransition *>(&shape);
            if (link && link->ActionName() == "Control")
                SetEntryDetailValue(fDict, id, kGenerateField, "control");
        } else if (IsClassLikeType(type)) {
            // One line index for the whole run: each box then costs its own lines, not every shape.
            if (!fLineIndex)
                fLineIndex.emplace(fDoc);
            MergeObjectNames(fDict, fDoc, shape, *entry, &*fLineIndex);
            if (CurrentLanguage == kAdaLanguage)
                MergeClassShapeDetails(fDict, fDoc, shape, *entry);
            if (const auto *box = dynamic_cast<const TEntity *>(&shape)) {
                std::string term;
                // A property without a message number leaves the term empty, and the field is
                // still written, so the entry does not go on showing the term of an earlier merge.
                if (const MessageNumber number = PropertyTermNumber(box->fClassProperty))
                    GetMessageText(number, term);
                SetEntryDetailValue(fDict, id, kPropertyField, term);
            }
        }
    }

    // Does for table cells what scanDiagramObjects does for shapes, with the table's name in place
    // of the diagram title as the reference target.
    void scanTableCells()
    {
        for (const auto &[table, cells] : tableCells())
            for (const StateTableNames::TableCellFacts &cell : cells) {
                if (!cell.NamesEntry || cell.EntryName.empty())
                    continue;
                const std::int32_t id = define(cell.EntryName, cell.EntryType, table);
                if (id == 0)
                    continue;
                // Only flow cells purge, matching noteShownKinds, which records no other cell
                // types as shown.
                if (!fMerged.count(id) && cell.EntryType == kFlowType)
                    purgeOtherUnusedRefs(id, upper(cell.EntryName));
                fMerged.insert(id);
            }
    }

    // Replaces the whole list instead of editing it; record i of the vector goes to position i +
    // 1, as the list counts from 1. No records gives an empty block. The entry is then reported as
    // changed, so call this only when something differs.
    void replaceReferences(TDDEntry &entry, const std::vector<entryrefs::EntryReference> &records)
    {
        entry.References = records.empty() ? TypedBlock()
                                           : entryrefs::NewList(static_cast<std::int64_t>(records.size()), true);
        for (std::size_t i = 0; i < records.size(); ++i)
            entryrefs::SetEntryReference(entry.References, static_cast<std::int64_t>(i + 1), records[i]);
        fDict.NoteEntryChangedForTeam(entry.ID);
        fDict.MarkEntryChanged(entry.ID);
    }

    // Drops the entry's records of this document whose kind the document no longer shows under
    // the name: the object was renamed, or changed its kind.
    void purgeOtherUnusedRefs(std::int32_t id, const std::string &key)
    {
        TDDEntry *entry = fDict.EntryAt(id);
        if (!entry)
            return;
        const auto shown = fShownTypes.find(key);
        // Class-like records are judged by name alone, so one set lookup serves them all.
        const bool classShown = fShownClasses.count(key) != 0;
        std::vector<entryrefs::EntryReference> kept;
        bool dropped = false;
        const std::int64_t count = entryrefs::Count(entry->References, true);
        for (std::int64_t i = 1; i <= count; ++i) {
            const entryrefs::EntryReference record = entryrefs::GetEntryReference(entry->References, i);
            // Records of other documents are kept untouched; only those carrying this document's
            // number are examined.
            bool keep = record.ReferenceID != fNumber;
            if (!keep) {
                const PurgeKeeps kind = PurgeKeepsType(record.ObjectType);
                // If the document shows the name only as type 12, a record of type 12 stays, while
                // one of another Own type goes unless the class test below keeps it.
                if (kind == PurgeKeeps::Own)
                    keep = shown != fShownTypes.end() && shown->second.count(record.ObjectType) != 0;
                // A second chance for class-like records: they stay while any class shape has this
                // name. A record that passes neither test is dropped.
                if (!keep && (IsClassLikeType(record.ObjectType) || kind == PurgeKeeps::Class))
                    keep = classShown;
            }
            if (keep)
                kept.push_back(record);
            else
                dropped = true;
        }
        // An unchanged list is not written back, so the entry is not marked as changed for
        // nothing.
        if (dropped)
            replaceReferences(*entry, kept);
    }

    // Drops the records of this document that no object answers; an entry keeps each kind it
    // loses that way through a record of document 0.
    void scanEntries()
    {
        // Built once for the document, then asked for each record of the merged entries.
        const DocumentObjectIndex objects(fDoc, fDict);
        // Ids run from 1 to MaxID and may have gaps, for which EntryAt gives null.
        for (std::int32_t id = 1; id <= fDict.MaxID(); ++id) {
            TDDEntry *entry = fDict.EntryAt(id);
            if (!entry)
                continue;
            const std::int64_t count = entryrefs::Count(entry->References, true);
            if (count == 0)
                continue;
            const bool merged = fMerged.count(id) != 0;
            std::vector<entryrefs::EntryReference> kept;
            bool dropped = false;
            for (std::int64_t i = 1; i <= count; ++i) {
                const entryrefs::EntryReference record = entryrefs::GetEntryReference(entry->References, i);
                // A record of this document stays only if its entry was merged in this run and an
                // object still answers its target, name and type. Both are needed: a merged entry
                // may still hold a record for a diagram where the object no longer appears.
                if (record.ReferenceID != fNumber
                    || (merged && objects.HasReferencedObject(record.TargetString, entry->Name, record.ObjectType)))
                    kept.push_back(record);
                else
                    dropped = true;
            }
            if (!dropped)
                continue;
            // Taken before the list is replaced. It joins the stored type with the kinds of the
            // references, so a kind known from either side is preserved.
            const std::uint32_t before = static_cast<std::uint32_t>(entry->Type) | typeOfList(entry->References);
            // A trial list, built only to learn which kinds the surviving records still give.
            TypedBlock remaining = entryrefs::NewList(static_cast<std::int64_t>(kept.size()), true);
            for (std::size_t i = 0; i < kept.size(); ++i)
                entryrefs::SetEntryReference(remaining, static_cast<std::int64_t>(i + 1), kept[i]);
            const std::uint32_t after = typeOfList(remaining);
            // Adds a record of document 0 for each kind bit that was lost. With before = 5 and
            // after = 1, bit 2 is missing, and kKindObjectTypes[2] gives a record of type 14.
            // Position in the table is the bit number, so its order must not change.
            for (std::size_t bit = 0; bit < kKindObjectTypes.size(); ++bit)
                if ((before & (1u << bit)) && !(after & (1u << bit)))
                    kept.push_back({0, kKindObjectTypes[bit], {}});
            replaceReferences(*entry, kept);
        }
    }

    TDataDoc &fDict;
    TMultiDoc &fDoc;
    bool fCaseSensitive;
    std::string fFileName;
    std::string fFileType;
    // The number that this document's records carry as ReferenceID.
    std::int16_t fNumber;
    // Ids of entries defined by this run. It guards against a second purge and tells scanEntries
    // which entries may keep records of this document.
    std::unordered_set<std::int32_t> fMerged;
    // Types of the Own sort by name key, and flow cells; read only by the purge.
    std::unordered_map<std::string, std::set<std::int16_t>> fShownTypes;
    std::unordered_set<std::string> fShownClasses;
    std::vector<std::pair<std::string, std::vector<StateTableNames::TableCellFacts>>> fTables;
    bool fTablesRead = false;

public:
    // Read by DoMerge after Run: true once any definition was refused because the dictionary is
    // read-only.
    bool fReadOnly = false;
};

// Open dictionaries other than this one that list the document as well.
int associatedDictionaries(const TMultiDoc &document)
{
    if (!App)
        return 0;
    int count = 0;
    std::int16_t cursor = 0;
    TDocument *open = nullptr;
    while (App->ForAllDocumentsDo(cursor, open))
        if (const auto *dictionary = dynamic_cast<const TDataDoc *>(open))
            if (dictionary->ReferencesDocument(document))
                ++count;
    return count;
}

// Fills the answer with the user's choice and returns false on Cancel. On entry answer.all decides
// which button starts out chosen.
bool askScope(const std::vector<std::string> &fileNames, std::size_t started, MergeScopeAnswer &answer)
{
    // A set asker replaces the dialog altogether, and its result is returned as it is.
    if (scopeAsker())
        return scopeAsker()(fileNames, started, answer);
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("TMergeScopeDlg"));
    dialog.setWindowTitle(QStringLiteral("Merge Documents To Dictionary"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *all = MakeNamedControl<QRadioButton>("AllDocumentsBtn", QStringLiteral("All Diagram Documents"));
    auto *selected = MakeNamedControl<QRadioButton>("SelectedDocumentsBtn", QStringLiteral("Selected Documents"));
    auto *group = new QButtonGroup(&dialog);
    group->addButton(all);
    group->addButton(selected);
    layout->addWidget(all);
    layout->addWidget(selected);
    auto *note = new QLabel(
        QStringLiteral("The open diagram documents linked to the active dictionary are listed below."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("CheckListBox"));
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        auto *item = new QListWidgetItem(platform::fromCp1252(fileNames[i]), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the document the command was started from begins checked. An index equal to the
        // number of names checks none.
        item->setCheckState(i == started ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    AddOkCancelButtons(&dialog, layout);
    // The list can be used only while Selected Documents is chosen.
    const auto enableList = [&] { list->setEnabled(selected->isChecked()); };
    QObject::connect(all, &QRadioButton::toggled, &dialog, enableList);
    QObject::connect(selected, &QRadioButton::toggled, &dialog, enableList);
    (answer.all ? all : selected)->setChecked(true);
    enableList();
    // Cancel leaves the answer as the caller passed it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answer.all = all->isChecked();
    // Rows were added in the order of fileNames, so row i answers for candidate i. The checks are
    // reported even with All chosen; the caller looks at answer.all first.
    answer.checked.assign(fileNames.size(), false);
    for (int i = 0; i < list->count(); ++i)
        answer.checked[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
    return true;
}

} // namespace

MergeScopeAsker SetMergeScopeAsker(MergeScopeAsker asker)
{
    // Hands back the previous asker, so that a caller can put it back afterwards.
    return std::exchange(scopeAsker(), std::move(asker));
}

std::vector<TMultiDoc *> MergeCandidates(TDataDoc &dictionary, TMultiDoc &started)
{
    std::vector<TMultiDoc *> documents;
    if (App) {
        std::int16_t cursor = 0;
        TDocument *open = nullptr;
        while (App->ForAllDocumentsDo(cursor, open))
            if (auto *diagram = dynamic_cast<TMultiDoc *>(open); diagram && IsDiagramDocument(open))
                if (dictionary.ReferencesDocument(*diagram))
                    documents.push_back(diagram);
    }
    // The started document may be missing from the walk, for instance when there is no
    // application. It is then put first, but only if the dictionary lists it, so the result can be
    // empty.
    if (std::find(documents.begin(), documents.end(), &started) == documents.end()
        && dictionary.ReferencesDocument(started))
        documents.insert(documents.begin(), &started);
    return documents;
}

// Runs the merge alone: entry types are not recalculated, the view is not refreshed and the
// read-only result is not passed on, all of which DoMerge does.
void DoMergeDocument(TDataDoc &dictionary, TMultiDoc &document)
{
    DocumentMerge(dictionary, document).Run();
}

void DoMerge(TDataDoc &dictionary, const std::vector<TMultiDoc *> &documents, bool reportCompletion)
{
    // The pending edit is stored and the form cleared before any entry changes, so that the form
    // does not hold data from before the merge.
    dictionary.SavePendingEntryEdit();
    ClearEntryForm(dictionary);
    bool readOnly = false;
    for (TMultiDoc *document : documents) {
        if (!document)
            continue;
        // A fresh object for each document, since the merged ids, shown kinds and reference number
        // belong to one document only.
        DocumentMerge merge(dictionary, *document);
        merge.Run();
        readOnly = readOnly || merge.fReadOnly;
    }
    // Set after the loop because each definition clears LastError. A refusal in any document wins
    // over the completion message; without either the code is 0.
    LastError = readOnly ? kReadOnlyDocument : reportCompletion ? kMergeCompleted : 0;
    // Types are worked out once all documents are done, since each of them may add or drop
    // references of the same entry.
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id)
        if (TDDEntry *entry = dictionary.EntryAt(id)) {
            // An entry without references keeps the type it was given.
            if (entryrefs::Count(entry->References, true) > 0)
                entry->Type = static_cast<std::int32_t>(typeOfList(entry->References));
            dictionary.UpdateEntryVisibility(id);
        }
    if (TDictView *view = dictionary.DictView()) {
        view->UpdateScrollRange();
        view->ForceRedraw();
    }
}

bool RunMerge(TDDTextCom &command)
{
    auto *dictionary = dynamic_cast<TDataDoc *>(command.fDictDoc);
    TMultiDoc *started = command.fDgmDoc;
    if (!dictionary || !started)
        return false;
    // A dictionary opened read-only takes no entries: it is refused before anything is asked or
    // counted, so that it holds no change to be asked about later.
    if (dictionary->fReadOnly) {
        LastError = kReadOnlyDocument;
        return false;
    }
    // The count takes in the target dictionary as well when it lists the document, so 2 is the
    // first count that means another one is involved.
    if (associatedDictionaries(*started) >= 2
        && !AskYesNoText("Multiple Associated Dictionaries",
                         "\r\rThere are two or more open dictionary documents associated with this diagram document.  "
                         "The Merge command will only affect the topmost dictionary document and may result in entry "
                         "duplication.  Continue?"))
        return false;
    const std::vector<TMultiDoc *> candidates = MergeCandidates(*dictionary, *started);
    std::vector<TMultiDoc *> chosen;
    if (dictionary->fState.MergeDialogs) {
        std::vector<std::string> names;
        // Starts one past the last index, which means not among the candidates; askScope then
        // checks no row.
        std::size_t startedAt = candidates.size();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            names.push_back(fileNameOf(*candidates[i]));
            if (candidates[i] == started)
                startedAt = i;
        }
        MergeScopeAnswer answer;
        answer.all = dictionary->fState.MergeAllDocuments;
        if (!askScope(names, startedAt, answer))
            return false;
        // The choice is remembered in the dictionary, which counts as a change only when it
        // differs from the stored one.
        if (answer.all != dictionary->fState.MergeAllDocuments) {
            dictionary->fState.MergeAllDocuments = answer.all;
            dictionary->BumpChangeCount();
        }
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (answer.all || (i < answer.checked.size() && answer.checked[i]))
                chosen.push_back(candidates[i]);
    } else if (dictionary->fState.MergeAllDocuments) {
        chosen = candidates;
    } else if (dictionary->ReferencesDocument(*started)) {
        // Without dialogs and without the all-documents setting, only the started document is
        // merged, and only if the dictionary lists it.
        chosen.push_back(started);
    }
    // An empty choice still goes through DoMerge, which works out types and visibility again. The
    // completion message is asked for only when dialogs are on.
    DoMerge(*dictionary, chosen, dictionary->fState.MergeDialogs);
    // Merge shows no text; the completion (or the refusal) is its message.
    return false;
}
