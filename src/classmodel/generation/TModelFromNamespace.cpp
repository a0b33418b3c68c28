/*
 * Draws a new class diagram for one namespace, or one for each namespace of the dictionary. Doit
 * stores the dialog's choices in the dictionary's defaults and BuildNamespaceModel reads them back
 * from there, so they must be written before it runs. The build makes several passes over the same
 * class list: boxes first, then lines from the listed relations, then details and member types,
 * and at last sizes and the grid. Later passes find their boxes by entry name, and AddConnection
 * records each line with both of its boxes so that a nested-class line can be recognised later.
 */
#include "classmodel/generation/TModelFromNamespace.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/generation/TModelFromNamespaceDlg.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr std::uint32_t kClassKind = 0x800;
constexpr std::uint32_t kInterfaceKind = 0x2000000;
constexpr std::uint32_t kComponentKind = 0x8000000;
constexpr std::uint32_t kFormKind = 0x10000000;
// An entry with at least one of these bits counts as a class. A kind added here also needs a
// branch in BuildNamespaceModel, or its boxes are drawn as simple classes.
constexpr std::uint32_t kClassLikeKinds = kClassKind | kInterfaceKind | kComponentKind | kFormKind;
constexpr int kParametersField = 50;
constexpr int kDataTypeField = 41;
constexpr std::size_t kTitleChars = 100;

// Holds what the later passes need of an entry, so that they look it up again by ID and keep no
// entry pointers between passes. The type is the box's fClassType code, not the entry's kind bits.
struct NamespaceClass {
    std::string name;
    std::int32_t id = 0;
    std::int16_t type = kSimpleClass;
};

// The member's name after its qualifier character (' . $ -), or all of it without one.
std::string PlainMemberName(const std::string &member)
{
    const std::size_t mark = member.find_first_of("'.$-");
    // The cut is at the first qualifier: "Order'Line" gives "Line", and "Order.Line.x" gives
    // "Line.x".
    return mark == std::string::npos ? member : member.substr(mark + 1);
}

// Whether the inner-class dependency from one class to another is drawn already: the inner
// classes listed with a class and its members of an inner kind name the same nested classes.
bool HasInnerClassDependency(TMultiDoc &doc, const TEntity &from, const TDgmShape &to)
{
    std::int16_t position = 1, id = 0;
    // The box's list holds lines that start at it as well as lines that end at it, so both end IDs
    // are compared, along with the head 25 that AddConnection sets for nesting.
    while (NextIDlstItem(position, from.fLinelst, id)) {
        const auto *line = dynamic_cast<const TConnection *>(doc.ShapeByID(id));
        if (line && line->fNode1ID == from.fIdentifier && line->fNode2ID == to.fIdentifier && line->fNode2Head == 25)
            return true;
    }
    return false;
}

// A title borne by a table counts as taken too, not just one borne by a diagram.
bool DiagramNamed(TMultiDoc &doc, const std::string &title)
{
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    doc.FindDiagramOrTableByName(title, diagram, table);
    return diagram != 0 || table != 0;
}

} // namespace

// Puts the namespace before the title and looks for one not yet in use. For "Shop", an empty title
// gives "Shop:Untitled-1", then "Shop:Untitled-2"; the title "Main" gives "Shop:Main", and if that
// is taken, "Shop:Main1".
std::string NamespaceDiagramTitle(TMultiDoc &document, const std::string &nameSpace, const std::string &title)
{
    const std::string head = nameSpace + ":";
    if (title.empty()) {
        for (int n = 1;; ++n) {
            const std::string candidate = CutText(head + "Untitled-" + std::to_string(n), kTitleChars);
            // The bound ends the search: the last candidate is returned even if its title is
            // taken.
            if (!DiagramNamed(document, candidate) || n >= kMaxDiagrams + 1)
                return candidate;
        }
    }
    const std::string wanted = CutText(head + title, kTitleChars);
    if (!DiagramNamed(document, wanted))
        return wanted;
    for (int n = 1; n <= kMaxDiagrams + 1; ++n) {
        const std::string number = std::to_string(n);
        // The text is shortened by the number's length before the number is added, so the digits
        // survive the limit: with "12" the text is cut to 98 characters and the whole stays within
        // 100.
        const std::string candidate = CutText(head + title, kTitleChars - number.size()) + number;
        if (!DiagramNamed(document, candidate))
            return candidate;
    }
    return wanted;
}

