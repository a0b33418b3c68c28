#pragma once

#include "app/services/NotAvailable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDgmShape;
class TMultiCmd;
class TMultiDoc;

// The values the "Diagram Parameters" form edits for one diagram: what TDgmParams hands the
// form and reads back on OK.
struct DiagramParameterValues {
    std::string Number;
    std::string Title;     // without its namespace
    std::string Namespace; // empty for none
    std::int16_t PagesAcross = 1;
    std::int16_t PagesDown = 1;
    std::string Comment;
    std::array<std::string, 9> FieldLabels; // each ends with ":"
    std::array<std::string, 9> Fields;      // as prepared for the form (PrepareFieldEdit)
    // The choices of each field when its format offers a list (empty: a free text).
    std::array<std::vector<std::string>, 9> FieldChoices;
};

// What the diagram-wide commands need of the subsystems above the diagram framework. Each slot is
// registered at start-up by the subsystem that owns the dialog; until then the command that needs
// it says "not available".
struct DiagramCommandServices {
    // The "Find Diagram Object" dialog of the state models: edits the find text and the
    // document's GotoShapeType, GotoType and WholeMatch; true on OK.
    ServiceSlot<bool(TMultiDoc &document, std::string &findText)> FindDiagramObject;
    // The "Diagram Parameters" form of the generic property dialogs: true on OK with the values
    // read back.
    ServiceSlot<bool(TMultiDoc &document, DiagramParameterValues &values)> EditDiagramParameters;
    // Object documents: puts the message ends on an object's operations back in line after the
    // object moved or changed size (alignment, object size).
    ServiceSlot<void(TMultiDoc &document, TDgmShape &object)> AlignOperationConnections;
};

extern DiagramCommandServices DiagramCommandHooks;
