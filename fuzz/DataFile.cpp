// Data files of report scripts, whatever they hold, and what a script does with their variables:
// split the type text, size its arrays and split its values.
//
// Input: the file's bytes. What was read, written and read again must be what was read.
#include "platform/FilePath.h"
#include "FuzzSupport.h"

#include "app/options/DataFile.h"

#include "runtime/text/DelimitedFields.h"
#include "runtime/text/NumberConversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string file = fuzz::scratchFile("Values.data");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    StringList names, values, types;
    ReadDataFile(platform::FilePath::fromFileSystem(file), names, values, types);
    fuzz::require(names.size() == values.size() && names.size() == types.size(), "data lists out of step");
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::string kind = GetDelimitedField(types[i], "#", 1);
        const std::string sizes = GetDelimitedField(types[i], "#", 3);
        const std::int32_t count = DimensionProduct(sizes);
        if (count > 0)
            (void)IndexToSubscripts(count, sizes);
        (void)SafeAnsiStrToInt(sizes);
        (void)SplitDelimitedFields(values[i], kDataValueSeparator);
        (void)kind;
    }

    const std::string copy = fuzz::scratchFile("Copy.data");
    if (!WriteDataFile(platform::FilePath::fromFileSystem(copy), &names, values, types))
        return 0;
    StringList names2, values2, types2;
    ReadDataFile(platform::FilePath::fromFileSystem(copy), names2, values2, types2);
    fuzz::require(names2 == names && values2 == values && types2 == types, "a data file changed on saving");
    return 0;
}
