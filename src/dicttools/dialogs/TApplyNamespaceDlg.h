#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Apply Namespace": a namespace of the current data dictionary (sorted by its case rule, with
// "<< No Namespace >>" last and selected) to give to selected entries, objects or cells. A click
// on a name chooses it at once. The extra controls are shown by whoever opens it.
class TApplyNamespaceDlg : public QDialog {
    Q_OBJECT
public:
    explicit TApplyNamespaceDlg(QWidget *parent = nullptr);

    void FormCreate();
    void NamespaceListBoxClick();
    // The extra controls of a data dictionary's command, and of a diagram's.
    void ShowDictionaryOptions();
    void ShowDiagramOptions();
    std::string Chosen() const;

    QListWidget *NamespaceListBox = nullptr;
    QCheckBox *DiagramsCheckBox = nullptr;
    QLabel *DiagramsNote = nullptr;
    QLabel *DiagramsHint = nullptr;
    QRadioButton *SelectedBtn = nullptr;
    QRadioButton *AllDiagramsBtn = nullptr;
    QLabel *ExceptExternalLabel = nullptr;
    QPushButton *CancelBtn = nullptr;
};

bool AskApplyNamespaceForDictionary(bool showDiagramsOption, std::string &nameSpace, bool &diagrams);
bool AskApplyNamespaceForDiagram(std::string &nameSpace, bool &wholeDocument);
