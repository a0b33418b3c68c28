#pragma once

#include "diagram/dialogs/TDocumentDefaultsDlg.h"

class TTaskCommand;
class TTaskDoc;

// "Document Defaults" of a task document: the operation switches, the presentation switches, the
// grid and the default sizes of new shapes (shown in eighths of an inch, kept in pixels: value
// div 9 and value x 9), the standard font and the caption defaults. OK stores every control; a
// size outside its range keeps the old value and the last refused size's message is shown once
// everything else was stored.
class TTaskDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TTaskDocumentDefaults(QWidget *parent = nullptr);
    void Init(TTaskDoc &document, TTaskCommand &command);
    // Stores the controls into the document.
    void OKBtnClick() override;

    TTaskDoc *fDocument = nullptr;
    TTaskCommand *fCommand = nullptr;
};
