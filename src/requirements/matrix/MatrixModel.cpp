/*
 * Keeps the data behind a grid of entries: which fields are columns, which entries are rows, and
 * in what order. ReadEntries fills the entries, CustomView or DefaultView sets columns and sort
 * keys, and SetQuery sets each used entry's Visible flag. None of these touches the rows:
 * UpdateRows must follow to gather the visible IDs and sort them, after which Cell and EntryAtRow
 * answer by row number. Fields are addressed by 1-based position throughout, with 0 meaning none.
 */
#include "requirements/matrix/MatrixModel.h"

#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "requirements/matrix/MatrixEntries.h"

#include <QString>

#include <algorithm>

namespace rqtmatrix {

namespace {

const std::string kEmpty;

// Maps each Windows-1252 byte to its UTF-16 code unit, built on first use. A byte whose conversion
// gives no text keeps its own value.
const std::array<char16_t, 256> &codeUnits()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> units{};
        for (int b = 0; b < 256; ++b) {
            const QString text = platform::fromCp1252(std::string(1, char(b)));
            units[std::size_t(b)] = text.isEmpty() ? char16_t(b) : char16_t(text.at(0).unicode());
        }
        return units;
    }();
    return table;
}

// Each byte's place in the order of the UTF-16 code units of the Windows-1252 characters.
const std::array<unsigned char, 256> &codeUnitRanks()
{
    static const std::array<unsigned char, 256> table = [] {
        const auto &units = codeUnits();
        std::array<int, 256> bytes{};
        for (int b = 0; b < 256; ++b)
            bytes[std::size_t(b)] = b;
        // Bytes are sorted by code unit and then numbered. The euro sign, byte 0x80 but U+20AC,
        // thus ranks above byte 0xFF, which is U+00FF. Bytes with equal units share a rank, and
        // 256 bytes give ranks of at most 255, so an unsigned char holds them.
        std::stable_sort(bytes.begin(), bytes.end(),
                         [&units](int a, int b) { return units[std::size_t(a)] < units[std::size_t(b)]; });
        std::array<unsigned char, 256> ranks{};
        int rank = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i > 0 && units[std::size_t(bytes[i])] != units[std::size_t(bytes[i - 1])])
                ++rank;
            ranks[std::size_t(bytes[i])] = static_cast<unsigned char>(rank);
        }
        return ranks;
    }();
    return table;
}

bool equalIgnoringCase(const std::string &a, const std::string &b)
{
    return LowerText(a) == LowerText(b);
}

} // namespace

