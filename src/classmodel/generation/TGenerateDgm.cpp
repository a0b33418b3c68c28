/*
 * Draws the inheritance tree below a root class on a new diagram that replaces the current one.
 * Generate inverts the dictionary's base class references into fSubclasses, and oneTree then runs
 * AddClassNode to create shapes and links depth first and LayOutTree to size and place them. The
 * two passes meet in each shape's fCounter, which carries its level, and in fLevels, which holds
 * the running figures of each level. Classes with too many subclasses become page shapes leading
 * to continuation diagrams; these queue up in fContinuations and are drawn after the main tree.
 * Once fFull is set, AddClassNode adds no more shapes in that run.
 */
#include "classmodel/generation/TGenerateDgm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/ClassModelDialogs.h"
#include "classmodel/generation/GeneratedShapes.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/states/TIsA.h"

#include <algorithm>

namespace {

constexpr MessageNumber kRootNotFound = 2123;
constexpr std::size_t kContinuationNameChars = 20;
constexpr int kFirstLevelTop = 40;
constexpr int kNodeGap = 20;

// These notations join a subclass straight to its superclass; the others put a structure node
// between them. Connect, the level spacing and the line layout all depend on this choice and must
// agree.
bool DirectLinks(std::int16_t method)
{
    return method == Notation::Booch || method == Notation::Jacobson || method == Notation::UML;
}

} // namespace

TGenerateDgm::TGenerateDgm(TERDView &view) : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    if (App)
        App->CommitLastCommand();
    fCanUndo = false;
}

void TGenerateDgm::Doit()
{
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Class Model From Inheritance");
        return;
    }
    TGenerateERDDlg dialog;
    SetUpCreatedDialog(&dialog);
    dialog.Init(fERDDoc, fDataDoc);
    if (RunModelDialog(dialog) != 1)
        return;
    // The choices are stored in the document and dictionary first, because Generate takes the root
    // class and limits from there and not from the dialog.
    dialog.Store(fERDDoc, fDataDoc);
    Generate();
}

