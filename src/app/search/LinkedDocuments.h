#pragma once

#include <cstdint>
#include <string>

// Following a link from a dictionary entry or a scrapbook item to another document: the document
// is found among the open ones or opened (from the project folder or the dictionary's namespace
// folders), brought forward, and its target shown: a diagram or state table (with the objects or
// cells carrying the entry's name selected), a requirement entry, a key in a code window, or an
// anchor of an HTML page. Failures end in a message; nothing raises.
//
// fileName: a full path or a bare file name; type: the four-character document type; target: a
// diagram or table name, "#anchor", or a key (may be empty); entryName: the entry whose link this
// is, possibly "Namespace:Name" (may be empty); objectKind: the kind of diagram objects to select.
void OpenLinkedDocument(const std::string &fileName, const std::string &type, const std::string &target,
                        const std::string &entryName, std::int16_t objectKind);
