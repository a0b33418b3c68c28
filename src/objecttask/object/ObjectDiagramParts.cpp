#include "objecttask/object/ObjectDiagramParts.h"

#include "diagram/services/DiagramCommandServices.h"
#include "diagram/services/DiagramEditServices.h"
#include "objecttask/import/ObjectTaskImportRules.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TObjectForm.h"
#include "shapes/objecttask/TObj.h"

void RegisterObjectDiagramParts()
{
    RegisterObjectWindows();
    RegisterObjectTaskImportRules();
    DiagramCommandHooks.AlignOperationConnections.Register([](TMultiDoc &document, TDgmShape &object) {
        auto *objects = dynamic_cast<TOBJDoc *>(&document);
        auto *shape = dynamic_cast<TObj *>(&object);
        if (objects && shape)
            objects->AlignOperationConnections(*shape);
    });
    DiagramEditHooks.AddObjectOperationEntries.Register([](TMultiDoc &document, TDgmShape &object) {
        auto *objects = dynamic_cast<TOBJDoc *>(&document);
        auto *shape = dynamic_cast<TObj *>(&object);
        if (objects && shape)
            objects->AddObjectOperationEntries(*shape);
    });
    DiagramEditHooks.RenameOperationCalls.Register(
        [](TMultiDoc &document, TDgmShape &object, const std::string &oldName) {
            auto *objects = dynamic_cast<TOBJDoc *>(&document);
            auto *shape = dynamic_cast<TObj *>(&object);
            if (objects && shape)
                objects->RenameOperationCalls(*shape, oldName, shape->EntryName());
        });
}
