/*
 * Fills the status tip and tool tip of menu items that are grey, and words what the user must do
 * before a report can run. The two listing functions test their cases in the same order: already
 * listed, no current document to list it in, diagram without a file name, and last a named diagram
 * that is not listed. An empty hint clears both tips.
 */
#include "diagram/view/UnavailableCommandHint.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/model/TMultiDoc.h"

#include <QAction>
#include <QString>

namespace {

void setHint(CommandNumber number, const QString &hint)
{
    // Without a FrameForm, or when no menu item has this number, the hint is dropped, so callers
    // need not check first.
    if (!FrameForm)
        return;
    if (QAction *item = FrameForm->MenuItemForCommand(number)) {
        item->setStatusTip(hint);
        item->setToolTip(hint);
    }
}

} // namespace

void ExplainUnavailableCommand(CommandNumber number, bool available, const char *reason)
{
    setHint(number, available ? QString() : QString::fromLatin1(reason));
}

std::string DictionaryListingHint(const TMultiDoc &document)
{
    if (document.ListedInDictionary)
        return {};
    // Tested before the file name, so a user with neither is told to open the dictionary first.
    if (!CurrentDictionaryDocument())
        return "This report needs the project's dictionary: open it (File > Open > Document...) and list this "
               "diagram in it.";
    if (document.fFilename.empty())
        return "This report needs the diagram listed in the open dictionary: save the diagram and answer Yes when "
               "asked to reference it from the dictionary.";
    return "The open dictionary does not list this diagram: in the dictionary's window choose Option > Document "
           "References... and add \""
           + DocumentFileName(document.fFilename).inMessage() + "\".";
}

std::string RequirementListingHint(const TMultiDoc &document)
{
    if (document.ListedInRequirements)
        return {};
    if (!CurrentRqtDocument())
        return "This report needs the project's requirement document: open it and list this diagram in it.";
    if (document.fFilename.empty())
        return "This report needs the diagram listed in the open requirement document: save the diagram and answer "
               "Yes when asked to reference it.";
    return "The current requirement document does not list this diagram: open the requirement document and add \""
           + DocumentFileName(document.fFilename).inMessage() + "\" under Option > Document References...";
}

void EnableListedReportCommand(CommandNumber number, bool available, bool listed, const std::string &listingHint,
                               const char *notBuilt)
{
    EnableCommand(number, available && listed);
    // A report that is not built outranks a missing listing: listing the diagram would not enable
    // it. The listing hint can hold a file name, hence its conversion from code page 1252 instead
    // of Latin-1.
    if (!available)
        setHint(number, QString::fromLatin1(notBuilt));
    else
        setHint(number, listed ? QString() : platform::fromCp1252(listingHint));
}
