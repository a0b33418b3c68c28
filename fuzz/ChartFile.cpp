// Chart files and the data files they chart, whatever they hold: the definition is read as the
// Chart Builder reads it and drawn as every picture of a chart file is drawn.
//
// Input: the chart file's bytes, a NUL, the data file's bytes. A definition written and read
// again must be the definition read; a drawing, when there is one, has a size of its own.
#include "platform/FilePath.h"
#include "FuzzSupport.h"

#include "app/options/DataFile.h"
#include "scripting/charts/ChartDefinition.h"
#include "scripting/charts/TDrawChartImage.h"
#include "runtime/services/PictureServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::vector<std::string> parts = fuzz::fields(data, size, 2);
    const std::string chartPath = fuzz::scratchFile("Chart.chrt");
    const std::string dataPath = fuzz::scratchFile("Chart.data");
    fuzz::writeFile(chartPath, parts[0]);
    fuzz::writeFile(dataPath, parts[1]);

    DataFileLists chart, values;
    ReadDataFile(platform::FilePath::fromFileSystem(chartPath), chart.names, chart.values, chart.types);
    ReadDataFile(platform::FilePath::fromFileSystem(dataPath), values.names, values.values, values.types);
    ChartDefinition definition;
    ApplyChartEntries(chart, definition);
    fuzz::require(definition.pictureData.empty()
                      || std::int64_t(definition.pictureData.size())
                             == std::int64_t(definition.pictureHeight) * definition.pictureWidth * 6,
                  "a picture kept that its size does not describe");

    const std::unique_ptr<TMyBitmap> bitmap = DrawChartBitmap(chart, values);
    if (bitmap)
        fuzz::require(!bitmap->isNull() && bitmap->width() <= TDrawChartImage::kMaxSide
                          && bitmap->height() <= TDrawChartImage::kMaxSide,
                      "a chart drawn beyond the largest bitmap");

    const std::string copy = fuzz::scratchFile("Copy.chrt");
    if (!WriteChartFile(platform::FilePath::fromFileSystem(copy), definition))
        return 0;
    ChartDefinition again;
    fuzz::require(ReadChartFile(platform::FilePath::fromFileSystem(copy), again) && again == definition,
                  "a chart definition changed on saving");
    return 0;
}
