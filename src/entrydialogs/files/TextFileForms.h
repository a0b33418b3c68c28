#pragma once

#include "app/core/TEditForm.h"

// The specification window ("Specification", kind 76) and the test window ("Test", kind 78): text
// documents of the code family in the report font, with the editing and dictionary paste
// commands in their pop-up menus.
class TSpecForm : public TEditForm {
    Q_OBJECT
public:
    explicit TSpecForm(QWidget *parent = nullptr);
};

class TTestForm : public TEditForm {
    Q_OBJECT
public:
    explicit TTestForm(QWidget *parent = nullptr);
};
