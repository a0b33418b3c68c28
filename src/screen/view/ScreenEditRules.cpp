/*
 * Passes both organizer requests on to the free functions of the same name, along with its own
 * document.
 */
#include "screen/view/ScreenEditRules.h"

#include "screen/document/TScreenDoc.h"
#include "screen/view/ScreenOrganizers.h"

void ScreenEditRules::AssignParentOrganizer(TDgmShape &shape)
{
    ::AssignParentOrganizer(fDocument, shape);
}

void ScreenEditRules::SelectOrganizerContents()
{
    ::SelectOrganizerContents(fDocument);
}