// Returns false, with the old diagram still in place, when the root is not found or no new diagram
// can be added. An unfinished tree, cut short by fFull, still returns true.
bool TGenerateDgm::Generate()
{
    TERDDoc &doc = fERDDoc;
    TDataDoc &dd = *fDataDoc;
    BusyCursor busy;
    std::string root = doc.Rec.RootClass;
    CleanName(root);
    doc.Rec.RootClass = CutText(root, kRootClassChars);
    const bool caseSensitive = dd.fState.CaseSensitive;
    // The lookup name is brought to the dictionary's key form, while the document keeps the name
    // as typed, cleaned and cut to its length limit.
    if (!caseSensitive)
        root = MakeEntryKey(root, false);

    // The kept name lists, and from them each class's subclasses in entry ID order, each once.
    fSubclasses.clear();
    // Only subclasses name their bases, so the whole dictionary is scanned once to get the
    // opposite direction. If entries 7 and 9 both name Shape after "^" or "!", the key of Shape
    // maps to 7, 9.
    for (std::int32_t id = 1; id <= dd.MaxID(); ++id) {
        TDDEntry *entry = dd.EntryAt(id);
        if (!entry || entry->Composition.empty())
            continue;
        const std::vector<std::string> &items = CachedCompositionNames(dd, *entry);
        std::vector<std::string> named;
        // A mark is followed by the name it applies to, so the loop stops one short of the end and
        // a mark in last place is ignored.
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            if (items[i] != "^" && items[i] != "!")
                continue;
            std::string key = MakeEntryKey(items[i + 1], caseSensitive);
            // A base named twice in one Composition counts once, or the subclass would be drawn
            // twice below it.
            if (std::find(named.begin(), named.end(), key) != named.end())
                continue;
            named.push_back(key);
            fSubclasses[key].push_back(id);
        }
    }
    // Errors left by the scan must not reach the test after AddDiagram, which takes a non-zero
    // LastError as its own failure.
    LastError = 0;

    const std::int32_t rootID = root.empty() ? 0 : dd.FindEntryID(root);
    const TDDEntry *rootEntry = dd.EntryAt(rootID);
    if (!rootEntry) {
        LastError = kRootNotFound;
        ShowLastError();
        LastError = 0;
        return false;
    }

    // The new diagram is made before the old one goes, so a document at its diagram limit keeps
    // what it had.
    const std::int16_t old = doc.CurrentLevel;
    const DgmRec *oldRecord = doc.UsedDiagram(old);
    // The title is copied now, because the old diagram's record is gone by the time it is needed.
    // Further down, oldRecord is only tested for null.
    const std::string title = oldRecord ? oldRecord->DiagramTitle : std::string();
    fContinuations.clear();
    fFull = false;
    const std::int16_t made = doc.AddDiagram(0, title, 0);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        return false;
    }
    if (oldRecord)
        doc.UnlinkAndDeleteDiagram(old);
    fMainDiagram = made;
    doc.SetCurrentLevel(made);
    if (DgmRec *record = doc.UsedDiagram(made))
        record->DiagramTitle = title;
    // The number of classes per level grows with the page width: a width of 800 gives 800 * 30 /
    // 160 = 150. A very narrow page still allows one.
    fPerLevelLimit = std::max(1, doc.PageWide * 30 / 160);

    oneTree(rootID, rootEntry->Name);
    // Drawing a continuation can append further ones, so the loop goes by index, tests the size
    // afresh and copies the element; a reference could dangle when the vector grows.
    for (std::size_t i = 0; i < fContinuations.size(); ++i) {
        const Continuation c = fContinuations[i];
        const TDDEntry *entry = dd.EntryAt(c.entryID);
        if (!entry || !doc.UsedDiagram(c.diagram))
            continue;
        doc.SetCurrentLevel(c.diagram);
        oneTree(c.entryID, entry->Name);
    }
    // The last continuation is still current here; the user should end up on the main diagram.
    doc.SetCurrentLevel(made);
    doc.StuffTitle();
    doc.BumpChangeCount();
    fERDView.ForceRedraw();
    fERDView.ShowCurrentDiagramInContents();
    doc.MergeIntoDictionary();
    return true;
}

// Depth can pass the last level when a full level pushes a class down, so anything that indexes
// fLevels or stores a level goes through this clamp.
int TGenerateDgm::levelOf(int depth) const
{
    return std::clamp(depth, 1, kMaxLevels);
}

// Draws one tree on the current diagram. The level figures start from zero for each tree, and
// fParentShape 0 marks its first class as a root.
void TGenerateDgm::oneTree(std::int32_t entryID, const std::string &name)
{
    for (Level &level : fLevels)
        level = Level{};
    fDepth = 0;
    fParentShape = 0;
    fERDDoc.ResetDiagramMarks();
    AddClassNode(entryID, name);
    LayOutTree();
    TERDDoc &doc = fERDDoc;
    int right = 0;
    int bottom = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        const SRect e = shape->GetExtent();
        right = std::max<int>(right, e.Right);
        bottom = std::max<int>(bottom, e.Bottom);
    }
    // One page more than the whole pages covered: a right edge of 1700 on pages 800 wide gives
    // 1700 / 800 + 1 = 3. The count stays within 1 to 30, and the test for positive sizes prevents
    // a division by zero.
    if (doc.PageWide > 0 && doc.PageHigh > 0)
        doc.SetPageCount(static_cast<std::int16_t>(std::clamp(right / doc.PageWide + 1, 1, 30)),
                         static_cast<std::int16_t>(std::clamp(bottom / doc.PageHigh + 1, 1, 30)));
    LastError = 0;
}

