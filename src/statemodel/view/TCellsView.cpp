/*
 * Draws the current state table of a document, plans and prints its pages, and carries out the
 * table window's menu commands. Screen, image and paper all go through DrawCells, which reads the
 * document's current table, so code that shows another table makes it current for a while and then
 * puts the old one back. DoSetupMenus enables the commands, and DoMenuCommand first asks
 * RefusedInProtectedDocument, then runs them; cut, paste, colouring and find are posted as command
 * objects. The entry commands work on the cell at EditRow and EditColumn and leave failures in the
 * global LastError, which DoMenuCommand shows and clears.
 */
#include "statemodel/view/TCellsView.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/NotAvailable.h"
#include "codegen/codewindows/RequirementDialogs.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/view/CellCommands.h"
#include "statemodel/document/CellMeaning.h"
#include "requirements/document/TRqtDoc.h"
#include "statemodel/view/StateTableManager.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/dialogs/TTableParameters.h"
#include "statemodel/view/TableContentsToggle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QPagedPaintDevice>

#include <algorithm>

namespace {

// Left in LastError by the entry commands when the current cell does not exist in the table.
constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kCellsViewReadOnly = 16; // "READONLY DOCUMENT"
// The choice that stands for no namespace; CellNameInNamespace compares against this exact text
// and then adds no prefix.
constexpr const char *kNoNamespace = "<< No Namespace >>";

constexpr MessageNumber kEntryNotFound = 2526;
constexpr MessageNumber kAskDeleteTable = 2745;
constexpr CommandNumber kRemoveReferences = 910;
constexpr CommandNumber kTableManager = 2632;
constexpr CommandNumber kAttachmentKnobs = 706;
// Image File From Diagram: JPEG, BMP, GIF, EMF and WMF. The document writes them, as it does for
// Show Requirements (888), from whichever of its windows is active.
constexpr CommandNumber kPictureExports[] = {1013, 1014, 1016, 1017, 1018};
// The entry kinds whose details have a dialog of their own besides the custom templates.
constexpr std::int16_t kDetailKinds[] = {2, 13, 30, 33, 103, 105};

// The colours of the Colour menu (123 Green .. 129 Black) as system colour values.
SystemColor menuColour(CommandNumber number)
{
    // Indexed by number - 123, so only 123 to 129 may be passed: 126 takes the fourth colour,
    // 0x0000FF. DoMenuCommand calls it from just those cases.
    constexpr SystemColor colours[] = {0x00FF00, 0x00FFFF, 0xC0C0C0, 0x0000FF, 0xFF00FF, 0xFF0000, 0x000000};
    return colours[number - 123];
}

void post(std::unique_ptr<TCommand> command)
{
    // With an application the command is handed over and completed at once at the last mouse
    // point. Without one it is done and committed here, and it is destroyed on return, so nothing
    // remains to undo.
    if (App) {
        App->PostCommand(std::move(command));
        App->CompleteCommand(LastMousePoint);
    } else {
        command->Doit();
        command->Commit();
    }
}

bool systemClipboardHoldsText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    // A clipboard that carries an image beside its text does not count as text, so Paste then goes
    // to the cells and not to the name field.
    return data && data->hasText() && !data->hasImage();
}

// The entry file each command opens.
bool entryFileKindOf(CommandNumber number, EntryFileKind &kind)
{
    // For a number outside these five, kind keeps the caller's value and the result is false, so
    // the caller must test the result before it uses kind.
    switch (number) {
    case 887:
        kind = EntryFileKind::Code;
        return true;
    case 889:
        kind = EntryFileKind::Specification;
        return true;
    case 904:
        kind = EntryFileKind::Test;
        return true;
    case 894:
        kind = EntryFileKind::HTML;
        return true;
    case 903:
        kind = EntryFileKind::Notes;
        return true;
    default:
        return false;
    }
}

// Named for this file: std::quoted, which argument-dependent lookup finds for a string, would take a
// non-const one.
std::string cellsQuoted(const std::string &text)
{
    return QuoteShortString(text);
}

class TableCanvas : public Canvas {
public:
    using Canvas::Canvas;
    // Starts the painter ahead of the first drawing call, so that PrintOn can tell whether the
    // printer can be drawn on before it lays out a page.
    bool Begin() { return beginPainter() != nullptr; }
};

} // namespace

std::string CellNameInNamespace(const std::string &entryName, const std::string &nameSpace)
{
    // The DD prefix is taken off first and remembered, so that the second strip removes the old
    // namespace and not DD itself. With "New" chosen, "DD:Old:Door" becomes "DD:New:Door" and
    // "Door" becomes "New:Door"; with the no-namespace choice the first becomes "DD:Door".
    std::string name = entryName;
    bool dd = false;
    if (NamespacePrefix(name) == "DD") {
        name = StripNamespacePrefix(name);
        dd = true;
    }
    name = StripNamespacePrefix(name);
    if (nameSpace != kNoNamespace)
        name = nameSpace + ":" + name;
    if (dd)
        name = "DD:" + name;
    // The cut comes last, after the prefixes are on, so a long namespace shortens the end of the
    // name and never the prefixes' place in front.
    return name.substr(0, kCellTextLength);
}

TCellsView::TCellsView(TSTDDoc &document) : TView(&document, nullptr), fStdDoc(document) {}

