#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

// "Generic Property/Event Details": the description, stereotype, custom fields and notes of a
// property or event in the languages whose own dialogs leave them out; the rest of a property or
// event is read with its defaults by the generators.
class TPropEventDtlDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TPropEventDtlDlg(QWidget *parent = nullptr);

protected:
    void LoadGeneral() override {}
    void StoreGeneral() override {}
    std::string CaptionPrefix(const std::string &entryName) const override;
};
