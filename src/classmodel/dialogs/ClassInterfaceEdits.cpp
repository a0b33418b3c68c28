#include "classmodel/dialogs/ClassInterfaceEdits.h"

#include "classmodel/dialogs/ERDAttrValues.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Geometry.h"
#include "shapes/lines/TLine.h"

#include <algorithm>

namespace {

constexpr std::size_t kInterfaceNameLength = 200;
constexpr std::size_t kPortLength = 200;

std::int16_t clamp16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

bool listed(const DetachList &list, std::int16_t lineID, bool atStart)
{
    for (std::int16_t i = 0; i < list.Count(); ++i)
        if (list.At(i).LineID == lineID && list.At(i).AtStart == atStart)
            return true;
    return false;
}

} // namespace

SRect NewLollipopRect(const SRect &e, std::int16_t n)
{
    const long width = long(e.Right) - e.Left;
    const long cx = (long(e.Left) + e.Right) / 2 - width / 2 - 40;
    const long step = long(n / 2) * 18 + 18;
    const long cy = (long(e.Top) + e.Bottom) / 2 + (n % 2 == 1 ? step : -step);
    return SRect{clamp16(cx - 6), clamp16(cy - 6), clamp16(cx + 6), clamp16(cy + 6)};
}

bool AppendInterface(InterfaceRec &record, const std::string &name, const SRect &classExtent)
{
    if (record.NumInterface >= kMaxInterfaces) {
        CustomMessage = "The interface cannot be added: a class holds at most 100 interfaces.";
        LastError = kCustomMessage;
        return false;
    }
    const std::int16_t n = static_cast<std::int16_t>(std::max<std::int16_t>(record.NumInterface, 0) + 1);
    record.NumInterface = n;
    InterfaceItem &item = record.Items[static_cast<std::size_t>(n - 1)];
    item.Name = name.substr(0, std::min(name.size(), kInterfaceNameLength));
    item.Side = 4;
    item.Rect = NewLollipopRect(classExtent, n);
    return true;
}

void RemoveInterface(InterfaceRec &record, std::int16_t index)
{
    const std::int16_t count = std::clamp<std::int16_t>(record.NumInterface, 0, kMaxInterfaces);
    if (index < 0 || index >= count)
        return;
    for (std::int16_t i = index; i + 1 < count; ++i)
        record.Items[static_cast<std::size_t>(i)] = record.Items[static_cast<std::size_t>(i + 1)];
    record.Items[static_cast<std::size_t>(count - 1)] = InterfaceItem{};
    record.NumInterface = static_cast<std::int16_t>(count - 1);
}

bool CollectLollipopLineEnds(TMultiDoc &document, const TDgmShape &owner, const SRect &circle, DetachList &list)
{
    bool allTaken = true;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        const auto *line = dynamic_cast<const TLine *>(shape);
        if (!line || line->CountPoints() == 0)
            continue;
        if (line->fNode1ID == owner.fIdentifier && PointInRect(circle, line->PrntNodePos())
            && !listed(list, line->fIdentifier, true))
            allTaken = list.Add(DetachItem{line->fIdentifier, true, line->PrntNodePos()}) && allTaken;
        if (line->fNode2ID == owner.fIdentifier && PointInRect(circle, line->ChldNodePos())
            && !listed(list, line->fIdentifier, false))
            allTaken = list.Add(DetachItem{line->fIdentifier, false, line->ChldNodePos()}) && allTaken;
    }
    return allTaken;
}

const std::array<const char *, kPortPositionCount> &PortPositionWords()
{
    static const std::array<const char *, kPortPositionCount> words = {"TopLeft",    "TopMiddle",    "TopRight",
                                                                       "BottomLeft", "BottomMiddle", "BottomRight",
                                                                       "LeftTop",    "LeftMiddle",   "LeftBottom",
                                                                       "RightTop",   "RightMiddle",  "RightBottom"};
    return words;
}

const std::array<const char *, kPortPositionCount> &PortPositionCaptions()
{
    static const std::array<const char *, kPortPositionCount> captions = {
        "Top Left", "Top Middle",  "Top Right",   "Bottom Left", "Bottom Middle", "Bottom Right",
        "Left Top", "Left Middle", "Left Bottom", "Right Top",   "Right Middle",  "Right Bottom"};
    return captions;
}

int PortPositionIndex(const std::string &word)
{
    const auto &words = PortPositionWords();
    for (int i = 0; i < kPortPositionCount; ++i)
        if (word == words[static_cast<std::size_t>(i)])
            return i;
    return 0;
}

bool PortOnVerticalSide(int position)
{
    return position >= 6;
}

std::string MakePortString(const std::string &name, int position, bool firstSide)
{
    const int p = std::clamp(position, 0, kPortPositionCount - 1);
    std::string text = name.substr(0, std::min(name.size(), kPortLength));
    text += "|";
    text += PortPositionWords()[static_cast<std::size_t>(p)];
    text += firstSide ? "|Left" : "|Right";
    return text.substr(0, std::min(text.size(), kPortLength));
}

PortFields ReadPortString(const std::string &port)
{
    PortFields fields;
    fields.Name = GetDelimitedField(port, "|", 1);
    fields.Position = PortPositionIndex(GetDelimitedField(port, "|", 2));
    fields.FirstSide = GetDelimitedField(port, "|", 3) == "Left";
    return fields;
}
