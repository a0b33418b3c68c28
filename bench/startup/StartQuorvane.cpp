// The process the start-up benchmark times: the program's start and nothing else, linked as the
// program is (the benchmark library, which the program never loads, stays out of its start).
#include "ProgramStart.h"

int main(int, char **argv)
{
    return StartAsTheProgram(1, argv);
}
