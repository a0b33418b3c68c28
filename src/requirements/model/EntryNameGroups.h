#pragma once

#include <string>
#include <vector>

class TDictDoc;

// The group names the Entry Name dialog offers for a namespace: for every entry whose name holds
// "." and whose part before the first "." lies in that namespace ("<< No Namespace >>" or empty
// for entries without a namespace prefix), that part without its prefix, each once, in name order.
std::vector<std::string> GroupNamesInNamespace(const TDictDoc &document, const std::string &nameSpace);
