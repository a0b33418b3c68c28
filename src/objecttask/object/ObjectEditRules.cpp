#include "objecttask/object/ObjectEditRules.h"

#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

std::int16_t ObjectEditRules::OperationAt(const TDgmShape &node, SPoint p, SRect &rect) const
{
    const auto *object = dynamic_cast<const TObj *>(&node);
    if (!object)
        return 0;
    std::int16_t position = 0;
    if (!OperationAtPoint(object->fOperationRecs, p, rect, position) || position <= 0)
        return 0;
    ObjOperationRec operation;
    GetObjOperation(object->fOperationRecs, position, operation);
    return operation.ID;
}

void ObjectEditRules::AttachMessageToOperation(TDgmShape &line, TDgmShape &node, bool atStart, std::int16_t operation,
                                               float relative)
{
    auto *message = dynamic_cast<TObjConnect *>(&line);
    auto *object = dynamic_cast<TObj *>(&node);
    if (!message || !object)
        return;
    (atStart ? message->fNode1OpID : message->fNode2OpID) = operation;
    (atStart ? message->fNode1RelativePos : message->fNode2RelativePos) = relative;
    const std::int16_t count = object->OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        ObjOperationRec record;
        GetObjOperation(object->fOperationRecs, n, record);
        if (record.ID != operation)
            continue;
        TypedBlock lines;
        if (const TypedBlock *held = object->OperationLines(n))
            lines = CopyTypedBlock(*held, kIDlst);
        if (!IDlstContains(lines, message->fIdentifier))
            AddToIDlst(lines, message->fIdentifier, false);
        object->SetOperationLines(n, std::move(lines));
        break;
    }
    // The object's own line list holds every message that touches it, as other nodes' do.
    if (!IDlstContains(object->fLinelst, message->fIdentifier))
        AddToIDlst(object->fLinelst, message->fIdentifier, false);
}

void ObjectEditRules::DetachMessageFromOperation(TDgmShape &line, TDgmShape &node, bool atStart)
{
    auto *message = dynamic_cast<TObjConnect *>(&line);
    auto *object = dynamic_cast<TObj *>(&node);
    if (!message || !object)
        return;
    const std::int16_t operation = atStart ? message->fNode1OpID : message->fNode2OpID;
    (atStart ? message->fNode1OpID : message->fNode2OpID) = 0;
    const std::int16_t count = object->OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        ObjOperationRec record;
        GetObjOperation(object->fOperationRecs, n, record);
        if (record.ID != operation)
            continue;
        if (const TypedBlock *held = object->OperationLines(n)) {
            TypedBlock lines = CopyTypedBlock(*held, kIDlst);
            RemoveOnceFromIDlst(lines, message->fIdentifier);
            object->SetOperationLines(n, std::move(lines));
        }
        break;
    }
    // Both ends on the one object keep the message in its list until the second goes.
    const bool otherEndHere = (atStart ? message->fNode2ID : message->fNode1ID) == object->fIdentifier;
    if (!otherEndHere)
        RemoveFromIDlst(object->fLinelst, message->fIdentifier);
}

std::int16_t ObjectEditRules::MessageOperation(const TDgmShape &line, bool atStart) const
{
    const auto *message = dynamic_cast<const TObjConnect *>(&line);
    if (!message)
        return 0;
    return atStart ? message->fNode1OpID : message->fNode2OpID;
}

void ObjectEditRules::LineChanged(TDgmShape &line, LineChange)
{
    if (auto *message = dynamic_cast<TObjConnect *>(&line))
        fDocument.RepositionConnectionCouples(*message);
}

void ObjectEditRules::NodeSized(TDgmShape &node)
{
    if (auto *object = dynamic_cast<TObj *>(&node)) {
        object->fBodyRect = object->fExtentRect;
        object->Resync();
        object->CalcExtent();
        fDocument.AlignOperationConnections(*object);
    }
}

std::int16_t ObjectEditRules::DefaultSize(DefaultSizeKey key) const
{
    const OBJSettingsRec &rec = fDocument.Rec;
    switch (key) {
    case DefaultSizeKey::ObjectHeight:
        return rec.ObjectHeight;
    case DefaultSizeKey::ObjectWidth:
        return rec.ObjectWidth;
    case DefaultSizeKey::ModuleHeight:
        return rec.ModuleHeight;
    case DefaultSizeKey::ModuleWidth:
        return rec.ModuleWidth;
    case DefaultSizeKey::SubdiagramHeight:
        return rec.SubdiagramHeight;
    case DefaultSizeKey::SubdiagramWidth:
        return rec.SubdiagramWidth;
    case DefaultSizeKey::ObjectInteractionTop:
        return rec.ObjectInteractionTop;
    default:
        return 0;
    }
}

void ObjectEditRules::ApplyDefaultSize(TDgmShape &shape, std::int16_t halfHeight, std::int16_t halfWidth)
{
    DiagramEditRules::ApplyDefaultSize(shape, halfHeight, halfWidth);
    if (auto *object = dynamic_cast<TObj *>(&shape)) {
        object->fBodyRect = object->fExtentRect;
        object->Resync();
        object->CalcExtent();
    }
}

bool ObjectEditRules::CoupleLink(const TDgmShape &shape, std::int16_t &link, float &position) const
{
    const auto *couple = dynamic_cast<const TCouple *>(&shape);
    if (!couple)
        return false;
    link = couple->fLinkID;
    position = couple->fRelativeLinkPos;
    return true;
}

void ObjectEditRules::SetCoupleLinkPosition(TDgmShape &shape, float position)
{
    if (auto *couple = dynamic_cast<TCouple *>(&shape))
        couple->fRelativeLinkPos = position;
}

// A message's name and termination name are moved and sized by their handles as a task
// connection's are; without them every press on a selected message's label was refused.
SRect *ObjectEditRules::NameRect(TDgmShape &shape, std::int16_t which, bool sizing)
{
    if (auto *message = dynamic_cast<TObjConnect *>(&shape)) {
        if (which == 0)
            return &message->fDisplayNameRect;
        if (which == 2 || !sizing)
            return &message->fTerminationNameRect;
        return nullptr;
    }
    return DiagramEditRules::NameRect(shape, which, sizing);
}

void ObjectEditRules::FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t newWidth)
{
    if (auto *message = dynamic_cast<TObjConnect *>(&shape)) {
        auto width = [](const SRect &r) { return static_cast<std::int16_t>(r.Right - r.Left); };
        const std::int16_t nameWidth = which == 0 ? newWidth : width(message->fDisplayNameRect);
        const std::int16_t terminationWidth = which == 2 ? newWidth : width(message->fTerminationNameRect);
        message->AdjustExtentForText(nameWidth, terminationWidth);
        message->CalcExtent();
        return;
    }
    DiagramEditRules::FitNameToWidth(shape, which, newWidth);
}
