#pragma once

#include "runtime/QvTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class TDDTextCom;
class TDgmShape;
class TMultiDoc;

// Diagram verification (Report > Verify > Diagram...): the report head, the range walk with one
// block per diagram, the findings the document's verify switches allow, and the completion
// line. Structure charts and data flow diagrams have their rules here; a document of another kind
// gets the head and end lines only until its rules are built.
bool DoCommonVerifyDgm(TDDTextCom &command);

// The duplicate-name test over a whole document: another shape of the same type whose entry
// name equals the shape's entry name, or whose displayed name equals its displayed name (in
// capitals unless case counts). The names are indexed once, so that testing every shape of a
// large document does not scan the document for each. `duplicate` is the name that matched for
// the other shape found last in identifier order.
class DuplicateNameIndex {
public:
    explicit DuplicateNameIndex(const TMultiDoc &document);
    ~DuplicateNameIndex();
    bool CheckDuplicateName(const TDgmShape &shape, std::string &duplicate) const;

private:
    struct Table;
    std::unique_ptr<Table> fTable;
    bool fCaseSensitive;
};
