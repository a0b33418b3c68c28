#pragma once

#include "diagram/commands/TAttrCmd.h"
#include "runtime/QvTypes.h"

#include <cstdint>
#include <string>

class QDialog;
class TDFDDoc;
class TDFDView;
class TFlow;

// What the data flow shape dialogs edit, kept once before the dialog and once as accepted.
struct DFDShapeValues {
    std::string EntryName;
    std::string DisplayName;
    bool DataControl = false; // control rather than data
    std::int16_t Number = 0;  // a process's number
    std::uint8_t BorderType = 0;
    bool Border = true;      // an external entity's border icon
    bool VisibleName = true; // a flow's name shown
    SystemColor Color = 0;
};

// The Properties command of data flow diagrams: processes, stores, external entities and flows get
// their own dialogs, every other shape the shared ones. One level of undo; a new shape whose
// dialog is cancelled is marked so that its creator takes it out again.
class TDFDAttrCmd : public TAttrCmd {
public:
    TDFDAttrCmd(CommandNumber number, TDFDView &view);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // The dialogs' side: the values go into New, then Accept writes them (false when the rename
    // scope question was cancelled; nothing changes then).
    bool Accept();
    static bool OwnsDialog(std::int16_t type);

    TDFDDoc &DFDDoc() const { return fDFDDoc; }
    DFDShapeValues Old;
    DFDShapeValues New;
    // The width of a flow's name box when its dialog opened.
    std::int16_t FlowBoxWidth = 0;

private:
    void apply(const DFDShapeValues &values, bool redo);
    void nameFromStore(TFlow &flow);

    TDFDView &fDFDView;
    TDFDDoc &fDFDDoc;
};

// Registers the Properties command of data flow views (and the new process of a collapse).
void RegisterDFDPropertiesCommand();
