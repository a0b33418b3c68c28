// The private clipboard of copied diagram objects, its picture, and the export of that picture.
#include "app/clipboard/PrivateClipboard.h"

#include "app/clipboard/TClipboardForm.h"
#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TView.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LargeImage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/PictureFile.h"
#include "runtime/draw/ScopedDrawingState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTextEdit>

#include <cfenv>
#include <cmath>
#include <utility>

TView *ClipboardView = nullptr;
bool CopyPictureToClipboard = true;
SPoint PictureMargin{8, 8};
bool PaperSizedPicture = false;

namespace {

int pictureSide(std::int16_t units, int scale, float zoom, std::int16_t margin, bool paperSized)
{
    const long total = long(units) + (paperSized ? 0 : 2L * margin);
    const float product = float(double(scale) * double(total));
    // Nearest, halves to even: the default rounding mode.
    return int(std::nearbyint(double(product) * double(zoom)));
}

// The clipboard window, made when a copy first draws its picture or an export first needs it.
TClipboardForm *clipboardForm()
{
    return qobject_cast<TClipboardForm *>(MakeToolWindow(ToolWindowKind::Clipboard));
}

// The picture of `size`, white, or a null image when it cannot be made.
QImage makePicture(QSize size, int dpi)
{
    if (!PictureSizeFits(size))
        return {};
    QImage picture = platform::newLargeImage(size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    const int perMetre = int(std::lround(dpi / 0.0254));
    picture.setDotsPerMeterX(perMetre);
    picture.setDotsPerMeterY(perMetre);
    return picture;
}

SPoint clipSizeOf(TView &view)
{
    if (DiagramDocumentApi *diagram = view.fDocument ? view.fDocument->DiagramApi() : nullptr)
        return diagram->ClipSize();
    return view.fSize;
}

// Draws the view into the clipboard window's picture at the print scale now set.
void drawClipboardPicture(TClipboardForm &form, TView &view, QImage picture, bool inBlack)
{
    DrawingImage &target = form.Picture();
    target.setPicture(std::move(picture));
    {
        ScopedDrawingState saved;
        // Drawn as a print at the clipboard's scale, not as a print job.
        PrinterCanvas = &target.canvas();
        PrinterPrinting = false;
        Printing = true;
        SetDrawingTarget(&target);
        view.PrepareToDraw();
        view.Draw();
        target.canvas().end();
    }
    if (inBlack)
        target.setPicture(target.picture().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
    form.ShowPicture();
    if (CopyPictureToClipboard)
        QGuiApplication::clipboard()->setImage(target.picture());
}

struct ExportKind {
    PictureFileFormat format;
    const char *extension;
    const char *filter;
};

void exportClipboardPicture(const ExportKind &kind, const std::string &title)
{
    TClipboardForm *form = clipboardForm();
    if (!form) {
        ReportNotAvailable("The clipboard picture");
        return;
    }
    // The commands are offered while the system clipboard holds a picture: that picture is the
    // one exported, whether our last copy drew it or another program put it there.
    if (CopyPictureToClipboard)
        form->TakeClipboardPicture();
    const QImage picture = form->Picture().picture();
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.folder = LastDialogFolder.toQString();
    request.fileName = (title.empty() ? QStringLiteral("Diagram") : platform::fromCp1252(title)) + QLatin1Char('.')
                       + QLatin1String(kind.extension);
    request.defaultSuffix = QLatin1String(kind.extension);
    request.filter = QLatin1String(kind.filter);
    const QStringList chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    const int quality = AppOptions ? AppOptions->JPEGCompressionQuality : 90;
    SavePictureFileAsking(picture, kind.format, chosen.first(), quality);
}

} // namespace

QSize ClipboardPictureSize(SPoint clipSize, int scaleX, int scaleY, float zoom, SPoint margin, bool paperSized)
{
    return QSize(pictureSide(clipSize.X, scaleX, zoom, margin.X, paperSized),
                 pictureSide(clipSize.Y, scaleY, zoom, margin.Y, paperSized));
}

bool PictureSizeFits(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide
           && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

void DropPrivateClipboard()
{
    TView *view = ClipboardView;
    ClipboardView = nullptr;
    if (!view)
        return;
    TDocument *document = view->fDocument;
    if (document && document->fView == view)
        document->fView = nullptr;
    delete view;
    delete document;
}

void TApp::SetClipboard(TView *view, const std::string &format)
{
    AppOptionsRecType &options = CreateAppOptions();
    const std::int16_t savedAdjustment = options.PrinterFontSizeAdjustment;
    options.PrinterFontSizeAdjustment = 0;
    const std::int16_t savedDrawingAdjustment = SetDrawingFontAdjustment(0);
    // The user's adjustments come back however the drawing ends, a throwing view included.
    const auto restoreAdjustments = qScopeGuard([&] {
        options.PrinterFontSizeAdjustment = savedAdjustment;
        SetDrawingFontAdjustment(savedDrawingAdjustment);
    });
    LastError = 0;

    TClipboardForm *form = clipboardForm();
    if (form)
        form->Memo->hide();
    if (view != ClipboardView)
        DropPrivateClipboard();
    ClipboardView = view;
    if (view && view->fDocument)
        view->fDocument->itsFileType = format;

    if (view && form) {
        // The print scale and offset are the clipboard's while its picture is made, then the
        // printer's again.
        ScopedDrawingState saved;
        view->fImage = form->Image;
        TDocument *document = view->fDocument;
        DiagramDocumentApi *diagram = document ? document->DiagramApi() : nullptr;
        if (diagram && options.ClipboardAt100Scale && diagram->ScaleFactor() != 4)
            diagram->SetScaleTo100();

        // The picture is the drawing with the margin on every side: the drawing starts one
        // margin in from the top-left corner, so the margin on the right and at the bottom is
        // the same as the one on the left and at the top.
        PrintOffsetX = PrintOffsetY = 0;
        if (!PaperSizedPicture) {
            PrintOffsetX = std::int32_t(std::lround(double(PictureMargin.X) * double(ZoomFactor)));
            PrintOffsetY = std::int32_t(std::lround(double(PictureMargin.Y) * double(ZoomFactor)));
        }
        const int screen = std::max<int>(ScreenPixelsPerInch, 1);
        // A resolution below the screen's still draws at one pixel a unit.
        const int scale = std::max(1, options.ClipboardDPI / screen);
        PrintScaleX = PrintScaleY = scale;
        const SPoint clip = clipSizeOf(*view);
        QImage picture = makePicture(ClipboardPictureSize(clip, scale, scale, ZoomFactor, PictureMargin,
                                                          PaperSizedPicture),
                                     options.ClipboardDPI);
        bool inBlack = options.ClipboardInBlack;
        if (picture.isNull()) {
            options.ClipboardDPI = std::int16_t(screen);
            PrintScaleX = PrintScaleY = 1;
            inBlack = false;
            picture = makePicture(ClipboardPictureSize(clip, 1, 1, ZoomFactor, PictureMargin, PaperSizedPicture),
                                  options.ClipboardDPI);
            LastError = 2710;
            // The lower resolution is kept for the next runs too; the font adjustment that is off
            // while the picture is drawn is stored as the user set it.
            options.PrinterFontSizeAdjustment = savedAdjustment;
            Hooks.WriteOptions();
            options.PrinterFontSizeAdjustment = 0;
            if (picture.isNull())
                LastError = 2709;
        }
        if (!picture.isNull())
            drawClipboardPicture(*form, *view, std::move(picture), inBlack);
    }

    if (LastError != 0)
        ShowLastInfo();
    if (form)
        form->Memo->clear();
}

bool TApp::GetClipboard(const std::string &format) const
{
    return ClipboardView && ClipboardView->fDocument && ClipboardView->fDocument->itsFileType == format;
}

void GenerateGif(const std::string &title)
{
    exportClipboardPicture({PictureFileFormat::GIF, "GIF", "GIF Files (*.GIF)|*.GIF"}, title);
}

void GenerateJPEG(const std::string &title)
{
    exportClipboardPicture({PictureFileFormat::JPEG, "JPG", "JPEG Files (*.JPG)|*.JPG"}, title);
}

void GenerateBMP(const std::string &title)
{
    exportClipboardPicture({PictureFileFormat::BMP, "BMP", "BMP Files (*.BMP)|*.BMP"}, title);
}

void GenerateEMF(bool enhanced, const std::string &title)
{
    if (enhanced)
        exportClipboardPicture({PictureFileFormat::EMF, "EMF", "EMF Files (*.EMF)|*.EMF"}, title);
    else
        exportClipboardPicture({PictureFileFormat::WMF, "WMF", "WMF Files (*.WMF)|*.WMF"}, title);
}

void RegisterPictureExportCommands(TApp &app)
{
    // Offered while the Clipboard window is there (and, by the menu set-up, a picture is on the
    // clipboard).
    const auto clipboardWindow = [] { return ToolWindowOffered(ToolWindowKind::Clipboard); };
    app.RegisterCommand(
        cmdSaveClipboardJPEG, [] { GenerateJPEG({}); }, clipboardWindow);
    app.RegisterCommand(
        cmdSaveClipboardBMP, [] { GenerateBMP({}); }, clipboardWindow);
    app.RegisterCommand(
        cmdSaveClipboardGIF, [] { GenerateGif({}); }, clipboardWindow);
    app.RegisterCommand(
        cmdSaveClipboardEMF, [] { GenerateEMF(true, {}); }, clipboardWindow);
    app.RegisterCommand(
        cmdSaveClipboardWMF, [] { GenerateEMF(false, {}); }, clipboardWindow);
}
