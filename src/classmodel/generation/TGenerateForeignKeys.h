#pragma once

#include "classmodel/commands/TERDCommand.h"
#include "dictionary/composition/ForeignKeyColumns.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TConnection;
class TDataDoc;
class TDgmShape;

// "Foreign Keys..." (541) of a data model: copies the primary keys of each referenced entity into
// the entity that references it, marked "@", and records the key mapping in the relationship's
// Parent and Child details. It asks first, tells what it changed at the end, and reports failures
// in a list report. Its changes can be undone.
class TGenerateForeignKeys : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 541;
    // With `ask` question 2516 must be answered Yes; the physical model runs it without asking.
    TGenerateForeignKeys(TERDView &view, bool ask);

    void Doit() override;
    // Undo puts back every entry the run changed and takes away every one it made; Redo does
    // the run's changes again.
    void Undoit() override;
    void Redoit() override;
    // `line` is the relationship: a connection or a diamond.
    void AddForeignKey(TDgmShape &child, TDgmShape &parent, TDgmShape &line);

    TDataDoc *fDataDoc = nullptr;
    bool fProceed = false;
    CharBlock fReport;
    // One line per change made, shown to the user at the end.
    std::vector<std::string> fChanges;

private:
    struct Relationship {
        TDgmShape *child = nullptr;
        TDgmShape *parent = nullptr;
        TDgmShape *line = nullptr;
    };
    // The relationships of the run, gathered before any is handled.
    std::vector<Relationship> fRelationships;
    // An entry the run changed or made, as it was before and as the run left it.
    struct EntryChange {
        std::string name;
        bool made = false;
        std::int32_t type = 0;
        std::string compositionBefore, definitionBefore, compositionAfter, definitionAfter;
    };
    std::vector<EntryChange> fEntryChanges;
    void keepEntry(const std::string &name, bool made);
    void putBack(bool after);
    void reportLine(MessageNumber message, const std::string &name);
    void noteChange(const std::string &line);
    std::vector<ForeignKeyRequest> siblingRequests(TDgmShape &child, TDgmShape &line, std::size_t &own);
    std::vector<TDgmShape *> referencedEntities(TDgmShape &entity, TConnection &line, bool entityIsNode1);
};

// The label of a relationship on the physical diagram: "p=c" pairs joined by ",", position by
// position, as many as both lists hold.
std::string KeyPairLabel(const std::string &parentText, const std::string &childText);
