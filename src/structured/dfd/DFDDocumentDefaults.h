#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TDocumentDefaultsDlg.h"

#include <cstdint>

class QLineEdit;
class QListWidget;
class TDFDDoc;
class TDFDView;

// "Document Defaults" of a process model: the method, the operation switches, the grid, the
// presentation switches, the sizes of new processes, external entities and stores (shown in
// eighths of an inch, kept in pixels, nine to the eighth) and the standard font. A change of
// method converts every shape of the document, after a question when it involves Action DFD.
class TDFDDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TDFDDocumentDefaults(QWidget *parent = nullptr);

    void Init(TDFDDoc &document, TMultiCmd &command);
    // Stores the dialog into the document (nothing when the method question is declined); a size
    // outside its range keeps its value and the last one refused is shown.
    void OKBtnClick() override;
    // Converts every shape of the document to its Method.
    static void ApplyMethod(TDFDDoc &document, TMultiCmd &command);

    QListWidget *MethodListBox = nullptr;
    QLineEdit *ProcessWidth = nullptr;
    QLineEdit *ExternalWidth = nullptr;
    QLineEdit *ExternalHeight = nullptr;
    QLineEdit *StoreWidth = nullptr;
    QLineEdit *StoreHeight = nullptr;

    TDFDDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
    std::int16_t fWasMethod = 0;
};

// Document Defaults (854) of a process model: opens the dialog; cannot be undone.
class TDFDDefaults : public TMultiCmd {
public:
    explicit TDFDDefaults(TDFDView &view);
    void Doit() override;

private:
    TDFDView &fDFDView;
};

// Registers Document Defaults of data flow views.
void RegisterDFDDocumentDefaultsCommand();