void TCellsView::DrawCells(Canvas &canvas, const SRect &cells, QPoint origin, std::int32_t scaleNum,
                           std::int32_t scaleDen, const CellDrawingStyle &style)
{
    const StateTableRec &table = fStdDoc.CurrentTable();
    // Keeps the divisions below from dividing by zero.
    const std::int32_t den = std::max<std::int32_t>(scaleDen, 1);
    const CellDrawingStyle &scaled = style;
    std::int32_t x = origin.x();
    for (std::int32_t column = cells.Left; column <= cells.Right; ++column) {
        // Places outside the table's arrays are skipped before their sizes are read, and they take
        // up no room in the drawing.
        if (column < 1 || column > kMaxTableColumns)
            continue;
        // Each size is scaled and cut to whole pixels by itself, and the next place starts after
        // the cut size, so no gaps open between cells. A width of 50 at 300/72 gives 208. A
        // negative stored size counts as 0.
        const std::int32_t width = std::max<std::int16_t>(table.ColumnWidths[std::size_t(column - 1)], 0) * scaleNum
                                   / den;
        std::int32_t y = origin.y();
        for (std::int32_t row = cells.Top; row <= cells.Bottom; ++row) {
            // Rows are also tested against the table's own bounds, so a rectangle larger than the
            // table draws just the part inside it.
            if (row < 1 || row > kMaxTableRows || !TSTDDoc::CellInRect(row, column, table.BoundsRectangle))
                continue;
            const std::int32_t height = std::max<std::int16_t>(table.RowHeights[std::size_t(row - 1)], 0) * scaleNum
                                        / den;
            // The rectangle reaches one pixel beyond the cell on every side, so neighbouring
            // frames overlap. With x at 1 and a width of 50 it covers 0 to 51, and the next cell's
            // begins at 50. Callers therefore leave at least one pixel free before the origin.
            const QRect rect(x - 1, y - 1, width + 2, height + 2);
            DrawTableCell(canvas, fStdDoc, column, row, rect, false, scaled);
            // The frame is drawn after the contents and with a clear brush, so it lies on top
            // without painting over the text.
            canvas.Pen = CanvasPen{};
            canvas.Brush = CanvasBrush{0xFFFFFF, BrushStyle::Clear};
            canvas.rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
            y += height;
        }
        x += width;
    }
}

