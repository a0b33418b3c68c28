#include "diagram/commands/TextRefit.h"

#include "app/core/TView.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/base/TDgmShape.h"

#include <QImage>

#include <algorithm>
#include <memory>

namespace {

constexpr std::int16_t kFallbackTextSize = 10;

std::int16_t standardSize(const TMultiDoc &doc)
{
    return doc.fDocInfo.WindowsStdTextSize > 0 ? doc.fDocInfo.WindowsStdTextSize : kFallbackTextSize;
}

} // namespace

std::int16_t TextFitWidth(const SRect &box, std::int16_t size)
{
    const int width = box.Right - box.Left;
    const int height = box.Bottom - box.Top;
    return static_cast<std::int16_t>(std::clamp(height < 2 * size ? 2 * width : width, 0, 32767));
}

void RefitShapeText(TMultiDoc &doc, TDgmShape &shape)
{
    const std::int16_t size = standardSize(doc);
    DiagramEditRules &rules = doc.EditRules() ? *doc.EditRules() : DefaultEditRules();
    if (const ShapeLineRules *answers = ShapeLineRulesOf(shape.Typ);
        answers && answers->refitText && answers->refitText(rules, shape, size))
        return;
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
