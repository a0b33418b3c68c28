#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

#include <string>

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// "Causal Transition Details": how a variable of a causal loop model changes in each step of the
// simulation, as equations (translated here into script lines), as script text or as a mere
// control link. Both texts are kept whichever kind is chosen, so switching loses nothing.
class TCausalTransitionDetailsDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TCausalTransitionDetailsDlg(QWidget *parent = nullptr);

    void RadioClick();
    void StateComboBoxChange(int index);
    // Translates the equations into the script text; refused lines are shown one by one and the
    // script then stays as it was. False when any line was refused.
    bool MakeScript();

    QRadioButton *ExpressionRadio = nullptr;
    QRadioButton *ScriptRadio = nullptr;
    QRadioButton *ControlRadio = nullptr;
    QPlainTextEdit *ExpressionMemo = nullptr;
    QPlainTextEdit *ScriptMemo = nullptr;
    QComboBox *StateComboBox = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    std::vector<QWidget *> GeneralFocusOrder() const override;

private:
    void showMemos();
    bool fCtrlEnabled = false;
};
