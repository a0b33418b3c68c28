/*
 * Supplies the structure chart's tables and form names to the shared window dialogs: verification
 * switches, document counts and background colors. The functions here add the chart's own rows and
 * pass the work on. They share one seam, so a runner installed through SetSCDialogRunner takes
 * effect for RunSCDialog and is the one handed to the other dialogs.
 */
#include "structured/sc/SCWindowDialogs.h"

#include "diagram/dialogs/WindowDialogSeam.h"
#include "structured/sc/TSCDoc.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace {

using SwitchBox = VerifySwitchBox<SCSettingsRec>;

using R = SCSettingsRec;

// ErrBlankModuleName, ErrModuleWithoutExplosion, ErrNoDescriptionKey, ErrBlankCoupleName and
// ErrUnnamedPath have no box: they keep what the file or the defaults gave them.
constexpr auto kBoxes = WithReferenceSwitchBoxes(std::array<SwitchBox, 9>{{
    {"Verify Diagram", "Unnamed Object", &R::ErrUnnamedObject},
    {"Verify Diagram", "Module Not Used", &R::ErrModuleNotUsed},
    {"Verify Diagram", "Inconsistent Module Type", &R::ErrInconsistentModuleType},
    {"Verify Diagram", "Unnumbered Stub", &R::ErrUnnumberedStub},
    {"Verify Diagram", "Unused Stub", &R::ErrUnusedStub},
    {"Verify Diagram", "Path Without Explosion", &R::ErrPathWithoutExplosion},
    {"Verify Diagram", "No Root Module Found", &R::ErrNoRootModuleFound},
    {"Verify Diagram", "No Modules Found", &R::ErrNoModulesFound},
    {"Verify Diagram", "Unattached Link", &R::ErrUnattachedLink},
}});

// The static inside is created on first use and lives until the program ends, so an installed
// runner stays in force until another replaces it.
WindowDialogSeam &seam()
{
    // The result as the dialog ends: 1 OK, 0 Cancel, or a dialog's own code (the generation
    // dialogs end with 6 and 7 for their Generate buttons).
    static WindowDialogSeam installed(WindowDialogSeam::Modal::DialogCode);
    return installed;
}

// The shown dialog and SCDocSizeCount both use these rows, so a label changed here must also
// change for callers that ask by label.
const std::vector<DocumentCountRow> &countRows()
{
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1},  {"Modules in Document:", 2}, {"Stubs in Document:", 6},
        {"Links in Document:", 3},     {"Couples in Document:", 4}, {"Paths in Document:", 21},
        {"Pictures in Document:", 27}, {"Texts in Document:", 26},  {"Polygons in Document:", 8},
        {"Symbols in Document:", 7},   {"Objects in Document:", 0}, {"Diagrams in Document:", -1},
    };
    return rows;
}

// Pairs each label of the background color dialog with its number. The numbers have gaps and are
// not row positions, so a new row needs its own.
const std::vector<BackgroundSwatchRow> &swatchRows()
{
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1},
        {"Function Module", 2},
        {"Library Module", 3},
        {"Class Module", 4},
        {"Stub", 5},
        {"Symbol", 10},
        {"Path", 12},
        {"Subsystem Module", 14},
        {"Global Data Module", 15},
        {"ISR Module", 16},
        {"Loop", 21},
        {"Decision", 22},
    };
    return rows;
}

} // namespace

TCstmSCDlg::TCstmSCDlg(QWidget *parent) : TVerifySwitchDlg(parent, "CstmSCDlg", kBoxes) {}

// Fill and Store must use the table the constructor built the boxes from, since that table links
// each box to its switch. A switch missing from it is neither shown nor written.
void TCstmSCDlg::Fill(const TSCDoc &document)
{
    FillVerifySwitchBoxes(*this, kBoxes, document);
}

void TCstmSCDlg::Store(TSCDoc &document) const
{
    StoreVerifySwitchBoxes(*this, kBoxes, document);
}

// TSCAttrCmd passes this function on as the runner for its module and stub dialogs, which puts
// those under an installed replacement too.
int RunSCDialog(QDialog &dialog)
{
    return seam().Run(dialog);
}

SCDialogRunner SetSCDialogRunner(SCDialogRunner replacement)
{
    return seam().Install(std::move(replacement));
}

void RunSCCustomizeVerifyReports(TSCDoc &document)
{
    RunCustomizeVerifyDialog<TCstmSCDlg>(document, seam());
}

void ShowSCDocSize(TSCDoc &document)
{
    ShowDocumentSizeDialog(document, "SCDocSize", countRows(), seam());
}

// Gives a count without showing the dialog.
int SCDocSizeCount(TSCDoc &document, const char *label)
{
    return DocumentSizeDialogCount(document, "SCDocSize", countRows(), label);
}

void ShowSCDefaultBackground(TSCDoc &document)
{
    ShowDefaultBackgroundDialog(document, "BackgroundColorSC", swatchRows(), seam());
}
