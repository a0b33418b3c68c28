#pragma once

#include "diagram/dialogs/TDocumentDefaultsDlg.h"

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;
class TMultiCmd;
class TOBJDoc;
class TOBJView;

// "Document Defaults" of an object document: the view (only while the document is empty), the
// default language, the editing and display switches, the current diagram's automatic activation
// bars, the grid, the sizes of new shapes in eighths of an inch, the interaction top and the
// standard font. OK stores everything at once and is not undoable; a size outside its range keeps
// its old value and the last refused size's message is shown once the rest was stored.
class TObjectDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TObjectDocumentDefaults(QWidget *parent = nullptr);
    void Init(TOBJDoc &document, TMultiCmd &command);
    void OKBtnClick() override;
    void MethodListBoxClick();
    // After a click on "Automatic Activation Bars": the question of the new state; No puts the
    // box back.
    void AutoTimingBarsCheckBoxMouseUp();

    QListWidget *MethodListBox = nullptr;
    QComboBox *DefaultLanguageComboBox = nullptr;
    QSpinBox *ObjectInteractionTopEdit = nullptr;
    QLabel *SequenceObjectTopLabel = nullptr;

    TOBJDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
};

// The view list: the Method a row writes and the row a Method selects on opening (codes not in
// the list select "Sequence").
std::int16_t ObjectMethodOfRow(int row);
int ObjectRowOfMethod(std::int16_t method);
// The language list: the code a row writes; the row of a code (-1: not in the list, kept as is).
std::int16_t ObjectLanguageOfRow(int row);
int ObjectRowOfLanguage(std::int16_t code);

// Document Defaults (854): made, filled, shown modally; OK stores. Not undoable.
std::unique_ptr<class TCommand> MakeObjectDefaultsCommand(TOBJView &view);
