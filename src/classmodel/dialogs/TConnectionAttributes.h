#pragma once

#include "classmodel/dialogs/ConnectionDialogBase.h"

class QLineEdit;
class QListWidget;

// "Connection Properties" of every notation but Booch, Jacobson and UML: the name, the two
// cardinalities, the termination name and the line ends from the notation's head lists.
class TConnectionAttributes : public ConnectionDialogBase {
    Q_OBJECT
public:
    TConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick() override;

    QLineEdit *Card1Edit = nullptr;
    QLineEdit *Card2Edit = nullptr;
    QLineEdit *TerminationEdit = nullptr;
    QListWidget *LeftList = nullptr;
    QListWidget *RightList = nullptr;

private:
    std::int16_t fOldLeftHead = 0;
    std::int16_t fOldRightHead = 0;
};
