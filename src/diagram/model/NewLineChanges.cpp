#include "diagram/model/NewLineChanges.h"

#include "diagram/model/TMultiDoc.h"

namespace newlinechanges {

// One line is drawn at a time in the whole program: the document and the line (compared, never
// followed) and the change count before it.
const TMultiDoc *noted = nullptr;
const TDgmShape *notedLine = nullptr;
std::int16_t countBefore = 0;

} // namespace newlinechanges

void NoteNewLineStart(TMultiDoc &document, const TDgmShape *line)
{
    newlinechanges::noted = &document;
    newlinechanges::notedLine = line;
    newlinechanges::countBefore = document.fChangeCount;
}

void TakeBackCancelledNewLine(TMultiDoc &document, const TDgmShape *line)
{
    if (!line || &document != newlinechanges::noted || line != newlinechanges::notedLine)
        return;
    newlinechanges::noted = nullptr;
    newlinechanges::notedLine = nullptr;
    if (document.fChangeCount == newlinechanges::countBefore)
        return;
    document.fChangeCount = newlinechanges::countBefore;
    document.StuffTitle();
    if (document.fViewLink)
        document.fViewLink->RebuildContents();
}
