/*
 * Draws a class diagram from dictionary classes picked in a dialog. Doit fills the dialog, lets
 * ApplySelection change the checked rows while it runs, then hands the checked names to
 * GenerateModel. That method gets an empty diagram, makes one box per class, and only then links
 * the boxes through AddLink, since a link needs both ends to exist. Both the association search
 * and the linking read the composition names kept on the entries, so FillDialog must have rebuilt
 * those first. Errors travel through the global LastError, which is cleared around the steps that
 * test it.
 */
#include "classmodel/generation/TModelFromDictionary.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/TClassModelFromDictionaryDlg.h"
#include "classmodel/generation/GeneratedLayout.h"
#include "classmodel/generation/GeneratedShapes.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::size_t kTitleChars = 200;

// The list is flat: a mark is one item and the name it applies to is the next. From {"^", "Base",
// "&", "Part"} the mark "^" gives {"Base"}.
std::vector<std::string> NamesAfter(const std::vector<std::string> &items, const char *mark)
{
    std::vector<std::string> names;
    // Stopping one short of the end keeps items[i + 1] in range; a mark that is the last item has
    // no name and yields nothing.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i] == mark)
            names.push_back(items[i + 1]);
    return names;
}

// The kept name list of a class, by name (empty for a name that is no entry).
std::vector<std::string> KeptNames(TDataDoc &dd, const std::string &name)
{
    TDDEntry *entry = dd.EntryAt(dd.FindEntryID(name));
    if (!entry)
        return {};
    // This reads the list kept on the entry, so it is as fresh as the last DropCompositionNames,
    // which FillDialog does for the class-like entries.
    return CachedCompositionNames(dd, *entry);
}

// Empty names stay in the list, so a name's position equals its rule's position in doc.Rules().
// FillDialog skips the empty ones when it fills the combo box, but PresentationCode is given this
// full list.
std::vector<std::string> RuleNames(const TERDDoc &doc)
{
    std::vector<std::string> names;
    for (const RuleData &rule : doc.Rules())
        names.push_back(rule.RuleName);
    return names;
}

} // namespace

TModelFromDictionary::TModelFromDictionary(TERDView &view) : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    // The last command is committed before this one changes the document, because this one offers
    // no undo of its own.
    if (App)
        App->CommitLastCommand();
    fCanUndo = false;
}

void TModelFromDictionary::FillDialog(TClassModelFromDictionaryDlg &dialog)
{
    BusyCursor busy;
    TDataDoc &dd = *fDataDoc;
    const DDDefaultsRec &settings = dd.fDefaults;
    // The setting is in steps of ten and the slider runs from 0 to 10: 40 becomes 4, and a value
    // such as 250 is held at 10.
    dialog.WhitespaceTrackBar->setValue(std::clamp<int>(settings.DiagramWhitespace / 10, 0, 10));
    dialog.SuppressClassCheckBox->setChecked(settings.SuppressClass);
    dialog.SuppressionLimitSpinEdit->setValue(settings.SuppressionLimit);
    dialog.BuildClassList();
    dialog.NamespaceComboBox->clear();
    for (const std::string &name : SortedNamespaceNames(dd, 1))
        dialog.NamespaceComboBox->addItem(platform::fromCp1252(name));
    // The item for classes without a namespace goes in last, which is why count() - 1 selects it
    // just below.
    dialog.NamespaceComboBox->addItem(QString::fromLatin1(kNoNamespaceItem));
    dialog.NamespaceComboBox->setCurrentIndex(dialog.NamespaceComboBox->count() - 1);
    dialog.DiagramEdit->clear();
    // Diagram numbers start at 1 and may have gaps; UsedDiagram gives null for a number not in
    // use.
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
        if (const DgmRec *record = fERDDoc.UsedDiagram(d))
            dialog.DiagramEdit->addItem(platform::fromCp1252(record->DiagramTitle));
    // Qt makes the first item added to an empty combo box current, which would put an existing
    // title in the edit field. Clearing the text makes a new untitled diagram the default, instead
    // of replacing an existing one.
    dialog.DiagramEdit->setEditText(QString());
    for (const std::string &rule : RuleNames(fERDDoc))
        if (!rule.empty())
            dialog.PresentationComboBox->addItem(platform::fromCp1252(rule));
    dialog.PresentationComboBox->setCurrentIndex(0);

    // Links follow the Compositions as they are now.
    for (std::int32_t id = 1; id <= dd.MaxID(); ++id) {
        TDDEntry *entry = dd.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) == 0)
            continue;
        // The old list must be dropped before the names are asked for again, or the kept one could
        // be returned. SelectAssociatedClasses and GenerateModel later read these lists through
        // KeptNames.
        entry->DropCompositionNames();
        CachedCompositionNames(dd, *entry);
    }
    LastError = 0;
}

