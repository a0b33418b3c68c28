#pragma once

#include "dictionary/model/DictDocState.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class TDictDoc;

using DetailTemplates = std::array<DetailTemplateType, kDetailTemplateCount>;

// "Custom Details Templates": the names and sizes of the ten custom detail templates and the entry
// types each applies to. It edits a working copy that its opener holds: rows stored by switching
// tabs stay in that copy even when this dialog is cancelled; the opener decides whether the copy
// reaches the dictionary. "Enable Templates" is the exception: OK stores it in the dictionary at
// once.
class TCustomTemplates : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    static constexpr std::size_t kNameLength = 10;

    explicit TCustomTemplates(QWidget *parent = nullptr);

    void Init(TDictDoc &document, DetailTemplates &workingCopy);
    // newTab is 0-based.
    void TabSetChange(int newTab);
    void TypesBtnClick();
    void OKBtnClick();
    void LoadTemplate();
    void StoreTemplate();
    // Gives the shown template the mask, less the types another template already has (each
    // overlap warned about once, naming the lowest shared kind and the template).
    void AllocateTypes(std::uint32_t mask);

    TDictDoc *fDocument = nullptr;
    DetailTemplates *fWorking = nullptr;
    int fWhichTemplate = 1;

    QCheckBox *EnableTemplatesCheckBox = nullptr;
    std::array<QLineEdit *, kRows> Fields{};
    std::array<QSpinBox *, kRows> Sizes{};
    QPushButton *TypesBtn = nullptr;
    QTabBar *TabSet = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// Shows the dialog on a working copy; true when it closed with OK.
bool EditCustomTemplates(TDictDoc &document, DetailTemplates &workingCopy);

// The dictionary's own command: the dialog on a copy of the dictionary's templates, which OK
// stores (and counts as a change) and Cancel drops.
void ShowCustomDetailsTemplates(TDictDoc &document);

void RegisterCustomTemplatesDialog();
