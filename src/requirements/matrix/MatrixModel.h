#pragma once

#include "dictionary/templates/TemplateFields.h"
#include "requirements/matrix/MatrixQuery.h"
#include "requirements/matrix/MatrixRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDictDoc;

// What the requirement matrix window shows, without the window: the entries as read, the
// columns of the active view, the rows the active query accepts in their sorted order, and the
// views and queries of the settings file.
namespace rqtmatrix {

struct SortKey {
    std::int32_t Position = 0; // field position; 0: no key
    bool Ascending = true;
};

struct MatrixColumn {
    std::int32_t Position = 0;
    std::string Header;
    int Width = 100;
};

// Orders two texts by their UTF-16 code units (the stored text is Windows-1252).
int CompareCodeUnits(const std::string &a, const std::string &b);

// The column whose header a mouse release at (x, y) sorts by; -1 on a border (from 3 pixels left
// to 6 pixels right of a column's right edge), below the header row, or on the filler column
// (the last of `widths`).
int HeaderClickColumn(const std::vector<int> &widths, int x, int y, int rowHeight);

class MatrixModel {
public:
    MatrixSettings Settings;
    // Indexed by entry ID; element 0 unused.
    std::vector<MatrixEntryRec> Entries;
    std::vector<MatrixColumn> Columns;
    std::vector<std::int32_t> VisibleEntryIDs;
    std::array<SortKey, kSortKeys> SortFields{};
    std::int32_t ActiveViewID = 0;
    std::int32_t ActiveQueryID = 0;
    TemplateFieldsType Fields;
    // The shown document's file name without folder, and the current user: they decide which
    // views and queries are offered.
    std::string ProjectName;
    std::string UserName;
    QueryEnvironment Environment;

    // Reads every entry of the document; the template field table is taken from `fields`. Gives
    // the number of entries whose Definition had more sections than the matrix keeps.
    int ReadEntries(const TDictDoc &document, const TemplateFieldsType &fields);
    // Reads one entry again (after its Definition changed). True when its sections were cut.
    bool ReadEntry(const TDictDoc &document, std::int32_t id);

    // Columns --------------------------------------------------------------------------------
    void DefaultView();
    // The view's columns and sort keys (an unknown, unused or hidden ID gives the default
    // columns). Gives the first field name of the view that the templates no longer define.
    std::string CustomView(std::int32_t viewID);

    // Rows -----------------------------------------------------------------------------------
    // The used and visible entries in ascending ID order, then sorted.
    void UpdateRows();
    // Stable: rows that tie on every key keep their previous order.
    void SortByFields();
    // Sorts ascending by the column's field (0-based column).
    void SortByColumn(int column);

    // Applies the query to every used entry (0: every entry shows). The run tells of missing
    // scripts; `conditionValid` is false when the stored condition is not well formed.
    QueryRun SetQuery(std::int32_t queryID, bool &conditionValid);
    // One entry again, with the active query.
    void SetEntryVisibility(std::int32_t id, QueryRun &run);

    // Views and queries ---------------------------------------------------------------------
    bool ViewIsOffered(const ViewRec &view) const;
    bool QueryIsOffered(const QueryRec &query) const;
    void ResetViewVisibility();
    void ResetQueryVisibility();
    // The lowest ID of a used view or query of exactly this name; 0 when none.
    std::int32_t ViewNameToID(const std::string &name) const;
    std::int32_t QueryNameToID(const std::string &name) const;
    // A fresh view or query in the lowest free ID; 0 when the table is full.
    std::int32_t AddView();
    std::int32_t AddQuery();
    const QueryRec *ActiveQuery() const;
    const ViewRec *ActiveView() const;

    // Display --------------------------------------------------------------------------------
    std::int32_t UsedCount() const;
    std::string Caption() const;
    const std::string &Cell(int row, int column) const;
    std::int32_t EntryAtRow(int row) const;
    // The first row that shows the entry; -1 when none.
    int RowOfEntry(std::int32_t id) const;
};

} // namespace rqtmatrix
