#pragma once

// The diagram import's rules of the object diagram's shapes (object, message) and the task
// diagram's (task, task connection, module, device, processor, interrupt routine, resource).
// Both kinds' Register...Parts() call it; a second call changes nothing.
void RegisterObjectTaskImportRules();
