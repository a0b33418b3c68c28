#pragma once

#include "runtime/draw/MyBitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Pictures that windows show or export, loaded from picture files, chart definitions or the
// diagrams of other model files. A loader always gives a picture: when the source is missing or
// unusable, a picture that says why in words.

struct ItemStyle {
    std::string Text;
    bool Bold = false;
    bool Italic = false;
    bool Wrap = false;
    std::int32_t Justification = 0;
    std::int32_t ColorID = 0;
    std::string MacintoshFontName;
    std::int32_t MacintoshFontSize = 0;
    std::string WindowsFontName;
    std::int32_t WindowsFontSize = 0;
    std::string LinuxFontName;
    std::int32_t LinuxFontSize = 0;

    friend bool operator==(const ItemStyle &, const ItemStyle &) = default;
};

// The twelve fields, each followed by "$|~".
void FormatItemStyle(const ItemStyle &style, std::string &text);
// Missing fields are empty, false or 0; a boolean is true only for "1".
void ParseItemStyle(const std::string &text, ItemStyle &style);

// Named values of a data file, as the data-file reader gives them.
struct DataFileLists {
    std::vector<std::string> names, values, types;
};

// What the pictures need of the layers above: diagrams of other models, data files and charts.
// Unregistered, each answers "not available" and the loaders give their text pictures.
struct PictureServices {
    // The picture of a diagram (or state table) of a model file; none when the model does not
    // open or lacks the diagram.
    std::function<std::unique_ptr<TMyBitmap>(const std::string &modelPath, const std::string &diagram)> diagramPicture;
    std::function<bool(const std::string &path, DataFileLists &lists)> readDataFile;
    std::function<std::unique_ptr<TMyBitmap>(const DataFileLists &chart, const DataFileLists &data)> drawChart;
    // The simulation folder with its folder macros expanded.
    std::function<std::string()> simulationFolder;
};
PictureServices &RuntimePictureServices();

std::unique_ptr<TMyBitmap> MakeTextBitmap(const std::string &message);
std::unique_ptr<TMyBitmap> LoadPictureFile(const std::string &path);
std::unique_ptr<TMyBitmap> LoadChartPicture(const std::string &path);
std::unique_ptr<TMyBitmap> GetDiagramPicture(const std::string &modelPath, const std::string &diagramName);
