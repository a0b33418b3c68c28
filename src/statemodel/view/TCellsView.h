#pragma once

#include "app/core/TView.h"
#include "runtime/records/QvTypes.h"
#include "statemodel/view/TableCellDrawing.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
namespace platform {
class Printer;
}
class TSTDDoc;
struct MergedPrintJob;

// Create Table and Duplicate Table: the state table window's buttons and pop-up menu, answered by
// the view.
inline constexpr CommandNumber kCreateTableCommand = 351;
inline constexpr CommandNumber kDuplicateTableCommand = 365;

// One printed page of a state table: its cell places, the scale the table is drawn at and the
// footer line.
struct TablePrintPage {
    SRect cells;
    std::int32_t scaleNum = 1;
    std::int32_t scaleDen = 1;
    std::string footer;
};

// The view behind the state table window: it draws and prints the current table and carries out
// the table window's commands on the cells.
class TCellsView : public TView {
public:
    explicit TCellsView(TSTDDoc &document);

    // Draws the cell places of `cells` (within the table's extent) from `origin`, each place
    // scaled by scaleNum / scaleDen and framed.
    void DrawCells(Canvas &canvas, const SRect &cells, QPoint origin, std::int32_t scaleNum, std::int32_t scaleDen,
                   const CellDrawingStyle &style);
    // The picture of the cell places at 100 % (the table pictures of reports and the clipboard).
    QImage CreateTableImage(const SRect &cells, bool colour = true);
    // The picture of a whole table of the document (any used slot, current or not) with `margin`
    // white pixels on every side, as reports show it; the table window is not touched. A null
    // image for an unused slot.
    QImage TablePicture(std::int16_t table, int margin, bool colour = true);
    // The pages the current table prints on, for a page of that size in device pixels at that
    // resolution (dots per inch).
    std::vector<TablePrintPage> PlanPrintPages(std::int32_t pageWidth, std::int32_t pageHeight,
                                               std::int32_t resolution) const;
    // Prints the current table (with the print dialog when asked; into the merged job when given).
    // False when nothing was printed.
    bool DoPrint(bool prompt, MergedPrintJob *merged);
    // Prints on a printer the caller has set up (tests print to a PDF file this way).
    bool PrintOn(platform::Printer &printer, MergedPrintJob *merged);

    // The whole table on the drawing target (the clipboard's picture of copied cells).
    void Draw() override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    // True, after the read-only message, for a command that would change a protected document's
    // tables (cut, delete, paste and colour of cells, namespaces, creating, duplicating and
    // deleting tables).
    bool RefusedInProtectedDocument(CommandNumber number) const;
    // Create Table (351): a new table with headings and its "Table Parameters"; the table that
    // was last in the list becomes current again when the dialog is not closed with OK.
    void DoCreateTable();
    // Delete Table (362): after the question, the table last in slot order (other than this one)
    // becomes current and the current one goes.
    void DoDeleteTable();
    bool IsObjectCmdEnabled(CommandNumber number);
    // The table window's dictionary pick button: the current cell names an entry and a dictionary
    // lists the document.
    bool DictionaryPickOffered() const;

    // The namespace applied to every existing cell with an entry name among the selected places.
    void ApplyNamespaceToSelection(const std::string &nameSpace);
    void DoApplyNamespace();
    // The names of the selected places that name entries; a single blank for the table itself.
    std::vector<std::string> SelectedCellEntryNames() const;
    // The prefix of the reference lines the table's cells get in requirements.
    std::string RequirementReferencePrefix() const;
    void DoAllocateRqt(CommandNumber number);
    // Show Entry (864): opens or creates the entry of the current cell. LastError 55 when the cell
    // is missing or its name empty.
    void DoDefine();
    // Code (887), Specification (889), Test (904), HTML (894) and Notes (903) of the current cell's
    // entry. LastError: 2526 when the cell or its entry is missing, 55 when the entry name is
    // empty, 0 when the file was opened.
    void DoEntryFile(CommandNumber number);
    // Details (886) is offered for the current cell's entry when a custom detail template fits it
    // or its kind has a detail dialog of its own. LastError 55 when the cell is missing.
    bool CanDoDetail();
    void DoDetail();
    // Remove References (910): "Remove Requirement Reference" for this document's current table
    // in the current requirement document.
    void DoRemoveRqtReference();

    TSTDDoc &fStdDoc;
};

// The namespace applied to one cell entry name ("<< No Namespace >>" strips it); a "DD:" prefix stays
// in front.
std::string CellNameInNamespace(const std::string &entryName, const std::string &nameSpace);
