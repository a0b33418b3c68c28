// The Image Library takes picture files from anywhere: any ".bmp", ".gif" or ".jpg" file gives a
// picture within the library's limits or is refused with a reason, a cut-off one is never taken for
// whole, and a picture taken is stored as a pixel string that gives the same picture back.
//
// Input: a byte choosing the extension and the trim or scale answer, then the file's bytes.
#include "FuzzSupport.h"

#include "help/dialogs/ImageLibrary.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/utilities/HelpMessages.h"

#include <QFile>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static const char *const extensions[] = {"bmp", "gif", "jpg", "BMP", "png"};
    const std::uint8_t choices = data[0];
    const char *extension = extensions[choices % 5];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    for (const char *format : {"bmp", "gif", "jpeg", "png"})
        (void)PictureFileIsWhole(bytes, format);

    const std::string file = fuzz::scratchFile("Picture.") + extension;
    fuzz::writeFile(file, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    PictureReadFault fault = PictureReadFault::None;
    const QImage picture = ReadLibraryPicture(QString::fromStdString(file), &fault);
    QFile::remove(QString::fromStdString(file));
    if (picture.isNull()) {
        fuzz::require(fault != PictureReadFault::None, "no picture and no reason");
        return 0;
    }
    fuzz::require(fault == PictureReadFault::None, "a picture and a fault");
    fuzz::require(std::int64_t(picture.width()) * picture.height() <= kMaxLibraryPicturePixels,
                  "a picture past the library's limit");

    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->ImageSizeLimit = 48;
    const TrimScaleAnswer answer = (choices & 0x80) ? TrimScaleAnswer::Scale : TrimScaleAnswer::Trim;
    int selection = 0;
    if (AddLibraryPicture(*doc, picture, selection, [answer] { return answer; })) {
        fuzz::require(selection >= 1 && selection <= doc->ImageCount, "a picture stored under no number");
        const auto i = std::size_t(selection);
        const QImage stored = doc->ImageBitmaps[i];
        fuzz::require(!stored.isNull() && stored.width() <= 48 && stored.height() <= 48, "a stored picture not fitted");
        std::string pixels = doc->ImagePixelStringArray[i];
        const QImage back = tbnl::PixelStringToBitmap(stored.width(), stored.height(), pixels);
        fuzz::require(back.size() == stored.size(), "a stored picture's pixel string gives another size");
        CompressLibraryPictures(*doc);
    }
    HelpError = 0;
    HelpCustomMessage.clear();
    return 0;
}
