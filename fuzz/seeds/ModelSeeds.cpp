// Seeds of the targets that read into the program's own class and data models, and of the picture
// readers: every one written by the program's own writers.
#include "../FuzzClassModel.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "app/core/AppGlobals.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDefaults.h"
#include "runtime/files/FileBytes.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/PictureFile.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

using SeedWriter = void (*)(const char *, const char *, const std::string &);

// The path is taken as UTF-8, which is what fromStdString expects.
std::string fileBytes(const std::string &path)
{
    std::string bytes;
    ReadFileBytes(QString::fromStdString(path), bytes);
    return bytes;
}

// Two classes (entities) joined by a connection, a child diagram holding a third, and, in a class
// model, presentation rules.
std::unique_ptr<TERDDoc> sampleModel(const char *type)
{
    std::unique_ptr<TERDDoc> doc = fuzz::newModel(type);
    std::unique_ptr<TERDView> view = doc->MakeView();
    // Set before any shape is made, because add copies doc->Method into each one. A type other
    // than CLAS gets the InformationEngineering notation.
    doc->Method = std::string_view(type) == "CLAS" ? Notation::UML : Notation::InformationEngineering;
    doc->SetPageCount(2, 2);
    // Builds one shape on the document's current level. The raw pointer is taken before
    // AddShapeToDiagram, which may empty the unique_ptr. If the shape is refused the result is
    // null, so callers never hold a pointer to a shape that dies with this call.
    auto add = [&](std::int16_t shapeType, const std::string &name, SRect extent) -> TDgmShape * {
        std::unique_ptr<TDgmShape> shape = view->CreateShape(shapeType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        shape->fMethod = doc->Method;
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    };
    TDgmShape *a = add(kEntityType, "Order", {100, 100, 160, 200});
    TDgmShape *b = add(kEntityType, "Customer", {100, 400, 160, 500});
    // The cast gives null both for a refused shape and for one that is not a TLine, so the test
    // below covers either case.
    auto *line = dynamic_cast<TLine *>(add(kConnectionType, "places", {0, 0, 10, 10}));
    if (a && b && line) {
        line->SetPoints({a->fPos, b->fPos});
        TMultiCmd command(0, nullptr, doc.get());
        // Copies, so that AttachLine works on these local points and not on the shapes' own fPos.
        SPoint p = a->fPos, q = b->fPos;
        AttachLine(command, *line, *a, true, p);
        AttachLine(command, *line, *b, false, q);
        // Comes after the points and both attachments are in place, since the extent given at
        // creation, {0, 0, 10, 10}, was only a placeholder.
        line->CalcExtent();
    }
    if (std::string_view(type) == "CLAS") {
        doc->Rec.RootClass = "Shape";
        doc->Rec.PresentationRules = true;
        doc->SetRulesText("Public members#A|B#Access,Equals,public;KeyType,Equals,Primary;");
    }
    const std::int16_t child = doc->AddDiagram(1, "Detail", 1);
    // Makes the child current so that the third entity lands there. Level 1 is restored
    // afterwards, so the document is handed back on the level where the first two were placed.
    doc->CurrentLevel = child;
    add(kEntityType, "Line item", {50, 50, 110, 150});
    doc->CurrentLevel = 1;
    view.reset();
    // LastError is shared by the whole program. It is cleared last, after the view is gone, so
    // that nothing left over from building the model reaches the code that writes it.
    LastError = 0;
    return doc;
}

std::string modelXml(TERDDoc &doc)
{
    // The tree is not returned but left for TakeDiagramXMLTree to collect, so the two calls belong
    // together in this order. With no tree the seed text is empty.
    doc.DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    return tree ? tree->WriteXMLToText() : std::string();
}

std::string savedModel(TERDDoc &doc, const char *name)
{
    const std::string file = fuzz::scratchFile(name);
    // Removes what an earlier run left, so that a save that writes nothing cannot pass old bytes
    // off as the new seed.
    QFile::remove(QString::fromStdString(file));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    return fileBytes(file);
}

std::string encoded(const QImage &image, PictureFileFormat format)
{
    return EncodePictureFile(image, format, 90).toStdString();
}

} // namespace

