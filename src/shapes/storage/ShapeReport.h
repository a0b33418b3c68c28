#pragma once

#include <cstdint>
#include <string>

// Report helpers of the shapes' Document operations. They look shapes up in the current
// document's table of shapes by ID (ShapeDocumentApi.h), which the diagram report sets before it
// writes.

// The entry name of the shape with that ID, or its displayed name when the entry name is empty;
// empty for ID 0 or an unknown ID.
std::string ShapeNameByID(std::int16_t id);
// "X,Y" of that shape's position; "0,0" for ID 0 or an unknown ID.
std::string ShapePositionText(std::int16_t id);
// The name of the operation with that operation ID in the object shape with that shape ID; empty
// when either ID is 0 or there is no such operation.
std::string ObjectOperationNameByID(std::int16_t shapeID, std::int16_t operationID);
// The title of diagram n from the report's table of titles; empty outside 1 to 1000.
std::string DiagramTitleByNumber(std::int16_t number);

// A binary block in the report: a line "..." + "HexData", then the bytes as upper-case hex digit
// pairs on lines that each begin with "$" and hold at most 200 digits; nothing for no data.
void WriteHexDataToReport(const void *data, std::int64_t length);
