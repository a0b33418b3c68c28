// The process the start-up benchmark times: the program's start and nothing else, linked as the
// program is (the benchmark library, which the program never loads, stays out of its start).
// --report-size FILE writes the frame's size at its first paint to FILE.
#include "ProgramStart.h"

#include <cstring>

int main(int argc, char **argv)
{
    const char *sizeFile = argc == 3 && std::strcmp(argv[1], "--report-size") == 0 ? argv[2] : nullptr;
    return StartAsTheProgram(1, argv, sizeFile);
}
