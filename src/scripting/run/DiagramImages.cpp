/*
 * Draws the diagrams and state tables of the open documents into picture files for a report, and
 * remembers and restores what the user had selected around a run. MakeDiagramImages walks the
 * documents and hands each picture to writePicture, which writes the file and enters it in the
 * image list. Drawing is steered by the shared ImageCmd switches, and LastError is the stop signal
 * between the loops. CheckSelectedObjects has to run before any picture is made, and
 * restoreSelection after the last one.
 */
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/PictureFile.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/services/DiagramModelServices.h"
#include "diagram/view/TMultiView.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/output/DiagramPictures.h"
#include "scripting/services/ScriptModelServices.h"
#include "shapes/base/TDgmShape.h"
#include "scripting/run/ReportRun.h"
#include "scripting/output/ReportOutput.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// A kind that is not listed here never gets pictures, whatever the options say.
bool kindIncluded(const std::string &kind, const AppOptionsRecType &o)
{
    return (kind == "MDFD" && o.HTMLforDFD) || (kind == "MERD" && o.HTMLforERD) || (kind == "MSTD" && o.HTMLforSTD)
           || (kind == "CLAS" && o.HTMLforClass) || (kind == "MOBJ" && o.HTMLforOBJ)
           || (kind == "MTSK" && o.HTMLforTask) || (kind == "MFRM" && o.HTMLforScreen)
           || (kind == "DESD" && o.HTMLforSC);
}

// Any value other than 1 and 3 gives BMP, so an unset option still yields a usable format.
PictureFileFormat formatOf(int imageFormat)
{
    return imageFormat == 1   ? PictureFileFormat::JPEG
           : imageFormat == 3 ? PictureFileFormat::GIF
                              : PictureFileFormat::BMP;
}

// Clamped before narrowing: a width of 40000 becomes 32767, where a plain cast would wrap to
// -25536.
std::int16_t side(int pixels)
{
    return std::int16_t(std::clamp(pixels, 0, 32767));
}

} // namespace

// The file is written before the list entry is added, so the list names no picture whose writing
// failed. A null picture and a failed write both set LastError to 2716; a refusal by the list is
// only passed on as false.
bool ReportRun::writePicture(const QImage &picture, const std::string &title, const std::string &documentName,
                             std::int16_t dgmID)
{
    const AppOptionsRecType &o = Options();
    // A quality of zero or less counts as not set and becomes 90.
    const int quality = o.JPEGCompressionQuality > 0 ? o.JPEGCompressionQuality : 90;
    if (picture.isNull()) {
        LastError = 2716;
        return false;
    }
    // The list records this name, while the file is written under the one NewPictureFileName makes
    // from it.
    const std::string name = UniquePictureFileName(fDirectoryName, PictureFileName(title, o.ImageFormat));
    // The picture's name is ASCII this program made.
    const QString path = LocalScriptFile(fDirectoryName / platform::FilePath::fromRecorded(NewPictureFileName(name)));
    if (!WritePictureFile(picture, formatOf(o.ImageFormat), path, quality)) {
        LastError = 2716;
        return false;
    }
    return fImageList.Add({documentName, dgmID, name, side(picture.width()), side(picture.height())});
}

void ReportRun::MakeDiagramImages()
{
    if (!App)
        return;
    const AppOptionsRecType &o = Options();
    // The run's pictures follow the report's picture options; the program's own scratch picture
    // takes them, never the system clipboard.
    const ScratchPictureScope scratch;
    // The switches are shared with other drawing, so they go back to false on every way out, not
    // to their earlier values.
    const auto restoreSwitches = qScopeGuard(
        [] { ImageCmdMakePaperSize = ImageCmdCenterOnPaper = ImageCmdTitleBlock = false; });
    ImageCmdMakePaperSize = o.MakeImagePaperSize;
    // Centring and the title block apply only to a paper-sized picture, so both are held off
    // without it.
    ImageCmdCenterOnPaper = o.CenterImageOnPaper && o.MakeImagePaperSize;
    ImageCmdTitleBlock = o.IncludeTitleBlock && o.MakeImagePaperSize;
    // The list may change while pictures are made (a kind's copy may open nothing, but a run
    // must not walk a list that grows under it).
    const std::vector<TDocument *> documents = App->fDocumentList;
    for (TDocument *document : documents) {
        auto *diagrams = dynamic_cast<TMultiDoc *>(document);
        // After an error the remaining documents are passed over here, which is how a cancelled
        // run ends.
        if (LastError != 0 || !diagrams || !scriptmodel::DocumentIsOpen(diagrams)
            || !kindIncluded(diagrams->itsFileType, o) || !diagrams->fView)
            continue;
        const std::string documentName = scriptmodel::FileNameOnly(diagrams->fFilename);
        // Level and scale belong to the user's document and are put back once its pictures are
        // made.
        const std::int16_t current = diagrams->CurrentLevel;
        const std::uint8_t scale = diagrams->ScaleFactor;
        if (o.ClipboardAt100Scale && diagrams->ScaleFactor != 4)
            diagrams->ScaleFactor = 4;
        std::int16_t index = 0;
        // NextUsedDiagram moves index on from 0; nothing else in the loop changes it.
        while (LastError == 0 && diagrams->NextUsedDiagram(index)) {
            // Cancel is asked before each picture. The error set here also keeps the state tables
            // and the later documents from being pictured.
            if (fCancelRequested && fCancelRequested()) {
                CustomMessage = "REPORT CANCELLED" + MessageSeparator + "The report run was cancelled.";
                LastError = kCustomMessage;
                break;
            }
            std::string title;
            const QImage picture = WholeDiagramPicture(*diagrams, index, title);
            if (!writePicture(picture, title, documentName, index))
                break;
        }
        // The loop is left by break and never by return, so this restoring is reached after a
        // failure too.
        diagrams->ScaleFactor = scale;
        if (diagrams->UsedDiagram(current))
            diagrams->SetCurrentLevel(current);
        if (diagrams->itsFileType == "MSTD" && LastError == 0)
            makeTablePictures(*diagrams, documentName);
    }
}