QImage TCellsView::CreateTableImage(const SRect &cells, bool colour)
{
    // Stores the column widths and row heights of the window's grid in the table record, which the
    // sums below and DrawCells read.
    fStdDoc.SaveGridSizes();
    const StateTableRec &table = fStdDoc.CurrentTable();
    // Clipping comes before the sums, because the column and row numbers index the size arrays
    // without a further test.
    const SRect clipped = fStdDoc.ClipRectToTable(cells);
    std::int32_t width = 0, height = 0;
    for (std::int32_t c = clipped.Left; c <= clipped.Right; ++c)
        width += std::max<std::int16_t>(table.ColumnWidths[std::size_t(c - 1)], 0);
    for (std::int32_t r = clipped.Top; r <= clipped.Bottom; ++r)
        height += std::max<std::int16_t>(table.RowHeights[std::size_t(r - 1)], 0);
    // Two extra pixels hold the outer frame, one on each side of the drawing that starts at (1,
    // 1). A range without any size still gives a valid image of 3 by 3 pixels.
    QImage image(std::max(width, 1) + 2, std::max(height, 1) + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    TableCanvas canvas(&image);
    CellDrawingStyle style;
    style.colour = colour;
    DrawCells(canvas, clipped, QPoint(1, 1), 1, 1, style);
    // The painter has to be finished before the image it draws on is handed out.
    canvas.end();
    return image;
}

QImage TCellsView::TablePicture(std::int16_t table, int margin, bool colour)
{
    // An unused slot gives a null image, before anything in the document has been touched.
    if (!fStdDoc.StateTableUsed(table))
        return {};
    // The window's column widths and row heights belong to the table it shows: they are stored
    // before another table is drawn from its own sizes.
    fStdDoc.SaveGridSizes();
    const std::int16_t kept = fStdDoc.Rec.CurrentTableID;
    // DrawCells has no table argument and reads the current one, so the number is switched for the
    // length of the drawing. It is set directly, without SelectStateTable, and put back before the
    // return; an early return added in between would leave the document on the wrong table.
    fStdDoc.Rec.CurrentTableID = table;
    const StateTableRec &slot = fStdDoc.CurrentTable();
    const SRect whole{1, 1, slot.BoundsRectangle.Right, slot.BoundsRectangle.Bottom};
    std::int32_t width = 0, height = 0;
    for (std::int32_t c = whole.Left; c <= whole.Right; ++c)
        width += std::max<std::int16_t>(slot.ColumnWidths[std::size_t(c - 1)], 0);
    for (std::int32_t r = whole.Top; r <= whole.Bottom; ++r)
        height += std::max<std::int16_t>(slot.RowHeights[std::size_t(r - 1)], 0);
    // The outer frame starts one pixel before the origin, so a margin below 1 would cut it off.
    margin = std::max(margin, 1);
    QImage image(std::max(width, 1) + 2 * margin, std::max(height, 1) + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TableCanvas canvas(&image);
        CellDrawingStyle style;
        style.colour = colour;
        DrawCells(canvas, whole, QPoint(margin, margin), 1, 1, style);
        canvas.end();
    }
    fStdDoc.Rec.CurrentTableID = kept;
    return image;
}

void TCellsView::Draw()
{
    // Outside a drawing pass there is no canvas, and the call does nothing.
    if (!CurrentCanvas)
        return;
    CellDrawingStyle style;
    // Colour is given up in two cases: for a clipboard copy when the clipboard option asks for
    // black, and while printing when the print option does.
    style.colour = !(fStdDoc.IsClipboardCopy() && Options().ClipboardInBlack) && !(Printing && Options().PrintInBlack);
    // The print scale applies only while printing; on screen a stored pixel is one pixel. The
    // offset of 1 leaves room for the first frame line.
    const std::int32_t scale = Printing ? std::max(PrintScaleX, 1) : 1;
    DrawCells(*CurrentCanvas, fStdDoc.CurrentTable().BoundsRectangle, QPoint(PrintOffsetX + 1, PrintOffsetY + 1), scale,
              1, style);
}

std::vector<TablePrintPage> TCellsView::PlanPrintPages(std::int32_t pageWidth, std::int32_t pageHeight,
                                                       std::int32_t resolution) const
{
    const StateTableRec &table = fStdDoc.CurrentTable();
    // The open window's caption goes on the paper; without a window the document's table title
    // takes its place.
    const std::string caption = fStdDoc.fTableWindow ? fStdDoc.fTableWindow->Caption() : fStdDoc.GetTableTitle();
    const SRect whole{1, 1, table.BoundsRectangle.Right, table.BoundsRectangle.Bottom};
    std::vector<TablePrintPage> pages;
    // A scaled table goes on a single page, with a fraction of printer pixels per table pixel
    // chosen to fit both directions.
    if (table.ScaleTable) {
        // A column or row counts as at least 1 here. The sums are 64 bits wide because they are
        // multiplied by page sizes below.
        std::int64_t width = 0, height = 0;
        for (std::int32_t c = 1; c <= whole.Right; ++c)
            width += std::max<std::int16_t>(table.ColumnWidths[std::size_t(c - 1)], 1);
        for (std::int32_t r = 1; r <= whole.Bottom; ++r)
            height += std::max<std::int16_t>(table.RowHeights[std::size_t(r - 1)], 1);
        // The rest of the page height is left for the footer: a page 3600 high gives the table
        // 3300.
        const std::int64_t h = std::int64_t(pageHeight) * 11 / 12;
        TablePrintPage page{whole, std::int32_t(pageWidth), std::int32_t(std::max<std::int64_t>(width, 1)), caption};
        // The smaller of the two fits: the page width for a wide table, 11/12 of its height for a
        // tall one.
        if (h * width < std::int64_t(pageWidth) * height) {
            page.scaleNum = std::int32_t(h);
            page.scaleDen = std::int32_t(std::max<std::int64_t>(height, 1));
        }
        pages.push_back(page);
        return pages;
    }
    // An unscaled table prints one table pixel as 1/72 inch: at 300 dots per inch a width of 72
    // becomes 300 printer pixels.
    const std::int32_t num = std::max(resolution, 1);
    const std::int32_t den = 72;
    // Only the columns and rows in use are copied; the arrays in the record have room for the
    // largest table.
    std::vector<std::int16_t> widths(table.ColumnWidths.begin(), table.ColumnWidths.begin() + whole.Right);
    std::vector<std::int16_t> heights(table.RowHeights.begin(), table.RowHeights.begin() + whole.Bottom);
    // Rows stop above the footer line.
    const std::int32_t usable = pageHeight / 24 * 23;
    const auto columnBands = TablePageBands(widths, 0, num, den, pageWidth);
    const auto rowBands = TablePageBands(heights, 0, num, den, usable);
    // Known before the first page is made, because every footer names the total.
    const std::size_t total = columnBands.size() * rowBands.size();
    // Pages run across first and then down. With two row bands and three column bands, page 4 of 6
    // starts the second row band at the first columns.
    for (const auto &[top, bottom] : rowBands) {
        for (const auto &[left, right] : columnBands) {
            TablePrintPage page{SRect{std::int16_t(left), std::int16_t(top), std::int16_t(right), std::int16_t(bottom)},
                                num,
                                den,
                                {}};
            // The pages made so far give the number, so the footer has to be built before the page
            // is added.
            page.footer = caption + " Page " + std::to_string(pages.size() + 1) + " of " + std::to_string(total);
            pages.push_back(page);
        }
    }
    return pages;
}

bool TCellsView::DoPrint(bool prompt, MergedPrintJob *merged)
{
    // A merged job brings its own printer, already set up, so its settings are left alone and no
    // dialog is shown even when prompt is true.
    platform::Printer &printer = merged && merged->printer ? *merged->printer : SharedPrinter();
    if (!merged) {
        ResetPrinterSettings(printer);
        // The document's orientation goes into the printer ahead of the dialog, so the dialog
        // opens with it. The choice made there is stored back in the document only when the dialog
        // is accepted; cancelling prints nothing and returns false.
        printer.setPageOrientation(fStdDoc.PageOrientation ? QPageLayout::Portrait : QPageLayout::Landscape);
        if (prompt) {
            if (!RunPrintDialog(printer))
                return false;
            fStdDoc.PageOrientation = printer.pageLayout().orientation() == QPageLayout::Portrait;
        }
    }
    return PrintOn(printer, merged);
}

bool TCellsView::PrintOn(platform::Printer &printer, MergedPrintJob *merged)
{
    // Checked before the cursor changes, so this return has nothing to restore.
    if (merged && (!merged->printer || !merged->painter))
        return false;
    const int keptCursor = CurrentScreenCursor();
    SetScreenCursor(kCursorHourglass);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const std::vector<TablePrintPage> pages = PlanPrintPages(page.width(), page.height(), printer.resolution());
    if (!merged)
        printer.setDocName(QString::fromLatin1(fStdDoc.GetTableTitle().c_str()));
    CellDrawingStyle style;
    style.colour = !Options().PrintInBlack;
    bool ok = true;
    // In a merged job the painter on the printer belongs to the job, and Qt allows one active
    // painter per device. Each page is therefore recorded in a picture and then played through the
    // job's painter. A print of its own draws on the printer directly.
    QPicture mergedPage;
    TableCanvas canvas;
    if (merged)
        canvas.setDevice(&mergedPage);
    else
        canvas.setDevice(printer.device());
    if (!merged && !canvas.Begin()) {
        // The message is shown here and LastError is cleared again, so callers see only the false
        // result. The loop is skipped through ok, while the code after it still restores the
        // cursor.
        CustomMessage = "The printer could not be started.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        ok = false;
    }
    for (std::size_t i = 0; i < pages.size() && ok; ++i) {
        // The first table page goes on the page the printer is already at; a new one is started
        // only from the second on.
        if (i > 0) {
            if (merged) {
                // The recording must be ended before it is played. The finished page is drawn,
                // then the printer moves on, and an empty picture takes the next page.
                canvas.end();
                merged->painter->drawPicture(0, 0, mergedPage);
                merged->printer->newPage();
                mergedPage = QPicture();
                canvas.setDevice(&mergedPage);
            } else {
                printer.newPage();
            }
        }
        const TablePrintPage &p = pages[i];
        // The cells are laid out in printer pixels; the text keeps its point size.
        // A screen pixel of the table is a point on paper at resolution / 72; a scaled table
        // scales its text with it.
        style.textScale = double(p.scaleNum) / double(std::max(p.scaleDen, 1)) * 72.0
                          / double(std::max(printer.resolution(), 1));
        DrawCells(canvas, p.cells, QPoint(1, 1), p.scaleNum, p.scaleDen, style);
        // The cells may have left another weight or colour in the canvas font, so both are set for
        // the footer.
        canvas.Font.Bold = false;
        canvas.Font.Color = 0;
        // The footer is centred, with its lower edge 18 printer pixels below the 23/24 line where
        // the unscaled rows stop: 3468 on a page 3600 high.
        const int footerY = page.height() / 24 * 23 + 18;
        canvas.textOut((page.width() - canvas.textWidth(p.footer)) / 2, footerY - canvas.textHeight(p.footer),
                       p.footer);
    }
    canvas.end();
    // The loop plays a page only when it reaches the next one, so the last page is still waiting
    // here.
    if (merged && ok)
        merged->painter->drawPicture(0, 0, mergedPage);
    SetScreenCursor(keptCursor);
    // A plan without pages counts as not printed.
    return ok && !pages.empty();
}

// Menus ---------------------------------------------------------------------------------------------------

bool TCellsView::IsObjectCmdEnabled(CommandNumber number)
{
    TDataDoc *dictionary = CurrentDictionary();
    const StateTableRec &table = fStdDoc.CurrentTable();
    // The entry commands need a dictionary that lists this document and a current cell that
    // exists. The checks come before the name is fetched and looked up; an ID of 0 means the
    // dictionary has no such entry.
    if (!dictionary || !fStdDoc.ListedInDictionary || !fStdDoc.TableCellExists(table.EditRow, table.EditColumn))
        return false;
    const std::string name = GetCellEntryName(fStdDoc, fStdDoc.Rec.CurrentTableID, table.EditRow, table.EditColumn);
    if (dictionary->FindEntryID(name) == 0)
        return false;
    // Details asks for more than a known entry: CanDoDetail also wants a template or a kind with
    // its own dialog.
    if (number == cmdDetails)
        return CanDoDetail();
    return number == 887 || number == 889 || number == 903 || number == 894 || number == 904;
}

bool TCellsView::DictionaryPickOffered() const
{
    std::int16_t type = 0;
    // Unlike IsObjectCmdEnabled this does not ask for an existing cell, so the button also serves
    // a place that is still blank but whose kind names an entry.
    return GetCurrentCellEntryType(fStdDoc, type) && CurrentDictionary() && fStdDoc.ListedInDictionary;
}

bool TCellsView::CanDoDetail()
{
    std::int16_t type = 0;
    TDataDoc *dictionary = CurrentDictionary();
    if (!GetCurrentCellEntryType(fStdDoc, type) || !dictionary || !fStdDoc.ListedInDictionary)
        return false;
    const StateTableRec &table = fStdDoc.CurrentTable();
    // This is the one refusal that sets LastError. IsObjectCmdEnabled has already tested for the
    // cell, so building the menus does not reach it.
    if (!fStdDoc.TableCellExists(table.EditRow, table.EditColumn)) {
        LastError = kInvalidEntryName;
        return false;
    }
    const std::string name = GetCellEntryName(fStdDoc, fStdDoc.Rec.CurrentTableID, table.EditRow, table.EditColumn);
    const std::int32_t id = dictionary->FindEntryID(name);
    const TDDEntry *entry = id != 0 ? dictionary->EntryAt(id) : nullptr;
    if (!entry)
        return false;
    // Either condition is enough: a custom template that matches the entry, or a cell type listed
    // in kDetailKinds, even when no template matches.
    return MatchDetailTemplate(*dictionary, *entry) != 0
           || std::find(std::begin(kDetailKinds), std::end(kDetailKinds), type) != std::end(kDetailKinds);
}

void TCellsView::DoDetail()
{
    std::int16_t type = 0;
    // A place whose kind names no entry is passed over silently; a missing cell sets LastError,
    // which DoMenuCommand shows.
    if (!GetCurrentCellEntryType(fStdDoc, type))
        return;
    const StateTableRec &table = fStdDoc.CurrentTable();
    if (!fStdDoc.TableCellExists(table.EditRow, table.EditColumn)) {
        LastError = kInvalidEntryName;
        return;
    }
    const std::string name = GetCellEntryName(fStdDoc, fStdDoc.Rec.CurrentTableID, table.EditRow, table.EditColumn);
    EditShapeEntry(fStdDoc, name, type);
}

void TCellsView::DoRemoveRqtReference()
{
    TRqtDoc *requirements = CurrentRqtDoc();
    if (!requirements)
        return;
    RqtReferenceTarget target;
    target.fileName = fStdDoc.fFilename;
    target.targetType = RqtReferenceTarget::kStateTable;
    target.title = fStdDoc.CurrentTable().Title;
    // The table's own references carry no object name: its blank stands for it.
    for (std::string name : SelectedCellEntryNames())
        target.selectedObjects.push_back(name == " " ? std::string() : std::move(name));
    ShowRemoveRqtRefDialog(*requirements, target);
}

void TCellsView::DoSetupMenus()
{
    // The base class goes first, so that the settings below have the last word.
    TView::DoSetupMenus();
    std::int16_t type = 0;
    const bool names = GetCurrentCellEntryType(fStdDoc, type);
    EnableCommand(kApplyNamespaceCommand, true);
    EnableCommand(cmdPrint, HasPrinter());
    EnableCommand(kShowEntryCommand, names && CurrentDictionary() && fStdDoc.ListedInDictionary && !fStdDoc.Protected);
    const bool rqt = DiagramWindowHooks.SelectedRequirementEntries.Available() && fStdDoc.ListedInRequirements;
    EnableCommand(kAddParentReference, rqt);
    EnableCommand(kAddChildReference, rqt);
    const std::int16_t tables = fStdDoc.CountStateTables();
    // Duplicate and Create need a free slot, and Delete needs a second table to go to.
    EnableCommand(kDuplicateTableCommand, tables < kMaxStateTables);
    EnableCommand(kCreateTableCommand, tables < kMaxStateTables);
    EnableCommand(kDeleteTableCommand, tables > 1);
    EnableCommand(kCutCmd, !fStdDoc.Protected);
    EnableCommand(kClearCmd, !fStdDoc.Protected);
    EnableCommand(kCopyCmd, true);
    // Paste is offered for text as well as for copied cells, because DoMenuCommand tries the name
    // field first. It stays enabled in a protected document and is refused when chosen.
    EnableCommand(kPasteCmd, systemClipboardHoldsText() || (App && App->GetClipboard("CELL")));
    EnableCommand(kSelectAllCmd, true);
    // The colour commands, Find Cell and Find Same, the table's parameters and background.
    for (CommandNumber n :
         std::initializer_list<CommandNumber>{123, 124, 125, 126, 127, 128, 129, kFindNextCommand, kFindCommand, 363,
                                              kDiagramParametersCommand, kDefaultBackgroundCommand})
        EnableCommand(n, true);
    EnableCheckCommand(2631, true, fStdDoc.ShowPackageList);
    // Each entry file command needs a cell kind that names an entry, an available opener, and an
    // entry known to the dictionary.
    for (CommandNumber n : {cmdCode, cmdSpecification, cmdHTML, cmdNotes, cmdTest})
        EnableCommand(n, names && DiagramWindowHooks.OpenEntryFile.Available() && IsObjectCmdEnabled(n));
    EnableCommand(cmdDetails, names && IsObjectCmdEnabled(cmdDetails));
    EnableCommand(kRemoveReferences, fStdDoc.ListedInRequirements && CurrentRqtDoc() != nullptr);
    EnableCommand(kTableManager, true);
    EnableCommand(cmdShowRequirements, fStdDoc.ListedInRequirements && DiagramWindowHooks.ShowRequirements.Available());
    EnableCommand(kSizeAndLocationCmd, true);
    EnableCheckCommand(kAttachmentKnobs, true, fStdDoc.ShowAttachmentKnobs);
    for (CommandNumber n : kPictureExports)
        EnableCommand(n, true);
    // The table window's dictionary button serves a cell that names an entry.
    if (fStdDoc.fTableWindow)
        fStdDoc.fTableWindow->EnableDictionaryButton(DictionaryPickOffered());
    ShowToolBarColorGrid();
}

// Commands that change the tables' cells or the set of tables. A protected document refuses
// them with its message, as a protected diagram refuses a drag; Delete in the grid and the
// table window's buttons reach here past the menu's enabling.
bool TCellsView::RefusedInProtectedDocument(CommandNumber number) const
{
    if (!fStdDoc.Protected)
        return false;
    // Commands not listed here go through, so a new command that changes cells or the set of
    // tables needs its own case to be refused.
    switch (number) {
    case kCutCmd:
    case kClearCmd:
    case kPasteCmd:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 129:
    case cmdColorGrid:
    case kApplyNamespaceCommand:
    case kCreateTableCommand:
    case kDuplicateTableCommand:
    case kDeleteTableCommand:
        break;
    default:
        return false;
    }
    // LastError serves only to carry the message and is cleared at once, so that a later check
    // does not show it again.
    LastError = kCellsViewReadOnly;
    ShowLastError();
    LastError = 0;
    return true;
}

void TCellsView::DoMenuCommand(CommandNumber number)
{
    // Comes before the switch, so that no case has to test for protection itself.
    if (RefusedInProtectedDocument(number))
        return;
    switch (number) {
    case cmdPrint:
        DoPrint(true, nullptr);
        return;
    case kApplyNamespaceCommand:
        DoApplyNamespace();
        return;
    case kShowEntryCommand:
        DoDefine();
        ShowLastError();
        LastError = 0;
        return;
    case kAddParentReference:
    case kAddChildReference:
        DoAllocateRqt(number);
        return;
    case 887:
    case 889:
    case 894:
    case 903:
    case 904:
        DoEntryFile(number);
        ShowLastError();
        LastError = 0;
        return;
    case kCutCmd:
    case kCopyCmd:
    case kClearCmd:
        post(std::make_unique<TCellEditCommand>(number, *this));
        return;
    case kPasteCmd:
        // Text goes to the name field first, converted to code page 1252 before it is cut, so the
        // limit counts bytes as the cell stores them. When there is no window or the field does
        // not take the text, the copied cells are pasted instead.
        if (systemClipboardHoldsText() && fStdDoc.fTableWindow
            && fStdDoc.fTableWindow->PasteIntoNameField(
                platform::toCp1252(QGuiApplication::clipboard()->text()).substr(0, kCellTextLength)))
            return;
        post(std::make_unique<TCellPasteCmd>(*this));
        return;
    case kSelectAllCmd:
        if (fStdDoc.fTableWindow)
            fStdDoc.fTableWindow->SelectAllPlaces();
        return;
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 129:
        // The names being typed belong to the current cell before it is coloured.
        StoreCellEdits(fStdDoc);
        post(std::make_unique<TRecolorCellCmd>(menuColour(number), *this));
        return;
    case cmdColorGrid:
        // Without a picked colour there is nothing to apply, and no command is posted that would
        // replace the last undoable one.
        if (!ToolBarColorPicked())
            return;
        StoreCellEdits(fStdDoc);
        post(std::make_unique<TRecolorCellCmd>(ToolBarColor(), *this));
        return;
    case kFindNextCommand:
    case kFindCommand:
        // The name being typed is stored first, so the search sees the cell as it stands on
        // screen. Both numbers go to the same command, which tells them apart.
        StoreCellEdits(fStdDoc);
        post(std::make_unique<TTableGotoCommand>(number, *this));
        return;
    case 363:
    case kDiagramParametersCommand:
        RunTableParameters(fStdDoc);
        return;
    case kCreateTableCommand:
        DoCreateTable();
        return;
    case kDeleteTableCommand:
        DoDeleteTable();
        return;
    case 2631:
        ToggleStateTableContents(fStdDoc);
        return;
    case kDefaultBackgroundCommand:
        ShowSTDDefaultBackground(fStdDoc);
        if (fStdDoc.fTableWindow)
            fStdDoc.fTableWindow->Repaint();
        return;
    case kSizeAndLocationCmd:
        ShowSTDDocSize(fStdDoc);
        return;
    case kAttachmentKnobs:
        // Switched directly and not through a command, so the change is counted here, and both the
        // diagram and the table window are drawn again.
        fStdDoc.ShowAttachmentKnobs = !fStdDoc.ShowAttachmentKnobs;
        fStdDoc.BumpChangeCount();
        if (fStdDoc.fViewLink)
            fStdDoc.fViewLink->Redraw();
        if (fStdDoc.fTableWindow)
            fStdDoc.fTableWindow->Repaint();
        return;
    case kDuplicateTableCommand:
        fStdDoc.DuplicateStateTable();
        if (LastError) {
            ShowLastError();
            LastError = 0;
        }
        return;
    default:
        break;
    }
    if (number == cmdDetails) {
        // Cleared first, so that an error left by earlier work is not shown as if Details had
        // failed.
        LastError = 0;
        DoDetail();
        ShowLastError();
        LastError = 0;
        return;
    }
    if (number == kRemoveReferences) {
        DoRemoveRqtReference();
        return;
    }
    if (number == kTableManager) {
        ShowStateTableManager(fStdDoc, *this);
        return;
    }
    TView::DoMenuCommand(number);
}

void TCellsView::DoCreateTable()
{
    // The last command may still hold undo data for the cells, so it is committed before the set
    // of tables changes.
    if (App)
        App->CommitLastCommand();
    StoreCellEdits(fStdDoc);
    // Found before the new table exists, since the loop would otherwise pick up the new slot. It
    // ends on the highest used slot: with 1 and 3 in use, last is 3.
    std::int16_t last = 0;
    for (std::int16_t t = 1; t <= fStdDoc.Rec.NumberOfTables; ++t)
        if (fStdDoc.StateTableUsed(t))
            last = t;
    const std::int16_t made = fStdDoc.NewStateTable(true);
    // Slot 0 means that no table was made, with the reason in LastError.
    if (made == 0) {
        ShowLastError();
        LastError = 0;
        return;
    }
    // When the parameters are not accepted the new table is dropped again, after another has been
    // made current. If there was no table before, the new one stays, as the document would have
    // none left.
    if (!RunTableParameters(fStdDoc) && last != 0) {
        fStdDoc.SelectStateTable(last);
        fStdDoc.DeleteStateTable(made);
    }
    if (fStdDoc.fTableWindow) {
        fStdDoc.fTableWindow->RefreshTableList(fStdDoc.CurrentTable().Title);
        fStdDoc.fTableWindow->Repaint();
    }
}

void TCellsView::DoDeleteTable()
{
    // Committed first, so that no undo data is left pointing into a table that is about to go.
    if (App)
        App->CommitLastCommand();
    const std::int16_t old = fStdDoc.Rec.CurrentTableID;
    std::int16_t target = 0;
    for (std::int16_t t = 1; t <= fStdDoc.Rec.NumberOfTables; ++t)
        if (t != old && fStdDoc.StateTableUsed(t))
            target = t;
    // A target of 0 means this is the only used table. The question is asked only when the
    // deletion is possible.
    if (target == 0 || !AskYesNo(kAskDeleteTable))
        return;
    // Copied while the table is still current, since the title is needed to find its references
    // after the slot has been cleared.
    const std::string title = fStdDoc.CurrentTable().Title;
    fStdDoc.SelectStateTable(target);
    fStdDoc.DeleteStateTable(old);
    // References name the table by its title, so a table without one has none to look up. The
    // empty new name tells RenamePathReferences that the title is gone.
    if (!title.empty()) {
        ShowAffectedRqtReferences(fStdDoc, 1, title, std::nullopt, title);
        RenamePathReferences(fStdDoc, 1, title, std::string(), title);
    }
    if (fStdDoc.fTableWindow) {
        fStdDoc.fTableWindow->RefreshTableList(fStdDoc.CurrentTable().Title);
        fStdDoc.fTableWindow->Repaint();
    }
}

// Cell commands -------------------------------------------------------------------------------------------

void TCellsView::ApplyNamespaceToSelection(const std::string &nameSpace)
{
    const std::string chosen = nameSpace.substr(0, 200);
    StateTableRec &table = fStdDoc.CurrentTable();
    std::int32_t counter = 0;
    // A copy, so that the walk works on its own rectangle and not on the bounds stored in the
    // table. Counter and position carry the walk from one call to the next and start at 0.
    SRect rect = table.BoundsRectangle;
    std::uint32_t position = 0;
    bool changed = false;
    while (fStdDoc.EachSelectedCellInRect(counter, rect, position)) {
        // The position packs the row in the upper 16 bits and the column in the lower 16:
        // 0x00030005 is row 3, column 5.
        TCell *cell = fStdDoc.GetTableCell(std::int32_t(position >> 16), std::int32_t(position & 0xFFFF));
        // Blank places and cells without an entry name are passed over, so no name is made out of
        // a prefix alone.
        if (!cell || cell->fEntryName.empty())
            continue;
        cell->fEntryName = CellNameInNamespace(cell->fEntryName, chosen);
        changed = true;
    }
    // The window's entry name field is loaded again from the current cell, since it could
    // otherwise still show the old name. The displayed name is handed back as it stands.
    if (fStdDoc.fTableWindow) {
        const TCell *current = fStdDoc.GetTableCell(table.EditRow, table.EditColumn);
        fStdDoc.fTableWindow->SetNameFields(current ? current->fEntryName : std::string(),
                                            fStdDoc.fTableWindow->DisplayNameField());
    }
    // Counted once for the whole selection, and not at all when no name was touched.
    if (changed)
        fStdDoc.BumpChangeCount();
}

void TCellsView::DoApplyNamespace()
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!DictionaryNamespaceHooks.AskApplyNamespace.Available() || !dictionary) {
        ReportNotAvailable("Apply Namespace (it needs an open dictionary)");
        return;
    }
    std::string nameSpace;
    bool diagrams = false;
    // A cancelled dialog leaves the cells as they are.
    if (!DictionaryNamespaceHooks.AskApplyNamespace(*dictionary, false, nameSpace, diagrams))
        return;
    const int keptCursor = CurrentScreenCursor();
    SetScreenCursor(kCursorHourglass);
    ApplyNamespaceToSelection(nameSpace);
    SetScreenCursor(keptCursor);
}

