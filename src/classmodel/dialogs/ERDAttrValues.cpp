/*
 * Copies a connection's texts, line-end codes, style and text widths into the value record that a
 * dialog edits, and keeps the bounded list of line ends to detach. Reading the values finishes by
 * reading the widths, so one call fills both; the widths can also be refreshed alone. The list
 * refuses a bad request by setting CustomMessage and LastError and returning false, with its
 * contents unchanged.
 */
#include "classmodel/dialogs/ERDAttrValues.h"

#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "shapes/classes/TConnection.h"

#include <algorithm>

namespace {

constexpr std::size_t kKeptTextLength = 255;

} // namespace

std::string KeptText(const std::string &text)
{
    return text.size() > kKeptTextLength ? text.substr(0, kKeptTextLength) : text;
}

std::int16_t RectWidth(const SRect &r)
{
    // Widened to long before subtracting, then held to the 16-bit range: Left 30 with Right 10
    // gives 0, not -20, and a difference above 32767 gives 32767.
    return static_cast<std::int16_t>(std::clamp<long>(long(r.Right) - r.Left, 0, 32767));
}

void ReadConnectionWidths(const TConnection &c, ERDAttrValues &v)
{
    v.TextWidths = {RectWidth(c.fDisplayNameRect), RectWidth(c.fTerminationNameRect), RectWidth(c.fCardinality2Rect)};
    v.RoleWidths = {RectWidth(c.fRole1NameRect), RectWidth(c.fRole2NameRect), RectWidth(c.fRole1QualifierRect),
                    RectWidth(c.fRole2QualifierRect), RectWidth(c.fStereoTypeRect)};
}

void ReadConnectionValues(const TConnection &c, ERDAttrValues &v)
{
    v.EntryName = KeptText(c.EntryName());
    v.DisplayName = KeptText(c.DisplayName());
    v.TerminationName = KeptText(c.TerminationName());
    v.Cardinality2 = KeptText(c.SecondCardinality());
    v.Stereotype = KeptText(c.StereoTypeText());
    v.Node1Head = c.fNode1Head;
    v.Node2Head = c.fNode2Head;
    v.LineStyle = c.fStyle;
    v.Node1ExportControl = c.fNode1ExportControl;
    v.Node2ExportControl = c.fNode2ExportControl;
    v.Node1Property = c.fNode1Property;
    v.Node2Property = c.fNode2Property;
    v.RoleName = {KeptText(StrBlockText(c.fRole1Name)), KeptText(StrBlockText(c.fRole2Name))};
    v.RoleCardinality = {KeptText(StrBlockText(c.fRole1Cardinality)), KeptText(StrBlockText(c.fRole2Cardinality))};
    v.RoleConstraint = {KeptText(StrBlockText(c.fRole1Constraint)), KeptText(StrBlockText(c.fRole2Constraint))};
    v.RoleQualifier = {KeptText(StrBlockText(c.fRole1Qualifier)), KeptText(StrBlockText(c.fRole2Qualifier))};
    ReadConnectionWidths(c, v);
}

bool DetachList::Add(const DetachItem &item)
{
    // The count is also the index of the next free slot, so the check must come before the write.
    if (fCount >= kCapacity) {
        CustomMessage = "The line end cannot be detached: at most 99 line ends can be detached at once.";
        LastError = kCustomMessage;
        return false;
    }
    fItems[static_cast<std::size_t>(fCount)] = item;
    ++fCount;
    return true;
}

bool DetachList::RemoveAt(std::int16_t index)
{
    if (index < 0 || index >= fCount) {
        CustomMessage = "There is no such line end in the list of ends to detach.";
        LastError = kCustomMessage;
        return false;
    }
    // Moves the later items down one place, keeping their order: with 5 items and index 1, items 2
    // to 4 land on 1 to 3. Indexes above the removed one shift, so a caller that removes several
    // must allow for that.
    std::copy(fItems.begin() + index + 1, fItems.begin() + fCount, fItems.begin() + index);
    --fCount;
    return true;
}
