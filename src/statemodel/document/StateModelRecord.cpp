/*
 * Packs a StateModelRec into its byte form, unpacks it again and finds verification switches by
 * name. The two conversions spell out the same layout separately, so a change to one must be
 * mirrored in the other: words in bytes 0 to 27, one byte per switch from 28, single flags at 52
 * and 53. Verify and the name list share their indexes, which ties the order of the names to the
 * stored bytes.
 */
#include "statemodel/document/StateModelRecord.h"

#include <algorithm>

namespace {

void putWord(std::uint8_t *b, int at, std::int16_t value)
{
    // The high byte goes first on any machine: 250 is 0x00FA and is stored as 0, then 250.
    b[at] = std::uint8_t(std::uint16_t(value) >> 8);
    b[at + 1] = std::uint8_t(value);
}

std::int16_t wordAt(const std::uint8_t *b, int at)
{
    // The narrowing restores the sign: bytes 255 and 255 join to 65535 and come back as -1.
    return std::int16_t((b[at] << 8) | b[at + 1]);
}

} // namespace

StateModelRecordBytes StateModelRecordToBytes(const StateModelRec &r)
{
    StateModelRecordBytes b{};
    const std::int16_t words[] = {
        r.StateHeight,           r.StateWidth,          r.SubdiagramHeight,   r.SubdiagramWidth,
        r.CurrentTableID,        r.NumberOfTables,      r.ReservedA,          r.ReservedB,
        r.TableContentsWidth,    r.ShowDiagramTable,    r.TableRectangle.Top, r.TableRectangle.Left,
        r.TableRectangle.Bottom, r.TableRectangle.Right};
    // Fourteen words of two bytes fill 0 to 27, which is why the switches start at 28.
    for (int i = 0; i < 14; ++i)
        putWord(b.data(), i * 2, words[i]);
    for (int i = 0; i < kStateModelVerifySwitches; ++i)
        b[std::size_t(28 + i)] = r.Verify[std::size_t(i)] ? 1 : 0;
    b[52] = r.TableVerifyToDisk ? 1 : 0;
    b[53] = r.ErrUnnamedObject ? 1 : 0;
    return b;
}

// The caller must supply at least 54 bytes, as no length is passed. Any nonzero flag byte reads as
// true, so a 7 would be written back as 1.
StateModelRec StateModelRecordFromBytes(const std::uint8_t *b)
{
    StateModelRec r;
    r.StateHeight = wordAt(b, 0);
    r.StateWidth = wordAt(b, 2);
    r.SubdiagramHeight = wordAt(b, 4);
    r.SubdiagramWidth = wordAt(b, 6);
    r.CurrentTableID = wordAt(b, 8);
    r.NumberOfTables = wordAt(b, 10);
    r.ReservedA = wordAt(b, 12);
    r.ReservedB = wordAt(b, 14);
    r.TableContentsWidth = wordAt(b, 16);
    r.ShowDiagramTable = wordAt(b, 18);
    r.TableRectangle.Top = wordAt(b, 20);
    r.TableRectangle.Left = wordAt(b, 22);
    r.TableRectangle.Bottom = wordAt(b, 24);
    r.TableRectangle.Right = wordAt(b, 26);
    for (int i = 0; i < kStateModelVerifySwitches; ++i)
        r.Verify[std::size_t(i)] = b[28 + i] != 0;
    r.TableVerifyToDisk = b[52] != 0;
    r.ErrUnnamedObject = b[53] != 0;
    return r;
}

const std::array<std::string_view, kStateModelVerifySwitches> &StateModelVerifySwitchNames()
{
    static const std::array<std::string_view, kStateModelVerifySwitches> names{
        "ErrUnnamedState",
        "ErrUnnamedEvent",
        "ErrUnnamedAction",
        "ErrSubdiagramWithoutTransition",
        "ErrDuplicateStateName",
        "ErrUnnamedSubdiagram",
        "ErrUnattachedTransition",
        "ErrStateWithoutTransition",
        "ErrUnnamedTermination",
        "ErrMismatchingObjectType",
        "ErrMissingReference",
        "ErrMissingEntry",
        "ErrInvalidObjectReference",
        "ErrPathWithoutExplosion",
        "ErrUnmatchedFlowsInputs",
        "ErrUnmatchedOutputsFlows",
        "ErrProcessShapeNames",
        "ErrFlowsEvents",
        "ErrActionsFlows",
        "ErrUnnamedDDEntry",
        "ErrEmptyCell",
        "ErrInvalidRequirementReference",
        "ErrUnallocatedTarget",
        "ErrUnnamedPath",
    };
    return names;
}

int StateModelVerifySwitchIndex(std::string_view name)
{
    // The match is exact, case included. "ErrUnnamedEvent" gives 1, whose flag is byte 29.
    const auto &names = StateModelVerifySwitchNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : int(found - names.begin());
}

std::int16_t RepairedTableContentsWidth(std::int16_t width)
{
    // Both limits are kept as they are: 50 stays 50, while 49 and 401 become 200.
    return width < 50 || width > 400 ? std::int16_t(200) : width;
}
