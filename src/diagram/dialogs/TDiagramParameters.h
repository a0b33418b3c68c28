#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TMultiDoc;
struct DiagramParameterValues;

// "Diagram Parameters": a diagram's title with its namespace, number, size in pages, the nine
// title-block fields and the comment. The diagram parameters command fills it from the diagram
// and applies what it reads back; OK is disabled in a protected document.
class TDiagramParameters : public QDialog {
public:
    explicit TDiagramParameters(QWidget *parent = nullptr);

    void Fill(const TMultiDoc &doc, const DiagramParameterValues &values);
    void ReadBack(DiagramParameterValues &values) const;

    QLineEdit *DgmTitle = nullptr;
    QLineEdit *DgmNumber = nullptr;
    QComboBox *DefaultNamespaceComboBox = nullptr;
    QSpinBox *HorzSpinEdit = nullptr;
    QSpinBox *VertSpinEdit = nullptr;
    std::array<QLabel *, 9> FieldLabels{};
    std::array<QComboBox *, 9> FieldEdits{};
    QPlainTextEdit *CommentMemo = nullptr;
    QPushButton *OKBtn = nullptr;
};

// Shows the form on the document's current diagram: true on OK, with `values` read back.
bool EditDiagramParametersDialog(TMultiDoc &doc, DiagramParameterValues &values);

// Registers the form as the diagram parameters command's dialog (the program does at start-up).
void RegisterDiagramParametersDialog();
