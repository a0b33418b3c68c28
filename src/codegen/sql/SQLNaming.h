#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class TDataDoc;

// SQL identifiers of dictionary names under the dictionary's naming settings (SQLDelimitIdentifiers,
// SchemaPrefixOption, SchemaPrefix, SQLUsePhysicalNames). Names come from a possibly shared
// dictionary, so whatever reaches a script is quoted such that it stays one identifier: a
// delimited name doubles its closing delimiter, and an undelimited name that is no plain
// identifier (letters, digits, "_", "$", "#", "@", ".", bytes above 127) is written in double
// quotes. Names are at most 201 characters, delimiters included.

constexpr std::size_t kSQLNameMax = 201;

// The name framed by the delimiters of a delimiter setting (0 none, 1 "'", 2 double quote,
// 3 "[" and "]").
std::string DelimitSQLIdentifierAs(const std::string &name, int delimiters);
// The name framed by the dictionary's delimiters.
std::string DelimitSQLIdentifier(const TDataDoc &dictionary, const std::string &name);
// The name without its namespace, delimited, behind the schema of SchemaPrefixOption: 1 the
// given namespace prefix, 2 none, 3 the SchemaPrefix text.
std::string SchemaQualifiedName(const TDataDoc &dictionary, const std::string &prefix, const std::string &name);

// Per-call memory of the Physical detail of entries, so that a pass parses each entry once.
using SQLPhysicalCache = std::unordered_map<std::int32_t, std::string>;

// The SQL identifier of a dictionary name: the member name (after the first qualifier, without
// namespace) or, with SQLUsePhysicalNames, the entry's Physical detail; delimited when delimit is
// on, behind the schema when withSchema is on. With both off the bare name, unquoted.
std::string MakeSQLName(TDataDoc &dictionary, const std::string &name, bool withSchema, bool delimit,
                        SQLPhysicalCache *cache = nullptr);
// The identifier of an SQL element entry from its logical name (no Physical).
std::string QualifiedEntrySQLName(TDataDoc &dictionary, std::int32_t entryID, bool delimit);
// As QualifiedEntrySQLName, of the part of the name after its first "_" (misc and privilege
// entries: SEQUENCE_ORDER_NO names ORDER_NO).
std::string MiscElementSQLName(TDataDoc &dictionary, std::int32_t entryID, bool delimit);

// A string literal: the text in single quotes, each embedded quote doubled.
std::string SQLStringLiteral(const std::string &text);
// A bare name (no delimiters asked for) as it may stand in a script: unchanged when it is a plain
// identifier, else in double quotes.
std::string SafeSQLIdentifier(const std::string &name);
