#include "runtime/MsgB.h"

// The message catalogue. Only the generic message is here so far; the full catalogue replaces
// this table.
void GetMessageText(MessageNumber number, std::string &text)
{
    if (number == 20)
        text = "ERROR OCCURRED" + MessageSeparator + "An error occurred on last operation.";
}
