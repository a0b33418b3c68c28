#pragma once

#include "diagram/model/KindFileTrailer.h"
#include "diagram/model/KindStateSnapshot.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "statemodel/document/STDDiagramApi.h"
#include "statemodel/document/STDEditRules.h"
#include "statemodel/document/StateModelRecord.h"
#include "statemodel/tables/StateTableRec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StateTableWindowLink;
class TCellsView;

// Document kind numbers of the factory: the state model and its two clipboard copies (shapes,
// and table cells).
constexpr std::int16_t kStateModelKind = 16;
constexpr std::int16_t kStateModelShapeClipboardKind = 1020;
constexpr std::int16_t kStateModelCellClipboardKind = 1040;

// The state model document ("MSTD", ".STD"): levelled state diagrams in fourteen methods through
// TMultiDoc, its own record (StateModelRec), the SimulationData block and up to 1000 state tables
// of cells. Tables are numbered 1..1000; "the current table" is CurrentTableID.
class TSTDDoc : public TMultiDoc, public StateTableNames, public KindFileTrailer, public KindSnapshotSource {
public:
    TSTDDoc();
    ~TSTDDoc() override;

    // The initialiser (ISTDDoc): kinds 1020 and 1040 make a clipboard copy.
    void ISTDDoc(std::int16_t kind);
    bool IsClipboardCopy() const { return fForClipboard; }

    // Files -------------------------------------------------------------------------------------------
    void DoWrite() override;
    void DoRead() override;
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    void ReadKindTrailer(BinaryStream &file) override;
    void WriteKindTrailer(BinaryStream &file) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    // Written to a file, each table is a placeholder (its value the table's slot) made by
    // MakeKindElementXML as it is written: a model of a thousand tables holds one table's tree.
    void WriteKindGroupsToXML(TXMLNode &group, bool madeOnWrite) override;
    void MakeKindElementXML(const TXMLNode &placeholder, TXMLNode &element) override;
    bool ReadKindGroupFromXML(const TXMLNode &group) override;
    void AllocateTables() override;
    // A copy of every table, for an import to take back.
    std::unique_ptr<KindStateSnapshot> TakeKindSnapshot() override;

    DiagramDocumentApi *DiagramApi() override { return &fStdApi; }
    DiagramEditRules *EditRules() override { return &fStdRules; }

    // Menus -------------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    // Whether the document would carry the command out now.
    bool StateCommandEnabled(CommandNumber number);
    // A transition drawn point by point asks for its properties once it ends, when the document
    // prompts for them (TransitionPrompt.cpp).
    void FinishLineDrawing() override;
    // Copy and Delete of a transfer name the ends of transitions they leave behind; Delete takes
    // the selection away through a Cut/Copy in delete mode.
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // State tables (StateTables.cpp) --------------------------------------------------------------------
    StateTableNames *StateTables() override { return this; }
    ReferenceVerifySwitches ReferenceSwitches() const override;
    std::int16_t StateTableCount() const override { return Rec.NumberOfTables; }
    bool StateTableUsed(std::int16_t table) const override;
    std::string StateTableName(std::int16_t table) const override;
    std::string StateTableKindText(std::int16_t table) const override;
    std::vector<TableCellFacts> StateTableCells(std::int16_t table) const override;
    void ListStateTable(std::int16_t table) override;
    std::int16_t CurrentStateTable() const override { return Rec.CurrentTableID; }
    TableLayoutFacts StateTableLayout(std::int16_t table) const override;
    bool PlaceNamesEntry(std::int16_t table, std::int32_t row, std::int32_t column) const override;
    bool VerifyFindingEnabled(MessageNumber message) const override;
    bool *TableVerifyToDiskSetting() override { return &Rec.TableVerifyToDisk; }
    bool PrintStateTable(std::int16_t table, bool showDialog, MergedPrintJob *merged) override;

    // Makes a table the current one for a scope (the cell meanings and walks read the current
    // table) and puts the previous one back at its end; nothing of the window changes.
    class CurrentTableScope {
    public:
        CurrentTableScope(const TSTDDoc &document, std::int16_t table)
            : fDoc(const_cast<TSTDDoc &>(document)), fKept(document.Rec.CurrentTableID)
        {
            fDoc.Rec.CurrentTableID = table;
        }
        ~CurrentTableScope() { fDoc.Rec.CurrentTableID = fKept; }
        CurrentTableScope(const CurrentTableScope &) = delete;
        CurrentTableScope &operator=(const CurrentTableScope &) = delete;

    private:
        TSTDDoc &fDoc;
        std::int16_t fKept;
    };

    // Slot t (1..1000), or null.
    StateTableRec *Table(std::int32_t t);
    const StateTableRec *Table(std::int32_t t) const;
    StateTableRec &CurrentTable() { return fTables[std::size_t(Rec.CurrentTableID - 1)]; }
    const StateTableRec &CurrentTable() const { return fTables[std::size_t(Rec.CurrentTableID - 1)]; }

