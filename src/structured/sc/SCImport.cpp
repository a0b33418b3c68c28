/*
 * Builds structure charts from a child list, a text that names modules and the modules they call.
 * The command's Doit runs the dialog, gets the text from disk or from the shared text window and
 * hands both to ImportChildList. That function parses the list, lays out every root and checks the
 * limits while the diagrams are still untouched, and only then makes the modules, then the links,
 * then the optional child diagrams and orphan diagram. Errors travel in the global LastError,
 * which is cleared or set aside between steps so that one step's number does not stop or mislabel
 * a later one.
 */
#include "structured/sc/SCImport.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/SharedTextWindow.h"
#include "diagram/commands/ModuleType.h"
#include "diagram/commands/TRenumberObjects.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/Folders.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCCollapse.h"
#include "structured/sc/SCLinkEnds.h"
#include "structured/sc/SCShapeDialogs.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr MessageNumber kTooManyObjects = 36;
constexpr MessageNumber kTooManyDiagrams = 40;
constexpr MessageNumber kChildListNotFound = 22;
constexpr MessageNumber kOrphanDiagramExists = 2868;
constexpr MessageNumber kNoOrphanModules = 2869;
constexpr std::int16_t kArrowEnd = 2;
constexpr std::int16_t kPlainEnd = 1;
constexpr std::size_t kRootChars = 101;
// Text of this length or shorter counts as no list at all.
constexpr std::size_t kShortestListText = 10;
// Stays below 32767, the most a 16-bit shape identifier can hold.
constexpr int kMostShapes = 32000;
constexpr const char *kOrphans = "Orphans";

// Holds the findings of the last import that got as far as making its charts. An import refused
// earlier leaves the previous findings in place.
ChildListImportFindings &findings()
{
    static ChildListImportFindings last;
    return last;
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits at commas and trims each part. The result has at least one element, which callers of
// front() rely on: "A, B" gives "A" and "B", and an empty text gives one empty name.
std::vector<std::string> rootNames(const std::string &list)
{
    std::vector<std::string> roots;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = list.find(',', at);
        roots.push_back(trimmed(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return roots;
}

// "MAIN_" and the root's name, the namespace prefix (text before ":") in front.
std::string rootTitle(const std::string &root)
{
    const std::size_t colon = root.find(':');
    if (colon == std::string::npos)
        return "MAIN_" + root;
    return root.substr(0, colon) + ":MAIN_" + root.substr(colon + 1);
}

// Shows the message at once and leaves LastError at 0, so that later tests of LastError do not see
// an error the user has already been told about. The text counts only with kCustomMessage.
void showError(MessageNumber number, const std::string &text = {})
{
    if (number == kCustomMessage)
        CustomMessage = text;
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// Empty slots stay in the shape table as null pointers, so its size alone would count too many.
int documentShapeCount(TSCDoc &document)
{
    return static_cast<int>(std::count_if(document.ShapeTable().begin(), document.ShapeTable().end(),
                                          [](const TDgmShape *shape) { return shape != nullptr; }));
}

// Makes the shapes of the chart: modules as the tools make them, links with their calls.
class ChartBuilder {
public:
    explicit ChartBuilder(TSCDoc &document) : fDoc(document) {}

    // Answers null when the module could not be made or added. The plain pointer is taken before
    // the add and used afterwards only if the add succeeded.
    TModule *Module(const std::string &name, SPoint centre)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kModuleType);
        auto *module = dynamic_cast<TModule *>(shape.get());
        if (!module)
            return nullptr;
        fDoc.ApplyKindShapeDefaults(*module);
        fDoc.SetDefaultColors(*module);
        module->SetEntryName(name);
        module->SetDisplayName(name);
        // A provisional place; SnapModuleToGrid gives the real one once the module belongs to the
        // diagram.
        module->fPos = {0, 0};
        if (!fDoc.AddShapeToDiagram(shape, true))
            return nullptr;
        SnapModuleToGrid(fDoc, *module, centre);
        return module;
    }

    // Both modules must already be in the document, since their identifiers go into the link and
    // into each other's lists.
    TLink *Link(TModule &calling, TModule &called)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kLinkType);
        auto *link = dynamic_cast<TLink *>(shape.get());
        if (!link)
            return nullptr;
        fDoc.SetDefaultColors(*link);
        // The ends start at the two module positions. The importer calls CenterLinkEnds once after
        // all links are made, which sets them properly.
        link->SetPoints({calling.fPos, called.fPos});
        link->fNode1Head = kPlainEnd;
        link->fNode2Head = fDoc.Rec.ArrowsOnLinks ? kArrowEnd : kPlainEnd;
        if (!fDoc.AddShapeToDiagram(shape, true))
            return nullptr;
        // One call is recorded in six places that must agree: the link's two node IDs, the
        // caller's child and line lists, and the called module's parent and line lists. The
        // collapse pass reads the child lists and the library test counts the parent lists, so
        // leaving one out would give wrong results without any error.
        link->fNode1ID = calling.fIdentifier;
        link->fNode2ID = called.fIdentifier;
        AddToIDlst(calling.fChldlst, called.fIdentifier, false);
        AddToIDlst(calling.fLinelst, link->fIdentifier, false);
        AddToIDlst(called.fPrntlst, calling.fIdentifier, false);
        AddToIDlst(called.fLinelst, link->fIdentifier, false);
        return link;
    }

private:
    TSCDoc &fDoc;
};

