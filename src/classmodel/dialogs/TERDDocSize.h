#pragma once

#include "diagram/dialogs/DocumentCountsDialogs.h"

class TERDDoc;

// "Size & Location": how many shapes of each kind a class or data model document holds, its
// diagrams and the path of its file (the shared dialog with the kind's rows).
class TERDDocSize : public TDocumentSizeDlg {
    Q_OBJECT
public:
    explicit TERDDocSize(QWidget *parent = nullptr);
    void Init(TERDDoc &document);
};

// Shows the dialog for the document, modally, and frees it.
void ShowERDDocSize(TERDDoc &document);
