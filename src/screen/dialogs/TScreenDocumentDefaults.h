#pragma once

#include "diagram/dialogs/TDocumentDefaultsDlg.h"

class TMultiCmd;
class TScreenDoc;

// "Document Defaults" of a screen document: the operation and browse switches, the grid (shown in
// eighths of an inch, kept in pixels: value div 9 and value x 9), the standard font, the caption
// defaults and the Table of Contents order. OK stores every control; the text of every object is
// fitted again only when the font's name or size really changed.
class TScreenDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TScreenDocumentDefaults(QWidget *parent = nullptr);
    // The command re-fits the text when the font changed; without one nothing is re-fitted.
    void Init(TScreenDoc &document, TMultiCmd *command = nullptr);
    void OKBtnClick() override;

    TScreenDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
};