// Lays every module of diagram d out again as the import does under the module `root`; used by
// the collapse pass, whose moves leave gaps.
void layOutDiagram(TSCDoc &document, std::int16_t d, TModule &root)
{
    document.SetCurrentLevel(d);
    ChildList graph;
    graph.CaseSensitive = true;
    std::vector<TModule *> modules;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        if (auto *module = dynamic_cast<TModule *>(shape)) {
            // Index by identifier so that same-named modules stay apart.
            graph.Module(std::to_string(module->fIdentifier));
            // Pushed in step with graph.Module, so that index i means the same module in modules,
            // graph.Calls and the layout's arrays.
            modules.push_back(module);
        }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, modules[i]->fChldlst, id)) {
            // A child that is not on this diagram has no index in the graph, and its call is left
            // out of the layout.
            const int called = graph.Find(std::to_string(id));
            if (called >= 0)
                graph.Calls[i].push_back(called);
        }
    }
    ChildListGeometry geometry{document.Rec.GridWidth, document.Rec.GridHeight, document.PageWide, document.PageHigh};
    const ChildListLayout layout = LayOutChildList(graph, std::to_string(root.fIdentifier), geometry);
    // Without a layout the modules stay where they are, and LastError is not touched.
    if (layout.Error != 0)
        return;
    document.SetPageCount(layout.PagesAcross, layout.PagesDown);
    // Drops whatever number SetPageCount may have left; otherwise collapseDiagram would take it
    // for a failed step and stop.
    LastError = 0;
    // Level 0 marks a module the root does not reach. It has no computed place and keeps its old
    // one.
    for (std::size_t i = 0; i < modules.size(); ++i)
        if (layout.Level[i] > 0)
            SnapModuleToGrid(document, *modules[i], layout.Centre[i]);
    // Done after the last move, because the link ends have to follow the modules at both sides.
    CenterLinkEnds(document, true, true);
}

