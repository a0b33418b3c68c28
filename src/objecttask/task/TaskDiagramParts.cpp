#include "objecttask/task/TaskDiagramParts.h"

#include "objecttask/task/TTaskForm.h"

void RegisterTaskDiagramParts()
{
    RegisterTaskWindows();
}