// Returns the diagram for the subclasses of a class, or 0 when none can be had, in which case
// AddClassNode draws the class as an ordinary box. The current level is the same before and after.
std::int16_t TGenerateDgm::continuationDiagram(std::int32_t entryID, const std::string &name)
{
    TERDDoc &doc = fERDDoc;
    // A class met twice on one run shares its continuation diagram.
    for (const Continuation &c : fContinuations)
        if (c.entryID == entryID && doc.UsedDiagram(c.diagram))
            return c.diagram;
    // A fixed ceiling on the queue, which also bounds the loop in Generate that works through it.
    if (fContinuations.size() >= kMaxContinuations)
        return 0;
    auto madeThisRun = [&](std::int16_t d) {
        if (d == fMainDiagram)
            return true;
        return std::any_of(fContinuations.begin(), fContinuations.end(),
                           [d](const Continuation &c) { return c.diagram == d; });
    };
    auto existing = [&](const std::string &title) {
        std::int16_t diagram = 0;
        std::int16_t table = 0;
        doc.FindDiagramOrTableByName(title, diagram, table);
        return diagram;
    };
    // Of a long name 17 characters remain after "to ", so different classes can get the same
    // title. The second try with "#" in front keeps 16; if that is taken by this run as well, the
    // class gets no continuation.
    std::string title = CutText("to " + name, kContinuationNameChars);
    std::int16_t found = existing(title);
    // Neither the diagram being drawn nor one this run made is deleted for a continuation.
    if (found != 0 && (found == doc.CurrentLevel || madeThisRun(found))) {
        title = CutText("#" + title, kContinuationNameChars);
        found = existing(title);
        if (found != 0 && (found == doc.CurrentLevel || madeThisRun(found)))
            return 0;
    }
    const std::int16_t current = doc.CurrentLevel;
    // What is left under this title is a diagram from before this run, and the new continuation
    // replaces it.
    if (found != 0)
        doc.UnlinkAndDeleteDiagram(found);
    LastError = 0;
    const std::int16_t made = doc.AddDiagram(0, title, 0);
    if (LastError != 0) {
        LastError = 0;
        return 0;
    }
    if (DgmRec *record = doc.UsedDiagram(made))
        record->DiagramTitle = title;
    doc.SetCurrentLevel(current);
    fContinuations.push_back({entryID, made});
    return made;
}

