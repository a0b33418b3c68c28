#pragma once

#include "diagram/commands/TAttrCmd.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class QDialog;
class TDFDDoc;
class TDFDView;
class TFlow;
class TProcessShape;

// What the data flow shape dialogs edit, kept once before the dialog and once as accepted. A
// process's or control bar's explosion is a child diagram of this document (kind 1, -1 for a new
// one) or a diagram of another document (file name and key, the diagram's title); an external
// entity has an icon.
struct DFDShapeValues : ShapeDialogValues {
    bool DataControl = false; // control rather than data
    std::int16_t Number = 0;  // a process's number
    std::uint8_t BorderType = 0;
    bool Border = true;      // an external entity's border icon
    bool VisibleName = true; // a flow's name shown
    // A flow's heads (1 none, 2 arrow, 3 double arrow), text direction and dictionary text.
    std::int16_t Head1 = 1;
    std::int16_t Head2 = 2;
    std::int16_t Rotate = 0;
    bool DataFromDictionary = false;
    bool FormatNamePerLine = false;
    bool FullDecomposition = false;
    bool LeftJustifyPerLine = false;
};

// Explosion kinds of data flow processes.
constexpr std::int16_t kDFDChildExplosion = 1;
constexpr std::int16_t kDFDExternalExplosion = 11;

// The Properties command of data flow diagrams: processes, stores, external entities and flows get
// their own dialogs, every other shape the shared ones. One level of undo; a new shape whose
// dialog is cancelled is marked so that its creator takes it out again.
class TDFDAttrCmd : public TAttrCmd {
public:
    TDFDAttrCmd(CommandNumber number, TDFDView &view);

    void Doit() override;
    bool UsesOwnDialog() const override;
    void WriteOwnValues(bool redo) override;

    // The dialogs' side: the values go into New, then Accept writes them (false when the rename
    // scope question was cancelled; nothing changes then).
    bool Accept();
    // The control bar dialog's side: no name checks and no dictionary.
    void AcceptControlBar();
    static bool OwnsDialog(std::int16_t type);

    TDFDDoc &DFDDoc() const { return fDFDDoc; }
    DFDShapeValues Old;
    DFDShapeValues New;
    // The width of a flow's name box when its dialog opened.
    std::int16_t FlowBoxWidth = 0;

private:
    void apply(const DFDShapeValues &values, bool redo);
    void nameFromStore(TFlow &flow);
    void applyExplosion(TProcessShape &process, const DFDShapeValues &values);

    TDFDView &fDFDView;
    TDFDDoc &fDFDDoc;
};

// Registers the Properties command of data flow views (and the new process of a collapse).
void RegisterDFDPropertiesCommand();