std::vector<std::string> TCellsView::SelectedCellEntryNames() const
{
    std::vector<std::string> names;
    bool otherSelected = false;
    const StateTableRec &table = fStdDoc.CurrentTable();
    std::int32_t counter = 0;
    SRect rect = table.BoundsRectangle;
    std::uint32_t position = 0;
    while (fStdDoc.EachSelectedCellInRect(counter, rect, position)) {
        const std::int32_t row = std::int32_t(position >> 16), column = std::int32_t(position & 0xFFFF);
        std::int16_t type = 0;
        // A selected place counts as named only if its cell exists and its kind has an entry type.
        // Names are cut to 200 characters and may repeat when several cells share an entry.
        if (fStdDoc.TableCellExists(row, column) && GetCellEntryType(fStdDoc, table.TableType, row, column, type))
            names.push_back(GetCellEntryName(fStdDoc, fStdDoc.Rec.CurrentTableID, row, column).substr(0, 200));
        else
            otherSelected = true;
    }
    // A selection with no entry cell at all stands for the table itself and is returned as a
    // single blank. An empty result therefore means that nothing was selected; callers turn the
    // blank into an empty object name.
    if (names.empty() && otherSelected)
        names.emplace_back(" ");
    return names;
}

std::string TCellsView::RequirementReferencePrefix() const
{
    // Document type, quoted file name and quoted table title, separated by blanks; DoAllocateRqt
    // adds the quoted object name after it.
    return DocTypeTermText(fStdDoc.itsFileType) + " " + cellsQuoted(DocumentFileName(fStdDoc.fFilename).inMessage())
           + " " + cellsQuoted(fStdDoc.CurrentTable().Title);
}

