#pragma once

#include "diagram/window/TDiagramKindForm.h"
#include "objecttask/object/TOBJDoc.h"

#include <cstdint>

class TOBJView;

// The window of an object document ("ObjectForm", caption "Object"): the diagram window with the
// kind's twelve tools, of which the view enables those it allows. It makes its document through the
// factory (kind 70), routes Delete, Backspace and F3, file drops and the kind's pop-up menu, and
// finishes the view once the document was made or read; a new document's first diagram is set up
// through Diagram Parameters.
class TObjectForm : public TDiagramKindForm, public OBJWindowLink {
    Q_OBJECT
public:
    explicit TObjectForm(QWidget *parent = nullptr);

    TOBJDoc *OBJDocument() const;
    TOBJView *OBJView() const;

    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }
    void EnableTool(std::uint16_t tool, bool enabled) override;

    void FormActivate() override;

protected:
    void ReadyKindContents() override;
};

// Registers the kind: the document makers of kinds 70 and 1027 and the object model window.
void RegisterObjectWindows();
