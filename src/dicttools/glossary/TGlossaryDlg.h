#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDataDoc;

// The glossary term that a selected text proposes: one leading and one trailing blank dropped,
// line ends and the notation marks ! & * + @ ^ left out, blanks kept; empty (no proposal) when
// another character that is no name character stands in it or more than 90 characters remain.
std::string ProposeGlossaryTerm(const std::string &selection);
// The entry of a term ("Glossary:" + the term with blanks as "$", cleaned); "" when no name is left.
std::string GlossaryEntryName(const std::string &term);
// The selected text of an edit, memo or rich edit; empty for any other control.
std::string SelectedTextOf(const QWidget *control);

// "Glossary": the glossary terms of a dictionary, kept as entries "Glossary:term" with a reference
// that makes them glossary entries. Each edit goes straight into the dictionary; Close saves the
// definition being edited and shows the dictionary window's entry again.
class TGlossaryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTermLength = 90;

    explicit TGlossaryDlg(QWidget *parent = nullptr);
    ~TGlossaryDlg() override;

    // `selection` is the text selected where the user was when the glossary was asked for.
    void Init(TDataDoc *itsDocument, const std::string &selection = {});

    void NewBtnClick();
    void DeleteBtnClick();
    void ListBoxClick();
    void OKBtnClick();
    void SaveDefinition();
    std::string ValidName(const std::string &name) const;

    std::vector<std::string> ListedTerms() const;
    int Selected() const { return fSelected; }

    QListWidget *ListBox = nullptr;
    QLineEdit *NameEdit = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPlainTextEdit *DefinitionMemo = nullptr;
    QPushButton *OKBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetFields();
    void sortList();
    std::string rowTerm(int row) const;
    void selectAndShow(std::int32_t id);
    void popupMenu1Popup();
    void restoreConfirmDeletes();

    TDataDoc *fDataDoc = nullptr;
    std::string fWasLoadName;
    std::string fWasSelectedName;
    bool fWasConfirmDeletes = false;
    bool fConfirmDeletesKept = false;
    int fSelected = -1;
    bool fFilling = false;
};

// The glossary dialog on the current dictionary, initialised (the application's Glossary command
// places, shows and frees it); null, having said so, when no dictionary is open.
QDialog *MakeGlossaryDialog();
// Registers the dialog with the application's command.
void RegisterGlossaryDialog();
