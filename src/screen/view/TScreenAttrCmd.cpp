/*
 * Runs the Properties command for screen shapes: widgets go through a table of snapshot and dialog
 * functions registered by shape type, other shapes through TAttrCmd. For a widget, Doit takes a
 * snapshot, runs the dialog and takes a second snapshot if something changed; RestoreAttributes
 * later writes back the first for undo or the second for redo. A widget type has to be registered
 * before its command runs, or Doit reports the properties as not available.
 */
#include "screen/view/TScreenAttrCmd.h"
#include "runtime/services/ServiceTable.h"

#include "diagram/model/ShapeIterators.h"
#include "app/services/NotAvailable.h"
#include "runtime/messages/MsgB.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/ScreenOrganizers.h"
#include "screen/view/TScreenView.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"

#include <map>

namespace {

// Built on first use, so a registration made while static objects elsewhere are being set up
// already finds the table.
ServiceTable<std::int16_t, ScreenWidgetProperties> &registry()
{
    static ServiceTable<std::int16_t, ScreenWidgetProperties> widgets;
    return widgets;
}

// An entry lacking either function counts as not registered, so Doit can call both without testing
// them.
const ScreenWidgetProperties *propertiesOf(std::int16_t type)
{
    const auto found = registry().find(type);
    return found == registry().end() || !found->second.snapshot || !found->second.dialog ? nullptr : &found->second;
}

bool isWidget(std::int16_t type)
{
    return type == kFieldType || type == kButtonType || type == kMenuType || type == kTableType;
}

} // namespace

void RegisterScreenWidgetProperties(std::int16_t type, ScreenWidgetProperties properties)
{
    registry().Register(type, std::move(properties));
}

void UnregisterScreenWidgetProperties(std::int16_t type)
{
    registry().Unregister(type);
}

bool ScreenWidgetPropertiesAvailable(std::int16_t type)
{
    return propertiesOf(type) != nullptr;
}

TScreenAttrCmd::TScreenAttrCmd(TScreenView &view)
    : TAttrCmd(kPropertiesCommand, &view), fScreenView(view), fScreenDoc(view.ScreenDoc())
{}

TScreenAttrCmd::~TScreenAttrCmd() = default;

void TScreenAttrCmd::Doit()
{
    CurrentShapeDocumentScope shapesAsk(&fScreenDoc.ShapeApi());
    if (!fShape && fScreenDoc.SingleSelected)
        fShape = fScreenDoc.SelectedShape;
    if (!fShape || !isWidget(fShape->Typ)) {
        if (fShape && fShape->EntryName().empty())
            PresetNamespace();
        TAttrCmd::Doit();
        if (!Changed)
            fCanUndo = false;
        return;
    }
    LastError = 0;
    Changed = false;
    PresetNamespace();
    const ScreenWidgetProperties *widget = propertiesOf(fShape->Typ);
    if (!widget) {
        ReportNotAvailable("The properties of screen widgets", FeatureCount::Several);
        fCanUndo = false;
        return;
    }
    // Has to come before the dialog, which may change the shape.
    fBeforeWidget = widget->snapshot(*fShape);
    TAttrCmd *previous = CurrentAttrCmd;
    CurrentAttrCmd = this;
    Changed = widget->dialog(*this);
    CurrentAttrCmd = previous;
    if (Changed)
        fAfterWidget = widget->snapshot(*fShape);
    if (!FinishDoit())
        fCanUndo = false;
}

bool TScreenAttrCmd::RestoreAttributes(const AttrSet &set, bool redo)
{
    if (!fShape || !isWidget(fShape->Typ))
        return TAttrCmd::RestoreAttributes(set, redo);
    const ScreenWidgetSnapshot *snapshot = redo ? fAfterWidget.get() : fBeforeWidget.get();
    if (snapshot)
        restoreWidget(*snapshot);
    return snapshot != nullptr;
}

void TScreenAttrCmd::restoreWidget(const ScreenWidgetSnapshot &snapshot)
{
    // Read before Restore, which may overwrite the extent. If Left goes from 140 back to 100 and
    // Top stays, the offset is -40,0 and the members on every panel, shown or not, move by it. A
    // change of the right or bottom edge alone moves none.
    const SRect was = fShape->fExtentRect;
    snapshot.Restore(*fShape);
    fShape->CalcCenter();
    const SPoint offset{static_cast<std::int16_t>(fShape->fExtentRect.Left - was.Left),
                        static_cast<std::int16_t>(fShape->fExtentRect.Top - was.Top)};
    // A panel organizer's members keep their places on it.
    if ((offset.X == 0 && offset.Y == 0) || OrganizerStyleOf(*fShape) != ScreenOrganizer::PanelStyle)
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fScreenDoc, walk, shape))
        if (shape != fShape && shape->fParentOrganizerID == fShape->fIdentifier)
            shape->Move(offset);
}
