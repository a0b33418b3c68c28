/*
 * Fetches organizer pictures through one shared cache, composes transition steps and words the
 * video notices. A transition step lays both pictures on canvases of the organizer's size, then
 * draws the new one over the old. A refresh request goes to the installed handler at once, or else
 * to a delayed redraw of the document that was current at the request.
 */
#include "screen/widgets/OrganizerPictures.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/draw/PictureFileCache.h"
#include "runtime/draw/Pictures.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/ShapeDocumentApi.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <map>

namespace {

PictureFileCache &pictures()
{
    static PictureFileCache cache;
    return cache;
}

// Empty means the timed redraw is used; installing an empty function brings that back.
std::function<void()> gRefreshHandler;

// Gives a W by H image, white where the picture does not reach. Unscaled, the picture keeps its
// size at the top left corner, less `shrink` pixels at the right and bottom: 50 by 40 with shrink
// 2 covers 48 by 38. Scaling fills the canvas and ignores `shrink`.
QImage placed(const QImage &picture, int W, int H, bool scale, bool whiteTransparent, int shrink)
{
    QImage canvas(W, H, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    if (picture.isNull())
        return canvas;
    // A picture already in this format shares its pixels until scanLine detaches them, so the
    // caller's image stays unchanged.
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    if (whiteTransparent)
        for (int y = 0; y < shown.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                    line[x] = 0;
        }
    QPainter p(&canvas);
    if (scale)
        p.drawImage(QRect(0, 0, W, H), shown);
    else
        p.drawImage(QRect(0, 0, std::max(0, shown.width() - shrink), std::max(0, shown.height() - shrink)), shown,
                    QRect(0, 0, std::max(0, shown.width() - shrink), std::max(0, shown.height() - shrink)));
    return canvas;
}

} // namespace

QImage OrganizerPicture(const platform::FilePath &path)
{
    return pictures().Picture(path)->image();
}

long OrganizerPictureReads()
{
    return pictures().Reads();
}

void ClearOrganizerPictures()
{
    pictures().Clear();
}

QImage OrganizerTransitionStep(const QImage &previous, const QImage &current, int W, int H, int transition, int step,
                               bool scale, bool whiteTransparent, SystemColor frameColor)
{
    W = std::max(1, W);
    H = std::max(1, H);
    QImage old = placed(previous, W, H, scale, false, 2);
    QImage fresh = placed(current, W, H, scale, whiteTransparent, 0);
    // Transitions 5 to 8 repeat the kinds of 1 to 4 with a frame: 6 gives (6 - 1) % 4 = 1, paint
    // right.
    const int kind = (transition - 1) % 4; // 0 slide left, 1 paint right, 2 paint down, 3 slide up
    const bool framed = transition >= 5;
    QRect cut(0, 0, W, H);
    QPoint at(0, 0);
    switch (kind) {
    case 0:
        // With W 120 and step 2 the new picture starts at 120 - 20 * 2 = 80. The division drops
        // the remainder, so W 100 moves 16 a step.
        at = QPoint(W - (W / 6) * step, 0);
        break;
    case 1:
        cut.setWidth((W / 6) * step);
        break;
    case 2:
        cut.setHeight((H / 6) * step);
        break;
    default:
        at = QPoint(0, H - (H / 6) * step);
        break;
    }
    if (framed && cut.width() > 0 && cut.height() > 0) {
        QPainter frame(&fresh);
        frame.setPen(toQColor(frameColor));
        frame.setBrush(Qt::NoBrush);
        // The outline of a one-pixel pen reaches one pixel past its rectangle, hence the - 1 to
        // stay inside the cut.
        frame.drawRect(QRect(0, 0, cut.width() - 1, cut.height() - 1));
    }
    QPainter p(&old);
    p.drawImage(at, fresh, cut);
    return old;
}

std::string VideoNotice(const platform::FilePath &path)
{
    const QFileInfo info(platform::localPath(path.toQString()));
    if (path.empty() || !info.exists() || !info.isFile())
        return "Video File Not Found";
    const std::string name = platform::toCp1252(info.fileName());
    const std::string suffix = platform::toCp1252(QStringLiteral(".") + info.suffix());
    // The comparison minds case: "clip.WMV" counts as unsupported.
    if (suffix != ".wmv" && suffix != ".avi" && suffix != ".wav")
        return "Unsupported Video Format: " + name;
    return "Video: " + name;
}

void SetOrganizerRefreshHandler(std::function<void()> handler)
{
    gRefreshHandler = std::move(handler);
}

void RequestOrganizerRefresh()
{
    if (gRefreshHandler) {
        gRefreshHandler();
        return;
    }
    const ShapeDocumentApi *api = CurrentShapeDocument();
    if (!api || !App)
        return;
    // The document is looked up again when the time comes: it may have been closed meanwhile.
    QTimer::singleShot(100, [api] {
        // `api` is only compared as an address here; nothing is read through it.
        std::int16_t cursor = 0;
        TDocument *document = nullptr;
        while (App && App->ForAllDocumentsDo(cursor, document))
            if (auto *diagram = dynamic_cast<TMultiDoc *>(document);
                diagram && &diagram->ShapeApi() == api && diagram->fViewLink) {
                diagram->fViewLink->Redraw();
                return;
            }
    });
}
