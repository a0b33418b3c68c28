// The open documents in scripts: loops over the documents, their diagrams and state tables, and
// the objects and entries of a diagram; the current diagram, table and object; and the data of
// the current document, diagram, table and object.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "diagram/view/TMultiView.h"
#include "platform/CodePage.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/CharClasses.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ShortStrings.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/model/ModelTags.h"
#include "scripting/services/ScriptModelServices.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeHandles.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

using F = TagFamily;
using namespace scriptmodel;

constexpr MessageNumber kNoCurrentDocument = 2624;
constexpr MessageNumber kNoCurrentDiagram = 2622;

// --- Documents ------------------------------------------------------------------------------------

bool isOpen(const TDocument *document)
{
    return DocumentIsOpen(document);
}

TMultiDoc *diagramDocument(ScriptInterpreter &s)
{
    return CurrentDiagramDocument(s);
}

// Accepts null, which counts as no state model.
bool isStateModel(const TMultiDoc *document)
{
    return document && document->itsFileType == "MSTD";
}

// Walks the open documents in the order of the application's list, the position kept in the
// level; each document `take` accepts becomes the level's.
void documentLoop(ScriptInterpreter &s, const std::function<bool(TDocument &)> &take)
{
    if (!App) {
        s.SkipToEndEach();
        return;
    }
    // The function is asked before each pass: true runs the body with the level it has filled in,
    // false ends the loop. Passes count from 1.
    s.RunLoop([&](std::int64_t pass) {
        StackRec &level = s.CurrentLevel();
        // The position starts anew with each loop, and ForAllDocumentsDo moves it on by reference,
        // so the next pass resumes behind the last document looked at.
        if (pass == 1)
            level.WhichDocumentLevel = 0;
        TDocument *document = nullptr;
        while (App->ForAllDocumentsDo(level.WhichDocumentLevel, document)) {
            // A refused document is passed over within the same call and does not cost a pass.
            if (!document || !take(*document))
                continue;
            level.Document = document;
            // Clears what belonged to the document before, so the body does not see its diagram,
            // object or entry together with the new document.
            level.WhichDiagramLevel = 0;
            level.ObjectName.clear();
            level.WhichEntry = 0;
            auto *diagrams = dynamic_cast<TMultiDoc *>(document);
            // Only diagram documents have such a view; for others, such as a plain dictionary, it
            // is null.
            level.View = diagrams ? dynamic_cast<TMultiView *>(diagrams->fViewLink) : nullptr;
            return true;
        }
        return false;
    });
}

struct KindLoop {
    const char *keyword;
    const char *type;
    // A second file type the loop accepts, or null when there is just one.
    const char *alsoType;
    const char *selection; // null: the loop visits no document
};
// The registered handlers keep references to these rows, so the table must exist for as long as
// the tags can run.
constexpr KindLoop kKindLoops[] = {
    {"BEGINEACHDFDDOCUMENT", "MDFD", nullptr, "UseDFD"},   {"BEGINEACHERDDOCUMENT", "MERD", nullptr, "UseERD"},
    {"BEGINEACHCLASSDOCUMENT", "CLAS", nullptr, "UseCLS"}, {"BEGINEACHSCREENDOCUMENT", "MFRM", nullptr, "UseSCREEN"},
    {"BEGINEACHSTDDOCUMENT", "MSTD", nullptr, "UseSTD"},   {"BEGINEACHDESIGNDOCUMENT", "DESD", nullptr, "UseSC"},
    {"BEGINEACHOBJDOCUMENT", "MOBJ", nullptr, "UseOBJ"},   {"BEGINEACHTASKDOCUMENT", "MTSK", nullptr, "UseTSK"},
    {"BEGINEACHSPECDOCUMENT", "SPEC", nullptr, nullptr},   {"BEGINEACHCODEDOCUMENT", "CODE", nullptr, nullptr},
    {"BEGINEACHRQTDOCUMENT", "MRQT", "TRQT", "UseRQT"},    {"BEGINEACHDDDOCUMENT", "MDIC", "TDIC", "UseDD"},
};

