#pragma once

// A small diagram kind for the view's tests: a document that answers the kind hooks from fields
// the tests set, and a view that maps the framework's own tools and opens the in-place editor
// on a click with the text tool. The shared shape classes and their prototypes are made for the
// fixture's lifetime.

#include "DiagramTestSupport.h"

#include "app/services/ShapeServices.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TText.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

class KindDoc : public diagramtest::TestDiagramDoc {
public:
    explicit KindDoc(std::string fileType = "MDFD") : TestDiagramDoc(std::move(fileType))
    {
        fDocInfo.WindowsStdTextFont = "Arial";
        fDocInfo.WindowsStdTextSize = 10;
        fFilename = platform::FilePath::fromFileSystem("/tmp/Kind.dfd");
    }

    void FillKindDrawingSettings(KindDrawingSettings &settings) const override
    {
        settings.KeyMarking = keyMarking;
        ++settingsAsked;
    }
    void ApplyKindShapeDefaults(TDgmShape &shape) override { kindDefaulted.push_back(shape.Typ); }
    void FinishLineDrawing() override { ++linesFinished; }

    std::int16_t keyMarking = 1;
    mutable int settingsAsked = 0;
    std::vector<std::int16_t> kindDefaulted;
    int linesFinished = 0;
};

class KindView : public TMultiView {
public:
    explicit KindView(TMultiDoc *doc) : TMultiView(doc) {}

    void DoMouseCommand(SPoint imagePoint) override
    {
        const SPoint p = ImageToDiagram(QPoint(imagePoint.X, imagePoint.Y));
        if (Tool == kTextTool)
            EditTextShapeAt(p);
        ++clicks;
    }
    void DrawTitleBlockOnPage(std::int16_t across, std::int16_t down) override
    {
        // A 100 by 40 block at the bottom-right of the page, or at the page's top for page 1.
        const TMultiDoc &doc = Doc();
        const std::int16_t left = static_cast<std::int16_t>(across * doc.PageWide - 100);
        const std::int16_t top = across == 1 && down == 1 ? 0 : static_cast<std::int16_t>(down * doc.PageHigh - 40);
        SRect r{left, top, static_cast<std::int16_t>(left + 100), static_cast<std::int16_t>(top + 40)};
        ZoomRect(r);
        RecordTitleBlockRect(r);
        blocksDrawn.push_back({across, down});
    }

    int clicks = 0;
    std::vector<SPoint> blocksDrawn;
};

class ViewFixture : public diagramtest::DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        InitDrawingState();
        RegisterShapeParts();
        BuildShapePrototypes();
    }
    void TearDown() override
    {
        FreeShapePrototypes();
        DiagramFixture::TearDown();
    }

    // A document of the kind with its view; the current diagram sized by pages.
    void make(const std::string &fileType = "MDFD", std::int16_t across = 1, std::int16_t down = 1)
    {
        // The old view goes before the document it shows.
        view.reset();
        doc = std::make_unique<KindDoc>(fileType);
        view = std::make_unique<KindView>(doc.get());
        doc->SetPageCount(across, down);
        LastError = 0;
    }

    TDgmShape *addShape(std::int16_t type, SRect extent)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, extent);
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // A base shape of any type code (the kinds' classes are not part of this layer).
    TDgmShape *addBase(std::int16_t type, SRect extent)
    {
        auto shape = std::make_unique<TDgmShape>();
        shape->IShape(extent);
        shape->Typ = type;
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    QImage picture() { return view->Image().picture(); }

    std::unique_ptr<KindDoc> doc;
    std::unique_ptr<KindView> view;
};

} // namespace viewtest
