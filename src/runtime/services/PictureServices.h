#pragma once

#include "platform/FilePath.h"
#include "runtime/services/ServiceSlot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Named values of a data file, as the data-file reader gives them.
struct DataFileLists {
    std::vector<std::string> names, values, types;
};

// The Export Picture dialog's choice: the file and its format (2 GIF, 3 JPEG, anything else BMP).
struct PictureExportChoice {
    platform::FilePath path;
    std::int16_t format = 1;
};

class TMyBitmap;

// What the pictures need of the layers above: diagrams of other models, data files and charts.
// Unregistered, each answers "not available" and the loaders give their text pictures.
struct PictureServices {
    // The picture of a diagram (or state table) of a model file; none when the model does not
    // open or lacks the diagram.
    ServiceSlot<std::unique_ptr<TMyBitmap>(const platform::FilePath &modelPath, const std::string &diagram)>
        diagramPicture;
    ServiceSlot<bool(const platform::FilePath &path, DataFileLists &lists)> readDataFile;
    ServiceSlot<std::unique_ptr<TMyBitmap>(const DataFileLists &chart, const DataFileLists &data)> drawChart;
    // The simulation folder with its folder macros expanded.
    ServiceSlot<platform::FilePath()> simulationFolder;
    // The Export Picture dialog: shows the choice, lets the user change it; false on Cancel.
    ServiceSlot<bool(PictureExportChoice &choice)> askExportPicture;
    // The options SaveImageFile and SaveImageFormat: read before the dialog, stored after OK.
    ServiceSlot<PictureExportChoice()> exportChoice;
    ServiceSlot<void(const PictureExportChoice &choice)> storeExportChoice;
};
extern PictureServices PictureHooks;
