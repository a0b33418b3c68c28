#pragma once

#include "diagram/dialogs/TDocumentDefaultsDlg.h"

#include <cstdint>

class QListWidget;
class QRadioButton;
class TMultiCmd;
class TSTDDoc;

// "Document Defaults" of a state model: the method, the editor's switches, which windows the
// document shows, the grid, the standard font and the default sizes of new states and subdiagrams
// (shown in eighths of an inch, kept in pixels). A change of method re-types and re-sizes every
// state once the user agreed; nothing here can be undone.
class TSTDDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TSTDDocumentDefaults(QWidget *parent = nullptr);
    void Init(TSTDDoc &document, TMultiCmd &command);
    void OKBtnClick() override;

    // The method retypes every state of the document and resets what depends on the method; the
    // document's Method already holds the new code.
    static void ApplyMethodChange(TSTDDoc &document, TMultiCmd &command);
    static bool HasStateShapes(TSTDDoc &document);
    // The method code of a row of the method list, and the row of a code (0 for an unknown one).
    static std::int16_t MethodOfRow(int row);
    static int RowOfMethod(std::int16_t method);

    QListWidget *MethodListBox = nullptr;
    QRadioButton *DiagramRadio = nullptr;
    QRadioButton *TableRadio = nullptr;
    QRadioButton *BothWindowsRadio = nullptr;

    TSTDDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
    std::int16_t fWasMethod = 0;

private:
    void applySettings();
    void moveStateNames(bool centred);
    MessageNumber applySizes();
};

// Flips the document's transition smoothing and re-draws the arrows of every transition.
void ToggleTransitionSmoothing(TSTDDoc &document);
