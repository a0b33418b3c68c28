#pragma once

// The program's own class and data models for the targets that read into them: the frame as the
// program starts it (with its class model parts, so commands, pasting and the document kinds are
// the real ones), a private home so nothing of the user's is read or written, and a model with
// its view.

#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "app/core/TFrameForm.h"
#include "classmodel/ClassModelParts.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "runtime/draw/DrawingState.h"

#include <QDir>
#include <QTimer>

#include <memory>

namespace fuzz {

inline TFrameForm &classModelFrame()
{
    static TFrameForm *made = [] {
        const QString home = QString::fromStdString(scratchFile("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        InitDrawingState();
        setUpOptions();
        setUpShapes();
        auto *frame = new TFrameForm; // lives as long as the process
        frame->Timer1()->stop();
        ResetERDCommandHooks();
        RegisterClassModelParts();
        return frame;
    }();
    return *made;
}

// A new model of the type ("CLAS" or "MERD"), as the program makes one.
inline std::unique_ptr<TERDDoc> newModel(const char *type)
{
    auto doc = std::make_unique<TERDDoc>(type);
    doc->IERDDoc(0);
    return doc;
}

} // namespace fuzz
