#pragma once

#include "diagram/window/TDiagramKindForm.h"
#include "structured/dfd/TDFDDoc.h"

#include <cstdint>

class TDFDView;

// The window of a data flow document ("DFDForm", caption "DFD"): the diagram window with the
// kind's twelve tools. It makes its document through the factory (kind 12), routes Delete,
// Backspace and F3, file drops and the kind's pop-up menu, and finishes the view once the
// document was made or read; a new document's first diagram is set up through Diagram Parameters.
class TDFDForm : public TDiagramKindForm, public DFDWindowLink {
    Q_OBJECT
public:
    explicit TDFDForm(QWidget *parent = nullptr);

    TDFDDoc *DFDDocument() const;
    TDFDView *DFDView() const;

    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }
};

// Registers the kind: the document makers of kinds 12 and 1009 and the process model window.
void RegisterDFDWindows();