// Hands each seed on as target, seed name and bytes. Where a target takes a leading choice byte,
// it is put in front of the payload here.
void modelSeeds(SeedWriter seed)
{
    fuzz::classModelFrame();
    std::unique_ptr<TERDDoc> classes = sampleModel("CLAS");
    std::unique_ptr<TERDDoc> data = sampleModel("MERD");
    seed("ModelDocumentXml", "class-model", modelXml(*classes));
    seed("ModelDocumentXml", "data-model", modelXml(*data));
    seed("DataModelDocument", "data-model", savedModel(*data, "seed.erd"));
    // The count form is needed for a zero byte: a plain "\0" literal would turn into an empty
    // string. Byte 0 goes with the class model, 1 with the data model.
    seed("ModelDiagramImport", "class-model", std::string(1, '\0') + DiagramImportTextOf(*classes));
    seed("ModelDiagramImport", "data-model", std::string(1, '\1') + DiagramImportTextOf(*data));
    {
        const std::string clip = fuzz::scratchFile("seed-clipDoc.erd");
        // Both clipboard documents use this one scratch file, so it is removed before each write
        // and neither seed can pick up the other's bytes.
        QFile::remove(QString::fromStdString(clip));
        if (WriteClipboardDoc("MERD", clip, *data))
            seed("ClipboardModels", "data-model", fileBytes(clip));
        QFile::remove(QString::fromStdString(clip));
        if (WriteClipboardDoc("CLAS", clip, *classes))
            seed("ClipboardModels", "class-model", fileBytes(clip));
    }

    QImage small(6, 4, QImage::Format_RGB32);
    small.fill(qRgb(0xFF, 0xFF, 0xFF));
    small.setPixel(2, 1, qRgb(0x12, 0x34, 0x56));
    // Larger than a stored picture, so it is cropped and stretched; one bit deep to stay small.
    QImage large(140, 132, QImage::Format_Mono);
    // On a one-bit image fill takes a colour index. A row of 140 pixels needs 18 bytes, padded to
    // 20 in a BMP, so 132 rows take 2640 bytes; at 32 bits they would take 73920.
    large.fill(1);
    const std::pair<PictureFileFormat, char> formats[] = {{PictureFileFormat::BMP, 0},
                                                          {PictureFileFormat::GIF, 1},
                                                          {PictureFileFormat::JPEG, 2}};
    const char *const names[] = {"bmp", "gif", "jpg"};
    for (const auto &[format, byte] : formats) {
        // The byte is also the index into names, so both lists must keep the same order: GIF has
        // byte 1 and names[1] is "gif", while its dropped file gets byte 2.
        const char *name = names[int(byte)];
        seed("IconManagerImages", name, std::string(1, byte) + encoded(small, format));
        seed("TitleBlockPicture", name, std::string(1, byte) + encoded(small, format));
        // The dropped file's name is chosen one further on: 1 bmp, 2 gif, 3 jpg.
        seed("DroppedPictureFiles", name, std::string(1, char(byte + 1)) + encoded(small, format));
    }
    // Goes through Qt's own image writers instead of EncodePictureFile, which also gives a PNG, a
    // format not in the list above.
    auto saved = [](const QImage &image, const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes.toStdString();
    };
    seed("IconManagerImages", "large-bmp", std::string(1, '\0') + saved(large, "BMP"));
    seed("DroppedPictureFiles", "png", std::string(1, '\0') + saved(small, "PNG"));
    // Byte 4 lies just past the 1 to 3 used in the loop, and the text behind it gives the reader
    // content that is no picture at all.
    seed("DroppedPictureFiles", "text", std::string(1, '\4') + "not a picture\r\n");
}
