/*
 * Loops over the items of the project scrapbook, gives the current item's fields and picture to
 * the script, and turns a named chart file into a picture. The loop tag loads the list into the
 * interpreter and moves a 1-based index through it; the item tags read through that index and give
 * nothing when it points at no item. Scrapbook pictures and charts both end in SaveRunPicture,
 * which takes the next number of the run for each file, but only scrapbook pictures can be
 * enlarged to paper size first.
 */
#include "scripting/tags/ScrapbookTags.h"

#include "app/options/AppOptions.h"
#include "platform/LocalPath.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Pictures.h"
#include "runtime/draw/PictureFile.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/storage/ScriptFiles.h"
#include "scripting/scrapbook/ProjectScrapbook.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

using F = TagFamily;

// The pointer leads into fScrapbookItems, so it holds only until the next scrapbook loop replaces
// that list.
const PictureRec *currentItem(const ScriptInterpreter &s)
{
    if (s.fScrapbookIndex < 1 || std::size_t(s.fScrapbookIndex) > s.fScrapbookItems.size())
        return nullptr;
    return &s.fScrapbookItems[std::size_t(s.fScrapbookIndex - 1)];
}

void eachScrapbookItem(ScriptInterpreter &s)
{
    s.SkipLineBreak();
    ScrapbookContents contents;
    std::string error;
    // A scrapbook that cannot be read is reported rather than looped over as if it were empty.
    if (!ReadScrapbookFile(ScrapbookFileName(ProjectFolderPath), contents, error)) {
        CustomMessage = "SCRAPBOOK ERROR" + MessageSeparator + error;
        LastError = kCustomMessage;
        return;
    }
    s.fScrapbookItems = std::move(contents.Items);
    // An empty scrapbook never enters RunLoop, so the body has to be passed over here.
    if (s.fScrapbookItems.empty()) {
        s.SkipToEndEach();
        return;
    }
    // The index is set before the answer is given. With two items, passes 1 and 2 go on; pass 3
    // ends the loop with an index that currentItem rejects.
    s.RunLoop([&s](std::int64_t pass) {
        s.fScrapbookIndex = std::int32_t(pass);
        return std::size_t(pass) <= s.fScrapbookItems.size();
    });
    // Index 0 is no item, so item tags after the loop don't go on reading an old one, although the
    // list itself stays loaded.
    s.fScrapbookIndex = 0;
}

// Only a model needs the diagram name besides its file. An unknown item type gives null, which
// imageFile turns into empty text.
std::unique_ptr<TMyBitmap> itemPicture(const PictureRec &item)
{
    const platform::FilePath file = ScrapbookItemFile(item);
    if (item.ItemType == "Model")
        return GetDiagramPicture(file, item.Diagram);
    if (item.ItemType == "Bitmap" || item.ItemType == "GIF" || item.ItemType == "JPEG" || item.ItemType == "Chart")
        return LoadPictureFile(file);
    return nullptr;
}

std::string imageFile(ScriptInterpreter &s)
{
    const PictureRec *item = currentItem(s);
    if (!item)
        return {};
    std::unique_ptr<TMyBitmap> picture = itemPicture(*item);
    // Tested before SaveRunPicture, so an item without a picture uses up no file number.
    if (!picture || picture->image().isNull())
        return {};
    QImage image = picture->image();
    if (AppOptions && AppOptions->MakeImagePaperSize)
        image = PictureOnPaper(image, AppOptions->CenterImageOnPaper);
    return SaveRunPicture(s, image, "SCRAPBOOKIMAGEFILE");
}

void itemTag(ScriptInterpreter &s, const std::string &keyword, std::string &r)
{
    if (keyword == "SCRAPBOOKIMAGEFILE") {
        r = imageFile(s);
        return;
    }
    const PictureRec *item = currentItem(s);
    if (!item)
        return;
    std::string blanks, rest;
    // The leading blanks of a title carry its level, four to a step: six blanks before "Intro"
    // give the title "Intro" and the indentation 1.
    SplitLeadingBlanks(item->Title, blanks, rest);
    if (keyword == "SCRAPBOOKTITLE")
        r = rest;
    else if (keyword == "SCRAPBOOKINDENTATION")
        r = std::to_string(blanks.size() / 4);
    else if (keyword == "SCRAPBOOKTYPE")
        r = item->ItemType;
    else if (keyword == "SCRAPBOOKCOMMENTS")
        r = item->Comments;
    else if (keyword == "SCRAPBOOKFILENAME")
        r = item->WindowsPath;
    else if (keyword == "SCRAPBOOKDIAGRAM")
        r = item->Diagram;
}

