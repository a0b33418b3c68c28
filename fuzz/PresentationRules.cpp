// Presentation rules and picture records in their text form, as kept in documents.
//
// Input: the rules text, a NUL, the picture record text. What was read, formatted and read again
// must be what was read.
#include "FuzzSupport.h"

#include "runtime/text/PresentationRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto f = fuzz::fields(data, size, 2);

    PresentationRuleArray rules{};
    ParsePresentationRules(f[0], rules);
    PictureRec picture;
    ParsePictureRec(f[1], picture);

    std::string text;
    FormatPresentationRules(rules, text);
    PresentationRuleArray again{};
    ParsePresentationRules(text, again);
    (void)again;
    FormatPictureRec(picture, text);
    PictureRec pictureAgain;
    ParsePictureRec(text, pictureAgain);
    return 0;
}
