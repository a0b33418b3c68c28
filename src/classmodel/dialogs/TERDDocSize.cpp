/*
 * Supplies the captions and count indexes for class and data model documents to the shared size
 * dialog, and runs it modally.
 */
#include "classmodel/dialogs/TERDDocSize.h"

#include "classmodel/model/TERDDoc.h"
#include "runtime/dialogs/DialogForm.h"

namespace {

const std::vector<DocumentCountRow> &rows()
{
    // Built once, on the first call; the returned reference stays valid after the function ends.
    static const std::vector<DocumentCountRow> kRows{
        {"Captions in Document:", 1},    {"Entities/Classes in Document:", 13}, {"Relations in Document:", 14},
        {"Structures in Document:", 17}, {"Conections in Document:", 16},       {"Paths in Document:", 21},
        {"Pictures in Document:", 27},   {"Subdiagrams in Document:", 15},      {"Texts in Document:", 26},
        {"Polygons in Document:", 8},    {"Symbols in Document:", 7},           {"Objects in Document:", 0},
        {"Number of Diagrams:", -1},
    };
    return kRows;
}

} // namespace

TERDDocSize::TERDDocSize(QWidget *parent) : TDocumentSizeDlg("ERDDocSize", rows(), parent) {}

void TERDDocSize::Init(TERDDoc &document)
{
    TDocumentSizeDlg::Init(document);
}

void ShowERDDocSize(TERDDoc &document)
{
    TERDDocSize *dialog = nullptr;
    CreateDialogForm(dialog, document.fMainForm);
    // Hands over the document before exec, which blocks until the dialog is closed; only then is
    // the dialog deleted.
    dialog->Init(document);
    dialog->exec();
    delete dialog;
}