// Runs the body only when the script has made the selection named in the row; otherwise the text
// up to the loop's end is skipped. File types are compared as text: BEGINEACHDDDOCUMENT takes
// "MDIC" as well as "TDIC" documents, provided that "UseDD" is selected.
void documentOfKindLoop(ScriptInterpreter &s, const KindLoop &kind)
{
    s.SkipLineBreak();
    // Which specification and code documents these two should walk is not settled; they walk none.
    if (!kind.selection || !s.HasSelection(kind.selection)) {
        s.SkipToEndEach();
        return;
    }
    documentLoop(s, [&](TDocument &document) {
        if (document.itsFileType != kind.type && !(kind.alsoType && document.itsFileType == kind.alsoType))
            return false;
        // A loop over dictionaries makes each one the run's dictionary in turn.
        if (auto *dictionary = dynamic_cast<TDataDoc *>(&document); dictionary && dictionary->IsDataDictionary())
            s.fDataDoc = dictionary;
        return true;
    });
}

struct DiagramKind {
    // The number a script gives as the parameter of BEGINEACHDIAGRAMDOCUMENT to ask for this kind.
    int number;
    const char *type;
    const char *selection;
};
constexpr DiagramKind kDiagramKinds[] = {
    {1, "DESD", "UseSC"},  {2, "MDFD", "UseDFD"}, {3, "MERD", "UseERD"}, {4, "MSTD", "UseSTD"},
    {5, "MTSK", "UseTSK"}, {6, "MOBJ", "UseOBJ"}, {7, "CLAS", "UseCLS"}, {20, "MFRM", "UseSCREEN"},
};

// A number other than 0 decides alone, whatever is selected: 3 visits the "MERD" documents even
// without "UseERD", and 8 visits none. With 0 or no parameter, a document is visited when the
// selection of its kind is set.
void diagramDocumentLoop(ScriptInterpreter &s)
{
    const std::string param = s.OptionalTagParameter(true);
    s.SkipLineBreak();
    const std::int32_t number = SafeAnsiStrToInt(param);
    documentLoop(s, [&](TDocument &document) {
        for (const DiagramKind &kind : kDiagramKinds) {
            if (document.itsFileType != kind.type)
                continue;
            return number != 0 ? number == kind.number : s.HasSelection(kind.selection);
        }
        return false;
    });
}

// --- Diagrams and tables ------------------------------------------------------------------------

struct SortItem {
    std::string key;
    std::int16_t level; // a diagram number, or minus a table number
};

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string tableNumber(TMultiDoc &document, std::int16_t table)
{
    return ScriptModelHooks.StateTableNumber(document, table);
}

// ByNumberSlot is the position in the document, 1, 2, 3 and so on; ByNumber is the number text
// that a diagram or table carries.
enum class Order { ByNumberSlot, ByTitle, ByNumber };

// The included diagrams (or state tables) of the document in the order asked for; sorted keys
// compare in lower case, ties keep number order.
std::vector<std::int16_t> includedItems(ScriptInterpreter &s, TMultiDoc &document, bool tables, Order order)
{
    // The results can be used directly as WhichDiagramLevel, because the sign tells the two sorts
    // apart: diagram 3 is returned as 3, table 3 as -3.
    std::vector<SortItem> items;
    if (tables) {
        StateTableNames *names = document.StateTables();
        const std::int16_t count = names ? names->StateTableCount() : 0;
        if (order == Order::ByNumber && !ScriptModelHooks.StateTableNumber.Available())
            s.TraceTag("state table numbers are not available yet: tables in number order");
        for (std::int16_t t = 1; t <= count; ++t) {
            if (!IsTableIncluded(document, t))
                continue;
            // Keys are compared as text, where "1.10" would come before "1.9"; this is why numbers
            // go through PadOutlineNumber first.
            std::string key = order == Order::ByTitle    ? names->StateTableName(t)
                              : order == Order::ByNumber ? PadOutlineNumber(tableNumber(document, t))
                                                         : std::string();
            items.push_back({lowered(std::move(key)), std::int16_t(-t)});
        }
    } else {
        for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
            if (!IsDiagramIncluded(document, d))
                continue;
            // Dereferenced without a test: this relies on IsDiagramIncluded accepting only
            // diagrams that are in use.
            const DgmRec &record = *document.UsedDiagram(d);
            std::string key = order == Order::ByTitle    ? record.DiagramTitle
                              : order == Order::ByNumber ? PadOutlineNumber(record.DiagramNumber)
                                                         : std::string();
            items.push_back({lowered(std::move(key)), d});
        }
    }
    // Without sorting, the items are already in ascending position, the order in which they were
    // collected. The stable sort keeps that order among equal keys, such as several empty titles.
    if (order != Order::ByNumberSlot)
        std::stable_sort(items.begin(), items.end(),
                         [](const SortItem &a, const SortItem &b) { return a.key < b.key; });
    std::vector<std::int16_t> levels;
    levels.reserve(items.size());
    for (const SortItem &item : items)
        levels.push_back(item.level);
    return levels;
}

