/*
 * Turns the entries of the current dictionary into an entity diagram in three stages. FillDialog
 * lists entities and views as check items and gathers the relationship names in fRelationships;
 * ApplySelection changes the checks each time a selection button closes the dialog; Generate draws
 * a box for each chosen item and a line for each relationship whose two ends are on the diagram.
 * The item text is the only link between list and diagram, so EntityNameOfItem has to undo what
 * DataModelItemText composes. FillDialog must come before the other two, which otherwise find no
 * relationships.
 */
#include "classmodel/generation/TDataModelFromDD.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/generation/TDataModelDlg.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr std::uint32_t kRelationKind = 0x4;
constexpr std::uint32_t kEntityKind = 0x1000;
constexpr std::uint32_t kViewKind = 0x20000000;
constexpr int kPhysicalField = 51;
constexpr int kParentField = 57;
constexpr int kChildField = 58;
constexpr MessageNumber kBadTableReference = 2726;

// An empty filter lets everything through. The test is a plain substring search and respects case,
// so "cust" does not find "CUSTOMER".
bool PassesFilter(const std::string &text, const std::string &filter)
{
    return filter.empty() || text.find(filter) != std::string::npos;
}

struct RelationEnds {
    std::string parent;
    std::string child;
};

} // namespace

// Name CUSTOMER with physical name TCUST gives "CUSTOMER ENTITY(TCUST)", or "CUSTOMER VIEW(TCUST)"
// for a view. The blank after the name is what EntityNameOfItem and the relationship search in
// ApplySelection rely on.
std::string DataModelItemText(const std::string &name, bool view, const std::string &physical)
{
    return name + (view ? " VIEW(" : " ENTITY(") + physical + ")";
}

// "CUSTOMER ENTITY(TCUST)" gives "CUSTOMER". The cut is at the first blank, so the name comes back
// whole only when it has no blank itself; a text without a blank is returned unchanged.
std::string EntityNameOfItem(const std::string &item)
{
    const std::size_t blank = item.find(' ');
    return blank == std::string::npos ? item : item.substr(0, blank);
}

// "ORDERS(CUST_ID)" gives "ORDERS" in both modes. A bare "ORDERS" gives "ORDERS" with wholeWithout
// and an empty string without it, which callers take as an end that names no table.
std::string TableOfRelationEnd(const std::string &value, bool wholeWithout)
{
    const std::size_t open = value.find('(');
    if (open == std::string::npos)
        return wholeWithout ? value : std::string();
    return value.substr(0, open);
}

// The last command is committed before this one starts, and this one cannot be undone. fDataDoc
// may be null here; Doit tests it before anything uses it.
TDataModelFromDD::TDataModelFromDD(TERDView &view) : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    if (App)
        App->CommitLastCommand();
    fCanUndo = false;
}

