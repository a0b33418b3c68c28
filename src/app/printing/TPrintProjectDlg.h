#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Print Diagrams and Tables": checked diagrams and state tables of every open diagram document,
// printed without a print dialog, with one for the first or for each item, or as one merged job.
class TPrintProjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintProjectDlg(QWidget *parent = nullptr);

    void Init();
    void FillDiagramList();
    // Prints the checked lines (the dialog has been confirmed).
    void OKBtnClick();
    void SelectAll(bool checked);

    QListWidget *DiagramListBox = nullptr;
    QLabel *NamespaceLabel = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QRadioButton *NoneRadio = nullptr;
    QRadioButton *OnceRadio = nullptr;
    QRadioButton *EachDiagramRadio = nullptr;
    QRadioButton *MergedJobRadio = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *DeselectAllBtn = nullptr;

private:
    void addDiagramLines();
};

// "All Namespaces": the namespace choice that lists every diagram.
inline constexpr const char *kAllNamespaces = "All Namespaces";