// Shared by the six loops over diagrams and tables. A missing document, or a table loop on
// anything but a state model, sets an error instead of skipping the body.
void diagramLoop(ScriptInterpreter &s, bool tables, Order order)
{
    s.SkipLineBreak();
    TMultiDoc *document = diagramDocument(s);
    if (!document || (tables && !isStateModel(document))) {
        LastError = kNoCurrentDocument;
        return;
    }
    // The list is made once, before the first pass, so a body that changes titles, numbers or
    // inclusion does not alter the walk.
    const std::vector<std::int16_t> levels = includedItems(s, *document, tables, order);
    std::size_t next = 0;
    s.RunLoop([&](std::int64_t) {
        // A document closed by the body is not walked further.
        if (next >= levels.size() || !isOpen(document))
            return false;
        StackRec &level = s.CurrentLevel();
        level.Document = document;
        level.View = dynamic_cast<TMultiView *>(document->fViewLink);
        // Negative for a table. The tags in the body read the sign to tell whether the current
        // image is a diagram or a table.
        level.WhichDiagramLevel = levels[next++];
        level.ObjectName.clear();
        return true;
    });
}

// The current image: a used diagram, or (unless diagramsOnly) a state table of a state model.
// Without one the run stops with "NO CURRENT DIAGRAM".
TMultiDoc *currentImage(ScriptInterpreter &s, std::int16_t &level, bool diagramsOnly)
{
    // Level 0 always fails. A positive level must be a diagram in use; a negative one needs a
    // state model, but whether that table exists is not tested here. `level` is set even when null
    // is returned.
    TMultiDoc *document = diagramDocument(s);
    level = s.CurrentLevel().WhichDiagramLevel;
    const bool found = document
                       && ((level > 0 && document->UsedDiagram(level))
                           || (level < 0 && !diagramsOnly && isStateModel(document)));
    if (!found) {
        LastError = kNoCurrentDiagram;
        return nullptr;
    }
    return document;
}

void forEachShape(TMultiDoc &document, std::int16_t d, const std::function<void(TDgmShape &)> &visit)
{
    ForEachShape(document, d, visit);
}

// A sorted set of names, each once, compared and sorted by the dictionary's case setting.
class NameSet {
public:
    explicit NameSet(bool caseSensitive) : fExact(caseSensitive) {}
    void Add(std::string name)
    {
        // Cut before the key is made, so two names that differ only beyond this length count as
        // one.
        if (name.size() > kKeyStringLength)
            name.resize(kKeyStringLength);
        std::string key = fExact ? name : upper(name);
        // emplace keeps the first spelling: without case sensitivity, "Order" followed by "ORDER"
        // leaves just "Order".
        fNames.emplace(std::move(key), std::move(name));
    }
    // The map's order is the sort order, that of the keys' bytes, while the spelling returned is
    // the one that was added.
    std::vector<std::string> Sorted() const
    {
        std::vector<std::string> names;
        names.reserve(fNames.size());
        for (const auto &[key, name] : fNames)
            names.push_back(name);
        return names;
    }

private:
    static std::string upper(std::string text)
    {
        UpperShortString(text);
        return text;
    }
    bool fExact;
    std::map<std::string, std::string> fNames;
};

