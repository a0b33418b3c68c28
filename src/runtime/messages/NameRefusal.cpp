#include "runtime/messages/NameRefusal.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

#include <string>

bool RefuseNameBeyondCodePage(const QString &typed, std::string_view subject, std::string_view notStored)
{
    const QString beyond = platform::charactersBeyondCp1252(typed);
    if (beyond.isEmpty())
        return false;
    CustomMessage = "INVALID NAME" + MessageSeparator + std::string(subject) + " cannot hold "
                    + platform::toCp1252(beyond) + ": names keep to the letters of the Windows-1252 code page.  "
                    + std::string(notStored);
    const MessageNumber kept = LastError;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = kept;
    return true;
}
