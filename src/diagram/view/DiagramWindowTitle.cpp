#include "diagram/view/DiagramWindowTitle.h"

#include "app/documents/DocumentPaths.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/CodeTables.h"

std::string MakeWindowTitle(const TMultiDoc &document, bool fullPath)
{
    // A document not yet saved has no file name to show: it is called what it is.
    const std::string name = document.fFilename.empty() ? std::string("Untitled")
                             : fullPath                 ? document.fFilename
                                                        : DocumentFileName(document.fFilename);
    std::string title = DocTypeTermText(document.itsFileType) + " : " + name;
    if (const DgmRec *record = document.UsedDiagram(document.CurrentLevel)) {
        if (!record->DiagramNumber.empty()) {
            title += " : " + record->DiagramNumber;
            if (record->ParentDiagramID == 0 && title.back() == '.')
                title.pop_back();
        }
        if (!record->DiagramTitle.empty())
            title += " : " + record->DiagramTitle;
    }
    if (document.fReadOnly)
        title += "[READONLY]";
    if (title.size() > 255)
        title.resize(255);
    return title;
}
