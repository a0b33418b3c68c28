#pragma once

#include <cstdint>
#include <string>

class TMultiDoc;
struct TitleBlockRec;

// Replaces the fields of a title block text: "%%" followed by a keyword (letters and double
// quotes, any case): DATE, TIME, USER, ORGANIZATION, FILEPATH, FILENAME, REVISION, DIAGRAMTITLE,
// DIAGRAMNUMBER, DOCUMENTMETHOD, PAGENUMBER, PAGEPOSITION and FIELD"name" (the diagram parameter
// of that name). `diagram` is the diagram the block is drawn for, 0 for none: the diagram texts
// and parameters then show their placeholders and sample values. An unknown keyword disappears.
//
// The replacement always ends: each value is put in once and the search goes on after it, so a
// value that holds a field (a title or user name holding "%%USER") keeps that text as it is.
void ExpandTitleBlockFields(const TMultiDoc &document, const TitleBlockRec &record, std::string &text,
                            std::int16_t diagram);

// The text a cell shows before its fields are expanded: the cell's text (field type 0) or the
// diagram parameter it names (field type 1), with the parameter's label. Empty for anything else.
std::string TitleBlockCellText(const TMultiDoc &document, const TitleBlockRec &record, std::int16_t fieldType,
                               std::int16_t field, const std::string &cellText, std::int16_t diagram);
