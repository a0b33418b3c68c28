/*
 * Gives the property dialogs fallback answers from the document and dictionary, for a command's
 * host to override. Without a document the method is 0 and nothing counts as protected.
 */
#include "classmodel/commands/ERDPropertyHost.h"

#include "diagram/model/TMultiDoc.h"
#include "dictionary/model/TDictDoc.h"

std::int16_t ERDPropertyHost::Method() const
{
    return Doc ? Doc->Method : 0;
}

bool ERDPropertyHost::Protected() const
{
    return Doc && Doc->Protected;
}

bool ERDPropertyHost::CanChooseStereotype() const
{
    return CurrentDictionary() != nullptr;
}

bool ERDPropertyHost::ChooseStereotype(std::string &)
{
    return false;
}

void ERDPropertyHost::Redraw()
{
    if (Doc && Doc->fViewLink)
        Doc->fViewLink->Redraw();
}

// Records the choice in New; false reports that no shape was written.
bool ERDPropertyHost::WriteStructure(const std::string &name, std::int16_t type, bool)
{
    New.EntryName = name;
    New.RelationshipType = type;
    return false;
}
