#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TDFDDoc;
class TDFDView;

// "Document Defaults" of a process model: the method, the operation switches, the grid, the
// presentation switches, the sizes of new processes, external entities and stores (shown in
// eighths of an inch, kept in pixels, nine to the eighth) and the standard font. A change of
// method converts every shape of the document, after a question when it involves Action DFD.
class TDFDDocumentDefaults : public QDialog {
    Q_OBJECT
public:
    explicit TDFDDocumentDefaults(QWidget *parent = nullptr);

    void Init(TDFDDoc &document, TMultiCmd &command);
    // Stores the dialog into the document (nothing when the method question is declined); a size
    // outside its range keeps its value and the last one refused is shown.
    void OKBtnClick();
    void FontButtonClick();
    void CaptionDefaultsBtnClick();
    void NamesClingToLinesCheckBoxClick();
    void SortContentsByDiagramNumberCheckBoxClick();
    // Converts every shape of the document to its Method.
    static void ApplyMethod(TDFDDoc &document, TMultiCmd &command);

    // A check box by its control name ("AutoEntryCheckBox" ...); null for an unknown name.
    QCheckBox *Box(const char *name) const;

    QListWidget *MethodListBox = nullptr;
    QSpinBox *GridSizeEdit = nullptr;
    QLineEdit *ProcessWidth = nullptr;
    QLineEdit *ExternalWidth = nullptr;
    QLineEdit *ExternalHeight = nullptr;
    QLineEdit *StoreWidth = nullptr;
    QLineEdit *StoreHeight = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *CaptionDefaultsBtn = nullptr;

    TDFDDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
    bool fOldConfineObjects = false;
    std::int16_t fWasMethod = 0;
    std::string fTextFont;
    std::int16_t fTextSize = 0;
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