// Moves every calling tree wider than CollapseLimit below the root to a child diagram, then does
// the same in each child diagram it made.
void collapseDiagram(TSCDoc &document, TSCView &view, std::int16_t d, TModule &root, int depth)
{
    // The importer enters at depth 1 and each child diagram adds one; deeper diagrams are left as
    // they are.
    if (depth > kMaxImportLevels)
        return;
    // The mark means "made by this pass and not yet treated". Clearing it on entry keeps a diagram
    // that several modules explode to from being treated twice.
    if (DgmRec *record = document.UsedDiagram(d))
        record->ImportMark = false;
    layOutDiagram(document, d, root);
    // The wide modules are collected first, because collapsing moves shapes between diagrams and
    // would disturb a running walk. With a limit of 7, a module with 8 children is taken and one
    // with 7 is not. The root is exempt, otherwise a wide root would be collapsed again in each
    // child diagram.
    std::vector<TModule *> wide;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        if (auto *module = dynamic_cast<TModule *>(shape);
            module && module != &root && IDlstCount(module->fChldlst) > document.Rec.CollapseLimit)
            wide.push_back(module);
    for (TModule *module : wide) {
        // Collapsing an earlier module may have taken this one along to the child diagram. It is
        // then skipped here and gets its turn when that diagram is treated. After an error the
        // remaining modules are passed over.
        if (module->fMyLevel != d || LastError != 0)
            continue;
        // The collapse command works on the selection, so this module must be the only one
        // selected. The flag is set directly, which is why the selection state has to be updated
        // before the command is made.
        view.DeselectAll();
        module->fIsSelected = true;
        document.UpdateSelectionState();
        // Old explosion data is cleared so that the diagram number read after the commit comes
        // from this collapse.
        module->fExplosionType = 0;
        module->fChildDgm = 0;
        TSCCollapseCommand collapse(view, false);
        // The command is run and committed on the spot, so its result is final before the next
        // module is looked at.
        collapse.Doit();
        collapse.Commit();
        if (DgmRec *child = document.UsedDiagram(module->fChildDgm))
            child->ImportMark = true;
        module->fIsSelected = false;
        // The collapse may leave another diagram current, while the next round and the walk below
        // work on diagram d.
        document.SetCurrentLevel(d);
    }
    view.DeselectAll();
    // Closes the gaps left by the trees that moved away.
    layOutDiagram(document, d, root);
    if (LastError != 0)
        return;
    // Numbers and names are copied out before the recursion, which changes the current diagram and
    // moves shapes. The name is needed to find the same module again as the root of its child
    // diagram.
    std::vector<std::pair<std::int16_t, std::string>> children;
    walk = ShapeWalk();
    while (EachDiagramShapeDo(document, walk, shape))
        if (auto *module = dynamic_cast<TModule *>(shape); module && module->fExplosionType == 4)
            children.emplace_back(module->fChildDgm, module->EntryName());
    for (const auto &[child, name] : children) {
        DgmRec *record = document.UsedDiagram(child);
        // Passes over diagrams that existed before this pass and those already treated through
        // another module.
        if (!record || !record->ImportMark)
            continue;
        record->ParentDiagramID = d;
        document.SetCurrentLevel(child);
        auto *childRoot = dynamic_cast<TModule *>(document.FindShapeByEntryName(name));
        // The name lookup may answer a module on another diagram; only one that really lies on the
        // child diagram can serve as its root.
        if (childRoot && childRoot->fMyLevel == child)
            collapseDiagram(document, view, child, *childRoot, depth + 1);
    }
    document.SetCurrentLevel(d);
}

} // namespace

const ChildListImportFindings &LastChildListImportFindings()
{
    return findings();
}

// Answers false when there is nothing to import, after a message where the reader or this function
// shows one. A file with the suffix LIST, in either case, is read as a list of file names, and the
// files are joined into one text.
bool ReadChildListFile(const platform::FilePath &path, std::string &text)
{
    text.clear();
    const QString file = path.toQString();
    // A chart another program wrote is read in its own encoding, or refused with its line named.
    std::string block;
    if (ReadOutsideTextShown(file, block) != OutsideTextRead::Read)
        return false;
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.compare(QStringLiteral("LIST"), Qt::CaseInsensitive) != 0) {
        text = std::move(block);
        return true;
    }
    // A list of lists: each line names a file; later files lose their own header.
    bool first = true;
    std::size_t at = 0;
    // Lines end with a carriage return, and the last one may lack it. For "A\rB" the first round
    // ends at 1 and goes on at 2, the second ends at 3 and sets the position to 4, past the size
    // of 3, which stops the loop.
    while (at <= block.size()) {
        const std::size_t end = std::min(block.find('\r', at), block.size());
        const std::string name = trimmed(block.substr(at, end - at));
        at = end + 1;
        if (name.empty())
            continue;
        std::string part;
        // A line is text: the name as this program or a Windows one wrote it, in either encoding.
        const OutsideTextRead read = ReadOutsideTextShown(ExpandToLocalPath(name).toQString(), part);
        // A refused file ends the whole import, because a chart with one part left out would look
        // complete.
        if (read == OutsideTextRead::Refused)
            return false;
        // Any other failure skips just this file, and the rest are still joined.
        if (read != OutsideTextRead::Read)
            continue;
        // The first file that could be read keeps its header, which then applies to the whole
        // joined text. This need not be the first name in the list.
        if (first) {
            text = std::move(part);
            first = false;
        } else {
            const std::size_t header = ChildListHeaderLength(part);
            text += part.substr(header);
        }
        // Keeps the last line of one file from running into the first line of the next.
        if (!text.empty() && text.back() != '\r')
            text += '\r';
    }
    // Not one of the named files could be read.
    if (first) {
        showError(kChildListNotFound);
        return false;
    }
    return true;
}

