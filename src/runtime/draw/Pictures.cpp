/*
 * Loads pictures from files, charts and diagrams, draws short messages as pictures, and exports
 * pictures. The loaders end in MakeTextBitmap whenever a step fails, so their callers get a
 * picture that names the problem. Charts, diagrams and the export dialog go through the functions
 * held in PictureHooks. Item styles are also turned into delimited text and back here.
 */
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/draw/PictureFile.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "runtime/draw/TextDrawing.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

const std::string kDelimiter = "$|~";

// Qt refuses to decode a picture of more than 256 MB; no file of the picture formats read here
// (BMP, GIF, JPEG) holds such a picture in more bytes than it takes decoded.
constexpr std::int64_t kLargestPictureFile = std::int64_t(256) << 20;

using platform::FilePath;

QString localFile(const FilePath &path)
{
    return platform::localPath(path.toQString());
}

bool fileExists(const FilePath &path)
{
    return !path.empty() && QFileInfo(localFile(path)).isFile();
}

std::string field(const std::string &text, int n)
{
    return GetDelimitedField(text, kDelimiter, n);
}

std::int32_t number(const std::string &text, int n)
{
    return SafeStrToInt(platform::fromCp1252(field(text, n)));
}

// A picture file read by its own format; a file that does not decode gives the text picture
// rather than an empty picture.
std::unique_ptr<TMyBitmap> readPicture(const FilePath &path, const char *format)
{
    // Only a regular file, and none larger than the largest picture Qt decodes: a named pipe would
    // wait for a writer for ever, and a device such as /dev/zero never ends.
    QFile file;
    if (platform::openRegularFile(localFile(path), file, kLargestPictureFile) != platform::RegularFileResult::Opened)
        return MakeTextBitmap("Picture Not Readable");
    QImageReader reader(&file, format);
    // The decoder follows the format passed in, not the content, so a PNG file renamed to .bmp
    // ends as the text picture.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        return MakeTextBitmap("Picture Not Readable");
    // This drops any alpha channel. RGB32 is also the format that writeBitmap and writeJpeg take
    // without converting first.
    return std::make_unique<TMyBitmap>(image.convertToFormat(QImage::Format_RGB32));
}

} // namespace

// The order of the fields must match the numbers used in ParseItemStyle. A bold style with the
// text "A" begins "A$|~1$|~0$|~0$|~".
void FormatItemStyle(const ItemStyle &s, std::string &text)
{
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    auto n = [](std::int32_t v) { return std::to_string(v); };
    text.clear();
    for (const std::string &f :
         {s.Text, b(s.Bold), b(s.Italic), b(s.Wrap), n(s.Justification), n(s.ColorID), s.MacintoshFontName,
          n(s.MacintoshFontSize), s.WindowsFontName, n(s.WindowsFontSize), s.LinuxFontName, n(s.LinuxFontSize)})
        text += f + kDelimiter;
}

// Fields are numbered from 1 in the order FormatItemStyle writes them, so a new field belongs at
// the end of both functions for older text to keep its meaning.
void ParseItemStyle(const std::string &text, ItemStyle &s)
{
    s.Text = field(text, 1);
    s.Bold = field(text, 2) == "1";
    s.Italic = field(text, 3) == "1";
    s.Wrap = field(text, 4) == "1";
    s.Justification = number(text, 5);
    s.ColorID = number(text, 6);
    s.MacintoshFontName = field(text, 7);
    s.MacintoshFontSize = number(text, 8);
    s.WindowsFontName = field(text, 9);
    s.WindowsFontSize = number(text, 10);
    s.LinuxFontName = field(text, 11);
    s.LinuxFontSize = number(text, 12);
}

// Looked up at each call, so a function registered later is used from then on.
PictureServices PictureHooks;

std::unique_ptr<TMyBitmap> MakeTextBitmap(const std::string &message)
{
    std::string text;
    for (char c : message) {
        if (c == '\n')
            continue;
        // Line feeds are dropped and carriage returns become '|': "a\r\nb" gives "a|b", a single
        // mark for the pair.
        text += c == '\r' ? '|' : c;
    }
    // Up to 39 characters without a '|' go on one line of a fixed 200 by 30 picture. The messages
    // of the loaders below all take this way, which leaves the shared drawing state alone.
    if (text.size() < 40 && text.find('|') == std::string::npos) {
        auto bitmap = CreateSizedBitmap(200, 30);
        bitmap->image().fill(Qt::white);
        Canvas canvas(&bitmap->image());
        canvas.textOut(10, 10, text);
        canvas.end();
        return bitmap;
    }
    // Measured and drawn as wrapped text on the picture's own canvas.
    auto bitmap = CreateSizedBitmap(600, 40);
    // Printing and CurrentCanvas are shared, and CurrentCanvas is pointed at canvases local to
    // this function. The state has to be saved before that, or later drawing would go to a canvas
    // that no longer exists.
    ScopedDrawingState saved;
    Printing = false;
    SRect r{20, 20, 40, 600};
    {
        Canvas measure(&bitmap->image());
        CurrentCanvas = &measure;
        // The first pass is for the size: r goes on to set the dimensions of the final picture.
        DrawWrappedText(text, r, 580);
        measure.end();
    }
    // The measuring canvas paints on the old image, so it must have ended before that image is
    // replaced here. The height adds 20 pixels below the text: a Bottom of 75 gives 95. The lower
    // bound of 1 keeps the picture from being empty.
    bitmap = CreateSizedBitmap(std::max(1, r.Right - r.Left + 20), std::max(1, int(r.Bottom) + 20));
    bitmap->image().fill(Qt::white);
    Canvas canvas(&bitmap->image());
    CurrentCanvas = &canvas;
    DrawTextInRect(text, r, -2, true);
    canvas.end();
    return bitmap;
}

