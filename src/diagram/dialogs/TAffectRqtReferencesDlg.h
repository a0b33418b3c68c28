#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// "Affected Requirement References": the requirement entries whose references name a renamed or
// deleted diagram or object, each checked; "Update References" (or "Delete References") acts on
// the checked ones. One dialog serves every requirement document of one change.
class TAffectRqtReferencesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAffectRqtReferencesDlg(QWidget *parent = nullptr);

    // Shows the entries for one requirement document; deleting changes the button and the label.
    void Prepare(const std::string &requirementFile, const std::vector<std::string> &entries,
                 const std::string &oldName, bool deleting);
    std::vector<std::string> CheckedEntries() const;

    QLabel *ChangingItemLabel = nullptr;
    QListWidget *RqtCheckListBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
