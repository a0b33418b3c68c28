/*
 * Makes a picture file of each used diagram in the open documents whose kind the options include,
 * and records it in the run's image list. A diagram travels through the system clipboard: the
 * document copies it there, and the image is read back, written under a temporary ".NEW" name and
 * listed under its final name. LastError is the shared stop signal: once a failure or a cancel
 * sets it, the loops of the remaining documents make no more pictures.
 */
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "platform/FileNameText.h"
#include "platform/LocalPath.h"
#include "runtime/MsgB.h"
#include "runtime/draw/PictureFile.h"
#include "scripting/run/ReportRun.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace {

bool kindIncluded(const std::string &kind, const AppOptionsRecType &o)
{
    return (kind == "MDFD" && o.HTMLforDFD) || (kind == "MERD" && o.HTMLforERD) || (kind == "MSTD" && o.HTMLforSTD)
           || (kind == "CLAS" && o.HTMLforClass) || (kind == "MOBJ" && o.HTMLforOBJ)
           || (kind == "MTSK" && o.HTMLforTask) || (kind == "MFRM" && o.HTMLforScreen)
           || (kind == "DESD" && o.HTMLforSC);
}

// Uses the same numbers as PictureFileName, so that the content written agrees with the extension:
// 1 gives JPEG and ".jpg", 3 GIF and ".gif", anything else BMP and ".bmp".
PictureFileFormat formatOf(int imageFormat)
{
    return imageFormat == 1   ? PictureFileFormat::JPEG
           : imageFormat == 3 ? PictureFileFormat::GIF
                              : PictureFileFormat::BMP;
}

// Fits a side into the 16-bit field of the image record: 40000 pixels become 32767 instead of
// wrapping to -25536.
std::int16_t side(int pixels)
{
    return std::int16_t(std::clamp(pixels, 0, 32767));
}

} // namespace

void ReportRun::MakeDiagramImages()
{
    if (!App || !QGuiApplication::clipboard())
        return;
    const AppOptionsRecType &o = Options();
    const int quality = o.JPEGCompressionQuality > 0 ? o.JPEGCompressionQuality : 90;
    // The list may change while pictures are made (a kind's copy may open nothing, but a run
    // must not walk a list that grows under it).
    const std::vector<TDocument *> documents = App->fDocumentList;
    for (TDocument *document : documents) {
        auto *diagrams = dynamic_cast<TMultiDoc *>(document);
        if (!diagrams || !kindIncluded(diagrams->itsFileType, o) || !diagrams->fView)
            continue;
        const std::string documentName = platform::toCp1252(
            QFileInfo(platform::localPath(platform::fileNameToQString(diagrams->fFilename))).fileName());
        // Copying may move the level, and the option below changes the scale; both are put back
        // after the loop, also when a break ends it early.
        const std::int16_t current = diagrams->CurrentLevel;
        const std::uint8_t scale = diagrams->ScaleFactor;
        if (o.ClipboardAt100Scale && diagrams->ScaleFactor != 4)
            diagrams->ScaleFactor = 4;
        std::int16_t index = 0;
        while (LastError == 0 && diagrams->NextUsedDiagram(index)) {
            if (fCancelRequested && fCancelRequested()) {
                CustomMessage = "REPORT CANCELLED" + MessageSeparator + "The report run was cancelled.";
                LastError = kCustomMessage;
                break;
            }
            std::string title;
            if (!diagrams->CopyDiagramPicture(index, title)) {
                LastError = 2716;
                break;
            }
            const QImage picture = QGuiApplication::clipboard()->image();
            if (picture.isNull()) {
                LastError = 2716;
                break;
            }
            // A second title "Order Entry" with format 1 finds order_entry.NEW taken, so it is
            // listed as order_entry2.jpg and written as order_entry2.NEW.
            const std::string name = UniquePictureFileName(fDirectoryName, PictureFileName(title, o.ImageFormat));
            const QString path = platform::localPath(
                platform::fileNameToQString(fDirectoryName + NewPictureFileName(name)));
            if (!WritePictureFile(picture, formatOf(o.ImageFormat), path, quality)) {
                LastError = 2716;
                break;
            }
            if (!fImageList.Add({documentName, index, name, side(picture.width()), side(picture.height())}))
                break;
        }
        diagrams->ScaleFactor = scale;
        if (diagrams->UsedDiagram(current))
            diagrams->SetCurrentLevel(current);
    }
}
