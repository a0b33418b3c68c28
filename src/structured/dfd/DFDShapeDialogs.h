#pragma once

#include "diagram/properties/TEntryNameDialog.h"
#include "structured/dfd/TDFDAttrCmd.h"

#include <QDialog>

#include <array>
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
class TMultiDoc;

// What the dialogs of processes, stores, external entities and flows share: the entry name with
// the dictionary's names of the kind, the displayed name that follows a new name while it was
// empty, and OK (disabled on a protected document) that hands the values to the command.
class TDFDShapeAttributes : public TEntryNameDialogOver<TDFDAttrCmd> {
    Q_OBJECT
public:
    TDFDShapeAttributes(TDFDAttrCmd &command, const char *objectName, const QString &title, std::uint32_t kindMask);

    QRadioButton *DataRadio = nullptr;
    QRadioButton *ControlRadio = nullptr;

protected:
    // Adds the "Data"/"Control" choice titled as given.
    void addKindChoice(const QString &title);
    void collect() override;
    // The shape's own controls into New.
    virtual void collectShape() {}
};

// "Process Properties": also the number and the explosion, to a child diagram of this document
// or to a diagram of another open process model. The explosion is not offered to the new process
// of a collapse.
class TProcessAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TProcessAttributes(TDFDAttrCmd &command);
    void DgmListBoxClick();
    // "Local Child Diagram" or "External Child Diagram" chosen: the list starts again at "None".
    void ExplosionRadioClick();
    void ExternalChildSelectBtnClick();

    QLineEdit *Number = nullptr;
    QRadioButton *LocalChildRadio = nullptr;
    QRadioButton *ExternalChildRadio = nullptr;
    QListWidget *DgmListBox = nullptr;
    QPushButton *ExternalChildSelectBtn = nullptr;

protected:
    void collectShape() override;

private:
    void enableExplosion();
    std::int16_t fChosenChild = 0;
    std::string fFileName, fKey, fFileType;
};

class TStoreAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TStoreAttributes(TDFDAttrCmd &command);
    std::array<QRadioButton *, 7> Borders{}; // S0 "Default", S1 to S6
    std::array<QLabel *, 7> Pictures{};      // beside S1 to S6: the border each one selects

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void collectShape() override;
};

class TExtEntityAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TExtEntityAttributes(TDFDAttrCmd &command);
    QCheckBox *BorderCheckbox = nullptr;
    QPushButton *IconBtn = nullptr;

protected:
    void collectShape() override;
};

class TFlowAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TFlowAttributes(TDFDAttrCmd &command);
    // "Format Name Per Line" only with "Data From Dictionary"; the last two only with both.
    void DictionaryBoxesClick();

    QCheckBox *VisibleName = nullptr;
    QComboBox *LeftListBox = nullptr;
    QComboBox *RightListBox = nullptr;
    QRadioButton *HorizontalRadio = nullptr;
    QRadioButton *VerticalUpRadio = nullptr;
    QRadioButton *VerticalDownRadio = nullptr;
    QCheckBox *DataFromDictionaryCheckBox = nullptr;
    QCheckBox *FormatNamePerLineCheckBox = nullptr;
    QCheckBox *FullDecompositionCheckBox = nullptr;
    QCheckBox *LeftJustifyPerLineCheckBox = nullptr;

protected:
    void collectShape() override;
};

// "Control Bar Properties": the bar's name and the state model diagram (or state table) it
// explodes to. Neither names nor the dictionary are checked.
class TCBarAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TCBarAttributes(TDFDAttrCmd &command);
    void DocListBoxClick();
    void OKBtnClick();

    QLineEdit *EntryName = nullptr;
    QListWidget *DocListBox = nullptr;
    QListWidget *DgmListBox = nullptr;
    QLabel *OldFilename = nullptr;
    QLabel *OldDiagramTitle = nullptr;
    TMultiDoc *fTarget = nullptr;

private:
    void fillDiagrams(const std::string &selectTitle);
    TDFDAttrCmd &fCommand;
};

// A flow end's head and its row in the "Left:"/"Right:" lists (none, arrow, double arrow).
int HeadRow(std::int16_t head);
std::int16_t HeadOfRow(int row);

// The dialog of the command's shape; null for shapes without a data flow dialog of their own.
std::unique_ptr<QDialog> MakeDFDShapeDialog(TDFDAttrCmd &command);

// The process number a "Number:" text gives: its digits (negated after a leading "-"), or the
// old number when they pass 32766.
std::int16_t ProcessNumberFromText(const std::string &text, std::int16_t oldNumber);
