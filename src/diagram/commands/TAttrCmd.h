#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/commands/TMultiCmd.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QDialog;
class QListWidget;
class TLine;

// Command numbers of the properties command.
// The properties of the subdiagram shape that a collapse or paste makes: no explosion choice.

// A shape's editable properties, before and after its dialog. One record for every kind: the base
// command reads and writes the fields of the shared shapes; a kind's command keeps what only its
// own dialogs use in fields of its own.
struct AttrSet {
    std::string EntryName;
    std::string DisplayName;
    std::string CaptionText;
    std::int16_t Justification = 1; // -2 left, 1 centre, -1 right
    std::uint8_t FontStyle = 0;     // 1 bold, 2 italic, 4 underline
    std::int16_t CoupleType = 0;    // 0 data, 1 control, 3 exception
    // A relation's inverse name (0), a path's link file name (2) and link key (3).
    std::array<std::string, 4> Texts;
    std::string FileType;          // four characters
    std::int16_t ChildDiagram = 0; // a diagram number, 0 none, -1 a new diagram
    bool LeftRight = false;
    bool UpDown = false;
    std::int16_t DataType = 0;
    bool LocalProcedure = false;
    bool Bidirectional = false;
    std::int16_t MessageSequence = 0;
    std::int16_t IconNumber = 0;
    std::string Notes;
    std::int16_t Number = 0;
    std::int16_t FontSize = 0;
    std::string FontName;
    SystemColor Color = 0;
    std::string Stereotype;
    std::int16_t PageStyle = 1;
    bool ObjectInstance = false;
    std::int16_t PolygonType = 0;
    std::int16_t Fill = 0;
    std::int16_t LineStyle = 0;
    std::int16_t CaptionStyle = 0;
    bool SizeToFit = false;
};

// What a kind's own shape dialog reads of every shape it edits, before the kind's own fields: the
// names, colour and icon, and a node's explosion (its kind, the child diagram of this document, and
// another document's file name, key and file type).
struct ShapeDialogValues {
    std::string EntryName;
    std::string DisplayName;
    SystemColor Color = 0;
    std::int16_t IconNumber = 0;
    bool LargeIcon = false;
    std::int16_t ExplosionType = 0;
    std::int16_t ChildDiagram = 0;
    std::string FileName;
    std::string Key;
    std::string FileType;
};
void ReadShapeDialogValues(const TDgmShape &shape, ShapeDialogValues &values);

// Answers of the scope question (AskRenameScope).
enum RenameScope : int { kRenameCancelled = 0, kRenameLocally = 1, kRenameGlobally = 2 };

// The undoable "Properties" command of the diagram editors. Doit opens the dialog that fits the
// shape (caption, user symbol, subdiagram, path, simple module, line segment; a kind's command
// opens its own for its own types and calls back here for these), keeping the shape's properties
// before (Before) and after (After) it; Undoit and Redoit write them back. Changed, set by a
// dialog's OK, makes the command count: nothing is undone, redone or committed without it.
// A kind whose own dialogs keep their values in its command says for which shapes
// (UsesOwnDialog); their undo and redo go through its WriteOwnValues.
class TAttrCmd : public TMultiCmd {
public:
    TAttrCmd(CommandNumber number, TView *view);
    TAttrCmd(CommandNumber number, TView *view, TMultiDoc *document);
    ~TAttrCmd() override;

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    void Commit() override;

    // Writes a set into the shape for undo (redo false) or redo, by type code. Kinds override it
    // for their own types and pass the rest here. Answers whether the type was known.
    virtual bool RestoreAttributes(const AttrSet &set, bool redo);

    // The kind's own dialogs: whether the command's shape (not null) had one, whether its values
    // may be written back now, and writing back those before the dialog (redo false) or those it
    // accepted. The document is current for the shapes meanwhile; the view is redrawn after.
    virtual bool UsesOwnDialog() const { return false; }
    virtual bool OwnValuesRestorable() const { return Changed; }
    virtual void WriteOwnValues(bool /*redo*/) {}

    // Helpers of the kinds' commands and dialogs -------------------------------------------------
    // A shape without entry name that keeps dictionary entries starts with the namespace prefix
    // of the diagram's title (or the option DefaultNamespace) and ":".
    void PresetNamespace();
    // "Select Stereotype" on After.Stereotype; on OK it becomes After.Stereotype. Answers it.
    std::string ChooseStereotype();
    // The Icon Manager for the shape's image (EditIcon): the chosen number and large flag go into
    // After and the shape. A vanished old image makes the command not undoable.
    // With `smallIcon` only the central 16 by 16 pixels of an icon are drawn and edited.
    void EditIcon(bool showLargeChoice, bool smallIcon = false);
    // The dialogs of the shared shapes: each makes itself CurrentAttrCmd, shows its dialog
    // modally and frees it.
    void ShowCaptionProperties();
    void ShowCoupleProperties();
    void ShowModuleProperties();
    void ShowPathProperties();
    void ShowSubdiagramProperties();
    void ShowShapeProperties();

