/*
 * Turns a selected shape into the text pasted by the parent attachments command. A process yields
 * one CR-ended line for each attached line shape, its direction worked out from the heads and node
 * IDs of that line; a shape of another type is described by its entry in the current dictionary.
 */
#include "codegen/codewindows/ParentAttachments.h"

#include "diagram/model/TMultiDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/IDList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

namespace {

bool isHead(std::int16_t code)
{
    return code == 2 || code == 3;
}

} // namespace

std::string AttachmentDirection(std::int16_t head1, std::int16_t head2, std::int16_t node1ID, std::int16_t node2ID,
                                std::int16_t processID)
{
    if (isHead(head1) && isHead(head2))
        return "in/out";
    // One end at most has a head from here on. With head1 = 2, head2 = 1 and node1ID = 7, process
    // 7 gets "in" and process 9 gets "out".
    if (isHead(head1))
        return node1ID == processID ? "in" : "out";
    if (isHead(head2))
        return node2ID == processID ? "in" : "out";
    return {};
}

std::string ParentAttachmentsText(const TMultiDoc &document, const TDgmShape &shape)
{
    if (shape.TypeCode() != kProcessType) {
        TDataDoc *dictionary = CurrentDictionary();
        return dictionary ? dictionary->EntryDetailsText(shape.EntryName()) : std::string();
    }
    const auto *process = dynamic_cast<const TNode *>(&shape);
    if (!process)
        return {};
    std::string text;
    // The walk of an ID list starts at its first item, position 1.
    std::int16_t position = 1;
    std::int16_t id = 0;
    while (NextIDlstItem(position, process->fLinelst, id)) {
        const auto *line = dynamic_cast<const TLine *>(document.ShapeByID(id));
        // An ID that does not resolve to a TLine adds no text, and the walk goes on.
        if (!line)
            continue;
        text += line->EntryName() + " : " + (line->fDataControl ? "control" : "data") + " "
                + AttachmentDirection(line->fNode1Head, line->fNode2Head, line->fNode1ID, line->fNode2ID,
                                      process->fIdentifier)
                + "\r";
    }
    return text;
}