// Adds one class and, by recursion, its subclasses. The caller sets fParentShape to the shape to
// hang it from; fDepth is raised on entry, so a root lands on level 1.
void TGenerateDgm::AddClassNode(std::int32_t entryID, const std::string &name)
{
    TERDDoc &doc = fERDDoc;
    TDataDoc &dd = *fDataDoc;
    ++fDepth;
    // A class beyond the level's limit goes one level lower. With a limit of 150, the 151st class
    // counted on level 3 is drawn on level 4.
    if (++fLevels[static_cast<std::size_t>(levelOf(fDepth))].count > fPerLevelLimit)
        ++fDepth;
    const int level = levelOf(fDepth);

    std::vector<std::int32_t> subclasses;
    // No subclasses are followed from the last level on, which also ends the recursion when
    // classes inherit from each other in a circle. A class that names itself as base is left out
    // below.
    if (fDepth < kMaxLevels) {
        const auto it = fSubclasses.find(MakeEntryKey(name, dd.fState.CaseSensitive));
        if (it != fSubclasses.end())
            for (std::int32_t id : it->second)
                if (id != entryID)
                    subclasses.push_back(id);
    }
    TDgmShape *parent = fParentShape != 0 ? doc.ShapeByID(fParentShape) : nullptr;

    if (fFull) {
        --fDepth;
        return;
    }
    // A root has no parent and is never collapsed; otherwise the first class of a continuation
    // would turn into a page shape leading to its own diagram. With a limit of 5, the sixth
    // subclass tips the balance.
    if (doc.Rec.CollapseOnGenerate && parent && static_cast<int>(subclasses.size()) > doc.Rec.CollapseLimit) {
        const std::int16_t diagram = continuationDiagram(entryID, name);
        if (diagram != 0) {
            const std::string title = doc.UsedDiagram(diagram)->DiagramTitle;
            std::unique_ptr<TDgmShape> made = fERDView.CreateShape(kPageShapeType);
            auto *page = dynamic_cast<TPageShape *>(made.get());
            if (page) {
                doc.SetDefaultColors(*page);
                page->fStyle = kSubdiagramPackage;
                // The page shape carries the continuation's title rather than the class name, and
                // fChildDgm makes the link to the diagram.
                page->SetEntryName(title);
                page->SetDisplayName(title);
                page->fExplosionType = kERDExplosion;
                page->fChildDgm = diagram;
                if (doc.AutoNumbering)
                    page->fNumber = doc.NextPageNumber();
                page->fExtentRect = SRect{0, 0, 60, 60};
                page->CalcCenter();
                // LayOutTree finds the row of a page shape through this, just as for a class box.
                page->fCounter = static_cast<std::int16_t>(level);
                if (doc.AddShapeToDiagram(made, true))
                    Connect(*parent, *page);
                else
                    fFull = true;
            }
            --fDepth;
            return;
        }
    }

    const TDDEntry *entry = dd.EntryAt(entryID);
    std::unique_ptr<TDgmShape> made = fERDView.CreateShape(kEntityType);
    auto *box = dynamic_cast<TEntity *>(made.get());
    if (!box || !entry) {
        --fDepth;
        return;
    }
    doc.SetDefaultColors(*box);
    const auto kinds = static_cast<std::uint32_t>(entry->Type);
    // In this notation each class is a design element, whatever its kind. Elsewhere interface is
    // tested before form, and a class of neither kind keeps the type it was created with.
    if (doc.Method == Notation::Jacobson) {
        box->fClassType = kDesignElementClass;
    } else if ((kinds & entrykind::Interface) != 0) {
        box->fClassType = kInterfaceClass;
        box->SetStereoType("interface");
    } else if ((kinds & entrykind::Form) != 0) {
        box->fClassType = kFormClass;
        box->SetStereoType("form");
    }
    box->SetEntryName(name);
    box->SetDisplayName(DisplayNameOf(name));
    box->fCounter = static_cast<std::int16_t>(level);
    if (!doc.AddShapeToDiagram(made, true)) {
        fFull = true;
        --fDepth;
        return;
    }
    if (parent)
        Connect(*parent, *box);
    // The identifier is kept rather than the pointer, because fParentShape refers to shapes by ID.
    const std::int16_t self = box->fIdentifier;
    for (std::int32_t sub : subclasses) {
        const TDDEntry *subEntry = dd.EntryAt(sub);
        if (!subEntry)
            continue;
        // Set again on each turn: the recursion leaves fParentShape on a shape further down, and
        // the next subclass would hang from that.
        fParentShape = self;
        AddClassNode(sub, subEntry->Name);
        if (fFull)
            break;
    }
    --fDepth;
}

// Links two shapes already on the diagram. With a structure node, the first subclass creates it
// and later ones find and share it, so a superclass with three subclasses has one line to the node
// and three lines from it.
void TGenerateDgm::Connect(TDgmShape &upper, TDgmShape &lower)
{
    TERDDoc &doc = fERDDoc;
    const std::int16_t method = doc.Method;
    if (DirectLinks(method)) {
        const std::int16_t head = method == Notation::UML ? 23 : 2;
        AddGeneratedConnection(fERDView, upper, lower, head, 1, kStylePlain);
        return;
    }
    // Other notations hang subclasses from one structure node below the superclass.
    TDgmShape *node = nullptr;
    if (auto *from = dynamic_cast<TNode *>(&upper)) {
        std::int16_t position = 1;
        std::int16_t id = 0;
        while (!node && NextIDlstItem(position, from->fLinelst, id)) {
            const auto *line = dynamic_cast<const TLine *>(doc.ShapeByID(id));
            // Only lines that start at the superclass count. Its list also holds the line from the
            // structure node above it, and following that would make its subclasses siblings of
            // itself.
            if (!line || line->fNode1ID != upper.fIdentifier)
                continue;
            TDgmShape *other = doc.ShapeByID(line->fNode2ID);
            if (other && other->Typ == kIsAType)
                node = other;
        }
    }
    if (!node) {
        std::unique_ptr<TDgmShape> made = fERDView.CreateShape(kIsAType);
        if (!made)
            return;
        doc.SetDefaultColors(*made);
        made->SetEntryName(std::to_string(doc.NextStructureNumber()));
        made->fExtentRect = SRect{0, 0, 18, 18};
        made->CalcCenter();
        // The shape is handed to the document in the next call, so a plain pointer is kept for
        // drawing the lines.
        TDgmShape *raw = made.get();
        if (!doc.AddShapeToDiagram(made, true)) {
            fFull = true;
            return;
        }
        node = raw;
        AddGeneratedConnection(fERDView, upper, *node, 1, 1, kStylePlain);
    }
    AddGeneratedConnection(fERDView, *node, lower, 1, 1, kStylePlain);
}

