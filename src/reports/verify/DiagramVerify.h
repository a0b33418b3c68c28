#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDDTextCom;
class TDgmShape;
class TMultiDoc;

// Diagram verification (Report > Verify > Diagram...): the report head, the range walk with one
// block per diagram, the findings the document's verify switches allow, and the completion
// line. Structure charts and data flow diagrams have their rules here, class and data models,
// task and object diagrams theirs in ModelVerify; a document of another kind gets the head and end lines only until its
// rules are built.
bool DoCommonVerifyDgm(TDDTextCom &command);

// The report head: a line end, "DIAGRAM VERIFICATION REPORT: ", the file name, the date and time,
// and a line of dashes.
void WriteVerifyHead(const TMultiDoc &document);

// The frame that every kind's rules run in: asks the range, then writes the BEGIN and END lines
// of each diagram around `rules` (called with the diagram's number while it is current),
// descending through the `childType` shapes that explode with `childExplosion`. False when the
// range is cancelled.
bool WalkVerifyDiagrams(TMultiDoc &document, const std::function<void(std::int16_t)> &rules, std::int16_t childType,
                        std::int16_t childExplosion);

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
