#pragma once

#include "runtime/records/QvTypes.h"

class QWidget;
class TDocument;

// The base of every document window's view: it draws the document, turns mouse presses into
// commands, takes its share of menu enabling and command dispatch, and passes what it does not
// handle to its document.
class TView {
public:
    TView(TDocument *document, QWidget *image);
    virtual ~TView();

    TView(const TView &) = delete;
    TView &operator=(const TView &) = delete;

    virtual void Draw();
    virtual void ForceRedraw();
    virtual void PrepareToDraw();
    virtual void DoMouseCommand(SPoint point);
    // The Undo item (caption Undo or Redo), then the document's enabling.
    virtual void DoSetupMenus();
    // Undo and Redo for diagram documents; everything else goes to the document.
    virtual void DoMenuCommand(CommandNumber number);
    virtual void DoIdle();
    // Records the view's window at the top of the window history (Edit menu).
    void RecordWindowHistory();

    QWidget *fImage;
    int fActiveHL = 0;
    TDocument *fDocument;
    SPoint fSize;
};