// Works in a fixed order: heights, level tops, left-to-right places, centring, structure nodes,
// grid, lines. Each step reads what the earlier ones set, and lines come last because their ends
// are taken from the final extents.
void TGenerateDgm::LayOutTree()
{
    TERDDoc &doc = fERDDoc;
    TERDView &view = fERDView;
    TDataDoc &dd = *fDataDoc;
    if (DgmRec *record = doc.UsedDiagram(doc.CurrentLevel))
        record->WorkMark = -1;
    view.UpdateClassMembers();

    // The member lines that fit into the height limit, with two lines taken off for the rest of
    // the box. A limit of 3 gives 3 * 72 / 12 - 2 = 16 lines, and such a box is 12 * 16 + 24 = 216
    // high, which is 3 * 72 again.
    fMemberLineCap = std::max(0, doc.Rec.HeightLimit * 72 / 12 - 2);
    const bool suppress = doc.Method == Notation::UML && dd.fDefaults.SuppressClass;
    const int suppressLines = std::max(0, dd.fDefaults.SuppressionLimit * 72 / 12 - 2);
    if (suppress)
        fMemberLineCap = std::min(fMemberLineCap, suppressLines);

    // The shapes are collected once, in creation order. The passes below rely on the order, since
    // it decides who stands left of whom.
    std::vector<TDgmShape *> nodes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        nodes.push_back(shape);

    auto levelFor = [&](const TDgmShape &s) -> Level & {
        return fLevels[static_cast<std::size_t>(levelOf(s.fCounter))];
    };
    auto setHeight = [](TDgmShape &s, int height) {
        // Coordinates are 16 bits wide, so results are capped at 32000 before the cast; a larger
        // value would wrap to a negative one. The same cap recurs below.
        s.fExtentRect.Bottom = static_cast<std::int16_t>(std::min(32000, s.fExtentRect.Top + height));
    };
    for (TDgmShape *s : nodes) {
        if (auto *box = dynamic_cast<TEntity *>(s)) {
            Level &level = levelFor(*box);
            if (doc.Method == Notation::Jacobson) {
                setHeight(*box, doc.Rec.EntityHeight);
                level.memberLines = std::max(level.memberLines, doc.Rec.EntityHeight / 12);
                continue;
            }
            const int lines = CountListNames(box->fAttributeStrs) + CountListNames(box->fOperationStrs);
            const int c = std::min(fMemberLineCap, lines);
            level.memberLines = std::max(level.memberLines, c);
            setHeight(*box, 12 * c + 24);
            // Tested on the full number of lines, not the capped one, which can never exceed
            // suppressLines here.
            if (suppress && lines > suppressLines)
                box->fClassPresentation = kPresentationSuppressed;
        } else if (s->Typ == kPageShapeType) {
            Level &level = levelFor(*s);
            setHeight(*s, 60);
            level.memberLines = std::max(level.memberLines, 2);
        }
    }

    // A document that sizes its classes to their contents does so when they are drawn: the
    // layout takes those sizes now, so that drawing the tree does not make its boxes overlap.
    if (doc.Rec.AutoSizeEntities && doc.ReferencedByDictionary()) {
        view.Draw();
        view.AutoSizeClasses();
    }
    // Measured after the automatic sizing, which may have made boxes taller than their member
    // lines suggest.
    std::array<int, kMaxLevels + 1> tallest{};
    for (TDgmShape *s : nodes)
        if (s->Typ == kEntityType || s->Typ == kPageShapeType) {
            const SRect e = s->fExtentRect;
            int &t = tallest[static_cast<std::size_t>(levelOf(s->fCounter))];
            t = std::max(t, e.Bottom - e.Top);
        }

    const int step = DirectLinks(doc.Method) ? 64 : 144;
    fLevels[1].top = kFirstLevelTop;
    for (int l = 2; l <= kMaxLevels; ++l) {
        const Level &above = fLevels[static_cast<std::size_t>(l - 1)];
        const int lines = std::max(12 * above.memberLines, tallest[static_cast<std::size_t>(l - 1)] - 24);
        // Leaves the same gap below the tallest box either way. With 10 member lines on level 1
        // and direct links, level 2 starts at 40 + 120 + 64 = 224; the box ends at 40 + 144 = 184,
        // so 40 remain. The larger step of 144 makes room for the structure node.
        fLevels[static_cast<std::size_t>(l)].top = std::min(30000, above.top + lines + step);
    }

    // Left to right in creation order; each node starts 20 right of the last on its level, so the
    // boxes of a level never overlap.
    auto place = [](TDgmShape &s, int left, int width, int top) {
        // The height is taken before Top changes, as Bottom is rebuilt from it.
        const int height = s.fExtentRect.Bottom - s.fExtentRect.Top;
        s.fExtentRect.Left = static_cast<std::int16_t>(std::min(32000, left));
        s.fExtentRect.Right = static_cast<std::int16_t>(std::min(32000, left + width));
        s.fExtentRect.Top = static_cast<std::int16_t>(std::min(32000, top));
        s.fExtentRect.Bottom = static_cast<std::int16_t>(std::min(32000, top + height));
        s.CalcCenter();
    };
    for (TDgmShape *s : nodes) {
        int width = 0;
        if (auto *box = dynamic_cast<TEntity *>(s)) {
            width = TextWidthPadded(box->Name(true));
            if (doc.Rec.ShowAttributes)
                for (const std::string &line : ListNames(box->fAttributeStrs))
                    width = std::max<int>(width, TextWidthPadded(line));
            if (doc.Rec.ShowOperations)
                for (const std::string &line : ListNames(box->fOperationStrs))
                    width = std::max<int>(width, TextWidthPadded(line));
            width += 10;
        } else if (s->Typ == kPageShapeType) {
            width = TextWidthPadded(s->Name(true)) + 20;
        } else {
            // Lines and structure nodes take no place on a level; they are positioned from the
            // boxes later.
            continue;
        }
        // A box is never made narrower than it already is, so a width set by the automatic sizing
        // survives.
        width = std::max(width, s->fExtentRect.Right - s->fExtentRect.Left);
        Level &level = levelFor(*s);
        const int left = level.rightEdge + kNodeGap;
        place(*s, left, width, level.top);
        level.rightEdge = std::min(32000, left + width);
    }

    int widest = 0;
    for (const Level &level : fLevels)
        widest = std::max(widest, level.rightEdge);
    // Centres the levels on the widest one: with right edges of 500 and 300, the second level
    // moves 100 to the right.
    for (Level &level : fLevels)
        level.shift = (widest - level.rightEdge) / 2;
    for (TDgmShape *s : nodes) {
        if (s->Typ != kEntityType && s->Typ != kPageShapeType)
            continue;
        const int shift = levelFor(*s).shift;
        if (shift != 0)
            s->Move(SPoint{static_cast<std::int16_t>(std::min(32000, shift)), 0});
        s->CalcCenter();
    }

    auto lineOf = [&](std::int16_t id) { return dynamic_cast<TConnection *>(doc.ShapeByID(id)); };
    if (!DirectLinks(doc.Method)) {
        for (TDgmShape *s : nodes) {
            auto *line = dynamic_cast<TConnection *>(s);
            if (!line)
                continue;
            TDgmShape *upper = doc.ShapeByID(line->fNode1ID);
            TDgmShape *lower = doc.ShapeByID(line->fNode2ID);
            // Of the lines, only those from a class down to its structure node matter here, and
            // there is one for each such node.
            if (!upper || !lower || upper->Typ != kEntityType || lower->Typ != kIsAType)
                continue;
            const SRect e = upper->GetExtent();
            const int cx = (e.Left + e.Right) / 2;
            // The node is an 18 by 18 square centred under its class, 40 below it. This needs the
            // centred place of the class, so it cannot be done earlier.
            const int top = std::min(32000, e.Bottom + 40);
            lower->fExtentRect = SRect{static_cast<std::int16_t>(cx - 9), static_cast<std::int16_t>(top),
                                       static_cast<std::int16_t>(cx + 9), static_cast<std::int16_t>(top + 18)};
            lower->CalcCenter();
        }
    }
    // Snapping moves nodes, so it has to happen before line ends are read from their extents.
    for (TDgmShape *s : nodes)
        if (s->DecendentOfNode())
            view.SnapShapeToGrid(*s);

    for (TDgmShape *s : nodes) {
        auto *line = dynamic_cast<TConnection *>(s);
        if (!line)
            continue;
        const TDgmShape *upper = doc.ShapeByID(line->fNode1ID);
        const TDgmShape *lower = doc.ShapeByID(line->fNode2ID);
        if (!upper || !lower)
            continue;
        const SRect a = upper->GetExtent();
        const SRect b = lower->GetExtent();
        // Each line first runs from the middle of the upper bottom edge to the middle of the lower
        // top edge; the next pass spreads the upper ends where several leave one node.
        line->SetPoints({SPoint{static_cast<std::int16_t>((a.Left + a.Right) / 2), a.Bottom},
                         SPoint{static_cast<std::int16_t>((b.Left + b.Right) / 2), b.Top}});
    }

    // Several lines leaving a node downwards share its bottom edge, corner to corner.
    for (TDgmShape *s : nodes) {
        auto *node = dynamic_cast<TNode *>(s);
        if (!node || (s->Typ != kEntityType && s->Typ != kIsAType))
            continue;
        if (auto *isA = dynamic_cast<TIsA *>(s); isA && isA->fRelationshipType == 1)
            continue;
        std::vector<TConnection *> down;
        std::int16_t position = 1;
        std::int16_t id = 0;
        // The list also holds lines arriving from above; only those that start at this node are
        // spread. A single line stays in the middle.
        while (NextIDlstItem(position, node->fLinelst, id))
            if (TConnection *line = lineOf(id); line && line->fNode1ID == node->fIdentifier)
                down.push_back(line);
        if (down.size() < 2)
            continue;
        const SRect e = node->GetExtent();
        int x = e.Left;
        // The first line takes the left corner, the last the right corner, and each one between
        // divides the remaining width evenly. For an edge from 0 to 90 with four lines, x becomes
        // 0, then 0 + 90 / 3 = 30, then 30 + 30 / 1 / 1 = 60 from 60 / 2, then 90.
        for (std::size_t i = 0; i < down.size(); ++i) {
            if (i == down.size() - 1)
                x = e.Right;
            else if (i > 0)
                x += (e.Right - x) / static_cast<int>(down.size() - i);
            down[i]->PutPointX(1, static_cast<std::int16_t>(x));
        }
    }
    // Arrows, extents and centres are derived from the points, so they are worked out once the
    // last end has moved.
    for (TDgmShape *s : nodes)
        if (auto *line = dynamic_cast<TConnection *>(s)) {
            line->DropSmoothPoints();
            line->CalcArrows(doc.Smoothing);
            line->CalcExtent();
            line->CalcCenter();
        }
}
