/*
 * Connects the object and task diagram shapes to the framework's tables, keyed by type code.
 * Registration binds each code to a class and its initialising method, then adds handle rules for
 * the three kinds that need their own selection handles. Each rule receives a shape as its base
 * class, casts it and appends points to the caller's list. Unregistration undoes both tables.
 */
#include "shapes/objecttask/ObjectTaskShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

namespace {

// These codes drive unregistration and must match the class registrations below; a code missing
// here would stay in the class table.
constexpr std::int16_t kObjectTaskCodes[] = {kTaskType,       kObjType,          kTaskConnectType,
                                             kObjConnectType, kSimpleModuleType, kDeviceType,
                                             kProcessorType,  kISRType,          kResourceType};

void objectHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *object = dynamic_cast<const TObj *>(&shape);
    // The body is used rather than the extent because the extent can also take in operation frames
    // and time bars that stick out of it.
    AddSideHandles(object ? object->fBodyRect : shape.fExtentRect, out);
}

void taskConnectHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *line = dynamic_cast<const TTaskConnect *>(&shape);
    if (!line)
        return;
    const std::vector<SPoint> points = line->Points();
    AddPointHandles(points, out);
    // The name rectangle gets handles just when there is a name, so an unnamed connection shows
    // none around an empty label.
    if (!line->EntryName().empty())
        AddSideHandles(line->fDisplayNameRect, out);
    AddTerminationHandles(*line, out);
    if (line->fTimePeriod != 0)
        AddSideHandles(line->fTimeRect, out);
}

void messageHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *line = dynamic_cast<const TObjConnect *>(&shape);
    if (!line)
        return;
    const std::vector<SPoint> points = line->Points();
    AddPointHandles(points, out);
    // A sequence number alone is enough for handles on the label, even when the message has no
    // name.
    if (!line->EntryName().empty() || line->fMessageSequence != 0)
        AddSideHandles(line->fDisplayNameRect, out);
    AddTerminationHandles(*line, out);
}

} // namespace

void RegisterObjectTaskShapeClasses()
{
    RegisterShapeClassOf<TTask, &TTask::ITask>(kTaskType);
    RegisterShapeClassOf<TObj, &TObj::IObj>(kObjType);
    RegisterShapeClassOf<TTaskConnect, &TTaskConnect::ITaskConnect>(kTaskConnectType);
    RegisterShapeClassOf<TObjConnect, &TObjConnect::IObjConnect>(kObjConnectType);
    RegisterShapeClassOf<TSimpleModule, &TSimpleModule::ISimpleModule>(kSimpleModuleType);
    RegisterShapeClassOf<TDevice, &TDevice::IDevice>(kDeviceType);
    RegisterShapeClassOf<TProcessor, &TProcessor::IProcessor>(kProcessorType);
    RegisterShapeClassOf<TISR, &TISR::IISR>(kISRType);
    RegisterShapeClassOf<TResource, &TResource::IResource>(kResourceType);
    RegisterHandleRule(kObjType, objectHandles);
    RegisterHandleRule(kTaskConnectType, taskConnectHandles);
    RegisterHandleRule(kObjConnectType, messageHandles);
}

void UnregisterObjectTaskShapeClasses()
{
    for (std::int16_t code : kObjectTaskCodes)
        UnregisterShapeClass(code);
    // Handle rules are registered apart from the classes, so they have to be removed by their own
    // calls.
    UnregisterHandleRule(kObjType);
    UnregisterHandleRule(kTaskConnectType);
    UnregisterHandleRule(kObjConnectType);
}
