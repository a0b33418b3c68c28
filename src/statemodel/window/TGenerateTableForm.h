#pragma once

#include "runtime/records/QvTypes.h"
#include "statemodel/generate/StateTableGeneration.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TSTDDoc;

// "Generate Table": the title, namespace and kind of a new state table and the generation
// options. OK checks the title (a namespace chosen comes before it, joined by ":"), makes the
// table with its layout's headings, runs the generator of the kind and shows both windows; the
// last-error word's message is shown whatever happened.
class TGenerateTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateTableForm(QWidget *parent = nullptr);

    // The namespace box lists the current dictionary's namespaces; its text starts empty.
    void Init(TSTDDoc &document, StateTableGenerationOptions &options);
    void OKBtnClick();
    // The layout of the checked kind (2 to 6).
    std::int16_t ChosenLayout() const;

    QLineEdit *TableTitleEdit = nullptr;
    QComboBox *DefaultNamespaceComboBox = nullptr;
    QRadioButton *STMRadioButton = nullptr;
    QRadioButton *STTRadioButton = nullptr;
    QRadioButton *SM_STTRadioButton = nullptr;
    QRadioButton *EventListRadioButton = nullptr;
    QRadioButton *MSTMRadioButton = nullptr;
    QSpinBox *InputsEdit = nullptr;
    QCheckBox *IncludeSubdiagramsCheckBox = nullptr;
    QCheckBox *StripNamespaceCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    TSTDDoc *fDocument = nullptr;
    StateTableGenerationOptions *fOptions = nullptr;

private:
    // The checks of the title and the document; the message number that refuses, or 0.
    MessageNumber refusal(std::int16_t layout, const std::string &title) const;
    void generate(std::int16_t layout, const std::string &title);
};
