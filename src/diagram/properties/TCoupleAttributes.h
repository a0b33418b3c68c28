#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAttrCmd;
class TCouple;

// "Couple Properties": a couple's entry name, style, carried type, side, direction and whether it
// is bidirectional. The side and direction show what the user sees: both flip when the couple runs
// against its link (fInverted). OK follows the name protocol of the properties command.
class TCoupleAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TCoupleAttributes(QWidget *parent = nullptr);

    void FormCreate();
    void TypeRadioClick();
    void DDSpeedButtonClick();
    void OKBtnClick();

    QComboBox *EntryName = nullptr;
    QPushButton *DDSpeedButton = nullptr;
    QRadioButton *DataRadioButton = nullptr, *ControlRadioButton = nullptr, *ExceptionRadioButton = nullptr;
    QRadioButton *DataTypeRadioButton = nullptr, *ObjectRadioButton = nullptr, *ProcedureRadioButton = nullptr;
    QRadioButton *LocalProcedureRadioButton = nullptr;
    QRadioButton *LeftRadioButton = nullptr, *RightRadioButton = nullptr;
    QRadioButton *UpRadioButton = nullptr, *DownRadioButton = nullptr;
    QCheckBox *BidirectionalCheckBox = nullptr;

private:
    void fillNames();
    TAttrCmd *fCommand = nullptr;
    TCouple *fCouple = nullptr;
};