// Switches boxes taller than the limit to the suppressed presentation and leaves the others as
// they are. The heights must already be measured, which BuildNamespaceModel sees to by drawing and
// sizing first.
void SuppressTallClasses(TMultiDoc &document, std::int16_t limitInches)
{
    // The limit is in inches and extents are in units of 72 to the inch, so 5 inches become 360.
    const int limit = limitInches * 72;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        auto *box = dynamic_cast<TEntity *>(shape);
        if (!box)
            continue;
        // A box never drawn has no measured size yet; its own extent stands for it then.
        const SRect &measured = box->fCalculatedExtentRect.Bottom != 0 ? box->fCalculatedExtentRect : box->fExtentRect;
        // A box exactly as tall as the limit keeps its presentation.
        if (measured.Bottom - measured.Top > limit)
            box->fClassPresentation = kPresentationSuppressed;
    }
}

TModelFromNamespace::TModelFromNamespace(TERDView &view) : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    // The previous command is committed first, because what follows cannot be undone.
    if (App)
        App->CommitLastCommand();
    fCanUndo = false;
}

void TModelFromNamespace::Doit()
{
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Class Model From Namespace");
        return;
    }
    TDataDoc &dd = *fDataDoc;
    DDDefaultsRec &settings = dd.fDefaults;
    TModelFromNamespaceDlg dialog;
    SetUpCreatedDialog(&dialog);
    {
        BusyCursor busy;
        dialog.WhitespaceTrackBar->setValue(std::clamp<int>(settings.DiagramWhitespace / 10, 0, 10));
        for (const std::string &name : SortedNamespaceNames(dd, 1))
            dialog.NamespaceComboBox->addItem(platform::fromCp1252(name));
        dialog.InheritedClassCheckBox->setChecked(settings.InheritedClass);
        dialog.IncludeInterfacesCheckBox->setChecked(settings.IncludeInterfaces);
        // Only the lollipop choice is set here; when it is off, the radio buttons stay as the
        // dialog created them.
        if (settings.InterfaceLollipops)
            dialog.InterfaceLollipopsRadioButton->setChecked(true);
        dialog.StripNamespaceCheckBox->setChecked(settings.StripNamespace);
        dialog.SuppressClassCheckBox->setChecked(settings.SuppressClass);
        dialog.SuppressionLimitSpinEdit->setValue(settings.SuppressionLimit);
    }
    const int result = RunModelDialog(dialog);
    // Any other result leaves before the settings are written, so a cancelled dialog changes
    // neither the defaults nor the document.
    if (result != 1 && result != TModelFromNamespaceDlg::kEachNamespaceResult)
        return;
    settings.InheritedClass = dialog.InheritedClassCheckBox->isChecked();
    settings.IncludeInterfaces = dialog.IncludeInterfacesCheckBox->isChecked();
    settings.InterfaceLollipops = dialog.InterfaceLollipopsRadioButton->isChecked();
    settings.StripNamespace = dialog.StripNamespaceCheckBox->isChecked();
    settings.SuppressClass = dialog.SuppressClassCheckBox->isChecked();
    settings.SuppressionLimit = static_cast<std::int16_t>(dialog.SuppressionLimitSpinEdit->value());
    const std::string nameSpace = CutText(ComboText(*dialog.NamespaceComboBox), kNamespaceChars);
    const std::string title = CutText(platform::toCp1252(dialog.DiagramEdit->text()), kTitleChars);
    // The slider position is scaled back to the stored unit, so position 4 is kept as 40.
    settings.DiagramWhitespace = static_cast<std::int16_t>(dialog.WhitespaceTrackBar->value() * 10);
    dd.BumpChangeCount();

    TERDDoc &doc = fERDDoc;
    doc.ListedInDictionary = true;
    // Automatic sizing is on for the whole run, over all namespaces built, and returns to the
    // user's setting afterwards.
    const bool keptAutoSize = doc.Rec.AutoSizeEntities;
    doc.Rec.AutoSizeEntities = true;
    {
        BusyCursor busy;
        if (result == 1) {
            // With no namespace chosen nothing is built, though the settings above have been
            // stored.
            if (!nameSpace.empty())
                BuildNamespaceModel(nameSpace, title);
        } else {
            const std::int32_t last = dd.NumberOfCodeFolders();
            // Namespace records are numbered from 1, and the check inside the loop guards against
            // a folder count larger than the table.
            for (std::int32_t record = 1; record <= last; ++record) {
                if (static_cast<std::size_t>(record) >= dd.fNamespaces.size())
                    break;
                const std::string name = dd.fNamespaces[static_cast<std::size_t>(record)].Name;
                // Each diagram takes the namespace's own name as title, so "Shop" becomes
                // "Shop:Shop". The result is not looked at, so a namespace that is empty or does
                // not fit does not stop the next ones.
                if (!name.empty())
                    BuildNamespaceModel(name, name);
            }
        }
    }
    doc.Rec.AutoSizeEntities = keptAutoSize;
    doc.MergeIntoDictionary();
    fERDView.ShowCurrentDiagramInContents();
}

