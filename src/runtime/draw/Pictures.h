#pragma once

#include "platform/FilePath.h"
#include "runtime/draw/MyBitmap.h"

#include <cstdint>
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

std::unique_ptr<TMyBitmap> MakeTextBitmap(const std::string &message);
std::unique_ptr<TMyBitmap> LoadPictureFile(const platform::FilePath &path);
std::unique_ptr<TMyBitmap> LoadChartPicture(const platform::FilePath &path);
std::unique_ptr<TMyBitmap> GetDiagramPicture(const platform::FilePath &modelPath, const std::string &diagramName);

// The extension a format's file must have, in lower case with its dot (".bmp", ".gif", ".jpg").
std::string PictureExportExtension(std::int16_t format);
// Asks where and how to save the picture (the Export Picture dialog) and writes it: a path whose
// extension is not the format's is refused with message 2850; an existing file is replaced only
// after a Yes. True when the user pressed OK; false for no picture or Cancel. Without the dialog
// (not registered) it says the export is not available and answers false.
bool ExportPicture(const TMyBitmap *bitmap);
