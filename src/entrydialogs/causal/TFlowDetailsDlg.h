#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

#include <string>

class QPlainTextEdit;
class QToolButton;

// "Flow Details", "Store Details", "External Details": a data flow, store or external entity of a
// data flow model. Its Composition is stored through the dictionary window's own Save command, so
// the dictionary checks it as it checks an edit made in the window; when that save reports a
// problem the dialog stays open for a correction.
class TFlowDetailsDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TFlowDetailsDlg(QWidget *parent = nullptr);

    // The caption's words before the entry's name ("Flow Details: " unless set before Init).
    void SetCaptionPrefix(const std::string &prefix) { fPrefix = prefix; }
    void FlowInit(TDataDoc &itsDocument, std::int32_t EntryID);
    // Writes everything back; false when the dictionary's Save refused or warned about the
    // Composition (the dialog then stays open, with the window's field as it was).
    bool FlowOKBtnClick();
    void DDSpeedButtonClick();

    QPlainTextEdit *CompositionMemo = nullptr;
    QToolButton *DDSpeedButton = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override {}
    std::string CaptionPrefix(const std::string &) const override { return fPrefix; }
    std::vector<QWidget *> GeneralFocusOrder() const override { return {}; }

private:
    std::string fPrefix = "Flow Details: ";
};