// Carries out one selection action on the list while the dialog stays in use. Choosing by
// namespace or by association adds checks, whereas the select all, deselect all and unused actions
// set every row one way or the other. An unknown result changes nothing.
void TModelFromDictionary::ApplySelection(TClassModelFromDictionaryDlg &dialog, int result)
{
    QListWidget &list = *dialog.PackageCheckListBox;
    auto name = [&](int row) { return platform::toCp1252(ItemText(list, row)); };
    switch (result) {
    case TClassModelFromDictionaryDlg::kSelectInNamespace: {
        const std::string chosen = ComboText(*dialog.NamespaceComboBox);
        const bool none = chosen == kNoNamespaceItem;
        for (int row = 0; row < list.count(); ++row) {
            const std::string prefix = NamespacePrefix(name(row));
            // Rows outside the chosen namespace keep their state, so several namespaces can be
            // added one after another. With the no-namespace item chosen, a row matches when its
            // name has no prefix.
            if (none ? prefix.empty() : SameName(prefix, chosen, fERDDoc.CaseSensitive))
                SetItemChecked(list, row, true);
        }
        break;
    }
    case TClassModelFromDictionaryDlg::kSelectAssociated:
        SelectAssociatedClasses(dialog);
        break;
    case TClassModelFromDictionaryDlg::kSelectAll:
    case TClassModelFromDictionaryDlg::kDeselectAll:
        for (int row = 0; row < list.count(); ++row)
            SetItemChecked(list, row, result == TClassModelFromDictionaryDlg::kSelectAll);
        break;
    case TClassModelFromDictionaryDlg::kSelectUnused:
        // A class with a shape in the document is unchecked here, even if the user had checked it
        // by hand.
        for (int row = 0; row < list.count(); ++row)
            SetItemChecked(list, row, fERDDoc.FindDocumentShapeByEntryName(name(row)) == nullptr);
        break;
    default:
        break;
    }
}

// Extends the selection by one step of association. The first loop gathers names from the rows
// checked at the start and the second checks the matching rows; checking them at once would make
// rows further down expand in the same run, with a result that depends on list order.
void TModelFromDictionary::SelectAssociatedClasses(TClassModelFromDictionaryDlg &dialog)
{
    BusyCursor busy;
    TDataDoc &dd = *fDataDoc;
    QListWidget &list = *dialog.PackageCheckListBox;
    const bool deselectUsed = dialog.DeselectUsedClassesCheckBox->isChecked();
    const bool ignoreUsed = dialog.IgnoreUsedClassesCheckBox->isChecked();
    const bool caseSensitive = dd.fState.CaseSensitive;
    std::unordered_set<std::string> collected;
    // Names are held as entry keys, so they match rows under the dictionary's case rule. With used
    // classes being deselected, a used class is left out here too, otherwise the last loop would
    // check again what the first has just unchecked.
    auto collect = [&](const std::vector<std::string> &names) {
        for (const std::string &n : names)
            if (!deselectUsed || fERDDoc.FindDocumentShapeByEntryName(n) == nullptr)
                collected.insert(MakeEntryKey(n, caseSensitive));
    };
    for (int row = 0; row < list.count(); ++row) {
        if (!ItemChecked(list, row))
            continue;
        const std::string c = platform::toCp1252(ItemText(list, row));
        const bool used = fERDDoc.FindDocumentShapeByEntryName(c) != nullptr;
        // Deselecting wins over ignoring: a used class loses its check and its associations are
        // not followed. With only the ignore option on, it stays checked but adds no others.
        if (used && deselectUsed) {
            SetItemChecked(list, row, false);
            continue;
        }
        if (used && ignoreUsed)
            continue;
        const std::int32_t id = dd.FindEntryID(c);
        if (id == 0)
            continue;
        // What the class itself names comes from this kept list, by mark; the opposite direction,
        // classes that name this one, comes from the Find...Referrers calls.
        const std::vector<std::string> kept = KeptNames(dd, c);
        if (dialog.InheritedClassesCheckBox->isChecked())
            collect(NamesAfter(kept, "^"));
        if (dialog.InterfaceImplementationsCheckBox->isChecked())
            collect(FindExclamationReferrers(dd, id));
        if (dialog.AggregatingClassesCheckBox->isChecked())
            collect(FindAmpersandReferrers(dd, id));
        if (dialog.ImplementedInterfacesCheckBox->isChecked())
            collect(NamesAfter(kept, "!"));
        if (dialog.InheritedFromCheckBox->isChecked())
            collect(FindCaretReferrers(dd, id));
        if (dialog.AggregatedClassesCheckBox->isChecked())
            collect(NamesAfter(kept, "&"));
        if (dialog.NestedClassesCheckBox->isChecked())
            collect(ListInnerClassNames(dd, id));
    }
    // A collected name that has no row in the list is passed over.
    for (int row = 0; row < list.count(); ++row)
        if (collected.count(MakeEntryKey(platform::toCp1252(ItemText(list, row)), caseSensitive)) != 0)
            SetItemChecked(list, row, true);
}

