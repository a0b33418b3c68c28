/*
 * Lets the user change a document's default colours and, if asked, recolours its existing shapes.
 * Doit runs the dialog, which edits the document's DefaultColor directly, and keeps a copy from
 * before and after; undo and redo put these copies back. DialogResult decides whether they touch
 * the shapes as well.
 */
#include "diagram/commands/TDoColorBox.h"

#include "diagram/dialogs/TChooseBackgroundColorDlg.h"
#include "diagram/dialogs/TDefaultColorDlg.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/TDgmShape.h"

#include <memory>

TDoColorBox::TDoColorBox(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    // Stays off until the dialog is accepted, so a cancelled command leaves nothing to undo.
    fCanUndo = false;
}

TDoColorBox::TDoColorBox(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

void TDoColorBox::Doit()
{
    if (!fMultiDoc)
        return;
    TMultiDoc &doc = *fMultiDoc;
    // Must be copied before the dialog opens, because the dialog changes DefaultColor itself.
    BeforeColors = doc.DefaultColor;
    const DefaultColorVariant *variant = DefaultColorVariantFor(doc.itsFileType, doc.Method);
    if (!variant) {
        fDoneIt = false;
        return;
    }
    int result = kModalCancel;
    {
        TDefaultColorDlg *raw = nullptr;
        std::unique_ptr<TDefaultColorDlg> dlg(CreateDialogForm(raw, doc, *variant));
        result = dlg->exec();
    }
    if (result == kModalOk || result == kModalYes) {
        AfterColors = doc.DefaultColor;
        DialogResult = static_cast<std::int16_t>(result);
        fCanUndo = true;
        doc.BumpChangeCount();
        if (result == kModalYes) {
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            // Each shape's own colour is saved before ApplyDefaultColors overwrites it; undo has
            // no other source for it.
            while (EachDocumentShapeDo(doc, walk, shape))
                shape->fOldColor = shape->fColor;
            ApplyDefaultColors(*this);
        }
        return;
    }
    fDoneIt = false;
    doc.DefaultColor = BeforeColors;
}

void TDoColorBox::Undoit()
{
    if (!fMultiDoc)
        return;
    fMultiDoc->DefaultColor = BeforeColors;
    if (DialogResult == kModalYes) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(*fMultiDoc, walk, shape))
            shape->fColor = shape->fOldColor;
        RedrawView();
    }
}

void TDoColorBox::Redoit()
{
    if (!fMultiDoc)
        return;
    // Set before the recolouring, which works from the document's current defaults and not from
    // stored shape colours.
    fMultiDoc->DefaultColor = AfterColors;
    if (DialogResult == kModalYes)
        ApplyDefaultColors(*this);
}

void ApplyDefaultColors(TMultiCmd &command)
{
    if (!command.fMultiDoc)
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*command.fMultiDoc, walk, shape))
        command.fMultiDoc->SetDefaultColors(*shape);
    command.RedrawView();
}