int CompareCodeUnits(const std::string &a, const std::string &b)
{
    const auto &units = codeUnits();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = units[static_cast<unsigned char>(a[i])];
        const char16_t y = units[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With one text the beginning of the other, the shorter comes first: "ab" before "abc".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// With widths 200, 100 and 50, x = 198 lies within the first border's zone (198 to 205) and gives
// -1, x = 206 gives column 1, and x = 320 falls on the last column and gives -1.
int HeaderClickColumn(const std::vector<int> &widths, int x, int y, int rowHeight)
{
    if (y > rowHeight || widths.empty())
        return -1;
    int right = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        right += widths[c];
        // A release near the border of any column passed resizes; it never sorts.
        if (x > right - 3 && x < right + 6)
            return -1;
        if (x < right)
            return c + 1 == widths.size() ? -1 : int(c);
    }
    return -1;
}

int MatrixModel::ReadEntries(const TDictDoc &document, const TemplateFieldsType &fields)
{
    Fields = fields;
    const std::int32_t slotCount = std::max<std::int32_t>(document.MaxID(), 0);
    // The records start out blank with one slot more than the highest ID, so that an ID is its own
    // index.
    Entries.assign(std::size_t(slotCount) + 1, MatrixEntryRec{});
    int cut = 0;
    for (std::int32_t id = 1; id <= slotCount; ++id) {
        if (ReadEntry(document, id))
            ++cut;
    }
    return cut;
}

bool MatrixModel::ReadEntry(const TDictDoc &document, std::int32_t id)
{
    if (id <= 0 || std::size_t(id) >= Entries.size())
        return false;
    MatrixEntryRec &entry = Entries[std::size_t(id)];
    const TDDEntry *stored = document.EntryAt(id);
    if (!stored) {
        // A deleted entry's slot is blanked rather than removed, as the other IDs must keep their
        // places.
        entry = MatrixEntryRec{};
        return false;
    }
    // The query's verdict outlives the reread; SetEntryVisibility is the call that renews it.
    const bool visible = entry.Visible;
    const bool cut = ReadMatrixEntry(Fields, entry, stored->Name, stored->Definition);
    entry.Visible = visible;
    return cut;
}

void MatrixModel::DefaultView()
{
    ActiveViewID = 0;
    SortFields = {};
    // Sorts by the first field ascending; the other keys were just emptied.
    SortFields[0] = {1, true};
    Columns.clear();
    for (std::int32_t p = 1; p <= Fields.FieldCount; ++p)
        Columns.push_back({p, Fields.FieldNames[std::size_t(p - 1)], p == 1 ? 200 : 100});
}

std::string MatrixModel::CustomView(std::int32_t viewID)
{
    // Any ID that cannot be shown becomes 0, the default view, and then no undefined field is
    // reported.
    if (viewID < 1 || viewID > Settings.MaxView || std::size_t(viewID) >= Settings.Views.size()
        || !Settings.Views[std::size_t(viewID)].Used || !Settings.Views[std::size_t(viewID)].Visible)
        viewID = 0;
    if (viewID == 0) {
        DefaultView();
        return {};
    }
    ActiveViewID = viewID;
    const ViewRec &view = Settings.Views[std::size_t(viewID)];
    std::string undefined;
    Columns.clear();
    // Columns stop at the first empty name, which ends the list, or at the first unknown one. With
    // the fields Name, Owner and State and Owner no longer defined, only Name is shown and "Owner"
    // is returned; State is dropped as well.
    for (const ViewField &field : view.ViewFields) {
        if (field.FieldName.empty())
            break;
        const int position = FindTemplateField(Fields, field.FieldName);
        if (position == 0) {
            undefined = field.FieldName;
            break;
        }
        Columns.push_back({position, field.FieldName, field.ColumnWidth});
    }
    // A sort key whose field is unknown gets position 0 without being reported.
    for (std::size_t k = 0; k < std::size_t(kSortKeys); ++k) {
        const SortFieldRec &key = view.SortFields[k];
        SortFields[k] = {key.FieldName.empty() ? 0 : FindTemplateField(Fields, key.FieldName), key.AscendingOrder};
    }
    // Without a first key SortByFields would do nothing, so the first field steps in.
    if (SortFields[0].Position == 0)
        SortFields[0] = {1, true};
    return undefined;
}

void MatrixModel::UpdateRows()
{
    // Rebuilding in ID order before each sort makes ties fall in ID order, whatever the previous
    // sort was.
    VisibleEntryIDs.clear();
    for (std::size_t id = 1; id < Entries.size(); ++id) {
        if (Entries[id].Used && Entries[id].Visible) {
            // Past the limit the entries with the highest IDs are left out, before any sorting.
            if (VisibleEntryIDs.size() >= std::size_t(kMaxVisibleEntries))
                break;
            VisibleEntryIDs.push_back(std::int32_t(id));
        }
    }
    SortByFields();
}

void MatrixModel::SortByFields()
{
    if (VisibleEntryIDs.size() < 2 || SortFields[0].Position == 0)
        return;
    // The keys in use: a key counts only when every key before it does.
    std::vector<SortKey> keys;
    for (const SortKey &key : SortFields) {
        if (key.Position == 0)
            break;
        keys.push_back(key);
    }
    // Each row's texts are turned once into byte strings that order as their UTF-16 code units
    // do, so the sort compares contiguous bytes.
    const auto &ranks = codeUnitRanks();
    const std::size_t n = VisibleEntryIDs.size();
    const std::size_t k = keys.size();
    // One flat table: the text of row r for key q is at r * k + q. With two keys, row 3 has its
    // texts at 6 and 7.
    std::vector<std::string> sortTexts(n * k);
    for (std::size_t row = 0; row < n; ++row) {
        const MatrixEntryRec &entry = Entries[std::size_t(VisibleEntryIDs[row])];
        for (std::size_t key = 0; key < k; ++key) {
            const std::size_t position = std::size_t(keys[key].Position);
            const std::string &text = position < entry.Fields.size() ? entry.Fields[position] : kEmpty;
            // One rank per byte keeps the length, so a text that begins another still sorts first.
            // std::string compares its bytes as unsigned, which puts ranks above 127 in their
            // right place.
            std::string &out = sortTexts[row * k + key];
            out.resize(text.size());
            for (std::size_t i = 0; i < text.size(); ++i)
                out[i] = char(ranks[static_cast<unsigned char>(text[i])]);
        }
    }
    // Row numbers are sorted instead of the texts, and the IDs are put in that order at the end.
    std::vector<std::uint32_t> order(n);
    for (std::size_t row = 0; row < n; ++row)
        order[row] = std::uint32_t(row);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        // The first key that differs decides. A descending key turns only the comparison round, so
        // ties keep their order there too.
        for (std::size_t key = 0; key < k; ++key) {
            const int c = sortTexts[a * k + key].compare(sortTexts[b * k + key]);
            if (c != 0)
                return keys[key].Ascending ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<std::int32_t> sorted(n);
    for (std::size_t row = 0; row < n; ++row)
        sorted[row] = VisibleEntryIDs[order[row]];
    VisibleEntryIDs = std::move(sorted);
}

void MatrixModel::SortByColumn(int column)
{
    if (column < 0 || std::size_t(column) >= Columns.size())
        return;
    SortFields[0] = {Columns[std::size_t(column)].Position, true};
    // Emptying the second key also switches off any after it, since SortByFields stops at the
    // first empty one.
    SortFields[1] = {};
    UpdateRows();
}

// Gives null for 0, for an ID out of range and for an unused slot. The pointer leads into
// Settings, so it holds only as long as the query table is not rebuilt.
const QueryRec *MatrixModel::ActiveQuery() const
{
    if (ActiveQueryID < 1 || ActiveQueryID > Settings.MaxQuery || std::size_t(ActiveQueryID) >= Settings.Queries.size())
        return nullptr;
    const QueryRec &query = Settings.Queries[std::size_t(ActiveQueryID)];
    return query.Used ? &query : nullptr;
}

const ViewRec *MatrixModel::ActiveView() const
{
    if (ActiveViewID < 1 || ActiveViewID > Settings.MaxView || std::size_t(ActiveViewID) >= Settings.Views.size())
        return nullptr;
    const ViewRec &view = Settings.Views[std::size_t(ActiveViewID)];
    return view.Used ? &view : nullptr;
}

QueryRun MatrixModel::SetQuery(std::int32_t queryID, bool &conditionValid)
{
    // The ID is stored first because ActiveQuery reads it; if it names no usable query it falls
    // back to 0, and the null query then shows every used entry.
    ActiveQueryID = queryID;
    const QueryRec *query = ActiveQuery();
    if (!query)
        ActiveQueryID = 0;
    // Compiled once for the whole run, so that field lookups and value parsing are not repeated
    // for each entry.
    const CompiledQuery compiled(Fields, query, Environment);
    conditionValid = compiled.ConditionValid();
    QueryRun run;
    for (std::size_t id = 1; id < Entries.size(); ++id) {
        if (Entries[id].Used)
            compiled.Apply(Entries[id], Environment, run);
    }
    return run;
}

void MatrixModel::SetEntryVisibility(std::int32_t id, QueryRun &run)
{
    if (id <= 0 || std::size_t(id) >= Entries.size() || !Entries[std::size_t(id)].Used)
        return;
    const QueryRec *query = ActiveQuery();
    const bool valid = !query || ConditionSyntaxValid(query->Condition);
    // The qualified name reaches the free function, which this member of the same name would
    // otherwise hide. The query is compiled anew for the one entry; the row list stays as it is
    // until UpdateRows.
    rqtmatrix::SetEntryVisibility(Fields, Entries[std::size_t(id)], query, valid, Environment, run);
}

// Project and user must both fit, each either by its "all" flag or by a name equal in any case.
bool MatrixModel::ViewIsOffered(const ViewRec &view) const
{
    if (!view.AllProjects && !equalIgnoringCase(ProjectName, view.Project))
        return false;
    return view.AllUsers || equalIgnoringCase(UserName, view.User);
}

bool MatrixModel::QueryIsOffered(const QueryRec &query) const
{
    if (!query.AllProjects && !equalIgnoringCase(ProjectName, query.Project))
        return false;
    return query.AllUsers || equalIgnoringCase(UserName, query.User);
}

void MatrixModel::ResetViewVisibility()
{
    // Runs over unused slots as well. The flag matters beyond lists: CustomView shows the default
    // columns for a view that is not Visible.
    for (std::int32_t id = 1; id <= Settings.MaxView; ++id) {
        ViewRec &view = Settings.Views[std::size_t(id)];
        view.Visible = ViewIsOffered(view);
    }
}

void MatrixModel::ResetQueryVisibility()
{
    for (std::int32_t id = 1; id <= Settings.MaxQuery; ++id) {
        QueryRec &query = Settings.Queries[std::size_t(id)];
        query.Visible = QueryIsOffered(query);
    }
}

std::int32_t MatrixModel::ViewNameToID(const std::string &name) const
{
    for (std::int32_t id = 1; id <= Settings.MaxView; ++id) {
        if (Settings.Views[std::size_t(id)].Used && Settings.Views[std::size_t(id)].Name == name)
            return id;
    }
    return 0;
}

std::int32_t MatrixModel::QueryNameToID(const std::string &name) const
{
    for (std::int32_t id = 1; id <= Settings.MaxQuery; ++id) {
        if (Settings.Queries[std::size_t(id)].Used && Settings.Queries[std::size_t(id)].Name == name)
            return id;
    }
    return 0;
}

std::int32_t MatrixModel::AddView()
{
    // Takes the first gap, else the slot after the last. With 1 and 3 used and MaxView 3 the new
    // ID is 2 and MaxView stays; with 1 to 3 used it is 4 and MaxView grows.
    std::int32_t id = 1;
    while (id <= Settings.MaxView && Settings.Views[std::size_t(id)].Used)
        ++id;
    if (id > kMaxViews)
        return 0;
    Settings.MaxView = std::max(Settings.MaxView, id);
    ViewRec view;
    view.Used = true;
    view.Visible = true;
    // A whole fresh record goes in, so nothing of an earlier view in this slot remains. The table
    // itself is not enlarged here and must already have the slot.
    Settings.Views[std::size_t(id)] = view;
    return id;
}

std::int32_t MatrixModel::AddQuery()
{
    // Works as AddView does, with the query table and its own limit.
    std::int32_t id = 1;
    while (id <= Settings.MaxQuery && Settings.Queries[std::size_t(id)].Used)
        ++id;
    if (id > kMaxQueries)
        return 0;
    Settings.MaxQuery = std::max(Settings.MaxQuery, id);
    QueryRec query;
    query.Used = true;
    query.Visible = true;
    Settings.Queries[std::size_t(id)] = query;
    return id;
}

std::int32_t MatrixModel::UsedCount() const
{
    std::int32_t count = 0;
    for (std::size_t id = 1; id < Entries.size(); ++id)
        count += Entries[id].Used ? 1 : 0;
    return count;
}

std::string MatrixModel::Caption() const
{
    return "Requirement Matrix: " + std::to_string(VisibleEntryIDs.size()) + " of " + std::to_string(UsedCount())
           + " entries";
}

std::int32_t MatrixModel::EntryAtRow(int row) const
{
    // 0 serves as "no entry", as IDs begin at 1.
    return row >= 0 && std::size_t(row) < VisibleEntryIDs.size() ? VisibleEntryIDs[std::size_t(row)] : 0;
}

// The reference leads into the entry or to the shared empty text, so copy it before the entries
// are read again. A row, column or field out of range gives the empty text.
const std::string &MatrixModel::Cell(int row, int column) const
{
    const std::int32_t id = EntryAtRow(row);
    if (id == 0 || column < 0 || std::size_t(column) >= Columns.size())
        return kEmpty;
    const MatrixEntryRec &entry = Entries[std::size_t(id)];
    const std::size_t position = std::size_t(Columns[std::size_t(column)].Position);
    return position < entry.Fields.size() ? entry.Fields[position] : kEmpty;
}

int MatrixModel::RowOfEntry(std::int32_t id) const
{
    // A linear search, as each sort changes the row numbers and no index from ID to row is kept.
    const auto found = std::find(VisibleEntryIDs.begin(), VisibleEntryIDs.end(), id);
    return found == VisibleEntryIDs.end() ? -1 : int(found - VisibleEntryIDs.begin());
}

} // namespace rqtmatrix