void TDataModelFromDD::FillDialog(TDataModelDlg &dialog)
{
    BusyCursor busy;
    TDataDoc &dd = *fDataDoc;
    // The slider works in tens from 0 to 10: a stored 45 shows as 4 and is written back as 40 on
    // OK, and a stored 130 shows as 10.
    dialog.WhitespaceTrackBar->setValue(std::clamp<int>(dd.fDefaults.DiagramWhitespace / 10, 0, 10));
    if (dd.NumberOfCodeFolders() != 0) {
        // The "no namespace" item goes in first, so index 0 is a valid fallback when the
        // remembered namespace is no longer among the names.
        dialog.NamespaceComboBox->addItem(QString::fromLatin1(kNoNamespaceItem));
        for (const std::string &name : SortedNamespaceNames(dd, 0))
            dialog.NamespaceComboBox->addItem(platform::fromCp1252(name));
        int index = dialog.NamespaceComboBox->findText(platform::fromCp1252(dd.fDefaults.SQLGenDMShowNamespace),
                                                       Qt::MatchExactly);
        if (index < 0) {
            dd.fDefaults.SQLGenDMShowNamespace = kNoNamespaceItem;
            index = 0;
        }
        dialog.NamespaceComboBox->setCurrentIndex(index);
    } else {
        dd.fDefaults.SQLElementShowNamespace = kNoNamespaceItem;
        dialog.NamespaceComboBox->hide();
        dialog.NamespaceLabel->hide();
        dialog.SelectEntitiesInNamespaceBtn->hide();
    }
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
        if (const DgmRec *record = fERDDoc.UsedDiagram(d))
            dialog.DiagramEdit->addItem(platform::fromCp1252(record->DiagramTitle));
    }
    // Qt selects the first item added to an empty combo box, which would leave the first diagram's
    // title in the field. Confirming that would empty and rebuild that diagram, so the field is
    // cleared.
    dialog.DiagramEdit->setEditText(QString());

    fRelationships.clear();
    std::unordered_set<std::string> prefixes;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (dd.BinaryEach(walk, dd.fState.StartID, entry)) {
        const auto type = static_cast<std::uint32_t>(entry->Type);
        if ((type & (kEntityKind | kViewKind)) != 0) {
            // GetDetailValue takes no entry and reads the details parsed last, so the parse must
            // come directly before it.
            ParseEntryDetails(dd, entry->ID);
            const std::string physical = dd.GetDetailValue(kPhysicalField);
            AddCheckItem(*dialog.EntityCheckListBox,
                         DataModelItemText(entry->Name, (type & kEntityKind) == 0, physical));
            // Each underscore ends one suggested filter: "AB_CD_EF" offers "AB_" and "AB_CD_". The
            // set keeps a prefix shared by many entities from being offered twice.
            for (std::size_t p = entry->Name.find('_'); p != std::string::npos; p = entry->Name.find('_', p + 1)) {
                const std::string prefix = entry->Name.substr(0, p + 1);
                if (prefixes.insert(prefix).second)
                    dialog.ContainsTextCombo->addItem(platform::fromCp1252(prefix));
            }
        }
        if ((type & kRelationKind) != 0)
            fRelationships.push_back(entry->Name);
    }
    // Cleared for the same reason as the title: a prefix left in the field would silently restrict
    // the selection buttons.
    dialog.ContainsTextCombo->setEditText(QString());
    dialog.Timer1Timer();
}

