#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "Script Edit": a resizable editor for one text file (header templates, scripts) with a find
// field and a context menu of edit commands, Align and Shift, text templates and script tags.
// Its openers read the file, show it and write the text back on OK.
class TScriptEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TScriptEditDlg(QWidget *parent = nullptr);

    // The text with CR line ends in and out.
    void SetText(const CharBlock &text);
    CharBlock Text() const;

    void PopupMenu1Popup();
    void CmdClick(CommandNumber command);
    // Finds the find field's text after the selection, ignoring case, without wrapping; false
    // (and a beep) when it is not there.
    bool FindBtnClick();

    QPlainTextEdit *ScriptMemo = nullptr;
    QLineEdit *FindEdit = nullptr;
    QPushButton *FindBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;
};

// Edits the text in Script Edit under the caption; true when the user closed it with OK.
bool EditTextInScriptEdit(const std::string &caption, CharBlock &text);
