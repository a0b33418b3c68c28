#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDgmShape;

// "Document Links": the four files a shape links to (code, specification, test, HTML), each typed
// or picked, and the two options that govern picking and opening them. OK stores the options and
// the links; the command that shows it counts the change.
class TObjectLinksDlg : public QDialog {
    Q_OBJECT
public:
    explicit TObjectLinksDlg(QWidget *parent = nullptr);

    // Shows the shape's links and the options; OK is disabled while the document is protected.
    void Init(TDgmShape &shape, bool readOnly);

    void CodeLinkPickBtnClick();
    void SpecLinkPickBtnClick();
    void TestLinkPickBtnClick();
    void HTMLLinkPickBtnClick();
    void OKBtnClick();

    QLineEdit *CodeLinkEdit = nullptr;
    QLineEdit *SpecLinkEdit = nullptr;
    QLineEdit *TestLinkEdit = nullptr;
    QLineEdit *HTMLLinkEdit = nullptr;
    QPushButton *CodeLinkPickBtn = nullptr;
    QPushButton *SpecLinkPickBtn = nullptr;
    QPushButton *TestLinkPickBtn = nullptr;
    QPushButton *HTMLLinkPickBtn = nullptr;
    QCheckBox *StripPathCheckBox = nullptr;
    QCheckBox *SpecifyOpeningAppCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    TDgmShape *fShape = nullptr;

private:
    void pick(QLineEdit *edit, const char *field);
};

// The path a "Pick" button leaves in its edit: the chosen path, or the old text when the file
// dialog was cancelled (chosen empty); only its file name when strip is set.
std::string PickedLinkText(const std::string &oldText, const std::string &chosen, bool strip);

// Shows the dialog on the shape; true when it ended with OK (the shape and options were written).
bool ShowObjectLinks(TDgmShape &shape, bool readOnly);
