/*
 * Supplies the state model's row tables and its one dialog seam to the shared size and background
 * dialogs. RunSTDDialog and both dialogs shown here go through that seam, so a runner installed
 * with SetSTDDialogRunner applies to each of them.
 */
#include "statemodel/dialogs/STDWindowDialogs.h"

#include "diagram/dialogs/WindowDialogSeam.h"
#include "statemodel/document/TSTDDoc.h"

#include <utility>
#include <vector>

namespace {

constexpr const char *kTablesLabel = "Number of Tables:";
// No shape has this type: the row's count is the document's used tables.
constexpr std::int16_t kTablesRow = -3;

WindowDialogSeam &seam()
{
    // Built on first use and shared by later calls, so it does not depend on the start-up order of
    // other files.
    static WindowDialogSeam installed(WindowDialogSeam::Modal::AcceptedOrNot);
    return installed;
}

const std::vector<DocumentCountRow> &countRows()
{
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1}, {"States in Document:", 18},   {"Transitions in Document:", 19},
        {"Paths in Document:", 21},   {"Pictures in Document:", 27}, {"Texts in Document:", 26},
        {"Polygons in Document:", 8}, {"Symbols in Document:", 7},   {"Subdiagrams in Document:", 15},
        {"Objects in Document:", 0},  {"Number of STDs:", -1},       {kTablesLabel, kTablesRow},
    };
    return rows;
}

const std::vector<BackgroundSwatchRow> &swatchRows()
{
    // The caption State stands twice, with 2 and 16, so a caption alone does not identify a row.
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1}, {"State", 2},  {"Subdiagram", 4}, {"Path", 5},        {"Symbol", 8},  {"Header", 11},
        {"Title", 12},  {"Input", 13}, {"Output", 14},    {"Process", 15},    {"State", 16},  {"Event", 17},
        {"Action", 18}, {"Label", 19}, {"Meaning", 20},   {"Event Data", 21}, {"Source", 22}, {"Destination", 23},
    };
    return rows;
}

DocumentCountsExtra tableCount(TSTDDoc &document)
{
    // Fills the tables row, named by the same label constant the row was built with. The document
    // is captured by reference, so the callback must not outlive it.
    return [&document](TDocumentSizeDlg &dialog) { dialog.SetCountShown(kTablesLabel, document.CountStateTables()); };
}

} // namespace

STDDialogRunner SetSTDDialogRunner(STDDialogRunner replacement)
{
    return seam().Install(std::move(replacement));
}

int RunSTDDialog(QDialog &dialog)
{
    return seam().Run(dialog);
}

void ShowSTDDocSize(TSTDDoc &document)
{
    ShowDocumentSizeDialog(document, "STDDocSize", countRows(), seam(), tableCount(document));
}

int STDDocSizeCount(TSTDDoc &document, const char *label)
{
    // Takes the same rows and table count as ShowSTDDocSize, so a change to either reaches both.
    return DocumentSizeDialogCount(document, "STDDocSize", countRows(), label, tableCount(document));
}

void ShowSTDDefaultBackground(TSTDDoc &document)
{
    ShowDefaultBackgroundDialog(document, "BackgroundColorSTD", swatchRows(), seam());
}