// Runs the body once per name whose entry exists, the entry made current (and, for objects, the
// name the current object).
void nameLoop(ScriptInterpreter &s, TMultiDoc *document, std::int16_t diagramLevel, TDictDoc *entries,
              const std::vector<std::string> &names, bool setObject)
{
    std::size_t next = 0;
    s.RunLoop([&](std::int64_t) {
        // Both documents are tested again before each pass, because the body may have closed
        // either of them.
        while (next < names.size() && DocumentIsOpen(entries) && isOpen(document)) {
            const std::string &name = names[next++];
            // Looked up anew each time: an entry the body has deleted gives 0 and is passed over,
            // as is a name that never had an entry.
            const std::int32_t id = entries->FindEntryID(name);
            if (id == 0)
                continue;
            StackRec &level = s.CurrentLevel();
            level.Document = document;
            level.WhichDiagramLevel = diagramLevel;
            level.WhichEntry = id;
            // Entry loops leave the current object alone; only the object loop changes it.
            if (setObject)
                level.ObjectName = name;
            return true;
        }
        return false;
    });
}

// Visits the objects of the current diagram by name, so a name drawn several times gets one pass.
// The names are collected first, and nameLoop then drops those without a dictionary entry.
void imageObjectLoop(ScriptInterpreter &s)
{
    const std::string param = s.OptionalTagParameter(true);
    s.SkipLineBreak();
    std::int32_t type = 0;
    if (!param.empty()) {
        // The parameter may be a variable; its value is compared with the shape's Typ. 0 or no
        // parameter takes shapes of all types.
        type = SafeAnsiStrToInt(s.DoGetVariable(param));
        if (LastError != 0)
            return;
    }
    std::int16_t d = 0;
    // State tables are refused here: with one current, the run stops with the missing diagram
    // error.
    TMultiDoc *document = currentImage(s, d, true);
    if (!document)
        return;
    NameSet names(CaseSensitive(s));
    forEachShape(*document, d, [&](TDgmShape &shape) {
        if (type == 0 || shape.Typ == type)
            names.Add(shape.EntryName());
    });
    // Passing true makes each name the current object, which OBJECTENTRYNAME and its relatives
    // read.
    nameLoop(s, document, d, s.fDataDoc, names.Sorted(), true);
}

} // namespace

void scriptmodel::ForEachShape(TMultiDoc &document, std::int16_t d, const std::function<void(TDgmShape &)> &visit)
{
    // Table levels and "no diagram" are allowed and visit nothing.
    if (d <= 0)
        return;
    // The document's current diagram is walked through the document itself; any other diagram is
    // read from the shape list in its own record.
    if (d == document.CurrentLevel) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(document, walk, shape))
            visit(*shape);
        return;
    }
    const DgmRec *record = document.UsedDiagram(d);
    if (!record || !record->ShapeList)
        return;
    for (const auto &shape : record->ShapeList->Shapes()) {
        // Empty places in the list are passed over, so `visit` can take a reference.
        if (shape)
            visit(*shape);
    }
}

// Collects the entries named in the current diagram or state table and runs the body once for
// each, in sorted order. `take` can refuse an entry by its ID; an empty function accepts all of
// them.
void scriptmodel::RunImageEntryLoop(ScriptInterpreter &s, const char *selection,
                                    const std::function<bool(std::int32_t)> &take)
{
    s.SkipLineBreak();
    std::int16_t d = 0;
    TMultiDoc *document = currentImage(s, d, false);
    if (!document)
        return;
    TDataDoc *dictionary = s.fDataDoc;
    // No current image is an error, raised above; a missing selection or dictionary merely skips
    // the body.
    if (!s.HasSelection(selection) || !dictionary) {
        s.SkipToEndEach();
        return;
    }
    NameSet names(CaseSensitive(s));
    // Stores the dictionary's own spelling, not the one found in the drawing, so spellings that
    // lead to the same entry give one pass.
    const auto addEntry = [&](const std::string &name) {
        const std::int32_t id = dictionary->FindEntryID(name);
        if (id != 0 && (!take || take(id)))
            names.Add(dictionary->EntryNameByID(id));
    };
    if (d > 0) {
        forEachShape(*document, d, [&](TDgmShape &shape) {
            // Shapes that cannot stand for an entry are left out before the name is looked up.
            if (IsValidEntryShapeChecked(shape))
                addEntry(shape.EntryName());
        });
    } else if (ScriptModelHooks.StateTableCellEntries.Available()) {
        // Turns the level back into a table number: level -2 is table 2.
        for (const std::string &name : ScriptModelHooks.StateTableCellEntries(*document, std::int16_t(-d)))
            addEntry(name);
    } else {
        s.TraceTag("the cells of state tables are not available yet: no entries");
    }
    nameLoop(s, document, d, dictionary, names.Sorted(), false);
}

