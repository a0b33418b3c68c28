// Picture files taken into a document's picture table by the Icon Manager, whatever they hold.
//
// Input: one byte choosing the file's extension, then the file's bytes. A file is either refused
// (LastError says why) or becomes a picture of at most 128 by 128 in the first free slot, which
// the table then finds again by its pixels and from which an icon can be made.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "diagram/model/DocumentImages.h"
#include "runtime/draw/MyBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    if (size == 0)
        return 0;
    static const char *const names[] = {"Picture.bmp", "Picture.gif", "Picture.jpg", "Picture.JPEG"};
    const std::string file = fuzz::scratchFile(names[data[0] % std::size(names)]);
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));

    LastError = 0;
    const std::unique_ptr<TMyBitmap> bitmap = GetBitmap(platform::FilePath::fromFileSystem(file));
    if (!bitmap) {
        fuzz::require(LastError != 0, "a refused picture file without a reason");
        LastError = 0;
        return 0;
    }
    fuzz::require(bitmap->width() >= 1 && bitmap->height() >= 1, "an empty picture from a file");
    fuzz::require(bitmap->width() <= kMaxIncomingPictureSide && bitmap->height() <= kMaxIncomingPictureSide,
                  "a picture beyond the incoming limit");
    fuzz::FuzzDiagramDocument doc;
    const std::int16_t number = AddPicture(doc, bitmap->image());
    LastError = 0;
    if (number == 0)
        return 0;
    const TMyBitmap *stored = doc.Picture(number);
    fuzz::require(stored != nullptr, "an added picture that is not in the table");
    fuzz::require(stored->width() >= 1 && stored->width() <= kMaxStoredPictureSide && stored->height() >= 1
                      && stored->height() <= kMaxStoredPictureSide,
                  "a stored picture beyond 128 by 128");
    fuzz::require(MatchingPicture(doc, stored->image()) == number, "the table does not find its picture");
    const std::int16_t icon = MakeIconFromPicture(doc, number);
    fuzz::require(icon != 0 && doc.UserIcon(icon) != nullptr, "no icon made of a stored picture");
    LastError = 0;
    return 0;
}
