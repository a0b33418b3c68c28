#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTextEdit;
class ScriptInterpreter;

// "Script Debug": a stopped run's state on nine pages. The four buttons end the dialog with the
// results the debugger acts on.
class TScriptDebugDlg : public QDialog {
    Q_OBJECT
public:
    enum Result { Continue = 1, ContinueWithoutDebug = 2, Abort = 3, GoToNextTag = 4 };

    explicit TScriptDebugDlg(QWidget *parent = nullptr);

    QPushButton *ContinueBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *NextTagBtn = nullptr;
    QPushButton *AbortBtn = nullptr;
    QCheckBox *TagTraceCheckBox = nullptr;
    QTabWidget *TabbedNotebook = nullptr;
    QTextEdit *InputProcessedMemo = nullptr;
    QTextEdit *InputRemainingMemo = nullptr;
    QTextEdit *OutputMemo = nullptr;
    QListWidget *StackListBox = nullptr;
    QListWidget *SelectionListBox = nullptr;
    QTableWidget *VariableGrid = nullptr;
    QListWidget *CustomNameListBox = nullptr;
    QPlainTextEdit *CustomValueMemo = nullptr;
    QListWidget *ListNameListBox = nullptr;
    QListWidget *ListItemListBox = nullptr;
    QTableWidget *ArrayGrid = nullptr;

    // The custom data shown in CustomValueMemo; -1 for none.
    int fCustomDataIndex = -1;
    ScriptInterpreter *fHTMLReportDlg = nullptr;

    // Lays the controls out for the window's size (kept at least 743 by 200).
    void FormResize();
    // A click on a custom data name: the memo's text goes back into the custom data it showed,
    // then the memo shows the clicked one.
    void CustomNameListBoxMouseUp();
    // A click on a list name shows that list's items.
    void ListNameListBoxMouseUp();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// Shows the debugger for the run's present state and applies the user's choice: go on, go on
// without debugging, stop before the next tag, or abort the run (message 2801). Edited variables
// and custom data are kept.
void DoDebugTag(ScriptInterpreter &s);
