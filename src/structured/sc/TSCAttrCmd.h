#pragma once

#include "diagram/commands/TAttrCmd.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TModule;
class TSCDoc;
class TSCView;
class TStub;

// What the module and stub dialogs edit, kept once before the dialog and once as accepted.
struct SCShapeValues {
    std::string EntryName;
    std::string DisplayName;
    std::string HeadName;
    std::int16_t Number = 0; // a module's number, or a stub's stub number
    std::int16_t ExplosionType = 0;
    std::int16_t ChildDiagram = 0; // -1 asks for a new child diagram
    std::int16_t ModuleType = 1;
};

// The Properties command of structure charts: modules and stubs get their own dialogs, every
// other shape the shared ones. One level of undo. A stub's number changes at once, but the stub
// lists and the calls made through them follow only when the command is committed, so an undo
// before that leaves them untouched.
class TSCAttrCmd : public TAttrCmd {
public:
    TSCAttrCmd(CommandNumber number, TSCView &view);

    void Doit() override;
    void Commit() override;
    bool UsesOwnDialog() const override;
    void WriteOwnValues(bool redo) override;

    static bool OwnsDialog(std::int16_t type);

    // The module dialog's OK with its values in New: the checks (LastError 11, 149, 9, 186, 179 or
    // 184 stop it), the rename scope (cancelled stops it), then the module takes the values.
    // Answers whether it did.
    bool AcceptModule();
    // The number a module's "Number:" text gives (its digits, negated after a leading "-"; the
    // number shown at opening when they pass 32766), with LastError 11 when another module of the
    // diagram carries it and 149 or 9 when numbering refuses it; the number stays then.
    std::int16_t ModuleNumberFromText(const std::string &text, std::int16_t shownNumber);
    // The stub dialog's OK: LastError 4, 2 or 3 when the stub may not take the number (it keeps
    // its own then). Either way the stub lists are brought up to date at commit.
    bool AcceptStub(std::int16_t number);
    // "Next Free": the number the stub dialog shows; 0 when every stub number is in use.
    std::int16_t NextFreeStub();

    TSCDoc &SCDoc() const { return fSCDoc; }
    TModule *Module() const;
    TStub *Stub() const;

    SCShapeValues Old;
    SCShapeValues New;
    // 1: the stub lists follow the stub's number at commit.
    std::int16_t CommitMode = 0;

private:
    void applyModule(const SCShapeValues &values, bool redo);

    TSCView &fSCView;
    TSCDoc &fSCDoc;
    SystemColor fOldColor = 0;
};

// Whether a shape of this type asks for its properties as soon as it is placed (when the view
// prompts for them): modules, stubs, symbols and paths.
bool PromptsOnPlacement(std::int16_t type);
// Runs Properties at once on a shape just placed and commits it; answers false when its dialog
// was cancelled, and the shape has to go again.
bool RunNewShapeProperties(TSCView &view, TDgmShape &shape);
