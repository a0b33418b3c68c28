#pragma once

// A diagram kind's document and view in a frame window, as a user meets them: a caption on the
// current diagram, selected when asked, and the frame's menu as the view sets it up. The Edit menu
// and the common commands of every kind are checked on it.

#include "AppTestSupport.h"
#include "DiagramKindsSupport.h"
#include "diagram/DiagramFileSupport.h"

#include "app/core/TFrameForm.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "diagram/model/DgmRec.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "structured/services/DFDCommandHooks.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace diagramkinds {

class DiagramKindWindowFixture : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        DiagramFileFixture::SetUp();
        InitDrawingState();
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        ResetERDCommandHooks();
        ResetDFDCommandHooks();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        frame.reset();
        ResetERDCommandHooks();
        ResetDFDCommandHooks();
        DiagramFileFixture::TearDown();
        apptest::ResetFramework();
    }

    // The kind's document and view with a caption on the current diagram, selected when asked.
    void makeKind(const KindUnderTest &kind, bool selected)
    {
        view.reset();
        doc = kind.makeDocument();
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = kind.makeView(*doc);
        doc->SetPageCount(1, 1);
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kCaptionType);
        shape->fExtentRect = {100, 100, 200, 160};
        shape->CalcCenter();
        TDgmShape *caption = shape.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        if (selected)
            view->SelectShape(*caption, true);
        doc->UpdateSelectionState();
    }

    // The view's menu set up as a menu opening does it.
    void setUpMenus()
    {
        frame->DisableCommands();
        view->DoSetupMenus();
    }

    bool enabled(CommandNumber number) const
    {
        QAction *item = frame->MenuItemForCommand(number);
        EXPECT_NE(item, nullptr) << number;
        return item && item->isEnabled();
    }

    std::unique_ptr<TFrameForm> frame;
    std::unique_ptr<TMultiDoc> doc;
    std::unique_ptr<TDiagramKindView> view;
};

} // namespace diagramkinds