// Returns false without adding a diagram when the namespace has no classes or they need too many
// pages, and also when the diagram cannot be added. It does not reuse a diagram:
// NamespaceDiagramTitle looks for a free title instead.
bool TModelFromNamespace::BuildNamespaceModel(const std::string &nameSpace, const std::string &title)
{
    TERDDoc &doc = fERDDoc;
    TERDView &view = fERDView;
    TDataDoc &dd = *fDataDoc;
    const DDDefaultsRec &settings = dd.fDefaults;

    std::vector<NamespaceClass> classes;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (dd.BinaryEach(walk, dd.fState.StartID, entry)) {
        const auto type = static_cast<std::uint32_t>(entry->Type);
        if ((type & kClassLikeKinds) == 0 || !SameName(NamespacePrefix(entry->Name), nameSpace, doc.CaseSensitive))
            continue;
        // An entry may carry several kind bits, and the first match decides: interface before
        // component before form. With 0x2000800, both class and interface, the box becomes an
        // interface.
        std::int16_t code = kSimpleClass;
        if ((type & kInterfaceKind) != 0)
            code = kInterfaceClass;
        else if ((type & kComponentKind) != 0)
            code = kUMLComponentClass;
        else if ((type & kFormKind) != 0)
            code = kFormClass;
        classes.push_back({entry->Name, entry->ID, code});
    }
    if (classes.empty())
        return false;
    const std::int16_t across = PagesAcross(doc, static_cast<int>(classes.size()));
    if (across == 0)
        return false;

    const std::string diagramTitle = NamespaceDiagramTitle(doc, nameSpace, title);
    // AddDiagram reports failure through LastError, so an older error must not still be standing
    // there.
    LastError = 0;
    const std::int16_t diagram = doc.AddDiagram(0, diagramTitle, 0);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        return false;
    }
    doc.SetCurrentLevel(diagram);
    if (DgmRec *record = doc.UsedDiagram(diagram))
        record->DiagramTitle = diagramTitle;
    doc.StuffTitle();

    // Only this namespace's prefix is dropped. In a diagram of "Shop", "Shop:Order" is shown as
    // "Order", but a related "Bank:Account" keeps its full name, which tells it apart.
    auto displayName = [&](const std::string &name) {
        if (settings.StripNamespace && SameName(NamespacePrefix(name), nameSpace, doc.CaseSensitive))
            return StripNamespacePrefix(name);
        return name;
    };
    // Makes a box, centres it on the given point and adds it to the diagram. Move wants a
    // distance, hence the subtraction of fPos after CalcCenter. The result is null if no box could
    // be made or the document refused it.
    auto makeBox = [&](const std::string &name, SPoint at, std::int16_t classType) -> TEntity * {
        std::unique_ptr<TDgmShape> shape = view.CreateShape(kEntityType);
        auto *box = dynamic_cast<TEntity *>(shape.get());
        if (!box)
            return nullptr;
        doc.SetDefaultColors(*box);
        box->SetEntryName(name);
        box->SetDisplayName(displayName(name));
        box->CalcCenter();
        box->Move(SPoint{static_cast<std::int16_t>(at.X - box->fPos.X), static_cast<std::int16_t>(at.Y - box->fPos.Y)});
        box->fClassType = classType;
        if (classType == kInterfaceClass)
            box->SetStereoType("interface");
        else if (classType == kFormClass)
            box->SetStereoType("form");
        return doc.AddShapeToDiagram(shape, true) ? box : nullptr;
    };
    // Interfaces are shown in one of three ways: as boxes with lines, as lollipops on the class,
    // or not at all. Lollipops need both settings, and the box branches below test for the
    // opposite of the second.
    const bool lollipops = settings.IncludeInterfaces && settings.InterfaceLollipops;

    std::int16_t x = kGeneratedFirstX;
    std::int16_t y = kGeneratedFirstY;
    for (const NamespaceClass &c : classes) {
        // The class may already stand here as a relative of an earlier one; it then gets no second
        // box and takes no place in the row.
        if (!doc.FindShapeByEntryName(c.name)) {
            makeBox(c.name, SPoint{x, y}, c.type);
            x = static_cast<std::int16_t>(x + kGeneratedStepX);
            // A new row starts when another step would pass the right edge of the pages. The Y
            // position is held at 32000 so that it fits its 16 bits.
            if (doc.PageWide * across < x + kGeneratedStepX) {
                y = static_cast<std::int16_t>(std::min(32000, y + kGeneratedStepY));
                x = kGeneratedFirstX;
            }
        }
        const TDDEntry *own = dd.EntryAt(c.id);
        const bool ownInterface = own && (static_cast<std::uint32_t>(own->Type) & kInterfaceKind) != 0;
        // Adds boxes for related classes that have none yet, including those from other
        // namespaces.
        auto addRelated = [&](const std::vector<std::string> &names, bool interfaces) {
            int k = 0;
            for (const std::string &n : names) {
                if (doc.FindShapeByEntryName(n))
                    continue;
                // Starts 159 above the current row and goes down 16 for each new box: y - 159, y -
                // 143, y - 127. Names already drawn do not count. The grid arrangement comes
                // later, so these are starting places.
                const SPoint at{x, static_cast<std::int16_t>(std::max(-32000, y - 159 + 16 * k++))};
                // Relatives of an interface are drawn as interfaces themselves, whichever list
                // they come from.
                makeBox(n, at, interfaces || ownInterface ? kInterfaceClass : kSimpleClass);
            }
        };
        if (settings.InheritedClass)
            addRelated(ListCaretNames(dd, c.id), false);
        if (settings.IncludeInterfaces && !settings.InterfaceLollipops)
            addRelated(ListExclamationNames(dd, c.id), true);
        addRelated(ListInnerClassNames(dd, c.id), false);
    }

    // Lines wait for a second pass because a class may refer to one that comes later in the list,
    // whose box would not exist yet.
    for (const NamespaceClass &c : classes) {
        TDgmShape *from = doc.FindShapeByEntryName(c.name);
        if (!from)
            continue;
        auto connectAll = [&](const std::vector<std::string> &names, std::int16_t kind) {
            for (const std::string &n : names) {
                // A name without a box in the diagram simply gets no line.
                if (TDgmShape *to = doc.FindShapeByEntryName(n))
                    AddConnection(*from, *to, kind);
            }
        };
        if (settings.InheritedClass)
            connectAll(ListCaretNames(dd, c.id), 23);
        if (settings.IncludeInterfaces && !settings.InterfaceLollipops)
            connectAll(ListExclamationNames(dd, c.id), 23);
        if (lollipops)
            if (auto *box = dynamic_cast<TEntity *>(from))
                AddLollipops(*box, ListExclamationNames(dd, c.id));
        connectAll(ListInnerClassNames(dd, c.id), 25);
    }

    for (const NamespaceClass &c : classes) {
        auto *box = dynamic_cast<TEntity *>(doc.FindShapeByEntryName(c.name));
        const TDDEntry *e = dd.EntryAt(c.id);
        if (!box || !e)
            continue;
        if (!e->Definition.empty()) {
            // The details parsed last are what GetDetailValue returns, so each read has to follow
            // the parse of its own entry; the member loop below replaces them again.
            ParseEntryDetails(dd, c.id);
            const std::string parameters = dd.GetDetailValue(kParametersField);
            if (!parameters.empty()) {
                // This replaces the type chosen at the start, even for an interface. It must come
                // after the connecting pass, because AddConnection dashes a line to an interface
                // by testing for kInterfaceClass.
                box->fClassType = kParameterizedClass;
                box->SetClassParameters(parameters);
            }
        }
        if (e->Composition.empty())
            continue;
        const std::string prefix = NamespacePrefix(c.name);
        const std::vector<std::string> members = ParseAttributeNames(e->Composition, false, true);
        for (const std::string &member : members) {
            std::int32_t memberID = dd.FindEntryID(member);
            // A bare member name that is no entry is tried again under its class, so "total" of
            // "Shop:Order" is looked up as "Shop:Order'total". A name with a qualifier in it is
            // not changed.
            if (memberID == 0 && member.find_first_of("'.$-") == std::string::npos)
                memberID = dd.FindEntryID(c.name + "'" + member);
            ParseEntryDetails(dd, memberID);
            const std::string dataType = CutText(dd.GetDetailValue(kDataTypeField), 200);
            if (dataType == "innerclass" || dataType == "innerinterface") {
                // The nested class is expected under its owner's name and an underscore: member
                // "Line" of "Shop:Order" leads to "Shop:Order_Line". The check that follows avoids
                // a second line where ListInnerClassNames has already led to one.
                TDgmShape *nested = doc.FindShapeByEntryName(c.name + "_" + PlainMemberName(member));
                if (nested && nested != box && !HasInnerClassDependency(doc, *box, *nested))
                    AddConnection(*box, *nested, 25);
            }
            if (dataType.empty())
                continue;
            // The member's type is looked for in the class's own namespace: "Customer" in a class
            // of "Shop" means "Shop:Customer".
            const std::string typeName = prefix.empty() ? dataType : prefix + ":" + dataType;
            TDgmShape *target = doc.FindShapeByEntryName(typeName);
            // A member typed as its own class draws no line. Two members of the same other type
            // draw one line each.
            if (target && target != box)
                AddConnection(*box, *target, 11);
        }
    }

    if (settings.SuppressClass) {
        doc.BumpChangeCount();
        if (DgmRec *record = doc.UsedDiagram(diagram))
            record->WorkMark = -1;
        // Members, drawing and sizing come in this order before the height test, which relies on
        // the extent they leave in each box.
        view.UpdateClassMembers();
        view.Draw();
        view.AutoSizeClasses();
        SuppressTallClasses(doc, settings.SuppressionLimit);
    }

    ShapeWalk walk2;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk2, shape)) {
        auto *box = dynamic_cast<TEntity *>(shape);
        if (!box)
            continue;
        const std::int16_t t = box->fClassType;
        if (t != kParameterizedClass && t != kAggregateClass && t != kUtilityClass && t != kComponentClass
            && t != kUMLComponentClass)
            continue;
        // The frame is made as wide as the name plus 36 and spread evenly about the centre: a text
        // width of 100 gives 136, or 68 to each side. Simple, interface and form classes keep the
        // width they have.
        const int w = TextWidthPadded(box->Name(true)) + 36;
        box->fExtentRect.Left = static_cast<std::int16_t>(std::max(-32000, box->fPos.X - w / 2));
        box->fExtentRect.Right = static_cast<std::int16_t>(std::min(32000, box->fPos.X + w / 2));
    }

    // The grid comes after every change of size, so that boxes are placed with their final widths
    // and heights.
    ArrangeOnGrid(*this, across, settings.DiagramWhitespace);
    view.ForceRedraw();
    if (!doc.Smoothing)
        doc.CleanUpDiagram(false);
    return true;
}

