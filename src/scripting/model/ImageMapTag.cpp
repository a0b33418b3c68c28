// IMAGEMAP: a picture of the report made clickable. Each object of a diagram (or each cell of a
// state table that names an entry) gets an area that leads to the picture of its child diagram,
// to its entry on the report page or to a page made of one of the entry's files.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/services/ScriptModelServices.h"

#include "diagram/model/TMultiDoc.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TTransition.h"
#include "shapes/structured/TFlow.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace scriptmodel;

// Blank space left of and above the drawing in a picture. diagramMap adds it to each coordinate,
// so a shape at the left edge of the extent lands at x = 8.
constexpr int kPictureMargin = 8;
// What fileLink returns when an entry has no file. entryLink compares against this exact text, so
// the two must stay in step.
const std::string kNoReference = "\"\"";

// One word a script can pass after the picture's name. A null selection also marks the diagram
// kind, and the code below tests it for that; a selection with a null fileKind marks the
// dictionary kind.
struct LinkKind {
    const char *word;
    const char *selection; // null: none needed
    const char *fileKind;  // null for the diagram and dictionary links
};

// The kinds a script names, compared exactly.
constexpr LinkKind kLinkKinds[] = {
    {"Diagram", nullptr, nullptr}, {"Dictionary", "UseDD", nullptr}, {"Specification", "UseSPEC", "SPEC"},
    {"Test", "UseTEST", "TEST"},   {"Code", "UseCODE", "CODE"},      {"HTML", "UseHTML", "HTML"},
};

// Returns a pointer into the constant table, so callers may keep it. An unknown word gives null
// and the tag passes over it.
const LinkKind *linkKind(const std::string &word)
{
    for (const LinkKind &kind : kLinkKinds)
        if (word == kind.word)
            return &kind;
    return nullptr;
}

