#pragma once

#include "diagram/commands/TAttrCmd.h"
#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <string>

class TOBJDoc;
class TOBJView;

// Which dialog the properties command opens for a shape: by its type, the view it was made in
// (its own method code) and, for couples, the document's view.
enum class ObjectDialog {
    Shared,                   // the framework's dialog of the type (caption, symbol, path ...)
    OperationCouple,          // "Operation Properties"
    ObjectStandard,           // "Object Properties" with the operation rows
    ObjectSequence,           // the Sequence form without "Collection"
    ObjectSequenceCollection, // the Sequence form of the older codes, with "Collection"
    ObjectCommunication,      // with "Class Utility" and "Concurrency:"
    ObjectTiming,             // with the object's timeline states
    ConnectionSequence,       // message type and entry type
    ConnectionCommunication,  // parameter kinds at the ends, no sequence
    ConnectionStandard,       // plain and arrow ends
    ConnectionOther,          // the older notations: a "Type" button
};
ObjectDialog ObjectDialogFor(std::int16_t type, std::int16_t shapeMethod, std::int16_t documentMethod);

// What the object, connection and couple dialogs edit, kept once before the dialog and once as
// accepted.
struct ObjShapeValues {
    std::string EntryName;
    std::string DisplayName;
    std::string Stereotype;
    bool Collection = false;
    bool ClassUtility = false;
    std::int16_t Concurrency = 1;
    std::string TerminationName;
    std::int16_t Head1 = 1;
    std::int16_t Head2 = 1;
    std::int16_t Style = 0;
    std::int16_t MessageSequence = 0;
    std::int16_t EntryType = 0;
    bool ShowSignature = false;
    std::int16_t NameWidth = 0;
    std::int16_t TerminationWidth = 0;
    bool LeftRight = false;
    bool UpDown = false;
    std::int16_t DataType = 0;
    std::int16_t CoupleType = 0;
};

// The Properties command of object diagrams (855): objects, messages and couples of a
// Communication view get the dialog of the view they were made in, every other shape the shared
// one. One level of undo for what the dialog's OK writes (operation rows and timing states act at
// once and stay); a new shape whose dialog changed nothing is marked so that its creator removes
// it.
class TObjAttrCmd : public TAttrCmd {
public:
    TObjAttrCmd(CommandNumber number, TOBJView &view);

    void Doit() override;
    bool UsesOwnDialog() const override;
    // Undo and redo wait while an error is pending.
    bool OwnValuesRestorable() const override;
    void WriteOwnValues(bool redo) override;

    // How a dialog's OK treats the new name: the plain connection forms take it as it is; the
    // Timing form has the dictionary entry follow it; the Standard object form and the Sequence
    // message tell only of a compatible use (message 62) before asking the rename scope; the other
    // forms also warn of a conflicting one (message 8).
    enum class NameCheck { None, EntryOnly, CompatibleOnly, Full };
    // The dialogs' side: the values go into New, then Accept writes them (false when the rename
    // scope question was cancelled or an error is pending; nothing changes then).
    bool Accept(NameCheck check);
    // After a connection's dialog: its heads and line style become the document's defaults for
    // the next connection.
    void RememberConnectionStyle();

    TOBJDoc &OBJDoc() const { return fOBJDoc; }
    TOBJView &OBJView() const { return fOBJView; }
    ObjectDialog Dialog() const { return fDialog; }

    ObjShapeValues Old;
    ObjShapeValues New;
    // The name the dialog opens with: an unnamed shape's namespace prefix.
    std::string OpeningName;
    // The object's answer to "rename operation calls" (asked by the object dialogs).
    bool RenameCalls = false;

private:
    void apply(const ObjShapeValues &values);
    int askScope(bool warnConflict);

    TOBJView &fOBJView;
    TOBJDoc &fOBJDoc;
    ObjectDialog fDialog = ObjectDialog::Shared;
    // The dictionary entry followed the name, and with it the requirement references and paths.
    bool fEntryFollowed = false;
};