// Works on the list in place and leaves alone the rows the filter rejects. Apart from "Deselect
// All" and "Deselect Used", the actions only add checks, so repeated clicks build up a selection.
void TDataModelFromDD::ApplySelection(TDataModelDlg &dialog, int result)
{
    TDataDoc &dd = *fDataDoc;
    QListWidget &list = *dialog.EntityCheckListBox;
    const std::string filter = ComboText(*dialog.ContainsTextCombo);
    const bool caseSensitive = dd.fState.CaseSensitive;
    auto itemText = [&](int row) { return platform::toCp1252(ItemText(list, row)); };
    // Reads both ends of each relationship afresh from its parsed details, in the order of
    // fRelationships. Only the two selection actions that need the ends pay for this parsing.
    auto relationEnds = [&](bool wholeWithout) {
        std::vector<RelationEnds> ends;
        ends.reserve(fRelationships.size());
        for (const std::string &name : fRelationships) {
            const std::int32_t id = dd.FindEntryID(name);
            ParseEntryDetails(dd, id);
            ends.push_back({TableOfRelationEnd(dd.GetDetailValue(kParentField), wholeWithout),
                            TableOfRelationEnd(dd.GetDetailValue(kChildField), wholeWithout)});
        }
        return ends;
    };

    if (result == TDataModelDlg::kSelectAllResult || result == TDataModelDlg::kDeselectAllResult) {
        for (int row = 0; row < list.count(); ++row) {
            if (PassesFilter(itemText(row), filter))
                SetItemChecked(list, row, result == TDataModelDlg::kSelectAllResult);
        }
        return;
    }
    if (result != TDataModelDlg::kSelectionResult)
        return;
    switch (dialog.Tag) {
    case TDataModelDlg::kSelectAssociated: {
        // A relationship end without a column list counts as a table name here, unlike in
        // Generate, where such an end draws no line.
        const std::vector<RelationEnds> ends = relationEnds(true);
        const bool dependent = dialog.DependentEntitiesCheckBox->isChecked();
        const bool referenced = dialog.ReferencedEntitiesCheckBox->isChecked();
        // The targets are gathered completely before a row is checked, so one click goes one
        // relationship far. With A the parent of B and B of C, and A checked, "Dependent Entities"
        // checks B now and C on the next click.
        std::vector<std::string> targets;
        for (int row = 0; row < list.count(); ++row) {
            if (!ItemChecked(list, row))
                continue;
            const std::string entity = EntityNameOfItem(itemText(row));
            for (const RelationEnds &end : ends) {
                if (dependent && end.parent == entity && !end.child.empty())
                    targets.push_back(end.child);
                if (referenced && end.child == entity && !end.parent.empty())
                    targets.push_back(end.parent);
            }
        }
        for (int row = 0; row < list.count(); ++row) {
            const std::string entity = EntityNameOfItem(itemText(row));
            // Only the entity name is filtered here; the other actions search the whole item text,
            // physical name included.
            if (!PassesFilter(entity, filter))
                continue;
            const bool named = std::any_of(targets.begin(), targets.end(),
                                           [&](const std::string &t) { return SameName(t, entity, caseSensitive); });
            if (named)
                SetItemChecked(list, row, true);
        }
        break;
    }
    case TDataModelDlg::kSelectWithRelationships: {
        std::vector<std::string> texts;
        for (const RelationEnds &end : relationEnds(true)) {
            // The added blank marks the end of the name within the item text: "ORDER " is not
            // found in "ORDERS ENTITY(TORD)". Empty ends are left out, since a lone blank would be
            // found in every item.
            if (!end.parent.empty())
                texts.push_back(end.parent + " ");
            if (!end.child.empty())
                texts.push_back(end.child + " ");
        }
        for (int row = 0; row < list.count(); ++row) {
            const std::string text = itemText(row);
            if (!PassesFilter(text, filter))
                continue;
            for (const std::string &t : texts) {
                if (text.find(t) != std::string::npos) {
                    SetItemChecked(list, row, true);
                    break;
                }
            }
        }
        break;
    }
    case TDataModelDlg::kSelectInNamespace: {
        const std::string chosen = CutText(ComboText(*dialog.NamespaceComboBox), kNamespaceChars);
        dd.fDefaults.SQLElementShowNamespace = chosen;
        const bool none = chosen == kNoNamespaceItem;
        for (int row = 0; row < list.count(); ++row) {
            const std::string text = itemText(row);
            if (!PassesFilter(text, filter))
                continue;
            // The prefix of the entity name: a physical name with a colon says nothing of it.
            const std::string prefix = NamespacePrefix(EntityNameOfItem(text));
            // The "no namespace" choice takes the names without a prefix; another choice takes the
            // names whose prefix equals it by the document's case rule.
            if (none ? prefix.empty() : SameName(prefix, chosen, fERDDoc.CaseSensitive))
                SetItemChecked(list, row, true);
        }
        break;
    }
    case TDataModelDlg::kSelectUnused:
    case TDataModelDlg::kDeselectUsed: {
        const bool select = dialog.Tag == TDataModelDlg::kSelectUnused;
        for (int row = 0; row < list.count(); ++row) {
            const std::string text = itemText(row);
            if (!PassesFilter(text, filter))
                continue;
            // The search covers the whole document, not just the current diagram, so an entity
            // drawn on another diagram counts as used.
            const bool used = fERDDoc.FindDocumentShapeByEntryName(EntityNameOfItem(text)) != nullptr;
            if (select && !used)
                SetItemChecked(list, row, true);
            else if (!select && used)
                SetItemChecked(list, row, false);
        }
        break;
    }
    default:
        break;
    }
}

