#pragma once

#include "dicttools/compare/DictionaryComparison.h"
#include "platform/FilePath.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDataDoc;

// "Compare Dictionaries": two open data dictionaries side by side. Every Delete, Copy and Alias
// changes a dictionary at once and the lists are built again from the dictionaries.
class TCompareDictionaryDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCompareDictionaryDlg(QWidget *parent = nullptr);

    void Init();
    void BuildLists();
    // The open data dictionaries offered by Pick, other than the one named `ignoreFileName`.
    std::vector<platform::FilePath> BuildDictionaryPopup(const platform::FilePath &ignoreFileName) const;
    // A dictionary chosen for a side (1 or 2) by its file name, as the menu shows it ("&" marks a
    // mnemonic and is no part of the name).
    void DoPopupCmd(int side, const QString &caption);
    void Pick1BtnClick();
    void Pick2BtnClick();
    void ChangeList();
    void ListBox1Click();
    void ListBox2Click();
    void DeleteBtn1Click();
    void DeleteBtn2Click();
    void CopyBtn1Click();
    void CopyBtn2Click();
    void AliasBtn1Click();
    void AliasBtn2Click();

    CompareCriterion Criterion() const;
    void SetCriterion(CompareCriterion criterion);
    TDataDoc *DataDoc1() const { return fDataDoc1; }
    TDataDoc *DataDoc2() const { return fDataDoc2; }

    QPushButton *Pick1Btn = nullptr;
    QPushButton *Pick2Btn = nullptr;
    QLabel *Filename1Label = nullptr;
    QLabel *Filename2Label = nullptr;
    std::array<QRadioButton *, 6> CriterionRadios{};
    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QTabWidget *EntryDetailsControl = nullptr;
    QPlainTextEdit *CompositionMemo1 = nullptr;
    QPlainTextEdit *CompositionMemo2 = nullptr;
    QPlainTextEdit *DefinitionMemo1 = nullptr;
    QPlainTextEdit *DefinitionMemo2 = nullptr;
    QPlainTextEdit *ReferencesMemo1 = nullptr;
    QPlainTextEdit *ReferencesMemo2 = nullptr;
    QPushButton *DeleteBtn1 = nullptr;
    QPushButton *CopyBtn1 = nullptr;
    QPushButton *AliasBtn1 = nullptr;
    QPushButton *DeleteBtn2 = nullptr;
    QPushButton *CopyBtn2 = nullptr;
    QPushButton *AliasBtn2 = nullptr;
    QPushButton *OKBtn = nullptr;
    QMenu *Popup = nullptr;

    int fSelectionIndex1 = -1;
    int fSelectionIndex2 = -1;
    bool fMultipleSelection1 = false;
    bool fMultipleSelection2 = false;

private:
    void listClicked(QListWidget *clicked, QListWidget *other);
    void takeSelection();
    void showDetails();
    void setButtons();
    void pick(int side);
    std::vector<std::string> selectedNames(const QListWidget *list) const;
    void deleteFrom(TDataDoc *doc, const QListWidget *list);
    void copyFrom(TDataDoc *source, TDataDoc *target, const QListWidget *list);
    void aliasFrom(TDataDoc *source, TDataDoc *target, const QListWidget *list);

    TDataDoc *fDataDoc1 = nullptr;
    TDataDoc *fDataDoc2 = nullptr;
    bool fBuilding = false;
};

// The application's "Compare Dictionaries..." command.
void ShowCompareDictionaries();
// Offers it to the application.
void RegisterCompareDictionaries();
