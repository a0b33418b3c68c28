#pragma once

#include "entrydialogs/codesettings/CustomCodeDialogs.h"

class TDataDoc;

// "Customize C++ Code Generation": the C/C++ settings, shown also for the languages without a
// customize dialog of their own.
class TCustomCDlg : public TCustomLanguageDlg {
    Q_OBJECT
public:
    explicit TCustomCDlg(QWidget *parent = nullptr);
};

// Shows the customize dialog of the dictionary's language (the Ada one when `ada`); OK stores
// the settings and counts one change of the dictionary, Cancel stores nothing. Languages whose
// dialog is not built yet say so.
void CustomizeCodeGeneration(TDataDoc &dataDoc, bool ada);
