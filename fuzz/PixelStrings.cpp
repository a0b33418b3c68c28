// Hexadecimal pixel texts of pictures and icon masks, as stored in documents and XML.
//
// Input: one byte each of width and height, then the text.
#include "FuzzSupport.h"

#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 2)
        return 0;
    const int width = data[0] % 65, height = data[1] % 65;
    const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);

    // Each form must carry a picture through its own writer and reader unchanged.
    if (auto bitmap = HexToBitmap(width, height, text)) {
        std::string out;
        BitmapToHex(*bitmap, out);
        auto again = HexToBitmap(width, height, out);
        fuzz::require(again && again->image() == bitmap->image(), "a picture changed on its way through text");
        if (HexToBitmapPixels(text, *bitmap)) {
            BitmapToHexByPixels(*bitmap, out);
            auto copy = CreateSizedBitmap(width, height);
            fuzz::require(HexToBitmapPixels(out, *copy)
                              && copy->image().convertToFormat(bitmap->image().format()) == bitmap->image(),
                          "a picture changed on its way through pixel text");
        }
    }
    (void)HexToBitmap16(width, height, text);

    IconMask mask{};
    if (HexToIconMask(text, mask)) {
        std::string out;
        IconMaskToHex(mask, out);
        IconMask again{};
        fuzz::require(HexToIconMask(out, again) && again == mask, "an icon mask changed on its way through text");
    }
    unsigned char bytes[16];
    (void)HexToBytes(text, bytes, sizeof bytes);
    std::string runs = text;
    ExpandHexRuns(runs, 1 << 16);
    fuzz::require(runs.size() <= std::max<std::size_t>(text.size(), 1 << 16), "runs expanded beyond their limit");
    (void)HexPairValue(text);
    return 0;
}
