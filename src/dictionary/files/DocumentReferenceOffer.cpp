/*
 * Turns a document's path into the name a reference list can hold, and offers to add a newly named
 * document to the current dictionary. OfferDocumentReferences gets the name from
 * RecordReferenceName, looks it up, and asks only when no reference has it. A name that is too
 * long is reported at once through CustomMessage and LastError, which is then set back to 0.
 */
#include "dictionary/files/DocumentReferenceOffer.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>

namespace {

constexpr std::size_t kDocumentNameLength = 225;

} // namespace

bool RecordReferenceName(const platform::FilePath &path, const std::string &list, std::string &recorded)
{
    const platform::FilePath name = DocumentFileName(path);
    if (!RecordDocumentPath(name, list, recorded))
        return false;
    // The length is measured after conversion, so a letter written as a reference counts with all
    // its bytes: 225 bytes pass, 226 are refused.
    if (recorded.size() <= kDocumentNameLength)
        return true;
    CustomMessage = "PATH NOT RECORDED" + MessageSeparator + list + " records file names of at most "
                    + std::to_string(kDocumentNameLength) + " bytes, and " + name.inMessage() + " takes "
                    + std::to_string(recorded.size())
                    + ".  It has been left out: to record it, give the file a shorter name.";
    recorded.clear();
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return false;
}

// The current dictionary's part of the offer; the requirement documents add theirs after it.
void OfferDocumentReferences(TDocument &document)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || document.itsFileType == "MDIC" || document.itsFileType == "TDIC" || document.fFilename.empty())
        return;
    // The dictionary records the name in Windows-1252, a letter beyond it as its reference.
    std::string name;
    if (!RecordReferenceName(document.fFilename, "The dictionary's document references", name))
        return;
    std::int32_t number = 0;
    // The lookup works on a copy, so the name stays exactly as recorded for AddDocRef.
    std::string found = name;
    std::string fileType;
    dictionary->FindDocumentReference(number, found, fileType);
    // With a requirement document open too, the same question follows for it: each names its document.
    const std::string dictionaryName = dictionary->fFilename.empty()
                                           ? std::string("(not saved yet)")
                                           : DocumentFileName(dictionary->fFilename).inMessage();
    CustomMessage = "Do you want to reference this new document from the open dictionary \"" + dictionaryName + "\"?";
    if (number == 0 && AskYesNo(kCustomMessage)) {
        DictionaryTeamSessionApi *team = dictionary->IsTeamDocument() ? dictionary->TeamSession() : nullptr;
        // A team dictionary reads its shared state before the addition and writes it afterwards;
        // when the read fails, nothing is added.
        if (!team || team->ReadCommon()) {
            std::int32_t added = 0;
            std::string addedName = name;
            dictionary->AddDocRef(added, addedName, document.itsFileType);
            if (team)
                team->WriteCommon(true);
        }
    }
    // This runs whatever the answer was: a document saved under a name that was already referenced
    // needs its window bound too.
    ClearCodeWindowSelections(*dictionary);
}
