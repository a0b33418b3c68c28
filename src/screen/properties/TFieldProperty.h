#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TField;
class TScreenAttrCmd;

// "Field Properties": edits one field for the screen Properties command, which keeps the before
// and after copies for undo. The kind is the page of the inner kind tabs.
class TFieldProperty : public QDialog {
public:
    TFieldProperty(QWidget *parent, TScreenAttrCmd &command);

    // OK: writes everything into the field; false when a name warning ended it early.
    bool Apply();

    QComboBox *NameEdit = nullptr;
    QLineEdit *DisplayName = nullptr;
    QLineEdit *LeftEdit = nullptr, *TopEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr;
    QCheckBox *VisibleCheckBox = nullptr, *EditableCheckBox = nullptr;
    QTabWidget *FieldTabPanel = nullptr;
    QLineEdit *TabNumberEdit = nullptr;
    QCheckBox *BorderCheckBox = nullptr, *IntegerCheckBox = nullptr, *ShowRulingsCheckBox = nullptr;
    QCheckBox *PasswordCheckBox = nullptr, *ScrollbarCheckBox = nullptr;
    QComboBox *ScrollerStylePopup = nullptr;
    QRadioButton *CenterRadio = nullptr, *RightRadio = nullptr, *LeftRadio = nullptr;
    QComboBox *BorderStylePopup = nullptr;
    QLineEdit *HMinValueEdit = nullptr, *HMaxValueEdit = nullptr;
    QComboBox *HSliderStylePopup = nullptr;
    QLineEdit *VMinValueEdit = nullptr, *VMaxValueEdit = nullptr;
    QComboBox *VSliderStylePopup = nullptr;
    QLineEdit *ComboBoxTabNumberEdit = nullptr, *ChoiceEdit = nullptr;
    QLineEdit *SegmentedChoiceEdit = nullptr;
    QCheckBox *RunScriptOnHoverCheckbox = nullptr;
    QPlainTextEdit *CalculationsEdit = nullptr;
    QPlainTextEdit *CommentsEdit = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    QTabWidget *Pages = nullptr;

private:
    void fill();

    TScreenAttrCmd &fCommand;
    TField &fField;
    bool fFirstTimeEdit = false;
    bool fBlankDisplayName = false;
    bool fCtrlEnabled = false;
};

// Shows the dialog for the command's field; true when OK changed it.
bool ShowFieldProperties(TScreenAttrCmd &command);
