// Picture files placed on diagrams and in reports: bitmaps, GIF and JPEG pictures and chart files,
// whatever they hold.
//
// Input: one byte choosing the file's extension, then the file's bytes; a chart file's bytes are
// followed by a NUL and the bytes of the data file it may name ("Chart.data"). Whatever the files
// hold, a picture comes back: the picture itself or a text picture saying why not. The "block"
// choice gives the bytes as a bitmap stored inside a document, which gives a picture or none.
#include "FuzzSupport.h"

#include "app/options/DataFile.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/draw/MyBitmap.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const bool wired = [] {
        // Charts read their data files through the program's own reader; the drawing is not what
        // is tried here, so it gives a small picture.
        PictureServices &services = PictureHooks;
        services.readDataFile.Replace([](const platform::FilePath &path, DataFileLists &lists) {
            ReadDataFile(path, lists.names, lists.values, lists.types);
            return !lists.names.empty();
        });
        services.drawChart.Replace(
            [](const DataFileLists &, const DataFileLists &) { return CreateSizedBitmap(8, 8); });
        services.simulationFolder.Replace(
            [] { return platform::FilePath::fromFileSystem(fuzz::scratchFile("x")).folder(); });
        return true;
    }();
    (void)wired;
    if (size == 0)
        return 0;
    static const char *const extensions[] = {"bmp", "gif", "jpg", "chrt", "png", "block"};
    const std::string extension = extensions[data[0] % std::size(extensions)];
    if (extension == "block") {
        const std::string block(reinterpret_cast<const char *>(data + 1), size - 1);
        std::unique_ptr<TMyBitmap> bitmap = CreateSizedBitmap(2, 2);
        LoadBitmapFromBlock(block, std::int32_t(block.size()), bitmap);
        fuzz::require(!bitmap || !bitmap->image().isNull(), "an empty picture from a document");
        return 0;
    }
    const std::string file = fuzz::scratchFile(("Picture." + extension).c_str());
    if (extension == "chrt") {
        const auto parts = fuzz::fields(data + 1, size - 1, 2);
        fuzz::writeFile(file, parts[0]);
        fuzz::writeFile(fuzz::scratchFile("Chart.data"), parts[1]);
    } else {
        fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    }

    const std::unique_ptr<TMyBitmap> picture = LoadPictureFile(platform::FilePath::fromFileSystem(file));
    fuzz::require(picture != nullptr, "no picture at all");
    fuzz::require(!picture->image().isNull() && picture->image().width() > 0 && picture->image().height() > 0,
                  "an empty picture");
    return 0;
}
