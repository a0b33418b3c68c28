#pragma once

#include "diagram/properties/TEntryNameDialog.h"
#include "objecttask/task/TTaskAttrCmd.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

// What the dialogs of tasks, ISRs, devices, processors and resources share: the entry name with
// the dictionary's names of the kind, the displayed name that follows a new shape's name while it
// was empty at opening and has not been typed into, and OK (disabled on a protected document)
// that hands the values to the command.
class TTaskNameAttributes : public TEntryNameDialogOver<TTaskAttrCmd> {
    Q_OBJECT
public:
    TTaskNameAttributes(TTaskAttrCmd &command, const char *objectName, const QString &title, std::uint32_t kindMask);

protected:
    void collect() override;
    // The shape's own controls into New.
    virtual void collectShape() {}
    // The "Border Icon" box and the "Icon" button of devices and processors.
    void addIconControls();

    QCheckBox *fBorder = nullptr;
};

class TTaskAttributes : public TTaskNameAttributes {
    Q_OBJECT
public:
    explicit TTaskAttributes(TTaskAttrCmd &command);
};

class TISRAttributes : public TTaskNameAttributes {
    Q_OBJECT
public:
    explicit TISRAttributes(TTaskAttrCmd &command);
};

class TDeviceAttributes : public TTaskNameAttributes {
    Q_OBJECT
public:
    explicit TDeviceAttributes(TTaskAttrCmd &command);
    QCheckBox *BorderCheckbox() const { return fBorder; }

protected:
    void collectShape() override;
};

class TProcessorAttributes : public TTaskNameAttributes {
    Q_OBJECT
public:
    explicit TProcessorAttributes(TTaskAttrCmd &command);
    QCheckBox *BorderCheckbox() const { return fBorder; }
    QCheckBox *UMLNodeCheckBox = nullptr;
    QListWidget *DgmListBox = nullptr;

    void UMLNodeCheckBoxClick();
    void DgmListBoxClick();

protected:
    void collectShape() override;

private:
    std::int16_t fChild = 0;
};

class TResourceAttributes : public TTaskNameAttributes {
    Q_OBJECT
public:
    explicit TResourceAttributes(TTaskAttrCmd &command);
    std::array<QRadioButton *, 9> Styles{}; // styles 1 to 9

protected:
    void collectShape() override;
};

// "Connection Properties": the connection's name as typed, its termination name, its two line
// ends and its time period with units. No name protocol, no dictionary entry.
class TTaskConnectAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TTaskConnectAttributes(TTaskAttrCmd &command);
    void OKBtnClick();

    QLineEdit *NameEdit = nullptr;
    QLineEdit *TerminationName = nullptr;
    QListWidget *LeftListBox = nullptr;
    QListWidget *RightListBox = nullptr;
    QSpinBox *PeriodSpinEdit = nullptr;
    QLineEdit *UnitsEdit = nullptr;

private:
    TTaskAttrCmd &fCommand;
};

// The dialog of the command's shape; null for shapes without a task dialog of their own.
std::unique_ptr<QDialog> MakeTaskShapeDialog(TTaskAttrCmd &command);

// The list row of a line-end kind (0 plain, 1 arrow, 2 to 4 the P, T and A ends; any kind not in
// the list shows as the arrow) and the kind of a row (no row gives the plain end).
int TaskHeadRow(std::int16_t kind);
std::int16_t TaskHeadOfRow(int row);