    // The steps of a kind's Doit around its own dialog ------------------------------------------------
    // The start: the selected shape when the command has none. Without a shape or when it has no
    // dialog of the kind's own, the shared Doit runs and the answer is false; else the last-error
    // word is cleared, nothing has changed yet, and the answer is true.
    bool StartOwnDialog();
    // Before and After start alike with the names the dialog opens with; with `keepIcon` also the
    // shape's icon and its size.
    void StartSets(const std::string &entryName, const std::string &displayName, bool keepIcon);
    // The dialog is made while this command is current (a dialog takes its command as it is
    // built), readied as every created dialog and shown through the kind's runner; the command
    // current before is current again afterwards.
    void RunOwnDialog(const std::function<std::unique_ptr<QDialog>()> &make, const std::function<int(QDialog &)> &run);
    // The end of every Doit: a new shape whose dialog changed nothing is marked so that its
    // creator takes it out again, the view is redrawn, an error met on the way shown, and a
    // change counted and shown in the diagram's contents. Answers Changed.
    bool FinishDoit();
    // An accepted name: the command counts, the dictionary entry follows, and on the scope
    // answer kRenameGlobally every shape of the name follows too.
    void AcceptName(int scope);
    // The shape's icon and its size as they were before the dialog (redo false) or after it.
    void RestoreIcon(bool redo);
    // The next line drawn starts like this one: its heads and style become the document's.
    void RememberLineStyle(const TLine &line);

    // The name protocol of every dialog with an entry name (after the dialog put the new values
    // into After): answers the scope (0 cancel, 1 locally, 2 globally) after the duplicate
    // warning; the caller writes the shape on 1 and 2, then SyncDictionaryEntry, and on 2
    // RenameSameNamedShapes.
    int CheckNameAndScope();
    int AskRenameScope(bool newNameInUse, bool oldNameInUse);
    void SyncDictionaryEntry();
    void RenameSameNamedShapes();

    // Takes the command's shape out of the diagram (a caption whose text was emptied); undo puts
    // it back, redo takes it out again, and the commit frees it.
    void RemoveShapeThroughCommand();
    bool ShapeRemoved() const { return fRemovedShape != nullptr; }

    // Compares two names as the document's CaseSensitive setting says.
    bool SameName(const std::string &a, const std::string &b) const;

    AttrSet Before;
    AttrSet After;
    std::int16_t OldTop = 0, NewTop = 0, OldLeft = 0, NewLeft = 0;
    std::int16_t OldWidth = 0, NewWidth = 0, OldHeight = 0, NewHeight = 0;
    bool Changed = false;
    bool RenameObjectCalls = false;
    bool ForceEntrySync = false;
    std::string FlowDisplayText;
    bool NewLargeIcon = false;
    bool OldLargeIcon = false;
    // The flow whose data comes from the dictionary (its display name is not compared).
    bool FlowFromDictionary = false;

protected:
    // Whether another shape of the command's type bears the name (0 entry name).
    bool NameInUse(const std::string &name);
    // The occurrence check of AskRenameScope: another shape of the type and name differs.
    bool OccurrencesDiffer(const std::string &name);
    void ApplyToSameNamed(TDgmShape &other);
    void restoreOwnValues(bool redo);

    std::unique_ptr<TDgmShape> fRemovedShape;
    // The shape was put back by Undoit and leaves again on Redoit.
    bool fRemovedPending = false;
};

// The command whose dialog is open; every dialog of one command sees it.
extern TAttrCmd *CurrentAttrCmd;

// Sets the last-error word to 150 for a number outside 0 to 99, else to 149 when another
// subdiagram shape of the current diagram has this number (not 0); true when it stays 0.
bool ValidateSubdiagramNumber(TMultiDoc &document, const TDgmShape *shape, std::int16_t number);

// "None", "New Diagram", then every used diagram's title but the current one's; the row of the
// shape's explosion target selected (else "None"); optionally "Last Active Screen" last.
void FillExplosionTargetList(TAttrCmd &command, QListWidget *list, bool addLastActiveScreen,
                             bool selectLastActiveScreen);