void TModelFromDictionary::Doit()
{
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Class Model From Dictionary");
        return;
    }
    TDataDoc &dd = *fDataDoc;
    TClassModelFromDictionaryDlg dialog;
    SetUpCreatedDialog(&dialog);
    FillDialog(dialog);
    // The callback runs the selection actions while the dialog is up. When the runner returns
    // false, the command ends before the document is touched.
    if (!RunGeneratorDialog(dd, dialog, [&](int action) { ApplySelection(dialog, action); }))
        return;
    const std::string title = CutText(ComboText(*dialog.DiagramEdit), kTitleChars);
    std::vector<std::string> picked;
    for (int row = 0; row < dialog.PackageCheckListBox->count(); ++row)
        if (ItemChecked(*dialog.PackageCheckListBox, row))
            picked.push_back(platform::toCp1252(ItemText(*dialog.PackageCheckListBox, row)));
    const std::int16_t presentation = dialog.PresentationCode(RuleNames(fERDDoc));

    TERDDoc &doc = fERDDoc;
    doc.ListedInDictionary = true;
    // Automatic sizing is forced on while the boxes are made, and the user's setting is put back
    // afterwards. The restore sits outside GenerateModel so that its early returns cannot skip it.
    const bool keptAutoSize = doc.Rec.AutoSizeEntities;
    doc.Rec.AutoSizeEntities = true;
    bool drawn = false;
    {
        BusyCursor busy;
        drawn = GenerateModel(picked, title, presentation);
    }
    doc.Rec.AutoSizeEntities = keptAutoSize;
    fERDView.ShowCurrentDiagramInContents();
    if (drawn)
        doc.MergeIntoDictionary();
}

