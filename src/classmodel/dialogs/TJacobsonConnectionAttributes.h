#pragma once

#include "classmodel/dialogs/ConnectionDialogBase.h"

class QLineEdit;
class QListWidget;

// "Connection Properties" of Jacobson: name, displayed text, termination name and the line ends,
// where "Attribute" makes an attribute link (property 6 at that end).
class TJacobsonConnectionAttributes : public ConnectionDialogBase {
    Q_OBJECT
public:
    TJacobsonConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick() override;

    QLineEdit *DisplayEdit = nullptr;
    QLineEdit *TerminationEdit = nullptr;
    QListWidget *LeftList = nullptr;
    QListWidget *RightList = nullptr;

private:
    std::int16_t fLeftHead = 0, fRightHead = 0;
    std::int16_t fLeftProperty = 1, fRightProperty = 1;
};
