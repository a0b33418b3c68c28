#pragma once

#include <string>

class TDDTextCom;

// Report > Verify > Table... of a state model (528): every place of the table that should hold a
// cell is checked, by column and within a column by row: a place that stands for a dictionary
// entry needs a cell with an entry name, any other place a cell with text. The first row is a
// heading row except in state transition matrices.
bool DoSTDVerifyTable(TDDTextCom &command);

// A place as a spreadsheet names it: the column's letters ("A" for 1, "AA" for 27), then the row.
std::string CellPositionName(int row, int column);
