#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TDataDoc;
class TDictDoc;

// "Verify Requirements": which entries the requirement verification checks (all, the selected
// ones, those of one namespace of the current data dictionary) and how the report is delivered.
class TVerifyRqtDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVerifyRqtDlg(QWidget *parent = nullptr);

    // `dataDoc` is the current data dictionary (null when none is open).
    void Init(TDictDoc *DictDoc, TDataDoc *dataDoc);
    void OKBtnClick();
    void NamespaceComboBoxChange();

    QRadioButton *AllEntriesRadio = nullptr;
    QRadioButton *SelectedEntriesRadio = nullptr;
    QRadioButton *EntriesInNamespaceRadio = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QCheckBox *ListToDiskCheckBox = nullptr;
    QCheckBox *AppendTextToReportCheckBox = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

private:
    TDictDoc *fDictDoc = nullptr;
    TDataDoc *fDataDoc = nullptr;
};

// Shows the dialog for the document on the current data dictionary; true on OK.
bool ShowVerifyRqtDialog(TDictDoc &document);
