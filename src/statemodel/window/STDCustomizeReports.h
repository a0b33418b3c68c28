#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class TSTDDoc;

// "Customize Verify Reports" of a state model: one check box per verification switch of the
// document, grouped as diagram, dictionary, requirement and table checks.
class TCstmSTDDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCstmSTDDlg(QWidget *parent = nullptr);
    void Fill(const TSTDDoc &document);
    void Store(TSTDDoc &document) const;
    // The box of a switch ("ErrUnnamedState" ...); null for another name.
    QCheckBox *Box(const std::string &switchName) const;
};

// The caption a switch's box shows: its name without "Err", in words ("ErrUnnamedDDEntry":
// "Unnamed DD Entry").
std::string VerifySwitchCaption(const std::string &switchName);

// Customize Reports (538): on OK a change is counted and every box is stored back; the diagram is
// redrawn. Through the state model's dialog runner.
void RunSTDCustomizeVerifyReports(TSTDDoc &document);
