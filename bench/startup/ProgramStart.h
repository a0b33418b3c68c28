#pragma once
// The program's start, line for line as in apps/quorvane/main.cpp (the services wired, the frame and
// its helper form made, the commands wired, the frame shown), ending at the frame's first paint. A
// first start's question is put off as soon as it shows.
int StartAsTheProgram(int argc, char **argv);
