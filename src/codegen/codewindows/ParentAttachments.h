#pragma once

#include <cstdint>
#include <string>

class TDgmShape;
class TMultiDoc;

// The direction of a line attached to a process, from the heads at its two ends (1 none, 2 or 3 a
// head): "in" when the only head points at the process, "out" when it points away, "in/out" with
// heads at both ends, "" with none.
std::string AttachmentDirection(std::int16_t head1, std::int16_t head2, std::int16_t node1ID, std::int16_t node2ID,
                                std::int16_t processID);

// Parent Attachments of a specification window for the selected object: a process lists its
// attached lines, one "name : data|control direction" line each (lines end in CR); any other
// object gives its dictionary entry's detail fields.
std::string ParentAttachmentsText(const TMultiDoc &document, const TDgmShape &shape);
