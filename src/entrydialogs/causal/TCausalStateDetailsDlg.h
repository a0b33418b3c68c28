#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

#include <QString>

#include <functional>
#include <string>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Causal State Details": a variable of a causal loop model: its kind, its initial value or
// values, its range and units, where the simulation reads the initial value from and writes the
// final value to (the model, nowhere, or a ".data" file of the simulation folder) and whether it
// is part of the simulation output.
class TCausalStateDetailsDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TCausalStateDetailsDlg(QWidget *parent = nullptr);

    void DataTypeRadioClick();
    // Resizes the grid to the typed dimensions; an oversized, negative or overflowing size is
    // refused with a message and the grid stays as it was (false then).
    bool ArraySizeChanged();
    void ListLengthChanged();
    void GeneralMouseDown();
    void EditReadFileBtnClick();
    void EditWriteFileBtnClick();

    // The simulation folder as a local path ending in "/".
    QString DirectoryName() const { return fDirectoryName; }

    // The "File Name" question for a new data file (tests answer it); false on Cancel.
    using FileNameAsker = std::function<bool(std::string &name)>;
    static FileNameAsker SetFileNameAsker(FileNameAsker asker);

    QRadioButton *ConstantRadio = nullptr;
    QRadioButton *NumericRadio = nullptr;
    QRadioButton *StringRadio = nullptr;
    QRadioButton *ArrayRadio = nullptr;
    QRadioButton *ListRadio = nullptr;
    QRadioButton *BooleanRadio = nullptr;
    QLineEdit *ConstantEdit = nullptr;
    QLineEdit *NumericEdit = nullptr;
    QLineEdit *StringEdit = nullptr;
    QGroupBox *BooleanStateGroup = nullptr;
    QRadioButton *FALSERadio = nullptr;
    QRadioButton *TRUERadio = nullptr;
    QLineEdit *MinimumEdit = nullptr;
    QLineEdit *MaximumEdit = nullptr;
    QLineEdit *UnitsEdit = nullptr;
    QLineEdit *SizeEdit = nullptr;
    QLineEdit *ListLengthEdit = nullptr;
    QTableWidget *ArrayData = nullptr;
    QRadioButton *ReadModelRadio = nullptr;
    QRadioButton *ReadDataFileRadio = nullptr;
    QComboBox *ReadDataFileComboBox = nullptr;
    QPushButton *EditReadFileBtn = nullptr;
    QRadioButton *WriteModelRadio = nullptr;
    QRadioButton *WriteDataFileRadio = nullptr;
    QRadioButton *WriteNoSaveRadio = nullptr;
    QComboBox *WriteDataFileComboBox = nullptr;
    QPushButton *EditWriteFileBtn = nullptr;
    QCheckBox *SaveInSimulationOutputCheckBox = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    std::vector<QWidget *> GeneralFocusOrder() const override;

private:
    void showKindControls();
    void setRows(int count, const std::function<std::string(int)> &label);
    std::string gridValues(int rows) const;
    void loadDataFiles();
    void selectFile(QComboBox *list, const std::string &name);
    void editFile(QComboBox *list);
    static std::string fileOf(const QComboBox *list);

    QString fDirectoryName;
    std::string fValue;
    std::vector<QWidget *> fNumericOnly;
    std::vector<QWidget *> fArrayOnly;
    std::vector<QWidget *> fListOnly;
    QWidget *fDataLabel = nullptr;
};
