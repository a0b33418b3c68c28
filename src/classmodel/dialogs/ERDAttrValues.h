#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"
#include "shapes/classes/TEntity.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TConnection;

// What the properties command of class and data models keeps of a shape, twice: the values
// before the dialog (undo writes them back) and the values the dialog chose (redo writes them
// again). Every text is kept to at most 255 characters. The record copies like a value.
struct ERDAttrValues {
    std::string EntryName;
    std::string DisplayName; // the generic and Booch connection dialogs keep the first cardinality here
    std::int16_t ExplosionKind = 0;
    std::int16_t ExplosionTarget = 0;
    std::int16_t Node1Head = 0;
    std::int16_t Node2Head = 0;
    std::int16_t LineStyle = 0;
    // Widths of a connection's display-name, termination-name and second-cardinality rectangles.
    std::array<std::int16_t, 3> TextWidths{};
    std::int16_t IconNum = 0;
    bool LargeIcon = false;
    // Relations keep their inverse name in the first, subdiagrams their key in the fourth.
    std::array<std::string, 4> Texts;
    std::int16_t DiagramNumber = 0;
    std::string Stereotype;
    std::int16_t ClassType = 0;
    std::string ClassParameters;
    bool FormalParameter = false;
    std::int16_t ClassProperty = 0;
    std::string ClassCardinality;
    std::string ClassSpace;
    std::int16_t ExportControl = 0;
    std::int16_t Persistence = 0;
    std::int16_t Concurrency = 0;
    std::int16_t PageStyle = 0;
    std::int16_t Multiplicity = 0;
    std::string TerminationName;
    std::string Cardinality2;
    std::int16_t Node1ExportControl = 0;
    std::int16_t Node2ExportControl = 0;
    std::int16_t Node1Property = 1;
    std::int16_t Node2Property = 1;
    // Role texts by end (index 0 end 1, index 1 end 2).
    std::array<std::string, 2> RoleName;
    std::array<std::string, 2> RoleCardinality;
    std::array<std::string, 2> RoleConstraint;
    std::array<std::string, 2> RoleQualifier;
    // Widths of the role 1 name, role 2 name, role 1 qualifier, role 2 qualifier and stereotype
    // rectangles.
    std::array<std::int16_t, 5> RoleWidths{};
    // A UML class's lollipops (only read and written for UML classes: the record is large).
    std::shared_ptr<const InterfaceRec> Interfaces;
    std::int16_t RelationshipType = 0;
    std::int16_t ClassPresentation = 0;
    bool AutoSizeOverride = false;
    // Copies of the four compartment lists (attributes, operations, properties, events), shared
    // between the two records and never changed once made; null for no list.
    std::array<std::shared_ptr<const TypedBlock>, 4> Compartments;
};

// A text cut to what the command keeps.
std::string KeptText(const std::string &text);
// The width of a rectangle (never negative).
std::int16_t RectWidth(const SRect &r);

// A connection's values as the dialogs and the command keep them: names, heads, style, widths,
// export controls, properties, role texts and their widths, stereotype.
void ReadConnectionValues(const TConnection &connection, ERDAttrValues &values);
// The widths of the connection's text rectangles into `values`.
void ReadConnectionWidths(const TConnection &connection, ERDAttrValues &values);

// One line end that leaves a class when the properties command is committed.
struct DetachItem {
    std::int16_t LineID = 0;
    bool AtStart = false;
    SPoint EndPoint{0, 0};
};

// The line ends the UML class dialog detaches on commit: at most 99. Adding to a full list or
// removing an entry that is not there is refused with a message (LastError 30000); nothing is ever
// written past the list.
class DetachList {
public:
    static constexpr std::int16_t kCapacity = 99;

    bool Add(const DetachItem &item);
    bool RemoveAt(std::int16_t index);
    std::int16_t Count() const { return fCount; }
    const DetachItem &At(std::int16_t index) const { return fItems[static_cast<std::size_t>(index)]; }
    void Clear() { fCount = 0; }

private:
    std::array<DetachItem, kCapacity> fItems{};
    std::int16_t fCount = 0;
};
