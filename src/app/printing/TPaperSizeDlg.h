#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;

// "Paper Size": the page the diagrams are laid out on, in 72-dpi pixels: the standard letter page,
// one of three custom sizes, or the page of the printer chosen in Print Setup.
class TPaperSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPaperSizeDlg(QWidget *parent = nullptr);

    void FormCreate();
    // Stores the choice; a figure outside 250 to 6000 keeps its old value and shows 2588.
    void OKBtnClick();
    // The figure `text` when it is a number from 250 to 6000, else `old` with LastError 2588.
    static std::int16_t TakePaperPixels(const QString &text, std::int16_t old);
    void accept() override;

    std::array<QRadioButton *, 5> RadioButtons{};
    std::array<QLineEdit *, 3> PrinterNames{};
    std::array<QLineEdit *, 3> XPixels{};
    std::array<QLineEdit *, 3> YPixels{};
    QLabel *XPixels4 = nullptr;
    QLabel *YPixels4 = nullptr;
    QRadioButton *ActiveDocumentRadio = nullptr;
    QRadioButton *AllDocumentsRadio = nullptr;
};
