#pragma once

// Data flow documents with their views but without a window, the program's shape classes and
// prototypes and recorded message boxes.

#include "diagram/DiagramFileSupport.h"

#include "app/core/AppGlobals.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <memory>
#include <string>

namespace dfdtest {

class DFDFixture : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
        ResetDFDCommandHooks();
        EventShiftDown = EventAltDown = EventControlDown = EventDoubleClick = false;
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        ResetDFDCommandHooks();
        DiagramFileFixture::TearDown();
    }

    // A new document with its view; the current diagram one page.
    void make(std::int16_t method = DFDMethod::YourdonDeMarco)
    {
        view.reset();
        doc = std::make_unique<TDFDDoc>();
        doc->IDFDDoc(0);
        doc->Method = method;
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = doc->MakeView();
        doc->SetPageCount(1, 1);
        LastError = 0;
    }

    // A process of the number centred on the point, added with a new identifier.
    TProcessShape *addProcess(const std::string &name, std::int16_t number, SPoint centre = {100, 100})
    {
        auto *process = static_cast<TProcessShape *>(addShape(*doc, kProcessType, name));
        if (!process)
            return nullptr;
        process->fPos = centre;
        process->SetExtentRect(36, 36);
        process->fNumber = number;
        return process;
    }

    TDgmShape *addNode(std::int16_t type, const std::string &name, SPoint centre)
    {
        TDgmShape *node = addShape(*doc, type, name);
        if (!node)
            return nullptr;
        node->fPos = centre;
        node->SetExtentRect(18, 36);
        return node;
    }

    std::unique_ptr<TDFDDoc> doc;
    std::unique_ptr<TDFDView> view;
};

} // namespace dfdtest
