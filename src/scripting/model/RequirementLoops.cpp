// The requirements behind a picture: loops over the requirement entries whose parent or child
// references name the current diagram or state table, or the current object on it.
#include "app/documents/DocumentSlots.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/files/TypedBlock.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/model/ModelTags.h"

#include <map>

namespace {

using F = TagFamily;
using namespace scriptmodel;

constexpr MessageNumber kNoCurrentDiagram = 2622;

// The requirement document of the run: the current one, as ACTIVEDICTIONARY leaves it.
TDictDoc *requirementDocument()
{
    // The cast gives null both for no current document and for one that is not a TDictDoc, so
    // callers test only for null.
    return dynamic_cast<TDictDoc *>(CurrentRqtDocument());
}

// The three values a reference is compared with: file name without its folder, document type, and
// title of the diagram or state table.
struct CurrentImage {
    std::string fileName;
    std::string type;
    std::string title;
};

// What the references must name; false when the level holds no image of a diagram document.
bool describeImage(ScriptInterpreter &s, CurrentImage &image)
{
    // The sign of the level picks the kind of image: 3 is the third diagram, -3 the third state
    // table, and 0 means no image.
    TMultiDoc *document = s.fStackLevel > 1 ? CurrentDiagramDocument(s) : nullptr;
    const std::int16_t level = s.CurrentLevel().WhichDiagramLevel;
    if (!document || level == 0)
        return false;
    image.fileName = FileNameOnly(document->fFilename);
    image.type = document->itsFileType;
    if (level > 0) {
        const DgmRec *record = document->UsedDiagram(level);
        if (!record)
            return false;
        image.title = record->DiagramTitle;
    } else {
        StateTableNames *tables = document->StateTables();
        // Negating the 16-bit level is done in int, so even the lowest value does not overflow
        // before it is compared with the count.
        if (!tables || -level > tables->StateTableCount())
            return false;
        image.title = tables->StateTableName(std::int16_t(-level));
    }
    return true;
}

} // namespace

namespace scriptmodel {

// Names are appended and the vector is not cleared, so a caller can gather parents and children in
// two calls. Without a requirement document or a current image nothing is added.
void CollectImageRqtNames(ScriptInterpreter &s, bool parent, bool objectLevel, std::vector<std::string> &names)
{
    TDictDoc *requirements = requirementDocument();
    CurrentImage image;
    if (!requirements || !describeImage(s, image))
        return;
    const bool exact = CaseSensitive(s);
    const std::string &object = s.CurrentLevel().ObjectName;
    const auto matches = [&](const entryrefs::TargetRef &reference) {
        // Only positive IDs are looked up as documents here; zero and negative ones never match an
        // image.
        if (reference.DocRefID <= 0)
            return false;
        std::string name, type;
        requirements->GetDocumentReference(reference.DocRefID, name, type);
        if (name.empty() || !SameShortString(FileNameOnly(name), image.fileName, exact))
            return false;
        // A data model may stand for a class model that a requirement names.
        if (type != image.type && !(image.type == "MERD" && type == "CLAS"))
            return false;
        // A reference without a target names the whole document, so it matches each diagram and
        // state table in it.
        if (!reference.TargetStr.empty() && !SameShortString(reference.TargetStr, image.title, exact))
            return false;
        // For an image loop the object part is ignored. For an object loop a reference without an
        // object name counts for all objects on the image.
        return !objectLevel || reference.Name.empty() || SameShortString(reference.Name, object, exact);
    };
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (requirements->BinaryEach(walk, requirements->fState.StartID, entry)) {
        // The parent references are kept in the Composition slot in their stored form.
        TypedBlock parents;
        if (parent && !entry->Composition.empty())
            AllocBlockCopy(parents, entry->Composition.data(), std::int64_t(entry->Composition.size()));
        // The copy for parents is declared outside this choice because the list is only a
        // reference to it and must stay valid through the loop below.
        const TypedBlock &list = parent ? parents : entry->References;
        // Reference lines are numbered from 1 up to and including the count.
        for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
            if (matches(entryrefs::GetTargetRef(list, i))) {
                names.push_back(entry->Name);
                // One matching line is enough; going on would add the entry's name once per
                // matching line.
                break;
            }
        }
    }
}

} // namespace scriptmodel

namespace {

struct RequirementLoop {
    const char *keyword;
    bool parents;
    bool children;
    bool objects;
};
// Each keyword chooses parents, children or both; the last flag narrows the match to the current
// object. The rows are static, so the handlers registered below can hold references to them.
constexpr RequirementLoop kRequirementLoops[] = {
    {"BEGINEACHIMAGEPARENTRQT", true, false, false}, {"BEGINEACHIMAGECHILDRQT", false, true, false},
    {"BEGINEACHIMAGEALLRQT", true, true, false},     {"BEGINEACHOBJECTPARENTRQT", true, false, true},
    {"BEGINEACHOBJECTCHILDRQT", false, true, true},  {"BEGINEACHOBJECTALLRQT", true, true, true},
};

void requirementLoop(ScriptInterpreter &s, const RequirementLoop &loop)
{
    s.SkipLineBreak();
    CurrentImage image;
    // This test comes before the one for the selection, so a loop outside an image sets the error
    // even when requirements are not selected.
    if (s.fStackLevel < 2 || !describeImage(s, image)) {
        LastError = kNoCurrentDiagram;
        return;
    }
    TDictDoc *requirements = requirementDocument();
    if (!s.HasSelection("UseRQT") || !requirements) {
        s.SkipToEndEach();
        return;
    }
    // An entry that names the image through both its parent and its child references stands here
    // twice; the map below drops the second.
    std::vector<std::string> found;
    if (loop.parents)
        CollectImageRqtNames(s, true, loop.objects, found);
    if (loop.children)
        CollectImageRqtNames(s, false, loop.objects, found);
    // Each name once, in the dictionary's order of names.
    const bool exact = CaseSensitive(s);
    // The key decides order and equality, the value keeps the spelling. When case does not count,
    // "Login" and "LOGIN" share the key "LOGIN", and emplace keeps the first one found.
    std::map<std::string, std::string> sorted;
    for (std::string &name : found) {
        std::string key = name;
        if (!exact)
            UpperShortString(key);
        sorted.emplace(std::move(key), std::move(name));
    }
    auto next = sorted.begin();
    s.RunLoop([&](std::int64_t) {
        // The body may close the document between passes, so it is tested before each look-up.
        while (next != sorted.end() && DocumentIsOpen(requirements)) {
            // Names are turned into IDs only now, pass by pass. An entry renamed or deleted by an
            // earlier pass is not found, gives 0 and is stepped over.
            const std::int32_t id = requirements->FindEntryID((next++)->second);
            if (id != 0) {
                s.CurrentLevel().WhichEntry = id;
                return true;
            }
        }
        return false;
    });
}

} // namespace

void RegisterRequirementLoops(ScriptTagTable &t)
{
    for (const RequirementLoop &loop : kRequirementLoops) {
        t.Add(F::ImageLoops, loop.keyword,
              [&loop](ScriptInterpreter &s, const std::string &, std::string &) { requirementLoop(s, loop); });
    }
}