void TCellsView::DoAllocateRqt(CommandNumber number)
{
    if (!DiagramWindowHooks.SelectedRequirementEntries.Available()
        || !DiagramWindowHooks.AppendRequirementReference.Available()) {
        ReportNotAvailable("Linking requirements");
        return;
    }
    const std::vector<std::string> names = SelectedCellEntryNames();
    const std::vector<std::int32_t> entries = DiagramWindowHooks.SelectedRequirementEntries();
    if (entries.empty() || names.empty())
        return;
    // One entry with one cell is linked without a question; anything larger makes every
    // combination and is confirmed first.
    if ((entries.size() > 1 || names.size() > 1)
        && !AskYesNoText("Confirmation",
                         "Do you want to link all selected requirement entries to the selected cells of this table?"))
        return;
    const std::string prefix = RequirementReferencePrefix();
    // Two entries and three names give six references, each ended by a carriage return. The
    // command number goes along, so the receiver can tell a parent reference from a child one.
    for (std::int32_t entry : entries)
        for (const std::string &name : names)
            DiagramWindowHooks.AppendRequirementReference(std::int16_t(number), entry,
                                                          prefix + " " + cellsQuoted(name == " " ? std::string() : name)
                                                              + "\r");
    // Uses the list taken before the references were added, so the same entries end up selected.
    if (DiagramWindowHooks.ReselectRequirementEntries.Available())
        DiagramWindowHooks.ReselectRequirementEntries(entries);
}

