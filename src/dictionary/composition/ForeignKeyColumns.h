#pragma once

#include <string>
#include <vector>

class TDataDoc;
struct TDDEntry;

// The columns of a foreign key that its relationship's Relation Details do not name: the
// referenced table's primary key (the columns marked "*"), and for each of its columns the
// dependent table's column that holds it. Keys are very often named alike in every table (ID), so
// the dependent's column is found by the foreign-key mark ("@") and the referenced table's name
// before its plain name, and the dependent's own key is never taken unless it is marked "@" too:
//   1. a column marked "@" named like the key column (CUST_ID for CUSTOMER's CUST_ID);
//   2. a column marked "@" named after the referenced table and the key column: CUSTOMER_ID,
//      CUSTOMERID, and for a table named in the plural (ORDERS) the singular too (ORDER_ID);
//   3. a column outside the dependent's primary key, unmarked, named as in 1 or 2;
//   4. in a table that references itself, for a key of one column, the one column marked "@"
//      outside its primary key (EMPLOYEE's MANAGER_ID for EMPLOYEE's ID).
// Columns are whole names as the Compositions hold them (TABLE'COLUMN).
struct ForeignKeyColumns {
    std::vector<std::string> Parent;
    // Parallel to Parent; empty when a key column has no column in the dependent table.
    std::vector<std::string> Child;
    // Why Child is empty (for the user), or empty.
    std::string Reason;
};

// parent, when given, names the referenced columns instead of the primary key.
ForeignKeyColumns MatchForeignKeyColumns(TDataDoc &dictionary, TDDEntry &referenced, TDDEntry &dependent,
                                         const std::vector<std::string> &parent = {});

// The plain column name of a whole name: after the first qualifier, without namespace.
std::string ForeignKeyColumnMember(const std::string &name);
