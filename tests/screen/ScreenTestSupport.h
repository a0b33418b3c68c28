#pragma once

// Screen documents with their views but without a window, the program's shape classes, stand-in
// organizers (the organizer widget is not built yet: a plain shape of type 28 whose facts the
// test sets), recorded message boxes and answered dialogs.

#include "diagram/DiagramFileSupport.h"

#include "AppTestSupport.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "screen/view/ScreenCommands.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "screen/properties/ScreenWidgets.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "runtime/services/ServiceTable.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace screentest {

// What each stand-in organizer tells of itself, and the panel brought to the front.
inline std::map<const TDgmShape *, OrganizerFacts> &organizerFacts()
{
    static std::map<const TDgmShape *, OrganizerFacts> facts;
    return facts;
}

// The stand-ins replace whatever answers for organizers; `standIns` puts that back.
inline void registerStandInOrganizers(ServiceReplacement &standIns)
{
    ShapeViewRules rules;
    rules.organizer = [](const TDgmShape &shape) {
        const auto found = organizerFacts().find(&shape);
        return found == organizerFacts().end() ? OrganizerFacts{} : found->second;
    };
    rules.showPanel = [](TDgmShape &shape, std::int16_t panel) { organizerFacts()[&shape].shownPanel = panel; };
    standIns.Replace(RegisterShapeViewRules, kTableType, rules);
    // A plain shape of type 28 stands for the organizer class.
    standIns.Replace(RegisterShapeClass, kTableType, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto shape = std::make_unique<TDgmShape>();
        shape->fExtentRect = extent;
        return shape;
    });
}

inline void unregisterStandInOrganizers(ServiceReplacement &standIns)
{
    standIns.Restore();
    organizerFacts().clear();
}

struct ScreenShapes {
    // A shape of a shared type on the current diagram with the extent given.
    static TDgmShape *add(TMultiDoc &doc, std::int16_t type, SRect extent, const std::string &name = {})
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        if (!name.empty()) {
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
        }
        shape->fExtentRect = extent;
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // A stand-in organizer: a shape of type 28 with the facts given.
    static TDgmShape *organizer(TMultiDoc &doc, SRect extent, OrganizerFacts facts)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTableType);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        if (!doc.AddShapeToDiagram(shape, true))
            return nullptr;
        organizerFacts()[raw] = std::move(facts);
        return raw;
    }

    static OrganizerFacts panels(std::int16_t type, std::vector<std::string> names, std::int16_t shown = 1)
    {
        OrganizerFacts facts;
        facts.style = 8;
        facts.type = type;
        facts.panelCount = static_cast<std::int16_t>(names.size());
        facts.panelNames = std::move(names);
        facts.shownPanel = shown;
        return facts;
    }

    static std::vector<TDgmShape *> shapesOf(TMultiDoc &doc, std::int16_t type)
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            if (type == 0 || shape->Typ == type)
                found.push_back(shape);
        return found;
    }
};

// Closes every modal dialog that opens while the action runs: with OK when `accept`, else Cancel.
inline void answerDialogs(bool accept, const std::function<void()> &action)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [accept] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!accept) {
            dialog->reject();
            return;
        }
        // OK through the dialog's own button, so that what its OK stores is stored.
        if (auto *box = dialog->findChild<QDialogButtonBox *>(); box && box->button(QDialogButtonBox::Ok))
            box->button(QDialogButtonBox::Ok)->click();
        else if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OKBtn")))
            ok->click();
        else
            dialog->accept();
    });
    closer.start(5);
    action();
}

// Documents inside the program's frame, for the clipboard and the message boxes.
class ScreenFrameFixture : public apptest::FrameFixture, public ScreenShapes {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        registerStandInOrganizers(standIns);
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        SetScreenDialogRunner([](QDialog &) { return 0; });
        make(doc, view);
    }
    void TearDown() override
    {
        SetScreenDialogRunner({});
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        realWidgets.Restore();
        unregisterStandInOrganizers(standIns);
        apptest::ResetFramework();
    }

    static void make(std::unique_ptr<TScreenDoc> &d, std::unique_ptr<TScreenView> &v)
    {
        v.reset();
        d = std::make_unique<TScreenDoc>();
        d->IScreenDoc(kScreenDocumentKind);
        d->fDocInfo.WindowsStdTextFont = "Arial";
        d->fDocInfo.WindowsStdTextSize = 10;
        v = d->MakeView();
        d->SetPageCount(2, 2);
        LastError = 0;
    }

    // The program's own screen widgets in place of the stand-ins, until the test ends.
    void useRealWidgets()
    {
        realWidgets.Replacing([] { RegisterScreenWidgets(); });
    }

    static void run(TCommand &command)
    {
        command.Doit();
        command.Commit();
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TScreenDoc> doc;
    std::unique_ptr<TScreenView> view;
    ServiceReplacement standIns;
    ServiceReplacement realWidgets;
};

} // namespace screentest
