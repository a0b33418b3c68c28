/*
 * Supplies the report with names, positions and titles found by number, and turns binary data into
 * hex text. The lookups go through the current document and answer with an empty string or a zero
 * point when nothing is found, so a report line can use the result without a test of its own.
 */
#include "shapes/storage/ShapeReport.h"

#include <algorithm>

#include "runtime/records/ObjOperationList.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"

namespace {

// Must stay even, since each byte takes two digits and the bytes per line are half of this.
constexpr std::size_t kHexDigitsPerLine = 200;
constexpr std::int16_t kMaxDiagramNumber = 1000;

} // namespace

std::string ShapeNameByID(std::int16_t id)
{
    const TDgmShape *shape = CurrentShapeByID(id);
    if (!shape)
        return {};
    std::string name = shape->EntryName();
    return name.empty() ? shape->DisplayName() : name;
}

std::string ShapePositionText(std::int16_t id)
{
    const TDgmShape *shape = CurrentShapeByID(id);
    return PointValueText(shape ? shape->fPos : SPoint{});
}

std::string ObjectOperationNameByID(std::int16_t shapeID, std::int16_t operationID)
{
    if (shapeID == 0 || operationID == 0)
        return {};
    const TDgmShape *shape = CurrentShapeByID(shapeID);
    // A missing shape and a shape without an operation list both end as null here, so one test
    // below covers them.
    const TypedBlock *operations = shape ? shape->OperationList() : nullptr;
    ObjOperationRec op;
    if (!operations || !FindOperationByID(*operations, operationID, op))
        return {};
    return op.Name;
}

std::string DiagramTitleByNumber(std::int16_t number)
{
    ShapeDocumentApi *document = CurrentShapeDocument();
    if (!document || number < 1 || number > kMaxDiagramNumber)
        return {};
    return document->DiagramTitle(number);
}

void WriteHexDataToReport(const void *data, std::int64_t length)
{
    if (!data || length <= 0)
        return;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string head("...");
    head += ImportTermText(kwHexData);
    head += LineSeparator;
    ReportAppend(head);
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    // Each line: "$", at most 200 digits (100 bytes), the line end.
    const std::int64_t bytesPerLine = std::int64_t(kHexDigitsPerLine / 2);
    std::string line;
    // 250 bytes give lines of 100, 100 and 50 bytes; the minimum keeps the last line inside the
    // data.
    for (std::int64_t start = 0; start < length; start += bytesPerLine) {
        const std::int64_t end = std::min(length, start + bytesPerLine);
        line.clear();
        line.push_back('$');
        for (std::int64_t i = start; i < end; ++i) {
            // High half first, so the byte 0x3F becomes "3F".
            line.push_back(kDigits[bytes[i] >> 4]);
            line.push_back(kDigits[bytes[i] & 0x0F]);
        }
        line += LineSeparator;
        ReportAppend(line);
    }
}
