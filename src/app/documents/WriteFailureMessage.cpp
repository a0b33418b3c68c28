#include "app/documents/WriteFailureMessage.h"

#include "app/documents/DocumentPaths.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

std::string WriteFailureMessage(const std::string &fileName, const platform::WriteFailure &failure)
{
    const std::string folder = platform::toCp1252(failure.folder);
    const std::string reason = platform::toCp1252(failure.reason);
    if (failure.kind == platform::WriteFailureKind::NameTooLong) {
        // Another folder would not help: the name itself is what cannot be written.
        return "WRITE FAILED" + MessageSeparator + fileName + " was not saved: " + reason
               + ", since a save writes the new copy beside the file under a longer name first.  The changes are"
                 " kept in the open document; save them with Save As under a shorter name.";
    }
    std::string why;
    switch (failure.kind) {
    case platform::WriteFailureKind::Permission:
        why = "you have no permission to write in the folder " + folder;
        break;
    case platform::WriteFailureKind::NoSpace:
        why = "there is no space left on the disk that holds " + folder;
        break;
    case platform::WriteFailureKind::NameTooLong: // told above
    case platform::WriteFailureKind::Other:
        why = "the system reported an error while writing in " + folder;
        break;
    }
    if (!reason.empty())
        why += " (" + reason + ")";
    return "WRITE FAILED" + MessageSeparator + fileName + " was not saved: " + why
           + ".  The changes are kept in the open document; save them with Save As to another folder or"
             " once the cause is mended.";
}

void SetWriteFailureMessage(const platform::FilePath &path)
{
    CustomMessage = WriteFailureMessage(path.inMessage(), platform::DiagnoseWriteFailure(DocumentLocalPath(path)));
    LastError = kCustomMessage;
}