// Works in a fixed order: page check, diagram, boxes, links, sizes, grid. Whitespace and
// suppression are taken from the dictionary's defaults, not from the dialog. A true result means
// the diagram was built, even if adding boxes stopped early.
bool TModelFromDictionary::GenerateModel(const std::vector<std::string> &picked, const std::string &title,
                                         std::int16_t presentation)
{
    TERDDoc &doc = fERDDoc;
    TERDView &view = fERDView;
    TDataDoc &dd = *fDataDoc;
    // This comes before any change, so a selection that does not fit leaves an existing diagram of
    // that title as it was.
    const std::int16_t across = PagesAcross(doc, static_cast<int>(picked.size()), kTooManyObjects);
    if (across == 0)
        return false;

    const std::string name = title.empty() ? UntitledDiagramName(doc) : title;
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    if (!title.empty())
        doc.FindDiagramOrTableByName(title, diagram, table);
    view.DeselectAll();
    if (diagram != 0) {
        doc.SetCurrentLevel(diagram);
        // The shapes are gathered first and removed afterwards, because removing them during the
        // walk would alter the very collection being walked.
        std::vector<TDgmShape *> old;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            old.push_back(shape);
        for (TDgmShape *s : old)
            doc.RemoveShape(s);
    } else {
        // AddDiagram's failure is read from LastError, so a value left by earlier work has to be
        // cleared first.
        LastError = 0;
        diagram = doc.AddDiagram(0, name, 0);
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
            return false;
        }
        doc.SetCurrentLevel(diagram);
    }
    if (DgmRec *record = doc.UsedDiagram(diagram))
        record->DiagramTitle = name;
    doc.StuffTitle();

    const bool caseSensitive = dd.fState.CaseSensitive;
    std::unordered_set<std::string> pickedKeys;
    for (const std::string &n : picked)
        pickedKeys.insert(MakeEntryKey(n, caseSensitive));
    auto isPicked = [&](const std::string &n) { return pickedKeys.count(MakeEntryKey(n, caseSensitive)) != 0; };

    // Shapes by entry key, so that links find their ends without a walk of the diagram each.
    std::unordered_map<std::string, TDgmShape *> boxes;
    RowCursor cursor(doc.PageWide, across);
    for (const std::string &n : picked) {
        const std::string key = MakeEntryKey(n, caseSensitive);
        // Names with the same entry key share one box, and a skipped name does not use up a place
        // in the row.
        if (boxes.count(key) != 0)
            continue;
        std::unique_ptr<TDgmShape> made = view.CreateShape(kEntityType);
        auto *box = dynamic_cast<TEntity *>(made.get());
        if (!box)
            continue;
        doc.SetDefaultColors(*box);
        box->SetEntryName(n);
        box->SetDisplayName(DisplayNameOf(n));
        box->CalcCenter();
        const SPoint at = cursor.Position();
        // Move takes a distance, not a target: with the centre at X 50 and the place at X 200 it
        // gets 150. CalcCenter therefore has to run first, so that fPos is current.
        box->Move(SPoint{static_cast<std::int16_t>(at.X - box->fPos.X), static_cast<std::int16_t>(at.Y - box->fPos.Y)});
        box->fClassPresentation = presentation;
        const std::int32_t id = dd.FindEntryID(n);
        if (const TDDEntry *entry = dd.EntryAt(id)) {
            // GetDetailValue takes no entry, so it answers for the details parsed last; this call
            // must directly precede the reads below. A picked name without an entry skips the
            // block and keeps a plain box.
            ParseEntryDetails(dd, id);
            box->SetStereoType(dd.GetDetailValue(detailfield::Stereotype));
            box->fClassProperty = ClassPropertyCode(dd.GetDetailValue(detailfield::Property));
            // An external class is shown suppressed whatever presentation was chosen in the
            // dialog.
            if (box->fClassProperty == kExternalProperty)
                box->fClassPresentation = kPresentationSuppressed;
            if ((static_cast<std::uint32_t>(entry->Type) & entrykind::Interface) != 0) {
                box->SetStereoType("interface");
                box->fClassType = kInterfaceClass;
            } else {
                box->fClassType = kSimpleClass;
            }
        }
        cursor.Advance();
        // AddShapeToDiagram is given the owning pointer itself and may empty it, so the plain
        // pointer for the box table is taken beforehand.
        TDgmShape *raw = made.get();
        // A refused shape ends the loop, but the boxes already added stay and are still linked and
        // arranged.
        if (!doc.AddShapeToDiagram(made, true)) {
            LastError = 0;
            break;
        }
        boxes[key] = raw;
    }

    auto boxOf = [&](const std::string &n) -> TDgmShape * {
        const auto it = boxes.find(MakeEntryKey(n, caseSensitive));
        return it == boxes.end() ? nullptr : it->second;
    };
    for (const std::string &c : picked) {
        TDgmShape *from = boxOf(c);
        if (!from)
            continue;
        const std::vector<std::string> kept = KeptNames(dd, c);
        const std::string self = MakeEntryKey(c, caseSensitive);
        for (const char *mark : {"^", "!", "&"}) {
            for (const std::string &s : NamesAfter(kept, mark)) {
                // Both ends must have been picked, and a class that names itself gets no line.
                if (!isPicked(s) || MakeEntryKey(s, caseSensitive) == self)
                    continue;
                if (TDgmShape *to = boxOf(s))
                    AddLink(*from, *to, std::string(mark) == "&" ? 11 : 23);
            }
        }
        // Nested classes are not named by a mark in the kept list, so they are listed separately
        // and found by entry name among the shapes.
        for (const std::string &inner : ListInnerClassNames(dd, dd.FindEntryID(c)))
            if (TDgmShape *to = doc.FindShapeByEntryName(inner))
                AddLink(*from, *to, 25);
    }

    // Sizes are settled before the grid is laid out, since a box that changed size afterwards
    // would no longer suit its place.
    SizeGeneratedClasses(*this, dd.fDefaults.SuppressClass, dd.fDefaults.SuppressionLimit, false);
    ArrangeOnGrid(*this, across, dd.fDefaults.DiagramWhitespace);
    view.ForceRedraw();
    if (!doc.Smoothing) {
        doc.CleanUpDiagram(false);
        doc.CleanUpDiagram(false);
    }
    LastError = 0;
    return true;
}

// Turns a link kind into line ends and style. Kind 11 puts its head at the from end, the class
// that names the other after "&"; kinds 23 and 25 put theirs at the to end. The end without a
// special head keeps 1.
void TModelFromDictionary::AddLink(TDgmShape &from, TDgmShape &to, std::int16_t kind)
{
    const auto *fromBox = dynamic_cast<const TEntity *>(&from);
    const auto *toBox = dynamic_cast<const TEntity *>(&to);
    std::int16_t head1 = 1;
    std::int16_t head2 = 1;
    std::int16_t style = kStylePlain;
    if (kind == 11) {
        head1 = 11;
    } else if (kind == 23) {
        head2 = 23;
        // A class pointing to an interface gets a dashed line, while an interface extending
        // another keeps a plain one. The test reads fClassType, so the boxes must have their types
        // before links are added.
        if (toBox && toBox->fClassType == kInterfaceClass && !(fromBox && fromBox->fClassType == kInterfaceClass))
            style = kStyleDash;
    } else if (kind == 25) {
        head2 = 25;
        style = kStyleDash;
    }
    AddGeneratedConnection(fERDView, from, to, head1, head2, style);
}
