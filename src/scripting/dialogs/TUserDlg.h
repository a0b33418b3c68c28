#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class ScriptInterpreter;

// The dialog a script builds row by row with the dialog tags; every control but "OK" is made
// while the script runs. Each control carries its number (from 1, in the order of its tag) as its
// "tag" property; its label carries the number + 10000.
class TUserDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUserDlg(QWidget *parent = nullptr);
    QPushButton *OKBtn = nullptr;
};

// What the level that DIALOGBEGIN opened knows of its dialog: field N of each list belongs to
// control N.
struct UserDialogBuild {
    std::unique_ptr<TUserDlg> form;
    std::vector<int> kinds; // 2 edit text ... 8 button
    std::vector<std::string> captions, variables, actions, properties, items;
    std::vector<QPointer<QWidget>> controls, labels;
    int width = 75;
    int height = 10;
    // Set while values are put into the controls, so that doing so runs no action.
    bool loading = false;
    bool inAction = false;
};

// The dialog tags: 1 DIALOGBEGIN "Caption;Width;FieldStart", 2 to 8 the controls
// "Caption;Variable;Action;Property" (lists and check lists ";Items" after), 9 DIALOGEND, which
// shows the dialog modally and stores every control's value in its variable.
void DoDialogTag(ScriptInterpreter &s, int kind);

// The "Selection" dialog: the question up to the first ";", the choices after it; the first
// choice is selected and the one selected when it closes is returned (at most 200 characters).
std::string ShowSelectionDialog(ScriptInterpreter &s, const std::string &params);
// The "Multiple Selection" dialog: every choice checked when it closes becomes a selection.
void ShowMultipleSelectionDialog(ScriptInterpreter &s, const std::string &params);
