/*
 * Connects the task document to the shared window dialogs by means of tables that name the check
 * boxes, the shape counts and the colour swatches. Every dialog shown from here runs through the
 * one seam, so a runner set with SetTaskDialogRunner answers them all. The verification dialog is
 * built, filled and stored from the same table, which keeps each box paired with its switch.
 * TaskDocSizeCount reads the rows of the size dialog without going through the seam.
 */
#include "objecttask/task/TaskWindowDialogs.h"

#include "diagram/dialogs/WindowDialogSeam.h"
#include "objecttask/task/TTaskDoc.h"

#include <QCheckBox>

#include <array>

namespace {

using SwitchBox = VerifySwitchBox<TaskSettingsRec>;
using R = TaskSettingsRec;

// Each row ties a group title and a caption to a member pointer, so the caption may differ from
// the switch's name: "Duplicate Name" sets ErrDuplicateNameOnTask.
constexpr auto kBoxes = WithReferenceSwitchBoxes(std::array<SwitchBox, 7>{{
    {"Verify Diagram", "Unnamed Termination", &R::ErrUnnamedTermination},
    {"Verify Diagram", "Unnamed Object", &R::ErrUnnamedObject},
    {"Verify Diagram", "Unattached Connection", &R::ErrUnattachedConnection},
    {"Verify Diagram", "Unattached Object", &R::ErrUnattachedObject},
    {"Verify Diagram", "Inconsistent Connection", &R::ErrInconsistentConnection},
    {"Verify Diagram", "Path Without Explosion", &R::ErrPathWithoutExplosion},
    {"Verify Diagram", "Duplicate Name", &R::ErrDuplicateNameOnTask},
}});

WindowDialogSeam &seam()
{
    // Created on first use and then kept, so a runner can be installed before any dialog has been
    // shown.
    static WindowDialogSeam installed(WindowDialogSeam::Modal::AcceptedOrNot);
    return installed;
}

const std::vector<DocumentCountRow> &countRows()
{
    // The labels are also what callers pass to TaskDocSizeCount, so rewording one changes its
    // lookup key.
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1},     {"Tasks in Document:", 29},     {"Connections in Document:", 31},
        {"Modules in Document:", 33},     {"Devices in Document:", 34},   {"Processors in Document:", 35},
        {"ISRs in Document:", 36},        {"Resources in Document:", 37}, {"Paths in Document:", 21},
        {"Subdiagrams in Document:", 15}, {"Pictures in Document:", 27},  {"Texts in Document:", 26},
        {"Polygons in Document:", 8},     {"Symbols in Document:", 7},    {"Objects in Document:", 0},
        {"Number of Diagrams:", -1},
    };
    return rows;
}

const std::vector<BackgroundSwatchRow> &swatchRows()
{
    // The numbers have gaps (3 is followed by 5), so a row's position cannot replace them.
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1}, {"Task", 2},      {"Subdiagram", 3}, {"Path", 5},      {"Module", 6},
        {"Device", 7},  {"Processor", 8}, {"ISR", 9},        {"Resource", 10}, {"Symbol", 13},
    };
    return rows;
}

} // namespace

TCstmTaskDlg::TCstmTaskDlg(QWidget *parent) : TVerifySwitchDlg(parent, "CstmTaskDlg", kBoxes) {}

void TCstmTaskDlg::Fill(const TTaskDoc &document)
{
    FillVerifySwitchBoxes(*this, kBoxes, document);
}

void TCstmTaskDlg::Store(TTaskDoc &document) const
{
    StoreVerifySwitchBoxes(*this, kBoxes, document);
}

TaskDialogRunner SetTaskDialogRunner(TaskDialogRunner replacement)
{
    // Passing the returned runner back in later restores the earlier state.
    return seam().Install(std::move(replacement));
}

int RunTaskDialog(QDialog &dialog)
{
    return seam().Run(dialog);
}

void RunTaskCustomizeVerifyReports(TTaskDoc &document)
{
    RunCustomizeVerifyDialog<TCstmTaskDlg>(document, seam());
}

void ShowTaskDocSize(TTaskDoc &document)
{
    ShowDocumentSizeDialog(document, "TaskDocSize", countRows(), seam());
}

int TaskDocSizeCount(TTaskDoc &document, const char *label)
{
    return DocumentSizeDialogCount(document, "TaskDocSize", countRows(), label);
}

void ShowTaskDefaultBackground(TTaskDoc &document)
{
    ShowDefaultBackgroundDialog(document, "BackgroundColorTsk", swatchRows(), seam());
}
