#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDFDAttrCmd;

// What the dialogs of processes, stores, external entities and flows share: the entry name with
// the dictionary's names of the kind, the displayed name that follows a new name while it was
// empty, and OK (disabled on a protected document) that hands the values to the command.
class TDFDShapeAttributes : public QDialog {
    Q_OBJECT
public:
    TDFDShapeAttributes(TDFDAttrCmd &command, const char *objectName, const QString &title, std::uint32_t kindMask);

    // Puts the controls into the command's New values and lets it apply them; the dialog closes
    // with OK only when it did.
    void OKBtnClick();
    void EntryNameChange();
    void DDSpeedButtonClick();

    QComboBox *EntryName = nullptr;
    QLineEdit *DisplayName = nullptr;
    QPushButton *DDSpeedButton = nullptr;
    QRadioButton *DataRadio = nullptr;
    QRadioButton *ControlRadio = nullptr;

protected:
    // Adds the "Data"/"Control" choice titled as given.
    void addKindChoice(const QString &title);
    // The kind's own controls into New.
    virtual void collect() {}
    void finish();

    TDFDAttrCmd &fCommand;
    class QVBoxLayout *fLayout = nullptr;
    bool fFollowName = false;
    bool fSetting = false;
};

class TProcessAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TProcessAttributes(TDFDAttrCmd &command);
    QLineEdit *Number = nullptr;

protected:
    void collect() override;
};

class TStoreAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TStoreAttributes(TDFDAttrCmd &command);
    std::array<QRadioButton *, 7> Borders{}; // S0 "Default", S1 to S6

protected:
    void collect() override;
};

class TExtEntityAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TExtEntityAttributes(TDFDAttrCmd &command);
    QCheckBox *BorderCheckbox = nullptr;

protected:
    void collect() override;
};

class TFlowAttributes : public TDFDShapeAttributes {
    Q_OBJECT
public:
    explicit TFlowAttributes(TDFDAttrCmd &command);
    QCheckBox *VisibleName = nullptr;

protected:
    void collect() override;
};

// The dialog of the command's shape; null for shapes without a data flow dialog of their own.
std::unique_ptr<QDialog> MakeDFDShapeDialog(TDFDAttrCmd &command);

// The process number a "Number:" text gives: its digits (negated after a leading "-"), or the
// old number when they pass 32766.
std::int16_t ProcessNumberFromText(const std::string &text, std::int16_t oldNumber);
