#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TDocumentDefaultsDlg.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QListWidget;
class TSCDoc;

// Module and grid sizes in eighths of an inch (nine pixels each), as the Document Defaults dialog
// shows and takes them.
struct SCSizeEighths {
    int ModuleWidth = 0;
    int ModuleHeight = 0;
    int GridWidth = 0;
    int GridHeight = 0;
};

// The sizes the dialog accepts: every size at least one eighth, so that snapping and the scaling
// by new over old grid never divide by zero, and a module small enough that its grid (module + 4
// eighths high, + 1 wide) still fits the 16-bit geometry of a diagram.
constexpr int kLargestSCModuleEighths = 440;
constexpr int kLargestSCGridEighths = 444;

// Applies new module and grid sizes: widens the grid to take the module (message 14), checks
// that every diagram still holds its modules (adding pages, message 2167, or refusing the sizes
// when one would need more than 30 pages, message 15 left pending in LastError), then stores the
// sizes and puts every module on the new grid. Answers whether the sizes were stored.
bool ApplySCModuleAndGridSizes(TSCDoc &document, SCSizeEighths sizes);

// "Document Defaults" of a structure chart: operating options, default language and module type,
// headers, numbers, link placement and arrows, the module and grid sizes and the standard font.
class TSCDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TSCDocumentDefaults(QWidget *parent = nullptr);

    void Init(TSCDoc &document, TMultiCmd &command);
    // Stores the dialog into the document; see the class comment for what moves.
    void OKBtnClick() override;

    QComboBox *DefaultLanguageComboBox = nullptr;
    QListWidget *ModuleTypeListBox = nullptr;
    QLineEdit *ModuleWidthEdit = nullptr;
    QLineEdit *ModuleHeightEdit = nullptr;
    QLineEdit *GridWidthEdit = nullptr;
    QLineEdit *GridHeightEdit = nullptr;

    TSCDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
};

// Document Defaults (854) of a structure chart: opens the dialog; cannot be undone.
class TSCDefaults : public TMultiCmd {
public:
    TSCDefaults(TSCDoc &document, TView *view);
    void Doit() override;

private:
    TSCDoc &fSCDoc;
};
