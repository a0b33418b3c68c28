/*
 * Builds a class diagram from class entries and associations in the dictionary. Doit runs a dialog
 * that lists packages, ApplySelection changes the ticks when one of its selection actions is used,
 * and GenerateModel draws a box for each picked class before it joins them with their
 * associations. fClassOfLine links the two halves: its element i is the class entry behind row i
 * of the list, so FillDialog has to run before the ticks are read. GenerateModel itself needs only
 * class names and a title, not the dialog.
 */
#include "classmodel/generation/TModelFromAda.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/ClassModelDialogs.h"
#include "classmodel/generation/GeneratedLayout.h"
#include "classmodel/generation/GeneratedShapes.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QCheckBox>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace {

// The text of this detail selects the box's class type in GenerateModel.
constexpr int kAdaClassKindField = 49;
// A bit within an entry's type, so it is tested with a mask rather than by comparing the whole
// value.
constexpr std::uint32_t kAssociationKind = 0x4;

// One association as its entry's details describe it; the digits 1 and 2 tell its two ends apart.
// Associations fills it by position, so the order of the fields must match the order of the values
// there.
struct AdaAssociation {
    std::string name, object1, object2, relation1, relation2, export1, export2;
};

// Gathers the identifiers first and reads the details afterwards, so that no entry is parsed while
// the walk is under way. GetDetailValue takes no entry and answers for the one parsed last, which
// is why each parse is followed at once by all of its reads.
std::vector<AdaAssociation> Associations(TDataDoc &dd)
{
    std::vector<AdaAssociation> out;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    std::vector<std::int32_t> ids;
    while (dd.BinaryEach(walk, dd.fState.StartID, entry))
        if ((static_cast<std::uint32_t>(entry->Type) & kAssociationKind) != 0)
            ids.push_back(entry->ID);
    for (std::int32_t id : ids) {
        ParseEntryDetails(dd, id);
        out.push_back({dd.EntryNameByID(id), dd.GetDetailValue(detailfield::Object1),
                       dd.GetDetailValue(detailfield::Object2), dd.GetDetailValue(detailfield::Relation1),
                       dd.GetDetailValue(detailfield::Relation2), dd.GetDetailValue(detailfield::Export1),
                       dd.GetDetailValue(detailfield::Export2)});
    }
    return out;
}

} // namespace

// Gives the line-end code for a relation text. The comparison is exact, and any other text, an
// empty one included, gives the plain result 1. `dashed` is written on every call, so the caller
// need not reset it.
std::int16_t AdaRelationHead(const std::string &relation, bool &dashed)
{
    dashed = false;
    if (relation == "Generalization")
        return 23;
    if (relation == "Aggregation-Value")
        return 24;
    if (relation == "Aggregation-Reference")
        return 11;
    if (relation == "Dependency") {
        dashed = true;
        return 25;
    }
    return 1;
}

// Matches the exact text: "Private" gives 3, while "private" or an empty text gives 0.
std::int16_t AdaExportControl(const std::string &text)
{
    if (text == "Public")
        return 1;
    if (text == "Protected")
        return 2;
    if (text == "Private")
        return 3;
    if (text == "Implementation")
        return 4;
    return 0;
}

TModelFromAda::TModelFromAda(TERDView &view) : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    if (App)
        App->CommitLastCommand();
    // The run keeps no record of the diagram and shapes it adds, so it cannot take them back.
    fCanUndo = false;
}

