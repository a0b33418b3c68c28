#include "diagram/view/DiagramWindowTitle.h"

#include "app/documents/DocumentPaths.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/records/CodeTables.h"

namespace {

constexpr std::size_t kTitleLength = 255;

// A document not yet saved has no file name to show: it is called what it is.
constexpr const char *kUntitled = "Untitled";

platform::FilePath fileNamePart(const TMultiDoc &document, bool fullPath)
{
    return fullPath ? document.fFilename : DocumentFileName(document.fFilename);
}

// What follows the file name: the current diagram's number and title, and the read-only mark.
std::string diagramPart(const TMultiDoc &document)
{
    std::string part;
    if (const DgmRec *record = document.UsedDiagram(document.CurrentLevel)) {
        if (!record->DiagramNumber.empty()) {
            part += " : " + record->DiagramNumber;
            if (record->ParentDiagramID == 0 && part.back() == '.')
                part.pop_back();
        }
        if (!record->DiagramTitle.empty())
            part += " : " + record->DiagramTitle;
    }
    if (document.fReadOnly)
        part += "[READONLY]";
    return part;
}

} // namespace

std::string MakeWindowTitle(const TMultiDoc &document, bool fullPath)
{
    std::string title = DocTypeTermText(document.itsFileType) + " : "
                        + (document.fFilename.empty() ? std::string(kUntitled)
                                                      : fileNamePart(document, fullPath).inMessage())
                        + diagramPart(document);
    if (title.size() > kTitleLength)
        title.resize(kTitleLength);
    return title;
}

QString MakeWindowCaption(const TMultiDoc &document, bool fullPath)
{
    QString title = platform::fromCp1252(DocTypeTermText(document.itsFileType) + " : ")
                    + (document.fFilename.empty() ? QString::fromLatin1(kUntitled)
                                                  : fileNamePart(document, fullPath).toQString())
                    + platform::fromCp1252(diagramPart(document));
    if (title.size() > qsizetype(kTitleLength))
        title.truncate(qsizetype(kTitleLength));
    return title;
}
