#pragma once

#include "runtime/records/QvTypes.h"
#include "scripting/services/ScriptModelServices.h"

#include <cstdint>
#include <string>
#include <vector>

class TDocument;
class TMultiDoc;
struct ControlSpecification;
struct ImportedTableHeader;

// What the state models answer to the hooks of the lower layers (registered by
// RegisterStateModelParts). Each answers "nothing" for a document that is no state model.

std::int16_t ImportFindStateTable(TMultiDoc &document, const std::string &title);
// Deletes the replaced table, makes a new current table from the header; 0 when none was made.
std::int16_t ImportNewStateTable(TMultiDoc &document, std::int16_t replaced, const ImportedTableHeader &header);
bool ImportSelectStateTable(TMultiDoc &document, std::int16_t table);
MessageNumber ImportPutTableCell(TMultiDoc &document, std::int16_t column, std::int16_t row, const std::string &name,
                                 const std::string &displayed, RGBColor colour);

// Cells naming the entry `key` (as written or in capitals), or "DD:" and it, take the new name
// (a "DD:" cell keeps its prefix). True when a cell changed.
bool RenameStateTableCells(TDocument &stateModel, const std::string &key, const std::string &newName);

// Selects the first cell of the current table whose entry is `name` (letter case aside); false
// when none names it.
bool SelectStateCellNamed(TDocument &stateModel, const std::string &name);

std::int16_t ScriptStateTableKind(TMultiDoc &document, std::int16_t table);
std::string ScriptStateTableNumber(TMultiDoc &document, std::int16_t table);
std::vector<std::string> ScriptStateTableCellEntries(TMultiDoc &document, std::int16_t table);
std::vector<ScriptTableCellArea> ScriptStateTableCellAreas(TMultiDoc &document, std::int16_t table);

bool ReadControlSpecification(TMultiDoc &document, std::int16_t diagram, std::int16_t table, ControlSpecification &out);
