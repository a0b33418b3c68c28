/*
 * Shows the state model's document counts and its default background colours, and gives its
 * dialogs one common way to run. Dialogs pass through a replaceable runner, so a caller can answer
 * them without a modal loop. The counts dialog is set up by the same helper whether it is shown or
 * only read.
 */
#include "statemodel/window/STDWindowDialogs.h"

#include "diagram/dialogs/DocumentCountsDialogs.h"
#include "runtime/dialogs/DialogForm.h"
#include "statemodel/document/TSTDDoc.h"

#include <utility>
#include <vector>

namespace {

constexpr const char *kTablesLabel = "Number of Tables:";
// No shape has this type: the row's count is the document's used tables.
constexpr std::int16_t kTablesRow = -3;

// Created on first use and empty until a runner is set.
STDDialogRunner &runner()
{
    static STDDialogRunner installed;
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
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1}, {"State", 2},  {"Subdiagram", 4}, {"Path", 5},        {"Symbol", 8},  {"Header", 11},
        {"Title", 12},  {"Input", 13}, {"Output", 14},    {"Process", 15},    {"State", 16},  {"Event", 17},
        {"Action", 18}, {"Label", 19}, {"Meaning", 20},   {"Event Data", 21}, {"Source", 22}, {"Destination", 23},
    };
    return rows;
}

// The table count is written after Init, because no shape type stands behind that row.
void initCounts(TDocumentSizeDlg &dialog, TSTDDoc &document)
{
    dialog.Init(document);
    dialog.SetCountShown(kTablesLabel, document.CountStateTables());
}

} // namespace

// Hands back the earlier runner so the caller can restore it; an empty one brings back the normal
// modal run.
STDDialogRunner SetSTDDialogRunner(STDDialogRunner replacement)
{
    STDDialogRunner previous = std::move(runner());
    runner() = std::move(replacement);
    return previous;
}

int RunSTDDialog(QDialog &dialog)
{
    // An installed runner's result is passed on unchanged, so it must return 1 for acceptance.
    if (runner())
        return runner()(dialog);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void ShowSTDDocSize(TSTDDoc &document)
{
    TDocumentSizeDlg *dialog = nullptr;
    CreateDialogForm(dialog, "STDDocSize", countRows(), document.fMainForm);
    initCounts(*dialog, document);
    RunSTDDialog(*dialog);
    // Deleted here rather than left to the main form, which would otherwise keep it until it
    // closes.
    delete dialog;
}

// Reads a count without showing the dialog; `label` must be the row's text, such as "Number of
// Tables:".
int STDDocSizeCount(TSTDDoc &document, const char *label)
{
    TDocumentSizeDlg dialog("STDDocSize", countRows());
    initCounts(dialog, document);
    return dialog.CountShown(QString::fromLatin1(label));
}

void ShowSTDDefaultBackground(TSTDDoc &document)
{
    TDefaultBackgroundDlg *dialog = nullptr;
    CreateDialogForm(dialog, document, "BackgroundColorSTD", swatchRows(), document.fMainForm);
    RunSTDDialog(*dialog);
    delete dialog;
}
