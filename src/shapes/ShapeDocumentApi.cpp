/*
 * Holds the single current-document pointer through which shapes reach their document. Setting it
 * hands back the old pointer, so a caller can restore it afterwards.
 */
#include "shapes/ShapeDocumentApi.h"

#include "app/options/AppOptions.h"

// Until a reader sets it, shapes are read as this version writes them.
std::int16_t DocumentFileVersion = ProgramVersion;

namespace {
ShapeDocumentApi *currentDocument = nullptr;
}

ShapeDocumentApi *CurrentShapeDocument()
{
    return currentDocument;
}

ShapeDocumentApi *SetCurrentShapeDocument(ShapeDocumentApi *document)
{
    ShapeDocumentApi *previous = currentDocument;
    currentDocument = document;
    return previous;
}

bool CurrentDocumentVerbose()
{
    return currentDocument && currentDocument->Verbose();
}

TDgmShape *CurrentShapeByID(std::int16_t id)
{
    // Zero and negative IDs give null here without asking the document's table.
    if (!currentDocument || id <= 0)
        return nullptr;
    return currentDocument->ShapeByID(id);
}
