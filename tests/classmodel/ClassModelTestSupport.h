#pragma once

// Class and data model documents with their views but without a window, the program's shape
// classes and prototypes, recorded message boxes and a current dictionary when a test wants one.

#include "diagram/DiagramFileSupport.h"

#include "app/core/AppGlobals.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"

#include <memory>
#include <string>

namespace classmodeltest {

class ClassModelFixture : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
        ResetERDCommandHooks();
        TERDDoc::ResetStructureCounter();
        CurrentLanguage = 1;
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        ResetERDCommandHooks();
        DiagramFileFixture::TearDown();
    }

    // A new document of the type with its view; the current diagram one page.
    void make(const std::string &type = "CLAS", std::int16_t method = Notation::UML)
    {
        view.reset();
        doc = std::make_unique<TERDDoc>(type);
        doc->IERDDoc(0);
        doc->itsFileType = type;
        doc->Method = method;
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = doc->MakeView();
        doc->SetPageCount(1, 1);
        LastError = 0;
    }

    // A class box named `name` at the rectangle, added with a new identifier.
    TEntity *addClass(const std::string &name, SRect extent = SRect{100, 100, 200, 160})
    {
        std::unique_ptr<TDgmShape> shape = view->CreateShape(kEntityType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        auto *raw = static_cast<TEntity *>(shape.get());
        raw->fMethod = doc->Method;
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    TDgmShape *addOfType(std::int16_t type, SRect extent, const std::string &name = {})
    {
        std::unique_ptr<TDgmShape> shape = view->CreateShape(type);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // The press of the view at a diagram point (100 % zoom: image points are diagram points).
    void press(SPoint p) { view->DoMouseCommand(p); }

    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
};

} // namespace classmodeltest
