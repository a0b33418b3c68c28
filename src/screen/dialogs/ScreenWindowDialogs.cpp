/*
 * Ties the shared diagram dialogs to the screen document by giving them its tables of captions and
 * numbers. The verify dialog loads and saves its boxes by walking one table, so both directions
 * agree on which box stands for which option. The dialogs shown from here go through one seam, and
 * a replaced runner therefore answers them all.
 */
#include "screen/dialogs/ScreenWindowDialogs.h"

#include "diagram/dialogs/WindowDialogSeam.h"
#include "screen/document/TScreenDoc.h"

#include <QCheckBox>

#include <array>

namespace {

using B = ScreenSettingBlock;

// A box without a byte stands for the document-wide Undefined Namespace option.
struct VerifyBox {
    const char *group;
    const char *caption;
    int byte; // -1: ErrUndefinedNamespace
};

// The captions are also the keys by which Fill and Store find the boxes, so each must be unique
// and can't be changed in one place only.
constexpr std::array<VerifyBox, 10> kBoxes{{
    {"Verify Diagram", "Unnamed Object", B::ErrUnnamedObject},
    {"Verify Diagram", "Path Without Explosion", B::ErrPathWithoutExplosion},
    {"Verify Diagram", "Duplicate Name", B::ErrDuplicateName},
    {"Requirement References", "Invalid Reference", B::ErrInvalidRequirementReference},
    {"Requirement References", "Unallocated Target", B::ErrUnallocatedTarget},
    {"Dictionary References", "Mismatching Object Type", B::ErrMismatchingObjectType},
    {"Dictionary References", "Missing Reference", B::ErrMissingReference},
    {"Dictionary References", "Missing Entry", B::ErrMissingEntry},
    {"Dictionary References", "Invalid Object Reference", B::ErrInvalidObjectReference},
    {"Dictionary References", "Undefined Namespace", -1},
}};

// The static is built on the first call and then shared, so a runner installed once stays in force
// for later dialogs until it is replaced.
WindowDialogSeam &seam()
{
    static WindowDialogSeam installed(WindowDialogSeam::Modal::AcceptedOrNot);
    return installed;
}

const std::vector<DocumentCountRow> &countRows()
{
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1},  {"Fields in Document:", 22}, {"Buttons in Document:", 24},
        {"Menus in Document:", 25},    {"Tables in Document:", 28}, {"Paths in Document:", 21},
        {"Pictures in Document:", 27}, {"Texts in Document:", 26},  {"Polygons in Document:", 8},
        {"Symbols in Document:", 7},   {"Objects in Document:", 0}, {"Number of Diagrams:", -1},
    };
    return rows;
}

// The numbers are not row positions: 4 is left out, so "Menu" is the fourth row but carries 5.
const std::vector<BackgroundSwatchRow> &swatchRows()
{
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1}, {"Field", 2}, {"Button", 3}, {"Menu", 5}, {"Organizer", 6}, {"Path", 7}, {"Symbol", 8},
    };
    return rows;
}

} // namespace

TCstmScreenDlg::TCstmScreenDlg(QWidget *parent) : TVerifySwitchDlg(parent, "CstmScreenDlg", kBoxes) {}

// A negative byte takes the state from the document's own member, and the other rows read the
// setting block. Any non-zero byte shows as ticked.
void TCstmScreenDlg::Fill(const TScreenDoc &document)
{
    for (const VerifyBox &box : kBoxes)
        if (QCheckBox *check = Box(box.caption))
            check->setChecked(box.byte < 0 ? document.ErrUndefinedNamespace
                                           : document.Settings.On(static_cast<B::Byte>(box.byte)));
}

void TCstmScreenDlg::Store(TScreenDoc &document) const
{
    for (const VerifyBox &box : kBoxes) {
        const QCheckBox *check = Box(box.caption);
        // An option without a box keeps its present value.
        if (!check)
            continue;
        // Set writes only 0 or 1, so a byte loaded from a file as 5 shows as ticked and becomes 1
        // when stored.
        if (box.byte < 0)
            document.ErrUndefinedNamespace = check->isChecked();
        else
            document.Settings.Set(static_cast<B::Byte>(box.byte), check->isChecked());
    }
}

ScreenDialogRunner SetScreenDialogRunner(ScreenDialogRunner replacement)
{
    return seam().Install(std::move(replacement));
}

int RunScreenDialog(QDialog &dialog)
{
    return seam().Run(dialog);
}

void RunScreenCustomizeVerifyReports(TScreenDoc &document)
{
    RunCustomizeVerifyDialog<TCstmScreenDlg>(document, seam());
}

void ShowScreenDocSize(TScreenDoc &document)
{
    ShowDocumentSizeDialog(document, "ScreenDocSize", countRows(), seam());
}

// Uses the same rows as ShowScreenDocSize, so a label must be spelled as in that table. No seam is
// passed, since only the number is wanted.
int ScreenDocSizeCount(TScreenDoc &document, const char *label)
{
    return DocumentSizeDialogCount(document, "ScreenDocSize", countRows(), label);
}

void ShowScreenDefaultBackground(TScreenDoc &document)
{
    ShowDefaultBackgroundDialog(document, "BackgroundColorScreen", swatchRows(), seam());
}
