#pragma once

#include "app/core/TCommand.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCell;
class TCellsView;
class TSTDDoc;

// The commands the state table window posts for the cells of the current table: they act on the
// places selected in the window's grid.

// Where the last Find Cell hit was, for Find Same to go on after it: -1 for none, else
// (slot - 1) * 62,500 + (row - 1) * 250 + (column - 1). Lives for the whole run.
extern std::int32_t LastFoundCellPosition;

// The position value of a place of a table slot, ordered as Find Cell walks them.
std::int32_t CellSearchPosition(std::int16_t slot, std::int32_t row, std::int32_t column);

// The smallest rectangle of places holding the grid's selection (Left > Right when none).
SRect GridSelectionRect(const TSTDDoc &document);

// Find Cell (406: asks for the text first) and Find Same (401): the next cell after the last hit,
// over the used tables in slot order, whose entry name (or displayed name, by GotoType) matches
// the find text. Not undoable.
class TTableGotoCommand : public TCommand {
public:
    TTableGotoCommand(CommandNumber number, TCellsView &view);
    void Doit() override;
    // The search itself; true when a cell was found (it is then current and selected).
    bool FindNextCell();

private:
    bool matchCell(const TCell &cell) const;

    TCellsView &fCellsView;
    TSTDDoc &fDocument;
};

// Colours the text of the selected cells (123-130); undoable.
class TRecolorCellCmd : public TCommand {
public:
    TRecolorCellCmd(SystemColor colour, TCellsView &view);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    bool WorksOn(const TDocument *document) const override;

private:
    TSTDDoc &fDocument;
    SystemColor fColor;
};

// Cut (103), Copy (104) and Delete (106) of the selected cells. Cut and Delete mark the cells
// deleted; the marks go on Undo and the cells go for good when the command commits.
class TCellEditCommand : public TCommand {
public:
    TCellEditCommand(CommandNumber number, TCellsView &view);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    void Commit() override;
    bool WorksOn(const TDocument *document) const override;

    // Puts copies of the selected cells on the application's clipboard as "CELL".
    static void CopyCellsToClipboard(TSTDDoc &document);

private:
    void markSelected(bool deleted);

    TSTDDoc &fDocument;
};

// Paste (105) of the cells on the application's clipboard over the selected places, in reading
// order, starting again after the last clipboard cell; undoable.
class TCellPasteCmd : public TCommand {
public:
    explicit TCellPasteCmd(TCellsView &view);
    ~TCellPasteCmd() override;
    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    bool WorksOn(const TDocument *document) const override;

private:
    void afterChange();

    TSTDDoc &fDocument;
    // What each pasted-over place held before (names and colour), at its place.
    std::vector<std::unique_ptr<TCell>> fSaved;
};

// The document behind the application's clipboard when it holds cells; null otherwise.
TSTDDoc *CellClipboardDocument();
