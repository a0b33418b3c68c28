#pragma once

#include "diagram/dialogs/DocumentCountsDialogs.h"

class TERDDoc;

// "Default Background Color" of class and data models: one swatch per slot of the document's
// default background table ("Caption" 1, "Entity" 2, "Relation" 3, "Subdiagram" 4, "Path" 6,
// "Symbol" 28). The Booch variant has no Relation swatch. A click on a swatch picks its colour.
class TBackgroundColorERD : public TDefaultBackgroundDlg {
    Q_OBJECT
public:
    TBackgroundColorERD(TERDDoc &document, bool booch, QWidget *parent = nullptr);
};

// Opens the variant of the document's notation modally (the Booch one for notation 5; for OSA
// the ordinary one, since that notation has relations too) and frees it.
void ShowDefaultBackgroundColor(TERDDoc &document);