namespace {

// --- Data of the current image ----------------------------------------------------------------------

// The title of the current diagram or table; false outside one.
bool imageTitle(ScriptInterpreter &s, std::string &title)
{
    // A stack level of 1 or less counts as being outside any image. On false, `title` is left as
    // it was, so callers can pass their result string directly.
    TMultiDoc *document = s.fStackLevel > 1 ? diagramDocument(s) : nullptr;
    if (!document)
        return false;
    const std::int16_t level = s.CurrentLevel().WhichDiagramLevel;
    if (level > 0) {
        const DgmRec *record = document->UsedDiagram(level);
        if (!record)
            return false;
        title = record->DiagramTitle;
        return true;
    }
    // This test also guards the next line, which uses StateTables() without checking it for null.
    if (level < 0 && IsTableIncluded(*document, std::int16_t(-level))) {
        title = document->StateTables()->StateTableName(std::int16_t(-level));
        return true;
    }
    return false;
}

// The current diagram's record; null for a table, no diagram or no diagram document.
DgmRec *currentDiagram(ScriptInterpreter &s, TMultiDoc *&document)
{
    // Set even when the function returns null. IMAGENUMBER depends on this to go on with a table
    // after no diagram was found.
    document = s.fStackLevel > 1 ? diagramDocument(s) : nullptr;
    const std::int16_t level = s.CurrentLevel().WhichDiagramLevel;
    return document && level > 0 ? document->UsedDiagram(level) : nullptr;
}

const char *tableKindName(std::int16_t kind)
{
    static const char *const names[] = {"Decision Table",
                                        "Process Activation Table",
                                        "State Transition Matrix",
                                        "State Transition Table",
                                        "Shlaer/Mellor State Transition Table",
                                        "Event List",
                                        "Multiple State Transition Matrix"};
    // The table kind is the index into the list: 3 gives "State Transition Table", while -1 or 7
    // gives the text for unknown kinds.
    return kind >= 0 && kind <= 6 ? names[kind] : "Unknown Table Type";
}

std::string diagramTypeName(const std::string &type)
{
    static const std::pair<const char *, const char *> names[] = {
        {"MDFD", "Process Model"}, {"MERD", "Data Model"},      {"MSTD", "State Model"}, {"MOBJ", "Object Model"},
        {"CLAS", "Class Model"},   {"DESD", "Structure Model"}, {"MTSK", "Task Model"},  {"MFRM", "Screen Model"}};
    for (const auto &[code, name] : names) {
        if (type == code)
            return name;
    }
    // File types that are not diagrams give empty text.
    return {};
}

// The field number 1 to 9 of the image field tags; 0 for anything else.
int fieldIndex(ScriptInterpreter &s, const std::string &text, bool twice)
{
    std::string value = s.ValueOrName(text);
    // The tags that set a field resolve the index a second time, so the first result may itself be
    // a name; the tags that read one resolve it once.
    if (twice)
        value = s.ValueOrName(value);
    const std::int32_t index = SafeAnsiStrToInt(value);
    // Numbers outside the range become 0 rather than an error, so callers must test for 0 before
    // they subtract 1 to index an array.
    return index >= 1 && index <= kTitleBlockFieldCount ? index : 0;
}

void setImageField(ScriptInterpreter &s, bool label)
{
    std::string params = s.TakeTagParameter(true);
    std::string indexText, valueText;
    // Both parameters are taken and evaluated before any test, so the tag is consumed the same way
    // whether or not it changes anything.
    s.TakeParameter(params, indexText);
    s.TakeParameter(params, valueText);
    const int index = fieldIndex(s, indexText, true);
    const std::string value = s.DoGetVariable(valueText);
    if (LastError != 0 || index == 0)
        return;
    // A label belongs to the document's title block and thus to all its diagrams; a value belongs
    // to the current diagram's record alone. A label can therefore be set with no diagram current,
    // but not on a table, while a value needs a diagram in use. Field 1 is slot 0.
    TMultiDoc *document = nullptr;
    DgmRec *record = currentDiagram(s, document);
    // Scripts change these fields in memory only: they are saved when the document is saved for
    // another reason.
    if (label && document && s.CurrentLevel().WhichDiagramLevel >= 0)
        document->TitleBlock.DiagramParameterField[std::size_t(index - 1)] = value;
    else if (!label && record)
        record->Fields[std::size_t(index - 1)] = value;
}

// The picture extension of the report's pictures.
std::string pictureExtension()
{
    // Format 1 is ".JPG" and 3 is ".GIF"; all other values, and absent options, give ".BMP".
    const std::int16_t format = AppOptions ? AppOptions->ImageFormat : 0;
    return format == 1 ? ".JPG" : format == 3 ? ".GIF" : ".BMP";
}

// Graph 3 with picture format 1 is "graph3.JPG". The loop that looks for the files and the tag
// that returns their name both use this, so they agree.
std::string graphFile(std::int32_t graph)
{
    return "graph" + std::to_string(graph) + pictureExtension();
}

} // namespace