// Adds one line between two boxes, with the head at the from end for kind 11 and at the to end for
// 23 and 25. If either shape is not a node, nothing is added.
void TModelFromNamespace::AddConnection(TDgmShape &from, TDgmShape &to, std::int16_t kind)
{
    std::unique_ptr<TDgmShape> shape = fERDView.CreateShape(kConnectionType);
    auto *line = dynamic_cast<TConnection *>(shape.get());
    auto *fromNode = dynamic_cast<TNode *>(&from);
    auto *toNode = dynamic_cast<TNode *>(&to);
    if (!line || !fromNode || !toNode)
        return;
    fERDDoc.SetDefaultColors(*line);
    line->fNode1ID = from.fIdentifier;
    line->fNode2ID = to.fIdentifier;
    line->fNode1Head = 1;
    line->fNode2Head = 1;
    const auto *fromBox = dynamic_cast<const TEntity *>(&from);
    const auto *toBox = dynamic_cast<const TEntity *>(&to);
    if (kind == 11) {
        line->fNode1Head = 11;
    } else if (kind == 23) {
        line->fNode2Head = 23;
        // Dashed when a class leads to an interface, plain between two interfaces.
        if (toBox && toBox->fClassType == kInterfaceClass && !(fromBox && fromBox->fClassType == kInterfaceClass))
            line->fStyle = kStyleDash;
    } else if (kind == 25) {
        line->fNode2Head = 25;
        line->fStyle = kStyleDash;
    }
    if (!fERDDoc.AddShapeToDiagram(shape, true))
        return;
    // Both boxes must list the line, and this waits until the document has accepted it, so that a
    // refused line leaves no ID behind. HasInnerClassDependency searches these lists.
    AddToIDlst(fromNode->fLinelst, line->fIdentifier, false);
    AddToIDlst(toNode->fLinelst, line->fIdentifier, false);
    const SRect f = from.GetExtent();
    const SRect t = to.GetExtent();
    // The first route runs from the bottom of one box to the top of the other; extent and centre
    // are computed from these points and so come after them.
    line->SetPoints({SPoint{from.fPos.X, f.Bottom}, SPoint{to.fPos.X, t.Top}});
    line->CalcExtent();
    line->CalcCenter();
}

