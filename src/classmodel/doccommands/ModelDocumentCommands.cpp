/*
 * Runs three commands on a class model document: editing its defaults, copying lines from a parent
 * diagram into the current one, and a dialog filled from the document and stored back on
 * acceptance. Their constructors clear fCanUndo, and the work happens in Doit on the shared
 * fERDDoc. Changes are marked there through BumpChangeCount.
 */
#include "classmodel/doccommands/ModelDocumentCommands.h"

#include "classmodel/defaults/TERDDocumentDefaults.h"
#include "classmodel/doccommands/TCstmERDDlg.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/nodes/TNode.h"

#include <vector>

namespace {

constexpr MessageNumber kConvertToUML = 2872;

} // namespace

TERDDefaults::TERDDefaults(TERDView &view) : TERDCommand(kNumber, view)
{
    fCanUndo = false;
}

void TERDDefaults::Doit()
{
    TERDDoc &doc = fERDDoc;
    TERDDocumentDefaults dialog;
    SetUpCreatedDialog(&dialog);
    // A "CLAS" document in another notation must be converted first, and declining ends the
    // command without opening the dialog. The conversion comes before Init, so the dialog is
    // filled from the converted document.
    if (doc.itsFileType == "CLAS" && doc.Method != Notation::UML) {
        if (!AskYesNo(kConvertToUML))
            return;
        doc.Method = Notation::UML;
        dialog.SwitchMethods(doc, *this);
        doc.BumpChangeCount();
    }
    dialog.Init(doc, *this);
    RunModelDialog(dialog);
}

TConnectionsFromParent::TConnectionsFromParent(TERDView &view) : TERDCommand(kNumber, view)
{
    fCanUndo = false;
}

void TConnectionsFromParent::Doit()
{
    TERDDoc &doc = fERDDoc;
    const std::int16_t current = doc.CurrentLevel;
    const DgmRec *record = doc.UsedDiagram(current);
    const DgmRec *parent = record ? doc.UsedDiagram(record->ParentDiagramID) : nullptr;
    TNode *subdiagram = nullptr;
    // A diagram recorded as its own parent is ruled out here. The loop has no early exit, so the
    // last page node that opens the current diagram is the one used.
    if (parent && parent->ShapeList && record->ParentDiagramID != current) {
        for (std::int32_t i = 0; i < parent->ShapeList->Count(); ++i) {
            auto *node = dynamic_cast<TExplodeNode *>(parent->ShapeList->At(i));
            if (node && node->Typ == kPageShapeType && node->fChildDgm == current)
                subdiagram = node;
        }
    }
    if (subdiagram) {
        // The list is read whole first: adding the copies must not disturb the walk over it.
        std::vector<std::int16_t> lines;
        std::int16_t position = 1;
        std::int16_t id = 0;
        while (NextIDlstItem(position, subdiagram->fLinelst, id))
            lines.push_back(id);
        std::int16_t y = 20;
        for (std::int16_t lineID : lines) {
            const auto *source = dynamic_cast<const TConnection *>(doc.ShapeByID(lineID));
            if (!source)
                continue;
            std::unique_ptr<TDgmShape> clone = source->CloneShape();
            auto *copy = dynamic_cast<TConnection *>(clone.get());
            // The raw pointer was taken from the clone beforehand because the copy is still edited
            // after this call. A line skipped here does not advance y, so the stack has no gaps.
            if (!copy || !doc.AddShapeToDiagram(clone, true))
                continue;
            copy->SetPoints({SPoint{100, y}, SPoint{280, y}});
            copy->fMyLevel = current;
            // The copy is attached to no node; the far node's name is kept as termination text
            // instead.
            copy->fNode1ID = 0;
            copy->fNode2ID = 0;
            for (const std::int16_t end : {source->fNode1ID, source->fNode2ID}) {
                if (end == 0 || end == subdiagram->fIdentifier)
                    continue;
                const TDgmShape *node = doc.ShapeByID(end);
                if (node && node->Typ >= kEntityType && node->Typ <= kPageShapeType) {
                    AssignStrBlock(copy->fTerminationName, node->EntryName());
                    copy->AdjustExtentForText(static_cast<std::int16_t>(TextWidthPadded(copy->DisplayName())),
                                              static_cast<std::int16_t>(TextWidthPadded(copy->SecondCardinality())),
                                              static_cast<std::int16_t>(TextWidthPadded(node->EntryName())));
                }
            }
            SRect &name = copy->fDisplayNameRect;
            // Centres the name at x 190, midway between 100 and 280, and 5 above the line. A name
            // spanning 40 to 80 has its centre at 60 and moves by 130.
            const int dx = 190 - (name.Left + name.Right) / 2;
            const int dy = (y - 5) - (name.Top + name.Bottom) / 2;
            MoveRectZoomed(name, static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
            // If the subdiagram was the line's first node, the heads are exchanged; this precedes
            // CalcArrows, which must work on the final heads.
            if (source->fNode1ID == subdiagram->fIdentifier)
                copy->SwitchNodeHeads();
            copy->fPos = SPoint{190, y};
            copy->CalcArrows(false);
            copy->DropSmoothPoints();
            copy->CenterName();
            copy->CalcExtent();
            y = static_cast<std::int16_t>(y + 20);
        }
        doc.BumpChangeCount();
    }
    RedrawView();
}

TERDErrDlog::TERDErrDlog(TERDView &view) : TERDCommand(kNumber, view)
{
    fCanUndo = false;
}

void TERDErrDlog::Doit()
{
    // Cleared first, so that the check at the end reports only errors raised during this command.
    LastError = 0;
    TCstmERDDlg dialog;
    SetUpCreatedDialog(&dialog);
    dialog.Fill(fERDDoc);
    // Any result other than 1 skips Store and leaves the change count alone.
    if (RunModelDialog(dialog) == 1) {
        fERDDoc.BumpChangeCount();
        dialog.Store(fERDDoc);
    }
    if (LastError != 0)
        ShowLastError();
    RedrawView();
}
