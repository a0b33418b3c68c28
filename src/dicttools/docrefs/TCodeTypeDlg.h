#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

// "Select Document Type": a file whose extension names no kind of document is designated a code
// or browse document, or left out.
class TCodeTypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCodeTypeDlg(QWidget *parent = nullptr);
    void Init(const std::string &fileName);

    QLabel *FileNameLabel = nullptr;
    QPushButton *CodeBtn = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "CODE" or "BROW" as the user designates the file, empty on Cancel.
std::string AskCodeOrBrowseType(const std::string &fileName);
