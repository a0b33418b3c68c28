// The private clipboard file of class and data models ("clipDoc.erd"), which another running copy
// of the program may have written, read into the program's own data model kind as Paste reads it.
//
// Input: the file's bytes. Reading never changes the file; a model that comes back is read-only,
// of its kind, has let go of its file and is none of the open documents; exported and read again
// through the file form it keeps its shapes.
#include "FuzzClassModel.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TView.h"
#include "runtime/files/FileBytes.h"

#include <QFile>

namespace {

// A window-less model comes with a view of its own, which its reader (the paste) frees with it.
void freeHiddenModel(std::unique_ptr<TDocument> document)
{
    if (TView *view = document->fView) {
        document->fView = nullptr;
        App->ForgetView(view);
        delete view->fImage;
        delete view;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TFrameForm &form = fuzz::classModelFrame();
    const std::string file = fuzz::scratchFile("clipDoc.erd");
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    fuzz::writeFile(file, bytes);

    fuzz::require(App != nullptr, "no application to make documents");
    const std::size_t openBefore = App->fDocumentList.size();
    LastError = 0;
    std::unique_ptr<TDocument> model = form.OpenInvisibleReadonlyModel(platform::FilePath::fromFileSystem(file));
    LastError = 0;
    std::string after;
    fuzz::require(ReadFileBytes(QString::fromStdString(file), after) && after == bytes, "reading changed the file");
    fuzz::require(!HiddenOpening, "hidden opening left switched on");
    fuzz::require(App->fDocumentList.size() == openBefore, "a clipboard model joined the open documents");
    if (!model)
        return 0;
    struct Free {
        std::unique_ptr<TDocument> &model;
        ~Free() { freeHiddenModel(std::move(model)); }
    } freeLater{model};
    auto *erd = dynamic_cast<TERDDoc *>(model.get());
    fuzz::require(erd != nullptr, "a clipboard model that is no data model");
    fuzz::require(model->fReadOnly, "a clipboard model that can be saved");
    fuzz::require(model->fFile == nullptr, "a clipboard model holding its file");
    fuzz::require(model->itsFileType == "MERD", "a clipboard model of another kind");

    // What was read is what the next copy writes into the file: it must read back the same.
    const std::string copy = fuzz::scratchFile("Copy.erd");
    QFile::remove(QString::fromStdString(copy));
    const std::int32_t shapes = fuzz::countShapes(*erd);
    erd->fReadOnly = false;
    erd->SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    LastError = 0;
    std::unique_ptr<TERDDoc> again = fuzz::newModel("MERD");
    again->DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a clipboard model written again does not open");
    // Lines of a copy whose ends name no copied node are dropped when it is written.
    fuzz::require(fuzz::countShapes(*again) <= shapes, "shapes gained on writing the clipboard model");
    LastError = 0;
    return 0;
}