void TModelFromAda::FillDialog(TClassModelForAdaDlg &dialog)
{
    BusyCursor busy;
    TDataDoc &dd = *fDataDoc;
    const DDDefaultsRec &settings = dd.fDefaults;
    // The track bar counts in tens and stops at 10: a setting of 47 shows as 4, and one of 250
    // shows as 10.
    dialog.WhitespaceTrackBar->setValue(std::clamp<int>(settings.DiagramWhitespace / 10, 0, 10));
    dialog.SuppressClassCheckBox->setChecked(settings.SuppressClass);
    dialog.SuppressionLimitSpinEdit->setValue(settings.SuppressionLimit);
    const bool caseSensitive = dd.fState.CaseSensitive;

    // Class-like entries in name order with their package names.
    std::vector<std::pair<std::string, std::string>> lines; // package, class
    // Holds the class met first for each package, since emplace leaves an existing key alone.
    std::map<std::string, std::string> firstClass;          // package key -> class
    std::vector<std::int32_t> ids;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (dd.BinaryEach(walk, dd.fState.StartID, entry))
        if ((static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) != 0)
            ids.push_back(entry->ID);
    for (std::int32_t id : ids) {
        // The alias detail serves as the package name here, and a class without one is not
        // offered.
        const std::string package = GetEntryDetailValue(dd, id, detailfield::Alias);
        if (package.empty())
            continue;
        const std::string name = dd.EntryNameByID(id);
        lines.emplace_back(package, name);
        firstClass.emplace(MakeEntryKey(package, caseSensitive), name);
    }
    // Compares by entry key, so upper and lower case count only if the dictionary is
    // case-sensitive. The stable sort keeps classes of the same package in the order of the walk.
    std::stable_sort(lines.begin(), lines.end(), [&](const auto &a, const auto &b) {
        return MakeEntryKey(a.first, caseSensitive) < MakeEntryKey(b.first, caseSensitive);
    });
    dialog.PackageCheckListBox->clear();
    fClassOfLine.clear();
    for (const auto &[package, name] : lines) {
        AddCheckItem(*dialog.PackageCheckListBox, package);
        // One element is added for each row, which keeps row numbers and class names in step. Rows
        // of the same package stand for the same class, the first one found.
        fClassOfLine.push_back(firstClass[MakeEntryKey(package, caseSensitive)]);
    }
    dialog.NamespaceComboBox->clear();
    for (const std::string &name : SortedNamespaceNames(dd, 1))
        dialog.NamespaceComboBox->addItem(platform::fromCp1252(name));
    dialog.Timer1Timer();
}

// Carries out one selection action while the dialog is open. Selecting by namespace or by
// association only adds ticks, whereas the other actions set each row they visit on or off. An
// unknown action changes nothing.
void TModelFromAda::ApplySelection(TClassModelForAdaDlg &dialog, int result)
{
    TDataDoc &dd = *fDataDoc;
    QListWidget &list = *dialog.PackageCheckListBox;
    // The smaller of the two counts bounds the loops, so a row without a class behind it is never
    // used as an index.
    const int rows = std::min<int>(list.count(), static_cast<int>(fClassOfLine.size()));
    auto classOf = [&](int row) { return fClassOfLine[static_cast<std::size_t>(row)]; };
    switch (result) {
    case TClassModelForAdaDlg::kSelectInNamespace: {
        // The namespace is taken from the class entry's name, not from the package shown in the
        // row: "ns:Order" is ticked for "ns".
        const std::string chosen = ComboText(*dialog.NamespaceComboBox);
        for (int row = 0; row < rows; ++row)
            if (SameName(NamespacePrefix(classOf(row)), chosen, fERDDoc.CaseSensitive))
                SetItemChecked(list, row, true);
        break;
    }
    case TClassModelForAdaDlg::kSelectAssociated:
        SelectAssociatedPackages(dialog);
        break;
    case TClassModelForAdaDlg::kSelectAll:
    case TClassModelForAdaDlg::kDeselectAll:
        // No class is looked up here, so all rows of the list are covered.
        for (int row = 0; row < list.count(); ++row)
            SetItemChecked(list, row, result == TClassModelForAdaDlg::kSelectAll);
        break;
    case TClassModelForAdaDlg::kSelectUnused:
        // Rows whose class already has a shape lose their tick, even if the user had set it.
        for (int row = 0; row < rows; ++row)
            SetItemChecked(list, row, fERDDoc.FindDocumentShapeByEntryName(classOf(row)) == nullptr);
        break;
    case TClassModelForAdaDlg::kSelectNonExternal:
        for (int row = 0; row < rows; ++row) {
            const std::string property = GetEntryDetailValue(dd, dd.FindEntryID(classOf(row)), detailfield::Property);
            // Only the exact text "External" clears the tick; a class with no such detail value is
            // ticked.
            SetItemChecked(list, row, property != "External");
        }
        break;
    default:
        break;
    }
}

