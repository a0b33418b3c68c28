#pragma once

#include "classmodel/dialogs/ConnectionDialogBase.h"

class QComboBox;
class QLineEdit;

// "Connection Properties" of Booch: the texts of the generic dialog and, per end, the
// relationship, the export control and the property.
class TBoochConnectionAttributes : public ConnectionDialogBase {
    Q_OBJECT
public:
    TBoochConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick() override;

    QLineEdit *Card1Edit = nullptr;
    QLineEdit *Card2Edit = nullptr;
    QLineEdit *TerminationEdit = nullptr;
    QComboBox *LeftRelationship = nullptr;
    QComboBox *RightRelationship = nullptr;
    QComboBox *LeftExportControl = nullptr;
    QComboBox *RightExportControl = nullptr;
    QComboBox *LeftProperty = nullptr;
    QComboBox *RightProperty = nullptr;

private:
    std::int16_t fLeftHead = 0, fRightHead = 0;
    std::int16_t fLeftExport = 0, fRightExport = 0;
    std::int16_t fLeftProperty = 0, fRightProperty = 0;
};
