/*
 * Registers the task windows first, then the object task import rules.
 */
#include "objecttask/task/TaskDiagramParts.h"

#include "objecttask/import/ObjectTaskImportRules.h"
#include "objecttask/task/TTaskForm.h"

void RegisterTaskDiagramParts()
{
    RegisterTaskWindows();
    RegisterObjectTaskImportRules();
}
