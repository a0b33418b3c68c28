#pragma once

#include "classmodel/model/TERDDoc.h"
#include "diagram/window/TDiagramKindForm.h"

#include <cstdint>

class TERDView;

// The window of a class or data model: the diagram window with the kind's twelve tools. It makes
// its document through the factory (kind 15), routes Delete, Backspace and F3, file drops and the
// pop-up menu of the kind, and finishes the view once the document was made or read.
class TERDForm : public TDiagramKindForm, public ERDWindowLink {
    Q_OBJECT
public:
    explicit TERDForm(QWidget *parent = nullptr);

    TERDDoc *ERDDocument() const;
    TERDView *ERDView() const;

    // Which tools can be used now: the drawing tools need the sketch command, the Relation and
    // Structure tools the notation's leave, and every tool its shape class.
    void UpdateToolStates();

    // ERDWindowLink.
    void EnableNotationTools(bool relationTool, bool structureTool) override;
    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }
    void SetPaletteWidth(std::int16_t width) override { TDiagramKindForm::SetPaletteWidth(width); }

    // The steps after the document was made or read: the stored pane width, the notation's tools,
    // the current diagram, its page counts, the display settings and the Table of Contents.
    void ReadyView() override;

    void FormActivate() override;

private:
    bool fRelationAllowed = true;
    bool fStructureAllowed = true;
};

// Registers the kind: the document maker of kind 15 and the data model window (the class model
// is the same window with the type "CLAS").
void RegisterClassModelWindows();
