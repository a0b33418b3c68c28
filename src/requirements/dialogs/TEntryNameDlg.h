#pragma once

#include "dicttools/services/DictToolsWindowServices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRqtDoc;

// "Entry Name": builds a requirement's name from a namespace, a group and a local name, and offers
// a template for an entry whose Definition is empty (else "Convert Template"). It remembers the
// last namespace, group and template in the document's settings.
class TEntryNameDlg : public QDialog {
    Q_OBJECT
public:
    TEntryNameDlg(TRqtDoc &document, EntryNameRequest &request, QWidget *parent = nullptr);

    // OK: the request's parts, template and options take the controls' values, and the last
    // choices are remembered.
    void OKBtnClick();
    void GroupNameComboBoxDropDown();
    void ConvertTemplateBtnClick();

    QLabel *NamespaceLabel = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QComboBox *GroupNameComboBox = nullptr;
    QLineEdit *LocalNameEdit = nullptr;
    QLabel *TemplateLabel = nullptr;
    QComboBox *TemplateComboBox = nullptr;
    QPushButton *ConvertTemplateBtn = nullptr;
    QCheckBox *EntryNameDialogOnNewCheckBox = nullptr;
    QCheckBox *EntryNameDialogDefaultsCheckBox = nullptr;

private:
    TRqtDoc &fDictDoc;
    EntryNameRequest &fRequest;
};

// The dialog as the entry window asks for it; true on OK.
bool AskEntryNameDialog(TRqtDoc &document, EntryNameRequest &request);
