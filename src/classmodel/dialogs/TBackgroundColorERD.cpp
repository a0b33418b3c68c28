/*
 * Builds the swatch rows for class and data models and shows them in the shared background dialog,
 * with the document's notation deciding which rows appear.
 */
#include "classmodel/dialogs/TBackgroundColorERD.h"

#include "classmodel/model/TERDDoc.h"
#include "runtime/dialogs/DialogForm.h"

namespace {

std::vector<BackgroundSwatchRow> swatches(bool booch)
{
    std::vector<BackgroundSwatchRow> rows{{"Caption", 1},    {"Entity", 2}, {"Relation", 3},
                                          {"Subdiagram", 4}, {"Path", 6},   {"Symbol", 28}};
    // Index 2 is the Relation row, so the erase depends on the order above and leaves five rows
    // for Booch.
    if (booch)
        rows.erase(rows.begin() + 2);
    return rows;
}

} // namespace

TBackgroundColorERD::TBackgroundColorERD(TERDDoc &document, bool booch, QWidget *parent)
    : TDefaultBackgroundDlg(document, booch ? "BoochBackgroundColorERD" : "BackgroundColorERD", swatches(booch), parent)
{}

void ShowDefaultBackgroundColor(TERDDoc &document)
{
    TBackgroundColorERD *dialog = nullptr;
    CreateDialogForm(dialog, document, document.Method == Notation::Booch, document.fMainForm);
    dialog->exec();
    delete dialog;
}
