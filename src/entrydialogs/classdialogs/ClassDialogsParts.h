#pragma once

// Registers the class dialog and the simple entity dialog with the detail dialog dispatcher.
void RegisterClassDialogs();
