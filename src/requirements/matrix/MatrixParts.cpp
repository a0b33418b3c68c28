/*
 * Hooks the matrix window into the main frame's tool windows, so that it can be made, given the
 * current requirement document, or cleared without the frame knowing its class. It also detaches
 * the window from a document that closes.
 */
#include "requirements/matrix/MatrixParts.h"

#include "app/services/ToolWindowServices.h"
#include "app/core/ToolWindows.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"

void RegisterMatrixParts()
{
    ToolWindowHooks.MakeMatrixWindow.Register([](QWidget *owner) -> QWidget * { return new TMatrixForm(owner); });
    ToolWindowHooks.InitMatrixWindow.Register([] {
        if (TMatrixForm *form = MatrixForm())
            form->Init(CurrentRqtDoc());
    });
    ToolWindowHooks.ClearMatrixDocument.Register([] {
        if (TMatrixForm *form = MatrixForm())
            form->ClearDocument();
    });
}

void MatrixDocumentClosing(TDictDoc &document)
{
    TMatrixForm *form = MatrixForm();
    // A matrix that shows another document, or none, is left alone.
    if (!form || !form->Document() || static_cast<TDictDoc *>(form->Document()) != &document)
        return;
    if (ToolWindowVisible(form))
        HideToolWindow(form);
    form->ClearDocument();
}
