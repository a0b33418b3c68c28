#pragma once

#include <string>

class CompactText;
class TDataDoc;
class TDictDoc;
struct TDDEntry;

// Mapping of namespaces while entries come in from another dictionary. The document's
// ImportNamespaceFrom and ImportNamespaceTo are two "|"-separated lists: the n-th name of the first
// becomes the n-th of the second. "<< No Namespace >>" stands for names without a namespace (first
// list) or for taking the namespace away (second list); "<< Any Namespace >>" in the first list
// stands for every namespace it does not name. With MapSQLSchemaNames a name without ":" may carry
// its namespace before a "." (dbo.Order).

extern const char *const kNoNamespaceName;  // "<< No Namespace >>"
extern const char *const kAnyNamespaceName; // "<< Any Namespace >>"

// Maps one name in place; true when it changed.
bool MapNamespace(const TDictDoc &document, std::string &name);
// Maps every run of name characters of a text (texts under two characters are left alone).
void MapNamespacesInText(const TDictDoc &document, std::string &text);
void MapNamespacesInText(const TDictDoc &document, CompactText &text);
// Maps the quoted names after INHERIT, INCLUDE and EXTEND in a references text, each once.
void MapNamespacesInReferenceText(const TDictDoc &document, std::string &text);
// The same for a data dictionary entry's reference list (through its References text).
void MapNamespacesInReferences(const TDataDoc &document, TDDEntry &entry);
