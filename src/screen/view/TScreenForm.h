#pragma once

#include "diagram/view/TDiagramKindForm.h"
#include "screen/model/TScreenDoc.h"

#include <cstdint>

class TScreenView;

// The "Screen" window of a screen document: the diagram window with the kind's twelve tools. It
// makes its document through the factory (kind 18), routes Delete, Backspace and F3, file drops
// and the kind's pop-up menu, and finishes the view once the document was made or read. The
// splitter dropped at exactly 100 pixels hides the Table of Contents, dropped anywhere while it
// is hidden shows it again; the palette keeps 50 to 400 pixels.
class TScreenForm : public TDiagramKindForm, public ScreenWindowLink {
    Q_OBJECT
public:
    explicit TScreenForm(QWidget *parent = nullptr);
    ~TScreenForm() override;

    TScreenDoc *ScreenDocument() const;
    TScreenView *ScreenView() const;

    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }
    void ScreenSplitterMoved(int position);

protected:
    void ReadyKindContents() override;
    void AdjustPopupMenu(QMenu &menu) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Registers the kind: the document makers of kinds 18 and 1025 and the screen model window.
void RegisterScreenWindows();