// Adds the names to the interfaces the box already has, as small circles' frames to its left. The
// record is a copy that is filled here and written back once at the end.
void TModelFromNamespace::AddLollipops(TEntity &box, const std::vector<std::string> &interfaces)
{
    InterfaceRec record;
    box.GetInterfaceRec(record);
    bool dropped = false;
    const SRect extent = box.fExtentRect;
    for (const std::string &name : interfaces) {
        if (record.NumInterface >= kMaxInterfaces) {
            dropped = true;
            break;
        }
        const int k = record.NumInterface + 1;
        record.NumInterface = static_cast<std::int16_t>(k);
        // Places alternate below and above the centre: the first five are at 18, -36, 36, -54 and
        // 54.
        const int d = (k % 2 == 1) ? (k / 2) * 18 + 18 : -((k / 2) * 18 + 18);
        // The marks stand 100 to the left of the box's left edge: with the centre at 300 and a
        // width of 120, that is 300 - 60 - 100 = 140.
        const int cx = box.fPos.X - (extent.Right - extent.Left) / 2 - 100;
        const int cy = box.fPos.Y + d;
        InterfaceItem &item = record.Items[static_cast<std::size_t>(k - 1)];
        item.Name = CutText(name, 200);
        // Each mark is 12 by 12 about its centre, and the clamping keeps every coordinate within
        // 16 bits.
        item.Rect = SRect{static_cast<std::int16_t>(std::clamp(cx - 6, -32000, 32000)),
                          static_cast<std::int16_t>(std::clamp(cy - 6, -32000, 32000)),
                          static_cast<std::int16_t>(std::clamp(cx + 6, -32000, 32000)),
                          static_cast<std::int16_t>(std::clamp(cy + 6, -32000, 32000))};
        item.Side = 4;
    }
    box.SetInterfaceRec(record);
    if (dropped) {
        // One message is shown per class after the loop, however many names were left out.
        // LastError is cleared afterwards so that later steps do not take it for their own
        // failure.
        CustomMessage = "The class " + box.EntryName()
                        + " names more than 100 interfaces; only the first 100 are "
                          "shown as lollipops.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
}
