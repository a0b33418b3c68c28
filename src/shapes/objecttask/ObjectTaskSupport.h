#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class TLineWithTermination;

// What the object and task diagram shapes share: the method codes of object documents, and small
// drawing and layout helpers.

// Object diagram methods, as the object document copies its method into every shape's fMethod.
constexpr std::int16_t kObjStandardMethod = 9;
constexpr std::int16_t kObjSequenceMethod = 10;
constexpr std::int16_t kObjCommunicationMethod = 5;
constexpr std::int16_t kObjTimingMethod = 30;
// Other codes the object shapes test: Shlaer/Mellor, Fusion and UML drawings share their rules.
constexpr std::int16_t kObjShlaerMethod = 1;
constexpr std::int16_t kObjFusionMethod = 11;
constexpr std::int16_t kObjUMLMethod = 26;

// The largest side of a task or object node.
constexpr int kMaxNodeSide = 576;

namespace objecttask {

// The rectangle grown to take in `other`.
void AddRect(SRect &r, const SRect &other);
// A rectangle from 32-bit sides, clamped to 16 bits.
SRect RectLTRB(long left, long top, long right, long bottom);

// A text centred both ways in r; with `opaque` its text area is painted white first.
void CentredLineText(const std::string &text, const SRect &r, bool opaque);
// What task and object connections draw alike: the line, then, while it has points, in the shape's
// colour on a clear brush, the name (`drawName`), the termination name at a free end and what the
// kind adds after it (`drawAfter`). Both get whether the document paints line names on white.
using ConnectionLabelDrawer = std::function<void(bool opaque)>;
void DrawConnectionWithLabels(TLineWithTermination &line, const ConnectionLabelDrawer &drawName,
                              const ConnectionLabelDrawer &drawAfter = {});
// A closed figure with the current pen and brush.
void PolygonWithCurrentBrush(std::span<const SPoint> points);
// value × scale truncated toward zero, as the stored forms keep fractions; a product within
// single-precision error of a whole number counts as that number (0.29 × 100 is not 28).
std::int32_t TruncatedTimes(float value, double scale);
// A stored fraction (ten-thousandths) read back; a value that is no number reads as 0.
float FractionFromTenThousandths(std::int32_t stored);
// The object document's "AppendClassToInstance" (off without a current document).
bool AppendClassToInstance();

} // namespace objecttask
