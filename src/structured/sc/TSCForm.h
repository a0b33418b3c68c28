#pragma once

#include "diagram/window/TDiagramKindForm.h"
#include "structured/sc/TSCDoc.h"

#include <cstdint>

class TSCView;

// The window of a structure chart ("DesignForm", caption "Design"): the diagram window with the
// kind's tools. It makes its document through the factory (kind 11), routes F3, file drops and
// the kind's pop-up menu, and finishes the view once the document was made or read; a new
// document's first diagram is set up through Diagram Parameters.
class TSCForm : public TDiagramKindForm, public SCWindowLink {
    Q_OBJECT
public:
    explicit TSCForm(QWidget *parent = nullptr);

    TSCDoc *SCDocument() const;
    TSCView *SCView() const;

    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }

protected:
    void BuildPopupMenu(QMenu &menu) override;
};

// Registers the kind: the document makers of kinds 11 and 1008 and the "Design" window.
void RegisterSCWindows();
