#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCodeWindowDoc;
class TDataDoc;

// "Paste Key": the key of an entry at the caret, and the entry's reference to the file.
class TKeyDlg : public QDialog {
    Q_OBJECT
public:
    TKeyDlg(TCodeWindowDoc &document, TDataDoc &dictionary, std::int32_t entryID, QWidget *parent = nullptr);

    // The default key name: the entry's name without namespace; an attribute's class part in
    // every language but Java.
    static std::string KeyTextFor(const std::string &entryName, std::int16_t language);

    QLabel *Label1 = nullptr;
    QLineEdit *NameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void OKBtnClick();

    TCodeWindowDoc &fDocument;
    TDataDoc &fDictionary;
    std::int32_t fMyEntryID;
    std::string fWasLoadName[2];
    std::string fDefaultKey;
};

// "Size & Location": the file and how long its text is.
class TTextDocSize : public QDialog {
    Q_OBJECT
public:
    TTextDocSize(TCodeWindowDoc &document, QWidget *parent = nullptr);

    QLabel *LocationStr = nullptr;
    QLabel *NumChars = nullptr;
    QLabel *NumLines = nullptr;
};

// "Find" and "Replace": the search settings of the options. Find's OK stores them; Replace's
// "Replace" and "Replace All" store all five and close with kReplace or kReplaceAll.
class TFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFindDlg(QWidget *parent = nullptr, bool replace = false);

    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr; // Replace only
    QCheckBox *CaseSensitiveCheckBox = nullptr;
    QCheckBox *UseWildcardsCheckBox = nullptr;
    QCheckBox *WholeWordsCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *ReplaceAll = nullptr; // Replace only
    QPushButton *CancelBtn = nullptr;

protected:
    void store();
};

class TReplaceDlg : public TFindDlg {
    Q_OBJECT
public:
    static constexpr int kReplace = 1;
    static constexpr int kReplaceAll = 6;
    explicit TReplaceDlg(QWidget *parent = nullptr);
};

// "Paste Data Types": the DataTypeCode sections of the checked data-type entries at the caret.
class TPasteDataTypesDlg : public QDialog {
    Q_OBJECT
public:
    TPasteDataTypesDlg(TCodeWindowDoc &document, TDataDoc &dictionary, QWidget *parent = nullptr);

    void FillDataTypeList();

    QLabel *NamespaceLabel = nullptr;
    QComboBox *ShowNamespaceComboBox = nullptr;
    QListWidget *DataTypeListBox = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void OKBtnClick();

    TCodeWindowDoc &fCodeDoc;
    TDataDoc &fDataDict;
};
