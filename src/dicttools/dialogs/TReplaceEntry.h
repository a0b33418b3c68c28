#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TDictDoc;

// "Replace Entry": the find and replace texts of a rename across the dictionary and how names
// match ("Whole", "Partial" or "Entry Group"). OK stores them even when the rename then refuses.
class TReplaceEntry : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTextLength = 255;

    explicit TReplaceEntry(QWidget *parent = nullptr);

    void Init(TDictDoc &document);
    void OKBtnClick();

    TDictDoc *fDocument = nullptr;
    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QRadioButton *WholeBtn = nullptr;
    QRadioButton *PartialBtn = nullptr;
    QRadioButton *EntryGroupBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

bool AskReplaceEntry(TDictDoc &document);
