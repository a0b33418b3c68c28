#pragma once

#include "dictionary/templates/TemplateFields.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Template Builder": edits one field list (fields and sections), field by field.
class TTemplateBuilderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTemplateBuilderDlg(QWidget *parent = nullptr);

    void Init(const TemplateFieldsType &fields);
    // The list as edited (OK keeps the shown field first).
    const TemplateFieldsType &EditedTemplate() const { return fEditTemplate; }

    void LoadField();
    void SaveField();
    void SelectField(int position); // from 1; 0 for none
    void NewBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();
    void ExampleBtnClick();

    QListWidget *FieldSectionListBox = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLineEdit *DefaultEdit = nullptr;
    QLineEdit *ChoiceEdit = nullptr;
    QButtonGroup *TypeGroup = nullptr;   // ids are FieldValueTypes
    QButtonGroup *ChoiceGroup = nullptr; // ids are FieldChoiceTypes
    QPushButton *NewBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;

private:
    void updateButtons();
    TemplateFieldsType fEditTemplate;
    int fSelectedField = 0;
};
