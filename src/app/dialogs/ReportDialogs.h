#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/text/ReportBuffer.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QRadioButton;

// The small dialogs that report commands ask before they write: which diagrams or tables, and
// whether the text goes to a file or is added to the current report.

// Whether a list or report is written to a file instead of the text window, and whether the text
// is added to the current report. The dialogs show them and store the user's choice on OK.
// (AppendTextToReport lives with the report buffer.)
extern bool ListToDisk;

class TDgmRangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TDgmRangeForm(QWidget *parent = nullptr);
    void OKBtnClick();

    QRadioButton *ThisDiagramBtn = nullptr;
    QRadioButton *AllDiagramsBtn = nullptr;
    QRadioButton *ChildDiagramsBtn = nullptr;
    QCheckBox *ListToDiskBox = nullptr;
    QCheckBox *AppendTextBox = nullptr;
    std::int16_t fDgmRange = 1;
};

class TListDiskDlg : public QDialog {
    Q_OBJECT
public:
    explicit TListDiskDlg(QWidget *parent = nullptr);
    void OKBtnClick();

    QCheckBox *ListToDiskBox = nullptr;
    QCheckBox *AppendTextBox = nullptr;
    QCheckBox *SelectUnusedBox = nullptr;
};

class TTableRangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTableRangeDlg(QWidget *parent = nullptr);

    QRadioButton *ThisTableBtn = nullptr;
    QRadioButton *AllTablesBtn = nullptr;
    QCheckBox *ListToDiskBox = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// 1 cancelled, 2 this diagram only, 3 all diagrams, 4 this diagram and its child diagrams.
int AskDiagramRange(MessageNumber title);
int AskDiagramRangeOnly(MessageNumber title);
bool AskListToDisk(MessageNumber title);
bool AskListToDiskOption(MessageNumber title, bool &selectUnused);
// 1 cancelled, 2 this table only, 3 all tables.
int AskTableRange(MessageNumber title);

// The caption a wrapper gives a dialog: the catalogue text of `number`.
QString MessageCaption(MessageNumber number);
