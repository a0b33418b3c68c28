// The report's pictures in scripts: the loops over the pictures the run made (all of them, those a
// named list names, those the current diagram's objects lead to), the data of the current
// picture, the inheritance graph pictures, and what was selected when the run started.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "codegen/inheritance/TInheritanceForm.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/PictureFile.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/model/ModelTags.h"
#include "scripting/output/ReportOutput.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/nodes/TNode.h"

#include <QImage>

#include <algorithm>
#include <set>

namespace {

using F = TagFamily;
using namespace scriptmodel;

constexpr MessageNumber kNoCurrentDiagram = 2622;
// A loop over the targets of one diagram's objects keeps at most this many.
constexpr std::size_t kMaxReferencedImages = 200;

std::string lowered(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// A picture of the list whose document is open and whose diagram or table is still included.
struct OpenPicture {
    TMultiDoc *document = nullptr;
    std::int16_t dgmID = 0;
    const ImageListRec *image = nullptr;
};

bool openPicture(const ImageListRec &image, OpenPicture &found)
{
    auto *document = dynamic_cast<TMultiDoc *>(OpenDocumentNamed(image.Document));
    if (!document)
        return false;
    const bool included = image.DgmID > 0   ? IsDiagramIncluded(*document, image.DgmID)
                          : image.DgmID < 0 ? IsTableIncluded(*document, std::int16_t(-image.DgmID))
                                            : false;
    if (!included)
        return false;
    found = {document, image.DgmID, &image};
    return true;
}

// Runs the body once per picture, each made the level's current document and diagram or table.
// The pictures are compared with the open documents again before each pass: a nested script may
// have closed one.
void pictureLoop(ScriptInterpreter &s, const std::vector<const ImageListRec *> &images)
{
    std::size_t next = 0;
    s.RunLoop([&](std::int64_t) {
        while (next < images.size()) {
            OpenPicture picture;
            if (!openPicture(*images[next++], picture))
                continue;
            StackRec &level = s.CurrentLevel();
            level.Document = picture.document;
            level.View = dynamic_cast<TMultiView *>(picture.document->fViewLink);
            level.WhichDiagramLevel = picture.dgmID;
            level.ObjectName.clear();
            return true;
        }
        return false;
    });
}

void eachImage(ScriptInterpreter &s)
{
    s.SkipLineBreak();
    std::vector<const ImageListRec *> images;
    for (const ImageListRec &image : s.fImageList.Images())
        if (OpenPicture picture; openPicture(image, picture))
            images.push_back(&image);
    std::stable_sort(images.begin(), images.end(), [](const ImageListRec *a, const ImageListRec *b) {
        return lowered(a->ImageName) < lowered(b->ImageName);
    });
    pictureLoop(s, images);
}

void eachDiagramInList(ScriptInterpreter &s)
{
    const std::string name = s.OptionalTagParameter(true);
    s.SkipLineBreak();
    const int id = name.empty() ? 0 : s.GetNameListID(name);
    const NameListRec *list = id > 0 ? s.NameList(id) : nullptr;
    if (!list) {
        s.SkipToEndEach();
        return;
    }
    // The list's names as they are now: the body may change the list.
    std::vector<const ImageListRec *> images;
    for (const std::string &item : list->List)
        if (const ImageListRec *image = s.fImageList.FindByName(item))
            images.push_back(image);
    pictureLoop(s, images);
}

// The diagram (or minus the state table) an object of `document` leads to, with the document that
// holds it; false when it leads nowhere.
bool targetOf(TDgmShape &shape, TMultiDoc &document, TMultiDoc *&target, std::int16_t &dgmID)
{
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    if (!node || !shape.IsExplodeNode())
        return false;
    if (shape.Typ == 20 || shape.Typ == 21) {
        const std::string file = node->FileName();
        const std::string type = node->FileType();
        // Paths name their document as the user typed it: the open documents are compared
        // without case.
        TMultiDoc *other = nullptr;
        const std::string wanted = lowered(FileNameOnly(file));
        for (TDocument *open : App ? App->fDocumentList : std::vector<TDocument *>{})
            if (!other && open && lowered(FileNameOnly(open->fFilename)) == wanted)
                other = dynamic_cast<TMultiDoc *>(open);
        if (!other || other->itsFileType != type)
            return false;
        std::int16_t diagram = 0, table = 0;
        other->FindDiagramOrTableByName(node->Key(), diagram, table);
        target = other;
        dgmID = diagram != 0 ? diagram : std::int16_t(-table);
        return dgmID != 0;
    }
    if (shape.Typ == 2 || shape.Typ == 9 || shape.Typ == 15) {
        target = &document;
        dgmID = node->fChildDgm;
        return dgmID > 0;
    }
    return false;
}

void eachReferencedImage(ScriptInterpreter &s)
{
    s.SkipLineBreak();
    TMultiDoc *document = CurrentDiagramDocument(s);
    const std::int16_t d = s.CurrentLevel().WhichDiagramLevel;
    if (!document || d <= 0 || !document->UsedDiagram(d)) {
        LastError = kNoCurrentDiagram;
        return;
    }
    std::set<std::string> seen;
    std::vector<const ImageListRec *> images;
    ForEachShape(*document, d, [&](TDgmShape &shape) {
        TMultiDoc *target = nullptr;
        std::int16_t dgmID = 0;
        if (images.size() >= kMaxReferencedImages || !targetOf(shape, *document, target, dgmID))
            return;
        const ImageListRec *image = s.fImageList.Find(FileNameOnly(target->fFilename), dgmID);
        if (image && seen.insert(image->ImageName).second)
            images.push_back(image);
    });
    std::stable_sort(images.begin(), images.end(),
                     [](const ImageListRec *a, const ImageListRec *b) { return a->ImageName < b->ImageName; });
    pictureLoop(s, images);
}

// The picture of the current diagram or table; null outside one or when the run made none.
const ImageListRec *currentPicture(ScriptInterpreter &s, TMultiDoc *&document)
{
    document = s.fStackLevel > 1 ? CurrentDiagramDocument(s) : nullptr;
    const std::int16_t d = s.CurrentLevel().WhichDiagramLevel;
    if (!document || d == 0)
        return nullptr;
    return s.fImageList.Find(FileNameOnly(document->fFilename), d);
}

std::string graphExtension()
{
    const std::int16_t format = AppOptions ? AppOptions->ImageFormat : 0;
    return format == 1 ? ".JPG" : format == 3 ? ".GIF" : ".BMP";
}

// The inheritance graph of each root class the options name, written into the report folder as
// "graph" and its position; classes the dictionary does not have make no picture.
void buildInheritanceGraphs(ScriptInterpreter &s)
{
    s.SkipLineBreak();
    if (s.RefuseFileWrite("BUILDINHERITANCEGRAPHS"))
        return;
    if (!AppOptions || !s.fDataDoc || !DocumentIsOpen(s.fDataDoc))
        return;
    const AppOptionsRecType &o = *AppOptions;
    const PictureFileFormat format = o.ImageFormat == 1   ? PictureFileFormat::JPEG
                                     : o.ImageFormat == 3 ? PictureFileFormat::GIF
                                                          : PictureFileFormat::BMP;
    const int quality = o.JPEGCompressionQuality > 0 ? o.JPEGCompressionQuality : 90;
    for (std::size_t i = 0; i < o.InheritanceGraphClasses.size(); ++i) {
        const std::string &root = o.InheritanceGraphClasses[i];
        if (root.empty())
            continue;
        const QImage graph = InheritanceGraphImage(*s.fDataDoc, root);
        if (graph.isNull())
            continue;
        const platform::FilePath file = s.fDirectoryName
                                        / platform::FilePath::fromRecorded("graph" + std::to_string(i + 1)
                                                                           + graphExtension());
        if (!WritePictureFile(graph, format, LocalScriptFile(file), quality)) {
            CustomMessage = "CANNOT WRITE" + MessageSeparator + "The inheritance graph " + file.inMessage()
                            + " could not be written.";
            LastError = kCustomMessage;
            return;
        }
    }
}

} // namespace

void RegisterPictureTags(ScriptTagTable &t)
{
    t.Add(F::ModelLoops, "BEGINEACHIMAGE",
          [](ScriptInterpreter &s, const std::string &, std::string &) { eachImage(s); });
    t.Add(F::ModelLoops, "BEGINEACHDIAGRAMINLIST",
          [](ScriptInterpreter &s, const std::string &, std::string &) { eachDiagramInList(s); });
    t.Add(F::ImageLoops, "BEGINEACHREFERENCEDIMAGE",
          [](ScriptInterpreter &s, const std::string &, std::string &) { eachReferencedImage(s); });

    t.Add(F::ImagesAndDocuments, "IMAGEANCHOR", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMultiDoc *document = s.fStackLevel > 1 ? CurrentDiagramDocument(s) : nullptr;
        const std::int16_t d = s.CurrentLevel().WhichDiagramLevel;
        if (!document || d == 0)
            return;
        r = "image" + std::to_string(s.fImageList.FindIndex(FileNameOnly(document->fFilename), d));
        s.AnchorWritten(r);
    });
    t.Add(F::ImagesAndDocuments, "RELOCATEABLEANCHORS", [](ScriptInterpreter &s, const std::string &, std::string &) {
        if (!s.fRelocateableAnchors)
            s.fRelocateableAnchors = std::make_unique<TRelocateableAnchors>(CaseSensitive(s));
        s.fRelocateableAnchorsMade = true;
    });
    t.Add(F::ImagesAndDocuments, "IMAGEFILE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMultiDoc *document = nullptr;
        if (const ImageListRec *image = currentPicture(s, document)) {
            KeepPictureFile(s.fDirectoryName, image->ImageName);
            r = image->ImageName;
        }
    });
    for (const bool width : {true, false}) {
        t.Add(F::ImagesAndDocuments, width ? "IMAGEWIDTH" : "IMAGEHEIGHT",
              [width](ScriptInterpreter &s, const std::string &, std::string &r) {
                  TMultiDoc *document = nullptr;
                  if (const ImageListRec *image = currentPicture(s, document))
                      r = std::to_string(width ? image->ImageWidth : image->ImageHeight);
              });
    }
    t.Add(F::ApplicationControl, "BUILDINHERITANCEGRAPHS",
          [](ScriptInterpreter &s, const std::string &, std::string &) { buildInheritanceGraphs(s); });

    t.Add(F::LaunchingWindowObjects, "SELECTEDOBJECTNAME",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = s.fSelectedObjectName; });
    t.Add(F::LaunchingWindowObjects, "SELECTEDOBJECTS", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string name = s.TakeTagParameter(false);
        if (!name.empty())
            s.SetVariableValue(name, s.fSelectedObjects);
    });
}
