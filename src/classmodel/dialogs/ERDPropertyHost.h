#pragma once

#include "classmodel/dialogs/ERDAttrValues.h"

#include <cstdint>
#include <string>

class TConnection;
class TDgmShape;
class TEntity;
class TMultiDoc;

// What a property dialog of class and data models works through: the old and new values of the
// properties command, its changed flag, the document, and the command's services (stereotype
// picker, dictionary entry, rename scope, role text placing, structure numbers). The properties
// command is the host in the program; tests give a host of their own. A service the host cannot
// give answers as the defaults here do.
class ERDPropertyHost {
public:
    virtual ~ERDPropertyHost() = default;

    ERDAttrValues Old;
    ERDAttrValues New;
    bool Changed = false;
    TMultiDoc *Doc = nullptr;

    // The document's notation and its Protected setting (factory values without a document).
    std::int16_t Method() const;
    bool Protected() const;

    // "Select Stereotype" on `stereotype`: true with the chosen text when the user chose one.
    virtual bool CanChooseStereotype() const;
    virtual bool ChooseStereotype(std::string &stereotype);
    // Places the role texts and qualifier boxes of a UML connection.
    virtual void PlaceRoleTexts(TConnection &) {}
    // Renames or creates the dictionary entry for a changed name.
    virtual void SyncDictionaryEntry() {}
    // 1 this shape only, 2 every like-named shape, 0 cancel.
    virtual std::int16_t AskRenameScope(bool /*newNameUsed*/, bool /*oldNameUsed*/) { return 1; }
    virtual void RenameSameNamedShapes() {}
    virtual void Redraw();
    // The next free structure number of the document.
    virtual std::int16_t NextStructureNumber() { return 1; }
    // Writes a structure's number (as its name) and relationship type; with a changed type the
    // structure takes the document's colour for it and every node's line ends are re-attached.
    // False when the structure cannot be written.
    virtual bool WriteStructure(const std::string &name, std::int16_t type, bool typeChanged);
    // The structure's relationship type as the host reads it.
    virtual std::int16_t StructureType() const { return Old.RelationshipType; }
    virtual std::string StructureName() const { return Old.EntryName; }

    // The class, entity and relation dialogs ------------------------------------------------------
    // Set by a class dialog whose OK changed the class type: the dictionary entry is then brought
    // up to date even when the name stayed.
    bool TypeChanged = false;
    // Whether the document's dictionary is open (the dictionary button, "Stereotypes", the
    // "Interfaces" page).
    virtual bool DictionaryOpen() const;
    // "Dictionary Entries": true with the chosen entry's name.
    virtual bool PickEntry(std::string &name);
    // Puts the ends of the node's lines back on its outline.
    virtual void ReattachLines(TDgmShape &) {}
    // Sets the node's explosion: kind 0 none, 5 a child diagram (target -1 makes a new one).
    virtual void SetExplosion(TDgmShape &node, std::int16_t kind, std::int16_t target);
    // The view opens the entry's details, or the class presentation, once the command is done.
    virtual void RequestDetails() {}
    virtual void RequestPresentation() {}
    // Refreshes the member lists the class boxes show.
    virtual void RefreshClassMembers() {}
    // The line ends that leave the class when the command commits.
    virtual DetachList &LineEndsToDetach() { return fDetach; }

private:
    DetachList fDetach;
};
