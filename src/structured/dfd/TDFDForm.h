#pragma once

#include "diagram/view/TDiagramForm.h"
#include "structured/dfd/TDFDDoc.h"

#include <cstdint>

class QAbstractButton;
class TDFDView;

// The window of a data flow document ("DFDForm", caption "DFD"): the diagram window with the
// kind's twelve tools. It makes its document through the factory (kind 12), routes Delete,
// Backspace and F3, file drops and the kind's pop-up menu, and finishes the view once the
// document was made or read; a new document's first diagram is set up through Diagram Parameters.
class TDFDForm : public TDiagramForm, public DFDWindowLink {
    Q_OBJECT
public:
    explicit TDFDForm(QWidget *parent = nullptr);
    ~TDFDForm() override;

    TDFDDoc *DFDDocument() const;
    TDFDView *DFDView() const;
    QAbstractButton *ToolButton(std::uint16_t tool) const;

    std::int16_t PaletteWidth() const override;
    void SetPaletteWidth(std::int16_t width);
    void ReadyView();

    void FormActivate() override;
    void FormDeactivate() override;

protected:
    void BuildPopupMenu(QMenu &menu) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool fReady = false;
};

// Registers the kind: the document makers of kinds 12 and 1009 and the process model window.
void RegisterDFDWindows();
