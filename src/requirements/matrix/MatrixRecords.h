#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The requirement matrix's views, queries, settings and per-entry rows. Views and queries are
// shared through the settings file "Matrix.xml" of the script folder.
namespace rqtmatrix {

constexpr int kMaxViews = 500;
constexpr int kMaxQueries = 500;
constexpr int kMaxViewFields = 20;
constexpr int kSortKeys = 3;
constexpr int kRules = 7;
// The matrix shows at most as many rows as a dictionary document holds entries.
constexpr int kMaxVisibleEntries = 200000;
constexpr int kMaxDefinitionSections = 100;

constexpr const char *kAllData = "All Data";
constexpr const char *kAllRequirements = "All Requirements";
constexpr const char *kCurrentView = "Current View";

struct ViewField {
    std::string FieldName;
    std::int16_t ColumnWidth = 0;
};

struct SortFieldRec {
    std::string FieldName; // empty: no key
    bool AscendingOrder = true;
};

struct ViewRec {
    bool Used = false;
    bool Visible = false;
    std::string Name;
    std::string Notes;
    bool AllProjects = true;
    std::string Project;
    bool AllUsers = true;
    std::string User;
    // The columns in order; the list ends at the first empty name.
    std::array<ViewField, kMaxViewFields> ViewFields;
    std::array<SortFieldRec, kSortKeys> SortFields;
};

struct RuleRec {
    std::string FieldName; // empty: the rule is not defined
    std::string Rule;
    std::string Value;
};

struct QueryRec {
    bool Used = false;
    bool Visible = false;
    std::string Name;
    std::string Notes;
    bool AllProjects = true;
    std::string Project;
    bool AllUsers = true;
    std::string User;
    bool CaseSensitive = true;
    // Over the rule letters A to G, in capitals without blanks.
    std::string Condition = "A";
    // "Current View", "All Data" or a view name.
    std::string QueryDisplay = kCurrentView;
    std::array<RuleRec, kRules> Rules;
};

struct MatrixConfig {
    bool DefnDialogBasedOnView = false;
    bool ListByQuery = false;
    bool ListByView = false;
    std::int16_t ListFormat = 1;
    bool ImportChangeReport = false;
    std::int16_t NewEntryAction = 1;
    std::int16_t ModifiedEntryAction = 5;
    std::int16_t OtherEntryAction = 6;
};

// Views and queries by ID: element 0 is unused, IDs run from 1 to the array's size - 1.
struct MatrixSettings {
    MatrixConfig Config;
    std::vector<ViewRec> Views = std::vector<ViewRec>(kMaxViews + 1);
    std::vector<QueryRec> Queries = std::vector<QueryRec>(kMaxQueries + 1);
    std::int32_t MaxView = 0;
    std::int32_t MaxQuery = 0;
};

// One entry slot of the document as the matrix read it. Fields are indexed by field position
// (1 = the entry's name); index 0 is unused.
struct MatrixEntryRec {
    bool Used = false;
    bool Visible = false;
    bool QueryFailed = false;
    bool InvalidSyntax = false;
    std::vector<std::string> Fields;
    std::vector<bool> FieldUsedBits;
};

} // namespace rqtmatrix
