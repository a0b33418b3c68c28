#pragma once

#include "diagram/properties/TEntryNameDialog.h"
#include "objecttask/object/TObjAttrCmd.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class TObj;

// Limits where object names enter.
constexpr int kObjectNameChars = 100;
constexpr int kObjectDisplayChars = 225;

// What the object dialogs share: "Name:" with the dictionary's class names and "...", "Displayed
// As:" following a name that was empty at opening until typed into, and OK (disabled on a
// protected document) that hands the values to the command.
class TObjNameAttributes : public TEntryNameDialog {
    Q_OBJECT
public:
    TObjNameAttributes(TObjAttrCmd &command, const char *objectName, std::uint32_t kindMask);

    void OKBtnClick() override;

protected:
    // The form's own controls into New; false keeps the dialog open.
    virtual bool collect() { return true; }
    // Whether OK asks the rename-scope question and keeps "." out of the name.
    virtual bool usesNameProtocol() const { return true; }
    virtual TObjAttrCmd::NameCheck nameCheck() const { return TObjAttrCmd::NameCheck::Full; }
    void addStereotypeRow();
    void finish();

    TObjAttrCmd &fCommand;
    TObj *fObject = nullptr;
    QLabel *fStereotypeLabel = nullptr;
};

// "Object Properties" of the Standard view: the names, "Collection" and the operation rows, which
// act on the object at once.
class TObjectAttributes : public TObjNameAttributes {
    Q_OBJECT
public:
    explicit TObjectAttributes(TObjAttrCmd &command);

    void NewBtnClick();
    void RemoveBtnClick();
    // The operation's entry in its detail dialog; the dictionary window shows what it did before.
    void DetailsBtnClick();
    // An operation of the object's class picked in the dictionary.
    void OperDDSpeedButtonClick();
    // Writes the edited operation back into the object (before every other action).
    void StoreOperation();
    void SelectOperation(int position);

    QCheckBox *CollectionCheckBox = nullptr;
    QLineEdit *OperationEdit = nullptr;
    QCheckBox *PublicCheckBox = nullptr;
    QCheckBox *ExceptionCheckBox = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *RemoveBtn = nullptr;
    QPushButton *DetailsBtn = nullptr;
    QPushButton *OperDDSpeedButton = nullptr;
    QListWidget *OperationList = nullptr;
    int Selected = 0; // 1-based; 0 none

protected:
    bool collect() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    TObjAttrCmd::NameCheck nameCheck() const override { return TObjAttrCmd::NameCheck::CompatibleOnly; }

private:
    void showOperation();
    void drawList();
    std::string className() const;
};

// "Object Properties" of the Sequence view (with "Collection" for the older codes) and, with
// "Class Utility" and "Concurrency:", of the Communication view.
class TIntObjAttributes : public TObjNameAttributes {
    Q_OBJECT
public:
    TIntObjAttributes(TObjAttrCmd &command, bool collectionVisible, bool communication);

    QCheckBox *CollectionCheckBox = nullptr;
    QCheckBox *ClassUtilityCheckBox = nullptr;
    QComboBox *ConcurrencyBox = nullptr;

protected:
    bool collect() override;

private:
    bool fCommunication = false;
};

// "Object Properties" of the Timing view: the names and the object's states, which act at once.
// The command is not undoable.
class TTimingObjPropDlg : public TObjNameAttributes {
    Q_OBJECT
public:
    explicit TTimingObjPropDlg(TObjAttrCmd &command);

    void ChangeStateRadioClick();
    void AddStateBtnClick();
    void RemoveStateBtnClick();
    void StateListBoxClick();
    // "Done", then "Object Event State" with this object chosen.
    void ObjectEventStateBtnClick();