// Needs the switches MakeDiagramImages has set, and so is called from inside its loop. A document
// without state tables, or a missing picture hook, gives no pictures and no error.
void ReportRun::makeTablePictures(TMultiDoc &document, const std::string &documentName)
{
    StateTableNames *tables = document.StateTables();
    if (!tables)
        return;
    if (!ScriptModelHooks.StateTablePicture.Available()) {
        TraceTag("pictures of state tables are not available yet: the report has none");
        return;
    }
    // Tables are pictured at their own size, never the paper's.
    const bool paperSized = ImageCmdMakePaperSize;
    ImageCmdMakePaperSize = false;
    // Tables are numbered from 1 up to and including the count.
    for (std::int16_t table = 1; LastError == 0 && table <= tables->StateTableCount(); ++table) {
        if (!tables->StateTableUsed(table))
            continue;
        std::string title;
        const QImage picture = ScriptModelHooks.StateTablePicture(document, table, title);
        // The negative number keeps tables apart from diagrams in the list: table 3 is entered as
        // -3.
        if (!writePicture(picture, title, documentName, std::int16_t(-table)))
            break;
    }
    ImageCmdMakePaperSize = paperSized;
}

// Everything is cleared first, so an early return leaves an empty selection rather than that of an
// earlier run.
void ReportRun::CheckSelectedObjects()
{
    fSelectedObjectName.clear();
    fSelectedObjects.clear();
    fSelectionDocument = nullptr;
    fSelectedIDs.clear();
    fStartDiagramDocument = nullptr;
    fStartSelectedID = 0;
    // The dialog that starts a run takes the activation from the document windows: the frame's
    // current window still names the document the user worked in.
    TView *activeView = FrameForm ? FrameForm->GetActiveView() : nullptr;
    auto *document = dynamic_cast<TMultiDoc *>(activeView ? activeView->fDocument : ActiveDocument);
    if (!document || !scriptmodel::DocumentIsOpen(document) || !IsDiagramDocument(document))
        return;
    fSelectionDocument = document;
    fStartDiagramDocument = document;
    std::vector<std::string> names;
    scriptmodel::ForEachShape(*document, document->CurrentLevel, [&](TDgmShape &shape) {
        if (!shape.fIsSelected)
            return;
        // Names and identifiers are added in step, so the front of one list belongs to the front
        // of the other.
        names.push_back(shape.EntryName());
        fSelectedIDs.push_back(shape.fIdentifier);
    });
    // Only a single selected shape sets the name and the start identifier. With A and B selected
    // both stay unset, while fSelectedObjects becomes "A;B".
    if (names.size() == 1) {
        fSelectedObjectName = names.front();
        fStartSelectedID = fSelectedIDs.front();
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        fSelectedObjects += (i ? ";" : "") + names[i];
}

void ReportRun::restoreSelection()
{
    // Making pictures selects and deselects whole diagrams: what the user had selected is
    // selected again.
    TMultiDoc *document = fSelectionDocument;
    // Dropped whatever follows, so the run does not go on pointing at a document that may be
    // closed later.
    fSelectionDocument = nullptr;
    if (fSelectedIDs.empty() || !scriptmodel::DocumentIsOpen(document))
        return;
    bool any = false;
    // The identifiers are looked up in the level current now, which is why MakeDiagramImages sets
    // the level back. Shapes not in the list keep the state they have.
    scriptmodel::ForEachShape(*document, document->CurrentLevel, [&](TDgmShape &shape) {
        if (std::find(fSelectedIDs.begin(), fSelectedIDs.end(), shape.fIdentifier) != fSelectedIDs.end()) {
            shape.fIsSelected = true;
            any = true;
        }
    });
    // When none of the shapes is found, the selection state and the view are left alone.
    if (!any)
        return;
    document->UpdateSelectionState();
    if (TMultiView *view = MultiViewOf(*document))
        view->ForceRedraw();
}
