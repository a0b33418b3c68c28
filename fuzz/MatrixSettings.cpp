// The requirement matrix's settings file comes from every user of a shared script folder: any
// text is read without a crash, never yields more than the tables hold, and what was read is
// written and read back the same.
#include "FuzzSupport.h"

#include "requirements/matrix/MatrixSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    rqtmatrix::MatrixSettings settings;
    std::vector<std::string> warnings;
    if (!rqtmatrix::ReadMatrixText(text, settings, warnings))
        return 0;
    fuzz::require(settings.MaxView >= 0 && settings.MaxView <= rqtmatrix::kMaxViews, "too many views");
    fuzz::require(settings.MaxQuery >= 0 && settings.MaxQuery <= rqtmatrix::kMaxQueries, "too many queries");
    const std::string written = rqtmatrix::WriteMatrixText(settings);
    rqtmatrix::MatrixSettings again;
    std::vector<std::string> none;
    fuzz::require(rqtmatrix::ReadMatrixText(written, again, none), "a written file does not read");
    fuzz::require(rqtmatrix::WriteMatrixText(again) == written, "a written file reads otherwise");
    return 0;
}
