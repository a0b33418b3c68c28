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

constexpr std::int16_t kObjectTaskCodes[] = {kTaskType,       kObjType,          kTaskConnectType,
                                             kObjConnectType, kSimpleModuleType, kDeviceType,
                                             kProcessorType,  kISRType,          kResourceType};

template <typename Shape, void (Shape::*Init)(const SRect &)>
void registerClass(std::int16_t code)
{
    RegisterShapeClass(code, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto shape = std::make_unique<Shape>();
        (shape.get()->*Init)(extent);
        return shape;
    });
}

// The name rectangle of a line while its termination name shows (a free end).
void terminationHandles(const TLineWithTermination &line, std::vector<SPoint> &out)
{
    if (!line.TerminationName().empty() && (line.fNode1ID == 0 || line.fNode2ID == 0))
        AddSideHandles(line.fTerminationNameRect, out);
}

void objectHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *object = dynamic_cast<const TObj *>(&shape);
    AddSideHandles(object ? object->fBodyRect : shape.fExtentRect, out);
}

void taskConnectHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *line = dynamic_cast<const TTaskConnect *>(&shape);
    if (!line)
        return;
    const std::vector<SPoint> points = line->Points();
    AddPointHandles(points, out);
    if (!line->EntryName().empty())
        AddSideHandles(line->fDisplayNameRect, out);
    terminationHandles(*line, out);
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
    if (!line->EntryName().empty() || line->fMessageSequence != 0)
        AddSideHandles(line->fDisplayNameRect, out);
    terminationHandles(*line, out);
}

} // namespace

void RegisterObjectTaskShapeClasses()
{
    registerClass<TTask, &TTask::ITask>(kTaskType);
    registerClass<TObj, &TObj::IObj>(kObjType);
    registerClass<TTaskConnect, &TTaskConnect::ITaskConnect>(kTaskConnectType);
    registerClass<TObjConnect, &TObjConnect::IObjConnect>(kObjConnectType);
    registerClass<TSimpleModule, &TSimpleModule::ISimpleModule>(kSimpleModuleType);
    registerClass<TDevice, &TDevice::IDevice>(kDeviceType);
    registerClass<TProcessor, &TProcessor::IProcessor>(kProcessorType);
    registerClass<TISR, &TISR::IISR>(kISRType);
    registerClass<TResource, &TResource::IResource>(kResourceType);
    RegisterHandleRule(kObjType, objectHandles);
    RegisterHandleRule(kTaskConnectType, taskConnectHandles);
    RegisterHandleRule(kObjConnectType, messageHandles);
}

void UnregisterObjectTaskShapeClasses()
{
    for (std::int16_t code : kObjectTaskCodes)
        UnregisterShapeClass(code);
    UnregisterHandleRule(kObjType);
    UnregisterHandleRule(kTaskConnectType);
    UnregisterHandleRule(kObjConnectType);
}
