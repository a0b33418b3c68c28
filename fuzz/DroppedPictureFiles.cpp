// Files dropped from the desktop on a class model window, whatever they hold.
//
// Input: one byte choosing the file's name, then the file's bytes. A file is either refused with
// "Unsupported image file!" and leaves the model as it was, or pasted as one picture shape of the
// model's current diagram.
#include "FuzzClassModel.h"

#include "diagram/links/DroppedPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::classModelFrame();
    if (size == 0)
        return 0;
    static const char *const names[] = {"Dropped.png", "Dropped.bmp", "Dropped.gif", "Dropped.jpg", "Dropped.txt"};
    const std::string file = fuzz::scratchFile(names[data[0] % std::size(names)]);
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));

    std::unique_ptr<TERDDoc> doc = fuzz::newModel("CLAS");
    std::unique_ptr<TERDView> view = doc->MakeView();
    doc->SetPageCount(2, 2);
    LastError = 0;
    const int pasted = DropImageFiles(*doc, {platform::FilePath::fromFileSystem(file)});
    LastError = 0;
    if (qEnvironmentVariableIsSet("QV_FUZZ_SHOW"))
        std::fprintf(stderr, "pasted %d, shapes %d\n", pasted, int(fuzz::countShapes(*doc)));
    fuzz::require(pasted == 0 || pasted == 1, "one file gave several pastes");
    if (pasted == 0)
        fuzz::require(fuzz::countShapes(*doc) == 0, "a refused file left shapes behind");
    else
        fuzz::require(fuzz::countShapes(*doc) == 1, "a dropped picture is not one shape");
    view.reset();
    return 0;
}
