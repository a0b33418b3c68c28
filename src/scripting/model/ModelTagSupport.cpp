/*
 * Gives the model tags checked access to what the interpreter's current level points at. Entries
 * and diagram documents are looked up afresh on each call and handed out only while their document
 * is in the application's list, so callers must expect null. Documents are found by file name
 * without folder, and the inclusion tests decide which diagrams and tables count under the current
 * options.
 */
#include "scripting/model/ModelTagSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/ReportText.h"
#include "scripting/ScriptInterpreter.h"

#include <algorithm>

namespace scriptmodel {

bool CaseSensitive(const ScriptInterpreter &s)
{
    return s.fDataDoc ? s.fDataDoc->fState.CaseSensitive : s.fMyCaseSensitive;
}

TDDEntry *CurrentEntry(ScriptInterpreter &s)
{
    if (s.fStackLevel <= 1 || !DocumentIsOpen(s.fDataDoc))
        return nullptr;
    const std::int32_t id = s.CurrentLevel().WhichEntry;
    return id > 0 ? s.fDataDoc->EntryAt(id) : nullptr;
}

bool DocumentIsOpen(const TDocument *document)
{
    if (!document)
        return false;
    if (!App)
        return true;
    const auto &list = App->fDocumentList;
    // Compares addresses only, so a pointer to a document already closed may be passed in.
    return std::find(list.begin(), list.end(), document) != list.end();
}

TMultiDoc *CurrentDiagramDocument(ScriptInterpreter &s)
{
    // A nested script may have closed the level's document: it is compared, never followed.
    TDocument *document = s.CurrentLevel().Document;
    // The open test must come first, since the later steps may look into the document.
    if (!DocumentIsOpen(document) || !IsDiagramDocument(document))
        return nullptr;
    return dynamic_cast<TMultiDoc *>(document);
}

void AddLineBreaksForHTML(const ScriptInterpreter &s, std::string &text)
{
    if (s.HasSelection("AddBRforCR"))
        TextToHTMLLines(text);
}

std::string FileNameOnly(const std::string &path)
{
    const std::size_t cut = path.find_last_of("\\/");
    // "C:\work\a.txt" gives "a.txt"; a path that ends in a separator gives an empty name.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FileNameOnly(const platform::FilePath &path)
{
    // A path read from a record may still be written the Windows way.
    return FileNameOnly(path.inMessage());
}

TDocument *OpenDocumentNamed(const std::string &name)
{
    if (!App || name.empty())
        return nullptr;
    // If two open documents share a file name, the one earlier in the list is returned.
    for (TDocument *document : App->fDocumentList)
        if (document && FileNameOnly(document->fFilename) == name)
            return document;
    return nullptr;
}

namespace {
bool ignoreUntitled()
{
    return AppOptions && AppOptions->IgnoreUntitledDiagram;
}
} // namespace

bool IsDiagramIncluded(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record && (!ignoreUntitled() || !record->DiagramTitle.empty());
}

bool IsTableIncluded(TMultiDoc &document, std::int16_t table)
{
    StateTableNames *tables = document.StateTables();
    // Table numbers start at 1, and the range is checked before the table is asked about.
    if (!tables || table < 1 || table > tables->StateTableCount() || !tables->StateTableUsed(table))
        return false;
    return !ignoreUntitled() || !tables->StateTableName(table).empty();
}

} // namespace scriptmodel