// Offers the modules that call something and are called by nobody, those with the most descendants
// first. If A calls B and C, and B calls C, the one row is "A = 2". A module that is part of a
// cycle has a caller and is therefore not offered. ImportChildList cuts the name off again at " =
// ", so the row format must stay in step with it.
std::vector<std::string> RootCandidates(const ChildList &list)
{
    const std::size_t count = list.Names.size();
    std::vector<bool> called(count, false);
    for (const std::vector<int> &calls : list.Calls)
        for (int c : calls)
            called[static_cast<std::size_t>(c)] = true;
    std::vector<std::pair<int, std::string>> rows;
    // Holds for each module the last candidate whose search visited it. Comparing with m makes
    // clearing the array between candidates unnecessary.
    std::vector<int> seen(count, -1);
    for (std::size_t m = 0; m < count; ++m) {
        if (called[m] || list.Calls[m].empty())
            continue;
        // Descendants: every module reachable through the calls, each counted once.
        int descendants = 0;
        std::vector<int> stack(list.Calls[m].begin(), list.Calls[m].end());
        seen[m] = static_cast<int>(m);
        while (!stack.empty()) {
            const int next = stack.back();
            stack.pop_back();
            // A module can be on the stack several times, once for each call that leads to it, so
            // the test is made when it is taken off. This also ends the search when the calls run
            // in a circle.
            if (seen[static_cast<std::size_t>(next)] == static_cast<int>(m))
                continue;
            seen[static_cast<std::size_t>(next)] = static_cast<int>(m);
            ++descendants;
            for (int c : list.Calls[static_cast<std::size_t>(next)])
                stack.push_back(c);
        }
        rows.emplace_back(descendants, list.Names[m] + " = " + std::to_string(descendants));
    }
    // Candidates with equal counts keep the order of the list.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<std::string> texts;
    for (auto &row : rows)
        texts.push_back(std::move(row.second));
    return texts;
}

