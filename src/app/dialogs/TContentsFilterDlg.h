#pragma once

#include "app/options/AppOptions.h"

#include <QDialog>
#include <QList>

class QCheckBox;

// "Contents Filter": which kinds of diagram object a diagram's contents list shows. OK stores the
// boxes into the options; the Preferences dialog writes the option file.
class TContentsFilterDlg : public QDialog {
    Q_OBJECT
public:
    explicit TContentsFilterDlg(QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick();

    QList<QCheckBox *> CheckBoxes; // in the order of kContentsFilterBoxes
};

struct ContentsFilterBox {
    const char *name;
    const char *caption;
    bool AppOptionsRecType::*option;
};
extern const ContentsFilterBox kContentsFilterBoxes[27];

// Shows the dialog on AppOptions; true for OK.
bool AskContentsFilter();
