#pragma once

#include <QImage>

#include <string>

class ScriptInterpreter;
class ScriptTagTable;

// The smallest picture a report makes paper-sized: a letter page at the report's resolution.
constexpr int kPaperPictureWidth = 577;
constexpr int kPaperPictureHeight = 737;

// A picture at least paper-sized, the original at the top left or centred on the new canvas. A
// picture that is paper-sized already is given back as it is.
QImage PictureOnPaper(const QImage &picture, bool centre);

// Writes a picture of the run into the report folder as "picture" and the run's next number, in
// the report's image format; the file's full path, or empty (with the run stopped) when it
// could not be written, or when the run writes no files (the error then names `keyword`).
std::string SaveRunPicture(ScriptInterpreter &s, const QImage &picture, const std::string &keyword);

// The project scrapbook loop and item tags and CHARTFILE.
void RegisterScrapbookTags(ScriptTagTable &table);
