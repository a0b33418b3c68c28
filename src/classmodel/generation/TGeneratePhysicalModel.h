#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;

// "Physical Model" (549) of a data model: copies the current (logical) diagram onto the diagram
// named after it with "-PHY" (emptied when it exists), turns each many-to-many relationship into
// an associative entity, generates the foreign keys and labels every relationship with its key
// pairs. Not undoable.
class TGeneratePhysicalModel : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 549;
    // Relationships and columns of one physical diagram are bounded: the copy stops at this many
    // shapes, as the document's identifier table does.
    explicit TGeneratePhysicalModel(TERDView &view);

    void Doit() override;
    void SplitManyToMany();
    // The diagram the run filled (0 before a run or when none could be made).
    std::int16_t fPhysicalDiagram = 0;

    TDataDoc *fDataDoc = nullptr;
    // The associative entities the run made (entry names).
    std::vector<std::string> fAssociativeEntities;

private:
    bool copyLogicalDiagram(std::int16_t from, std::int16_t to);
    // An entity of the current diagram named as a table of its own of the many-to-many
    // relationship between the two entities, or null.
    TDgmShape *drawnAssociativeTable(const TDgmShape &relationship, const TDgmShape &first, const TDgmShape &second);
};

// The physical diagram's title for a logical one: the title cut to 96 characters and "-PHY".
std::string PhysicalDiagramTitle(const std::string &logicalTitle);