void TCellsView::DoEntryFile(CommandNumber number)
{
    EntryFileKind kind = EntryFileKind::Code;
    if (!entryFileKindOf(number, kind))
        return;
    if (!DiagramWindowHooks.OpenEntryFile.Available()) {
        ReportNotAvailable("Entry files");
        return;
    }
    // The error is set in advance, so each early return below leaves the right message for
    // DoMenuCommand to show, and only a successful open clears it.
    LastError = kEntryNotFound;
    const StateTableRec &table = fStdDoc.CurrentTable();
    std::int16_t type = 0;
    // For a missing cell the message depends on the place: an invalid name when its kind names an
    // entry and a dictionary is open, otherwise entry not found.
    if (GetCurrentCellEntryType(fStdDoc, type) && CurrentDictionary())
        LastError = kInvalidEntryName;
    if (!fStdDoc.TableCellExists(table.EditRow, table.EditColumn))
        return;
    LastError = kEntryNotFound;
    const std::string name = GetCellEntryName(fStdDoc, fStdDoc.Rec.CurrentTableID, table.EditRow, table.EditColumn);
    if (name.empty())
        return;
    if (DiagramWindowHooks.OpenEntryFile(name, kind))
        LastError = 0;
}

void TCellsView::DoDefine()
{
    const StateTableRec &table = fStdDoc.CurrentTable();
    std::int16_t type = 0;
    if (!GetCurrentCellEntryType(fStdDoc, type))
        return;
    if (!fStdDoc.TableCellExists(table.EditRow, table.EditColumn)) {
        LastError = kInvalidEntryName;
        return;
    }
    std::string name = GetCellEntryName(fStdDoc, fStdDoc.Rec.CurrentTableID, table.EditRow, table.EditColumn);
    // Cleaning can leave nothing of the name, so the test for an empty one comes after it.
    CleanName(name);
    if (name.empty()) {
        LastError = kInvalidEntryName;
        return;
    }
    // The cell's entry type goes along for an entry that has to be created, with the table title
    // and the document name.
    OpenOrCreateDictionaryEntry(name, type, table.Title.substr(0, 220), RecordedDocumentName(fStdDoc.fFilename),
                                fStdDoc);
}

bool TSTDDoc::PrintStateTable(std::int16_t table, bool showDialog, MergedPrintJob *merged)
{
    if (!StateTableUsed(table) || !fCellsView)
        return false;
    const std::int16_t kept = Rec.CurrentTableID;
    // DoPrint takes no table number and prints the current table, so the wanted one is selected
    // first and the former one again afterwards, whether or not the printing succeeded.
    SelectStateTable(table);
    const bool printed = fCellsView->DoPrint(showDialog, merged);
    if (kept != table)
        SelectStateTable(kept);
    return printed;
}
