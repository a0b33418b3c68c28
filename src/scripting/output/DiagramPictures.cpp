/*
 * Draws a whole diagram into the private clipboard form and hands it back as an image, for callers
 * that know only a model file and a diagram name. The registered service opens the model hidden,
 * finds the diagram and draws it inside a ScratchPictureScope, which sets the shared clipboard
 * globals aside and restores them when it ends. Only after that is the model freed.
 */
#include "scripting/output/DiagramPictures.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/ToolWindowServices.h"
#include "diagram/model/TMultiDoc.h"
#include "scripting/dialogs/UserInterfaceThread.h"
#include "diagram/view/TMultiView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"

namespace {

TClipboardForm *scratch()
{
    return qobject_cast<TClipboardForm *>(MakeToolWindow(ToolWindowKind::Clipboard));
}

// Frees a model opened without a window: its view first, which the framework may still know.
void freeHiddenModel(std::unique_ptr<TDocument> document)
{
    if (TView *view = document->fView) {
        // Detached first, so that the document, destroyed when this function returns, holds no
        // pointer to the deleted view.
        document->fView = nullptr;
        if (App)
            App->ForgetView(view);
        delete view->fImage;
        delete view;
    }
}

} // namespace

ScratchPictureScope::ScratchPictureScope()
    : fKeptClipboard(ClipboardView), fToSystem(CopyPictureToClipboard), fFileBusy(ClipboardFileBusy)
{
    // Cleared so that the drop at the end of the scope meets only copies made meanwhile; the
    // user's view waits in fKeptClipboard and must be put back after that drop.
    ClipboardView = nullptr;
    CopyPictureToClipboard = false;
    ClipboardFileBusy = true;
    if (TClipboardForm *form = scratch())
        fKeptPicture = form->Picture().picture();
}

ScratchPictureScope::~ScratchPictureScope()
{
    // The copies made meanwhile go; the user's own copy comes back.
    DropPrivateClipboard();
    ClipboardView = fKeptClipboard;
    CopyPictureToClipboard = fToSystem;
    ClipboardFileBusy = fFileBusy;
    if (TClipboardForm *form = scratch()) {
        form->Picture().setPicture(fKeptPicture);
        form->ShowPicture();
    }
}

QImage WholeDiagramPicture(TMultiDoc &document, std::int16_t diagram, std::string &title)
{
    TClipboardForm *form = scratch();
    const DgmRec *record = document.UsedDiagram(diagram);
    TMultiView *view = MultiViewOf(document);
    if (!form || !record || !view)
        return {};
    title = record->DiagramTitle;
    // Emptied first, so that a kind that draws nothing yields a null image and not the picture of
    // an earlier call.
    form->Picture().setPicture(QImage());
    document.SetCurrentLevel(diagram);
    if (document.itsFileType == "MERD" || document.itsFileType == "CLAS" || document.itsFileType == "MSTD") {
        document.ListedInDictionary = true;
        view->DoIdle();
    }
    // The copy works on the selection, so everything is selected for it and deselected afterwards;
    // the document stays on this diagram's level.
    view->SelectAll();
    document.CopySelectedShapes();
    view->DeselectAll();
    document.UpdateSelectionState();
    view->ForceRedraw();
    return form->Picture().picture();
}

void RegisterDiagramPictureService()
{
    PictureHooks.diagramPicture.Register(
        [](const platform::FilePath &modelPath, const std::string &diagramName) -> std::unique_ptr<TMyBitmap> {
            if (!FrameForm)
                return nullptr;
            QImage picture;
            // The model opens with a hidden window and is drawn through it: work for the thread the
            // windows live on, also when a low-priority report run asks.
            RunOnUserInterfaceThread([&] {
                // Opening may set LastError; the old value is put back, so a model that fails to
                // open shows up only as a null picture.
                const MessageNumber before = LastError;
                std::unique_ptr<TDocument> opened = FrameForm->OpenInvisibleReadonlyModel(modelPath);
                LastError = before;
                auto *model = dynamic_cast<TMultiDoc *>(opened.get());
                if (model && model->fView) {
                    std::int16_t diagram = 0, table = 0;
                    model->FindDiagramOrTableByName(diagramName, diagram, table);
                    // With no diagram number above 0 nothing is drawn and the service answers
                    // nullptr, even if a table was found.
                    if (diagram > 0) {
                        const ScratchPictureScope scope;
                        std::string title;
                        picture = WholeDiagramPicture(*model, diagram, title);
                    }
                }
                if (opened)
                    freeHiddenModel(std::move(opened));
            });
            if (picture.isNull())
                return nullptr;
            return std::make_unique<TMyBitmap>(picture);
        });
}
