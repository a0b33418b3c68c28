/*
 * Flips the document's contents switch first, so an open table window gets the new state and
 * width.
 */
#include "statemodel/view/TableContentsToggle.h"

#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"

void ToggleStateTableContents(TSTDDoc &document)
{
    document.ToggleTableOfContents();
    if (document.fTableWindow)
        document.fTableWindow->ShowTableList(document.ShowPackageList, document.Rec.TableContentsWidth);
}
