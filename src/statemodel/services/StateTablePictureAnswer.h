#pragma once

#include <QImage>

#include <cstdint>
#include <string>

class TMultiDoc;

// The picture of a state table for reports: the whole table with the report's picture margin,
// whichever table the window shows, and the table's title. A null image for a document that is
// no state model or a slot that holds no table.
QImage StateTableReportPicture(TMultiDoc &document, std::int16_t table, std::string &title);
