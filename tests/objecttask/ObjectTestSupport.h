#pragma once

// Object documents with their views but without a window, the program's shape classes and
// prototypes and recorded message boxes.

#include "diagram/DiagramFileSupport.h"

#include "app/core/AppGlobals.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace objtest {

class ObjectFixture : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
        EventShiftDown = EventAltDown = EventControlDown = EventDoubleClick = false;
        // A dialog nobody answers is cancelled rather than waited for.
        SetObjectDialogRunner([](QDialog &) { return 0; });
    }
    void TearDown() override
    {
        SetObjectDialogRunner({});
        view.reset();
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    // A new document of the view with its own view; the current diagram one page.
    void make(std::int16_t method = ObjectView::Standard)
    {
        view.reset();
        doc = std::make_unique<TOBJDoc>();
        doc->IOBJDoc(0);
        doc->Method = method;
        // New shapes are placed without their first dialog unless a test asks for it.
        doc->AttrPrompts = false;
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = doc->MakeView();
        doc->SetPageCount(1, 1);
        LastError = 0;
    }

    // An object of the document's view centred on the point, 72 by 36.
    TObj *addObject(const std::string &name, SPoint centre)
    {
        auto *object = static_cast<TObj *>(addShape(*doc, kObjType, name));
        if (!object)
            return nullptr;
        object->fMethod = doc->Method;
        object->fPos = centre;
        object->SetExtentRect(18, 36);
        object->fBodyRect = object->fExtentRect;
        return object;
    }

    // A message along the points from one object to another (either may be null), registered in
    // the objects' line lists as the editor does.
    TObjConnect *addMessage(const std::string &name, TDgmShape *from, TDgmShape *to, std::vector<SPoint> points)
    {
        auto *line = static_cast<TObjConnect *>(addShape(*doc, kObjConnectType, name));
        if (!line)
            return nullptr;
        line->fMethod = doc->Method;
        line->SetPoints(points);
        line->fNode1ID = from ? from->fIdentifier : 0;
        line->fNode2ID = to ? to->fIdentifier : 0;
        for (TDgmShape *end : {from, to})
            if (auto *node = dynamic_cast<TNode *>(end); node && !IDlstContains(node->fLinelst, line->fIdentifier))
                AddToIDlst(node->fLinelst, line->fIdentifier, false);
        line->CalcExtent();
        return line;
    }

    // A line drawn with the Connection tool as the editor draws it: a press and release where it
    // starts, another where it ends. The line, once the document holds it, else null.
    TObjConnect *sketchMessage(SPoint from, SPoint to)
    {
        auto shape = view->ChooseShape(ObjectTool::Connection);
        auto *line = static_cast<TObjConnect *>(shape.get());
        view->LineShape = line;
        TObjSketch first(*view, std::move(shape));
        first.TrackMouse(TrackPress, from, from, from, false);
        first.TrackMouse(TrackMove, from, from, from, true);
        first.TrackMouse(TrackRelease, from, from, from, true);
        first.Doit();
        if (view->LineInProgress) {
            TObjSketch second(*view, nullptr);
            second.TrackMouse(TrackPress, to, to, to, false);
            second.TrackMouse(TrackRelease, to, to, to, false);
            second.Doit();
        }
        return line->fIdentifier != 0 && doc->ShapeByID(line->fIdentifier) == line ? line : nullptr;
    }

    static std::vector<SRect> bars(const TObj &object)
    {
        std::vector<SRect> list;
        for (std::int16_t b = 1; b <= object.TimeBarCount(); ++b) {
            SRect r{};
            object.GetTimeBar(b, r);
            list.push_back(r);
        }
        return list;
    }

    std::unique_ptr<TOBJDoc> doc;
    std::unique_ptr<TOBJView> view;
};

} // namespace objtest
