#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TDictDoc;

// "Select Template": one of the dictionary's named text templates, by name.
class TSelectTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectTemplateDlg(QWidget *parent = nullptr);

    void Init(TDictDoc &DictDoc);
    // OK: the slot whose name is the selected item (the last such slot when names repeat); an
    // empty list closes as cancelled.
    void OKBtnClick();
    void NameListBoxDblClick();

    TDictDoc *fDictDoc = nullptr;
    bool fHasItems = false;
    int fTemplateNumber = 0; // 1 to 100 after OK
    QListWidget *NameListBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

bool AskSelectTemplate(TDictDoc &document, int &templateNumber);
