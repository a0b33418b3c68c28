#include "statemodel/services/StateModelHookAnswers.h"

#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramImportServices.h"
#include "reports/services/ReportsStateModelServices.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"

#include <algorithm>

namespace {

constexpr MessageNumber kInvalidCellPosition = 2011;

// Walks the existing cells of a table as the current one, putting the current table back.
template <typename Visit>
void eachCellOf(TSTDDoc &document, std::int16_t table, Visit visit)
{
    const StateTableRec *slot = document.Table(table);
    if (!slot || !slot->Used)
        return;
    const TSTDDoc::CurrentTableScope scope(document, table);
    std::int32_t counter = 0;
    SRect rect = slot->BoundsRectangle;
    std::uint32_t position = 0;
    while (document.EachCellInRect(counter, rect, position))
        visit(std::int32_t(position >> 16), std::int32_t(position & 0xFFFF));
}

std::string labelOf(const std::string &title)
{
    const std::size_t cut = title.find_last_of(":\\");
    return cut == std::string::npos ? title : title.substr(cut + 1);
}

} // namespace

std::int16_t ImportFindStateTable(TMultiDoc &document, const std::string &title)
{
    TSTDDoc *state = AsSTDDoc(&document);
    return state ? state->FindStateTable(title) : 0;
}

std::int16_t ImportNewStateTable(TMultiDoc &document, std::int16_t replaced, const ImportedTableHeader &header)
{
    TSTDDoc *state = AsSTDDoc(&document);
    if (!state)
        return 0;
    // A failed import may go back to the document as it was: the replaced table goes only once
    // the new one exists.
    const std::int16_t slot = state->AllocateStateTable();
    if (!slot)
        return 0;
    if (replaced && replaced != slot)
        state->DeleteStateTable(replaced);
    state->SelectStateTable(slot);
    StateTableRec &table = state->CurrentTable();
    table.Title = header.Title.substr(0, 255);
    table.Number = header.Number.substr(0, 255);
    table.TableType = header.Kind;
    table.ColumnMarkers = header.ColumnMarkers;
    for (std::size_t i = 0; i < header.CellWidths.size() && i < table.ColumnWidths.size(); ++i)
        table.ColumnWidths[i] = header.CellWidths[i];
    for (std::size_t i = 0; i < header.CellHeights.size() && i < table.RowHeights.size(); ++i)
        table.RowHeights[i] = header.CellHeights[i];
    const std::int16_t columns = std::int16_t(std::clamp<std::size_t>(header.CellWidths.size(), 1, kMaxTableColumns));
    const std::int16_t rows = std::int16_t(std::clamp<std::size_t>(header.CellHeights.size(), 1, kMaxTableRows));
    state->ResizeStateTable(CellKey(rows, columns), CellKey(table.BoundsRectangle.Bottom, table.BoundsRectangle.Right));
    state->BumpChangeCount();
    return slot;
}

bool ImportSelectStateTable(TMultiDoc &document, std::int16_t table)
{
    TSTDDoc *state = AsSTDDoc(&document);
    if (!state || !state->StateTableUsed(table))
        return false;
    state->SelectStateTable(table);
    return true;
}

MessageNumber ImportPutTableCell(TMultiDoc &document, std::int16_t column, std::int16_t row, const std::string &name,
                                 const std::string &displayed, RGBColor colour)
{
    TSTDDoc *state = AsSTDDoc(&document);
    if (!state || row < 1 || row > kMaxTableRows || column < 1 || column > kMaxTableColumns)
        return kInvalidCellPosition;
    TCell *cell = state->GetOrMakeTableCell(row, column);
    if (!cell)
        return kInvalidCellPosition;
    cell->fEntryName = name.substr(0, kCellTextLength);
    cell->fDisplayName = displayed.substr(0, kCellTextLength);
    cell->fColor = RGBColorToColor(colour);
    cell->SetDeleteState(false);
    return 0;
}

bool RenameStateTableCells(TDocument &stateModel, const std::string &key, const std::string &newName)
{
    TSTDDoc *state = AsSTDDoc(&stateModel);
    if (!state)
        return false;
    std::string upper = key;
    UpperShortString(upper);
    bool changed = false;
    for (std::int16_t t = 1; t <= state->Rec.NumberOfTables; ++t) {
        StateTableRec *table = state->Table(t);
        if (!table || !table->Used)
            continue;
        for (auto &[place, cell] : table->Cells) {
            if (cell->fDeleted)
                continue;
            const std::string &name = cell->fEntryName;
            if (name == key || name == upper) {
                cell->fEntryName = newName.substr(0, kCellTextLength);
                changed = true;
            } else if (name == "DD:" + key || name == "DD:" + upper) {
                cell->fEntryName = ("DD:" + newName).substr(0, kCellTextLength);
                changed = true;
            }
        }
    }
    if (changed)
        state->BumpChangeCount();
    return changed;
}

bool SelectStateCellNamed(TDocument &stateModel, const std::string &name)
{
    TSTDDoc *state = AsSTDDoc(&stateModel);
    if (!state || name.empty())
        return false;
    bool found = false;
    std::uint32_t place = 0;
    eachCellOf(*state, state->Rec.CurrentTableID, [&](std::int32_t row, std::int32_t column) {
        if (!found && SameShortString(GetCellEntryName(*state, state->Rec.CurrentTableID, row, column), name, false)) {
            found = true;
            place = CellKey(std::int16_t(row), std::int16_t(column));
        }
    });
    if (found)
        state->SelectTableCell(place);
    return found;
}

