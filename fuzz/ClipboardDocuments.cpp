// The clipboard files of the diagram kinds ("clipDoc.dfd" and its kin), which another running copy
// of the program may have written: each is read as a window-less, read-only model.
//
// Input: one byte choosing the kind, then the file's bytes. Reading never changes the file, and
// a model that comes back is read-only, has let go of its file and is none of the open documents.
#include "FuzzSupport.h"
#include "FuzzDocument.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentFactory.h"
#include "runtime/files/FileBytes.h"

namespace {

struct ClipboardKind {
    const char *fileName;
    std::int16_t kind;
    const char *type;
};

constexpr ClipboardKind kKinds[] = {
    {"clipDoc.dfd", DocumentKind::ProcessModel, "MDFD"}, {"clipDoc.sc", DocumentKind::StructureChart, "DESD"},
    {"clipDoc.erd", DocumentKind::DataModel, "MERD"},    {"clipDoc.std", DocumentKind::StateModel, "MSTD"},
    {"clipDoc.tsk", DocumentKind::Task, "MTSK"},         {"clipDoc.obj", DocumentKind::Object, "MOBJ"},
    {"clipDoc.srn", DocumentKind::Screen, "MFRM"},
};

TFrameForm &frame()
{
    static TFrameForm *made = [] {
        fuzz::setUpOptions();
        auto *form = new TFrameForm; // lives as long as the process
        for (const ClipboardKind &k : kKinds) {
            const char *type = k.type;
            RegisterDocumentKind(k.kind, [type](TDocument *, std::int16_t) {
                return std::make_unique<fuzz::FuzzDocument>(type);
            });
        }
        return form;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TFrameForm &form = frame();
    if (size == 0)
        return 0;
    const ClipboardKind &k = kKinds[data[0] % std::size(kKinds)];
    const std::string file = fuzz::scratchFile(k.fileName);
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    fuzz::writeFile(file, bytes);

    const std::size_t openBefore = App ? App->fDocumentList.size() : 0;
    std::unique_ptr<TDocument> model = form.OpenInvisibleReadonlyModel(platform::FilePath::fromFileSystem(file));
    std::string after;
    fuzz::require(ReadFileBytes(QString::fromStdString(file), after) && after == bytes, "reading changed the file");
    fuzz::require(!HiddenOpening, "hidden opening left switched on");
    fuzz::require(!App || App->fDocumentList.size() == openBefore, "a clipboard model joined the open documents");
    if (model) {
        fuzz::require(model->fReadOnly, "a clipboard model that can be saved");
        fuzz::require(model->fFile == nullptr, "a clipboard model holding its file");
        fuzz::require(model->itsFileType == k.type, "a clipboard model of another kind");
    }
    return 0;
}