    QRadioButton *TwoStateRadio = nullptr;
    QRadioButton *MultipleStatesRadio = nullptr;
    QListWidget *StateListBox = nullptr;
    QLineEdit *StateNameEdit = nullptr;
    QPushButton *AddStateBtn = nullptr;
    QPushButton *RemoveStateBtn = nullptr;
    QPushButton *ObjectEventStateBtn = nullptr;

protected:
    bool collect() override;
    bool usesNameProtocol() const override { return false; }
    TObjAttrCmd::NameCheck nameCheck() const override { return TObjAttrCmd::NameCheck::EntryOnly; }

private:
    void fillStates();
    int fLoadedRow = -1;
};

// "Connection Properties" in its four forms (the command's Dialog() says which).
class TObjConnectionAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TObjConnectionAttributes(TObjAttrCmd &command);

    void OKBtnClick();
    // The Sequence form: "Operation" or "Event" clicked.
    void OperationEventChange();
    // The Sequence form's name list: the operations (or events) of the class.
    void BuildOperationList(const std::string &className, bool operations);

    QComboBox *EntryName = nullptr;
    QLineEdit *Description = nullptr;
    QLineEdit *TerminationName = nullptr;
    QSpinBox *SequenceEdit = nullptr;
    QListWidget *LeftListBox = nullptr;
    QListWidget *RightListBox = nullptr;
    QRadioButton *MessageRadio = nullptr;
    QRadioButton *AsynchronousRadio = nullptr;
    QRadioButton *ReturnRadio = nullptr;
    QRadioButton *EventRadio = nullptr;
    QRadioButton *OperationRadio = nullptr;
    QCheckBox *ShowSignatureCheckBox = nullptr;
    QPushButton *TypeBtn = nullptr;
    // The other views' form: the message's dictionary entry type, chosen with "Type".
    std::int16_t EntryType = 0;
    void TypeBtnClick();

private:
    void acceptSequence();
    TObjAttrCmd &fCommand;
};

// "Operation Properties": a couple of the Communication view.
class TBoochCoupleAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TBoochCoupleAttributes(TObjAttrCmd &command);

    void OKBtnClick();
    // "Data" lists the dictionary's data entries, an operation type the operations at the ends.
    void TypeListBoxClick();
    void BuildCoupleNameList();

    QComboBox *EntryName = nullptr;
    QLineEdit *Description = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    QRadioButton *UpRadio = nullptr;
    QRadioButton *DownRadio = nullptr;
    QListWidget *TypeListBox = nullptr;
    QSpinBox *SequenceEdit = nullptr;

private:
    TObjAttrCmd &fCommand;
};

// The dialog of the command's shape and view; null for shapes the framework's dialogs edit.
std::unique_ptr<QDialog> MakeObjectPropertyDialog(TObjAttrCmd &command);

// Line-end lists of the plain connection forms: the row a stored end kind shows as, and the kind
// a row stores (the Standard, Communication and other-view tables).
enum class HeadList { Standard, Communication, Other };
int ObjectHeadRow(HeadList list, std::int16_t kind);
std::int16_t ObjectHeadOfRow(HeadList list, int row);

// The couple types of "Operation Properties": the row of a (data type, couple type) pair (-1
// none) and the pair of a row.
int CoupleTypeRow(std::int16_t dataType, std::int16_t coupleType);
void CoupleTypeOfRow(int row, std::int16_t &dataType, std::int16_t &coupleType);

// A message name moved between the operation ("Class.Op") and event ("Class-Ev") forms: the first
// "-" becomes "." for an operation, the first "." becomes "-" for an event.
std::string ConvertMessageName(std::string name, bool operation);

// Inserts a new, empty operation after position `after` (0: first) and answers its position;
// 0 when refused: the object is full (position 100 or more) or the current operation has no name.
std::int16_t NewObjectOperation(TObj &object, std::int16_t after);
// Removes operation n and detaches the message ends attached to it; false (message 438 noted)
// for the last operation.
bool RemoveObjectOperation(TObj &object, std::int16_t n, class TMultiDoc &document);
// Names the operation and sizes its frame: text width plus 8, at most the body width minus 4
// (half of that for a non-public operation).
void NameObjectOperation(TObj &object, std::int16_t n, const std::string &name, bool isPublic, bool exception,
                         bool right);
