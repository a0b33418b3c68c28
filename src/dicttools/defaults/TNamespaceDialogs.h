#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDataDoc;

// "Edit Namespace": one row of the namespace table. The name keeps only ASCII letters, digits,
// "~" and "_" (at most 20); the description loses double quotes, square brackets and line ends
// (at most 225). The path is chosen, never typed.
class TEditCodeFolderDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameLength = 20;
    static constexpr int kDescriptionLength = 225;

    explicit TEditCodeFolderDlg(QWidget *parent = nullptr);

    void NamespaceEditChange();
    void DescriptionEditChange();
    void PathBtnClick();

    // The access column (2 to 5 of the grid: No Code, Read, Write, Generate).
    void SetAccessColumn(int column);
    int AccessColumn() const;

    TDataDoc *fDataDoc = nullptr;
    QLineEdit *NamespaceEdit = nullptr;
    QPlainTextEdit *DescriptionEdit = nullptr;
    QLabel *PathLabel = nullptr;
    QPushButton *PathBtn = nullptr;
    QRadioButton *NoCodeBtn = nullptr;
    QRadioButton *ReadBtn = nullptr;
    QRadioButton *WriteBtn = nullptr;
    QRadioButton *GenerateBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    bool fFiltering = false;
};

// "Namespace Change": whether a renamed or deleted namespace is carried into the names that use it.
class TNamespaceChangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNamespaceChangeDlg(QWidget *parent = nullptr);

    QPlainTextEdit *Memo = nullptr;
    QCheckBox *DoRenameEntries = nullptr;
    QCheckBox *DoRenameRqts = nullptr;
    QCheckBox *DoRenameObjects = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
