#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDDTextCom;
class TMultiDoc;

// List > Diagrams... (533): the chosen diagrams, and in state models the chosen state tables, as
// text in the diagram import language, which the diagram import reads back. Unnamed objects are
// listed under temporary "$Unnamed$-" names that are gone again after the command.

bool DoListDgm(TDDTextCom &command);

// The "List Diagram" dialog: which items to list and the four switches. `names` are the
// diagrams (in number order) and then the state tables whose names are unique in the document;
// `tableCount` says how many of them are tables (the last ones).
struct ListDiagramChoice {
    bool toDisk = false;
    bool verbose = false;
    bool selectRelated = false;
    bool append = false;
    std::vector<bool> checked; // one per name
};
using ListDiagramAsker = std::function<bool(TMultiDoc &document, const std::vector<std::string> &names,
                                            std::size_t tableCount, ListDiagramChoice &choice)>;
// Tests answer the dialog here; an empty asker restores it. False is Cancel.
ListDiagramAsker SetListDiagramAsker(ListDiagramAsker asker);
