#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

// "Font Substitutions": font names and sizes replaced when documents are opened. It works on the
// option file: made after reading it again, and OK writes it.
class TMacPcDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMacPcDlg(QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick();

    // Row n (1 to 5) at index n - 1.
    std::array<QLineEdit *, 5> EditDisplayed{};
    std::array<QLineEdit *, 5> DisplaySize{};
    std::array<QLineEdit *, 5> EditSaved{};
    std::array<QLineEdit *, 5> SavedSize{};
    QCheckBox *AdjustTextCheckBox = nullptr;
};

// The Font Substitutions command: shows the dialog; after Cancel the option file is read again so
// that nothing of the dialog's stays behind.
void DoFontSubstitutionsCommand();
