#pragma once

// The framework started as the program starts it, for class model tests that need the frame
// window, and a new UML class model in it.

#include "AppTestSupport.h"

#include "app/core/TFrameForm.h"
#include "classmodel/ClassModelParts.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

namespace classframetest {

// The shape parts come before the application makes its prototypes, the class model's parts
// after the frame; the frame's timer is stopped so nothing runs between a test's steps.
inline std::unique_ptr<TFrameForm> StartClassModelFrame()
{
    InitDrawingState();
    apptest::ResetFramework();
    RegisterShapeParts();
    auto frame = std::make_unique<TFrameForm>();
    frame->Timer1()->stop();
    ResetERDCommandHooks();
    RegisterClassModelParts();
    return frame;
}

// A UML class model without a grid and its view, two pages each way; no message pending.
inline void MakeUMLClassModel(std::unique_ptr<TERDDoc> &doc, std::unique_ptr<TERDView> &view)
{
    view.reset();
    doc = std::make_unique<TERDDoc>("CLAS");
    doc->IERDDoc(0);
    doc->Method = Notation::UML;
    doc->GridOn = false;
    view = doc->MakeView();
    doc->SetPageCount(2, 2);
    LastError = 0;
}

// A shape of `type` named `name` over `extent`, added to the model's current diagram; null when
// the diagram refused it.
inline TDgmShape *AddNamedShape(TERDDoc &doc, TERDView &view, std::int16_t type, const std::string &name, SRect extent)
{
    std::unique_ptr<TDgmShape> shape = view.CreateShape(type);
    shape->SetEntryName(name);
    shape->fExtentRect = extent;
    shape->CalcCenter();
    shape->fMethod = doc.Method;
    TDgmShape *raw = shape.get();
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

} // namespace classframetest
