#pragma once

#include <string>
#include <vector>

class TDataDoc;

// The words each dialect's database reserves, which it refuses as bare names of tables, columns,
// constraints and indexes (DATE in Oracle and InterBase, CONTAINS in SQL Server). Without the
// Delimited Identifiers option the script delimits just those names, in the delimiters the
// database always takes (double quotes, SQL Server's and Sybase's brackets), and the run names
// them to the user.

// Whether the name, compared without case, is a reserved word of the dictionary's SQLDialect.
bool IsSQLReservedWord(const TDataDoc &dictionary, const std::string &name);
// The name in the dialect's own delimiters.
std::string DelimitReservedSQLWord(const TDataDoc &dictionary, const std::string &name);

// While an object of this class lives, the reserved names the naming routines delimit are noted,
// each once (in capitals), in the given list.
class SQLReservedNamesNote {
public:
    explicit SQLReservedNamesNote(std::vector<std::string> &names);
    ~SQLReservedNamesNote();
    SQLReservedNamesNote(const SQLReservedNamesNote &) = delete;
    SQLReservedNamesNote &operator=(const SQLReservedNamesNote &) = delete;
    static void Note(const std::string &name);

private:
    std::vector<std::string> *fPrevious;
};