// Changes a to z only. Other bytes stay as they are, so file names that differ in the case of an
// accented letter do not match.
std::string upperAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The map's name goes into an attribute: a picture name holds no markup, but a name must not
// end the attribute whatever it holds.
std::string attributeText(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string withoutExtension(const std::string &name)
{
    const std::size_t dot = name.find_last_of('.');
    // A dot with a separator after it belongs to a folder: "dir.x/pic" stays whole, while
    // "pic.one.BMP" becomes "pic.one".
    if (dot == std::string::npos || name.find_first_of("\\/", dot) != std::string::npos)
        return name;
    return name.substr(0, dot);
}

// The link arrives with its own double quotes, so it follows href= bare. dx and dy move diagram
// coordinates to picture coordinates.
std::string rectArea(const SRect &r, int dx, int dy, const std::string &link)
{
    return "<area shape=\"rect\" coords=\"" + std::to_string(r.Left + dx) + "," + std::to_string(r.Top + dy) + ","
           + std::to_string(r.Right + dx) + "," + std::to_string(r.Bottom + dy) + "\" href=" + link + ">\r\n";
}

std::string shapeArea(const TDgmShape &shape, int dx, int dy, const std::string &link)
{
    const std::int16_t type = shape.TypeCode();
    // These two types get a circle centred on the shape's position, with half the body height as
    // radius: a body from 40 to 100 gives 30.
    if (type == 9 || type == 36) {
        const SRect body = shape.CalcBodyRect();
        return "<area shape=\"circle\" coords=\"" + std::to_string(shape.fPos.X + dx) + ","
               + std::to_string(shape.fPos.Y + dy) + "," + std::to_string((body.Bottom - body.Top) / 2)
               + "\" href=" + link + ">\r\n";
    }
    // Lines are clicked at their labels.
    SRect r = shape.CalcBodyRect();
    // The body rectangle taken above stays in use when a cast fails or the type is none of these.
    if (type == 12) {
        if (const auto *flow = dynamic_cast<const TFlow *>(&shape))
            r = flow->fTextRect;
    } else if (type == 16 || type == 31 || type == 32) {
        if (const auto *line = dynamic_cast<const TLineWithTermination *>(&shape))
            r = line->fDisplayNameRect;
    } else if (type == 19) {
        if (const auto *transition = dynamic_cast<const TTransition *>(&shape))
            r = transition->fTransitionRect;
    }
    return rectArea(r, dx, dy, link);
}

// The 1-based number of the picture the object leads to, 0 for none; false when the object leads
// nowhere at all.
bool childPicture(ScriptInterpreter &s, TMultiDoc &document, const TDgmShape &shape, int &image)
{
    if (!shape.IsExplodeNode())
        return false;
    const auto *node = dynamic_cast<const TExplodeNode *>(&shape);
    if (!node)
        return false;
    const std::int16_t type = shape.TypeCode();
    // These types lead into another open document, found by file name without folder or ASCII case
    // and by file type. The first match ends the search.
    if (type == 20 || type == 21) {
        const std::string wanted = upperAscii(node->FileName());
        TMultiDoc *target = nullptr;
        if (App) {
            for (TDocument *open : App->fDocumentList) {
                if (open && upperAscii(FileNameOnly(open->fFilename)) == wanted
                    && open->itsFileType == node->FileType()) {
                    target = AsMultiDoc(open);
                    break;
                }
            }
        }
        // From here on the answer is true even if no document, diagram or picture is found. The
        // object then takes the diagram link with number 0, and later kinds pass over it.
        image = 0;
        if (!target)
            return true;
        std::int16_t diagram = 0, table = 0;
        target->FindDiagramOrTableByName(node->Key(), diagram, table);
        // State tables are kept in the image list under negative numbers, so table 3 is looked up
        // as -3. A diagram wins if both are set, and 0 means the key named neither.
        const std::int16_t id = diagram > 0 ? diagram : std::int16_t(-table);
        if (id != 0)
            image = s.fImageList.FindIndex(FileNameOnly(target->fFilename), id);
        return true;
    }
    // These types lead to a child diagram in the same document. Without a child the answer is
    // false, which leaves the object free for a later kind.
    if (type == 2 || type == 9 || type == 13 || type == 15 || type == 35) {
        if (node->fChildDgm <= 0)
            return false;
        image = s.fImageList.FindIndex(FileNameOnly(document.fFilename), node->fChildDgm);
        return true;
    }
    return false;
}

// The entry of a name in the run's dictionary, 0 when there is none.
std::int32_t entryOf(ScriptInterpreter &s, const std::string &name)
{
    if (name.empty() || !DocumentIsOpen(s.fDataDoc))
        return 0;
    // Raises a negative result to 0, so that callers need to test for 0 only.
    return std::max<std::int32_t>(s.fDataDoc->FindEntryID(name), 0);
}

// The quoted address of the entry's file of the kind, two double quotes for none. The entry
// becomes the current level's entry, as the entry tags would leave it.
std::string fileLink(ScriptInterpreter &s, std::int32_t entry, const char *kind)
{
    // The dictionary is followed below without a check. That holds because entryLink stops at
    // entry 0, and entryOf gives another number only while the dictionary is open.
    s.CurrentLevel().WhichEntry = entry;
    const EntryFileFind found = FindEntryFile(*s.fDataDoc, false, entry, false, kind);
    return found.Found ? LinkURL(kind, found.FileName, true, found.Key) : kNoReference;
}

// The area's link for the kind, or empty when the object (or cell) gets none of this kind.
std::string entryLink(ScriptInterpreter &s, const LinkKind &kind, std::int32_t entry)
{
    if (entry == 0)
        return {};
    // The dictionary kind looks at no files, so entry 12 gets "#entry12" at once. File kinds named
    // after it therefore add nothing for that object or cell.
    if (!kind.fileKind)
        return "\"#entry" + std::to_string(entry) + "\"";
    std::string link = fileLink(s, entry, kind.fileKind);
    return link == kNoReference ? std::string() : link;
}

// Goes through all shapes once per kind, in the script's order, and the first kind that yields a
// link takes the shape. The areas thus stand in order of kind, which matters where they overlap,
// because browsers use the earlier one.
std::string diagramMap(ScriptInterpreter &s, TMultiDoc &document, const ImageListRec &image,
                       const std::vector<const LinkKind *> &kinds)
{
    std::string map;
    const std::int16_t kept = document.CurrentLevel;
    // Comes before the extent and the shape walk: ForEachShape uses the editor's walk only for the
    // current diagram. The previous level is put back at the end, so an early return in between
    // would leave the document on the wrong diagram.
    document.SetCurrentLevel(image.DgmID);
    std::int16_t count = 0;
    SRect bounds;
    document.GetSelectionExtent(false, count, bounds);
    int cx = 0, cy = 0;
    if (AppOptions && AppOptions->MakeImagePaperSize && AppOptions->CenterImageOnPaper) {
        // Centres the drawing on the paper and takes off the margin that dx adds again. A width of
        // 800 and an extent of 300 give 250 - 8 = 242, so the drawing starts at 250 and ends at
        // 550.
        cx = (image.ImageWidth - (bounds.Right - bounds.Left)) / 2 - kPictureMargin;
        cy = (image.ImageHeight - (bounds.Bottom - bounds.Top)) / 2 - kPictureMargin;
    }
    const int dx = kPictureMargin - bounds.Left + cx;
    const int dy = kPictureMargin - bounds.Top + cy;
    std::set<std::int16_t> done;
    for (const LinkKind *kind : kinds) {
        ForEachShape(document, image.DgmID, [&](TDgmShape &shape) {
            if (done.count(shape.fIdentifier))
                return;
            std::string link;
            if (!kind->selection) {
                int picture = 0;
                if (!childPicture(s, document, shape, picture))
                    return;
                link = "\"#image" + std::to_string(picture) + "\"";
            } else {
                if (!IsValidEntryShapeChecked(shape))
                    return;
                link = entryLink(s, *kind, entryOf(s, shape.EntryName()));
                if (link.empty())
                    return;
            }
            // Marked only once a link exists, so a shape without one for this kind is tried again
            // with the next.
            done.insert(shape.fIdentifier);
            map += shapeArea(shape, dx, dy, link);
        });
    }
    document.SetCurrentLevel(kept);
    return map;
}

// Works like diagramMap, but the cell rectangles are used without an offset.
std::string tableMap(ScriptInterpreter &s, TMultiDoc &document, std::int16_t table,
                     const std::vector<const LinkKind *> &kinds)
{
    std::string map;
    if (!ScriptModelHooks.StateTableCellAreas.Available()) {
        s.TraceTag("IMAGEMAP: state table cells are not available to scripts in this version of the program.");
        return map;
    }
    const std::vector<ScriptTableCellArea> cells = ScriptModelHooks.StateTableCellAreas(document, table);
    // Holds cell positions, not entries, so two cells that name the same entry both get an area.
    std::set<std::size_t> done;
    for (const LinkKind *kind : kinds) {
        if (!kind->selection)
            continue; // cells lead to no diagram
        for (std::size_t number = 0; number < cells.size(); ++number) {
            if (done.count(number))
                continue;
            const std::string link = entryLink(s, *kind, entryOf(s, cells[number].Entry));
            if (link.empty())
                continue;
            done.insert(number);
            map += rectArea(cells[number].Rect, 0, 0, link);
        }
    }
    return map;
}

} // namespace

