#pragma once

// Registers the shapes of object diagrams (objects, messages) and task diagrams (tasks, simple
// modules, devices, processors, ISRs, resources, task connections) with the class table, with the
// selection handles of objects, messages and task connections. RegisterShapeParts calls it.
void RegisterObjectTaskShapeClasses();
void UnregisterObjectTaskShapeClasses();