std::int16_t ScriptStateTableKind(TMultiDoc &document, std::int16_t table)
{
    TSTDDoc *state = AsSTDDoc(&document);
    const StateTableRec *slot = state ? state->Table(table) : nullptr;
    return slot && slot->Used ? slot->TableType : 0;
}

std::string ScriptStateTableNumber(TMultiDoc &document, std::int16_t table)
{
    TSTDDoc *state = AsSTDDoc(&document);
    const StateTableRec *slot = state ? state->Table(table) : nullptr;
    return slot && slot->Used ? slot->Number : std::string();
}

std::vector<std::string> ScriptStateTableCellEntries(TMultiDoc &document, std::int16_t table)
{
    std::vector<std::string> names;
    TSTDDoc *state = AsSTDDoc(&document);
    if (!state)
        return names;
    const StateTableRec *slot = state->Table(table);
    eachCellOf(*state, table, [&](std::int32_t row, std::int32_t column) {
        std::int16_t type = 0;
        if (!GetCellEntryType(*state, slot->TableType, row, column, type))
            return;
        const TCell *cell = slot->CellAt(row, column);
        if (cell && !cell->fEntryName.empty())
            names.push_back(cell->fEntryName);
    });
    return names;
}

std::vector<ScriptTableCellArea> ScriptStateTableCellAreas(TMultiDoc &document, std::int16_t table)
{
    std::vector<ScriptTableCellArea> areas;
    TSTDDoc *state = AsSTDDoc(&document);
    if (!state)
        return areas;
    const StateTableRec *slot = state->Table(table);
    eachCellOf(*state, table, [&](std::int32_t row, std::int32_t column) {
        std::int16_t type = 0;
        if (!GetCellEntryType(*state, slot->TableType, row, column, type))
            return;
        // Pictures start 8 pixels in; columns and rows count from 1.
        int left = 8, top = 8;
        for (std::int32_t c = 1; c < column && std::size_t(c) <= slot->ColumnWidths.size(); ++c)
            left += slot->ColumnWidths[std::size_t(c - 1)];
        for (std::int32_t r = 1; r < row && std::size_t(r) <= slot->RowHeights.size(); ++r)
            top += slot->RowHeights[std::size_t(r - 1)];
        const int width = column >= 1 && std::size_t(column) <= slot->ColumnWidths.size()
                              ? slot->ColumnWidths[std::size_t(column - 1)]
                              : 0;
        const int height = row >= 1 && std::size_t(row) <= slot->RowHeights.size()
                               ? slot->RowHeights[std::size_t(row - 1)]
                               : 0;
        const auto clip = [](int v) { return std::int16_t(std::clamp(v, -32768, 32767)); };
        areas.push_back({GetCellEntryName(*state, table, row, column),
                         SRect{clip(left), clip(top), clip(left + width), clip(top + height)}});
    });
    return areas;
}

bool ReadControlSpecification(TMultiDoc &document, std::int16_t diagram, std::int16_t table, ControlSpecification &out)
{
    TSTDDoc *state = AsSTDDoc(&document);
    if (!state)
        return false;
    out = ControlSpecification{};
    const std::array<bool, kStateModelVerifySwitches> &v = state->Rec.Verify;
    out.ErrUnmatchedFlowsInputs = v[14];
    out.ErrUnmatchedOutputsFlows = v[15];
    out.ErrProcessShapeNames = v[16];
    out.ErrFlowsEvents = v[17];
    out.ErrActionsFlows = v[18];
    if (table != 0) {
        const StateTableRec *slot = state->Table(table);
        if (!slot || !slot->Used)
            return false;
        out.label = labelOf(slot->Title);
        out.tableKind = slot->TableType;
        const std::int32_t m1 = slot->Marker(1), m2 = slot->Marker(2), m3 = slot->Marker(3);
        eachCellOf(*state, table, [&](std::int32_t row, std::int32_t column) {
            const std::string name = GetCellEntryName(*state, table, row, column);
            if (name.empty())
                return;
            std::int16_t type = 0;
            const bool names = GetCellEntryType(*state, slot->TableType, row, column, type);
            if (slot->TableType == 0 || slot->TableType == 1) {
                if (row != 2)
                    return;
                if (column <= m1)
                    out.inputs.push_back(name);
                else if (column <= m2)
                    out.outputs.push_back(name);
                else if (slot->TableType == 1 && column <= m3)
                    out.processes.push_back(name);
                return;
            }
            if (!names)
                return;
            if (type == 19)
                out.events.push_back(name);
            else if (type == 0)
                out.actions.push_back(name);
        });
        return true;
    }
    const DgmRec *record = state->UsedDiagram(diagram);
    if (!record || !record->ShapeList)
        return false;
    out.label = labelOf(record->DiagramTitle);
    out.tableKind = -1;
    const std::int16_t kept = state->CurrentLevel;
    state->CurrentLevel = diagram;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*state, walk, shape)) {
        const auto *transition = dynamic_cast<const TTransition *>(shape);
        if (!transition)
            continue;
        if (!transition->EntryName().empty())
            out.events.push_back(transition->EntryName());
        if (!transition->ActionName().empty())
            out.actions.push_back(transition->ActionName());
    }
    state->CurrentLevel = kept;
    return true;
}
