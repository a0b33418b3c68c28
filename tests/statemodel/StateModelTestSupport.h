#pragma once

// State model documents without windows, on real files, with a stand-in for the table window
// (its fields and its grid selection) and recorded message boxes.

#include "diagram/DiagramFileSupport.h"

#include "runtime/draw/DrawingState.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/view/TCellsView.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace statemodeltest {

// The table window as far as the document asks it: its two fields, the grid's selection and
// sizes, its caption.
class FakeTableWindow : public StateTableWindowLink {
public:
    std::string EntryNameField() const override { return entry; }
    std::string DisplayNameField() const override { return display; }
    void SetNameFields(const std::string &e, const std::string &d) override
    {
        entry = e;
        display = d;
    }
    void SetEchoName(bool on) override { echo = on; }
    void SetGridSize(std::int32_t c, std::int32_t r) override
    {
        columns = c;
        rows = r;
    }
    std::int16_t GridColumnWidth(std::int32_t c) const override
    {
        const auto found = widths.find(c);
        return found == widths.end() ? 100 : found->second;
    }
    std::int16_t GridRowHeight(std::int32_t r) const override
    {
        const auto found = heights.find(r);
        return found == heights.end() ? 16 : found->second;
    }
    void SetGridColumnWidth(std::int32_t c, std::int16_t w) override { widths[c] = w; }
    void SetGridRowHeight(std::int32_t r, std::int16_t h) override { heights[r] = h; }
    void SelectGridCell(std::int32_t r, std::int32_t c) override { selectedCell = {r, c}; }
    bool GridSelectionHolds(std::int32_t r, std::int32_t c) const override { return selection.count({r, c}) != 0; }
    void ClearGridSelection() override { selection.clear(); }
    void ScrollGridTo(std::int32_t, std::int32_t) override {}
    void SetCaption(const std::string &c) override { caption = c; }
    std::string Caption() const override { return caption; }
    void RefreshTableList(const std::string &) override {}
    void Repaint() override {}

    std::string entry, display, caption;
    bool echo = false;
    std::int32_t columns = 0, rows = 0;
    std::map<std::int32_t, std::int16_t> widths, heights;
    std::pair<std::int32_t, std::int32_t> selectedCell{0, 0};
    std::set<std::pair<std::int32_t, std::int32_t>> selection;
};

class StateModelFixture : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
    }
    void TearDown() override
    {
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    // A new state model the way the factory makes one, with the new table of a new document.
    void make()
    {
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        doc->WriteTableHeadings();
        doc->GetOrMakeTableCell(10, 5);
        doc->GetOrMakeTableCell(2, 1);
        doc->SelectTableCell(CellKey(2, 1));
        LastError = 0;
    }

    static std::unique_ptr<TSTDDoc> fresh()
    {
        auto read = std::make_unique<TSTDDoc>();
        read->ISTDDoc(kStateModelKind);
        return read;
    }

    // A cell with both names at the place of the current table.
    TCell *put(std::int32_t row, std::int32_t column, const std::string &entry, const std::string &shown = {})
    {
        TCell *cell = doc->GetOrMakeTableCell(row, column);
        cell->fEntryName = entry;
        cell->fDisplayName = shown.empty() ? entry : shown;
        return cell;
    }

    // Every existing cell of the current table in walking order, as (row, column).
    std::vector<std::pair<int, int>> walk(TSTDDoc &document, SRect rect)
    {
        std::vector<std::pair<int, int>> places;
        std::int32_t counter = 0;
        std::uint32_t position = 0;
        while (document.EachCellInRect(counter, rect, position))
            places.emplace_back(int(position >> 16), int(position & 0xFFFF));
        return places;
    }

    std::unique_ptr<TSTDDoc> doc;
};

} // namespace statemodeltest