void chartFile(ScriptInterpreter &s, std::string &r)
{
    const std::string name = s.DoGetVariable(s.TakeTagParameter(true));
    // An empty name would leave the simulation folder itself as the path.
    if (LastError != 0 || name.empty())
        return;
    const platform::FilePath path = ExpandFolderMacros(AppOptions ? AppOptions->SimulationFolder : std::string())
                                    / platform::FilePath::fromRecorded(name);
    // A missing chart gives an empty result and lets the run continue.
    if (!QFileInfo(LocalScriptFile(path)).isFile())
        return;
    std::unique_ptr<TMyBitmap> chart = LoadChartPicture(path);
    if (!chart || chart->image().isNull())
        return;
    // Unlike SCRAPBOOKIMAGEFILE, which gives the full path, this tag gives the file name alone.
    r = scriptmodel::FileNameOnly(SaveRunPicture(s, chart->image(), "CHARTFILE"));
}

} // namespace

QImage PictureOnPaper(const QImage &picture, bool centre)
{
    // Both sides must reach the paper size; a picture short in one direction still gets a canvas.
    if (picture.width() >= kPaperPictureWidth && picture.height() >= kPaperPictureHeight)
        return picture;
    // Only the short side grows: a picture of 800 by 300 gets a canvas of 800 by 737.
    const int width = std::max(picture.width(), kPaperPictureWidth);
    const int height = std::max(picture.height(), kPaperPictureHeight);
    QImage paper(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the margins need the fill.
    paper.fill(Qt::white);
    // Both offsets come from the canvas itself, so a tall picture is never pushed past its bottom.
    const int x = centre ? std::max(0, (width - picture.width()) / 2) : 0;
    // For the 800 by 300 picture, x is 0 and y is (737 - 300) / 2 = 218.
    const int y = centre ? std::max(0, (height - picture.height()) / 2) : 0;
    QPainter painter(&paper);
    painter.drawImage(x, y, picture);
    return paper;
}

std::string SaveRunPicture(ScriptInterpreter &s, const QImage &picture, const std::string &keyword)
{
    if (s.RefuseFileWrite(keyword))
        return {};
    // Without options the format is 0, which means BMP below. The extension and the kind are
    // chosen separately from this number, so a new format must be added to both.
    const std::int16_t format = AppOptions ? AppOptions->ImageFormat : 0;
    const int quality = AppOptions && AppOptions->JPEGCompressionQuality > 0 ? AppOptions->JPEGCompressionQuality : 90;
    const platform::FilePath path = s.fDirectoryName
                                    / platform::FilePath::fromRecorded("picture" + std::to_string(s.fPictureFileID)
                                                                       + (format == 1   ? ".jpg"
                                                                          : format == 3 ? ".gif"
                                                                                        : ".bmp"));
    // The number moves on before the write, so a failed write does not give its name to a later
    // picture.
    ++s.fPictureFileID;
    const PictureFileFormat kind = format == 1   ? PictureFileFormat::JPEG
                                   : format == 3 ? PictureFileFormat::GIF
                                                 : PictureFileFormat::BMP;
    if (!WritePictureFile(picture, kind, LocalScriptFile(path), quality)) {
        CustomMessage = "CANNOT WRITE" + MessageSeparator + "The picture " + path.inMessage()
                        + " could not be written.";
        LastError = kCustomMessage;
        return {};
    }
    // The script gets the path as its text.
    return path.inMessage();
}

void RegisterScrapbookTags(ScriptTagTable &t)
{
    t.Add(F::Scrapbook, "BEGINEACHSCRAPBOOK",
          [](ScriptInterpreter &s, const std::string &, std::string &) { eachScrapbookItem(s); });
    // These keywords share itemTag, which tells them apart by name; one added here without a
    // branch there would give nothing.
    for (const char *keyword : {"SCRAPBOOKTITLE", "SCRAPBOOKTYPE", "SCRAPBOOKFILENAME", "SCRAPBOOKDIAGRAM",
                                "SCRAPBOOKCOMMENTS", "SCRAPBOOKINDENTATION", "SCRAPBOOKIMAGEFILE"})
        t.Add(F::Scrapbook, keyword, itemTag);
    t.Add(F::LaunchingWindowObjects, "CHARTFILE",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { chartFile(s, r); });
}
