#pragma once

#include <QDialog>

#include <array>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDictDoc;

// "Namespace Mapping Table": nine rows, each a namespace of the imported names and the one it
// becomes, and "Map SQL Schema Names". Stored in the dictionary's two "|"-separated lists by OK.
class TMapNamespaceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 9;
    static constexpr std::size_t kListLength = 201;

    explicit TMapNamespaceDlg(QWidget *parent = nullptr);

    void Init(TDictDoc &document);
    void OKBtnClick();

    TDictDoc *fDocument = nullptr;
    std::array<QComboBox *, kRows> FromLists{};
    std::array<QComboBox *, kRows> ToLists{};
    QCheckBox *MapSQLSchemaNamesCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Import Entries": the options of importing entries from a text list. OK stores them in the
// dictionary's settings; Cancel changes nothing.
class TImportEntriesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TImportEntriesDlg(QWidget *parent = nullptr);

    void Init(TDictDoc &document, bool showNamespaces);
    void ReplaceDuplicatesCheckBoxClick();
    void IgnoreDuplicatesCheckBoxClick();
    void NamespaceMappingTableBtnClick();
    void OKBtnClick();

    QCheckBox *Box(const char *name) const;

    TDictDoc *fDictDoc = nullptr;
    std::map<std::string, QCheckBox *> fBoxes;
    QPushButton *NamespaceMappingTableBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

bool AskImportEntries(TDictDoc &document, bool showNamespaces);
