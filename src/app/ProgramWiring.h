#pragma once

// The parts of the program join up in two steps around the making of the frame window: the
// services the frame's creation already uses, then the commands of the application object it
// made. The program and the tests that drive the whole program wire it the same way.

// Before the frame: drawing state, option file, dialogs, tools, clipboard window, documents.
void WireProgramServices();
// After the frame (and so the application object): the commands of every part.
void WireProgramCommands();