// Answers false only before any diagram or shape has been changed, though the stored root name may
// already be new. Once the charts are being made it answers true, even when a message about the
// orphan diagram is shown at the end.
bool ImportChildList(TSCDoc &document, TMultiCmd &command, const ChildListImportRequest &request)
{
    CurrentShapeDocumentScope shapesAsk(&document.ShapeApi());
    LastError = 0;
    ChildList list;
    const MessageNumber parsed = ParseChildList(request.Text,
                                                {document.Rec.CRTerminationOnImport, document.CaseSensitive}, list);
    if (parsed != 0) {
        showError(parsed);
        return false;
    }

    std::vector<std::string> roots = rootNames(request.Roots);
    if (request.PromptForRoots) {
        TSelectRootModuleDlg *dialog = nullptr;
        CreateDialogForm(dialog, document.fMainForm);
        const std::vector<std::string> rows = RootCandidates(list);
        dialog->SetRoots(rows);
        // The names typed in the dialog are dropped as soon as the prompt is asked for, even if it
        // is then cancelled.
        roots.clear();
        if (RunSCDialog(*dialog) == 1)
            for (int row : dialog->CheckedRows())
                roots.push_back(
                    rows[static_cast<std::size_t>(row)].substr(0, rows[static_cast<std::size_t>(row)].find(" = ")));
        delete dialog;
        // One empty name keeps front() below valid when nothing was checked; the layout then
        // decides what to do with it.
        if (roots.empty())
            roots.emplace_back();
    }
    std::string first = roots.front();
    // The cleaned and shortened name goes only into the settings. The layout gets the root as it
    // was typed or picked.
    CleanName(first);
    document.Rec.RootModule = first.substr(0, kRootChars);

    // Every root is laid out before the document changes, so that a fault anywhere keeps it whole.
    const ChildListGeometry geometry{document.Rec.GridWidth, document.Rec.GridHeight, document.PageWide,
                                     document.PageHigh};
    std::vector<ChildListLayout> layouts;
    std::vector<bool> reached(list.Names.size(), false);
    // Existing shapes count against the limit only if they stay.
    int shapes = request.DeleteExisting ? 0 : documentShapeCount(document);
    for (const std::string &root : roots) {
        layouts.push_back(LayOutChildList(list, root, geometry));
        const ChildListLayout &layout = layouts.back();
        if (layout.Error != 0) {
            showError(layout.Error, layout.ErrorText);
            return false;
        }
        // Each reached module adds itself and one link per call: a root that calls two leaves adds
        // 3 modules and 2 links, so 5. A module under two roots counts twice, since it is made on
        // both diagrams.
        for (std::size_t m = 0; m < list.Names.size(); ++m)
            if (layout.Level[m] > 0) {
                reached[m] = true;
                shapes += 1 + static_cast<int>(layout.Calls[m].size());
            }
    }
    // With 3 existing diagrams kept, 2 roots and an orphan diagram, this gives 6.
    const int diagrams = (request.DeleteExisting ? 0 : document.CountDiagrams()) + static_cast<int>(roots.size())
                         + (request.CreateOrphans ? 1 : 0);
    if (diagrams > kMaxDiagrams) {
        showError(kTooManyDiagrams);
        return false;
    }
    // Takes every module no root reaches as a possible orphan. Some may later prove to be on a
    // kept diagram, so this is an upper bound.
    if (request.CreateOrphans)
        shapes += static_cast<int>(std::count(reached.begin(), reached.end(), false));
    if (shapes > kMostShapes) {
        showError(kTooManyObjects);
        return false;
    }

    // The document changes from here on.
    if (request.DeleteExisting) {
        // With the diagrams gone, the counters go back to their starting values before the tables
        // are allocated again. Diagram 1 is then there for the first root, which is why the loop
        // below adds no diagram for it.
        document.FreeDiagrams();
        document.CurrentLevel = 1;
        document.NumberOfLevels = 1;
        document.MaxID = 10;
        document.LastID = 0;
        document.Rec.LastStub = 0;
        document.AllocateTables();
    }
    // May be null when the document has no structure chart view; the collapse pass is then
    // skipped.
    auto *view = dynamic_cast<TSCView *>(document.fViewLink);
    ChartBuilder builder(document);
    ChildListImportFindings found;
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const ChildListLayout &layout = layouts[r];
        std::int16_t d = 1;
        if (request.DeleteExisting && r == 0) {
            document.SetCurrentLevel(1);
        } else {
            d = document.AddDiagram(0, rootTitle(roots[r]), 0);
            document.SetCurrentLevel(d);
        }
        if (DgmRec *record = document.UsedDiagram(d)) {
            record->DiagramTitle = rootTitle(roots[r]);
            if (request.DeleteExisting && r == 0)
                record->DiagramNumber.clear();
        }
        document.SetPageCount(layout.PagesAcross, layout.PagesDown);
        LastError = 0;
        // Indexed like list.Names; null stands for a module that this root does not reach or that
        // could not be made.
        std::vector<TModule *> made(list.Names.size(), nullptr);
        for (std::size_t m = 0; m < list.Names.size(); ++m)
            if (layout.Level[m] > 0)
                made[m] = builder.Module(list.Names[m], layout.Centre[m]);
        // Links come in a second pass, because a call may lead to a module further down the list.
        // A call with an end that was not made gets no link.
        for (std::size_t m = 0; m < list.Names.size(); ++m)
            if (made[m])
                for (int c : layout.Calls[m])
                    if (TModule *called = made[static_cast<std::size_t>(c)])
                        builder.Link(*made[m], *called);
        CenterLinkEnds(document, true, true);
        TModule *root = made[static_cast<std::size_t>(list.Find(roots[r]))];
        // Runs after the links are complete, because it finds wide modules by their child lists
        // and lays out along them.
        if (document.Rec.CollapseOnImport && view && root)
            collapseDiagram(document, *view, d, *root, 1);
        document.SetCurrentLevel(d);
        if (document.ObjectNumbering) {
            TRenumberObjects renumber(kRenumberCommand, dynamic_cast<TView *>(document.fViewLink), &document);
            // After a collapse the root's tree may be spread over child diagrams, so the numbering
            // has to go down into them.
            renumber.fRange = document.Rec.CollapseOnImport ? TRenumberObjects::kThisAndChildren
                                                            : TRenumberObjects::kThisDiagram;
            renumber.Doit();
            renumber.Commit();
        }
        if (r + 1 == roots.size())
            for (const auto &[caller, called] : layout.Recursive)
                found.Recursive.emplace_back(list.Names[static_cast<std::size_t>(caller)],
                                             list.Names[static_cast<std::size_t>(called)]);
    }
    // Remembered so that the user ends up on the last root's chart, not on the orphan diagram.
    const std::int16_t lastRoot = document.CurrentLevel;

    // Unused means that no root reaches the module and no diagram in the document has one of that
    // name. The second test matters when the existing diagrams were kept.
    for (std::size_t m = 0; m < list.Names.size(); ++m)
        if (!reached[m] && !document.FindDocumentShapeByEntryName(list.Names[m]))
            found.Unused.push_back(list.Names[m]);
    // Stored before the report runs, so that LastChildListImportFindings already answers with this
    // import.
    findings() = found;
    if (document.Rec.ListUnused && DiagramReportCommandAvailable(kUnusedModuleReport))
        RunDiagramReportCommand(document, kUnusedModuleReport);

    if (request.CreateOrphans) {
        std::int16_t existing = 0, table = 0;
        document.FindDiagramOrTableByName(kOrphans, existing, table);
        // Neither of these two cases undoes the import. The number waits in LastError and is shown
        // once the rest is done.
        if (found.Unused.empty()) {
            LastError = kNoOrphanModules;
        } else if (existing != 0) {
            LastError = kOrphanDiagramExists;
        } else {
            const std::int16_t d = document.AddDiagram(0, kOrphans, 0);
            document.SetCurrentLevel(d);
            if (DgmRec *record = document.UsedDiagram(d))
                record->DiagramTitle = kOrphans;
            const int gridWidth = std::max<int>(document.Rec.GridWidth, 1);
            const int gridHeight = std::max<int>(document.Rec.GridHeight, 1);
            const int width = document.PageWide;
            const int height = document.PageHigh;
            // For a page of 1000 by 800 and a grid of 100 by 100 there is room for 10 * 8 = 80
            // modules. With 200 names this asks for 200 / 80 + 1 = 3 pages; exactly 80 names ask
            // for 2.
            const int perPage = std::max(width / gridWidth, 1) * std::max(height / gridHeight, 1);
            const int pages = static_cast<int>(found.Unused.size()) / perPage + 1;
            int across = 1, down = 1;
            // Grows the sheet in turns to keep it nearly square, across first. For 3 pages it goes
            // from 1 by 1 to 2 by 1 and stops at 2 by 2.
            while (across * down < pages) {
                if (across <= down)
                    ++across;
                else
                    ++down;
            }
            document.SetPageCount(static_cast<std::int16_t>(std::min(across, 30)),
                                  static_cast<std::int16_t>(std::min(down, 30)));
            LastError = 0;
            // Uses the same cap of 30 as the page count, so that rows do not run past the right
            // edge. Two pages of 1000 with a grid of 100 hold 20 modules in a row.
            const int perRow = std::max(std::min(across, 30) * width / gridWidth, 1);
            int column = 1, row = 1;
            for (const std::string &name : found.Unused) {
                // Each module gets the centre of its grid cell: with a width of 100, column 1 lies
                // at 50 and column 2 at 150.
                builder.Module(name, {static_cast<std::int16_t>(column * gridWidth - gridWidth / 2),
                                      static_cast<std::int16_t>(row * gridHeight - gridHeight / 2)});
                if (++column > perRow) {
                    column = 1;
                    ++row;
                }
            }
            document.SetCurrentLevel(lastRoot);
        }
    }

    // Library modules by the number of their callers.
    const MessageNumber pending = LastError;
    // Goes through the whole document, so modules on kept diagrams are judged too. With a limit of
    // 5, a module with 5 callers becomes a library module and one with 4 does not. The test for at
    // least one caller matters at limit 0, which would otherwise also take modules nobody calls.
    for (TDgmShape *shape : document.ShapeTable())
        if (auto *module = dynamic_cast<TModule *>(shape)) {
            const int callers = IDlstCount(module->fPrntlst);
            if (callers >= 1 && callers >= document.Rec.LibraryLinkLimit)
                SetModuleType(command, *module, kLibraryModule);
        }
    ConnectExplosions(document, 0, 0, true);
    LastError = pending;
    if (LastError != 0)
        ShowLastError();
    LastError = 0;
    document.BumpChangeCount();
    document.StuffTitle();
    command.RedrawView();
    return true;
}