void TDataModelFromDD::Doit()
{
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Data Model From Dictionary");
        return;
    }
    TDataDoc &dd = *fDataDoc;
    TDataModelDlg dialog;
    SetUpCreatedDialog(&dialog);
    FillDialog(dialog);
    int result = 0;
    // Results other than OK and Cancel are selection actions: they change the checks and the same
    // dialog is shown again with its contents kept.
    for (;;) {
        result = RunModelDialog(dialog);
        if (result == 1 || result == 2)
            break;
        ApplySelection(dialog, result);
    }
    if (result != 1)
        return;
    std::vector<std::string> selected;
    for (int row = 0; row < dialog.EntityCheckListBox->count(); ++row) {
        if (ItemChecked(*dialog.EntityCheckListBox, row))
            selected.push_back(platform::toCp1252(ItemText(*dialog.EntityCheckListBox, row)));
    }
    if (dd.NumberOfCodeFolders() != 0)
        dd.fDefaults.SQLGenDMShowNamespace = CutText(ComboText(*dialog.NamespaceComboBox), kNamespaceChars);
    std::string title = ComboText(*dialog.DiagramEdit);
    // A blank title stands for "main", so an existing diagram of that name is the one rebuilt.
    if (title.empty())
        title = "main";
    dd.fDefaults.DiagramWhitespace = static_cast<std::int16_t>(dialog.WhitespaceTrackBar->value() * 10);
    dd.BumpChangeCount();
    Generate(selected, title);
}

// Expects fRelationships from FillDialog. The page check comes before a diagram is emptied or
// added, so a refusal there leaves the diagrams as they were.
bool TDataModelFromDD::Generate(const std::vector<std::string> &selected, const std::string &title)
{
    TERDDoc &doc = fERDDoc;
    TERDView &view = fERDView;
    TDataDoc &dd = *fDataDoc;
    doc.ListedInDictionary = true;
    const bool keptAutoSize = doc.Rec.AutoSizeEntities;
    doc.Rec.AutoSizeEntities = true;
    // Puts the document's own auto-size setting back on the early returns too.
    struct RestoreAutoSize {
        TERDDoc &doc;
        bool kept;
        ~RestoreAutoSize() { doc.Rec.AutoSizeEntities = kept; }
    } restore{doc, keptAutoSize};
    BusyCursor busy;

    const std::int16_t across = PagesAcross(doc, static_cast<int>(selected.size()));
    if (across == 0)
        return false;

    std::int16_t diagram = 0;
    std::int16_t table = 0;
    doc.FindDiagramOrTableByName(title, diagram, table);
    if (diagram != 0) {
        doc.SetCurrentLevel(diagram);
        // The shapes are collected before the first is removed, so the list is not changed under a
        // running walk.
        std::vector<TDgmShape *> old;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            old.push_back(shape);
        for (TDgmShape *s : old)
            doc.RemoveShape(s);
    } else {
        // Cleared first, because a leftover error would be taken for a failure of AddDiagram.
        LastError = 0;
        diagram = doc.AddDiagram(0, title, 0);
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
            return false;
        }
        doc.SetCurrentLevel(diagram);
    }
    if (DgmRec *record = doc.UsedDiagram(diagram))
        record->DiagramTitle = CutText(title, 200);
    doc.StuffTitle();

    std::int16_t x = kGeneratedFirstX;
    std::int16_t y = kGeneratedFirstY;
    for (const std::string &item : selected) {
        const std::string entity = EntityNameOfItem(item);
        // Two items that reduce to the same entity name give one box.
        if (doc.FindShapeByEntryName(entity))
            continue;
        std::unique_ptr<TDgmShape> shape = view.CreateShape(kEntityType);
        doc.SetDefaultColors(*shape);
        shape->SetEntryName(entity);
        shape->SetDisplayName(StripNamespacePrefix(entity));
        shape->CalcCenter();
        // Move takes a distance, so the current centre, brought up to date by CalcCenter, is
        // subtracted from the wanted place.
        shape->Move(SPoint{static_cast<std::int16_t>(x - shape->fPos.X), static_cast<std::int16_t>(y - shape->fPos.Y)});
        auto *box = static_cast<TEntity *>(shape.get());
        const TDDEntry *e = dd.EntryAt(dd.FindEntryID(entity));
        box->fClassType = e && (static_cast<std::uint32_t>(e->Type) & kViewKind) != 0 ? kViewClass : kSimpleClass;
        // These places are provisional, filled row by row; ArrangeOnGrid sets the final ones. With
        // pages 800 wide and 2 across, a new row starts once the next step would pass 1600.
        x = static_cast<std::int16_t>(x + kGeneratedStepX);
        if (doc.PageWide * across < x + kGeneratedStepX) {
            y = static_cast<std::int16_t>(std::min(32000, y + kGeneratedStepY));
            x = kGeneratedFirstX;
        }
        doc.AddShapeToDiagram(shape, true);
    }

    for (const std::string &name : fRelationships) {
        const std::int32_t id = dd.FindEntryID(name);
        ParseEntryDetails(dd, id);
        const std::string parent = TableOfRelationEnd(dd.GetDetailValue(kParentField), false);
        const std::string child = TableOfRelationEnd(dd.GetDetailValue(kChildField), false);
        TDgmShape *parentShape = parent.empty() ? nullptr : doc.FindShapeByEntryName(parent);
        TDgmShape *childShape = child.empty() ? nullptr : doc.FindShapeByEntryName(child);
        if (parentShape && childShape) {
            AddRelationship(*parentShape, *childShape, name);
        } else if ((!parent.empty() && dd.FindEntryID(parent) == 0) || (!child.empty() && dd.FindEntryID(child) == 0)) {
            std::string text;
            GetMessageText(kBadTableReference, text);
            CustomMessage = text + name;
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
    }

    ArrangeOnGrid(*this, across, dd.fDefaults.DiagramWhitespace);
    doc.CleanUpDiagram(false);
    // The guard would restore this only on leaving the function, after the merge and redraw below,
    // which should already see the document's own setting.
    doc.Rec.AutoSizeEntities = keptAutoSize;
    doc.MergeIntoDictionary();
    view.ForceRedraw();
    return true;
}