void RegisterImageMapTag(ScriptTagTable &t)
{
    t.Add(TagFamily::ImageMaps, "IMAGEMAP", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const std::string raw = s.OptionalTagParameter(false);
        if (raw.empty())
            return;
        std::string params = raw, first;
        // Takes the picture's name off the front of params, leaving the link words for the loop
        // below.
        s.TakeParameter(params, first);
        std::string name = s.DoGetVariable(first);
        if (LastError != 0)
            return;
        // The shortened name is the one looked up and written into the map.
        if (name.size() > 201)
            name.resize(201);
        std::vector<const LinkKind *> kinds;
        // Reads at most six words. An unknown word, or one whose selection is not set, still uses
        // up a turn.
        for (int i = 0; i < 6 && !params.empty(); ++i) {
            std::string word;
            s.TakeParameter(params, word);
            const LinkKind *kind = linkKind(word);
            if (kind && (!kind->selection || s.HasSelection(kind->selection)))
                kinds.push_back(kind);
        }
        s.SkipLineBreak();
        const ImageListRec *image = s.fImageList.FindByName(name);
        // The sign of DgmID tells a diagram (above 0) from a state table (below 0); 0 is neither
        // and gives no map.
        if (!image || image->DgmID == 0)
            return;
        TMultiDoc *document = AsMultiDoc(OpenDocumentNamed(image->Document));
        if (!document)
            return;
        // Links to entries and their files need the run's dictionary.
        if (!DocumentIsOpen(s.fDataDoc))
            kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [](const LinkKind *k) { return k->selection; }),
                        kinds.end());
        // The name loses its extension: "Order.GIF" gives a map called "Order".
        r = "<map name=\"" + attributeText(withoutExtension(name)) + "\">\r\n";
        r += image->DgmID > 0 ? diagramMap(s, *document, *image, kinds)
                              : tableMap(s, *document, std::int16_t(-image->DgmID), kinds);
        // Covers the rest of the picture without a link. It stands last so that the areas before
        // it take precedence, and it is written even if no object got a link.
        r += "<area shape=\"default\" nohref>\r\n</map>\r\n";
    });
}
