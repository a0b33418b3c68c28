/*
 * Gives documents their shared base behaviour: a place in the application's list, a change counter
 * and tests on the type code. IDocument enters a document in the list unless it serves the
 * clipboard, and the destructor takes it out.
 */
#include "app/TDocument.h"

#include "app/AppGlobals.h"
#include "app/TApp.h"
#include "app/services/ServiceSlot.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <string_view>

TDocument::TDocument(std::string fileType) : itsFileType(std::move(fileType)) {}

TDocument::~TDocument()
{
    if (App)
        App->RemoveDocument(this);
    // Otherwise the global pointer would dangle.
    if (SharedTextDocument == this)
        SharedTextDocument = nullptr;
}

void TDocument::IDocument()
{
    if (App && !fForClipboard)
        App->AddDocument(this);
}

void TDocument::DoMenuCommand(CommandNumber) {}
void TDocument::DoSetupMenus() {}

void TDocument::BumpChangeCount()
{
    // Stops at 32767; wrapping round could bring the count back to zero, and HasChanges would then
    // report none.
    if (fChangeCount < INT16_MAX)
        ++fChangeCount;
}

void TDocument::Save1Click()
{
    ReportNotAvailable("Saving this kind of document");
}

bool TDocument::IsTypeOfTextWindow() const
{
    static constexpr std::array<std::string_view, 6> kinds{"TEXT", "CODE", "BROW", "SPEC", "TEST", "HTML"};
    return std::find(kinds.begin(), kinds.end(), itsFileType) != kinds.end();
}

bool IsDiagramDocument(const TDocument *document)
{
    static constexpr std::array<std::string_view, 8> kinds{"DESD", "MDFD", "MERD", "CLAS", "MSTD",
                                                           "MTSK", "MOBJ", "MFRM"};
    return document && std::find(kinds.begin(), kinds.end(), document->itsFileType) != kinds.end();
}
