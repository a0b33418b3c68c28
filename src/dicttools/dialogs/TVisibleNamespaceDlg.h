#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// "Visible Namespaces": which namespaces' entries the entry lists show, one check per namespace
// (the code base's record first).
class TVisibleNamespaceDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVisibleNamespaceDlg(QWidget *parent = nullptr);

    void Init(const std::vector<std::string> &names, const std::vector<bool> &checks);
    std::vector<bool> Checks() const;
    void ShowAllBtnClick();
    void Button1Click(); // "Hide All"

    QListWidget *NamespaceList = nullptr;
    QPushButton *ShowAllBtn = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

bool AskVisibleNamespaces(const std::vector<std::string> &names, std::vector<bool> &checks);
