#pragma once

#include "app/services/NotAvailable.h"
#include "runtime/records/QvTypes.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class TMultiDoc;

// A cell of a state table that names a dictionary entry, with where it lies in the table's picture
// (pixels, the picture's 8-pixel margin included).
struct ScriptTableCellArea {
    std::string Entry;
    SRect Rect;
};

// What report scripts read of the state tables of a state model document, which the state model
// editor keeps above the interpreter. The table names and their order come from the document
// itself (TMultiDoc::StateTables); each slot is registered at start-up by the state models, and
// until then the tags that need it give the empty result and say why in the tag trace.
struct ScriptModelServices {
    // The layout of state table `table` (0 Decision Table ... 6 Multiple State Transition Matrix).
    ServiceSlot<std::int16_t(TMultiDoc &document, std::int16_t table)> StateTableKind;
    // The number text of state table `table`.
    ServiceSlot<std::string(TMultiDoc &document, std::int16_t table)> StateTableNumber;
    // The dictionary entry names the existing cells of state table `table` name, as stored.
    ServiceSlot<std::vector<std::string>(TMultiDoc &document, std::int16_t table)> StateTableCellEntries;
    // The cells of state table `table` that name entries by the table's layout, in cell order,
    // with their rectangles in the table's picture; image maps of table pictures are made of them.
    ServiceSlot<std::vector<ScriptTableCellArea>(TMultiDoc &document, std::int16_t table)> StateTableCellAreas;
    // The picture of state table `table` as its copy draws it, with the table's title; a null
    // image when none could be made. Until it is registered reports have no table pictures.
    ServiceSlot<QImage(TMultiDoc &document, std::int16_t table, std::string &title)> StateTablePicture;
};

extern ScriptModelServices ScriptModelHooks;
