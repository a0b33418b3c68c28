#pragma once

// The parts of the program join up in two steps around the making of the frame window: the
// services the frame's creation already uses, then the commands of the application object it
// made. Only the program knows every subsystem, so every registration of a part lives here (or in
// a function of the part that this calls); the program and the tests that drive the whole program
// wire it the same way.

// Before the frame: the program's style, drawing state, the framework's own parts, then each
// subsystem's services.
void WireProgramServices();
// After the frame (and so the application object): the commands of every part.
void WireProgramCommands();
