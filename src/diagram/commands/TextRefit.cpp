#include "diagram/commands/TextRefit.h"

#include "app/core/TView.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TRelation.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TText.h"
#include "shapes/structured/TFlow.h"

#include <QImage>

#include <algorithm>
#include <memory>

namespace {

constexpr std::int16_t kFallbackTextSize = 10;

std::int16_t standardSize(const TMultiDoc &doc)
{
    return doc.fDocInfo.WindowsStdTextSize > 0 ? doc.fDocInfo.WindowsStdTextSize : kFallbackTextSize;
}

// The width a text box is re-fitted with.
std::int16_t fitWidth(const SRect &box, std::int16_t size)
{
    const int width = box.Right - box.Left;
    const int height = box.Bottom - box.Top;
    return static_cast<std::int16_t>(std::clamp(height < 2 * size ? 2 * width : width, 0, 32767));
}

} // namespace

void RefitShapeText(TMultiDoc &doc, TDgmShape &shape)
{
    const std::int16_t size = standardSize(doc);
    DiagramEditRules &rules = doc.EditRules() ? *doc.EditRules() : DefaultEditRules();
    switch (shape.Typ) {
    case kCaptionType:
        if (auto *caption = dynamic_cast<TCaption *>(&shape)) {
            const SRect &e = caption->fExtentRect;
            int width = e.Right - e.Left;
            if (e.Bottom - e.Top < 2 * caption->fSize)
                width *= 2;
            caption->AdjustExtentForText(static_cast<std::int16_t>(std::clamp(width, 0, 32767)));
            return;
        }
        break;
    case kFlowType:
        if (auto *flow = dynamic_cast<TFlow *>(&shape)) {
            flow->AdjustExtentForText(fitWidth(flow->fTextRect, size));
            return;
        }
        break;
    case kRelationType:
        if (auto *relation = dynamic_cast<TRelation *>(&shape)) {
            relation->AdjustExtentForText(fitWidth(relation->fTextRect, size),
                                          fitWidth(relation->fInverseTextRect, size), rules.ConfineRelations());
            relation->CalcExtent();
            return;
        }
        break;
    case kConnectionType:
        if (auto *connection = dynamic_cast<TConnection *>(&shape)) {
            connection->AdjustExtentForText(fitWidth(connection->fRole1NameRect, size),
                                            fitWidth(connection->fRole2NameRect, size),
                                            fitWidth(connection->fTerminationNameRect, size));
            connection->CalcExtent();
            return;
        }
        break;
    case kPathType:
        if (auto *path = dynamic_cast<TPath *>(&shape)) {
            path->AdjustExtentForText(fitWidth(path->fTextRect, size));
            return;
        }
        break;
    case kTextType:
        if (auto *text = dynamic_cast<TText *>(&shape)) {
            text->fExtentRect.Bottom = static_cast<std::int16_t>(text->fExtentRect.Top + 12);
            text->fExtentRect.Right = static_cast<std::int16_t>(
                std::min<int>(text->fExtentRect.Left + 7 * text->fTextStr.size(), 32767));
            return;
        }
        break;
    default:
        break;
    }
    // Transitions, task and object connections and the kinds' own classes fit through their kind.
    if (rules.RefitShapeText(shape))
        return;
    shape.CalcExtent();
}

void AdjustAllShapeText(TMultiDoc &doc, TView *view)
{
    if (!AppOptions || !AppOptions->SmartTextAdjustments)
        return;
    // The view sets the drawing font to the document's standard text font and size. Without one
    // (a document read before its window exists) the text is measured on a scratch canvas in
    // that font, and the drawing state is left as it was found.
    ScopedDrawingState keep;
    QImage scratch(1, 1, QImage::Format_RGB32);
    std::unique_ptr<Canvas> canvas;
    if (view) {
        view->PrepareToDraw();
    } else {
        canvas = std::make_unique<Canvas>(&scratch);
        canvas->FontPixelsPerInch = 96;
        if (!doc.fDocInfo.WindowsStdTextFont.empty())
            canvas->Font.Name = doc.fDocInfo.WindowsStdTextFont;
        canvas->Font.Size = standardSize(doc);
        CurrentCanvas = canvas.get();
        SetBaseTextSize(standardSize(doc));
    }
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        RefitShapeText(doc, *shape);
    if (canvas)
        canvas->end();
}
