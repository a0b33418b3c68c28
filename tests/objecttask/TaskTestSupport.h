#pragma once

// Task documents with their views but without a window, the program's shape classes and
// prototypes, recorded message boxes and answered dialogs.

#include "diagram/DiagramFileSupport.h"

#include "AppTestSupport.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/task/TaskCommands.h"
#include "objecttask/task/TaskWindowDialogs.h"
#include "objecttask/task/TTaskDoc.h"
#include "objecttask/task/TTaskView.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tasktest {

// Shape helpers every task test uses.
struct TaskShapes {
    // A node of the type centred on the point, added with a new identifier.
    static TDgmShape *node(TMultiDoc &doc, std::int16_t type, const std::string &name, SPoint centre)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fPos = centre;
        shape->SetExtentRect(18, 36);
        TDgmShape *raw = shape.get();
        return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // A task connection between two nodes (either may be null), listed on its nodes.
    static TTaskConnect *join(TMultiDoc &doc, TDgmShape *from, TDgmShape *to, const std::string &name, SPoint a = {},
                              SPoint b = {})
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTaskConnectType);
        shape->SetEntryName(name);
        auto *line = static_cast<TTaskConnect *>(shape.get());
        line->fPointlst = NewPointlstPair(from ? from->fPos : a, to ? to->fPos : b);
        line->fNode1ID = from ? from->fIdentifier : 0;
        line->fNode2ID = to ? to->fIdentifier : 0;
        line->CalcExtent();
        if (!doc.AddShapeToDiagram(shape, true))
            return nullptr;
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, line->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, line->fIdentifier, true);
        return line;
    }

    static std::vector<TDgmShape *> shapesOf(TMultiDoc &doc, std::int16_t type)
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            if (shape->Typ == type)
                found.push_back(shape);
        return found;
    }
};

// A document and its view on files, without the program's frame.
class TaskFixture : public diagramtest::DiagramFileFixture, public TaskShapes {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
        EventShiftDown = EventAltDown = EventControlDown = EventDoubleClick = false;
        // A dialog nobody answers is cancelled rather than waited for.
        SetTaskDialogRunner([](QDialog &) { return 0; });
    }
    void TearDown() override
    {
        SetTaskDialogRunner({});
        view.reset();
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    // A new document with its view; the current diagram one page.
    void make()
    {
        view.reset();
        doc = std::make_unique<TTaskDoc>();
        doc->ITaskDoc(0);
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = doc->MakeView();
        doc->SetPageCount(2, 2);
        LastError = 0;
    }

    // One sketch from the press at `a` to the release at `b`, done and committed.
    TDgmShape *sketch(std::unique_ptr<TDgmShape> shape, SPoint a, SPoint b)
    {
        TDgmShape *raw = shape.get();
        TTaskSketch command(*view, std::move(shape));
        command.TrackMouse(TrackPress, a, a, a, false);
        command.TrackMouse(TrackRelease, a, a, b, true);
        command.Doit();
        const bool dropped = command.fCancelled;
        command.Commit();
        return dropped ? nullptr : raw;
    }

    std::unique_ptr<TTaskDoc> doc;
    std::unique_ptr<TTaskView> view;
};

// Documents inside the program's frame, for the clipboard and the message boxes.
class TaskFrameFixture : public apptest::FrameFixture, public TaskShapes {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        SetTaskDialogRunner([](QDialog &) { return 0; });
        make(doc, view);
    }
    void TearDown() override
    {
        SetTaskDialogRunner({});
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        otherView.reset();
        other.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    static void make(std::unique_ptr<TTaskDoc> &d, std::unique_ptr<TTaskView> &v)
    {
        v.reset();
        d = std::make_unique<TTaskDoc>();
        d->ITaskDoc(0);
        d->GridOn = false;
        d->AttrPrompts = false;
        v = d->MakeView();
        d->SetPageCount(2, 2);
        LastError = 0;
    }

    static void copy(TTaskView &v, bool transfer = false)
    {
        TTaskCutCopyCmd command(104, v);
        command.fInternalTransfer = transfer;
        command.Doit();
        command.Commit();
    }

    static void paste(TTaskView &v)
    {
        TTaskPasteCmd command(v, false);
        command.Doit();
        command.Commit();
        v.DeselectAll();
    }

    // The clipboard document's shapes.
    static std::vector<TDgmShape *> clipboardShapes()
    {
        std::vector<TDgmShape *> found;
        TMultiDoc *clip = PrivateClipboardDocument();
        if (clip && clip->CurrentShapeList())
            for (const std::unique_ptr<TDgmShape> &shape : clip->CurrentShapeList()->Shapes())
                found.push_back(shape.get());
        return found;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TTaskDoc> doc, other;
    std::unique_ptr<TTaskView> view, otherView;
};

} // namespace tasktest
