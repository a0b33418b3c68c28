// A state model's binary file (".STD"): the diagram document with the state model record, the
// simulation block and up to 1000 state tables of cells, opened into a state model document.
// Whatever it holds, the opening either refuses it or gives a document whose cells all lie inside
// their tables; saved by the program and opened again, it opens with the same record and tables.
//
// Input: the file's bytes.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "statemodel/document/TSTDDoc.h"

#include <QFile>

namespace {

std::size_t countCells(const TSTDDoc &doc)
{
    std::size_t cells = 0;
    for (std::int16_t t = 1; t <= kMaxStateTables; ++t) {
        const StateTableRec &table = *doc.Table(t);
        if (!table.Used)
            continue;
        for (const auto &[key, cell] : table.Cells) {
            fuzz::require(key == CellKey(cell->fRow, cell->fColumn), "a cell kept under another place");
            fuzz::require(TSTDDoc::CellInRect(cell->fRow, cell->fColumn, table.BoundsRectangle),
                          "a cell outside its table");
            ++cells;
        }
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("Model.std");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    TSTDDoc doc;
    doc.ISTDDoc(kStateModelKind);
    doc.DoOpen(platform::FilePath::fromFileSystem(file));
    LastError = 0;
    if (!OpenSucceeded)
        return 0;
    fuzz::require(doc.Rec.NumberOfTables >= 1 && doc.Rec.NumberOfTables <= kMaxStateTables, "a table count kept");
    fuzz::require(doc.Rec.CurrentTableID >= 1 && doc.Rec.CurrentTableID <= kMaxStateTables, "a table number kept");
    const std::size_t cells = countCells(doc);

    const std::string copy = fuzz::scratchFile("Copy.std");
    QFile::remove(QString::fromStdString(copy));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    TSTDDoc again;
    again.ISTDDoc(kStateModelKind);
    again.DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a state model saved by the program does not open");
    fuzz::require(again.Rec == doc.Rec, "the state model record changed on saving");
    fuzz::require(again.SimulationData == doc.SimulationData, "the simulation block changed on saving");
    // Deleted cells are not written.
    fuzz::require(countCells(again) <= cells, "cells gained on saving");
    LastError = 0;
    return 0;
}
