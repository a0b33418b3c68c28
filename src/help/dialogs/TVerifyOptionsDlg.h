#pragma once

#include "help/utilities/HelpOptions.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;

// "Verify Options": which checks the verification runs and which unused items it deletes, one
// check box per switch of the options (named after the switch, followed by CheckBox).
class TVerifyOptionsDlg : public QDialog {
    Q_OBJECT
public:
    using Switches = std::array<std::uint8_t, kHelpVerifySwitchCount>;
    explicit TVerifyOptionsDlg(QWidget *parent = nullptr);

    void setSwitches(const Switches &switches);
    Switches switches() const;

    // Indexed by HelpVerifySwitch.
    std::array<QCheckBox *, kHelpVerifySwitchCount> CheckBoxes{};
};

// Verify's question: shows the dialog with `switches`; on OK stores the boxes back into them and
// returns true, on Cancel leaves them and returns false.
bool AskVerifyOptions(TVerifyOptionsDlg::Switches &switches, QWidget *parent);
