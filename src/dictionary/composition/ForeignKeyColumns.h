#pragma once

#include <string>
#include <vector>

class TDataDoc;
struct TDDEntry;

// The columns of a foreign key that its relationship's Relation Details do not name: the
// referenced table's primary key (the columns marked "*"), and for each of its columns the
// dependent table's column that holds it. Keys are very often named alike in every table (ID), and
// two tables are often joined more than once (an order placed by one customer and shipped to
// another), so the columns of all the relationships in which a table depends are found together,
// and no column is given to two relationships between the same two tables. The dependent's own key
// is never taken unless it is marked "@" too. In this order:
//   1. a column marked "@" named after the relationship: SHIP_TO_ID for SHIPS_TO (a plural "S" of
//      a word of its name may be dropped), with the key column's name or without it;
//   2. a column marked "@" named like the key column (CUST_ID for CUSTOMER's CUST_ID);
//   3. a column marked "@" named after the referenced table and the key column: CUSTOMER_ID,
//      CUSTOMERID, and for a table named in the plural (ORDERS) the singular too (ORDER_ID);
//   4. a column outside the dependent's primary key, unmarked, named as in 2 or 3;
//   5. a column of the dependent's own key named like the key column, when that name carries the
//      referenced table's (ORDER_LINE's ORDER_ID for ORDERS' ORDER_ID) or the own key has several
//      columns; never the own key ID for another table's ID;
//   6. for a key of one column, the one column marked "@" outside the primary key that no
//      relationship of the table takes (EMPLOYEE's MANAGER_ID for EMPLOYEE's ID).
// Columns are whole names as the Compositions hold them (TABLE'COLUMN).
struct ForeignKeyColumns {
    std::vector<std::string> Parent;
    // Parallel to Parent; empty when a key column has no column in the dependent table.
    std::vector<std::string> Child;
    // Why Child is empty (for the user), or empty.
    std::string Reason;
};

// One relationship in which a table depends.
struct ForeignKeyRequest {
    TDDEntry *Referenced = nullptr;
    // The relationship's name (its entry's or the line's), a hint for rule 1; may be empty.
    std::string Relationship;
    // The columns its Relation Details name, when they do: whole or plain names. A request whose
    // Child is given is only counted as taking those columns.
    std::vector<std::string> Parent;
    std::vector<std::string> Child;
};

// One result per request, in order. A request with its Child given comes back as it was.
std::vector<ForeignKeyColumns> MatchTableForeignKeys(TDataDoc &dictionary, TDDEntry &dependent,
                                                     const std::vector<ForeignKeyRequest> &requests);

// One relationship alone. parent, when given, names the referenced columns instead of the primary key.
ForeignKeyColumns MatchForeignKeyColumns(TDataDoc &dictionary, TDDEntry &referenced, TDDEntry &dependent,
                                         const std::vector<std::string> &parent = {});

// The plain column name of a whole name: after the first qualifier, without namespace.
std::string ForeignKeyColumnMember(const std::string &name);

// The names a column holding a table's key column may have after the table (CUSTOMER_ID,
// CUSTOMERID, and ORDER_ID for ORDERS' ID), the preferred one first.
std::vector<std::string> ForeignKeyNamesAfterTable(const std::string &table, const std::string &key);

// The names in the parentheses of a key mapping text "Table(a,b,c)", all of them, blanks trimmed.
std::vector<std::string> KeyMappingNames(const std::string &text);
