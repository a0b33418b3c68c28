/*
 * Provides the dialogs that belong to a whole data flow document: the verification switches, the
 * object counts and the default background colours. The tables here describe the rows, and shared
 * routines build the dialogs from them. The dialogs are run through one common seam, so a runner
 * installed with SetDFDDialogRunner serves them all, including those passed to RunDFDDialog from
 * elsewhere.
 */
#include "structured/dfd/DFDWindowDialogs.h"

#include "app/core/TFrameForm.h"
#include "diagram/dialogs/WindowDialogSeam.h"
#include "structured/dfd/TDFDDoc.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace {

using SwitchBox = VerifySwitchBox<DFDSettingsRec>;

using R = DFDSettingsRec;

// Each row ties a group title and a caption to the switch it edits. The captions do not always
// follow the member names: "Flow Not In Store", for example, sets ErrInvalidFlowElement. The 17
// must match the number of rows, because missing rows would be left with null pointers.
constexpr auto kBoxes = WithReferenceSwitchBoxes(std::array<SwitchBox, 17>{{
    {"Verify Diagram", "Unnamed Object", &R::ErrUnnamedObject},
    {"Verify Diagram", "No Flows Into Process", &R::ErrNoFlowsIntoProcessShape},
    {"Verify Diagram", "No Flows Out Of Process", &R::ErrNoFlowsOutOfProcessShape},
    {"Verify Diagram", "Store On Context Diagram", &R::ErrStoreOnContextDgm},
    {"Verify Diagram", "No Flows In Or Out", &R::ErrNoFlowInOut},
    {"Verify Diagram", "Path Without Explosion", &R::ErrPathWithoutExplosion},
    {"Verify Diagram", "External Entity Not On Context", &R::ErrExtEntityNotOnContext},
    {"Verify Diagram", "Unattached Flow On Context", &R::ErrUnattachedFlowOnContext},
    {"Verify Diagram", "Flow Without Attached Process", &R::ErrFlowWithoutAttachedProcessShape},
    {"Verify Diagram", "Flow In Out Same Object", &R::ErrFlowInOutSameProcessShape},
    {"Verify Diagram", "No Process Found", &R::ErrNoProcessShapesFound},
    {"Verify Diagram", "Flow Not In Store", &R::ErrInvalidFlowElement},
    {"Verify Diagram", "No Control Flows On Control Bar", &R::ErrNoCFlowOnCBar},
    {"Verify Diagram", "Data Flow On Control Bar", &R::ErrDFlowOnCBar},
    {"Verify Diagram", "Control Bar Without Explosion", &R::ErrCBarWithoutExplosion},
    {"Verify Diagram", "Mismatching Control Explosions", &R::ErrMismatchingControlExplosion},
    {"Verify Diagram", "Duplicate Name", &R::ErrDuplicateNameOnAnalysis},
}});

// Created at first use and then kept for the whole run, so an installed runner stays in force
// until it is replaced.
WindowDialogSeam &seam()
{
    static WindowDialogSeam installed(WindowDialogSeam::Modal::AcceptedOrNot);
    return installed;
}

// One table serves both the dialog and DFDDocSizeCount, so a count asked for by label comes from
// the same row that is shown.
const std::vector<DocumentCountRow> &countRows()
{
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1}, {"Processes in Document:", 9},
        {"Stores in Document:", 10},  {"External Entities in Document:", 11},
        {"Flows in Document:", 12},   {"Control Bars in Document:", 20},
        {"Paths in Document:", 21},   {"Pictures in Document:", 27},
        {"Texts in Document:", 26},   {"Polygons in Document:", 8},
        {"Symbols in Document:", 7},  {"Objects in Document:", 0},
        {"Number of DFDs:", -1},
    };
    return rows;
}

// The numbers have gaps, such as between 6 and 8, so they cannot be derived from a row's position.
const std::vector<BackgroundSwatchRow> &swatchRows()
{
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1},  {"Data Process", 2}, {"Control Process", 3}, {"Data Store", 4}, {"Control Store", 5},
        {"External", 6}, {"Control Flow", 8}, {"Path", 10},           {"Symbol", 13},
    };
    return rows;
}

} // namespace

TCstmDFDDlg::TCstmDFDDlg(QWidget *parent) : TVerifySwitchDlg(parent, "CstmDFDDlg", kBoxes) {}

// Fill and Store work on the same kBoxes the constructor was given, which keeps each box tied to
// its own switch. Changes in the boxes reach the document only through Store.
void TCstmDFDDlg::Fill(const TDFDDoc &document)
{
    FillVerifySwitchBoxes(*this, kBoxes, document);
}

void TCstmDFDDlg::Store(TDFDDoc &document) const
{
    StoreVerifySwitchBoxes(*this, kBoxes, document);
}

DFDDialogRunner SetDFDDialogRunner(DFDDialogRunner replacement)
{
    return seam().Install(std::move(replacement));
}

int RunDFDDialog(QDialog &dialog)
{
    return seam().Run(dialog);
}

void RunCustomizeVerifyReports(TDFDDoc &document)
{
    RunCustomizeVerifyDialog<TCstmDFDDlg>(document, seam());
}

void ShowDFDDocSize(TDFDDoc &document)
{
    ShowDocumentSizeDialog(document, "DFDDocSize", countRows(), seam());
}

int DFDDocSizeCount(TDFDDoc &document, const char *label)
{
    return DocumentSizeDialogCount(document, "DFDDocSize", countRows(), label);
}

void ShowDFDDefaultBackground(TDFDDoc &document)
{
    ShowDefaultBackgroundDialog(document, "BackgroundColorDFDDlg", swatchRows(), seam());
}