// Each handler gets the interpreter and, as its last argument, the text that replaces the tag; a
// handler that leaves it alone adds nothing of its own. Handlers run long after this function has
// returned, so they must not refer to its local variables.
void RegisterDocumentTags(ScriptTagTable &t)
{
    t.Add(F::ModelLoops, "BEGINEACHDIAGRAMDOCUMENT",
          [](ScriptInterpreter &s, const std::string &, std::string &) { diagramDocumentLoop(s); });
    for (const KindLoop &kind : kKindLoops) {
        // The reference is to a row of the static table, not to a local copy, and so stays valid.
        t.Add(F::ModelLoops, kind.keyword,
              [&kind](ScriptInterpreter &s, const std::string &, std::string &) { documentOfKindLoop(s, kind); });
    }
    // Walks documents of every type and needs no selection; all documents whose file name matches
    // get a pass.
    t.Add(F::ModelLoops, "BEGINEACHDOCUMENT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string name = s.TakeTagParameter(true);
        s.SkipLineBreak();
        documentLoop(s, [&](TDocument &document) { return FileNameOnly(document.fFilename) == name; });
    });

    const std::pair<const char *, Order> diagramLoops[] = {
        {"BEGINEACHDIAGRAM", Order::ByNumberSlot},
        {"BEGINEACHDIAGRAMBYTITLE", Order::ByTitle},
        {"BEGINEACHDIAGRAMBYNUMBER", Order::ByNumber},
    };
    for (const auto &loop : diagramLoops) {
        // Copied into the handler, since the array of loops ends with this function.
        const Order order = loop.second;
        t.Add(F::ModelLoops, loop.first,
              [order](ScriptInterpreter &s, const std::string &, std::string &) { diagramLoop(s, false, order); });
    }
    const std::pair<const char *, Order> tableLoops[] = {
        {"BEGINEACHTABLE", Order::ByNumberSlot},
        {"BEGINEACHTABLEBYTITLE", Order::ByTitle},
        {"BEGINEACHTABLEBYNUMBER", Order::ByNumber},
    };
    for (const auto &loop : tableLoops) {
        const Order order = loop.second;
        t.Add(F::ModelLoops, loop.first,
              [order](ScriptInterpreter &s, const std::string &, std::string &) { diagramLoop(s, true, order); });
    }
    t.Add(F::LaunchingWindowObjects, "BEGINEACHIMAGEOBJECT",
          [](ScriptInterpreter &s, const std::string &, std::string &) { imageObjectLoop(s); });
    t.Add(F::ImageLoops, "BEGINEACHIMAGEENTRY",
          [](ScriptInterpreter &s, const std::string &, std::string &) { RunImageEntryLoop(s, "UseDD", {}); });

    for (const bool table : {false, true}) {
        t.Add(F::ModelLoops, table ? "CURRENTTABLE" : "CURRENTDIAGRAM",
              [table](ScriptInterpreter &s, const std::string &, std::string &) {
                  const std::string title = s.TakeTagParameter(true);
                  s.SkipLineBreak();
                  TMultiDoc *document = diagramDocument(s);
                  if (!document)
                      return;
                  std::int16_t diagram = 0, found = 0;
                  document->FindDiagramOrTableByName(title, diagram, found);
                  // A table is kept as its negated number: table 2 becomes level -2. Without a
                  // diagram document the level stays as it was and no error is set.
                  s.CurrentLevel().WhichDiagramLevel = table ? std::int16_t(-found) : diagram;
              });
    }
    t.Add(F::LaunchingWindowObjects, "CURRENTOBJECT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string name = s.TakeTagParameter(true);
        s.SkipLineBreak();
        // Tested only after the parameter and the line break have been consumed.
        if (s.fStackLevel <= 1 || !diagramDocument(s))
            return;
        if (name.size() > 200)
            name.resize(200);
        StackRec &level = s.CurrentLevel();
        level.ObjectName = name;
        // The object stays current even without an entry of that name; the entry is then 0, as it
        // is without a dictionary.
        level.WhichEntry = s.fDataDoc ? s.fDataDoc->FindEntryID(name) : 0;
    });

    // Gives the title whole, while IMAGETITLE and IMAGENAMESPACE each return one part of it.
    t.Add(F::ImagesAndDocuments, "IMAGENAME",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { (void)imageTitle(s, r); });
    t.Add(F::ImagesAndDocuments, "IMAGETITLE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (std::string title; imageTitle(s, title))
            r = StripNamespacePrefix(title);
    });
    t.Add(F::ImagesAndDocuments, "IMAGENAMESPACE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (std::string title; imageTitle(s, title))
            r = NamespacePrefix(title);
    });
    t.Add(F::ImagesAndDocuments, "IMAGENUMBER", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMultiDoc *document = nullptr;
        // The title fetched in the second branch is not used; the call only makes sure that an
        // included table is current before its number is asked for.
        if (DgmRec *record = currentDiagram(s, document))
            r = record->DiagramNumber;
        else if (std::string title; document && imageTitle(s, title))
            r = tableNumber(*document, std::int16_t(-s.CurrentLevel().WhichDiagramLevel));
    });
    // Tables give nothing here: only a diagram's record has a comment.
    t.Add(F::ImagesAndDocuments, "IMAGECOMMENT", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMultiDoc *document = nullptr;
        if (DgmRec *record = currentDiagram(s, document)) {
            r = record->Comment;
            AddLineBreaksForHTML(s, r);
        }
    });
    t.Add(F::ImagesAndDocuments, "IMAGETYPE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (s.fStackLevel <= 1)
            return;
        TMultiDoc *document = diagramDocument(s);
        const std::int16_t level = s.CurrentLevel().WhichDiagramLevel;
        // A negative level is handled first, because UsedDiagram expects a diagram number.
        if (document && level < 0 && isStateModel(document)) {
            if (!ScriptModelHooks.StateTableKind.Available()) {
                s.TraceTag("state table kinds are not available yet");
                return;
            }
            r = tableKindName(ScriptModelHooks.StateTableKind(*document, std::int16_t(-level)));
        } else if (document && document->UsedDiagram(level)) {
            r = diagramTypeName(document->itsFileType);
        }
    });
    t.Add(F::ImagesAndDocuments, "IMAGEFIELDLABEL", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // Taken before the diagram is looked up, so the parameter is consumed even where there is
        // no diagram. The same holds for IMAGEFIELDVALUE.
        const int index = fieldIndex(s, s.TakeTagParameter(true), false);
        TMultiDoc *document = nullptr;
        if (currentDiagram(s, document) && index > 0)
            r = document->TitleBlock.DiagramParameterField[std::size_t(index - 1)];
    });
    t.Add(F::ImagesAndDocuments, "IMAGEFIELDVALUE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const int index = fieldIndex(s, s.TakeTagParameter(true), false);
        TMultiDoc *document = nullptr;
        if (DgmRec *record = currentDiagram(s, document); record && index > 0)
            r = record->Fields[std::size_t(index - 1)];
    });
    t.Add(F::ImagesAndDocuments, "SETIMAGEFIELDLABEL",
          [](ScriptInterpreter &s, const std::string &, std::string &) { setImageField(s, true); });
    t.Add(F::ImagesAndDocuments, "SETIMAGEFIELDVALUE",
          [](ScriptInterpreter &s, const std::string &, std::string &) { setImageField(s, false); });
    t.Add(F::ImageMaps, "IMAGEMAPNAME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const std::string param = s.TakeTagParameter(false);
        s.SkipLineBreak();
        r = s.DoGetVariable(param);
        // Drops the extension only when the last dot belongs to the file name: "pics/map.bmp"
        // becomes "pics/map", but "out.v2/map" is kept.
        const std::size_t dot = r.find_last_of('.');
        if (dot != std::string::npos && r.find_first_of("\\/", dot) == std::string::npos)
            r.resize(dot);
    });
    t.Add(F::ImagesAndDocuments, "DOCUMENTTITLE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (s.fStackLevel <= 1)
            return;
        if (TMultiDoc *document = diagramDocument(s))
            r = FileNameOnly(document->fFilename);
    });
    t.Add(F::ImagesAndDocuments, "DOCUMENTMETHOD", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (TMultiDoc *document = diagramDocument(s))
            r = NotationKeyword(document->Method);
    });

    t.Add(F::ImagesAndDocuments, "BEGINEACHINHERITANCEGRAPH",
          [](ScriptInterpreter &s, const std::string &, std::string &) {
              s.SkipLineBreak();
              // Lives across the passes, so each one goes on after the last graph found.
              std::int16_t graph = 0;
              s.RunLoop([&](std::int64_t) {
                  // Tries 1 to 100 and passes over gaps: with graph1 and graph4 on disk the body
                  // runs twice, with WhichGraph 1 and then 4.
                  while (++graph <= 100) {
                      if (QFileInfo(
                              LocalScriptFile(s.fDirectoryName / platform::FilePath::fromRecorded(graphFile(graph))))
                              .isFile()) {
                          s.CurrentLevel().WhichGraph = graph;
                          return true;
                      }
                  }
                  return false;
              });
          });
    t.Add(F::ImagesAndDocuments, "INHERITANCEGRAPHTITLE",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              const std::int16_t graph = s.CurrentLevel().WhichGraph;
              // The bounds protect the array index: graph 1 is element 0, graph 100 element 99,
              // and a level without a graph gives empty text.
              if (AppOptions && graph >= 1 && graph <= 100)
                  r = AppOptions->InheritanceGraphClasses[std::size_t(graph - 1)];
          });
    t.Add(F::ImagesAndDocuments, "INHERITANCEGRAPHFILE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // Only builds the name; whether the file exists was tested by the loop.
        r = graphFile(s.CurrentLevel().WhichGraph);
    });

    t.Add(F::LaunchingWindowObjects, "OBJECTENTRYNAME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (s.fStackLevel > 1 && diagramDocument(s))
            r = s.CurrentLevel().ObjectName;
    });
    t.Add(F::LaunchingWindowObjects, "OBJECTENTRYNAMESPACE",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              if (s.fStackLevel > 1 && diagramDocument(s))
                  r = NamespacePrefix(s.CurrentLevel().ObjectName);
          });
    t.Add(F::LaunchingWindowObjects, "OBJECTDISPLAYNAME",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              TMultiDoc *document = s.fStackLevel > 1 ? diagramDocument(s) : nullptr;
              if (!document)
                  return;
              const std::string &object = s.CurrentLevel().ObjectName;
              const std::int16_t level = s.CurrentLevel().WhichDiagramLevel;
              // Without a current diagram, or with a table current, the document's own current
              // diagram is searched instead.
              const std::int16_t d = level > 0 ? level : document->CurrentLevel;
              forEachShape(*document, d, [&](TDgmShape &shape) {
                  // The object is matched by its full entry name. Each match overwrites the
                  // result, so of several shapes with this name the last one visited supplies the
                  // text; without a match the result stays as it was.
                  if (shape.EntryName() == object)
                      r = shape.Name(true);
              });
          });
}
