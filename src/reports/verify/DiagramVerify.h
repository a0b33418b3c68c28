#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDDTextCom;
class TDgmShape;
class TMultiDoc;

// Diagram verification (Report > Verify > Diagram...): the report head, the range walk with one
// block per diagram, the findings the document's verify switches allow, and the completion
// line. The rules are the kind's own, registered for its file type (RegisterDiagramVerifier, from
// the kind's file in reports/kinds); a document of a kind with none gets the head and end lines
// and a message that its verification is not available.
bool DoCommonVerifyDgm(TDDTextCom &command);

// A kind's verify switches by message number: a finding whose message has a switch is written
// only while the switch is on (a message without one always reports).
using VerifySwitches = std::map<MessageNumber, bool>;

// One finding line ("   ", the message, the name) when its switch allows it.
void WriteSwitchedFinding(const VerifySwitches &switches, MessageNumber message, const std::string &name);

// A finding that names a flow by its displayed text, which may be longer than a report line.
void WriteSwitchedFlowFinding(const VerifySwitches &switches, MessageNumber message, const std::string &flowText);

// The shapes of the document's diagram, or null when it has no such diagram.
const std::vector<std::unique_ptr<TDgmShape>> *VerifiedDiagramShapes(const TMultiDoc &document, std::int16_t diagram);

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
