#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Create Code File", "Create Specification File" and "Create Test File": what to do for an entry
// that has no such file yet. "New Document" closes with kNew, "Existing Document" with kExisting,
// a double click on a listed open document with kOpenDocument (fSelectedDocument names it).
class TCreateFileDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNew = 1;          // OK
    static constexpr int kExisting = 6;     // Yes
    static constexpr int kOpenDocument = 7; // No

    QLabel *NameLabel = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *DocumentListBox = nullptr;
    QPushButton *NewDocumentBtn = nullptr;
    QPushButton *ExistingBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    std::string fSelectedDocument;

    void DocumentListBoxDblClick();

protected:
    TCreateFileDlg(const char *objectName, const char *caption, const char *what, QWidget *parent);
    // Lists the file names (without folder) of the open documents of the type, in the order of
    // the application's document list.
    void listOpenDocuments(const std::string &type);
    void finishLayout(QWidget *extra);
};

class TCreateCode : public TCreateFileDlg {
    Q_OBJECT
public:
    explicit TCreateCode(QWidget *parent = nullptr);
    QRadioButton *CodeRadioButton = nullptr;
    QRadioButton *BrowseRadioButton = nullptr;

private:
    void RadioButtonClick();
};

class TCreateSpecification : public TCreateFileDlg {
    Q_OBJECT
public:
    explicit TCreateSpecification(QWidget *parent = nullptr);
};

class TCreateTest : public TCreateFileDlg {
    Q_OBJECT
public:
    explicit TCreateTest(QWidget *parent = nullptr);
};

// "Select HTML File": one of the HTML files the host found; a double click or "Select File"
// closes with OK.
class TAddHTMLForm : public QDialog {
    Q_OBJECT
public:
    TAddHTMLForm(const std::vector<std::string> &names, QWidget *parent = nullptr);

    QLabel *NameLabel = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *DocumentListBox = nullptr;
    QPushButton *SelectButton = nullptr;
    QPushButton *CancelButton = nullptr;
};
