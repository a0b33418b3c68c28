// Help documents (".tbnl") and the pixel strings of their pictures.
//
// Input: the file's text, a NUL, one byte each of width and height, then a pixel string.
#include "FuzzSupport.h"

#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::vector<std::string> parts = fuzz::fields(data, size, 2);

    // A document as read, written and read again, comes back the same. A file of an older version
    // may lose what the current version no longer reads (the actions of two old platforms), so for
    // it the second writing must equal the first written again.
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    (void)ReadHelpText(*doc, parts[0]);
    const bool current = doc->Version >= kHelpFileVersion;
    const std::string written = BuildHelpTree(*doc)->WriteXMLToText();
    auto again = std::make_unique<HelpDocument>();
    ResetHelpDocument(*again);
    (void)ReadHelpText(*again, written);
    const std::string rewritten = BuildHelpTree(*again)->WriteXMLToText();
    if (current)
        fuzz::require(rewritten == written, "a help document changed on its way through its file");
    ResetHelpDocument(*again);
    (void)ReadHelpText(*again, rewritten);
    fuzz::require(BuildHelpTree(*again)->WriteXMLToText() == rewritten,
                  "a help document changed on its way through its file a second time");
    HelpError = 0;
    HelpCustomMessage.clear();

    // A pixel string gives a picture that goes through its own string unchanged, or no picture and a
    // reason (the drawing shows the placeholder then).
    const std::string &pixelInput = parts[1];
    if (pixelInput.size() >= 2) {
        const int width = static_cast<unsigned char>(pixelInput[0]) % 65;
        const int height = static_cast<unsigned char>(pixelInput[1]) % 65;
        std::string pixels = pixelInput.substr(2);
        const std::string before = pixels;
        tbnl::PixelStringFault fault = tbnl::PixelStringFault::None;
        const QImage picture = tbnl::PixelStringToBitmap(width, height, pixels, &fault);
        if (picture.isNull()) {
            fuzz::require(fault != tbnl::PixelStringFault::None, "no picture and no reason");
            fuzz::require(pixels == before, "a refused pixel string was changed");
        } else {
            fuzz::require(picture.width() == width && picture.height() == height, "a picture of the wrong size");
            std::string packed = tbnl::BitmapToPixelString(picture);
            const QImage back = tbnl::PixelStringToBitmap(width, height, packed);
            fuzz::require(back == picture, "a picture changed on its way through its pixel string");
        }
        std::string runs = pixelInput;
        if (tbnl::ExpandRuns(runs, 1 << 16) == tbnl::PixelStringFault::None)
            fuzz::require(runs.size() <= (1u << 16), "runs expanded beyond their limit");
    }
    return 0;
}
