#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class TDictDoc;
class TRqtDoc;

// "Template Manager": the 100 template slots of a dictionary or requirement document, one tab
// each. A slot is kept when its tab is left; OK keeps the shown one too.
class TTemplateForm : public QDialog {
    Q_OBJECT
public:
    explicit TTemplateForm(QWidget *parent = nullptr);

    void Init(TDictDoc &document);
    // Shows slot `slot` (1 to 100) after keeping the shown one.
    void ShowSlot(int slot);
    // Keeps the shown name (cut to 40) and text (CR line ends) in their slot.
    void SaveShownSlot();
    void OKBtnClick();
    // Requirement documents: the builder on the shown text, and applying the shown template.
    void BuildTemplateBtnClick();
    void ApplyTemplateBtnClick();
    int ShownSlot() const { return fShownSlot; }

    QTabBar *TabSet = nullptr;
    QLineEdit *EditName = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QPushButton *BuildTemplateBtn = nullptr;
    QPushButton *ApplyTemplateBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLabel *NoteLabel = nullptr;

private:
    void afterKeepingForRequirements();
    TDictDoc *fDocument = nullptr;
    TRqtDoc *fRequirements = nullptr;
    int fShownSlot = 1;
    bool fSwitching = false;
};

// Commands 2604 and 2633: the Template Manager on the document, within the team guards.
void RunTemplateManager(TDictDoc &document);
