#pragma once

#include "app/core/TEditForm.h"

// The code window ("Code"): a code document (kind 71) in the code font, with the editing, line
// shifting and dictionary paste commands in its pop-up menu.
class TCodeForm : public TEditForm {
    Q_OBJECT
public:
    explicit TCodeForm(QWidget *parent = nullptr);
};