// Goes one step along the associations, in both directions. The wanted classes are collected
// before any tick is set, so new ticks do not spread further in the same run. With A ticked and
// associations A-B and B-C, the first use adds B and the second adds C.
void TModelFromAda::SelectAssociatedPackages(TClassModelForAdaDlg &dialog)
{
    BusyCursor busy;
    TDataDoc &dd = *fDataDoc;
    QListWidget &list = *dialog.PackageCheckListBox;
    const int rows = std::min<int>(list.count(), static_cast<int>(fClassOfLine.size()));
    const bool caseSensitive = dd.fState.CaseSensitive;
    const std::vector<AdaAssociation> associations = Associations(dd);
    std::unordered_set<std::string> wanted;
    for (int row = 0; row < rows; ++row) {
        if (!ItemChecked(list, row))
            continue;
        const std::string c = fClassOfLine[static_cast<std::size_t>(row)];
        for (const AdaAssociation &a : associations) {
            if (SameName(a.object1, c, caseSensitive))
                wanted.insert(MakeEntryKey(a.object2, caseSensitive));
            if (SameName(a.object2, c, caseSensitive))
                wanted.insert(MakeEntryKey(a.object1, caseSensitive));
        }
    }
    // Rows that are not wanted are left as they were, so earlier ticks remain.
    for (int row = 0; row < rows; ++row)
        if (wanted.count(MakeEntryKey(fClassOfLine[static_cast<std::size_t>(row)], caseSensitive)) != 0)
            SetItemChecked(list, row, true);
}

void TModelFromAda::Doit()
{
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Class Model For Ada");
        return;
    }
    TDataDoc &dd = *fDataDoc;
    TClassModelForAdaDlg dialog;
    SetUpCreatedDialog(&dialog);
    FillDialog(dialog);
    // The callback serves the selection actions while the dialog runs; a false result ends the
    // command before a diagram is added.
    if (!RunGeneratorDialog(dd, dialog, [&](int action) { ApplySelection(dialog, action); }))
        return;
    // The text is converted before it is cut, so the limit counts characters of the code page in
    // which the document keeps its names.
    const std::string title = CutText(platform::toCp1252(dialog.DiagramEdit->text()), kTitleChars);
    std::vector<std::string> picked;
    const int rows = std::min<int>(dialog.PackageCheckListBox->count(), static_cast<int>(fClassOfLine.size()));
    for (int row = 0; row < rows; ++row)
        if (ItemChecked(*dialog.PackageCheckListBox, row))
            picked.push_back(fClassOfLine[static_cast<std::size_t>(row)]);

    TERDDoc &doc = fERDDoc;
    doc.ListedInDictionary = true;
    const bool keptAutoSize = doc.Rec.AutoSizeEntities;
    // Boxes are generated with automatic sizing on. The user's setting comes back afterwards
    // whether or not GenerateModel succeeded, as its result is not looked at here.
    doc.Rec.AutoSizeEntities = true;
    {
        BusyCursor busy;
        GenerateModel(picked, title);
    }
    doc.Rec.AutoSizeEntities = keptAutoSize;
    fERDView.ShowCurrentDiagramInContents();
}

