#pragma once

#include <QDialog>

#include <span>
#include <string>

class QCheckBox;
class TSTDDoc;

// One box of "Customize Verify Reports": its control name (report scripts find it by that name),
// its caption, the group it stands in (null: directly on the dialog below "Verify Diagram") and
// the document switch it shows ("ErrUnnamedObject" and "ErrUndefinedNamespace" included).
struct STDVerifyBox {
    const char *control;
    const char *caption;
    const char *group;
    const char *switchName;
};
// The boxes in the dialog's order. The switches of unnamed states, events, subdiagrams and paths
// have none: they stay as the document keeps them.
std::span<const STDVerifyBox> STDVerifyBoxes();

// "Customize Verify Reports" of a state model: one check box per verification switch it offers,
// grouped as the verification reports them.
class TCstmSTDDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCstmSTDDlg(QWidget *parent = nullptr);
    void Fill(const TSTDDoc &document);
    void Store(TSTDDoc &document) const;
    // The box of a control name ("EmptyCellCheckBox" ...); null for another name.
    QCheckBox *Box(const std::string &controlName) const;
};

// Customize Reports (538): on OK a change is counted and every box is stored back; the diagram is
// redrawn. Through the state model's dialog runner.
void RunSTDCustomizeVerifyReports(TSTDDoc &document);