std::unique_ptr<TMyBitmap> LoadPictureFile(const FilePath &path)
{
    if (!fileExists(path))
        return MakeTextBitmap("Picture Not Found");
    // Lower-cased, so "A.BMP" and "a.bmp" are read alike.
    QString extension = QFileInfo(localFile(path)).suffix().toLower();
    if (extension == QLatin1String("bmp"))
        return readPicture(path, "BMP");
    if (extension == QLatin1String("gif"))
        return readPicture(path, "GIF");
    if (extension == QLatin1String("jpg"))
        return readPicture(path, "JPEG");
    // The usual picture format of today's desktops and screenshots.
    if (extension == QLatin1String("png"))
        return readPicture(path, "PNG");
    if (extension == QLatin1String("chrt"))
        return LoadChartPicture(path);
    return MakeTextBitmap("Format Not Supported");
}

// Every failure, from a service that is not registered to a drawing that gives nothing, falls
// through to the same message at the end.
std::unique_ptr<TMyBitmap> LoadChartPicture(const FilePath &path)
{
    const PictureServices &services = PictureHooks;
    DataFileLists chart, data;
    if (services.readDataFile.Available() && services.drawChart.Available() && services.simulationFolder.Available()
        && services.readDataFile(path, chart)) {
        const auto it = std::find(chart.names.begin(), chart.names.end(), "DataFile");
        if (it != chart.names.end()) {
            const size_t at = size_t(it - chart.names.begin());
            // Names and values are parallel lists. A values list that is too short gives an empty
            // value instead of a read past its end.
            const std::string value = at < chart.values.size() ? chart.values[at] : std::string();
            // The data file is named in the chart's text, relative to the simulation folder.
            const FilePath dataPath = services.simulationFolder() / FilePath::fromRecorded(value);
            if (!value.empty() && fileExists(dataPath) && services.readDataFile(dataPath, data))
                if (auto bitmap = services.drawChart(chart, data))
                    return bitmap;
        }
    }
    return MakeTextBitmap("Incomplete Chart");
}

std::unique_ptr<TMyBitmap> GetDiagramPicture(const FilePath &modelPath, const std::string &diagramName)
{
    const PictureServices &services = PictureHooks;
    // A service that gives no picture is treated like a missing model file.
    if (services.diagramPicture.Available() && fileExists(modelPath))
        if (auto bitmap = services.diagramPicture(modelPath, diagramName))
            return bitmap;
    return MakeTextBitmap("Model Not Available");
}

std::string PictureExportExtension(std::int16_t format)
{
    // Any number but 2 and 3 means a bitmap, in step with ExportPicture, which turns such numbers
    // into 1.
    return format == 2 ? ".gif" : format == 3 ? ".jpg" : ".bmp";
}

bool ExportPicture(const TMyBitmap *bitmap)
{
    if (!bitmap || bitmap->isNull())
        return false;
    const PictureServices &services = PictureHooks;
    if (!services.askExportPicture.Available()) {
        CustomMessage = "NOT AVAILABLE" + MessageSeparator
                        + "Exporting pictures is not available in this version of Quorvane.";
        LastError = kCustomMessage;
        ShowLastError();
        // Cleared once shown, so that later code does not take it for a new error.
        LastError = 0;
        return false;
    }
    PictureExportChoice choice = services.exportChoice();
    // Settled before the dialog gets the choice, so it starts from 1, 2 or 3.
    if (choice.format != 2 && choice.format != 3)
        choice.format = 1;
    if (!services.askExportPicture(choice))
        return false;
    // The choice is kept even when the file is refused: the user corrects one field, not both.
    services.storeExportChoice(choice);
    const std::string wanted = PictureExportExtension(choice.format);
    // suffix() gives what follows the last dot, so "a.b.GIF" yields "gif", and the dot is put back
    // for the comparison. A path without an extension stays empty and is refused below.
    std::string extension = QFileInfo(localFile(choice.path)).suffix().toLower().toStdString();
    if (!extension.empty())
        extension = "." + extension;
    if (extension != wanted) {
        LastError = 2850;
        ShowLastError();
        LastError = 0;
        // True although nothing was written: the result tells that OK was pressed, not that a file
        // exists.
        return true;
    }
    const PictureFileFormat format = choice.format == 2   ? PictureFileFormat::GIF
                                     : choice.format == 3 ? PictureFileFormat::JPEG
                                                          : PictureFileFormat::BMP;
    // The result can be dropped because a failed write has already been shown there. The 100 is
    // the JPEG quality, which the other formats ignore.
    SavePictureFileAsking(bitmap->image(), format, localFile(choice.path), 100);
    return true;
}