// Returns false only when no diagram was made, that is, when no page layout is found or the
// diagram cannot be added. A diagram that could not take all the boxes still counts as success.
bool TModelFromAda::GenerateModel(const std::vector<std::string> &picked, const std::string &title)
{
    TERDDoc &doc = fERDDoc;
    TERDView &view = fERDView;
    TDataDoc &dd = *fDataDoc;
    const std::int16_t across = PagesAcross(doc, static_cast<int>(picked.size()), kTooManyObjects);
    if (across == 0)
        return false;
    const std::string name = title.empty() ? UntitledDiagramName(doc) : title;
    // Cleared first so that an older error is not taken for a failure of AddDiagram.
    LastError = 0;
    const std::int16_t diagram = doc.AddDiagram(0, name, 0);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        return false;
    }
    view.DeselectAll();
    doc.SetCurrentLevel(diagram);
    if (DgmRec *record = doc.UsedDiagram(diagram))
        record->DiagramTitle = name;
    doc.StuffTitle();

    RowCursor cursor(doc.PageWide, across);
    for (const std::string &c : picked) {
        // The same class can be picked through several rows of one package, and it gets a single
        // box.
        if (doc.FindShapeByEntryName(c))
            continue;
        const std::int32_t id = dd.FindEntryID(c);
        std::unique_ptr<TDgmShape> made = view.CreateShape(kEntityType);
        auto *box = dynamic_cast<TEntity *>(made.get());
        // A name that has no dictionary entry is passed over, and the unused shape is freed with
        // `made`.
        if (!box || id == 0)
            continue;
        doc.SetDefaultColors(*box);
        box->SetEntryName(c);
        // The GetDetailValue calls below read what this parse loaded.
        ParseEntryDetails(dd, id);
        const std::string package = dd.GetDetailValue(detailfield::Alias);
        const std::string kind = dd.GetDetailValue(kAdaClassKindField);
        box->fClassProperty = ClassPropertyCode(dd.GetDetailValue(detailfield::Property));
        box->SetClassSpace(package);
        box->SetDisplayName(package);
        box->CalcCenter();
        const SPoint at = cursor.Position();
        // Move takes a distance, not a target: a box centred at (100, 50) that belongs at (300,
        // 200) is moved by (200, 150). The centre therefore has to be calculated first.
        box->Move(SPoint{static_cast<std::int16_t>(at.X - box->fPos.X), static_cast<std::int16_t>(at.Y - box->fPos.Y)});
        if (kind == "Interface") {
            box->SetStereoType("interface");
            box->fClassType = kInterfaceClass;
        } else if (kind == "Utility") {
            box->fClassType = kUtilityClass;
        } else if (kind == "Actual Parameterized" || kind == "Formal Parameterized") {
            // Both parameterized kinds share one class type and differ only in the formal flag set
            // below.
            box->fClassType = kParameterizedClass;
            box->fClassFormalParameter = kind == "Formal Parameterized";
        } else {
            box->fClassType = kSimpleClass;
        }
        // Tells a missing section from an empty one; the parameters are set only when the section
        // exists.
        bool found = false;
        const std::string parameters = GetEntrySection(dd, id, "GenericParametersCode", found);
        if (found)
            box->SetClassParameters(GenericParameterText(parameters));
        // The cursor moves on only after a box has been made, so skipped classes leave no gaps in
        // the rows.
        cursor.Advance();
        if (!doc.AddShapeToDiagram(made, true)) {
            LastError = 0;
            // The boxes added so far stay, and the associations between them are still drawn
            // below.
            break;
        }
    }

    const bool caseSensitive = dd.fState.CaseSensitive;
    std::unordered_set<std::string> pickedKeys;
    for (const std::string &c : picked)
        pickedKeys.insert(MakeEntryKey(c, caseSensitive));
    // Runs after the boxes are in place, because AddAssociation looks for its ends among the
    // shapes. Both ends must have been picked, so an association never brings in a further class.
    for (const AdaAssociation &a : Associations(dd))
        if (pickedKeys.count(MakeEntryKey(a.object1, caseSensitive)) != 0
            && pickedKeys.count(MakeEntryKey(a.object2, caseSensitive)) != 0)
            AddAssociation(a.name, a.object1, a.object2, a.relation1, a.relation2, a.export1, a.export2);

    // The boxes are sized before they are arranged, because the spacing on the grid depends on how
    // large they are.
    SizeGeneratedClasses(*this, dd.fDefaults.SuppressClass, dd.fDefaults.SuppressionLimit, true);
    ArrangeOnGrid(*this, across, dd.fDefaults.DiagramWhitespace);
    view.ForceRedraw();
    if (!doc.Smoothing) {
        doc.CleanUpDiagram(false);
        doc.CleanUpDiagram(false);
    }
    LastError = 0;
    return true;
}

void TModelFromAda::AddAssociation(const std::string &name, const std::string &object1, const std::string &object2,
                                   const std::string &relation1, const std::string &relation2,
                                   const std::string &export1, const std::string &export2)
{
    TERDDoc &doc = fERDDoc;
    // The ends are the shapes of exactly those entry names; the last one found counts.
    TDgmShape *node1 = nullptr;
    TDgmShape *node2 = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        // Connections carry entry names too, so only entity shapes may serve as ends.
        if (shape->Typ != kEntityType)
            continue;
        const std::string entry = shape->EntryName();
        if (entry == object1)
            node1 = shape;
        // This test is not an alternative to the one above: a class associated with itself matches
        // both, and the line then starts and ends at the same box.
        if (entry == object2)
            node2 = shape;
    }
    // An end can be absent when adding boxes stopped early; the association is then left out.
    if (!node1 || !node2)
        return;
    bool dashed1 = false;
    bool dashed2 = false;
    const std::int16_t head1 = AdaRelationHead(relation1, dashed1);
    const std::int16_t head2 = AdaRelationHead(relation2, dashed2);
    // A line has a single style, so a dependency at either end makes all of it dashed.
    // "Dependency" with an empty second relation gives heads 25 and 1 on a dashed line.
    TConnection *line = AddGeneratedConnection(fERDView, *node1, *node2, head1, head2,
                                               dashed1 || dashed2 ? kStyleDash : kStylePlain);
    if (!line)
        return;
    line->SetEntryName(CutText(name, 200));
    line->fNode1ExportControl = AdaExportControl(export1);
    line->fNode2ExportControl = AdaExportControl(export2);
}
