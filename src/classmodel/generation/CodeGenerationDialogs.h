#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;
class TDataDoc;

// The code generation dialogs of class models for Java, C#, PHP and REALbasic, and for Ada: which
// objects to generate code for. The code generation commands show them and act on OK.

// "Generate Java Code" (captioned by the current language).
class TGenerateJavaCodeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateJavaCodeDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();

    TDataDoc *fDataDoc = nullptr;
    QRadioButton *SelectedRadioButton = nullptr;
    QRadioButton *InDiagramRadioButton = nullptr;
    QPushButton *CustomizeBtn = nullptr;
};

// "Generate Code" for Ada: the selected objects, all, or one namespace.
class TGenerateAdaCodeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateAdaCodeDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();

    TDataDoc *fDataDoc = nullptr;
    QRadioButton *SelectedRadioButton = nullptr;
    QRadioButton *AllRadioButton = nullptr;
    QRadioButton *NamespaceRadioButton = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QPushButton *CustomizeBtn = nullptr;
};

// The OK and Cancel row the generation dialogs share (OK 1, the default, after `onOK`; Cancel 2).
void AddOkCancelRow(QDialog &dialog, std::function<void()> onOK = {}, const QString &okCaption = QStringLiteral("OK"));