    void AllocateStateTables();
    static void ClearStateTableRec(StateTableRec &slot);
    // The lowest unused slot, now used; 0 with LastError 260 when all 1000 are used.
    std::int16_t AllocateStateTable();
    static void AllocateCellArray(StateTableRec &slot);
    // A new current table (headings when asked), spanning rows 1..10 and columns 1..5. 0 when none
    // could be allocated (LastError 260).
    std::int16_t NewStateTable(bool withHeadings);
    // Command 365: a copy of the current table titled with today's date and its slot number.
    std::int16_t DuplicateStateTable();
    // The title a duplicate gets: the title, a blank, the date as m/dd/yy with the separator, "#"
    // and the slot number.
    static std::string DuplicateTitle(const std::string &title, int year, int month, int day, char separator,
                                      std::int16_t slot);
    void SetStateTableLayout(std::int16_t layout);
    void WriteTableHeadings();
    static std::int16_t HeadingColumnCount(std::int16_t layout);
    // The corners are packed places (column low, row high) of the last column and row.
    void ResizeStateTable(std::uint32_t newCorner, std::uint32_t oldCorner);
    void DeleteStateTable(std::int16_t slot);
    void SelectStateTable(std::int16_t slot);
    void SaveGridSizes();
    void SizeTableGrid();
    void UpdateTableCaption();
    std::string GetTableTitle() const;
    // The highest used slot titled so, ignoring case; 0 when none.
    std::int16_t FindStateTable(const std::string &title) const;
    bool IsTableNameUnique(std::int16_t slot) const;
    bool NextUsedTable(std::int16_t &slot) const;
    std::int16_t CountStateTables() const;

    // Cells of the current table --------------------------------------------------------------------------
    bool TableCellExists(std::int32_t row, std::int32_t column) const;
    TCell *GetTableCell(std::int32_t row, std::int32_t column) const;
    TCell *GetOrMakeTableCell(std::int32_t row, std::int32_t column);
    // Stores the cell (taking it over) at that place of the current table; a cell that was there
    // is freed. Outside 1..250 the cell is refused (false).
    bool PutTableCell(std::unique_ptr<TCell> cell, std::int32_t row, std::int32_t column);
    void DeleteTableCell(std::int32_t row, std::int32_t column);
    void RemoveTableCell(std::int16_t slot, TCell *cell);
    void PurgeDeletedCells();
    void SelectTableCell(std::uint32_t position);
    void ShowCellNames(std::int32_t row, std::int32_t column);
    // Iterates the existing cells of the current table inside `rect` (cell places), row by row.
    bool EachCellInRect(std::int32_t &counter, SRect &rect, std::uint32_t &position) const;
    // The same walk over every place inside the grid's selection, cell or not.
    bool EachSelectedCellInRect(std::int32_t &counter, SRect &rect, std::uint32_t &position) const;
    static bool CellInRect(std::int32_t row, std::int32_t column, const SRect &rect);
    SRect ClipRectToTable(const SRect &rect) const;
    bool CellInGridSelection(std::int32_t row, std::int32_t column) const;
    // Marks the cell at the place not deleted (Undo of Cut and Delete).
    void UndeleteTableCell(std::int32_t row, std::int32_t column);

    // Grid defaults when the document has no table window.
    static constexpr std::int16_t kDefaultColumnWidth = 100;
    static constexpr std::int16_t kDefaultRowHeight = 16;

    StateModelRec Rec;
    std::string SimulationData; // CR line ends; empty: no block
    bool fReady = false;
    // The new shape whose properties were last asked for: a transition ended with a double click
    // is finished twice (by the sketch and by the end of line drawing) and is asked once.
    std::int16_t fPromptedNewShape = 0;
    StateTableWindowLink *fTableWindow = nullptr;
    std::unique_ptr<TCellsView> fCellsView;

    // The file version of the file being read (the table and cell readers branch on it).
    std::int16_t ReadingFileVersion() const { return fReadingVersion; }

private:
    void readTableRecord(BinaryStream &file, bool current);
    void writeTableRecord(BinaryStream &file);
    void repairCurrentCell(StateTableRec &slot);
    void readTableFromXML(const TXMLNode &table);
    // Fills `table` (named "Table" here) with the table in `slot`.
    void writeTableToXML(TXMLNode &table, std::int16_t slot);
    void freeCell(StateTableRec &slot, std::uint32_t key);

    std::vector<StateTableRec> fTables;
    std::int16_t fReadingVersion = 0;
    STDDiagramApi fStdApi{*this};
    STDEditRules fStdRules{*this};

    friend class StateTablesSnapshot;
};

inline TSTDDoc *AsSTDDoc(TDocument *document)
{
    return dynamic_cast<TSTDDoc *>(document);
}

// Whether the extra block (SimulationData) follows the record: a flag of the diagram header.
bool HasSimulationBlock(const DiagramDocHeader &header);
void SetSimulationBlockFlag(DiagramDocHeader &header, bool on);
