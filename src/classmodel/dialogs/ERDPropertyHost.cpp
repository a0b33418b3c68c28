/*
 * Supplies the answers a property dialog gets when its host overrides nothing: the notation and
 * protection come from the document, if there is one, and the remaining services do the little
 * that is possible without the command.
 */
#include "classmodel/dialogs/ERDPropertyHost.h"

#include "diagram/model/TMultiDoc.h"
#include "app/core/DocumentHelpers.h"
#include "dictionary/document/TDictDoc.h"
#include "shapes/nodes/TNode.h"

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

bool ERDPropertyHost::WriteStructure(const std::string &name, std::int16_t type, bool)
{
    // The choice is recorded in New even though the result is false, which tells the dialog not to
    // set Changed.
    New.EntryName = name;
    New.RelationshipType = type;
    return false;
}

bool ERDPropertyHost::DictionaryOpen() const
{
    return CurrentDictionary() != nullptr;
}

bool ERDPropertyHost::PickEntry(std::string &name)
{
    return PickDictionaryEntry(name);
}

void ERDPropertyHost::SetExplosion(TDgmShape &node, std::int16_t kind, std::int16_t target)
{
    // Other kinds of node are left as they are. Kind 0 also drops the child, so kind 0 with target
    // 7 stores 0.
    if (auto *explode = dynamic_cast<TExplodeNode *>(&node)) {
        explode->fExplosionType = kind;
        explode->fChildDgm = kind == 0 ? 0 : target;
    }
}
