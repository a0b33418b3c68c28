/*
 * Runs the property dialogs for one attribute command and fills the list of explosion targets. The
 * property forms are created without a command argument, so CurrentAttrCmd has to be set before
 * the form exists; constructors such as that of TCaptionAttributes read it. EditIcon instead hands
 * the icon editor its values directly, then copies the result into both the command and the shape.
 */
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/TCaptionAttributes.h"
#include "diagram/properties/TCoupleAttributes.h"
#include "diagram/dialogs/TIconEditor.h"
#include "diagram/properties/TPathAttributes.h"
#include "diagram/properties/TShapePropertyDlg.h"
#include "diagram/properties/TSimpleModuleAttributes.h"
#include "diagram/properties/TSubdiagramAttributes.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/nodes/TNode.h"

#include <QListWidget>

namespace {

// Makes the command current, shows the dialog modally and frees it.
template <class Dialog>
void showModal(TAttrCmd &command)
{
    CurrentAttrCmd = &command;
    Dialog *dialog = nullptr;
    CreateDialogForm(dialog);
    dialog->exec();
    delete dialog;
}

} // namespace

void TAttrCmd::ShowCaptionProperties()
{
    showModal<TCaptionAttributes>(*this);
}

void TAttrCmd::ShowCoupleProperties()
{
    showModal<TCoupleAttributes>(*this);
}

void TAttrCmd::ShowModuleProperties()
{
    showModal<TSimpleModuleAttributes>(*this);
}

void TAttrCmd::ShowPathProperties()
{
    showModal<TPathAttributes>(*this);
}

void TAttrCmd::ShowSubdiagramProperties()
{
    showModal<TSubdiagramAttributes>(*this);
}

void TAttrCmd::ShowShapeProperties()
{
    showModal<TShapePropertyDlg>(*this);
}

void TAttrCmd::EditIcon(bool showLargeChoice, bool smallIcon)
{
    if (!fShape || !fMultiDoc)
        return;
    // Both sides start equal, so a cancelled edit leaves no difference between them.
    Before.IconNumber = After.IconNumber = fShape->fIconNum;
    OldLargeIcon = NewLargeIcon = fShape->fIsLargeIcon;
    TIconEditor *editor = nullptr;
    CreateDialogForm(editor);
    editor->Start(fMultiDoc, smallIcon, fShape->fIconNum, showLargeChoice, fShape->fIsLargeIcon);
    const int result = editor->exec();
    if (result != QDialog::Rejected)
        Changed = true;
    std::int16_t number = 0;
    bool large = false;
    // The result has to be fetched before the editor is freed; after a cancel it is dropped.
    editor->Finish(number, large);
    delete editor;
    if (result == QDialog::Rejected)
        return;
    if (result == kIconEditorNone) {
        number = 0;
        large = false;
    }
    After.IconNumber = number;
    NewLargeIcon = large;
    fShape->fIconNum = number;
    fShape->fIsLargeIcon = large;
    // The old image was deleted meanwhile: undo would name an image that is gone.
    const std::int16_t old = Before.IconNumber;
    // Numbers from kFirstUserIcon up to kFirstPicture are looked up as user icons and those from
    // kFirstPicture on as pictures; a lower number is not looked up and leaves fCanUndo as it was.
    if ((old >= kFirstUserIcon && old < kFirstPicture && !fMultiDoc->UserIcon(old))
        || (old >= kFirstPicture && !fMultiDoc->Picture(old)))
        fCanUndo = false;
}

void FillExplosionTargetList(TAttrCmd &command, QListWidget *list, bool addLastActiveScreen,
                             bool selectLastActiveScreen)
{
    if (!list)
        return;
    list->clear();
    list->addItem(QStringLiteral("None"));
    list->addItem(QStringLiteral("New Diagram"));
    list->setCurrentRow(0);
    TMultiDoc *doc = command.fMultiDoc;
    const auto *node = dynamic_cast<const TExplodeNode *>(command.fShape);
    if (doc) {
        std::int16_t d = 0;
        while (doc->NextUsedDiagram(d)) {
            // The current diagram is left out, so a row is no diagram number: with diagrams 1, 2
            // and 3 used and 2 current, rows 2 and 3 hold diagrams 1 and 3, after None and New
            // Diagram.
            if (d == doc->CurrentLevel)
                continue;
            list->addItem(QString::fromLatin1(doc->UsedDiagram(d)->DiagramTitle.c_str()));
            // Only a node that explodes to this diagram moves the selection off None; for other
            // shapes the cast gave null.
            if (node && node->fChildDgm == d && node->fExplosionType != kNoExplosion)
                list->setCurrentRow(list->count() - 1);
        }
    }
    if (addLastActiveScreen) {
        list->addItem(QStringLiteral("Last Active Screen"));
        // Done last, so it overrides a diagram selected above.
        if (selectLastActiveScreen)
            list->setCurrentRow(list->count() - 1);
    }
}
