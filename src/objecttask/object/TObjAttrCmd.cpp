/*
 * Runs the properties dialog of one object-diagram shape and makes its result undoable. Doit
 * chooses the dialog form, reads the shape into the twin sets Old and New, and runs the dialog.
 * Accept carries the edited New to the shape, asking first how far a rename reaches where the name
 * check calls for it. Acceptance, undo and redo all write through apply, so a shape is laid out by
 * the same steps each time. The chosen form in fDialog steers reading, writing and layout alike,
 * so it must stay unchanged once Doit has set it.
 */
#include "objecttask/object/TObjAttrCmd.h"

#include "diagram/links/ShapeEntries.h"
#include "objecttask/object/ObjectPropertyDialogs.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/messages/MsgB.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <QDialog>

#include <memory>

namespace {

std::int16_t width(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

// Takes the snapshot that apply later writes back. A property added to one of the two must be
// added to the other, or undo will not restore it. Values that do not belong to the shape's type
// keep their defaults.
ObjShapeValues readValues(const TDgmShape &shape)
{
    ObjShapeValues v;
    v.EntryName = shape.EntryName();
    v.DisplayName = shape.DisplayName();
    v.Stereotype = shape.GetStereoType();
    if (const auto *object = dynamic_cast<const TObj *>(&shape)) {
        v.Collection = object->fCollectionOfObjects;
        v.ClassUtility = object->fClassUtility;
        v.Concurrency = object->fConcurrency;
    }
    if (const auto *connection = dynamic_cast<const TObjConnect *>(&shape)) {
        connection->GetNodeHeads(v.Head1, v.Head2);
        v.Style = connection->fStyle;
        v.TerminationName = connection->TerminationName();
        v.MessageSequence = connection->fMessageSequence;
        v.EntryType = connection->fEntryType;
        v.ShowSignature = connection->fShowSignature;
        v.NameWidth = width(connection->fDisplayNameRect);
        v.TerminationWidth = width(connection->fTerminationNameRect);
    }
    if (const auto *couple = dynamic_cast<const TCouple *>(&shape)) {
        v.LeftRight = couple->fLeftRight;
        v.UpDown = couple->fUpDown;
        v.DataType = couple->fDataType;
        v.CoupleType = couple->fCoupleType;
        v.MessageSequence = couple->fMessageSequence;
    }
    return v;
}

bool isConnectionDialog(ObjectDialog dialog)
{
    return dialog == ObjectDialog::ConnectionSequence || dialog == ObjectDialog::ConnectionCommunication
           || dialog == ObjectDialog::ConnectionStandard || dialog == ObjectDialog::ConnectionOther;
}

} // namespace

// A couple is judged by the document's method, objects and connections by the shape's own. For
// example, an object with method 26 gets ObjectCommunication and one with method 9 falls through
// to ObjectStandard, while a connection with method 9 gets ConnectionStandard. A couple in a
// document of method 10 gets Shared.
ObjectDialog ObjectDialogFor(std::int16_t type, std::int16_t shapeMethod, std::int16_t documentMethod)
{
    const bool communication = [](std::int16_t m) { return m == 5 || m == 26; }(shapeMethod);
    switch (type) {
    case kCoupleType:
        return documentMethod == 5 || documentMethod == 26 ? ObjectDialog::OperationCouple : ObjectDialog::Shared;
    case kObjType:
        if (shapeMethod == 10)
            return ObjectDialog::ObjectSequence;
        if (communication)
            return ObjectDialog::ObjectCommunication;
        if (shapeMethod == 1 || shapeMethod == 11)
            return ObjectDialog::ObjectSequenceCollection;
        if (shapeMethod == 30)
            return ObjectDialog::ObjectTiming;
        return ObjectDialog::ObjectStandard;
    case kObjConnectType:
        if (shapeMethod == 10)
            return ObjectDialog::ConnectionSequence;
        if (communication)
            return ObjectDialog::ConnectionCommunication;
        if (shapeMethod == 9)
            return ObjectDialog::ConnectionStandard;
        return ObjectDialog::ConnectionOther;
    default:
        return ObjectDialog::Shared;
    }
}

TObjAttrCmd::TObjAttrCmd(CommandNumber number, TOBJView &view)
    : TAttrCmd(number, &view), fOBJView(view), fOBJDoc(view.OBJDoc())
{}

void TObjAttrCmd::Doit()
{
    // Held until Doit returns, so it spans the dialog, the acceptance and the reference updates at
    // the end.
    CurrentShapeDocumentScope shapesAsk(&fOBJDoc.ShapeApi());
    if (!fShape && fOBJDoc.SingleSelected)
        fShape = fOBJDoc.SelectedShape;
    // UsesOwnDialog answers from this value, so it is set before the dialog is started. Having no
    // shape counts as Shared.
    fDialog = fShape ? ObjectDialogFor(fShape->Typ, fShape->fMethod, fOBJDoc.Method) : ObjectDialog::Shared;
    if (!StartOwnDialog())
        return;
    fEntryFollowed = false;
    // Old stays as the undo state; New is what the dialog edits.
    Old = New = readValues(*fShape);
    // A Sequence message's type is the kind of the end at its receiver, end 2, whichever way the
    // message was drawn; the other forms list the ends as they lie on the page, left and right.
    if (const auto *message = dynamic_cast<const TObjConnect *>(fShape);
        message && fDialog == ObjectDialog::ConnectionSequence) {
        Old.Head1 = New.Head1 = message->fNode1Head;
        Old.Head2 = New.Head2 = message->fNode2Head;
    }
    // A message of the Sequence view is named after the object it goes to, not the diagram. The
    // prefix is only what the dialog opens with: Cancel leaves the shape unnamed, and undo too.
    OpeningName = Old.EntryName;
    if (fDialog != ObjectDialog::ConnectionSequence) {
        PresetNamespace();
        // The preset is made on the shape itself, so the resulting name is read off and the old
        // one put back at once.
        OpeningName = fShape->EntryName();
        fShape->SetEntryName(Old.EntryName);
    }
    StartSets(Old.EntryName, Old.DisplayName, true);
    Before.Stereotype = After.Stereotype = Old.Stereotype;
    RunOwnDialog([this] { return MakeObjectPropertyDialog(*this); }, RunObjectDialog);
    // The Standard form's rows are the object's at once: without OK they are laid out all the same.
    if (auto *object = dynamic_cast<TObj *>(fShape); object && fDialog == ObjectDialog::ObjectStandard && !Changed) {
        // An accepted dialog has already gone through these three steps in apply.
        object->Resync();
        object->CalcExtent();
        fOBJDoc.AlignOperationConnections(*object);
    }

    // A command that does not finish leaves nothing to undo and skips the reference updates below.
    if (!FinishDoit()) {
        fCanUndo = false;
        return;
    }
    // Requirement references and paths naming the shape follow a new name (the entry's follow-up
    // did this already where the dialog has the entry follow).
    if (!fEntryFollowed && !Old.EntryName.empty() && Old.EntryName != New.EntryName) {
        const DgmRec *diagram = fOBJDoc.UsedDiagram(fShape->fMyLevel);
        const std::string title = diagram ? diagram->DiagramTitle : std::string();
        ShowAffectedRqtReferences(fOBJDoc, 2, title, New.EntryName, Old.EntryName);
        RenamePathReferences(fOBJDoc, 2, title, New.EntryName, Old.EntryName);
    }
}

// Settles how far a rename reaches, with After already holding the new name. A name that is in use
// but unchanged brings no notice, yet its being in use still counts in the question. With
// warnConflict false, a conflicting name passes without a warning.
int TObjAttrCmd::askScope(bool warnConflict)
{
    const MessageNumber kept = LastError;
    bool newInUse = false;
    if (!After.EntryName.empty()) {
        const bool conflict = fOBJDoc.FindNameConflict(0, After.EntryName, newInUse, fShape->fIdentifier);
        if (newInUse && !SameName(After.EntryName, Before.EntryName)) {
            if (!conflict)
                ShowCompatibleNameNotice();
            else if (warnConflict)
                ShowDuplicateNameWarning();
        }
    }
    // Whatever the check and its notices did to LastError is dropped, so a mere notice does not
    // count as a failure. An error pending on entry skips the question and keeps the rename local.
    LastError = kept;
    if (LastError != 0)
        return kRenameLocally;
    return AskRenameScope(newInUse, NameInUse(Before.EntryName));
}

bool TObjAttrCmd::Accept(NameCheck check)
{
    if (!fShape || LastError != 0)
        return false;
    const auto keepWidths = [this] {
        // The fitted widths are what redo and undo give back.
        if (const auto *connection = dynamic_cast<const TObjConnect *>(fShape)) {
            // Must run after apply, which may have laid the text out at another width than the one
            // asked for.
            New.NameWidth = width(connection->fDisplayNameRect);
            New.TerminationWidth = width(connection->fTerminationNameRect);
        }
    };
    // askScope compares After with Before, so these are filled before it is called.
    After.EntryName = New.EntryName;
    After.DisplayName = New.DisplayName;
    After.Stereotype = New.Stereotype;
    // These two checks ask nothing; EntryOnly also brings the dictionary entry into line.
    if (check == NameCheck::None || check == NameCheck::EntryOnly) {
        apply(New);
        keepWidths();
        Changed = true;
        if (check == NameCheck::EntryOnly) {
            SyncDictionaryEntry();
            fEntryFollowed = true;
        }
        return true;
    }
    // Asked before the shape or any calls are touched, so cancelling leaves both as they were.
    const int scope = askScope(check == NameCheck::Full);
    if (scope == kRenameCancelled)
        return false;
    auto *object = dynamic_cast<TObj *>(fShape);
    const bool renamed = !SameName(Old.EntryName, New.EntryName);
    // Runs while the object still carries its old name; apply gives it the new one.
    if (object && renamed && RenameCalls)
        fOBJDoc.RenameOperationCalls(*object, Old.EntryName, New.EntryName);
    apply(New);
    keepWidths();
    AcceptName(scope);
    fEntryFollowed = true;
    return true;
}

// Each branch stores its values first and lays out afterwards, because the layout works from the
// stored values. Shapes that are neither connection, object nor couple only get their names,
// stereotype and extent.
void TObjAttrCmd::apply(const ObjShapeValues &v)
{
    TDgmShape &shape = *fShape;
    if (auto *connection = dynamic_cast<TObjConnect *>(&shape)) {
        connection->SetEntryName(v.EntryName);
        // The Standard form leaves the display name alone, in undo and redo as well.
        if (fDialog != ObjectDialog::ConnectionStandard)
            connection->SetDisplayName(v.DisplayName);
        connection->SetTerminationName(v.TerminationName);
        connection->fMessageSequence = v.MessageSequence;
        connection->fEntryType = v.EntryType;
        connection->fShowSignature = v.ShowSignature;
        connection->fStyle = v.Style;
        if (fDialog == ObjectDialog::ConnectionSequence)
            fOBJDoc.BuildMessageSignature(*connection);
        // A box narrower than a word would wrap the text letter by letter: the text takes one line.
        const auto fit = [](std::int16_t kept) { return kept >= 20 ? kept : std::int16_t(1000); };
        // These two forms disregard the kept name width, but the termination width still goes
        // through fit. In the other forms a name width of 140 stays 140, while 19 becomes 1000.
        const bool oneLine = fDialog == ObjectDialog::ConnectionSequence || fDialog == ObjectDialog::ConnectionOther;
        connection->AdjustExtentForText(oneLine ? std::int16_t(1000) : fit(v.NameWidth), fit(v.TerminationWidth));
        connection->CalcExtent();
        connection->CenterName();
        // Mirrors the reading in Doit: a Sequence message stores its heads by end, the other forms
        // by position on the page. Mixing the two could swap the heads of a message.
        if (fDialog == ObjectDialog::ConnectionSequence) {
            connection->fNode1Head = v.Head1;
            connection->fNode2Head = v.Head2;
        } else {
            connection->SetNodeHeads(v.Head1, v.Head2);
        }
        // The arrows follow the heads just set, and the couples are placed last, once the
        // connection has its final layout.
        connection->CalcArrows(fOBJDoc.Smoothing);
        fOBJDoc.RepositionConnectionCouples(*connection);
        return;
    }
    shape.SetEntryName(v.EntryName);
    shape.SetDisplayName(v.DisplayName);
    shape.SetStereoType(v.Stereotype);
    if (auto *object = dynamic_cast<TObj *>(&shape)) {
        object->fCollectionOfObjects = v.Collection;
        object->fClassUtility = v.ClassUtility;
        object->fConcurrency = v.Concurrency;
        object->Resync();
        object->CalcExtent();
        fOBJDoc.AlignOperationConnections(*object);
        return;
    }
    if (auto *couple = dynamic_cast<TCouple *>(&shape)) {
        couple->fLeftRight = v.LeftRight;
        couple->fUpDown = v.UpDown;
        couple->fDataType = v.DataType;
        couple->fCoupleType = v.CoupleType;
        couple->fMessageSequence = v.MessageSequence;
        // Placed only after the direction flags and types are stored.
        fOBJDoc.PositionCouple(*couple);
        return;
    }
    shape.CalcExtent();
}

void TObjAttrCmd::RememberConnectionStyle()
{
    if (const auto *connection = dynamic_cast<const TObjConnect *>(fShape))
        RememberLineStyle(*connection);
}

bool TObjAttrCmd::UsesOwnDialog() const
{
    return fDialog != ObjectDialog::Shared;
}

// Only values that were accepted without an error are written back.
bool TObjAttrCmd::OwnValuesRestorable() const
{
    return Changed && LastError == 0;
}

void TObjAttrCmd::WriteOwnValues(bool redo)
{
    apply(redo ? New : Old);
    RestoreIcon(redo);
    // apply does not touch the activation bars, so they are updated here once a connection's
    // values are back in place.
    if (isConnectionDialog(fDialog))
        fOBJDoc.UpdateActivationBars();
}