// Node 1 is the parent and node 2 the child, which decides which head goes to which end. Shapes
// that are not nodes have no line list, so nothing is drawn for them.
void TDataModelFromDD::AddRelationship(TDgmShape &parent, TDgmShape &child, const std::string &name)
{
    std::unique_ptr<TDgmShape> shape = fERDView.CreateShape(kConnectionType);
    auto *line = dynamic_cast<TConnection *>(shape.get());
    auto *parentNode = dynamic_cast<TNode *>(&parent);
    auto *childNode = dynamic_cast<TNode *>(&child);
    if (!line || !parentNode || !childNode)
        return;
    line->SetEntryName(CutText(name, 201));
    fERDDoc.SetDefaultColors(*line);
    line->fNode1ID = parent.fIdentifier;
    line->fNode2ID = child.fIdentifier;
    if (fERDDoc.Method == Notation::ShlaerMellor || fERDDoc.Method == Notation::Chen) {
        line->fNode1Head = 2;
        line->fNode2Head = 1;
    } else {
        line->fNode1Head = 5;
        line->fNode2Head = 6;
    }
    // The line lists are touched only after the document has accepted the line; a refused line
    // leaves no identifier behind in either node.
    if (!fERDDoc.AddShapeToDiagram(shape, true))
        return;
    AddToIDlst(parentNode->fLinelst, line->fIdentifier, false);
    AddToIDlst(childNode->fLinelst, line->fIdentifier, false);
    const SRect p = parent.GetExtent();
    const SRect c = child.GetExtent();
    // The line runs from the middle of the parent's bottom edge to the middle of the child's top
    // edge; extent and centre are derived from these points and must follow them.
    line->SetPoints({SPoint{parent.fPos.X, p.Bottom}, SPoint{child.fPos.X, c.Top}});
    line->CalcExtent();
    line->CalcCenter();
}
