#pragma once
// The program's start, line for line as in apps/quorvane/main.cpp (the services wired, the frame and
// its helper form made, the commands wired, the frame shown), ending at the frame's first paint. A
// first start's question is put off as soon as it waits for its answer. With `sizeFile`, the frame's size at its
// first paint is written there ("width height"), for the peer to show a window of the same size.
int StartAsTheProgram(int argc, char **argv, const char *sizeFile = nullptr);