// The dialog ----------------------------------------------------------------------------------------

TImportCLDlg::TImportCLDlg(QWidget *parent) : QDialog(parent)
{
    // Builds the controls without values. Fill must run before the dialog is shown, and Store
    // reads the controls back after it is accepted.
    setObjectName(QStringLiteral("ImportCLDlg"));
    setWindowTitle(QStringLiteral("Import Child List"));
    auto *layout = new QVBoxLayout(this);
    auto *rootRow = new QHBoxLayout;
    rootRow->addWidget(new QLabel(QStringLiteral("Root Module:")));
    RootModuleEdit = new QLineEdit;
    RootModuleEdit->setObjectName(QStringLiteral("RootModuleEdit"));
    rootRow->addWidget(RootModuleEdit, 1);
    layout->addLayout(rootRow);
    auto *note = new QLabel(QStringLiteral(
        "Enter the root module name (top routine in the inverted tree) or a comma separated list of module names "
        "without spaces.  Use the Prompt checkbox to locate root modules."));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(
        PromptRootModuleCheckBox = MakeNamedControl<QCheckBox>("PromptRootModuleCheckBox",
                                                               QStringLiteral("Prompt for Root Module Name")));
    layout->addWidget(
        ListUnusedCheckBox = MakeNamedControl<QCheckBox>("ListUnusedCheckBox",
                                                         QStringLiteral("List Unused or Recursive Modules")));
    layout->addWidget(
        DeleteExistingDiagramsCheckBox = MakeNamedControl<QCheckBox>("DeleteExistingDiagramsCheckBox",
                                                                     QStringLiteral("Delete Existing Diagrams")));
    layout->addWidget(CreateOrphanDiagramCheckBox = MakeNamedControl<QCheckBox>(
                          "CreateOrphanDiagramCheckBox", QStringLiteral("Create Orphan Diagram From Unused Modules")));
    layout->addWidget(ImportFromDiskCheckBox = MakeNamedControl<QCheckBox>("ImportFromDiskCheckBox",
                                                                           QStringLiteral("Import From Disk")));
    auto *libraryRow = new QHBoxLayout;
    libraryRow->addWidget(new QLabel(QStringLiteral("Library Module:")));
    LibraryLimitSpinEdit = new QSpinBox;
    LibraryLimitSpinEdit->setObjectName(QStringLiteral("LibraryLimitSpinEdit"));
    // At 0 every module with a caller becomes a library module.
    LibraryLimitSpinEdit->setRange(0, 99);
    libraryRow->addWidget(LibraryLimitSpinEdit);
    libraryRow->addStretch(1);
    layout->addLayout(libraryRow);
    auto *terminate = new QGroupBox(QStringLiteral("Terminate Module Definitions With"));
    auto *terminateLayout = new QHBoxLayout(terminate);
    terminateLayout->addWidget(
        CRRadioButton = MakeNamedControl<QRadioButton>("CRRadioButton", QStringLiteral("Carriage Return")));
    terminateLayout->addWidget(
        ENDRadioButton = MakeNamedControl<QRadioButton>("ENDRadioButton", QStringLiteral("END")));
    layout->addWidget(terminate);
    auto *collapseRow = new QHBoxLayout;
    collapseRow->addWidget(
        CollapseLimitCheckBox = MakeNamedControl<QCheckBox>("CollapseLimitCheckBox",
                                                            QStringLiteral("Collapse modules with over")));
    CollapseLimitSpinEdit = new QSpinBox;
    CollapseLimitSpinEdit->setObjectName(QStringLiteral("CollapseLimitSpinEdit"));
    // Fill clamps the stored limit to this same range, so the two must be changed together.
    CollapseLimitSpinEdit->setRange(1, 99);
    collapseRow->addWidget(CollapseLimitSpinEdit);
    collapseRow->addWidget(new QLabel(QStringLiteral("children to child diagram")));
    collapseRow->addStretch(1);
    layout->addLayout(collapseRow);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    AddOkCancelButtonRow(*this, *layout, ok, cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Prompting, deleting and the orphan diagram are choices for one import and start unchecked each
// time, so diagrams are not deleted because of an earlier answer. The other controls show the
// stored settings. Of an earlier list of roots only the first name comes back.
void TImportCLDlg::Fill(const TSCDoc &document)
{
    const SCSettingsRec &rec = document.Rec;
    RootModuleEdit->setText(ToDisplay(rec.RootModule));
    PromptRootModuleCheckBox->setChecked(false);
    ListUnusedCheckBox->setChecked(rec.ListUnused);
    DeleteExistingDiagramsCheckBox->setChecked(false);
    CreateOrphanDiagramCheckBox->setChecked(false);
    ImportFromDiskCheckBox->setChecked(rec.ChildListFromDisk);
    LibraryLimitSpinEdit->setValue(rec.LibraryLinkLimit);
    ENDRadioButton->setChecked(rec.CRTerminationOnImport);
    CRRadioButton->setChecked(!rec.CRTerminationOnImport);
    CollapseLimitCheckBox->setChecked(rec.CollapseOnImport);
    CollapseLimitSpinEdit->setValue(std::clamp<int>(rec.CollapseLimit, 1, 99));
}

// Splits the answers: what holds for this import goes into the request, what should be remembered
// goes into the document's settings. The request keeps the full list of roots, while the settings
// keep the first one, cleaned and cut to 101 characters. The request's text is left for the caller
// to fill.
void TImportCLDlg::Store(TSCDoc &document, ChildListImportRequest &request) const
{
    SCSettingsRec &rec = document.Rec;
    request.Roots = FromDisplay(RootModuleEdit->text());
    request.PromptForRoots = PromptRootModuleCheckBox->isChecked();
    request.DeleteExisting = DeleteExistingDiagramsCheckBox->isChecked();
    request.CreateOrphans = CreateOrphanDiagramCheckBox->isChecked();
    std::string first = rootNames(request.Roots).front();
    CleanName(first);
    rec.RootModule = first.substr(0, kRootChars);
    rec.ListUnused = ListUnusedCheckBox->isChecked();
    rec.ChildListFromDisk = ImportFromDiskCheckBox->isChecked();
    rec.LibraryLinkLimit = static_cast<std::int16_t>(LibraryLimitSpinEdit->value());
    rec.CRTerminationOnImport = ENDRadioButton->isChecked();
    rec.CollapseOnImport = CollapseLimitCheckBox->isChecked();
    rec.CollapseLimit = static_cast<std::int16_t>(CollapseLimitSpinEdit->value());
}

// The command ---------------------------------------------------------------------------------------

TImportChildList::TImportChildList(TSCDoc &document, TView *view)
    : TMultiCmd(kImportChildListCommand, view, &document), fSCDoc(document)
{
    // The import can free all diagrams and commits other commands along the way, so there is no
    // earlier state to return to.
    fCanUndo = false;
}

void TImportChildList::Doit()
{
    TImportCLDlg *dialog = nullptr;
    CreateDialogForm(dialog, fSCDoc.fMainForm);
    dialog->Fill(fSCDoc);
    const int answer = RunSCDialog(*dialog);
    ChildListImportRequest request;
    if (answer == 1) {
        dialog->Store(fSCDoc, request);
        // Store has changed the document's settings, and they stay changed even if the file is not
        // chosen or the import is refused later.
        fSCDoc.BumpChangeCount();
    }
    // Deleted only after Store has read the controls, and before the return, so that a cancelled
    // dialog is released too.
    delete dialog;
    if (answer != 1)
        return;

    if (fSCDoc.Rec.ChildListFromDisk) {
        SFReply reply;
        // A cancelled file choice ends the command without a message.
        if (!GetListImportFile(true, reply) || !reply.good)
            return;
        if (!ReadChildListFile(reply.fName, request.Text))
            return;
    } else {
        request.Text = SharedTextWindowText();
        // Too short a text gets the same message as a list whose files could not be found.
        if (request.Text.size() <= kShortestListText) {
            showError(kChildListNotFound);
            return;
        }
    }
    // The result is not needed here, since ImportChildList shows its own messages.
    ImportChildList(fSCDoc, *this, request);
}
